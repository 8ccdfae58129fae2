#include "HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TransferState {
    const HttpBodySink* sink = nullptr;
    const HttpResponseCheck* onResponse = nullptr;
    CURL* easy = nullptr;
    bool responseChecked = false;
    bool connected = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t downloaded = 0;
    curl_off_t uploaded = 0;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    state->lastActivity = Clock::now();
    if (!state->responseChecked) {
        state->responseChecked = true;
        if (state->onResponse && *state->onResponse) {
            long status = 0;
            curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
            curl_off_t length = -1;
            curl_easy_getinfo(state->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (!(*state->onResponse)(status, static_cast<long long>(length))) {
                return 0;
            }
        }
    }
    if (state->sink && *state->sink && !(*state->sink)(data, bytes)) {
        return 0;
    }
    return bytes;
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
    static_cast<TransferState*>(user)->lastActivity = Clock::now();
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* state = static_cast<TransferState*>(user);
    if (downloaded != state->downloaded || uploaded != state->uploaded) {
        state->downloaded = downloaded;
        state->uploaded = uploaded;
        state->lastActivity = Clock::now();
    }
    return 0;
}

int OnConnected(void* user, char*, char*, int, int) {
    auto* state = static_cast<TransferState*>(user);
    state->connected = true;
    state->lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

class CurlHandles {
public:
    CurlHandles() : easy(curl_easy_init()), multi(curl_multi_init()) {}
    ~CurlHandles() {
        if (multi && easy && added) {
            curl_multi_remove_handle(multi, easy);
        }
        if (headers) {
            curl_slist_free_all(headers);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
        if (multi) {
            curl_multi_cleanup(multi);
        }
    }
    CurlHandles(const CurlHandles&) = delete;
    CurlHandles& operator=(const CurlHandles&) = delete;

    CURL* easy;
    CURLM* multi;
    curl_slist* headers = nullptr;
    bool added = false;
};

} // namespace

bool HttpReply::ConnectFailed() const {
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
           code == CURLE_COULDNT_CONNECT || (timedOut && !connected) ||
           (code == CURLE_OPERATION_TIMEDOUT && !connected);
}

HttpReply PerformHttpRequest(const HttpRequest& request, const HttpBodySink& sink) {
    InitCurlOnce();
    HttpReply reply;
    CurlHandles handles;
    if (!handles.easy || !handles.multi) {
        reply.code = CURLE_FAILED_INIT;
        return reply;
    }
    CURL* easy = handles.easy;
    TransferState state;
    state.sink = &sink;
    state.onResponse = &request.onResponse;
    state.easy = easy;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request.connectTimeoutMs));
    if (request.connectOnly) {
        curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    }
    if (!request.userAgent.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
    }
    for (const std::string& header : request.headers) {
        handles.headers = curl_slist_append(handles.headers, header.c_str());
    }
    if (handles.headers) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles.headers);
    }
    if (request.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body ? request.bodyLength : 0));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body ? request.body : "");
    }
    if (request.followRedirects) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    }
    if (!request.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &state);

    if (curl_multi_add_handle(handles.multi, easy) != CURLM_OK) {
        reply.code = CURLE_FAILED_INIT;
        return reply;
    }
    handles.added = true;

    const auto idle = std::chrono::milliseconds(std::max(1L, request.idleTimeoutMs));
    bool finished = false;
    while (!finished) {
        int running = 0;
        if (curl_multi_perform(handles.multi, &running) != CURLM_OK) {
            reply.code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(handles.multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                reply.code = message->data.result;
                finished = true;
            }
        }
        if (finished || running == 0) {
            break;
        }
        if (request.stop && request.stop->load()) {
            reply.stopped = true;
            reply.code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        const auto now = Clock::now();
        if (state.connected && now - state.lastActivity >= idle) {
            reply.timedOut = true;
            reply.code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        // Short waits keep the stop flag and the idle clock responsive.
        auto wait = std::chrono::milliseconds(100);
        if (state.connected) {
            const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
                idle - (now - state.lastActivity));
            wait = std::min(wait, std::max(std::chrono::milliseconds(1), remaining));
        }
        curl_multi_poll(handles.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }

    reply.connected = state.connected;
    if (request.connectOnly && reply.code == CURLE_OK) {
        reply.connected = true;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    reply.status = status;
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        reply.contentLength = length;
    }
    return reply;
}
