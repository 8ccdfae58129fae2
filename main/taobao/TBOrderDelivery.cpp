#include "TBOrderDelivery.h"

#include "MessageBox.h"
#include "NetDataBLL.h"
#include "PageContext.h"
#include "TBDeliveryDlg.h"
#include "TBSyncDlg.h"

bool RunOrderDelivery(CTBSyncDlg* hub, QWidget* parent, const CString& tid) {
    if (hub == nullptr) {
        return false;
    }
    CPageContext& context = hub->Context();
    // The shop's nick is the order's seller: the first sender name.
    CString shopNick;
    {
        CString strError;
        CppSQLite3Query order = CNetDataBLL().GetOrderBillByID(context.m_db, tid, strError);
        if (!order.isNull() && !order.eof()) {
            shopNick = order.getStringField(u"seller_nick");
        }
    }
    CTBDeliveryDlg dialog(context, parent, hub, tid, shopNick);
    return dialog.DoModal() == IDOK;
}
