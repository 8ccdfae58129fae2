#include "MasterdataPages.h"

#include "FunctionPages.h"

void RegisterMasterdataPages() {
    // Each shows the stand-in page until its own page is registered here instead.
    for (const char16_t* name : {
             u"货品库存",
             u"客户欠款",
             u"供应商欠款",
             u"客户报价",
             u"结算账户",
         }) {
        CFunctionPages::RegisterStandIn(name);
    }
}
