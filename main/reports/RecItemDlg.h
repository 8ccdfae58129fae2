#pragma once

// The partner ledgers: the customer ledger (CRecItemDlg) and the supplier ledger
// (CPayItemDlg), the second pages of the receivables and payables containers. Row 1 the
// period's totals, row 2 the opening balance "期初结存", then every bill and receipt
// (payment) of the period that moved the debt, with the running balance after it.
// The report page fills m_strPeriod, m_arrCompanyID and m_nCurIndex, then calls
// UpdateNavButtons and LoadLedger; 上一/下一 step through its partners, 返回(&T) shows the
// report again (which reruns it).
//
// A ledger without its opening balance (a failed query, whose text is shown) has no running
// balance and offers no printing; a step to a partner that cannot be read goes back to
// the partner shown.

#include "CString.h"
#include "CTime.h"
#include "CustomerBLL.h"
#include "RecPayBLL.h"
#include "RecRptTraits.h"
#include "ReportPage.h"

#include <vector>

class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

class CRecPayItemDlg : public CReportLedgerPage {
    Q_OBJECT
public:
    // Not owned: the context and the traits.
    CRecPayItemDlg(CPageContext& context, const RecItemTraits& traits, QWidget* parent);
    ~CRecPayItemDlg() override;

    bool OnInitDialog();

    // Fills the ledger of the partner whose code (when not empty) or name is given, over
    // the "%d-%02d-%02d" dates. The opening text is kept for the Part's callers only: the
    // balance always starts from the opening query.
    void LoadLedger(CString from, CString to, CString code, CString name, CString opening);
    // Reloads the partner shown over the pickers' period.
    void LoadLedger() override;
    void UpdateNavButtons();
    void UpdateSelection();
    void OnPrevPartner();
    void OnNextPartner();
    void OnStatistics();
    void PrintLedger(int action);
    void OnExport();
    void OnButtonReturn() { ReturnToReport(); }
    void ApplyRights();

    const RecItemTraits& Traits() const { return m_traits; }
    CString PartnerName() const;

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinEdit* m_editPeriod;
    CSkinBtn* m_btnPeriod;
    QDateEdit* m_dtpFrom;
    CSkinLabel* m_lblTo;
    QDateEdit* m_dtpTo;
    CSkinBitmapButton* m_btnStat;
    CSkinBitmapButton* m_btnPrev;
    CSkinBitmapButton* m_btnNext;
    CSkinBitmapButton* m_btnReturn;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSpreadGrid* m_pGrid;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinLabel* m_lblName; // never shown: holds the partner's name
    CReportPeriod* m_pPeriod = nullptr;

    // ---- State ----
    CString m_strPeriod = u"本月";
    std::vector<int> m_arrCompanyID;
    int m_nCurIndex = 0;
    CString m_strPartnerName;
    CString m_strOpening = u"0.0";
    CString m_strError;
    int m_nVisibleRows = 16;
    int m_nLastRow = 0;
    int m_nActiveCol = 0;
    int m_nActiveRow = 0;
    int m_nSelectedID = -1;
    int m_nSelectedKind = 0;
    bool m_bHasOpening = false;

    static constexpr int kLastCol = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void NumberRows(int rows);
    void LayoutControls();
    void StepTo(int index);
    void MoveActiveRow(int step);
    CString Money(double value) const;

    const RecItemTraits& m_traits;
    CRecPayBLL m_recPay;
    CCustomerBLL m_customers;
};

class CRecItemDlg : public CRecPayItemDlg {
    Q_OBJECT
public:
    CRecItemDlg(CPageContext& context, QWidget* parent)
        : CRecPayItemDlg(context, RecItemTraits::Customers(), parent) {}
};

class CPayItemDlg : public CRecPayItemDlg {
    Q_OBJECT
public:
    CPayItemDlg(CPageContext& context, QWidget* parent)
        : CRecPayItemDlg(context, RecItemTraits::Suppliers(), parent) {}
};
