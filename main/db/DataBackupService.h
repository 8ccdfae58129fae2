#pragma once

// Backup and restore of the open account set, shared by the local backup page and the cloud
// backup. The connections stay open throughout: a backup is written with SQLite's online
// backup API into a temporary file beside the target, checked, and only then given the
// target's name; a restore opens and checks the file first, writes a safety copy of the
// current data under a temporary name, copies the file into the open connection in one
// transaction, and only then makes the safety copy data_restore.bak. No Qt.

#include "AccountSetBackup.h"
#include "CString.h"
#include "CppSQLite3.h"

class CDataBackupService {
public:
    // The safety copy of every restore, in the program folder.
    static constexpr const char16_t* kSafetyCopyName = u"data_restore.bak";

    // Both connections are the caller's and open; appDir is the program folder with its
    // trailing separator (empty: GetProgramFolder()).
    CDataBackupService(CppSQLite3DB& db, CppSQLite3DB& dbWeb, const CString& appDir = CString());

    // A copy of the account set at targetPath (a path as the user gives it), replacing a
    // file of that name only once the copy is complete and passed the integrity check. On a
    // failure no file is left behind and an earlier file of that name is as it was.
    bool BackupTo(const CString& targetPath, CString& strError);

    // Opens the file and checks that it is a whole account set (see CRestoreSource); its
    // version into strVersion. The file stays open for RestoreChecked. Nothing is changed.
    bool CheckRestoreFile(const CString& path, CString& strVersion, CString& strError);
    // Lets go of the file CheckRestoreFile opened.
    void CloseRestoreFile() { m_source.Close(); }

    // Restores the file CheckRestoreFile opened: a safety copy of the current data under a
    // temporary name, the copy into the open account set, then the safety copy becomes
    // data_restore.bak. A failure leaves the account set and data_restore.bak as they were
    // and no temporary file behind.
    bool RestoreChecked(CString& strError);
    CString SafetyCopyPath() const;

    // After a restore: when the file's version is lower than the program's, runs the update
    // scripts from the restored account set's version. True when nothing needed running.
    bool UpgradeRestored(const CString& strFileVersion, CString& strError);

    // The program's version, "%d.%d.%d.%d".
    static CString ProgramVersion();

    // For tests: called between the steps of the restore copy (see CAccountSetBackup).
    void SetRestoreStepCheck(CAccountSetBackup::StepCheck check) { m_stepCheck = std::move(check); }

private:
    // A checked copy at a temporary name beside target; its path, or "" on a failure.
    std::string WriteCheckedCopy(const std::string& target, CString& strError);

    CppSQLite3DB& m_db;    // data.lmr; not owned.
    CppSQLite3DB& m_dbWeb; // web.info; not owned.
    CString m_strAppDir;
    CAccountSetBackup::StepCheck m_stepCheck;
    CRestoreSource m_source;
};
