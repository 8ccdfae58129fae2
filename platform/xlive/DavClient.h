#pragma once

// The kit's WebDAV calls over libcurl: one easy handle per call, the login's credentials,
// the time-outs of the settings, no redirects, only the protocol of the server setting.
// Identifiers are the entries' paths below the account's top level ("/a/b"; "" the top
// level itself).

#include "XliveRegistry.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct DavCall {
    const char* method = "GET";
    std::string url;
    std::vector<std::string> headers;
    std::string body;       // sent when not empty
    FILE* source = nullptr; // uploaded as the body
    curl_off_t sourceSize = 0;
    FILE* sink = nullptr; // the answer's body goes here instead of into DavAnswer::body
    std::shared_ptr<KitProgress> progress;
};

struct DavAnswer {
    long status = 0;
    std::string body;
};

// XLIVE_OK when the server answered (whatever the status); otherwise how the call failed.
XLIVE_RESULT PerformDav(const KitLogin& login, DavCall& call, DavAnswer& answer);

// The result of an answer that is not one of the call's success codes.
XLIVE_RESULT ResultOfStatus(long status);

// False for "", "." and "..", and for names holding a path separator or a zero.
bool IsPlainName(const std::string& name);
// The id in its one spelling (leading "/", no trailing "/"); false when it is no id.
bool NormalizeId(const std::string& text, std::string& id);
std::string ChildId(const std::string& parentId, const std::string& name);
std::string ParentId(const std::string& id);
std::string LastName(const std::string& id);

std::string UrlOfId(const KitLogin& login, const std::string& id, bool folder);
// The id of a href of the server's answer; false when it lies outside the account.
bool IdOfHref(const KitLogin& login, const std::string& href, std::string& id);
