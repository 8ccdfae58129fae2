#pragma once

// The entry form of one sales or purchase bill, normal or return: the header (partner,
// bill number, date, kind), the grid of lines, the footer of totals, the money fields and
// the buttons. The bill page creates it with the kind "销售" or "进货" and switches between
// it and the bill list. A return is typed with positive figures that the form turns
// negative.
//
// Sources: BillEditDlg.cpp (members, captions, clearing and loading), BillEditGrid.cpp (the
// two grids), BillEditLayout.cpp (layout, look, line highlight, row menu), BillEditCalc.cpp
// (line calculation and totals), BillEditHeader.cpp (partner, date, discount, paid amount,
// account, kind, clear), BillEditSave.cpp (checks, posting, history button),
// BillEditPrice.cpp (product look-up, price proposal, units, price check, quick-pick
// fill), BillEditKeys.cpp (keys, clicks and pop-ups of the line grid), BillEditRows.cpp
// (line operations, copies of new products, stock tip), BillEditPrint.cpp (printing and
// importing lines).

#include "BillItemRow.h"
#include "BillLineStaging.h"
#include "CString.h"
#include "CTime.h"
#include "CppSQLite3.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CGrapRadioBox;
class CListPickerDlg;
class CProdSelectDlg;
class CUnitSelectDlg;
class CNumberEdit;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;
class QLabel;

// One bill as SaveBill hands it to the posting: the header texts after their defaults and
// the lines (taken over by the posting).
struct BillPostRequest {
    bool sale = true;
    int billID = 0; // 0: a new bill
    CString billCode, billType, account, billDate, partner, billAmount, discountAmount,
        discountRate, paidAmount, memo, userID;
    std::unique_ptr<BillItemRow[]> rows;
    int rowCount = 0;
};

class CBillEditDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Pages reach the main window through the context only. Not owned.
    CBillEditDlg(CPageContext& context, QWidget* parent);
    ~CBillEditDlg() override;

    // Builds the controls for m_strKind (set before), clears the form for a new bill.
    bool OnInitDialog();

    // ---- Grids (BillEditGrid.cpp) ----
    void InitGrids();
    void ConnectGrids();

    // ---- Bill number, clearing and loading ----
    // The next free number of the kind for the month of the date, shown at once.
    void MakeBillCode(CTime date);
    // Clears the form for a new bill when m_strBillID is empty or "0", else loads that
    // bill; a bill that cannot be read is told to the user and the form ends up cleared for
    // a new bill. FALSE when the load failed.
    BOOL LoadBill();

    // ---- Header fields (BillEditHeader.cpp) ----
    void OnChangePartner();
    void OnKillFocusPartner();
    void OnBtnPartner();
    void TogglePartnerPicker(CString filter);
    void ShowPartnerPicker(const CString& filter);
    void OnDateChange();
    void OnChangeDiscountAmount();
    void OnChangeDiscountRate();
    void OnBtnPayFull();
    void OnChangePaid();
    void OnBtnAccount();
    void OnChangeAccount();
    void OnKillFocusAccount();
    void OnRadioNormal();
    void OnRadioReturn();
    void OnBtnClear();
    // Timer 2: the account is open for input only while something is paid; timer 9 (line
    // editing) selects the active cell's text.
    void OnTimer(UINT_PTR id) override;
    // A line made negative for a return, back to positive figures.
    void ApplyNormalSign(int row);

    // ---- Saving (BillEditSave.cpp) ----
    // The one entry of a save. keepForm: the stored bill stays on screen. TRUE when stored.
    BOOL DoSave(BOOL keepForm);
    BOOL SaveBill(CString billDate);
    void OnBtnSaveNew();
    // Asks to save a changed form first; FALSE when the form stays (a failed save).
    BOOL OfferSave();
    void OnBtnHistory();
    int CountBillLines() const;
    BOOL CheckDuplicateCodes();
    void HidePopups();
    // Posts one bill; tests put their own in place to provoke failures.
    using BillPoster =
        std::function<int(CppSQLite3DB& db, BillPostRequest& request, CString& error)>;
    static int PostBill(CppSQLite3DB& db, BillPostRequest& request, CString& error);
    BillPoster m_poster = &CBillEditDlg::PostBill;

    // ---- Layout and look (BillEditLayout.cpp) ----
    void InitSkin();
    void LayoutControls();
    void SetColumnWidths();
    // Moves the line highlight to the grid's active row.
    void HighlightRow();
    void OnRowMenu(int col, int row, const QPoint& globalPos);
    void OnGridCommand();

    // ---- Price proposal and price check (BillEditPrice.cpp) ----
    // The stored product of the row's name with its price by kind and partner; TRUE when
    // one was found and a price proposed. bTotals: the totals follow.
    BOOL ProposePrice(int row, BOOL bTotals);
    // Converts quantity and price of the row to the unit in its shown-unit cell. TRUE.
    BOOL ApplyShowUnit(int row);
    // Resolves the row's code; ProposePrice's result when a product has it, else FALSE.
    BOOL CheckProductCode(int row);
    // Mode 1 colours the row's price (1); mode 2 asks before a save about the first line
    // sold below its purchase price (1 go on, -1 the user declined). 0 when the check is off.
    int CheckLinePrice(int mode, int row);
    // Fills lines from m_strPickText at the active cell.
    void FillPickedProducts();
    LRESULT OnProductsPicked(LPARAM lParam);

    // ---- Line editing (BillEditKeys.cpp, BillEditRows.cpp) ----
    // The form's keys and the wheel before their control sees them; true eats the event.
    bool PreTranslateMessage(QObject* watched, QEvent* event);
    // A key pressed in the line grid or its editor.
    void OnGridKeyPressed(int key, bool* handled);
    void OnGridEnter();
    void OnGridKeyUp(CSpreadGrid* grid, int key, int col, int row, const QString& text);
    void OnGridClick(CSpreadGrid* grid, int col, int row);
    void OnGridRowNotify(CSpreadGrid* grid);
    void ShowProductPicker(CString filter);
    void ShowUnitPicker();
    LRESULT OnUnitPicked(LPARAM lParam);
    void ApplyPickedUnits();
    void OnUnitCellClicked();
    void ShowStockTip(int row);
    // kind 1 insert, 2 copy, 3 delete, 4 clear; every column moves with its line.
    BOOL RowOperation(int row, int kind);
    BOOL CopyNewProductByName(int row);
    BOOL CopyNewProductByCode(int row);
    void OnRowInsert();
    void OnRowCopy();
    void OnRowDelete();
    void OnRowClear();
    // Destroys the four pop-ups; the next use makes them again.
    void OnLButtonUp();

    // ---- Printing and import (BillEditPrint.cpp) ----
    void OnBtnPrint();
    void OnBtnPreview();
    // Stages the bill and runs the print dialog with action; a new or changed bill is saved
    // first (keeping the form), a stored bill shown as it is stored prints as it is.
    void PrintBill(int action);
    // What of the form a save would store: header fields and the filled lines.
    CString FormSnapshot() const;
    void OnBtnImport();
    // The lines the import left in the scratch table; none after a database error (logged).
    std::vector<BillLineStagingRow> LoadImportedLines();

    // ---- Line calculation (BillEditCalc.cpp) ----
    // The grid's leaveCell: (col, row) is the cell being left and still the active one.
    void OnLeaveCell(int col, int row, int newCol, int newRow);
    // Finishes a calculation left pending by m_bLineEdited on the active cell: 1 when it ran.
    int CalcLine();
    void ApplyReturnSign(int row);
    void CalcTotals();

    // Bill dates as the form reads and writes them: "%d-%02d-%02d" and back. Years are kept
    // within 2000..2099, the picker's range, without the 2038 limit of CSysBLL's helper.
    static CTime BillDateFromText(const CString& text);
    static CString BillDateToText(CTime date);

    bool IsSale() const { return m_strKind == u"销售"; }
    // The form shows a bill that is stored: a save updates it.
    bool IsStoredBill() const { return !(m_strBillID.IsEmpty() || m_strBillID == u"0"); }
    bool IsReturn() const { return m_strBillType == u"2"; }

    // Row menu commands (handled with the line editing).
    static constexpr UINT ID_ROW_INSERT = 2306;
    static constexpr UINT ID_ROW_COPY = 2307;
    static constexpr UINT ID_ROW_DELETE = 2308;
    static constexpr UINT ID_ROW_CLEAR = 2309;
    static constexpr int kMinRows = 11;
    static constexpr int kGridTop = 80;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 22;
    static constexpr int kFooterHeight = 25;
    static constexpr UINT_PTR kSelectTextTimer = 9;
    static constexpr UINT kSelectTextMs = 100;

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinLabel* m_lblBillCode;
    QLabel* m_stcBillCode; // its text is painted by the form
    CGrapRadioBox* m_radNormal;
    CGrapRadioBox* m_radReturn;
    CSkinLabel* m_lblPartner;
    CSkinEdit* m_editPartner;
    CSkinBtn* m_btnPartner;
    CSkinLabel* m_lblDate;
    QDateEdit* m_dtpBillDate;
    CSpreadGrid* m_pGridLines;
    CSpreadGrid* m_pGridTotal;
    CSkinLabel* m_lblMemo;
    CSkinEdit* m_editMemo;
    CSkinLabel* m_lblDiscountAmount;
    CNumberEdit* m_editDiscountAmount;
    CSkinLabel* m_lblDiscountRate;
    CNumberEdit* m_editDiscountRate;
    CSkinLabel* m_lblPercent;
    CSkinBitmapButton* m_btnPayFull;
    CNumberEdit* m_editPaid;
    CSkinLabel* m_lblAccount;
    CSkinEdit* m_editAccount;
    CSkinBtn* m_btnAccount;
    CSkinBitmapButton* m_btnHistory;
    CSkinBitmapButton* m_btnImport;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnClear;
    CPPToolTip* m_tooltip;
    CListPickerDlg* m_pPartnerPicker = nullptr; // children of the form, made on first use
    CListPickerDlg* m_pAccountPicker = nullptr;
    CProdSelectDlg* m_pProdSelectDlg = nullptr;
    CUnitSelectDlg* m_pUnitSelectDlg = nullptr;

    // ---- State ----
    CString m_strKind = u"单据类型";
    CString m_strBillID;
    CString m_strBillCode;
    CString m_strBillType = u"1";
    BOOL m_bLineEdited = FALSE;
    BOOL m_bModified = FALSE;
    CString m_strPartnerHint;
    CString m_strAccountHint = u"请输入账户名称";
    CString m_strMemoHint = u"在此可录入订单号、货运单号及其他相关信息，以便查询";
    CString m_strBillDate;
    CString m_strOrigBillDate;
    CString m_strOrigBillCode;
    CString m_strStoredSnapshot; // FormSnapshot of the stored bill the form shows
    CString m_strPickText;
    CString m_strLastPick;
    CString m_strPickedUnits;
    COLORREF m_clrFootBack = 0xFFEBE1;
    COLORREF m_clrFootText = 0x000000;
    // Set while the form itself fills lines: the cells it leaves need no leave handling.
    bool m_bFillingLines = false;
    // Where the keyboard was when the unit picker opened.
    QPointer<QWidget> m_unitPickerFocus;
    CTime m_tmBillDate;
    int m_nVisibleRows = kMinRows;
    int m_nMinRows = kMinRows;
    int m_nGridTop = kGridTop;
    int m_nGridWidth = 0;
    int m_nHighlightRow = 1;
    COLORREF m_crHighlightBack = 0xFFEBE1;
    COLORREF m_crHighlightText = 0x000000;
    COLORREF m_crRowBack = 0xFFFFFF;
    COLORREF m_crRowText = 0x000000;

    // Column indexes of both grids, set once by InitGrids.
    int m_nColRowNo = 0;
    int m_nColCode = 0;
    int m_nColName = 0;
    int m_nColNameBtn = 0;
    int m_nColUnit = 0;
    int m_nColCustom1 = 0;
    int m_nColCustom2 = 0;
    int m_nColCustom3 = 0;
    int m_nColCustom4 = 0;
    int m_nColCustom5 = 0;
    int m_nColCount = 0;
    int m_nColPrice = 0;
    int m_nColShowUnit = 0;
    int m_nColUnitBtn = 0;
    int m_nColCoeff = 0;
    int m_nColShowCount = 0;
    int m_nColShowPrice = 0;
    int m_nColAmount = 0;
    int m_nColRemark = 0;
    int m_nColID = 0;
    int m_nColCurStock = 0;
    int m_nColInPrice = 0;
    static constexpr int kColumnCount = 22;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void ApplyKindTexts();
    void ConnectHeader();
    void ClearForNewBill();
    // Fills the form from the bill's rows; FALSE with the reason when it cannot be read.
    BOOL ReadStoredBill(CString& error);
    void ShowLoadFailure(const CString& error);
    // Members from the controls (TRUE) or the controls from the members.
    void UpdateData(BOOL saveToMembers);
    void EmptyGridCells();

    // Line figures: a cell read as a number rounded to its decimals (empty reads 0), and a
    // figure written back with them.
    double ReadFigure(int col, int row, int decimals) const;
    void WriteFigure(int col, int row, double value, int decimals);
    CString CellText(int col, int row) const;
    bool IsLineEmpty(int row) const;
    // One line's quantity or price step, and its amount step.
    void CalcQuantityOrPrice(int row);
    void CalcAmount(int row);
    void ResetLineForCode(int row);
    void ResetLineForName(int row);
    // The paid amount a sale to the partner now typed gets with the new total.
    bool IsWalkInPartner() const;

    void ConnectLineEditing();
    // A line that held a product, as a new name (code emptied) or a code without a
    // product (name and product emptied) leaves it: units and prices empty, quantity 1.
    void ResetLineForNewProduct(int row, bool byCode);
    // The partner typed, and the same as the product look-ups take it (the built-in
    // walk-in partners and the hint as none).
    CString QueryPartner() const;
    // The row's line, all columns, copied to another row, and emptied.
    void CopyRowContent(int from, int to);
    void EmptyRow(int row);
    // The lowest row with a name; 0 when none has one.
    int LastNamedRow() const;
    void GrowGrid();
    // The four pop-ups that may be shown, in the order the wheel looks at them.
    QWidget* FirstVisiblePopup() const;

    // Header texts as a save reads them: cleaned, the hint read as empty.
    CString PartnerText() const;
    CString AccountText() const;
    // The footer's amount total as a number.
    double TotalAmount() const;
    // A balloon of the save's checks at a point of a widget, shown for ms.
    void ShowBalloon(QWidget* widget, const QPoint& at, const CString& key, const CString& text,
                     int ms = 3000);
    void FocusAndSelect(QWidget* edit);
    // The save's balloon at a line's cell: 25 px left of its right edge, raised by lift.
    void LineBalloon(int col, int row, const CString& text, int lift);
    BOOL RefuseHeader(QWidget* edit, const CString& key, const CString& text, bool focus);

    CPageContext& m_context;
    QImage m_bmpTitle;
};
