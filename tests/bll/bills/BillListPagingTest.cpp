// The bill list a page at a time and its totals by one aggregate: the same bills, in the same
// order, with the same sums as the whole list, for sales and purchases, with and without a
// keyword, over month and year edges, back-dated bills and returns; found by the date index.

#include "SalesFixture.h"

#include "QueryPlans.h"

#include "PurBLL.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The fields the list shows, one row joined by "|".
std::vector<std::string> ShownRows(CppSQLite3Query query, const char16_t* id) {
    std::vector<std::string> rows;
    for (; !query.eof(); query.nextRow()) {
        std::string row;
        for (const char16_t* field :
             {u"BillDate", u"BillCode", u"CompanyName", u"BillAmount", u"DiscountAmount",
              u"GetAmount", u"SettleAcctName", u"Remark", u"UserID", id}) {
            row += CString(query.getStringField(field)).ToUtf8() + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

// The anchor of a shown row: its date, code and id.
BillListAnchor AnchorOf(const std::string& row, bool before) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t bar = row.find('|'); bar != std::string::npos; bar = row.find('|', start)) {
        fields.push_back(row.substr(start, bar - start));
        start = bar + 1;
    }
    BillListAnchor anchor;
    anchor.date = CString(fields.at(0));
    anchor.code = CString(fields.at(1));
    anchor.id = std::stoi(fields.at(9));
    anchor.before = before;
    return anchor;
}

struct ListCalls {
    const char* kind;
    const char16_t* id;
    const char* dateIndex;
    std::function<CppSQLite3Query(const CString&, const CString&, const CString&, CString&)> whole;
    std::function<CppSQLite3Query(const CString&, const CString&, const CString&, int, int,
                                  CString&)>
        rows;
    std::function<CppSQLite3Query(const CString&, const CString&, const CString&,
                                  const BillListAnchor&, int, CString&)>
        rowsFrom;
    std::function<bool(const CString&, const CString&, const CString&, BillListTotals&, CString&)>
        totals;
};

class BillListPagingTest : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        // Month and year edges, bills of one day, a retail sale, a return, and a bill posted after
        // the others with an earlier date.
        const std::pair<const char16_t*, const char16_t*> sales[] = {
            {u"XSD202312310001", u"2023-12-31"}, {u"XSD202401010001", u"2024-01-01"},
            {u"XSD202402290001", u"2024-02-29"}, {u"XSD202402290002", u"2024-02-29"},
            {u"XSD202403010001", u"2024-03-01"}, {u"XSD202403310001", u"2024-03-31"},
            {u"XSD202312010001", u"2023-12-01"},
        };
        int n = 0;
        for (const auto& [code, date] : sales) {
            BillInput bill = Bill(code, date, u"甲客户", u"1.5");
            bill.remark = n % 3 == 0 ? u"月末" : u"";
            bill.rate = n % 2 == 0 ? u"100" : u"90";
            bill.lines = {{u"PG01", u"苹果", u"个", 3.33, static_cast<double>(n + 1), u""}};
            ASSERT_GT(Sale(bill), 0);
            ++n;
        }
        BillInput retail = Bill(u"XSD202401010002", u"2024-01-01", u"", u"3.33");
        retail.lines = {{u"PG01", u"苹果", u"个", 3.33, 1, u""}};
        ASSERT_GT(Sale(retail), 0);
        BillInput back = Bill(u"XSD202402290003", u"2024-02-29", u"甲客户", u"0");
        back.kind = u"3";
        back.remark = u"退回";
        back.lines = {{u"PG01", u"苹果", u"个", 5, 1, u""}};
        ASSERT_GT(Sale(back), 0);
        const std::pair<const char16_t*, const char16_t*> purchases[] = {
            {u"JHD202312310001", u"2023-12-31"},
            {u"JHD202401010001", u"2024-01-01"},
            {u"JHD202402290001", u"2024-02-29"},
            {u"JHD202402010001", u"2024-02-01"}};
        for (const auto& [code, date] : purchases) {
            BillInput bill = Bill(code, date, u"甲供应商", u"2");
            bill.lines = {{u"PG01", u"苹果", u"个", 2.5, 3, u""}};
            ASSERT_GT(Purchase(bill), 0);
        }
    }

    std::vector<ListCalls> Calls() {
        return {
            {"sales", u"SaleID", "SaleBills_INDEX_Date",
             [this](const CString& f, const CString& t, const CString& k, CString& e) {
                 return m_sale.QuryBillList(m_db, f, t, k, e);
             },
             [this](const CString& f, const CString& t, const CString& k, int offset, int limit,
                    CString& e) {
                 return m_sale.QuryBillListRows(m_db, f, t, k, offset, limit, e);
             },
             [this](const CString& f, const CString& t, const CString& k, const BillListAnchor& a,
                    int limit, CString& e) {
                 return m_sale.QuryBillListRowsFrom(m_db, f, t, k, a, limit, e);
             },
             [this](const CString& f, const CString& t, const CString& k, BillListTotals& s,
                    CString& e) { return m_sale.QuryBillListTotals(m_db, f, t, k, s, e); }},
            {"purchases", u"PurID", "PurBills_Date",
             [this](const CString& f, const CString& t, const CString& k, CString& e) {
                 return CPurBLL().QuryBillList(m_db, f, t, k, e);
             },
             [this](const CString& f, const CString& t, const CString& k, int offset, int limit,
                    CString& e) {
                 return CPurBLL().QuryBillListRows(m_db, f, t, k, offset, limit, e);
             },
             [this](const CString& f, const CString& t, const CString& k, const BillListAnchor& a,
                    int limit, CString& e) {
                 return CPurBLL().QuryBillListRowsFrom(m_db, f, t, k, a, limit, e);
             },
             [this](const CString& f, const CString& t, const CString& k, BillListTotals& s,
                    CString& e) { return CPurBLL().QuryBillListTotals(m_db, f, t, k, s, e); }},
        };
    }
};

TEST_F(BillListPagingTest, PagesAndTotalsGiveTheWholeListsBillsAndSums) {
    const std::pair<const char16_t*, const char16_t*> periods[] = {
        {u"", u""},
        {u"2023-12-31", u"2023-12-31"},
        {u"2024-01-01", u"2024-02-29"},
        {u"2024-02-29", u"2024-03-31"},
        {u"2024-03-01", u"2024-12-31"},
        {u"1999-12-31", u"2024-03-05"},
        {u"2024-06-01", u"2024-06-30"},
    };
    const CString keys[] = {u"",    u"苹果", u"甲", u"月末",  u"0229",
                            u"PGX", u"退回", u" ",  u"无此货"};
    int listed = 0;
    for (const ListCalls& calls : Calls()) {
        for (const auto& [from, to] : periods) {
            for (const CString& key : keys) {
                SCOPED_TRACE(std::string(calls.kind) + " " + CString(from).ToUtf8() + ".." +
                             CString(to).ToUtf8() + " '" + key.ToUtf8() + "'");
                CString error;
                CppSQLite3Query whole = calls.whole(from, to, key, error);
                ASSERT_FALSE(whole.isNull()) << error;
                const std::vector<std::string> expected = ShownRows(whole, calls.id);
                double sums[3] = {0, 0, 0};
                for (CppSQLite3Query query = calls.whole(from, to, key, error); !query.eof();
                     query.nextRow()) {
                    sums[0] += _wtof(query.getStringField(u"BillAmount"));
                    sums[1] += _wtof(query.getStringField(u"DiscountAmount"));
                    sums[2] += _wtof(query.getStringField(u"GetAmount"));
                }
                listed += static_cast<int>(expected.size());
                for (int size : {1, 2, 3, 100}) {
                    SCOPED_TRACE(size);
                    std::vector<std::string> paged;
                    for (int offset = 0;; offset += size) {
                        CppSQLite3Query page = calls.rows(from, to, key, offset, size, error);
                        ASSERT_FALSE(page.isNull()) << error;
                        const std::vector<std::string> rows = ShownRows(page, calls.id);
                        ASSERT_LE(static_cast<int>(rows.size()), size);
                        paged.insert(paged.end(), rows.begin(), rows.end());
                        if (static_cast<int>(rows.size()) < size) {
                            break;
                        }
                    }
                    EXPECT_EQ(expected, paged);
                    if (expected.empty()) {
                        continue;
                    }
                    // Page after page from the last bill of the one before, and back up from
                    // the last bill, each page from the first bill of the one below.
                    std::vector<std::string> down = {expected.front()};
                    std::vector<std::string> up = {expected.back()};
                    for (bool before : {false, true}) {
                        std::vector<std::string>& walked = before ? up : down;
                        for (int guard = 0; guard <= static_cast<int>(expected.size()); ++guard) {
                            CppSQLite3Query page = calls.rowsFrom(
                                from, to, key, AnchorOf(walked.back(), before), size, error);
                            ASSERT_FALSE(page.isNull()) << error;
                            const std::vector<std::string> rows = ShownRows(page, calls.id);
                            ASSERT_LE(static_cast<int>(rows.size()), size);
                            walked.insert(walked.end(), rows.begin(), rows.end());
                            if (static_cast<int>(rows.size()) < size) {
                                break;
                            }
                        }
                    }
                    EXPECT_EQ(expected, down);
                    EXPECT_EQ(expected, std::vector<std::string>(up.rbegin(), up.rend()));
                }
                BillListTotals totals;
                totals.bills = -1;
                ASSERT_TRUE(calls.totals(from, to, key, totals, error)) << error;
                EXPECT_EQ(static_cast<int>(expected.size()), totals.bills);
                EXPECT_NEAR(sums[0], totals.billAmount, 1e-9);
                EXPECT_NEAR(sums[1], totals.discountAmount, 1e-9);
                EXPECT_NEAR(sums[2], totals.paidAmount, 1e-9);
            }
        }
    }
    // The fixture lists bills at all.
    EXPECT_GT(listed, 50);
}

// Every statement of both lists, with and without a keyword, read the period's bills by their
// date index and no history table whole.
TEST_F(BillListPagingTest, PagesAndTotalsReadThePeriodByTheDateIndex) {
    for (const ListCalls& calls : Calls()) {
        for (const CString key : {CString(), CString(u"苹果")}) {
            SCOPED_TRACE(std::string(calls.kind) + " '" + key.ToUtf8() + "'");
            StatementRecorder recorder(m_db);
            CString error;
            BillListTotals totals;
            ASSERT_TRUE(calls.totals(u"2024-01-01", u"2024-02-29", key, totals, error)) << error;
            ASSERT_FALSE(calls.rows(u"2024-01-01", u"2024-02-29", key, 0, 2, error).isNull());
            BillListAnchor anchor;
            anchor.date = u"2024-02-29";
            anchor.code = u"XSD202402290002";
            anchor.id = 3;
            for (bool before : {false, true}) {
                anchor.before = before;
                ASSERT_FALSE(
                    calls.rowsFrom(u"2024-01-01", u"2024-02-29", key, anchor, 2, error).isNull());
            }
            ASSERT_EQ(4u, recorder.statements().size());
            for (const std::string& sql : recorder.statements()) {
                SCOPED_TRACE(sql);
                EXPECT_EQ(key.IsEmpty(), sql.find(" like ") == std::string::npos);
                EXPECT_EQ(key.IsEmpty(), sql.find(" join ") == std::string::npos);
                std::string plan;
                for (const std::string& line : PlanOf(m_db, sql)) {
                    plan += line + "\n";
                }
                EXPECT_NE(std::string::npos, plan.find(calls.dateIndex)) << plan;
                for (const std::string& scan : FullScans(m_db, sql)) {
                    ADD_FAILURE() << scan << "\n" << plan;
                }
            }
        }
    }
}

// A failing statement leaves the list empty with the list's own text, logged.
TEST_F(BillListPagingTest, AFailedPageOrTotalIsReportedWithItsText) {
    for (const ListCalls& calls : Calls()) {
        SCOPED_TRACE(calls.kind);
        const CString table = calls.kind == std::string("sales") ? u"SaleBills" : u"PurBills";
        const CString prefix =
            calls.kind == std::string("sales") ? u"执行查询错误。\r\n" : u"执行查询报错。\r\n";
        m_db.execDML(u"alter table " + table + u" rename to Away");
        CString error;
        EXPECT_TRUE(calls.rows(u"", u"", u"", 0, 10, error).isNull());
        EXPECT_EQ(0, error.Find(prefix)) << error;
        EXPECT_TRUE(Logged(error));
        error.Empty();
        BillListTotals totals;
        totals.bills = 7;
        EXPECT_FALSE(calls.totals(u"", u"", u"苹果", totals, error));
        EXPECT_EQ(0, totals.bills);
        EXPECT_EQ(0, error.Find(prefix)) << error;
        EXPECT_TRUE(Logged(error));
        m_db.execDML(u"alter table Away rename to " + table);
    }
}

} // namespace
