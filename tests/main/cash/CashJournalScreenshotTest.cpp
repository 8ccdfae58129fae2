// The page as the user sees it: the journal with a few rows and the income pane open.

#include "CashTestSupport.h"

#include "MSChart.h"

namespace {

class CashJournalScreenshotTest : public CashJournalTest {};

TEST_F(CashJournalScreenshotTest, JournalWithTheIncomePaneOpen) {
    ASSERT_TRUE(LogIn());
    const QDate day = Today();
    PostEntry(u"收入", DateText(day), u"利息收入", 120.5, u"现金", u"SZDSHOT1");
    PostEntry(u"支出", DateText(day), u"房租", 1500, u"现金", u"SZDSHOT2");
    m_dialog->resize(1100, 700);
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day.addDays(-day.day() + 1), day);
    QTest::mouseClick(page->m_btnIncome, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(1, page->m_nEntryMode);
    EXPECT_TRUE(page->m_editAmount->isVisible());
    EXPECT_TRUE(page->m_btnSave->isVisible());
    EXPECT_FALSE(page->m_editFromAccount->isVisible());
    // Pane and grid do not overlap; the grid ends above the bottom band.
    EXPECT_LE(page->m_btnSave->geometry().bottom(), page->m_pGrid->geometry().top());
    EXPECT_LE(page->m_pGrid->geometry().bottom(), page->height() - 47);
    SaveShot(page, "cash_journal_income_pane.png");

    QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    QTest::mouseClick(page->m_btnTransfer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(page->m_editFromAccount->isVisible());
    EXPECT_FALSE(page->m_editItem->isVisible());
    SaveShot(page, "cash_journal_transfer_pane.png");

    // The chart view of the period's expenses.
    QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    QTest::mouseClick(page->m_btnChartMode, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(page->m_chart->isVisible());
    SaveShot(page, "cash_journal_chart.png");
}

} // namespace
