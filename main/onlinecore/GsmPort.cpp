#include "GsmPort.h"

#include "Profile.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

#include <glob.h>

#include <algorithm>
#include <chrono>
#include <ctime>

void CGsmEvent::Set() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
    m_condition.notify_all();
}

bool CGsmEvent::IsSet() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool CGsmEvent::Wait(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_condition.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)),
                                [this] { return m_set; });
}

long long CSystemGsmClock::NowSeconds() {
    return static_cast<long long>(std::time(nullptr));
}

bool CSystemGsmClock::Sleep(int ms, CGsmEvent& stop) {
    return stop.Wait(ms);
}

namespace {

// Natural order, so that ttyUSB10 follows ttyUSB9.
bool DeviceBefore(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

} // namespace

std::vector<CString> CGsmPortNames::ListDevices() {
    const CString setting = GetPrivateProfileString(u"GSMMODEM", u"Ports", kDefaultPorts,
                                                    GetProgramFolder() + u"AWMain.ini");
    std::vector<CString> devices;
    int start = 0;
    while (start <= setting.GetLength()) {
        int end = setting.Find(u',', start);
        if (end < 0) {
            end = setting.GetLength();
        }
        CString entry = setting.Mid(start, end - start);
        entry.Trim();
        start = end + 1;
        if (entry.IsEmpty()) {
            continue;
        }
        if (entry.FindOneOf(u"*?[") < 0) {
            devices.push_back(entry);
            continue;
        }
        glob_t found{};
        if (glob(entry.ToUtf8().c_str(), 0, nullptr, &found) == 0) {
            std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
            std::sort(paths.begin(), paths.end(), DeviceBefore);
            for (const std::string& path : paths) {
                devices.push_back(CString::FromUtf8(path));
            }
        }
        globfree(&found);
    }
    return devices;
}

CString CGsmPortNames::DeviceOf(const CString& name) {
    if (name.GetLength() < 4 || name.Left(3) != u"COM") {
        return CString();
    }
    int number = 0;
    for (int i = 3; i < name.GetLength(); ++i) {
        if (name[i] < u'0' || name[i] > u'9' || number > 1000) {
            return CString();
        }
        number = number * 10 + (name[i] - u'0');
    }
    const std::vector<CString> devices = ListDevices();
    if (number < 1 || number > static_cast<int>(devices.size())) {
        return CString();
    }
    return devices[number - 1];
}

CSerialGsmPort::CSerialGsmPort(int readIntervalMs, int readTotalMs, int readPerByteMs,
                               int writeTotalMs)
    : m_readIntervalMs(readIntervalMs), m_readTotalMs(readTotalMs), m_readPerByteMs(readPerByteMs),
      m_writeTotalMs(writeTotalMs), m_thread(std::make_unique<QThread>()) {
    m_port = new QSerialPort();
    m_port->moveToThread(m_thread.get());
    m_thread->start();
}

CSerialGsmPort::~CSerialGsmPort() {
    // The port's notifiers belong to its thread, so it is deleted there.
    RunOnPortThread([this] { delete m_port; });
    m_thread->quit();
    m_thread->wait();
}

template <typename Call> void CSerialGsmPort::RunOnPortThread(Call call) {
    QMetaObject::invokeMethod(m_port, call, Qt::BlockingQueuedConnection);
}

bool CSerialGsmPort::Open(const CString& name) {
    const CString device = CGsmPortNames::DeviceOf(name);
    if (device.IsEmpty()) {
        return false;
    }
    bool opened = false;
    RunOnPortThread([this, &device, &opened] {
        m_port->close();
        m_port->setPortName(QString::fromStdU16String(device.str()));
        if (!m_port->open(QIODevice::ReadWrite)) {
            return;
        }
        m_port->setBaudRate(QSerialPort::Baud9600);
        m_port->setDataBits(QSerialPort::Data8);
        m_port->setParity(QSerialPort::NoParity);
        m_port->setStopBits(QSerialPort::OneStop);
        m_port->setReadBufferSize(4096);
        m_port->clear();
        opened = true;
    });
    return opened;
}

void CSerialGsmPort::Close() {
    RunOnPortThread([this] { m_port->close(); });
}

bool CSerialGsmPort::IsOpen() {
    bool open = false;
    RunOnPortThread([this, &open] { open = m_port->isOpen(); });
    return open;
}

int CSerialGsmPort::Write(const char* data, int length) {
    int written = 0;
    RunOnPortThread([this, data, length, &written] {
        if (!m_port->isOpen() || length <= 0) {
            return;
        }
        const qint64 count = m_port->write(data, length);
        if (count <= 0) {
            return;
        }
        QElapsedTimer timer;
        timer.start();
        const int limit = m_writeTotalMs + length;
        while (m_port->bytesToWrite() > 0 && timer.elapsed() < limit) {
            if (!m_port->waitForBytesWritten(static_cast<int>(limit - timer.elapsed()))) {
                break;
            }
        }
        written = static_cast<int>(count - m_port->bytesToWrite());
    });
    return written;
}

int CSerialGsmPort::Read(char* buffer, int length) {
    int got = 0;
    RunOnPortThread([this, buffer, length, &got] {
        if (!m_port->isOpen() || length <= 0) {
            return;
        }
        QElapsedTimer timer;
        timer.start();
        const qint64 total = m_readTotalMs + static_cast<qint64>(m_readPerByteMs) * length;
        while (got < length) {
            if (m_port->bytesAvailable() <= 0) {
                const qint64 left = total - timer.elapsed();
                const qint64 wait = got == 0 ? left : std::min<qint64>(m_readIntervalMs, left);
                if (wait <= 0 || !m_port->waitForReadyRead(static_cast<int>(wait))) {
                    break;
                }
            }
            const qint64 count = m_port->read(buffer + got, length - got);
            if (count <= 0) {
                break;
            }
            got += static_cast<int>(count);
        }
    });
    return got;
}
