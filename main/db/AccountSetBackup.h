#pragma once

// The SQLite side of backup and restore: a copy of an open account set made with SQLite's
// online backup API (the connection stays open and others may go on writing), the
// integrity check of a file, the test that a file is a restorable account set, and the
// restore of such a file into an open connection, all or nothing (CRestoreSource).

#include "CString.h"
#include "CppSQLite3.h"

#include <functional>
#include <memory>

// The reason given for a copy or a file that a full disk refused, in place of SQLite's or
// the system's English text (which goes to the log).
extern const char16_t* const kBackupDiskFullText;

class CAccountSetBackup {
public:
    // Whether the reason of a failed backup or restore is a full disk.
    static bool IsDiskFull(const CString& strError);
    // The reason of a failed system call with that errno.
    static CString SystemError(int error);

    // Writes the whole database of the connection into the file at path, replacing what the
    // file held, as one consistent snapshot. False with the reason.
    static bool CopyToFile(CppSQLite3DB& source, const CString& path, CString& strError);

    // "PRAGMA integrity_check" of the file, opened read-only on its own connection; true
    // when SQLite answers "ok". A missing file or one that is no database fails.
    static bool CheckIntegrity(const CString& path, CString& strError);

    // The checks of a file to restore (CRestoreSource::Open, with no live set) for a file
    // taken in by other means: opened read-only, never changed, and closed again. Its
    // version into strVersion; false with the reason for the user.
    static bool CheckRestorableFile(const CString& path, CString& strVersion, CString& strError);

    // Called between the steps of a restore; returning false ends the restore there, as a
    // failure would.
    using StepCheck = std::function<bool()>;

    // Pages copied by each step of a restore.
    static constexpr int kRestoreStepPages = 1024;
};

// A file to restore, opened and checked before anything is copied, and kept open on its own
// read-only connection until the restore is done: whatever happens to its name meanwhile,
// the restore reads what was checked.
class CRestoreSource {
public:
    CRestoreSource();
    ~CRestoreSource();
    CRestoreSource(const CRestoreSource&) = delete;
    CRestoreSource& operator=(const CRestoreSource&) = delete;

    // Refuses at once anything but a regular file (a FIFO, a device or a folder is never
    // opened for reading) and the live account set of the connection, under any name; then
    // opens it read-only, never to change it, and accepts only a whole account set: every
    // table and column of the schema (more of either are a later version's), no trigger, a
    // row in SystemInfo, clean integrity and foreign-key checks. Its version (SystemInfo.
    // Version of the first row) into strVersion. False with the reason for the user.
    bool Open(const CString& path, CppSQLite3DB& live, CString& strVersion, CString& strError);
    bool IsOpen() const;
    void Close();

    // Replaces the content of the connection's database with the checked file through the
    // backup API. The copy is one write transaction of the target: when it fails or is
    // ended half-way, the target is rolled back and holds what it held before.
    bool RestoreInto(
        CppSQLite3DB& target, CString& strError,
        const CAccountSetBackup::StepCheck& betweenSteps = CAccountSetBackup::StepCheck()) const;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
