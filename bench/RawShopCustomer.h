#pragma once

// The rows the first posting for the online shop's customer "淘宝网客户" writes, by plain
// statements: the partner, the numbering row and opening-debt bill of its first posting, and
// the numbering row of the month. The partner's id.

#include "CString.h"
#include "CppSQLite3.h"
#include "ServiceSupport.h"

inline int MakeRawShopCustomer(CppSQLite3DB& db, const CString& now, const CString& date,
                               const CString& yearMonth) {
    db.execDML(u"insert into Companies (CompanyName, CompanyCode, SearchCode, FullName, "
               u"CompanyType, Contact, Tel, Fax, QQ, Email, Address, PostCode, CurAmount, "
               u"InitAmount, IsBoth, UserID, UserName, CreateDate, LastUpdateDate, Remark, "
               u"ContactGroup, Mobile) values ('淘宝网客户', 'PF002', 'TBWKH', '淘宝网客户', 1, "
               u"'', '', '', '', '', '', '', '0', ?, 0, 0, 'Admin', ?, ?, '', '客户', '')",
               AmountText(0), now, now);
    const int partnerID = static_cast<int>(db.lastRowId());
    db.execDML(u"insert into BillCode (BillType, PreCode, YearMonth, LastNO) values ('XSD', "
               u"'XSD', '197001', 0)");
    db.execDML(u"insert into SaleBills (BillCode, BillType, CompanyID, CompanyCode, "
               u"CompanyName, BillAmount, DiscountAmount, OweAmount, GetAmount, IsSystem, "
               u"BillDate, UserID, UserName, CreateDate, LastUpdateDate, Remark) values "
               u"('XSD1970010001', 0, ?, 'PF002', '淘宝网客户', ?, ?, ?, '0.00', 1, '1970-01-01', "
               u"0, 'Admin', ?, ?, '虚拟单据')",
               partnerID, AmountText(0), AmountText(0), AmountText(0), date, date);
    db.execDML(u"insert into BillCode (BillType, PreCode, YearMonth, LastNO) values ('XSD', "
               u"'XSD', ?, 0)",
               yearMonth);
    return partnerID;
}
