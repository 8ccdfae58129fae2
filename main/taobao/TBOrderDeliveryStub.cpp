// Until the delivery page is built, "发货" says so.

#include "TBOrderDelivery.h"

#include "FunctionPage.h"
#include "MsgBoxDlg.h"

bool RunOrderDelivery(CTBSyncDlg* /*hub*/, QWidget* parent, const CString& /*tid*/) {
    ShowMsgBox(u"提示", CString(u"发货：") + CUnavailablePage::kText, MSGBOX_ICON_HINT,
               MSGBOX_BUTTONS_OK, parent);
    return false;
}
