#pragma once

// A failure line through the one logger: level 1, written at once. Shared by the services
// and the main program.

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
