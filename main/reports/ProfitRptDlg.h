#pragma once

// The profit report: for a period the sales after discount, their cost as the costing run
// valued it, the profit and the profit rate, by partner or by product, as a summary (with a
// bar or pie chart of the most profitable) or as a ledger of the sales lines grouped under
// header and 小计 rows. The costing runs first when stock rows changed. Rights: 0901 the
// ledger, 0902 export, 0903 print and preview, 0100 the cost, profit and rate figures
// (else "***").
//
// Sources: ProfitRptDlg.cpp (controls, views, runs, clicks, pickers), ProfitRptKeys.cpp (keys,
// wheel, window state), ProfitRptGrid.cpp (the four grid layouts and their fills),
// ProfitRptOutput.cpp (layout, chart, print, export).

#include "CString.h"
#include "ReportChartPage.h"
#include "StocksBLL.h"

class CDatePeriodDlg;
class CGrapRadioBox;
class CListPickerDlg;
class CMSChart;
class CProdSelectDlg;
class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CppSQLite3Query;
class QDateEdit;
class QWheelEvent;

class CProfitRptDlg : public CReportChartPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CProfitRptDlg(CPageContext& context, QWidget* parent);
    ~CProfitRptDlg() override;

    bool OnInitDialog();
    void OnViewKindChanged();
    void OnStatistics();
    void RunQuery();
    void SetupGrid(CSpreadGrid* grid, int viewKind);
    void OnToggleLedger();
    void OnReturn();
    void OnGridClick(int row);
    void OnGridDblClk(int row);
    void OnSearchDrop();
    void OnSearchChange();
    void ShowTypePicker();
    void ToggleChart(bool chart);
    void OnBarChart();
    void OnPieChart();
    void DrawChart(int topN, int type);
    void PrintReport(int action);
    void OnExport();
    void ShowRunHint();
    void LayoutGrid(bool listShown);
    void HidePopups();

    // The view's print table: note type (also the export title), template and caption.
    struct ViewPrint {
        const char16_t* noteType;
        const char16_t* noteFile;
        const char16_t* caption;
    };
    ViewPrint PrintOfView() const;

    // ---- Controls ----
    CSkinEdit* m_editView;
    CSkinBtn* m_btnView;
    CSkinEdit* m_editType;
    CSkinBtn* m_btnType;
    CSkinEdit* m_editSearch;
    CSkinBtn* m_btnSearch;
    CSkinBitmapButton* m_btnLedger;
    CSkinBitmapButton* m_btnReturn;
    CSpreadGrid* m_pExportGrid;
    CListPickerDlg* m_pPartnerPicker = nullptr; // children, made on first use
    CProdSelectDlg* m_pProdPicker = nullptr;
    CListPickerDlg* m_pTypePicker = nullptr;
    CDatePeriodDlg* m_pPeriodPopup = nullptr; // top-N and view kind

    // ---- State ----
    int m_nViewKind = 0;   // 1 partner, 2 product
    int m_nLedgerMode = 1; // 1 summary, 2 ledger
    CString m_strNameFilter;
    const CString m_strAllPartners = u"全部往来单位";
    const CString m_strAllProducts = u"全部货品";
    const CString m_strAllTypes = u"全部类别";
    CString m_strViewText;
    CString m_strTypeFilter;
    int m_nTopN = 5;
    int m_nChartType = 0; // 0 bar, 1 pie
    bool m_bChartShown = false;
    bool m_bChartMode = false;
    bool m_bHasData = false;
    bool m_bViewChanged = false;
    bool m_bStatisticsRun = false; // 查询 ran once: a posting reruns it
    int m_nVisibleRows = 16;
    int m_nGridRows = 14;
    int m_nDataRows = 0;
    int m_nMaxCols = 11;
    int m_nPrintSetting = 1;
    bool m_bInQuery = false; // a category text written by a run runs nothing
    // The field a pop-up's choice gives the focus back to: that focus opens no pop-up again.
    QWidget* m_pChoiceAnchor = nullptr;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // A maximise is undone: the page stays the size of its tab.
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void LayoutPage();
    void SetColumnTypes(CSpreadGrid* grid);
    void FillSummary(CSpreadGrid* grid, CppSQLite3Query& query, long count);
    BOOL FillLedger(CSpreadGrid* grid, CppSQLite3Query& query, long count);
    void MarkNegativeRed(CSpreadGrid* grid, int col, int row);
    // Runs the view's query into grid: TRUE when rows came.
    bool QueryInto(CSpreadGrid* grid);
    void ClearGrid(CSpreadGrid* grid);
    void NumberRows(CSpreadGrid* grid);
    void ShowOutput();
    void EnableOutput(bool enable);
    void ShowBarPieces(bool show);
    void MoveActiveRow(int delta);
    // Enter on one of these buttons runs it; on the others it does nothing.
    bool RunsOnEnter(const QObject* button) const;
    // The shared pop-up that an edit or its drop button opened, while it is theirs.
    CDatePeriodDlg* PopupOf(const QObject* control) const;
    // A key in a child; true when the page took it.
    bool OnChildKey(QObject* watched, int key);
    // The wheel to the visible picker's list; false when no picker shows.
    bool RelayWheel(QWheelEvent* event);
    void TakeRowName(int row);
    bool ShowsFigures();
    // The search text as the queries take it: the placeholders mean all.
    CString QueryName() const;
    CString QueryCategory() const;
    CString Money(double value) const;

    CStocksBLL m_stocks;
};
