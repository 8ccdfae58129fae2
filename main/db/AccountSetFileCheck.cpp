#include "AccountSetFileCheck.h"

#include "CppSQLite3.h"
#include "LogLine.h"

bool CheckAccountSetFile(const CString& path, CString& version) {
    CppSQLite3DB db;
    try {
        db.open(path);
        WriteLogLine(u"打开数据库正常! database = " + path);
        if (!db.tableExists(u"SystemInfo")) {
            db.close();
            return false;
        }
        WriteLogLine(u"检测数据库版本信息 ");
        if (db.execScalar(u"SELECT COUNT(*) FROM SystemInfo;") <= 0) {
            db.close();
            return false;
        }
        WriteLogLine(u"正获取当前版本信息 ");
        CppSQLite3Query query = db.execQuery(u" SELECT Version FROM SystemInfo LIMIT 1;");
        version = query.eof() ? CString() : CString(query.getStringField(0));
        query.finalize();
        WriteLogLine(u"获取当前版本信息为： " + version);
        db.close();
        WriteLogLine(u"关闭 " + path);
        return true;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"检查快盘数据失败: %s", e.errorMessage());
        try {
            db.close();
        } catch (const CppSQLite3Exception&) {
        }
        return false;
    }
}
