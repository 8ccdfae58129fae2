// Fuzzes the reading of the forum's reply to a question: whatever the bytes, the answer is
// a plain yes or no, the same every time, and no exception leaves the reader. A reply whose
// text is accepted must be a JSON object whose "type" is a text other than "error".

#include "ForumPost.h"
#include "FuzzCheck.h"
#include "JsonReply.h"

#include "CommonTool.h"

#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CString reply = CString::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    bool accepted = false;
    try {
        accepted = IsForumPostAccepted(reply);
        Check(accepted == IsForumPostAccepted(reply), "the same reply, the same answer");
    } catch (const std::exception&) {
        Check(false, "the forum reply reader let an exception out");
    }
    if (accepted) {
        Json::Value root;
        JsonReplyOptions options;
        options.allowComments = false;
        Check(ReadJsonReply(CCommonTool::WideToOem(reply), root, options) == JsonRefusal::None,
              "an accepted reply reads");
        Check(root.isObject() && root["type"].isString() && root["type"].asString() != "error",
              "an accepted reply has a type other than error");
    }
    return 0;
}
