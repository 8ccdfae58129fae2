/*
 * Keeps a report page and its ledger page stacked on the same area and shows one of them at a
 * time. OnInitDialog builds both through the factories and registers for figure changes; until
 * then the page pointers are null, which the other methods check. A page asks for the switch by
 * message, which OnMessage hands to OnShowLedger. RefreshFigures and the way back to the report
 * both end in the report page's RefreshReport.
 */
#include "LedgerRptContainerDlg.h"

#include "MessageIds.h"
#include "PageContext.h"
#include "ReportPage.h"

#include <QKeyEvent>
#include <QResizeEvent>

CLedgerRptContainerDlg::CLedgerRptContainerDlg(CPageContext& context, const CString& name,
                                               Pages pages, FocusRule rule, QWidget* parent)
    : CFunctionPage(name, parent), m_context(context), m_pages(std::move(pages)), m_rule(rule) {}

// The report page was handed the ledger page when it was created, so it goes first and never
// outlives it.
CLedgerRptContainerDlg::~CLedgerRptContainerDlg() {
    delete m_pReportDlg;
    m_pReportDlg = nullptr;
    delete m_pLedgerDlg;
    m_pLedgerDlg = nullptr;
}

bool CLedgerRptContainerDlg::OnInitDialog() {
    if (!m_pages.ledger || !m_pages.report) {
        return true;
    }
    // The null tests let a second call reuse the existing pages instead of creating another pair.
    if (m_pLedgerDlg == nullptr) {
        m_pLedgerDlg = m_pages.ledger(m_context, this);
        m_pLedgerDlg->hide();
    }
    if (m_pReportDlg == nullptr) {
        m_pReportDlg = m_pages.report(m_context, this, m_pLedgerDlg);
        m_pReportDlg->show();
    }
    LayoutPages();
    // Bills, receipts, payments and imports change the debts and the stock reported.
    WatchFigures(m_context, CPageContext::FiguresAll);
    if (m_rule == FocusReportPage) {
        m_pReportDlg->setFocus();
    } else if (m_rule == FocusReportGrid) {
        m_pReportDlg->FocusTarget()->setFocus();
    }
    return true;
}

void CLedgerRptContainerDlg::RefreshFigures() {
    // A ledger shown is left as it is: going back to the report reruns it.
    if (m_pReportDlg != nullptr && !m_pReportDlg->isHidden()) {
        m_pReportDlg->RefreshReport();
    }
}

void CLedgerRptContainerDlg::LayoutPages() {
    if (m_pReportDlg == nullptr || m_pLedgerDlg == nullptr || isMinimized()) {
        return;
    }
    const QRect area(0, 0, width(), height());
    // The hidden page is sized as well, so a switch needs no layout of its own.
    m_pReportDlg->setGeometry(area);
    m_pLedgerDlg->setGeometry(area);
}

void CLedgerRptContainerDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    LayoutPages();
}

void CLedgerRptContainerDlg::paintEvent(QPaintEvent*) {
    // The pages cover the whole area.
}

LRESULT CLedgerRptContainerDlg::OnShowLedger(LPARAM lParam) {
    if (m_pReportDlg == nullptr || m_pLedgerDlg == nullptr) {
        return 0;
    }
    const bool focus = m_rule != FocusLeftAlone;
    if (lParam != 0) {
        // The new page is shown before the old one is hidden, so the container is never without a
        // visible page.
        m_pLedgerDlg->show();
        m_pReportDlg->hide();
        if (focus) {
            m_pLedgerDlg->setFocus();
        }
        return 0;
    }
    m_pReportDlg->show();
    m_pLedgerDlg->hide();
    m_pReportDlg->RefreshReport();
    if (focus) {
        m_pReportDlg->setFocus();
    }
    return 0;
}

LRESULT CLedgerRptContainerDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RPT_SHOWLEDGER) {
        return OnShowLedger(lParam);
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}

bool CLedgerRptContainerDlg::focusNextPrevChild(bool /*next*/) {
    if (m_pReportDlg != nullptr) {
        m_pReportDlg->setFocus(Qt::TabFocusReason);
    }
    // Returning true tells Qt that the focus move is done, so Tab does not go on to a widget
    // outside the container.
    return true;
}

void CLedgerRptContainerDlg::keyPressEvent(QKeyEvent* event) {
    // An accepted key event is not passed on to the parent widget.
    event->accept();
}
