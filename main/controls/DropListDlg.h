#pragma once

// A frameless list of CPickItem records dropped under an anchor (a field or a button that
// shows the current choice). The chosen row's text goes into the anchor and the drop
// list's parent gets WM_DROPLIST_CHOSEN (wParam the anchor). Pages can also step the
// choice with MoveSelection without opening the list.

#include "CString.h"
#include "DropDownPopup.h"
#include "PickItem.h"

#include <vector>

class CPickerList;

class CDropListDlg : public CDropDownPopup {
    Q_OBJECT

public:
    explicit CDropListDlg(QWidget* parent = nullptr);
    ~CDropListDlg() override;

    // The records stay the caller's.
    void SetItems(std::vector<CPickItem*> items, int selected);
    // Fills, sizes and places the list under the anchor; show false keeps it hidden.
    // Returns whether it was visible before.
    BOOL ShowBelow(QWidget* anchor, bool show);
    void MoveSelection(BOOL down, BOOL deliver);
    void ReturnSelection();
    void DeliverResult(const CString& text);

    int GetSelected() const { return m_nSelected; }
    int GetRowCount() const { return m_nRowCount; }
    CPickerList* List() const { return m_list; }
    int NameColumnWidth() const;

    static constexpr int RowHeight = 24;
    static constexpr int MaxHeight = 160;

protected:
    bool OnAnchorKey(int key) override;
    QAbstractScrollArea* ScrollArea() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList();
    void MarkSelected();
    CString RowText(int row) const;

    CPickerList* m_list;
    int m_nRowCount = 0;
    int m_nSelected = -1;
    std::vector<CPickItem*> m_items;
};
