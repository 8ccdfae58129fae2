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
    // A modal dialog without a parent; it makes no page.
    CFunctionPages::Register(u"商铺秘书",
                             [](CPageContext& context, const FunctionEntry&, QWidget*) -> QWidget* {
                                 CBossMobileDlg dialog(context, nullptr);
                                 dialog.exec();
                                 return nullptr;
                             });
}
