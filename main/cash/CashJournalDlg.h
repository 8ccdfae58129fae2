#pragma once

// The page "资金流水": the journal of one settlement account for a period, from its opening
// balance "期初结存" with a running balance and the totals, the entry pane above the list
// for cash income, expenses and transfers, the row actions (open the source, delete it),
// printing, export and the chart of the period's expenses per item.
//
// Sources: CashJournalDlg.cpp (controls, start, filters, the list query, highlight, keys),
// CashJournalLayout.cpp (layout, visibility by rights, painting), CashJournalEntry.cpp (the
// entry pane), CashJournalActions.cpp (row actions, print, export, chart).

#include "AccountBLL.h"
#include "CString.h"
#include "CTime.h"
#include "FunctionPage.h"
#include "RecPayQuerySource.h"
#include "SysBLL.h"
#include "WinTypes.h"

#include <QImage>

class CDatePeriodDlg;
class CGrapRadioBox;
class CListPickerDlg;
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
class QLabel;

// The receipt and payment page reads the row opened from here (GetQueryState) while it
// handles WM_RECPAY_LOAD.
class CCashJournalDlg : public CFunctionPage, public CRecPayQuerySource {
    Q_OBJECT
public:
    // Not owned: the context.
    CCashJournalDlg(CPageContext& context, QWidget* parent);
    ~CCashJournalDlg() override;

    bool OnInitDialog();

    // ---- The journal (CashJournalDlg.cpp) ----
    void InitGrid();
    void SetColumnTypes();
    void RefreshList(CTime from, CTime to, int detail);
    void OnQuery();
    void HighlightRow();
    void ShowCellHint(const CString& text, int col, int row);
    void OnPeriodDrop();
    void OnAccountFilterDrop();
    // The date clamps of the from (TRUE) or the to date picker.
    void OnFilterDateChange(BOOL from);
    // Members from the controls (TRUE) or the controls from the members.
    void UpdateData(BOOL saveToMembers);

    // ---- Layout and painting (CashJournalLayout.cpp) ----
    void LayoutPage(int show);
    void ShowEntryControls(int show);

    // ---- The entry pane (CashJournalEntry.cpp) ----
    void OnIncomeMode();
    void OnExpenseMode();
    void OnTransferMode();
    void LoadEntryPane(CTime date, const CString& amount, const CString& item,
                       const CString& partner, const CString& remark, const CString& account);
    void LoadTransferPane(CTime date, const CString& amount, const CString& toAccount,
                          const CString& fromAccount, const CString& remark);
    void SaveEntry();
    void SaveTransfer();
    BOOL CheckSettleAccount(CString name);
    // 0 stored; a negative result with nothing stored.
    int InsertEntry(const CString& amount, const CString& partner, const CString& item,
                    const CString& remark, const CString& type, const CString& account,
                    int advance);
    int UpdateEntry(int accountID, const CString& amount, const CString& partner,
                    const CString& item, const CString& remark, const CString& type,
                    const CString& account, int advance);
    void OnEntryDateChange();
    void CancelEntry();
    void SetEntryHints();
    void ShowTransferArea(BOOL show);
    // The balloon at (left + 10, bottom - 10) of the control, focus to the control.
    void ShowHintBalloon(const CString& text, QWidget* control);
    void OnItemEdited(BOOL all);
    void OnPartnerEdited(BOOL all);
    void OnAccountEdited(CSkinEdit* edit, BOOL all);

    // ---- Row actions, print, export, chart (CashJournalActions.cpp) ----
    void OnGridDblClick();
    void OnGridButtonClick(int col, int row);
    void OpenRowSource();
    void DeleteRow();
    using CRecPayQuerySource::GetQueryState;
    void GetQueryState(int& id, CString& billCode, CString& partner, CString& amount,
                       CString& account) override;
    void PrintJournal(int action);
    void OnExport();
    void OnChartMode();
    void OnListMode();
    void ToggleChartView();
    void DrawChart(int kind);
    // "[name]" for fewer than 7 characters, else "[" + the first 6 + "...]".
    static CString ChartLabel(const CString& name);
    // "0." and one "0" per money decimal.
    static CString ChartValueFormat(int moneyDecimals);

    // Grid columns.
    enum Column {
        ColDate = 1,
        ColCode = 2,
        ColDesp = 3,
        ColPartner = 4,
        ColItem = 5,
        ColIn = 6,
        ColOut = 7,
        ColBalance = 8,
        ColID = 9,
        ColKind = 10,
        ColType = 11,
        ColDelete = 12,
        ColEdit = 13,
        ColAccount = 14,
    };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;

    // ---- Controls (children of the page) ----
    CSkinBtn* m_btnTitle;
    CSkinEdit* m_editAccountFilter;
    CSkinBtn* m_btnAccountFilter;
    CSkinEdit* m_editPeriod;
    CSkinBtn* m_btnPeriod;
    QDateTimeEdit* m_dtpFrom;
    QDateTimeEdit* m_dtpTo;
    CSkinLabel* m_lblTo;
    CSkinBitmapButton* m_btnQuery;
    CSkinBitmapButton* m_btnIncome;
    CSkinBitmapButton* m_btnExpense;
    CSkinBitmapButton* m_btnTransfer;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBtn* m_btnListMode;
    CSkinBtn* m_btnChartMode;
    CSkinLabel* m_lblViewMode;
    CSpreadGrid* m_pGrid;
    CMSChart* m_chart;
    CGrapRadioBox* m_radBar;
    CGrapRadioBox* m_radPie;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinBtn* m_btnOtherCaption;
    CSkinBtn* m_btnItemsIcon;
    CSkinBtn* m_btnItems;
    CSkinBtn* m_btnReportIcon;
    CSkinBtn* m_btnReport;
    // The entry pane.
    CSkinLabel* m_lblEntryDate;
    QDateTimeEdit* m_dtpEntry;
    CSkinLabel* m_lblEntryTime;
    QDateTimeEdit* m_dtpEntryTime;
    CSkinLabel* m_lblAmount;
    CSkinEdit* m_editAmount;
    CSkinLabel* m_lblItem;
    CSkinEdit* m_editItem;
    CSkinBtn* m_btnItem;
    CSkinLabel* m_lblPartner;
    CSkinEdit* m_editPartner;
    CSkinBtn* m_btnPartner;
    CSkinLabel* m_lblRemark;
    CSkinEdit* m_editRemark;
    CSkinLabel* m_lblAccount;
    CSkinEdit* m_editAccount;
    CSkinBtn* m_btnAccount;
    CSkinLabel* m_lblToAccount;
    CSkinEdit* m_editToAccount;
    CSkinBtn* m_btnToAccount;
    CSkinLabel* m_lblFromAccount;
    CSkinEdit* m_editFromAccount;
    CSkinBtn* m_btnFromAccount;
    CSkinLabel* m_lblTransferAmount;
    CSkinEdit* m_editTransferAmount;
    CSkinLabel* m_lblTransferRemark;
    CSkinEdit* m_editTransferRemark;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_tipHint;

    // Pop-ups, made on first use; children of the page.
    CDatePeriodDlg* m_pPeriodPicker = nullptr;
    CListPickerDlg* m_pAccountFilterPicker = nullptr;
    CListPickerDlg* m_pPartnerPicker = nullptr;
    CListPickerDlg* m_pAccountPicker = nullptr;
    CProjectSelectDlg* m_pItemPicker = nullptr;

    // ---- The journal's state ----
    CTime m_tmFrom;
    CTime m_tmTo;
    CString m_strPeriod = u"本月";
    CString m_strAccountFilter;
    CString m_strLastAccount;
    int m_nVisibleRows = 15;
    int m_nMaxCols = 14;
    int m_nUsedRows = 0;
    int m_nCurRow = 1;
    int m_nCurCol = 1;
    COLORREF m_clrSelBack = 0xFFEBE1;
    COLORREF m_clrSelText = 0x3C3C3C;
    COLORREF m_clrRowBack = 0xFFFFFF;
    COLORREF m_clrRowText = 0x3C3C3C;
    BOOL m_bChartView = FALSE;
    BOOL m_bPieChart = FALSE;
    int m_nChartItems = 0;
    int m_nPrintCopies = 1;
    int m_nLinkAccountID = 0;
    CString m_strLinkBillCode;
    CString m_strLinkPartner;
    CString m_strLinkAmount;
    CString m_strLinkAccount;

    // ---- The pane's state ----
    int m_nEntryMode = 0;
    BOOL m_bInflow = 0;
    CString m_strEntryType;
    int m_nEditAccountID = 0;
    CString m_strBillCode;
    CString m_strOrigDate;
    CString m_strOrigCode;
    CString m_strLastDate;
    CString m_strErr;
    CString m_strDefaultAccount = u"现金";
    CString m_strPartnerHint;
    CString m_strItemHint;
    CTime m_tmEntry;

    CSysBLL m_sys;
    CAccountBLL m_acc;

protected:
    // The journal again for the period and account of the page.
    void RefreshFigures() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void CreatePaneControls();
    void InitSkin();
    void ConnectControls();
    // What the key did before the focused control saw it; true consumes it.
    bool PreTranslateKey(QWidget* target, int key);
    bool IsInGrid(const QWidget* widget) const;
    void MoveGridRow(bool down);
    void HidePanePopups();
    // The pane's texts as the saves read them: cleaned, hints counted as empty.
    CString PaneText(CSkinEdit* edit, const CString& hint = CString()) const;
    static double AmountOf(const CString& text);
    CString MoneyText(double value) const;
    CString CellText(int col, int row) const;
    // Reads the opening balance and the rows; false with the reason in error.
    bool ReadJournal(const CString& account, CString& balance, CString& error);
    // Posts one entry in the caller's transaction: 0, or a negative result.
    int PostEntry(int accountID, const CString& amount, const CString& partner, const CString& item,
                  const CString& remark, const CString& type, const CString& account);
    void AfterSave();
    int DeleteRowSource(int kind, BOOL sale, int id);

    CPageContext& m_context;
    QImage m_bmpTitle;
    BOOL m_bOpeningPicker = FALSE;
};
