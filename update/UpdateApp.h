#pragma once

// The migration tool's application object: the window, until it closes.

#include "WinTypes.h"

namespace lumaro_update {

class CUpdateApp {
public:
    // Runs the window; FALSE, so that the program ends when it closes.
    BOOL InitInstance();
};

} // namespace lumaro_update
