// The web tools of the 常用工具 strip with the real browser engine, on a real X server with
// a window manager: a click on 查快递 opens its page and the page shows a loopback site,
// also when the program runs as root (the engine then runs without its sandbox); an engine
// that cannot start shows a Chinese notice in the page's place and the program goes on.
// Each case runs in a process of its own (ctest WebToolsTestX11, WebToolsEngineFailsTestX11):
// the engine starts once per process. Pictures go to build/tests/screenshots/.

#include "HomePanelTestSupport.h"
#include "ShellTestSupport.h"
#include "WebEngineBrowser.h"
#include "WebFuncDlg.h"
#include "WebFuncPages.h"
#include "WindowPictures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QWebEngineView>

#include <cstdlib>
#include <unistd.h>

namespace {

QString ScreenshotFolder() {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    return QString::fromUtf8(bin != nullptr ? bin : ".") + QStringLiteral("/../tests/screenshots");
}

// The page of the function once its window is shown.
CWebFuncDlg* ShownWebPage(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* page = qobject_cast<CWebFuncDlg*>(window);
        if (page != nullptr && page->isVisible() &&
            page->windowTitle() == QStringLiteral("Lumaro-") + name) {
            return page;
        }
    }
    return nullptr;
}

} // namespace

class WebToolsTest : public HomePanelTest {
protected:
    static void SetUpTestSuite() {
        // As the program does it, before the application exists.
        WebEngineOptions options;
        options.checkProgram = QString::fromUtf8(std::getenv("LUMARO_TEST_BIN_DIR")) +
                               QStringLiteral("/LumaroWebCheck");
        options.log = [](const QString& line) { Logged().append(line); };
        InstallWebEngineBrowser(std::move(options));
        HomePanelTest::SetUpTestSuite();
    }

    static QStringList& Logged() {
        static QStringList lines;
        return lines;
    }

    void SetUp() override {
        if (std::getenv("LUMARO_TEST_BIN_DIR") == nullptr ||
            QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "the real engine is tested on an X server (ctest WebToolsTestX11)";
        }
        m_server = std::make_unique<LoopbackServer>([](httplib::Server& server) {
            server.Get("/parcel", [](const httplib::Request&, httplib::Response& response) {
                response.set_content("<html><head><title>快递单号查询</title></head><body>"
                                     "<h2>快递单号查询</h2><input name='no'></body></html>",
                                     "text/html; charset=utf-8");
            });
        });
        HomePanelTest::SetUp();
        InstallWebFuncPages(*m_dialog);
        // 查快递 first on the strip, at the loopback site.
        m_dialog->m_db.execDML(u"update Func set OrderNo=0, FuncURL=? where FuncName='查快递'",
                               m_server->Host() + u"/parcel");
        m_dialog->LoadFunctionList();
        Home()->Refresh();
        m_dialog->resize(1000, 640);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    void TearDown() override {
        HomePanelTest::TearDown();
        m_server.reset();
    }

    // A real click on the strip's cell of 查快递.
    void ClickParcelTool() {
        Paint(Strip());
        const std::vector<CAppItem*>& apps = Home()->Host().Apps();
        ASSERT_FALSE(apps.empty());
        ASSERT_EQ(CString(u"查快递"), apps.front()->FuncName);
        const QPoint cell = CHomeToolsDlg::CellRect(0).center();
        ASSERT_EQ(0, Strip().HitTest(cell));
        QTest::mouseMove(&Strip(), cell);
        QTest::mouseClick(&Strip(), Qt::LeftButton, {}, cell);
    }

    // The program goes on: the main window answers and opens a page of its own.
    void ExpectTheProgramGoesOn() {
        EXPECT_TRUE(m_dialog->isVisible());
        m_dialog->OpenFunction(1, u"进货单查询");
        Flush();
        EXPECT_FALSE(Home()->isVisible());
    }

    std::unique_ptr<LoopbackServer> m_server;
};

TEST_F(WebToolsTest, TheParcelToolShowsItsPageAlsoAsRoot) {
    ClickParcelTool();
    CWebFuncDlg* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return (page = ShownWebPage(QStringLiteral("查快递"))) != nullptr; }, 30000));
    auto* browser = page->findChild<CWebEngineBrowser*>();
    ASSERT_NE(nullptr, browser);
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return browser->HasBody() || !browser->NoticeText().isEmpty(); }, 90000))
        << "the page never completed";
    EXPECT_EQ(QString(), browser->NoticeText());
    ASSERT_NE(nullptr, browser->View());
    EXPECT_EQ(QStringLiteral("快递单号查询"), browser->View()->title());
    EXPECT_TRUE(browser->View()->isVisible());
    if (geteuid() == 0) {
        // Said once, at the start.
        EXPECT_EQ(1,
                  Logged().count(QStringLiteral("程序以 root 身份运行：网页浏览组件关闭了沙箱")));
    }
    const QImage shot = window_pictures::Shown(*page);
    window_pictures::Save(shot, ScreenshotFolder(), QStringLiteral("web_tool_parcel"));
    EXPECT_GT(window_pictures::Colours(shot), 4) << "the page is blank";
    ExpectTheProgramGoesOn();
}

TEST_F(WebToolsTest, AnEngineThatCannotStartIsNamedInChineseAndTheProgramGoesOn) {
    if (geteuid() == 0) {
        // As root without the sandbox switch the engine ends its process at once.
        unsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    } else {
        // The engine's page process cannot start.
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--renderer-cmd-prefix=/bin/false", 1);
    }
    ClickParcelTool();
    CWebFuncDlg* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return (page = ShownWebPage(QStringLiteral("查快递"))) != nullptr; }, 30000));
    auto* browser = page->findChild<CWebEngineBrowser*>();
    ASSERT_NE(nullptr, browser);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !browser->NoticeText().isEmpty(); }, 90000));
    EXPECT_EQ(CWebEngineBrowser::EngineFailedText(), browser->NoticeText());
    EXPECT_EQ(nullptr, browser->View()) << "the engine was started in the program";
    auto* notice = browser->findChild<QLabel*>();
    ASSERT_NE(nullptr, notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_GT(notice->width(), 300) << "the notice is squeezed";
    EXPECT_FALSE(Logged().filter(QStringLiteral("网页浏览组件无法启动")).isEmpty());
    const QImage shot = window_pictures::Shown(*page);
    window_pictures::Save(shot, ScreenshotFolder(), QStringLiteral("web_tool_engine_failed"));
    // 查发票 says the same without a second try.
    m_dialog->OpenFunction(1, u"查发票");
    CWebFuncDlg* invoice = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return (invoice = ShownWebPage(QStringLiteral("查发票"))) != nullptr; }, 30000));
    auto* second = invoice->findChild<CWebEngineBrowser*>();
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(QTest::qWaitFor(
        [&]() { return second->NoticeText() == CWebEngineBrowser::EngineFailedText(); }, 30000));
    ExpectTheProgramGoesOn();
}
