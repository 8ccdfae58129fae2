#include "PostMailRequest.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "WebSettings.h"
#include "XmlReturnCode.h"

namespace {

constexpr const char16_t* kMailPath = u"/api/portal.do?";

std::string Encoded(const CString& text) {
    return CCommonTool::UrlEncodeBytes(CCommonTool::WideToUtf8(text));
}

} // namespace

std::string BuildMailRequestBody(const CString& to, const CString& subject, const CString& text,
                                 const CString& cc) {
    return "action=sendEmail&to=" + Encoded(to) + "&subject=" + Encoded(subject) +
           "&text=" + Encoded(text) + "&cc=" + Encoded(cc);
}

bool ParseApiHost(const CString& setting, CString& host, int& port) {
    CString rest = setting;
    rest.Trim();
    const int scheme = rest.Find(u"://");
    if (scheme >= 0) {
        rest = rest.Mid(scheme + 3);
    }
    const int slash = rest.Find(u'/');
    if (slash >= 0) {
        rest = rest.Left(slash);
    }
    port = 443;
    const int colon = rest.ReverseFind(u':');
    const int bracket = rest.ReverseFind(u']');
    if (colon > bracket) {
        const CString digits = rest.Mid(colon + 1);
        int value = 0;
        for (int i = 0; i < digits.GetLength(); ++i) {
            if (digits[i] < u'0' || digits[i] > u'9' || value > 65535) {
                return false;
            }
            value = value * 10 + (digits[i] - u'0');
        }
        if (digits.IsEmpty() || value < 1 || value > 65535) {
            return false;
        }
        port = value;
        rest = rest.Left(colon);
    }
    host = rest;
    return !host.IsEmpty();
}

bool PostMailRequest(const CString& to, const CString& subject, const CString& text,
                     const CString& cc) {
    const std::string body = BuildMailRequestBody(to, subject, text, cc);
    CString host;
    int port = 443;
    CString reply;
    // The portal's API host, as the main window's web-service hosts name it.
    if (ParseApiHost(CWebSettings::GetPortalHost(), host, port)) {
        if (!CCommonTool::HttpsPost(host, port, kMailPath, body.data(),
                                    static_cast<int>(body.size()), reply)) {
            reply.Empty();
        }
    }
    if (GetXmlReturnCode(reply) != u"0") {
        WriteLogLine(CString(u"failed to send mail！\r\n") + reply);
        return false;
    }
    return true;
}
