#pragma once

// The SQLite side of backup and restore: a copy of an open account set made with SQLite's
// online backup API (the connection stays open and others may go on writing), the
// integrity check of a file, the test that a file is a restorable account set, and the
// restore of such a file into an open connection, all or nothing.

#include "CString.h"
#include "CppSQLite3.h"

#include <functional>

class CAccountSetBackup {
public:
    // Writes the whole database of the connection into the file at path, replacing what the
    // file held, as one consistent snapshot. False with the reason.
    static bool CopyToFile(CppSQLite3DB& source, const CString& path, CString& strError);

    // "PRAGMA integrity_check" of the file, opened read-only on its own connection; true
    // when SQLite answers "ok". A missing file or one that is no database fails.
    static bool CheckIntegrity(const CString& path, CString& strError);

    // A restorable file: an SQLite database whose table SystemInfo has a row, that passes
    // the integrity check. Its version (SystemInfo.Version of the first row) into
    // strVersion. False with the reason; the file is opened read-only and never changed.
    static bool ValidateRestoreFile(const CString& path, CString& strVersion, CString& strError);

    // Called between the steps of a restore; returning false ends the restore there, as a
    // failure would.
    using StepCheck = std::function<bool()>;

    // Replaces the content of the connection's database with the file through the backup
    // API. The copy is one write transaction of the target: when it fails or is ended
    // half-way, the target is rolled back and holds what it held before.
    static bool RestoreFromFile(CppSQLite3DB& target, const CString& path, CString& strError,
                                const StepCheck& betweenSteps = StepCheck());

    // Pages copied by each step of a restore.
    static constexpr int kRestoreStepPages = 1024;
};
