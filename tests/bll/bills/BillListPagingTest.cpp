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

// Pages of size read(offset) gives from offset 0 on, until one comes short: their bills in
// the order read. A page not read fails with the error text.
std::vector<std::string> PagesByOffset(const std::function<CppSQLite3Query(int)>& read,
                                       const char16_t* id, int size, const CString& error) {
    std::vector<std::string> paged;
    for (int offset = 0;; offset += size) {
        CppSQLite3Query page = read(offset);
        if (page.isNull()) {
            ADD_FAILURE() << "no page at " << offset << ": " << error.ToUtf8();
            break;
        }
        const std::vector<std::string> rows = ShownRows(page, id);
        EXPECT_LE(static_cast<int>(rows.size()), size);
        paged.insert(paged.end(), rows.begin(), rows.end());
        if (static_cast<int>(rows.size()) < size) {
            break;
        }
    }
    return paged;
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
    std::function<CppSQLite3Query(const CString&, const CString&, const CString&, int, int,
                                  CString&)>
        rowsFromEnd;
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

    // From every bill of the whole list, each skip of bills passed over, the page after it and
    // the one before it: the whole list's bills there, nearest first.
    void ExpectSkippedPages(const ListCalls& calls, const CString& from, const CString& to,
                            const CString& key, const std::vector<std::string>& expected, int size,
                            const std::vector<int>& skips) {
        const int count = static_cast<int>(expected.size());
        for (int at = 0; at < count; ++at) {
            for (int skip : skips) {
                for (bool before : {false, true}) {
                    SCOPED_TRACE(std::to_string(at) + (before ? " up " : " down ") +
                                 std::to_string(skip));
                    BillListAnchor anchor = AnchorOf(expected[at], before);
                    anchor.skip = skip;
                    std::vector<std::string> want;
                    for (int n = 0; n < size; ++n) {
                        const int index = before ? at - 1 - skip - n : at + 1 + skip + n;
                        if (index >= 0 && index < count) {
                            want.push_back(expected[index]);
                        }
                    }
                    CString error;
                    CppSQLite3Query page = calls.rowsFrom(from, to, key, anchor, size, error);
                    ASSERT_FALSE(page.isNull()) << error;
                    EXPECT_EQ(want, ShownRows(page, calls.id));
                }
            }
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
                    int limit,
                    CString& e) { return m_sale.QuryBillListRowsFrom(m_db, f, t, k, a, limit, e); },
             [this](const CString& f, const CString& t, const CString& k, int offset, int limit,
                    CString& e) {
                 return m_sale.QuryBillListRowsFromEnd(m_db, f, t, k, offset, limit, e);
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
             [this](const CString& f, const CString& t, const CString& k, int offset, int limit,
                    CString& e) {
                 return CPurBLL().QuryBillListRowsFromEnd(m_db, f, t, k, offset, limit, e);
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
                    const std::vector<std::string> paged = PagesByOffset(
                        [&](int offset) { return calls.rows(from, to, key, offset, size, error); },
                        calls.id, size, error);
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
                    // Page after page from the end, the oldest first.
                    const std::vector<std::string> fromEnd = PagesByOffset(
                        [&](int offset) {
                            return calls.rowsFromEnd(from, to, key, offset, size, error);
                        },
                        calls.id, size, error);
                    EXPECT_EQ(expected, std::vector<std::string>(fromEnd.rbegin(), fromEnd.rend()));
                    // From every bill, some bills passed over, both ways.
                    ExpectSkippedPages(calls, from, to, key, expected, size, {1, 2, size + 1});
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

// Over earlier bills outside the period, and with runs of one date (and of one code on a
// date) across the page edges, a month and a year edge: every page read from the top, from
// the end, or from a bill of another page with the bills between passed over is the whole
// list's bills there.
TEST_F(BillListPagingTest, PagesFromAnyEdgeOverEarlierBillsAreTheWholeListsBills) {
    for (const ListCalls& calls : Calls()) {
        SCOPED_TRACE(calls.kind);
        const bool sales = calls.kind == std::string("sales");
        const CString bills = sales ? u"SaleBills" : u"PurBills";
        const CString id = calls.id;
        const int partner = m_db.execScalar(u"select CompanyID from Companies where CompanyName=?",
                                            CString(sales ? u"甲客户" : u"甲供应商"));
        // The names are the list's own tables, not outside input.
        CppSQLite3Statement bill = m_db.compileStatement(
            u"insert into " + bills +
            u" (BillCode, BillType, CompanyID, CompanyName, BillAmount, DiscountAmount, "
            u"DiscountRate, GetAmount, BillDate, Remark) values (?, 1, ?, '甲', ?, ?, 1, 0, ?, "
            u"'补录')");
        CppSQLite3Statement line = m_db.compileStatement(
            u"insert into " + (sales ? CString(u"SaleBillItems") : CString(u"PurBillItems")) +
            u" (" + id +
            u", BillCode, ProductID, ProductName, Amount) values (?, ?, 1, '苹果', ?)");
        m_db.execDML(u"begin transaction");
        auto insert = [&](const CString& code, const CString& date, int amount) {
            bill.bindAll(code, partner, amount, amount, date);
            bill.execDML();
            bill.reset();
            line.bindAll(static_cast<int>(m_db.lastRowId()), code, amount);
            line.execDML();
            line.reset();
        };
        // Earlier and later bills than the period, many of them.
        for (int i = 0; i < 400; ++i) {
            CString code;
            code.Format(u"ZZD2014%06d", i);
            CString date;
            date.Format(u"%04d-%02d-%02d", 2014 + i % 10, 1 + i % 12, 1 + i % 28);
            insert(code, date, i);
        }
        insert(u"ZZD2026000001", u"2026-02-01", 1);
        // In the period, out of the order of their dates and codes: 2025-06-30 to 2026-01-31,
        // runs of a date longer than a page, and pairs of one code on a date.
        const char16_t* const dates[] = {u"2025-12-31", u"2026-01-01", u"2025-06-30",
                                         u"2025-07-01", u"2025-12-31", u"2026-01-31"};
        for (int i = 0; i < 150; ++i) {
            const int n = i * 37 % 150;
            CString code;
            code.Format(u"ZZD2025%06d", n / 6);
            insert(code, dates[n % 6 < 2 ? n % 2 : n % 6], n);
        }
        m_db.execDML(u"commit transaction");
        const CString from = u"2025-06-30";
        const CString to = u"2026-01-31";
        CString error;
        const std::vector<std::string> expected =
            ShownRows(calls.whole(from, to, u"", error), calls.id);
        ASSERT_EQ(150u, expected.size()) << error;
        const int count = static_cast<int>(expected.size());
        StatementRecorder recorder(m_db);
        for (int size : {7, 20, 100}) {
            const int pages = (count + size - 1) / size;
            for (int page = 0; page < pages; ++page) {
                SCOPED_TRACE(std::to_string(size) + " page " + std::to_string(page));
                const int first = page * size;
                const int last = std::min(count, first + size);
                const std::vector<std::string> want(expected.begin() + first,
                                                    expected.begin() + last);
                EXPECT_EQ(want, ShownRows(calls.rows(from, to, u"", first, size, error), calls.id));
                const std::vector<std::string> up = ShownRows(
                    calls.rowsFromEnd(from, to, u"", count - last, last - first, error), calls.id);
                EXPECT_EQ(want, std::vector<std::string>(up.rbegin(), up.rend()));
                // From the last bill of each page above and the first of each page below.
                for (int other = 0; other < pages; ++other) {
                    if (other == page) {
                        continue;
                    }
                    const bool before = other > page;
                    BillListAnchor anchor =
                        AnchorOf(expected[before ? other * size : (other + 1) * size - 1], before);
                    anchor.skip = before ? other * size - last : first - (other + 1) * size;
                    const std::vector<std::string> rows = ShownRows(
                        calls.rowsFrom(from, to, u"", anchor, last - first, error), calls.id);
                    EXPECT_EQ(want,
                              before ? std::vector<std::string>(rows.rbegin(), rows.rend()) : rows)
                        << "from page " << other;
                }
            }
        }
        ASSERT_FALSE(recorder.statements().empty());
        for (const std::string& sql : recorder.statements()) {
            SCOPED_TRACE(sql);
            std::string plan;
            for (const std::string& planLine : PlanOf(m_db, sql)) {
                plan += planLine + "\n";
            }
            EXPECT_NE(std::string::npos, plan.find(calls.dateIndex)) << plan;
            EXPECT_EQ(std::string::npos, plan.find("TEMP B-TREE FOR ORDER BY")) << plan;
            EXPECT_TRUE(FullScans(m_db, sql).empty()) << plan;
        }
    }
}

// Every statement of both lists, with and without a keyword, from the top, the end or a bill,
// read the period's bills by their date index and no history table whole; without a keyword
// they sort nothing.
TEST_F(BillListPagingTest, PagesAndTotalsReadThePeriodByTheDateIndex) {
    for (const ListCalls& calls : Calls()) {
        for (const CString& key : {CString(), CString(u"苹果")}) {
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
                for (int skip : {0, 3}) {
                    anchor.before = before;
                    anchor.skip = skip;
                    ASSERT_FALSE(calls.rowsFrom(u"2024-01-01", u"2024-02-29", key, anchor, 2, error)
                                     .isNull());
                }
            }
            ASSERT_FALSE(
                calls.rowsFromEnd(u"2024-01-01", u"2024-02-29", key, 1, 2, error).isNull());
            ASSERT_EQ(7u, recorder.statements().size());
            for (const std::string& sql : recorder.statements()) {
                SCOPED_TRACE(sql);
                EXPECT_EQ(key.IsEmpty(), sql.find(" like ") == std::string::npos);
                EXPECT_EQ(key.IsEmpty(), sql.find(" join ") == std::string::npos);
                std::string plan;
                for (const std::string& line : PlanOf(m_db, sql)) {
                    plan += line + "\n";
                }
                EXPECT_NE(std::string::npos, plan.find(calls.dateIndex)) << plan;
                // Without a keyword the date index gives the list's order, ties of a date
                // included: nothing is sorted (with one, the bills that match are: the
                // keyword reads them all).
                if (key.IsEmpty()) {
                    EXPECT_EQ(std::string::npos, plan.find("TEMP B-TREE")) << plan;
                }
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
