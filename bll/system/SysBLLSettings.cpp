// CSysBLL: the system record, the settings and the bill numbering of the account set.

#include "ServiceSupport.h"
#include "SysBLL.h"

#include "MessageBox.h"
#include "SuperLog.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Year and month of a bill date: the date without dashes, cut to six characters.
CString BillMonthKey(CString strBillDate) {
    strBillDate.Remove(u'-');
    return strBillDate.GetLength() < 7 ? strBillDate : strBillDate.Left(6);
}

// The column of SystemInfo as the table spells it, or empty when there is none of that
// name; the column then goes into the statement text only in that spelling.
CString SystemInfoColumn(CppSQLite3DB& db, const CString& strColumn) {
    CppSQLite3Query query = db.execQuery(u"select name from pragma_table_info('SystemInfo')");
    for (; !query.eof(); query.nextRow()) {
        const CString strName(query.getStringField(0));
        if (strName.CompareNoCase(strColumn) == 0) {
            return strName;
        }
    }
    return CString();
}

// Sixteen bytes from the system's secure random source.
bool SecureRandomBytes(unsigned char* bytes, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

// A random (version 4) identifier in the layout of the install identifier; empty when the
// random source fails.
CString NewInstallIdentifier() {
    unsigned char bytes[16];
    if (!SecureRandomBytes(bytes, sizeof bytes)) {
        return CString();
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const std::uint32_t data1 = (static_cast<std::uint32_t>(bytes[0]) << 24) |
                                (static_cast<std::uint32_t>(bytes[1]) << 16) |
                                (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
    const unsigned data2 = (static_cast<unsigned>(bytes[4]) << 8) | bytes[5];
    const unsigned data3 = (static_cast<unsigned>(bytes[6]) << 8) | bytes[7];
    CString strGUID;
    strGUID.Format(u"%x-%x-%x-%02x%02x-%02x%02x%02x%02x%02x%02x", data1, data2, data3, bytes[8],
                   bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return strGUID;
}

// An identifier this class made, whatever its suffix: lower-case hexadecimal groups of at
// most 8, 4 and 4 digits, then of exactly 4 and 12, then nothing or "-" and the suffix.
bool IsMadeIdentifier(const CString& strGUID) {
    const std::u16string& text = strGUID.str();
    const int minDigits[] = {1, 1, 1, 4, 12};
    const int maxDigits[] = {8, 4, 4, 4, 12};
    std::size_t pos = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0) {
            if (pos >= text.size() || text[pos] != u'-') {
                return false;
            }
            ++pos;
        }
        int digits = 0;
        while (pos < text.size() && ((text[pos] >= u'0' && text[pos] <= u'9') ||
                                     (text[pos] >= u'a' && text[pos] <= u'f'))) {
            ++pos;
            ++digits;
        }
        if (digits < minDigits[group] || digits > maxDigits[group]) {
            return false;
        }
    }
    return pos == text.size() || text[pos] == u'-';
}

} // namespace

CString CSysBLL::GetSystemInfo(CppSQLite3DB& db, CString strColumn) {
    try {
        CppSQLite3Query query = db.execQuery(u"select * from SystemInfo ");
        if (query.eof()) {
            return CString();
        }
        // An unknown name throws: only the table's own columns are read.
        return CString(query.getStringField(strColumn.GetString()));
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"GetSystemInfo Error:%s", e.errorMessage());
        WriteLogLine(strLog);
        return CString();
    }
}

int CSysBLL::SaveSystemInfo(CppSQLite3DB& db, CString strColumn, CString strValue) {
    GetSafeString(strColumn);
    GetSafeString(strValue);
    if (strColumn.IsEmpty()) {
        return 0;
    }
    try {
        const CString strName = SystemInfoColumn(db, strColumn);
        if (strName.IsEmpty()) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, u"no such column: " + strColumn);
        }
        CppSQLite3Statement statement =
            db.compileStatement(u"update SystemInfo set \"" + strName + u"\"=?");
        statement.bind(1, strValue);
        statement.execDML();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"SaveSystemInfo Error:%s", e.errorMessage());
        WriteLogLine(strLog);
        return -1;
    }
}

CString CSysBLL::GetAppVersion(CppSQLite3DB& db) {
    CppSQLite3Query query = db.execQuery(u"select * from SystemInfo limit 1 ");
    if (query.eof()) {
        return u"1.0.0.1";
    }
    return CString(query.getStringField(u"Version"));
}

int CSysBLL::SaveNewAppVersion(CppSQLite3DB& db, CString strVersion) {
    return db.execDML(u"update SystemInfo set Version=?", strVersion);
}

void CSysBLL::GetUserGUID(CppSQLite3DB& db, CString& strGUID, CString strSuffix) {
    strSuffix = strSuffix.Left(10);
    CString strStored;
    {
        CppSQLite3Query query = db.execQuery(u"SELECT SysGUID  FROM SystemInfo LIMIT 1;");
        if (!query.eof()) {
            strStored = query.getStringField(0);
        }
    }
    // A foreign identifier (not of this edition, not made here) gives way to a new one;
    // one made here stays whatever suffix it got.
    if (strStored.Find(u"_LMR", 1) < 0 && !IsMadeIdentifier(strStored)) {
        if (!strStored.IsEmpty()) {
            db.execDML(u"update SystemInfo set  SysGUID = '' ;");
        }
        strStored.Empty();
    }
    if (strStored.IsEmpty()) {
        strStored = NewInstallIdentifier();
        if (strStored.IsEmpty()) {
            WriteLogLine(u"CSysBLL::GetUserGUID 无法生成安装标识.");
        } else if (!strSuffix.IsEmpty()) {
            strStored += u"-" + strSuffix;
        }
        SetUserGUID(db, strStored);
    }
    strGUID = strStored;
}

void CSysBLL::SetUserGUID(CppSQLite3DB& db, CString& strGUID) {
    CppSQLite3Statement statement = db.compileStatement(u"update SystemInfo set SysGUID=?");
    statement.bind(1, strGUID);
    statement.execDML();
}

void CSysBLL::AddUsedHour(CppSQLite3DB& db, double dHours) {
    try {
        CString strHours;
        strHours.Format(u"%.02lf", dHours);
        db.execDML(u"update SystemInfo set TotalHour=TotalHour+?", strHours);
    } catch (const std::exception&) {
        WriteLogLine(u"CSysBLL::AddUsedHour() 异常.");
    }
}

double CSysBLL::GetUsedHour(CppSQLite3DB& db) {
    try {
        CppSQLite3Query query = db.execQuery(u"SELECT TotalHour FROM SystemInfo");
        if (query.eof()) {
            return 0.0;
        }
        return query.getFloatField(0, 0.0);
    } catch (const std::exception&) {
        WriteLogLine(u"CSysBLL::GetUsedHour() 异常.");
        return 0.0;
    }
}

int CSysBLL::GetStoreInfo(CppSQLite3DB& db, CString& strStoreInfo, CString& strOperMode,
                          CString& strTypeNames) {
    try {
        {
            CppSQLite3Query query = db.execQuery(
                u"select Industry,OperMode,SafeEmail,Contact,StoreAddress from SystemInfo");
            if (query.eof()) {
                return 0;
            }
            strStoreInfo = CString(query.getStringField(u"Industry")) + u"|" +
                           query.getStringField(u"SafeEmail") + u"|" +
                           query.getStringField(u"Contact") + u"|" +
                           query.getStringField(u"StoreAddress");
            strOperMode = query.getStringField(u"OperMode");
        }
        CppSQLite3Query types = db.execQuery(
            u"select a.Industry as Industry,a.OperMode as OperMode,b.TypeName as TypeName from "
            u"SystemInfo as a left join UserSelProdType as b on a.Industry = b.Industry");
        for (; !types.eof(); types.nextRow()) {
            strTypeNames += CString(types.getStringField(u"TypeName")) + u"-";
        }
        strTypeNames.TrimRight(u'-');
        return 1;
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"GetStoreInfo Err:%s", e.errorMessage());
        WriteLogLine(strLog);
        return 0;
    }
}

CppSQLite3Query CSysBLL::GetStoreInfo(CppSQLite3DB& db) {
    try {
        return db.execQuery(u"select * from SystemInfo ");
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"GetStoreInfo(CppSQLite3DB &db) Err:%s", e.errorMessage());
        WriteLogLine(strLog);
        return CppSQLite3Query();
    }
}

int CSysBLL::IsUseDiscountRate(CppSQLite3DB& db) {
    try {
        if (!db.execQuery(u"select * from PurBills where ifnull(DisCountRate,1)<1;").eof()) {
            return 1;
        }
        return db.execQuery(u"select * from SaleBills where ifnull(DisCountRate,1)<1;").eof() ? 0
                                                                                              : 1;
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"IsUseDiscountRate Err:%s", e.errorMessage());
        WriteLogLine(strLog);
        return 0;
    }
}

CString CSysBLL::GetSysSetting(CppSQLite3DB& db, CString strKey) {
    return GetSysSettingForCString(db, strKey, u"2");
}

int CSysBLL::GetSysSettingForint(CppSQLite3DB& db, CString strKey, int iDefault) {
    CppSQLite3Query query =
        db.execQuery(u"select SettingVal from SysSetting where SettingType=?", strKey);
    if (query.eof()) {
        return iDefault;
    }
    return query.getIntField(0, iDefault);
}

CString CSysBLL::GetSysSettingForCString(CppSQLite3DB& db, CString strKey, CString strDefault) {
    CppSQLite3Query query =
        db.execQuery(u"select SettingVal from SysSetting where SettingType=?", strKey);
    if (query.eof()) {
        return strDefault;
    }
    return CString(query.getStringField(0, u""));
}

int CSysBLL::UpdateSysSetting(CppSQLite3DB& db, CString strKey, CString strValue) {
    CppSQLite3Statement count =
        db.compileStatement(u"select count(*) from SysSetting where SettingType=?");
    count.bind(1, strKey);
    if (count.execScalar() == 0) {
        return db.execDML(u"insert into SysSetting (SettingType, SettingVal) values (?, ?)", strKey,
                          strValue);
    }
    return db.execDML(u"update SysSetting set SettingVal=? where SettingType=?", strValue, strKey);
}

bool CSysBLL::HasSysSetting(CppSQLite3DB& db, CString strKey) {
    CppSQLite3Query query =
        db.execQuery(u"SELECT SettingVal FROM  SysSetting  WHERE SettingType = ?", strKey);
    return !query.eof();
}

int CSysBLL::GetFunState(CppSQLite3DB& db, CString strKey) {
    {
        CppSQLite3Query query =
            db.execQuery(u"select SettingVal from SysSetting where SettingType=?", strKey);
        if (!query.eof()) {
            return query.getIntField(0, 0);
        }
    }
    db.execDML(u"insert into SysSetting (SettingType, SettingVal) values (?, '0')", strKey);
    return 0;
}

int CSysBLL::SetFunState(CppSQLite3DB& db, CString strKey, int iState) {
    GetFunState(db, strKey);
    CString strState;
    strState.Format(u"%d", iState);
    db.execDML(u"update SysSetting set SettingVal=? where SettingType=?", strState, strKey);
    return 1;
}

int CSysBLL::GetSysSetting_SaleBillType(CppSQLite3DB& db) {
    const int iStored = GetSysSettingForint(db, u"BillType", -1);
    if (iStored != -1) {
        return iStored;
    }
    const int iKind1 = db.execScalar(u"SELECT COUNT(*) AS S  FROM SaleBills WHERE BillType=1;");
    const int iKind2 = db.execScalar(u"SELECT COUNT(*) AS S  FROM SaleBills WHERE BillType=2;");
    const int iKind = iKind2 > iKind1 ? 2 : 1;
    UpdateSysSetting(db, u"BillType", iKind == 2 ? u"2" : u"1");
    return iKind;
}

CString CSysBLL::GetBillCode(CppSQLite3DB& db, CString strBillType, CString strBillDate) {
    const CString strMonth = BillMonthKey(strBillDate);
    try {
        CString strPreCode;
        int iNumber = 1;
        bool bFound = false;
        {
            CppSQLite3Query query = db.execQuery(
                u"select PreCode, LastNO from BillCode where BillType=? and YearMonth=? order by "
                u"LastNO desc limit 1",
                strBillType, strMonth);
            if (!query.eof()) {
                bFound = true;
                strPreCode = query.getStringField(0);
                iNumber = query.getIntField(1, 0) + 1;
            }
        }
        if (!bFound) {
            {
                CppSQLite3Query query = db.execQuery(
                    u"select PreCode from BillCode where BillType=? limit 1", strBillType);
                if (!query.eof()) {
                    strPreCode = query.getStringField(0);
                }
            }
            db.execDML(
                u"insert into BillCode (BillType, PreCode, YearMonth, LastNO) values (?, ?, ?, 0)",
                strBillType, strPreCode, strMonth);
        }
        CString strCode;
        strCode.Format(u"%s%s%04d", strPreCode, strMonth, iNumber);
        return strCode;
    } catch (const CppSQLite3Exception& e) {
        // No code rather than one that may already be in use.
        AfxMessageBox(e.errorMessage(), MB_OK);
        return CString();
    }
}

int CSysBLL::UpDateBillCode(CppSQLite3DB& db, CString strBillType, CString strBillDate) {
    // A NULL LastNO counts as 0, as GetBillCode reads it.
    return db.execDML(
        u"update BillCode set LastNO=ifnull(LastNO,0)+1 where BillType=? and YearMonth=?",
        strBillType, BillMonthKey(strBillDate));
}

int CSysBLL::ExecDML(CppSQLite3DB& db, CString strSql, CString& strError) {
    strError.Empty();
    try {
        db.execDML(strSql);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"执行SQL时出错,sql:\r\n%s\r\nerr:\r\b%s", strSql, e.errorMessage());
        return 0;
    }
}
