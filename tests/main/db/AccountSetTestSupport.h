#pragma once

// A program folder with the account set opened in it, and readers over its two files.

#include "AccountSetDB.h"
#include "CppSQLite3.h"
#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class AccountSetTest : public ProgramFolderTest {
protected:
    std::string DataPath() const { return m_folder.file("data.lmr"); }
    std::string WebPath() const { return m_folder.file("web.info"); }
    std::string ScriptPath(const std::string& name) const {
        return m_folder.file("UpdateScripts/" + name);
    }
    CString AppDir() const { return CString(m_folder.str()); }

    // One start of the program: opens both files, as the main window does.
    bool Open(CString* error = nullptr) {
        CppSQLite3DB db;
        CppSQLite3DB dbWeb;
        CAccountSetDB accountSet(db, dbWeb, AppDir());
        CString text;
        const bool ok = accountSet.OpenDataBase(text);
        if (error != nullptr) {
            *error = text;
        }
        return ok;
    }

    static int Scalar(const std::string& path, const CString& sql) {
        CppSQLite3DB db;
        db.open(CString(path));
        return db.execScalar(sql);
    }

    static CString ScalarText(const std::string& path, const CString& sql) {
        CppSQLite3DB db;
        db.open(CString(path));
        return db.execScalarStr(sql);
    }

    // The first column of every row.
    static std::vector<CString> Column(const std::string& path, const CString& sql) {
        CppSQLite3DB db;
        db.open(CString(path));
        std::vector<CString> values;
        CppSQLite3Query query = db.execQuery(sql);
        for (; !query.eof(); query.nextRow()) {
            values.push_back(CString(query.getStringField(0)));
        }
        return values;
    }

    static bool HasTable(const std::string& path, const CString& table) {
        CppSQLite3DB db;
        db.open(CString(path));
        return db.tableExists(table);
    }

    // Tables of a file (without SQLite's own) and their row counts.
    static std::map<std::u16string, int> RowCounts(const std::string& path) {
        std::map<std::u16string, int> counts;
        for (const CString& table : Column(path, u"select name from sqlite_master where "
                                                 u"type='table' and name not like 'sqlite_%'")) {
            counts[table.str()] = Scalar(path, u"select count(*) from " + table);
        }
        return counts;
    }

    // The schema of a file as SQLite keeps it.
    static std::vector<CString> SchemaSql(const std::string& path) {
        return Column(path, u"select type || ' ' || name || ' ' || ifnull(sql, '') from "
                            u"sqlite_master order by type, name");
    }

    static void SetVersion(const std::string& path, const CString& version) {
        CppSQLite3DB db;
        db.open(CString(path));
        CppSQLite3Statement statement = db.compileStatement(u"update SystemInfo set Version=?");
        statement.bind(1, version);
        statement.execDML();
    }
};
