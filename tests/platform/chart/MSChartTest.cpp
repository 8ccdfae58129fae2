// The chart control offscreen: the bars and slices built from the rows, the point labels
// in the money decimals, the texts, a rebuild after a type change, and pictures of both
// kinds.

#include "MSChart.h"
#include "QtTestApplication.h"
#include "QtText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Drives CMSChart with small row sets and reads the outcome back from the Qt Charts objects under
// its view, from its own axis and label getters, and from grabbed pictures. A test sets rows,
// decimals and type first and then calls Refresh, after which the series and axes are inspected.
// Label rectangles are read after the widget has been shown and the event loop has run. These five
// rows are the common input; their order matters, because bars, slices and labels are checked by
// position.
std::vector<CMSChart::DataPoint> FiveItems() {
    return {{u"电视机", 1200.5},
            {u"冰箱", 980.0},
            {u"洗衣机", 455.25},
            {u"空调", 2100.0},
            {u"微波炉", 76.0}};
}

class MSChartTest : public ::testing::Test {
protected:
    // The application object must exist before any QWidget is built. The chart is therefore
    // created here and held by pointer, as a plain member would be constructed before SetUp runs.
    void SetUp() override {
        EnsureTestApplication();
        m_chart = std::make_unique<CMSChart>();
        m_chart->resize(640, 400);
    }

    // Saves a picture and makes a rough check of its brightness on every second pixel in both
    // directions. At 640 by 400 that is 320 * 200 = 64000 samples, so fewer than 6400 may be dark
    // and fewer than 62720 nearly white. A failed save ends this method but not the calling test.
    void Shoot(const char* name) {
        m_chart->show();
        QTest::qWait(20);
        // QImage::save does not create missing directories.
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = m_chart->grab().toImage();
        ASSERT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
        int dark = 0;
        int white = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                const int gray = qGray(shot.pixel(x, y));
                dark += gray < 0x30 ? 1 : 0;
                white += gray > 0xF0 ? 1 : 0;
            }
        }
        const int samples = (shot.width() / 2) * (shot.height() / 2);
        EXPECT_LT(dark, samples / 10) << name;        // never a black block
        EXPECT_LT(white, samples * 98 / 100) << name; // something was drawn
    }

    // Collects the plain text items that are direct children of the chart, in the order childItems
    // gives them; callers compare that with the row order. QGraphicsItem is no QObject, so
    // qobject_cast cannot be used here.
    QStringList LabelTexts() const {
        QStringList texts;
        for (QGraphicsItem* item : m_chart->View()->chart()->childItems()) {
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                texts << text->text();
            }
        }
        return texts;
    }

    std::unique_ptr<CMSChart> m_chart;
};

TEST_F(MSChartTest, BarChartHasOneBarPerRowWithLabelsInTheMoneyDecimals) {
    m_chart->SetChartData(FiveItems());
    m_chart->SetLabelDecimals(2);
    m_chart->SetTitleText(u"销售排行");
    m_chart->SetCategoryAxisTitle(u"货品");
    m_chart->SetFootnoteText(u"单位：元");
    m_chart->SetChartType(CMSChart::ChartTypeBar);
    m_chart->Refresh();

    QChart* chart = m_chart->View()->chart();
    // The count is asserted first because first() must not be called on an empty list.
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart->series().first());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets().first()->count(), 5);
    // Index 2 is the third row, 洗衣机, which shows that values keep their places.
    EXPECT_DOUBLE_EQ(bars->barSets().first()->at(2), 455.25);
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), (QStringList{QStringLiteral("电视机"), QStringLiteral("冰箱"),
                                               QStringLiteral("洗衣机"), QStringLiteral("空调"),
                                               QStringLiteral("微波炉")}));
    EXPECT_EQ(axis->titleText(), QStringLiteral("货品"));
    EXPECT_EQ(chart->title(), QStringLiteral("销售排行"));
    EXPECT_EQ(LabelTexts(), (QStringList{QStringLiteral("1200.50"), QStringLiteral("980.00"),
                                         QStringLiteral("455.25"), QStringLiteral("2100.00"),
                                         QStringLiteral("76.00")}));
    EXPECT_EQ(m_chart->ShownPointCount(), 5);
    Shoot("chart_bar_five.png");
}

TEST_F(MSChartTest, PieChartHasOneSlicePerRowLabelledWithNameAndValue) {
    m_chart->SetChartData(FiveItems());
    m_chart->SetLabelDecimals(0);
    m_chart->SetChartType(CMSChart::ChartTypePie);
    m_chart->Refresh();

    QChart* chart = m_chart->View()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(chart->series().first());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 5);
    // 1200.5 without decimals becomes 1201: a half goes up, where rounding to even would give
    // 1200.
    EXPECT_EQ(pie->slices().at(0)->label(), QStringLiteral("电视机 1201"));
    EXPECT_EQ(pie->slices().at(4)->label(), QStringLiteral("微波炉 76"));
    EXPECT_DOUBLE_EQ(pie->slices().at(3)->value(), 2100.0);
    Shoot("chart_pie_five.png");
}

// Format and label are asked for without a Refresh, so both must follow SetLabelDecimals at once.
// 12.5 with 0 decimals gives 13, again a half rounded up.
TEST_F(MSChartTest, LabelFormatFollowsTheDecimals) {
    const struct {
        int decimals;
        const char16_t* format;
        const char16_t* label; // of 12.5
    } cases[] = {{0, u"0", u"13"}, {2, u"0.00", u"12.50"}, {4, u"0.0000", u"12.5000"}};
    m_chart->SetChartData({{u"甲", 12.5}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decimals);
        m_chart->SetLabelDecimals(c.decimals);
        EXPECT_EQ(m_chart->GetLabelFormat(), CString(c.format));
        EXPECT_EQ(m_chart->PointLabel(0), CString(c.label));
    }
    // With one row, index 1 is just past the end and yields an empty text.
    EXPECT_EQ(m_chart->PointLabel(1), CString());
}

TEST_F(MSChartTest, RefreshRebuildsForANewTypeAndEmptyData) {
    m_chart->SetChartData(FiveItems());
    m_chart->SetChartType(CMSChart::ChartTypePie);
    m_chart->Refresh();
    m_chart->SetChartType(7); // unknown types draw bars
    // The fallback to bars is visible before the next Refresh.
    EXPECT_EQ(m_chart->GetChartType(), CMSChart::ChartTypeBar);
    m_chart->SetChartData({});
    m_chart->Refresh();
    QChart* chart = m_chart->View()->chart();
    // Empty data still leaves one bar series in place of the earlier pie, only without points or
    // labels.
    ASSERT_EQ(chart->series().size(), 1);
    EXPECT_NE(qobject_cast<QBarSeries*>(chart->series().first()), nullptr);
    EXPECT_EQ(m_chart->ShownPointCount(), 0);
    EXPECT_TRUE(LabelTexts().isEmpty());
    m_chart->show();
    QTest::qWait(10); // an empty chart lays out without a crash
}

// A step of 1, 2 or 5 times a power of ten.
bool IsRoundStep(double step) {
    // Written as a negation so that NaN is refused along with zero and negative steps, before the
    // logarithm is taken.
    if (!(step > 0)) {
        return false;
    }
    // Finds the decade of the step: 0.2 has magnitude 0.1 and factor 2. The small addition keeps a
    // power of ten in its own decade when log10 lands a hair below the whole number; otherwise the
    // factor would be 10 and a good step would be refused.
    const double magnitude = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double factor = step / magnitude;
    return std::fabs(factor - 1) < 1e-9 || std::fabs(factor - 2) < 1e-9 ||
           std::fabs(factor - 5) < 1e-9;
}

// No two rectangles of the list meet.
void ExpectDisjoint(const std::vector<QRectF>& rects) {
    // Starting j after i takes each pair once and never a rectangle with itself. Rectangles that
    // only share an edge pass, since intersects needs a common area. An empty list passes too, so
    // callers check the count themselves.
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(rects[i].intersects(rects[j]))
                << "labels " << i << " and " << j << " overlap";
        }
    }
}

TEST(MSChartAxisStepTest, StepsAreRoundAndCutTheSpanIntoFewIntervals) {
    // The step is the span divided by the intervals, raised to the next round value: 302.4 / 6 =
    // 50.4 is just over 50 and gives 100, while 12000 / 6 = 2000 is already round and stays. A
    // span of zero or less gives 1.
    const struct {
        double span;
        int intervals;
        double step;
    } cases[] = {{302.4, 6, 100.0}, {252.0, 5, 100.0}, {1.0, 5, 0.2}, {0.3, 3, 0.1},
                 {95.0, 10, 10.0},  {12000, 6, 2000},  {7.0, 6, 2.0}, {0.0, 6, 1.0},
                 {-5.0, 6, 1.0},    {1e9, 4, 5e8},     {4.9, 1, 5.0}, {51.0, 1, 100.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        const double step = CMSChart::RoundAxisStep(c.span, c.intervals);
        EXPECT_DOUBLE_EQ(step, c.step);
        EXPECT_TRUE(IsRoundStep(step));
    }
}

TEST_F(MSChartTest, BarAxisRunsInRoundStepsOverTheLargestValue) {
    const struct {
        const char* name;
        std::vector<CMSChart::DataPoint> rows;
    } cases[] = {
        {"the reported chart", {{u"甲", 252.0}, {u"乙", 126.0}, {u"丙", 50.4}}},
        {"five items", FiveItems()},
        {"small values", {{u"甲", 0.37}, {u"乙", 0.05}}},
        {"a loss", {{u"甲", 830.0}, {u"乙", -215.5}}},
        {"one value", {{u"甲", 1.0}}},
        {"all zero", {{u"甲", 0.0}, {u"乙", 0.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_chart->SetChartData(c.rows);
        m_chart->SetChartType(CMSChart::ChartTypeBar);
        m_chart->Refresh();
        const double step = m_chart->AxisStep();
        EXPECT_TRUE(IsRoundStep(step)) << step;
        // Both extremes start at 0, so the axis has to include zero even when the rows all lie on
        // one side of it. For the loss case they become 830 and -215.5.
        double high = 0;
        double low = 0;
        for (const auto& row : c.rows) {
            high = std::max(high, row.value);
            low = std::min(low, row.value);
        }
        EXPECT_GE(m_chart->AxisMax(), high);
        EXPECT_LE(m_chart->AxisMin(), low);
        // The ends lie on the steps, and a handful of them fill the axis.
        EXPECT_NEAR(std::remainder(m_chart->AxisMax(), step), 0.0, step * 1e-9);
        // remainder measures the distance to the nearest multiple, so an end slightly below a step
        // counts as close; fmod would return almost a whole step there.
        EXPECT_NEAR(std::remainder(m_chart->AxisMin(), step), 0.0, step * 1e-9);
        const double intervals = (m_chart->AxisMax() - m_chart->AxisMin()) / step;
        EXPECT_LE(intervals, 10.0);
        // At least one interval is required even when the rows are all zero, so the axis may not
        // collapse to a point.
        EXPECT_GE(intervals, 1.0);
        auto* axis =
            qobject_cast<QValueAxis*>(m_chart->View()->chart()->axes(Qt::Vertical).first());
        ASSERT_NE(axis, nullptr);
        EXPECT_DOUBLE_EQ(axis->tickInterval(), step);
        // QValueAxis uses tickInterval only with dynamic ticks; with fixed ticks the interval
        // checked above would have no effect.
        EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
    }
    // The loop ended on the all-zero rows, so the first case is loaded again for the picture. The
    // type is still bar.
    m_chart->SetChartData(cases[0].rows);
    m_chart->Refresh();
    Shoot("chart_bar_axis.png");
}

TEST_F(MSChartTest, PieLabelsOfSmallNeighbouringSlicesStayApart) {
    const struct {
        const char* name;
        std::vector<CMSChart::DataPoint> rows;
        QSize size;
    } cases[] = {
        {"small neighbours",
         {{u"电视机", 9000.0},
          {u"冰箱", 12.0},
          {u"洗衣机", 9.5},
          {u"空调", 8.0},
          {u"微波炉", 7.0},
          {u"电饭煲", 5.0},
          {u"吸尘器", 3.0}},
         QSize(640, 400)},
        {"ten even slices",
         {{u"一", 1},
          {u"二", 1},
          {u"三", 1},
          {u"四", 1},
          {u"五", 1},
          {u"六", 1},
          {u"七", 1},
          {u"八", 1},
          {u"九", 1},
          {u"十", 1}},
         QSize(640, 400)},
        {"empty and negative slices",
         {{u"甲", 100.0}, {u"乙", 0.0}, {u"丙", -3.0}, {u"丁", 0.0}},
         QSize(500, 320)},
        {"top twenty, small window",
         [] {
             std::vector<CMSChart::DataPoint> rows;
             for (int i = 0; i < 20; ++i) {
                 // One slice of 5000 against nineteen running from 19 down to 1, which crowds the
                 // small slices into a narrow angle.
                 rows.push_back(
                     {CStringOf(QStringLiteral("货品%1").arg(i + 1)), i == 0 ? 5000.0 : 20.0 - i});
             }
             return rows;
         }(),
         QSize(700, 480)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_chart->resize(c.size);
        m_chart->SetChartData(c.rows);
        m_chart->SetLabelDecimals(2);
        m_chart->SetChartType(CMSChart::ChartTypePie);
        m_chart->Refresh();
        m_chart->show();
        QTest::qWait(20);
        const std::vector<QRectF> rects = m_chart->ShownLabelRects();
        // A label is expected for each row, including those with zero or negative values. The
        // count also keeps the overlap check from passing on too few rectangles.
        EXPECT_EQ(rects.size(), c.rows.size());
        ExpectDisjoint(rects);
        const QRectF bounds = m_chart->View()->chart()->rect();
        for (const QRectF& rect : rects) {
            EXPECT_TRUE(bounds.contains(rect)) << rect.x() << "," << rect.y();
        }
    }
    // Pictures the last case, the twenty rows at 700 by 480.
    Shoot("chart_pie_small_slices.png");
}

TEST_F(MSChartTest, BarLabelsAreShownRects) {
    m_chart->SetChartData(FiveItems());
    m_chart->SetChartType(CMSChart::ChartTypeBar);
    m_chart->Refresh();
    m_chart->show();
    QTest::qWait(20);
    const std::vector<QRectF> rects = m_chart->ShownLabelRects();
    // Has to hold before the overlap check, which would accept an empty list.
    ASSERT_EQ(rects.size(), 5u);
    ExpectDisjoint(rects);
}

} // namespace
