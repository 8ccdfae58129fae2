// The product quick-pick in the bill form: typing a name opens it under the cell, the key
// releases that reopen it, picks that fill lines at the end and in the middle of the grid,
// and a picture of the form with the pick open.

#include "BillLinesTestSupport.h"
#include "PickerList.h"
#include "SkinBtn.h"

#include <QDir>
#include <QPainter>

namespace {

class BillPickTest : public BillLinesTest {
protected:
    void SetUp() override {
        BillLinesTest::SetUp();
        AddProduct({u"铅笔", u"QB", u"支", 1, 2, 1.5});
        AddProduct({u"铅笔刀", u"QBD", u"把", 3, 5, 4});
        AddProduct({u".5mm笔芯", u"BX", u"支", 0.2, 0.5, 0.4});
        AddProduct({u"橡皮", u"XP", u"块", 0.5, 1, 0.8});
    }

    static CProdSelectDlg* Pick(CBillEditDlg* form) { return form->m_pProdSelectDlg; }
    // The cell editor that has the keyboard; null when the keyboard is elsewhere.
    static QLineEdit* Editor(CSpreadGrid* grid) {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor != nullptr && grid->isAncestorOf(editor) ? editor : nullptr;
    }
    static bool PickShown(CBillEditDlg* form) {
        return Pick(form) != nullptr && Pick(form)->isVisible();
    }

    // Selects the list rows (the first alone, the others with Ctrl) as the user clicks them.
    static void SelectRows(CProdSelectDlg* pick, const std::vector<int>& rows) {
        CPickerList* list = pick->m_list;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QRect cell = list->visualRect(list->model()->index(rows[i], 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier, cell.center());
        }
        QApplication::processEvents();
    }

    static QStringList Names(CBillEditDlg* form) {
        QStringList names;
        for (int row = 1; row <= form->m_pGridLines->GetMaxRows(); ++row) {
            names << form->m_pGridLines->GetText(form->m_nColName, row);
        }
        return names;
    }
};

} // namespace

TEST_F(BillPickTest, TypingANameOpensThePickUnderTheCellAndNoMatchHidesIt) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    QLineEdit* editor = TypeInto(grid, form->m_nColName, 3, QStringLiteral("铅"));
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(PickShown(form));
    CProdSelectDlg* pick = Pick(form);
    EXPECT_EQ(CProdSelectDlg::ModeGrid, pick->m_nMode);
    const QRect cell = grid->GetCellScreenRect(form->m_nColName, 3);
    EXPECT_EQ(QRect(cell.left(), cell.top() + cell.height(), 300, 200), pick->geometry());
    EXPECT_EQ(2, pick->m_nItemCount);
    EXPECT_EQ(0, pick->m_nCurSel);
    // The keyboard stays in the cell.
    QApplication::processEvents();
    editor = Editor(grid);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(form->m_nColName, grid->GetActiveCol());
    EXPECT_EQ(CString(u"铅_3"), form->m_strLastPick);

    TypeText(editor, QStringLiteral("没有"));
    QApplication::processEvents();
    EXPECT_FALSE(PickShown(form));
    editor = Editor(grid);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(QStringLiteral("铅没有"), editor->text());
}

TEST_F(BillPickTest, AReleaseOpensThePickOnlyForANewNameOrRow) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    QLineEdit* editor = TypeInto(grid, form->m_nColName, 3, QStringLiteral("铅笔"));
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(PickShown(form));
    Pick(form)->hide();
    ClickIntoCell(grid, form->m_nColName, 3);
    // A release that leaves the text as it was.
    editor = Editor(grid);
    ASSERT_NE(nullptr, editor);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
    EXPECT_FALSE(PickShown(form));
    // Moving on with Enter opens nothing in the next cell either.
    ClickIntoCell(grid, form->m_nColRemark, 3);
    Press(Qt::Key_Return);
    EXPECT_EQ(m_dialog->m_bProdCode ? form->m_nColCode : form->m_nColName, grid->GetActiveCol());
    EXPECT_EQ(4, grid->GetActiveRow());
    EXPECT_FALSE(PickShown(form));
    // The same name in row 4 opens it.
    TypeInto(grid, form->m_nColName, 4, QStringLiteral("铅笔"));
    EXPECT_TRUE(PickShown(form));
    EXPECT_EQ(CString(u"铅笔_4"), form->m_strLastPick);
    // Up and Down move its highlight, wrapping.
    ASSERT_EQ(2, Pick(form)->m_nItemCount);
    Press(Qt::Key_Up);
    EXPECT_EQ(1, Pick(form)->m_nCurSel);
    Press(Qt::Key_Down);
    EXPECT_EQ(0, Pick(form)->m_nCurSel);
    EXPECT_EQ(4, grid->GetActiveRow());
}

TEST_F(BillPickTest, ThreePicksOnTheLastRowFillThreeLines) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    const int last = grid->GetMaxRows();
    ASSERT_EQ(11, last);
    TypeInto(grid, form->m_nColName, last, QStringLiteral("笔"));
    ASSERT_TRUE(PickShown(form));
    ASSERT_EQ(3, Pick(form)->m_nItemCount);
    SelectRows(Pick(form), {0, 1, 2});
    QTest::mouseClick(Pick(form)->m_btnOK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(PickShown(form));
    EXPECT_EQ(last + 4, grid->GetMaxRows());
    QStringList picked;
    for (int row = last; row < last + 3; ++row) {
        picked << grid->GetText(form->m_nColName, row);
        EXPECT_FALSE(grid->GetText(form->m_nColID, row).isEmpty()) << row;
        EXPECT_FALSE(grid->GetText(form->m_nColShowPrice, row).isEmpty()) << row;
    }
    picked.sort();
    EXPECT_EQ((QStringList{".5mm笔芯", "铅笔", "铅笔刀"}), picked);
    // The product's own code, never its name; ".5mm" stays as it is.
    for (int row = last; row < last + 3; ++row) {
        const QString code = grid->GetText(form->m_nColCode, row);
        EXPECT_TRUE(code == "BX" || code == "QB" || code == "QBD") << code.toStdString();
    }
    EXPECT_EQ(form->m_nColShowCount, grid->GetActiveCol());
    EXPECT_EQ(last + 2, grid->GetActiveRow());
    EXPECT_TRUE(grid->GetText(form->m_nColName, last + 3).isEmpty());
    EXPECT_EQ(QStringLiteral("7.50"), form->m_pGridTotal->GetText(form->m_nColAmount, 1));
}

TEST_F(BillPickTest, PicksAboveOtherLinesMoveThemDownAndLoseNone) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    PutLine(form, 1, u"甲", 1, 1);
    PutLine(form, 3, u"丙", 3, 3);
    PutLine(form, 4, u"丁", 4, 4);
    grid->SetText(form->m_nColCurStock, 4, CString(u"7"));
    TypeInto(grid, form->m_nColName, 2, QStringLiteral("笔"));
    ASSERT_TRUE(PickShown(form));
    SelectRows(Pick(form), {0, 1, 2});
    // Enter hands the selection over.
    Press(Qt::Key_Return);
    const QStringList names = Names(form);
    EXPECT_EQ(QStringLiteral("甲"), names[0]);
    EXPECT_EQ(QStringLiteral("丙"), names[4]);
    EXPECT_EQ(QStringLiteral("丁"), names[5]);
    EXPECT_EQ(QStringLiteral("7"), grid->GetText(form->m_nColCurStock, 6));
    EXPECT_EQ(QStringLiteral("3.00"), grid->GetText(form->m_nColShowCount, 5));
    for (int row = 2; row <= 4; ++row) {
        EXPECT_FALSE(grid->GetText(form->m_nColID, row).isEmpty()) << row;
    }
    EXPECT_EQ(form->m_nColShowCount, grid->GetActiveCol());
    EXPECT_EQ(4, grid->GetActiveRow());
    EXPECT_EQ(11, grid->GetMaxRows());
}

TEST_F(BillPickTest, PictureOfTheFormWithThePickOpen) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    PutLine(form, 1, u"橡皮", 2, 1);
    TypeInto(grid, form->m_nColName, 2, QStringLiteral("笔"));
    ASSERT_TRUE(PickShown(form));
    QApplication::processEvents();
    // The pick is a window of its own: drawn into the form's picture where it stands.
    QImage shot = form->grab().toImage();
    {
        QPainter dc(&shot);
        const QPoint at = form->mapFromGlobal(Pick(form)->geometry().topLeft());
        dc.drawImage(at, Pick(form)->grab().toImage());
    }
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(LUMARO_SCREENSHOT_DIR "/bill_quickpick.png")));
}
