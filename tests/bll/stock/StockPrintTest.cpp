// Print staging of the stock summary, one product's ledger and the bill-line list.

#include "StockReportsFixture.h"

#include <functional>

namespace {

// The tests post stock through Buy and Sell, call one of the staging methods of CStocksBLL and
// compare what it left in SysPrintData. StagedRows gives those rows as text in the form
// record|entry|name|value|type. In the summary and the ledger the head and the totals carry the
// number of the printed record, counted from 1, while the list lines lie under record 0. Entry 0
// holds the head.
class StockPrintTest : public StockReportsFixture {
protected:
    void SetUp() override {
        StockReportsFixture::SetUp();
        // These values come back as the StoreName, StoreAddr and StoreLink rows that Store builds,
        // so a change here needs the same change there.
        m_db.execDML(u"update SystemInfo set CompanyName='小店', StoreAddress='中山路1号', "
                     u"Contact='王五'");
    }
    // The period head rows of a record.
    static std::vector<std::string> Head(const char* record) {
        const std::string prefix = std::string(record) + "|0|";
        // The dates are fixed to the period the tests pass to the staging calls. A test that
        // stages another period cannot compare its head with these rows.
        return {prefix + "BillSdt|2024-01-01|varchar", prefix + "BillEdt|2024-12-31|varchar"};
    }
    // The rows are compared by position, so their order here is the order in which the staging
    // must write them.
    static std::vector<std::string> Store(const char* record) {
        const std::string prefix = std::string(record) + "|0|";
        return {prefix + "StoreName|小店|varchar", prefix + "StoreAddr|中山路1号|varchar",
                prefix + "StoreLink|王五|varchar"};
    }
    // The order of the parts is the expected order of the rows. The ledger and the bill-line list,
    // for example, put a name row between the period and the store rows.
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
    // Opening 10 at 2.50; purchase 5 at 2.50; sale 3, costed at 2.50.
    int PostInkExample() {
        // The product closes at 10 + 5 - 3 = 12 units worth 12 * 2.50 = 30.00. The sale price of 4
        // must not show up in the ledger, which values the sale at cost. The returned id selects
        // the product for the ledger staging.
        const int ink = NewProduct(u"墨盒", u"MH01", 10, 2.5);
        Buy(u"2024-02-01", {Line(u"MH01", u"墨盒", 5, 2.5)});
        Sell(u"2024-03-01", {Line(u"MH01", u"墨盒", 3, 4)});
        return ink;
    }
    // Picks the rows of one list line from record 0 and cuts off the record and entry numbers,
    // leaving name|value|type. The totals of the summary and the ledger are staged under record 1
    // or higher and so never appear here, even when they share the entry number.
    std::vector<std::string> EntryRows(long entry) {
        std::vector<std::string> rows;
        for (const std::string& row : StagedRows()) {
            // The closing bar belongs to the prefix: without it entry 1 would also match entries
            // 10 to 19.
            if (row.rfind("0|" + std::to_string(entry) + "|", 0) == 0) {
                // The search starts at position 2, behind the record's "0|", and so finds the bar
                // after the entry number. "0|12|RowNo|12|varchar" becomes "RowNo|12|varchar".
                rows.push_back(row.substr(row.find('|', 2) + 1));
            }
        }
        return rows;
    }

    CStocksBLL m_stocks;
};

// Covers one product with receipts and sales and two that never moved. The pen opens with 10 worth
// 50 and receives 10 worth 70, so a unit costs 120 / 20 = 6; the 15 sold cost 90 and the 5 left
// are worth 30.
TEST_F(StockPrintTest, SummaryOfThreeProducts) {
    PostPenExample();
    NewProduct(u"水杯", u"SB01", 2, 10);
    NewProduct(u"稿纸", u"GZ01", 3, 1);
    CostAll();
    long count = 0;
    ASSERT_EQ(0, m_stocks.InsertPrintDataByInfo(m_db, u"", u"2024-01-01", u"2024-12-31",
                                                u"库存统计报告", 1, count, u"全部类别", {}));
    // Three product lines are entries 1 to 3, and the totals take an entry of their own, number 4.
    EXPECT_EQ(4, count);
    const std::vector<std::string> rows = StagedRows();
    const std::vector<std::string> head = Join({Head("1"), Store("1")});
    // Guards the iterator arithmetic below: with too few rows, rows.begin() + head.size() would
    // run past the end. It has to be an ASSERT, as an EXPECT would carry on into that line.
    ASSERT_GT(rows.size(), head.size());
    EXPECT_EQ(head, std::vector<std::string>(rows.begin(), rows.begin() + head.size()));
    EXPECT_EQ(
        (std::vector<std::string>{"ProductName|钢笔|varchar", "ProductCode|GB01|varchar",
                                  "UnitName|个|varchar", "PreCount|10|varCountfloat",
                                  "InCount|10|varCountfloat", "OutCount|15|varCountfloat",
                                  "LastCount|5|varCountfloat", "PreAmount|50|varMoneyfloat",
                                  "InAmount|70.0|varMoneyfloat", "OutAmount|90.0|varMoneyfloat",
                                  "LastAmount|30.0|varMoneyfloat", "RowNo|1|varchar"}),
        EntryRows(1));
    EXPECT_EQ(12u, EntryRows(2).size());
    EXPECT_EQ(12u, EntryRows(3).size());
    // Index 4 is InCount, behind name, code, unit and PreCount. A product without movement stages
    // an empty value there, not a zero.
    EXPECT_EQ("InCount||varCountfloat", EntryRows(3)[4]);
    // The totals add up the three products: opening count 10 + 2 + 3 = 15, opening value 50 + 20 +
    // 3 = 73, closing count 5 + 2 + 3 = 10 and closing value 30 + 20 + 3 = 53.
    const std::vector<std::string> totals = {"1|4|SumPreCount|15.00000000|varCountfloat",
                                             "1|4|SumInCount|10.00000000|varCountfloat",
                                             "1|4|SumOutCount|15.00000000|varCountfloat",
                                             "1|4|SumPreAmount|73.00000000|varMoneyfloat",
                                             "1|4|SumInAmount|70.00000000|varMoneyfloat",
                                             "1|4|SumOutAmount|90.00000000|varMoneyfloat",
                                             "1|4|SumLastCount|10.00000000|varCountfloat",
                                             "1|4|SumLastAmount|53.00000000|varMoneyfloat"};
    EXPECT_EQ(totals, std::vector<std::string>(rows.end() - totals.size(), rows.end()));
    // 5 head rows, 3 lines of 12 fields and 8 totals make 49 rows. The exact size catches stray
    // rows between the parts that are compared above.
    EXPECT_EQ(head.size() + 3 * 12 + totals.size(), rows.size());
    EXPECT_EQ(0, m_db.execScalar(u"select count(*) from SysPrintData where BillType<>?",
                                 CString(u"库存统计报告")));
}

// The keyword matches no product, so the totals move up to entry 1 and the count is 1. The totals
// must still be written, as formatted zeros and not as empty values.
TEST_F(StockPrintTest, SummaryWithoutProductsStagesHeadAndZeroTotals) {
    NewProduct(u"钢笔", u"GB01", 10, 5);
    long count = 0;
    ASSERT_EQ(0, m_stocks.InsertPrintDataByInfo(m_db, u"无此货", u"2024-01-01", u"2024-12-31",
                                                u"库存统计报告", 1, count, u"", {}));
    EXPECT_EQ(1, count);
    std::vector<std::string> expected = Join({Head("1"), Store("1")});
    for (const char* name : {"SumPreCount", "SumInCount", "SumOutCount"}) {
        expected.push_back(std::string("1|1|") + name + "|0.00000000|varCountfloat");
    }
    for (const char* name : {"SumPreAmount", "SumInAmount", "SumOutAmount"}) {
        expected.push_back(std::string("1|1|") + name + "|0.00000000|varMoneyfloat");
    }
    expected.push_back("1|1|SumLastCount|0.00000000|varCountfloat");
    expected.push_back("1|1|SumLastAmount|0.00000000|varMoneyfloat");
    EXPECT_EQ(expected, StagedRows());
}

// Stages two records of the same report. A product list for the summary and a single ledger go
// through the same checks, with the expected figures in the table.
TEST_F(StockPrintTest, LaterRecordsShareTheEntries) {
    const int ink = PostInkExample();
    // The summary reads the ledger as costed; the page costs first.
    CostAll();
    struct Case {
        const char* name;
        std::function<int(long&)> stage;
        // For the summary this is one product line plus the totals entry. For the ledger it is the
        // opening line, the purchase and the sale, because its totals share the number of the last
        // line.
        long count;
        // The ledger has one head row more than the summary, for the product name.
        int headRows;
        long totalsEntry;
        int entryRows;
    };
    const std::vector<Case> cases = {
        {"summary",
         [&](long& count) {
             return m_stocks.InsertPrintDataByInfo(m_db, u"", u"2024-01-01", u"2024-12-31",
                                                   u"库存统计报告", 2, count, u"", {});
         },
         2, 5, 2, 12},
        {"ledger",
         [&](long& count) {
             return m_stocks.InsertPrintDataByID(m_db, ink, u"2024-01-01", u"2024-12-31",
                                                 u"库存统计明细", 2, count);
         },
         3, 6, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write to the same table, so the rows of the previous case would spoil the
        // counts below.
        m_db.execDML(u"delete from SysPrintData");
        long count = 0;
        ASSERT_EQ(0, c.stage(count));
        EXPECT_EQ(c.count, count);
        // The entries are written once; every record has its head and the same totals.
        EXPECT_EQ(c.entryRows, m_db.execScalar(u"select count(*) from SysPrintData where "
                                               u"EntryNo=1 and RecordNo=0"));
        for (int record : {1, 2}) {
            SCOPED_TRACE(record);
            EXPECT_EQ(c.headRows, m_db.execScalar(u"select count(*) from SysPrintData where "
                                                  u"EntryNo=0 and RecordNo=?",
                                                  record));
            // 12 units at 2.50 remain in either report, so one expected value serves both cases
            // and both records.
            EXPECT_EQ(u"30.00000000",
                      m_db.execScalarStr(u"select KeyWordValue from SysPrintData where "
                                         u"RecordNo=? and EntryNo=? and "
                                         u"KeyWordName='SumLastAmount'",
                                         record, c.totalsEntry));
        }
    }
}

// The running value starts at 10 * 2.50 = 25.00, rises by the purchase of 12.50 to 37.50 and falls
// by the sale's cost of 7.50 to 30.00. CostAll is not called here, and the sale must nevertheless
// show its cost of 2.5 and not the selling price of 4.
TEST_F(StockPrintTest, LedgerRunsTheStockValueFromTheOpeningLine) {
    const int ink = PostInkExample();
    long count = 0;
    ASSERT_EQ(0, m_stocks.InsertPrintDataByID(m_db, ink, u"2024-01-01", u"2024-12-31",
                                              u"库存统计明细", 1, count));
    EXPECT_EQ(3, count);
    const std::vector<std::string> rows = StagedRows();
    const std::vector<std::string> head =
        Join({Head("1"), {"1|0|ProductName|墨盒|varchar"}, Store("1")});
    ASSERT_GT(rows.size(), head.size());
    EXPECT_EQ(head, std::vector<std::string>(rows.begin(), rows.begin() + head.size()));
    // The opening line has no bill behind it: date, code and company are staged empty, and it
    // carries no In or Out fields at all.
    EXPECT_EQ((std::vector<std::string>{"BillType|期初结存|varchar", "BillDate||varchar",
                                        "BillCode||varchar", "CompanyName||varchar",
                                        "LastCount|10|varCountfloat", "LastPrice|2.5|varPricefloat",
                                        "LastAmount|25.00000000|varMoneyfloat", "RowNo|1|varchar"}),
              EntryRows(1));
    EXPECT_EQ((std::vector<std::string>{"InCount|5|varCountfloat", "InPrice|2.5|varPricefloat",
                                        "InAmount|12.5|varMoneyfloat", "BillType|进货|varchar",
                                        "BillDate|2024-02-01|varchar", "BillCode|JH00001|varchar",
                                        "CompanyName|甲供应商|varchar",
                                        "LastCount|15|varCountfloat", "LastPrice|2.5|varPricefloat",
                                        "LastAmount|37.50000000|varMoneyfloat", "RowNo|2|varchar"}),
              EntryRows(2));
    EXPECT_EQ((std::vector<std::string>{"OutCount|3|varCountfloat", "OutPrice|2.5|varPricefloat",
                                        "OutAmount|7.5|varMoneyfloat", "BillType|出货|varchar",
                                        "BillDate|2024-03-01|varchar", "BillCode|XS00002|varchar",
                                        "CompanyName|乙客户|varchar", "LastCount|12|varCountfloat",
                                        "LastPrice|2.5|varPricefloat",
                                        "LastAmount|30.00000000|varMoneyfloat", "RowNo|3|varchar"}),
              EntryRows(3));
    // The totals leave out the opening stock, so SumInCount is 5 and not 15. The closing figures
    // repeat those of the last line, and the totals sit at its entry number, 3.
    const std::vector<std::string> totals = {"1|3|SumInCount|5.00000000|varCountfloat",
                                             "1|3|SumInAmount|12.50000000|varMoneyfloat",
                                             "1|3|SumOutCount|3.00000000|varCountfloat",
                                             "1|3|SumOutAmount|7.50000000|varMoneyfloat",
                                             "1|3|SumLastCount|12.00000000|varCountfloat",
                                             "1|3|SumLastAmount|30.00000000|varMoneyfloat"};
    EXPECT_EQ(totals, std::vector<std::string>(rows.end() - totals.size(), rows.end()));
}

// Shows which setting rounds which figure. The price setting acts on the opening price: two
// decimals turn 0.7456 into 0.75 and the opening value into 7.50, so 7.50 - 7.46 leaves 0.04. Four
// decimals keep 0.7456, and 7.456 - 7.46 leaves -0.004. With one money decimal the cost becomes
// 7.5 and nothing is left.
TEST_F(StockPrintTest, LedgerSumsFollowTheDecimalSettings) {
    struct Case {
        const char* name;
        const char16_t* setting;
        const char16_t* value;
        const char* outAmount;
        const char* lastAmount;
    };
    // Opening 10 at 0.7456, all sold: the ledger row's cost 7.456 reads 7.46.
    const std::vector<Case> cases = {
        {"two decimals", u"MoneyDecimalDot", u"2", "7.46000000", "0.04000000"},
        {"empty setting counts as two", u"MoneyDecimalDot", u"", "7.46000000", "0.04000000"},
        {"one money decimal", u"MoneyDecimalDot", u"1", "7.50000000", "0.00000000"},
        {"four price decimals", u"PriceDecimalDot", u"4", "7.46000000", "-0.00400000"},
    };
    const int pen = NewProduct(u"钢笔", u"GB01", 10, 0.7456);
    Sell(u"2024-03-01", {Line(u"GB01", u"钢笔", 10, 1)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts all the decimal settings back to two places first, so that a case changes just the
        // one it names and inherits nothing from the case before.
        m_db.execDML(u"update SysSetting set SettingVal='2' where SettingType like '%DecimalDot'");
        m_db.execDML(u"update SysSetting set SettingVal=? where SettingType=?", c.value, c.setting);
        m_db.execDML(u"delete from SysPrintData");
        long count = 0;
        ASSERT_EQ(0, m_stocks.InsertPrintDataByID(m_db, pen, u"2024-01-01", u"2024-12-31",
                                                  u"库存统计明细", 1, count));
        // The opening line and the sale are the two ledger lines, so the totals are at entry 2.
        EXPECT_EQ(c.outAmount, Staged(2, u"SumOutAmount"));
        EXPECT_EQ(c.lastAmount, Staged(2, u"SumLastAmount"));
    }
}

// The direction of a line must come from the kind of bill and not from the sign of its quantity.
// Receipts of 0 and -2 therefore still fill InCount, and the return lowers the incoming sums
// instead of raising the outgoing ones.
TEST_F(StockPrintTest, LedgerReceiptsOfZeroAndNegativeQuantity) {
    const int ink = PostInkExample();
    Buy(u"2024-04-01", {Line(u"MH01", u"墨盒", 0, 2.5)});
    // A return to the supplier: a purchase row with a negative quantity.
    Buy(u"2024-05-01", {Line(u"MH01", u"墨盒", -2, 2.5)}, u"2");
    long count = 0;
    ASSERT_EQ(0, m_stocks.InsertPrintDataByID(m_db, ink, u"2024-01-01", u"2024-12-31",
                                              u"库存统计明细", 1, count));
    ASSERT_EQ(5, count);
    EXPECT_EQ("0", Staged(4, u"InCount"));
    EXPECT_EQ("30.00000000", Staged(4, u"LastAmount"));
    EXPECT_EQ("-2", Staged(5, u"InCount"));
    // The return takes 2 * 2.50 = 5.00 off the 30.00 before it.
    EXPECT_EQ("25.00000000", Staged(5, u"LastAmount"));
    // The sums keep the sign: 5 + 0 - 2 = 3 units, and 12.50 + 0 - 5.00 = 7.50.
    EXPECT_EQ("3.00000000", Staged(5, u"SumInCount"));
    EXPECT_EQ("7.50000000", Staged(5, u"SumInAmount"));
    EXPECT_EQ("10.00000000", Staged(5, u"SumLastCount"));
    EXPECT_EQ("25.00000000", Staged(5, u"SumLastAmount"));
}

// Lists the lines of bills, newest bill first, at the prices on the bills. Opening stock is no
// bill and gives no line, so two sale lines and one purchase line make a count of 3.
TEST_F(StockPrintTest, BillLineList) {
    NewProduct(u"钢笔", u"GB01", 100, 5);
    NewProduct(u"铅笔", u"QB01", 100, 1);
    Buy(u"2024-03-01", {Line(u"GB01", u"钢笔", 10, 7)});
    Sell(u"2024-03-10", {Line(u"GB01", u"钢笔", 2, 9), Line(u"QB01", u"铅笔", 3, 1.5)});
    long count = 0;
    ASSERT_EQ(0, m_stocks.InsertStockFlowPrintData(m_db, 0, u"", u"", u"2024-01-01", u"2024-12-31",
                                                   count, u"进销流水"));
    EXPECT_EQ(3, count);
    const std::vector<std::string> rows = StagedRows();
    // Here the head lies under record 0 like the lines and is told apart by entry 0 alone. The
    // company row is staged even though no company was chosen, with an empty value.
    const std::vector<std::string> head =
        Join({Head("0"), {"0|0|CompanyName||varchar"}, Store("0")});
    ASSERT_GT(rows.size(), head.size());
    EXPECT_EQ(head, std::vector<std::string>(rows.begin(), rows.begin() + head.size()));
    // SaleAmount is the line's own 2 * 9 = 18, while SumAmount is the total of the whole bill, 18
    // + 4.5 = 22.5.
    EXPECT_EQ((std::vector<std::string>{"BillType|销售|varchar", "BillDate|2024-03-10|varchar",
                                        "ProductCode|GB01|varchar", "ProductName|钢笔|varchar",
                                        "UnitName|个|varchar", "OutCount|2|varCountfloat",
                                        "SalePrice|9|varPricefloat", "SaleAmount|18|varMoneyfloat",
                                        "SumAmount|22.5|varMoneyfloat",
                                        "ItemCompanyName|乙客户|varchar", "RowNo|1|varchar"}),
              EntryRows(1));
    // The second line of the same bill repeats neither its type, date nor total.
    EXPECT_EQ(
        (std::vector<std::string>{"ProductCode|QB01|varchar", "ProductName|铅笔|varchar",
                                  "UnitName|个|varchar", "OutCount|3|varCountfloat",
                                  "SalePrice|1.5|varPricefloat", "SaleAmount|4.5|varMoneyfloat",
                                  "ItemCompanyName|乙客户|varchar", "RowNo|2|varchar"}),
        EntryRows(2));
    EXPECT_EQ("进货", Staged(3, u"BillType"));
    EXPECT_EQ("70", Staged(3, u"SumAmount"));
}

// Each staging, with a failure injected at its second list line.
struct Staging {
    const char* name;
    // Returns the result code of the staging and passes the line count out through the last
    // argument, so that Check can treat the different signatures alike.
    std::function<int(StockPrintTest*, CStocksBLL&, CppSQLite3DB&, long&)> run;
};

class StockPrintFailureTest : public StockPrintTest {
protected:
    // Runs one staging into an injected error and checks that it takes back its own rows and
    // nothing else. With a caller's transaction open, that transaction has to survive together
    // with the caller's change.
    void Check(const Staging& staging, bool insideCallersTransaction) {
        m_db.execDML(u"delete from SysPrintData");
        // A row of another job. It shows that the staging undoes its work without emptying the
        // table.
        m_db.execDML(u"insert into SysPrintData (EntryNo, KeyWordName, KeyWordValue, BillType) "
                     u"values (1, 'Earlier', 'job', '别的单据')");
        m_db.execDML(u"create trigger fail_second before insert on SysPrintData when "
                     u"new.EntryNo=2 and new.KeyWordName='RowNo' begin "
                     u"select raise(abort, 'injected'); end;");
        if (insideCallersTransaction) {
            m_db.execDML(u"begin transaction;");
            m_db.execDML(u"update SystemInfo set Contact='调用者的改动'");
        }
        // Starts at a value other than 0, so that the check below proves the staging reset it.
        long count = 5;
        EXPECT_EQ(-1, staging.run(this, m_stocks, m_db, count));
        EXPECT_EQ(0, count);
        EXPECT_EQ(std::vector<std::string>{"0|1|Earlier|job|"}, StagedRows());
        // Alone, the staging must have closed its own transaction; inside, the caller's must still
        // be open.
        EXPECT_EQ(insideCallersTransaction, m_db.isInTransaction());
        if (insideCallersTransaction) {
            EXPECT_EQ(u"调用者的改动", m_db.execScalarStr(u"select Contact from SystemInfo"));
            // Takes back the changed contact, so that the next run starts from the same store
            // data. The trigger was created before the transaction and survives this.
            m_db.execDML(u"rollback transaction;");
        }
        // The next run creates a trigger of the same name, which would fail if this one still
        // existed.
        m_db.execDML(u"drop trigger fail_second");
    }
};

TEST_F(StockPrintFailureTest, FailedStagingLeavesNothingAndCountZero) {
    const int ink = PostInkExample();
    // The summary needs a second product: with the ink alone, entry 2 would hold the totals, which
    // have no RowNo, and the trigger would never fire.
    NewProduct(u"钢笔", u"GB01", 10, 5);
    Sell(u"2024-03-01", {Line(u"GB01", u"钢笔", 1, 9)});
    CostAll();
    const std::vector<Staging> stagings = {
        {"summary",
         [](StockPrintTest*, CStocksBLL& stocks, CppSQLite3DB& db, long& count) {
             return stocks.InsertPrintDataByInfo(db, u"", u"2024-01-01", u"2024-12-31", u"库存", 1,
                                                 count, u"", {});
         }},
        {"ledger",
         [ink](StockPrintTest*, CStocksBLL& stocks, CppSQLite3DB& db, long& count) {
             return stocks.InsertPrintDataByID(db, ink, u"2024-01-01", u"2024-12-31", u"明细", 1,
                                               count);
         }},
        {"bill lines",
         [](StockPrintTest*, CStocksBLL& stocks, CppSQLite3DB& db, long& count) {
             return stocks.InsertStockFlowPrintData(db, 0, u"", u"", u"", u"", count, u"流水");
         }},
    };
    for (const Staging& staging : stagings) {
        for (bool inside : {false, true}) {
            SCOPED_TRACE(std::string(staging.name) + (inside ? " inside" : " alone"));
            Check(staging, inside);
        }
    }
}

} // namespace
