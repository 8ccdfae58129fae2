#pragma once

// The Taobao hub through the router on a logged-in main window, against the fake bridge on
// 127.0.0.1. Modal windows that open while a click runs (the login, the pages) are handled
// by steps, one per window, in the order they appear.

#include "DialogButtons.h"
#include "FakeTaobaoBridge.h"
#include "LogWatch.h"
#include "MainWindowTestSupport.h"
#include "Profile.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "TBLoginDlg.h"
#include "TBOrderDlg.h"
#include "TBProdSyncDlg.h"
#include "TBRefundDlg.h"
#include "TBShopInfoDlg.h"
#include "TBSyncDlg.h"
#include "UtilUiHooks.h"
#include "WebSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Runs each step on the next modal window that becomes active, while it lives.
class ModalSteps {
public:
    using Step = std::function<void(QWidget* window)>;

    explicit ModalSteps(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    ~ModalSteps() { m_timer.stop(); }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    bool AllRan() const { return m_steps.empty(); }
    int Ran() const { return m_ran; }

private:
    void Poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isVisible() || m_steps.empty()) {
            return;
        }
        // A page busy with the bridge takes no input; the orders page reads its seller first.
        auto* orders = qobject_cast<CTBOrderDlg*>(window);
        if (!window->isEnabled() || (orders != nullptr && orders->IsOpening())) {
            return;
        }
        for (const QPointer<QWidget>& seen : m_seen) {
            if (seen == window) {
                return;
            }
        }
        m_seen.emplace_back(window);
        Step step = m_steps.front();
        m_steps.pop_front();
        ++m_ran;
        step(window);
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
    std::vector<QPointer<QWidget>> m_seen;
    int m_ran = 0;
};

inline void ClickAt(QWidget* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible());
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

inline void TypeInto(CSkinEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Letters beyond ASCII come as key events carrying their text, as an input method sends.
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.unicode() < 0x80) {
            QTest::keyClick(edit, ch.toLatin1());
            continue;
        }
        const int units = ch.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString typed = text.mid(i, units);
        i += units - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(edit, &release);
    }
}

class TBHubTest : public MainWindowTest {
protected:
    static constexpr const char* kLoginOk =
        R"({"GenerateKeyResult":{"axaccount":"acc9Z","url":"http://x"}})";

    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
        m_bridge.SetReply("/lmr/generatekey", kLoginOk);
        m_previousOpen = SetShellOpenHook([this](const CString& target) {
            m_opened.push_back(target);
            return TRUE;
        });
        ASSERT_TRUE(LogIn());
        m_dialog->resize(1000, 700);
        m_dialog->show();
    }
    void TearDown() override {
        // Neither a secret nor a bridge account reaches the log, plain or encoded.
        for (const char16_t* secret :
             {u"acc9Z", u"Sec#7Qz", u"Sec%237Qz", u"Plain$9k", u"Plain%249k"}) {
            EXPECT_FALSE(m_log.Logged(secret)) << "a secret or account was logged";
        }
        SetShellOpenHook(m_previousOpen);
        MainWindowTest::TearDown();
        m_bridge.Stop();
    }

    // The hub in its tab, opened through the router.
    CTBSyncDlg* OpenHub() {
        m_dialog->OpenFunction(1, u"淘宝数据同步");
        QCoreApplication::processEvents();
        auto* hub = qobject_cast<CTBSyncDlg*>(m_dialog->FindTabWindow(u"淘宝数据同步"));
        EXPECT_NE(hub, nullptr);
        if (hub != nullptr) {
            EXPECT_TRUE(hub->isVisible());
        }
        return hub;
    }

    static void SetLoginSetting(const char16_t* key, const CString& value) {
        WritePrivateProfileString(CTBLoginDlg::kSection, key, value, CWebSettings::GetIniPath());
    }
    static CString LoginSetting(const char16_t* key) {
        return GetPrivateProfileString(CTBLoginDlg::kSection, key, u"",
                                       CWebSettings::GetIniPath().GetString());
    }

    // A step that fills the login and confirms it with a click on "确定".
    static ModalSteps::Step LogInWith(const QString& nick, const QString& appKey,
                                      const QString& appSecret, int* seenAction = nullptr) {
        return [=](QWidget* window) {
            auto* login = qobject_cast<CTBLoginDlg*>(window);
            ASSERT_NE(login, nullptr) << "no login dialog";
            if (seenAction != nullptr) {
                *seenAction = login->PendingAction();
            }
            TypeInto(login->NickEdit(), nick);
            TypeInto(login->AppKeyEdit(), appKey);
            TypeInto(login->AppSecretEdit(), appSecret);
            ClickAt(login->ConfirmButton());
        };
    }
    static ModalSteps::Step LogInAsShop(int* seenAction = nullptr) {
        return LogInWith(QStringLiteral("小店"), QStringLiteral("K1"), QStringLiteral("Sec#7Qz"),
                         seenAction);
    }

    // A step that notes the page shown (its window title) and closes it with Escape.
    ModalSteps::Step ClosePage(QString* title, bool* loginHidden = nullptr) {
        return [=](QWidget* window) {
            *title = window->windowTitle();
            if (loginHidden != nullptr) {
                *loginHidden = true;
                for (CTBLoginDlg* login : m_dialog->findChildren<CTBLoginDlg*>()) {
                    *loginHidden = *loginHidden && !login->isVisible();
                }
            }
            // The orders, shop, items and refunds pages swallow Escape: they close with the
            // cross of their caption; the other pages with Escape.
            if (auto* orders = qobject_cast<CTBOrderDlg*>(window)) {
                CloseByItsButton(*orders);
            } else if (auto* shop = qobject_cast<CTBShopInfoDlg*>(window)) {
                CloseByItsButton(*shop);
            } else if (auto* items = qobject_cast<CTBProdSyncDlg*>(window)) {
                EXPECT_TRUE(PressButton(items->Control(IDC_TBP_CLOSE)));
            } else if (auto* refunds = qobject_cast<CTBRefundDlg*>(window)) {
                EXPECT_TRUE(PressButton(refunds->Control(IDC_TBR_CLOSE)));
            } else {
                QTest::keyClick(window, Qt::Key_Escape);
            }
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) {
                ADD_FAILURE() << "the page stayed open";
                dialog->reject();
            }
        };
    }

    int LoginDialogsAlive() const {
        return static_cast<int>(m_dialog->findChildren<CTBLoginDlg*>().size());
    }

    LogWatch m_log;
    FakeTaobaoBridge m_bridge;
    std::vector<CString> m_opened;
    ShellOpenHook m_previousOpen;
};
