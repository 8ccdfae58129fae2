#pragma once

// The bill page's history view: the sales ("销售") or purchase ("进货") bills of a period
// that match a search text, one row per bill with a totals row under the grid. A row's
// buttons delete the bill or open it in the form; the list prints, previews and exports
// with its lines.
//
// Sources: BillListDlg.cpp (controls, filter, query, dates, keys, painting), BillListGrid.cpp
// (the two grids, layout, rights, row events, delete), BillListOutput.cpp (print, export).

#include "BillListTotals.h"
#include "CString.h"
#include "CTime.h"
#include "CppSQLite3.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QImage>
#include <QWidget>

#include <vector>

class CDatePeriodDlg;
class CListPickerDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

class CBillListDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned.
    CBillListDlg(CPageContext& context, QWidget* parent);
    ~CBillListDlg() override;

    bool OnInitDialog();
    // Reads the filter and fills both grids.
    void QueryBills();
    // How often the bills were read (the page reloads the list each time it is shown).
    int QueryCount() const { return m_nQueries; }
    void ReadFilter();

    // ---- Grids (BillListGrid.cpp) ----
    void InitGrids();
    void LayoutControls();
    void SetColumnWidths();
    void ApplyRights();
    void HighlightActiveRow();
    void OnGridClick(int col, int row);
    void OnGridButton(int col, int row);
    void OnGridDblClick(int col, int row);
    // The bill ID of a grid row (its page of bills read first); 0 for a filler row.
    int RowBillID(int row);
    // The bills listed, and the grid rows read from the database so far.
    int ListedBills() const { return m_nListedBills; }
    int ReadRows() const { return m_nReadRows; }

    // ---- Output (BillListOutput.cpp) ----
    // action 2 print, 4 preview.
    void PrintList(int action);
    void OnExport();

    // ---- Filter and buttons ----
    void OnQuery();
    void OnBack();
    void OnPeriodButton();
    void OnPartnerButton();
    void OnKeywordChange();
    void OnKeywordKillFocus();
    void OnFromDateChange();
    void OnToDateChange();
    void ShowPartnerPicker(const CString& filter);
    void HidePartnerPicker();

    bool IsSale() const { return m_strKind == u"销售"; }
    bool IsPurchase() const { return m_strKind == u"进货"; }

    static constexpr int kColumns = 13; // the row-number column and 12 more
    static constexpr int kColID = 10;
    static constexpr int kColDelete = 11;
    static constexpr int kColEdit = 12;

    // ---- Controls ----
    CSkinBitmapButton* m_btnPreview;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinBtn* m_btnTitle;
    CSkinEdit* m_editKeyword;
    CSkinLabel* m_lblFrom;
    CSkinLabel* m_lblTo;
    CSkinLabel* m_lblDate;
    CSkinLabel* m_lblPartner;
    QDateEdit* m_dtpFrom;
    QDateEdit* m_dtpTo;
    CSkinEdit* m_editPeriod;
    CSkinBitmapButton* m_btnBack;
    CSkinBitmapButton* m_btnQuery;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnExport;
    CSkinBtn* m_btnPeriod;
    CSkinBtn* m_btnPartner;
    CSpreadGrid* m_pGridBills;
    CSpreadGrid* m_pGridTotal;
    CPPToolTip* m_tooltip;
    CListPickerDlg* m_pPartnerPicker = nullptr; // children of the page, made on first use
    CDatePeriodDlg* m_pPeriodPicker = nullptr;

    // ---- State ----
    CTime m_timeFrom;
    CTime m_timeTo;
    CString m_strKind = u"单据类型";
    int m_nVisibleRows = 13;
    int m_nMinRows = 13;
    int m_nGridWidth = 0;
    int m_nBottomMargin = 36;
    int m_nGridTop = 73;
    CString m_strKeyword;
    CString m_strFromDate;
    CString m_strToDate;
    CString m_strKeywordHint;
    int m_nHighlightRow = 1;
    COLORREF m_clrHighlightBack = 0xFFEBE1;
    COLORREF m_clrHighlightText = 0x3C3C3C;
    COLORREF m_clrNormalBack = 0xFFFFFF;
    COLORREF m_clrNormalText = 0x3C3C3C;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    // The list's size and totals into the grids; the rows shown are read, the others as the
    // grid scrolls to them.
    void FillGrids(const BillListTotals& totals);
    // Reads the pages of bills of the rows in view that are not read yet.
    void FillShownRows();
    // Reads page `page` (kPageRows bills from row page * kPageRows + 1) into the grid.
    void FillPage(int page);
    // Members from the controls (TRUE) or the controls from the members.
    void UpdateData(BOOL saveToMembers);
    // A date picked by hand, pulled into 2000..2099 (2100 stays); the other picker follows
    // when the range would turn round.
    void OnDateChange(bool from);
    void DeleteBill(int row);
    void RefuseAtCell(int col, int row, const CString& text);
    // A date of the range: 2000-01-01 before 2000, 2099-12-31 after 2100.
    static CTime BoundDate(CTime date);
    // Cells 11 and 12 of rows first to last, which hold bills, become their two buttons.
    void MarkBillRows(int first, int last);

    CPageContext& m_context;
    QImage m_hbmTitleBand;
    int m_nQueries = 0;
    // Bills are read a page at a time, as their rows come into view.
    static constexpr int kPageRows = 100;
    int m_nListedBills = 0;
    int m_nReadRows = 0;
    std::vector<bool> m_pagesRead;
    bool m_bSettingDates = false;
};
