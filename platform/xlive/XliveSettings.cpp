/*
 * Finds and reads the kit's ini file into a KitSettings and decides whether its server address may
 * be used. LoadKitSettings resolves the path, takes the known keys of the [Server] section line by
 * line, then hands the finished address to CheckServerUrl and returns its verdict. Nothing is
 * cached, so a changed file or environment variable counts at the next load.
 */
#include "XliveSettings.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    // Both ends are positions, hence the + 1: "  a b " gives first 2 and last 4, so 3 characters.
    return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string SettingsPath() {
    if (const char* path = std::getenv("XLIVESDK_SETTINGS"); path != nullptr && *path != 0) {
        return path;
    }
    Dl_info info{};
    // The address of one of the kit's own functions leads dladdr to the library that holds it, so
    // the file is sought beside the kit and not in the working directory.
    if (dladdr(reinterpret_cast<void*>(&LoadKitSettings), &info) != 0 &&
        info.dli_fname != nullptr) {
        std::string library = info.dli_fname;
        const auto slash = library.rfind('/');
        return (slash == std::string::npos ? std::string() : library.substr(0, slash + 1)) +
               "xlivesdk.ini";
    }
    return "xlivesdk.ini";
}

long Seconds(const std::string& text, long fallback) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != 0) {
        return fallback;
    }
    // A number out of range is pulled in, not refused: 0 becomes 1 and 90000 becomes 3600. "15s"
    // has already taken the fallback, as strtol stops at the s.
    return std::clamp(value, 1L, 3600L);
}

// Judges the text alone, with no name lookup: a name other than localhost is refused even if it
// resolves to 127.0.0.1.
bool IsLoopbackHost(std::string host) {
    host = Lower(host);
    if (host == "localhost") {
        return true;
    }
    // libcurl gives an IPv6 host in brackets, which inet_pton does not accept: "[::1]" becomes
    // "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

XLIVE_RESULT LoadKitSettings(KitSettings& settings) {
    settings = KitSettings();
    std::ifstream in(SettingsPath());
    std::string line;
    bool inServer = false;
    while (std::getline(in, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            continue;
        }
        if (text.front() == '[') {
            inServer = Lower(text) == "[server]";
            continue;
        }
        const auto equals = text.find('=');
        if (!inServer || equals == std::string::npos) {
            continue;
        }
        const std::string key = Lower(Trim(std::string_view(text).substr(0, equals)));
        const std::string value = Trim(std::string_view(text).substr(equals + 1));
        if (key == "url") {
            settings.url = value;
        } else if (key == "cafile") {
            settings.caFile = value;
        } else if (key == "connecttimeout") {
            // The present value is the fallback, so an unreadable number leaves the default, or an
            // earlier line's value, standing.
            settings.connectTimeoutSeconds = Seconds(value, settings.connectTimeoutSeconds);
        } else if (key == "idletimeout") {
            settings.idleTimeoutSeconds = Seconds(value, settings.idleTimeoutSeconds);
        } else if (key == "requesttimeout") {
            settings.requestTimeoutSeconds = Seconds(value, settings.requestTimeoutSeconds);
        }
    }
    // A file that cannot be opened yields no lines and ends here too.
    if (settings.url.empty()) {
        return XLIVE_E_SETTINGS;
    }
    if (settings.url.back() != '/') {
        settings.url += '/';
    }
    return CheckServerUrl(settings.url);
}

bool IsHttpsUrl(const std::string& url) {
    return Lower(url.substr(0, 8)) == "https://";
}

XLIVE_RESULT CheckServerUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) {
        return XLIVE_E_SETTINGS;
    }
    // Stays the answer for an address that does not parse or has another scheme.
    XLIVE_RESULT result = XLIVE_E_SETTINGS;
    char* scheme = nullptr;
    char* host = nullptr;
    char* user = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        // Credentials belong to the login, never to the address.
        const bool hasUser = curl_url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK;
        const std::string kind = Lower(scheme);
        if (hasUser) {
            result = XLIVE_E_SETTINGS;
        } else if (kind == "https") {
            result = XLIVE_OK;
        } else if (kind == "http") {
            result = IsLoopbackHost(host) ? XLIVE_OK : XLIVE_E_INSECURE;
        }
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(user);
    curl_url_cleanup(parsed);
    return result;
}
