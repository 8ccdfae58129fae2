#include "NetBackupSettings.h"

#include "UpgradeHandOff.h"
#include "WebSettings.h"

namespace net_backup_settings {

namespace {

CString Setting(const char16_t* key, const char16_t* defaultValue) {
    CString value = CWebSettings::GetString(key, defaultValue);
    value.Trim();
    return value;
}

CString WithoutScheme(CString host) {
    const int scheme = host.Find(u"://");
    if (scheme >= 0) {
        host = host.Mid(scheme + 3);
    }
    host.TrimRight(u'/');
    return host;
}

} // namespace

CString HomePageUrl() {
    return Setting(u"KuaipanHomeUrl", u"https://www.kuaipan.invalid");
}

CString FilePageUrl() {
    CString url = Setting(u"KuaipanFileUrl", u"https://www.kuaipan.invalid");
    url.TrimRight(u'/');
    return url;
}

CString AgreementUrl() {
    return Setting(u"KuaipanAgreementUrl", u"https://www.kuaipan.invalid/agreement");
}

CString DeviceId() {
    return Setting(u"KuaipanDeviceId", u"XliveSDK-{6A0C2F3E-93B1-4D57-8E1A-2C4B7D9F0E15}");
}

CString ClientName() {
    return Setting(u"KuaipanClientName", u"XliveSDK");
}

CString ServiceAccount() {
    return Setting(u"KuaipanServiceAccount", u"service@lumaro.invalid");
}

CString ServicePassword() {
    return CWebSettings::GetString(u"KuaipanServicePassword", u"");
}

CString AgentHostName() {
    return WithoutScheme(CWebSettings::GetPortalHost());
}

CString RelayScheme() {
    CString scheme = Setting(u"KuaipanRelayScheme", u"https");
    scheme.MakeLower();
    return scheme;
}

int RelayPort() {
    return static_cast<int>(CWebSettings::GetNumber(u"KuaipanRelayPort", 443));
}

bool IsLoopbackHost(const CString& host) {
    CString name = host;
    if (name.Left(1) == u"[") {
        const int close = name.Find(u']');
        name = close > 0 ? name.Mid(1, close - 1) : name;
    } else if (name.Find(u':') >= 0 && name.Find(u':') == name.ReverseFind(u':')) {
        name = name.Left(name.Find(u':'));
    }
    name.MakeLower();
    return name == u"localhost" || name == u"::1" || name.Left(4) == u"127.";
}

CString PortalPartnerId() {
    return Setting(u"PortalPartnerId", u"90825");
}

CString KitDownloadUrl() {
    CString host = Setting(u"DownloadHost", u"http://download.lumaro.invalid");
    host.TrimRight(u'/');
    return host + u"/qtv/xlivesdk.dll";
}

CString KitPublisherKey() {
    return Setting(u"KitPublisherKey",
                   CString::FromUtf8(upgrade_handoff::kDefaultPublisherKeyHex).GetString());
}

} // namespace net_backup_settings
