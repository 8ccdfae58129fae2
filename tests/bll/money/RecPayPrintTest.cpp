// Staging rows of the receivables and payables lists and ledgers, their failures, and the
// statement of account opening on the same balance as the ledger.

#include "RecPayBillsFixture.h"

#include "PrintData.h"
#include "PrintStagingChecks.h"

namespace {

// The tests share the postings made in SetUp() and check a job by comparing the whole staging
// table with expected text lines. Stage() runs one of the four jobs, Staged() reads the table
// back, and the static helpers build the lines it should hold. Row order, number format and value
// type all count, because the comparison is on plain text.
class RecPayPrintTest : public RecPayBillsFixture {
protected:
    void SetUp() override {
        RecPayBillsFixture::SetUp();
        // Store() repeats these three texts as the StoreName, StoreAddr and StoreLink rows, so
        // change both together.
        m_db.execDML(
            u"update SystemInfo set CompanyName='小店', StoreAddress='路1号', Contact='138'");
        // The last argument is the kind of partner: 1 for a customer, 2 for a supplier.
        Partner(u"甲", u"C01", 1);
        Partner(u"乙", u"C02", 1);
        Partner(u"丙", u"C03", 1);
        Partner(u"供货商", u"S01", 2);
        // Opening 10, 20, 30; in February 甲 owes 5 more and 乙 pays 10.
        SaleOf(u"XS1", u"甲", u"2024-01-05", 10, 0);
        SaleOf(u"XS2", u"乙", u"2024-01-06", 20, 0);
        SaleOf(u"XS3", u"丙", u"2024-01-07", 30, 0);
        SaleOf(u"XS4", u"甲", u"2024-02-05", 5, 0);
        Receipt(u"乙", u"2024-02-10", u"SK1", 10);
        // The supplier: opening 100, then 50 owed and 30 paid.
        PurchaseOf(u"JH1", u"供货商", u"2024-01-20", 100, 0);
        PurchaseOf(u"JH2", u"供货商", u"2024-02-03", 50, 0);
        Payment(u"供货商", u"2024-02-04", u"FK1", 30);
    }
    // Naming the job as a value lets the case tables below run all four staging methods through
    // the same checks.
    enum Job { RecList, PayList, RecLedger, PayLedger };
    // The key goes in twice, filling both partner filters of the method with the same text; an
    // empty key selects every partner. The records argument is the number of copies to stage, and
    // count comes back as the number of entries over all copies. The tests expect 0 for success
    // and -1 for a failure.
    int Stage(Job job, const CString& key, long records, long& count, CString& error,
              const CString& to = u"2024-02-29") {
        // Together with the default end date this makes February the period: January postings end
        // up in the opening balance and February ones in the movements. ListFoot() and
        // LedgerFoot() have both dates written into their rows, so they fit only jobs run with
        // this period.
        const CString from = u"2024-02-01";
        const CString type = u"报告";
        switch (job) {
        case RecList:
            return m_recPay.InsertRecPrintData(m_db, key, key, from, to, records, type, count,
                                               error);
        case PayList:
            return m_recPay.InsertPayPrintData(m_db, key, key, from, to, records, type, count,
                                               error);
        case RecLedger:
            return m_recPay.InsertRecItemPrintData(m_db, key, key, from, to, records, type, count,
                                                   error);
        case PayLedger:
            return m_recPay.InsertPayItemPrintData(m_db, key, key, from, to, records, type, count,
                                                   error);
        }
        // Reached only with a value outside the enum; -9 matches neither result the tests expect,
        // so such a call fails them.
        return -9;
    }
    // The staging rows as "RecordNo|EntryNo|name|value|type", in insert order.
    Lines Staged() {
        // Every staged row has to carry the type text that Stage() passes. A row whose BillType is
        // NULL is not counted here, since comparing NULL with <> is not true in SQL; the
        // comparison of the full rows has to catch that one.
        EXPECT_EQ(0, Int(u"select count(*) from SysPrintData where BillType<>'报告'"));
        return PrintRows(true);
    }
    // Entry number -1 marks rows that belong to a record as a whole and not to one of its lines.
    // These three open the foot of every record, in lists and ledgers alike.
    static Lines Store(int record) {
        const std::string r = std::to_string(record);
        return {r + "|-1|StoreName|小店|varchar", r + "|-1|StoreAddr|路1号|varchar",
                r + "|-1|StoreLink|138|varchar"};
    }
    // Keeps the order of the parts, which matters because the expected lines are compared with the
    // table in insert order.
    static Lines Join(std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }
    // Six rows for one partner. The RowNo row carries record number 0 whatever record the entry
    // belongs to, and its value is the entry number: entry 2 of record 2 ends with
    // "0|2|RowNo|2|varchar". The first three amounts are expected as the short text of the query,
    // such as "10", while the computed balance has eight decimals, such as "15.00000000".
    static Lines ListEntry(int record, int entry, const std::string& name, const std::string& init,
                           const std::string& add, const std::string& get,
                           const std::string& balance) {
        const std::string head = std::to_string(record) + "|" + std::to_string(entry) + "|";
        return {head + "CompanyName|" + name + "|varchar",
                head + "InitAmount|" + init + "|varMoneyfloat",
                head + "AddAmount|" + add + "|varMoneyfloat",
                head + "GetAmount|" + get + "|varMoneyfloat",
                head + "Balance|" + balance + "|varMoneyfloat",
                "0|" + std::to_string(entry) + "|RowNo|" + std::to_string(entry) + "|varchar"};
    }
    // The shop rows come first, then the period, then the four sums. All sums are expected with
    // eight decimals, also when they are zero.
    static Lines ListFoot(int record, const std::string& init, const std::string& add,
                          const std::string& get, const std::string& balance) {
        const std::string head = std::to_string(record) + "|-1|";
        return Join({Store(record),
                     {head + "BillSdt|2024-02-01|varchar", head + "BillEdt|2024-02-29|varchar",
                      head + "SumInitAmount|" + init + "|varMoneyfloat",
                      head + "SumAddAmount|" + add + "|varMoneyfloat",
                      head + "SumGetAmount|" + get + "|varMoneyfloat",
                      head + "SumBalance|" + balance + "|varMoneyfloat"}});
    }
    // One ledger line, with the record number fixed at 1. The amount is the running balance after
    // the line: an opening of 100 and a bill of 50 give 150, and a payment of 30 then gives 120.
    // The opening line has empty texts for code, owed and paid, not zeros.
    static Lines LedgerEntry(int entry, const std::string& date, const std::string& code,
                             const std::string& note, const std::string& owe, const std::string& in,
                             const std::string& amount) {
        const std::string head = "1|" + std::to_string(entry) + "|";
        return {head + "BillDate|" + date + "|varchar",
                head + "BillCode|" + code + "|varchar",
                head + "Note|" + note + "|varchar",
                head + "OweAmount|" + owe + "|varMoneyfloat",
                head + "InAmount|" + in + "|varMoneyfloat",
                head + "Amount|" + amount + "|varMoneyfloat",
                "0|" + std::to_string(entry) + "|RowNo|" + std::to_string(entry) + "|varchar"};
    }
    // The two sums cover the movements only, without the opening line, whereas the last figure is
    // the closing balance. With no movements that balance keeps the opening line's text "0", while
    // the sums still read "0.00000000".
    static Lines LedgerFoot(const std::string& name, const std::string& owe, const std::string& in,
                            const std::string& amount) {
        return Join(
            {Store(1),
             {"1|-1|CompanyName|" + name + "|varchar", "1|-1|BillSdt|2024-02-01|varchar",
              "1|-1|BillEdt|2024-02-29|varchar", "1|-1|SumOweAmount|" + owe + "|varMoneyfloat",
              "1|-1|SumInAmount|" + in + "|varMoneyfloat",
              "1|-1|SumAmount|" + amount + "|varMoneyfloat"}});
    }
};

TEST_F(RecPayPrintTest, StagesListsAndLedgersWithSumsAndRunningBalance) {
    const std::string opening = "1|1|BillDate|2024-02-01|varchar";
    struct Case {
        const char* label;
        Job job;
        const char16_t* key;
        // The opening line of a ledger counts as an entry, so a ledger without movements gives 1.
        // Foot rows do not count, so an empty list gives 0.
        long count;
        Lines rows;
    };
    // The list foot adds up its entries: openings 10 + 20 + 30 = 60, plus 5 owed, less 10
    // received, leaves 55. The cases run one after another on the same table, so each job also has
    // to clear away the rows of the one before.
    const std::vector<Case> cases = {
        {"receivables list", RecList, u"", 3,
         Join({ListEntry(1, 1, "甲", "10", "5", "0", "15.00000000"),
               ListEntry(1, 2, "乙", "20", "0", "10", "10.00000000"),
               ListEntry(1, 3, "丙", "30", "0", "0", "30.00000000"),
               ListFoot(1, "60.00000000", "5.00000000", "10.00000000", "55.00000000")})},
        {"payables list", PayList, u"", 1,
         Join({ListEntry(1, 1, "供货商", "100", "50", "30", "120.00000000"),
               ListFoot(1, "100.00000000", "50.00000000", "30.00000000", "120.00000000")})},
        {"empty list: foot only, zero sums", RecList, u"无此人", 0,
         ListFoot(1, "0.00000000", "0.00000000", "0.00000000", "0.00000000")},
        {"customer ledger", RecLedger, u"乙", 2,
         Join({LedgerEntry(1, "2024-02-01", "", "期初结存", "", "", "20"),
               LedgerEntry(2, "2024-02-10", "SK1", "收款", "0", "10", "10.00000000"),
               LedgerFoot("乙", "0.00000000", "10.00000000", "10.00000000")})},
        {"supplier ledger: opening 100, lines of 50 and 30", PayLedger, u"供货商", 3,
         Join({LedgerEntry(1, "2024-02-01", "", "期初结存", "", "", "100"),
               LedgerEntry(2, "2024-02-03", "JH2", "采购进货", "50", "0", "150.00000000"),
               LedgerEntry(3, "2024-02-04", "FK1", "付款", "0", "30", "120.00000000"),
               LedgerFoot("供货商", "50.00000000", "30.00000000", "120.00000000")})},
        {"partner without earlier movements opens at 0", RecLedger, u"无此人", 1,
         Join({LedgerEntry(1, "2024-02-01", "", "期初结存", "", "", "0"),
               LedgerFoot("无此人", "0.00000000", "0.00000000", "0")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // This leftover row must be gone after the job, as Staged() compares everything the table
        // holds.
        m_db.execDML(u"insert into SysPrintData (KeyWordName) values ('earlier job')");
        // Stale values go in on purpose: a successful job has to clear the error text and set the
        // count itself.
        CString error = u"old";
        long count = -1;
        EXPECT_EQ(0, Stage(c.job, c.key, 1, count, error));
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.rows, Staged());
    }
}

TEST_F(RecPayPrintTest, EveryRecordHoldsTheWholeJob) {
    CString error;
    long count = -1;
    // Two copies of a list with one partner: entry numbers run on from 1 to 2 across the records
    // and the count is 2, but each foot sums only its own record, so the opening stays 10 and does
    // not become 20.
    EXPECT_EQ(0, Stage(RecList, u"甲", 2, count, error));
    EXPECT_EQ(2, count);
    EXPECT_EQ(Join({ListEntry(1, 1, "甲", "10", "5", "0", "15.00000000"),
                    ListFoot(1, "10.00000000", "5.00000000", "0.00000000", "15.00000000"),
                    ListEntry(2, 2, "甲", "10", "5", "0", "15.00000000"),
                    ListFoot(2, "10.00000000", "5.00000000", "0.00000000", "15.00000000")}),
              Staged());
    // Zero copies is a success that still empties the table, so nothing of the list staged above
    // remains.
    EXPECT_EQ(0, Stage(RecLedger, u"甲", 0, count, error));
    EXPECT_EQ(0, count);
    EXPECT_EQ(Lines{}, Staged());
}

TEST_F(RecPayPrintTest, FailureReturnsMinusOneKeepsTheFirstErrorAndLeavesTheTableAsItWas) {
    struct Case {
        const char* label;
        Job job;
        const char16_t* trigger; // makes the statement fail
        const char* where;       // the failed statement or table, named in the error text
        const char* reason;      // the database's message, also in it
    };
    // The failures strike at different points of a job: the initial delete, a value row, a row
    // number, the shop rows of the foot, and the query that reads the data. When a late one
    // strikes, earlier rows are already in the table and have to be taken out again.
    const std::vector<Case> cases = {
        {"emptying the table", RecList,
         u"create trigger fail_injected before delete on SysPrintData begin "
         u"select raise(abort, 'injected'); end;",
         "DELETE FROM SysPrintData", "injected"},
        {"a list value row", RecList,
         u"create trigger fail_injected before insert on SysPrintData when "
         u"new.KeyWordName='Balance' begin select raise(abort, 'injected'); end;",
         "Balance", "injected"},
        {"a row number row", RecLedger,
         u"create trigger fail_injected before insert on SysPrintData when "
         u"new.KeyWordName='RowNo' begin select raise(abort, 'injected'); end;",
         "RowNo", "injected"},
        {"the shop rows", PayLedger,
         u"create trigger fail_injected before insert on SysPrintData when "
         u"new.KeyWordName='StoreName' begin select raise(abort, 'injected'); end;",
         "StoreName", "injected"},
        {"the list query", PayList, u"drop table Account", "Account", "no such table"},
        {"the ledger query", RecLedger, u"drop table PurBills", "PurBills", "no such table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing and refilling come before the trigger is created, since the first case would
        // otherwise stop this delete too.
        m_db.execDML(u"delete from SysPrintData");
        m_db.execDML(u"insert into SysPrintData (KeyWordName, BillType) values ('old', '报告')");
        // Triggers and dropped tables are undone by rolling back to this savepoint, so every case
        // starts from a full schema. The job therefore runs inside an open transaction and has to
        // undo its own rows without ending it.
        m_db.execDML(u"savepoint broken");
        m_db.execDML(c.trigger);
        CString error;
        long count = -1;
        EXPECT_EQ(-1, Stage(c.job, u"甲", 1, count, error));
        // The count must be reset on failure too, even if some entries had been staged before the
        // error.
        EXPECT_EQ(0, count);
        EXPECT_NE(std::string::npos, error.ToUtf8().find(c.where)) << error.ToUtf8();
        EXPECT_NE(std::string::npos, error.ToUtf8().find(c.reason)) << error.ToUtf8();
        // The job and its emptying are undone: the earlier job's row alone is there.
        EXPECT_EQ(Lines{"0|0|old||"}, Staged());
        m_db.execDML(u"rollback to broken");
        // Rolling back to a savepoint leaves it open; the release closes it, so the next case can
        // open its own.
        m_db.execDML(u"release broken");
    }
}

TEST_F(RecPayPrintTest, FailedJobInsideTheCallersTransactionKeepsTheCallersWork) {
    m_db.execDML(u"insert into SysPrintData (KeyWordName, BillType) values ('old', '报告')");
    FailStagingAfter(m_db, 3);
    ExpectFailedStagingKeepsCallersWork(m_db, [&] {
        // The jobs run in turn under one injected failure, so each must leave the connection in a
        // state where the next can start and fail in the same way.
        for (Job job : {RecList, PayList, RecLedger, PayLedger}) {
            SCOPED_TRACE(job);
            CString error;
            long count = -1;
            EXPECT_EQ(-1, Stage(job, u"甲", 1, count, error));
            EXPECT_EQ(0, count);
            EXPECT_NE(std::string::npos, error.ToUtf8().find("injected")) << error.ToUtf8();
        }
    });
    StopFailingStaging(m_db);
}

TEST_F(RecPayPrintTest, StatementOfAccountOpensOnTheLedgersBalance) {
    // A counter purchase before the period lowers the opening balance of the statement as
    // it does the ledger's, so the closing balance is the same from either start.
    PurchaseOf(u"JH9", u"甲", u"2024-01-25", 4, 0);
    CPrintData print;
    CString error;
    long count = 0;
    ASSERT_EQ(0, print.InsertStatementAccountByCust(m_db, u"2024-02-01", u"2024-02-29", u"甲",
                                                    u"对账单", count, error));
    CString header;
    // Reads the ledger's own opening for the same start date: 10 from the January sale less the
    // counter purchase of 4 gives 6.
    CppSQLite3Query query = m_recPay.GetRecItemHeader(m_db, u"2024-02-01", u"甲", u"甲", error);
    header.Format(u"%.2f", query.getFloatField(u"InitAmount"));
    EXPECT_EQ("6.00", header.ToUtf8());
    EXPECT_EQ("6.00", Text(u"select KeyWordValue from SysPrintData where EntryNo=1 and "
                           u"KeyWordName='EndAmount'")
                          .ToUtf8());
    // Entry 1 is the opening line and entry 2 the February sale of 5, hence 6 + 5 = 11.
    EXPECT_EQ("11.00", Text(u"select KeyWordValue from SysPrintData where EntryNo=2 and "
                            u"KeyWordName='EndAmount'")
                           .ToUtf8());
    // Emptied so that the figure read below can only come from the second run.
    m_db.execDML(u"delete from SysPrintData");
    ASSERT_EQ(0, print.InsertStatementAccountByCust(m_db, u"2024-01-01", u"2024-02-29", u"甲",
                                                    u"对账单", count, error));
    // Takes the line inserted last, because the number of lines depends on the start date. From
    // January the balance runs 10 - 4 + 5, which again ends at 11.
    EXPECT_EQ("11.00", Text(u"select KeyWordValue from SysPrintData where KeyWordName='EndAmount' "
                            u"order by rowid desc limit 1")
                           .ToUtf8());
}

} // namespace
