#pragma once

// The web-service settings of AWMain.ini, section [WEBSERVICE]. A missing key gives the
// built-in default, so a fresh installation works and tests can point everything at
// 127.0.0.1. Nothing here is written back or logged.

#include "CString.h"
#include "WinTypes.h"

class CWebSettings {
public:
    static constexpr const char16_t* kSection = u"WEBSERVICE";

    // The 16-character key and IV of the portal request cipher.
    static CString GetPortalCipherKey();
    static CString GetPortalCipherIV();
    // Scheme and host (and port) of the web portal, without a trailing "/".
    static CString GetPortalHost();
    // The partner number of the member requests (login and availability checks).
    static CString GetPortalPartnerId();
    // Scheme and host of the support forum, without a trailing "/".
    static CString GetForumHost();
    // The fixed text by which the forum recognises this program's posts.
    static CString GetForumSecret();
    // A well-known public site probed when a request cannot connect; empty: no probe.
    static CString GetConnectivityProbeUrl();
    // Milliseconds. The GET and download operations: connecting, and the longest pause
    // while sending or receiving.
    static DWORD GetHttpConnectTimeout();
    static DWORD GetHttpIdleTimeout();
    // The two POST operations.
    static DWORD GetPostConnectTimeout();
    static DWORD GetPostIdleTimeout();
    // Certificates trusted by the HTTPS post besides the system's; empty for none.
    static CString GetHttpsCaFile();

    // Any key of the section, for the hosts and paths of other services.
    static CString GetString(const char16_t* key, const char16_t* defaultValue);
    static DWORD GetNumber(const char16_t* key, DWORD defaultValue);
    static CString GetIniPath();
};
