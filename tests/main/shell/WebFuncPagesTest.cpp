// Web function pages through the router on a real account set: one window per function,
// shown again on the next opening and gone at the exit; and the help key.

#include "MainWindowTestSupport.h"
#include "ShellTestSupport.h"
#include "UtilUiHooks.h"

#include <QTest>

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
    void ShowPage() override { ++m_log.shown; }

private:
    PageLog& m_log;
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
            return std::make_unique<FakeWebPage>(m_log);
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

    std::unique_ptr<LoopbackServer> m_server;
    PageLog m_log;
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
