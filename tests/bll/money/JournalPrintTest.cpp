// Staging rows of the cash-journal and income and expense prints, row by row.

#include "JournalFixture.h"

#include "PrintStagingChecks.h"

namespace {

using Lines = std::vector<std::string>;

// The tests stage a print into SysPrintData and compare its rows, written as entry number,
// keyword, value and type, with the expected list. Entry -1 holds what belongs to the print as a
// whole (store, period, sums) and entries from 1 hold its lines. The data starts with three
// amounts: opening 100, receipt 50 and rent 30, so each expected balance can be worked out by
// hand. The failure tests make the staging break and then check the count, the message, the
// transaction and the rows left behind.
class JournalPrintTest : public JournalFixture {
protected:
    // The base set-up must run first because it prepares the database that the update and the two
    // postings below write to.
    void SetUp() override {
        JournalFixture::SetUp();
        m_db.execDML(
            u"update SystemInfo set CompanyName='小店', StoreAddress='路1号', Contact='138'");
        // Opening 100 on the bank, then +50 and -30 in March.
        Receipt(u"农行", u"批发客户", u"2012-03-05", u"SK1", 50);
        Manual(u"农行", u"支出", u"2012-03-07", u"ZC1", u"房租", 30);
    }
    // These are the three whole-print rows that come from the SystemInfo values set in SetUp. A
    // change to that update must be repeated here.
    static const Lines& Store() {
        static const Lines rows = {"-1|StoreName|小店|varchar", "-1|StoreAddr|路1号|varchar",
                                   "-1|StoreLink|138|varchar"};
        return rows;
    }
    // Flattens the groups into one list in the order given. The comparison is between vectors, so
    // the order of the staged rows is tested along with their content.
    static Lines Join(std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
};

TEST_F(JournalPrintTest, JournalPrintHasTheOpeningLineRunningBalanceAndSums) {
    Manual(u"农行", u"收入", u"2012-04-02", u"SR1", u"利息收入", 9); // after the period
    CString error;
    long count = 0;
    m_journal.InsertPrintData(m_db, u"2012-03-01", u"2012-03-31", 1, 0, u"收支流水", count, error,
                              u"农行");
    // The opening line counts as a line: opening, SK1 and ZC1 make 3.
    EXPECT_EQ(3, count);
    // The balance runs 100, then 100 + 50 = 150, then 150 - 30 = 120. SumBalance is that closing
    // 120, not a total of the balance column. The opening line has no bill code and no in or out
    // amount.
    const Lines expected = Join({
        Store(),
        {"1|AccountSdt|2012-03-01|varchar", "1|AccountEdt|2012-03-31|varchar",
         "1|AccountDate|2012-03-01|varchar", "1|AccountDesp|期初结存|varchar",
         "1|Balance|100.00000000|varMoneyfloat", "1|RowNo|1|varchar"},
        {"2|AccountDate|2012-03-05|varchar", "2|BillCode|SK1|varchar", "2|AccountDesp|收款|varchar",
         "2|CompanyName|批发客户|varchar", "2|ProjectName|收订金/欠款|varchar",
         "2|InAmount|50.00000000|varMoneyfloat", "2|OutAmount|0.00000000|varMoneyfloat",
         "2|Balance|150.00000000|varMoneyfloat", "2|RowNo|2|varchar"},
        {"3|AccountDate|2012-03-07|varchar", "3|BillCode|ZC1|varchar", "3|AccountDesp||varchar",
         "3|CompanyName||varchar", "3|ProjectName|房租|varchar",
         "3|InAmount|0.00000000|varMoneyfloat", "3|OutAmount|30.00000000|varMoneyfloat",
         "3|Balance|120.00000000|varMoneyfloat", "3|RowNo|3|varchar"},
        {"-1|SumInAmount|50.00000000|varMoneyfloat", "-1|SumOutAmount|30.00000000|varMoneyfloat",
         "-1|SumBalance|120.00000000|varMoneyfloat"},
    });
    EXPECT_EQ(expected, PrintRows());
    EXPECT_FALSE(m_db.isInTransaction());
}

TEST_F(JournalPrintTest, JournalPrintByEntryCountsEveryEntryAndTheOpeningLine) {
    // Of the 80 billed only the 40 paid now reaches the account, so the closing balance below is
    // 100 + 50 + 40 - 30 = 160.
    PostBill(u"SaleBills", u"XS1", u"批发客户", u"2012-03-06", 80, 40, u"农行");
    CString error;
    long count = 0;
    m_journal.InsertPrintData(m_db, u"2012-03-01", u"2012-03-31", 0, 0, u"收支流水", count, error,
                              u"");
    // The opening line, the two entries from SetUp and the sale's payment.
    EXPECT_EQ(4, count);
    // Ordering by rowid gives the order of insertion, so the row numbers must have been written in
    // rising sequence. The values are compared as text.
    EXPECT_EQ((std::vector<CString>{u"1", u"2", u"3", u"4"}),
              Column(u"select KeyWordValue from SysPrintData where KeyWordName='RowNo' order by "
                     u"rowid"));
    EXPECT_EQ(CString(u"期初结存"), Text(u"select KeyWordValue from SysPrintData where EntryNo=1 "
                                         u"and KeyWordName='AccountDesp'"));
    EXPECT_EQ(CString(u"160.00000000"), Text(u"select KeyWordValue from SysPrintData where "
                                             u"KeyWordName='SumBalance'"));
}

TEST_F(JournalPrintTest, AFailedStagingRollsBackItsRows) {
    FailOn(u"insert", u"SysPrintData");
    m_db.execDML(u"create table Probe (x)");
    CString error;
    long count = 0;
    m_journal.InsertPrintData(m_db, u"2012-03-01", u"2012-03-31", 0, 0, u"收支流水", count, error,
                              u"");
    // A failed staging says so: no count to print, and its reason.
    EXPECT_EQ(0, count);
    EXPECT_FALSE(error.IsEmpty());
    // Message and count are reset to values a success could not explain, so the checks below can
    // pass only if the second call sets both itself.
    error.Empty();
    count = 5;
    m_journal.InsertAccReportPrintData(m_db, u"", u"", u"2012-03-01", u"2012-03-31", 0, u"收支统计",
                                       count, error);
    EXPECT_EQ(0, count);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(m_db.isInTransaction());
    StopFailing();
    // Whatever either failed call had written must be gone, not merely left uncounted.
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData"));
}

TEST_F(JournalPrintTest, FailedPrintsLeaveNoRowsAndKeepTheCallersWork) {
    FailStagingAfter(m_db, 4);
    // The three stagings are wrapped up because they run twice: once directly, and once inside the
    // helper that checks the caller's own work survives their failure.
    auto stageAll = [&] {
        CString error;
        long count = 0;
        m_journal.InsertPrintData(m_db, u"2012-03-01", u"2012-03-31", 0, 0, u"收支流水", count,
                                  error, u"");
        m_journal.InsertAccReportPrintData(m_db, u"", u"", u"2012-03-01", u"2012-03-31", 0,
                                           u"收支统计", count, error);
        // This method lets the database exception through, while the two above turn it into a
        // message. Their callers read the error text, but callers of this one have to catch.
        EXPECT_THROW(m_journal.InsertAccItemReportPrintData(m_db, u"", u"", u"2012-03-01",
                                                            u"2012-03-31", 0, u"收支明细", count,
                                                            error),
                     CppSQLite3Exception);
    };
    stageAll();
    EXPECT_EQ(0, StagedRowCount(m_db));
    ExpectFailedStagingKeepsCallersWork(m_db, stageAll);
    StopFailingStaging(m_db);
}

TEST_F(JournalPrintTest, ReportPrintWritesLinesThenHeadAndSums) {
    CString error;
    long count = 0;
    m_journal.InsertAccReportPrintData(m_db, u"", u"", u"2012-03-01", u"2012-03-31", 0, u"收支统计",
                                       count, error);
    EXPECT_EQ(2, count);
    // The balance starts from nothing here, not from the opening 100: 50 after the first item,
    // then 50 - 30 = 20. Unlike the journal print, the store rows follow the lines. The two type
    // rows are blank, as are the two filters passed in.
    const Lines expected = Join({
        {"1|ProjectName|收订金/欠款|varchar", "1|InAmount|50.00000000|varMoneyfloat",
         "1|OutAmount|0.00000000|varMoneyfloat", "1|Balance|50.00000000|varMoneyfloat",
         "1|RowNo|1|varchar"},
        {"2|ProjectName|房租|varchar", "2|InAmount|0.00000000|varMoneyfloat",
         "2|OutAmount|30.00000000|varMoneyfloat", "2|Balance|20.00000000|varMoneyfloat",
         "2|RowNo|2|varchar"},
        Store(),
        {"-1|AccountSdt|2012-03-01|varchar", "-1|AccountEdt|2012-03-31|varchar",
         "-1|AccountType||varchar", "-1|AccProType||varchar",
         "-1|SumInAmount|50.00000000|varMoneyfloat", "-1|SumOutAmount|30.00000000|varMoneyfloat",
         "-1|SumBalance|20.00000000|varMoneyfloat"},
    });
    EXPECT_EQ(expected, PrintRows());

    // An empty period: nothing staged, count 0, no transaction left open.
    m_db.execDML(u"delete from SysPrintData");
    m_journal.InsertAccReportPrintData(m_db, u"收入", u"", u"2013-01-01", u"2013-01-31", 0,
                                       u"收支统计", count, error);
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData"));
    EXPECT_FALSE(m_db.isInTransaction());
}

TEST_F(JournalPrintTest, DetailPrintSumsIncomeAndExpenseAlike) {
    CString error;
    long count = 0;
    m_journal.InsertAccItemReportPrintData(m_db, u"", u"", u"2012-03-01", u"2012-03-31", 0,
                                           u"收支明细", count, error);
    EXPECT_EQ(2, count);
    // A line has one Amount without a direction, so SumAmount adds income and expense together: 50
    // + 30 = 80, where the report above nets them to 20. There is no balance column.
    const Lines expected = Join({
        {"1|AccountDate|2012-03-05|varchar", "1|BillCode|SK1|varchar", "1|AccountDesp|收款|varchar",
         "1|CompanyName|批发客户|varchar", "1|ProjectName|收订金/欠款|varchar",
         "1|Amount|50.00000000|varMoneyfloat", "1|RowNo|1|varchar"},
        {"2|AccountDate|2012-03-07|varchar", "2|BillCode|ZC1|varchar", "2|AccountDesp||varchar",
         "2|CompanyName||varchar", "2|ProjectName|房租|varchar",
         "2|Amount|30.00000000|varMoneyfloat", "2|RowNo|2|varchar"},
        Store(),
        {"-1|AccountSdt|2012-03-01|varchar", "-1|AccountEdt|2012-03-31|varchar",
         "-1|AccountType||varchar", "-1|AccProType||varchar",
         "-1|SumAmount|80.00000000|varMoneyfloat"},
    });
    EXPECT_EQ(expected, PrintRows());
}

} // namespace
