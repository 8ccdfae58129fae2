#pragma once

// The system SMS host: the state of the sending device and the owner's daily shop
// summary. No widgets; the main window runs it on its UI thread.

#include "CString.h"
#include "CTime.h"
#include "CppSQLite3.h"
#include "WinTypes.h"

#include <functional>

class CSysSms {
public:
    // One GET with the 3000 ms time-out: the body, "Offline" or "Error".
    using Fetch = std::function<CString(const CString& url)>;

    CSysSms(CString host, Fetch fetch);

    // TRUE with "OK" when the status reply is the expected text; else the reply (logged).
    BOOL GetDeviceStatus(const CString& imsi, const CString& expected, CString& result);
    // TRUE with "OK" for returnCode "0"; else the returnCode (logged with the reply). A
    // number that is not digits (a leading "+" allowed) is refused unsent.
    BOOL SendSysSms(const CString& mobile, const CString& content, CString& result);
    // Yesterday's summary to the stored owner number, once a day: built and stored the
    // first time, sent until the host accepts it. An empty summary is neither kept nor sent.
    void SendShopSummary(CppSQLite3DB& data, CppSQLite3DB& web, const CTime& now);

    // Digits only, with at most a leading "+".
    static bool IsPlainNumber(const CString& mobile);
    // A text of more than 65 characters: its first 62 and "...".
    static CString CutSummary(const CString& summary);

    static constexpr const char16_t* kStatusPath = u"/qtv/liant/getStatus?imsi=%s";
    static constexpr const char16_t* kSendPath = u"%s/qtv/sms/sendSysSMS?mobileNum=%s&content=%s";

private:
    CString m_strHost;
    Fetch m_fetch;
};
