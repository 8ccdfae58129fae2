#pragma once

// The main program's failure lines, through the one logger of AWBLL: level 1, written at
// once. (The business logic has its own helpers; they are private to it.)

#include "CString.h"
#include "SuperLog.h"

inline void WriteLogLine(const CString& text) {
    CString line(text);
    CSuperLog::WriteLog(line, enLogLevelInfo, true);
}

template <typename... Args> void WriteLogFormat(const char16_t* format, const Args&... args) {
    CString line;
    line.Format(format, args...);
    WriteLogLine(line);
}
