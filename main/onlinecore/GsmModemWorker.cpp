// The worker of the GSM modem: sends what waits in the rings, retries, and lists and
// deletes the messages of the modem's store.

#include "GsmModem.h"

#include "LogLine.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

enum WorkerState {
    kNoteTime = 0,
    kLookAtRings = 1,
    kSend = 2,
    kReadSendReply = 3,
    kRetry = 4,
    kList = 5,
    kReadListing = 6,
    kDeleteNext = 7,
    kReadDeleteReply = 8,
    kDeleteAgain = 9,
    kStop = 10,
};

constexpr int kReadSize = 128;
constexpr char kCtrlZ = 0x1A;

// "+CMS ERROR: n", "+CME ERROR: n", or a last line "ERROR".
bool IsErrorReply(std::string_view reply) {
    if (reply.find("+CMS ERROR") != std::string_view::npos ||
        reply.find("+CME ERROR") != std::string_view::npos) {
        return true;
    }
    constexpr std::string_view kError = "ERROR\r\n";
    if (reply.size() < kError.size() || reply.substr(reply.size() - kError.size()) != kError) {
        return false;
    }
    return reply.size() == kError.size() || reply[reply.size() - kError.size() - 1] == '\n';
}

} // namespace

void CGsmModem::WorkerProc() {
    int state = kNoteTime;
    while (state != kStop) {
        state = RunState(state);
        if (state != kStop && m_clock->Sleep(20, m_stop)) {
            state = kStop;
        }
    }
    m_finished.Set();
}

bool CGsmModem::Sleep(int ms) {
    return m_clock->Sleep(ms, m_stop);
}

int CGsmModem::RunState(int state) {
    const auto elapsed = [this] { return m_clock->NowSeconds() - m_noted; };
    switch (state) {
    case kNoteTime:
        m_noted = m_clock->NowSeconds();
        return kLookAtRings;
    case kLookAtRings:
        if (Sleep(300)) {
            return kStop;
        }
        if (TakeNextSms()) {
            return kSend;
        }
        return elapsed() >= 5 ? kList : kLookAtRings;
    case kSend:
        // Cleared first: what the modem answers right after the PDU belongs to the reply.
        ClearReply();
        SendPdu(m_current);
        m_noted = m_clock->NowSeconds();
        return kReadSendReply;
    case kReadSendReply: {
        if (m_sendRefused) {
            m_sendRefused = false;
            return kRetry;
        }
        if (Sleep(100)) {
            return kStop;
        }
        const int reply = ReadReply();
        if (reply == 1) {
            return kNoteTime;
        }
        if (reply == -1) {
            return kRetry;
        }
        return elapsed() >= 10 ? kRetry : kReadSendReply;
    }
    case kRetry:
        ++m_current.tries;
        if (Sleep(m_current.resend != 0 ? 5000 : 500)) {
            return kStop;
        }
        if (m_current.tries <= kMaxTries) {
            return kSend;
        }
        PutFailedSms();
        return kNoteTime;
    case kList:
        ClearReply();
        ListInbox();
        m_noted = m_clock->NowSeconds();
        return kReadListing;
    case kReadListing: {
        if (Sleep(100)) {
            return kStop;
        }
        const int reply = ReadReply();
        if (reply == 1) {
            m_listed = ParseInboxList(m_listing.get(), m_reply.get(), m_replyLength);
            KeepListedMessages();
            if (m_listed > 0) {
                m_position = 0;
                return kDeleteNext;
            }
            return kNoteTime;
        }
        if (reply == -1) {
            return kNoteTime;
        }
        return elapsed() >= 15 ? kNoteTime : kReadListing;
    }
    case kDeleteNext: {
        // A message that could not be deleted kDeleteTries times stays in the store.
        while (m_position < m_listed) {
            const auto failed = m_deleteFailures.find(m_listing[m_position].index);
            if (failed == m_deleteFailures.end() || failed->second < kDeleteTries) {
                break;
            }
            ++m_position;
        }
        if (m_position >= m_listed) {
            return kNoteTime;
        }
        ClearReply();
        DeleteSms(m_listing[m_position].index);
        m_noted = m_clock->NowSeconds();
        return kReadDeleteReply;
    }
    case kReadDeleteReply: {
        if (Sleep(100)) {
            return kStop;
        }
        const int reply = ReadReply();
        if (reply == 1) {
            m_deleteFailures.erase(m_listing[m_position].index);
            ++m_position;
            return kDeleteNext;
        }
        if (reply == -1) {
            if (DeleteFailed()) {
                return kDeleteAgain;
            }
            ++m_position;
            return kDeleteNext;
        }
        if (elapsed() < 5) {
            return kReadDeleteReply;
        }
        // No answer: the rest of the listing waits for the next one, so the rings go first.
        DeleteFailed();
        return kNoteTime;
    }
    case kDeleteAgain:
        return Sleep(500) ? kStop : kDeleteNext;
    default:
        return kStop;
    }
}

bool CGsmModem::DeleteFailed() {
    const int index = m_listing[m_position].index;
    const int failures = ++m_deleteFailures[index];
    if (failures == kDeleteTries) {
        WriteLogFormat(u"短信猫删除第%d条存储短信失败，不再删除", index);
    }
    return failures < kDeleteTries;
}

// Keeps the messages of the listing seen for the first time, and forgets the failed
// deletions of messages that are no longer in the store.
void CGsmModem::KeepListedMessages() {
    std::map<int, int> stillListed;
    std::vector<GsmSmsRecord> fresh;
    for (int i = 0; i < m_listed; ++i) {
        const auto failed = m_deleteFailures.find(m_listing[i].index);
        if (failed != m_deleteFailures.end()) {
            stillListed.insert(*failed);
        } else {
            fresh.push_back(m_listing[i]);
        }
    }
    m_deleteFailures = std::move(stillListed);
    StoreReceivedSms(fresh.data(), static_cast<int>(fresh.size()));
}

void CGsmModem::ClearReply() {
    m_replyLength = 0;
    m_replyOverflow = false;
    m_sendRefused = false;
    m_reply[0] = '\0';
}

void CGsmModem::SendPdu(const GsmSmsRecord& record) {
    const std::string pdu = EncodePdu(record);
    char command[32];
    std::snprintf(command, sizeof(command), "AT+CMGS=%d\r", TpduLength(pdu));
    std::lock_guard<std::mutex> lock(m_portLock);
    WriteText(command);
    char answer[kReadSize];
    const int got = ReadOnce(answer, kReadSize);
    if (got != 4 || std::memcmp(answer, "\r\n> ", 4) != 0) {
        // An error or garbage in place of the prompt fails this try at once.
        m_sendRefused = got > 0;
        return;
    }
    const std::string message = pdu + kCtrlZ;
    m_port->Write(message.data(), static_cast<int>(message.size()));
    const int more = ReadOnce(answer, kReadSize);
    if (more > 0) {
        std::memcpy(m_reply.get(), answer, static_cast<size_t>(more));
        m_replyLength = more;
        m_reply[m_replyLength] = '\0';
    }
}

void CGsmModem::ListInbox() {
    std::lock_guard<std::mutex> lock(m_portLock);
    WriteText("AT+CMGL=4\r");
}

void CGsmModem::DeleteSms(int index) {
    char command[32];
    std::snprintf(command, sizeof(command), "AT+CMGD=%d\r", index);
    std::lock_guard<std::mutex> lock(m_portLock);
    WriteText(command);
}

int CGsmModem::ReadReply() {
    char chunk[kReadSize];
    int got = 0;
    {
        std::lock_guard<std::mutex> lock(m_portLock);
        got = ReadOnce(chunk, kReadSize);
    }
    if (got > 0 && !m_replyOverflow) {
        if (m_replyLength + got > kReplySize) {
            // A reply this long is no answer of a modem.
            m_replyOverflow = true;
        } else {
            std::memcpy(m_reply.get() + m_replyLength, chunk, static_cast<size_t>(got));
            m_replyLength += got;
            m_reply[m_replyLength] = '\0';
        }
    }
    if (m_replyOverflow) {
        return 0;
    }
    const std::string_view reply(m_reply.get(), static_cast<size_t>(m_replyLength));
    if (reply.size() >= 4 && reply.substr(reply.size() - 4) == "OK\r\n") {
        return 1;
    }
    return IsErrorReply(reply) ? -1 : 0;
}
