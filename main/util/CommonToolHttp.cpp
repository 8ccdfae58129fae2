// The HTTP client of CCommonTool over libcurl. Log lines name a URL only by its scheme,
// host and path, and never carry a body, a reply or a key.

#include "CommonTool.h"

#include "CodePage.h"
#include "HttpGetWorker.h"
#include "HttpTransfer.h"
#include "ProgramFolder.h"
#include "SuperLog.h"
#include "WebSettings.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>

namespace {

constexpr const char* kGetUserAgent = "Mozilla/4.0 (Compatible; MSIE 6.0;)";
constexpr const char* kPostUserAgent = "LumaroMain";
constexpr const char16_t* kOffline = u"Offline";
constexpr const char16_t* kError = u"Error";

void Log(const CString& text) {
    CSuperLog::WriteLog(text.GetString(), enLogLevelInfo, true);
}

CString Number(long long value) {
    return CString(std::to_string(value));
}

// Every request reaches the server: nothing is taken from or put into a cache.
std::vector<std::string> GetHeaders() {
    return {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"};
}

std::vector<std::string> PostHeaders() {
    return {"Accept-Language: zh-cn,en-us;q=0.5",
            "Content-Type: application/x-www-form-urlencoded; charset=UTF-8",
            "Proxy-Connection: Keep-Alive", "Expect:"};
}

CString DecodeBody(const std::string& body, BOOL ansi) {
    const std::size_t zero = body.find('\0');
    const std::string_view text(body.data(), zero == std::string::npos ? body.size() : zero);
    return CString(MultiByteToWide(ansi ? CP_ACP : CP_UTF8, text));
}

bool IsSuccessStatus(long status) {
    return status >= 200 && status < 300;
}

// The body the asynchronous GET takes without a Content-Length, and the most the HTTPS POST
// takes in any case.
constexpr std::size_t kAsyncGetDefaultLength = 32768;
constexpr std::size_t kHttpsPostMaxLength = 262144;

// Appends to the body up to its limit; past it the transfer ends and the body is kept as
// it stands.
class CappedBody {
public:
    explicit CappedBody(std::size_t limit) : m_limit(limit) {}
    void SetLimit(std::size_t limit) { m_limit = limit; }
    bool Append(const char* data, std::size_t size) {
        const std::size_t room = m_limit - std::min(m_limit, m_body.size());
        if (size > room) {
            m_body.append(data, room);
            m_full = true;
            return false;
        }
        m_body.append(data, size);
        return true;
    }
    const std::string& Body() const { return m_body; }
    bool Full() const { return m_full; }

private:
    std::size_t m_limit;
    std::string m_body;
    bool m_full = false;
};

// The setting's certificates, trusted besides the system's.
void TrustSettingCertificates(HttpRequest& request) {
    const CString caFile = CWebSettings::GetHttpsCaFile();
    if (!caFile.IsEmpty()) {
        request.caFile = ResolveProgramPathUtf8(caFile);
    }
}

// Whether the machine reaches the probe site at all.
bool ProbeConnectivity(long connectTimeoutMs, int& code) {
    const CString probe = CWebSettings::GetConnectivityProbeUrl();
    if (probe.IsEmpty()) {
        return false;
    }
    HttpRequest request;
    request.url = probe.ToUtf8();
    request.connectOnly = true;
    request.connectTimeoutMs = connectTimeoutMs;
    request.idleTimeoutMs = connectTimeoutMs;
    const HttpReply reply = PerformHttpRequest(request, HttpBodySink());
    code = reply.code;
    return reply.code == CURLE_OK;
}

CString HttpGet(const CString& url, BOOL ansi, long connectTimeoutMs, long idleTimeoutMs,
                const std::atomic<bool>* stop, bool async) {
    const CString name = async ? u"HttpPostAndResponeAsync" : u"HttpPostAndRespone";
    const CString logUrl = CCommonTool::LoggableUrl(url);
    try {
        HttpRequest request;
        request.url = url.ToUtf8();
        request.userAgent = kGetUserAgent;
        request.headers = GetHeaders();
        request.connectTimeoutMs = connectTimeoutMs;
        request.idleTimeoutMs = idleTimeoutMs;
        request.stop = stop;
        TrustSettingCertificates(request);
        // The synchronous GET takes the whole body; the asynchronous one its Content-Length,
        // or kAsyncGetDefaultLength bytes without one.
        CappedBody body(async ? kAsyncGetDefaultLength : std::string().max_size());
        if (async) {
            request.onResponse = [&body](long, long long contentLength) {
                if (contentLength >= 0) {
                    body.SetLimit(static_cast<std::size_t>(contentLength));
                }
                return true;
            };
        }
        const HttpReply reply =
            PerformHttpRequest(request, [&body](const char* data, std::size_t size) {
                return body.Append(data, size);
            });
        if (reply.stopped) {
            Log(name + u": 已停止. url: " + logUrl);
            return kError;
        }
        if (!reply.Succeeded() && !(body.Full() && reply.connected && !reply.timedOut)) {
            int probeCode = reply.code;
            if (reply.ConnectFailed() && !ProbeConnectivity(connectTimeoutMs, probeCode)) {
                Log(u"本地连接已断开！code = " + Number(reply.code) + u":");
                return kOffline;
            }
            if (!reply.connected || reply.timedOut) {
                Log(async ? CString(u"InternetOpenUrl: 网络超时!")
                          : u"InternetOpenUrl()\r\n" + logUrl);
            } else {
                Log(CString(async ? u"网络读取数据出错，!" : u"网络读取数据出错!") + u"错误码=" +
                    Number(reply.code) + u".");
            }
            return kError;
        }
        if (!IsSuccessStatus(reply.status)) {
            Log(name + u": 服务器返回状态 " + Number(reply.status) + u". url: " + logUrl);
            return kError;
        }
        if (async && reply.contentLength == 0) {
            return kError;
        }
        return DecodeBody(body.Body(), ansi);
    } catch (const std::exception& error) {
        Log(name + u": 异常. url: " + logUrl + u" " + CString(error.what()));
        return kError;
    }
}

// A new file beside the target, so that the target changes only by the final rename.
int OpenTempBeside(const std::string& target, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

BOOL Post(const std::string& url, const CString& logUrl, const char* body, int bodyLength,
          bool joinLines, CString& response) {
    try {
        HttpRequest request;
        request.url = url;
        request.userAgent = kPostUserAgent;
        request.headers = PostHeaders();
        request.post = true;
        request.body = body;
        request.bodyLength = body && bodyLength > 0 ? static_cast<std::size_t>(bodyLength) : 0;
        request.followRedirects = false;
        request.connectTimeoutMs = static_cast<long>(CWebSettings::GetPostConnectTimeout());
        request.idleTimeoutMs = static_cast<long>(CWebSettings::GetPostIdleTimeout());
        TrustSettingCertificates(request);
        // The HTTPS POST keeps at most kHttpsPostMaxLength bytes; the HTTP POST takes every
        // line.
        CappedBody reply(joinLines ? std::string().max_size() : kHttpsPostMaxLength);
        const HttpReply result =
            PerformHttpRequest(request, [&](const char* data, std::size_t size) {
                if (!joinLines) {
                    return reply.Append(data, size);
                }
                for (std::size_t i = 0; i < size; ++i) {
                    if (data[i] != '\r' && data[i] != '\n' && !reply.Append(data + i, 1)) {
                        return false;
                    }
                }
                return true;
            });
        const bool cut = reply.Full() && result.connected && !result.timedOut && !result.stopped;
        if ((!result.Succeeded() && !cut) || result.status != 200) {
            Log(u"HttpPost: 请求失败 code = " + Number(result.code) + u", status = " +
                Number(result.status) + u". url: " + logUrl);
            return FALSE;
        }
        response = DecodeBody(reply.Body(), FALSE);
        return TRUE;
    } catch (const std::exception& error) {
        Log(u"HttpPost: 异常. url: " + logUrl + u" " + CString(error.what()));
        return FALSE;
    }
}

} // namespace

CString CCommonTool::LoggableUrl(const CString& url) {
    std::u16string text = url.str();
    const std::size_t cut = text.find_first_of(u"?#");
    if (cut != std::u16string::npos) {
        text.resize(cut);
    }
    // "scheme://user:password@host" loses the user part.
    const std::size_t scheme = text.find(u"://");
    const std::size_t authority = scheme == std::u16string::npos ? 0 : scheme + 3;
    const std::size_t pathStart = text.find(u'/', authority);
    const std::size_t at =
        text.rfind(u'@', pathStart == std::u16string::npos ? text.size() : pathStart);
    if (at != std::u16string::npos && at >= authority) {
        text.erase(authority, at + 1 - authority);
    }
    return CString(text);
}

CString CCommonTool::HttpPostAndRespone(const CString& url, BOOL ansi) {
    return HttpPostAndRespone(url, ansi, nullptr);
}

CString CCommonTool::HttpPostAndRespone(const CString& url, BOOL ansi,
                                        const std::atomic<bool>* stop) {
    return HttpGet(url, ansi, static_cast<long>(CWebSettings::GetHttpConnectTimeout()),
                   static_cast<long>(CWebSettings::GetHttpIdleTimeout()), stop, false);
}

CString CCommonTool::HttpPostAndResponeAsync(const CString& url, BOOL ansi, DWORD timeout) {
    std::mutex mutex;
    std::condition_variable reported;
    bool done = false;
    CString result;
    const bool started = StartHttpGetAsync(url, ansi, timeout, [&](const CString& text) {
        std::lock_guard<std::mutex> lock(mutex);
        result = text;
        done = true;
        reported.notify_all();
    });
    if (!started) {
        Log(u"HttpPostAndResponeAsync: 上一个请求尚未结束. url: " + LoggableUrl(url));
        return kError;
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        reported.wait(lock, [&done] { return done; });
    }
    m_asyncGet->Join();
    return result;
}

BOOL CCommonTool::StartHttpGetAsync(const CString& url, BOOL ansi, DWORD timeout,
                                    HttpResultCallback callback) {
    return m_asyncGet->Start(url, ansi, timeout, std::move(callback)) ? TRUE : FALSE;
}

void CCommonTool::StopHttpGetAsync() {
    m_asyncGet->Stop();
}

BOOL CCommonTool::DownloadToFile(const CString& url, const CString& localPath) {
    const CString logUrl = LoggableUrl(url);
    const std::string target = ResolveProgramPathUtf8(localPath);
    std::string tempPath;
    const int fd = OpenTempBeside(target, tempPath);
    if (fd < 0) {
        Log(u"DownloadToFile: 无法创建文件 " + CString::FromUtf8(target) + u" errno = " +
            Number(errno));
        return FALSE;
    }
    int writeError = 0;
    HttpReply reply;
    try {
        HttpRequest request;
        request.url = url.ToUtf8();
        request.headers = GetHeaders();
        request.connectTimeoutMs = static_cast<long>(CWebSettings::GetHttpConnectTimeout());
        request.idleTimeoutMs = static_cast<long>(CWebSettings::GetHttpIdleTimeout());
        reply = PerformHttpRequest(request, [fd, &writeError](const char* data, std::size_t size) {
            while (size > 0) {
                const ssize_t written = write(fd, data, size);
                if (written < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    writeError = errno;
                    return false;
                }
                data += written;
                size -= static_cast<std::size_t>(written);
            }
            return true;
        });
    } catch (const std::exception& error) {
        Log(u"DownloadToFile: 异常. url: " + logUrl + u" " + CString(error.what()));
        reply.code = CURLE_ABORTED_BY_CALLBACK;
    }
    if (close(fd) != 0 && writeError == 0) {
        writeError = errno;
    }
    const bool complete = reply.Succeeded() && reply.status == 200 && writeError == 0;
    if (complete && rename(tempPath.c_str(), target.c_str()) == 0) {
        return TRUE;
    }
    if (complete) {
        writeError = errno;
    }
    unlink(tempPath.c_str());
    Log(u"DownloadToFile: 下载失败 code = " + Number(reply.code) + u", status = " +
        Number(reply.status) + u", errno = " + Number(writeError) + u". url: " + logUrl);
    return FALSE;
}

BOOL CCommonTool::HttpsPost(const CString& server, int port, const CString& object,
                            const char* body, int bodyLength, CString& response) {
    CString url = u"https://" + server + u":" + Number(port);
    if (!object.IsEmpty() && object[0] != u'/') {
        url += u"/";
    }
    url += object;
    return Post(url.ToUtf8(), LoggableUrl(url), body, bodyLength, false, response);
}

BOOL CCommonTool::HttpPost(const CString& server, const CString& object, const char* body,
                           int bodyLength, CString& response) {
    CString url = u"http://" + server;
    if (!object.IsEmpty() && object[0] != u'/') {
        url += u"/";
    }
    url += object;
    return HttpPostUrl(url, body, bodyLength, response);
}

BOOL CCommonTool::HttpPostUrl(const CString& url, const char* body, int bodyLength,
                              CString& response) {
    return Post(url.ToUtf8(), LoggableUrl(url), body, bodyLength, true, response);
}

CHttpGetWorker::~CHttpGetWorker() {
    Stop();
}

bool CHttpGetWorker::Start(const CString& url, BOOL ansi, DWORD timeout, Callback callback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running.load()) {
        return false;
    }
    if (m_thread.joinable()) {
        // A callback starting the next request cannot wait for its own thread.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            return false;
        }
        m_thread.join();
    }
    m_stop = false;
    m_running = true;
    const long milliseconds = static_cast<long>(timeout == 0 ? 1 : timeout);
    m_thread = std::thread([this, url, ansi, milliseconds, callback = std::move(callback)] {
        const CString result = HttpGet(url, ansi, milliseconds, milliseconds, &m_stop, true);
        // The request is over once its result is known: a caller told by the callback may
        // start the next one at once (Start joins this thread first).
        m_running = false;
        try {
            if (callback) {
                callback(result);
            }
        } catch (const std::exception& error) {
            Log(u"HttpPostAndResponeAsync: 回调异常 " + CString(error.what()));
        }
    });
    return true;
}

void CHttpGetWorker::Stop() {
    m_stop = true;
    Join();
}

void CHttpGetWorker::Join() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}
