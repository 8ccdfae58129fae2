// The five hot keys grabbed for the whole X11 display: pressed (through XTest) while a
// window of another X client has the focus, they bring the program back and lock it. Runs
// under xvfb-run with openbox (ctest GlobalHotKeysTestX11); on any other platform the keys
// are the program's own shortcuts and this test has nothing to check. A picture of the
// screen after the lock goes to build-<dir>/tests/screenshots/global_hot_key_lock.png.

#include "GlobalHotKeys.h"
#include "LockScreenDlg.h"
#include "MainWindowTestSupport.h"
#include "WaitForCondition.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#ifdef LUMARO_HAVE_XTEST
#include "XTestPointer.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#endif

namespace {

std::filesystem::path ScreenshotFolder() {
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    return std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots";
}

#ifdef LUMARO_HAVE_XTEST
bool g_badAccess = false;
int RecordBadAccess(Display*, XErrorEvent* error) {
    g_badAccess = g_badAccess || error->error_code == BadAccess;
    return 0;
}

// Another X client: its own connection and a window that takes the keyboard focus.
class OtherClient : public XTestPointer {
public:
    OtherClient() {
        if (m_display == nullptr) {
            return;
        }
        const int screen = DefaultScreen(m_display);
        // Beside the main window, where the picture shows both.
        m_window =
            XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 1030, 300, 240, 200, 1,
                                BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XSizeHints hints = {};
        hints.flags = USPosition | USSize;
        hints.x = 1030;
        hints.y = 300;
        hints.width = 240;
        hints.height = 200;
        XSetWMNormalHints(m_display, m_window, &hints);
        XStoreName(m_display, m_window, "Other program");
        XSelectInput(m_display, m_window, StructureNotifyMask);
        XMapRaised(m_display, m_window);
        XSync(m_display, False);
    }
    ~OtherClient() {
        if (m_display != nullptr) {
            XDestroyWindow(m_display, m_window);
        }
    }

    // Gives the focus to this window; true once the server reports it there.
    bool TakeFocus() {
        return WaitForCondition([this]() {
            XWindowAttributes attributes;
            XGetWindowAttributes(m_display, m_window, &attributes);
            if (attributes.map_state == IsViewable) {
                XRaiseWindow(m_display, m_window);
                XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
            }
            XSync(m_display, False);
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(m_display, &focus, &revert);
            return focus == m_window;
        });
    }

    // A press and release of the key with the modifier held, as a keyboard sends them: the
    // key that gives the symbol on its first level, as a real keyboard's key does.
    void Press(KeySym modifier, KeySym key) {
        const KeyCode modifierCode = XKeysymToKeycode(m_display, modifier);
        KeyCode keyCode = 0;
        for (int code = 8; code < 256 && keyCode == 0; ++code) {
            if (XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(code), 0, 0) == key) {
                keyCode = static_cast<KeyCode>(code);
            }
        }
        ASSERT_NE(0, keyCode) << "no key gives the symbol";
        XTestFakeKeyEvent(m_display, modifierCode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keyCode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keyCode, False, CurrentTime);
        XTestFakeKeyEvent(m_display, modifierCode, False, CurrentTime);
        XSync(m_display, False);
    }

    // Switches Num Lock on or off for the whole display.
    void SetNumLock(bool on) {
        const unsigned int mask = XkbKeysymToModifiers(m_display, XK_Num_Lock);
        XkbLockModifiers(m_display, XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(m_display, False);
        WaitForCondition([this, mask, on]() {
            XkbStateRec state = {};
            XkbGetState(m_display, XkbUseCoreKbd, &state);
            return ((state.locked_mods & mask) != 0) == on;
        });
    }

    // Whether this client may grab the key itself: false while another client holds it.
    bool CanGrab(KeySym key, unsigned int modifiers) {
        const KeyCode code = XKeysymToKeycode(m_display, key);
        const Window root = DefaultRootWindow(m_display);
        g_badAccess = false;
        XErrorHandler previous = XSetErrorHandler(RecordBadAccess);
        XGrabKey(m_display, code, modifiers, root, False, GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
        XSetErrorHandler(previous);
        if (!g_badAccess) {
            XUngrabKey(m_display, code, modifiers, root);
            XSync(m_display, False);
        }
        return !g_badAccess;
    }

private:
    Window m_window = 0;
};
#endif

} // namespace

class GlobalHotKeysTest : public MainWindowTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "no X11 display: the hot keys are the program's own shortcuts";
        }
#ifndef LUMARO_HAVE_XTEST
        GTEST_SKIP() << "built without XTest";
#endif
        MainWindowTest::SetUp();
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is not installed";
        m_windowManager.start(openbox, {});
        ASSERT_TRUE(m_windowManager.waitForStarted());
        QThread::msleep(300); // openbox takes the screen before the first window maps
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            m_windowManager.waitForFinished(3000);
        }
    }

    QProcess m_windowManager;
};

TEST_F(GlobalHotKeysTest, KeysPressedInAnotherProgramBringTheProgramBackAndLockIt) {
#ifdef LUMARO_HAVE_XTEST
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    ASSERT_NE(nullptr, m_dialog->GlobalHotKeys());
    // Five hot keys, the keypad's decimal key with both of its symbols.
    EXPECT_GE(m_dialog->GlobalHotKeys()->GrabbedCount(), 5);

    OtherClient other;
    ASSERT_TRUE(other.Open());
    // The display's keys are the program's: another client cannot take Alt+Delete.
    EXPECT_FALSE(other.CanGrab(XK_Delete, Mod1Mask));

    struct Case {
        const char* name;
        bool unlockBefore; // the program is unlocked when the key comes
        bool hiddenBefore; // the program is in the tray when the key comes
        bool numLock;
        KeySym modifier;
        KeySym key; // the symbol of the key's first level
        bool lockedAfter;
    };
    // The keypad's decimal key gives KP_Delete on its first level, KP_Decimal with Num Lock.
    const Case cases[] = {
        {"Ctrl+Up from the tray shows the window", false, true, false, XK_Control_L, XK_Up, false},
        {"Alt+Delete locks the program", false, false, false, XK_Alt_L, XK_Delete, true},
        {"Alt with the keypad's decimal key brings the locked program back", false, true, false,
         XK_Alt_L, XK_KP_Delete, true},
        {"Alt with the keypad's decimal key, Num Lock off, locks", true, false, false, XK_Alt_L,
         XK_KP_Delete, true},
        {"Alt with the keypad's decimal key, Num Lock on, locks", true, false, true, XK_Alt_L,
         XK_KP_Delete, true},
        {"Num Lock on: the key brings the locked program back from the tray", false, true, true,
         XK_Alt_L, XK_KP_Delete, true},
        {"Num Lock on: Alt+Delete locks", true, false, true, XK_Alt_L, XK_Delete, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unlockBefore) {
            m_dialog->OnUnlocked();
            QCoreApplication::processEvents();
            ASSERT_FALSE(m_dialog->m_bLocked);
        }
        other.SetNumLock(c.numLock);
        if (c.hiddenBefore) {
            m_dialog->hide();
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(other.TakeFocus());
        ASSERT_TRUE(WaitForCondition([]() { return QGuiApplication::focusWindow() == nullptr; }))
            << "the program still has the focus";
        other.Press(c.modifier, c.key);
        EXPECT_TRUE(WaitForCondition([this, &c]() {
            return m_dialog->isVisible() && bool(m_dialog->m_bLocked) == c.lockedAfter;
        }));
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(c.lockedAfter, bool(m_dialog->m_bLocked));
        if (c.lockedAfter) {
            ASSERT_NE(nullptr, m_dialog->m_pLockDlg);
            EXPECT_TRUE(m_dialog->m_pLockDlg->isVisible());
        }
        if (std::string(c.name).rfind("Alt+Delete", 0) == 0) {
            // The locked program beside the window that had the focus.
            QCoreApplication::processEvents();
            QThread::msleep(200);
            QCoreApplication::processEvents();
            const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
            ASSERT_FALSE(shot.isNull());
            std::filesystem::create_directories(ScreenshotFolder());
            EXPECT_TRUE(shot.save(
                QString::fromStdString((ScreenshotFolder() / "global_hot_key_lock.png").string())));
        }
    }

    other.SetNumLock(false);
    // After the exit the keys belong to the display again.
    m_dialog->m_bLocked = FALSE;
    m_dialog.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(other.CanGrab(XK_Delete, Mod1Mask));
#endif
}
