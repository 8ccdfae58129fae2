#include "MainHomeHost.h"

#include "AWMainDlg.h"

void CMainHomeHost::OpenFunction(int nSource, const CString& strName, int nReserved) {
    m_mainDlg.OpenFunction(nSource, strName, nReserved);
}

int CMainHomeHost::GetStockWarningCount() {
    return m_mainDlg.GetStockWarningCount();
}

const std::vector<CAppItem*>& CMainHomeHost::Apps() {
    return m_mainDlg.m_vecApps;
}
