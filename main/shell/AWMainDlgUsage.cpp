// The main window's usage counts, shop profile and online state: the UI thread uses its
// own connections and HTTP calls, the upgrade-check worker opens connections of its own.

#include "AWMainDlg.h"
#include "CommonTool.h"
#include "CppSQLite3.h"
#include "LogLine.h"
#include "MainWorkers.h"
#include "MemberDialogs.h"
#include "ProgramFolder.h"
#include "SysSms.h"
#include "UsageReport.h"
#include "WebServiceHosts.h"
#include "WebSettings.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include <exception>

namespace {

constexpr DWORD kShortWaitMs = 3000;

CString FetchOnUiThread(const CString& url, BOOL shortWait) {
    if (shortWait) {
        CCommonTool tool;
        return tool.HttpPostAndResponeAsync(url, FALSE, kShortWaitMs);
    }
    return CCommonTool::HttpPostAndRespone(url, FALSE);
}

// The worker's client, so that the exit's stop aborts a request under way.
CUsageReport WorkerReport(const CString& guid, CWorkerContext& context) {
    CUsageReport::Busy busy{[&context] { return context.Channel().TryTakeBusy(); },
                            [&context] { context.Channel().ReleaseBusy(); }};
    return CUsageReport(CWebServiceHosts::GetStatisticsHost(), guid, busy,
                        [&context](const CString& url, BOOL shortWait) {
                            return context.Tool().HttpPostAndResponeAsync(
                                url, FALSE,
                                shortWait ? kShortWaitMs : CWebSettings::GetHttpIdleTimeout());
                        });
}

} // namespace

CUsageReport CAWMainDlg::UsageReport() {
    std::atomic<bool>& flag = m_bBusy;
    CUsageReport::Busy busy{[&flag] { return !flag.exchange(true); }, [&flag] { flag = false; }};
    return CUsageReport(CWebServiceHosts::GetStatisticsHost(), m_strUserGUID, busy,
                        FetchOnUiThread);
}

BOOL CAWMainDlg::PostWedServiceData(BOOL shortWait) {
    return UsageReport().PostServiceData(m_dbWeb, shortWait);
}

BOOL CAWMainDlg::PostWedUserData(BOOL shortWait) {
    return UsageReport().PostUserData(m_db, shortWait);
}

BOOL CAWMainDlg::SendOnlineStatus() {
    return UsageReport().SendOnline(m_dbWeb);
}

void CAWMainDlg::SendOfflineStatus(BOOL shortWait) {
    UsageReport().SendOffline(shortWait);
}

BOOL CAWMainDlg::SendOnlineStatusMT(const CString& guid, CWorkerContext& context) {
    if (guid.IsEmpty()) {
        return FALSE;
    }
    try {
        CppSQLite3DB web;
        web.open(GetProgramFolder() + u"web.info");
        return WorkerReport(guid, context).SendOnline(web);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"SendOnlineStatus() 异常. %s", CString(e.errorMessage()));
    }
    return FALSE;
}

BOOL CAWMainDlg::PostWedUserDataMT(const CString& guid, CWorkerContext& context) {
    try {
        CppSQLite3DB data;
        data.open(GetProgramFolder() + u"data.lmr");
        return WorkerReport(guid, context).PostUserData(data, FALSE);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"PostWedUserData() 异常. %s", CString(e.errorMessage()));
    }
    return FALSE;
}

void CAWMainDlg::SetFeedbackRunner(FeedbackRunner runner) {
    m_feedbackRunner = std::move(runner);
}

void CAWMainDlg::RunQuestionDlg() {
    RunRegisteredDialog(kQuestionDialog, u"", 224, u"问题反馈");
}

void CAWMainDlg::OnFeedback() {
    AddOperateLog(u"306");
    if (m_bLocked) {
        NotifyLocked();
        return;
    }
    const BOOL hotkeys = m_bHotkeysOn;
    m_bHotkeysOn = FALSE;
    if (m_feedbackRunner) {
        m_feedbackRunner();
    } else {
        TellNotAvailable(u"问题反馈");
    }
    m_bHotkeysOn = hotkeys;
    // The page lays itself out again after the dialog.
    if (QWidget* page = GetActivePage(); page != nullptr) {
        QResizeEvent resize(page->size(), page->size());
        QCoreApplication::sendEvent(page, &resize);
    }
}

void CAWMainDlg::SendShopSummarySms() {
    CSysSms sms(CWebServiceHosts::GetSysSmsHost(), [](const CString& url) {
        CCommonTool tool;
        return tool.HttpPostAndResponeAsync(url, FALSE, kShortWaitMs);
    });
    try {
        sms.SendShopSummary(m_db, m_dbWeb, Now());
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"SendShopSummarySms() 异常. %s", CString(e.errorMessage()));
    }
}

void CAWMainDlg::SendShopDailySms() {
    SendShopSummarySms();
}
