#pragma once

// The usage counts, the shop profile and the online state sent to the statistics host.
// No widgets: the main window's UI thread and its upgrade-check worker run it, each with
// its own connections, its own HTTP call and its own way to take the busy flag.

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"
#include "WinTypes.h"

#include <functional>

class CUsageReport {
public:
    // One GET; shortWait asks for the 3000 ms time-out. The body, "Offline" or "Error".
    using Fetch = std::function<CString(const CString& url, BOOL shortWait)>;
    // One test-and-set of the busy flag, and its release by the taker.
    struct Busy {
        std::function<bool()> tryTake;
        std::function<void()> release;
    };

    CUsageReport(CString host, CString guid, Busy busy, Fetch fetch);

    // Months in list order, at most kMonthsPerRun a run; an accepted month is deleted, a
    // refused one ends the run and stays with every later month. FALSE when the flag was
    // held, a month was refused or the work failed.
    BOOL PostServiceData(CppSQLite3DB& web, BOOL shortWait);
    // The profile of the account set; skipped (FALSE, nothing sent) while the flag is held,
    // so that the next run sends it whole. TRUE when the host accepted it.
    BOOL PostUserData(CppSQLite3DB& data, BOOL shortWait);
    // The usage upload, then the online report with one retry; FALSE without a GUID.
    BOOL SendOnline(CppSQLite3DB& web);
    // The offline report; its reply is not read.
    void SendOffline(BOOL shortWait);

    // The usage document of one month's rows (UseDate, FunNo, UseTimes).
    static CString BuildUsageDocument(const CString& guid, CppSQLite3Query& rows);
    // The profile document; the values are prepared as the host expects them.
    static CString BuildProfileDocument(const CString& guid, const CString& mode,
                                        const CString& profile, const CString& types);
    // Product types joined by "_", and one "_" after a text of odd length.
    static CString PrepareProfileValue(CString value, bool types);
    // The query value of a document: its UTF-8 bytes, percent-encoded.
    static CString EncodeDocument(const CString& document);

    static constexpr int kMonthsPerRun = 7;
    static constexpr const char16_t* kUploadPath = u"/api/qtv/tongji.php?data=%s";
    static constexpr const char16_t* kOnlinePath = u"/api/qtv/user_state.php?id=%s";
    static constexpr const char16_t* kOfflinePath = u"/api/qtv/user_state.php?id=%s&off=true";

private:
    CString Url(const char16_t* path, const CString& value) const;

    CString m_strHost;
    CString m_strGUID;
    Busy m_busy;
    Fetch m_fetch;
};
