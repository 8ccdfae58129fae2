#include "DavClient.h"

#include <cctype>
#include <chrono>
#include <mutex>

namespace {

constexpr std::size_t kMaxAnswerBytes = 16u << 20;

struct CallState {
    DavCall* call = nullptr;
    DavAnswer* answer = nullptr;
    bool tooLong = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<CallState*>(user);
    const size_t bytes = size * count;
    if (state->call->sink != nullptr) {
        return std::fwrite(data, 1, bytes, state->call->sink);
    }
    if (state->answer->body.size() + bytes > kMaxAnswerBytes) {
        state->tooLong = true;
        return 0;
    }
    state->answer->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
               curl_off_t upNow) {
    auto* state = static_cast<CallState*>(user);
    KitProgress* progress = state->call->progress.get();
    if (progress == nullptr) {
        return 0;
    }
    const bool upload = state->call->source != nullptr;
    const curl_off_t total = upload ? upTotal : downTotal;
    const curl_off_t now = upload ? upNow : downNow;
    if (total > 0) {
        progress->total.store(static_cast<double>(total));
    }
    progress->done.store(static_cast<double>(now));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - state->start).count();
    if (seconds > 0) {
        progress->rate.store(static_cast<double>(now) / seconds);
    }
    return progress->cancel.load() ? 1 : 0;
}

XLIVE_RESULT ResultOfCurl(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return XLIVE_OK;
    case CURLE_OPERATION_TIMEDOUT:
        return XLIVE_E_TIMEOUT;
    case CURLE_ABORTED_BY_CALLBACK:
        return XLIVE_E_CANCELLED;
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
        return XLIVE_E_LOCAL_FILE;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return XLIVE_E_SETTINGS;
    default:
        return XLIVE_E_NETWORK;
    }
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 1])) &&
            std::isxdigit(uint8_t(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeSegment(const std::string& segment) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : segment) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The path of an absolute URL, or the text itself when it is a path already.
std::string PathOf(const std::string& urlOrPath) {
    if (!urlOrPath.empty() && urlOrPath[0] == '/') {
        return urlOrPath;
    }
    std::string path;
    CURLU* parsed = curl_url();
    char* part = nullptr;
    if (parsed != nullptr &&
        curl_url_set(parsed, CURLUPART_URL, urlOrPath.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PATH, &part, 0) == CURLUE_OK) {
        path = part;
    }
    curl_free(part);
    curl_url_cleanup(parsed);
    return path;
}

} // namespace

XLIVE_RESULT PerformDav(const KitLogin& login, DavCall& call, DavAnswer& answer) {
    InitCurlOnce();
    answer = DavAnswer();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return XLIVE_E_NETWORK;
    }
    const KitSettings& settings = login.settings;
    const bool https = IsHttpsUrl(settings.url);
    CallState state;
    state.call = &call;
    state.answer = &answer;

    curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, login.account.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    // Silence of the server ends every call; calls that move no file also have a limit of
    // their whole length.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.idleTimeoutSeconds);
    if (call.source == nullptr && call.sink == nullptr) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, settings.requestTimeoutSeconds);
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    if (call.source != nullptr) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READDATA, call.source);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, call.sourceSize);
    } else if (!call.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(call.body.size()));
    }
    if (std::string(call.method) == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    curl_slist* headers = nullptr;
    for (const std::string& header : call.headers) {
        headers = curl_slist_append(headers, header.c_str());
    }
    // No "100-continue" pause before a body: some servers never answer it.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (state.tooLong) {
        return XLIVE_E_SERVER;
    }
    return ResultOfCurl(code);
}

XLIVE_RESULT ResultOfStatus(long status) {
    switch (status) {
    case 401:
    case 403:
        return XLIVE_E_WRONG_PASSWORD;
    case 404:
    case 409:
        return XLIVE_E_NOT_FOUND;
    case 412:
        return XLIVE_E_EXISTS;
    case 507:
        return XLIVE_E_NO_SPACE;
    default:
        return XLIVE_E_SERVER;
    }
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool NormalizeId(const std::string& text, std::string& id) {
    id.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == '/') {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        const auto end = text.find('/', i);
        const std::string segment =
            text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!IsPlainName(segment)) {
            id.clear();
            return false;
        }
        id += '/' + segment;
        i = end == std::string::npos ? text.size() : end;
    }
    return true;
}

std::string ChildId(const std::string& parentId, const std::string& name) {
    return parentId + '/' + name;
}

std::string ParentId(const std::string& id) {
    const auto slash = id.rfind('/');
    return slash == std::string::npos ? std::string() : id.substr(0, slash);
}

std::string LastName(const std::string& id) {
    const auto slash = id.rfind('/');
    return slash == std::string::npos ? id : id.substr(slash + 1);
}

std::string UrlOfId(const KitLogin& login, const std::string& id, bool folder) {
    std::string url = login.settings.url; // ends in "/"
    std::size_t i = 1;
    while (i < id.size()) {
        const auto end = id.find('/', i);
        url += EncodeSegment(id.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos) {
            break;
        }
        url += '/';
        i = end + 1;
    }
    if (folder && !id.empty()) {
        url += '/';
    }
    return url;
}

bool IdOfHref(const KitLogin& login, const std::string& href, std::string& id) {
    std::string base = Decode(PathOf(login.settings.url));
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    std::string path = Decode(PathOf(href));
    if (path.size() + 1 == base.size() && base.compare(0, path.size(), path) == 0) {
        path += '/';
    }
    if (path.compare(0, base.size(), base) != 0) {
        return false;
    }
    return NormalizeId(path.substr(base.size() - 1), id);
}
