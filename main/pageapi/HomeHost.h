#pragma once

// What the home page's windows need of the main window: the router, the stock-warning
// count and the function list. The main window's adapter is CMainHomeHost (main/shell); the
// router can be replaced (tests record the calls there and pass them on).

#include "CString.h"

#include <functional>
#include <vector>

class CAppItem;

class CHomeHost {
public:
    using Router = std::function<void(int nSource, const CString& strName, int nReserved)>;

    virtual ~CHomeHost() = default;

    // Through the router when one is set, else OpenFunction.
    void Open(int nSource, const CString& strName, int nReserved);
    void SetRouter(Router router) { m_router = std::move(router); }

    virtual void OpenFunction(int nSource, const CString& strName, int nReserved) = 0;
    // Throws CppSQLite3Exception when the account set cannot answer.
    virtual int GetStockWarningCount() = 0;
    // The user's apps; rebuilt by the main window, so no pointer is kept across calls.
    virtual const std::vector<CAppItem*>& Apps() = 0;

private:
    Router m_router;
};
