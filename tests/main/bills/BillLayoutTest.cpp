// The bill form laid out as the user sees it: code column by the settings switch, buttons by
// the user's rights, at least 11 lines in a low window, a redraw queued for a tab already
// closed, and pictures of a sales and a return bill of three lines.

#include "BillsTestSupport.h"
#include "MessageIds.h"
#include "SkinBitmapButton.h"
#include "SysBLL.h"

#include <QDir>
#include <QImage>
#include <QLabel>

namespace {

// Drives the bill form in the real main window and checks positions and widths in pixels. Each
// test logs in first, as the owner or through LogInClerkWith as a clerk whose stored rights were
// just replaced, then shows the window and opens a page. Rights have to be stored before the
// login. The picture tests pass through SaveShot, which writes the image and rejects one that is
// largely dark.
class BillLayoutTest : public BillsTest {
protected:
    // A clerk with these rights only; logged in.
    bool LogInClerkWith(const std::vector<const char16_t*>& rights) {
        {
            // The inner scope ends both databases before LogIn uses the same account set. Deleting
            // the clerk's old rows first leaves exactly the listed rights, whatever the account
            // set held before.
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
            for (const char16_t* right : rights) {
                db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)",
                           CString(u"2"), CString(right));
            }
            db.close();
            web.close();
        }
        return LogIn(kClerkIndex);
    }

    // Counts dark pixels on every second row and column, so about a quarter of the picture is
    // sampled.
    static void SaveShot(QWidget* widget, const char* name) {
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        const QImage shot = widget->grab().toImage();
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QLatin1String(name)));
        // Never one flat colour nor a black block.
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                dark += qGray(shot.pixel(x, y)) < 0x30 ? 1 : 0;
            }
        }
        // Less than a tenth of the samples may be dark: a 1000 x 680 picture gives 170000 samples
        // and a limit of 17000.
        EXPECT_LT(dark, shot.width() * shot.height() / 4 / 10) << name;
    }
};

} // namespace

TEST_F(BillLayoutTest, ProductCodeColumnFollowsTheSetting) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    for (const bool codes : {false, true}) {
        SCOPED_TRACE(codes ? "codes on" : "codes off");
        m_dialog->m_bProdCode = codes;
        // Each pass opens a different page of the same window, after the switch is set, so each
        // layout is checked on its own page.
        const CString name = codes ? u"进货单" : u"销售单";
        CBillEditDlg* form = OpenForm(name);
        ASSERT_NE(nullptr, form);
        CSpreadGrid* grid = form->m_pGridLines;
        const int share = grid->GetColWidth(form->m_nColCode);
        if (codes) {
            // The tolerance of 1 absorbs rounding to whole pixels. A grid 916 wide leaves 900
            // beside the bar, so the code column takes 108.
            EXPECT_NEAR(0.12 * (form->m_nGridWidth - 16), share, 1.0);
            EXPECT_EQ(form->m_nColCode, grid->GetActiveCol());
        } else {
            EXPECT_EQ(0, share);
            EXPECT_EQ(form->m_nColName, grid->GetActiveCol());
        }
        // Hidden columns stay hidden; the shown ones fill the width less the bar.
        for (int col : {form->m_nColUnit, form->m_nColCount, form->m_nColPrice, form->m_nColCoeff,
                        form->m_nColID, form->m_nColInPrice}) {
            EXPECT_EQ(0, grid->GetColWidth(col)) << col;
        }
        // The sum starts at column 0, so the row header counts towards the width. The totals grid
        // has to match column by column, or its sums would stand under the wrong heading.
        int sum = 0;
        for (int col = 0; col <= grid->GetMaxCols(); ++col) {
            sum += grid->GetColWidth(col);
            EXPECT_EQ(grid->GetColWidth(col), form->m_pGridTotal->GetColWidth(col)) << col;
        }
        EXPECT_EQ(form->m_nGridWidth - 16, sum);
    }
}

TEST_F(BillLayoutTest, ButtonsFollowTheRightsOfTheKind) {
    // New bills but no printing: save moves to where print stood; no import.
    ASSERT_TRUE(LogInClerkWith({u"0300", u"0301"}));
    m_dialog->show();
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    const int W = form->width();
    const int H = form->height();
    EXPECT_FALSE(form->m_btnSave->isHidden());
    // QRect built from two points includes both corners: with W = 900 the button spans 710 to 804,
    // 95 pixels, and its 25 rows end on the form's last one.
    EXPECT_EQ(QRect(QPoint(W - 190, H - 25), QPoint(W - 96, H - 1)), form->m_btnSave->geometry());
    EXPECT_TRUE(form->m_btnPrint->isHidden());
    EXPECT_TRUE(form->m_btnPreview->isHidden());
    EXPECT_TRUE(form->m_btnImport->isHidden());
    EXPECT_FALSE(form->m_btnClear->isHidden());
    EXPECT_FALSE(form->m_btnHistory->isHidden());
}

TEST_F(BillLayoutTest, WithoutNewAndEditRightsThereIsNoSaveButton) {
    ASSERT_TRUE(LogInClerkWith({u"0300", u"0303"}));
    m_dialog->show();
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    const int W = form->width();
    EXPECT_TRUE(form->m_btnSave->isHidden());
    EXPECT_FALSE(form->m_btnPrint->isHidden());
    EXPECT_EQ(W - 195, form->m_btnPrint->geometry().left());
}

TEST_F(BillLayoutTest, RowsFitTheWindowButNeverFewerThanEleven) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    struct Case {
        int height;
        int rows;
    };
    // (H - 130 - 80 - 26) / 22 rows fit.
    for (const Case& c : {Case{300, 11}, Case{480, 11}, Case{520, 12}, Case{720, 22}}) {
        SCOPED_TRACE(c.height);
        form->resize(900, c.height);
        // The cases run from low to high because GetMaxRows does not shrink with the window; with
        // 720 first, the later ones would find 22. Height 300 leaves 64 / 22 = 2 rows, raised to
        // 11; 520 leaves 284 / 22 = 12; 720 leaves 484, exactly 22.
        EXPECT_EQ(c.rows, form->m_nVisibleRows);
        EXPECT_EQ(c.rows, form->m_pGridLines->GetMaxRows());
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. For 12 rows the
        // grid ends at 80 + 26 + 264 = 370, where the totals grid begins.
        EXPECT_EQ(80 + 26 + 22 * c.rows, form->m_pGridLines->geometry().bottom() + 1);
        EXPECT_EQ(form->m_pGridLines->geometry().bottom() + 1, form->m_pGridTotal->y());
    }
    // A lower window keeps the rows it has.
    form->resize(900, 400);
    EXPECT_EQ(11, form->m_nVisibleRows);
    EXPECT_EQ(22, form->m_pGridLines->GetMaxRows());
}

TEST_F(BillLayoutTest, ATabClosedWithARedrawQueuedIsLeftAlone) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    // Both pointers are kept past the closing of the tab and then serve as mere message values, so
    // the handler has to recognise them as gone without using them.
    QWidget* label = form->m_stcBillCode;
    // A live control is repainted.
    EXPECT_EQ(1, SendMessage(m_dialog.get(), WM_REDRAW_CONTROL, reinterpret_cast<WPARAM>(form),
                             reinterpret_cast<LPARAM>(label)));
    // The date change queues one more; then the tab goes before it is delivered.
    m_dialog->PostRedrawControl(form, label);
    m_dialog->m_tabBar->CloseTab(m_dialog->m_tabBar->CurrentTab());
    // Without this check a tab that stayed open would make the answer 0 below meaningless.
    ASSERT_EQ(nullptr, m_dialog->m_tabBar->FindTabWindow(u"销售单"));
    Flush();
    EXPECT_EQ(0, SendMessage(m_dialog.get(), WM_REDRAW_CONTROL, reinterpret_cast<WPARAM>(form),
                             reinterpret_cast<LPARAM>(label)));
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(BillLayoutTest, PicturesOfASaleAndAReturnOfThreeLines) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    const std::vector<TestLine> lines = {
        {u"得力中性笔 0.5mm 黑色", 12, 2.5}, {u"A4复印纸 70g", 3, 23}, {u"订书机", 1, 18.8}};
    const int sale = PostBill(u"销售", u"1", u"2024-05-18", lines, u"95", u"华联超市");
    const int back = PostBill(u"销售", u"2", u"2024-05-20", lines, u"100", u"华联超市");
    CBillPageDlg* page = OpenBillPage(u"销售单");
    ASSERT_NE(nullptr, page);
    // A first argument of 0 shows the form with the bill whose id follows. The same page then
    // takes the second bill, so the return is drawn over a form that already held a sale.
    SendMessage(page, WM_BILL_SWITCHVIEW, 0, sale);
    QTest::qWait(50);
    SaveShot(m_dialog.get(), "bill_sale.png");
    SendMessage(page, WM_BILL_SWITCHVIEW, 0, back);
    QTest::qWait(50);
    SaveShot(m_dialog.get(), "bill_return.png");
}
