// Web function pages through the router on a real account set: one window per function,
// shown again on the next opening, closed by name, purged once the user closed them, gone
// at the exit; and the help key.

#include "MainWindowTestSupport.h"
#include "ShellTestSupport.h"
#include "UtilUiHooks.h"

#include "MainTimers.h"

#include <QTest>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace {

struct PageLog {
    std::vector<CString> created;
    int shown = 0;
    int destroyed = 0;
};

class FakeWebPage : public CAWMainDlg::CWebFuncPage {
public:
    explicit FakeWebPage(PageLog& log) : m_log(log) {}
    ~FakeWebPage() override { ++m_log.destroyed; }
    void ShowPage() override {
        ++m_log.shown;
        m_window.setWindowTitle(QStringLiteral("web page"));
        m_window.show();
    }
    bool IsPageVisible() const override { return m_window.isVisible(); }
    QWidget& Window() { return m_window; }

private:
    PageLog& m_log;
    QWidget m_window;
};

class WebFuncPagesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([](httplib::Server&) {});
        UseLoopbackWebSettings(m_server->Host());
        ASSERT_TRUE(LogIn());
        m_dialog->SetWebFuncPageFactory([this](const CString& name) {
            m_log.created.push_back(name);
            auto page = std::make_unique<FakeWebPage>(m_log);
            m_pages[name.ToUtf8()] = page.get();
            return page;
        });
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        m_server.reset();
    }

    void AddWebFunction(const CString& id, const CString& name) {
        m_dialog->m_db.execDML(
            u"insert into Func (FuncId, FuncType, FuncName, SmallIcon, BigIcon, FuncStyle, "
            u"FuncCode, ResCode, IsNormal, IsNetStore, IsApply, IsUse, OrderNo) values (?, '1', "
            u"?, '', '', '3', '', '', 1, 0, 1, 1, 99)",
            id, name);
    }

    std::vector<CString> OpenNames() const {
        std::vector<CString> names;
        for (int i = 0; i < m_dialog->m_arrWebFuncNames.GetSize(); ++i) {
            names.push_back(m_dialog->m_arrWebFuncNames[i]);
        }
        return names;
    }

    std::unique_ptr<LoopbackServer> m_server;
    PageLog m_log;
    std::map<std::string, FakeWebPage*> m_pages; // the last page made per name
};

TEST_F(WebFuncPagesTest, ASecondOpeningShowsTheSamePageAndTheExitClosesEveryPage) {
    AddWebFunction(u"951", u"网店装修");
    AddWebFunction(u"952", u"物流查询");
    m_dialog->OpenFunction(1, u"网店装修");
    m_dialog->OpenFunction(1, u"网店装修");
    m_dialog->OpenFunction(1, u"物流查询");
    EXPECT_EQ(m_log.created, (std::vector<CString>{u"网店装修", u"物流查询"}));
    EXPECT_EQ(m_log.shown, 3);
    EXPECT_EQ(UseCount(u"951"), 2);
    EXPECT_EQ(m_log.destroyed, 0);
    m_dialog->OnEndSession();
    EXPECT_EQ(m_log.destroyed, 2);
    EXPECT_EQ(m_dialog->m_arrWebFuncNames.GetSize(), 0);
}

TEST_F(WebFuncPagesTest, CloseWebPageClosesOneByNameOrEveryPage) {
    AddWebFunction(u"951", u"网店装修");
    AddWebFunction(u"952", u"物流查询");
    AddWebFunction(u"953", u"网店推广");
    struct Step {
        const char16_t* name;
        std::vector<CString> left;
        int destroyed;
    };
    const Step steps[] = {{u"没有此页", {u"网店装修", u"物流查询", u"网店推广"}, 0},
                          {u"物流查询", {u"网店装修", u"网店推广"}, 1},
                          {u"物流查询", {u"网店装修", u"网店推广"}, 1},
                          {u"", {}, 3}};
    for (const char16_t* name : {u"网店装修", u"物流查询", u"网店推广"}) {
        m_dialog->OpenFunction(1, name);
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(CString(step.name).ToUtf8());
        m_dialog->CloseWebPage(step.name);
        EXPECT_EQ(OpenNames(), step.left);
        EXPECT_EQ(m_log.destroyed, step.destroyed);
    }
    // A page closed by name is made again on the next opening.
    m_dialog->OpenFunction(1, u"物流查询");
    EXPECT_EQ(m_log.created.size(), 4u);
    EXPECT_EQ(OpenNames(), (std::vector<CString>{u"物流查询"}));
}

TEST_F(WebFuncPagesTest, APageTheUserClosedIsPurgedByTheMemoTimerAndMadeAgain) {
    AddWebFunction(u"951", u"网店装修");
    AddWebFunction(u"952", u"物流查询");
    m_dialog->OpenFunction(1, u"网店装修");
    m_dialog->OpenFunction(1, u"物流查询");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_pages["物流查询"]->Window()));
    // The quick-search lists' loader holds the busy flag after the login, and a busy window
    // leaves the purge for a later tick.
    ASSERT_TRUE(WaitForQuickSearchLists());

    // The timer keeps pages on show.
    m_dialog->OnTimer(main_timer::MemoCheck);
    EXPECT_EQ(m_log.destroyed, 0);
    EXPECT_EQ(OpenNames(), (std::vector<CString>{u"网店装修", u"物流查询"}));

    // The user closes one window: the next run of the timer destroys that page only.
    m_pages["物流查询"]->Window().close();
    m_dialog->OnTimer(main_timer::MemoCheck);
    EXPECT_EQ(m_log.destroyed, 1);
    EXPECT_EQ(OpenNames(), (std::vector<CString>{u"网店装修"}));

    // Opened again it is a new page, shown and navigated as on its first opening.
    const int shown = m_log.shown;
    m_dialog->OpenFunction(1, u"物流查询");
    EXPECT_EQ(m_log.created, (std::vector<CString>{u"网店装修", u"物流查询", u"物流查询"}));
    EXPECT_EQ(m_log.shown, shown + 1);
    EXPECT_TRUE(m_pages["物流查询"]->IsPageVisible());
    // A busy window leaves the purge for a later tick.
    m_pages["物流查询"]->Window().close();
    m_dialog->m_bBusy = true;
    m_dialog->OnTimer(main_timer::MemoCheck);
    EXPECT_EQ(m_log.destroyed, 1);
    m_dialog->m_bBusy = false;
    m_dialog->OnTimer(main_timer::MemoCheck);
    EXPECT_EQ(m_log.destroyed, 2);
}

TEST_F(WebFuncPagesTest, TheHelpKeyRunsTheHelpCommandOrTheLockBalloon) {
    std::vector<CString> opened;
    const ShellOpenHook previous = SetShellOpenHook([&](const CString& target) {
        opened.push_back(target);
        return TRUE;
    });
    m_dialog->show();
    QTest::keyClick(m_dialog.get(), Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(UseCount(u"307"), 1);
    m_dialog->OnLauncherCommand(1028); // locks the window
    QTest::keyClick(m_dialog.get(), Qt::Key_F1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(UseCount(u"307"), 2);
    SetShellOpenHook(previous);
}

} // namespace
