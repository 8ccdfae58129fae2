// The kept debt sums of every partner name (CompanyDebts): they follow every posting,
// deletion, edit and rename, the receivables and payables lists read their openings from
// them with the figures of the full sums and without reading the history, and an account set
// without them, or with a trigger gone, gets them built from its rows when it opens.

#include "RecPayBillsFixture.h"

#include "AccountSetDB.h"
#include "DebtTotals.h"
#include "QueryPlans.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Each name's sums as the rows give them, in whole 0.00000001, the names with all sums zero
// left out.
const CString kSumsOfTheRows =
    u"select CompanyName, sum(S), sum(P), sum(R), sum(Q) from (select CompanyName, "
    u"cast(round(OweAmount*100000000) as integer) as S, 0 as P, 0 as R, 0 as Q from SaleBills "
    u"where BillDate is not null and OweAmount is not null union all select CompanyName, 0, "
    u"cast(round(OweAmount*100000000) as integer), 0, 0 from PurBills where BillDate is not "
    u"null and OweAmount is not null union all select CompanyName, 0, 0, "
    u"cast(round(InAmount*100000000) as integer), 0 from Account where ProjectType=2 and "
    u"AccountType='收入' and AccountDate is not null and InAmount is not null union all select "
    u"CompanyName, 0, 0, 0, cast(round(OutAmount*100000000) as integer) from Account where "
    u"ProjectType=2 and AccountType='支出' and AccountDate is not null and OutAmount is not "
    u"null) where CompanyName is not null group by CompanyName having sum(S)<>0 or sum(P)<>0 or "
    u"sum(R)<>0 or sum(Q)<>0 order by 1";
// Same columns in the same order as the sums of the rows, so both results can be compared as text.
// Rows with all four sums zero are filtered out, just as the other query's having clause leaves
// out such names; a zero row that stays in CompanyDebts is therefore no difference.
const CString kKeptSums =
    u"select CompanyName, SaleOwe, PurOwe, RecAmount, PayAmount from CompanyDebts where "
    u"SaleOwe<>0 or PurOwe<>0 or RecAmount<>0 or PayAmount<>0 order by 1";

// Each test starts from the rows that SetUp enters and compares two ways to the same figures: the
// kept sums and a sum over the bills and journal rows themselves.
class DebtTotalsTest : public RecPayBillsFixture {
protected:
    void SetUp() override {
        RecPayBillsFixture::SetUp();
        // The id is kept because a later step renames this partner through UpdateCompany, which
        // takes the id.
        m_zhang = Partner(u"张三", u"C01", 1, u"12.5");
        Partner(u"李四", u"C02", 1);
        // Shares the code C01 with 张三, so a filter by that code has to take in both names, while a
        // filter by name keeps them apart.
        Partner(u"张三分店", u"C01", 1);
        m_supplier = Partner(u"供货商", u"S01", 2, u"40");
        // The dates lie in pairs around a year end and two month ends, with the leap day
        // 2024-02-29 among them, so a period start that is wrong by one day changes a figure.
        const char16_t* const dates[] = {u"2023-12-31", u"2024-01-01", u"2024-01-31",
                                         u"2024-02-01", u"2024-02-29", u"2024-03-01"};
        // Numbers the six rounds. It makes the bill codes distinct (XS1 to XS6) and goes into some
        // of the amounts, so a bill counted in place of another shows: the XS sales are 101.1,
        // 102.1 and so on.
        int n = 0;
        for (const char16_t* date : dates) {
            CString code;
            code.Format(u"%d", ++n);
            // The ids are stored in the order of the dates: m_sales[1] is XS2 of 2024-01-01, and
            // m_purchases[2] below is JG3 of 2024-01-31.
            m_sales.push_back(SaleOf(u"XS" + code, u"张三", date, 100.1 + n, n));
            SaleOf(u"XT" + code, u"张三", date, -(5.3 + n), 0, u"2");
            SaleOf(u"XF" + code, u"张三分店", date, 30, 10);
            SaleOf(u"XL" + code, u"李四", date, 20.2, 20.2);
            PurchaseOf(u"JH" + code, u"张三", date, 8, 0);
            m_purchases.push_back(PurchaseOf(u"JG" + code, u"供货商", date, 60 + n, 5));
            PurchaseOf(u"JT" + code, u"供货商", date, -7, 0, u"2");
            SaleOf(u"XG" + code, u"供货商", date, 9, 0, u"1", u"抵货款");
            Receipt(u"张三", date, u"SK" + code, 3.5);
            Receipt(u"张三分店", date, u"SF" + code, 0.1);
            Payment(u"供货商", date, u"FK" + code, 11);
        }
        // Entered late: dated back before every other bill of the partner.
        SaleOf(u"XB1", u"张三", u"2023-11-30", 44, 4);
        Receipt(u"张三", u"2023-11-30", u"SB1", 1.25);
        PurchaseOf(u"JB1", u"供货商", u"2023-12-01", 15, 0);
        Payment(u"供货商", u"2023-11-15", u"FB1", 6);
    }

    // Turns a result into one text per row, with a "|" after each field and a marker text for
    // null, so that two queries can be compared as whole lists and a failure prints the differing
    // rows.
    std::vector<std::string> Rows(const CString& sql) {
        std::vector<std::string> rows;
        for (CppSQLite3Query query = m_db.execQuery(sql); !query.eof(); query.nextRow()) {
            std::string row;
            for (int i = 0; i < query.numFields(); ++i) {
                row += CString(query.getStringField(i, u"<null>")).ToUtf8() + "|";
            }
            rows.push_back(row);
        }
        return rows;
    }
    void ExpectSumsOfTheRows() {
        // Checked before the figures, as equal sums alone would not show that the lists are
        // allowed to use them.
        EXPECT_TRUE(debt_totals::Kept(m_db));
        // Both sides are integers in units of 0.00000001, so the comparison is exact and needs no
        // tolerance.
        EXPECT_EQ(Rows(kSumsOfTheRows), Rows(kKeptSums));
    }

    // A list's rows with every figure as "%.08lf".
    std::vector<std::string> List(bool receivable, const CString& from, const CString& to,
                                  const CString& key) {
        CString error;
        // Starts at -1, which no number of rows can equal, so a call that leaves the count unset
        // fails the comparison at the end.
        long count = -1;
        // The same key goes into both filter arguments, so a caller can pass a name such as 张三 or
        // a code such as C01 without saying which it is.
        CppSQLite3Query query = receivable
                                    ? m_recPay.GetRecLists(m_db, from, to, key, key, count, error)
                                    : m_recPay.GetPayLists(m_db, from, to, key, key, count, error);
        // A fatal assertion cannot be used in a function that returns a value, so the loop below
        // tests for a null query again and an error ends as an empty list.
        EXPECT_FALSE(query.isNull()) << error.ToUtf8();
        std::vector<std::string> rows;
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            std::string row = CString(query.getStringField(u"CompanyName")).ToUtf8();
            for (const char16_t* field : {u"InitAmount", u"AddAmount", u"GetAmount"}) {
                row += "|" + AmountText(query.getFloatField(field)).ToUtf8();
            }
            rows.push_back(row);
        }
        // The count handed out beside the query must be the number of rows that it really gives.
        EXPECT_EQ(static_cast<long>(rows.size()), count);
        return rows;
    }
    // The read as it goes without the kept sums: one trigger dropped for it, then put back.
    template <typename Read> auto WithoutSums(Read read) {
        // The savepoint lets the trigger be dropped and brought back with its exact text, without
        // this test having to know that text.
        m_db.execDML(u"savepoint full_sums");
        m_db.execDML(u"drop trigger companydebts_account_update");
        // Proves that one missing trigger is enough to turn the kept sums off; otherwise both
        // reads could take the same path and the comparison would prove nothing.
        EXPECT_FALSE(debt_totals::Kept(m_db));
        // The read has to hand back copied data and not an open query: the rollback below undoes a
        // schema change, and SQLite aborts statements still being read when that happens.
        auto result = read();
        m_db.execDML(u"rollback to full_sums");
        // Rolling back to a savepoint undoes the changes but leaves the savepoint open. Without
        // the release, the transaction it began would stay open for the rest of the test.
        m_db.execDML(u"release full_sums");
        EXPECT_TRUE(debt_totals::Kept(m_db));
        return result;
    }

    int m_zhang = 0;
    int m_supplier = 0;
    // Bill ids in the order of entry, one for each date in SetUp; the steps that delete a bill
    // pick it by position.
    std::vector<int> m_sales;
    std::vector<int> m_purchases;
};

TEST_F(DebtTotalsTest, SumsFollowEveryChangeOfTheBillsAndTheJournal) {
    ExpectSumsOfTheRows();
    struct Step {
        const char* label;
        std::function<void()> change;
    };
    // Declared ahead of the steps because their lambdas hold it by reference and run later, in the
    // loop below.
    CString error;
    // The steps build on each other: each one works on the rows as the earlier ones left them, so
    // their order matters. A failed ASSERT inside a lambda ends only that lambda, and the loop
    // still compares the sums afterwards.
    const std::vector<Step> steps = {
        {"a sale deleted", [&] { ASSERT_GE(DeleteSale(m_sales[1], error), 0) << error.ToUtf8(); }},
        {"a purchase deleted",
         [&] { ASSERT_GE(DeletePurchase(m_purchases[2], error), 0) << error.ToUtf8(); }},
        {"a receipt deleted",
         [&] {
             const int id = Int(u"select AccountID from Account where AccountCode='SK3'");
             ASSERT_GE(m_journal.DeleteAccount(m_db, id, error, 1), 0) << error.ToUtf8();
         }},
        {"a partner renamed, its bills and journal along",
         [&] {
             // The sums are kept by name, so what stood under 张三 must be found under 张三丰
             // afterwards and the old name must come down to zero.
             ASSERT_EQ(1, CCustomerBLL().UpdateCompany(m_db, m_zhang, u"张三丰", u"张三丰", u"C01",
                                                       u"", u"", u"", u"", u"", u"", u"", u"20",
                                                       u"", 0, error))
                 << error.ToUtf8();
         }},
        {"a new partner with its opening debt", [&] { Partner(u"王五", u"C05", 1, u"7.77"); }},
        {"a bill dated back and one owed more",
         [&] {
             // Written straight to the tables, past the business methods, so that only the
             // triggers can keep the sums right. The new date leaves the sum as it is, since the
             // sums hold no date; the added 0.01 raises SaleOwe by 1000000 units.
             m_db.execDML(u"update SaleBills set BillDate='2020-02-29' where BillCode='XS3'");
             m_db.execDML(u"update SaleBills set OweAmount=OweAmount+0.01 where BillCode='XS4'");
         }},
        {"a bill and a receipt without date, a receipt made a payment",
         [&] {
             // A row without a date does not count, so JH2 and SK5 must drop out of the sums. SF2
             // changes sides: its 0.1, or 10000000 units, leaves RecAmount and joins PayAmount of
             // the same name.
             m_db.execDML(u"update PurBills set BillDate=null where BillCode='JH2'");
             m_db.execDML(u"update Account set AccountDate=null where AccountCode='SK5'");
             m_db.execDML(u"update Account set AccountType='支出', OutAmount=InAmount, "
                          u"InAmount=0 where AccountCode='SF2'");
         }},
        {"a bill of another partner and a journal row of another kind",
         [&] {
             // One update has to take the debt from 张三分店 and add it to 李四. The journal row leaves
             // the sums altogether, as only ProjectType 2 counts.
             m_db.execDML(u"update SaleBills set CompanyName='李四' where BillCode='XF5'");
             m_db.execDML(u"update Account set ProjectType=1 where AccountCode='SK6'");
         }},
        {"a posting that fails leaves the sums",
         [&] {
             // Makes the insert into Stocks fail within the posting, so whatever the triggers had
             // added for the bill has to be undone along with it.
             FailOn(u"insert", u"Stocks");
             CString failed;
             EXPECT_LT(PostSale(OneLine(u"XE1", u"李四", u"2024-02-02", 55, 0, u"1", u""), failed),
                       0);
             // Must run before the next step, which is why the check above is an EXPECT and does
             // not leave the lambda.
             StopFailing();
         }},
        {"every bill of a partner deleted",
         [&] { m_db.execDML(u"delete from SaleBills where CompanyName='李四'"); }},
    };
    // Comparing after each step, under its label, shows which change broke the sums and keeps a
    // later step from hiding an earlier error.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change();
        ExpectSumsOfTheRows();
    }
}

TEST_F(DebtTotalsTest, ListsGiveTheFiguresOfTheFullSumsAtTheEdges) {
    // A name whose bills and receipts settle to nothing, and a rename's zero row left behind.
    SaleOf(u"XZ1", u"李四", u"2023-10-10", 0.3, 0);
    // With the 0.3 sold above, the name settles: in whole units 30000000 - 10000000 - 20000000 is
    // 0, whereas in binary fractions 0.1 + 0.2 is slightly more than 0.3.
    Receipt(u"李四", u"2023-10-11", u"SZ1", 0.1);
    Receipt(u"李四", u"2023-10-12", u"SZ2", 0.2);
    // Period starts on the days of entries, among them the ones dated back, and with 2024-03-02
    // one day after the last entry, where all the rows lie before the period.
    const char16_t* const dates[] = {u"2023-11-15", u"2023-11-30", u"2023-12-01", u"2023-12-31",
                                     u"2024-01-01", u"2024-01-31", u"2024-02-01", u"2024-02-29",
                                     u"2024-03-01", u"2024-03-02"};
    int listed = 0;
    int residues = 0;
    for (const bool receivable : {true, false}) {
        // No filter, a name, a code that two names share, and the supplier, who also appears among
        // the receivables through its XG sales.
        for (const char16_t* key : {u"", u"张三", u"C01", u"S01"}) {
            for (const char16_t* from : dates) {
                // Some pairs end before they start, such as 2024-03-02 to 2023-12-31; both ways of
                // reading must agree on those too.
                for (const char16_t* to : {u"2023-12-31", u"2024-01-31", u"2024-12-31"}) {
                    SCOPED_TRACE(std::string(receivable ? "receivable " : "payable ") +
                                 CString(key).ToUtf8() + " " + CString(from).ToUtf8() + " " +
                                 CString(to).ToUtf8());
                    const std::vector<std::string> rows = List(receivable, from, to, key);
                    std::vector<std::string> full =
                        WithoutSums([&] { return List(receivable, from, to, key); });
                    // The full sums leave a residue of the binary fractions for a settled
                    // name, listed with every figure 0 at eight decimals; the whole
                    // 0.00000001 leave none.
                    std::vector<std::string> settled;
                    for (auto row = full.begin(); row != full.end();) {
                        // Matches a row whose three figures are all zero at eight decimals, with
                        // or without a minus sign, as in "李四|-0.00000000|0.00000000|0.00000000".
                        // One figure other than zero is enough to keep the row in the comparison.
                        if (std::regex_search(*row, std::regex("^[^|]*(\\|-?0\\.0{8}){3}$"))) {
                            settled.push_back(*row);
                            // erase returns the next position, so the loop advances only in the
                            // other branch; otherwise it would skip the row after a removed one.
                            row = full.erase(row);
                        } else {
                            ++row;
                        }
                    }
                    EXPECT_EQ(full, rows);
                    for (const std::string& row : settled) {
                        // A search from position 0 asks whether the row begins with this name.
                        // Only 李四 may be left out as settled; a zero row of another name is
                        // reported.
                        EXPECT_EQ(0u, row.rfind("李四|", 0)) << row;
                        ++residues;
                    }
                    listed += static_cast<int>(rows.size());
                }
            }
        }
    }
    EXPECT_GT(listed, 200); // not a comparison of empty lists
    EXPECT_GT(residues, 0); // the residue shows in the full sums
}

TEST_F(DebtTotalsTest, OnePartnersOpeningGivesTheFigureOfTheFullSums) {
    // A name whose bills and receipts settle to nothing before the period.
    SaleOf(u"XZ1", u"李四", u"2023-10-10", 0.3, 0);
    Receipt(u"李四", u"2023-10-11", u"SZ1", 0.1);
    Receipt(u"李四", u"2023-10-12", u"SZ2", 0.2);
    // On 2023-10-11 the receipt of the 12th is still to come, so 李四 is not yet settled there; from
    // 2023-11-15 on it is.
    const char16_t* const dates[] = {u"2023-10-11", u"2023-11-15", u"2023-11-30", u"2023-12-01",
                                     u"2023-12-31", u"2024-01-01", u"2024-02-29", u"2024-03-01",
                                     u"2024-03-02"};
    // By name, by a code two names share, a supplier, a name with no rows, none at all.
    const struct {
        const char16_t* code;
        const char16_t* name;
    } partners[] = {{u"", u"张三"}, {u"C01", u""}, {u"S01", u""}, {u"", u"李四"},
                    {u"", u"供货商"}, {u"", u"无此人"}};
    const auto opening = [&](bool receivable, const CString& date, const CString& code,
                             const CString& name) {
        CString error;
        CppSQLite3Query query =
            receivable ? m_recPay.GetRecItemHeader(m_db, date, code, name, error)
                       : m_recPay.GetPayItemHeader(m_db, date, code, name, error);
        EXPECT_FALSE(query.isNull()) << error.ToUtf8();
        // A missing row gets its own text, so it cannot pass for an opening of zero.
        return query.isNull() || query.eof() ? std::string("<none>")
                                             : AmountText(query.getFloatField(0)).ToUtf8();
    };
    int moved = 0;
    for (const bool receivable : {true, false}) {
        for (const auto& partner : partners) {
            for (const char16_t* date : dates) {
                SCOPED_TRACE(std::string(receivable ? "receivable " : "payable ") +
                             CString(partner.code).ToUtf8() + CString(partner.name).ToUtf8() +
                             " " + CString(date).ToUtf8());
                const std::string kept = opening(receivable, date, partner.code, partner.name);
                const std::string full = WithoutSums(
                    [&] { return opening(receivable, date, partner.code, partner.name); });
                // The full sums leave a residue of the binary fractions for a settled name;
                // the whole 0.00000001 give 0.
                EXPECT_EQ(std::regex_match(full, std::regex("-?0\\.0{8}")) ? "0.00000000" : full,
                          kept);
                // Adds one for each case whose opening is not zero, out of 2 x 6 x 9 = 108.
                moved += kept != "0.00000000";
            }
        }
    }
    EXPECT_GT(moved, 30); // not a comparison of empty openings
}

TEST_F(DebtTotalsTest, ListsAndRankingReadOnlyTheRowsFromThePeriodStart) {
    for (const bool receivable : {true, false}) {
        SCOPED_TRACE(receivable ? "receivable" : "payable");
        std::vector<std::string> statements;
        {
            // The recorder lives only in this block, so the plan queries further down are not
            // recorded as well; the statements are copied out before it ends.
            StatementRecorder recorder(m_db);
            List(receivable, u"2024-02-01", u"2024-02-29", u"");
            CString pairs[5][2];
            CString error;
            EXPECT_EQ(0, receivable
                             ? m_recPay.GetRecChartData(m_db, 5, u"2024-02-01", u"2024-02-29", u"",
                                                        u"", pairs, error)
                             : m_recPay.GetPayChartData(m_db, 5, u"2024-02-01", u"2024-02-29", u"",
                                                        u"", pairs, error));
            statements = recorder.statements();
        }
        int reads = 0;
        for (const std::string& sql : statements) {
            // Only the statements that read the kept sums are examined. Those on sqlite_master
            // look at the schema and not at the history.
            if (sql.find("CompanyDebts") == std::string::npos ||
                sql.find("sqlite_master") != std::string::npos) {
                continue;
            }
            ++reads;
            for (const std::string& scan : FullScans(m_db, sql)) {
                ADD_FAILURE() << scan << "\n  in: " << sql;
            }
            std::string plans;
            for (const std::string& line : PlanOf(m_db, sql)) {
                plans += line + "\n";
            }
            // The condition in brackets is part of the text searched for: an index named without
            // BillDate>? or AccountDate>? would not show that reading starts at a date.
            for (const char* index : {"SaleBills USING INDEX SaleBills_INDEX_Date (BillDate>?)",
                                      "PurBills USING INDEX PurBills_Date (BillDate>?)",
                                      "Account USING INDEX account_index_day (ProjectType=? AND "
                                      "AccountType=? AND AccountDate>?)"}) {
                EXPECT_NE(plans.find(index), std::string::npos) << index << " not used:\n" << plans;
            }
        }
        // One for the list and one for the ranking. Without this count, a read that no longer
        // named CompanyDebts would be skipped above and the test would pass unnoticed.
        EXPECT_EQ(2, reads);
    }
}

TEST_F(DebtTotalsTest, OpeningBuildsMissingOrBrokenSumsFromTheRows) {
    struct Case {
        const char* label;
        std::vector<const char16_t*> statements;
        bool namesKept = false; // the lists go by the names; the text is checked on opening
    };
    // The triggers belong to the bill and journal tables, so dropping CompanyDebts alone does not
    // remove them; the last case is left with triggers that have no table to write to.
    const std::vector<Case> cases = {
        {"an account set of the previous version",
         {u"drop trigger companydebts_salebills_insert",
          u"drop trigger companydebts_salebills_delete",
          u"drop trigger companydebts_salebills_update",
          u"drop trigger companydebts_purbills_insert",
          u"drop trigger companydebts_purbills_delete",
          u"drop trigger companydebts_purbills_update", u"drop trigger companydebts_account_insert",
          u"drop trigger companydebts_account_delete", u"drop trigger companydebts_account_update",
          u"drop table CompanyDebts"}},
        // Changes made while a trigger was gone: the sums are stale until built again.
        {"a trigger gone",
         {u"drop trigger companydebts_purbills_update",
          u"update PurBills set OweAmount=OweAmount+3 where BillCode='JG2'"}},
        {"a trigger of other text",
         {u"drop trigger companydebts_salebills_delete",
          u"create trigger companydebts_salebills_delete after delete on SaleBills begin "
          u"select 1; end",
          u"delete from SaleBills where BillCode='XS2'"},
         true},
        {"the table gone, its triggers left", {u"drop table CompanyDebts"}},
    };
    // All cases run on one account set, so each begins with the sums that the previous opening
    // rebuilt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The changes reach the rows but not the sums: with its trigger gone, the 3 added to JG2
        // leaves PurOwe 300000000 units short until the sums are built again.
        for (const char16_t* sql : c.statements) {
            m_db.execDML(sql);
        }
        EXPECT_EQ(c.namesKept, debt_totals::Kept(m_db));
        CAccountSetDB accountSet(m_db, m_dbWeb, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        ExpectSumsOfTheRows();
        // Right sums are not enough: each trigger must have its expected text again, which also
        // shows that the one replaced by "select 1" was exchanged and not accepted for its name.
        for (const auto& trigger : debt_totals::Triggers()) {
            EXPECT_EQ(trigger.second,
                      Text(u"select sql from sqlite_master where name='" + trigger.first + u"'"));
        }
        // Kept from here on.
        SaleOf(u"XN1", u"李四", u"2024-02-03", 12.34, 1);
        // A bill posted after the opening shows that the restored triggers work, not only that the
        // sums were built once.
        ExpectSumsOfTheRows();
    }
}

} // namespace
