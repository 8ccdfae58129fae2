/*
 * Ties a page title to a factory that builds the template page, fills it and hands it over, then
 * registers the import workers.
 */
#include "PrintPages.h"

#include "FunctionPages.h"
#include "ImportWorkers.h"
#include "PrintTemplatePage.h"

void RegisterPrintPages() {
    CFunctionPages::Register(
        u"打印模板设置",
        [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            auto* page = new CPrintTemplatePage(context, parent);
            page->OnInitDialog();
            return page;
        });
    RegisterImportWorkers();
}
