#pragma once

// The unit drop-down. Under an edit it lists the units of the unit table whose name or
// search code ends with what was typed, and a choice goes into the edit. Under a grid cell
// it lists one product's base and second units, and a choice goes to the grid's parent as
// WM_UNIT_CHOSEN (lParam a CString* with the unit name, valid during the call). It never
// takes the focus; owners forward Up, Down and Enter, or the anchor's keys come here.

#include "CString.h"
#include "DropDownPopup.h"

class CPageContext;
class CPickerList;
class CSpreadGrid;

class CUnitSelectDlg : public CDropDownPopup {
    Q_OBJECT

public:
    // mode non-zero: the drop-down also hides when its anchor loses the focus. Not owned.
    CUnitSelectDlg(CPageContext& context, QWidget* parent, int mode = 0);
    ~CUnitSelectDlg() override;

    // The units matching the keyword under an edit; stays hidden when none matches.
    void ShowAllUnitsBelow(QWidget* anchor, CString keyword, BOOL withAll);
    // The units of the product under the cell of that column in the grid's active row;
    // hidden when the product has one unit or none. Always 0.
    int FillByProduct(CString product, CSpreadGrid* grid, int column);
    void MoveSelection(BOOL down);
    // Hands the highlighted unit on; nothing without a highlighted row.
    void ReturnCurrent();
    void ReturnUnit(CString unit);

    int GetCount() const { return m_nCount; }
    int GetCurSel() const { return m_nCurSel; }
    BOOL IsGridMode() const { return m_bGridMode; }
    CPickerList* List() const { return m_list; }
    CString RowText(int row) const;

    static constexpr int RowHeight = 24;
    static constexpr int GridHeight = 60;

protected:
    bool OnAnchorKey(int key) override;
    void OnAnchorFocusOut() override;
    QAbstractScrollArea* ScrollArea() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BOOL FillAllUnits(CString keyword, BOOL withAll);
    void AddRow(const CString& name);
    void HighlightFirst();

    CPageContext& m_context;
    CPickerList* m_list;
    QWidget* m_hTarget = nullptr; // the edit or the grid of a pending choice
    int m_nCount = 0;
    int m_nCurSel = -1;
    int m_nMode;
    BOOL m_bGridMode = FALSE;
};
