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

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<CMSChart::DataPoint> FiveItems() {
    return {{u"电视机", 1200.5},
            {u"冰箱", 980.0},
            {u"洗衣机", 455.25},
            {u"空调", 2100.0},
            {u"微波炉", 76.0}};
}

class MSChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        m_chart = std::make_unique<CMSChart>();
        m_chart->resize(640, 400);
    }

    void Shoot(const char* name) {
        m_chart->show();
        QTest::qWait(20);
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
    ASSERT_EQ(chart->series().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(chart->series().first());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets().first()->count(), 5);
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
    EXPECT_EQ(pie->slices().at(0)->label(), QStringLiteral("电视机 1201"));
    EXPECT_EQ(pie->slices().at(4)->label(), QStringLiteral("微波炉 76"));
    EXPECT_DOUBLE_EQ(pie->slices().at(3)->value(), 2100.0);
    Shoot("chart_pie_five.png");
}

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
    EXPECT_EQ(m_chart->PointLabel(1), CString());
}

TEST_F(MSChartTest, RefreshRebuildsForANewTypeAndEmptyData) {
    m_chart->SetChartData(FiveItems());
    m_chart->SetChartType(CMSChart::ChartTypePie);
    m_chart->Refresh();
    m_chart->SetChartType(7); // unknown types draw bars
    EXPECT_EQ(m_chart->GetChartType(), CMSChart::ChartTypeBar);
    m_chart->SetChartData({});
    m_chart->Refresh();
    QChart* chart = m_chart->View()->chart();
    ASSERT_EQ(chart->series().size(), 1);
    EXPECT_NE(qobject_cast<QBarSeries*>(chart->series().first()), nullptr);
    EXPECT_EQ(m_chart->ShownPointCount(), 0);
    EXPECT_TRUE(LabelTexts().isEmpty());
    m_chart->show();
    QTest::qWait(10); // an empty chart lays out without a crash
}

} // namespace
