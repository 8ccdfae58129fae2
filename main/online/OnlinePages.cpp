#include "OnlinePages.h"

#include "BossMobileDlg.h"
#include "FunctionPages.h"
#include "PriceQueryDlg.h"

void RegisterOnlinePages() {
    CFunctionPages::Register(
        u"报价",
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            auto* page = new CPriceQueryDlg(context, entry.name, parent);
            page->OnInitDialog();
            return page;
        });
    // Run modally by the router; made without a parent.
    CFunctionPages::Register(u"商铺秘书",
                             [](CPageContext& context, const FunctionEntry&, QWidget*) -> QWidget* {
                                 return new CBossMobileDlg(context, nullptr);
                             });
}
