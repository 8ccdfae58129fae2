// Closing the main window: hide in the tray or exit, the exit sequence in its fixed order,
// the daily exit backup and the restart.

#include "AWMainDlg.h"
#include "CommonTool.h"
#include "ExitBackup.h"
#include "ExitConfirmDlg.h"
#include "GlobalHotKeys.h"
#include "LockScreenDlg.h"
#include "LogLine.h"
#include "MainMenuDlg.h"
#include "MainTimers.h"
#include "MainWorkers.h"
#include "MsgBoxDlg.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "WebServiceHosts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <exception>
#include <thread>

namespace {

constexpr const char16_t* kIniFile = u"\\AWMain.ini";
// The close path waits for long work at most this many times 100 ms.
constexpr int kBusyWaitSteps = 11;
constexpr auto kBusyWaitStep = std::chrono::milliseconds(100);

} // namespace

int CAWMainDlg::GetExitMode() {
    return static_cast<int>(GetPrivateProfileInt(u"SYSCONFIG", u"ExitMode", 0, kIniFile));
}

int CAWMainDlg::GetExitValue() {
    return static_cast<int>(GetPrivateProfileInt(u"SYSCONFIG", u"ExitValue", 0, kIniFile));
}

void CAWMainDlg::SetRestartStarter(RestartStarter starter) {
    m_startRestart = std::move(starter);
}

void CAWMainDlg::SetExitStepObserver(ExitStepObserver observer) {
    m_exitObserver = std::move(observer);
}

void CAWMainDlg::closeEvent(QCloseEvent* event) {
    // The close path decides; the window goes only at the end of the exit sequence.
    event->ignore();
    OnClose();
}

void CAWMainDlg::HideToTray() {
    if (m_bTrayAvailable) {
        hide();
    } else {
        showMinimized(); // no tray on this desktop: the taskbar brings it back
    }
}

void CAWMainDlg::OnClose() {
    if (m_bExiting || m_bShutDown) {
        return;
    }
    if (m_bLocked) {
        if (m_pLockDlg != nullptr &&
            ShowMsgBox(u"提示信息", u"当前程序锁定，您是否需要强制退出?", MSGBOX_ICON_QUESTION,
                       MSGBOX_BUTTONS_OKCANCEL, nullptr) != MSGBOX_RESULT_OK) {
            return;
        }
        ExitSequence();
        return;
    }
    if (m_bRestarting) {
        ExitSequence();
        return;
    }
    for (int step = 0; step < kBusyWaitSteps && m_bBusy; ++step) {
        std::this_thread::sleep_for(kBusyWaitStep);
    }
    if (m_bAskOnExit) {
        if (m_bExitNoAsk) {
            m_bExitNoAsk = FALSE;
        } else if (GetExitMode() == 0) {
            m_bExitNoAsk = FALSE;
            CExitConfirmDlg question(nullptr);
            const int choice = question.DoModal();
            if (choice == 0) {
                return;
            }
            if (choice == 1) {
                HideToTray();
                return;
            }
        } else if (GetExitValue() == 0) {
            HideToTray();
            return;
        }
    }
    hide();
    SendOfflineStatus(FALSE);
    TBRemoveSession();
    ExitSequence();
}

bool CAWMainDlg::CloseAsksItself() const {
    return !m_bExiting && !m_bShutDown && m_bLocked && m_pLockDlg != nullptr;
}

void CAWMainDlg::OnEndSession() {
    if (m_bExiting || m_bShutDown) {
        return;
    }
    // The session ends whatever the user would answer: nothing is asked or hidden.
    PostWedServiceData(FALSE);
    PostWedUserData(FALSE);
    ExitSequence();
}

void CAWMainDlg::CloseForUpgrade() {
    if (m_bExiting || m_bShutDown) {
        return;
    }
    // The user has agreed to the install: no question whether to exit.
    m_bAskOnExit = 0;
    m_bExitNoAsk = FALSE;
    OnClose();
}

void CAWMainDlg::ExitStep(const char* step) {
    if (m_exitObserver) {
        m_exitObserver(step);
    }
}

void CAWMainDlg::ExitSequence() {
    if (m_bExiting) {
        return;
    }
    m_bExiting = true;
    ExitStep("automax");
    WritePrivateProfileString(u"SYSCONFIG", u"AUTOMAX", m_bMaximized ? u"1" : u"0", kIniFile);
    ExitStep("timers");
    DisarmTimer(main_timer::MsgCount);
    DisarmTimer(main_timer::MemoCheck);
    ExitStep("taobao session"); // no bridge account is set in this build
    ExitStep("tray icon");
    RemoveTrayIcon();
    ExitStep("web pages");
    CloseWebFuncPages();
    ExitStep("usage hours");
    if (m_db.isOpen()) {
        AddUsedHour();
    }
    ExitStep("popup");
    if (m_pMainMenuDlg != nullptr) {
        m_pMainMenuDlg->hide();
    }
    if (QWidget* popup = QApplication::activeModalWidget(); popup != nullptr && popup != this) {
        popup->close();
    }
    ExitStep("hot keys");
    m_bHotkeysOn = FALSE;
    m_bHotkeysRegistered = false;
    if (m_globalHotKeys) {
        m_globalHotKeys->Unregister();
    }
    // Every worker ends (bounded wait) before the connections they may read go.
    ExitStep("workers");
    StopBackgroundWork();
    ExitStep("lock screen");
    delete m_pLockDlg;
    m_pLockDlg = nullptr;
    ExitStep("databases");
    if (m_db.isOpen()) {
        m_sysBll.DeletePrintData(m_db); // logs its own failure
    }
    CloseDataBases();
    ExitStep("function list");
    ClearFunctionList();
    ExitStep("backup");
    TakeExitBackup();
    m_bShutDown = true;
    if (m_bRestartPending) {
        // Last, so that the new instance finds the backup written and the files closed.
        ExitStep("restart");
        StartRestartedInstance();
    }
    ExitStep("done");
    TraceStartup("exited");
    done(QDialog::Accepted);
}

void CAWMainDlg::TakeExitBackup() {
    try {
        const CString data = GetProgramFolder() + u"data.lmr";
        const CString folder = CExitBackup::BackupFolder(CExitBackup::BackupRoot());
        CString file;
        CString error;
        const CExitBackup::Result result =
            CExitBackup::TakeAndPrune(data, folder, Now(), m_bKeepTodaysBackup, file, error);
        TraceStartup(result == CExitBackup::Result::Written        ? "exit backup written"
                     : result == CExitBackup::Result::KeptExisting ? "exit backup kept"
                                                                   : "exit backup failed");
    } catch (const std::exception& e) {
        WriteLogFormat(u"退出备份 异常. %s", CString(e.what()));
    }
}

void CAWMainDlg::DeleteOldExitBackups() {
    CExitBackup::DeleteOldFiles(CExitBackup::BackupFolder(CExitBackup::BackupRoot()),
                                static_cast<std::time_t>(Now().GetTime()));
}

void CAWMainDlg::RestartProgram(BOOL /*closeThis*/) {
    // The new instance starts at the end of the exit sequence, after the backup.
    m_bRestartPending = true;
    hide();
    QTimer::singleShot(0, this, [this]() { close(); });
}

LRESULT CAWMainDlg::OnRestartRequest(WPARAM, LPARAM) {
    m_bRestarting = TRUE;
    WritePrivateProfileString(u"SYSCONFIG", u"RESTART", u"1", kIniFile);
    hide();
    RestartProgram(TRUE);
    return 0;
}

void CAWMainDlg::StartRestartedInstance() {
    emit restartStarting();
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool started = m_startRestart ? m_startRestart(program, arguments)
                                        : QProcess::startDetached(program, arguments);
    if (started) {
        TraceStartup("restart started");
        return;
    }
    m_nExitCode = -1;
    TraceStartup("restart failed");
    WriteLogFormat(u"程序重新启动失败: %s", CString(program.toStdU16String()));
    ShowMsgBox(u"提示信息", u"程序重新启动失败，请重新打开Lumaro。", MSGBOX_ICON_WARNING,
               MSGBOX_BUTTONS_OK, nullptr);
}
