// The cash journal page's queries over a real account set: the opening balance gives what its
// older statement gave, and the opening, the journal, the statements and the income and
// expense reports find their rows by date through indexes.

#include "JournalFixture.h"

#include "QueryPlans.h"

#include <array>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// The opening balance as the page read it before its month rows were found by a range.
const char16_t* const kOldOpening =
    u"select (select ifnull(sum(Balance),0) from AccountMonth where substr(Month,1,7)<=?1 "
    u"and (?2='' or SettleAcctName=?2)) + (select ifnull(sum(GetAmount),0) from SaleBills "
    u"where BillDate>=?3 and BillDate<?4 and (?2='' or SettleAcctName=?2)) - (select "
    u"ifnull(sum(GetAmount),0) from PurBills where BillDate>=?3 and BillDate<?4 and (?2='' or "
    u"SettleAcctName=?2)) + (select ifnull(sum(ifnull(InAmount,0)-ifnull(OutAmount,0)),0) from "
    u"Account where ((ProjectType in (2,3,7) and AccountDate>=?3) or ProjectType=4) and "
    u"AccountDate<?4 and (?2='' or SettleAcctName=?2)) as Balance";

// Posts a small history around period edges, then checks the figures against the older statement
// and the plans of the statements that were really run.
class JournalPlanTest : public JournalFixture {
protected:
    // Entries on both sides of month and year ends on two accounts, some entered late.
    void PostAroundTheEdges() {
        // A third account besides 农行 and 现金, with its opening dated 2012-12-31, so that its first
        // money falls on a year end.
        AddAccount(u"建行", u"30");
        DateOpening(u"建行", u"2012-12-31");
        Manual(u"农行", u"收入", u"2011-12-31", u"SR1", u"利息收入", 10.25);
        Manual(u"农行", u"支出", u"2012-01-01", u"ZC1", u"房租", 4.5);
        Manual(u"现金", u"收入", u"2012-01-31", u"SR2", u"利息收入", 7);
        Manual(u"现金", u"支出", u"2012-02-01", u"ZC2", u"房租", 3);
        PostBill(u"SaleBills", u"XS1", u"批发客户", u"2012-02-29", 80, 50, u"农行");
        PostBill(u"PurBills", u"JH1", u"零散供应商", u"2012-03-01", 20, 20, u"现金");
        // The two receipts lie on either side of the step from month 09 to month 10, where
        // comparing months as text depends on the leading zero.
        Receipt(u"农行", u"批发客户", u"2012-09-30", u"SK1", 5);
        Receipt(u"现金", u"批发客户", u"2012-10-01", u"SK2", 12.75);
        Manual(u"建行", u"收入", u"2012-12-31", u"SR3", u"利息收入", 9);
        // This entry and the next share code, date and amount but go opposite ways: over all
        // accounts they cancel out, while for 农行 or 建行 alone they move the balance by 60.
        Manual(u"农行", u"收入", u"2013-01-01", u"ZZ1", u"其它收入", 60, 7);
        Manual(u"建行", u"支出", u"2013-01-01", u"ZZ1", u"其它支出", 60, 7);
        PostBill(u"SaleBills", u"XS2", u"零售客户", u"2013-01-31", 30, 30, u"建行");
        // Entered late: dated back into months that already have rows.
        Manual(u"农行", u"支出", u"2012-01-15", u"ZC3", u"房租", 2);
        PostBill(u"SaleBills", u"XS3", u"零售客户", u"2011-12-01", 15, 15, u"现金");
        Receipt(u"建行", u"批发客户", u"2012-12-01", u"SK3", 1);
    }

    // Every statement the read runs must find its rows through one of the named indexes,
    // reading no history table whole.
    void ExpectIndexed(const char* name, const std::function<void()>& read,
                       const std::vector<std::string>& indexes) {
        SCOPED_TRACE(name);
        std::vector<std::string> statements;
        {
            // Held in a block of its own so that the plan queries below are not recorded among the
            // statements under test.
            StatementRecorder recorder(m_db);
            read();
            statements = recorder.statements();
        }
        // With nothing recorded, the loops over the statements would check nothing.
        ASSERT_FALSE(statements.empty());
        std::string plans;
        for (const std::string& sql : statements) {
            for (const std::string& scan : FullScans(m_db, sql)) {
                ADD_FAILURE() << scan << "\n  in: " << sql;
            }
            for (const std::string& line : PlanOf(m_db, sql)) {
                plans += line + "\n";
            }
        }
        // An index by kind alone reads every entry of that kind ever made.
        static const std::regex byKindAlone(
            R"(^SEARCH \w+ USING .*\((ProjectType|BillType)=\?\)$)");
        // The pattern ends right after the single condition: "SEARCH Account USING INDEX
        // account_index_type (ProjectType=?)" is reported, but the same line with "(ProjectType=?
        // AND AccountDate>?)" is not.
        for (const std::string& sql : statements) {
            for (const std::string& line : PlanOf(m_db, sql)) {
                EXPECT_FALSE(std::regex_search(line, byKindAlone)) << line << "\n  in: " << sql;
            }
        }
        for (const std::string& index : indexes) {
            // The space after the name keeps an index with a longer name from matching. All plans
            // are searched as one text, so use by one statement is enough; a plan that says "USING
            // COVERING INDEX" does not match.
            EXPECT_NE(plans.find("USING INDEX " + index + " "), std::string::npos)
                << index << " not used:\n"
                << plans;
        }
    }
};

TEST_F(JournalPlanTest, OpeningBalanceMatchesTheOlderStatementAtMonthAndYearEdges) {
    PostAroundTheEdges();
    // Month ends and starts, the leap day, a date before the first entry, and two dates far
    // outside the history.
    const char16_t* const dates[] = {u"2011-11-30", u"2011-12-01", u"2011-12-31", u"2012-01-01",
                                     u"2012-01-31", u"2012-02-01", u"2012-02-29", u"2012-03-01",
                                     u"2012-03-02", u"2012-09-30", u"2012-10-01", u"2012-10-31",
                                     u"2012-12-31", u"2013-01-01", u"2013-01-31", u"2013-02-01",
                                     u"2013-03-01", u"1970-01-01", u"2099-12-31"};
    int checked = 0;
    for (const char16_t* date : dates) {
        // All accounts together, each account alone, and one that does not exist and must give the
        // same empty result both ways.
        for (const char16_t* account : {u"", u"农行", u"现金", u"建行", u"无此账户"}) {
            SCOPED_TRACE(CString(date).ToUtf8() + " " + CString(account).ToUtf8());
            const CString text = date;
            CString reference;
            int year = _ttoi(text.Left(4));
            int month = _ttoi(text.Mid(5, 2));
            // The month rows are taken up to the month before the date: 2012-01-01 gives month 0,
            // which becomes 2011-12. The date 1970-01-01 keeps its own month.
            if (text != u"1970-01-01" && --month < 1) {
                month = 12;
                --year;
            }
            // Two digits for the month, because the statement compares months as text; "2012-9"
            // would sort after "2012-10".
            reference.Format(u"%d-%02d", year, month);
            // Left(8) keeps "2012-02-" of 2012-02-29, so the third value is 2012-02-01. Bills
            // count from there up to but not including the date, and the month rows cover what
            // came earlier.
            const double old =
                m_db.execQuery(kOldOpening, reference, CString(account), text.Left(8) + u"01", text)
                    .getFloatField(0);
            // Compared without a tolerance, so the two ways must give the very same double.
            EXPECT_EQ(old, Opening(text, account));
            checked += old != 0;
        }
    }
    // Most cases hold money: the comparison is not one of empty sums.
    EXPECT_GT(checked, 50);
}

TEST_F(JournalPlanTest, OpeningAndJournalFindTheirRowsByDate) {
    PostAroundTheEdges();
    // Both forms are tried because a condition on the account could lead SQLite to another index
    // than the one by date.
    for (const char16_t* account : {u"", u"农行"}) {
        SCOPED_TRACE(CString(account).ToUtf8());
        // The date lies in the middle of a month, so both the month rows and the single rows since
        // the first of that month come into play. The nonzero check shows that the read found
        // money.
        ExpectIndexed("opening", [&] { EXPECT_NE(0.0, Opening(u"2012-10-15", account)); },
                      {"accountmonth_index_month", "SaleBills_INDEX_Date", "PurBills_Date",
                       "account_index_type"});
        ExpectIndexed("journal",
                      [&] {
                          CString error;
                          long count = 0;
                          // The query stays within the lambda and is closed before the plans are
                          // examined.
                          CppSQLite3Query rows = m_journal.GetAccountListDetail(
                              m_db, u"2012-01-01", u"2012-12-31", account, count, error);
                          EXPECT_FALSE(rows.isNull()) << error.ToUtf8();
                          EXPECT_GT(count, 0);
                      },
                      {"SaleBills_INDEX_Date", "PurBills_Date", "account_index_type"});
    }
}

TEST_F(JournalPlanTest, StatementsAndReportsFindTheirRowsByDate) {
    PostAroundTheEdges();
    const CString from = u"2012-01-01";
    const CString to = u"2012-12-31";
    CString error;
    long count = 0;
    ExpectIndexed(
        "journal by entry",
        [&] { ShopFixture::Rows(m_journal.GetAccountList(m_db, from, to, count, error)); },
        {"account_index_date"});
    // The customer is given by name and the supplier left empty, so the plans of a filtered and an
    // unfiltered statement are examined together.
    ExpectIndexed("statement of a customer",
                  [&] {
                      ShopFixture::Rows(m_journal.GetStatementAccountByCust(
                          m_db, from, to, u"批发客户", count, error));
                      ShopFixture::Rows(
                          m_journal.GetStatementAccountBySupply(m_db, from, to, u"", count, error));
                  },
                  {"SaleBills_INDEX_Date", "PurBills_Date", "account_index_type"});
    ExpectIndexed(
        "income and expense report",
        [&] {
            // Once for all kinds and items and once narrowed to one of each; both must go by date.
            ShopFixture::Rows(m_journal.GetAccReportList(m_db, u"", u"", from, to, count, error));
            ShopFixture::Rows(
                m_journal.GetAccReportList(m_db, u"收入", u"利息", from, to, count, error));
        },
        {"account_index_date"});
    ExpectIndexed("its detail",
                  [&] {
                      ShopFixture::Rows(m_journal.GetAccReportDetailList(m_db, u"", u"", from, to,
                                                                         count, error, false));
                      // The narrowed detail is also read with the last argument turned to true, so
                      // both values of that switch have their statements checked.
                      ShopFixture::Rows(m_journal.GetAccReportDetailList(
                          m_db, u"支出", u"房租", from, to, count, error, true));
                  },
                  {"SaleBills_INDEX_Date", "PurBills_Date", "account_index_date"});
    ExpectIndexed(
        "charts",
        [&] {
            std::vector<std::array<CString, 2>> pairs;
            EXPECT_GT(
                m_journal.GetAccReportChartData(m_db, 5, u"收入", u"", from, to, pairs, error), 0);
            int items = 0;
            // Takes the period as CTime values and not as text; they are the same days as from and
            // to.
            ShopFixture::Rows(m_journal.GetAccChartData(
                m_db, CTime(2012, 1, 1, 0, 0, 0), CTime(2012, 12, 31, 0, 0, 0), u"", items, error));
        },
        {"account_index_date", "PurBills_Date"});
}

} // namespace
