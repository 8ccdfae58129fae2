#pragma once

#include "CString.h"
#include "CppSQLite3.h"

#include <memory>
#include <string>
#include <unordered_set>

// What InsertCompany has read during a run of new partners; empty at its start.
struct CCompanyInsertCache {
    bool lastCodeRead = false;
    // The code the customer series goes on from: the last customer's, or the last one
    // drawn from the series by a partner of another type.
    CString lastCustomerCode;
    // The codes every partner holds; read with the first code drawn, shared by the copies.
    std::shared_ptr<std::unordered_set<std::u16string>> takenCodes;
    CString saleBillCode; // the number of the customers' opening-debt bills
    CString purBillCode;  // and of the suppliers'
};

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
    // of the customer series that no partner holds yet when none is given (a given code is
    // kept as it is), and its opening-debt bill for types 1 and
    // 2. The partner's id, or -1 with the reason ("往来单位名称不能为空！" for a name that cleans
    // to nothing; an opening debt that is no number, NumberInput.h, empty being 0).
    int InsertCompany(CppSQLite3DB& db, CString strName, CString strFullName, CString strCode,
                      CString strContact, CString strTel, CString strFax, CString strEmail,
                      CString strQQ, CString strAddress, CString strPostCode, CString strInitAmount,
                      CString strRemark, int iIsBoth, int iCompanyType, CString& strError);
    // The same for a run of new partners (an import) that reads once what stays the same from
    // one to the next: the last customer code and the opening-debt bill numbers. Only while
    // nothing else adds partners or numbers bills on the connection.
    int InsertCompany(CppSQLite3DB& db, CString strName, CString strFullName, CString strCode,
                      CString strContact, CString strTel, CString strFax, CString strEmail,
                      CString strQQ, CString strAddress, CString strPostCode, CString strInitAmount,
                      CString strRemark, int iIsBoth, int iCompanyType, CString& strError,
                      CCompanyInsertCache& cache);
    int InsertCompany(CppSQLite3DB& db, CString strName, int iCompanyType, CString& strError);
    // Cleaned except fax and remark. 1 done; 2 another customer or supplier has the name; -1
    // failure (an opening debt that is no number among them, nothing written). A change of the
    // opening debt moves CurAmount by the difference; the new name and code reach the bills, the
    // stock ledger, the journal and the customer prices.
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
    // The rows of QueryByKeyword in its order with the partner list's columns only:
    // CompanyID, CompanyCode, CompanyName, Contact, Tel, Fax, IsDisable, CurAmount.
    CppSQLite3Query QueryListByKeyword(CppSQLite3DB& db, int iCompanyType, CString strKey,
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

    // ---- Contacts and contact groups of the address book (CustomerBLLContacts.cpp) ----
    // Contacts are the Companies rows with a contact group; the groups are the Project rows
    // of ProjectType 4 to 6 with an empty AccountType, joined to their members by name.
    // Texts are stored as given. A database error is logged ("<member>:<statement with its
    // values>") and gives -1, or an empty query (isNull). The writes over several
    // statements run in one savepoint: a failed step leaves nothing behind.

    // Contacts of the group (every group for an empty name) whose search code, name, Tel or
    // Mobile contains the keyword, non-system, customers first; lTotal gets their number
    // (unchanged when the count fails).
    CppSQLite3Query GetContactsByGroup(CppSQLite3DB& db, CString strGroup, CString strKey,
                                       long& lTotal);
    // Groups whose name contains the keyword: of types 4 to 6 with iAllKinds, else the user
    // groups (type 6) only; by type, then name.
    CppSQLite3Query GetContactGroup(CppSQLite3DB& db, CString strKey, int iAllKinds);
    CppSQLite3Query GetContactsGroup(CppSQLite3DB& db, CString strGroup);
    // Unticks every contact: 0, or -1.
    int ClearSelect(CppSQLite3DB& db);
    CppSQLite3Query GetContactsBySelect(CppSQLite3DB& db);
    int UpdateIsSelectByID(CppSQLite3DB& db, int iIsSelect, int iCompanyID);
    // 1 when an enabled, undeleted, non-system partner is in the group (any group for an
    // empty name), 0 when none, -1 on failure.
    int IsUseGroup(CppSQLite3DB& db, CString strGroup);
    // 0 added as a user group, 1 already there, -1 on failure (also for the name of an
    // income or expense item).
    int AddContactsGroup(CppSQLite3DB& db, CString strGroup);
    // Renames the group and moves its members along: 0 done, 1 new name taken, -1 failure.
    int UpdateContactsGroup(CppSQLite3DB& db, CString strOldGroup, CString strNewGroup);
    // The group row only; its members keep their group text. 0, or -1.
    int DeleteContactsGroup(CppSQLite3DB& db, CString strGroup);
    // The group and all its members: 0 deleted; -2 refused (nothing deleted) when a member
    // has business (bills, receipts or payments, cash flow) and so may not be deleted; -1
    // failure.
    int DeletGroupandContacts(CppSQLite3DB& db, CString strGroup);
    // A plain contact in the group (made when missing): 0 added, or the CompanyID of the
    // plain contact of that name already in the group; -1 failure.
    int AddContacts(CppSQLite3DB& db, CString strGroup, CString strName, CString strMobile);
    // Moves and renames a contact; a plain contact moved into "客户" or "供应商" becomes a
    // customer or supplier. The new name and code reach the customer prices, the bills, the
    // stock ledger and the journal. 0 changed; 1 refused (the name is taken, or no partner
    // has the id); -1 failure.
    int UpdateContactByID(CppSQLite3DB& db, CString strGroup, CString strName, CString strMobile,
                          int iCompanyID);

private:
    // InsertCompany, for a run of new partners with its cache.
    int AddCompany(CppSQLite3DB& db, CString strName, CString strFullName, CString strCode,
                   CString strContact, CString strTel, CString strFax, CString strEmail,
                   CString strQQ, CString strAddress, CString strPostCode, CString strInitAmount,
                   CString strRemark, int iIsBoth, int iCompanyType, CString& strError,
                   CCompanyInsertCache* cache);
    // The code of the partner of the type with the highest id ("" when none); false, with
    // "获取编码失败!", when it cannot be read.
    bool ReadLastCode(CppSQLite3DB& db, int iCompanyType, CString& strLast, CString& strError);
    // QueryByKeyword's statement with these columns.
    CppSQLite3Query QueryKeywordColumns(CppSQLite3DB& db, const char16_t* columns, int iCompanyType,
                                        CString strKey, bool bIncludeNoDebt, CString& strError);
    // The first code after strLast in its series that no partner of any type holds; "" when
    // strLast ends in no digits. With a cache, the codes held are read once into it.
    CString NextFreeCode(CppSQLite3DB& db, const CString& strLast, CCompanyInsertCache* cache);
    // Adds the amount (negative to take it off) to CurAmount; errorText heads the failure.
    int MoveCurrentAmount(CppSQLite3DB& db, int iCompanyID, double amount,
                          const char16_t* errorText, CString& strError);
};
