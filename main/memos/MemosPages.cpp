#include "MemosPages.h"

#include "ActiveNoteDlg.h"
#include "FunctionPages.h"
#include "MemoClock.h"

void RegisterMemosPages() {
    // The router's memo page: calendar mode on the current month; its close marks nothing.
    CFunctionPages::Register(
        u"备忘录", [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            auto* page = new CActiveNoteDlg(context, parent);
            page->m_bCalendarMode = 1;
            page->m_nOpenMode = 4;
            page->m_tmCurrent = MemoNow();
            page->OnInitDialog();
            return page;
        });
}
