#pragma once

// The tab page of sales bills ("销售") or purchase bills ("进货"): a container that lays
// the bill form and the bill list over its whole area and shows one of them at a time.
// WM_BILL_SWITCHVIEW switches between them and opens a stored bill in the form:
//   (1, < 0) the list; (2, id) the form with that bill, or cleared for a new bill when
//   id <= 0; (0, id > 0) as (2, id); anything else is ignored. A stored bill opened over a
//   shown form with changes first asks whether to save them.

#include "FunctionPage.h"

class CBillEditDlg;
class CBillListDlg;
class CPageContext;

class CBillPageDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CBillPageDlg(CPageContext& context, const CString& name, const CString& kind, QWidget* parent);
    ~CBillPageDlg() override;

    bool OnInitDialog();
    void CreatePages();
    // 1 the list (read again), 2 the form; a view already shown stays as it is.
    void ShowView(int view);
    void LayoutPages();
    // Both pages over the container's area less a 10-pixel bottom gap, when both exist; the
    // report containers lay out their two pages with it too.
    static void LayoutPages(QWidget* container, QWidget* first, QWidget* second);

    CBillEditDlg* Form() const { return m_pBillForm; }
    CBillListDlg* List() const { return m_pBillList; }

    static constexpr int kViewList = 1;
    static constexpr int kViewForm = 2;

    CString m_strKind;

protected:
    void RefreshFigures() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LRESULT OnSwitchView(WPARAM view, LPARAM billID);
    void OpenInForm(long billID);

    CPageContext& m_context;
    CBillEditDlg* m_pBillForm = nullptr; // children of the page
    CBillListDlg* m_pBillList = nullptr;
};
