// The main window's timers: one handler for all ids, the usage hours and the memo check.

#include "AWMainDlg.h"
#include "CppSQLite3.h"
#include "LogLine.h"
#include "MainTimers.h"
#include "MainWorkers.h"
#include "MessageIds.h"
#include "NoticeDlg.h"
#include "QtText.h"
#include "ShowNotice.h"
#include "SkinBtn.h"
#include "WebServiceHosts.h"
#include "WindowTimer.h"

#include <QMenu>

#include <atomic>
#include <exception>

using namespace main_timer;

namespace {

// The line a timer's failure leaves in the log, by timer id.
const char16_t* FailureText(UINT_PTR id) {
    switch (id) {
    case UpgradeCheck:
        return u"检查程序更新 异常.";
    case ProdCache:
        return u"加载货品资料缓存 异常.";
    case Usage:
        return u"统计在线用户及运行时长 异常.";
    case BackOnline:
        return u"自动下线后发送上线请求 异常.";
    case MsgCount:
        return u"读消息数 异常.";
    case UsedHours:
        return u"AddUsedHour() 异常.";
    case TrayMenuRelease:
        return u"menu release errors! ";
    case MemoCheck:
        return u"读取备忘录定时提醒信息 异常.";
    case AppStore:
        return u"读取应用商店 异常.";
    case TaobaoKeepAlive:
        return u"淘宝连接保持 异常.";
    case MonthReport:
        return u"月度使用报告 异常.";
    default:
        return u"定时器 异常.";
    }
}

// The busy flag taken for one piece of work and given back however the work ends, so that
// a failure never leaves every timer paused.
class BusyHold {
public:
    explicit BusyHold(std::atomic<bool>& busy) : m_busy(busy), m_taken(!busy.exchange(true)) {}
    ~BusyHold() {
        if (m_taken) {
            m_busy = false;
        }
    }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;
    bool Taken() const { return m_taken; }
    void Release() {
        if (m_taken) {
            m_taken = false;
            m_busy = false;
        }
    }

private:
    std::atomic<bool>& m_busy;
    bool m_taken;
};

} // namespace

void CAWMainDlg::SetClock(Clock clock) {
    m_clock = std::move(clock);
}

CTime CAWMainDlg::Now() const {
    return m_clock ? m_clock() : CTime::GetCurrentTime();
}

void CAWMainDlg::ArmTimer(UINT_PTR id, UINT periodMs) {
    if (SetTimer(this, id, periodMs) != 0) {
        m_armedTimers[id] = periodMs;
    }
}

void CAWMainDlg::DisarmTimer(UINT_PTR id) {
    KillTimer(this, id);
    m_armedTimers.erase(id);
}

UINT CAWMainDlg::TimerPeriod(UINT_PTR id) const {
    const auto it = m_armedTimers.find(id);
    return it == m_armedTimers.end() ? 0 : it->second;
}

void CAWMainDlg::StartMainTimers() {
    ArmTimer(UpgradeCheck, UpgradeCheckMs);
    ArmTimer(ProdCache, ProdCacheMs);
    ArmTimer(MsgCount, MsgCountMs);
    ArmTimer(UsedHours, UsedHoursMs);
    ArmTimer(MemoCheck, MemoCheckMs);
}

void CAWMainDlg::SetTimerObserver(TimerObserver observer) {
    m_timerObserver = std::move(observer);
}

void CAWMainDlg::OnTimer(UINT_PTR id) {
    // Long work in progress: every tick is dropped; a one-shot comes again after its
    // period, since only its own branch kills it.
    if (m_bBusy) {
        return;
    }
    // Nothing leaves a timer: a failure is logged once and the next tick runs as usual.
    try {
        RunTimerBranch(id);
    } catch (const CppSQLite3Exception& e) {
        if (id == MsgCount) {
            WriteLogFormat(u"读消息数 DBError:%s", CString(e.errorMessage()));
        } else {
            WriteLogFormat(u"%s %s", CString(FailureText(id)), CString(e.errorMessage()));
        }
    } catch (const std::exception& e) {
        WriteLogFormat(u"%s %s", CString(FailureText(id)), CString(e.what()));
    } catch (...) {
        WriteLogLine(FailureText(id));
    }
}

void CAWMainDlg::RunTimerBranch(UINT_PTR id) {
    if (m_timerObserver) {
        m_timerObserver(id);
    }
    switch (id) {
    case UpgradeCheck:
        OnUpgradeCheckTimer();
        break;
    case ProdCache:
        DisarmTimer(ProdCache);
        LoadProdListCache(0);
        ClearSearchDropList();
        break;
    case Usage:
        OnUsageTimer();
        break;
    case MonthReport:
        DisarmTimer(MonthReport);
        m_bMonthReportArmed = 1;
        ReAnnounce();
        break;
    case BackOnline: {
        DisarmTimer(BackOnline);
        BusyHold busy(m_bBusy);
        if (busy.Taken()) {
            AddOperateLog(u"111");
        }
        busy.Release();
        SendOnlineStatus();
        break;
    }
    case MsgCount:
        OnMsgCountTimer();
        break;
    case UsedHours:
        AddUsedHour();
        break;
    case MemoCheck:
        CheckMemoReminders(m_strUserName);
        PurgeHiddenWebPages();
        break;
    case TrayMenuRelease:
        // A press outside the tray menu while it was open: the menu goes.
        DisarmTimer(TrayMenuRelease);
        if (m_pTrayMenu != nullptr) {
            m_pTrayMenu->close();
        }
        break;
    case AppStore:
        DisarmTimer(AppStore); // the catalogue is read once per run
        m_workers->Start("AppStoreThreadProc", &CAWMainDlg::AppStoreThreadProc);
        break;
    case TaobaoKeepAlive:
        TBKeepAlive();
        break;
    case KitInstalled:
        DisarmTimer(KitInstalled);
        break;
    default:
        break;
    }
}

void CAWMainDlg::OnUpgradeCheckTimer() {
    DisarmTimer(UpgradeCheck);
    ArmTimer(Usage, UsageMs);
    if (UpgradeWindowRaised()) {
        return;
    }
    m_strVersionUrl = CWebServiceHosts::GetDownloadHost() + CWebServiceHosts::kVersionFilePath;
    m_strVersionReply.Empty();
    const CString url = m_strVersionUrl;
    const CString guid = m_strUserGUID;
    m_workers->Start("UpgradeCheckThreadProc", [url, guid](CWorkerContext& context) {
        UpGradeCheckMT(url, guid, context);
    });
}

void CAWMainDlg::OnUsageTimer() {
    if (m_bShowOnlineUsers) {
        int current = 0;
        int maximum = 0;
        GetOnlineUserCount(&current, &maximum);
        CString text;
        text.Format(u"在线用户：%d / %d (人)", current, maximum);
        m_btnOnlineUsers->setText(QStringOf(text));
        update(m_btnOnlineUsers->geometry());
    }
    const CTime now = Now();
    m_nUsageSeconds += 30;
    if (m_nUsageSeconds > DaySeconds) {
        // A day of running: log in again and check for an upgrade once more.
        m_nUsageSeconds = 0;
        ReAnnounce();
        ArmTimer(UpgradeCheck, UpgradeCheckMs);
        DisarmTimer(Usage);
        ArmTimer(Usage, UsageMs);
    }
    if (now.GetDay() == 1 && now.GetHour() == 0 && now.GetMinute() == 0 &&
        m_bMonthReportArmed == 0) {
        ArmTimer(MonthReport, static_cast<UINT>((now.GetSecond() + 1) * 30000));
        m_bMonthReportArmed = 1;
    } else if (now.GetDay() == 2) {
        m_bMonthReportArmed = 0;
    }
}

void CAWMainDlg::ReAnnounce() {
    PostWedServiceData(TRUE);
    SendOfflineStatus(TRUE);
    ArmTimer(BackOnline, BackOnlineMs);
}

void CAWMainDlg::AddUsedHour() {
    const CTime now = Now();
    const std::int64_t minutes = (now - m_timeStart).GetTotalSeconds() / 60;
    const double hours = static_cast<double>(minutes) / 60.0;
    if (hours <= 0.1 || m_bBusy) {
        return; // the time stays for the next call
    }
    try {
        m_sysBll.AddUsedHour(m_db, hours);
        // Moving the start by the minutes booked keeps the seconds left over for the next
        // booking, so no minute is booked twice or lost.
        m_timeStart += CTimeSpan(minutes * 60);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"AddUsedHour() 异常. %s", CString(e.errorMessage()));
    }
}

void CAWMainDlg::CheckMemoReminders(CString user) {
    if (m_bMsgCountRunning) {
        return;
    }
    const BusyHold busy(m_bBusy);
    if (!busy.Taken()) {
        return;
    }
    m_arrDueMemos.RemoveAll();
    try {
        if (m_sysBll.GetActiveNotes(m_db, user, Now(), m_arrDueMemos) > 0) {
            PostMessage(this, WM_MEMO_REMINDER, 0, 0);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"线程读取备忘录定时提醒信息发生异常！%s", CString(e.errorMessage()));
    }
}

LRESULT CAWMainDlg::OnMemoReminder(WPARAM, LPARAM) {
    // The memos still open are shown again in the same place, not in one more pop-up.
    m_pMemoNotice = ShowNotice(u"备忘录提醒", &m_arrDueMemos, m_pMemoNotice, 0, 3000);
    return 0;
}
