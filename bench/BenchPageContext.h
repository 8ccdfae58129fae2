#pragma once

// The page library's view of the main window for the page benchmarks: the program folder's
// account set (made by BenchAccountSet) opened a second time into the context's own
// connections, the user an administrator.

#include "AccountSetDB.h"
#include "CString.h"
#include "PageContext.h"
#include "ProgramFolder.h"

#include <stdexcept>

class BenchPageContext : public CPageContext {
public:
    BenchPageContext() {
        CAccountSetDB accountSet(m_db, m_dbWeb, GetProgramFolder());
        CString error;
        if (!accountSet.OpenDataBase(error)) {
            throw std::runtime_error(error.ToUtf8());
        }
        m_bIsAdmin = 1;
    }
    ~BenchPageContext() override {
        m_db.close();
        m_dbWeb.close();
    }
};
