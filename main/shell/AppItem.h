#pragma once

// One app of table Func: a tile of the home panel and a row of the app centre.

#include "CString.h"

class CppSQLite3Query;

class CAppItem {
public:
    // Every column of the current row into the field of the same name; unknown columns
    // are skipped.
    void ReadFuncRecord(const CppSQLite3Query& query);

    int ID = 0;
    CString FuncId;
    CString FuncType;
    CString FuncName;
    CString Desc;
    CString SmallIcon;
    CString BigIcon;
    CString FuncStyle;
    CString FuncURL;
    CString FuncCode;
    CString ResCode;
    int IsNormal = 0;
    int IsNetStore = 0;
    int IsApply = 0;
    int IsUse = 0;
    CString OrderNo;
    double Price = 0;
    CString ReleaseDate;
    CString StartDate;
    CString ExpireDate;
    CString LimitVersion;
    int Rating = 0;
    CString Version;
    CString Remark;
};
