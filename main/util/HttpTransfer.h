#pragma once

// One HTTP request over libcurl with its own handle: a connect time-out, an idle time-out
// (the longest pause once connected) and an optional stop flag. Only http and https are
// spoken, also after a redirect.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Called once with the status and the Content-Length (-1 when none) before the first piece
// of the body; false aborts the transfer before anything of it is handed on.
using HttpResponseCheck = std::function<bool(long status, long long contentLength)>;

struct HttpRequest {
    std::string url;
    // Empty: no User-Agent header.
    std::string userAgent;
    std::vector<std::string> headers;
    bool post = false;
    const char* body = nullptr;
    std::size_t bodyLength = 0;
    bool followRedirects = true;
    // Only open the connection (the connectivity probe).
    bool connectOnly = false;
    long connectTimeoutMs = 50000;
    long idleTimeoutMs = 50000;
    // Extra certificates to trust besides the system's.
    std::string caFile;
    // Not owned; checked while the request runs.
    const std::atomic<bool>* stop = nullptr;
    HttpResponseCheck onResponse;
};

struct HttpReply {
    // libcurl's result code (CURLcode).
    int code = 0;
    long status = 0;
    // The connection was established.
    bool connected = false;
    bool timedOut = false;
    bool stopped = false;
    // The Content-Length the server sent, -1 when none.
    long long contentLength = -1;

    bool Succeeded() const { return code == 0 && !timedOut && !stopped; }
    // The server could not be reached at all (name, refusal, connect time-out).
    bool ConnectFailed() const;
};

// Receives each piece of the body; false aborts the transfer.
using HttpBodySink = std::function<bool(const char* data, std::size_t size)>;

HttpReply PerformHttpRequest(const HttpRequest& request, const HttpBodySink& sink);
