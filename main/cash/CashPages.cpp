#include "CashPages.h"

#include "FunctionPages.h"

void RegisterCashPages() {
    // Each shows the stand-in page until its own page is registered here instead.
    for (const char16_t* name : {
             u"资金流水",
             u"收支统计报告",
             u"收支项目",
         }) {
        CFunctionPages::RegisterStandIn(name);
    }
}
