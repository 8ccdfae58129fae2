#pragma once

// The receipt ("收款单", m_bReceipt 1) and payment ("付款单", m_bReceipt 0) form: one entry
// of a partner, a date, a memo and its bill number, split over settlement accounts in the
// account grid. A save posts every filled row as one journal row in one transaction and
// starts the next entry. The router opens it as a tab page; the receivable and payable
// reports run it modally with DoModal. WM_RECPAY_LOAD takes a partner over from the
// customer (wParam 0) or supplier (1) page, or a stored entry from the cash journal (2).
//
// Sources: ReceiptPaymentDlg.cpp (members, loading, partner, date, clearing, keys, modal
// run), ReceiptPaymentLayout.cpp (grids, skin, layout, painting), ReceiptPaymentGrid.cpp
// (the account grid), ReceiptPaymentSave.cpp (saving and printing).

#include "CString.h"
#include "CTime.h"
#include "FunctionPage.h"
#include "WinTypes.h"

#include <QImage>

#include <array>

struct FunctionEntry;
class CListPickerDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;
class QLabel;
class QWheelEvent;

class CReceiptPaymentDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context. The opener sets the members below, then calls OnInitDialog
    // (a modal opener calls DoModal, which initialises).
    explicit CReceiptPaymentDlg(CPageContext& context, const CString& name = CString(),
                                QWidget* parent = nullptr);
    ~CReceiptPaymentDlg() override;

    bool OnInitDialog();
    // Runs the form in a frame of its own, captioned m_strCaption with a close button.
    // IDOK when at least one entry was saved, else IDCANCEL.
    int DoModal();

    // ---- Form (ReceiptPaymentDlg.cpp) ----
    void ApplyTexts();
    void LoadEntry();
    void ShowPartnerBalance();
    void OnDateChange();
    void OnCancel();
    void ShowTip(const CString& text, const CString& iniKey, int controlID, const QPoint& at);
    LRESULT OnLoadFrom(WPARAM source);

    // ---- Layout (ReceiptPaymentLayout.cpp) ----
    void InitGrids();
    void InitSkin();
    void LayoutControls();

    // ---- Account grid (ReceiptPaymentGrid.cpp) ----
    void HighlightRow();
    void OnGridClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void OpenCellEditor(int row);
    void OnCellEditChange();
    void OnCellEditKillFocus();
    void OnLeaveCell(int col, int row, int newCol, int newRow);
    void OnGridKey(int key, int col, int row);
    static CString DigitsOnly(const CString& text);
    void OnAccountsPicked(const CString& items);
    void OnRowMenu(const QPoint& globalPos);
    void RowOperation(int row, int kind);
    void CalcTotal();
    // Enter and Down pressed in the grid: true when the key was used up.
    bool OnGridKeyPress(int key);
    void HidePickers();

    // ---- Saving and printing (ReceiptPaymentSave.cpp) ----
    void OnOK();
    BOOL SaveEntry();
    int InsertEntryRow();
    int UpdateEntryRow(int accountID);
    BOOL EnsureAccount(CString name);
    void PrintEntry(int action);

    bool IsReceipt() const { return m_bReceipt != 0; }
    CString BillType() const { return IsReceipt() ? u"SKD" : u"FKD"; }
    // Right codes of the direction: "xx00" open, "xx01" new, "xx04" edit, "xx03" print.
    CString Right(const char16_t* last) const;

    // Row operations of the row menu.
    static constexpr UINT ID_ROW_INSERT = 2306;
    static constexpr UINT ID_ROW_COPY = 2307;
    static constexpr UINT ID_ROW_DELETE = 2308;
    static constexpr UINT ID_ROW_CLEAR = 2309;
    enum RowKind { RowInsert = 1, RowCopy = 2, RowDelete = 3, RowClear = 4 };
    // Account grid columns.
    enum Column {
        ColRowNo = 0,
        ColAccount = 1,
        ColAccountBtn = 2,
        ColBankName = 3,
        ColBankNo = 4,
        ColAmount = 5,
        ColRemark = 6,
        ColKnown = 7,
    };
    static constexpr int kLastCol = ColKnown;
    // The footer's total stands under the amount column.
    static constexpr int kFooterTotalCol = 4;
    static constexpr int kStartRows = 13;
    static constexpr int kGridTop = 77;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 22;
    static constexpr int kFooterHeight = 25;

    // ---- Data (set by the openers where said) ----
    BOOL m_bReceipt = TRUE;
    CString m_strCaption;
    CString m_strPartnerLabel;
    CString m_strAmountLabel = u"0";
    CString m_strBillCode;
    CTime m_tmBizDate;
    CString m_strMemo;
    CString m_strPartnerName;
    CString m_strAmount;
    int m_nAccountID = 0;
    CString m_strAcctName;
    CString m_strBankNo;
    CString m_strRowRemark;
    CString m_strBillDate;
    CString m_strOrigBillDate;
    CString m_strOrigBillCode;
    // The partner of the stored entry as loaded or last saved: with m_strOrigBillCode it
    // names the rows a save of that entry replaces.
    CString m_strOrigPartnerName;
    int m_bUpdated = 0;
    CString m_strError;
    CString m_strMsgCaption;
    CString m_strPartnerHint;
    CString m_strCellText;
    int m_nHighlightRow = 1;
    int m_nMenuRow = -1;
    int m_nEditRow = -1;
    int m_nVisibleRows = 10;
    int m_nMinRows = 10;
    int m_nGridTop = kGridTop;
    int m_nGridWidth = 0;
    // Entries saved since the form opened; a modal run answers IDOK when there was one.
    int m_nSavedEntries = 0;
    COLORREF m_clrHighlight = 0xFFEBE1;
    COLORREF m_clrNormal = 0xFFFFFF;
    COLORREF m_clrFooterText = 0;

    // ---- Controls (children of the form) ----
    CSkinBtn* m_btnTitle;
    CSkinLabel* m_stcPartnerLabel;
    CSkinEdit* m_editPartner;
    CSkinBtn* m_btnPartner;
    CSkinBtn* m_btnBalance;
    CSkinLabel* m_lblDate;
    QDateEdit* m_dtpBizDate;
    QLabel* m_stcBillCode; // its text is painted by the form
    CSpreadGrid* m_pGridAccounts;
    CSpreadGrid* m_pGridTotal;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinEdit* m_editCell;
    CSkinLabel* m_lblMemo;
    CSkinEdit* m_editMemo;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnClear;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CPPToolTip* m_tooltip;
    // Made on first use; children of the form.
    CListPickerDlg* m_pPartnerPicker = nullptr;
    CListPickerDlg* m_pAccountPicker = nullptr;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True when a shown picker took the wheel.
    bool OnWheelOverForm(QObject* watched, QWheelEvent* wheel);
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    // Members from the controls (TRUE) or the controls from the members.
    void UpdateData(BOOL saveToMembers);
    void EmptyGridCells();
    void SetBillCodeLabel(const CString& format);
    // The partner box's text, the hint read as empty, cleaned.
    CString PartnerText() const;
    void OnPartnerTextChanged();
    void OnPartnerButton();
    void ShowPartnerTip(const CString& text);
    // The grid cell's text, cleaned.
    CString CellText(int col, int row) const;
    double CellMoney(int col, int row) const;
    bool IsRowFilled(int row) const;
    std::array<CString, kLastCol> RowTexts(int row) const;
    void SetRowTexts(int row, const std::array<CString, kLastCol>& texts);
    void EmptyRow(int row);
    QPoint CellTipPoint(int col, int row, int dx, int dy) const;
    int PostEntryRow(int accountID);
    // Removes the stored rows of the entry as loaded that the save does not replace itself.
    BOOL RemoveOtherStoredRows(CString& error);
    void FailRow(const CString& text);

    CPageContext& m_context;
    QImage m_hTitleBmp;
    bool m_bInitialised = false;
    bool m_bSettingPartner = false;
};

// The router's factory of "收款单" and "付款单": the form with the members the router sets,
// initialised.
QWidget* CreateReceiptPaymentPage(CPageContext& context, const FunctionEntry& entry,
                                  QWidget* parent);
