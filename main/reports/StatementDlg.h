#pragma once

// The statements of account "应收对账单" (mode text "应收", or any text but "应付") and
// "应付对账单" (mode text "应付"): for one partner and period the opening balance, every
// owed bill of the period with its lines, every receipt (payment), each bill and receipt
// with the balance after it, and the totals. A page of its own in a tab.
//
// The opening balance is the partner's own row of the receivables (payables) list, never
// another partner's whose name contains it; a failed opening or statement query shows its
// text instead of a made-up "0.00". Print and preview ask for a partner first, as 统计(&S)
// does, so that no printout covers all partners under one opening.
//
// Sources: StatementDlg.cpp (controls, run, print, export), StatementLayout.cpp (grid,
// layout, dates, keys).

#include "CString.h"
#include "CTime.h"
#include "ReportPage.h"

class CReportPartnerFilter;
class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

class CStatementDlg : public CReportPage {
    Q_OBJECT
public:
    // Not owned: the context. The mode is payable (2) for exactly "应付", else receivable.
    CStatementDlg(CPageContext& context, const CString& mode, QWidget* parent);
    ~CStatementDlg() override;

    bool OnInitDialog();

    void OnStatistics();
    void RunStatement(const CString& partner);
    void PrintStatement(int action);
    void OnExport();

    int Mode() const { return m_nMode; }
    bool IsPayable() const { return m_nMode == 2; }
    CString Title() const;
    CString Hint() const;

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinLabel* m_lblPartner;
    CSkinEdit* m_editPartner;
    CSkinBtn* m_btnPartner;
    CSkinLabel* m_lblDate;
    CSkinEdit* m_editPeriod;
    CSkinBtn* m_btnPeriod;
    QDateEdit* m_dtpFrom;
    CSkinLabel* m_lblTo;
    QDateEdit* m_dtpTo;
    CSkinBitmapButton* m_btnStat;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSpreadGrid* m_pGrid;
    CSkinBtn* m_picDown;
    CSkinBtn* m_picBar;
    CSkinBtn* m_picUp;
    CReportPeriod* m_pPeriod = nullptr;
    CReportPartnerFilter* m_pPartner = nullptr;

    // ---- State ----
    CString m_strError;
    CString m_strRunPartner; // the partner of the statement shown; empty before the first
    int m_nVisibleRows = 16;
    int m_nRunRows = 0; // statement rows + 2 of the last run
    int m_nTotalRow = 0;

    static constexpr int kLastCol = 11;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void NumberRows();
    void LayoutControls();
    void MoveActiveRow(int step);
    // The partner box's text; false (and the balloon of the mode) when none is chosen.
    bool ChosenPartner(CString& partner);
    bool ReadOpening(const CString& from, const CString& to, const CString& partner,
                     double& opening);
    CString Money(double value) const;

    int m_nMode;
};
