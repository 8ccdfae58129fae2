#include "WebServiceHosts.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "WebSettings.h"
#include "XmlDoc.h"

namespace {

CString Host(const char16_t* key, const char16_t* defaultValue) {
    CString host = CWebSettings::GetString(key, defaultValue);
    host.TrimRight(u'/');
    return host;
}

} // namespace

CString CWebServiceHosts::GetDownloadHost() {
    return Host(u"DownloadHost", u"http://download.lumaro.invalid");
}

CString CWebServiceHosts::GetForumHost() {
    return CWebSettings::GetForumHost();
}

CString CWebServiceHosts::GetStatisticsHost() {
    return Host(u"StatisticsHost", u"http://tongji.lumaro.invalid");
}

CString CWebServiceHosts::GetSysSmsHost() {
    return Host(u"SysSmsHost", u"http://sms.lumaro.invalid");
}

CString CWebServiceHosts::GetPortalApiHost() {
    return CWebSettings::GetPortalHost();
}

CString CWebServiceHosts::GetPortalAgentHost() {
    return Host(u"PortalAgentHost", u"https://passport.lumaro.invalid");
}

CString CWebServiceHosts::GetBridgeHost() {
    return Host(u"BridgeHost", u"http://app.lumaro.invalid");
}

CString CWebServiceHosts::GetMakerWebHost() {
    return Host(u"MakerWebHost", u"http://www.lumaro.invalid");
}

namespace {

BOOL ReadAppStoreReply(const CString& reply, CString& strReply) {
    CXmlDoc xml;
    CString code;
    if (!reply.IsEmpty() && reply != u"Offline" && reply != u"Error" && xml.SetDocText(reply)) {
        xml.ResetPosition();
        if (xml.FindElement() && xml.FindChildElement(u"returnCode")) {
            code = xml.GetChildData();
        }
    }
    if (code != u"0") {
        WriteLogLine(CString(u"获取应用商店信息失败！\r\n") + reply.Left(2000));
        return FALSE;
    }
    strReply = reply;
    return TRUE;
}

CString AppStoreUrl() {
    CString url;
    url.Format(u"%s/api/portal.do?action=%s", CWebServiceHosts::GetPortalApiHost(),
               CWebServiceHosts::kAppStoreAction);
    WriteLogLine(CString(u"获取应用商店信息:\r\n") + CWebServiceHosts::kAppStoreAction);
    return url;
}

} // namespace

BOOL GetAppStoreInfo(CString& strReply) {
    return ReadAppStoreReply(CCommonTool::HttpPostAndRespone(AppStoreUrl(), FALSE), strReply);
}

BOOL GetAppStoreInfo(CString& strReply, CCommonTool& tool) {
    const CString url = AppStoreUrl();
    return ReadAppStoreReply(
        tool.HttpPostAndResponeAsync(url, FALSE, CWebSettings::GetHttpIdleTimeout()), strReply);
}
