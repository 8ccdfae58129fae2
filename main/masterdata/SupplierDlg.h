#pragma once

// The page "供应商欠款": the shop's suppliers with their current payables and a total,
// searched by name, contact, phone or search code, with or without the suppliers owed
// nothing (a choice kept in SysSetting HideSuppZeroMoney). From here a supplier is added or
// changed in the panel between the tool row and the list, deleted while it has no
// business, handed to the payment form, and the list is printed, exported and imported.
//
// Sources: SupplierDlg.cpp (controls, list, search, grid and keys, delete, payment,
// reports), SupplierPanel.cpp (the edit panel: new, change, save, cancel), SupplierOutput.cpp
// (print, export, import), SupplierLayout.cpp (rights, layout, skin, painting).

#include "CString.h"
#include "FunctionPage.h"
#include "RecPayQuerySource.h"
#include "WinTypes.h"

#include <QImage>
#include <QSize>

#include <memory>

struct FunctionEntry;
class CListPickerDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

class CSupplierDlg : public CFunctionPage, public CRecPayQuerySource {
    Q_OBJECT
public:
    // Not owned: the context. The opener calls OnInitDialog.
    CSupplierDlg(CPageContext& context, const CString& name, QWidget* parent);
    ~CSupplierDlg() override;

    BOOL OnInitDialog();

    // ---- List (SupplierDlg.cpp) ----
    void RefreshList();
    void UpdateTotal();
    void OnSearch();
    void OnSearchTextChanged();
    void OnSearchDropDown();
    void OnToggleZeroPayable();
    void OnGridCellClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void OnGridActiveCellChanged();
    // CompanyID of the active cell's row; a balloon and false on a filler row.
    bool GetSelectedSupplierID(CString& id);
    void DeleteSupplier();
    void OpenPayment();
    void OpenPayablesReport();
    void OpenStatement();
    // The payment form's call back: the supplier of the last "付款" link.
    void GetQueryState(CString& name, CString& payable) override;
    using CRecPayQuerySource::GetQueryState;

    // ---- Layout (SupplierLayout.cpp) ----
    void ApplyRights();
    void RecalcLayout(bool showPanel);

    // ---- Panel (SupplierPanel.cpp) ----
    void OnNewSupplier();
    void EditSupplier();
    void ShowEditPanel();
    void ShowPanelControls(bool show);
    bool SaveSupplier();
    void OnSave();
    void OnCancelPanel();

    // ---- Output (SupplierOutput.cpp) ----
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
        ColPayment = 11,
    };
    static constexpr int kLastCol = ColPayment;
    static constexpr int kStartRows = 14;
    static constexpr int kMinRows = 4;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr int kBottomBand = 53;
    static constexpr int kIntegerDigits = 12;
    static constexpr UINT_PTR kRepaintTimer = 1;
    static constexpr const char16_t* kHint = u"供应商名称或联系人或联系电话";

    // ---- Page state ----
    CString m_strSearchText;
    CString m_strQueryKeyword;
    CString m_strHint = kHint;
    CString m_strError;
    bool m_bShowAll = true;
    int m_nRowCount = kStartRows;
    int m_nHighlightRow = 1;
    int m_nGridTop = 0;
    // Rows the grid shows without scrolling, as the last layout found.
    int m_nVisibleRows = kStartRows;
    CString m_strPayName;
    CString m_strPayAmount;

    // ---- Panel state ----
    bool m_bPanelDisplayed = false;
    bool m_bPanelWanted = false;
    bool m_bNewMode = false;
    int m_nCompanyID = 0;
    CString m_strSuppName;
    CString m_strSuppCode;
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
    CSkinBitmapButton* m_btnZeroPayable;
    CSpreadGrid* m_pGrid;
    CSpreadGrid* m_pGridTotal;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinBtn* m_btnPayReportIcon;
    CSkinBtn* m_btnPayReport;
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
    class CSearchEnterFilter;

    void CreateControls();
    // The first layout with its fill of the list, as soon as the page has been given a size.
    void LayOutOnceSized();
    void CreatePanelControls();
    void ConnectControls();
    void InitGrids();
    void InitSkin();
    void InitPanelEdits();
    void WatchChildren();
    // Keys as the page takes them before the control that receives them; true when used up.
    bool PreTranslateKey(QObject* target, QKeyEvent* event);
    // The payable box takes no sign and at most kIntegerDigits integer digits.
    bool RefusePayableKey(QKeyEvent* event) const;
    void MoveGridRow(int step);
    void PaintRows();
    // The keyword of the list, the print and the export: the hint and "全部供应商" read as
    // empty.
    CString ListKeyword() const;
    // The search box's text, the hint read as empty.
    CString SearchBoxText() const;
    void ShowPicker(const CString& keyword);
    void DestroyPicker();
    void SetToolButtonsEnabled(bool enabled);
    void EmptyPanelFields();
    void ReadPanelFields();
    void LoadSupplier(int companyID);
    void ShowBalloonAtName(const CString& text);
    void ShowBalloonAtGrid(const CString& text);
    // A failure under the page's caption, with the warning icon.
    void ShowError(const CString& text);
    // "操作失败!\r\n%s" for a failed write.
    void ShowSaveFailure(const CString& error);
    // The disabled supplier of the typed name, with the panel's values written onto it and
    // enabled again. True when done.
    bool ReviveSupplier(int companyID);
    void PlaceTopBar(int width);
    int PlaceToolRow();
    void PlacePanel(int top);

    CPageContext& m_context;
    // Installed on the application while the picker may show.
    std::unique_ptr<CSearchEnterFilter> m_pSearchEnter;
    QImage m_bmpTitle;
    QImage m_bmpBand;
    bool m_bInitialised = false;
    // The page's size at its last layout; invalid before the first.
    QSize m_laidOutSize;
};

// The router's factory of "供应商欠款": the page, initialised.
QWidget* CreateSupplierPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent);
