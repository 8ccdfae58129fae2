#include "HomeHost.h"

#include "AWMainDlg.h"

void CHomeHost::Open(int nSource, const CString& strName, int nReserved) {
    if (m_router) {
        m_router(nSource, strName, nReserved);
    } else {
        OpenFunction(nSource, strName, nReserved);
    }
}

void CMainHomeHost::OpenFunction(int nSource, const CString& strName, int nReserved) {
    m_mainDlg.OpenFunction(nSource, strName, nReserved);
}

int CMainHomeHost::GetStockWarningCount() {
    return m_mainDlg.GetStockWarningCount();
}

const std::vector<CAppItem*>& CMainHomeHost::Apps() {
    return m_mainDlg.m_vecApps;
}
