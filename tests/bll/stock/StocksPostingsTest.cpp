/*
 * Checks how a sale bill is posted to the Stocks ledger, how deleting a bill's rows marks the row
 * from which costing has to restart, and how renaming a product rewrites its rows. The tests fill
 * the fixture's database m_db, call CStocksBLL and read the table back with SQL. IsCale and
 * IsCale2 are the signal they share: posting leaves both at 0 and a deletion sets both to 0 on the
 * rows it picks, while AddRow stores 1, so a marked row stands out. Failure paths compare a Dump()
 * taken before the call with one taken after it.
 */
#include "ShopFixture.h"

#include "QueryPlans.h"
#include "StocksBLL.h"
#include "SysBLL.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

class StocksPostingsTest : public ShopFixture {
protected:
    // A ledger row of product 1 unless told.
    void AddRow(const CString& billType, const CString& date, const CString& code,
                int productID = 1, int isSystem = 0) {
        // Both flags start at 1, so a later search for 0 finds just the rows that the tested call
        // cleared. No StockID is given: the table assigns it.
        m_db.execDML(u"insert into Stocks (BillType, BillDate, BillCode, ProductID, ProductName, "
                     u"IsSystem, IsCale, IsCale2) values (?, ?, ?, ?, '货', ?, 1, 1)",
                     billType, date, code, productID, isSystem);
    }
    CStocksBLL m_stocks;
};

TEST_F(StocksPostingsTest, SaleRowsCarryTheDiscountedPriceAndStayUncalculated) {
    Bill bill = MakeBill(u"XSD202601050001", 7, u"客户甲", u"2026-01-05", 36, 0, 0.9);
    const int saleID = AddBill(u"SaleBills", bill);
    // The company code is set apart from MakeBill because the posted rows must carry it too;
    // column 6 below is compared with K7.
    m_db.execDML(u"update SaleBills set CompanyCode='K7' where SaleID=?", saleID);
    struct Line {
        int productID;
        double count, price;
        double outCount, salePrice, saleAmount;
    };
    // With the discount of 0.9 a price of 10 becomes a SalePrice of 9, and 2 pieces make 18. The
    // line with count -2 keeps its sign: it is posted as OutCount -2 and SaleAmount -18, not moved
    // to InCount.
    const Line lines[] = {{1, 2, 10, 2, 9, 18}, {2, 2, 10, 2, 9, 18}, {3, -2, 10, -2, 9, -18}};
    std::vector<int> itemIDs;
    for (const Line& line : lines) {
        itemIDs.push_back(AddLine(u"SaleBillItems", u"SaleID", saleID, bill.code, line.productID,
                                  u"货", line.count, line.price, u"H"));
    }
    // A missing bill writes nothing.
    EXPECT_EQ(1, m_stocks.AddStockOut(m_db, u"XSD209901010001"));
    // The 1 returned for the missing bill means only that nothing failed, so the row count has to
    // be checked on its own.
    EXPECT_EQ(0, Int(u"select count(*) from Stocks"));

    ASSERT_EQ(1, m_stocks.AddStockOut(m_db, bill.code));
    // The getters below use the positions of this select list, so a column added in the middle
    // shifts their numbers. Ordering by StockID makes row i belong to lines[i].
    CppSQLite3Query query = m_db.execQuery(
        u"select BillType, BillDate, BillCode, BillItemID, ProductID, CompanyID, CompanyCode, "
        u"CompanyName, OutCount, SalePrice, SaleAmount, OutPrice, OutAmount, InCount, "
        u"InAmount, IsSystem, IsCale, IsCale2, SortID, CreateDate, LastUpdateDate, SearchCode "
        u"from Stocks order by StockID");
    const CString today = CSysBLL().GetTimeNowShort();
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(query.eof());
        EXPECT_EQ(CString(u"出货"), CString(query.getStringField(0)));
        EXPECT_EQ(CString(u"2026-01-05"), CString(query.getStringField(1)));
        EXPECT_EQ(bill.code, CString(query.getStringField(2)));
        EXPECT_EQ(itemIDs[i], query.getIntField(3, 0));
        EXPECT_EQ(lines[i].productID, query.getIntField(4, 0));
        EXPECT_EQ(7, query.getIntField(5, 0));
        EXPECT_EQ(CString(u"K7"), CString(query.getStringField(6)));
        EXPECT_EQ(CString(u"客户甲"), CString(query.getStringField(7)));
        EXPECT_NEAR(lines[i].outCount, query.getFloatField(8, 99), 1e-9);
        EXPECT_NEAR(lines[i].salePrice, query.getFloatField(9, 99), 1e-9);
        EXPECT_NEAR(lines[i].saleAmount, query.getFloatField(10, 99), 1e-9);
        // Columns 11 to 17 run from OutPrice to IsCale2: no cost yet, nothing on the incoming
        // side, and both flags open for the costing. The getter returns 99 for a null field, so a
        // column left null fails here instead of passing as 0.
        for (int column : {11, 12, 13, 14, 15, 16, 17}) {
            EXPECT_DOUBLE_EQ(0, query.getFloatField(column, 99)) << column;
        }
        // SortID has to stay null, not 0, which is why column 18 is left out of the loop above.
        EXPECT_TRUE(query.fieldIsNull(18));
        EXPECT_EQ(today, CString(query.getStringField(19)));
        // Find gives 0 when the text starts with today's date, and 19 characters is the length of
        // a full time stamp such as 2026-01-05 10:20:30.
        EXPECT_EQ(0, CString(query.getStringField(20)).Find(today));
        EXPECT_EQ(19, CString(query.getStringField(20)).GetLength());
        EXPECT_EQ(CString(u"H"), CString(query.getStringField(21)));
        query.nextRow();
    }
    EXPECT_TRUE(query.eof());
    // The statement is closed first, so that no read is open on Stocks while the next steps empty
    // it and put a trigger on it.
    query.finalize();

    // A failing row leaves no row of the bill and comes back as -1, as the purchase twin.
    m_db.execDML(u"delete from Stocks");
    const std::string before = Dump();
    // The condition counts the rows already there: the first insert sees 0, the second 1, and the
    // third sees 2 and aborts. An abort undoes just the failing statement, so rows written by
    // earlier statements must be taken back by AddStockOut itself.
    m_db.execDML(u"create trigger fail_injected before insert on Stocks when "
                 u"(select count(*) from Stocks)>1 begin select raise(abort, 'x'); end;");
    EXPECT_EQ(-1, m_stocks.AddStockOut(m_db, bill.code));
    StopFailing();
    EXPECT_EQ(before, Dump());
}

TEST_F(StocksPostingsTest, DeleteRestartsTheCostingAtTheThirdNewestEarlierRow) {
    // Earlier sales of product 1, newest first; a case uses the newest n of them.
    const std::vector<CString> earlier = {u"2026-01-05", u"2026-01-03", u"2026-01-02",
                                          u"2026-01-01"};
    struct Case {
        std::size_t earlierRows;
        std::vector<CString> marked; // codes of product 1's rows left uncalculated
    };
    // DEL is dated 2026-01-05. With no earlier sale every row of product 1 is marked, even the
    // opening row with its empty code. One sale on the same day already counts as earlier. With
    // two, the older one is taken; with three or four it is the third newest, 2026-01-02, so the
    // sale of 2026-01-01 is left alone.
    const Case cases[] = {
        {0, {u"", u"JHD", u"LATER"}}, {1, {u"S2026-01-05"}}, {2, {u"S2026-01-03"}},
        {3, {u"S2026-01-02"}},        {4, {u"S2026-01-02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlierRows);
        // The cases share one database, so each starts from an empty ledger.
        m_db.execDML(u"delete from Stocks");
        AddRow(u"期初", u"1970-01-01", u"", 1, 1);
        AddRow(u"进货", u"2025-12-01", u"JHD");
        for (std::size_t i = 0; i < c.earlierRows; ++i) {
            AddRow(u"出货", earlier[i], u"S" + earlier[i]);
        }
        AddRow(u"出货", u"2026-02-01", u"LATER");
        // Two rows stand for a bill that lists the product twice. Both lead to the same earlier
        // row.
        AddRow(u"出货", u"2026-01-05", u"DEL");
        AddRow(u"出货", u"2026-01-05", u"DEL");
        AddRow(u"出货", u"2026-01-01", u"OTHER", 2);
        ASSERT_EQ(1, m_stocks.DeleteStockOut(m_db, u"DEL"));
        EXPECT_EQ(0, Int(u"select count(*) from Stocks where BillCode='DEL'"));
        EXPECT_EQ(c.marked,
                  Column(u"select BillCode from Stocks where ProductID=1 and IsCale=0 and "
                         u"IsCale2=0 order by BillCode"));
        // The row of product 2 has the right kind and an earlier date, so it would be marked if
        // the search were not bound to the product.
        EXPECT_EQ(0, Int(u"select count(*) from Stocks where ProductID=2 and IsCale=0"));
    }
    // Another bill type's rows and an unknown code change nothing.
    const std::string before = Dump();
    // LATER is a sale, so deleting it as a purchase finds no row. Both calls still return 1, since
    // finding nothing is no error.
    EXPECT_EQ(1, m_stocks.DeleteStockIn(m_db, u"LATER"));
    EXPECT_EQ(1, m_stocks.DeleteStock(m_db, u"无此单", u"出货"));
    EXPECT_EQ(before, Dump());
}

// The row a deletion marks is the one the earlier form chose: the third newest earlier row
// of the product and kind (ties of a day by row number), else the oldest, else every row of
// the product. The fixture mixes kinds and products, back-dated rows, days at month and year
// edges and rows of the bill itself; each deletion is taken back before the next.
TEST_F(StocksPostingsTest, DeleteMarksTheRowTheWholeReadChose) {
    struct Row {
        const char16_t* type;
        const char16_t* date;
        const char16_t* code;
        int product;
    };
    // A7 has lines of two products on different days, so its deletion restarts two costings. A4
    // and A5 share a day and need the tie rule, and A8 is inserted after rows with later dates, so
    // row number and date disagree.
    const Row rows[] = {
        {u"出货", u"2023-12-31", u"A1", 1}, {u"进货", u"2023-12-31", u"B1", 1},
        {u"出货", u"2024-01-01", u"A2", 1}, {u"出货", u"2024-01-31", u"A3", 2},
        {u"出货", u"2024-02-01", u"A4", 1}, {u"出货", u"2024-02-01", u"A5", 1},
        {u"进货", u"2024-02-29", u"B2", 2}, {u"出货", u"2024-02-29", u"A6", 2},
        {u"出货", u"2024-03-01", u"A7", 1}, {u"出货", u"2023-06-30", u"A8", 1},
        {u"进货", u"2024-12-31", u"B3", 1}, {u"出货", u"2025-01-01", u"A9", 2},
        {u"出货", u"2024-01-01", u"A7", 2}, {u"进货", u"2025-01-01", u"B4", 1},
    };
    // Opening rows are neither sales nor purchases, so they never count as earlier rows here, but
    // they are marked when a product has no earlier row.
    AddRow(u"期初", u"1970-01-01", u"", 1, 1);
    AddRow(u"期初", u"1970-01-01", u"", 2, 1);
    for (const Row& r : rows) {
        AddRow(r.type, r.date, r.code, r.product);
    }
    CStocksBLL stocks;
    for (const Row& deleted : rows) {
        SCOPED_TRACE(CString(deleted.code).ToUtf8() + " " + CString(deleted.type).ToUtf8());
        // What the earlier form marks: per row of the bill, its product's earlier rows of the
        // kind read whole.
        std::vector<CString> expected;
        for (const Row& line : rows) {
            if (CString(line.code) != deleted.code || CString(line.type) != deleted.type) {
                continue;
            }
            // For A4 this reads A5, A2, A1 and A8 in that order, so A1, the third, is expected.
            // The bill's own rows are left out because they are about to go.
            const std::vector<CString> earlier = Column(
                m_db.execQuery(u"select StockID from Stocks where ProductID=? and BillType=? and "
                               u"BillDate<=? and BillCode<>? order by BillDate desc, StockID desc",
                               line.product, line.type, line.date, line.code),
                u"StockID");
            if (earlier.empty()) {
                for (const CString& id : Column(m_db.execQuery(u"select StockID from Stocks "
                                                               u"where ProductID=?",
                                                               line.product),
                                                u"StockID")) {
                    expected.push_back(id);
                }
            } else {
                // B4 has just two earlier purchases of product 1, B3 and B1, so the older one, B1,
                // is expected.
                expected.push_back(earlier.size() >= 3 ? earlier[2] : earlier.back());
            }
        }
        // The IDs are texts, and as text 10 would sort before 9, while the query below sorts them
        // as numbers. The erase that follows also needs equal IDs side by side.
        std::sort(expected.begin(), expected.end(),
                  [](const CString& a, const CString& b) { return _ttoi(a) < _ttoi(b); });
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        // Rows of the deleted bill itself go with it.
        std::vector<CString> kept;
        // Deleting A8 is such a case: no earlier sale exists, so every row of product 1 is
        // expected, A8's own among them.
        for (const CString& id : expected) {
            if (Int(u"select count(*) from Stocks where StockID=" + id + u" and BillCode='" +
                    deleted.code + u"' and BillType='" + deleted.type + u"'") == 0) {
                kept.push_back(id);
            }
        }

        // The savepoint gives each deletion the full ledger with all flags at 1. DeleteStock
        // therefore has to work inside an open transaction.
        m_db.execDML(u"savepoint check_deletion;");
        ASSERT_EQ(1, stocks.DeleteStock(m_db, deleted.code, deleted.type));
        EXPECT_EQ(kept, Column(u"select StockID from Stocks where IsCale=0 and IsCale2=0 "
                               u"order by StockID"));
        // Rolling back to a savepoint leaves it open, so it is released as well; otherwise they
        // would pile up with each row.
        m_db.execDML(u"rollback to check_deletion; release check_deletion;");
    }
}

// The earlier rows of a deleted row come by the product's index, three of them: not by the
// kind's, which holds every earlier row of the kind of every product.
TEST_F(StocksPostingsTest, DeleteSeeksTheEarlierRowsByProduct) {
    AddRow(u"出货", u"2026-01-03", u"S1");
    AddRow(u"出货", u"2026-01-05", u"DEL");
    std::vector<std::string> statements;
    {
        // The recorder lives just for the deletion, so the statements used to read the plans are
        // not recorded.
        StatementRecorder recorder(m_db);
        ASSERT_EQ(1, m_stocks.DeleteStockOut(m_db, u"DEL"));
        statements = recorder.statements();
    }
    int earlierReads = 0;
    for (const std::string& sql : statements) {
        EXPECT_TRUE(FullScans(m_db, sql).empty()) << sql;
        // The read is recognised by its exact wording. If the order clause in the tested code is
        // reworded, this text must follow.
        if (sql.find("order by BillDate desc, StockID desc") == std::string::npos) {
            continue;
        }
        ++earlierReads;
        EXPECT_NE(std::string::npos, sql.find("limit 3")) << sql;
        const std::vector<std::string> plan = PlanOf(m_db, sql);
        ASSERT_FALSE(plan.empty());
        // Both the product and the date limit must be served by the index. SQLite prints
        // BillDate<? for a <= condition too.
        EXPECT_EQ("SEARCH Stocks USING INDEX stocks_index (ProductID=? AND BillDate<?)", plan[0])
            << sql;
    }
    // The bill has one line, hence one read. A count of 0 would mean that the checks in the loop
    // never ran.
    EXPECT_EQ(1, earlierReads);
}

TEST_F(StocksPostingsTest, ProductRenameSetsTheSearchCodeAndKeepsTheFlags) {
    AddRow(u"期初", u"1970-01-01", u"", 1, 1);
    AddRow(u"出货", u"2026-01-05", u"XSD1");
    AddRow(u"出货", u"2026-01-05", u"XSD1", 2);
    // Only IsCale is cleared, so the flags read 11 for the opening row and 01 for the two sale
    // rows. A rename that reset or set either flag would show.
    m_db.execDML(u"update Stocks set IsCale=0 where BillCode='XSD1'");
    const std::string flags =
        Text(u"select group_concat(IsCale || IsCale2, ',') from Stocks order by StockID").ToUtf8();
    CString error;
    const std::string before = Dump();
    FailOn(u"update", u"Stocks");
    EXPECT_EQ(-1, m_stocks.UpdateBillProName(m_db, 1, u"红苹果", u"HPG", error));
    // The message must start with the fixed heading, and the length check below requires some
    // detail after it.
    EXPECT_EQ(0, error.Find(u"同步货品资料时出错！\r\n\r\n"));
    EXPECT_LT(CString(u"同步货品资料时出错！\r\n\r\n").GetLength(), error.GetLength());
    StopFailing();
    EXPECT_EQ(before, Dump());

    // The 2 matches the two rows of product 1, the opening row and the sale.
    ASSERT_EQ(2, m_stocks.UpdateBillProName(m_db, 1, u"红苹果", u"HPG", error)) << error;
    CString initials;
    CSysBLL().GetFirstPY(CString(u"红苹果"), initials);
    // An empty text would match rows whose search code was never filled, so the comparison below
    // would prove little.
    ASSERT_FALSE(initials.IsEmpty());
    EXPECT_EQ(2, m_db.execScalar(u"select count(*) from Stocks where ProductID=1 and "
                                 u"ProductName='红苹果' and ProductCode='HPG' and SearchCode=?",
                                 initials));
    // This row belongs to the same bill XSD1, so it shows that rows are chosen by product and not
    // by bill.
    EXPECT_EQ(CString(u"货"), Text(u"select ProductName from Stocks where ProductID=2"));
    EXPECT_EQ(flags, Text(u"select group_concat(IsCale || IsCale2, ',') from Stocks order by "
                          u"StockID")
                         .ToUtf8());
}

} // namespace
