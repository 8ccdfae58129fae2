#include "BillsPages.h"

#include "BillPageDlg.h"
#include "FunctionPages.h"
#include "ReceiptPaymentDlg.h"

void RegisterBillsPages() {
    // Sales and purchase bills, each opened on the form or (the "查询" names, by the
    // entry's message once made) on the list.
    for (const char16_t* name : {u"销售单", u"销售单查询", u"进货单", u"进货单查询"}) {
        CFunctionPages::Register(
            name,
            [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
                auto* page = new CBillPageDlg(context, entry.name, entry.kind, parent);
                page->OnInitDialog();
                return page;
            });
    }
    // Receipts and payments: one form, the direction by the page name.
    for (const char16_t* name : {u"收款单", u"付款单"}) {
        CFunctionPages::Register(name, CreateReceiptPaymentPage);
    }
}
