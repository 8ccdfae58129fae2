#include "ReportsPages.h"

#include "BillRptContainerDlg.h"
#include "FunctionPages.h"
#include "LedgerRptContainerDlg.h"
#include "ProfitRptDlg.h"
#include "RecItemDlg.h"
#include "RecRptDlg.h"
#include "StatementDlg.h"
#include "StockLedgerDlg.h"
#include "StockRptDlg.h"
#include "StockWarningDlg.h"

void RegisterReportsPages() {
    // Each shows the stand-in page until its own page is registered here instead.
    for (const char16_t* name : {
             u"库存统计报告",
             u"库存预警报告",
             u"应收欠款报告",
             u"应付欠款报告",
             u"应收对账单",
             u"应付对账单",
             u"利润统计报告",
         }) {
        CFunctionPages::RegisterStandIn(name);
    }
    // The sales and purchase statistics, one container class by its type text.
    for (const char16_t* name : {u"销售统计报告", u"进货统计报告"}) {
        // One lambda without captures serves both names, so the page learns which report it is
        // from entry.name and entry.kind, not from the loop variable.
        CFunctionPages::Register(
            name,
            [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
                auto* page = new CBillRptContainerDlg(context, entry.name, entry.kind, parent);
                page->OnInitDialog();
                return page;
            });
    }
    // The stock statistics with the ledger of one product.
    CFunctionPages::Register(
        u"库存统计报告",
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            CLedgerRptContainerDlg::Pages pages;
            // The inner factories capture nothing and get context and container as arguments, so
            // they do not depend on locals of the outer lambda when the container calls them.
            pages.ledger = [](CPageContext& c, QWidget* container) -> CReportLedgerPage* {
                auto* ledger = new CStockLedgerDlg(c, container);
                ledger->OnInitDialog();
                return ledger;
            };
            pages.report = [](CPageContext& c, QWidget* container,
                              CReportLedgerPage* ledger) -> CReportPage* {
                // The cast is unchecked. It holds because the ledger handed in is the one made by
                // pages.ledger above, a CStockLedgerDlg; change the two factories together.
                auto* report =
                    new CStockRptDlg(c, static_cast<CStockLedgerDlg*>(ledger), container);
                report->OnInitDialog();
                return report;
            };
            auto* page = new CStockRptContainerDlg(context, entry.name, pages, parent);
            page->OnInitDialog();
            return page;
        });
    // The profit report, a page of its own.
    CFunctionPages::Register(
        u"利润统计报告",
        [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            auto* page = new CProfitRptDlg(context, parent);
            page->OnInitDialog();
            return page;
        });
    // The stock warnings, a page of its own.
    CFunctionPages::Register(
        u"库存预警报告",
        [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            auto* page = new CStockWarningDlg(context, parent);
            page->OnInitDialog();
            return page;
        });
    // The receivables and payables reports with their ledgers, and the statements.
    CFunctionPages::Register(
        u"应收欠款报告",
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            CLedgerRptContainerDlg::Pages pages;
            pages.ledger = [](CPageContext& c, QWidget* container) -> CReportLedgerPage* {
                auto* ledger = new CRecItemDlg(c, container);
                ledger->OnInitDialog();
                return ledger;
            };
            pages.report = [](CPageContext& c, QWidget* container,
                              CReportLedgerPage* ledger) -> CReportPage* {
                // The cast goes to CRecPayItemDlg, not to the CRecItemDlg created above. The
                // payables entry casts its CPayItemDlg to the same type, so both ledger classes
                // must keep it as a base.
                auto* report = new CRecRptDlg(c, static_cast<CRecPayItemDlg*>(ledger), container);
                report->OnInitDialog();
                return report;
            };
            auto* page = new CRecRptContainerDlg(context, entry.name, pages, parent);
            page->OnInitDialog();
            return page;
        });
    CFunctionPages::Register(
        u"应付欠款报告",
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            CLedgerRptContainerDlg::Pages pages;
            pages.ledger = [](CPageContext& c, QWidget* container) -> CReportLedgerPage* {
                auto* ledger = new CPayItemDlg(c, container);
                ledger->OnInitDialog();
                return ledger;
            };
            pages.report = [](CPageContext& c, QWidget* container,
                              CReportLedgerPage* ledger) -> CReportPage* {
                auto* report = new CPayRptDlg(c, static_cast<CRecPayItemDlg*>(ledger), container);
                report->OnInitDialog();
                return report;
            };
            auto* page = new CPayRptContainerDlg(context, entry.name, pages, parent);
            page->OnInitDialog();
            return page;
        });
    for (const char16_t* name : {u"应收对账单", u"应付对账单"}) {
        CFunctionPages::Register(
            name,
            [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
                // The side comes from entry.kind, not from the registered name: exactly "应付" gives
                // the payables statement, any other text the receivables one.
                auto* page = new CStatementDlg(context, entry.kind, parent);
                // The constructor only creates the controls; the period, the partner filter and
                // the button connections exist after this call.
                page->OnInitDialog();
                return page;
            });
    }
}
