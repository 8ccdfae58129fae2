#include "BackupFiles.h"

#include "ProgramFolder.h"

#include <algorithm>

BOOL FolderExists(const CString& folder) {
    return !folder.IsEmpty() && PathIsDirectory(folder) ? TRUE : FALSE;
}

BOOL IsBackupFileName(const CString& name) {
    return name.Find(u".bak") >= 0 || name.Find(u".db") >= 0 || name.Find(u".lmr") >= 0 ? TRUE
                                                                                        : FALSE;
}

CString MakeBackupFilePath(const CString& folder, const CTime& time) {
    CString path;
    // A folder ending in its separator (the root) gives two in a row; the path is used as
    // it is, as it always was.
    path.Format(u"%s/data_%04d%02d%02d%02d%02d%02d.bak", folder, time.GetYear(), time.GetMonth(),
                time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond());
    return path;
}

int LastSeparator(const CString& path) {
    return std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
}

CString ReduceDoubledSeparators(CString path) {
    path.Replace(u"\\\\", u"\\");
    path.Replace(u"//", u"/");
    return path;
}
