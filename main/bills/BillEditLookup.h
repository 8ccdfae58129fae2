#pragma once

// The product look-ups of the bill form. Several services let a database error pass; the
// form logs it and goes on as after a look-up without rows, so that no exception leaves
// a handler of the form.

#include "CString.h"
#include "CppSQLite3.h"
#include "LogLine.h"

#include <functional>

// One row of a product look-up; the price fields only from the customer-price look-ups.
struct BillProductRow {
    int productID = 0;
    CString code;
    CString name;
    CString curStock;
    CString unitName;
    double inPrice = 0;
    double wholesalePrice = 0;
    double outPrice = 0;
    double compPrice = 0;
};

// The call's result, or fallback after a database error (logged as "what: message").
template <typename Result, typename Call>
Result GuardedLookup(const char16_t* what, Result fallback, Call call) {
    try {
        return call();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CBillEditDlg %s: %s", what, CString(e.errorMessage()));
        return fallback;
    }
}

// The first row of a Products query (ProductID, ProductCode, ProductName); false when
// there is none or the query failed.
bool FirstProductRow(const char16_t* what, const std::function<CppSQLite3Query()>& query,
                     BillProductRow& row);
// The same for the customer-price look-ups, with stock, unit and the four prices.
bool FirstCustProductRow(const char16_t* what, const std::function<CppSQLite3Query()>& query,
                         BillProductRow& row);
