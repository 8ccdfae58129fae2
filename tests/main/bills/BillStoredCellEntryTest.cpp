// Typing into the cells of a stored bill opened in the form, with real clicks and keys: the
// click selects the cell's text as on a new bill, the typed figure replaces it, Enter keeps
// it and the save stores it; a key the cell refuses is never swallowed unseen.

#include "BillsTestSupport.h"
#include "GridClicks.h"
#include "SkinBitmapButton.h"

#include <QLabel>

namespace {

class BillStoredCellEntryTest : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        ShowActive();
        CSpreadGrid::SetRefusalHook([this](int col, int row) { m_refused.push_back({col, row}); });
    }
    void TearDown() override {
        CSpreadGrid::SetRefusalHook(nullptr);
        BillsTest::TearDown();
    }

    static QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    CString StoredLine(bool sale, const CString& code, const CString& column) {
        const CString table = sale ? u"SaleBillItems" : u"PurBillItems";
        return m_dialog->m_db.execScalarStr(u"select " + column + u" from " + table +
                                            u" where BillCode='" + code + u"'");
    }

    std::vector<std::pair<int, int>> m_refused;
};

struct CellCase {
    const char* name;
    bool sale;
    bool quantity; // the shown-quantity cell, else the shown-price cell
    const char* typed;
    const char* cell;   // the cell after Enter
    const char* amount; // the line amount after Enter
    const char* column; // the stored line column that holds the typed figure
    double stored;
};

} // namespace

TEST_F(BillStoredCellEntryTest, AClickedCellOfAStoredBillTakesTheTypedFigure) {
    const CellCase cases[] = {
        {"sale, quantity 12 to 8", true, true, "8", "8.00", "40.00", "ShowItemCount", 8},
        {"sale, price 5 to 6.5", true, false, "6.5", "6.50", "78.00", "ShowPrice", 6.5},
        {"purchase, quantity 12 to 30", false, true, "30", "30.00", "150.00", "ShowItemCount", 30},
        {"purchase, price 5 to 4", false, false, "4", "4.00", "48.00", "ShowPrice", 4},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int id =
            PostBill(c.sale ? u"销售" : u"进货", u"1", u"2012-05-10", {{u"铅笔", 12, 5}});
        CBillEditDlg* form = OpenStoredBill(c.sale, id);
        ASSERT_NE(nullptr, form);
        const CString code = CStringOf(form->m_stcBillCode->text());
        CSpreadGrid* grid = form->m_pGridLines;
        const int col = c.quantity ? form->m_nColShowCount : form->m_nColShowPrice;
        grid_clicks::ClickCell(grid, col, 1);
        QLineEdit* editor = Editor();
        ASSERT_NE(nullptr, editor) << "the click opened no editor";
        EXPECT_EQ(editor->text(), editor->selectedText()) << "the click left the text unselected";
        EXPECT_EQ(c.quantity ? QStringLiteral("12.00") : QStringLiteral("5.00"), editor->text());

        TypeText(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(QString::fromUtf8(c.typed), editor->text());
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QString::fromUtf8(c.cell), grid->GetText(col, 1));
        EXPECT_EQ(QString::fromUtf8(c.amount), grid->GetText(form->m_nColAmount, 1));
        EXPECT_EQ(QString::fromUtf8(c.amount), form->m_pGridTotal->GetText(form->m_nColAmount, 1));
        EXPECT_TRUE(m_refused.empty());

        QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(form->m_strBillID.IsEmpty()) << "the save did not pass";
        EXPECT_DOUBLE_EQ(c.stored, _wtof(StoredLine(c.sale, code, c.column)));
        EXPECT_DOUBLE_EQ(_wtof(CString(c.amount)), _wtof(StoredLine(c.sale, code, u"Amount")));
        m_refused.clear();
    }
}

TEST_F(BillStoredCellEntryTest, AKeyTheCellRefusesIsNotSwallowedUnseen) {
    for (const bool sale : {true, false}) {
        SCOPED_TRACE(sale ? "sale" : "purchase");
        const int id = PostBill(sale ? u"销售" : u"进货", u"1", u"2012-05-10", {{u"铅笔", 12, 5}});
        CBillEditDlg* form = OpenStoredBill(sale, id);
        ASSERT_NE(nullptr, form);
        CSpreadGrid* grid = form->m_pGridLines;
        grid_clicks::ClickCell(grid, form->m_nColShowCount, 1);
        QLineEdit* editor = Editor();
        ASSERT_NE(nullptr, editor);
        // Behind "12.00" the decimals are full: a further digit and a letter are refused.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_7);
        QTest::keyClick(editor, Qt::Key_A);
        EXPECT_EQ(QStringLiteral("12.00"), editor->text());
        ASSERT_EQ(2u, m_refused.size());
        EXPECT_EQ(std::make_pair(form->m_nColShowCount, 1), m_refused[0]);
        m_refused.clear();
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
    }
}
