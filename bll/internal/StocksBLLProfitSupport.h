#pragma once

// The profit detail as the report and its print staging share it.

#include "CString.h"
#include "CppSQLite3.h"

// The detail lines of CStocksBLL::GetProfitDetailByCustProd; database errors reach the
// caller.
CppSQLite3Query ProfitDetailRows(CppSQLite3DB& db, int iMode, CString strKeyword,
                                 CString strTypeName, CString strFrom, CString strTo, long& lTotal);
