#pragma once

// The page "客户欠款": the shop's customers with their current receivables and a total,
// searched by name, contact, phone or search code, with or without the customers who owe
// nothing (a choice kept in SysSetting HideCustZeroMoney). From here a customer is added or
// changed in the panel between the tool row and the list, deleted while it has no
// business, handed to the receipt form, and the list is printed, exported and imported.
//
// Sources: CustomerDlg.cpp (controls, list, search, grid and keys, delete, receipt, reports),
// CustomerPanel.cpp (the edit panel: new, change, save, cancel), CustomerOutput.cpp (print,
// export, import), CustomerLayout.cpp (rights, layout, skin, painting).

#include "CString.h"
#include "FunctionPage.h"
#include "RecPayQuerySource.h"
#include "WinTypes.h"

#include <QImage>
#include <QSize>

struct FunctionEntry;
class CListPickerDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

class CCustomerDlg : public CFunctionPage, public CRecPayQuerySource {
    Q_OBJECT
public:
    // Not owned: the context. The opener calls OnInitDialog.
    CCustomerDlg(CPageContext& context, const CString& name, QWidget* parent);
    ~CCustomerDlg() override;

    BOOL OnInitDialog();

    // ---- List (CustomerDlg.cpp) ----
    void RefreshList();
    void UpdateTotal();
    void OnSearch();
    void OnSearchTextChanged();
    void OnSearchDropDown();
    void OnToggleZeroDebt();
    void OnGridCellClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void OnGridActiveCellChanged();
    // CompanyID of the active cell's row; a balloon and false on a filler row.
    bool GetSelectedCustomerID(CString& id);
    void DeleteCustomer(int row);
    void OpenReceipt(const CString& name);
    void OpenReceivablesReport();
    void OpenStatement();
    // The receipt form's call back: the customer of the last "收款" link.
    void GetQueryState(CString& name, CString& amount) override;
    using CRecPayQuerySource::GetQueryState;

    // ---- Layout (CustomerLayout.cpp) ----
    void ApplyRights();
    void RecalcLayout(bool showPanel);

    // ---- Panel (CustomerPanel.cpp) ----
    void OnNewCustomer();
    void EditCustomer();
    void LoadCustomer(int companyID);
    void ShowEditPanel();
    void ShowPanelControls(bool show);
    bool SaveCustomer();
    void OnSave();
    void OnCancelPanel();

    // ---- Output (CustomerOutput.cpp) ----
    // 2 print, 4 preview.
    void PrintList(int action);
    void OnExport();
    void OnImport();

    // List and total grid columns.
    enum Column {
        ColRowNo = 0,
        ColCode = 1,
        ColName = 2,
        ColContact = 3,
        ColTel = 4,
        ColFax = 5,
        ColAmount = 6,
        ColDisabled = 7,
        ColID = 8,
        ColDelete = 9,
        ColEdit = 10,
        ColReceipt = 11,
    };
    static constexpr int kLastCol = ColReceipt;
    static constexpr int kStartRows = 14;
    static constexpr int kMinRows = 4;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr int kBottomBand = 53;
    static constexpr UINT_PTR kRepaintTimer = 1;
    static constexpr const char16_t* kHint = u"客户名称或联系人或联系电话";

    // ---- Page state ----
    CString m_strSearchText;
    CString m_strQueryKeyword;
    CString m_strHint = kHint;
    CString m_strError;
    bool m_bShowZeroDebt = true;
    int m_nRowCount = kStartRows;
    int m_nHighlightRow = 1;
    int m_nGridTop = 0;
    // Rows the grid shows without scrolling, as the last layout found.
    int m_nVisibleRows = kStartRows;
    CString m_strReceiptName;
    CString m_strReceiptAmount;

    // ---- Panel state ----
    bool m_bPanelDisplayed = false;
    bool m_bPanelWanted = false;
    bool m_bNewMode = false;
    int m_nCompanyID = 0;
    CString m_strCustName;
    CString m_strCustCode;
    CString m_strContact;
    CString m_strTel;
    CString m_strFax;
    CString m_strQQ;
    CString m_strEmail;
    CString m_strAddress;
    CString m_strPostCode;
    CString m_strRemark;
    CString m_strCurAmount;
    CString m_strInitAmount;
    // The current receivable as loaded or as the last save read it.
    CString m_strOldCurAmount;

    // ---- Controls (children of the page) ----
    CSkinBtn* m_btnTitle;
    CSkinLabel* m_lblSearch;
    CSkinEdit* m_editSearch;
    CSkinBtn* m_btnDrop;
    CSkinBitmapButton* m_btnSearch;
    CSkinBitmapButton* m_btnNew;
    CSkinBitmapButton* m_btnImport;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnZeroDebt;
    CSpreadGrid* m_pGrid;
    CSpreadGrid* m_pGridTotal;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinBtn* m_btnRecReportIcon;
    CSkinBtn* m_btnRecReport;
    CSkinBtn* m_btnStatementIcon;
    CSkinBtn* m_btnStatement;
    // The panel.
    CSkinLabel* m_lblName;
    CSkinEdit* m_editName;
    CSkinLabel* m_lblCurAmount;
    CSkinEdit* m_editCurAmount;
    CSkinLabel* m_lblInitAmountCaption;
    CSkinLabel* m_lblInitAmount;
    CSkinLabel* m_lblContact;
    CSkinEdit* m_editContact;
    CSkinLabel* m_lblTel;
    CSkinEdit* m_editTel;
    CSkinLabel* m_lblFax;
    CSkinEdit* m_editFax;
    CSkinLabel* m_lblQQ;
    CSkinEdit* m_editQQ;
    CSkinLabel* m_lblEmail;
    CSkinEdit* m_editEmail;
    CSkinLabel* m_lblAddress;
    CSkinEdit* m_editAddress;
    CSkinLabel* m_lblPostCode;
    CSkinEdit* m_editPostCode;
    CSkinLabel* m_lblRemark;
    CSkinEdit* m_editRemark;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_tooltip;
    // Made on first use; a child of the page.
    CListPickerDlg* m_pListPicker = nullptr;

protected:
    // The list again with the last search.
    void RefreshFigures() override;
    void OnTimer(UINT_PTR id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    // The first layout with its fill of the list, as soon as the page has been given a size.
    void LayOutOnceSized();
    void CreatePanelControls();
    void ConnectControls();
    void InitGrids();
    void InitSkin();
    void InitPanelEdits();
    void WatchChildren();
    // Keys and wheel as the page takes them before the controls; true when used up.
    bool PreTranslateKey(QObject* watched, QKeyEvent* event);
    void MoveGridRow(int step);
    void PaintRows();
    // The keyword of the list and the print: the hint and "全部客户" read as empty.
    CString ListKeyword() const;
    // The search box's text, the hint read as empty.
    CString SearchBoxText() const;
    void ShowPicker(const CString& keyword);
    void HidePicker();
    void SetToolButtonsEnabled(bool enabled);
    void EmptyPanelFields();
    void ReadPanelFields();
    void ShowBalloonAtName(const CString& text);
    void ShowBalloonAtGrid(const CString& text);
    // The failure of a business-logic call, under the page's caption.
    void ShowError(const CString& text);
    // The disabled partner of the typed name revived with the panel's values. True when done.
    bool ReviveCustomer(int companyID);
    void PlaceTopBar(int width);
    int PlaceToolRow();
    void PlacePanel(int top);

    CPageContext& m_context;
    QImage m_bmpTitle;
    QImage m_bmpBand;
    bool m_bInitialised = false;
    // The page's size at its last layout; invalid before the first.
    QSize m_laidOutSize;
    bool m_bSettingSearch = false;
};

// The router's factory of "客户欠款": the page, initialised.
QWidget* CreateCustomerPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent);
