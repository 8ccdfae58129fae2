#pragma once

// The tab page of "销售统计报告" (type text "销售") and "进货统计报告" ("进货"): holds the
// summary page and its detail page over its whole area and shows one of them.
// WM_RPT_SWITCHPAGE, sent (so a switch and its detail run are done when the send returns):
//   (1, pointer to a CString key) the detail page, run with a copy of the key;
//   (2, 0) the summary page; any other wParam nothing.
// Tab anywhere in it focuses the summary page, also while the detail shows; Esc does nothing.

#include "FunctionPage.h"

class CBillRptDetailDlg;
class CBillRptTotalDlg;
class CPageContext;

class CBillRptContainerDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CBillRptContainerDlg(CPageContext& context, const CString& name, const CString& type,
                         QWidget* parent);
    ~CBillRptContainerDlg() override;

    // The detail page first (hidden), then the summary page (shown), then the layout.
    bool OnInitDialog();
    void LayoutPages();

    CBillRptTotalDlg* Summary() const { return m_pTotalDlg; }
    CBillRptDetailDlg* Detail() const { return m_pDetailDlg; }

    CString m_strType;

protected:
    // Runs the statistics shown again, with their last query.
    void RefreshFigures() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LRESULT OnSwitchPage(WPARAM wParam, LPARAM lParam);

    CPageContext& m_context;
    CBillRptTotalDlg* m_pTotalDlg = nullptr; // children, deleted detail first
    CBillRptDetailDlg* m_pDetailDlg = nullptr;
};
