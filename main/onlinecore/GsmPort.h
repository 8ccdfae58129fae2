#pragma once

// The serial port of the GSM modem and the clock of its worker, behind small interfaces so
// that tests can play the modem on a pseudo-terminal and run the worker on their own time.

#include "CString.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QSerialPort;
class QThread;

// A manual-reset event: Set wakes every waiter and stays set.
class CGsmEvent {
public:
    void Set();
    bool IsSet();
    // Waits up to ms; true when the event is set.
    bool Wait(int ms);

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_set = false;
};

class CGsmClock {
public:
    virtual ~CGsmClock() = default;
    // Wall-clock time in whole seconds.
    virtual long long NowSeconds() = 0;
    // Sleeps ms, cut short by the event; true when the event is set.
    virtual bool Sleep(int ms, CGsmEvent& stop) = 0;
};

class CSystemGsmClock : public CGsmClock {
public:
    long long NowSeconds() override;
    bool Sleep(int ms, CGsmEvent& stop) override;
};

class CGsmPort {
public:
    virtual ~CGsmPort() = default;
    // Opens "COM%d" read-write and exclusive at 9600 baud, 8N1; false when it is missing.
    virtual bool Open(const CString& name) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    // Bytes written; 0 without an open port.
    virtual int Write(const char* data, int length) = 0;
    // One read of up to length bytes: ends when the buffer is full, when the line stays
    // quiet for the read interval after a byte came, or at the total time-out.
    virtual int Read(char* buffer, int length) = 0;
};

// The devices behind "COM1" to "COM24": AWMain.ini [GSMMODEM] "Ports", a list of device
// paths or patterns separated by ","; COMn is the n-th device found. The default takes the
// USB adapters, then the ACM modems, then the built-in ports.
class CGsmPortNames {
public:
    static constexpr const char16_t* kDefaultPorts = u"/dev/ttyUSB*,/dev/ttyACM*,/dev/ttyS*";
    static std::vector<CString> ListDevices();
    // The device of "COM%d"; empty when there is none.
    static CString DeviceOf(const CString& name);
};

// The port over Qt SerialPort. The port object lives on its own thread with an event loop,
// so the probe on the user-interface thread and the worker may both use it in turn.
class CSerialGsmPort : public CGsmPort {
public:
    // The read ends readIntervalMs after the last byte, or readTotalMs plus readPerByteMs per
    // byte asked for after it began; a write is given writeTotalMs plus 1 ms per byte.
    explicit CSerialGsmPort(int readIntervalMs = 500, int readTotalMs = 1000, int readPerByteMs = 1,
                            int writeTotalMs = 100);
    ~CSerialGsmPort() override;
    bool Open(const CString& name) override;
    void Close() override;
    bool IsOpen() override;
    int Write(const char* data, int length) override;
    int Read(char* buffer, int length) override;

private:
    template <typename Call> void RunOnPortThread(Call call);

    int m_readIntervalMs;
    int m_readTotalMs;
    int m_readPerByteMs;
    int m_writeTotalMs;
    std::unique_ptr<QThread> m_thread;
    QSerialPort* m_port = nullptr; // Owned, deleted on its thread.
};
