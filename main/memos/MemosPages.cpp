#include "MemosPages.h"

#include "ActiveNoteDlg.h"
#include "FunctionPages.h"
#include "MemoClock.h"
#include "MemoReminderPage.h"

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
    // A reminder's memo page: list mode, for one memo or for the memos due at a time.
    CMemoReminderPage::Register([](CPageContext& context, const CMemoReminderPage::Request& request,
                                   QWidget* parent) -> QDialog* {
        auto* page = new CActiveNoteDlg(context, parent);
        page->m_bCalendarMode = 0;
        page->m_nOpenMode = static_cast<int>(request.shows);
        if (request.shows == CMemoReminderPage::Shows::OneMemo) {
            page->m_nReminderID = request.reminderId;
        } else {
            page->m_tmCurrent = request.dueTime;
        }
        page->OnInitDialog();
        return page;
    });
}
