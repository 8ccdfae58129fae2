#include "ShellPages.h"

#include "FunctionPages.h"

void RegisterShellPages() {
    // Each shows the stand-in page until its own page is registered here instead.
    for (const char16_t* name : {u"应用中心", u"备忘录"}) {
        CFunctionPages::RegisterStandIn(name);
    }
}
