// The pages behind the hub's four actions, each run modally with the hub.

#include "TBSyncDlg.h"

#include "TBProdSyncDlg.h"

void CTBSyncDlg::OpenActionPage(int action) {
    switch (action) {
    case ActionShopInfo:
        RunUnavailablePage(u"同步店铺信息");
        break;
    case ActionItems: {
        CTBProdSyncDlg page(m_context, this, window());
        page.exec();
        break;
    }
    case ActionOrders:
        RunUnavailablePage(u"同步订单信息");
        break;
    case ActionRefunds:
        RunUnavailablePage(u"同步退款信息");
        break;
    default:
        break;
    }
}
