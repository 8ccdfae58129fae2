// The cloud-account relay of the agent host: the token login with which the panel asks
// about e-mail addresses, the registration and the registration check. The documents carry
// a password, so they go over HTTPS; plain HTTP only to this machine. Values are escaped;
// no body, password or token reaches the log.

#include "KuaipanAccountDlg.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "NetBackupSettings.h"
#include "PortalSsoLogin.h"
#include "XmlDoc.h"

#include <string>

namespace {

CString Esc(const CString& value) {
    return EscapeMarkup(value.GetString(), 0);
}

// The reply, or "" when the relay could not be reached or refused.
CString PostRelay(const CString& path, const CString& document) {
    const CString host = net_backup_settings::AgentHostName();
    const std::string body = CCommonTool::WideToOem(document);
    CString object = path;
    object.TrimRight(); // an address cannot carry the trailing blank
    CString reply;
    BOOL ok = FALSE;
    if (net_backup_settings::RelayScheme() == u"http") {
        if (!net_backup_settings::IsLoopbackHost(host)) {
            WriteLogLine(u"快盘中转: 明文连接只允许本机");
            return CString();
        }
        ok = CCommonTool::HttpPost(host, object, body.data(), static_cast<int>(body.size()), reply);
    } else {
        CString name;
        int port = 443;
        SplitHostPort(host, name, port);
        if (host.Find(u':') < 0 || host.Find(u']') > host.ReverseFind(u':')) {
            port = net_backup_settings::RelayPort();
        }
        ok = CCommonTool::HttpsPost(name, port, object, body.data(), static_cast<int>(body.size()),
                                    reply);
    }
    return ok ? reply : CString();
}

} // namespace

CString GetXmlValue(const CString& text, const CString& attribute, const CString& name) {
    CString tag;
    if (attribute.IsEmpty()) {
        tag.Format(u"<%s>", name);
    } else {
        tag.Format(u"<%s=\"%s\">", attribute, name);
    }
    const int at = text.Find(tag);
    if (at < 0) {
        return CString();
    }
    const int start = at + tag.GetLength();
    const int end = text.Find(u'<', start);
    return end < 0 ? CString() : text.Mid(start, end - start);
}

namespace kuaipan_relay {

CString LoginDocument(const CString& user, const CString& password, const CString& deviceId) {
    CString document = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r";
    document += u"<xLive>\r<user>" + Esc(user) + u"</user>\r";
    document += u"<password>" + Esc(password) + u"</password>\r";
    document += u"<deviceId>" + Esc(deviceId) + u"</deviceId>\r";
    document += u"<clientName>" + Esc(net_backup_settings::ClientName()) + u"</clientName>\r";
    document += u"<clientVersion>V2.0.8.0</clientVersion>\r";
    document += u"</xLive>";
    return document;
}

CString RegisterDocument(const CString& token, const CString& email, const CString& password) {
    CString document = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
    document += u"<xLive>\r<token>" + Esc(token) + u"</token>\r";
    document += u"<email>" + Esc(email) + u"</email>\r";
    document += u"<password>" + Esc(password) + u"</password>\r";
    document += u"</xLive>";
    return document;
}

CString IsRegisteredDocument(const CString& token, const CString& email) {
    CString document = u"<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
    document += u"<xLive>\r<token>" + Esc(token) + u"</token>\r";
    document += u"<email>" + Esc(email) + u"</email>\r";
    document += u"</xLive>";
    return document;
}

CString UserSyncDocument(const CString& name, const CString& password, const CString& email) {
    CString document = u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r";
    document += u"<request>\r<type>userSync</type>\r";
    document += u"<data>\r";
    document += u"<attr name=\"userAccount\">" + Esc(name) + u"</attr><attr name=\"password\">" +
                Esc(password) + u"</attr>";
    document += u"<attr name=\"email\">" + Esc(email) + u"</attr></data></request>";
    return document;
}

CString CheckArdnetName(const CString& name) {
    if (name.IsEmpty()) {
        return u"Ardnet账号不能为空!";
    }
    for (int i = 0; i < name.GetLength(); ++i) {
        if (name[i] > 0xFF) {
            return u"Ardnet账号不能含有中文!";
        }
    }
    if (name.GetLength() < 4 || name.GetLength() > 20 ||
        !CCommonTool::IsAlnumText(name.GetString())) {
        return u"必须是由4~20个字母,数字组成.";
    }
    return CString();
}

} // namespace kuaipan_relay

int LoginKuaiPanAccount(const CString& user, const CString& password, CString& token) {
    const CString reply =
        PostRelay(u"/federation/forkuaipan/kuaipan.do?api=login ",
                  kuaipan_relay::LoginDocument(user, password, CCommonTool::NewGuidText()));
    if (reply.Find(u"ok") < 0) {
        WriteLogLine(u"LoginKuaiPanAccount() 失败");
        return 0;
    }
    token = GetXmlValue(reply, CString(), u"token");
    WriteLogLine(u"LoginKuaiPanAccount() 成功");
    return 1;
}

int RegKuaiPanAccount(const CString& token, const CString& email, const CString& password) {
    const CString reply = PostRelay(u"/federation/forkuaipan/kuaipan.do?api=userRegister ",
                                    kuaipan_relay::RegisterDocument(token, email, password));
    WriteLogLine(u"RegKuaiPanAccount() " + reply);
    if (reply.Find(u"ok") >= 0) {
        return 1;
    }
    return reply.Find(u"clientBadParams") >= 0 ? -1 : 0;
}

int IsRegKuaiPanAccount(const CString& token, const CString& email) {
    const CString reply = PostRelay(u"/federation/forkuaipan/kuaipan.do?api=isUserRegistered",
                                    kuaipan_relay::IsRegisteredDocument(token, email));
    WriteLogLine(u"IsRegKuaiPanAccount() " + reply);
    if (reply.Find(u"ok") < 0) {
        return 0;
    }
    const CString registered = GetXmlValue(reply, CString(), u"isRegistered");
    WriteLogLine(u"IsRegKuaiPanAccount() isRegistered = " + registered);
    return registered == u"0" ? 1 : registered == u"1" ? 2 : 0;
}
