#include "UpdateApp.h"

#include "AWMainDlg.h"

namespace lumaro_update {

BOOL CUpdateApp::InitInstance() {
    CAWMainDlg dlg;
    dlg.DoModal();
    return FALSE;
}

} // namespace lumaro_update
