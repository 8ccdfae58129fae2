#pragma once

// The one reader of JSON replies from outside (the shop bridge, the forum, the portal): a
// reply too large, nested too deep or not JSON at all is refused with its reason; the
// reader never throws. No Qt.

#include "CString.h"

#include <json/value.h>

#include <string>

enum class JsonRefusal {
    None,     // read
    Empty,    // no text
    TooLarge, // more than kJsonReplyMaxBytes
    TooDeep,  // arrays and objects nested more than kJsonReplyMaxDepth levels
    NotJson,  // broken text ("Offline", "Error", a cut reply)
};

constexpr size_t kJsonReplyMaxBytes = 16u * 1024u * 1024u;
constexpr int kJsonReplyMaxDepth = 64;

struct JsonReplyOptions {
    bool allowComments = true;
};

// Reads the bytes (UTF-8) into root. On a refusal root is null and the answer says why.
JsonRefusal ReadJsonReply(const std::string& bytes, Json::Value& root,
                          JsonReplyOptions options = JsonReplyOptions());
// The Chinese reason of a refusal, for the log; empty for None.
CString JsonRefusalText(JsonRefusal refusal);
