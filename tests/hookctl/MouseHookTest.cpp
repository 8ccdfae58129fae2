// The mouse-hook library as the program loads it (libhookctl.so of the build): on a real X
// server (ctest MouseHookTestX11, under xvfb-run) presses sent by XTest on a window of
// another client and on the bare root window each reach the registered window once as
// message 1234 and still reach their own window; moves, releases, the middle button and
// the wheel send nothing. Without XInput (no X server) presses on the program's own
// windows stand in. The tray-menu loader keeps the library loaded while its menu runs.

#include "MessageIds.h"
#include "QtTestApplication.h"
#include "TrayMenuHook.h"
#include "WindowMessage.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <gtest/gtest.h>

// After gtest, whose names X11's macros (None, Bool) would take.
#include "XTestPointer.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using StartMouseHookFn = int (*)(void*);
using ReleaseMouseHookFn = int (*)();

std::string BuiltLibrary() {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/libhookctl.so";
}

// Lets the hook's thread read what the server has sent before the test goes on; no result
// depends on how long this takes.
void Settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// The registered window: counts the hook's messages.
class Target : public CMessageObject {
public:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEHOOK_CLICK) {
            EXPECT_EQ(0u, wParam);
            EXPECT_EQ(0, lParam);
            ++count;
            return 1;
        }
        return CMessageObject::OnMessage(message, wParam, lParam);
    }
    int count = 0;
};

// Another X client with a top-level window; with no window manager running it also
// listens to presses on the bare root window.
class OtherClient : public XTestPointer {
public:
    OtherClient() {
        if (m_display == nullptr) {
            return;
        }
        m_root = DefaultRootWindow(m_display);
        const int screen = DefaultScreen(m_display);
        m_window =
            XCreateSimpleWindow(m_display, m_root, 100, 100, 200, 150, 0,
                                BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XSetWindowAttributes attributes = {};
        attributes.override_redirect = True; // where it was put, whatever manages windows
        XChangeWindowAttributes(m_display, m_window, CWOverrideRedirect, &attributes);
        XSelectInput(m_display, m_window, ButtonPressMask | ExposureMask);
        XSelectInput(m_display, m_root, ButtonPressMask);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    void TakeFocus() {
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }

    // The presses that reached the window and the root since the last call.
    std::pair<int, int> TakePresses() {
        std::pair<int, int> presses{0, 0};
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ButtonPress) {
                (event.xbutton.window == m_window ? presses.first : presses.second) += 1;
            }
        }
        return presses;
    }

private:
    Window m_root = 0;
    Window m_window = 0;
};

class MouseHookTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override {
        m_library.setFileName(QString::fromStdString(BuiltLibrary()));
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        m_start = reinterpret_cast<StartMouseHookFn>(m_library.resolve("StartMouseHook"));
        m_release = reinterpret_cast<ReleaseMouseHookFn>(m_library.resolve("ReleaseMouseHook"));
        ASSERT_NE(nullptr, m_start);
        ASSERT_NE(nullptr, m_release);
    }
    void TearDown() override {
        if (m_release != nullptr) {
            m_release();
        }
        m_library.unload();
    }

    static bool HasXServer() { return std::getenv("DISPLAY") != nullptr; }

    QLibrary m_library;
    StartMouseHookFn m_start = nullptr;
    ReleaseMouseHookFn m_release = nullptr;
};

struct PressCase {
    const char* name;
    std::vector<std::pair<char, int>> steps; // 'm' move to (n, n), 'd' down, 'u' up
    int messages;
    int onWindow;
    int onRoot;
};

TEST_F(MouseHookTest, XTestPressesReachTheRegisteredWindowAndTheirOwnWindow) {
    if (!HasXServer()) {
        GTEST_SKIP() << "no X server (ctest MouseHookTestX11 runs this under xvfb-run)";
    }
    OtherClient other;
    ASSERT_TRUE(other.Open());
    Target target;
    ASSERT_EQ(1, m_start(&target));
    const std::vector<PressCase> cases = {
        {"left press and release on another window", {{'m', 150}, {'d', 1}, {'u', 1}}, 1, 1, 0},
        {"right press and release on the root window", {{'m', 600}, {'d', 3}, {'u', 3}}, 1, 0, 1},
        {"left press on the root window", {{'m', 600}, {'d', 1}, {'u', 1}}, 1, 0, 1},
        {"moves", {{'m', 150}, {'m', 160}, {'m', 600}}, 0, 0, 0},
        {"middle press on another window", {{'m', 150}, {'d', 2}, {'u', 2}}, 0, 1, 0},
        {"wheel on another window", {{'m', 150}, {'d', 4}, {'u', 4}, {'d', 5}, {'u', 5}}, 0, 2, 0},
    };
    other.TakePresses();
    for (const PressCase& row : cases) {
        SCOPED_TRACE(row.name);
        target.count = 0;
        for (const auto& [kind, value] : row.steps) {
            if (kind == 'm') {
                other.MoveTo(QPoint(value, value));
            } else {
                other.Button(static_cast<unsigned>(value), kind == 'd');
            }
        }
        const auto presses = other.TakePresses();
        EXPECT_EQ(row.onWindow, presses.first);
        EXPECT_EQ(row.onRoot, presses.second);
        // A left press on the root marks the end: whatever the row sent has come before it.
        other.MoveTo(QPoint(700, 700));
        other.Click(1);
        EXPECT_TRUE(WaitForCondition([&]() { return target.count >= row.messages + 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(row.messages + 1, target.count);
        other.TakePresses();
    }
}

TEST_F(MouseHookTest, StartsReleasesAndReplacements) {
    if (!HasXServer()) {
        GTEST_SKIP() << "no X server (ctest MouseHookTestX11 runs this under xvfb-run)";
    }
    OtherClient other;
    ASSERT_TRUE(other.Open());
    other.MoveTo(QPoint(700, 700));
    EXPECT_EQ(0, m_release()) << "a release without a start";

    // A null window installs the hook and sends nothing; a second start replaces it.
    Target first;
    Target second;
    ASSERT_EQ(1, m_start(nullptr));
    other.Click(3);
    Settle(); // read before the next start
    ASSERT_EQ(1, m_start(&first));
    other.Click(1);
    ASSERT_TRUE(WaitForCondition([&]() { return first.count == 1; }));
    ASSERT_EQ(1, m_start(&second));
    other.Click(1);
    ASSERT_TRUE(WaitForCondition([&]() { return second.count == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(1, first.count);
    EXPECT_EQ(1, second.count);

    // Released: presses go nowhere, and a second release gives 0.
    EXPECT_EQ(1, m_release());
    EXPECT_EQ(0, m_release());
    other.Click(1);
    Target third;
    ASSERT_EQ(1, m_start(&third));
    other.Click(1);
    ASSERT_TRUE(WaitForCondition([&]() { return third.count == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(1, second.count);
    EXPECT_EQ(1, third.count);

    // A window destroyed while registered is simply no longer told.
    {
        Target gone;
        ASSERT_EQ(1, m_start(&gone));
    }
    other.Click(1);
    Settle();
    ASSERT_EQ(1, m_start(&third));
    other.Click(1);
    ASSERT_TRUE(WaitForCondition([&]() { return third.count == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(2, third.count);
}

TEST_F(MouseHookTest, AStartOffTheUserInterfaceThreadInstallsNothing) {
    Target target;
    int started = -1;
    std::thread other([&]() { started = m_start(&target); });
    other.join();
    EXPECT_EQ(0, started);
    EXPECT_EQ(0, m_release());
}

TEST_F(MouseHookTest, WithoutXInputPressesOnTheProgramsOwnWindowsStandIn) {
    // No X server to reach: the hook falls back to the program's own windows.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    setenv("DISPLAY", ":65000", 1);
    Target target;
    const int started = m_start(&target);
    if (display != nullptr) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    ASSERT_EQ(1, started);
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    struct Row {
        const char* name;
        Qt::MouseButton button;
        int messages;
    };
    for (const Row& row : {Row{"left", Qt::LeftButton, 1}, Row{"right", Qt::RightButton, 1},
                           Row{"middle", Qt::MiddleButton, 0}}) {
        SCOPED_TRACE(row.name);
        target.count = 0;
        QTest::mouseMove(handle, QPoint(50, 50));
        QTest::mousePress(handle, row.button, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(handle, row.button, Qt::NoModifier, QPoint(50, 50));
        QCoreApplication::processEvents();
        EXPECT_EQ(row.messages, target.count);
    }
    if (!HasXServer()) {
        return;
    }
    // A press on another program takes the focus from ours: that counts as one press.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    target.count = 0;
    OtherClient other;
    ASSERT_TRUE(other.Open());
    other.TakeFocus();
    EXPECT_TRUE(WaitForCondition([&]() { return target.count == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(1, target.count);
}

TEST(TrayMenuHookTest, TheLoaderHoldsTheLibraryBesideTheProgramWhileItsMenuRuns) {
    EnsureTestApplication();
    // The program's loader takes the library beside the program (the tests' copy).
    for (const auto& [asked, file] :
         std::vector<std::pair<CString, CString>>{{u"hookctl.dll", u"libhookctl.so"},
                                                  {u"HookCtl.DLL", u"libhookctl.so"},
                                                  {u"xlivesdk.dll", u"xlivesdk.dll"}}) {
        EXPECT_EQ(file, HookLibraryFile(asked));
    }
    const std::string beside =
        QCoreApplication::applicationDirPath().toStdString() + "/libhookctl.so";
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Target target;
    QMenu menu(&window);
    QAction* item = menu.addAction(QStringLiteral("显示主界面"));
    bool loaded = false;
    OtherClient other;
    QAction* chosen = TrackTrayMenu(menu, QPoint(10, 10), &target, [&](QMenu&, const QPoint&) {
        if (void* module = dlopen(beside.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            loaded = true;
            dlclose(module);
        }
        // A press elsewhere while the menu is open.
        if (other.Open()) {
            other.MoveTo(QPoint(700, 700));
            other.Click(1);
        } else {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(20, 20));
        }
        EXPECT_TRUE(WaitForCondition([&]() { return target.count == 1; }));
        return item;
    });
    EXPECT_TRUE(loaded) << beside;
    EXPECT_EQ(item, chosen);
    EXPECT_EQ(1, target.count);
    void* after = dlopen(beside.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(nullptr, after) << "unloaded after the menu";
    if (after != nullptr) {
        dlclose(after);
    }
}

} // namespace
