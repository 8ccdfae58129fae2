#pragma once

// One app of the app catalogue (table Func): a tile of the app centre, a shortcut of the
// home panel, an entry of the downloaded app-store catalogue. Whoever creates an item owns
// it; the lists that hold items delete them when they are emptied.

#include "CString.h"

#include <QImage>

class CppSQLite3Query;

class CAppItem {
public:
    CAppItem() = default;
    virtual ~CAppItem() = default;

    // Every column of the current row into the field of the same name; unknown columns
    // are skipped.
    void ReadFuncRecord(const CppSQLite3Query& query);

    int m_nIndex = -1; // position in the list that shows it; set by that list
    CString m_strLmrStoreUrl;
    CString m_strOrderUrl;
    CString m_strStoreUrl;

    int ID = 0;
    CString FuncType;
    CString FuncName;
    CString Desc;
    CString SmallIcon;
    CString BigIcon;
    CString FuncCode;
    CString ResCode;
    int IsNormal = 1;
    int IsNetStore = 0;
    int IsApply = 0;
    int IsUse = 0;
    CString OrderNo;
    float Price = 0;
    CString ReleaseDate;
    CString StartDate;
    CString ExpireDate;
    CString LimitVersion = u"2.0.0.0";
    float Rating = 5.0F;
    CString Version = u"2.0.0.0";
    int FuncStyle = 1;
    CString FuncURL;
    int Width = 1;
    int Height = 1;
    int IsRecommend = 0;
    int TotalUsers = 0;
    int TotalComments = 0;
    CString Remark;
    QImage m_imgIcon;
    // Decimal text; empty while no row or catalogue entry has given one.
    CString FuncId;
};
