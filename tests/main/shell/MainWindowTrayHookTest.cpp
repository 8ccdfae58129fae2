// The main window's tray menu loads the mouse-hook library (the build's libhookctl.so,
// copied beside the test binaries) around the menu: a press while the menu is open comes
// back as message 1234, which arms timer 9; the library is let go after the menu. With no
// X server here the hook watches the program's own windows.

#include "MainTimers.h"
#include "MainWindowTestSupport.h"
#include "MessageIds.h"

#include <QMenu>
#include <QTest>
#include <QWindow>

#include <dlfcn.h>

class MainWindowTrayHookTest : public MainWindowTest {};

TEST_F(MainWindowTrayHookTest, TheTrayMenuRunsWithTheHookLoaded) {
    unsetenv("DISPLAY"); // the offscreen program's own windows, whatever the desktop
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    const std::string library =
        QCoreApplication::applicationDirPath().toStdString() + "/libhookctl.so";
    bool loaded = false;
    int periodWhileOpen = 0;
    m_dialog->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        if (void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            loaded = true;
            dlclose(module);
        }
        // A right press on the window's edge, where it opens nothing.
        QTest::mouseClick(m_dialog->windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        periodWhileOpen = m_dialog->TimerPeriod(main_timer::TrayMenuRelease);
        (void)menu;
        return nullptr;
    });
    SendMessage(m_dialog.get(), WM_TRAYNOTIFY, 128, WM_TRAY_RBUTTONUP);
    EXPECT_TRUE(loaded) << library;
    EXPECT_EQ(main_timer::TrayMenuReleaseMs, periodWhileOpen);
    void* after = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(nullptr, after);
    if (after != nullptr) {
        dlclose(after);
    }
}
