#pragma once

// The upgrade program's application object: its one argument, then the upgrade window
// until it closes.

#include "CString.h"
#include "WinTypes.h"

class CUpgradeApp {
public:
    // The argument trimmed (blanks at both ends, then carriage returns and line feeds at
    // the right): with "http://" or "https://" in it the version-file URL, else the installer path
    // (an empty argument changes neither).
    static void ParseArgument(const CString& argument, CString& versionUrl, CString& installerPath);
    // Runs the window; FALSE, so that the program ends when it closes.
    BOOL InitInstance(int argc, char* argv[]);
};
