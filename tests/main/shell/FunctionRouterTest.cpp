// The function router on a logged-in main window: the right check, the operation code in
// web.info, the tab and its caption, a second open only switching tabs, the special names.

#include "FunctionPage.h"
#include "FunctionPages.h"
#include "FunctionTable.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "ScopedPageFactory.h"
#include "ScriptedMsgBox.h"

#include <algorithm>

namespace {

class FunctionRouterTest : public MainWindowTest {
protected:
    bool HasTab(const CString& name) const {
        const std::vector<CString> names = m_dialog->m_tabBar->TabNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

} // namespace

TEST_F(FunctionRouterTest, EveryTabPageOpensOnceWithItsCodeAndCaption) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CScriptedMsgBox boxes;
    for (const FunctionEntry& entry : CFunctionTable::TabPages()) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        const int before = UseCount(entry.op);
        const int tabs = m_dialog->m_tabBar->TabCount();
        m_dialog->OpenFunction(1, entry.name);
        Flush();
        EXPECT_EQ(before + 1, UseCount(entry.op));
        ASSERT_TRUE(HasTab(entry.name));
        EXPECT_EQ(tabs + 1, m_dialog->m_tabBar->TabCount());
        TabRecord* current = m_dialog->m_tabBar->CurrentTab();
        ASSERT_NE(nullptr, current);
        EXPECT_EQ(CString(entry.name), current->name);
        QWidget* page = m_dialog->m_tabBar->FindTabWindow(entry.name);
        ASSERT_NE(nullptr, page);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(m_dialog->PageArea(), page->geometry());
        EXPECT_FALSE(m_dialog->m_pHomeDlg->isVisible());
    }
    EXPECT_TRUE(boxes.Calls().empty());

    // A second open of each switches to its tab without a code or a second tab.
    const int tabs = m_dialog->m_tabBar->TabCount();
    for (const FunctionEntry& entry : CFunctionTable::TabPages()) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        const int before = UseCount(entry.op);
        m_dialog->OpenFunction(4, entry.name);
        Flush();
        EXPECT_EQ(before, UseCount(entry.op));
        EXPECT_EQ(tabs, m_dialog->m_tabBar->TabCount());
        ASSERT_NE(nullptr, m_dialog->m_tabBar->CurrentTab());
        EXPECT_EQ(CString(entry.name), m_dialog->m_tabBar->CurrentTab()->name);
        EXPECT_TRUE(m_dialog->m_tabBar->FindTabWindow(entry.name)->isVisible());
    }
}

TEST_F(FunctionRouterTest, AddAppOpensTheAppCentreTab) {
    ASSERT_TRUE(LogIn());
    m_dialog->OpenFunction(1, u"添加应用");
    Flush();
    EXPECT_TRUE(HasTab(u"应用中心"));
    EXPECT_FALSE(HasTab(u"添加应用"));
    EXPECT_EQ(1, UseCount(u"308"));
    QWidget* page = m_dialog->m_tabBar->FindTabWindow(u"应用中心");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("3"), page->property("category").toString());
    m_dialog->OpenFunction(1, u"应用中心");
    EXPECT_EQ(1, m_dialog->m_tabBar->TabCount());
}

TEST_F(FunctionRouterTest, WindowsThatAreNotTabs) {
    ASSERT_TRUE(LogIn());
    CScriptedMsgBox boxes;
    // The memo page is a free window, shown again while it is open.
    m_dialog->OpenFunction(1, u"备忘录");
    ASSERT_NE(nullptr, m_dialog->m_pMemoDlg.data());
    QWidget* memo = m_dialog->m_pMemoDlg;
    EXPECT_TRUE(memo->isWindow());
    EXPECT_EQ(1, UseCount(u"401"));
    m_dialog->OpenFunction(1, u"备忘录");
    EXPECT_EQ(memo, m_dialog->m_pMemoDlg.data());
    EXPECT_EQ(1, UseCount(u"401"));
    EXPECT_EQ(0, m_dialog->m_tabBar->TabCount());

    // 网络备份, 商铺秘书 and 短信群发 run their windows (tests/main/backup, tests/main/online).

    // A name nobody knows opens nothing and records nothing.
    const int rows = m_dialog->m_dbWeb.execScalar(u"select count(*) from OperateInfo");
    m_dialog->OpenFunction(1, u"没有这个功能");
    EXPECT_EQ(rows, m_dialog->m_dbWeb.execScalar(u"select count(*) from OperateInfo"));
    EXPECT_EQ(0, m_dialog->m_tabBar->TabCount());
}

TEST_F(FunctionRouterTest, AUserWithoutTheRightGetsThePromptAndNoPage) {
    PrepareClerkWithSalesOnly();
    ASSERT_TRUE(LogIn(kClerkIndex));
    ASSERT_FALSE(m_dialog->m_bIsAdmin);
    CScriptedMsgBox boxes;
    for (const FunctionEntry& entry : CFunctionTable::TabPages()) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        const CString right = entry.right;
        const bool allowed = right.IsEmpty() || right == u"0300";
        const size_t calls = boxes.Calls().size();
        m_dialog->OpenFunction(1, entry.name);
        Flush();
        EXPECT_EQ(allowed, HasTab(entry.name));
        EXPECT_EQ(allowed ? 1 : 0, UseCount(entry.op));
        if (allowed) {
            EXPECT_EQ(calls, boxes.Calls().size());
        } else {
            ASSERT_EQ(calls + 1, boxes.Calls().size());
            EXPECT_EQ(u"您没有相应的权限！", boxes.Calls().back().text.str());
        }
    }
    // Backups are for administrators only.
    m_dialog->OpenFunction(1, u"网络备份");
    EXPECT_EQ(u"您没有相应的权限！", boxes.Calls().back().text.str());
    EXPECT_EQ(0, UseCount(u"423"));
}

TEST_F(FunctionRouterTest, ARegisteredFactoryBuildsThePageAndGetsItsMessage) {
    struct Probe : CFunctionPage {
        using CFunctionPage::CFunctionPage;
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
            messages.push_back({message, wParam, lParam});
            return 1;
        }
        struct Seen {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
        };
        std::vector<Seen> messages;
    };
    Probe* made = nullptr;
    {
        ScopedPageFactory factory(
            u"进货单查询", [&made](CPageContext&, const FunctionEntry& entry, QWidget* parent) {
                made = new Probe(entry.name, parent);
                return made;
            });
        ASSERT_TRUE(LogIn());
        m_dialog->OpenFunction(1, u"进货单查询");
    }
    // The stand-in is back for the next test.
    EXPECT_TRUE(CFunctionPages::IsRegistered(u"进货单查询"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, m_dialog->m_tabBar->FindTabWindow(u"进货单查询"));
    ASSERT_FALSE(made->messages.empty());
    EXPECT_EQ(0x916u, made->messages.front().message);
    EXPECT_EQ(1u, made->messages.front().wParam);
    EXPECT_EQ(-1, made->messages.front().lParam);
}

TEST_F(FunctionRouterTest, APageThatGetsNoTabIsDeleted) {
    ASSERT_TRUE(LogIn());
    QPointer<QWidget> refused;
    QWidget* holder = nullptr;
    // While the page is being built, another page takes the name's tab.
    {
        ScopedPageFactory factory(u"销售单查询",
                                  [&](CPageContext&, const FunctionEntry& entry, QWidget* parent) {
                                      holder = new CUnavailablePage(entry.name, parent);
                                      m_dialog->m_tabBar->AddTab(entry.name, u"", holder, 0);
                                      auto* page = new CUnavailablePage(entry.name, parent);
                                      refused = page;
                                      return page;
                                  });
        m_dialog->OpenFunction(1, u"销售单查询");
    }
    EXPECT_TRUE(refused.isNull());
    EXPECT_EQ(holder, m_dialog->m_tabBar->FindTabWindow(u"销售单查询"));
    EXPECT_EQ(1, m_dialog->m_tabBar->TabCount());
}
