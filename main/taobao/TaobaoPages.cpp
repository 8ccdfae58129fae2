#include "TaobaoPages.h"

#include "FunctionPages.h"

void RegisterTaobaoPages() {
    // Each shows the stand-in page until its own page is registered here instead.
    for (const char16_t* name : {
             u"淘宝数据同步",
         }) {
        CFunctionPages::RegisterStandIn(name);
    }
}
