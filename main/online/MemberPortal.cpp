#include "MemberPortal.h"

#include "CommonTool.h"
#include "PortalRequest.h"
#include "WebSettings.h"

namespace {

CPortalRequest MemberRequest(const char16_t* type, const CString& account,
                             const CString& password) {
    CPortalRequest request(type);
    request.AddValue(u"userAccount", account);
    request.AddValue(u"password", password);
    return request;
}

CPortalRequest RegisterRequest(const CString& account, const CString& password,
                               const CString& email) {
    CPortalRequest request = MemberRequest(u"userSync", account, password);
    request.AddValue(u"email", email);
    return request;
}

CString CheckAddress(const char16_t* action, const char16_t* key, const CString& text) {
    CString address = CWebSettings::GetPortalHost();
    address += u"/federation/commonservice/ajaxCheck.do?action=";
    address += action;
    address += u"&partnerId=" + CCommonTool::UrlEncodeW(CWebSettings::GetPortalPartnerId());
    address += CString(u"&") + key + u"=";
    address += CCommonTool::UrlEncodeA(CCommonTool::WideToUtf8(text));
    return address;
}

} // namespace

CString MemberRegisterDocument(const CString& account, const CString& password,
                               const CString& email) {
    return RegisterRequest(account, password, email).GetDocument();
}

CString MemberLoginDocument(const CString& account, const CString& password) {
    return MemberRequest(u"bindToPartner", account, password).GetDocument();
}

CString MemberRegisterAddress(const CString& account, const CString& password,
                              const CString& email) {
    return RegisterRequest(account, password, email).GetAddress(false);
}

CString MemberLoginAddress(const CString& account, const CString& password) {
    return MemberRequest(u"bindToPartner", account, password)
        .GetAddress(true, CWebSettings::GetPortalPartnerId());
}

CString AccountCheckAddress(const CString& account) {
    return CheckAddress(u"checkUserName", u"loginName", account);
}

CString EmailCheckAddress(const CString& email) {
    return CheckAddress(u"checkEmail", u"email", email);
}
