#pragma once

// The scratch table BillIofoL through which imported bill lines reach the bill form: the
// form prepares it before it opens the import dialog and reads it afterwards; the bill-line
// imports append to it. Statements as the bill form and the import have always written
// them; every value is bound.

#include "CString.h"
#include "CppSQLite3.h"

#include <vector>

// One staged line, as stored: the quantity as read, the price normalised.
struct BillLineStagingRow {
    int id = 0; // nID, ascending in import order
    CString prodCode;
    CString prodeName;
    CString prodNum;
    CString prodPrice;
};

class CBillLineStaging {
public:
    // Not owned.
    explicit CBillLineStaging(CppSQLite3DB& db) : m_db(db) {}

    // Before the dialog opens: empties the table, or creates it when missing. Throws
    // CppSQLite3Exception.
    void Prepare();
    // Creates the table when missing and keeps its rows. Throws CppSQLite3Exception.
    void Ensure();
    // Appends one line. Throws CppSQLite3Exception.
    void Append(const CString& code, const CString& name, const CString& count,
                const CString& price);
    // Every staged line in table order; none when the table is missing. Throws
    // CppSQLite3Exception.
    std::vector<BillLineStagingRow> ReadAll();

private:
    void Create();

    CppSQLite3DB& m_db;
};
