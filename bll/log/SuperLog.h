#pragma once

// The diagnostic log of every deliverable that loads AWBLL. Lines are stamped with the
// local time, collected in memory and appended to log1.txt .. log3.txt in the program
// folder; the log level travels between processes in the shared section
// "SuperLogShareMem".

#include "CString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

class CNamedSharedMemory;

// State of the log file.
enum enLogStatus {
    enLogStatusNone = 0,        // no file opened yet
    enLogStatusOpen = 1,        // file open and usable
    enLogStatusClosed = 2,      // closed by the destructor
    enLogStatusThreadEnded = 3, // closed by the background procedure when it ended
    enLogStatusFailed = 4,      // the file was not opened, or a write failed
};

// Level of a line. Only the error level changes the line ("Error! "); no level filters.
enum enLogInfoLevel {
    enLogLevelDebug = 0,
    enLogLevelInfo = 1,
    enLogLevelError = 2,
};

class CSuperLog {
public:
    // An append-only log file over a POSIX descriptor. Opened with O_APPEND and no lock,
    // so several processes may append to one file: each Write is one write() call and
    // the lines of different processes never cut into each other.
    class CLogFile {
    public:
        CLogFile() = default;
        ~CLogFile();
        CLogFile(const CLogFile&) = delete;
        CLogFile& operator=(const CLogFile&) = delete;

        // Opens for appending, creating a missing file; truncate empties it first.
        bool Open(const std::string& path, bool truncate);
        void Close();
        bool IsOpen() const { return m_fd >= 0; }
        // -1 when the length cannot be read.
        std::int64_t GetLength() const;
        bool Write(const void* data, std::size_t size);
        // Writes go straight to the system; nothing is held back in the process.
        bool Flush();
        bool SeekToEnd();
        // Exclusive advisory lock between processes opening the same file.
        bool Lock();
        void Unlock();

    private:
        int m_fd = -1;
    };

    CSuperLog();
    ~CSuperLog();
    CSuperLog(const CSuperLog&) = delete;
    CSuperLog& operator=(const CSuperLog&) = delete;

    // 0 accepted (written or buffered), -1 logging switched off.
    static int WriteLog(CString& text, enLogInfoLevel level, bool flush);
    // As above; -1 also for a null pointer.
    static int WriteLog(const char16_t* text, enLogInfoLevel level, bool flush);
    // Writes the buffer to the file; the caller holds m_csWriteLog.
    static int WriteLogToFile();
    // enLogStatusOpen or enLogStatusFailed.
    static enLogStatus OpenLogFile();
    // 0 done or nothing to do, -1 no file or the write failed.
    static int WriteUnicodeHeadToFile(CLogFile* file);
    // "%Y-%m-%d %H:%M:%S " of now; one shared text that the next call overwrites.
    static CString& GetCurTimeStr();
    // 0 reads SuperLog.ini, any other value writes it; -1 when the folder is not known
    // or the settings cannot be written.
    static int OperaterConfig(int operation);
    static int CheckLogLevel();
    static int SetLogLevelShareMem(int level);
    static int GetLogLevelShareMem();
    // The background procedure, shaped as a thread procedure; nothing starts it today.
    static unsigned int LogProcStart(void* parameter);

private:
    // Builds the one logger of the process on first use: at library load, or earlier when
    // a static initialiser of another file of the library logs first.
    static void Start();
    static CString& PendingText();
    static const CString& LogFolder();
    static int WriteLogText(const char16_t* text, std::size_t length, enLogInfoLevel level,
                            bool flush);
    static void LimitPendingText();
    static bool OpenFileOfSequence(bool truncate);

    // The statics below are constant-initialised (m_bLoaded aside), so they are valid
    // before any constructor of the library runs; the texts live behind PendingText and
    // LogFolder for the same reason.
    static std::recursive_mutex m_csWriteLog;
    static CLogFile* m_pFile;
    static enLogStatus m_enStatus;
    static int m_iCurLogFileSeq;
    static int m_iLogLevel;
    static int m_iMaxLogFileLen;
    static CNamedSharedMemory* m_hMapLogFile;
    static char16_t* m_psMapAddr;
    static std::atomic<bool> m_bRun;
    static void* m_hThread;
    static unsigned int m_uiThreadID;
    static bool m_bStarted;
    // Its initialiser starts the logger when the library is loaded.
    static const bool m_bLoaded;
};
