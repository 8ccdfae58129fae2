// The journal page: the opening row, running balance and totals, the period, the drawn bar,
// the rights, the keys.

#include "CashTestSupport.h"

#include "SkinBitmapButton.h"
#include "SkinLabel.h"

#include <QKeyEvent>

namespace {

// Posts known entries, runs the page's query and reads the result back from grid cells, column
// widths and widget states. The tests share one grid layout: totals in row 1, the opening balance
// in row 2, entries from row 3 on, and row numbers in column 0. Entries posted straight to the
// database show up only after the query has run again. Several tests use a day after today, so
// that only their own postings fall into the period.
class CashJournalPageTest : public CashJournalTest {};

// An account opened with 100, then a sale collected for 50 and an expense of 30 on the
// day after: the journal of that day.
TEST_F(CashJournalPageTest, OpeningRowRunningBalanceAndTotals) {
    ASSERT_TRUE(LogIn());
    CppSQLite3DB& db = Db();
    AddAccount(db, u"工行", u"100");
    // The account is opened before this day, so its 100 belongs to the opening row and not to the
    // entries of the period.
    const QDate day = Today().addDays(1);
    BillInput sale;
    sale.code = u"XSDT0001";
    sale.date = DateText(day);
    sale.partner = u"张三";
    sale.account = u"工行";
    sale.paid = u"50";
    sale.lines = {{u"", u"钢笔", u"个", 50, 1, u"个"}};
    Sale(db, sale);
    PostEntry(u"支出", DateText(day), u"房租", 30, u"工行", u"SZD0001");

    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day, day, u"工行");
    EXPECT_EQ(CString(u"期初结存"), Cell(page, CCashJournalDlg::ColDesp, 2));
    EXPECT_EQ(CString(u"100.00"), Cell(page, CCashJournalDlg::ColBalance, 2));
    EXPECT_EQ(CString(u"50.00"), Cell(page, CCashJournalDlg::ColIn, 3));
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColOut, 3)) << "the zero side stays empty";
    // The balance runs from row to row: 100 opening + 50 in = 150 here, then 150 - 30 = 120 in the
    // next row.
    EXPECT_EQ(CString(u"150.00"), Cell(page, CCashJournalDlg::ColBalance, 3));
    EXPECT_EQ(CString(u"销售收入"), Cell(page, CCashJournalDlg::ColItem, 3));
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColIn, 4));
    EXPECT_EQ(CString(u"30.00"), Cell(page, CCashJournalDlg::ColOut, 4));
    EXPECT_EQ(CString(u"120.00"), Cell(page, CCashJournalDlg::ColBalance, 4));
    EXPECT_EQ(CString(u"50.00"), Cell(page, CCashJournalDlg::ColIn, 1));
    EXPECT_EQ(CString(u"30.00"), Cell(page, CCashJournalDlg::ColOut, 1));
    // In the totals row the balance is the closing one, 120, and not the sum of the column, which
    // would be 370.
    EXPECT_EQ(CString(u"120.00"), Cell(page, CCashJournalDlg::ColBalance, 1));
    EXPECT_EQ(CString(u"合计"), Cell(page, 0, 1));
    // Column 0 shows the grid row less one: row 2 reads 1 and row 4 reads 3. Row 1 carries the
    // word for the total instead.
    EXPECT_EQ(CString(u"1"), Cell(page, 0, 2)) << "the opening row is numbered 1";
    EXPECT_EQ(CString(u"3"), Cell(page, 0, 4));
    // What the user sees: two decimals and the currency sign.
    EXPECT_EQ(QStringLiteral("\uFFE5150.00"),
              page->m_pGrid->GetDisplayText(CCashJournalDlg::ColBalance, 3));
    EXPECT_EQ(CString(u"工行"), page->m_strLastAccount);
}

TEST_F(CashJournalPageTest, EmptyPeriodShowsTheOpeningBalanceAndNumberedRows) {
    ASSERT_TRUE(LogIn());
    AddAccount(Db(), u"工行", u"100");
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    const QDate day = Today().addDays(3);
    Query(page, day, day, u"工行");
    EXPECT_EQ(CString(u"100.00"), Cell(page, CCashJournalDlg::ColBalance, 2));
    // The totals show an explicit 0.00, unlike entry rows, where a zero side is left blank.
    EXPECT_EQ(CString(u"0.00"), Cell(page, CCashJournalDlg::ColIn, 1));
    EXPECT_EQ(CString(u"0.00"), Cell(page, CCashJournalDlg::ColOut, 1));
    EXPECT_EQ(CString(u"100.00"), Cell(page, CCashJournalDlg::ColBalance, 1));
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColCode, 3));
    const int last = page->m_pGrid->GetMaxRows();
    EXPECT_GE(last, 8);
    CString number;
    // Filler rows continue the same numbering, so a grid of 8 rows ends with the number 7.
    number.Format(u"%d", last - 1);
    EXPECT_EQ(number, Cell(page, 0, last)) << "numbered empty rows down to the bottom";
}

TEST_F(CashJournalPageTest, SameDayIncomeBeforeExpenseAndTransferInBothJournals) {
    ASSERT_TRUE(LogIn());
    AddAccount(Db(), u"工行", u"0");
    const QDate day = Today().addDays(1);
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    // One entry number for both rows: the expense is written first.
    PostEntry(u"支出", DateText(day), u"房租", 10, u"现金", u"SZDSAME");
    // Date and number are equal for both rows, so only the kind of entry can decide their order.
    // The income has to come first although it was written second.
    PostEntry(u"收入", DateText(day), u"利息收入", 20, u"现金", u"SZDSAME");
    Query(page, day, day);
    EXPECT_EQ(CString(u"20.00"), Cell(page, CCashJournalDlg::ColIn, 3));
    EXPECT_EQ(CString(u"10.00"), Cell(page, CCashJournalDlg::ColOut, 4));

    // A transfer of 200 from 现金 to 工行 through the pane.
    QTest::mouseClick(page->m_btnTransfer, Qt::LeftButton);
    // The pane's date has to be moved to the day queried; a transfer dated otherwise would fall
    // outside the period and miss both journals.
    page->m_dtpEntry->setDate(day);
    page->m_editFromAccount->setText(QStringLiteral("现金"));
    page->m_editToAccount->setText(QStringLiteral("工行"));
    page->m_editTransferAmount->setText(QStringLiteral("200"));
    QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
    Query(page, day, day);
    EXPECT_EQ(CString(u"资金转账转出"), Cell(page, CCashJournalDlg::ColItem, 5));
    EXPECT_EQ(CString(u"200.00"), Cell(page, CCashJournalDlg::ColOut, 5));
    // An empty row 6 shows that this journal holds only the outgoing half; the incoming half
    // appears in the other account's journal below.
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColCode, 6));
    Query(page, day, day, u"工行");
    EXPECT_EQ(CString(u"资金转账转入"), Cell(page, CCashJournalDlg::ColItem, 3));
    EXPECT_EQ(CString(u"200.00"), Cell(page, CCashJournalDlg::ColIn, 3));
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColCode, 4));
}

TEST_F(CashJournalPageTest, DateClampsOfThePeriod) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(CString(u"本月"), page->m_editPeriod->GetWindowText());
    EXPECT_EQ(QDate(Today().year(), Today().month(), 1), page->m_dtpFrom->date());

    // Dates before the lower limit are raised to 31 December 1999. Setting a date by hand also
    // changes the period name from this month to user-defined.
    page->m_dtpFrom->setDate(QDate(1995, 3, 1));
    EXPECT_EQ(QDate(1999, 12, 31), page->m_dtpFrom->date());
    EXPECT_EQ(CString(u"自定义"), page->m_editPeriod->GetWindowText());

    // A reversed period closes to one day, from either side.
    page->m_dtpFrom->setDate(QDate(2024, 5, 10));
    // The date changed last is the one that gives way: an end of 1 May is pulled up to the start,
    // 10 May. Below, a start of 1 June is pulled back to the end, 20 May.
    page->m_dtpTo->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(QDate(2024, 5, 10), page->m_dtpTo->date());
    page->m_dtpTo->setDate(QDate(2024, 5, 20));
    page->m_dtpFrom->setDate(QDate(2024, 6, 1));
    EXPECT_EQ(QDate(2024, 5, 20), page->m_dtpFrom->date());
    EXPECT_EQ(CString(u"自定义"), page->m_strPeriod);
}

TEST_F(CashJournalPageTest, DrawnBarOnlyWhileAllRowsFit) {
    ASSERT_TRUE(LogIn());
    const QDate day = Today().addDays(1);
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    Query(page, day, day);
    EXPECT_TRUE(page->m_btnBar->isVisible()) << "few rows: the bar is drawn";
    for (int i = 0; i < 40; ++i) {
        CString code;
        // Each posting gets its own number, SZDBAR00 to SZDBAR39.
        code.Format(u"SZDBAR%02d", i);
        PostEntry(u"支出", DateText(day), u"房租", 1, u"现金", code);
    }
    Query(page, day, day);
    EXPECT_GT(page->m_pGrid->GetMaxRows(), page->m_nVisibleRows);
    EXPECT_FALSE(page->m_btnBar->isVisible()) << "the grid scrolls: no bar";
    // The 40 entries plus the totals and opening rows make 42. Once the entries overflow the view,
    // no filler rows are added.
    EXPECT_EQ(42, page->m_pGrid->GetMaxRows());
}

// Buttons and action columns by the rights 0801 to 0804.
TEST_F(CashJournalPageTest, RightsTableForButtonsAndColumns) {
    struct Case {
        const char* name;
        std::vector<const char16_t*> rights;
        bool entry, transfer, print, deleteColumn, editColumn;
    };
    // The edit column comes with 0801 as well as with 0804, because it serves entries and
    // transfers alike. The delete column depends on 0802 alone, and 0803 governs print, preview
    // and export together.
    const Case cases[] = {
        {"none", {u"0800"}, false, false, false, false, false},
        {"0801", {u"0800", u"0801"}, true, false, false, false, true},
        {"0802", {u"0800", u"0802"}, false, false, false, true, false},
        {"0803", {u"0800", u"0803"}, false, false, true, false, false},
        {"0804 only", {u"0800", u"0804"}, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the previous round goes before the rights are rewritten. The login further
        // down then builds a new one from the changed rows.
        m_dialog.reset();
        {
            // These connections belong to this block only and are closed again before the next
            // login opens the database.
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            ASSERT_TRUE(accountSet.OpenDataBase(error));
            // The document stored at the last login goes too: it is made from these rows.
            db.execDML(u"delete from UserResourceNew where UserName=?", CString(u"2"));
            db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
            for (const char16_t* right : c.rights) {
                db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)",
                           CString(u"2"), CString(right));
            }
            db.close();
            web.close();
        }
        // The rights above are stored for user name 2, so the login has to be that same user for
        // them to take effect.
        ASSERT_TRUE(LogIn(kClerkIndex));
        const QDate day = Today().addDays(1);
        // Puts a real entry into row 3; without it the button checks on that row would look at an
        // empty filler row.
        PostEntry(u"支出", DateText(day), u"房租", 5, u"现金", u"SZDRIGHT");
        CCashJournalDlg* page = OpenJournal();
        ASSERT_NE(nullptr, page);
        Query(page, day, day);
        EXPECT_EQ(c.entry, page->m_btnIncome->isVisible());
        EXPECT_EQ(c.entry, page->m_btnExpense->isVisible());
        EXPECT_EQ(c.transfer, page->m_btnTransfer->isVisible());
        EXPECT_EQ(c.print, page->m_btnPrint->isVisible());
        EXPECT_EQ(c.print, page->m_btnPreview->isVisible());
        EXPECT_EQ(c.print, page->m_btnExport->isVisible());
        EXPECT_EQ(c.deleteColumn, page->m_pGrid->GetColWidth(CCashJournalDlg::ColDelete) > 0);
        EXPECT_EQ(c.editColumn, page->m_pGrid->GetColWidth(CCashJournalDlg::ColEdit) > 0);
        // A width of zero hides the column, but the cells are checked too: without the right they
        // must not hold a button either.
        EXPECT_EQ(c.deleteColumn,
                  page->m_pGrid->GetCellType(CCashJournalDlg::ColDelete, 3).GetKind() ==
                      CSpreadCellType::Kind::Button);
        EXPECT_EQ(c.editColumn, page->m_pGrid->GetCellType(CCashJournalDlg::ColEdit, 3).GetKind() ==
                                    CSpreadCellType::Kind::Button);
        // The opening row never carries actions.
        EXPECT_NE(CSpreadCellType::Kind::Button,
                  page->m_pGrid->GetCellType(CCashJournalDlg::ColDelete, 2).GetKind());
    }
}

TEST_F(CashJournalPageTest, EnterOnQueryEscapeAndArrowWrap) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    const QDate day = Today().addDays(1);
    Query(page, day, day);
    // Shows the day to be empty first, so the entry found after Enter can only have come from the
    // new query.
    EXPECT_EQ(CString(), Cell(page, CCashJournalDlg::ColCode, 3));

    // A new entry appears only once the query runs again: Enter on 统计(&S).
    PostEntry(u"支出", DateText(day), u"房租", 7, u"现金", u"SZDENTER");
    page->m_btnQuery->setFocus();
    QTest::keyClick(page->m_btnQuery, Qt::Key_Return);
    EXPECT_EQ(CString(u"SZDENTER"), Cell(page, CCashJournalDlg::ColCode, 3));

    // Escape closes nothing.
    QTest::keyClick(page->m_btnQuery, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"资金流水"));

    // The arrows wrap in the grid.
    CSpreadGrid* grid = page->m_pGrid;
    const int last = grid->GetMaxRows();
    // The column comes first and the row second, in contrast to the usual row and column order.
    grid->SetActiveCell(1, last);
    grid->setFocus();
    // The grid may pass the focus on to a child widget, so the key is sent to whichever widget
    // really holds it.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(nullptr, target);
    // Down on the last row wraps to row 1, and Up from there returns to the last row. The page's
    // own m_nCurRow has to follow both moves.
    QTest::keyClick(target, Qt::Key_Down);
    EXPECT_EQ(1, grid->GetActiveRow());
    EXPECT_EQ(1, page->m_nCurRow);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(last, grid->GetActiveRow());
    EXPECT_EQ(last, page->m_nCurRow);
}

} // namespace

// "至" between the two date pickers gets the width of its glyph and stays clear of both.
TEST_F(CashJournalPageTest, ToLabelFitsBetweenTheDatePickers) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenJournal();
    ASSERT_NE(nullptr, page);
    for (const int width : {1000, 1366, 1920}) {
        SCOPED_TRACE(width);
        page->resize(width, page->height());
        QApplication::processEvents();
        const QRect from = page->m_dtpFrom->geometry();
        const QRect label = page->m_lblTo->geometry();
        const QRect to = page->m_dtpTo->geometry();
        EXPECT_GE(label.width(),
                  page->m_lblTo->fontMetrics().horizontalAdvance(page->m_lblTo->text()));
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. With the
        // picker's right() at 99 and the label starting at 102, the gap is 2 pixels.
        EXPECT_GE(label.left() - from.right() - 1, 2);
        EXPECT_GE(to.left() - label.right() - 1, 2);
        EXPECT_EQ(from.top(), to.top());
        // Both sides name the first pixel after the end picker, so the query button starts exactly
        // 10 pixels further right at each width.
        EXPECT_EQ(page->m_btnQuery->geometry().left() - 10, to.right() + 1)
            << "the pickers keep their place beside 统计";
    }
}
