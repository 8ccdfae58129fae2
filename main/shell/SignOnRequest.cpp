#include "SignOnRequest.h"

#include "CommonTool.h"
#include "PortalRequest.h"

namespace {

CPortalRequest MakeRequest(const CString& account, const CString& password, const CTime& now,
                           const CString& relayState) {
    CPortalRequest request(u"userLogin");
    request.AddValue(u"userAccount", account);
    request.AddValue(u"password", password);
    CString time;
    time.Format(u"%lld", static_cast<long long>(CCommonTool::TimeToUnixSeconds(now)) * 1000LL);
    request.AddValue(u"time", time);
    request.AddValue(u"clientIp", u"");
    if (!relayState.IsEmpty()) {
        request.AddValue(u"relayState", relayState);
    }
    return request;
}

} // namespace

CString MakeSignOnDocument(const CString& account, const CString& password, const CTime& now,
                           const CString& relayState) {
    return MakeRequest(account, password, now, relayState).GetDocument();
}

CString MakeSignOnAddress(const CString& account, const CString& password, const CTime& now,
                          const CString& relayState) {
    return MakeRequest(account, password, now, relayState).GetAddress(false);
}
