#pragma once

// A GSM modem played on a pseudo-terminal, and a clock that moves only when the modem's
// worker sleeps: the modem tests and the SMS window's tests drive the driver with them.

#include "GsmPort.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Time moves only when the worker sleeps. A sleep of the blocking length waits for the
// stop event instead, so that a test can stop the worker in the middle of it.
class FakeClock : public CGsmClock {
public:
    long long NowSeconds() override { return m_ms / 1000; }
    long long NowMs() const { return m_ms; }
    bool Sleep(int ms, CGsmEvent& stop) override {
        if (ms == m_blockOn) {
            m_blocked = true;
            const bool stopped = stop.Wait(60000);
            m_interrupted = stopped;
            m_blockOn = -1;
            return stopped;
        }
        if (m_interrupted) {
            ++m_sleepsAfterStop;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sleeps.push_back(ms);
        }
        m_ms += ms;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return stop.IsSet();
    }
    std::vector<int> Sleeps() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sleeps;
    }
    std::atomic<int> m_blockOn{-1};
    std::atomic<bool> m_blocked{false};
    std::atomic<bool> m_interrupted{false};
    std::atomic<int> m_sleepsAfterStop{0};

private:
    std::atomic<long long> m_ms{1'700'000'000'000LL};
    std::mutex m_mutex;
    std::vector<int> m_sleeps;
};

struct Command {
    std::string text;
    long long atMs;
};

// One end of a pseudo-terminal playing a modem in PDU mode; the program opens the other.
class FakeModem {
public:
    using Handler = std::function<std::string(const std::string&)>;

    FakeModem(const FakeClock* clock, bool silent) : m_clock(clock), m_silent(silent) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(m_master);
        unlockpt(m_master);
        m_device = ptsname(m_master);
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeModem() {
        m_stop = true;
        m_thread.join();
        close(m_master);
    }
    const std::string& Device() const { return m_device; }
    void SetSendReply(const std::string& reply) { Set(m_sendReply, reply); }
    void SetListing(const std::string& reply) { Set(m_listing, reply); }
    void SetFirstCommandCheck(std::function<void()> check) { m_firstCheck = std::move(check); }
    // Commands that begin with the prefix get this answer; "" leaves them unanswered.
    void SetAnswer(const std::string& prefix, const std::string& reply) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.emplace_back(prefix, reply);
    }
    std::vector<Command> Commands() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }
    std::vector<std::string> CommandsStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const Command& command : Commands()) {
            if (command.text.rfind(prefix, 0) == 0) {
                found.push_back(command.text);
            }
        }
        return found;
    }
    // True when nobody holds the other end open.
    bool HungUp() {
        pollfd fd{m_master, POLLIN, 0};
        return poll(&fd, 1, 0) > 0 && (fd.revents & POLLHUP) != 0;
    }

private:
    void Set(std::string& field, const std::string& value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        field = value;
    }
    void Run() {
        std::string pending;
        while (!m_stop) {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 5) <= 0 || (fd.revents & POLLIN) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            char buffer[512];
            const ssize_t got = read(m_master, buffer, sizeof(buffer));
            if (got <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            pending.append(buffer, static_cast<size_t>(got));
            std::size_t end;
            while ((end = pending.find_first_of(m_inPdu ? "\x1A" : "\r")) != std::string::npos) {
                std::string command = pending.substr(0, end + (m_inPdu ? 1 : 0));
                pending.erase(0, end + 1);
                while (!command.empty() && command[0] == '\n') {
                    command.erase(0, 1);
                }
                Answer(command);
            }
        }
    }
    void Answer(const std::string& command) {
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_commands.push_back({command, m_clock->NowMs()});
            if (m_commands.size() == 1 && m_firstCheck) {
                m_firstCheck();
            }
            const auto answer =
                std::find_if(m_answers.begin(), m_answers.end(),
                             [&](const auto& a) { return command.rfind(a.first, 0) == 0; });
            if (m_inPdu) {
                m_inPdu = false;
                reply = m_sendReply;
            } else if (answer != m_answers.end()) {
                reply = answer->second;
            } else if (command.rfind("AT+CMGS=", 0) == 0) {
                m_inPdu = true;
                reply = "\r\n> ";
            } else if (command == "AT+CIMI") {
                reply = "\r\n460001234567890\r\n\r\nOK\r\n";
            } else if (command == "AT+CSCA?") {
                reply = "\r\n+CSCA: \"+8613800100500\",145\r\n\r\nOK\r\n";
            } else if (command == "AT+CMGL=4") {
                reply = m_listing;
                m_listing = "\r\nOK\r\n";
            } else {
                reply = "\r\nOK\r\n";
            }
        }
        if (!m_silent && !reply.empty()) {
            write(m_master, reply.data(), reply.size());
        }
    }

    const FakeClock* m_clock;
    bool m_silent;
    int m_master = -1;
    std::string m_device;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    bool m_inPdu = false;
    std::mutex m_mutex;
    std::vector<Command> m_commands;
    std::string m_sendReply = "\r\n+CMGS: 1\r\n\r\nOK\r\n";
    std::string m_listing = "\r\nOK\r\n";
    std::function<void()> m_firstCheck;
    std::vector<std::pair<std::string, std::string>> m_answers;
};
