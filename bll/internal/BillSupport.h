#pragma once

// Shared steps of the sales and purchase bill services: the partner's opening-debt bill and
// the copying of a new partner or product name into the bills.

#include "CString.h"
#include "CppSQLite3.h"

struct OpeningBillKind {
    const char16_t* table;        // SaleBills or PurBills
    const char16_t* codeKind;     // bill-number kind: "XSD" or "JHD"
    const char16_t* partnerError; // text of a failed partner read
    const char16_t* insertError;  // text of a failed insert
    bool logDatabaseError;        // log "执行失败:%s" with the statement
};

// The opening-debt bills of customers and suppliers.
extern const OpeningBillKind kSaleOpeningBill;
extern const OpeningBillKind kPurOpeningBill;

// A partner whose row was just added, as its insert wrote it: the bill takes its name and
// code from here, and the debt is already in its row. The bill number of the kind is read
// once into billCode and then taken from there (nothing else numbers opening-debt bills).
struct OpeningBillPartner {
    CString name;
    CString code;
    CString* billCode; // Not owned.
};

// The partner's opening-debt bill of the kind, then a non-zero amount added to its debt, in
// one savepoint: 1, or -1 with nothing written. With a new partner its stored name, code and
// debt are taken as they are.
int InsertOpeningBill(CppSQLite3DB& db, const OpeningBillKind& kind, const CString& strAmount,
                      int iCompanyID, CString& strError,
                      const OpeningBillPartner* partner = nullptr);
// Sets the three amounts of the partner's opening-debt bills: 1, or -1.
int UpdateOpeningBill(CppSQLite3DB& db, const char16_t* table, CString strAmount, int iCompanyID,
                      CString& strError);

// Runs an update whose parameters are name, code and id, both texts cleaned first when asked:
// the rows changed, or -1 with "<failure>\r\n" and the message joined by "%s\r\n%s", logged
// when asked.
int CopyNameIntoRows(CppSQLite3DB& db, const char16_t* sql, int iID, CString strName,
                     CString strCode, const char16_t* failure, bool clean, bool log,
                     CString& strError);
