#include "SuperLog.h"

#include "CppSQLite3.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "SharedMemory.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const char16_t* const kLevelTexts[] = {u"0", u"1", u"2"};
const char16_t* const kLogFileNames[] = {u"log1.txt", u"log2.txt", u"log3.txt"};
constexpr int kLogFileCount = 3;

// A file longer than this is left for the next one at load.
constexpr std::int64_t kRotationBound = 5242880;
// Pending text longer than this is written without waiting for a flush.
constexpr int kWriteThreshold = 3073;
// While no file takes the lines (none opened, or a write failed) they pile up in memory;
// past 1 MB of UTF-16 text the oldest lines go, down to half of it.
constexpr int kMaxPendingChars = 512 * 1024;

constexpr int kDefaultLogLevel = 1;
constexpr int kDefaultMaxLogFileLen = 5242880;
constexpr int kMinMaxLogFileLen = 30721;
constexpr int kMaxMaxLogFileLen = 1073741824;

const char16_t* const kShareMemName = u"SuperLogShareMem";
constexpr std::size_t kShareMemSize = 1024;

bool IsValidLevel(int level) {
    return level >= 0 && level <= 2;
}

std::string ToUtf16LeBytes(const std::u16string& text) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

// SQLite's own text of a failure that the pages show in their words (a full disk).
void LogDatabaseFailure(const CString& text) {
    CSuperLog::WriteLog(text.GetString(), enLogLevelInfo, true);
}

// Set when the library loads, so every program and test that logs gets it.
const bool g_databaseFailureLogSet = (SetDatabaseFailureLog(&LogDatabaseFailure), true);

} // namespace

std::recursive_mutex CSuperLog::m_csWriteLog;
CSuperLog::CLogFile* CSuperLog::m_pFile = nullptr;
enLogStatus CSuperLog::m_enStatus = enLogStatusNone;
int CSuperLog::m_iCurLogFileSeq = 0;
int CSuperLog::m_iLogLevel = kDefaultLogLevel;
int CSuperLog::m_iMaxLogFileLen = kDefaultMaxLogFileLen;
CNamedSharedMemory* CSuperLog::m_hMapLogFile = nullptr;
char16_t* CSuperLog::m_psMapAddr = nullptr;
std::atomic<bool> CSuperLog::m_bRun{true};
void* CSuperLog::m_hThread = nullptr;
unsigned int CSuperLog::m_uiThreadID = 0;
bool CSuperLog::m_bStarted = false;
// Starts the logger when the library is loaded.
const bool CSuperLog::m_bLoaded = (CSuperLog::Start(), true);

// ---------------------------------------------------------------------------------------
// CLogFile

CSuperLog::CLogFile::~CLogFile() {
    Close();
}

bool CSuperLog::CLogFile::Open(const std::string& path, bool truncate) {
    Close();
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    do {
        m_fd = ::open(path.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    return m_fd >= 0;
}

void CSuperLog::CLogFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::int64_t CSuperLog::CLogFile::GetLength() const {
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(status.st_size);
}

bool CSuperLog::CLogFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0) {
        return false;
    }
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, next, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CSuperLog::CLogFile::Flush() {
    return m_fd >= 0;
}

bool CSuperLog::CLogFile::SeekToEnd() {
    return m_fd >= 0 && ::lseek(m_fd, 0, SEEK_END) >= 0;
}

bool CSuperLog::CLogFile::Lock() {
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

void CSuperLog::CLogFile::Unlock() {
    ::flock(m_fd, LOCK_UN);
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void CSuperLog::Start() {
    if (m_bStarted) {
        return;
    }
    // Constructed once, destroyed when the library is unloaded.
    static CSuperLog logger;
}

CSuperLog::CSuperLog() {
    // Set first: the constructor logs through the static operations, which would
    // otherwise try to build the logger again. m_csWriteLog is ready before any
    // constructor runs.
    m_bStarted = true;
    OpenLogFile();
    OperaterConfig(0);
    SetLogLevelShareMem(m_iLogLevel);
}

CSuperLog::~CSuperLog() {
    m_bRun = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csWriteLog);
        m_enStatus = enLogStatusClosed;
        delete m_pFile;
        m_pFile = nullptr;
    }
    // The lock stays usable: a static destructor that logs after this point only fills
    // the (bounded) buffer.
    if (m_hMapLogFile != nullptr) {
        m_hMapLogFile->Close();
        delete m_hMapLogFile;
        m_hMapLogFile = nullptr;
        m_psMapAddr = nullptr;
    }
}

CString& CSuperLog::PendingText() {
    // Never destroyed, so that logging from static destructors stays safe.
    static CString* const text = new CString();
    return *text;
}

const CString& CSuperLog::LogFolder() {
    // Chosen once, when the logger starts.
    static const CString* const folder = new CString(GetProgramFolder());
    return *folder;
}

// ---------------------------------------------------------------------------------------
// Writing

int CSuperLog::WriteLog(CString& text, enLogInfoLevel level, bool flush) {
    return WriteLogText(text.GetString(), text.str().size(), level, flush);
}

int CSuperLog::WriteLog(const char16_t* text, enLogInfoLevel level, bool flush) {
    if (text == nullptr) {
        return -1;
    }
    return WriteLogText(text, std::char_traits<char16_t>::length(text), level, flush);
}

int CSuperLog::WriteLogText(const char16_t* text, std::size_t length, enLogInfoLevel level,
                            bool flush) {
    Start();
    // Read at every call so that the switch takes effect without a restart.
    const CString mainIni = LogFolder() + u"AWMain.ini";
    if (GetPrivateProfileInt(u"USERDATA", u"WriteLog", 1, mainIni) != 1) {
        return -1;
    }

    std::lock_guard<std::recursive_mutex> lock(m_csWriteLog);
    CString& pending = PendingText();
    if (length > 0) {
        pending += GetCurTimeStr();
        if (level == enLogLevelError) {
            pending += u"Error! ";
        }
        pending.str().append(text, length);
        pending += u"\r\n";
    }
    if (flush || pending.GetLength() > kWriteThreshold) {
        WriteLogToFile();
    }
    LimitPendingText();
    return 0;
}

int CSuperLog::WriteLogToFile() {
    CString& pending = PendingText();
    if (m_pFile == nullptr || pending.IsEmpty() || m_enStatus == enLogStatusNone ||
        m_enStatus == enLogStatusThreadEnded || m_enStatus == enLogStatusFailed) {
        return 0;
    }
    // One write() of the whole block: with O_APPEND, blocks of several processes
    // appending to the same file never cut into each other.
    const std::string bytes = ToUtf16LeBytes(pending.str());
    if (!m_pFile->Write(bytes.data(), bytes.size()) || !m_pFile->Flush()) {
        m_enStatus = enLogStatusFailed;
    }
    pending.Empty();
    return 0;
}

void CSuperLog::LimitPendingText() {
    std::u16string& pending = PendingText().str();
    if (pending.size() <= static_cast<std::size_t>(kMaxPendingChars)) {
        return;
    }
    std::size_t cut = pending.size() - kMaxPendingChars / 2;
    const bool atLineStart = pending.compare(cut - 2, 2, u"\r\n") == 0;
    if (!atLineStart) {
        const std::size_t lineEnd = pending.find(u"\r\n", cut);
        if (lineEnd != std::u16string::npos && lineEnd + 2 < pending.size()) {
            cut = lineEnd + 2;
        } else if (pending[cut] >= 0xDC00 && pending[cut] <= 0xDFFF) {
            // One huge line: keep its end, but never half a surrogate pair.
            ++cut;
        }
    }
    pending.erase(0, cut);
}

CString& CSuperLog::GetCurTimeStr() {
    static CString* const timeText = new CString();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[32] = {};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M:%S ", &local);
    }
    *timeText = CString(buffer);
    return *timeText;
}

// ---------------------------------------------------------------------------------------
// The log file

int CSuperLog::WriteUnicodeHeadToFile(CLogFile* file) {
    if (file == nullptr || !file->IsOpen()) {
        return -1;
    }
    // Two processes may open the same empty file at once; the lock keeps them from both
    // writing the mark. Without the lock the mark is still written, only unguarded.
    const bool locked = file->Lock();
    int result = 0;
    const std::int64_t length = file->GetLength();
    if (length < 0) {
        result = -1;
    } else if (length == 0) {
        const unsigned char mark[2] = {0xFF, 0xFE};
        if (!file->Write(mark, sizeof(mark)) || !file->Flush()) {
            result = -1;
        }
    }
    if (locked) {
        file->Unlock();
    }
    return result;
}

bool CSuperLog::OpenFileOfSequence(bool truncate) {
    const CString path = LogFolder() + kLogFileNames[m_iCurLogFileSeq % kLogFileCount];
    const bool opened = m_pFile->Open(path.ToUtf8(), truncate);
    ++m_iCurLogFileSeq;
    if (!opened) {
        delete m_pFile;
        m_pFile = nullptr;
        m_enStatus = enLogStatusFailed;
        return false;
    }
    // A failed mark shows up again at the first write, which marks the file failed.
    WriteUnicodeHeadToFile(m_pFile);
    return true;
}

enLogStatus CSuperLog::OpenLogFile() {
    Start();
    std::lock_guard<std::recursive_mutex> lock(m_csWriteLog);
    if (m_enStatus == enLogStatusFailed && m_iCurLogFileSeq != 0) {
        // Try the same file again.
        --m_iCurLogFileSeq;
        delete m_pFile;
        m_pFile = nullptr;
    }
    if (LogFolder().IsEmpty()) {
        m_enStatus = enLogStatusFailed;
        return enLogStatusFailed;
    }

    for (int attempt = 0; attempt < kLogFileCount; ++attempt) {
        if (m_pFile == nullptr) {
            m_pFile = new (std::nothrow) CLogFile();
            if (m_pFile == nullptr) {
                ++m_iCurLogFileSeq;
                m_enStatus = enLogStatusFailed;
                return enLogStatusFailed;
            }
            if (!OpenFileOfSequence(false)) {
                return enLogStatusFailed;
            }
        }
        const std::int64_t length = m_pFile->GetLength();
        if (length < 0) {
            delete m_pFile;
            m_pFile = nullptr;
            m_enStatus = enLogStatusFailed;
            return enLogStatusFailed;
        }
        if (length <= kRotationBound) {
            break;
        }
        // Past the bound: the next file, emptied once all three have had their turn.
        m_pFile->Close();
        if (!OpenFileOfSequence(m_iCurLogFileSeq >= kLogFileCount)) {
            return enLogStatusFailed;
        }
    }
    m_pFile->SeekToEnd();
    m_enStatus = enLogStatusOpen;
    return enLogStatusOpen;
}

// ---------------------------------------------------------------------------------------
// Settings and the shared level

int CSuperLog::OperaterConfig(int operation) {
    Start();
    const CString& folder = LogFolder();
    if (folder.IsEmpty()) {
        WriteLog(u"GetModuleFileName失败。", enLogLevelError, true);
        return -1;
    }
    if (folder.ReverseFind(u'/') < 0) {
        WriteLog(u"GetModuleFileName取得信息异常。", enLogLevelError, true);
        return -1;
    }
    const CString settings = folder + u"SuperLog.ini";

    if (operation != 0) {
        const int level = IsValidLevel(m_iLogLevel) ? m_iLogLevel : kDefaultLogLevel;
        const CString maxLength(std::to_string(m_iMaxLogFileLen));
        const bool levelWritten =
            WritePrivateProfileString(u"SuperLog", u"LogLevel", kLevelTexts[level], settings);
        const bool lengthWritten =
            WritePrivateProfileString(u"SuperLog", u"MaxLogFileLen", maxLength, settings);
        return levelWritten && lengthWritten ? 0 : -1;
    }

    const int level = static_cast<int>(
        GetPrivateProfileInt(u"SuperLog", u"LogLevel", kDefaultLogLevel, settings));
    if (IsValidLevel(level)) {
        m_iLogLevel = level;
    } else {
        WriteLog(u"日志级别配置非法。", enLogLevelError, true);
        m_iLogLevel = kDefaultLogLevel;
    }
    const int maxLength = static_cast<int>(
        GetPrivateProfileInt(u"SuperLog", u"MaxLogFileLen", kDefaultMaxLogFileLen, settings));
    if (maxLength >= kMinMaxLogFileLen && maxLength <= kMaxMaxLogFileLen) {
        m_iMaxLogFileLen = maxLength;
    } else {
        WriteLog(u"最大文件长度配置非法。", enLogLevelError, true);
        m_iMaxLogFileLen = kDefaultMaxLogFileLen;
    }
    return 0;
}

namespace {

// The zero-terminated text of the section, never read past its end.
CString SharedText(const char16_t* view, std::size_t sizeInBytes) {
    const std::size_t units = sizeInBytes / sizeof(char16_t);
    std::size_t length = 0;
    while (length < units && view[length] != u'\0') {
        ++length;
    }
    return CString(std::u16string(view, length));
}

} // namespace

int CSuperLog::GetLogLevelShareMem() {
    Start();
    if (m_hMapLogFile == nullptr) {
        CNamedSharedMemory* section = new (std::nothrow) CNamedSharedMemory();
        if (section != nullptr && section->Open(kShareMemName)) {
            m_hMapLogFile = section;
        } else if (section != nullptr && section->Create(kShareMemName, kShareMemSize)) {
            m_hMapLogFile = section;
            m_psMapAddr = static_cast<char16_t*>(section->Data());
            SetLogLevelShareMem(m_iLogLevel);
        } else if (section != nullptr && section->Open(kShareMemName)) {
            // Another process created it between our open and our create.
            m_hMapLogFile = section;
        } else {
            delete section;
            WriteLog(u"创建共享内存失败。", enLogLevelError, true);
        }
    }
    if (m_hMapLogFile != nullptr && m_psMapAddr == nullptr) {
        m_psMapAddr = static_cast<char16_t*>(m_hMapLogFile->Data());
        if (m_psMapAddr != nullptr) {
            // A later process of the system leaves the level it found.
            CString found = SharedText(m_psMapAddr, m_hMapLogFile->Size());
            WriteLog(found, enLogLevelDebug, true);
        }
    }
    if (m_psMapAddr == nullptr) {
        return m_iLogLevel;
    }
    const CString text = SharedText(m_psMapAddr, m_hMapLogFile->Size());
    if (text == u"0") {
        return 0;
    }
    if (text == u"2") {
        return 2;
    }
    return 1;
}

int CSuperLog::SetLogLevelShareMem(int level) {
    Start();
    if (m_hMapLogFile == nullptr || m_psMapAddr == nullptr) {
        GetLogLevelShareMem();
    }
    // Only the three level texts ever go into the section.
    if (m_hMapLogFile != nullptr && m_psMapAddr != nullptr && IsValidLevel(level) &&
        m_hMapLogFile->Size() >= 2 * sizeof(char16_t)) {
        m_psMapAddr[0] = kLevelTexts[level][0];
        m_psMapAddr[1] = u'\0';
        m_hMapLogFile->Flush();
    }
    return 0;
}

int CSuperLog::CheckLogLevel() {
    Start();
    const int shared = GetLogLevelShareMem();
    if (shared != m_iLogLevel) {
        SetLogLevelShareMem(shared);
        m_iLogLevel = shared;
        OperaterConfig(1);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Background procedure

unsigned int CSuperLog::LogProcStart(void* /*parameter*/) {
    Start();
    WriteLog(u"日志线程启动.", enLogLevelDebug, true);
    int tick = 1;
    while (m_bRun) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ++tick;
        if (tick % 2 == 0) {
            WriteLog(u"", enLogLevelError, true);
            CheckLogLevel();
        }
        bool failed;
        {
            std::lock_guard<std::recursive_mutex> lock(m_csWriteLog);
            failed = m_enStatus == enLogStatusFailed;
        }
        if (tick % 40 == 0 || failed) {
            if (OpenLogFile() == enLogStatusFailed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3000));
                OpenLogFile();
            }
        }
    }
    WriteLog(u"日志线程退出.", enLogLevelInfo, true);
    std::lock_guard<std::recursive_mutex> lock(m_csWriteLog);
    delete m_pFile;
    m_pFile = nullptr;
    m_enStatus = enLogStatusThreadEnded;
    return 0;
}
