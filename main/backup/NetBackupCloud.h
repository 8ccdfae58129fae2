#pragma once

// The cloud side of the cloud backup, without windows: the remote folder, the newest backup
// in it, the time texts of the kit, the status lines and the stored account record. The
// dialog's workers call these with copies of what they need. No Qt.

#include "CString.h"
#include "CTime.h"
#include "XliveKit.h"

#include <cstdint>

namespace net_backup {

// "我的" + product title + "资料".
CString RemoteFolderName();
// "data_%04d%02d%02d%02d%02d%02d.lmr" of the time.
CString RemoteBackupName(const CTime& time);
// The number of the leading digits after the last "_"; 0 when there are none.
std::int64_t BackupNumber(const CString& name);
// Only the file-name part of a remote name, separators and the drive colon as "_", so that
// the file stays in its folder; "" for a name that is nothing but dots.
CString LocalFileName(const CString& remoteName);

// Reads "%d-%d-%d %d:%d:%d" as a local time; false when the text is not six numbers.
bool ParseModifyTime(const CString& text, CTime& time);

// The two status lines after a login: line 2449 and line 2447.
void BackupStatusLines(const CString& lastBackupTime, const CTime& now, CString& lastLine,
                       CString& reminderLine);

// The folder's identifier, created or found; "" on a failure (logged).
CString GetParentID(CXliveKit& kit, const CString& token);

struct LatestBackup {
    CString name; // "" when no backup qualified
    CString id;
    CString time; // the kit's modify-time text
};
// The newest "data_" file of the folder; folderId "" asks GetParentID first.
LatestBackup FindLatestBackup(CXliveKit& kit, const CString& token, CString folderId);

// The cloud account record of SystemInfo.Field5: account\password\state\ \ .
struct AccountRecord {
    CString account;
    CString password; // in clear, only in memory
    CString state;
    bool valid = false;
};
// A record of exactly five parts; the password part is opened when sealed, else taken as it
// is (an older record in clear text).
AccountRecord ParseAccountRecord(const CString& record);
// The record with the password sealed for this user; "" when it cannot be sealed (the
// record is then not written).
CString MakeAccountRecord(const CString& account, const CString& password, const CString& state);

} // namespace net_backup
