#include "WebSettings.h"

#include "Profile.h"
#include "ProgramFolder.h"

CString CWebSettings::GetIniPath() {
    return GetProgramFolder() + u"AWMain.ini";
}

CString CWebSettings::GetString(const char16_t* key, const char16_t* defaultValue) {
    const CString path = GetIniPath();
    return GetPrivateProfileString(kSection, key, defaultValue, path.GetString());
}

DWORD CWebSettings::GetNumber(const char16_t* key, DWORD defaultValue) {
    const CString path = GetIniPath();
    const int value = static_cast<int>(
        GetPrivateProfileInt(kSection, key, static_cast<int>(defaultValue), path.GetString()));
    return value > 0 ? static_cast<DWORD>(value) : defaultValue;
}

CString CWebSettings::GetPortalCipherKey() {
    return GetString(u"PortalCipherKey", u"QWV73LPN-5820-TR");
}

CString CWebSettings::GetPortalCipherIV() {
    return GetString(u"PortalCipherIV", u"7fa2d3c8-e05b-91");
}

CString CWebSettings::GetPortalHost() {
    CString host = GetString(u"PortalHost", u"http://portal.lumaro.invalid");
    host.TrimRight(u'/');
    return host;
}

CString CWebSettings::GetPortalPartnerId() {
    return GetString(u"PortalPartnerId", u"90825");
}

CString CWebSettings::GetForumHost() {
    CString host = GetString(u"ForumHost", u"http://bbs.lumaro.invalid");
    host.TrimRight(u'/');
    return host;
}

CString CWebSettings::GetForumSecret() {
    return GetString(u"ForumSecret", u"LmrQtvForumPost20260");
}

CString CWebSettings::GetConnectivityProbeUrl() {
    return GetString(u"ConnectivityProbeUrl", u"http://www.baidu.com/");
}

DWORD CWebSettings::GetHttpConnectTimeout() {
    return GetNumber(u"HttpConnectTimeout", 50000);
}

DWORD CWebSettings::GetHttpIdleTimeout() {
    return GetNumber(u"HttpIdleTimeout", 50000);
}

DWORD CWebSettings::GetPostConnectTimeout() {
    return GetNumber(u"PostConnectTimeout", 3000);
}

DWORD CWebSettings::GetPostIdleTimeout() {
    return GetNumber(u"PostIdleTimeout", 30000);
}

CString CWebSettings::GetHttpsCaFile() {
    return GetString(u"HttpsCaFile", u"");
}
