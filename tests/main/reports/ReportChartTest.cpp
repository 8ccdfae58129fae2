// The chart of the list and chart pages fed as the pages feed it: the (label, value text)
// pairs of a chart query, five items, as a bar and as a pie chart, with the money
// decimals of the account set in the point labels; pictures of both.

#include "ReportsTestSupport.h"

#include "MSChart.h"
#include "ReportFrame.h"

#include <QTest>

namespace {

class ReportChartTest : public ReportsTest {};

TEST_F(ReportChartTest, BarAndPieChartsOfFiveItems) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    // As a ranking query fills them: bracketed, cut names and "%.08lf" values; the rows
    // after the ranking stay empty and draw nothing.
    CString pairs[7][2] = {{u"[张三]", u"2100.00000000"},
                           {u"[李四商行]", u"1200.50000000"},
                           {u"[王五]", u"980.00000000"},
                           {u"[好运来百货...]", u"455.25000000"},
                           {u"[赵六]", u"76.00000000"},
                           {u"", u""},
                           {u"", u""}};
    QWidget host(m_dialog.get());
    host.setGeometry(0, 0, 720, 420);
    host.setStyleSheet(QStringLiteral("background: white;"));
    auto* chart = new CMSChart(&host);
    chart->setGeometry(10, 10, 700, 400);
    chart->SetTitleText(u"应收欠款前5名");
    chart->SetCategoryAxisTitle(u"客户");
    chart->SetFootnoteText(u"单位：元");
    host.show();

    struct Case {
        const char* name;
        int type;
        int decimals;
        const char* firstLabel;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"bar", CMSChart::ChartTypeBar, 2, "2100.00", "report_chart_bar.png"},
        {"pie", CMSChart::ChartTypePie, 3, "2100.000", "report_chart_pie.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->m_nMoneyDecimal = c.decimals;
        ShowReportChart(chart, pairs, 7, c.type, m_dialog->m_nMoneyDecimal);
        EXPECT_TRUE(chart->isVisible());
        EXPECT_EQ(c.type, chart->GetChartType());
        EXPECT_EQ(5, chart->ShownPointCount());
        ASSERT_EQ(5u, chart->GetChartData().size());
        EXPECT_EQ("[好运来百货...]", Text(chart->GetChartData()[3].label));
        EXPECT_DOUBLE_EQ(455.25, chart->GetChartData()[3].value);
        EXPECT_EQ(c.firstLabel, Text(chart->PointLabel(0)));
        QTest::qWait(20);
        SaveShot(&host, c.file);
    }
}

} // namespace
