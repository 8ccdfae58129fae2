#pragma once

// Small helpers shared by the service classes of AWBLL.

#include "CString.h"
#include "CppSQLite3.h"
#include "LogLine.h"
#include "SuperLog.h"

// Money and quantities reach the database as text written with "%.08lf".
inline CString AmountText(double value) {
    CString text;
    text.Format(u"%.08lf", value);
    return text;
}

// The first column of the first row, 0 when there is none.
inline int ScalarInt(CppSQLite3Statement& statement) {
    CppSQLite3Query query = statement.execQuery();
    return query.eof() ? 0 : query.getIntField(0, 0);
}
