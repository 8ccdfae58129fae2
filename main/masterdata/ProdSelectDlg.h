#pragma once

// The product quick-pick: the drop-down list of the shop's own products under an edit box
// or under a grid cell while the user types a product name. The rows come from the main
// window's quick-search cache (or, for the units variant, one row per product and unit);
// a choice goes to the owner's parent as WM_PRODUCTS_PICKED with lParam a CString* that is
// valid during the call: one piece "name,name,unit,0~" per chosen row. It never takes the
// keyboard focus; while it shows under an edit, that edit's Up, Down, Enter and Esc come
// here, and a grid's owner page forwards them (MoveSelection, GetSelectedRows).

#include "CString.h"
#include "CStringArray.h"
#include "DropDownPopup.h"

#include <QPointer>

#include <vector>

class CPageContext;
class CPickerList;
class CSkinBtn;
class CSkinLabel;
class QCheckBox;

class CProdSelectDlg : public CDropDownPopup {
    Q_OBJECT

public:
    enum Mode { ModeNone = 0, ModeEdit = 1, ModeGrid = 2 };

    // Listed with the main window's pop-ups from here to the destructor.
    explicit CProdSelectDlg(QWidget* parent = nullptr);
    ~CProdSelectDlg() override;

    // Serves an edit box: the products whose entry contains the text within the category,
    // with a first row "全部货品" when allRow. 0; nothing without an edit or a main window.
    int ShowForEdit(CString text, QWidget* edit, CPageContext* main, CString category, BOOL allRow);
    // The same with one row per product and unit; a non-empty category lists nothing.
    int ShowForEditWithUnits(CString text, QWidget* edit, CPageContext* main, CString category,
                             BOOL allRow);
    // Serves the cell of column col in the grid's active row. The last argument is unused.
    int ShowForGrid(CString text, QWidget* grid, int col, CPageContext* main, BOOL unused);
    // One row down for delta > 0, else up, wrapping at both ends. 1.
    int MoveSelection(int delta);
    // Hands over all selected rows; nothing when none is selected.
    void GetSelectedRows();
    // Sends the result to the owner's parent and goes idle; nothing without an owner.
    void ReturnSelection(CString result);

    // The piece of the result for one list row.
    CString RowPiece(int row) const;
    CString RowName(int row) const;

    static constexpr int kMaxRows = 1000;
    static constexpr int kPopupWidth = 300;
    static constexpr int kPopupHeight = 200;
    static constexpr int kRowHeight = 22;

    int m_nCurSel = -1;         // highlighted row; owners read it before they forward keys
    int m_nItemCount = 0;       // rows in the list
    QPointer<QWidget> m_hOwner; // the edit or grid served; null when idle
    CSkinLabel* m_lblHint;
    CPickerList* m_list;
    CSkinBtn* m_btnOK;
    CSkinBtn* m_btnCancel;      // never shown
    QCheckBox* m_chkIncludeNet; // kept hidden
    int m_nMode = ModeNone;
    CPageContext* m_pMainDlg = nullptr; // not owned
    int m_nTargetCol = 1;
    BOOL m_bAllRow = FALSE;
    CStringArray m_arrUnitRows; // loaded once for the units variant

protected:
    bool OnAnchorKey(int key) override;
    void OnAnchorFocusOut() override;
    QAbstractScrollArea* ScrollArea() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Cuts the window at the keyed pixels of the frame's corner pictures.
    void CutFrameCorners();
    void changeEvent(QEvent* event) override;

private:
    void FillFromCache(CString text, CString category);
    void FillWithUnits(CString text, CString category);
    // Empties the list for a new fill.
    void BeginFill();
    void AddRow(const CString& name, const CString& unit, const CString& price, int icon);
    // Sizes the list for the rows, puts in the cells of those in view, then selects and
    // shows the highlighted row.
    void FinishFill(int highlight);
    // The cells of the rows first to last that have none yet; the others are put in when
    // the list shows them.
    void MakeCells(int first, int last);
    void MakeCellsInView();
    void PlaceBelowOwner();
    void LayoutControls();
    void MarkRow(int row);
    void OnListClick(int row);
    void OnListDblClk(int row);
    // The grid's active cell back to the served column, its text not selected.
    void ReturnToTargetCell();
    // The keyboard back to the owner (the editor it had in a grid).
    void RestoreOwnerFocus();

    // The owner's focus holder when the pop-up was placed (a grid's cell editor).
    QPointer<QWidget> m_focusBefore;

    // The listed rows; a keystroke's fill makes cells only for the rows in view.
    struct PickRow {
        CString name;
        CString unit;
        CString price;
        int icon;
    };
    std::vector<PickRow> m_rows;
    std::vector<bool> m_cellsMade;
};
