#pragma once

// The hosts of the maker's web service. Each is a setting of the installation, read from
// AWMain.ini [WEBSERVICE] with a default; no trailing "/".

#include "CString.h"
#include "WinTypes.h"

class CWebServiceHosts {
public:
    static CString GetDownloadHost();
    static CString GetForumHost();
    // Usage counts, the shop profile and the online state.
    static CString GetStatisticsHost();
    // The owner's daily summary SMS and the state of the sending device.
    static CString GetSysSmsHost();
    // The portal's API (app-store catalogue, mail of the password retrieval).
    static CString GetPortalApiHost();
    // Where the browser single sign-on goes.
    static CString GetPortalAgentHost();
    static CString GetMakerWebHost();
    // The application host of the Taobao bridge.
    static CString GetBridgeHost();

    static constexpr const char16_t* kVersionFilePath = u"/lmr/lmoupdate/version2.0.xml";
    static constexpr const char16_t* kForumMessagePath = u"/api/qtv/msg.php?user=%s";
    static constexpr const char16_t* kServicePortalPath =
        u"/federation/commonservice/servicePortal.do";
    static constexpr const char16_t* kAppStoreAction =
        u"mainServiceList&pid=S1S003S006&versionNum=2.0";
};

// The app-store catalogue from the portal API host; FALSE (logged) when the reply is not
// a catalogue with returnCode "0". Runs in a worker thread: touches no window.
BOOL GetAppStoreInfo(CString& strReply);
// The same through a worker's own HTTP client, whose stop aborts the request.
class CCommonTool;
BOOL GetAppStoreInfo(CString& strReply, CCommonTool& tool);
