#pragma once

// One function the router opens by its name: how it is shown, who may open it, the
// operation code it records and what its page is told once made. Plain data, so that the
// router's rules are tested without a window and the router is one look-up.

#include "WinTypes.h"

enum class FunctionKind {
    Tab,    // a page in a tab of its own; opening it again switches to the tab
    Window, // a free window, brought to the front again while it is open
    Notice, // not in this build: records its code and says so
    Dialog, // a modal window that its factory runs; no tab, nothing kept
};

struct FunctionEntry {
    const char16_t* name;
    const char16_t* right; // empty: no right check
    const char16_t* op;    // operation code recorded in web.info
    const char16_t* kind;  // text for the page's constructor, may be empty
    int templateId;
    UINT afterMessage = 0; // sent to the page once it is created, 0 for none
    WPARAM afterWParam = 0;
    LPARAM afterLParam = 0;

    FunctionKind shownAs = FunctionKind::Tab;
    // Refused to everyone else before anything is recorded.
    bool adminOnly = false;
    // Its row of table Func is consulted: a web function (FuncStyle 3) is not available.
    bool funcTable = true;
    // That row's FuncId is recorded too (the page's own code is recorded apart from it).
    bool funcCode = true;
    const char16_t* alias = nullptr; // a second name that opens the same page
    UINT ownerMessage = 0;           // posted to the main window on every open, 0 for none
    // The page's "category" property says where it was opened from: "3" the launcher and
    // home panel, "2" an app item, "1" anything else.
    bool sourceCategory = false;
    int windowWidth = 0; // the first size of a free window
    int windowHeight = 0;
};
