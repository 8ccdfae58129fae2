#include "SysBLL.h"

#include "Profile.h"
#include "ServiceSupport.h"

namespace {

const char16_t* const kCurrentIndustry = u"(select Industry from SystemInfo limit 1)";

CString Today(const CSysBLL& sys) {
    return sys.CTime2CString(CTime::GetCurrentTime());
}

} // namespace

bool CSysBLL::IsSelectIndustry(CppSQLite3DB& db) {
    const CString industry = db.execScalarStr(u"select Industry from SystemInfo limit 1");
    if (industry.IsEmpty()) {
        return false;
    }
    return db.execScalar(u"select count(*) from SystemProdType where TypeName=?", industry) > 0;
}

int CSysBLL::SaveIndustryInfo(CppSQLite3DB& db, CString strIndustry, CString /*strUnused*/,
                              CString strOperMode, CString strCompanyName, CString strDownFlag,
                              CString strAddress, CString strContact) {
    if (db.execScalar(u"select count(*) from SystemInfo") == 0) {
        const CString today = Today(*this);
        return db.execDML(u"insert into SystemInfo (Industry, CompanyName, OperMode, Version, "
                          u"Field1, StoreAddress, Contact, CreateDate, LastUpdateDate) values "
                          u"(?, ?, ?, '1.0.0.1', ?, ?, ?, ?, ?)",
                          strIndustry, strCompanyName, strOperMode, strDownFlag, strAddress,
                          strContact, today, today);
    }
    // The chosen types move with the industry, so they stay chosen.
    db.execDML(CString(u"update UserSelProdType set Industry=? where Industry=") + kCurrentIndustry,
               strIndustry);
    return db.execDML(u"update SystemInfo set Industry=?, CompanyName=?, OperMode=?, Field1=?, "
                      u"StoreAddress=?, Contact=?",
                      strIndustry, strCompanyName, strOperMode, strDownFlag, strAddress,
                      strContact);
}

int CSysBLL::SaveSysProdInfo(CppSQLite3DB& db, CString strIndustry, CString strTypeName) {
    if (db.execScalar(u"select count(*) from UserSelProdType where TypeName=? and Industry=?",
                      strTypeName, strIndustry) > 0) {
        return 0;
    }
    db.execDML(u"insert into UserSelProdType (TypeName, Industry, IsImport, CreateDate, "
               u"LastUpdateDate) values (?, ?, 0, ?, '2000-01-01')",
               strTypeName, strIndustry, Today(*this));
    return 1;
}

int CSysBLL::UpdateSysProdNetPriceDate(CppSQLite3DB& db, CString strIndustry, CString strTypeName,
                                       CString strDate) {
    return db.execDML(
        u"update UserSelProdType set LastUpdateDate=? where TypeName=? and Industry=?", strDate,
        strTypeName, strIndustry);
}

int CSysBLL::UpDateSysProdTypeFlag(CppSQLite3DB& db, CString strTypeName, CString strDate) {
    if (strDate.IsEmpty()) {
        return db.execDML(u"update UserSelProdType set IsImport=1 where TypeName=?", strTypeName);
    }
    return db.execDML(u"update UserSelProdType set LastUpdateDate=? where TypeName=?", strDate,
                      strTypeName);
}

void CSysBLL::GetIndustryInfo(CppSQLite3DB& db, CStringArray& arrTypes) {
    arrTypes.RemoveAll();
    for (CppSQLite3Query query =
             db.execQuery(CString(u"select TypeName from UserSelProdType where IsImport=0 and "
                                  u"Industry=") +
                          kCurrentIndustry + u" order by ID");
         !query.eof(); query.nextRow()) {
        arrTypes.Add(query.getStringField(0));
    }
}

CppSQLite3Query CSysBLL::GetSysProdTypeInfo(CppSQLite3DB& db) {
    return db.execQuery(CString(u"select * from UserSelProdType where Industry=") +
                        kCurrentIndustry + u" order by ID");
}

int CSysBLL::GetUserSelProdTypeInfo(CppSQLite3DB& db, CStringArray& arrTypes) {
    arrTypes.RemoveAll();
    for (CppSQLite3Query query = db.execQuery(
             CString(u"select u.Industry, u.TypeName, s.SearchCode, u.LastUpdateDate from "
                     u"UserSelProdType u join SystemProdType s on s.TypeName=u.TypeName where "
                     u"u.Industry=") +
             kCurrentIndustry + u" group by u.ID order by u.ID");
         !query.eof(); query.nextRow()) {
        CString entry;
        entry.Format(u"%s;%s;%s;%s", CString(query.getStringField(0)),
                     CString(query.getStringField(1)), CString(query.getStringField(2)),
                     CString(query.getStringField(3)));
        arrTypes.Add(entry);
    }
    return arrTypes.GetSize();
}

CppSQLite3Query CSysBLL::GetSysIndustry(CppSQLite3DB& db) {
    return db.execQuery(u"select * from SystemInfo");
}

CString CSysBLL::GetSearchCodeByName(CppSQLite3DB& db, CString strTypeName) {
    CppSQLite3Query query = db.execQuery(
        u"select SearchCode from SystemProdType where TypeName=? limit 1", strTypeName);
    return query.eof() ? strTypeName : CString(query.getStringField(0));
}

CString CSysBLL::GetIndustryURL(CppSQLite3DB& db, CString strTypeName) {
    CString folder;
    GetCurrentDirectoryW(folder);
    const CString host =
        GetPrivateProfileString(u"WEBSERVICE", u"IndustryLibraryHost", u"", folder + u"AWMain.ini");
    if (host.IsEmpty()) {
        WriteLogLine(u"GetIndustryURL: AWMain.ini [WEBSERVICE] IndustryLibraryHost is not set");
        return CString();
    }
    return u"http://" + host + u"/qtv/" + GetSearchCodeByName(db, strTypeName) + u".rar";
}

int CSysBLL::GetIsIncludeNetProd(CppSQLite3DB& db) {
    CppSQLite3Query query = db.execQuery(u"select IsIncludeNet from SystemInfo limit 1");
    return query.eof() ? 0 : query.getIntField(0, 0);
}

int CSysBLL::UpdateIsIncludeNetProd(CppSQLite3DB& db, int iFlag) {
    return db.execDML(u"update SystemInfo set IsIncludeNet=?", iFlag);
}

int CSysBLL::UpdateSysDownLaodFlag(CppSQLite3DB& db, CString strFlag) {
    return db.execDML(u"update SystemInfo set Field1=?", strFlag);
}

int CSysBLL::DeleteImportData(CppSQLite3DB& db, CString strIndustry) {
    CStringArray types;
    for (CppSQLite3Query query = db.execQuery(u"select TypeName from UserSelProdType where "
                                              u"Industry=? and IsImport=0 order by ID",
                                              strIndustry);
         !query.eof(); query.nextRow()) {
        types.Add(query.getStringField(0));
    }
    int deleted = 0;
    for (int i = 0; i < types.GetSize(); ++i) {
        deleted = db.execDML(u"delete from Products where TypeName=? and IsLocal=0", types[i]);
    }
    return deleted;
}

int CSysBLL::DeleteIndustryType(CppSQLite3DB& db) {
    try {
        db.execDML(u"UPDATE SystemInfo SET Industry='';");
        db.execDML(u"DELETE FROM Products WHERE IsLocal=0");
        db.execDML(u"DELETE FROM UserSelProdType;");
        return 1;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"DeleteIndustryType Err:%s", CString(e.errorMessage()));
        return -1;
    }
}
