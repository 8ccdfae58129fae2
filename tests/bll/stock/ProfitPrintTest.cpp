// Print staging of the profit report: the rows of the three forms, records after the first,
// and a failing job that leaves nothing of itself and reports -1 with a count of 0.

#include "ProfitFixture.h"

namespace {

// 乙客户 buys 梨 (type 水果) at 80 and 甲客户 苹果 (type 干果) at 100, both costing 60.
class ProfitPrintTest : public ProfitFixture {
protected:
    // One piece of each product is bought and sold, which keeps the expected figures simple: sales
    // 100 + 80 = 180, cost 60 + 60 = 120, profit 40 + 20 = 60.
    void SetUp() override {
        ProfitFixture::SetUp();
        // These three values come back in the staging table as StoreName, StoreAddr and StoreLink.
        m_db.execDML(u"update SystemInfo set CompanyName='好运商店', StoreAddress='北京路1号', "
                     u"Contact='13800000000'");
        Partner(u"甲供应商", 2);
        Partner(u"甲客户", 1);
        Partner(u"乙客户", 1);
        ProductType(u"水果", 0);
        ProductType(u"干果", 0);
        TypedProduct(u"梨", u"B01", u"水果");
        TypedProduct(u"苹果", u"A01", u"干果");
        Purchase(Bill(u"2024-03-01", u"甲供应商",
                      {Item(u"A01", u"苹果", 60, 1), Item(u"B01", u"梨", 60, 1)}));
        Sale(Bill(u"2024-03-05", u"甲客户", {Item(u"A01", u"苹果", 100, 1)}));
        Sale(Bill(u"2024-03-06", u"乙客户", {Item(u"B01", u"梨", 80, 1)}));
        Cost();
    }

    // The shop rows close a record. They carry entry number -1, like the dates and sums before
    // them, because they belong to no single entry.
    const std::vector<std::string> kShop = {"1|-1|StoreName|好运商店|varchar",
                                            "1|-1|StoreAddr|北京路1号|varchar",
                                            "1|-1|StoreLink|13800000000|varchar"};

    // Takes the rows by value, so the shop rows are appended to a copy and the result can be
    // compared with Staged() in insert order.
    static std::vector<std::string> Joined(std::vector<std::string> rows,
                                           const std::vector<std::string>& more) {
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    }
};

TEST_F(ProfitPrintTest, CustomerSummaryStagesEntriesSumsAndShop) {
    // The count starts at -1 and the error with an old text, so the checks see that the job itself
    // sets the one and clears the other.
    long count = -1;
    CString error = u"old";
    EXPECT_EQ(0, m_stocks.InsertCustProfitPrintData(m_db, u"", kFrom, kTo, 1, u"客户利润报告",
                                                    count, error));
    EXPECT_EQ(2, count);
    EXPECT_TRUE(error.IsEmpty());
    // An entry has five rows in record 1 and its RowNo row in record 0. The margin is profit over
    // sale amount, not over cost: 20 / 80 gives 25.00%, and 40 / 100 gives 40.00%. Entry values
    // keep their plain number text, as in 80.0, while the sums are written with eight decimals.
    // The value type at the end differs for text, money and counts.
    EXPECT_EQ(Joined({"1|1|CompanyName|乙客户|varchar", "1|1|SaleAmount|80.0|varMoneyfloat",
                      "1|1|CostAmount|60.0|varMoneyfloat", "1|1|Profit|20.0|varMoneyfloat",
                      "1|1|ProfitRate|25.00%|varchar", "0|1|RowNo|1|varchar",
                      "1|2|CompanyName|甲客户|varchar", "1|2|SaleAmount|100.0|varMoneyfloat",
                      "1|2|CostAmount|60.0|varMoneyfloat", "1|2|Profit|40.0|varMoneyfloat",
                      "1|2|ProfitRate|40.00%|varchar", "0|2|RowNo|2|varchar",
                      "1|-1|BillSdt|2024-03-01|varchar", "1|-1|BillEdt|2024-03-31|varchar",
                      "1|-1|SumSaleAmount|180.00000000|varMoneyfloat",
                      "1|-1|SumCostAmount|120.00000000|varMoneyfloat",
                      "1|-1|SumProfit|60.00000000|varMoneyfloat"},
                     kShop),
              Staged());
    // A single type in the table means that the date, sum and shop rows carry the print type
    // passed in as well.
    EXPECT_EQ(std::vector<CString>{u"客户利润报告"}, StagedTypes());
}

TEST_F(ProfitPrintTest, ProductSummaryCoversEveryTypeAndSumsTheQuantity) {
    long count = -1;
    CString error;
    EXPECT_EQ(0, m_stocks.InsertProdProfitPrintData(m_db, u"", kFrom, kTo, 1, u"货品利润报告",
                                                    count, error));
    EXPECT_EQ(2, count);
    // The two products belong to different types, so a job bound to one type would lose an entry
    // here. Compared with the customer form an entry gains code, unit and quantity, and the header
    // gains SumProdCount: 1 + 1 = 2.
    EXPECT_EQ(Joined({"1|1|ProductName|梨|varchar",
                      "1|1|ProductCode|B01|varchar",
                      "1|1|UnitName|个|varchar",
                      "1|1|OutCount|1.0|varCountfloat",
                      "1|1|SaleAmount|80.0|varMoneyfloat",
                      "1|1|CostAmount|60.0|varMoneyfloat",
                      "1|1|Profit|20.0|varMoneyfloat",
                      "1|1|ProfitRate|25.00%|varchar",
                      "0|1|RowNo|1|varchar",
                      "1|2|ProductName|苹果|varchar",
                      "1|2|ProductCode|A01|varchar",
                      "1|2|UnitName|个|varchar",
                      "1|2|OutCount|1.0|varCountfloat",
                      "1|2|SaleAmount|100.0|varMoneyfloat",
                      "1|2|CostAmount|60.0|varMoneyfloat",
                      "1|2|Profit|40.0|varMoneyfloat",
                      "1|2|ProfitRate|40.00%|varchar",
                      "0|2|RowNo|2|varchar",
                      "1|-1|BillSdt|2024-03-01|varchar",
                      "1|-1|BillEdt|2024-03-31|varchar",
                      "1|-1|SumSaleAmount|180.00000000|varMoneyfloat",
                      "1|-1|SumCostAmount|120.00000000|varMoneyfloat",
                      "1|-1|SumProfit|60.00000000|varMoneyfloat",
                      "1|-1|SumProdCount|2.00000000|varCountfloat"},
                     kShop),
              Staged());
    EXPECT_EQ(std::vector<CString>{u"货品利润报告"}, StagedTypes());
}

TEST_F(ProfitPrintTest, DetailStagesTheLinesWithThePrintTypeOfTheMode) {
    struct Case {
        // The caller passes no print type to this job; the mode selects it. The type below is that
        // print type, not a product type.
        int mode;
        const char16_t* type;
        std::vector<std::string> firstEntry;
    };
    const std::vector<Case> cases = {
        {1,
         u"客户利润明细",
         {"1|1|BillDate|2024-03-06|varchar", "1|1|CompanyName|乙客户|varchar",
          "1|1|ProductName|梨|varchar", "1|1|ProductCode|B01|varchar", "1|1|UnitName|个|varchar",
          "1|1|OutCount|1|varCountfloat", "1|1|SalePrice|80|varPricefloat",
          "1|1|SaleAmount|80|varMoneyfloat", "1|1|CostAmount|60.0|varMoneyfloat",
          "1|1|Profit|20.0|varMoneyfloat", "1|1|ProfitRate|25.00%|varchar", "0|1|RowNo|1|varchar"}},
        {2,
         u"货品利润明细",
         {"1|1|BillDate|2024-03-06|varchar", "1|1|CompanyName|乙客户|varchar",
          "1|1|ProductName|梨|varchar", "1|1|ProductCode|B01|varchar", "1|1|UnitName|个|varchar",
          "1|1|OutCount|1|varCountfloat", "1|1|SalePrice|80|varPricefloat",
          "1|1|SaleAmount|80|varMoneyfloat", "1|1|CostAmount|60.0|varMoneyfloat",
          "1|1|Profit|20.0|varMoneyfloat", "1|1|ProfitRate|25.00%|varchar", "0|1|RowNo|1|varchar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        long count = -1;
        CString error;
        EXPECT_EQ(
            0, m_stocks.InsertItemProfitPrintData(m_db, u"", kFrom, kTo, c.mode, 1, count, error));
        EXPECT_EQ(2, count);
        const std::vector<std::string> rows = Staged();
        // Two lines of 12 rows, then 2 dates and 4 sums, then 3 shop rows: 33 in all. The
        // assertion has to stop the test on a shorter list, because the iterators below reach up
        // to row 30.
        ASSERT_EQ(12u * 2 + 6 + 3, rows.size());
        // By customer 乙客户 comes first, by product 梨 does: the same line either way.
        EXPECT_EQ(c.firstEntry, std::vector<std::string>(rows.begin(), rows.begin() + 12));
        // Rows 0 to 23 are the entries and 24 and 25 the dates, so the four sums stand at 26 to
        // 29.
        EXPECT_EQ((std::vector<std::string>{"1|-1|SumSaleAmount|180.00000000|varMoneyfloat",
                                            "1|-1|SumCostAmount|120.00000000|varMoneyfloat",
                                            "1|-1|SumProfit|60.00000000|varMoneyfloat",
                                            "1|-1|SumProdCount|2.00000000|varCountfloat"}),
                  std::vector<std::string>(rows.begin() + 26, rows.begin() + 30));
        EXPECT_EQ(std::vector<CString>{c.type}, StagedTypes());
    }
}

TEST_F(ProfitPrintTest, EdgesOfTheJob) {
    // The steps of this test build on each other: the return booked in the second one still counts
    // in the third.
    long count = -1;
    CString error;
    // A period without sales: only the header rows, sums 0, count 0.
    EXPECT_EQ(0, m_stocks.InsertCustProfitPrintData(m_db, u"", u"2025-01-01", u"2025-01-31", 1,
                                                    u"客户利润报告", count, error));
    EXPECT_EQ(0, count);
    // The sums appear as 0.00000000 although SQL's sum over no rows is NULL, so the form gets a
    // number to print.
    EXPECT_EQ(Joined({"1|-1|BillSdt|2025-01-01|varchar", "1|-1|BillEdt|2025-01-31|varchar",
                      "1|-1|SumSaleAmount|0.00000000|varMoneyfloat",
                      "1|-1|SumCostAmount|0.00000000|varMoneyfloat",
                      "1|-1|SumProfit|0.00000000|varMoneyfloat"},
                     kShop),
              Staged());

    // A margin on a sale amount that is not positive prints as 0.00%.
    Sale(Bill(u"2024-03-20", u"甲客户", {Item(u"A01", u"苹果", 100, -2)}, u"2"));
    // The return was entered after the fixture's costing, so the ledger is costed again before it
    // is reported.
    Cost();
    EXPECT_EQ(0, m_stocks.InsertCustProfitPrintData(m_db, u"甲", kFrom, kTo, 1, u"客户利润报告",
                                                    count, error));
    // The keyword leaves 甲客户 as the one entry, and its fifth row is the margin. The sale amount is
    // now 100 - 200 = -100. Dividing by a negative amount could show a loss as a gain: -40 / -100
    // would read as 40%.
    EXPECT_EQ("1|1|ProfitRate|0.00%|varchar", Staged()[4]);

    // Without a shop record the shop rows are left out and the rest is staged; each job
    // replaces the one before.
    m_db.execDML(u"delete from SystemInfo");
    EXPECT_EQ(0, m_stocks.InsertCustProfitPrintData(m_db, u"甲", kFrom, kTo, 1, u"客户利润报告",
                                                    count, error));
    EXPECT_EQ(1, count);
    // One customer gives 6 rows, and two dates with three sums give 5.
    EXPECT_EQ(6u + 5, Staged().size());
}

TEST_F(ProfitPrintTest, LaterRecordsRepeatTheWholeJob) {
    long count = -1;
    CString error;
    // The 2 passed here asks for two records, both staged by this one call.
    EXPECT_EQ(0, m_stocks.InsertCustProfitPrintData(m_db, u"", kFrom, kTo, 2, u"客户利润报告",
                                                    count, error));
    // The count is that of the entries, not of the entries times the records.
    EXPECT_EQ(2, count);
    // Record 2 holds every entry row of record 1 (whose row numbers stand in record 0).
    EXPECT_EQ(Int(u"select count(*) from SysPrintData where RecordNo in (0, 1) and EntryNo>0"),
              Int(u"select count(*) from SysPrintData where RecordNo=2 and EntryNo>0"));
    EXPECT_EQ((std::vector<CString>{u"BillSdt", u"BillEdt", u"SumSaleAmount", u"SumCostAmount",
                                    u"SumProfit", u"StoreName", u"StoreAddr", u"StoreLink"}),
              Column(u"select KeyWordName from SysPrintData where RecordNo=2 and EntryNo<0 "
                     u"order by rowid"));
    // The sum is repeated for the second record, not added up to 360.
    EXPECT_EQ(u"180.00000000", Text(u"select KeyWordValue from SysPrintData where RecordNo=2 "
                                    u"and KeyWordName='SumSaleAmount'"));
}

TEST_F(ProfitPrintTest, AFailingStatementRollsTheJobBackAndCountsNothing) {
    // A third customer, product and sale give each of the three jobs a third entry. The failure
    // then comes after two entries are already staged, so there is something to roll back.
    Partner(u"丙客户", 1);
    Purchase(Bill(u"2024-03-01", u"甲供应商", {Item(u"C01", u"桃", 10, 5)}));
    Sale(Bill(u"2024-03-07", u"丙客户", {Item(u"C01", u"桃", 20, 1)}));
    Cost();
    // This row stands for an earlier job's output. A job clears the table before it stages, so
    // finding the row afterwards shows that the clearing was undone too.
    m_db.execDML(u"insert into SysPrintData (KeyWordName, KeyWordValue) values ('前一个', '保留')");
    // In SQLite raise(abort) undoes the failing statement but leaves the transaction open, so the
    // rollback has to come from the job.
    m_db.execDML(u"create trigger fail_third before insert on SysPrintData when "
                 u"new.KeyWordName='RowNo' and new.KeyWordValue='3' begin select "
                 u"raise(abort, 'third row refused'); end;");
    struct Case {
        const char* name;
        // The three jobs take different arguments; the wrappers give them one signature for the
        // loop.
        std::function<int(long&, CString&)> stage;
    };
    const std::vector<Case> cases = {
        {"customer summary",
         [&](long& count, CString& error) {
             return m_stocks.InsertCustProfitPrintData(m_db, u"", kFrom, kTo, 1, u"客户利润报告",
                                                       count, error);
         }},
        {"product summary",
         [&](long& count, CString& error) {
             return m_stocks.InsertProdProfitPrintData(m_db, u"", kFrom, kTo, 1, u"货品利润报告",
                                                       count, error);
         }},
        {"detail",
         [&](long& count, CString& error) {
             return m_stocks.InsertItemProfitPrintData(m_db, u"", kFrom, kTo, 2, 1, count, error);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long count = -1;
        CString error;
        EXPECT_EQ(-1, c.stage(count, error));
        EXPECT_EQ(0, count);
        EXPECT_NE(std::string::npos, error.ToUtf8().find("third row refused"));
        // The row was inserted without numbers or a type, so it reads back with 0, 0 and an empty
        // last field.
        EXPECT_EQ(std::vector<std::string>{"0|0|前一个|保留|"}, Staged());
        // A transaction left open would also disturb the next case, since SQLite refuses a BEGIN
        // inside another transaction.
        EXPECT_FALSE(m_db.isInTransaction());
    }
    EXPECT_TRUE(Logged(u"third row refused"));

    // The source query failing is a failure of the job as well.
    m_db.execDML(u"drop trigger fail_third");
    // With the trigger gone, the renamed ledger is the one cause of failure left, and the error
    // has to name Stocks instead of repeating the trigger's text.
    m_db.execDML(u"alter table Stocks rename to StocksAway");
    long count = -1;
    CString error;
    EXPECT_EQ(-1, m_stocks.InsertItemProfitPrintData(m_db, u"", kFrom, kTo, 1, 1, count, error));
    EXPECT_EQ(0, count);
    EXPECT_NE(std::string::npos, error.ToUtf8().find("Stocks"));
}

} // namespace
