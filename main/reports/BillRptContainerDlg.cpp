/*
 * Keeps the summary and the detail of one report side by side as two child pages and passes
 * control between them. OnInitDialog builds both pages once; after that they send
 * WM_RPT_SWITCHPAGE to this parent, and OnSwitchPage swaps them and starts a detail run from the
 * key it receives. RefreshFigures repeats the runs whose results are in use when bill figures
 * change.
 */
#include "BillRptContainerDlg.h"

#include "PageContext.h"

#include "BillPageDlg.h"
#include "BillRptDetailDlg.h"
#include "BillRptTotalDlg.h"
#include "MessageIds.h"

#include <QPainter>
#include <QResizeEvent>

CBillRptContainerDlg::CBillRptContainerDlg(CPageContext& context, const CString& name,
                                           const CString& type, QWidget* parent)
    : CFunctionPage(name, parent), m_strType(type), m_context(context) {}

CBillRptContainerDlg::~CBillRptContainerDlg() {
    // Deleting a child widget takes it out of Qt's child list, so the QWidget destructor does not
    // delete it a second time.
    delete m_pDetailDlg;
    m_pDetailDlg = nullptr;
    delete m_pTotalDlg;
    m_pTotalDlg = nullptr;
}

bool CBillRptContainerDlg::OnInitDialog() {
    if (m_pDetailDlg == nullptr) {
        m_pDetailDlg = new CBillRptDetailDlg(m_context, this);
        // The type has to be in place before OnInitDialog, which picks title, headers and hidden
        // amounts from it.
        m_pDetailDlg->m_strType = m_strType;
        m_pDetailDlg->OnInitDialog();
        m_pDetailDlg->hide();
    }
    if (m_pTotalDlg == nullptr) {
        m_pTotalDlg = new CBillRptTotalDlg(m_context, this);
        m_pTotalDlg->m_strType = m_strType;
        m_pTotalDlg->OnInitDialog();
        m_pTotalDlg->show();
    }
    LayoutPages();
    // Bills posted, changed or deleted change the statistics.
    WatchFigures(m_context, CPageContext::FiguresBills);
    return true;
}

void CBillRptContainerDlg::RefreshFigures() {
    if (m_pTotalDlg->m_bStatisticsRun) {
        m_pTotalDlg->RunStatistics();
    }
    // isHidden() tests the page's own flag, so a chosen detail page is run again even while this
    // whole tab is not visible.
    if (!m_pDetailDlg->isHidden()) {
        m_pDetailDlg->RunDetail();
    }
}

void CBillRptContainerDlg::LayoutPages() {
    CBillPageDlg::LayoutPages(this, m_pTotalDlg, m_pDetailDlg);
}

void CBillRptContainerDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    LayoutPages();
}

void CBillRptContainerDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
}

LRESULT CBillRptContainerDlg::OnSwitchPage(WPARAM wParam, LPARAM lParam) {
    if (m_pTotalDlg == nullptr || m_pDetailDlg == nullptr) {
        return 0;
    }
    if (wParam == 1) {
        if (m_pDetailDlg->isHidden()) {
            m_pTotalDlg->hide();
            m_pDetailDlg->show();
            m_pDetailDlg->setFocus();
        }
        // The key is copied while the sender still waits in its send. A zero lParam gives an empty
        // key, which makes RunDetail leave a blank page.
        m_pDetailDlg->m_strKey = lParam != 0 ? MessageText(lParam) : CString();
        m_pDetailDlg->RunDetail();
    } else if (wParam == 2) {
        if (m_pTotalDlg->isHidden()) {
            m_pDetailDlg->hide();
            m_pTotalDlg->show();
            m_pTotalDlg->setFocus();
        }
    }
    return 0;
}

LRESULT CBillRptContainerDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RPT_SWITCHPAGE) {
        return OnSwitchPage(wParam, lParam);
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}

bool CBillRptContainerDlg::focusNextPrevChild(bool /*next*/) {
    // Every Tab that the controls pass on ends on the summary page.
    if (m_pTotalDlg != nullptr) {
        m_pTotalDlg->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}
