// The items page with its form band, and the report at both levels and as a chart, as the
// user sees them.

#include "IncExpTestSupport.h"

#include "MSChart.h"

#include <QScrollBar>

namespace {

class IncExpScreenshotTest : public IncExpTest {};

TEST_F(IncExpScreenshotTest, ItemsPageWithTheFormOpen) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1100, 700);
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    QTest::mouseClick(page->m_btnNew, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(page->m_editName->isVisible());
    // The form band lies above the grid, the filter list beside it.
    EXPECT_LE(page->m_btnSave->geometry().bottom(), page->m_pGrid->geometry().top());
    EXPECT_EQ(page->m_listType->geometry().right() + 1, page->m_pGrid->geometry().left());
    EXPECT_LE(page->m_pGrid->geometry().bottom(), page->height());
    // More items than rows shown: the grid scrolls, and the drawn bar gives way.
    ASSERT_GT(page->m_pGrid->GetMaxRows(), page->m_nVisibleRows);
    bool scrolls = false;
    for (QScrollBar* bar : page->m_pGrid->findChildren<QScrollBar*>()) {
        scrolls = scrolls || (bar->orientation() == Qt::Vertical && bar->isVisible());
    }
    EXPECT_TRUE(scrolls);
    EXPECT_FALSE(page->m_btnBar->isVisible());
    SaveShot(page, "incexp_items_form.png");
}

TEST_F(IncExpScreenshotTest, ReportSummaryDetailAndChart) {
    SetGrouping(true);
    ASSERT_TRUE(LogIn());
    PostMonth();
    m_dialog->resize(1100, 700);
    CIncExpReportDlg* page = OpenReport();
    ASSERT_NE(nullptr, page);
    QueryReport(page, MonthStart(), MonthEnd());
    // The filters sit in one row right of the title, none over another.
    EXPECT_LT(page->m_btnTitle->geometry().right(), page->m_editType->geometry().left());
    EXPECT_LE(page->m_editType->geometry().right(), page->m_btnType->geometry().left());
    EXPECT_LE(page->m_dtpTo->geometry().right(), page->m_btnQuery->geometry().left());
    EXPECT_LE(page->m_pGrid->geometry().bottom(), page->height());
    SaveShot(page, "incexp_report_summary.png");

    DrillDown(page, SummaryRow(page, u"房租"));
    page->m_editItem->setText(QString());
    QTest::mouseClick(page->m_btnQuery, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(2, page->m_nLevel);
    SaveShot(page, "incexp_report_detail.png");

    QTest::mouseClick(page->m_btnBack, Qt::LeftButton);
    ChooseType(page, u"支出");
    QTest::mouseClick(page->m_btnChartMode, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(page->m_chart->isVisible());
    SaveShot(page, "incexp_report_chart.png");
}

} // namespace
