// The chart pairs of the receivables and payables views: the list's partners with a positive
// closing balance, largest first.

#include "RecPayBillsFixture.h"

#include <algorithm>

namespace {

// Checks that the receivables and payables charts write label and amount pairs that agree with the
// partner lists for the same period and filter. SetUp posts bills that leave positive, zero and
// negative balances. Chart marks all pairs, calls the read and returns the result as text lines;
// Untouched pads an expected list with the same mark, so one comparison covers both the pairs
// filled and those left alone. One test uses fixed amounts, one recomputes them from the lists,
// and one breaks the database.
constexpr int kPairs = 10;

class RecPayChartTest : public RecPayBillsFixture {
protected:
    void SetUp() override {
        RecPayBillsFixture::SetUp();
        const char16_t* const names[] = {u"甲", u"乙", u"丙", u"丁",
                                         u"戊", u"己", u"庚", u"一二三四五六七八"};
        // Partners K01 to K08 are entered smallest balance first, from 15 - 5 = 10 up to 85 - 5 =
        // 80, so the chart cannot pass by keeping the order of entry.
        for (int i = 0; i < 8; ++i) {
            CString code;
            code.Format(u"K%02d", i + 1);
            Partner(names[i], code, 1);
            // Closing balances 10, 20, ... 80: opening debt, less a receipt in the period.
            SaleOf(u"XS" + code, names[i], u"2024-01-10", 10.0 * (i + 1) + 5, 0);
            Receipt(names[i], u"2024-02-10", u"SK" + code, 5);
        }
        Partner(u"退货客户", u"K09", 1);
        // Bill type 2 is a return; it leaves this customer at -5.
        SaleOf(u"XSK09", u"退货客户", u"2024-02-12", -5, 0, u"2");
        Partner(u"还清客户", u"K10", 1);
        SaleOf(u"XSK10", u"还清客户", u"2024-01-12", 40, 0);
        // 40 owed less 40 received closes at exactly 0, the edge of the positive test.
        Receipt(u"还清客户", u"2024-02-12", u"SKK10", 40);
        // A sale to a supplier lowers what is owed to it; it is no receivable.
        Partner(u"供货商", u"S01", 2);
        Partner(u"供货商二", u"S02", 2);
        PurchaseOf(u"JH1", u"供货商", u"2024-01-15", 300, 0);
        // 300 owed less 500 sold gives -200, so this supplier is missing from the payables chart
        // too.
        SaleOf(u"XS1", u"供货商", u"2024-02-15", 500, 0);
        PurchaseOf(u"JH2", u"供货商二", u"2024-02-15", 90, 0);
        Payment(u"供货商二", u"2024-02-16", u"FK1", 30);
    }
    // The pairs written, "label|value"; "-" for a pair left untouched.
    Lines Chart(bool receivable, int top, const CString& key, int& result, CString& error) {
        CString pairs[kPairs][2];
        for (auto& pair : pairs) {
            pair[0] = u"-";
        }
        // The key goes in twice, for the code and for the name, so a partner can match through
        // either.
        result = receivable ? m_recPay.GetRecChartData(m_db, top, u"2024-02-01", u"2024-02-29", key,
                                                       key, pairs, error)
                            : m_recPay.GetPayChartData(m_db, top, u"2024-02-01", u"2024-02-29", key,
                                                       key, pairs, error);
        Lines lines;
        for (const auto& pair : pairs) {
            lines.push_back(pair[0] == u"-" ? "-" : (pair[0] + u"|" + pair[1]).ToUtf8());
        }
        return lines;
    }
    static Lines Untouched(Lines lines) {
        lines.resize(kPairs, "-");
        return lines;
    }
};

TEST_F(RecPayChartTest, LargestPositiveBalancesFirstUnderTheListsFilter) {
    struct Case {
        const char* label;
        bool receivable;
        int top;
        const char16_t* key;
        Lines pairs;
    };
    // Eight balances are positive, so a top of 10 leaves the last two pairs untouched, and a top
    // of 0 leaves all ten while the call still returns 0. The key k03 finds code K03, so case does
    // not matter.
    const std::vector<Case> cases = {
        {"top five of eight, a long name cut to six characters",
         true,
         5,
         u"",
         {"[一二三四五六...]|80.00000000", "[庚]|70.00000000", "[己]|60.00000000",
          "[戊]|50.00000000", "[丁]|40.00000000"}},
        {"more places than partners; no zero, negative or supplier balance",
         true,
         kPairs,
         u"",
         {"[一二三四五六...]|80.00000000", "[庚]|70.00000000", "[己]|60.00000000",
          "[戊]|50.00000000", "[丁]|40.00000000", "[丙]|30.00000000", "[乙]|20.00000000",
          "[甲]|10.00000000"}},
        {"code key", true, kPairs, u"k03", {"[丙]|30.00000000"}},
        {"name key", true, kPairs, u"一二三", {"[一二三四五六...]|80.00000000"}},
        {"no place asked for", true, 0, u"", {}},
        {"suppliers, the counter sale included", false, kPairs, u"", {"[供货商二]|60.00000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int result = -9;
        CString error;
        EXPECT_EQ(Untouched(c.pairs), Chart(c.receivable, c.top, c.key, result, error));
        EXPECT_EQ(0, result);
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
    }
}

// K0 reaches the codes K01 to K09 but not K10, and 供 finds suppliers only, so some rounds expect
// an empty chart. At most eight balances are positive, so the ten places cut nothing off.
TEST_F(RecPayChartTest, ChartHoldsTheListsPositiveClosingBalances) {
    for (const char16_t* key : {u"", u"K0", u"甲", u"供"}) {
        for (const bool receivable : {true, false}) {
            SCOPED_TRACE(CString(key).ToUtf8() + (receivable ? " receivable" : " payable"));
            long count = 0;
            CString error;
            CppSQLite3Query list = receivable
                                       ? m_recPay.GetRecLists(m_db, u"2024-02-01", u"2024-02-29",
                                                              key, key, count, error)
                                       : m_recPay.GetPayLists(m_db, u"2024-02-01", u"2024-02-29",
                                                              key, key, count, error);
            // The closing balances of the list that are positive, largest first.
            std::vector<double> positive;
            for (; !list.eof(); list.nextRow()) {
                // Opening plus increase less settled: K01 gives 15 + 0 - 5 = 10, and 供货商二 gives 0
                // + 90 - 30 = 60.
                const double closing = list.getFloatField(u"InitAmount") +
                                       list.getFloatField(u"AddAmount") -
                                       list.getFloatField(u"GetAmount");
                if (closing > 0) {
                    positive.push_back(closing);
                }
            }
            std::sort(positive.rbegin(), positive.rend());
            Lines expected;
            for (const double closing : positive) {
                expected.push_back(AmountText(closing).ToUtf8());
            }
            int result = -9;
            Lines found;
            for (const std::string& pair : Chart(receivable, kPairs, key, result, error)) {
                if (pair != "-") {
                    // The chart puts labels in brackets and shortens long ones, so only the text
                    // after the bar is compared with the list.
                    found.push_back(pair.substr(pair.find('|') + 1));
                }
            }
            ASSERT_EQ(0, result);
            EXPECT_EQ(expected, found);
        }
    }
}

TEST_F(RecPayChartTest, DatabaseErrorGivesMinusOneAndLeavesThePairs) {
    m_db.execDML(u"drop table Companies");
    for (const bool receivable : {true, false}) {
        SCOPED_TRACE(receivable ? "receivable" : "payable");
        int result = 0;
        CString error;
        EXPECT_EQ(Untouched({}), Chart(receivable, kPairs, u"", result, error));
        EXPECT_EQ(-1, result);
        // Find gives -1 when the text is absent, so this asks that the error names the dropped
        // table.
        EXPECT_NE(-1, error.Find(u"Companies")) << error.ToUtf8();
    }
}

} // namespace
