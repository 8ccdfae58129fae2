/*
 * Turns one sheet row into an insert or update of a partner or an address-book contact, with the
 * name as the key. Each worker reads its cells, refuses a row without its required texts, looks
 * the name up and then writes. A partner lookup that could not run throws and so ends the import,
 * while a write that reports failure by its result only makes its row invalid. The customer worker
 * also serves suppliers through its company type; the contact worker sends two group names to the
 * partner table and the others to the address book.
 */
#include "ImportPartnerWorkers.h"

#include "CppSQLite3.h"
#include "CustomerBLL.h"
#include "ImportWorkerSupport.h"
#include "PageContext.h"

using namespace import_support;

namespace {

constexpr int kCustomer = 1;
constexpr int kSupplier = 2;

// A finder that could not run leaves the row undecided: the import stops as for any
// database failure rather than take the partner for a new one.
void ThrowIfFailed(const CppSQLite3Query& query, const CString& error) {
    // A null query means the statement failed; a query at eof ran and found nothing, which the
    // callers treat as a new name.
    if (query.isNull()) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, error);
    }
}

} // namespace

CImportCustomers::CImportCustomers(CPageContext& context, CString& error, int companyType)
    : m_context(context), m_error(error), m_companyType(companyType) {}

ImportWorkerKind CImportCustomers::Kind() const {
    return m_companyType == kSupplier ? ImportWorkerKind::Suppliers : ImportWorkerKind::Customers;
}

// Takes the text by value because the signs are stripped in place. "￥1,200" must become "1200"
// before the formatting, which expects a plain number.
CString CImportCustomers::BalanceText(CString text, const CString& moneyFormat) {
    StripAmountSigns(text);
    return FormatNumberText(text, moneyFormat);
}

ImportRowResult CImportCustomers::ImportRow(const CImportRow& row, CString& /*failedRow*/) {
    const CString name = CleanText(row, 1, 50);
    if (name.IsEmpty()) {
        return ImportRowResult::Invalid;
    }
    const CString contact = CleanText(row, 2, 100);
    const CString tel = CleanText(row, 3, 30);
    const CString fax = CleanText(row, 4, 30);
    const CString email = CleanText(row, 5, 30);
    const CString qq = CleanText(row, 6, 30);
    const CString address = CleanText(row, 7, 100);
    const CString postCode = CleanText(row, 8, 30);
    const CString balance = BalanceText(NumberOrText(row, 9), m_context.m_strMoneyFmt);
    const CString remark = CleanText(row, 10, m_companyType == kSupplier ? 30 : 100);

    CppSQLite3DB& db = m_context.m_db;
    CCustomerBLL customerBLL;
    // Stays 0 when no partner has the name, which sends the row to the insert at the end.
    int companyID = 0;
    int companyType = 0;
    double curAmount = 0.0;
    {
        CppSQLite3Query query = customerBLL.QueryCompanyByName(db, name, m_error);
        ThrowIfFailed(query, m_error);
        if (!query.eof()) {
            companyID = query.getIntField(u"CompanyID", 0);
            companyType = query.getIntField(u"CompanyType", 0);
            curAmount = query.getFloatField(u"CurAmount", 0.0);
        }
    }
    if (companyID > 0) {
        // Names are unique across customers and suppliers: a customer sheet naming a
        // supplier (or the reverse) must not rewrite that partner as the other kind.
        if (companyType != m_companyType) {
            return ImportRowResult::Invalid;
        }
        // The error text belongs to the dialog and outlives the row; text left in it would make
        // the check after the update report a good row as invalid.
        m_error.Empty();
        double initAmount = 0.0;
        // The sheet has no code column, so the stored code is read here and handed back to the
        // update.
        CString code;
        {
            CppSQLite3Query query = customerBLL.QueryCompanyByID(db, companyID, m_error);
            ThrowIfFailed(query, m_error);
            if (!query.eof()) {
                initAmount = query.getFloatField(u"InitAmount", 0.0);
                code = query.getStringField(u"CompanyCode");
            }
        }
        // The opening balance moves so that the current balance becomes the imported one.
        CString opening;
        // With an opening balance of 100, a current one of 250 and 300 imported, the new opening
        // balance is 300 - 250 + 100 = 150; the 150 moved since then brings the current balance to
        // 300.
        opening.Format(u"%lf", _tstof(balance) - curAmount + initAmount);
        const int result =
            customerBLL.UpdateCompany(db, companyID, name, name, code, contact, tel, fax, email, qq,
                                      address, postCode, opening, remark, 0, m_error);
        return result < 0 || !m_error.IsEmpty() ? ImportRowResult::Invalid
                                                : ImportRowResult::Updated;
    }
    CString error;
    // The cache lives in the worker, so its lookups are shared only by rows that go through the
    // same worker object.
    const int result = customerBLL.InsertCompany(db, name, name, u"", contact, tel, fax, email, qq,
                                                 address, postCode, balance, remark, 0,
                                                 m_companyType, error, m_insertCache);
    return result < 0 || !error.IsEmpty() ? ImportRowResult::Invalid : ImportRowResult::Added;
}

ImportRowResult CImportContacts::ImportRow(const CImportRow& row, CString& failedRow) {
    const CString group = CleanText(row, 1, 50);
    const CString name = CleanText(row, 2, 30);
    const CString mobile = CleanText(row, 3, 30);
    // Stores the row as group, name, mobile and reason and yields the result to return, so each
    // refusal below is a single statement.
    auto invalid = [&](const char16_t* reason) {
        failedRow.Format(u"'%s|%s|%s|%s", group, name, mobile, reason);
        return ImportRowResult::Invalid;
    };
    if (name.IsEmpty()) {
        return invalid(u"联系人为空");
    }
    if (group.IsEmpty()) {
        return invalid(u"组名为空");
    }
    if (mobile.IsEmpty()) {
        return invalid(u"手机号码为空");
    }
    const char16_t* const unknown = u"未知错误";
    CppSQLite3DB& db = m_context.m_db;
    CCustomerBLL customerBLL;
    // Rows of these two groups are partners: a known name gets its contact updated, an unknown one
    // becomes a new customer or supplier.
    if (group == u"客户" || group == u"供应商") {
        const int companyType = group == u"客户" ? kCustomer : kSupplier;
        CString error;
        int companyID = 0;
        {
            CppSQLite3Query query = customerBLL.QueryCompanyByName(db, name, error);
            ThrowIfFailed(query, error);
            if (!query.eof()) {
                companyID = query.getIntField(u"CompanyID", 0);
            }
        }
        if (companyID > 0) {
            return customerBLL.UpdateContactByID(db, group, name, mobile, companyID) == 0
                       ? ImportRowResult::Updated
                       : invalid(unknown);
        }
        // The mobile number goes into the telephone argument, and the new partner starts with a
        // balance of 0.
        const int result =
            customerBLL.InsertCompany(db, name, name, u"", u"", mobile, u"", u"", u"", u"", u"",
                                      u"0", u"", 0, companyType, error);
        return result < 0 ? invalid(unknown) : ImportRowResult::Added;
    }
    const int result = customerBLL.AddContacts(db, group, name, mobile);
    // AddContacts answers in three ways: a negative number for a failure, 0 for a contact added,
    // and a positive number that is passed on as the ID of the contact to update.
    if (result < 0) {
        return invalid(unknown);
    }
    if (result == 0) {
        return ImportRowResult::Added;
    }
    return customerBLL.UpdateContactByID(db, group, name, mobile, result) == 0
               ? ImportRowResult::Updated
               : invalid(unknown);
}
