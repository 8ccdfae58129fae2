#pragma once

// The stock statistics report: per product the opening stock of the period, the receipts,
// the issues at cost and the closing stock, each as quantity and amount, under a 合计 row;
// filtered by a category from the tree, a product keyword and at most one of the two zero
// filters; as a list or as a bar or pie chart of the largest closing amounts. A row's 明细
// or a double-click opens the product's ledger (right 0501) on the container's other page.
// The costing runs first when stock rows changed. Without right 0100 amounts read "***";
// without 0502 there is no export, print or preview.
//
// Sources: StockRptDlg.cpp (controls, run, grid fill, filters, drill-down),
// StockRptLayout.cpp (grids, layout, modes, keys), StockRptOutput.cpp (chart, print, export).

#include "CString.h"
#include "ReportChartPage.h"
#include "StocksBLL.h"

class CDatePeriodDlg;
class CGrapRadioBox;
class CMSChart;
class CProdSelectDlg;
class CProdTypeTreeDlg;
class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CStockLedgerDlg;
class QDateEdit;

class CStockRptDlg : public CReportChartPage {
    Q_OBJECT
public:
    // Not owned: the context and the ledger page.
    CStockRptDlg(CPageContext& context, CStockLedgerDlg* ledger, QWidget* parent);
    ~CStockRptDlg() override;

    bool OnInitDialog();
    // The container shows the page again: an outdated result is cleared, nothing reruns.
    void Refresh();
    void RefreshReport() override { Refresh(); }

    void OnStatistics();
    void RunStatistics();
    void OnHideZeroStock();
    void OnHideZeroMovement();
    void OnCategoryDrop();
    void OnProductDrop(bool typed);
    void OnTopNDrop();
    void OnGridClick();
    void OnGridDblClick();
    void OnGridButton(int col, int row);
    void OnDetailLedger();
    void OnChartMode();
    void OnListMode();
    void OnBarChart();
    void OnPieChart();
    void OnPrint();
    void OnPreview();
    void PrintReport(int action);
    void OnExport();
    // The chart's rows from the grid's read: valid when that one read served both.
    struct ChartRead {
        bool valid = false;
        std::vector<CStocksBLL::CostChartRow> rows;
    };
    // From the rows of chart when it is valid, otherwise from a ranking read of its own.
    void DrawChart(int topN, int type, const ChartRead* chart = nullptr);
    void CountChartRows();
    // The bar, pie and top-N choices: m_nChartRows and the chart from one read of the summary
    // where it serves both, else the count and the ranking read apart.
    void RedrawChart();
    // The row of the chart that a read of GetStocksWithChart is at.
    static CStocksBLL::CostChartRow ChartRowOf(CppSQLite3Query& query);
    void HidePopups();
    void HideProductPick();
    // A choice of the quick-pick (WM_PRODUCTS_PICKED) into the product edit.
    void OnProductsPicked(const CString* result);

    // The row filter that the toggles set: at most one of the two is on.
    CStocksBLL::StockRowFilter RowFilter() const;

    // ---- Controls ----
    CSkinEdit* m_editType;
    CSkinBtn* m_btnType;
    CSkinEdit* m_editProduct;
    CSkinBtn* m_btnProduct;
    CSkinBitmapButton* m_btnZeroStock;
    CSkinBitmapButton* m_btnZeroMovement;
    CSpreadGrid* m_pExportGrid;
    CProdSelectDlg* m_pProdSelect = nullptr; // children, made on first use
    CProdTypeTreeDlg* m_pTypeTree = nullptr;
    CDatePeriodDlg* m_pTopNDlg = nullptr;

    // ---- State ----
    CString m_strKeyword;
    CString m_strTypeName = u"全部类别";
    CString m_strTopN = u"5";
    bool m_bHideZeroStock = false;
    bool m_bHideZeroMovement = false;
    bool m_bChartMode = false;
    bool m_bPie = false;
    int m_nTopN = 5;
    int m_nRowsNeeded = 1;
    int m_nChartRows = 0;
    int m_nVisibleRows = 15;
    int m_nGridWidth = 0;
    bool m_bHasRows = false;
    bool m_bStatisticsRun = false; // 统计 ran once: a posting or the ledger's return reruns it
    int m_nActiveRow = 0;
    int m_nActiveCol = 0;
    bool m_bCostingTold = false; // this run already told a failed costing

    static constexpr int kLastCol = 13;
    static constexpr int kExportLastCol = 12;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitGrid(CSpreadGrid* grid, bool exportGrid);
    void SetColumnTypes(CSpreadGrid* grid, int lastCol);
    void WriteHeaders(CSpreadGrid* grid, bool exportGrid);
    void NumberRows(CSpreadGrid* grid);
    void ClearData(CSpreadGrid* grid, int lastCol);
    // The grid from one query of the filters read last; the export form when exportGrid.
    // With chart, the same read gives the chart's rows too where it can (see ChartRead).
    void FillGrid(CSpreadGrid* grid, bool exportGrid, ChartRead* chart = nullptr);
    void ReadControls();
    void EnableOutput(bool enable);
    void LayoutPage(bool chartMode);
    void SetColumnWidths();
    void ShowBarPieces();
    void ShowRunHint();
    void ShowCellTip(const CString& text, int col, int row);
    void MoveActiveRow(int delta);
    void UpdateToggleCaptions();
    int ChartType() const;
    bool ShowsAmounts();
    // The keyword and category as the queries take them: placeholders mean no filter.
    CString QueryKeyword() const;
    CString QueryTypeName() const;
    CString Format(const CString& format, double value) const;

    CStockLedgerDlg* m_pLedger; // not owned
    CStocksBLL m_stocks;
};
