#pragma once

// The main dialog as the home page's host.

#include "HomeHost.h"

class CAWMainDlg;

class CMainHomeHost : public CHomeHost {
public:
    explicit CMainHomeHost(CAWMainDlg& mainDlg) : m_mainDlg(mainDlg) {}

    void OpenFunction(int nSource, const CString& strName, int nReserved) override;
    int GetStockWarningCount() override;
    const std::vector<CAppItem*>& Apps() override;

private:
    CAWMainDlg& m_mainDlg;
};
