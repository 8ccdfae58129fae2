// The main window's worker threads: the forum message count and the upgrade check. A
// worker reaches the window only through its context: results posted by value, the
// busy flag by one test-and-set. Their results are applied here on the UI thread.

#include "AWMainDlg.h"
#include "CommonTool.h"
#include "CppSQLite3.h"
#include "FunctionPages.h"
#include "FunctionTable.h"
#include "GsmModem.h"
#include "LogLine.h"
#include "MainTimers.h"
#include "MainWorkers.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PortalAccount.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "Util.h"
#include "WebServiceHosts.h"
#include "WebSettings.h"
#include "WindowTimer.h"

#include <json/json.h>

#include <QApplication>
#include <QMetaObject>
#include <QPointer>

#include <exception>
#include <vector>

namespace {

constexpr DWORD kMsgCountTimeoutMs = 3000;

// The characters that would end or change the query value are percent-encoded; the
// others go as they are.
CString EncodeQueryValue(const CString& value) {
    CString out;
    for (int i = 0; i < value.GetLength(); ++i) {
        const char16_t ch = value[i];
        if (ch < 0x20 || ch == u'&' || ch == u'#' || ch == u'?' || ch == u'=' || ch == u'%' ||
            ch == u'+' || ch == u' ') {
            CString code;
            code.Format(u"%%%02X", static_cast<int>(ch));
            out += code;
        } else {
            out += ch;
        }
    }
    return out;
}

int CountOf(const Json::Value& reply) {
    if (!reply.isObject() || !reply.isMember("qty")) {
        return 0;
    }
    const Json::Value& qty = reply["qty"];
    return qty.isNumeric() ? qty.asInt() : 0;
}

} // namespace

void CAWMainDlg::OnMsgCountTimer() {
    if (m_strOnlineLocUser.IsEmpty()) {
        CppSQLite3Query query = m_sysBll.GetOnlineLocUser(m_db, m_strUserName);
        if (!query.eof()) {
            m_strOnlineLocUser = query.getStringField(u"UserName");
        }
    }
    if (m_strOnlineLocUser.IsEmpty()) {
        m_btnMsgCount->setText(QString());
        return;
    }
    const CString account = m_strOnlineLocUser;
    m_workers->Start("MsgCountThreadProc",
                     [account](CWorkerContext& context) { LoadMsgCount(account, context); });
}

void CAWMainDlg::LoadMsgCount(CString account, CWorkerContext& context) {
    CWorkerChannel& channel = context.Channel();
    if (context.StopRequested() || !channel.TryTakeBusy()) {
        return; // another run or long work holds the window
    }
    channel.SetMsgCountRunning(true);
    try {
        // The forum knows the member by the nickname, when the member has one.
        CString lastLogin;
        const CString nickName =
            GetUserInfo(account, lastLogin, context.Tool(), CWebSettings::GetHttpIdleTimeout());
        if (context.StopRequested()) {
            channel.SetMsgCountRunning(false);
            channel.ReleaseBusy();
            return;
        }
        CString path;
        path.Format(CWebServiceHosts::kForumMessagePath,
                    EncodeQueryValue(nickName.IsEmpty() ? account : nickName));
        const CString url = CWebServiceHosts::GetForumHost() + path;
        const CString reply =
            context.Tool().HttpPostAndResponeAsync(url, FALSE, kMsgCountTimeoutMs);
        if (reply.IsEmpty() || reply == u"Error") {
            WriteLogFormat(u"LoadMsgCount 返回值：%s", reply);
        } else if (!context.StopRequested()) {
            channel.Post(WM_MSGCOUNT_RESULT,
                         static_cast<WPARAM>(std::max(0, CountOf(CUtil::ParseJsonData(reply)))));
        }
    } catch (const std::exception& error) {
        WriteLogFormat(u"线程加载我的未读消息数发生异常！%s", CString(error.what()));
    }
    channel.SetMsgCountRunning(false);
    channel.ReleaseBusy();
}

void CAWMainDlg::UpGradeCheckMT(CString url, CString guid, CWorkerContext& context) {
    try {
        SendOnlineStatusMT(guid, context);
        if (context.StopRequested()) {
            return;
        }
        const CString reply =
            context.Tool().HttpPostAndResponeAsync(url, FALSE, CWebSettings::GetHttpIdleTimeout());
        if (context.StopRequested()) {
            return;
        }
        CWorkerChannel& channel = context.Channel();
        if (channel.IsBusy()) {
            // The next run sends the online report and the profile again.
            channel.Post(WM_ARM_TIMER, main_timer::UpgradeCheck, main_timer::UpgradeRetryMs);
            WriteLogLine(u"UpGradeCheckMT() 检查升级推迟.");
            return;
        }
        if (!reply.IsEmpty() && reply.Find(u"Error") < 0) {
            channel.PostText(WM_UPGRADE_CHECK_DONE, 0, reply);
        }
        PostWedUserDataMT(guid, context);
    } catch (const std::exception& error) {
        WriteLogFormat(u"UpGradeCheckMT() 发生异常. %s", CString(error.what()));
    }
}

LRESULT CAWMainDlg::OnBackgroundMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MSGCOUNT_RESULT: {
        const int count = static_cast<int>(wParam);
        if (count < 1) {
            m_btnMsgCount->hide();
            m_btnMsgCount->setText(QString());
        } else {
            CString text;
            text.Format(u"(%d)", count);
            m_btnMsgCount->setText(QStringOf(text));
            m_btnMsgCount->show();
        }
        RecalcLayout();
        return 1;
    }
    case WM_ARM_TIMER:
        if (!m_bShutDown) {
            ArmTimer(static_cast<UINT_PTR>(wParam), static_cast<UINT>(lParam));
        }
        return 1;
    case WM_MEMO_REMINDER:
        return OnMemoReminder(wParam, lParam);
    case WM_REMINDER_ACTION:
        return OnReminderAction(wParam, lParam);
    case WM_UPGRADE_CHECK_DONE:
        if (lParam != 0) {
            m_strVersionReply = MessageText(lParam);
        }
        return OnUpGradeCheckDone(wParam, lParam);
    case WM_UPGRADE_PROMPT:
        return OnUpgradePrompt(wParam, lParam);
    default:
        return 0;
    }
}

void CAWMainDlg::OpenSmsGroupSend() {
    // The SMS window's factory shows the one window (the router records "414" first).
    if (const FunctionEntry* entry = CFunctionTable::Find(u"短信群发")) {
        CFunctionPages::Create(*entry, *this, this);
    }
}

void CAWMainDlg::StopSmsWork() {
    // The SMS window (a page, known here only by its class name) stops its workers and
    // closes the modem's port before the modem goes; then it is destroyed.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("CSmsSendDlg")) {
            windows.emplace_back(window);
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window != nullptr) {
            QMetaObject::invokeMethod(window, "StopWork", Qt::DirectConnection);
            delete window.data();
        }
    }
    // The modem's worker runs from its first use until the exit.
    CGsmModem::ReleaseInstance();
}

bool CAWMainDlg::StopWorkers(int boundMs) {
    return m_workers->StopAll(boundMs);
}

void CAWMainDlg::StopBackgroundWork() {
    const std::map<UINT_PTR, UINT> armed = m_armedTimers;
    for (const auto& timer : armed) {
        DisarmTimer(timer.first);
    }
    StopSmsWork();
    StopWorkers(CMainWorkers::kDefaultStopBoundMs);
}
