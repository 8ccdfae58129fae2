#include "SignOnRequest.h"

#include "CommonTool.h"
#include "PortalRequest.h"
#include "WebServiceHosts.h"
#include "WebSettings.h"

namespace {

bool OpenInBrowser(const CString& address) {
    return CCommonTool::OpenUrl(address) != FALSE;
}

SignOnOpener g_opener = &OpenInBrowser;

// The portal reads one line per pair: account and password together, then the target and
// the time each on its own line, the client address last.
CPortalRequest MakeRequest(const CString& account, const CString& password, const CTime& now,
                           const CString& relayState) {
    CPortalRequest request(u"userLogin");
    request.AddValue(u"userAccount", account);
    request.AddValue(u"password", password, true);
    if (!relayState.IsEmpty()) {
        request.AddValue(u"relayState", relayState, true);
    }
    CString time;
    time.Format(u"%lld", static_cast<long long>(CCommonTool::TimeToUnixSeconds(now)) * 1000LL);
    request.AddValue(u"time", time, true);
    request.AddValue(u"clientIp", u"");
    return request;
}

} // namespace

CString MakeSignOnDocument(const CString& account, const CString& password, const CTime& now,
                           const CString& relayState) {
    return MakeRequest(account, password, now, relayState).GetDocument();
}

CString MakeSignOnAddress(const CString& account, const CString& password, const CTime& now,
                          const CString& relayState, const CString& host) {
    const CPortalRequest request = MakeRequest(account, password, now, relayState);
    if (host.IsEmpty()) {
        return request.GetAddress(false);
    }
    const CString iv = CWebSettings::GetPortalCipherIV();
    CString address = host + CWebServiceHosts::kServicePortalPath;
    address += u"?shortName=lmrlmo&alg=0&cipherCode=";
    address += CCommonTool::EncryptToBase64(request.GetDocument(),
                                            CWebSettings::GetPortalCipherKey(), iv, TRUE);
    address += u"&iv=";
    address += CCommonTool::UrlEncodeW(iv);
    return address;
}

void MakeUserLoginRequest(const CString& account, const CString& password, const CString& target) {
    g_opener(MakeSignOnAddress(account, password, CTime::GetCurrentTime(), target,
                               CWebServiceHosts::GetPortalAgentHost()));
}

SignOnOpener SetSignOnOpener(SignOnOpener opener) {
    SignOnOpener previous = g_opener;
    g_opener = opener != nullptr ? opener : &OpenInBrowser;
    return previous;
}
