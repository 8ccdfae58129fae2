/*
 * Starts rclone as a child process on a free loopback port and returns from the constructor only
 * when the port accepts connections or the attempts have failed. The owner checks Running() before
 * using Url(), and the destructor ends the child and reaps it.
 */
#pragma once

// rclone serving a folder over WebDAV on 127.0.0.1 with a user and a password: the real
// server behind the cloud kit in tests and benchmarks. Started and stopped by its owner.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Binding with port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed again so that rclone can bind the port itself. Returns 0 when binding fails.
inline int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(s);
    return port;
}

// True when something accepts a TCP connection on the port, which serves as the sign that the
// server is up.
inline bool LoopbackConnects(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// rclone serving a folder over WebDAV on 127.0.0.1.
class RcloneWebDav {
public:
    RcloneWebDav(const std::filesystem::path& served, const std::string& user,
                 const std::string& password, const std::string& config) {
        const std::string rclone = "/usr/bin/rclone";
        // Without an executable rclone the object stays empty: Running() is false and Url() is "".
        if (access(rclone.c_str(), X_OK) != 0) {
            return;
        }
        // A second attempt picks a new port, for instance when rclone exited because the first had
        // been taken meanwhile.
        for (int attempt = 0; attempt < 2 && m_pid <= 0; ++attempt) {
            const int port = FreeLoopbackPort();
            const std::string address = "127.0.0.1:" + std::to_string(port);
            const std::string folder = served.string();
            // The pointers refer to the strings above, which must live until execve. The list is
            // built before the fork because a child of a multithreaded process should make only
            // async-signal-safe calls, and allocating isn't one.
            std::vector<const char*> argv = {
                rclone.c_str(), "serve",          "webdav",           folder.c_str(),
                "--addr",       address.c_str(),  "--user",           user.c_str(),
                "--pass",       password.c_str(), "--config",         config.c_str(),
                "--log-level",  "ERROR",          "--dir-cache-time", "0s",
                nullptr};
            // The server ends with the test process, even when that one crashes, so no
            // orphan keeps the test runner's output pipe open.
            const pid_t parent = getpid();
            pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                // If the parent died before prctl took effect, no signal would follow; a changed
                // parent id shows that case.
                if (getppid() != parent) {
                    _exit(127);
                }
                execve(rclone.c_str(), const_cast<char* const*>(argv.data()), environ);
                _exit(127);
            }
            if (pid < 0) {
                continue;
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < deadline && !LoopbackConnects(port)) {
                // The child has already exited and is reaped here. Setting pid to 0 keeps the code
                // below from signalling an id that is no longer ours, and the next attempt can
                // start.
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // The loop also ends at the deadline, so the connection is tried once more before the
            // server counts as running.
            if (pid > 0 && LoopbackConnects(port)) {
                m_pid = pid;
                m_url = "http://" + address + "/";
            } else if (pid > 0) {
                Stop(pid);
            }
        }
    }
    ~RcloneWebDav() {
        if (m_pid > 0) {
            Stop(m_pid);
        }
    }
    RcloneWebDav(const RcloneWebDav&) = delete;
    RcloneWebDav& operator=(const RcloneWebDav&) = delete;
    bool Running() const { return m_pid > 0; }
    const std::string& Url() const { return m_url; }

private:
    // Asks politely and polls for up to 5 seconds, then kills. Each way out waits for the child,
    // so no zombie remains.
    static void Stop(pid_t pid) {
        kill(pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    // Set together with m_url, and only after the server accepted a connection.
    pid_t m_pid = 0;
    std::string m_url;
};
