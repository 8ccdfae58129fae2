#include "ForumPost.h"

#include "CommonTool.h"
#include "JsonReply.h"
#include "Md5.h"

namespace {

CString Md5OfOem(const CString& text) {
    const std::string bytes = CCommonTool::WideToOem(text);
    return Md5HexDigest(bytes.data(), static_cast<int>(bytes.size()));
}

CString Encoded(const CString& text) {
    return CCommonTool::UrlEncodeA(CCommonTool::WideToUtf8(text));
}

} // namespace

CString ForumPasswordDigest(const CString& password) {
    return Md5OfOem(password);
}

CString ForumSignature(const CString& user, const CString& passwordDigest, const CTime& day,
                       const CString& secret) {
    CString text;
    text.Format(u"%s%s%d-%02d-%02d%s", user.GetString(), passwordDigest.GetString(), day.GetYear(),
                day.GetMonth(), day.GetDay(), secret.GetString());
    return Md5OfOem(text);
}

std::string MakeForumPostBody(const ForumQuestion& question, const CTime& day,
                              const CString& secret) {
    const CString digest = ForumPasswordDigest(question.password);
    const CString osName = question.osName.IsEmpty() ? CString(u"Windows XP") : question.osName;
    CString body = u"u=" + Encoded(question.user);
    body += u"&p=" + digest;
    body += u"&t=" + Encoded(question.title);
    body += u"&c=" + Encoded(question.content);
    body += u"\r\n[" + osName + u" V" + question.version + u"]&fid=587";
    body += u"&s=" + ForumSignature(question.user, digest, day, secret);
    return CCommonTool::WideToOem(body);
}

bool IsForumPostAccepted(const CString& reply) {
    const std::string text = CCommonTool::WideToOem(reply);
    Json::Value root;
    JsonReplyOptions options;
    options.allowComments = false;
    if (ReadJsonReply(text, root, options) != JsonRefusal::None || !root.isObject()) {
        return false;
    }
    const Json::Value& type = root["type"];
    const std::string kind = type.isString() ? type.asString() : std::string();
    return !kind.empty() && kind != "error";
}
