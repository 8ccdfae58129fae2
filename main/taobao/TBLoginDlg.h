#pragma once

// The login to the Taobao bridge: seller name, AppKey and AppSecret, remembered in
// AWMain.ini [TBLogin]; a login hands the bridge account to the hub and runs its pending
// action from within the hidden dialog.

#include "CString.h"

#include <QDialog>

class CTBSyncDlg;

class CTBLoginDlg : public QDialog {
    Q_OBJECT
public:
    // Not owned.
    CTBLoginDlg(CTBSyncDlg* hub, int action, QWidget* parent = nullptr);
    ~CTBLoginDlg() override;

private:
    CTBSyncDlg* m_pHub;
    int m_nAction;
};
