#include "TBLoginDlg.h"

#include "TBSyncDlg.h"

CTBLoginDlg::CTBLoginDlg(CTBSyncDlg* hub, int action, QWidget* parent)
    : QDialog(parent), m_pHub(hub), m_nAction(action) {
    setModal(true);
}

CTBLoginDlg::~CTBLoginDlg() = default;
