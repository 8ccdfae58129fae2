#pragma once

#include "CString.h"
#include "CppSQLite3.h"

// Partner service: customers (CompanyType 1), suppliers (2) and plain contacts (3) of table
// Companies, their running debt (CurAmount) and opening debt (InitAmount, also held by the
// partner's opening-debt bill). Stateless: built on the caller's stack; every member takes
// the caller's open connection to the account set. Values enter the statements as bound
// parameters; the texts the members note as cleaned pass CSysBLL::GetSafeString first.
//
// Members are grouped by subject, one source file per group (CustomerBLL<Group>.cpp).
class CCustomerBLL {
public:
    CCustomerBLL() = default;
    virtual ~CCustomerBLL() = default;

    // ---- Adding, changing, enabling, deleting and debts (CustomerBLL.cpp) ----
    // The writes over several tables run in one savepoint: a failed step leaves nothing.

    // All twelve texts cleaned. A customer or supplier of the name is re-used (updated with
    // these values, its code and type kept, and enabled); else a new row with the next code
    // of the customer series when none is given, and its opening-debt bill for types 1 and
    // 2. The partner's id, or -1.
    int InsertCompany(CppSQLite3DB& db, CString strName, CString strFullName, CString strCode,
                      CString strContact, CString strTel, CString strFax, CString strEmail,
                      CString strQQ, CString strAddress, CString strPostCode, CString strInitAmount,
                      CString strRemark, int iIsBoth, int iCompanyType, CString& strError);
    int InsertCompany(CppSQLite3DB& db, CString strName, int iCompanyType, CString& strError);
    // Cleaned except fax and remark. 1 done; 2 another customer or supplier has the name; -1
    // failure. A change of the opening debt moves CurAmount by the difference; the new name
    // and code reach the bills, the stock ledger, the journal and the customer prices.
    int UpdateCompany(CppSQLite3DB& db, int iCompanyID, CString strName, CString strFullName,
                      CString strCode, CString strContact, CString strTel, CString strFax,
                      CString strEmail, CString strQQ, CString strAddress, CString strPostCode,
                      CString strInitAmount, CString strRemark, int iIsBoth, CString& strError);
    // IsDisable := iDisable. 1, or -1.
    int SetEnableByID(CppSQLite3DB& db, int iCompanyID, int iDisable, CString& strError);
    // CurAmount +/- the amount, stored with two decimals. 1, or -1.
    int AddCurrentAmount(CppSQLite3DB& db, int iCompanyID, double amount, CString& strError);
    int DecCurrentAmount(CppSQLite3DB& db, int iCompanyID, double amount, CString& strError);
    // Refused (-1) while the partner has bills or journal rows; else the partner, its
    // opening-debt bills and its customer prices go: 1.
    int DeleteCompany(CppSQLite3DB& db, int iCompanyID, CString& strError);
    // Greater than 0 when the partner has real bills or journal rows; -1 on a failure.
    int IsHasBills(CppSQLite3DB& db, int iCompanyID, CString& strError);

    // ---- Finders and codes (CustomerBLLQuery.cpp) ----
    // A failed query comes back empty (isNull) with the reason in strError.

    // A customer or supplier other than iExceptID (0: none) has exactly the name.
    bool IsExisted(CppSQLite3DB& db, CString strName, int iExceptID, CString& strError);
    // Any partner of any type has exactly the name. Throws.
    bool IsExisted(CppSQLite3DB& db, CString strName);
    // The code after that of the partner of the type with the highest id.
    CString GetNewCustomerCode(CppSQLite3DB& db, int iCompanyType, CString& strError);
    CppSQLite3Query QueryCompanyList(CppSQLite3DB& db, CString strKey, int iIncludeDisabled,
                                     int iCompanyType, CString& strError);
    CppSQLite3Query QueryCompanyByID(CppSQLite3DB& db, int iCompanyID, CString& strError);
    CppSQLite3Query QueryCompanyByName(CppSQLite3DB& db, CString strName, CString& strError);
    CppSQLite3Query QueryCompanyByNameTel(CppSQLite3DB& db, int iCompanyType, CString strName,
                                          CString strTel, bool bIncludeDisabled, CString& strError);
    CppSQLite3Query QueryByKeyword(CppSQLite3DB& db, int iCompanyType, CString strKey,
                                   bool bIncludeNoDebt, CString& strError);
    CppSQLite3Query QueryCompForSelect(CppSQLite3DB& db, CString strKey, bool bIncludeSystem,
                                       int iCompanyType, CString& strError);
    // iKind 2 lists suppliers first, any other kind customers first.
    CppSQLite3Query QueryCompForBillSelect(CppSQLite3DB& db, CString strKey, bool bIncludeSystem,
                                           int iKind, CString& strError);
    // 0 when none. Throws.
    int GetCompanyIDByName(CppSQLite3DB& db, CString strName);
    // A customer (supplier) other than the seeded ones exists. Throws.
    bool HaveCustData(CppSQLite3DB& db);
    bool HaveSuppData(CppSQLite3DB& db);

    // ---- Print staging (CustomerBLLPrint.cpp) ----

    // The partner list of QueryByKeyword: per header block the store rows (EntryNo -1,
    // RecordNo the block), then in the first block one line per partner (EntryNo 1, 2 ...).
    // lLastEntry gets the number of lines. Database errors reach the caller.
    void InsertPrintData(CppSQLite3DB& db, CString strKey, int iCompanyType, bool bIncludeNoDebt,
                         CString strBillType, long lBlocks, long& lLastEntry);

private:
    // Adds the amount (negative to take it off) to CurAmount; errorText heads the failure.
    int MoveCurrentAmount(CppSQLite3DB& db, int iCompanyID, double amount,
                          const char16_t* errorText, CString& strError);
};
