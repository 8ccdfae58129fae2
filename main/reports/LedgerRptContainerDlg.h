#pragma once

// The tab pages that hold a report page and its ledger page: "库存统计报告"
// (CStockRptContainerDlg), "应收欠款报告" (CRecRptContainerDlg) and "应付欠款报告"
// (CPayRptContainerDlg). The pages come from the factories the registration hands over: the
// ledger page first (hidden), then the report page, given the ledger page, shown.
// WM_RPT_SHOWLEDGER, sent: lParam non-zero shows the ledger page; 0 shows the report page
// again and refreshes it. Every key the pages leave is swallowed; Tab focuses the report
// page. Where the focus goes otherwise is each container's rule (FocusRule).

#include "FunctionPage.h"

#include <functional>

class CPageContext;
class CReportLedgerPage;
class CReportPage;

class CLedgerRptContainerDlg : public CFunctionPage {
    Q_OBJECT
public:
    struct Pages {
        std::function<CReportLedgerPage*(CPageContext& context, QWidget* container)> ledger;
        std::function<CReportPage*(CPageContext& context, QWidget* container,
                                   CReportLedgerPage* ledger)>
            report;
    };
    enum FocusRule {
        FocusLeftAlone,  // the stock report: no focus change on creation or switch
        FocusReportPage, // payables: the report page at creation, the shown page on a switch
        FocusReportGrid  // receivables: as FocusReportPage, but the report's grid at creation
    };

    // Not owned: the context.
    CLedgerRptContainerDlg(CPageContext& context, const CString& name, Pages pages, FocusRule rule,
                           QWidget* parent);
    ~CLedgerRptContainerDlg() override;

    bool OnInitDialog();

    CReportPage* ReportPage() const { return m_pReportDlg; }
    CReportLedgerPage* LedgerPage() const { return m_pLedgerDlg; }

protected:
    void RefreshFigures() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LRESULT OnShowLedger(LPARAM lParam);
    void LayoutPages();

    CPageContext& m_context;
    Pages m_pages;
    FocusRule m_rule;
    CReportPage* m_pReportDlg = nullptr; // children, deleted report first
    CReportLedgerPage* m_pLedgerDlg = nullptr;
};

class CStockRptContainerDlg : public CLedgerRptContainerDlg {
    Q_OBJECT
public:
    CStockRptContainerDlg(CPageContext& context, const CString& name, Pages pages, QWidget* parent)
        : CLedgerRptContainerDlg(context, name, std::move(pages), FocusLeftAlone, parent) {}
};

class CRecRptContainerDlg : public CLedgerRptContainerDlg {
    Q_OBJECT
public:
    CRecRptContainerDlg(CPageContext& context, const CString& name, Pages pages, QWidget* parent)
        : CLedgerRptContainerDlg(context, name, std::move(pages), FocusReportGrid, parent) {}
};

class CPayRptContainerDlg : public CLedgerRptContainerDlg {
    Q_OBJECT
public:
    CPayRptContainerDlg(CPageContext& context, const CString& name, Pages pages, QWidget* parent)
        : CLedgerRptContainerDlg(context, name, std::move(pages), FocusReportPage, parent) {}
};
