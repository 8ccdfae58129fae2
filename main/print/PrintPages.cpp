#include "PrintPages.h"

#include "FunctionPages.h"
#include "ImportWorkers.h"

void RegisterPrintPages() {
    // Each shows the stand-in page until its own page is registered here instead.
    for (const char16_t* name : {
             u"打印模板设置",
         }) {
        CFunctionPages::RegisterStandIn(name);
    }
    RegisterImportWorkers();
}
