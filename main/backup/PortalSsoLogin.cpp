#include "PortalSsoLogin.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "WebSettings.h"

#include <string>

namespace {

CString HostOf(CString url) {
    const int scheme = url.Find(u"://");
    if (scheme >= 0) {
        url = url.Mid(scheme + 3);
    }
    url.TrimRight(u'/');
    return url;
}

BOOL Post(const CString& hostPort, const CString& object, const CString& body, CString& reply) {
    CString host;
    int port = 443;
    SplitHostPort(hostPort, host, port);
    const std::string bytes = CCommonTool::WideToOem(body);
    return CCommonTool::HttpsPost(host, port, object, bytes.data(), static_cast<int>(bytes.size()),
                                  reply);
}

} // namespace

void SplitHostPort(const CString& hostPort, CString& host, int& port) {
    host = hostPort;
    port = 443;
    const int colon = hostPort.ReverseFind(u':');
    if (colon > 0 && hostPort.Find(u']') < colon) {
        const int value = std::stoi("0" + hostPort.Mid(colon + 1).ToUtf8());
        if (value > 0 && value < 65536) {
            port = value;
        }
        host = hostPort.Left(colon);
    }
}

CString SsoLoginBody(const CString& name, const CString& password, const CString& relayState) {
    CString body;
    body.Format(u"name=%s&password=%s&RelayState=%s", CCommonTool::UrlEncodeW(name),
                CCommonTool::UrlEncodeW(password), CCommonTool::UrlEncodeW(relayState));
    return body;
}

BOOL PortalSsoLogin(const CString& name, const CString& password, const CString& /*unused*/) {
    if (name.IsEmpty()) {
        return FALSE;
    }
    const CString ssoHost = HostOf(CWebSettings::GetString(u"SsoHost", u"sso.lumaro.invalid"));
    const CString apiHost = HostOf(CWebSettings::GetPortalHost());
    CString relayState;
    relayState.Format(u"%s/sso/handleAuthResponse.do?", CString(u"https://") + apiHost);
    CString reply;
    Post(ssoHost, u"/sso/ssoCommonLoginService?", SsoLoginBody(name, password, relayState), reply);
    const CString loginResult =
        CCommonTool::ExtractQuotedValue(reply, u"\"loginResult\"", u"VALUE=\"");
    if (loginResult.Find(u"OK") < 0) {
        WriteLogLine(u"获取认证信息失败！\r\n");
        return FALSE;
    }
    const CString checkTime = CCommonTool::ExtractQuotedValue(reply, u"\"checkTime\"", u"VALUE=\"");
    const CString ssoToken = CCommonTool::ExtractQuotedValue(reply, u"\"ssoToken\"", u"VALUE=\"");
    const CString iv = CCommonTool::ExtractQuotedValue(reply, u"\"iv\"", u"VALUE=\"");
    const CString cipherCode =
        CCommonTool::ExtractQuotedValue(reply, u"\"cipherCode\"", u"VALUE=\"");
    CString body;
    body.Format(u"checkTime=%s&ssoToken=%s&iv=%s&cipherCode=%s", CCommonTool::UrlEncodeW(checkTime),
                CCommonTool::UrlEncodeW(ssoToken), CCommonTool::UrlEncodeW(iv),
                CCommonTool::UrlEncodeW(cipherCode));
    CString second;
    Post(apiHost, u"/sso/handleAuthResponse.do?", body, second);
    if (second.Find(u"LoginSucceed") < 0) {
        // The reply may echo the token: only its length goes to the log.
        CString line;
        line.Format(u"登陆失败:\r\n(%d)", second.GetLength());
        WriteLogLine(line);
        return FALSE;
    }
    return TRUE;
}
