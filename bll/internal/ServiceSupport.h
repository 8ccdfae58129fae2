#pragma once

// Small helpers shared by the service classes of AWBLL.

#include "CString.h"
#include "CppSQLite3.h"
#include "SuperLog.h"

// A service's failure line: level 1, written at once.
inline void WriteLogLine(const CString& text) {
    CString line(text);
    CSuperLog::WriteLog(line, enLogLevelInfo, true);
}

template <typename... Args> void WriteLogFormat(const char16_t* format, const Args&... args) {
    CString line;
    line.Format(format, args...);
    WriteLogLine(line);
}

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
