// The browser control where the engine's check program fails: the engine never starts in
// this process, the notice stands in the page's place, and every address asked for
// completes once, without a document. A process of its own: the check's answer is kept for
// the whole process.

#include "QtTestApplication.h"
#include "QtText.h"
#include "WebEngineBrowser.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBoundMs = 30000; // a bound for a loaded machine, not a goal

// Runs the events until a zero timer queued now has fired, so that whatever was queued
// before it has run too.
bool RunQueuedEvents() {
    bool reached = false;
    QTimer::singleShot(0, [&reached]() { reached = true; });
    return QTest::qWaitFor([&reached]() { return reached; }, kBoundMs);
}

class WebEngineCheckFailedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WebEngineOptions options;
        options.checkProgram = QStringLiteral("/bin/false");
        InstallWebEngineBrowser(std::move(options));
        EnsureTestApplication();
    }
};

TEST_F(WebEngineCheckFailedTest, EachAddressCompletesOnceUnderTheNotice) {
    // In this order: the first control starts the check, later ones find it failed.
    const struct {
        const char* name;
        bool newControl;
    } cases[] = {
        {"the first control, asked while the check runs", true},
        {"a control made after the check failed", true},
        {"a second address on that control", false},
    };
    std::vector<std::unique_ptr<CWebBrowser2>> controls;
    CWebEngineBrowser* browser = nullptr;
    int completed = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.newControl) {
            controls.emplace_back(CWebBrowser2::Create(nullptr));
            browser = dynamic_cast<CWebEngineBrowser*>(controls.back().get());
            ASSERT_NE(nullptr, browser) << "the installed control is the engine's";
            browser->resize(400, 300);
            completed = 0;
            QObject::connect(browser, &CWebBrowser2::DocumentComplete,
                             [&completed]() { ++completed; });
        }
        const int before = completed;
        browser->Navigate(u"http://127.0.0.1:9/page");
        ASSERT_TRUE(QTest::qWaitFor([&]() { return completed > before; }, kBoundMs));
        ASSERT_TRUE(RunQueuedEvents());
        EXPECT_EQ(completed, before + 1) << "one DocumentComplete for one address";
        EXPECT_FALSE(browser->HasDocument());
        EXPECT_EQ(CWebEngineBrowser::EngineFailedText(), browser->NoticeText());
        EXPECT_EQ(nullptr, browser->View()) << "the engine was started in the process";
    }
}

} // namespace
