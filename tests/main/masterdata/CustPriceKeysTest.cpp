// The keys, clicks and wheel of the two entry views of the customer price page: the unit
// picker from the unit cell, row wrap, Enter taking a picker's row, the pickers going on a
// cell change or focus loss, the wheel reaching the shown picker, the tip going on a click.

#include "CustPriceTestSupport.h"

#include "ListPickerDlg.h"
#include "PickerList.h"
#include "ProdSelectDlg.h"
#include "UnitSelectDlg.h"

#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class CustPriceKeysTest : public CustPriceTest {
protected:
    static bool Shows(const QWidget* popup) { return popup != nullptr && popup->isVisible(); }
    static int ScrollOf(QAbstractScrollArea* list) { return list->verticalScrollBar()->value(); }
    // Many names that a filter lists, so that a picker has rows to scroll.
    void ManyProducts() {
        for (int i = 1; i <= 30; ++i) {
            CString name;
            name.Format(u"水桶%02d", i);
            Product(name, 5, 4);
        }
    }
    void ManyCustomers() {
        for (int i = 1; i <= 30; ++i) {
            CString name;
            name.Format(u"客户%02d", i);
            Customer(name);
        }
    }
    // A press on the view where no control lies: right of the top row, above the grid.
    static void ClickBackground(QWidget* view) {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() - 40, 12));
        QApplication::processEvents();
    }
    static void Key(CSpreadGrid* grid, Qt::Key key) {
        QTest::keyClick(KeyTarget(grid), key);
        QApplication::processEvents();
    }
};

using Edit = CCustPriceEditDlg;
using ByProduct = CProdCustPriceDlg;

} // namespace

TEST_F(CustPriceKeysTest, ByPartnerKeyInTheUnitCellOpensTheUnitPickerThatTakesTheKeys) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Customer(u"王五");
    Product(u"水管", 10, 8, true);
    StorePrice(u"王五", u"水管", u"箱", u"90");
    CCustPriceEditDlg* view = OpenByPartner(page);
    view->m_editPartner->setText(QStringLiteral("王五"));
    CSpreadGrid* grid = view->m_pGrid;
    TypeInCell(grid, Edit::ColName, 1, QStringLiteral("水管"));
    ClickCell(grid, Edit::ColUnit, 1);
    EXPECT_EQ(CString(u"个"), Cell(grid, Edit::ColUnit, 1));
    EXPECT_EQ(CString(u"8.00"), Cell(grid, Edit::ColPrice, 1));
    Key(grid, Qt::Key_Right);
    ASSERT_EQ(Edit::ColUnitPick, grid->GetActiveCol());

    struct Case {
        const char* name;
        Qt::Key key;
        bool opens;
    };
    const Case cases[] = {
        {"a letter", Qt::Key_A, true},          {"a digit", Qt::Key_5, true},
        {"space", Qt::Key_Space, true},         {"Enter", Qt::Key_Return, true},
        {"Left moves on", Qt::Key_Left, false}, {"Tab moves on", Qt::Key_Tab, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (view->m_pUnitPicker != nullptr) {
            view->m_pUnitPicker->hide();
        }
        grid->SetActiveCell(Edit::ColUnitPick, 1);
        Key(grid, c.key);
        EXPECT_EQ(c.opens, Shows(view->m_pUnitPicker));
        if (c.opens) {
            // The picker serves the unit cell, and the key typed nothing anywhere.
            EXPECT_EQ(Edit::ColUnit, grid->GetActiveCol());
            EXPECT_EQ(CString(u"个"), Cell(grid, Edit::ColUnit, 1));
            EXPECT_EQ(CString(u"8.00"), Cell(grid, Edit::ColPrice, 1));
        }
    }
    // Open again; Down and Enter choose in it instead of moving the row.
    grid->SetActiveCell(Edit::ColUnitPick, 1);
    Key(grid, Qt::Key_Space);
    ASSERT_TRUE(Shows(view->m_pUnitPicker));
    ASSERT_EQ(0, view->m_pUnitPicker->GetCurSel());
    Key(grid, Qt::Key_Down);
    EXPECT_EQ(1, grid->GetActiveRow());
    EXPECT_EQ(CString(u"箱"), view->m_pUnitPicker->RowText(view->m_pUnitPicker->GetCurSel()));
    Key(grid, Qt::Key_Return);
    EXPECT_FALSE(Shows(view->m_pUnitPicker));
    EXPECT_EQ(1, grid->GetActiveRow());
    EXPECT_EQ(CString(u"箱"), Cell(grid, Edit::ColUnit, 1));
    EXPECT_EQ(CString(u"90.00"), Cell(grid, Edit::ColPrice, 1));

    grid->SetText(Edit::ColPrice, 1, CString(u"95"));
    Click(view->m_btnSave);
    EXPECT_TRUE(TipTexts().empty());
    EXPECT_DOUBLE_EQ(95, StoredPrice(u"王五", u"水管", u"箱"));
    EXPECT_EQ(-1, StoredPrice(u"王五", u"水管", u"个"));
}

TEST_F(CustPriceKeysTest, ByPartnerGridPickersGoOnACellChangeOrWhenTheFocusLeavesTheGrid) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Product(u"水管", 10, 8, true);
    CCustPriceEditDlg* view = OpenByPartner(page);
    CSpreadGrid* grid = view->m_pGrid;

    // Typing keeps the quick-pick: the focus going into the editor and back is no loss.
    // Moving to another cell, by mouse or by keys, takes it away.
    TypeInCell(grid, Edit::ColName, 1, QStringLiteral("水"));
    Flush();
    ASSERT_TRUE(Shows(view->m_pProductPicker));
    ClickCell(grid, Edit::ColPrice, 3);
    EXPECT_FALSE(Shows(view->m_pProductPicker));
    // (Another text: the same text in the same row does not show the quick-pick again.)
    TypeInCell(grid, Edit::ColName, 1, QStringLiteral("水管"));
    ASSERT_TRUE(Shows(view->m_pProductPicker));
    Key(grid, Qt::Key_Tab);
    EXPECT_NE(Edit::ColName, grid->GetActiveCol());
    EXPECT_FALSE(Shows(view->m_pProductPicker));

    ClickCell(grid, Edit::ColUnitPick, 1);
    ASSERT_TRUE(Shows(view->m_pUnitPicker));
    ClickCell(grid, Edit::ColPrice, 2);
    EXPECT_FALSE(Shows(view->m_pUnitPicker));
    ClickCell(grid, Edit::ColUnitPick, 1);
    ASSERT_TRUE(Shows(view->m_pUnitPicker));
    Key(grid, Qt::Key_Left);
    EXPECT_EQ(Edit::ColPick, grid->GetActiveCol());
    EXPECT_FALSE(Shows(view->m_pUnitPicker));

    // The focus leaving the grid for a button takes both pickers away.
    struct Case {
        const char* name;
        std::function<QWidget*()> show;
    };
    const Case cases[] = {
        {"quick-pick",
         [&] {
             TypeInCell(grid, Edit::ColName, 2, QStringLiteral("水"));
             return static_cast<QWidget*>(view->m_pProductPicker);
         }},
        {"unit picker",
         [&] {
             ClickCell(grid, Edit::ColUnitPick, 1);
             return static_cast<QWidget*>(view->m_pUnitPicker);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* popup = c.show();
        Flush();
        ASSERT_TRUE(Shows(popup));
        view->m_btnCancel->setFocus();
        Flush();
        EXPECT_FALSE(Shows(popup));
    }
    // The row typed into stays as typed.
    EXPECT_EQ(CString(u"水"), Cell(grid, Edit::ColName, 2));
    EXPECT_EQ(CString(u"水管"), Cell(grid, Edit::ColName, 1));
}

TEST_F(CustPriceKeysTest, ByPartnerWheelGoesToTheShownPicker) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ManyProducts();
    ManyCustomers();
    CCustPriceEditDlg* view = OpenByPartner(page);
    CSpreadGrid* grid = view->m_pGrid;
    struct Case {
        const char* name;
        std::function<QAbstractScrollArea*()> show;
    };
    const Case cases[] = {
        {"partner list",
         [&]() -> QAbstractScrollArea* {
             Type(view->m_editPartner, QStringLiteral("客户"));
             return Shows(view->m_pPartnerPicker) ? view->m_pPartnerPicker->List() : nullptr;
         }},
        {"quick-pick",
         [&]() -> QAbstractScrollArea* {
             if (view->m_pPartnerPicker != nullptr) {
                 view->m_pPartnerPicker->hide();
             }
             TypeInCell(grid, Edit::ColName, 1, QStringLiteral("水桶"));
             return Shows(view->m_pProductPicker) ? view->m_pProductPicker->m_list : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractScrollArea* list = c.show();
        ASSERT_NE(nullptr, list);
        list->verticalScrollBar()->setValue(0);
        const int gridTop = grid->findChild<QAbstractItemView*>()->verticalScrollBar()->value();
        for (QWidget* over : {Viewport(grid), static_cast<QWidget*>(view->m_btnSave),
                              static_cast<QWidget*>(view)}) {
            const int before = ScrollOf(list);
            Wheel(over, -120);
            EXPECT_GT(ScrollOf(list), before) << over->metaObject()->className();
        }
        EXPECT_EQ(gridTop, grid->findChild<QAbstractItemView*>()->verticalScrollBar()->value());
    }
}

TEST_F(CustPriceKeysTest, ByPartnerTipGoesOnABackgroundClickOrWhenThePartnerEditIsLeft) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ManyCustomers();
    CCustPriceEditDlg* view = OpenByPartner(page);
    CSpreadGrid* grid = view->m_pGrid;
    // A tip at a grid row, the focus on the button: only the click takes it away.
    view->m_editPartner->setText(QStringLiteral("客户01"));
    grid->SetText(Edit::ColName, 2, CString(u"没有的货"));
    grid->SetText(Edit::ColPrice, 2, CString(u"1"));
    Click(view->m_btnSave);
    ASSERT_EQ(CString(u"[没有的货]货品不存在！"), view->m_tooltip->ShownText());
    view->m_btnSave->setFocus();
    Flush();
    ASSERT_FALSE(view->m_tooltip->ShownText().IsEmpty());
    ClickBackground(view);
    EXPECT_TRUE(view->m_tooltip->ShownText().IsEmpty());

    // The partner list goes with a click on the background too.
    Type(view->m_editPartner, QStringLiteral("客户"));
    ASSERT_TRUE(Shows(view->m_pPartnerPicker));
    ClickBackground(view);
    EXPECT_FALSE(Shows(view->m_pPartnerPicker));

    // The tip at the partner edit goes when the edit is left.
    view->m_editPartner->clear();
    Click(view->m_btnSave);
    ASSERT_EQ(CString(u"请输入往来单位名称！"), view->m_tooltip->ShownText());
    EXPECT_TRUE(view->m_editPartner->hasFocus());
    ClickCell(grid, Edit::ColPrice, 1);
    EXPECT_TRUE(view->m_tooltip->ShownText().IsEmpty());
}

TEST_F(CustPriceKeysTest, ByProductRowsWrapAndEnterTakesThePartnerListRows) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    for (const char16_t* name : {u"甲店", u"乙店", u"丙店"}) {
        Customer(name);
    }
    Product(u"水管", 10, 8, true);
    StorePrice(u"乙店", u"水管", u"个", u"7");
    CProdCustPriceDlg* view = OpenByProduct(page);
    view->m_editProduct->setText(QStringLiteral("水管"));
    CSpreadGrid* grid = view->m_pGrid;
    const int rows = grid->GetMaxRows();

    ClickCell(grid, ByProduct::ColPartner, 1);
    struct Move {
        Qt::Key key;
        int row;
    };
    for (const Move& move : {Move{Qt::Key_Up, rows}, Move{Qt::Key_Down, 1}, Move{Qt::Key_Down, 2},
                             Move{Qt::Key_Up, 1}}) {
        SCOPED_TRACE(move.row);
        Key(grid, move.key);
        EXPECT_EQ(move.row, grid->GetActiveRow());
        EXPECT_EQ(ByProduct::ColPartner, grid->GetActiveCol());
        EXPECT_EQ(move.row, view->m_nHighlightRow);
        EXPECT_EQ(CString(u"…"), Cell(grid, ByProduct::ColPick, move.row));
    }

    // A typed name filters the list; Enter takes its highlighted row with the price.
    TypeInCell(grid, ByProduct::ColPartner, 1, QStringLiteral("乙"));
    ASSERT_TRUE(Shows(view->m_pPartnerPicker));
    Key(grid, Qt::Key_Return);
    EXPECT_FALSE(Shows(view->m_pPartnerPicker));
    EXPECT_EQ(CString(u"乙店"), Cell(grid, ByProduct::ColPartner, 1));
    EXPECT_EQ(CString(u"7.00"), Cell(grid, ByProduct::ColPrice, 1));

    // While a cell is typed into, Up and Down move the list's highlight, not the row.
    TypeInCell(grid, ByProduct::ColPartner, 2, QStringLiteral("店"));
    ASSERT_TRUE(Shows(view->m_pPartnerPicker));
    ASSERT_EQ(3, view->m_pPartnerPicker->GetRowCount());
    const int first = view->m_pPartnerPicker->GetHighlightedRow();
    Key(grid, Qt::Key_Down);
    EXPECT_EQ(2, grid->GetActiveRow());
    EXPECT_EQ(first + 1, view->m_pPartnerPicker->GetHighlightedRow());
    const CString second = view->m_pPartnerPicker->RowName(first + 1);
    Key(grid, Qt::Key_Return);
    EXPECT_EQ(second, Cell(grid, ByProduct::ColPartner, 2));

    // Three partners chosen at once in the list from the "…" cell fill three rows.
    ClickCell(grid, ByProduct::ColPick, 3);
    CListPickerDlg* list = view->m_pPartnerPicker;
    ASSERT_TRUE(Shows(list));
    list->List()->clearSelection();
    for (int row = 0; row < list->GetRowCount(); ++row) {
        const CString name = list->RowName(row);
        if (name == u"甲店" || name == u"乙店" || name == u"丙店") {
            list->List()->item(row, 1)->setSelected(true);
        }
    }
    Click(list->OkButton());
    EXPECT_FALSE(Shows(list));
    std::vector<std::string> filled;
    for (int row = 3; row <= 5; ++row) {
        filled.push_back(Cell(grid, ByProduct::ColPartner, row).ToUtf8());
    }
    std::sort(filled.begin(), filled.end());
    std::vector<std::string> expected = {"丙店", "乙店", "甲店"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, filled);
    EXPECT_EQ(5, grid->GetActiveRow());
    EXPECT_EQ(ByProduct::ColPrice, grid->GetActiveCol());

    Click(view->m_btnSave);
    EXPECT_TRUE(TipTexts().empty());
    EXPECT_DOUBLE_EQ(8, StoredPrice(u"甲店", u"水管", u"个"));
    EXPECT_DOUBLE_EQ(7, StoredPrice(u"乙店", u"水管", u"个"));
    EXPECT_DOUBLE_EQ(8, StoredPrice(u"丙店", u"水管", u"个"));
}

TEST_F(CustPriceKeysTest, ByProductPickersGoOnACellChangeFocusLossOrBackgroundClick) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ManyProducts();
    ManyCustomers();
    CProdCustPriceDlg* view = OpenByProduct(page);
    CSpreadGrid* grid = view->m_pGrid;

    TypeInCell(grid, ByProduct::ColPartner, 1, QStringLiteral("客户"));
    Flush();
    ASSERT_TRUE(Shows(view->m_pPartnerPicker));
    ClickCell(grid, ByProduct::ColPrice, 2);
    EXPECT_FALSE(Shows(view->m_pPartnerPicker));
    TypeInCell(grid, ByProduct::ColPartner, 1, QStringLiteral("客户"));
    ASSERT_TRUE(Shows(view->m_pPartnerPicker));
    view->m_btnSave->setFocus();
    Flush();
    EXPECT_FALSE(Shows(view->m_pPartnerPicker));

    // The wheel over the grid scrolls the product quick-pick while it shows.
    Type(view->m_editProduct, QStringLiteral("水桶"));
    ASSERT_TRUE(Shows(view->m_pProductPicker));
    QAbstractScrollArea* products = view->m_pProductPicker->m_list;
    products->verticalScrollBar()->setValue(0);
    Wheel(Viewport(grid), -120);
    EXPECT_GT(ScrollOf(products), 0);

    // A tip at a grid row, the focus on the button: a click on the background takes it
    // away, and the quick-pick too.
    view->m_editProduct->setText(QStringLiteral("水桶01"));
    grid->SetText(ByProduct::ColPartner, 1, CString(u"无名店"));
    grid->SetText(ByProduct::ColPrice, 1, CString(u"3"));
    Click(view->m_btnSave);
    ASSERT_EQ(CString(u"[无名店]客户不存在！"), view->m_tooltip->ShownText());
    view->m_btnSave->setFocus();
    Flush();
    ClickBackground(view);
    EXPECT_TRUE(view->m_tooltip->ShownText().IsEmpty());
    Type(view->m_editProduct, QStringLiteral("水桶"));
    ASSERT_TRUE(Shows(view->m_pProductPicker));
    ClickBackground(view);
    EXPECT_FALSE(Shows(view->m_pProductPicker));

    // Leaving the product edit takes the tip away.
    view->m_editProduct->clear();
    Click(view->m_btnSave);
    ASSERT_FALSE(view->m_tooltip->ShownText().IsEmpty());
    ClickCell(grid, ByProduct::ColPrice, 1);
    EXPECT_TRUE(view->m_tooltip->ShownText().IsEmpty());
}

TEST_F(CustPriceKeysTest, PageWheelGoesToTheShownFilterPicker) {
    CCustPriceDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ManyProducts();
    ManyCustomers();
    CSpreadGrid* grid = page->m_pListDlg->m_pGrid;
    struct Case {
        const char* name;
        std::function<QAbstractScrollArea*()> show;
    };
    const Case cases[] = {
        {"partner filter",
         [&]() -> QAbstractScrollArea* {
             Type(page->m_editPartner, QStringLiteral("客户"));
             return Shows(page->m_pPartnerPicker) ? page->m_pPartnerPicker->List() : nullptr;
         }},
        {"product filter",
         [&]() -> QAbstractScrollArea* {
             Type(page->m_editProduct, QStringLiteral("水桶"));
             return Shows(page->m_pProductPicker) ? page->m_pProductPicker->m_list : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractScrollArea* list = c.show();
        ASSERT_NE(nullptr, list);
        list->verticalScrollBar()->setValue(0);
        for (QWidget* over : {Viewport(grid), static_cast<QWidget*>(page->m_btnFind),
                              static_cast<QWidget*>(page)}) {
            const int before = ScrollOf(list);
            Wheel(over, -120);
            EXPECT_GT(ScrollOf(list), before) << over->metaObject()->className();
        }
    }
}
