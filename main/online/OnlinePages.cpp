#include "OnlinePages.h"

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
}
