#pragma once

// The page "收支统计报告": per income or expense item the period's income and expense of
// the journal (level 1) and, for one item, the entries behind it (level 2, optionally in
// groups with their "小计"); a chart of the largest items of one type; export, print and
// preview at both levels.
//
// Sources: IncExpReportDlg.cpp (controls, start, pop-ups, keys, messages),
// IncExpReportFill.cpp (the queries, both levels, the chart, drill-down, print, export),
// IncExpReportLayout.cpp (layout, visibility by rights, painting).

#include "AccountBLL.h"
#include "CString.h"
#include "CTime.h"
#include "FunctionPage.h"
#include "SysBLL.h"
#include "WinTypes.h"

#include <QImage>

#include <map>
#include <utility>

class CDatePeriodDlg;
class CGrapRadioBox;
class CMSChart;
class CPPToolTip;
class CPageContext;
class CProjectSelectDlg;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateTimeEdit;

class CIncExpReportDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CIncExpReportDlg(CPageContext& context, QWidget* parent);
    ~CIncExpReportDlg() override;

    // Sets the controls up and runs the first query.
    bool OnInitDialog();

    void OnStatistics();
    void FillReport(CString type, CString item, const CString& from, const CString& to);
    // Chart type CMSChart::ChartTypeBar or ChartTypePie.
    void DrawChart(int topCount, int chartType);
    void ShowDetail();
    void OnBack();
    void OnExport();
    // 2 print, 4 preview.
    void PrintReport(int action);
    void ToggleView();
    void LayoutControls(BOOL showGrid);
    void ResizeGrid(BOOL showGrid);
    void InitGridHeader();
    void InitCellTypes();
    void LoadGroupSetting();
    void HighlightRow();
    void ShowRowTip(const CString& text);
    void OnFromDateChanged();
    void OnToDateChanged();
    void OnChartKind(int kind);

    void OnTypeDrop();
    void OnItemDrop();
    void OnPeriodDrop();
    void OnTopCountDrop();
    // The view buttons at level 1 for a type other than "全部".
    void OnTypeTextChanged();

    // The filter texts as the queries take them: "全部" and "全部项目" as "".
    CString TypeFilter() const;
    CString ItemFilter() const;
    CString ExportTitle() const;

    // Level 1 columns.
    enum SummaryColumn {
        ColItem = 1,
        ColIn = 2,
        ColOut = 3,
        ColBalance = 4,
        ColAccType = 5,
        ColDetail = 10,
    };
    // Level 2 columns.
    enum DetailColumn {
        ColDate = 1,
        ColCode = 2,
        ColDesp = 3,
        ColPartner = 4,
        ColProject = 5,
        ColAmount = 6,
        ColKind = 7,
        ColType = 8,
        ColID = 9,
    };
    static constexpr int kLastCol = 10;
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kMinVisibleRows = 16;

    // ---- Controls (children of the page) ----
    CSkinBtn* m_btnTitle;
    CSkinEdit* m_editType;
    CSkinBtn* m_btnType;
    CSkinEdit* m_editItem;
    CSkinBtn* m_btnItem;
    CSkinEdit* m_editPeriod;
    CSkinBtn* m_btnPeriod;
    QDateTimeEdit* m_dtpFrom;
    CSkinLabel* m_lblTo;
    QDateTimeEdit* m_dtpTo;
    CSkinBitmapButton* m_btnQuery;
    CSkinBitmapButton* m_btnBack;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBtn* m_btnChartMode;
    CSkinBtn* m_btnGridMode;
    CSpreadGrid* m_pGrid;
    CMSChart* m_chart;
    CGrapRadioBox* m_radBar;
    CGrapRadioBox* m_radPie;
    CSkinLabel* m_lblTopBefore;
    CSkinEdit* m_editTopCount;
    CSkinBtn* m_btnTopCount;
    CSkinLabel* m_lblTopAfter;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CPPToolTip* m_tipHint;

    // Pop-ups, made on first use; children of the page.
    CDatePeriodDlg* m_pListPicker = nullptr;
    CDatePeriodDlg* m_pPeriodPicker = nullptr;
    CProjectSelectDlg* m_pItemPicker = nullptr;

    // ---- State ----
    int m_nLevel = 1;
    CString m_strType = u"全部";
    CString m_strItem = u"全部项目";
    CTime m_tmFrom;
    CTime m_tmTo;
    BOOL m_bChartView = FALSE;
    bool m_bStatisticsRun = false; // 统计 ran once: a posting reruns it
    int m_nChartKind = 0;          // 0 bar, 1 pie
    int m_nTopCount = 5;
    int m_nGroupFlag = 0;
    long m_lResultCount = 0;
    long m_lSummaryCount = 0; // of the last level 1 query, for the chart's top count
    int m_nGridRows = 0;
    int m_nVisibleRows = kMinVisibleRows;
    int m_nLastWritten = 1;
    int m_nRememberedRow = 0;
    int m_nHighlighted = 1;
    int m_nPrintCopies = 1;
    int m_nToolbarStart = 10;
    int m_nChartItems = 0;
    COLORREF m_clrRowBack = 0xFFFFFF;
    COLORREF m_clrRowText = 0x3C3C3C;
    COLORREF m_clrSelBack = 0xFFEBE1;
    COLORREF m_clrSelText = 0x3C3C3C;
    // Rows drawn in their own colours (group headers, subtotals): back and text.
    std::map<int, std::pair<COLORREF, COLORREF>> m_rowLooks;
    CString m_strErr;

protected:
    // Runs the report again with the filters shown, once it ran.
    void RefreshFigures() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void ConnectControls();
    bool PreTranslateKey(QWidget* target, int key);
    bool IsInGrid(const QWidget* widget) const;
    void MoveGridRow(bool down);
    void NumberRows();
    void ShowScrollPieces(bool shown);
    void EnableOutputs(bool enable);
    void FillSummary(CppSQLite3Query& query);
    void FillDetail(CppSQLite3Query& query);
    // Shows a failed query's text under the page's caption.
    void ShowFailure(const CString& error);
    CString MoneyText(double value) const;
    CString CellText(int col, int row) const;
    void HidePopups();

    CPageContext& m_context;
    CSysBLL m_sys;
    CAccountBLL m_acc;
    QImage m_bmpTitle;
    BOOL m_bOpeningPicker = FALSE;
    BOOL m_bWritingDates = FALSE;
};
