// Journal queries on a real account set: opening balances, the journal by entry and by
// bill, statements of account, the income and expense report and the chart feeds.

#include "JournalFixture.h"

namespace {

// A report query's filters and its expected rows.
struct FilterCase {
    // An empty kind or item leaves that filter off. The item matches any part of the project name:
    // 房 finds 房租.
    const char16_t* kind;
    const char16_t* item;
    std::vector<std::string> rows;
};

// Each test posts bills and entries through the fixture, runs one or more journal queries and
// compares the chosen fields, joined by "|", with expected rows. The queries report their row
// count and any error through reference arguments, so tests often preset the count to a value no
// query would give. The later tests also check the queries against each other: the report against
// the month totals, and the journal against the opening balances and a customer's statement.
class JournalQueryTest : public JournalFixture {
protected:
    // Months before March 2012 on two accounts, then March's bills and entries.
    void PostSpring2012() {
        Manual(u"农行", u"收入", u"2012-01-20", u"SR1", u"利息收入", 10);
        Manual(u"农行", u"支出", u"2012-02-10", u"ZC1", u"房租", 4);
        Manual(u"现金", u"收入", u"2012-02-15", u"SR2", u"利息收入", 7);
        PostBill(u"SaleBills", u"XS1", u"批发客户", u"2012-03-05", 80, 50, u"农行");
        PostBill(u"PurBills", u"JH1", u"零散供应商", u"2012-03-10", 20, 20, u"农行");
        Receipt(u"农行", u"批发客户", u"2012-03-14", u"SK1", 5);
        // This receipt falls on the very date most of the opening cases ask about. Its size makes
        // it obvious if that day is wrongly included.
        Receipt(u"农行", u"批发客户", u"2012-03-15", u"SK2", 1000);
        AddAccount(u"建行", u"30");
        // The account has to exist before its opening can be dated. With April 1 the 30 must stay
        // out of every March balance.
        DateOpening(u"建行", u"2012-04-01");
    }
    // A transfer of 60 from the bank to the till: both legs cancel out over all accounts.
    void Transfer() {
        // Both legs share a code and carry the extra argument 7. The report tests expect no row
        // for either item, so the report has to leave such entries out.
        Manual(u"现金", u"收入", u"2012-03-23", u"ZZ1", u"其它收入", 60, 7);
        Manual(u"农行", u"支出", u"2012-03-23", u"ZZ1", u"其它支出", 60, 7);
    }
};

TEST_F(JournalQueryTest, OpeningBalanceTakesEarlierMonthsAndThisMonthsBills) {
    PostSpring2012();
    struct Case {
        const char16_t* date;
        const char16_t* account;
        double balance;
    };
    // The opening balance covers everything before the date, not the date itself. For the bank on
    // March 15 that is 100 + 10 - 4 + 50 - 20 + 5 = 141; one day later the 1000 received on the
    // 15th joins. The sale counts with the 50 paid, not the 80 billed. An empty account name adds
    // up all accounts.
    const Case cases[] = {
        // Months to February, March's bills (not their daily rows) and entries to the 14th.
        {u"2012-03-15", u"农行", 100 + 10 - 4 + 50 - 20 + 5},
        {u"2012-03-15", u"现金", 7},
        {u"2012-03-15", u"", 141 + 7},
        // Months up to December 2011: only the opening entry.
        {u"2012-01-10", u"农行", 100},
        {u"2012-02-01", u"农行", 110},
        {u"2012-03-16", u"农行", 141 + 1000},
        // An account opened after the date has no balance yet; after it, its opening counts.
        {u"2012-03-15", u"建行", 0},
        {u"2012-05-01", u"", 100 + 10 - 4 + 7 + 50 - 20 + 5 + 1000 + 30},
        {u"2011-11-30", u"农行", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.date).ToUtf8() + " " + CString(c.account).ToUtf8());
        EXPECT_DOUBLE_EQ(c.balance, Opening(c.date, c.account));
    }
}

TEST_F(JournalQueryTest, JournalByEntryMergesADayAndByBillListsEachBill) {
    PostBill(u"SaleBills", u"XS1", u"批发客户", u"2012-03-05", 80, 50, u"农行");
    PostBill(u"SaleBills", u"XS2", u"零售客户", u"2012-03-05", 30, 30, u"农行");
    // Paid nothing: in neither journal.
    PostBill(u"SaleBills", u"XS3", u"批发客户", u"2012-03-05", 40, 0, u"农行");
    PostBill(u"PurBills", u"JH1", u"零散供应商", u"2012-03-06", 20, 20, u"现金");
    Receipt(u"农行", u"批发客户", u"2012-03-06", u"SK1", 5);
    Manual(u"农行", u"支出", u"2012-03-07", u"ZC1", u"房租", 4);
    Manual(u"农行", u"收入", u"2012-04-01", u"SR1", u"利息收入", 9); // after the period

    const std::vector<const char16_t*> fields = {u"AccountDate", u"BillCode",    u"ProjectType",
                                                 u"AccountType", u"ProjectName", u"InAmount",
                                                 u"OutAmount"};
    CString error;
    // An impossible start value, so that the 4 checked below must have been set by the query.
    long count = -7;
    // The two sales paid on March 5 merge into one row of 50 + 30 = 80 with no bill code. A day's
    // purchases are treated the same way, so JH1 loses its code even though it is alone. Receipts
    // and manual entries keep theirs.
    EXPECT_EQ(
        (std::vector<std::string>{
            "2012-03-05||1|收入|销售收入|80|0", "2012-03-06|SK1|2|收入|收订金/欠款|5|0",
            "2012-03-06||1|支出|进货支出|0|20", "2012-03-07|ZC1|3|支出|房租|0|4"}),
        Rows(m_journal.GetAccountList(m_db, u"2012-03-05", u"2012-03-31", count, error), fields));
    EXPECT_EQ(4, count);

    std::vector<const char16_t*> detail = fields;
    detail.push_back(u"SettleAcctName");
    detail.push_back(u"AccountDesp");
    // Here each bill has its own row and code, so the 80 splits back into 50 and 30. The order
    // within a day differs too: on March 6 the purchase now comes before the receipt, while the
    // journal by entry has it after.
    EXPECT_EQ(
        (std::vector<std::string>{"2012-03-05|XS1|1|收入|销售收入|50|0|农行|销售退货",
                                  "2012-03-05|XS2|1|收入|销售收入|30|0|农行|销售退货",
                                  "2012-03-06|JH1|1|支出|进货支出|0|20|现金|采购退货",
                                  "2012-03-06|SK1|2|收入|收订金/欠款|5|0|农行|收款",
                                  "2012-03-07|ZC1|3|支出|房租|0|4|农行|"}),
        Rows(m_journal.GetAccountListDetail(m_db, u"2012-03-05", u"2012-03-31", u"", count, error),
             detail));
    // Two sales, one purchase, one receipt and one rent entry. XS3 adds nothing because no money
    // moved.
    EXPECT_EQ(5, count);
    // One account: only its bills and entries.
    EXPECT_EQ((std::vector<std::string>{"2012-03-06|JH1|1|支出|进货支出|0|20|现金|采购退货"}),
              Rows(m_journal.GetAccountListDetail(m_db, u"2012-03-01", u"2012-03-31", u"现金",
                                                  count, error),
                   detail));
    EXPECT_EQ(1, count);
}

TEST_F(JournalQueryTest, ADatabaseErrorGivesTheNullQueryAndTheMessage) {
    // Dropping a table makes the statement itself fail. The message is expected to name the
    // missing table.
    m_db.execDML(u"drop table AccountMonth");
    CString error;
    long count = 42;
    EXPECT_TRUE(m_journal.GetAccountHeader(m_db, u"2012-03-15", error, u"").isNull());
    EXPECT_NE(-1, error.Find(u"AccountMonth"));
    m_db.execDML(u"drop table Account");
    // Emptied so that the message checked below belongs to the next call.
    error.Empty();
    EXPECT_TRUE(
        m_journal.GetAccountList(m_db, u"2012-03-01", u"2012-03-31", count, error).isNull());
    // A failed query leaves the caller's count as it was, unlike the print stagings, which set it
    // to 0. Callers must test for the null query before using the count.
    EXPECT_EQ(42, count);
    EXPECT_FALSE(error.IsEmpty());
    std::vector<std::array<CString, 2>> rows;
    // The chart feed returns a number rather than a query, so it signals failure with -1. Zero
    // remains free to mean no items.
    EXPECT_EQ(-1, m_journal.GetAccReportChartData(m_db, 5, u"收入", u"", u"2012-03-01",
                                                  u"2012-03-31", rows, error));
}

TEST_F(JournalQueryTest, StatementOfACustomerListsOwedBillsWithLinesAndReceipts) {
    const int sale = PostBill(u"SaleBills", u"XS1", u"批发客户", u"2012-03-05", 300, 50, u"农行");
    // Raising the bill to 320 while 300 stays due gives a discount of 20. The time added to the
    // date must not appear in the statement, which shows the day only.
    m_db.execDML(u"update SaleBills set BillAmount=320, CreateDate='2012-03-05 09:00' where "
                 u"SaleID=?",
                 sale);
    // The lines come to 2 x 100 + 1 x 120 = 320, the amount before the discount.
    AddLine(u"SaleBillItems", u"SaleID", sale, u"XS1", 1, u"苹果", 2, 100);
    AddLine(u"SaleBillItems", u"SaleID", sale, u"XS1", 1, u"香蕉", 1, 120);
    // Fully paid, another customer's, and a purchase from the same name.
    PostBill(u"SaleBills", u"XS2", u"批发客户", u"2012-03-06", 30, 30, u"农行");
    PostBill(u"SaleBills", u"XS3", u"零售客户", u"2012-03-06", 30, 0, u"农行");
    const int pur = PostBill(u"PurBills", u"JH1", u"批发客户", u"2012-03-07", 60, 10, u"农行");
    AddLine(u"PurBillItems", u"PurID", pur, u"JH1", 1, u"梨", 3, 20);
    Receipt(u"农行", u"批发客户", u"2012-03-08", u"SK1", 200);
    Receipt(u"农行", u"零售客户", u"2012-03-08", u"SK2", 9);

    const std::vector<const char16_t*> fields = {
        u"SaleID",     u"SaleItemID", u"ProductCode", u"ProductName", u"ShowItemCount",
        u"BillAmount", u"DisAmount",  u"AddAmount",   u"PayAmount",   u"EndAmount"};
    CString error;
    long count = 0;
    CString saleID;
    saleID.Format(u"%d", sale);
    CString purID;
    purID.Format(u"%d", pur);
    const std::string s = saleID.ToUtf8();
    const std::string p = purID.ToUtf8();
    // Item 0 marks a bill's head row, whose code field holds date, kind and number. The amounts
    // are bill, discount, due, paid and still owed: 320 - 20 = 300, less 50 leaves 250. A purchase
    // from the same partner is a debt the other way, so its due, paid and owed turn negative while
    // the bill amount stays positive. Its lines show a 0 discount where the sale's lines leave it
    // blank. A receipt has no bill, so its first field is 0 and its code takes the item's place.
    const std::vector<std::string> customer = {
        s + "|0|2012-03-05 销售 XS1||" + "|320|20|300|50|250",
        s + "|1|苹果01|苹果|2|200||||",
        s + "|2|香蕉01|香蕉|1|120||||",
        p + "|0|2012-03-07 进货 JH1||" + "|60|0|-60|-10|-50",
        p + "|1|梨01|梨|3|60|0|||",
        "0|SK1|2012-03-08 收款 SK1|||||" + std::string("|200|200"),
    };
    EXPECT_EQ(customer, Rows(m_journal.GetStatementAccountByCust(m_db, u"2012-03-01", u"2012-03-31",
                                                                 u"批发客户", count, error),
                             fields))
        << error.ToUtf8();
    // Three rows for the sale, two for the purchase and one for the receipt.
    EXPECT_EQ(6, count);
    // Every customer: the other customer's owed bill and receipt join.
    EXPECT_EQ(8, Rows(m_journal.GetStatementAccountByCust(m_db, u"2012-03-01", u"2012-03-31", u"",
                                                          count, error),
                      fields)
                     .size());
    EXPECT_EQ(8, count);

    // The supplier statement: purchases first-hand, sales negated, no receipts.
    const std::vector<std::string> supplier = {
        s + "|0|2012-03-05 销售 XS1||" + "|320|20|-300|-50|-250",
        s + "|1|苹果01|苹果|2|200|0|||",
        s + "|2|香蕉01|香蕉|1|120|0|||",
        p + "|0|2012-03-07 进货 JH1||" + "|60|0|60|10|50",
        p + "|1|梨01|梨|3|60||||",
    };
    EXPECT_EQ(supplier, Rows(m_journal.GetStatementAccountBySupply(
                                 m_db, u"2012-03-01", u"2012-03-31", u"批发客户", count, error),
                             fields));
    EXPECT_EQ(5, count);
}

TEST_F(JournalQueryTest, ReportReconcilesWithTheMonthTotals) {
    PostBill(u"SaleBills", u"XS1", u"批发客户", u"2012-03-05", 80, 50, u"农行");
    PostBill(u"PurBills", u"JH1", u"零散供应商", u"2012-03-10", 20, 20, u"现金");
    Receipt(u"农行", u"批发客户", u"2012-03-14", u"SK1", 5);
    Manual(u"农行", u"收入", u"2012-03-20", u"SR1", u"利息收入", 10);
    Manual(u"现金", u"收入", u"2012-03-21", u"SR2", u"利息收入", 3);
    Manual(u"农行", u"支出", u"2012-03-22", u"ZC1", u"房租", 4);
    Transfer();

    // Amounts are summed per item over all accounts, so interest of 10 at the bank and 3 in the
    // till gives 13. The item filter looks at the project name only: 收入 finds 利息收入 and 销售收入, but
    // not 收订金/欠款, although that row's type is 收入.
    const std::vector<FilterCase> cases = {
        {u"",
         u"",
         {"收入|利息收入|13|0", "收入|收订金/欠款|5|0", "收入|销售收入|50|0", "支出|房租|0|4",
          "支出|进货支出|0|20"}},
        {u"收入", u"", {"收入|利息收入|13|0", "收入|收订金/欠款|5|0", "收入|销售收入|50|0"}},
        {u"", u"收入", {"收入|利息收入|13|0", "收入|销售收入|50|0"}},
        {u"支出", u"房", {"支出|房租|0|4"}},
        {u"支", u"利息", {}},
    };
    const std::vector<const char16_t*> fields = {u"AccountType", u"ProjectName", u"InAmount",
                                                 u"OutAmount"};
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(CString(c.kind).ToUtf8() + "/" + CString(c.item).ToUtf8());
        CString error;
        // Starts at -1 so that the case without rows proves the query really sets 0.
        long count = -1;
        EXPECT_EQ(c.rows, Rows(m_journal.GetAccReportList(m_db, c.kind, c.item, u"2012-03-01",
                                                          u"2012-03-31", count, error),
                               fields));
        EXPECT_EQ(static_cast<long>(c.rows.size()), count);
    }
    // Income less expense of the whole report equals the month's net movement.
    EXPECT_DOUBLE_EQ(50 + 5 + 13 - 4 - 20, Number(u"select sum(Balance) from AccountMonth where "
                                                  u"Month like '2012-03%'"));
}

TEST_F(JournalQueryTest, ReportDetailListsTheRowsBehindEachItem) {
    PostBill(u"SaleBills", u"XS1", u"批发客户", u"2012-03-05", 80, 50, u"农行");
    PostBill(u"SaleBills", u"XS2", u"批发客户", u"2012-03-05", 30, 30, u"农行");
    Receipt(u"农行", u"批发客户", u"2012-03-14", u"SK1", 5);
    Manual(u"农行", u"支出", u"2012-03-22", u"ZC1", u"房租", 4);
    Transfer();
    const std::vector<const char16_t*> fields = {u"AccountType", u"AccountDate", u"BillCode",
                                                 u"ProjectName", u"InAmount",    u"OutAmount"};
    // Bills paid on the same day stay apart here: XS1 and XS2 are two rows of 50 and 30, where the
    // summed report would show one item of 80. The transfer is again left out.
    const std::vector<FilterCase> cases = {
        {u"",
         u"",
         {"收入|2012-03-05|XS1|销售收入|50|0", "收入|2012-03-05|XS2|销售收入|30|0",
          "收入|2012-03-14|SK1|收订金/欠款|5|0", "支出|2012-03-22|ZC1|房租|0|4"}},
        {u"支出", u"", {"支出|2012-03-22|ZC1|房租|0|4"}},
        {u"", u"销售", {"收入|2012-03-05|XS1|销售收入|50|0", "收入|2012-03-05|XS2|销售收入|30|0"}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(CString(c.kind).ToUtf8() + "/" + CString(c.item).ToUtf8());
        CString error;
        long count = -1;
        EXPECT_EQ(c.rows, Rows(m_journal.GetAccReportDetailList(m_db, c.kind, c.item, u"2012-03-01",
                                                                u"2012-03-31", count, error),
                               fields))
            << error.ToUtf8();
        EXPECT_EQ(static_cast<long>(c.rows.size()), count);
    }
}

TEST_F(JournalQueryTest, ChartFeedsLabelAndCapTheItems) {
    // The first name has exactly six characters and the second has eight, one on each side of the
    // label's limit.
    const char16_t* items[] = {
        u"一二三四五六", u"一二三四五六七八", u"c", u"d", u"e", u"f", u"g", u"h"};
    double amount = 80;
    int n = 0;
    for (const char16_t* item : items) {
        CString code;
        code.Format(u"ZC%d", ++n);
        Manual(u"农行", u"支出", u"2012-03-10", code, item, amount);
        // The amounts fall from 80 to 10 in steps of 10, so no two items tie and their order by
        // size is certain.
        amount -= 10;
    }
    Manual(u"农行", u"收入", u"2012-03-10", u"SR1", u"利息收入", 1000);
    CString error;
    std::vector<std::array<CString, 2>> rows;
    // The return value is the number of items found, 8, while the list is cut to the 5 asked for.
    // Compare the two to learn whether something was dropped.
    EXPECT_EQ(8, m_journal.GetAccReportChartData(m_db, 5, u"支出", u"", u"2012-03-01",
                                                 u"2012-03-31", rows, error));
    ASSERT_EQ(5u, rows.size());
    EXPECT_EQ(CString(u"[一二三四五六]"), rows[0][0]);
    EXPECT_EQ(CString(u"80.00000000"), rows[0][1]);
    // A name longer than six characters keeps its first six and gains dots.
    EXPECT_EQ(CString(u"[一二三四五六...]"), rows[1][0]);
    // The fifth largest item, at 80 - 4 x 10 = 40.
    EXPECT_EQ(CString(u"[e]"), rows[4][0]);
    EXPECT_EQ(1, m_journal.GetAccReportChartData(m_db, 5, u"收入", u"", u"2012-03-01",
                                                 u"2012-03-31", rows, error));
    // The same vector still held five rows from the call before, so a size of 1 shows that it is
    // replaced, not appended to.
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(CString(u"1000.00000000"), rows[0][1]);

    // The expense chart adds the purchases' payments under their own item, per account.
    PostBill(u"PurBills", u"JH1", u"零散供应商", u"2012-03-10", 25, 25, u"现金");
    int count = 0;
    const std::vector<const char16_t*> fields = {u"ProjectName", u"OutAmount"};
    // The till has no manual expenses, only the purchase, which appears with the 25 paid.
    EXPECT_EQ((std::vector<std::string>{"进货支出|25"}),
              Rows(m_journal.GetAccChartData(m_db, CTime(2012, 3, 1, 0, 0, 0),
                                             CTime(2012, 3, 31, 0, 0, 0), u"现金", count, error),
                   fields));
    EXPECT_EQ(1, count);
    Rows(m_journal.GetAccChartData(m_db, CTime(2012, 3, 1, 0, 0, 0), CTime(2012, 3, 31, 0, 0, 0),
                                   u"", count, error),
         fields);
    // Over all accounts there are the eight manual items and the purchases' own item. This feed
    // has no cap, and the income entry is not among them.
    EXPECT_EQ(9, count);
}

TEST_F(JournalQueryTest, AGeneratedMonthReconcilesBalancesJournalAndMonthTotals) {
    AddAccount(u"建行", u"30");
    DateOpening(u"建行", u"2012-01-15");
    // With an opening of 30 in January and 11 received in February, this account enters March with
    // a balance built from two earlier months.
    Manual(u"建行", u"收入", u"2012-02-03", u"SR0", u"利息收入", 11);
    const CString accounts[] = {u"现金", u"农行", u"建行"};
    double received = 0;
    // The seed is fixed and the unsigned arithmetic wraps around by definition, so every run posts
    // the same month and a failure can be repeated.
    unsigned seed = 7;
    for (int day = 1; day <= 28; ++day) {
        seed = seed * 1103515245u + 12345u;
        const CString& account = accounts[(seed >> 8) % 3];
        // A whole number from 1 to 90. Account, amount and kind of posting are each taken from a
        // different shift of the same seed.
        const double amount = 1 + (seed >> 12) % 90;
        CString date;
        date.Format(u"2012-03-%02d", day);
        CString code;
        code.Format(u"N%d", day);
        switch ((seed >> 4) % 6) {
        case 0:
            Manual(account, u"收入", date, code, u"利息收入", amount);
            break;
        case 1:
            Manual(account, u"支出", date, code, u"房租", amount);
            break;
        case 2:
            Receipt(account, u"批发客户", date, code, amount);
            // Receipts are the only postings here made out to this customer. Generated sales go to
            // another one, so their payments cannot mix into the statement compared at the end.
            received += amount;
            break;
        case 3:
            PostBill(u"SaleBills", code, u"零售客户", date, amount + 5, amount, account);
            break;
        case 4:
            PostBill(u"PurBills", code, u"零散供应商", date, amount, amount, account);
            break;
        default:
            Manual(account, u"收入", date, code, u"其它收入", amount, 7);
            // The second leg goes to the till, or to the bank when the first leg is already on the
            // till, so a transfer never has both legs on one account.
            Manual(account == u"现金" ? u"农行" : u"现金", u"支出", date, code, u"其它支出", amount,
                   7);
        }
    }
    for (const CString& account : accounts) {
        SCOPED_TRACE(account.ToUtf8());
        CString error;
        long count = 0;
        double movement = 0;
        // The movement is summed for one account at a time. The two legs of a transfer do not
        // cancel there, so the journal and the month totals must treat them alike for the next
        // check to hold.
        for (CppSQLite3Query rows = m_journal.GetAccountListDetail(
                 m_db, u"2012-03-01", u"2012-03-31", account, count, error);
             !rows.eof(); rows.nextRow()) {
            movement += rows.getFloatField(u"InAmount") - rows.getFloatField(u"OutAmount");
        }
        // In SQL a sum over no rows is null, hence the ifnull for an account without March totals.
        // A small tolerance is allowed because the two sides may add their doubles in a different
        // order.
        EXPECT_NEAR(movement,
                    Number(u"select ifnull(sum(Balance),0) from AccountMonth where "
                           u"SettleAcctName='" +
                           account + u"' and Month like '2012-03%'"),
                    1e-6);
        // What a month starts with plus its movement must be what the next month starts with. This
        // ties the opening balance to the journal, after the check above tied the journal to the
        // month totals.
        EXPECT_NEAR(Opening(u"2012-03-01", account) + movement, Opening(u"2012-04-01", account),
                    1e-6);
    }
    // The customer's statement shows exactly the journal's receipts.
    CString error;
    long count = 0;
    double paid = 0;
    for (CppSQLite3Query rows = m_journal.GetStatementAccountByCust(
             m_db, u"2012-03-01", u"2012-03-31", u"批发客户", count, error);
         !rows.eof(); rows.nextRow()) {
        paid += rows.getFloatField(u"PayAmount");
    }
    // Guards the comparison below: if the seed produced no receipt, 0 would equal 0 and prove
    // nothing.
    EXPECT_GT(received, 0);
    EXPECT_DOUBLE_EQ(received, paid);
}

} // namespace
