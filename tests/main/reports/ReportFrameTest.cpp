// The frame's period rules for every report page, as tables: the statistics pages' bounds
// (the other bound moves) and the common bounds (the changed bound goes back), and the
// grid's visible-row rule.

#include "ReportFrame.h"

#include <gtest/gtest.h>

namespace {

CTime Day(int year, int month, int day) {
    return CTime(year, month, day, 0, 0, 0);
}

struct PeriodCase {
    const char* name;
    bool fromChanged;
    CTime from, to;
    CTime expectedFrom, expectedTo;
};

void CheckPeriods(const ReportDateRule& rule, const std::vector<PeriodCase>& cases) {
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTime from = c.from;
        CTime to = c.to;
        ClampReportPeriod(rule, c.fromChanged, from, to);
        EXPECT_EQ(ReportTimeText(c.expectedFrom).ToUtf8(), ReportTimeText(from).ToUtf8());
        EXPECT_EQ(ReportTimeText(c.expectedTo).ToUtf8(), ReportTimeText(to).ToUtf8());
    }
}

TEST(ReportFrameTest, StatisticsPagesClampTo2000And2099AndMoveTheOtherBound) {
    const CTime m1 = Day(2024, 3, 1);
    const CTime m31 = Day(2024, 3, 31);
    CheckPeriods(
        ReportDateRule::BillStatistics(),
        {
            {"inside", true, Day(2024, 3, 2), m31, Day(2024, 3, 2), m31},
            {"from in 1999", true, Day(1999, 6, 1), m31, Day(2000, 1, 1), m31},
            {"empty from", true, CTime(0), m31, Day(2000, 1, 1), m31},
            {"to in 2101", false, m1, Day(2101, 1, 1), m1, Day(2099, 12, 31)},
            {"to in 2100 stays", false, m1, Day(2100, 6, 1), m1, Day(2100, 6, 1)},
            {"from after to", true, Day(2024, 5, 1), m31, Day(2024, 5, 1), Day(2024, 5, 1)},
            {"to before from", false, m1, Day(2024, 2, 1), Day(2024, 2, 1), Day(2024, 2, 1)},
            // Past 2038 the times stay what they are.
            {"2050", false, m1, Day(2050, 7, 9), m1, Day(2050, 7, 9)},
        });
}

TEST(ReportFrameTest, CommonPagesClampTo1999AndSendTheChangedBoundBack) {
    const CTime m1 = Day(2024, 3, 1);
    const CTime m31 = Day(2024, 3, 31);
    CheckPeriods(ReportDateRule::Common(),
                 {
                     {"from in 1998", true, Day(1998, 6, 1), m31, Day(1999, 12, 31), m31},
                     {"from after to", true, Day(2024, 5, 1), m31, m31, m31},
                     {"to before from", false, m1, Day(2024, 2, 1), m1, m1},
                     {"to in 2101 stays", false, m1, Day(2101, 1, 1), m1, Day(2101, 1, 1)},
                 });
    // An empty time becomes now.
    CTime from = CTime(0);
    CTime to = Day(2999, 1, 1);
    ClampReportPeriod(ReportDateRule::Common(), true, from, to);
    EXPECT_EQ(ReportTimeText(CTime::GetCurrentTime()).ToUtf8(), ReportTimeText(from).ToUtf8());
}

TEST(ReportFrameTest, TextsBecomeTimesWithout2038Limit) {
    EXPECT_EQ("2099-12-31", ReportTimeText(ReportTimeFromText(u"2099-12-31")).ToUtf8());
    EXPECT_EQ("2050-01-02", ReportTimeText(ReportTimeFromText(u"2050-01-02")).ToUtf8());
    EXPECT_EQ("", ReportTimeText(CTime(-1)).ToUtf8());
}

TEST(ReportFrameTest, VisibleRowsNeverFewerThanTheMinimum) {
    struct Case {
        int room, minRows, gridRows, expected;
    };
    for (const Case& c : std::vector<Case>{
             {0, 16, 16, 16},       // a very low window keeps 16 rows
             {23 * 20, 16, 16, 21}, // room for 20 and one
             {23 * 20, 16, 30, 22}, // more rows than shown: one more
             {23 * 10, 16, 30, 16}, // at the minimum: no more
         }) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(c.expected, ReportVisibleRows(c.room, c.minRows, c.gridRows));
    }
}

} // namespace
