// The pages behind the hub's four actions, each run modally with the hub.

#include "TBSyncDlg.h"

#include "TBOrderDlg.h"
#include "TBProdSyncDlg.h"
#include "TBRefundDlg.h"
#include "TBShopInfoDlg.h"

void CTBSyncDlg::OpenActionPage(int action) {
    switch (action) {
    case ActionShopInfo: {
        CTBShopInfoDlg page(m_context, this, window());
        page.DoModal();
        break;
    }
    case ActionItems: {
        CTBProdSyncDlg page(m_context, this, window());
        page.exec();
        break;
    }
    case ActionOrders: {
        CTBOrderDlg page(m_context, this, window());
        page.DoModal();
        break;
    }
    case ActionRefunds: {
        CTBRefundDlg page(m_context, this, window());
        page.DoModal();
        break;
    }
    default:
        break;
    }
}
