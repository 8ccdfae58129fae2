/*
 * Ties five page titles to the functions that build their widgets, all registered with
 * CFunctionPages; four pages bring their own factory, the settlement account page gets one inline.
 */
#include "MasterdataPages.h"

#include "CustPriceDlg.h"
#include "CustomerDlg.h"
#include "FunctionPages.h"
#include "ProductDlg.h"
#include "SettleAcctDlg.h"
#include "SupplierDlg.h"

void RegisterMasterdataPages() {
    CFunctionPages::Register(
        u"结算账户",
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            auto* page = new CSettleAcctDlg(context, entry.name, parent);
            // The page goes back already initialised, as CreateCustomerPage is documented to do.
            page->OnInitDialog();
            return page;
        });
    CFunctionPages::Register(u"客户欠款", CreateCustomerPage);
    CFunctionPages::Register(u"供应商欠款", CreateSupplierPage);
    CFunctionPages::Register(u"货品库存", CreateProductPage);
    CFunctionPages::Register(u"客户报价", CreateCustPricePage);
}
