#pragma once

// Where the list picker gets its rows: the main window fills it over the account set
// with the business-logic queries (product types, settlement accounts, partners). Each
// query gives its rows in the query's order, without the "全部…" rows the picker adds.

#include "CString.h"

#include <vector>

struct PickRow {
    CString code;
    CString name;
    CString bankName;
    CString bankNo;
};

class CPickerDataSource {
public:
    virtual ~CPickerDataSource() = default;

    // The product categories in use.
    virtual std::vector<PickRow> ProductTypes() = 0;
    // filtered: the accounts whose name or search code contains text; else all accounts.
    virtual std::vector<PickRow> Accounts(const CString& text, bool filtered) = 0;
    // kind 0 all, 1 customers, 2 suppliers; forBill picks the bill-entry query.
    virtual std::vector<PickRow> Partners(const CString& filter, int kind, bool includeSystem,
                                          bool forBill) = 0;
};
