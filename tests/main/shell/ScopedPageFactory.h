#pragma once

// Puts a test's factory in the registry under a page name for the life of the guard, then
// puts back what was registered before (the stand-in, or nothing), even when a test
// assertion returns early.

#include "FunctionPages.h"

#include <utility>

class ScopedPageFactory {
public:
    ScopedPageFactory(const CString& name, CFunctionPages::Factory factory)
        : m_name(name), m_previous(CFunctionPages::Registered(name)) {
        CFunctionPages::Register(m_name, std::move(factory));
    }
    ~ScopedPageFactory() { CFunctionPages::Register(m_name, std::move(m_previous)); }
    ScopedPageFactory(const ScopedPageFactory&) = delete;
    ScopedPageFactory& operator=(const ScopedPageFactory&) = delete;

private:
    CString m_name;
    CFunctionPages::Factory m_previous;
};
