#pragma once

// Page factories of the function router, one per page name. A subsystem registers the
// factory of its page; a name without one gets the page saying it is not available yet.

#include "CString.h"
#include "FunctionTable.h"

#include <functional>

class QWidget;

class CFunctionPages {
public:
    // Builds the page as a child of parent; null when it could not be made.
    using Factory = std::function<QWidget*(const FunctionEntry& entry, QWidget* parent)>;

    static void Register(const CString& name, Factory factory);
    static bool IsRegistered(const CString& name);
    static QWidget* Create(const FunctionEntry& entry, QWidget* parent);
};
