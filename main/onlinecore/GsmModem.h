#pragma once

// The GSM modem channel of the send-SMS dialog: one process-wide object that finds a modem
// on COM1 to COM24, keeps outgoing messages in rings and sends them from its worker in PDU
// mode (UCS-2, long texts in concatenated parts), retries failed sends, and empties the
// modem's message store every few seconds.

#include "GsmPort.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#pragma pack(push, 1)
struct GsmSmsRecord {
    char szSmsc[16];    // service centre digits without "+", NUL-terminated
    char szPeer[16];    // destination or originator digits, NUL-terminated
    signed char pid;    // TP-PID
    signed char dcs;    // TP-DCS: 0 7-bit, 8 or 24 UCS-2, else 8-bit data
    char szTime[16];    // TP-SCTS digits of a received message
    char szText[2048];  // text in the system code page, NUL-terminated
    short index;        // store index of a received message
    signed char total;  // parts of the message
    signed char number; // 1-based part number
    signed char tries;  // sends tried in this pass
    signed char resend; // 1 when taken from the resend ring
};
#pragma pack(pop)

class CGsmModem {
public:
    static constexpr int kRingSize = 128;
    static constexpr int kReplySize = 16384;
    static constexpr int kListSize = 256;
    static constexpr int kMaxTries = 10;
    // Failed deletions of one stored message before the worker leaves it in the store.
    static constexpr int kDeleteTries = 3;
    // How long ReleaseInstance waits for the worker.
    static constexpr int kReleaseWaitMs = 15000;

    using PortFactory = std::function<std::unique_ptr<CGsmPort>()>;

    static CGsmModem* Instance();
    static void ReleaseInstance();
    // The port and clock of the next Instance; tests play the modem and keep the time.
    static void UseDevices(PortFactory portFactory, std::shared_ptr<CGsmClock> clock);

    // The three buffers hold 128 bytes each, zeroed by the caller; 1 when a modem answered.
    int OpenModem(char* imsi, char* smsc, char* reserved);
    int ClosePort();
    // False while another call is inside or when the ring cannot take every part.
    bool QueueSms(const GsmSmsRecord& record);

    // The parts QueueSms puts into the ring: numbers held to 15 digits, the text to 2047
    // bytes, up to 69 characters in one message, longer texts in parts of at most 67.
    static std::vector<GsmSmsRecord> SplitSms(const GsmSmsRecord& record);

    // The PDU codec.
    static int HexToBytes(const char* hex, int length, unsigned char* bytes);
    static int BytesToHex(const unsigned char* bytes, int count, char* hex);
    static int Encode7Bit(const char* text, int count, unsigned char* octets);
    static int Decode7Bit(const unsigned char* octets, int count, char* text, int maxChars);
    static int Encode8Bit(const char* text, int count, unsigned char* bytes);
    static int Decode8Bit(const unsigned char* bytes, int count, char* text);
    static int EncodeUcs2(const char* text, int byteCount, unsigned char* octets);
    static int DecodeUcs2(const unsigned char* octets, int count, char* text);
    static int InvertNumbers(const char* digits, int count, char* swapped);
    static int SerializeNumbers(const char* swapped, int count, char* digits);
    // The PDU text of an outgoing record, without Ctrl-Z.
    static std::string EncodePdu(const GsmSmsRecord& record);
    // The TPDU length of an encoded PDU, as AT+CMGS wants it.
    static int TpduLength(const std::string& pdu);
    // False for a PDU that is not well formed; the record is then left zeroed.
    static bool DecodePdu(const char* pdu, int length, GsmSmsRecord& record);
    // Up to kListSize messages of a +CMGL reply; a malformed one keeps only its index.
    static int ParseInboxList(GsmSmsRecord* records, const char* reply, int length);

    CGsmModem(const CGsmModem&) = delete;
    CGsmModem& operator=(const CGsmModem&) = delete;

private:
    CGsmModem(std::unique_ptr<CGsmPort> port, std::shared_ptr<CGsmClock> clock);
    ~CGsmModem();

    static bool DecodeInto(const char* pdu, int length, GsmSmsRecord& record);
    bool OpenPort(const CString& name);
    bool InitModem(char* imsi, char* smsc);
    int ClosePortLocked();
    int WriteText(const char* text);
    int ReadOnce(char* buffer, int length);

    void WorkerProc();
    int RunState(int state);
    bool Sleep(int ms);
    bool TakeNextSms();
    void PutFailedSms();
    void StoreReceivedSms(const GsmSmsRecord* records, int count);
    void SendPdu(const GsmSmsRecord& record);
    void ListInbox();
    void DeleteSms(int index);
    int ReadReply();
    void ClearReply();
    // Counts a failed deletion of the message at the position; true while it may be retried.
    bool DeleteFailed();
    void KeepListedMessages();

    static bool RingEmpty(int write, int read) { return write == read; }
    static int Next(int index) { return (index + 1) % kRingSize; }

    std::unique_ptr<CGsmPort> m_port;
    std::shared_ptr<CGsmClock> m_clock;
    // Serialises every use of the port, so that the probe and the worker never interleave.
    std::mutex m_portLock;
    std::mutex m_lock1; // outgoing and resend rings
    std::mutex m_lock2; // receive ring
    CGsmEvent m_stop;
    CGsmEvent m_finished;
    std::atomic<bool> m_busy{false};

    std::unique_ptr<GsmSmsRecord[]> m_outRing;
    std::unique_ptr<GsmSmsRecord[]> m_receiveRing;
    std::unique_ptr<GsmSmsRecord[]> m_resendRing;
    int m_outWrite = 0;
    int m_outRead = 0;
    int m_receiveWrite = 0;
    int m_receiveRead = 0;
    int m_resendWrite = 0;
    int m_resendRead = 0;

    // Worker state, kept from step to step.
    GsmSmsRecord m_current{};
    std::unique_ptr<char[]> m_reply;
    int m_replyLength = 0;
    bool m_replyOverflow = false;
    // The modem answered AT+CMGS with something other than its prompt.
    bool m_sendRefused = false;
    std::unique_ptr<GsmSmsRecord[]> m_listing;
    int m_listed = 0;
    int m_position = 0;
    long long m_noted = 0;
    // Failed deletions by store index; a message that reached kDeleteTries is left alone.
    std::map<int, int> m_deleteFailures;

    std::thread m_worker;
};
