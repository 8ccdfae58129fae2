/*
 * Gives each test its own database, so that rows one test writes cannot reach another. SetUp lets
 * the base class make the folder, then has CAccountSetDB open the account set there. Tests add
 * rows through AddProduct or SQL of their own and check the outcome with the readers, which run on
 * the same m_db.
 */
#pragma once

// A fresh account set (schema and seed rows) in a temporary program folder, open on m_db,
// with small readers and row makers for the tests of the services.

#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

#include <vector>

class AccountSetFixture : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CAccountSetDB accountSet(m_db, m_dbWeb, CString(m_folder.str()));
        CString error;
        // A fatal assertion, so no test body runs on a database that did not open.
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error;
    }

    int Int(const CString& sql) { return m_db.execScalar(sql); }
    CString Text(const CString& sql) { return m_db.execScalarStr(sql); }
    double Number(const CString& sql) {
        CppSQLite3Query query = m_db.execQuery(sql);
        // No row and a NULL both read as 0.0, so a sum over nothing is 0, but a test cannot tell a
        // missing row from a zero.
        return query.eof() ? 0.0 : query.getFloatField(0, 0.0);
    }
    // The first column of every row.
    std::vector<CString> Column(const CString& sql) {
        std::vector<CString> values;
        for (CppSQLite3Query query = m_db.execQuery(sql); !query.eof(); query.nextRow()) {
            // Copied into a CString before nextRow, since SQLite's text lasts only until the next
            // step.
            values.push_back(CString(query.getStringField(0)));
        }
        return values;
    }
    static std::vector<CString> Column(CppSQLite3Query query, const char16_t* field) {
        std::vector<CString> values;
        for (; !query.eof(); query.nextRow()) {
            values.push_back(CString(query.getStringField(field)));
        }
        return values;
    }
    // Counts by stepping from the query's current row to its end, so rows already passed are not
    // included.
    static int Rows(CppSQLite3Query query) {
        int rows = 0;
        for (; !query.eof(); query.nextRow()) {
            ++rows;
        }
        return rows;
    }

    // Names and ids are stored as given, with no lookup between them: a test that sets another
    // typeID or unitID sets the matching name as well.
    struct Product {
        CString name;
        CString code;
        CString searchCode;
        CString typeName = u"其他类别";
        int typeID = 2;
        CString unitName = u"个";
        int unitID = 6;
        CString secUnitName;
        int secUnitID = 0;
        int isLocal = 1;
        int isDisable = 0;
        double curStock = 0;
        double price = 0;
        double inPrice = 0;
        double wholesalePrice = 0;
        double coefficient = 0;
    };

    // The new ProductID.
    int AddProduct(const Product& p) {
        // ServerID, IsDelete and InitStock are literal zeros and take no parameter number, so
        // CurStock, the 12th column, is parameter 10. InitStock stays 0 even when curStock is set.
        CppSQLite3Statement statement = m_db.compileStatement(
            u"insert into Products (ServerID, ProductName, ProductCode, SearchCode, UnitID, "
            u"UnitName, TypeID, TypeName, IsLocal, IsDisable, IsDelete, CurStock, SecUnitID, "
            u"SecUnitName, Coefficient, Price, OutPrice, InPrice, WholesalePrice, InitStock) "
            u"values (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        statement.bind(1, p.name);
        statement.bind(2, p.code);
        statement.bind(3, p.searchCode);
        statement.bind(4, p.unitID);
        statement.bind(5, p.unitName);
        statement.bind(6, p.typeID);
        statement.bind(7, p.typeName);
        statement.bind(8, p.isLocal);
        statement.bind(9, p.isDisable);
        statement.bind(10, p.curStock);
        statement.bind(11, p.secUnitID);
        statement.bind(12, p.secUnitName);
        statement.bind(13, p.coefficient);
        statement.bind(14, p.price);
        // One price fills both Price and OutPrice.
        statement.bind(15, p.price);
        statement.bind(16, p.inPrice);
        statement.bind(17, p.wholesalePrice);
        statement.execDML();
        return static_cast<int>(m_db.lastRowId());
    }

    // Members go before the base class part, so both database objects are destroyed ahead of
    // m_folder.
    CppSQLite3DB m_db;
    CppSQLite3DB m_dbWeb;
};
