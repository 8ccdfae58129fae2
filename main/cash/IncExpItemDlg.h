#pragma once

// The page "收支项目": the enabled income and expense items with a type filter, and a form
// band above the list to add an item or change one's name and type. System items (grey)
// are neither changed nor deleted; an item the journal uses is not deleted, and its type
// stays while the journal books it.
//
// Sources: IncExpItemDlg.cpp (controls, list, the item actions, keys), IncExpItemLayout.cpp
// (layout and painting).

#include "BaseBLL.h"
#include "CString.h"
#include "FunctionPage.h"
#include "WinTypes.h"

#include <QImage>

class CDatePeriodDlg;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QListWidget;

class CIncExpItemDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context.
    CIncExpItemDlg(CPageContext& context, QWidget* parent);
    ~CIncExpItemDlg() override;

    bool OnInitDialog();

    // Refills the list with the items whose type contains the text ("" for both).
    void LoadItems(const CString& type);
    void NewItem();
    void EditItem();
    void DeleteItem();
    void SaveItem();
    void CancelItem();
    // Places the controls; the form band shows when formOpen is set.
    void LayoutPage(BOOL formOpen);

    void OnFilterChanged();
    void OnGridButtonClick(int col, int row);
    void OnGridDblClick();
    void OnActiveCellChanged();
    void ShowTypePicker();
    // The type of the filter's row: "" for "全部".
    CString FilterType() const;

    // Grid columns.
    enum Column {
        ColName = 1,
        ColSearchCode = 2,
        ColType = 3,
        ColDisabled = 4,
        ColID = 5,
        ColSystem = 6,
        ColDelete = 7,
        ColEdit = 8,
    };
    static constexpr int kMinRows = 17;
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;

    // ---- Controls (children of the page) ----
    CSkinBtn* m_btnTitle;
    CSkinBitmapButton* m_btnNew;
    // Never shown: editing and deleting go through the grid's button columns.
    CSkinBitmapButton* m_btnEdit;
    CSkinBitmapButton* m_btnDelete;
    CSkinBitmapButton* m_btnShowAll;
    CSkinBitmapButton* m_btnBack;
    QListWidget* m_listType;
    CSpreadGrid* m_pGrid;
    CSkinLabel* m_lblName;
    CSkinEdit* m_editName;
    CSkinLabel* m_lblType;
    CSkinEdit* m_editType;
    CSkinBtn* m_btnType;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CPPToolTip* m_tipHint;
    CDatePeriodDlg* m_pTypePicker = nullptr; // made on first use; child of the page

    // ---- State ----
    int m_nSelectedID = -1; // 0 a new item, -1 none chosen
    BOOL m_bFormOpen = FALSE;
    CString m_strLastType;
    int m_nCurRow = 1;
    int m_nCurCol = 1;
    int m_nRowCount = kMinRows;
    int m_nItemCount = 0;
    int m_nVisibleRows = kMinRows;
    int m_nHighlighted = 0;
    COLORREF m_clrSelBack = 0xFFEBE1;
    COLORREF m_clrSelText = 0x3C3C3C;
    CString m_strErr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void InitSkin();
    void InitGrid();
    void ConnectControls();
    bool PreTranslateKey(QWidget* target, int key);
    bool IsInGrid(const QWidget* widget) const;
    void MoveGridRow(bool down);
    void HighlightRow(int row);
    // The colours a row has when it is not highlighted: grey for a system item.
    void RowColors(int row, COLORREF& back, COLORREF& text) const;
    CString CellText(int col, int row) const;
    // The balloon at the current row's item cell.
    void ShowRowHint(const CString& text);
    // The balloon at (left + 10, bottom - 10) of the control, focus to the control.
    void ShowControlHint(const CString& text, QWidget* control);
    void UpdateScrollPieces();

    CPageContext& m_context;
    CBaseBLL m_base;
    QImage m_bmpTitle;
    BOOL m_bOpeningPicker = FALSE;
};
