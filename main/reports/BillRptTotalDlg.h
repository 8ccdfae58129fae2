#pragma once

// The summary page of the sales ("销售") or purchase ("进货") statistics: per product the
// quantity and amount of the period's bills, for all partners or those whose name contains
// the filter, under a 合计 row (quantity total, amount after bill discounts) and above a
// 折扣 row (the discounts). A double-click, a row's "明细" button or 展开明细(&R) send the
// row's key ("partner|product|unit|from|to"; the 合计 row and 展开明细 with an empty
// product) to the container, which shows the detail page. Without right 0100 the purchase
// page shows "***" for its amounts and offers no printing.
//
// Sources: BillRptTotalDlg.cpp (controls, run, drill-down, print, export),
// BillRptTotalLayout.cpp (grid, layout, highlight, hints).

#include "CString.h"
#include "ReportPage.h"
#include "StocksBLL.h"

class CReportPartnerFilter;
class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

class CBillRptTotalDlg : public CReportPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CBillRptTotalDlg(CPageContext& context, QWidget* parent);
    ~CBillRptTotalDlg() override;

    // Controls for m_strType (set before): empty grid, buttons disabled, period "本月".
    bool OnInitDialog();

    void OnStatistics();
    void RunStatistics();
    void OnExport();
    void OnPrint();
    void OnPreview();
    void PrintReport(int action);
    void OnExpandDetail();
    void OnGridClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void OnGridButton(int col, int row);
    void HidePopups();

    bool IsSale() const { return m_strType == u"销售"; }
    int QueryType() const { return IsSale() ? 1 : 2; }
    // The purchase page without right 0100 (purchase prices and costs).
    bool AmountsHidden();
    CString ReportName() const;
    CString ExportTitle() const;

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinEdit* m_editPartner;
    CSkinBtn* m_btnPartner;
    CSkinEdit* m_editPeriod;
    CSkinBtn* m_btnPeriod;
    QDateEdit* m_dtpFrom;
    CSkinLabel* m_lblTo;
    QDateEdit* m_dtpTo;
    CSkinBitmapButton* m_btnStat;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnExpand;
    CSpreadGrid* m_pGrid;
    CReportPeriod* m_pPeriod = nullptr;
    CReportPartnerFilter* m_pPartner = nullptr;

    // ---- State ----
    CString m_strType = u"单据类型";
    CString m_strPartner; // the last run's filter
    CString m_strFrom;
    CString m_strTo;
    CString m_strHint;
    long m_lRowCount = 0;
    int m_nDiscountRow = 0;
    int m_bHasRows = 0;
    bool m_bStatisticsRun = false; // 统计 ran once: a posting reruns it
    int m_nBottomMargin = 10;
    int m_nVisibleRows = 16;
    int m_nMinRows = 16;
    int m_nColCount = 6; // the last column: 操作
    int m_nGridWidth = 0;
    int m_nHighlightRow = 0;

    // Columns by the product-code switch.
    int ColCode() const { return HasCodes() ? 1 : 0; }
    int ColName() const { return HasCodes() ? 2 : 1; }
    int ColUnit() const { return ColName() + 1; }
    int ColCount() const { return ColName() + 2; }
    int ColAmount() const { return ColName() + 3; }
    int ColButton() const { return ColName() + 4; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool HasCodes() const;
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void ApplyHeaders();
    void ApplyColumnWidths();
    void ClearGrid();
    void FillGrid(CppSQLite3Query& query);
    void EnableButtons(bool enable);
    void LayoutControls();
    void ShowRunHint();
    void SendKey(const CString& key);
    // Moves the highlight to the row; the 合计 and 折扣 rows get their own look back.
    void HighlightRow(int row);

    CStocksBLL m_stocks;
};
