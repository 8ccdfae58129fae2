#pragma once

// The entry form of one sales or purchase bill, normal or return: the header (partner,
// bill number, date, kind), the grid of lines, the footer of totals, the money fields and
// the buttons. The bill page creates it with the kind "销售" or "进货" and switches between
// it and the bill list. A return is typed with positive figures that the form turns
// negative.
//
// Sources: BillEditDlg.cpp (members, captions, clearing and loading), BillEditGrid.cpp (the
// two grids), BillEditLayout.cpp (layout, look, line highlight, row menu), BillEditCalc.cpp
// (line calculation and totals).

#include "CString.h"
#include "CTime.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QImage>
#include <QWidget>

class CGrapRadioBox;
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

    // ---- Layout and look (BillEditLayout.cpp) ----
    void InitSkin();
    void LayoutControls();
    void SetColumnWidths();
    // Moves the line highlight to the grid's active row.
    void HighlightRow();
    void OnRowMenu(int col, int row, const QPoint& globalPos);
    void OnGridCommand();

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
    CString m_strPickText;
    CString m_strLastPick;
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
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void ApplyKindTexts();
    void OnDateChanged();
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

    // Filled in with the price proposal and the line editing; nothing to do yet.
    bool CopyNewProductByCode(int row);
    bool CopyNewProductByName(int row);
    void CheckProductCode(int row);
    void ProposePrice(int row);
    void ApplyShowUnit(int row);
    void CheckLinePrice(int mode, int row);
    void HidePopups();

    CPageContext& m_context;
    QImage m_bmpTitle;
};
