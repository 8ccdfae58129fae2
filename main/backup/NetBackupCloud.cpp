/*
 * Names, finds and describes backups in the cloud folder, and packs the stored account into one
 * text record. FindLatestBackup is the main path: it gets the folder from GetParentID, lists it
 * through the kit, ranks the entries by BackupNumber and returns the winner's name, id and time
 * text. That time text can then go to BackupStatusLines, which reads it with ParseModifyTime. The
 * functions keep no state of their own; the kit and token come from the caller, and failures come
 * back as empty or invalid results instead of exceptions raised here.
 */
#include "NetBackupCloud.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "UserSecrets.h"
#include "Util.h"

#include <cstdio>

namespace net_backup {

namespace {

// Exclusive lower bound in FindLatestBackup. Names from RemoteBackupName carry 14 digits and so
// lie far above this 12-digit value.
constexpr std::int64_t kFirstBackupNumber = 201008022359LL;

CString Take(CBstr& text) {
    return CString(text.str().c_str());
}

} // namespace

CString RemoteFolderName() {
    return CString(u"我的") + u"Lumaro" + u"资料";
}

// Zero padding keeps the digits at a fixed width, so a later time gives a larger BackupNumber:
// 2024-03-05 14:07:09 becomes data_20240305140709.lmr.
CString RemoteBackupName(const CTime& time) {
    CString name;
    name.Format(u"data_%04d%02d%02d%02d%02d%02d.lmr", time.GetYear(), time.GetMonth(),
                time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond());
    return name;
}

std::int64_t BackupNumber(const CString& name) {
    const int underscore = name.ReverseFind(u'_');
    std::int64_t number = 0;
    // Without an underscore ReverseFind gives -1, so reading starts at index 0. For
    // "data_20240305140709.lmr" it starts after the underscore and stops at the dot.
    for (int i = underscore + 1; i < name.GetLength(); ++i) {
        const char16_t c = name[i];
        // The bound is tested before multiplying, so the next digit cannot overflow; an overlong
        // number keeps the digits read so far.
        if (c < u'0' || c > u'9' || number > (INT64_MAX - 9) / 10) {
            break;
        }
        number = number * 10 + (c - u'0');
    }
    return number;
}

CString LocalFileName(const CString& remoteName) {
    CString name = remoteName;
    name.Replace(u'/', u'_');
    name.Replace(u'\\', u'_');
    name.Replace(u':', u'_');
    CString dots = name;
    dots.Remove(u'.');
    // "." and ".." would name a folder, so they give "", as does an empty name. "a/../b" has
    // become "a_.._b" by now and passes.
    return dots.IsEmpty() ? CString() : name;
}

bool ParseModifyTime(const CString& text, CTime& time) {
    const std::string bytes = CCommonTool::WideToOem(text);
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (std::sscanf(bytes.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                    &second) != 6 ||
        year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) {
        return false;
    }
    // The -1 leaves it to the runtime to decide whether daylight saving time applied at that
    // moment.
    time = CTime(year, month, day, hour, minute, second, -1);
    return true;
}

void BackupStatusLines(const CString& lastBackupTime, const CTime& now, CString& lastLine,
                       CString& reminderLine) {
    CTime backupTime;
    if (lastBackupTime.IsEmpty() || !ParseModifyTime(lastBackupTime, backupTime)) {
        reminderLine = u"金山快盘为您提供安全的网络数据备份，现在马上备份吧！";
        lastLine = CString(u"您还没有备份过数据到快盘！要勤快点哦！") + lastBackupTime;
        return;
    }
    lastLine = CString(u"您上一次备份的时间是：") + lastBackupTime;
    // Signed arithmetic lets a backup time ahead of the local clock give a negative difference,
    // which ends in the "recent" branch.
    const long long seconds = static_cast<long long>(CCommonTool::TimeToUnixSeconds(now)) -
                              static_cast<long long>(CCommonTool::TimeToUnixSeconds(backupTime));
    // Whole days, rounded down: 2 days 23 hours is 255600 s and gives 2, so the reminder starts at
    // a full 72 hours.
    const int days = static_cast<int>(seconds / 86400);
    if (days >= 3) {
        reminderLine.Format(u"您已经有%d天没有备份数据了！请及时备份数据！", days);
    } else {
        reminderLine = u"最近您已经备份了数据，请保持这种好的习惯！";
    }
}

CString GetParentID(CXliveKit& kit, const CString& token) {
    if (kit.pfnNewFolder == nullptr) {
        WriteLogLine(u"GetParentID(),创建快盘工作目录失败！");
        return CString();
    }
    CBstr tokenText(token.GetString());
    CBstr parent(u"");
    CBstr name(RemoteFolderName().GetString());
    CBstr folderId;
    kit.pfnNewFolder(tokenText.get(), parent.get(), name.get(), folderId.out());
    // The kit's return code is not used; an empty id is what marks failure.
    const CString id = Take(folderId);
    if (id.IsEmpty()) {
        WriteLogLine(u"GetParentID(),创建快盘工作目录失败！");
        return CString();
    }
    WriteLogLine(CString(u"GetParentID(),快盘工作目录成功,ID= ") + id);
    return id;
}

LatestBackup FindLatestBackup(CXliveKit& kit, const CString& token, CString folderId) {
    LatestBackup latest;
    if (folderId.IsEmpty()) {
        folderId = GetParentID(kit, token);
    }
    if (folderId.IsEmpty()) {
        return latest;
    }
    XLIVE_HANDLE list = 0;
    if (kit.pfnEnumFiles != nullptr) {
        CBstr tokenText(token.GetString());
        CBstr folder(folderId.GetString());
        kit.pfnEnumFiles(tokenText.get(), folder.get(), &list);
    }
    if (list == 0 || kit.pfnGetFilesNum == nullptr || kit.pfnGetFileType == nullptr ||
        kit.pfnGetFileName == nullptr) {
        WriteLogLine(u"枚举快盘文件失败!");
        // The list may have been opened although another entry point is absent, so it still has to
        // be released here.
        if (list != 0 && kit.pfnDestoryFiles != nullptr) {
            kit.pfnDestoryFiles(list);
        }
        return latest;
    }
    std::int32_t count = 0;
    kit.pfnGetFilesNum(list, &count);
    std::int64_t best = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        // Reset for each entry, so a call that writes nothing cannot leave the previous entry's
        // type in place.
        std::int32_t type = -1;
        kit.pfnGetFileType(list, i, &type);
        if (type != XLIVE_TYPE_FILE) {
            continue;
        }
        CBstr nameText;
        kit.pfnGetFileName(list, i, nameText.out());
        const CString name = Take(nameText);
        if (name.Find(u"data_") < 0) {
            continue;
        }
        WriteLogLine(name);
        const std::int64_t number = BackupNumber(name);
        // The number in the name decides which backup is newest, not the kit's modify time. On
        // equal numbers the first entry listed stays.
        if (number <= kFirstBackupNumber || number <= best) {
            continue;
        }
        best = number;
        latest.name = name;
        CBstr idText;
        CBstr timeText;
        if (kit.pfnGetFileId != nullptr) {
            kit.pfnGetFileId(list, i, idText.out());
        }
        if (kit.pfnGetModifyTime != nullptr) {
            kit.pfnGetModifyTime(list, i, timeText.out());
        }
        latest.id = Take(idText);
        latest.time = Take(timeText);
    }
    if (kit.pfnDestoryFiles != nullptr) {
        kit.pfnDestoryFiles(list);
    }
    WriteLogLine(CString(u"快盘最近上传的文件为：") + latest.name);
    WriteLogLine(CString(u"快盘最近上传的文件ID为：") + latest.id);
    return latest;
}

AccountRecord ParseAccountRecord(const CString& record) {
    AccountRecord parsed;
    if (record.IsEmpty()) {
        return parsed;
    }
    CStringArray parts;
    // The separator may not occur inside a part: an account containing a backslash would give six
    // parts and an invalid record.
    if (CUtil::SplitString(record, u'\\', parts) != 5) {
        return parsed;
    }
    parsed.account = parts[0];
    CString reason;
    if (!UserSecrets::OpenSecret(parts[1], parsed.password, reason)) {
        parsed.password = parts[1];
    }
    parsed.state = parts[2];
    parsed.valid = true;
    return parsed;
}

CString MakeAccountRecord(const CString& account, const CString& password, const CString& state) {
    CString sealed;
    CString reason;
    if (!UserSecrets::SealSecret(password, sealed, reason)) {
        WriteLogLine(CString(u"保存快盘账号失败: ") + reason);
        return CString();
    }
    CString record;
    // The two blank parts at the end bring the record to the five that ParseAccountRecord demands.
    record.Format(u"%s\\%s\\%s\\ \\ ", account, sealed, state);
    return record;
}

} // namespace net_backup
