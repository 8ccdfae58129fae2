#pragma once

// The rows of the drop-down pickers, read from the main window's account set. A query
// that fails is logged and gives no rows, so the picker shows only its "all" row or hides.

#include "AccInfoBLL.h"
#include "CustomerBLL.h"
#include "PickerDataSource.h"
#include "ProductsBLL.h"

class CppSQLite3DB;

class CMainPickerData : public CPickerDataSource {
public:
    // The connection stays owned by the caller and must outlive this object.
    explicit CMainPickerData(CppSQLite3DB& db) : m_db(db) {}

    std::vector<PickRow> ProductTypes() override;
    std::vector<PickRow> Accounts(const CString& text, bool filtered) override;
    std::vector<PickRow> Partners(const CString& filter, int kind, bool includeSystem,
                                  bool forBill) override;

private:
    CppSQLite3DB& m_db;
    CProductsBLL m_productsBll;
    CAccInfoBLL m_accInfoBll;
    CCustomerBLL m_customerBll;
};
