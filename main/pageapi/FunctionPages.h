#pragma once

// The registry of function pages: one factory per page name. Each page folder registers
// its factories once at start-up (Register<Folder>Pages); the router builds every page
// through this registry and knows no page class.

#include "CString.h"
#include "FunctionEntry.h"

#include <functional>

class CPageContext;
class QWidget;

class CFunctionPages {
public:
    // Builds the page as a child of parent; null when it could not be made.
    using Factory =
        std::function<QWidget*(CPageContext& context, const FunctionEntry& entry, QWidget* parent)>;

    // Replaces the factory of that name; an empty factory removes it.
    static void Register(const CString& name, Factory factory);
    // The factory of a function whose page is not in this build: a page that says so.
    static void RegisterStandIn(const CString& name);
    static bool IsRegistered(const CString& name);
    // The factory of that name, empty when there is none.
    static Factory Registered(const CString& name);
    // Null, with a log line, when no factory has that entry's name.
    static QWidget* Create(const FunctionEntry& entry, CPageContext& context, QWidget* parent);
};
