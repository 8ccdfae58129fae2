// Keyboard line editing of the bill form: where Enter goes from each column, Up and Down
// wrapping, the row menu's insert, copy, delete and clear with every column moving, the
// stock tip of the active line, a new product named on two lines, and Esc.

#include "BillLinesTestSupport.h"

namespace {

// Drives the line grid by clicks, keys and menu commands and reads the results back from its
// cells. Three stored products cover the cases the lookups need: one with stock, one without, and
// one with a second unit. Command runs a row menu entry on a chosen row, while FullLine and
// RowTexts fill and read whole lines, hidden columns included, so that a move that loses a column
// shows up in a comparison.
class BillLineEditTest : public BillLinesTest {
protected:
    // The base set-up comes first: it logs in and shows the window, and AddProduct needs that
    // window's database and product cache.
    void SetUp() override {
        BillLinesTest::SetUp();
        AddProduct({u"铅笔", u"QB", u"支", 1, 2, 1.5, u"", 0, 5});
        AddProduct({u"橡皮", u"XP", u"块", 0.5, 1, 0.8, u"", 0, 0});
        AddProduct({u"可乐", u"KL", u"瓶", 2, 3, 2.5, u"箱", 12, 7});
    }

    // The command carries no row number; the row it works on is the active one, so that is set
    // first.
    static void Command(CBillEditDlg* form, UINT id, int row) {
        form->m_pGridLines->SetActiveCell(form->m_nColName, row);
        SendMessage(form, WM_COMMAND, id, 0);
    }

    // The texts of all line columns of a row.
    static QStringList RowTexts(CBillEditDlg* form, int row) {
        QStringList texts;
        // Column 0, the row header, is left out because it belongs to the position and not to the
        // line; so are the two button columns.
        for (int col = 1; col < CBillEditDlg::kColumnCount; ++col) {
            if (col != form->m_nColNameBtn && col != form->m_nColUnitBtn) {
                texts << form->m_pGridLines->GetText(col, row);
            }
        }
        return texts;
    }

    // A line with a product of its own in every column, hidden ones too.
    static void FullLine(CBillEditDlg* form, int row, const QString& name) {
        // The amount equals the row number, since the quantity is the row and the price 1. Id and
        // stock also differ by row (row 3 gets 103 and 30), so a value left behind in the wrong
        // row is noticed.
        PutLine(form, row, CStringOf(name), row, 1);
        CSpreadGrid* grid = form->m_pGridLines;
        grid->SetText(form->m_nColID, row, QString::number(100 + row));
        grid->SetText(form->m_nColCurStock, row, QString::number(row * 10));
        grid->SetText(form->m_nColInPrice, row, QStringLiteral("0.50"));
        grid->SetText(form->m_nColRemark, row, name + QStringLiteral("备注"));
    }
};

} // namespace

TEST_F(BillLineEditTest, EnterWalksThroughTheLineAndOnToTheNext) {
    // Set before the form opens, so that the code column is there for Enter to start from and to
    // return to.
    m_dialog->m_bProdCode = TRUE;
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    struct Case {
        const char* name;
        int row;           // 0: the last row
        int col;           // the column Enter is pressed in
        const char* typed; // typed into it first; null types nothing
        int nextCol;
        int rowStep;
        bool grows;
    };
    const int code = form->m_nColCode;
    const int name = form->m_nColName;
    // The cases share one form and build on each other. The grid starts with 11 rows; the second
    // case grows it to 12, the new name on row 12 to 13, and the last remark to 14. Moving a case
    // changes what the row 0 entries mean and breaks the checks after the loop.
    const Case cases[] = {
        {"a known code", 2, code, "QB", code, 1, false},
        {"a known code on the last row", 0, code, "XP", code, 1, true},
        {"an unknown code", 3, code, "ZZ", name, 0, false},
        {"a stored name", 4, name, "铅笔", form->m_nColShowCount, 0, false},
        {"a new name on the last row", 0, name, "新货", form->m_nColShowUnit, 0, true},
        {"the shown unit", 5, form->m_nColShowUnit, nullptr, form->m_nColShowCount, 0, false},
        {"the quantity", 5, form->m_nColShowCount, nullptr, form->m_nColShowPrice, 0, false},
        {"the price", 5, form->m_nColShowPrice, nullptr, form->m_nColAmount, 0, false},
        {"the amount", 5, form->m_nColAmount, nullptr, form->m_nColRemark, 0, false},
        {"the remark", 5, form->m_nColRemark, nullptr, code, 1, false},
        {"the remark on the last row", 0, form->m_nColRemark, nullptr, code, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = grid->GetMaxRows();
        const int row = c.row == 0 ? rows : c.row;
        QLineEdit* editor = ClickIntoCell(grid, c.col, row);
        ASSERT_NE(nullptr, editor);
        if (c.typed != nullptr) {
            // Selecting everything makes the typed text replace what the cell holds instead of
            // adding to it.
            editor->selectAll();
            TypeText(editor, QString::fromUtf8(c.typed));
            // Typing can open the product quick-pick. It is hidden so that Enter acts on the typed
            // text and not on a row of the pick.
            if (form->m_pProdSelectDlg != nullptr) {
                form->m_pProdSelectDlg->hide();
            }
        }
        Press(Qt::Key_Return);
        EXPECT_EQ(c.nextCol, grid->GetActiveCol());
        // Row and column are checked together: an unknown code stays on its line and moves to the
        // name, a known one goes a row down in the code column.
        EXPECT_EQ(row + c.rowStep, grid->GetActiveRow());
        EXPECT_EQ(rows + (c.grows ? 1 : 0), grid->GetMaxRows());
    }
    // Row 11 was the last row when XP was typed, so the code has brought in its product name. Row
    // 4 got its price from the stored name typed there.
    EXPECT_EQ(QStringLiteral("橡皮"), grid->GetText(name, 11));
    EXPECT_EQ(QStringLiteral("2.00"), grid->GetText(form->m_nColShowPrice, 4));
}

TEST_F(BillLineEditTest, UpAndDownWrapAtTheEndsOfTheGrid) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    PutLine(form, 1, u"铅笔", 1, 2);
    ASSERT_NE(nullptr, ClickIntoCell(grid, form->m_nColShowCount, 1));
    Press(Qt::Key_Up);
    // Up from the first row lands on the last one in the same column, and Down from there returns
    // to row 1 without adding a row.
    EXPECT_EQ(grid->GetMaxRows(), grid->GetActiveRow());
    EXPECT_EQ(form->m_nColShowCount, grid->GetActiveCol());
    Press(Qt::Key_Down);
    EXPECT_EQ(1, grid->GetActiveRow());
    Press(Qt::Key_Down);
    EXPECT_EQ(2, grid->GetActiveRow());
    EXPECT_EQ(2, form->m_nHighlightRow);
}

TEST_F(BillLineEditTest, RowOperationsMoveWholeLines) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    ASSERT_EQ(11, grid->GetMaxRows());

    // Insert on row 2 of a full grid: one more row, every line kept, hidden columns too.
    std::vector<QStringList> before;
    // Filling all 11 rows leaves no blank row to take up the inserted one, so the grid has to
    // grow.
    for (int row = 1; row <= 11; ++row) {
        FullLine(form, row, QStringLiteral("货%1").arg(row));
        before.push_back(RowTexts(form, row));
    }
    Command(form, CBillEditDlg::ID_ROW_INSERT, 2);
    ASSERT_EQ(12, grid->GetMaxRows());
    EXPECT_EQ(before[0], RowTexts(form, 1));
    EXPECT_TRUE(grid->GetText(form->m_nColName, 2).isEmpty());
    EXPECT_TRUE(grid->GetText(form->m_nColCurStock, 2).isEmpty());
    for (int row = 2; row <= 11; ++row) {
        // The list counts from 0 and rows from 1: before[1] is the old row 2, now expected in row
        // 3.
        EXPECT_EQ(before[row - 1], RowTexts(form, row + 1)) << row;
    }
    EXPECT_TRUE(form->m_bLineEdited);

    // Delete the blank row again and the lines close up.
    Command(form, CBillEditDlg::ID_ROW_DELETE, 2);
    for (int row = 1; row <= 11; ++row) {
        EXPECT_EQ(before[row - 1], RowTexts(form, row)) << row;
    }
    // The row added by the insert goes again with the delete. Further down a delete on a grid of
    // 11 rows leaves 11, so the minimum holds.
    EXPECT_EQ(11, grid->GetMaxRows());

    // Down to three lines; delete row 1: rows 2 and 3 move up, the third row empties.
    form->OnBtnClear();
    for (int row = 1; row <= 3; ++row) {
        FullLine(form, row, QStringLiteral("货%1").arg(row));
    }
    const QStringList second = RowTexts(form, 2);
    const QStringList third = RowTexts(form, 3);
    Command(form, CBillEditDlg::ID_ROW_DELETE, 1);
    EXPECT_EQ(second, RowTexts(form, 1));
    EXPECT_EQ(third, RowTexts(form, 2));
    EXPECT_TRUE(grid->GetText(form->m_nColName, 3).isEmpty());
    EXPECT_TRUE(grid->GetText(form->m_nColID, 3).isEmpty());
    EXPECT_EQ(11, grid->GetMaxRows());
    // The lines left have the amounts 2 and 3; the deleted line's 1 must no longer be in the
    // total.
    EXPECT_EQ(QStringLiteral("5.00"), form->m_pGridTotal->GetText(form->m_nColAmount, 1));

    // Copy of row 1 goes after the last line; copy of an empty row does nothing.
    Command(form, CBillEditDlg::ID_ROW_COPY, 1);
    // Two lines are filled at this point, so the copy lands in row 3, hidden columns included.
    EXPECT_EQ(RowTexts(form, 1), RowTexts(form, 3));
    const QStringList empty = RowTexts(form, 6);
    Command(form, CBillEditDlg::ID_ROW_COPY, 6);
    EXPECT_EQ(empty, RowTexts(form, 6));
    EXPECT_TRUE(grid->GetText(form->m_nColName, 4).isEmpty());

    // Clear empties the row in place; deleting the only line left empties it.
    Command(form, CBillEditDlg::ID_ROW_CLEAR, 2);
    for (int col : {form->m_nColName, form->m_nColID, form->m_nColCurStock, form->m_nColAmount,
                    form->m_nColRemark, form->m_nColInPrice}) {
        EXPECT_TRUE(grid->GetText(col, 2).isEmpty()) << col;
    }
    // Unlike a delete, a clear closes no gap: row 2 is blank and the copy made above stays in row
    // 3.
    EXPECT_EQ(QStringLiteral("货2"), grid->GetText(form->m_nColName, 3));
    form->OnBtnClear();
    FullLine(form, 1, QStringLiteral("唯一"));
    Command(form, CBillEditDlg::ID_ROW_DELETE, 1);
    EXPECT_TRUE(grid->GetText(form->m_nColName, 1).isEmpty());
    EXPECT_EQ(11, grid->GetMaxRows());
}

TEST_F(BillLineEditTest, TheStockTipShowsTheActiveLinesStock) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    struct Case {
        const char* name;
        const char16_t* product;
        const char16_t* tip;
        COLORREF colour;
    };
    // A COLORREF holds red in its lowest byte, so 0x0000FF is red, the colour for a product with
    // no stock. The unit follows the figure just for the product that has a second unit.
    const Case cases[] = {
        {"stock 5", u"铅笔", u"[铅笔] 的当前库存: [ 5.00 ] ", 0x000000},
        {"no stock", u"橡皮", u"[橡皮] 的当前库存: [ 0.00 ] ", 0x0000FF},
        {"two units", u"可乐", u"[可乐] 的当前库存: [ 7.00 ](瓶) ", 0x000000},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        TypeCell(grid, form->m_nColName, row, QStringOf(CString(c.product)));
        // The click into the quantity leaves the name cell and keeps the same row active, so the
        // tip is read for the line just typed. Each product has a row of its own, and row 6 stays
        // blank for the last check.
        ClickIntoCell(grid, form->m_nColShowCount, row);
        EXPECT_EQ(CString(c.tip), CStringOf(form->m_pGridTotal->GetText(1, 1)));
        EXPECT_EQ(CSpreadGrid::ColorFromRef(c.colour), form->m_pGridTotal->GetForeColor(1, 1));
    }
    // A line without a product shows none.
    ClickIntoCell(grid, form->m_nColShowCount, 6);
    EXPECT_TRUE(form->m_pGridTotal->GetText(1, 1).isEmpty());
}

TEST_F(BillLineEditTest, ANewProductNamedOnTwoLinesTakesTheFirstLinesData) {
    m_dialog->m_bProdCode = TRUE;
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    CSpreadGrid* grid = form->m_pGridLines;
    TypeCell(grid, form->m_nColCode, 1, QStringLiteral("N1"));
    TypeCell(grid, form->m_nColName, 1, QStringLiteral("新到的茶"));
    TypeCell(grid, form->m_nColShowUnit, 1, QStringLiteral("盒"));
    TypeCell(grid, form->m_nColShowCount, 1, QStringLiteral("3"));
    TypeCell(grid, form->m_nColShowPrice, 1, QStringLiteral("20"));
    TypeCell(grid, form->m_nColName, 2, QStringLiteral("新到的茶"));
    EXPECT_EQ(QStringLiteral("N1"), grid->GetText(form->m_nColCode, 2));
    EXPECT_EQ(QStringLiteral("盒"), grid->GetText(form->m_nColShowUnit, 2));
    EXPECT_EQ(QStringLiteral("20.00"), grid->GetText(form->m_nColShowPrice, 2));
    EXPECT_EQ(1.0, grid->GetText(form->m_nColShowCount, 2).toDouble());
    EXPECT_EQ(3.0, grid->GetText(form->m_nColShowCount, 1).toDouble());
}

TEST_F(BillLineEditTest, EscNeverClosesTheForm) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    // Esc is tried from two places, an open cell editor and the partner field, as each may handle
    // the key in its own way.
    ASSERT_NE(nullptr, ClickIntoCell(form->m_pGridLines, form->m_nColName, 1));
    Press(Qt::Key_Escape);
    form->m_editPartner->setFocus();
    Press(Qt::Key_Escape);
    // Lets a close that was merely queued take effect before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"销售单"));
}
