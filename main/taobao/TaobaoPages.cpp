#include "TaobaoPages.h"

#include "FunctionPages.h"
#include "TBSyncDlg.h"

void RegisterTaobaoPages() {
    CFunctionPages::Register(
        u"淘宝数据同步", [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) {
            return new CTBSyncDlg(context, entry.name, parent);
        });
}
