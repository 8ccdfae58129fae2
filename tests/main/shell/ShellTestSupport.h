#pragma once

// For the tests of the main window's background work: a loopback HTTP server, a server
// that accepts and never answers, the web settings pointed at them, and a receiver that
// records numbered messages (reading their texts when they arrive).

#include "CString.h"
#include "Profile.h"
#include "WebSettings.h"
#include "WindowMessage.h"

#include <QCoreApplication>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

inline void SetWebSetting(const char16_t* key, const CString& value) {
    WritePrivateProfileString(CWebSettings::kSection, key, value, CWebSettings::GetIniPath());
}

// Short time-outs, and no probe of an outside site when a request fails. A test whose
// server always answers may wait longer for the reply (idleMs): a loaded machine can take
// more than a second.
inline void UseLoopbackWebSettings(const CString& host, int idleMs = 1000) {
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    SetWebSetting(u"ForumHost", host);
    SetWebSetting(u"StatisticsHost", host);
    SetWebSetting(u"DownloadHost", host);
    SetWebSetting(u"PortalHost", host);
    SetWebSetting(u"ConnectivityProbeUrl", host + u"/probe");
    SetWebSetting(u"HttpConnectTimeout", CString(u"1000"));
    SetWebSetting(u"HttpIdleTimeout", CString(std::to_string(idleMs)));
}

class LoopbackServer {
public:
    using Routes = std::function<void(httplib::Server& server)>;
    explicit LoopbackServer(const Routes& routes) {
        m_server.Get("/probe", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
        routes(m_server);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~LoopbackServer() {
        m_server.stop();
        m_thread.join();
    }
    CString Host() const { return CString("http://127.0.0.1:" + std::to_string(m_port)); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// Listens and lets connections sit in the backlog: a request to it hangs until its
// time-out or its stop flag.
class SilentServer {
public:
    SilentServer() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(m_fd, 8);
        socklen_t length = sizeof(address);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(m_fd); }
    CString Host() const { return CString("http://127.0.0.1:" + std::to_string(m_port)); }

private:
    int m_fd = -1;
    int m_port = 0;
};

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    CString wText; // filled for the messages that carry texts
    CString lText;
};

class MessageRecorder : public CMessageObject {
public:
    // Which parameters of which message are texts.
    std::function<bool(UINT message, WPARAM wParam, bool lParam)> isText = [](UINT, WPARAM, bool) {
        return false;
    };
    std::vector<RecordedMessage> messages;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        RecordedMessage record{message, wParam, lParam, CString(), CString()};
        if (wParam != 0 && isText(message, wParam, false)) {
            record.wText = MessageText(wParam);
        }
        if (lParam != 0 && isText(message, wParam, true)) {
            record.lText = MessageText(lParam);
        }
        messages.push_back(record);
        return 1;
    }
};
