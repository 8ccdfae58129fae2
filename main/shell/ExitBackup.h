#pragma once

// The daily exit backup of the account set: one verified copy per calendar day in the
// folder LMRBackupData of the backup root (the user's home folder stands in for the
// drive root), its name recorded under HKEY_CURRENT_USER\Software\LumaroMainData "path",
// and the clean-up of that folder. No Qt.

#include "CString.h"
#include "CTime.h"

#include <ctime>

class CExitBackup {
public:
    enum class Result { Written, KeptExisting, Failed };

    // The user's home folder with a trailing "/".
    static CString BackupRoot();
    // "<root>LMRBackupData/".
    static CString BackupFolder(const CString& root);
    // "%sdata_%04d%02d%02d.bak" of the folder and the local date.
    static CString BackupFileName(const CString& folder, const CTime& day);

    // Copies the account set at dataPath into the day's file of the folder through the
    // backup service (temporary file, integrity check, then the rename); the registry
    // value follows only a verified copy. keepExisting leaves a file of that day as it is.
    // Failures are logged; the earlier file stays.
    static Result TakeBackup(const CString& dataPath, const CString& folder, const CTime& now,
                             bool keepExisting, CString& file, CString& error);

    // The backup, then the clean-up of the folder, which follows only a verified copy (or
    // one of the day already there): an earlier good copy is worth more than a clean folder.
    static Result TakeAndPrune(const CString& dataPath, const CString& folder, const CTime& now,
                               bool keepExisting, CString& file, CString& error);

    // Deletes every plain file of the folder whose name holds ".db" and that is more than 7
    // days old at nowUtc (seconds since 1970). Returns how many went; failures are skipped.
    static int DeleteOldFiles(const CString& folder, std::time_t nowUtc);

    // The registry record of the last exit backup.
    static constexpr const char16_t* kRegistryKey = u"Software\\LumaroMainData";
    static constexpr const char16_t* kRegistryValue = u"path";
};
