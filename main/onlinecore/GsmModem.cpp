#include "GsmModem.h"

#include "CodePage.h"
#include "LogLine.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::mutex g_instanceLock;
CGsmModem* g_instance = nullptr;
CGsmModem::PortFactory g_portFactory;
std::shared_ptr<CGsmClock> g_clock;

constexpr int kProbeReplySize = 128;
constexpr int kPortCount = 24;
// A text of up to 69 characters goes as one message; a longer one goes in parts of at most
// 67 UCS-2 characters, which with the 6 octets of the header fill the 140 octets of one.
constexpr int kSingleChars = 69;
constexpr int kPartChars = 67;
constexpr int kPartBytes = 160;

// Keeps the digits of the field, at most 15 of them.
void HoldNumber(char* field, int width) {
    char digits[16] = {};
    int count = 0;
    for (int i = 0; i < width && field[i] != '\0' && count < 15; ++i) {
        if (std::isdigit(static_cast<unsigned char>(field[i]))) {
            digits[count++] = field[i];
        }
    }
    std::memset(field, 0, static_cast<size_t>(width));
    std::memcpy(field, digits, static_cast<size_t>(count));
}

// Holds the text to 2047 bytes without splitting a double-byte character.
void HoldText(char* text, int size) {
    int at = 0;
    while (at < size - 1 && text[at] != '\0') {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int width = (lead >= 0x81 && lead <= 0xFE) ? 2 : 1;
        if (at + width > size - 1 || (width == 2 && text[at + 1] == '\0')) {
            break;
        }
        at += width;
    }
    std::memset(text + at, 0, static_cast<size_t>(size - at));
}

void PutText(GsmSmsRecord& record, const std::u16string& piece) {
    std::memset(record.szText, 0, sizeof(record.szText));
    std::string bytes = WideToMultiByte(CP_GBK, piece);
    if (static_cast<int>(bytes.size()) > kPartBytes) {
        bytes.resize(kPartBytes);
    }
    std::memcpy(record.szText, bytes.data(), bytes.size());
    HoldText(record.szText, kPartBytes + 1);
}

bool Contains(const char* data, int length, const char* part) {
    return std::string_view(data, static_cast<size_t>(length)).find(part) != std::string_view::npos;
}

} // namespace

void CGsmModem::UseDevices(PortFactory portFactory, std::shared_ptr<CGsmClock> clock) {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    g_portFactory = std::move(portFactory);
    g_clock = std::move(clock);
}

CGsmModem* CGsmModem::Instance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (g_instance == nullptr) {
        std::unique_ptr<CGsmPort> port =
            g_portFactory ? g_portFactory() : std::make_unique<CSerialGsmPort>();
        std::shared_ptr<CGsmClock> clock = g_clock ? g_clock : std::make_shared<CSystemGsmClock>();
        g_instance = new CGsmModem(std::move(port), std::move(clock));
    }
    return g_instance;
}

void CGsmModem::ReleaseInstance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    if (g_instance == nullptr) {
        return;
    }
    CGsmModem* modem = g_instance;
    g_instance = nullptr;
    modem->m_stop.Set();
    if (modem->m_finished.Wait(kReleaseWaitMs)) {
        delete modem;
        return;
    }
    // A worker stuck in the port keeps the object; freeing it would pull it from under it.
    WriteLogLine(CString(u"短信猫工作线程未能按时结束"));
    modem->m_worker.detach();
}

CGsmModem::CGsmModem(std::unique_ptr<CGsmPort> port, std::shared_ptr<CGsmClock> clock)
    : m_port(std::move(port)), m_clock(std::move(clock)), m_outRing(new GsmSmsRecord[kRingSize]()),
      m_receiveRing(new GsmSmsRecord[kRingSize]()), m_resendRing(new GsmSmsRecord[kRingSize]()),
      m_reply(new char[kReplySize + 1]()), m_listing(new GsmSmsRecord[kListSize]()) {
    m_worker = std::thread(&CGsmModem::WorkerProc, this);
}

CGsmModem::~CGsmModem() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool CGsmModem::OpenPort(const CString& name) {
    return m_port->Open(name);
}

int CGsmModem::WriteText(const char* text) {
    return m_port->Write(text, static_cast<int>(std::strlen(text)));
}

int CGsmModem::ReadOnce(char* buffer, int length) {
    return m_port->Read(buffer, length);
}

bool CGsmModem::InitModem(char* imsi, char* smsc) {
    char reply[kProbeReplySize + 1];
    auto ask = [&](const char* command) {
        WriteText(command);
        const int got = ReadOnce(reply, kProbeReplySize);
        reply[got] = '\0';
        return got;
    };
    int got = ask("AT+CMGF=0\r");
    if (!Contains(reply, got, "OK")) {
        return false;
    }
    got = ask("AT\r");
    if (!Contains(reply, got, "OK")) {
        return false;
    }
    ask("ATE0\r");
    got = ask("AT+CIMI\r");
    if (Contains(reply, got, "OK")) {
        // The IMSI is the first run of digits of the reply.
        int at = 0;
        while (at < got && !std::isdigit(static_cast<unsigned char>(reply[at]))) {
            ++at;
        }
        int count = 0;
        while (at < got && count < 15 && std::isdigit(static_cast<unsigned char>(reply[at]))) {
            imsi[count++] = reply[at++];
        }
    }
    got = ask("AT+CSCA?\r\n");
    if (Contains(reply, got, "OK")) {
        // +CSCA: "+8613800100500",145: the number between the quotes, without "+".
        const std::string_view text(reply, static_cast<size_t>(got));
        const std::size_t open = text.find('"');
        if (open != std::string_view::npos) {
            int count = 0;
            for (std::size_t at = open + 1; at < text.size() && text[at] != '"' && count < 15;
                 ++at) {
                if (std::isdigit(static_cast<unsigned char>(text[at]))) {
                    smsc[count++] = text[at];
                }
            }
        }
    }
    ask("AT+CSMS=1\r");
    ask("AT+CNMI=2,1\r");
    return true;
}

int CGsmModem::OpenModem(char* imsi, char* smsc, char* /*reserved*/) {
    std::lock_guard<std::mutex> lock(m_portLock);
    for (int n = 1; n <= kPortCount; ++n) {
        CString name;
        name.Format(u"COM%d", n);
        ClosePortLocked();
        if (!OpenPort(name)) {
            continue;
        }
        if (InitModem(imsi, smsc)) {
            WriteLogFormat(u"已打开端口%s! ", name);
            return 1;
        }
        // A port that does not answer is not kept open.
        ClosePortLocked();
    }
    return 0;
}

int CGsmModem::ClosePortLocked() {
    if (m_port->IsOpen()) {
        m_port->Close();
    }
    return 1;
}

int CGsmModem::ClosePort() {
    std::lock_guard<std::mutex> lock(m_portLock);
    return ClosePortLocked();
}

std::vector<GsmSmsRecord> CGsmModem::SplitSms(const GsmSmsRecord& given) {
    GsmSmsRecord record = given;
    HoldNumber(record.szSmsc, sizeof(record.szSmsc));
    HoldNumber(record.szPeer, sizeof(record.szPeer));
    HoldText(record.szText, sizeof(record.szText));
    record.total = 1;
    record.number = 1;
    std::u16string rest = MultiByteToWide(CP_GBK, record.szText);
    const int chars = static_cast<int>(rest.size());
    if (chars > kSingleChars) {
        record.total = static_cast<signed char>((chars + kPartChars - 1) / kPartChars);
    }
    std::vector<GsmSmsRecord> parts;
    if (record.total == 1) {
        PutText(record, rest);
        parts.push_back(record);
        return parts;
    }
    while (!rest.empty()) {
        PutText(record, rest.substr(0, kPartChars));
        rest.erase(0, std::min<std::size_t>(rest.size(), kPartChars));
        parts.push_back(record);
        ++record.number;
    }
    return parts;
}

bool CGsmModem::QueueSms(const GsmSmsRecord& given) {
    if (m_busy.exchange(true)) {
        return false;
    }
    const std::vector<GsmSmsRecord> parts = SplitSms(given);
    int write = m_outWrite;
    bool queued = true;
    {
        std::lock_guard<std::mutex> lock(m_lock1);
        for (const GsmSmsRecord& part : parts) {
            m_outRing[write] = part;
            write = Next(write);
            if (write == m_outRead) {
                queued = false;
                break;
            }
        }
        // The worker sees every part at once or none.
        if (queued) {
            m_outWrite = write;
        }
    }
    m_busy = false;
    return queued;
}

bool CGsmModem::TakeNextSms() {
    std::lock_guard<std::mutex> lock(m_lock1);
    if (!RingEmpty(m_outWrite, m_outRead)) {
        m_current = m_outRing[m_outRead];
        m_current.resend = 0;
        m_outRead = Next(m_outRead);
    } else if (!RingEmpty(m_resendWrite, m_resendRead)) {
        m_current = m_resendRing[m_resendRead];
        m_current.resend = 1;
        m_resendRead = Next(m_resendRead);
    } else {
        return false;
    }
    m_current.tries = 0;
    return true;
}

void CGsmModem::PutFailedSms() {
    if (m_current.resend != 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock1);
    if (Next(m_resendWrite) == m_resendRead) {
        // A full ring would read as empty and lose every waiting record.
        WriteLogLine(CString(u"短信重发队列已满，一条短信未能发送"));
        return;
    }
    m_resendRing[m_resendWrite] = m_current;
    m_resendWrite = Next(m_resendWrite);
}

void CGsmModem::StoreReceivedSms(const GsmSmsRecord* records, int count) {
    std::lock_guard<std::mutex> lock(m_lock2);
    for (int i = 0; i < count; ++i) {
        if (records[i].total == 0) {
            continue; // not a message that could be read
        }
        if (Next(m_receiveWrite) == m_receiveRead) {
            WriteLogLine(CString(u"短信接收队列已满，一条短信未能保存"));
            continue;
        }
        m_receiveRing[m_receiveWrite] = records[i];
        m_receiveWrite = Next(m_receiveWrite);
    }
}
