/*
 * Accepts connections on a loopback port picked by the system and answers each complete request
 * with what the caller's handler returns. A single background thread accepts, reads, calls the
 * handler and sends, so a slow or silent answer holds up the connections behind it. The test and
 * that thread share the request log and the stop flag, both under m_lock. Destruction sets the
 * flag, wakes a silent answer and joins the thread before closing the listening socket.
 */
#pragma once

// A scripted HTTP server on 127.0.0.1 for the answers a real WebDAV server rarely gives: a
// full account, a connection cut in the middle of a file, silence. A plain socket server,
// since cpp-httplib's server refuses the WebDAV methods (PROPFIND, MKCOL) before any
// handler sees them. One connection at a time, each closed after its answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct StubRequest {
    std::string method;
    std::string path;
    // The text before the blank line, request line included.
    std::string headers;
    std::size_t bodyBytes = 0;
};

struct StubReply {
    enum class Kind {
        Whole,  // status, headers and body as given
        Cut,    // announces the body's full length, sends cutAfter bytes, closes
        Silent, // sends nothing until the stub stops (at most 10 s)
        Slow,   // sends the body in 64 KiB pieces, pausing 20 ms after each
    };
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    Kind kind = Kind::Whole;
    // Used by Cut alone; a value beyond the body's length sends the whole body.
    std::size_t cutAfter = 0;
};

class DavStub {
public:
    using Handler = std::function<StubReply(const StubRequest&)>;

    explicit DavStub(Handler handler) : m_handler(std::move(handler)) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Port 0 from the zeroed address asks the system for a free port, which getsockname reads
        // back. If a step fails, no thread starts and m_port stays 0.
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(m_listen, 8) == 0 &&
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
            m_thread = std::thread([this] { Serve(); });
        }
    }
    ~DavStub() {
        {
            // Setting the flag under the lock keeps a silent answer from missing the wake-up
            // between testing the flag and starting to wait.
            std::lock_guard<std::mutex> guard(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            // Joined before the close below, because Serve still polls and accepts on m_listen.
            m_thread.join();
        }
        close(m_listen);
    }
    DavStub(const DavStub&) = delete;
    DavStub& operator=(const DavStub&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    // Hands out a copy, since the server thread may append while the caller reads.
    std::vector<StubRequest> Requests() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }

private:
    // Takes m_lock itself, so it must not be called with the lock held: std::mutex is not
    // recursive.
    bool Stopping() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_stop;
    }

    void Serve() {
        while (!Stopping()) {
            pollfd waiting{m_listen, POLLIN, 0};
            // The 50 ms limit bounds how long an idle server takes to notice the stop flag.
            if (poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int client = accept(m_listen, nullptr, nullptr);
            if (client >= 0) {
                Answer(client);
                close(client);
            }
        }
    }

    // Reads until the headers and the announced body are in, for at most 10 s. Only the
    // body's length is kept; uploads may be large.
    bool Read(int client, StubRequest& request) {
        std::string head;
        bool haveHead = false;
        std::size_t bodyLength = 0;
        char buffer[65536];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline &&
               !(haveHead && request.bodyBytes >= bodyLength)) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 50) <= 0) {
                continue;
            }
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            // A peer that closes early (0) or fails (negative) voids the request, even if its
            // headers were already in.
            if (got <= 0) {
                return false;
            }
            if (haveHead) {
                request.bodyBytes += static_cast<std::size_t>(got);
                continue;
            }
            head.append(buffer, static_cast<std::size_t>(got));
            const auto end = head.find("\r\n\r\n");
            if (end == std::string::npos) {
                continue;
            }
            haveHead = true;
            // The read that completes the headers may carry the start of the body: with 103 bytes
            // in head and the blank line found at 96, 103 - 96 - 4 = 3 body bytes are already
            // here.
            request.bodyBytes = head.size() - end - 4;
            request.headers = head.substr(0, end);
            const auto space = request.headers.find(' ');
            // For "PUT /f/a HTTP/1.1" the spaces are at 3 and 8, so the path starts at 4 and has 8
            // - 3 - 1 = 4 characters.
            const auto second = request.headers.find(' ', space + 1);
            request.method = request.headers.substr(0, space);
            request.path = request.headers.substr(space + 1, second - space - 1);
            const auto length = request.headers.find("Content-Length: ");
            // The searched text is 16 characters long, and stoul stops at the line end after the
            // digits. Without a match the length is 0 and the loop ends with the headers.
            bodyLength =
                length == std::string::npos ? 0 : std::stoul(request.headers.substr(length + 16));
        }
        // Once the headers are in, a body still incomplete at the deadline counts as read, with
        // bodyBytes telling how much came.
        return haveHead;
    }

    void Send(int client, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up, as after a cancelled download, into an error instead of a SIGPIPE that
            // would end the test process.
            const ssize_t done =
                ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(done);
        }
    }

    void Answer(int client) {
        StubRequest request;
        if (!Read(client, request)) {
            return;
        }
        {
            // Logged before the handler runs, so a client that has its answer can count on finding
            // its request in Requests().
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(request);
        }
        const StubReply reply = m_handler(request);
        if (reply.kind == StubReply::Kind::Silent) {
            std::unique_lock<std::mutex> guard(m_lock);
            // The wait releases m_lock, so Requests() and the destructor can go on; the predicate
            // guards against spurious wake-ups.
            m_wake.wait_for(guard, std::chrono::seconds(10), [this] { return m_stop; });
            return;
        }
        // Content-Length gives the full body even for Cut, which is how the client can tell that
        // bytes are missing.
        const std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                                 " Stub\r\nContent-Type: " + reply.contentType +
                                 "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        Send(client, head);
        if (reply.kind == StubReply::Kind::Cut) {
            Send(client, reply.body.substr(0, reply.cutAfter));
            return;
        }
        if (reply.kind == StubReply::Kind::Slow) {
            // The flag is tested before each piece so that destruction need not wait for the rest
            // of a large body.
            for (std::size_t at = 0; at < reply.body.size() && !Stopping(); at += 65536) {
                Send(client, reply.body.substr(at, 65536));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return;
        }
        Send(client, reply.body);
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    // Guards m_stop and m_requests. The handler, socket and port are set before the thread starts
    // and not changed while it runs.
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::vector<StubRequest> m_requests;
};
