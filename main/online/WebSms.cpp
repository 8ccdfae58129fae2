#include "WebSms.h"

#include "CodePage.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "PostMailRequest.h"
#include "WebSettings.h"
#include "XmlDoc.h"
#include "XmlReturnCode.h"

#include <charconv>

namespace {

constexpr const char16_t* kPortalPath = u"/api/portal.do?";

std::string Encoded(const CString& text) {
    return CCommonTool::UrlEncodeBytes(CCommonTool::WideToUtf8(text));
}

// The reply of a post to the API host; empty when the post failed.
CString PostToPortal(const std::string& body) {
    CString host;
    int port = 443;
    CString reply;
    if (!ParseApiHost(CWebSettings::GetPortalHost(), host, port) ||
        !CCommonTool::HttpsPost(host, port, kPortalPath, body.data(), static_cast<int>(body.size()),
                                reply)) {
        reply.Empty();
    }
    return reply;
}

bool Succeeded(const CString& reply, const char16_t* logPrefix) {
    if (GetXmlReturnCode(reply) == u"0") {
        return true;
    }
    WriteLogLine(CString(logPrefix) + reply);
    return false;
}

// A leading decimal number, 0 when there is none; the same in every locale.
float LeadingNumber(const std::string& text) {
    float value = 0;
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+') {
        ++begin;
    }
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc()) {
        return 0;
    }
    return value;
}

constexpr const char16_t* kSendFailed = u"failed to send sms ！\r\n";

} // namespace

std::string BuildOpenCommServiceBody(const CString& userName, const CString& password) {
    return "action=openCommService&sysCode=QTV$170$650&userName=" + Encoded(userName) +
           "&password=" + Encoded(password);
}

std::string BuildSendSmsOpenBody(const CString& userName, const CString& password,
                                 const CString& mobiles, const CString& content) {
    return "action=sendSmsOpen&userName=" + Encoded(userName) + "&password=" + Encoded(password) +
           "&mobileNum=" + Encoded(mobiles) + "&content=" + Encoded(content);
}

std::string BuildQueryBalanceBody(const CString& userName) {
    return "action=queryBalance&userName=" + Encoded(userName) + "&type=0";
}

int OpenCommService(CString userName, CString password) {
    const CString reply = PostToPortal(BuildOpenCommServiceBody(userName, password));
    return Succeeded(reply, kSendFailed) ? 1 : 0;
}

int SendSmsOpen(CString userName, CString password, CString /*reserved*/, CString mobiles,
                CString content, CString& outcome) {
    const CString reply = PostToPortal(BuildSendSmsOpenBody(userName, password, mobiles, content));
    if (Succeeded(reply, kSendFailed)) {
        outcome = u"OK";
        return 1;
    }
    outcome = GetXmlReturnCode(reply);
    return 0;
}

int GetAccountInfo(CString userName, float& deposit, float& other) {
    const CString reply = PostToPortal(BuildQueryBalanceBody(userName));
    if (!Succeeded(reply, u"GetAccountInfo()\r\n")) {
        return 0;
    }
    CXmlDoc xml;
    xml.SetDocText(reply);
    xml.ResetPosition();
    if (!xml.FindElement() || !xml.FindChildElement(u"feeResult")) {
        return 1;
    }
    xml.EnterElement();
    while (xml.FindChildElement(u"entry")) {
        xml.EnterElement();
        CString kind;
        CString amount;
        if (xml.FindChildElement(u"string")) {
            kind = xml.GetChildData();
        }
        if (xml.FindChildElement(u"big-decimal")) {
            amount = xml.GetChildData();
        }
        xml.LeaveElement();
        const float value = LeadingNumber(CStringToGbk(amount.Trim()));
        if (kind == u"ACCOUNT_TYPE_DEPOSIT") {
            deposit = value;
        } else {
            other = value;
        }
    }
    return 1;
}
