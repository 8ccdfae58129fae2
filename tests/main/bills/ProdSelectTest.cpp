// The product quick-pick on its own: under an edit box and under a grid cell, filled from
// the main window's quick-search cache or with units, its first highlight, the wrap of the
// highlight, choosing by click, double click, OK and Enter, and the result its owner gets.

#include "BillLinesTestSupport.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "SkinBtn.h"
#include "SkinLabel.h"

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>

namespace {

// The owner's parent: records what the quick-pick sends.
class PickHost : public CMessageWindow<QWidget> {
public:
    // The two edits differ in width on purpose: 120 and 400 pixels fall on either side of the
    // pop-up's 300 pixel minimum, so the geometry test meets both rules.
    PickHost() {
        resize(600, 420);
        narrow = new CSkinEdit(this);
        narrow->setGeometry(20, 20, 120, 22);
        wide = new CSkinEdit(this);
        wide->setGeometry(20, 60, 400, 22);
        grid = new CSpreadGrid(this);
        grid->setGeometry(10, 100, 560, 200);
        grid->SetMaxCols(4);
        grid->SetMaxRows(6);
        grid->SetEditModePermanent(true);
    }
    // Keeps only the text of WM_PRODUCTS_PICKED and answers 0 to everything. The quick-pick sends
    // its result here, to the parent of the edit or grid, not to the control itself.
    LRESULT OnMessage(UINT message, WPARAM, LPARAM lParam) override {
        if (message == WM_PRODUCTS_PICKED) {
            picks.push_back(MessageText(lParam));
        }
        return 0;
    }
    CSkinEdit* narrow;
    CSkinEdit* wide;
    CSpreadGrid* grid;
    // One entry per hand-over, in order of arrival. Its size matters as much as its text: an
    // unchanged size shows that a click only selected, or that a second hand-over was ignored.
    std::vector<CString> picks;
};

// Builds a real quick-pick on a host window, while the products come through m_dialog, the main
// window that the base fixture provides. The tests read the pop-up's members directly, so they
// depend on its internal state as well as on what the host receives.
class ProdSelectTest : public BillLinesTest {
protected:
    void SetUp() override {
        BillLinesTest::SetUp();
        // The products are chosen to overlap. 铅笔 is the start of 铅笔刀 and QB the start of QBD, and
        // 笔 also occurs in .5mm笔芯, so one search text can yield two or three rows. Changing a name
        // here changes the row counts below.
        AddProduct({u"铅笔", u"QB", u"支", 1, 2, 1.5});
        AddProduct({u"铅笔刀", u"QBD", u"把", 3, 5, 4});
        AddProduct({u"橡皮", u"XP", u"块", 0.5, 1, 0.8});
        AddProduct({u".5mm笔芯", u"BX", u"支", 0.2, 0.5, 0.4});
        // The only product with a second unit, 箱 of 12, so the units variant has two rows to list
        // for it.
        AddProduct({u"可乐", u"KL", u"瓶", 2, 3, 2.5, u"箱", 12});
        m_host = std::make_unique<PickHost>();
        m_host->move(60, 40);
        m_host->show();
        m_host->activateWindow();
        QApplication::setActiveWindow(m_host.get());
        // Activation is only a request to the window system. Without an active window
        // QApplication::focusWidget() is null and the focus checks would fail, so the set-up waits
        // for it and stops if it never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
        m_pick = std::make_unique<CProdSelectDlg>(m_host.get());
    }
    void TearDown() override {
        // The quick-pick goes before the host it was built on: a Qt parent deletes the children it
        // still has, and m_pick would then delete the same object again. The base, which owns the
        // main window, is taken down last.
        m_pick.reset();
        m_host.reset();
        BillLinesTest::TearDown();
    }

    // The product names in list order, read through RowName and not from the painted cells; the
    // long-list test compares those two separately.
    QStringList Rows() const {
        QStringList rows;
        for (int row = 0; row < m_pick->m_nItemCount; ++row) {
            rows << QStringOf(m_pick->RowName(row));
        }
        return rows;
    }

    // Asks Qt's selection model, not m_nCurSel, so that a test can tell whether the highlighted
    // row the user sees agrees with the row number the quick-pick keeps.
    QStringList Selected() const {
        QStringList rows;
        for (int row = 0; row < m_pick->m_nItemCount; ++row) {
            if (m_pick->m_list->selectionModel()->isSelected(
                    m_pick->m_list->model()->index(row, 0))) {
                rows << QStringOf(m_pick->RowName(row));
            }
        }
        return rows;
    }

    // Clicks the middle of the row's first cell. The position is in viewport coordinates and comes
    // from visualRect, so the row must be scrolled into view or the click lands outside the
    // viewport.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool twice = false) {
        CPickerList* list = m_pick->m_list;
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        if (twice) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
        }
        // Work that the click has queued must be done before the caller checks the host or the
        // pop-up.
        QApplication::processEvents();
    }

    std::unique_ptr<PickHost> m_host;
    std::unique_ptr<CProdSelectDlg> m_pick;
};

} // namespace

TEST_F(ProdSelectTest, TheRowsAndTheFirstHighlight) {
    struct Case {
        const char* name;
        const char16_t* text;
        BOOL allRow;
        QStringList rows;
        // Index of the row expected to be highlighted, counted with the all row. When names match
        // and the all row is present, the first product is therefore 1, not 0.
        int highlight;
    };
    const Case cases[] = {
        // Every listed name holds the text: the first product.
        {"names hold the text", u"铅笔", FALSE, {"铅笔", "铅笔刀"}, 0},
        {"names hold it, with the all row", u"铅笔", TRUE, {"全部货品", "铅笔", "铅笔刀"}, 1},
        // Found by search code: the first row.
        {"by search code", u"qb", TRUE, {"全部货品", "铅笔", "铅笔刀"}, 0},
        {"upper case finds the same", u"QB", FALSE, {"铅笔", "铅笔刀"}, 0},
        {"an empty text lists all", u"", FALSE, {".5mm笔芯", "可乐", "铅笔", "铅笔刀", "橡皮"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same quick-pick is filled again for each case without being hidden in between, so
        // rows or a highlight left from the case before would show up as a failure.
        m_pick->ShowForEdit(c.text, m_host->narrow, m_dialog.get(), CString(), c.allRow);
        QStringList sorted = Rows();
        QStringList expected = c.rows;
        // The order of the full list is not part of the check, so both sides are sorted. For the
        // other cases the order counts, since the highlight is given as a position.
        if (CString(c.text).IsEmpty()) {
            sorted.sort();
            expected.sort();
        }
        EXPECT_EQ(expected, sorted);
        EXPECT_EQ(c.highlight, m_pick->m_nCurSel);
        // Exactly one row may be selected, and it must be the one m_nCurSel names.
        // QStringList::value gives an empty string for an index out of range, so a list that is
        // too short fails the check instead of crashing.
        EXPECT_EQ(QStringList{Rows().value(c.highlight)}, Selected());
        EXPECT_TRUE(m_pick->isVisible());
        EXPECT_EQ(CProdSelectDlg::ModeEdit, m_pick->m_nMode);
    }
}

TEST_F(ProdSelectTest, NoMatchHidesAndTheFocusStaysInTheEdit) {
    m_host->narrow->setFocus();
    // The pop-up is first brought up with a text that matches; only then does its disappearance
    // below prove that the failed search hid it.
    m_pick->ShowForEdit(u"铅", m_host->narrow, m_dialog.get(), CString(), FALSE);
    ASSERT_TRUE(m_pick->isVisible());
    m_pick->ShowForEdit(u"没有这个", m_host->narrow, m_dialog.get(), CString(), FALSE);
    EXPECT_FALSE(m_pick->isVisible());
    EXPECT_EQ(0, m_pick->m_nItemCount);
    // An empty list has no current row, which is -1 here and not 0.
    EXPECT_EQ(-1, m_pick->m_nCurSel);
    EXPECT_EQ(m_host->narrow, QApplication::focusWidget());
    // Without an owner or a main window nothing shows.
    EXPECT_EQ(0, m_pick->ShowForEdit(u"铅", nullptr, m_dialog.get(), CString(), FALSE));
    // The return value is the count of listed rows, so 0 stands for nothing to show. 铅 does match
    // products, which leaves the missing main window as the only reason.
    EXPECT_EQ(0, m_pick->ShowForEdit(u"铅", m_host->narrow, nullptr, CString(), FALSE));
    EXPECT_FALSE(m_pick->isVisible());
}

TEST_F(ProdSelectTest, UnderAnEditItIsAtLeast300WideElseTheEditPlus18) {
    for (CSkinEdit* edit : {m_host->narrow, m_host->wide}) {
        m_pick->ShowForEdit(u"铅", edit, m_dialog.get(), CString(), FALSE);
        // The point just below the edit's lower left corner, in screen coordinates, since the
        // pop-up is placed on the screen and not inside the host.
        const QPoint corner = edit->mapToGlobal(QPoint(0, edit->height()));
        // The narrow edit gives 120 + 18 = 138, below the minimum, so 300 applies. The wide one
        // gives 400 + 18 = 418.
        const int width = edit == m_host->narrow ? 300 : 418;
        EXPECT_EQ(QRect(corner, QSize(width, 200)), m_pick->geometry());
        // The list fills the pop-up; OK and the hint are for grids only.
        EXPECT_FALSE(m_pick->m_btnOK->isVisible());
        EXPECT_FALSE(m_pick->m_lblHint->isVisible());
        // A frame of 2 pixels stays free on every side: at 418 by 200 the list is 414 by 196.
        EXPECT_EQ(QRect(2, 2, width - 4, 196), m_pick->m_list->geometry());
    }
}

TEST_F(ProdSelectTest, TheWindowCornersAreCutWhereTheFramePicturesAreKeyed) {
    for (CSkinEdit* edit : {m_host->narrow, m_host->wide}) {
        m_pick->ShowForEdit(u"铅", edit, m_dialog.get(), CString(), FALSE);
        ASSERT_TRUE(m_pick->isVisible());
        const QRegion shape = m_pick->mask();
        // An empty mask means that the window is not cut at all, and an empty region contains no
        // point. Without this check the corner tests below would pass on a pop-up with no shape.
        ASSERT_FALSE(shape.isEmpty());
        const int w = m_pick->width();
        const int h = m_pick->height();
        // The last pixel of a row is at w - 1 and that of a column at h - 1; a point at w or h
        // lies outside any shape and would prove nothing.
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
            EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
        }
        // The frame's edges and the list stay.
        for (const QPoint& kept : {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w / 2, h / 2),
                                   QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)}) {
            EXPECT_TRUE(shape.contains(kept)) << kept.x() << "," << kept.y();
        }
    }
    // For review on a real X server: the screen around the pop-up.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // Gives the window system time to put the pop-up on the screen, because the picture is
        // grabbed from the screen and not rendered from the widget.
        QTest::qWait(200);
        const QRect around = m_pick->frameGeometry().adjusted(-20, -40, 20, 20);
        const QImage shot =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                .toImage();
        // QImage::save does not create folders, so the target folder is made first.
        QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
        EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/quick_pick_corners.png")));
    }
}

TEST_F(ProdSelectTest, TheHighlightWrapsAtBothEnds) {
    m_pick->ShowForEdit(u"", m_host->narrow, m_dialog.get(), CString(), FALSE);
    // All five products of the set-up, so the last index is 4.
    ASSERT_EQ(5, m_pick->m_nItemCount);
    ASSERT_EQ(0, m_pick->m_nCurSel);
    // MoveSelection takes 0 for up and 1 for down. The steps here run 0 up to 4, 4 down to 0, then
    // 0 down to 1.
    m_pick->MoveSelection(0);
    EXPECT_EQ(4, m_pick->m_nCurSel);
    m_pick->MoveSelection(1);
    EXPECT_EQ(0, m_pick->m_nCurSel);
    m_pick->MoveSelection(1);
    EXPECT_EQ(1, m_pick->m_nCurSel);
    EXPECT_EQ(QStringList{QStringOf(m_pick->RowName(1))}, Selected());
    // The edit's own arrows move it too.
    QTest::keyClick(m_host->narrow, Qt::Key_Up);
    QTest::keyClick(m_host->narrow, Qt::Key_Up);
    // Two steps up from row 1: first to 0, then round the end to 4. The keys go to the edit, so
    // the pop-up has to be watching its owner's keys.
    EXPECT_EQ(4, m_pick->m_nCurSel);
}

// A long list shows the text of every row it scrolls to, and a click far down takes the
// row under the pointer.
TEST_F(ProdSelectTest, ALongListShowsEveryRowItScrollsToAndAClickTakesIt) {
    // The number is padded to three digits, 笔记本000 to 笔记本299, so no name is the beginning of
    // another and each row can be told apart by its text.
    std::vector<CString> names;
    for (int i = 0; i < 300; ++i) {
        CString name;
        name.Format(u"笔记本%03d", i);
        names.push_back(name);
    }
    CString error;
    for (const CString& name : names) {
        bool exists = false;
        CProductsBLL().AddProducts(Db(), name, CString(), CString(), u"本", u"0", u"1", u"2", u"2",
                                   u"", CString(), false, CString(), exists);
    }
    // The products were added straight through the business layer, behind the main window's back.
    // The quick-pick searches the window's cache, so without this refresh it would not find the
    // new names.
    m_dialog->UpdateProdListCache();
    m_host->narrow->setFocus();
    m_pick->ShowForEdit(u"笔记本", m_host->narrow, m_dialog.get(), CString(), FALSE);
    ASSERT_EQ(300, m_pick->m_nItemCount);
    CPickerList* list = m_pick->m_list;
    // Compares the cell text with RowName for the rows that touch the viewport, and only for
    // those; the test calls it again after each scroll. Rows partly cut off at the edge count as
    // in view.
    auto expectRowsInViewShown = [&] {
        const QRect view = list->viewport()->rect();
        int shown = 0;
        for (int row = 0; row < m_pick->m_nItemCount; ++row) {
            if (!list->visualRect(list->model()->index(row, 0)).intersects(view)) {
                continue;
            }
            SCOPED_TRACE(row);
            ++shown;
            EXPECT_EQ(QStringOf(m_pick->RowName(row)), list->CellText(row, 0));
            EXPECT_FALSE(list->CellText(row, 0).isEmpty());
        }
        // Keeps the check from passing on nothing: if no row met the viewport, the loop would
        // compare nothing at all.
        EXPECT_GT(shown, 5);
    };
    expectRowsInViewShown();
    // Up from the first row: the last, scrolled into view.
    QTest::keyClick(m_host->narrow, Qt::Key_Up);
    EXPECT_EQ(299, m_pick->m_nCurSel);
    expectRowsInViewShown();
    // The bar dragged to the middle.
    QScrollBar* bar = list->verticalScrollBar();
    const QRect track = bar->rect();
    // The list stands at its end after the jump to row 299. A click 2 pixels below the top of the
    // bar must therefore move it up, away from its maximum.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(track.center().x(), 2));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(track.center().x(), 2));
    QApplication::processEvents();
    ASSERT_LT(bar->value(), bar->maximum());
    expectRowsInViewShown();
    // rowAt gives -1 where there is no row, hence the check before the result is used as an index.
    const int row = list->rowAt(list->viewport()->height() / 2);
    ASSERT_GE(row, 0);
    // Read before the click, because choosing the row also closes the pop-up and the expected text
    // should not depend on what the list holds afterwards.
    const CString name = m_pick->RowName(row);
    ClickRow(row);
    ASSERT_EQ(1u, m_host->picks.size());
    // A row's piece is its name twice, an empty field and 0, closed by a tilde: 笔记本150 would
    // arrive as 笔记本150,笔记本150,,0~. The edit itself gets the bare name.
    EXPECT_EQ(name + u"," + name + u",,0~", m_host->picks[0]);
    EXPECT_EQ(QStringOf(name), m_host->narrow->text());
}

TEST_F(ProdSelectTest, UnderAnEditAClickTakesTheRowAsPlainText) {
    // The text sits in the middle of the name, after a leading dot, so this also shows that the
    // search is not limited to the beginning of a name and that the dot survives the choice.
    m_pick->ShowForEdit(u"5mm", m_host->narrow, m_dialog.get(), CString(), FALSE);
    ASSERT_EQ(QStringList{".5mm笔芯"}, Rows());
    ClickRow(0);
    ASSERT_EQ(1u, m_host->picks.size());
    EXPECT_EQ(CString(u".5mm笔芯,.5mm笔芯,,0~"), m_host->picks[0]);
    EXPECT_EQ(QStringLiteral(".5mm笔芯"), m_host->narrow->text());
    EXPECT_EQ(m_host->narrow, QApplication::focusWidget());
    // The text put in is selected, so whatever the user types next replaces it.
    EXPECT_TRUE(m_host->narrow->hasSelectedText());
    EXPECT_FALSE(m_pick->isVisible());
    // The owner is forgotten once the result is sent. This is the state that makes the extra
    // ReturnSelection below harmless.
    EXPECT_TRUE(m_pick->m_hOwner.isNull());
    // Spent: a late hand-over does nothing.
    m_pick->ReturnSelection(u"铅笔,铅笔,,0~");
    EXPECT_EQ(1u, m_host->picks.size());

    // The all row hands over its name and two empty fields; Enter in the edit takes it.
    m_host->wide->setFocus();
    m_pick->ShowForEdit(u"铅笔", m_host->wide, m_dialog.get(), CString(), TRUE);
    // 铅笔 with the all row starts with the highlight on the first product, row 1, so one step up
    // reaches the all row at 0.
    m_pick->MoveSelection(0);
    ASSERT_EQ(0, m_pick->m_nCurSel);
    QTest::keyClick(m_host->wide, Qt::Key_Return);
    ASSERT_EQ(2u, m_host->picks.size());
    // The last field is empty here, where a product row has 0: the piece ends in ,,~ and not in
    // ,,0~.
    EXPECT_EQ(CString(u"全部货品,全部货品,,~"), m_host->picks[1]);
}

TEST_F(ProdSelectTest, UnderAGridCellAClickOnlySelectsAndOkTakesAllSelected) {
    CSpreadGrid* grid = m_host->grid;
    // Lets the grid finish its layout, since the cell's screen rectangle is used for the expected
    // position below.
    QApplication::processEvents();
    // Column first, then row, as the two checks on the active cell below confirm.
    grid->SetActiveCell(2, 3);
    m_pick->ShowForGrid(u"笔", grid, 2, m_dialog.get(), FALSE);
    ASSERT_TRUE(m_pick->isVisible());
    EXPECT_EQ(CProdSelectDlg::ModeGrid, m_pick->m_nMode);
    const QRect cell = grid->GetCellScreenRect(2, 3);
    // The pop-up starts directly under the cell. The sum of top and height is used because
    // QRect::bottom() is one pixel less. The cell's width plays no part: the size is 300 by 200.
    EXPECT_EQ(QRect(cell.left(), cell.top() + cell.height(), 300, 200), m_pick->geometry());
    EXPECT_TRUE(m_pick->m_btnOK->isVisible());
    EXPECT_TRUE(m_pick->m_lblHint->isVisible());
    EXPECT_EQ(2, grid->GetActiveCol());
    EXPECT_EQ(3, grid->GetActiveRow());
    // 笔 occurs in 铅笔, 铅笔刀 and .5mm笔芯.
    ASSERT_EQ(3, m_pick->m_nItemCount);

    ClickRow(0);
    // With Ctrl the row is added to the selection. Row 1 between them stays out, so the result
    // shows that OK takes the selected rows and not the whole range.
    ClickRow(2, Qt::ControlModifier);
    EXPECT_TRUE(m_host->picks.empty());
    EXPECT_TRUE(m_pick->isVisible());
    QTest::mouseClick(m_pick->m_btnOK, Qt::LeftButton);
    ASSERT_EQ(1u, m_host->picks.size());
    // Pieces are joined without a separator of their own, since each one already ends in a tilde.
    // They follow list order.
    const CString expected = m_pick->RowPiece(0) + m_pick->RowPiece(2);
    EXPECT_EQ(expected, m_host->picks[0]);
    EXPECT_FALSE(m_pick->isVisible());

    // A double click takes its row alone.
    m_pick->ShowForGrid(u"笔", grid, 2, m_dialog.get(), FALSE);
    ASSERT_TRUE(m_pick->isVisible());
    ClickRow(0);
    ClickRow(1, Qt::ControlModifier);
    ASSERT_TRUE(m_pick->isVisible());
    // Rows 0 and 1 are both selected at this moment, yet only row 1 may arrive: the double click
    // decides, not the selection.
    ClickRow(1, Qt::NoModifier, true);
    ASSERT_EQ(2u, m_host->picks.size());
    EXPECT_EQ(m_pick->RowPiece(1), m_host->picks[1]);
}

TEST_F(ProdSelectTest, TheUnitsVariantListsEachProductAndUnit) {
    m_pick->ShowForEditWithUnits(u"可乐", m_host->wide, m_dialog.get(), CString(), FALSE);
    // One product, two rows: one for 瓶 and one for 箱. The unit fills the third field, which stays
    // empty in the variant without units.
    ASSERT_EQ(2, m_pick->m_nItemCount);
    QStringList pieces;
    for (int row = 0; row < 2; ++row) {
        pieces << QStringOf(m_pick->RowPiece(row));
    }
    pieces.sort();
    EXPECT_EQ((QStringList{"可乐,可乐,瓶,0~", "可乐,可乐,箱,0~"}), pieces);
    // The unit keeps its width and the name fills the rest: no band at the right edge.
    QCoreApplication::processEvents();
    EXPECT_EQ(69, m_pick->m_list->columnWidth(2));
    EXPECT_GE(m_pick->m_list->columnWidth(0), 200);
    // Columns 0 and 2 alone fill the viewport, so column 1 must take no visible width. If it were
    // shown, the sum would fall short or the list would scroll sideways.
    EXPECT_EQ(m_pick->m_list->viewport()->width(),
              m_pick->m_list->columnWidth(0) + m_pick->m_list->columnWidth(2));
    // Letter case is ignored here too.
    m_pick->ShowForEditWithUnits(u"KL", m_host->wide, m_dialog.get(), CString(), FALSE);
    // The name is 可乐, so these two rows can only have been found by the search code.
    EXPECT_EQ(2, m_pick->m_nItemCount);
    // With a category nothing is listed.
    m_pick->ShowForEditWithUnits(u"可乐", m_host->wide, m_dialog.get(), u"其他类别", FALSE);
    // The same text gave two rows without a category, so the category is what empties the list and
    // hides the pop-up.
    EXPECT_EQ(0, m_pick->m_nItemCount);
    EXPECT_FALSE(m_pick->isVisible());
}

TEST_F(ProdSelectTest, EachQuickPickIsListedWithTheMainWindowUntilItGoes) {
    auto second = std::make_unique<CProdSelectDlg>(m_host.get());
    // Asks for the open pop-ups anew on each call; a list fetched once would not notice that a
    // quick-pick has gone.
    auto listed = [](QWidget* popup) {
        const std::vector<QWidget*> popups = CPopupHost::OpenPopups();
        return std::find(popups.begin(), popups.end(), popup) != popups.end();
    };
    EXPECT_TRUE(listed(m_pick.get()));
    EXPECT_TRUE(listed(second.get()));
    // Kept only as an address to look for after the object is destroyed; it must not be used to
    // reach the object.
    CProdSelectDlg* first = m_pick.get();
    m_pick.reset();
    EXPECT_FALSE(listed(first));
    EXPECT_TRUE(listed(second.get()));
}
