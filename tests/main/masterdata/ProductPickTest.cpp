// The product page's search box with its quick-pick, as the router opens the page on a real
// account set: typing filters the pick through the main window's product cache, the keys of
// the box drive it, the drop arrow opens it unfiltered, the chosen product is searched; the
// wheel goes to a shown drop-down and the tree's tip goes with the tree's focus.

#include "CustomerTestSupport.h"

#include "BaseBLL.h"
#include "PickerList.h"
#include "ProdSelectDlg.h"
#include "ProductDlg.h"
#include "ProductsBLL.h"
#include "UnitSelectDlg.h"
#include "Util.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>

namespace {

class ProductPickTest : public CustomerTest {
protected:
    CProductDlg* OpenProducts() {
        if (m_dialog == nullptr) {
            EXPECT_TRUE(LogIn());
            if (m_dialog == nullptr) {
                return nullptr;
            }
        }
        m_dialog->resize(1000, 700);
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        m_dialog->OpenFunction(1, u"货品库存");
        Flush();
        auto* page = dynamic_cast<CProductDlg*>(m_dialog->m_tabBar->FindTabWindow(u"货品库存"));
        if (page != nullptr) {
            page->resize(980, 620);
            Flush();
        }
        return page;
    }
    void AddProduct(const CString& name) {
        bool exists = false;
        CProductsBLL products;
        products.AddProducts(Db(), name, u"", u"其他类别", u"个", u"5", u"1", u"3", u"2", u"", u"",
                             true, u"", exists);
        EXPECT_TRUE(
            products.AddStockProducts(Db(), name, u"默认仓库", u"个", u"5", u"5", u"0", u"0"));
    }
    // The products, then the main window's cache brought up to them.
    CProductDlg* OpenWith(const std::vector<CString>& names) {
        if (!LogIn()) {
            return nullptr;
        }
        for (const CString& name : names) {
            AddProduct(name);
        }
        m_dialog->ReloadProdListCache(0);
        return OpenProducts();
    }

    static std::vector<std::string> PickRows(const CProdSelectDlg* pick) {
        std::vector<std::string> rows;
        for (int row = 0; row < pick->m_nItemCount; ++row) {
            rows.push_back(pick->RowName(row).ToUtf8());
        }
        return rows;
    }
    // The product names the main window's cache gives for that text, in its order.
    std::vector<std::string> CacheRows(const CString& text) {
        CStringArray entries;
        m_dialog->SearchProdListCache(text, CProdSelectDlg::kMaxRows, entries, CString());
        std::vector<std::string> rows;
        for (int i = 0; i < entries.GetSize(); ++i) {
            CStringArray fields;
            CUtil::SplitString(entries[i], u'|', fields);
            rows.push_back(fields.GetSize() > 1 ? fields[1].ToUtf8() : std::string());
        }
        return rows;
    }
    static std::vector<std::string> Listed(CProductDlg* page) {
        std::vector<std::string> names;
        for (int row = 1; row <= page->m_pGrid->GetMaxRows(); ++row) {
            if (!page->m_pGrid->GetText(CProductDlg::ColID, row).isEmpty()) {
                names.push_back(page->m_pGrid->GetText(CProductDlg::ColName, row).toStdString());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool Shown(const CProdSelectDlg* pick) { return pick != nullptr && pick->isVisible(); }
    static void Key(QWidget* target, Qt::Key key) {
        QTest::keyClick(target, key);
        QApplication::processEvents();
    }
    static void Wheel(QWidget* target, int delta) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QApplication::processEvents();
    }
};

using Names = std::vector<std::string>;

// Typing shows what the cache finds for the text, under the box, the keyboard staying in
// it; Esc closes the pick and the page stays; the hint and "全部货品" are no filter.
TEST_F(ProductPickTest, TypingShowsTheCacheMatchesAndEscCloses) {
    CProductDlg* page = OpenWith({u"苹果", u"青苹果", u"梨"});
    ASSERT_NE(nullptr, page);
    Type(page->m_editSearch, QStringLiteral("苹果"));
    CProdSelectDlg* pick = page->m_pQuickPick;
    ASSERT_TRUE(Shown(pick));
    EXPECT_EQ(page->m_editSearch, pick->m_hOwner.data());
    EXPECT_EQ(CacheRows(u"苹果"), PickRows(pick));
    EXPECT_EQ(2u, PickRows(pick).size());
    EXPECT_TRUE(page->m_editSearch->hasFocus());
    const QRect box = CDropDownPopup::ScreenRectOf(page->m_editSearch);
    EXPECT_EQ(box.bottom() + 1, pick->geometry().top());

    Key(page->m_editSearch, Qt::Key_Escape);
    EXPECT_FALSE(pick->isVisible());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ("苹果", page->m_editSearch->text().toStdString());

    Type(page->m_editSearch, QStringLiteral("全部货品"));
    ASSERT_TRUE(Shown(page->m_pQuickPick));
    EXPECT_EQ(CacheRows(u""), PickRows(page->m_pQuickPick));
    EXPECT_EQ(3u, PickRows(page->m_pQuickPick).size());
}

// Down and Up move the highlight round the rows; Enter searches with the text typed so far,
// then writes the highlighted product into the box, so the next search finds just it.
TEST_F(ProductPickTest, DownAndEnterTakeTheProductForTheNextSearch) {
    CProductDlg* page = OpenWith({u"苹果", u"青苹果", u"梨"});
    ASSERT_NE(nullptr, page);
    Type(page->m_editSearch, QStringLiteral("苹果"));
    CProdSelectDlg* pick = page->m_pQuickPick;
    ASSERT_TRUE(Shown(pick));
    const Names rows = PickRows(pick);
    ASSERT_EQ(2u, rows.size());
    const int start = pick->m_nCurSel;
    ASSERT_GE(start, 0);
    Key(page->m_editSearch, Qt::Key_Down);
    EXPECT_EQ((start + 1) % 2, pick->m_nCurSel);
    Key(page->m_editSearch, Qt::Key_Down);
    EXPECT_EQ(start, pick->m_nCurSel);
    Key(page->m_editSearch, Qt::Key_Up);
    EXPECT_EQ((start + 1) % 2, pick->m_nCurSel);
    if (rows[pick->m_nCurSel] != "青苹果") {
        Key(page->m_editSearch, Qt::Key_Down);
    }
    ASSERT_EQ("青苹果", rows[pick->m_nCurSel]);

    Key(page->m_editSearch, Qt::Key_Return);
    EXPECT_FALSE(Shown(page->m_pQuickPick));
    EXPECT_EQ("青苹果", page->m_editSearch->text().toStdString());
    EXPECT_EQ((Names{"苹果", "青苹果"}), Listed(page));
    EXPECT_TRUE(page->m_editSearch->hasFocus());

    Key(page->m_editSearch, Qt::Key_Return);
    EXPECT_EQ((Names{"青苹果"}), Listed(page));
}

// The arrow shows every product whatever the box holds; a click on a row takes it; the
// focus leaving for the list ends the pick.
TEST_F(ProductPickTest, TheArrowOpensItUnfilteredAndLeavingTheBoxEndsIt) {
    CProductDlg* page = OpenWith({u"苹果", u"青苹果", u"梨"});
    ASSERT_NE(nullptr, page);
    Type(page->m_editSearch, QStringLiteral("梨"));
    ASSERT_TRUE(Shown(page->m_pQuickPick));
    EXPECT_EQ((Names{"梨"}), PickRows(page->m_pQuickPick));

    Click(page->m_btnDrop);
    CProdSelectDlg* pick = page->m_pQuickPick;
    ASSERT_TRUE(Shown(pick));
    EXPECT_EQ(CacheRows(u""), PickRows(pick));
    EXPECT_EQ(3u, PickRows(pick).size());
    EXPECT_TRUE(page->m_editSearch->hasFocus());
    EXPECT_EQ("梨", page->m_editSearch->text().toStdString());

    // Enter on the focused arrow opens it too.
    page->m_btnDrop->setFocus();
    Key(page->m_btnDrop, Qt::Key_Return);
    ASSERT_TRUE(Shown(page->m_pQuickPick));
    EXPECT_EQ(3u, PickRows(page->m_pQuickPick).size());

    page->m_pGrid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(nullptr, page->m_pQuickPick);
    // Nothing left behind that still listens to the box.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page->findChildren<CProdSelectDlg*>().isEmpty());
    Type(page->m_editSearch, QStringLiteral("苹"));
    ASSERT_TRUE(Shown(page->m_pQuickPick));
}

// The wheel anywhere on the page scrolls a shown pick (or unit drop-down) and nothing else.
TEST_F(ProductPickTest, TheWheelGoesToTheShownDropDown) {
    std::vector<CString> names;
    for (int i = 0; i < 40; ++i) {
        CString name;
        name.Format(u"货品%02d", i);
        names.push_back(name);
    }
    CProductDlg* page = OpenWith(names);
    ASSERT_NE(nullptr, page);
    QWidget* viewport = Viewport(page->m_pGrid);
    QScrollBar* gridBar = page->m_pGrid->findChild<QAbstractItemView*>()->verticalScrollBar();
    ASSERT_GT(gridBar->maximum(), 0);

    Click(page->m_btnDrop);
    ASSERT_TRUE(Shown(page->m_pQuickPick));
    QScrollBar* pickBar = page->m_pQuickPick->m_list->verticalScrollBar();
    ASSERT_GT(pickBar->maximum(), 0);
    pickBar->setValue(0);
    Wheel(viewport, -120);
    EXPECT_GT(pickBar->value(), 0);
    EXPECT_EQ(0, gridBar->value());
    Key(page->m_editSearch, Qt::Key_Escape);

    CString error;
    for (int i = 0; i < 30; ++i) {
        CString unit;
        unit.Format(u"单位%02d", i);
        CBaseBLL().InsertBaseData(Db(), unit, 2, error);
    }
    Click(page->m_btnAdd);
    ASSERT_TRUE(page->m_bPanelShown);
    Click(page->m_btnUnitPick);
    ASSERT_NE(nullptr, page->m_pUnitPicker);
    ASSERT_TRUE(page->m_pUnitPicker->isVisible());
    QScrollBar* unitBar = page->m_pUnitPicker->List()->verticalScrollBar();
    ASSERT_GT(unitBar->maximum(), 0);
    unitBar->setValue(0);
    Wheel(viewport, -120);
    EXPECT_GT(unitBar->value(), 0);
    EXPECT_EQ(0, gridBar->value());

    // With no drop-down the grid takes its wheel again.
    page->m_pUnitPicker->hide();
    Wheel(viewport, -120);
    EXPECT_GT(gridBar->value(), 0);
}

// A refusal tip of the tree goes when the tree loses the focus.
TEST_F(ProductPickTest, TheTreeTipGoesWithTheTreeFocus) {
    CProductDlg* page = OpenWith({u"苹果"});
    ASSERT_NE(nullptr, page);
    const QList<QTreeWidgetItem*> items =
        page->m_tree->findItems(QStringLiteral("其他类别"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(items.isEmpty());
    page->m_tree->setFocus();
    page->m_tree->setCurrentItem(items.front());
    Flush();
    page->OnDeleteType();
    ASSERT_TRUE(page->m_tipField->isVisible());
    ASSERT_TRUE(page->m_tree->hasFocus());
    page->m_editSearch->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(page->m_tipField->isVisible());
}

} // namespace
