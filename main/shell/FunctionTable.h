#pragma once

// The functions the router opens by name: every tab page, the free windows and the
// functions that only say they are not available. The router's special cases are fields
// of these entries.

#include "CString.h"
#include "FunctionEntry.h"

#include <vector>

class CFunctionTable {
public:
    // Every function of the router.
    static const std::vector<FunctionEntry>& Entries();
    // The functions shown in tabs, in table order.
    static std::vector<FunctionEntry> TabPages();
    // The entry of that name or alias (添加应用 gives the entry of 应用中心), or null.
    static const FunctionEntry* Find(const CString& name);
};
