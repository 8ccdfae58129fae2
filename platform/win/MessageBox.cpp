#include "MessageBox.h"

#include <iostream>
#include <mutex>

namespace {

std::mutex g_hookMutex;

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

} // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int MessageBox(const CString& text, const CString& caption, UINT type) {
    MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = Hook();
    }
    if (hook) {
        return hook(text, caption, type);
    }
    // No window to show it in: the message goes to standard error and the box counts as OK.
    std::cerr << "[message] " << caption << ": " << text << std::endl;
    return (type & 0xF) == MB_YESNO || (type & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
}

int AfxMessageBox(const CString& text, UINT type) { return MessageBox(text, CString(u"提示"), type); }
