// The browser control over the real QtWebEngine: a page of a loopback server is loaded,
// DocumentComplete comes with its document and body, the body drops its scroll bars and
// the silent control shows no script dialog. The engine runs without its sandbox for this
// test only (CI runs as root, where the sandbox refuses to start); where the engine cannot
// start at all the test is skipped and says why.

#include "WebEngineBrowser.h"
#include "QtTestApplication.h"
#include "QtText.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Runs the events until the condition holds or the bound has gone.
template <typename Condition> bool WaitFor(Condition condition, int boundMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > boundMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class WebEngineBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Only this process: the engine's helper processes inherit it from here.
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
        WebEngineOptions options;
        const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
        options.checkProgram =
            QString::fromUtf8(bin != nullptr ? bin : ".") + QStringLiteral("/LumaroWebCheck");
        InstallWebEngineBrowser(std::move(options));
        EnsureTestApplication();
    }

    void SetUp() override {
        m_server.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><head><title>t</title></head><body>"
                                 "<div style='height:3000px'>页面</div>"
                                 "<script>alert('不应弹出');</script></body></html>",
                                 "text/html; charset=utf-8");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this]() { m_server.listen_after_bind(); });
    }
    void TearDown() override {
        m_server.stop();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // The engine's helper program; without it no page can load.
    static bool HasEngineProcess() {
        const QString folder = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath);
        return QFileInfo::exists(folder + QStringLiteral("/QtWebEngineProcess"));
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

TEST_F(WebEngineBrowserTest, ALoopbackPageCompletesWithItsBodyAndLosesItsScrollBars) {
    if (!HasEngineProcess()) {
        GTEST_SKIP() << "QtWebEngineProcess is not installed: the engine cannot start";
    }
    CWebBrowser2* control = CWebBrowser2::Create(nullptr);
    std::unique_ptr<CWebBrowser2> owner(control);
    auto* browser = dynamic_cast<CWebEngineBrowser*>(control);
    ASSERT_NE(nullptr, browser) << "the installed control is the engine's";
    browser->resize(400, 300);
    browser->show();
    browser->put_Silent(TRUE);
    int completed = 0;
    QObject::connect(browser, &CWebBrowser2::DocumentComplete, [&]() { ++completed; });
    // The engine runs here once its check in a process of its own has passed.
    ASSERT_TRUE(WaitFor(
        [&]() { return browser->View() != nullptr || !browser->NoticeText().isEmpty(); }, 90000));
    if (browser->View() == nullptr) {
        GTEST_SKIP() << "the engine cannot start here: " << browser->NoticeText().toStdString();
    }
    QString terminated;
    QObject::connect(
        browser->View()->page(), &QWebEnginePage::renderProcessTerminated,
        [&](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
            terminated =
                QStringLiteral("status %1, exit code %2").arg(static_cast<int>(status)).arg(code);
        });

    // Only web addresses load.
    browser->Navigate(u"file:///etc/hostname");
    EXPECT_TRUE(browser->View()->url().isEmpty());

    browser->Navigate(CStringOf(QStringLiteral("http://127.0.0.1:%1/page").arg(m_port)));
    const bool done = WaitFor([&]() { return completed > 0 || !terminated.isEmpty(); }, 60000);
    if (!terminated.isEmpty() && completed == 0) {
        GTEST_SKIP() << "the engine's page process could not run here (" << terminated.toStdString()
                     << ")";
    }
    ASSERT_TRUE(done) << "no DocumentComplete within 60 s";
    EXPECT_TRUE(browser->HasDocument());
    EXPECT_TRUE(browser->HasBody());

    browser->put_BodyScroll(u"no");
    QString overflow;
    QString attribute;
    browser->View()->page()->runJavaScript(
        QStringLiteral("document.body.style.overflow + '|' + document.body.getAttribute('scroll')"),
        [&](const QVariant& value) {
            const QStringList parts = value.toString().split(QLatin1Char('|'));
            overflow = parts.value(0);
            attribute = parts.value(1);
        });
    ASSERT_TRUE(WaitFor([&]() { return !overflow.isEmpty(); }, 30000));
    EXPECT_EQ(QStringLiteral("hidden"), overflow);
    EXPECT_EQ(QStringLiteral("no"), attribute);

    // A value that is neither of the known ones changes nothing.
    browser->put_BodyScroll(u"x'; document.title='changed");
    QString title;
    browser->View()->page()->runJavaScript(
        QStringLiteral("document.title"), [&](const QVariant& value) { title = value.toString(); });
    ASSERT_TRUE(WaitFor([&]() { return !title.isEmpty(); }, 30000));
    EXPECT_EQ(QStringLiteral("t"), title);
    browser->Quit();
}

} // namespace
