#pragma once

// The page "货品库存": the product categories as a tree on the left, the products of the
// chosen category (and its sub-categories) on the right, searched by code, name or search
// code and ordered by how well they match, with or without the products out of stock (a
// choice kept in SysSetting HideZeroStock). A product is added or changed in the panel
// between the tool row and the list, deleted while it has no business, and the list is
// printed, exported and imported.
//
// Sources: ProductDlg.cpp (controls, list, tree, search, grid and keys), ProductSearch.cpp
// (the quick-pick under the search box, the wheel and the focus losses), ProductPanel.cpp
// (the edit panel and the save), ProductOutput.cpp (delete, print, export, import),
// ProductLayout.cpp (rights, layout, skin, painting).

#include "CString.h"
#include "FunctionPage.h"
#include "WinTypes.h"

#include <QImage>
#include <QPoint>

#include <vector>

struct FunctionEntry;
class CPPToolTip;
class CPageContext;
class CProdSelectDlg;
class CProdTypeTreeDlg;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CUnitSelectDlg;
class QTreeWidget;
class QTreeWidgetItem;

class CProductDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context. The opener calls OnInitDialog.
    CProductDlg(CPageContext& context, const CString& name, QWidget* parent);
    ~CProductDlg() override;

    BOOL OnInitDialog();

    // ---- List and tree (ProductDlg.cpp) ----
    void LoadProductList(const CString& typeName);
    void ResetRowColors(int row);
    void HighlightActiveRow();
    void ReloadTypeTree();
    void FillTypeTree(const CString& parentName, QTreeWidgetItem* parentItem);
    void OnTreeSelChanged();
    // The menu entries a right click on that item offers, by rights; none on the root.
    std::vector<int> TreeMenuCommands(QTreeWidgetItem* item);
    void OnTreeCommand(int command);
    void OnAddType();
    void OnEditType();
    void OnDeleteType();
    void OnToggleZeroStock();
    void OnSearch();
    void OnGridClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void MoveGridRow(int step);

    // ---- Search box and quick-pick (ProductSearch.cpp) ----
    // Shows the quick-pick under the edit, filtered by the text, the focus kept in the edit.
    void ShowQuickPick(const CString& filter, CSkinEdit* edit);
    void OnSearchTextEdited();
    void HideQuickPick();

    // ---- Layout (ProductLayout.cpp) ----
    void ApplyRights();
    void LayoutControls(BOOL panel);
    void SetColumnWidths();

    // ---- Panel (ProductPanel.cpp) ----
    void OnAddProduct();
    void EditRow(int row);
    void FillEditPanel(const CString& name, const CString& code, const CString& type,
                       const CString& unit, const CString& price, const CString& inPrice,
                       const CString& wholesale, const CString& initStock, const CString& curStock,
                       const CString& remark, const CString& secUnit, const CString& coefficient,
                       const CString& lowLimit, const CString& highLimit);
    void GetStockLimits(int productID, CString& highLimit, CString& lowLimit);
    void ShowEditPanel(bool show);
    void UpdateSecUnitState();
    void OnSave();
    void OnCancelEdit();
    BOOL SaveProduct();
    void ShowUnitPicker(CSkinEdit* field, int mode);
    void ShowTypePicker();

    // ---- Output (ProductOutput.cpp) ----
    void DeleteSelectedProduct();
    // 1 design, 2 print, 4 preview.
    void PrintProductList(int action);
    void OnPrintCommand(int command);
    void OnExport();
    void OnImport();

    enum Column {
        ColRowNo = 0,
        ColCode = 1,
        ColName = 2,
        ColSearchCode = 3,
        ColType = 4,
        ColUnit = 5,
        ColStock = 6,
        ColInPrice = 7,
        ColWholesale = 8,
        ColPrice = 9,
        ColBigPrice = 10,
        ColID = 11,
        ColSecUnit = 12,
        ColCoefficient = 13,
        ColHighLimit = 14,
        ColLowLimit = 15,
        ColDelete = 16,
        ColEdit = 17,
        ColInitStock = 18,
        ColRemark = 19,
    };
    static constexpr int kLastCol = ColRemark;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr const char16_t* kAllTypes = u"全部类别";
    static constexpr const char16_t* kAllProducts = u"全部货品";

    // ---- Page state ----
    CString m_strSearch;
    CString m_strCurType;
    CString m_strParentType;
    CString m_strDefaultType = u"其他类别";
    CString m_strSearchHint = u"货品代码或品名规格或拼音首字母";
    CString m_strTypeHint = u"请选择货品类别";
    CString m_strUnitHint = u"请直接输入货品单位";
    CString m_strSecUnitHint = u"请直接输入货品辅助单位";
    QTreeWidgetItem* m_hRootItem = nullptr;
    QTreeWidgetItem* m_hSelItem = nullptr;
    QTreeWidgetItem* m_hParentItem = nullptr;
    QPoint m_ptMenu;
    int m_nNextRow = 1;
    int m_nVisibleRows = 13;
    int m_nActiveRow = 1;
    BOOL m_bShowAll = TRUE;
    int m_nBottomMargin = 57;
    int m_nGridWidth = 0;
    BOOL m_bLoading = FALSE;
    int m_nGridTop = 0;

    // ---- Panel state ----
    int m_nEditProductID = 0;
    CString m_strEditCode;
    BOOL m_bPanelWanted = FALSE;
    BOOL m_bPanelShown = FALSE;
    BOOL m_bAdding = FALSE;

    // ---- Controls ----
    CSkinBtn* m_btnTitle;
    CSkinLabel* m_lblSearch;
    CSkinEdit* m_editSearch;
    CSkinBtn* m_btnDrop;
    CSkinBitmapButton* m_btnSearch;
    CSkinBitmapButton* m_btnAdd;
    CSkinBitmapButton* m_btnImport;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSkinBitmapButton* m_btnZeroStock;
    QTreeWidget* m_tree;
    CSkinBitmapButton* m_btnAddType;
    CSpreadGrid* m_pGrid;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CSkinBtn* m_btnReportIcon;
    CSkinBtn* m_btnReport;
    // The panel.
    CSkinLabel* m_lblName;
    CSkinEdit* m_editName;
    CSkinLabel* m_lblCode;
    CSkinEdit* m_editCode;
    CSkinLabel* m_lblType;
    CSkinEdit* m_editType;
    CSkinBtn* m_btnTypePick;
    CSkinLabel* m_lblUnit;
    CSkinEdit* m_editUnit;
    CSkinBtn* m_btnUnitPick;
    CSkinLabel* m_lblInPrice;
    CSkinEdit* m_editInPrice;
    CSkinEdit* m_editInPriceMask;
    CSkinEdit* m_editMask2;
    CSkinLabel* m_lblWholesale;
    CSkinEdit* m_editWholesale;
    CSkinLabel* m_lblPrice;
    CSkinEdit* m_editPrice;
    CSkinLabel* m_lblCurStock;
    CSkinEdit* m_editCurStock;
    CSkinLabel* m_lblSecUnit;
    CSkinEdit* m_editSecUnit;
    CSkinBtn* m_btnSecUnitPick;
    CSkinLabel* m_lblCoefficient;
    CSkinEdit* m_editCoefficient;
    CSkinLabel* m_lblInitStockCaption;
    CSkinLabel* m_lblInitStock;
    CSkinLabel* m_lblHighLimit;
    CSkinEdit* m_editHighLimit;
    CSkinLabel* m_lblLowLimit;
    CSkinEdit* m_editLowLimit;
    CSkinLabel* m_lblRemark;
    CSkinEdit* m_editRemark;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_tipField;
    CUnitSelectDlg* m_pUnitPicker = nullptr;
    CProdTypeTreeDlg* m_pTypePicker = nullptr;
    CProdSelectDlg* m_pQuickPick = nullptr; // owned; made on first use

protected:
    // The list again with the last search and category.
    void RefreshFigures() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void CreatePanelControls();
    void ConnectControls();
    void ConnectPanel();
    void InitGrid();
    void InitSkin();
    void InitPanelEdits();
    void WatchChildren();
    bool PreTranslateKey(QObject* watched, QKeyEvent* event);
    // The search box and the tree losing the focus, the wheel to a shown drop-down; true eats.
    bool FilterSearchEvent(QObject* watched, QEvent* event);
    // The search text as the queries take it: cleaned, the hint and "全部货品" empty.
    CString QueryKeyword() const;
    CString CurTypeOrAll() const;
    void SetToolButtonsEnabled(bool enabled);
    void ClearPanelFields();
    void ShowTreeTip(const CString& text);
    void ShowFieldTip(const CString& key, const CString& text, QWidget* field);
    void ShowGridTip(const CString& text, int row);
    void ShowError(const CString& text);
    void SelectTypeItem(const CString& name);
    void PlacePanel(int top);
    // A field's text with its hint read as empty.
    static CString FieldText(CSkinEdit* field, const CString& hint);

    CPageContext& m_context;
    QImage m_bmpTitle;
    QImage m_bmpBand;
    bool m_bInitialised = false;
};

// The router's factory of "货品库存": the page, initialised.
QWidget* CreateProductPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent);
