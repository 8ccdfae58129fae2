#include "MigrationTexts.h"

#include <sqlite3.h>

namespace lumaro_update {

CString DatabaseErrorText(int code) {
    switch (code & 0xFF) {
    case SQLITE_CORRUPT:
        return u"数据库文件已损坏";
    case SQLITE_NOTADB:
        return u"文件不是有效的数据库";
    case SQLITE_FULL:
        return u"磁盘空间不足";
    case SQLITE_CANTOPEN:
        return u"无法打开数据库文件";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return u"数据库文件不可写入";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return u"数据库文件正被其他程序使用";
    case SQLITE_IOERR:
        return u"读写数据库文件时出错";
    case SQLITE_NOMEM:
        return u"内存不足";
    case SQLITE_CONSTRAINT:
        return u"数据不符合约束条件";
    default:
        return u"数据库操作失败";
    }
}

CString DatabaseErrorText(const CppSQLite3Exception& error) {
    return DatabaseErrorText(error.errorCode());
}

CString ShownReason(const CString& reason) {
    for (const char16_t* open : {u"(", u"（"}) {
        const int at = reason.Find(open);
        if (at > 0) {
            CString shown = reason.Left(at);
            shown.TrimRight();
            return shown;
        }
    }
    return reason;
}

} // namespace lumaro_update
