// The page as the user sees it: a page of results with the editor open over a row.

#include "PriceQueryTestSupport.h"

namespace {

class PriceQueryScreenshotTest : public PriceQueryTest {};

TEST_F(PriceQueryScreenshotTest, LookupWithTheEditorOpen) {
    ASSERT_TRUE(LogInOwner());
    m_dialog->m_bProdCode = TRUE;
    m_dialog->resize(1000, 640);
    Product(u"可口可乐 330ml 罐装", u"KL-330", u"KKKL330", 48, 3.5, 2.1, 2.8);
    Product(u"可口可乐 500ml 瓶装", u"KL-500", u"KKKL500", 36, 4, 2.6, 3.3);
    Product(u"可口可乐 2L 家庭装", u"KL-2000", u"KKKL2L", 12, 9.5, 6.8, 8);
    Product(u"零度可乐 330ml", u"LD-330", u"LDKL330", 0, 3.5, 2.2, 2.9);
    Product(u"可乐味棒棒糖", u"BBT-01", u"KLWBBT", 200, 1, 0.35, 0.6);
    CPriceQueryDlg* page = Search(QStringLiteral("可乐"));
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(5u, page->Rows().size());
    SaveShot(page, "price_query_rows.png");

    CProdQuickEditDlg* editor = OpenEditor(page, 1);
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->isVisible());
    // The editor lies over its row, its edits side by side inside it.
    EXPECT_EQ(page->SlotRect(1).top(), editor->y());
    EXPECT_EQ(page->width(), editor->width());
    QWidget* const edits[] = {editor->m_editCode,  editor->m_editName,    editor->m_editStock,
                              editor->m_editUnit,  editor->m_editInPrice, editor->m_editWholesale,
                              editor->m_editPrice, editor->m_btnSave};
    for (size_t i = 1; i < std::size(edits); ++i) {
        EXPECT_LE(edits[i - 1]->geometry().right(), edits[i]->geometry().left()) << i;
        EXPECT_LE(edits[i]->geometry().bottom(), editor->height());
    }
    SaveShot(page, "price_query_editor.png");
}

} // namespace
