/*
 * Checks CUnitSelectDlg, the popup list of units, in its two uses: FillByProduct puts it under a
 * grid cell with the units of one product, and ShowAllUnitsBelow puts it under an edit with the
 * units that match a keyword. The fixture makes a new popup for each test on the dialog and host
 * of the base fixture. Tests store products and units, fill the popup, and then read its rows,
 * selection and geometry. A choice made under a cell is seen through the messages and texts that
 * the host collects, one made under an edit through the edit's text.
 */
#include "MasterdataTestSupport.h"
#include "MessageIds.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "SpreadGrid.h"
#include "UnitSelectDlg.h"

#include <algorithm>

class UnitSelectTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        // The base SetUp has to come first, since the popup is built on the m_dialog and m_host it
        // provides.
        m_units = std::make_unique<CUnitSelectDlg>(*m_dialog, m_host.get(), 0);
    }
    void TearDown() override {
        // The popup holds on to the dialog and host it was built with, so it goes before the base
        // fixture takes them down.
        m_units.reset();
        MasterdataTest::TearDown();
    }

    QStringList Rows() const {
        QStringList rows;
        for (int row = 0; row < m_units->GetCount(); ++row) {
            rows << QStringOf(m_units->RowText(row));
        }
        return rows;
    }

    // A grid on the host with the product in the active row.
    CSpreadGrid* MakeGrid() {
        auto* grid = new CSpreadGrid(m_host.get());
        grid->setGeometry(10, 60, 380, 200);
        grid->SetMaxCols(4);
        grid->SetMaxRows(5);
        grid->show();
        // Lets the pending show and layout events run, so that the cell rectangles read later are
        // those of a laid-out grid.
        QApplication::processEvents();
        grid->SetActiveCell(3, 2);
        return grid;
    }

    std::unique_ptr<CUnitSelectDlg> m_units;
};

TEST_F(UnitSelectTest, TheUnitsOfAProductUnderAGridCell) {
    const int piece = UnitID(u"个");
    const int box = UnitID(u"盒");
    const int bottle = UnitID(u"瓶");
    AddProduct(u"单件", u"DJ", piece, 0);
    AddProduct(u"两件", u"LJ", piece, box);
    // 9999 is used as a unit ID without a unit, so this product should list 个 alone. A second unit
    // of 0, as in the first product, means there is none.
    AddProduct(u"缺二", u"QE", piece, 9999);
    AddProduct(u"同名", u"TM1", piece, box);
    AddProduct(u"同名", u"TM2", bottle, 0);
    struct Case {
        const char16_t* product;
        QStringList rows;
    };
    const Case cases[] = {
        {u"单件", {QStringLiteral("个")}},
        {u"两件", {QStringLiteral("个"), QStringLiteral("盒")}},
        {u"LJ", {QStringLiteral("个"), QStringLiteral("盒")}},
        {u"缺二", {QStringLiteral("个")}},
        // Base units of both first, then their second units.
        {u"同名", {QStringLiteral("个"), QStringLiteral("瓶"), QStringLiteral("盒")}},
        {u"没有", {}},
    };
    CSpreadGrid* grid = MakeGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.product).ToUtf8());
        // The cases share one popup. Without this a list left open by LJ would still be visible
        // for 缺二, which expects it hidden.
        m_units->hide();
        EXPECT_EQ(0, m_units->FillByProduct(c.product, grid, 3));
        EXPECT_EQ(c.rows, Rows());
        // A single unit leaves nothing to choose, so the list stays hidden but still holds that
        // row as its current one. With no rows the selection is -1.
        EXPECT_EQ(c.rows.size() > 1, m_units->isVisible());
        EXPECT_EQ(c.rows.isEmpty() ? -1 : 0, m_units->GetCurSel());
    }
}

TEST_F(UnitSelectTest, UnderTheCellTheChoiceGoesToTheGridsParent) {
    AddProduct(u"两件", u"LJ", UnitID(u"个"), UnitID(u"盒"));
    CSpreadGrid* grid = MakeGrid();
    m_units->FillByProduct(u"两件", grid, 3);
    ASSERT_TRUE(m_units->isVisible());
    const QRect cell = grid->GetCellScreenRect(3, 2);
    // QRect::bottom() is the last row of pixels inside the cell, so bottom() + 1 puts the popup
    // directly beneath it without overlap.
    EXPECT_EQ(QRect(cell.left(), cell.bottom() + 1, cell.width() + 25, 60), m_units->geometry());
    EXPECT_EQ(3, grid->GetActiveCol());
    EXPECT_EQ(2, grid->GetActiveRow());

    // The fill selects row 0, 个. One step forward reaches row 1, so 盒 is the text the host must
    // receive.
    m_units->MoveSelection(TRUE);
    m_units->ReturnCurrent();
    ASSERT_EQ(1u, m_host->messages.size());
    EXPECT_EQ(WM_UNIT_CHOSEN, m_host->messages[0]);
    EXPECT_EQ(CString(u"盒"), m_host->texts[0]);
    EXPECT_FALSE(m_units->isVisible());
    // The choice is spent: taking again only hides.
    m_units->ReturnUnit(u"个");
    EXPECT_EQ(1u, m_host->messages.size());

    // A click on a row chooses it too.
    m_units->FillByProduct(u"两件", grid, 3);
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the list itself.
    const QRect row = m_units->List()->visualRect(m_units->List()->model()->index(0, 1));
    QTest::mouseClick(m_units->List()->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(2u, m_host->messages.size());
    EXPECT_EQ(CString(u"个"), m_host->texts[1]);
}

TEST_F(UnitSelectTest, UnderAnEditTheKeywordMatchesTheEndOfNameOrSearchCode) {
    AddUnit(u"大箱", u"dx");
    AddUnit(u"箱子", u"xz");
    struct Case {
        const char16_t* keyword;
        QStringList rows;
    };
    // The keyword must be the tail of the name or of the search code: "x" ends dx but not xz, and
    // 大 begins 大箱 without ending it, so it finds nothing.
    const Case cases[] = {
        {u"箱", {QStringLiteral("大箱")}},
        {u"x", {QStringLiteral("大箱")}},
        {u"xz", {QStringLiteral("箱子")}},
        {u"箱子", {QStringLiteral("箱子")}},
        {u"大", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.keyword).ToUtf8());
        m_units->ShowAllUnitsBelow(m_host->edit, c.keyword, FALSE);
        QStringList rows = Rows();
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(!c.rows.isEmpty(), m_units->isVisible());
    }
    const int all = Db().execScalar(u"select count(*) from BaseData where BaseType=2");
    m_units->ShowAllUnitsBelow(m_host->edit, u"", TRUE);
    // TRUE adds the row 全部单位 on top of the stored units, hence one more than the table holds.
    EXPECT_EQ(all + 1, m_units->GetCount());
    EXPECT_EQ(QStringLiteral("全部单位"), QStringOf(m_units->RowText(0)));

    const QRect anchor = CDropDownPopup::ScreenRectOf(m_host->edit);
    EXPECT_EQ(QRect(anchor.left(), anchor.bottom() + 1, anchor.width() + 18, anchor.width()),
              m_units->geometry());
}

TEST_F(UnitSelectTest, KeysOfTheEditWrapAndTheEditKeepsTheFocus) {
    AddUnit(u"大箱", u"dx");
    AddUnit(u"中箱", u"zx");
    m_units->ShowAllUnitsBelow(m_host->edit, u"箱", FALSE);
    ASSERT_EQ(2, m_units->GetCount());
    EXPECT_TRUE(m_host->edit->hasFocus());
    EXPECT_EQ(m_host->edit, QApplication::focusWidget());
    // With two rows, Up from row 0 wraps to 1 and Down from 1 wraps to 0. The two Downs further on
    // go once round and end on 0 again.
    QTest::keyClick(m_host->edit, Qt::Key_Up);
    EXPECT_EQ(1, m_units->GetCurSel());
    QTest::keyClick(m_host->edit, Qt::Key_Down);
    EXPECT_EQ(0, m_units->GetCurSel());
    QTest::keyClick(m_host->edit, Qt::Key_Down);
    QTest::keyClick(m_host->edit, Qt::Key_Down);
    EXPECT_EQ(0, m_units->GetCurSel());
    QTest::keyClick(m_host->edit, Qt::Key_Down);
    const CString chosen = m_units->RowText(1);
    QTest::keyClick(m_host->edit, Qt::Key_Return);
    EXPECT_EQ(QStringOf(chosen), m_host->edit->text());
    // The chosen text is left fully selected, so the next character typed replaces it.
    EXPECT_EQ(m_host->edit->text(), m_host->edit->selectedText());
    EXPECT_TRUE(m_host->edit->hasFocus());
    EXPECT_FALSE(m_units->isVisible());

    // No unit matches: an empty list where the keys do nothing.
    m_units->ShowAllUnitsBelow(m_host->edit, u"不存在", FALSE);
    EXPECT_EQ(0, m_units->GetCount());
    EXPECT_FALSE(m_units->isVisible());
    m_units->MoveSelection(TRUE);
    m_units->MoveSelection(FALSE);
    EXPECT_EQ(-1, m_units->GetCurSel());
    m_units->ReturnCurrent();
    EXPECT_EQ(QStringOf(chosen), m_host->edit->text());
}

TEST_F(UnitSelectTest, DestroyingOnePickerLeavesTheOthersListed) {
    auto first = std::make_unique<CUnitSelectDlg>(*m_dialog, m_host.get());
    auto second = std::make_unique<CUnitSelectDlg>(*m_dialog, m_host.get());
    auto listed = [](QWidget* popup) {
        const auto open = CPopupHost::OpenPopups();
        return std::find(open.begin(), open.end(), popup) != open.end();
    };
    ASSERT_TRUE(listed(first.get()));
    ASSERT_TRUE(listed(second.get()));
    // Kept as an address to search for. It must not be dereferenced after the reset below.
    QWidget* gone = first.get();
    first.reset();
    EXPECT_FALSE(listed(gone));
    EXPECT_TRUE(listed(second.get()));
    EXPECT_TRUE(listed(m_units.get()));
}

TEST_F(UnitSelectTest, Screenshot) {
    m_host->edit->resize(160, 22);
    m_units->ShowAllUnitsBelow(m_host->edit, u"", FALSE);
    QApplication::processEvents();
    SaveShot(m_units.get(), "UnitSelect.png");
}

TEST_F(UnitSelectTest, ADatabaseErrorShowsNothing) {
    AddProduct(u"两件", u"LJ", UnitID(u"个"), UnitID(u"盒"));
    CSpreadGrid* grid = MakeGrid();
    m_units->FillByProduct(u"两件", grid, 3);
    ASSERT_EQ(2, m_units->GetCount());
    // With the table renamed, the unit queries fail. The two rows listed before it make the
    // difference visible: one way of filling keeps them, the other clears them.
    Db().execDML(u"alter table BaseData rename to BaseDataGone");
    // Under an edit the list stays as it was and nothing shows.
    m_units->ShowAllUnitsBelow(m_host->edit, u"", FALSE);
    EXPECT_FALSE(m_units->isVisible());
    EXPECT_EQ(2, m_units->GetCount());
    // Under a cell the list empties.
    m_units->FillByProduct(u"两件", grid, 3);
    EXPECT_FALSE(m_units->isVisible());
    EXPECT_EQ(0, m_units->GetCount());
    Db().execDML(u"alter table BaseDataGone rename to BaseData");
}
