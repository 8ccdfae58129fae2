#pragma once

// A borderless drop-down list of id and name pairs under an edit: picking a row writes the
// name into the edit and tells the edit's dialog with WM_NAMELIST_PICKED.

#include "CString.h"
#include "SkinPopupDlg.h"

#include <QPointer>

#include <vector>

class QTableWidget;

constexpr UINT WM_NAMELIST_PICKED = 1500;

struct NameListItem {
    int id = 0;
    CString name;
    CString searchCode;
};

class CNameListPopupDlg : public CSkinPopupDlg {
    Q_OBJECT
public:
    // The popup stands over its parent's window, which receives WM_NAMELIST_PICKED.
    explicit CNameListPopupDlg(QWidget* parent);
    ~CNameListPopupDlg() override;

    // Fills the list in the given order and, with show set, a pick-on-click flag and the
    // popup not yet visible, places it below the owner; shown only with rows.
    void ShowBelow(QWidget* owner, const std::vector<NameListItem>& items, int pickOnClick,
                   BOOL show);
    // Down (or up) with wrap-around.
    void MoveSelection(BOOL down);
    // Picks the highlighted row.
    void ReturnSelection();
    // Enter: the selected names joined by "~".
    void ReturnSelectedRows();
    // The keyboard focus into the list (the wheel over the owner while the popup is open).
    void FocusList();

    QTableWidget* List() const { return m_list; }
    int RowCount() const { return m_nRowCount; }
    int CurrentRow() const { return m_nCurrentRow; }
    int NameColumnWidth() const;

    static constexpr int RowHeight = 24;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Right below the owner, where the owner is on the screen now.
    void PlaceBelowOwner();
    void FillList(const std::vector<NameListItem>& items);
    void Highlight(int row);
    void SendResult(CString name);

    QTableWidget* m_list;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_ownerWindow; // watched: the popup follows it when it moves
    int m_nPickOnClick = 0;
    int m_nRowCount = 0;
    int m_nCurrentRow = -1;
};
