#pragma once

// The partner workers of the import dialog: customers (kind 1) and suppliers (kind 2) of
// table Companies, matched by name and added or updated with their balance, and the
// address-book contacts (kind 7). The frame reads the sheet and counts; these say what one
// row does.

#include "CustomerBLL.h"
#include "ImportFrame.h"

class CPageContext;

// Kinds 1 and 2: columns A name, B contact, C telephone, D fax, E e-mail, F QQ,
// G address, H post code, I balance, J remark.
class CImportCustomers : public CImportWorker {
public:
    // The context and the error text (the dialog's m_strError) are not owned.
    CImportCustomers(CPageContext& context, CString& error, int companyType = 1);

    ImportWorkerKind Kind() const override;
    ImportRowResult ImportRow(const CImportRow& row, CString& failedRow) override;

    // The balance column as stored: without "," and a leading "￥" or "$", written with
    // the money format when it is a number, else "0".
    static CString BalanceText(CString text, const CString& moneyFormat);

private:
    CPageContext& m_context;
    CString& m_error;
    int m_companyType;
    // What adding the partners of this import reads once.
    CCompanyInsertCache m_insertCache;
};

class CImportSuppliers : public CImportCustomers {
public:
    CImportSuppliers(CPageContext& context, CString& error) : CImportCustomers(context, error, 2) {}
};

// Kind 7: columns A group, B contact name, C mobile. Failed rows keep their reason.
class CImportContacts : public CImportWorker {
public:
    // Not owned.
    explicit CImportContacts(CPageContext& context) : m_context(context) {}

    ImportWorkerKind Kind() const override { return ImportWorkerKind::Contacts; }
    ImportRowResult ImportRow(const CImportRow& row, CString& failedRow) override;

private:
    CPageContext& m_context;
};
