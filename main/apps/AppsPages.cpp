#include "AppsPages.h"

#include "AppCenterDlg.h"
#include "FunctionPages.h"

void RegisterAppsPages() {
    // The app centre; the router sets its "category" on every opening.
    CFunctionPages::Register(
        u"应用中心", [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            auto* page = new CAppCenterDlg(context, parent);
            page->OnInitDialog();
            return page;
        });
}
