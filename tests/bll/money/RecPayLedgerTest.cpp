// Receivables and payables over posted bills, receipts and payments: the partner lists, one
// partner's opening balance and its movements, on both sides.

#include "RecPayBillsFixture.h"

namespace {

// Runs the partner lists, the opening balance and the ledger of one partner against a small set of
// posted bills, for customers and for suppliers. SetUp posts the same data for each test; List,
// Opening and Ledger choose between the receivable and the payable call, check that no error came
// back and turn the result into text. Amounts before the start date form the opening, and those in
// the period the increase or the settled amount. The expected figures therefore hang together:
// changing one amount in SetUp moves numbers in several tests.
class RecPayLedgerTest : public RecPayBillsFixture {
protected:
    void SetUp() override {
        RecPayBillsFixture::SetUp();
        Partner(u"张三", u"C01", 1);
        Partner(u"李四", u"C02", 1);
        Partner(u"王五", u"C03", 1);
        // The last argument is an opening debt of 25. It is held as a system sales bill dated
        // 1970-01-01, so it counts like an early bill and needs no separate handling in the
        // expected sums.
        Partner(u"赵六", u"C04", 1, u"25");
        Partner(u"供货商", u"S01", 2);
        // 张三: 100 owed and 30 received before February, 50 more owed in it.
        SaleOf(u"XS1", u"张三", u"2024-01-05", 100, 0);
        Receipt(u"张三", u"2024-01-10", u"SK1", 30);
        // Only the unpaid part counts as owed: 80 - 30 = 50.
        SaleOf(u"XS2", u"张三", u"2024-02-05", 80, 30);
        // 王五 paid in full; 李四 also supplies, on credit; 赵六 returned goods.
        SaleOf(u"XS3", u"王五", u"2024-02-03", 80, 80);
        // A purchase from a customer is set against what that customer owes, so 李四 ends at -40 on
        // the receivable side.
        PurchaseOf(u"JH1", u"李四", u"2024-02-06", 40, 0);
        SaleOf(u"XS4", u"赵六", u"2024-02-08", -20, 0, u"2");
        // The supplier: 150 owed before February, paid 60 and bought goods for 25 in it.
        PurchaseOf(u"JH2", u"供货商", u"2024-01-20", 200, 50);
        Payment(u"供货商", u"2024-02-15", u"FK1", 60);
        // After this sale and the payment, 150 - 60 - 25 = 65 is still owed to the supplier.
        SaleOf(u"XS5", u"供货商", u"2024-02-16", 25, 0, u"1", u"抵货款");
    }
    Lines List(bool receivable, const CString& from, const CString& to, long& count) {
        CString error;
        CppSQLite3Query query = receivable
                                    ? m_recPay.GetRecLists(m_db, from, to, u"", u"", count, error)
                                    : m_recPay.GetPayLists(m_db, from, to, u"", u"", count, error);
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        return Table(query,
                     {u"CompanyCode", u"CompanyName", u"InitAmount", u"AddAmount", u"GetAmount"});
    }
    CString Opening(bool receivable, const CString& date, const CString& code,
                    const CString& name) {
        CString error;
        CppSQLite3Query query = receivable
                                    ? m_recPay.GetRecItemHeader(m_db, date, code, name, error)
                                    : m_recPay.GetPayItemHeader(m_db, date, code, name, error);
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        // A missing row becomes "none", which no case expects, so a case with opening "0" proves
        // that a row came back even for a partner that was not found.
        return query.isNull() || query.eof() ? CString(u"none")
                                             : CString(query.getStringField(u"InitAmount"));
    }
    Lines Ledger(bool receivable, const CString& from, const CString& to, const CString& name,
                 long& count) {
        CString error;
        // The name is handed over as code and as name; no partner here has a code equal to its
        // name, so only the name finds anyone.
        CppSQLite3Query query = receivable
                                    ? m_recPay.GetRecItem(m_db, from, to, name, name, count, error)
                                    : m_recPay.GetPayItem(m_db, from, to, name, name, count, error);
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        return Table(query, {u"BillDate", u"BillCode", u"Note", u"ProjectType", u"BillType",
                             u"OweAmount", u"InAmount"});
    }
};

TEST_F(RecPayLedgerTest, ListsCountOwnAndCounterBillsAndSettlements) {
    struct Case {
        const char* label;
        bool receivable;
        const char16_t* from;
        const char16_t* to;
        Lines rows;
    };
    // For 张三 in February the opening is 100 - 30 = 70 and the increase 80 - 30 = 50; in March both
    // sit in the opening, 70 + 50 = 120. 王五 is in no table because 80 - 80 leaves nothing in any
    // column. When the period ends before it starts no movement fits, so rows remain only where
    // the opening is not zero, and 李四, with nothing before February, drops out.
    const std::vector<Case> cases = {
        {"customers in February: the counter purchase lowers the increase",
         true,
         u"2024-02-01",
         u"2024-02-29",
         {"C01|张三|70|50|0", "C02|李四|0|-40|0", "C04|赵六|25|-20|0"}},
        {"customers in March: everything earlier is opening balance, counter bills included",
         true,
         u"2024-03-01",
         u"2024-03-31",
         {"C01|张三|120|0|0", "C02|李四|-40|0|0", "C04|赵六|5|0|0"}},
        {"the opening-debt bill lies in a period from its own date",
         true,
         u"1970-01-01",
         u"2024-01-31",
         {"C01|张三|0|100|30", "C04|赵六|0|25|0"}},
        {"suppliers in February", false, u"2024-02-01", u"2024-02-29", {"S01|供货商|150|-25|60"}},
        {"suppliers in March", false, u"2024-03-01", u"2024-03-31", {"S01|供货商|65|0|0"}},
        {"a period ending before it starts keeps only the opening",
         true,
         u"2024-02-01",
         u"2024-01-01",
         {"C01|张三|70|0|0", "C04|赵六|25|0|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // -1 is no possible number of rows, so a count that the call leaves unset fails the check
        // below.
        long count = -1;
        EXPECT_EQ(c.rows, List(c.receivable, c.from, c.to, count));
        EXPECT_EQ(static_cast<long>(c.rows.size()), count);
    }
}

// The header and the list must agree on a partner's opening for the same date: 70, 120, -40, 5,
// 150 and 65 are also the openings expected from the lists.
TEST_F(RecPayLedgerTest, OpeningBalanceIsTheListsOpeningForEveryStartDate) {
    struct Case {
        const char* label;
        bool receivable;
        const char16_t* date;
        const char16_t* code;
        const char16_t* name;
        const char* opening;
    };
    // The start date itself lies outside the opening, so on 2024-01-05 the sale of that day is not
    // counted yet and 张三 has 0. For the supplier in March the sum is 200 - 50 - 60 - 25 = 65.
    const std::vector<Case> cases = {
        {"receipt before the period lowers it", true, u"2024-02-01", u"张三", u"张三", "70"},
        {"by code alone", true, u"2024-03-01", u"C01", u"", "120"},
        {"by name alone", true, u"2024-03-01", u"", u"张三", "120"},
        {"counter purchase before the period", true, u"2024-03-01", u"李四", u"李四", "-40"},
        {"opening debt and a return", true, u"2024-03-01", u"赵六", u"赵六", "5"},
        {"nothing before the first bill", true, u"2024-01-05", u"张三", u"张三", "0"},
        {"an empty code names no partner", true, u"2024-03-01", u"", u"", "0"},
        {"a supplier is no customer", true, u"2024-03-01", u"供货商", u"供货商", "0"},
        {"supplier with payment and counter sale", false, u"2024-03-01", u"S01", u"供货商", "65"},
        {"supplier before February", false, u"2024-02-01", u"供货商", u"供货商", "150"},
        {"a customer is no supplier", false, u"2024-03-01", u"张三", u"张三", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.opening, Opening(c.receivable, c.date, c.code, c.name).ToUtf8());
    }
}

TEST_F(RecPayLedgerTest, LedgerLinesPerBillAndMoneyBill) {
    Receipt(u"张三", u"2024-02-20", u"SK9", 12, u"现金");
    // Same code and day as the receipt before it but another account; the ledger adds the two into
    // one line of 12 + 8 = 20.
    Receipt(u"张三", u"2024-02-20", u"SK9", 8);
    SaleOf(u"XS6", u"张三", u"2024-02-20", 10, 0, u"1", u"加急");
    // The test does not set the code of the opening-debt bill, so it is looked up by the system
    // mark and the partner's name.
    const std::string opening =
        "1970-01-01|" +
        Text(u"select BillCode from SaleBills where IsSystem=1 and CompanyName='赵六'").ToUtf8() +
        "|虚拟单据|1|0|25|0";
    struct Case {
        const char* label;
        bool receivable;
        const char16_t* from;
        const char16_t* name;
        Lines lines;
    };
    // ProjectType tells where a line comes from: 1 for the side's own bills, 2 for receipts or
    // payments, 3 for bills of the other side, whose amounts turn negative here. A remark replaces
    // the standard note, as 加急 does for XS6. The opening-debt bill shows only when the period
    // reaches back to 1970-01-01.
    const std::vector<Case> cases = {
        {"sales, a remark as note, one line per receipt on two accounts",
         true,
         u"2024-01-01",
         u"张三",
         {"2024-01-05|XS1|销售出货|1|1|100|0", "2024-01-10|SK1|收款|2|0|0|30",
          "2024-02-05|XS2|销售出货|1|1|50|0", "2024-02-20|SK9|收款|2|0|0|20",
          "2024-02-20|XS6|加急|1|1|10|0"}},
        {"counter purchase", true, u"2024-01-01", u"李四", {"2024-02-06|JH1|采购进货|3|1|-40|0"}},
        {"return", true, u"2024-01-01", u"赵六", {"2024-02-08|XS4|销售退货|1|2|-20|0"}},
        {"the opening-debt bill",
         true,
         u"1970-01-01",
         u"赵六",
         {opening, "2024-02-08|XS4|销售退货|1|2|-20|0"}},
        {"fully paid bills leave no line", true, u"2024-01-01", u"王五", {}},
        {"supplier: purchase, payment in InAmount, counter sale with remark",
         false,
         u"2024-01-01",
         u"供货商",
         {"2024-01-20|JH2|采购进货|1|1|150|0", "2024-02-15|FK1|付款|2|0|0|60",
          "2024-02-16|XS5|抵货款|3|1|-25|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        long count = -1;
        EXPECT_EQ(c.lines, Ledger(c.receivable, c.from, u"2024-12-31", c.name, count));
        EXPECT_EQ(static_cast<long>(c.lines.size()), count);
    }
}

// The partner is every customer (supplier) whose code is the code or whose name is the
// name; its movements are those under the names found, each once.
TEST_F(RecPayLedgerTest, PartnerIsEveryNameTheCodeOrTheNameFinds) {
    // A second customer under the name 张三, and a supplier with an empty name that owns
    // the sales bill under no name.
    m_db.execDML(u"insert into Companies (CompanyName, CompanyCode, CompanyType) values "
                 u"('张三', 'C09', 1), ('', 'S77', 2)");
    // The bill is dated on the first day of the period read below, so it is a movement and not
    // part of the opening: S77 gets an opening of 0 and a line of -5.
    m_db.execDML(u"insert into SaleBills (BillCode, BillType, CompanyName, BillAmount, "
                 u"OweAmount, BillDate, CreateDate) values ('XS9', 1, '', 5, 5, '2024-02-01', "
                 u"'2024-02-01 10:00:00')");
    struct Case {
        const char* label;
        bool receivable;
        const char16_t* code;
        const char16_t* name;
        const char* opening;
        Lines lines;
    };
    // C02 and 张三 find two names, so the opening is 0 + 70 and the lines of both appear. C09 leads
    // to the name 张三, which C01 shares, and still gives 70 and not 140. With no code and no name
    // nobody is found on the customer side, although XS9 is a sale under an empty name: a bill
    // counts only through a partner of the side asked for.
    const std::vector<Case> cases = {
        {"the code and the name find two customers",
         true,
         u"C02",
         u"张三",
         "70",
         {"XS2|50", "JH1|-40"}},
        {"a name two customers share counts once", true, u"C09", u"", "70", {"XS2|50"}},
        {"by the shared name", true, u"", u"张三", "70", {"XS2|50"}},
        {"an empty code and name find nobody", true, u"", u"", "0", {}},
        {"a supplier with an empty name", false, u"S77", u"", "0", {"XS9|-5"}},
        {"a code of the other side finds nobody", true, u"S01", u"", "0", {}},
        {"the name of a customer adds nothing to a supplier",
         false,
         u"S01",
         u"李四",
         "150",
         {"FK1|0", "XS5|-25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.opening, Opening(c.receivable, u"2024-02-01", c.code, c.name).ToUtf8());
        CString error;
        long count = -1;
        CppSQLite3Query query = c.receivable
                                    ? m_recPay.GetRecItem(m_db, u"2024-02-01", u"2024-12-31",
                                                          c.code, c.name, count, error)
                                    : m_recPay.GetPayItem(m_db, u"2024-02-01", u"2024-12-31",
                                                          c.code, c.name, count, error);
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        EXPECT_EQ(c.lines, Table(query, {u"BillCode", u"OweAmount"}));
        EXPECT_EQ(static_cast<long>(c.lines.size()), count);
    }
}

// The sale lies on the first day and the receipt on the last, so leaving out either end would lose
// a line in the ledger and an amount in the list.
TEST_F(RecPayLedgerTest, PeriodBoundsIncludeBothEnds) {
    long count = 0;
    EXPECT_EQ((Lines{"2024-01-05|XS1|销售出货|1|1|100|0", "2024-01-10|SK1|收款|2|0|0|30"}),
              Ledger(true, u"2024-01-05", u"2024-01-10", u"张三", count));
    EXPECT_EQ((Lines{"C01|张三|0|100|30", "C04|赵六|25|0|0"}),
              List(true, u"2024-01-05", u"2024-01-10", count));
}

TEST_F(RecPayLedgerTest, DatabaseErrorGivesNullQueryAndKeepsCount) {
    // Companies stays in place, so the names can still be looked up and the failure comes from
    // reading the movements.
    m_db.execDML(u"drop table Account");
    for (const bool receivable : {true, false}) {
        SCOPED_TRACE(receivable ? "receivable" : "payable");
        CString error;
        // 7 is a number that neither ledger would give, so finding it again shows that the failed
        // read did not write the count.
        long count = 7;
        CppSQLite3Query lines = receivable ? m_recPay.GetRecItem(m_db, u"2024-01-01", u"2024-12-31",
                                                                 u"", u"张三", count, error)
                                           : m_recPay.GetPayItem(m_db, u"2024-01-01", u"2024-12-31",
                                                                 u"", u"供货商", count, error);
        EXPECT_TRUE(lines.isNull());
        EXPECT_EQ(7, count);
        EXPECT_NE(-1, error.Find(u"Account")) << error.ToUtf8();
        // Without clearing the first failure's text, the last check would pass on it even if the
        // header call reported nothing.
        error.Empty();
        CppSQLite3Query header =
            receivable ? m_recPay.GetRecItemHeader(m_db, u"2024-01-01", u"", u"张三", error)
                       : m_recPay.GetPayItemHeader(m_db, u"2024-01-01", u"", u"供货商", error);
        EXPECT_TRUE(header.isNull());
        EXPECT_FALSE(error.IsEmpty());
    }
}

} // namespace
