#pragma once

// What a finished first-run wizard leaves in a new account set, for the tests that start
// the main window for something else: the first industry of the catalogue is stored.

#include "BaseBLL.h"
#include "CppSQLite3.h"
#include "PageContext.h"
#include "SysBLL.h"

// True when the industry was stored; the opening step then goes on as after the wizard.
inline bool StoreFirstIndustry(CPageContext& context) {
    CString industry;
    {
        CppSQLite3Query query = CBaseBLL().GetSystemProdType(context.m_db, 0);
        if (query.eof()) {
            return false;
        }
        industry = query.getStringField(u"TypeName");
    }
    return CSysBLL().SaveSystemInfo(context.m_db, u"Industry", industry) >= 0 &&
           CSysBLL().IsSelectIndustry(context.m_db);
}
