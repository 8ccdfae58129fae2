#pragma once

// The receivables report "应收欠款报告" (CRecRptDlg) and the payables report "应付欠款报告"
// (CPayRptDlg): one row per partner with the opening balance, the period's additions, what
// was received (paid) and the closing balance, under a 合计 row; or, in chart mode, the
// partners with the largest positive closing balances as a bar or pie chart. A row's
// "明细" button or a double-click opens the partner's ledger in the container, with the
// report's partners to step through. One design over the traits table of the pair.
//
// Failures are told, not hidden: a failed list or chart query shows its error text (an
// empty report or no chart then), and leaving chart mode hides the chart.
//
// Sources: RecRptDlg.cpp (controls, run, ledger, print, export), RecRptLayout.cpp (grid,
// layout, chart mode, keys).

#include "CString.h"
#include "CTime.h"
#include "CustomerBLL.h"
#include "RecPayBLL.h"
#include "RecRptTraits.h"
#include "ReportChartPage.h"

#include <vector>

class CDatePeriodDlg;
class CGrapRadioBox;
class CMSChart;
class CRecPayItemDlg;
class CReportPartnerFilter;
class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

class CRecPayRptDlg : public CReportChartPage {
    Q_OBJECT
public:
    // Not owned: the context, the traits and the ledger page (the container's).
    CRecPayRptDlg(CPageContext& context, const RecRptTraits& traits, CRecPayItemDlg* ledger,
                  QWidget* parent);
    ~CRecPayRptDlg() override;

    bool OnInitDialog();

    void RefreshReport() override { Refresh(); }
    QWidget* FocusTarget() override;
    void Refresh();

    void OnStatistics();
    void RunStatistics();
    void OnGridClick();
    void OnGridDblClick();
    void OnGridButton(int col, int row);
    void OpenLedger();
    void ShowCellTip(const CString& text, int col, int row);
    void OnChartMode();
    void OnListMode();
    void ToggleChartMode();
    void OnBarChart();
    void OnPieChart();
    void OnTopNDrop();
    void CountPositiveBalances();
    void DrawChart(int topN, int type);
    void PrintReport(int action);
    void OnExport();
    void ApplyRights();

    const RecRptTraits& Traits() const { return m_traits; }
    int ChartType() const;

    // ---- Controls ----
    CSkinLabel* m_lblPartner;
    CSkinEdit* m_editPartner;
    CSkinBtn* m_btnPartner;
    CReportPartnerFilter* m_pPartner = nullptr;
    CDatePeriodDlg* m_pTopNPopup = nullptr; // child

    // ---- State ----
    CRecPayItemDlg* m_pLedger;
    CString m_strPartner; // the last run's filter, cleaned
    CString m_strFrom;
    CString m_strTo;
    CString m_strError;
    CString m_strLedgerCode;
    CString m_strLedgerName;
    CString m_strLedgerOpening;
    std::vector<int> m_arrCompanyID;
    int m_nVisibleRows = 16;
    int m_nRowCount = 0;
    int m_nPositiveCount = 0;
    int m_nTopN = 5;
    bool m_bChartMode = false;
    bool m_bPieChart = false;
    bool m_bHasRows = false;
    bool m_bSideBarOff = false;
    int m_nActiveCol = 0;
    int m_nActiveRow = 0;
    int m_nHighlightRow = 0;

    static constexpr int kLastCol = 8;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void SetColumnTypes();
    void NumberRows();
    void ClearGrid();
    void EnableOutput(bool enable);
    void LayoutControls(int show);
    void LayoutGrid(int show);
    void SetMode(bool chart);
    void MoveActiveRow(int step);
    void ReadFilters();
    CString Money(double value) const;

    const RecRptTraits& m_traits;
    CRecPayBLL m_recPay;
    CCustomerBLL m_customers;
};

class CRecItemDlg;
class CPayItemDlg;

class CRecRptDlg : public CRecPayRptDlg {
    Q_OBJECT
public:
    CRecRptDlg(CPageContext& context, CRecPayItemDlg* ledger, QWidget* parent)
        : CRecPayRptDlg(context, RecRptTraits::Receivables(), ledger, parent) {}
};

class CPayRptDlg : public CRecPayRptDlg {
    Q_OBJECT
public:
    CPayRptDlg(CPageContext& context, CRecPayItemDlg* ledger, QWidget* parent)
        : CRecPayRptDlg(context, RecRptTraits::Payables(), ledger, parent) {}
};
