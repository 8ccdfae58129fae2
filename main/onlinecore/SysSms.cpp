#include "SysSms.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "SysBLL.h"
#include "XmlReturnCode.h"

#include <utility>

CSysSms::CSysSms(CString host, Fetch fetch)
    : m_strHost(std::move(host)), m_fetch(std::move(fetch)) {
    m_strHost.TrimRight(u'/');
}

bool CSysSms::IsPlainNumber(const CString& mobile) {
    const int start = mobile.Left(1) == u"+" ? 1 : 0;
    if (mobile.GetLength() <= start) {
        return false;
    }
    for (int i = start; i < mobile.GetLength(); ++i) {
        if (mobile[i] < u'0' || mobile[i] > u'9') {
            return false;
        }
    }
    return true;
}

CString CSysSms::CutSummary(const CString& summary) {
    return summary.GetLength() > 65 ? summary.Left(62) + u"..." : summary;
}

BOOL CSysSms::GetDeviceStatus(const CString& imsi, const CString& expected, CString& result) {
    CString path;
    path.Format(kStatusPath, CCommonTool::UrlEncodeA(CCommonTool::WideToUtf8(imsi)));
    const CString reply = m_fetch(m_strHost + path);
    if (reply == expected) {
        result = u"OK";
        return TRUE;
    }
    result = reply;
    WriteLogLine(CString(u"failed to getStatus！\r\n") + reply);
    return FALSE;
}

BOOL CSysSms::SendSysSms(const CString& mobile, const CString& content, CString& result) {
    if (!IsPlainNumber(mobile)) {
        result.Empty();
        WriteLogLine(u"failed to send sms ！\r\n手机号码无效");
        return FALSE;
    }
    CString url;
    url.Format(kSendPath, m_strHost, CCommonTool::UrlEncodeA(CCommonTool::WideToUtf8(mobile)),
               CCommonTool::UrlEncodeA(CCommonTool::WideToUtf8(content)));
    const CString reply = m_fetch(url);
    const CString code = GetXmlReturnCode(reply);
    if (code == u"0") {
        result = u"OK";
        return TRUE;
    }
    result = code;
    WriteLogLine(CString(u"failed to send sms ！\r\n") + reply);
    return FALSE;
}

void CSysSms::SendShopSummary(CppSQLite3DB& data, CppSQLite3DB& web, const CTime& now) {
    CSysBLL sys;
    const CString today = sys.CTime2CString(now);
    CString result;
    // The device's IMSI is set nowhere: the request goes with an empty one.
    if (!GetDeviceStatus(CString(), u"1", result)) {
        return;
    }
    CString mobile = sys.GetSysSetting(data, u"SysSmsMobile");
    if (mobile == u"2" || mobile.IsEmpty()) {
        return;
    }
    CString summary;
    int sent = 0;
    if (sys.AddStoreMgrInfo(web, today, summary, sent) == 0) {
        summary = sys.GetStoreMgrInfo(data, today);
        if (summary.IsEmpty()) {
            return; // a failed summary is not kept and not sent
        }
        sys.AddStoreMgrInfo(web, today, summary, sent);
    }
    summary = CutSummary(summary);
    if (sent == 0 && SendSysSms(mobile, summary, result)) {
        sys.UpdateSendStatus(web, today, 1);
    }
}
