// The Taobao bridge session of the main window: kept alive every 25 minutes while a shop
// is linked and ended at exit. Neither request's reply is read.

#include "AWMainDlg.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "MainTimers.h"
#include "WebServiceHosts.h"

namespace {

CString BridgeUrl(const char16_t* format, const CString& account) {
    CString url;
    // The account's UTF-8 bytes, as every other bridge request sends it.
    url.Format(format, CCommonTool::UrlEncodeA(account.ToUtf8()));
    return CWebServiceHosts::GetBridgeHost() + url;
}

} // namespace

void CAWMainDlg::SetTBAccount(CString strAccount) {
    m_strTBAccount = strAccount;
    ArmTimer(main_timer::TaobaoKeepAlive, main_timer::TaobaoKeepAliveMs);
}

void CAWMainDlg::TBKeepAlive() {
    if (m_strTBAccount.IsEmpty()) {
        DisarmTimer(main_timer::TaobaoKeepAlive);
        return;
    }
    CCommonTool tool;
    tool.HttpPostAndResponeAsync(
        BridgeUrl(u"/lmr/taobao/keepalive?axaccount=%s&format=xml&caller=qtv", m_strTBAccount),
        FALSE, 3000);
}

void CAWMainDlg::TBRemoveSession() {
    if (m_strTBAccount.IsEmpty()) {
        return;
    }
    CCommonTool tool;
    tool.HttpPostAndResponeAsync(BridgeUrl(u"/lmr/remove?axaccount=%s", m_strTBAccount), FALSE,
                                 3000);
}
