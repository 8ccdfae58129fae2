#pragma once

// The Taobao bridge on 127.0.0.1 for tests: every request is recorded (method, path, raw
// query, body) and answered with the reply scripted for its path, UTF-8 JSON as the
// bridge sends it. A held path keeps its requests waiting until Release. Each test starts
// its own and points the settings at it.

#include "CString.h"
#include "Profile.h"
#include "WebSettings.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeTaobaoBridge {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string query; // raw, as sent
        std::string body;
    };

    FakeTaobaoBridge() = default;
    ~FakeTaobaoBridge() { Stop(); }
    FakeTaobaoBridge(const FakeTaobaoBridge&) = delete;
    FakeTaobaoBridge& operator=(const FakeTaobaoBridge&) = delete;

    // Listens on a port of its own; false when no port could be bound.
    bool Start() {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        };
        m_server.Get(R"(/.*)", handler);
        m_server.Post(R"(/.*)", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            return false;
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        return true;
    }
    void Stop() {
        Release();
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    int Port() const { return m_port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }

    // BridgeHost names this server; failed requests probe it instead of an outside site.
    void PointSettingsAtMe() {
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        const CString base("http://" + Host());
        Write(u"BridgeHost", base);
        Write(u"ConnectivityProbeUrl", base + u"/probe");
        Write(u"HttpConnectTimeout", CString(u"2000"));
        Write(u"PostConnectTimeout", CString(u"2000"));
    }

    // Points the settings at a port of 127.0.0.1 where nothing listens any more: a bridge that
    // is down. False when no port could be bound.
    static bool PointSettingsAtNothing() {
        FakeTaobaoBridge gone;
        if (!gone.Start()) {
            return false;
        }
        gone.PointSettingsAtMe();
        gone.Stop();
        return true;
    }

    // The reply of every request to the path (status 200).
    void SetReply(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued[path] = std::deque<std::string>{body};
    }
    // Played in order; the last is repeated.
    void QueueReplies(const std::string& path, const std::vector<std::string>& bodies) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued[path] = std::deque<std::string>(bodies.begin(), bodies.end());
    }
    // Requests to the path wait (recorded already) until Release.
    void Hold(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held.push_back(path);
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held.clear();
        }
        m_released.notify_all();
    }

    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    std::vector<Request> RequestsTo(const std::string& path) {
        std::vector<Request> found;
        for (const Request& request : Requests()) {
            if (request.path == path) {
                found.push_back(request);
            }
        }
        return found;
    }
    void ClearRequests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.clear();
    }

private:
    static void Write(const char16_t* key, const CString& value) {
        WritePrivateProfileString(CWebSettings::kSection, key, value, CWebSettings::GetIniPath());
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock<std::mutex> lock(m_mutex);
        Request seen;
        seen.method = request.method;
        seen.path = request.path;
        const size_t mark = request.target.find('?');
        seen.query = mark == std::string::npos ? "" : request.target.substr(mark + 1);
        seen.body = request.body;
        m_requests.push_back(seen);
        m_released.wait(lock, [&] {
            for (const std::string& held : m_held) {
                if (held == request.path) {
                    return false;
                }
            }
            return true;
        });
        std::string body;
        auto found = m_queued.find(request.path);
        if (found != m_queued.end() && !found->second.empty()) {
            body = found->second.front();
            if (found->second.size() > 1) {
                found->second.pop_front();
            }
        }
        response.set_content(body, "application/json; charset=utf-8");
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::map<std::string, std::deque<std::string>> m_queued;
    std::vector<std::string> m_held;
    std::vector<Request> m_requests;
};
