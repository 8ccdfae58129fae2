#pragma once

// The one failure path of the services: whoever catches a failure logs it here, once; a
// caller that only passes the text on returns it without logging it again.

#include "CString.h"
#include "CppSQLite3.h"
#include "ServiceSupport.h"

// A caught database error: its message becomes the text and is logged. -1.
inline int FailWith(const CppSQLite3Exception& e, CString& strError) {
    strError = e.errorMessage();
    WriteLogLine(strError);
    return -1;
}

// A failure of the caller's own: the text is given back and logged. -1.
inline int FailWith(const CString& text, CString& strError) {
    strError = text;
    WriteLogLine(strError);
    return -1;
}

// A failure whose log line is not the text given back (the statement that failed, with the
// member that ran it). -1.
inline int FailWith(const CString& logLine) {
    WriteLogLine(logLine);
    return -1;
}
