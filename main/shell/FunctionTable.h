#pragma once

// The built-in function pages: the right each one needs, the operation code it records,
// the text handed to its page and the message sent to it once created. Plain data, so
// that the router's rules are tested without a window.

#include "CString.h"
#include "WinTypes.h"

#include <vector>

struct FunctionEntry {
    const char16_t* name;
    const char16_t* right; // empty: no right check
    const char16_t* op;    // operation code recorded in web.info
    const char16_t* kind;  // text for the page's constructor, may be empty
    int templateId;
    UINT afterMessage = 0; // sent to the page once it is created, 0 for none
    WPARAM afterWParam = 0;
    LPARAM afterLParam = 0;
};

class CFunctionTable {
public:
    // The tab pages in the order the router tests them.
    static const std::vector<FunctionEntry>& TabPages();
    // The entry of a tab page, or null. 添加应用 gives the entry of 应用中心.
    static const FunctionEntry* Find(const CString& name);
    // Every name the router opens without the function table, tab pages included.
    static std::vector<CString> RouterNames();
    // Names reached only through table Func.
    static bool IsFuncTableName(const CString& name);
};
