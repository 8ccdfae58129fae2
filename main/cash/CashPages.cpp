/*
 * Registers three page factories by title, each of which builds its page under the given parent
 * and initialises it before returning it.
 */
#include "CashPages.h"

#include "CashJournalDlg.h"
#include "FunctionPages.h"
#include "IncExpItemDlg.h"
#include "IncExpReportDlg.h"

void RegisterCashPages() {
    CFunctionPages::Register(
        u"收支统计报告",
        [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            auto* page = new CIncExpReportDlg(context, parent);
            page->OnInitDialog();
            return page;
        });
    CFunctionPages::Register(
        u"收支项目", [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            // The constructor only creates the controls; OnInitDialog fills, connects and lays
            // them out, so it has to run before the page is used.
            auto* page = new CIncExpItemDlg(context, parent);
            page->OnInitDialog();
            return page;
        });
    CFunctionPages::Register(
        u"资金流水", [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            auto* page = new CCashJournalDlg(context, parent);
            page->OnInitDialog();
            return page;
        });
}
