// The tray icon with its menu, the mouse hook that closes that menu, and the five hot
// keys: grabbed for the whole display on X11, application-wide shortcuts elsewhere.

#include "AWMainDlg.h"
#include "GlobalHotKeys.h"
#include "LockScreenDlg.h"
#include "LogLine.h"
#include "MainTimers.h"
#include "MessageIds.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "TrayMenuHook.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QVariant>

namespace {

// The hot keys of the main window.
constexpr int kHotKeyCtrlDown = 1792;
constexpr int kHotKeyCtrlUp = 1793;
constexpr int kHotKeyCtrlRight = 1810;
constexpr int kHotKeyAltDelete = 1811;
constexpr int kHotKeyAltDecimal = 1812;

constexpr UINT kCommandShow = 1032;
constexpr UINT kCommandExit = 1031;

// The page, or its first control that takes the focus when the page itself takes none.
void FocusPage(QWidget* page) {
    if (page->focusPolicy() != Qt::NoFocus) {
        page->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    for (QWidget* child = page->nextInFocusChain(); child != page && page->isAncestorOf(child);
         child = child->nextInFocusChain()) {
        if (child->isVisibleTo(page) && child->isEnabled() &&
            (child->focusPolicy() & Qt::TabFocus) != 0) {
            child->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

} // namespace

void CAWMainDlg::AddTrayIcon() {
    m_bTrayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_bTrayAvailable || m_trayIcon != nullptr) {
        return; // hiding then minimises
    }
    m_trayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_trayIcon->setToolTip(QStringLiteral("Lumaro"));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Context) {
                    PostMessage(this, WM_TRAYNOTIFY, 128, WM_TRAY_RBUTTONUP);
                } else if (reason == QSystemTrayIcon::DoubleClick) {
                    PostMessage(this, WM_TRAYNOTIFY, 128, WM_TRAY_LBUTTONDBLCLK);
                }
            });
    m_trayIcon->show();
}

void CAWMainDlg::RemoveTrayIcon() {
    if (m_trayIcon != nullptr) {
        m_trayIcon->hide();
        delete m_trayIcon;
        m_trayIcon = nullptr;
    }
}

bool CAWMainDlg::IsOwnDialogOpen() const {
    const QWidget* popup = QApplication::activeModalWidget();
    if (popup == nullptr) {
        popup = QApplication::activePopupWidget();
    }
    if (popup == nullptr || popup == this) {
        return false;
    }
    const QWidget* owner = popup->parentWidget();
    return owner != nullptr && owner->window() == this;
}

bool CAWMainDlg::TopWindowTitled(const CString& title) {
    const QString text = QStringOf(title);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == text) {
            return true;
        }
    }
    return false;
}

QMenu* CAWMainDlg::BuildTrayMenu() {
    auto* menu = new QMenu(this);
    QAction* show = menu->addAction(QStringLiteral("显示主界面"));
    show->setData(kCommandShow);
    menu->addSeparator();
    QAction* exit = menu->addAction(QStringLiteral("退    出"));
    exit->setData(kCommandExit);
    show->setEnabled(!(isVisible() && !isMinimized()));
    // A dialog of the main window is open: ending the program under it is not offered.
    exit->setEnabled(!IsOwnDialogOpen());
    return menu;
}

LRESULT CAWMainDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
    if (lParam == WM_TRAY_RBUTTONUP) {
        QMenu* menu = BuildTrayMenu();
        m_pTrayMenu = menu;
        // The hook reports presses anywhere, so that a menu left open gets closed.
        QAction* chosen = TrackTrayMenu(*menu, QCursor::pos(), this, m_menuRunner);
        const UINT id = chosen != nullptr && chosen->isEnabled() ? chosen->data().toUInt() : 0;
        delete menu;
        if (id != 0) {
            OnLauncherCommand(id);
        }
        return 1;
    }
    if (lParam == WM_TRAY_LBUTTONDBLCLK) {
        if (!isVisible()) {
            show();
            raise();
            activateWindow();
            if (m_pHiddenPopup != nullptr) {
                m_pHiddenPopup->show();
                m_pHiddenPopup->raise();
            }
        } else if (isMinimized()) {
            showNormal();
            raise();
            activateWindow();
        } else {
            QWidget* popup = QApplication::activeModalWidget();
            if (popup == nullptr) {
                popup = QApplication::activeWindow();
            }
            m_pHiddenPopup = popup != this ? popup : nullptr;
            if (m_pHiddenPopup != nullptr) {
                m_pHiddenPopup->hide();
            }
            hide();
        }
        return 1;
    }
    return 0;
}

LRESULT CAWMainDlg::OnHookClick(WPARAM, LPARAM) {
    if (windowHandle() == nullptr) {
        return 0;
    }
    ArmTimer(main_timer::TrayMenuRelease, main_timer::TrayMenuReleaseMs);
    if (TimerPeriod(main_timer::TrayMenuRelease) == 0) {
        WriteLogLine(u"release menu errors");
        return 0;
    }
    return 1;
}

int CAWMainDlg::HotKeyId(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const int key = event.key();
    if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Down:
            return kHotKeyCtrlDown;
        case Qt::Key_Up:
            return kHotKeyCtrlUp;
        case Qt::Key_Right:
            return kHotKeyCtrlRight;
        default:
            return 0;
        }
    }
    if (modifiers == Qt::AltModifier) {
        if (key == Qt::Key_Delete) {
            return kHotKeyAltDelete;
        }
        if (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma)) {
            return kHotKeyAltDecimal;
        }
    }
    return 0;
}

void CAWMainDlg::RegisterHotKeys() {
    // The shortcuts inside the program stay for keys that no grab delivers.
    m_bHotkeysRegistered = true;
    if (!m_globalHotKeys) {
        m_globalHotKeys = std::make_unique<CGlobalHotKeys>([this](int id) {
            // Out of the native event handling first: the handler may show windows.
            QMetaObject::invokeMethod(
                this,
                [this, id]() {
                    if (!m_bExiting && !m_bShutDown) {
                        OnHotKey(id);
                    }
                },
                Qt::QueuedConnection);
        });
    }
    m_globalHotKeys->Register(CGlobalHotKeys::MainWindowKeys());
}

void CAWMainDlg::BringForward() {
    show();
    raise();
    activateWindow();
    if (!m_bMaximized && isMinimized()) {
        showNormal();
    } else if (m_bMaximized && isMinimized()) {
        showNormal(); // the window keeps its own maximised rectangle
    }
}

void CAWMainDlg::OnHotKey(int id) {
    if (!m_bHotkeysOn) {
        // Start-up not finished or a launcher command running: only bring the window up.
        BringForward();
        if (m_pLockDlg != nullptr) {
            m_pLockDlg->ShowPasswordEntry();
        }
        return;
    }
    if (QGuiApplication::focusWindow() != windowHandle()) {
        show();
    }
    switch (id) {
    case kHotKeyCtrlRight:
        if (QWidget* page = GetActivePage()) {
            FocusPage(page);
        }
        break;
    case kHotKeyAltDelete:
    case kHotKeyAltDecimal:
        if (TopWindowTitled(u"Lumaro提示") || TopWindowTitled(u"Lumaro-快递查询")) {
            return; // the exit question or the parcel look-up is open
        }
        if (IsOwnDialogOpen()) {
            return;
        }
        if (!m_bLocked) {
            m_bLocked = TRUE;
            LockScreen();
        } else {
            BringForward();
            if (m_pLockDlg != nullptr) {
                m_pLockDlg->ShowPasswordEntry();
            }
        }
        break;
    default:
        break;
    }
}
