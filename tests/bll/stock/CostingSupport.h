#pragma once

// Readers of a product's costed ledger for the costing tests.

#include "CppSQLite3.h"
#include "StocksBLL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One ledger row as the costing leaves it.
struct CostedRow {
    std::string type;
    int sortID = 0;
    int isSystem = 0;
    int isVirtual = 0;
    int isCale = 0;
    double inCount = 0, inAmount = 0;
    double outCount = 0, outPrice = 0, outAmount = 0;
    double lastCount = 0, lastPrice = 0, lastAmount = 0;
};

// The product's rows by SortID.
inline std::vector<CostedRow> Ledger(CppSQLite3DB& db, int productID) {
    std::vector<CostedRow> rows;
    for (CppSQLite3Query query = db.execQuery(
             u"select BillType, SortID, IsSystem, IsVirtual, IsCale, InCount, InAmount, "
             u"OutCount, OutPrice, OutAmount, LastCount, LastPrice, LastAmount from Stocks "
             u"where ProductID=? order by SortID, StockID",
             productID);
         !query.eof(); query.nextRow()) {
        CostedRow row;
        row.type = CString(query.getStringField(0)).ToUtf8();
        row.sortID = query.getIntField(1, -1);
        row.isSystem = query.getIntField(2, -1);
        row.isVirtual = query.getIntField(3, -1);
        row.isCale = query.getIntField(4, -1);
        double* values[] = {&row.inCount,   &row.inAmount,  &row.outCount,  &row.outPrice,
                            &row.outAmount, &row.lastCount, &row.lastPrice, &row.lastAmount};
        for (int i = 0; i < 8; ++i) {
            *values[i] = query.getFloatField(5 + i, -999);
        }
        rows.push_back(row);
    }
    return rows;
}

// The figures a case expects of one row; the prices follow from them unless given.
struct ExpectedRow {
    const char* type;
    double outAmount;
    double lastCount;
    double lastAmount;
    double lastPrice;
};

// Values are stored with eight decimals.
constexpr double kStored = 1e-7;

inline void ExpectLedger(CppSQLite3DB& db, int productID, const std::vector<ExpectedRow>& want) {
    const std::vector<CostedRow> rows = Ledger(db, productID);
    ASSERT_EQ(want.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(want[i].type, rows[i].type);
        EXPECT_NEAR(want[i].outAmount, rows[i].outAmount, kStored);
        EXPECT_NEAR(want[i].lastCount, rows[i].lastCount, kStored);
        EXPECT_NEAR(want[i].lastAmount, rows[i].lastAmount, kStored);
        EXPECT_NEAR(want[i].lastPrice, rows[i].lastPrice, kStored);
        if (rows[i].outCount != 0) {
            EXPECT_NEAR(rows[i].outAmount / rows[i].outCount, rows[i].outPrice, kStored);
        }
    }
}

// Rows of all products that are not calculated, and rows left from a product's run.
inline int Uncalculated(CppSQLite3DB& db) {
    return db.execScalar(u"select count(*) from Stocks where IsCale<>1");
}
inline int Leftovers(CppSQLite3DB& db) {
    return db.execScalar(u"select count(*) from Stocks where IsSystem=2 or IsVirtual<>0");
}
