/*
 * Runs a TLS server on a background thread for as long as the object lives; the port is bound
 * before that thread starts, so Port() can be read once the constructor returns. The handler runs
 * on the server's threads while the test reads and scripts from its own, so the reply and the
 * recorded posts are shared under one mutex, and readers get copies.
 */
#pragma once

// The portal's HTTPS action on 127.0.0.1 for tests: keeps the body and target of every post
// to "/api/portal.do" and answers each with the reply set (a returnCode of 0 at first).

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PortalPostService {
public:
    PortalPostService(const std::string& cert, const std::string& key)
        : m_server(cert.c_str(), key.c_str()) {
        // The body is read raw: the library's own form parsing stops at 8 KB.
        m_server.Post("/api/portal.do",
                      [this](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
                          std::string body;
                          reader([&body](const char* data, size_t length) {
                              body.append(data, length);
                              return true;
                          });
                          // Locked only once the whole body has arrived, so a slow upload doesn't
                          // block the readers. Both lists grow under the same lock, so entry i of
                          // each belongs to the same post.
                          std::lock_guard<std::mutex> lock(m_mutex);
                          m_bodies.push_back(body);
                          m_targets.push_back(request.target);
                          response.set_content(m_reply, "text/xml; charset=utf-8");
                      });
        m_server.set_payload_max_length(64 * 1024 * 1024);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~PortalPostService() {
        // Stopping first makes listen_after_bind return; without it the join would wait forever.
        m_server.stop();
        m_thread.join();
    }
    PortalPostService(const PortalPostService&) = delete;
    PortalPostService& operator=(const PortalPostService&) = delete;

    int Port() const { return m_port; }
    bool Valid() { return m_server.is_valid(); }
    // Holds for every later post until it is set again.
    void SetReply(const std::string& reply) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reply = reply;
    }
    std::vector<std::string> Bodies() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bodies;
    }
    std::vector<std::string> Targets() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }
    std::string LastBody() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Empty also before the first post; Bodies() tells that apart from a post with an empty
        // body.
        return m_bodies.empty() ? "" : m_bodies.back();
    }
    std::string LastTarget() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets.empty() ? "" : m_targets.back();
    }

private:
    httplib::SSLServer m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_reply =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><returnCode>0</returnCode></root>";
    std::vector<std::string> m_bodies;
    std::vector<std::string> m_targets;
};
