// CCustomerBLL: finders of the partner pages, pickers and the bill form, and partner codes.

#include "CustomerBLL.h"

#include "ReportSupport.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

#include <vector>

namespace {

// Runs a finder: an empty query with "1:SQL执行失败!\r\n2:<message>\r\n3:sql=<statement>"
// (logged) on a database error.
CppSQLite3Query RunFinder(CppSQLite3DB& db, const CBoundSql& sql, CString& strError) {
    // strError is written only on failure, so callers that use it to detect an error must pass it
    // in empty.
    try {
        return sql.Query(db);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"1:%s\r\n2:%s\r\n3:sql=%s", CString(u"SQL执行失败!"), e.errorMessage(),
                        sql.Sql());
        WriteLogLine(strError);
        // This null query is the failure mark that IsExisted, ReadLastCode and InsertPrintData
        // test with isNull; a search without matches gives a query at eof instead.
        return CppSQLite3Query();
    }
}

// The pickers' failure text names the message only.
CppSQLite3Query RunPicker(CppSQLite3DB& db, const CBoundSql& sql, CString& strError) {
    try {
        return sql.Query(db);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"执行查询往来单位资资料时SQL报错,sql:%s", e.errorMessage());
        WriteLogLine(strError);
        return CppSQLite3Query();
    }
}

// Columns searched by QueryCompanyList and both pickers. As a namespace-scope list, its backing
// array lives as long as the program.
const std::initializer_list<const char16_t*> kCodeNameSearch = {u"CompanyCode", u"CompanyName",
                                                                u"SearchCode"};

} // namespace

// Compares with customers and suppliers only. iExceptID is the row being edited, so a partner may
// keep its own name. A failed query also gives false, with strError set.
bool CCustomerBLL::IsExisted(CppSQLite3DB& db, CString strName, int iExceptID, CString& strError) {
    CBoundSql sql(u"select count(*) from Companies where CompanyName=? and CompanyType in (1,2) "
                  u"and CompanyID<>?");
    sql.Bind(strName).Bind(iExceptID);
    CppSQLite3Query query = RunFinder(db, sql, strError);
    return !query.isNull() && !query.eof() && query.getIntField(0, 0) > 0;
}

// Unlike the overload above, this one counts rows of every type, plain contacts included, and lets
// a database error reach the caller.
bool CCustomerBLL::IsExisted(CppSQLite3DB& db, CString strName) {
    return db.execScalar(u"select count(*) from Companies where CompanyName=?", strName) > 0;
}

// GetNewCode receives an empty last code both when the type has no partner yet and when the read
// failed; strError tells the two apart.
CString CCustomerBLL::GetNewCustomerCode(CppSQLite3DB& db, int iCompanyType, CString& strError) {
    CString strLast;
    ReadLastCode(db, iCompanyType, strLast, strError);
    return CSysBLL().GetNewCode(strLast);
}

// The last code is that of the highest CompanyID, not the highest code: with K009 on ID 4 and K002
// on ID 5 it is K002. No row at all still returns true, with strLast empty.
bool CCustomerBLL::ReadLastCode(CppSQLite3DB& db, int iCompanyType, CString& strLast,
                                CString& strError) {
    CBoundSql sql(
        u"select CompanyCode from Companies where CompanyType=? order by CompanyID desc limit 1");
    sql.Bind(iCompanyType);
    strLast.Empty();
    CppSQLite3Query query = RunFinder(db, sql, strError);
    if (query.isNull()) {
        // Replaces the detailed text from RunFinder, which has already been logged.
        strError = u"获取编码失败!";
        return false;
    }
    if (!query.eof()) {
        strLast = query.getStringField(0);
    }
    return true;
}

// A type of 0 means every type, plain contacts included.
CppSQLite3Query CCustomerBLL::QueryCompanyList(CppSQLite3DB& db, CString strKey,
                                               int iIncludeDisabled, int iCompanyType,
                                               CString& strError) {
    // Changes the string in place; as the parameter is passed by value, the caller's keyword stays
    // as it was. The other finders do the same.
    CSysBLL::GetSafeString(strKey);
    CBoundSql sql(u"select * from Companies where IsSystem=0");
    // Text and value are added together, so the values stay in the order of their marks whichever
    // conditions apply.
    if (iCompanyType != 0) {
        sql.Add(u" and CompanyType=?").Bind(iCompanyType);
    }
    if (iIncludeDisabled == 0) {
        sql.Add(u" and IsDisable=0");
    }
    sql.Contains(strKey, kCodeNameSearch).Add(u" order by CompanyName desc");
    return RunFinder(db, sql, strError);
}

// No filter besides the ID, so system and disabled rows are found too.
CppSQLite3Query CCustomerBLL::QueryCompanyByID(CppSQLite3DB& db, int iCompanyID,
                                               CString& strError) {
    CBoundSql sql(u"select * from Companies where CompanyID=?");
    sql.Bind(iCompanyID);
    return RunFinder(db, sql, strError);
}

// Exact match among customers and suppliers, with system and disabled rows included.
CppSQLite3Query CCustomerBLL::QueryCompanyByName(CppSQLite3DB& db, CString strName,
                                                 CString& strError) {
    CSysBLL::GetSafeString(strName);
    CBoundSql sql(u"select * from Companies where CompanyType in (1,2) and CompanyName=?");
    sql.Bind(strName);
    return RunFinder(db, sql, strError);
}

// Name and phone are partial matches within one type; the highest CompanyID comes first.
CppSQLite3Query CCustomerBLL::QueryCompanyByNameTel(CppSQLite3DB& db, int iCompanyType,
                                                    CString strName, CString strTel,
                                                    bool bIncludeDisabled, CString& strError) {
    CSysBLL::GetSafeString(strName);
    CSysBLL::GetSafeString(strTel);
    CBoundSql sql(u"select * from Companies where IsSystem=0 and CompanyType=?");
    sql.Bind(iCompanyType);
    if (!bIncludeDisabled) {
        sql.Add(u" and IsDisable=0");
    }
    sql.Contains(strName, {u"CompanyName"}).Contains(strTel, {u"Tel"});
    sql.Add(u" order by CompanyID desc");
    return RunFinder(db, sql, strError);
}

CppSQLite3Query CCustomerBLL::QueryByKeyword(CppSQLite3DB& db, int iCompanyType, CString strKey,
                                             bool bIncludeNoDebt, CString& strError) {
    return QueryKeywordColumns(db, u"*", iCompanyType, strKey, bIncludeNoDebt, strError);
}

// Same rows as QueryByKeyword, but with only the named columns; a caller that reads another field
// must use the full query.
CppSQLite3Query CCustomerBLL::QueryListByKeyword(CppSQLite3DB& db, int iCompanyType, CString strKey,
                                                 bool bIncludeNoDebt, CString& strError) {
    return QueryKeywordColumns(db,
                               u"CompanyID, CompanyCode, CompanyName, Contact, Tel, Fax, "
                               u"IsDisable, CurAmount",
                               iCompanyType, strKey, bIncludeNoDebt, strError);
}

// The column list goes into the statement as text because columns cannot be bound. Pass only fixed
// literals, as both callers do, never input.
CppSQLite3Query CCustomerBLL::QueryKeywordColumns(CppSQLite3DB& db, const char16_t* columns,
                                                  int iCompanyType, CString strKey,
                                                  bool bIncludeNoDebt, CString& strError) {
    CSysBLL::GetSafeString(strKey);
    CBoundSql sql(u"select ");
    sql.Add(columns).Add(u" from Companies where CompanyType=? and IsSystem=0 and IsDisable=0");
    sql.Bind(iCompanyType);
    // Drops balances of exactly 0; negative ones stay, so -20 is listed. Since only types 1 and 2
    // pass here, a list of type 3 comes back empty.
    if (!bIncludeNoDebt) {
        sql.Add(u" and CurAmount<>0 and CompanyType in (1,2)");
    }
    // "%%" matches every name (never null): an empty keyword needs no test.
    if (!strKey.IsEmpty()) {
        sql.Contains(strKey, {u"CompanyName", u"Tel", u"Contact", u"SearchCode"});
    }
    sql.Add(u" order by SearchCode");
    return RunFinder(db, sql, strError);
}

CppSQLite3Query CCustomerBLL::QueryCompForSelect(CppSQLite3DB& db, CString strKey,
                                                 bool bIncludeSystem, int iCompanyType,
                                                 CString& strError) {
    strKey.Trim();
    CSysBLL::GetSafeString(strKey);
    // 0 means no type filter. Values outside 0 to 2 are refused with a logged text before any
    // statement runs.
    if (iCompanyType < 0 || iCompanyType > 2) {
        strError.Format(u"执行查询往来单位资资料时SQL报错,sql:%s", CString(u"CompanyType"));
        WriteLogLine(strError);
        return CppSQLite3Query();
    }
    CBoundSql sql(u"select SearchCode, CompanyName from Companies where IsDisable=0");
    if (iCompanyType != 0) {
        sql.Add(u" and CompanyType=?").Bind(iCompanyType);
    }
    // Without this condition system rows are included, and the sort below puts them on top.
    if (!bIncludeSystem) {
        sql.Add(u" and IsSystem<1");
    }
    sql.Contains(strKey, kCodeNameSearch).Add(u" order by IsSystem desc, SearchCode");
    return RunPicker(db, sql, strError);
}

// Offers both partner kinds in one list, with the kind that suits the bill on top. System rows can
// come only from that first kind.
CppSQLite3Query CCustomerBLL::QueryCompForBillSelect(CppSQLite3DB& db, CString strKey,
                                                     bool bIncludeSystem, int iKind,
                                                     CString& strError) {
    strKey.Trim();
    CSysBLL::GetSafeString(strKey);
    // Only 2 puts suppliers first; every other value, 0 included, puts customers first.
    const int iFirst = iKind == 2 ? 2 : 1;
    const int iSecond = iFirst == 1 ? 2 : 1;
    CBoundSql sql(u"select SearchCode, CompanyName, IsSystem, CompanyType from Companies where "
                  u"CompanyType=? and IsDisable=0");
    sql.Bind(iFirst);
    if (!bIncludeSystem) {
        sql.Add(u" and IsSystem<1");
    }
    sql.Contains(strKey, kCodeNameSearch);
    // Plain union also removes duplicates, so two partners of one kind with the same name, search
    // code and system flag show up once. The keyword condition is added again after this half
    // because each select needs its own, bound after its type.
    sql.Add(u" union select SearchCode, CompanyName, IsSystem, CompanyType from Companies "
            u"where CompanyType=? and IsSystem=0 and IsDisable=0")
        .Bind(iSecond);
    sql.Contains(strKey, kCodeNameSearch);
    // The sort direction brings the first kind to the top: ascending for type 1, descending for
    // type 2. System rows still come before both.
    sql.Add(iFirst == 1 ? u" order by IsSystem desc, CompanyType asc, SearchCode"
                        : u" order by IsSystem desc, CompanyType desc, SearchCode");
    return RunPicker(db, sql, strError);
}

// Returns 0 when no customer or supplier has the name. If several do, the last row read wins. A
// database error is not caught here.
int CCustomerBLL::GetCompanyIDByName(CppSQLite3DB& db, CString strName) {
    CSysBLL::GetSafeString(strName);
    int iCompanyID = 0;
    for (CppSQLite3Query query = db.execQuery(u"select CompanyID from Companies where "
                                              u"CompanyType in (1,2) and CompanyName=?",
                                              strName);
         !query.eof(); query.nextRow()) {
        iCompanyID = query.getIntField(0, 0);
    }
    return iCompanyID;
}

// Rows with IDs 1 to 3 do not count. Neither does a row with a null IsDisable or IsDelete, because
// null<>1 is not true in SQL.
bool CCustomerBLL::HaveCustData(CppSQLite3DB& db) {
    return db.execScalar(u"select count(*) from Companies where CompanyType=1 and CompanyID>3 "
                         u"and IsDisable<>1 and IsDelete<>1") > 0;
}

// The same test as HaveCustData, for suppliers; a change to the rules belongs in both.
bool CCustomerBLL::HaveSuppData(CppSQLite3DB& db) {
    return db.execScalar(u"select count(*) from Companies where CompanyType=2 and CompanyID>3 "
                         u"and IsDisable<>1 and IsDelete<>1") > 0;
}
