#include "PortalAccount.h"

#include "CommonTool.h"
#include "PortalRequest.h"
#include "XmlDoc.h"

CString ParseResponseStatus(const CString& reply) {
    CXmlDoc xml;
    if (reply.IsEmpty() || !xml.SetText(reply)) {
        return CString();
    }
    xml.ResetPosition();
    if (!xml.FindElement() || !xml.FindChildElement(u"status")) {
        return CString();
    }
    return xml.GetChildData();
}

CString ParseResponseAttr(const CString& reply, const CString& name) {
    const CString marker = u"name=\"" + name + u"\">";
    const int at = reply.Find(marker.GetString());
    if (at < 0) {
        return CString();
    }
    const CString rest = reply.Mid(at + marker.GetLength());
    const int end = rest.Find(u'<');
    return end < 0 ? CString() : rest.Left(end);
}

CString UserInfoDocument(const CString& account) {
    CPortalRequest request(u"getUserInfo");
    request.AddValue(u"userAccount", account);
    return request.GetDocument();
}

namespace {

CString UserInfoAddress(const CString& account) {
    CPortalRequest request(u"getUserInfo");
    request.AddValue(u"userAccount", account);
    return request.GetAddress();
}

CString NickNameOf(const CString& reply, CString& lastLoginTime) {
    if (reply == u"Offline" || reply == u"Error" || ParseResponseStatus(reply) != u"0") {
        return CString();
    }
    lastLoginTime = ParseResponseAttr(reply, u"lastLoginTime");
    return ParseResponseAttr(reply, u"nickName");
}

} // namespace

CString GetUserInfo(const CString& account, CString& lastLoginTime) {
    return NickNameOf(CCommonTool::HttpPostAndRespone(UserInfoAddress(account), FALSE),
                      lastLoginTime);
}

CString GetUserInfo(const CString& account, CString& lastLoginTime, CCommonTool& tool,
                    DWORD timeout) {
    return NickNameOf(tool.HttpPostAndResponeAsync(UserInfoAddress(account), FALSE, timeout),
                      lastLoginTime);
}
