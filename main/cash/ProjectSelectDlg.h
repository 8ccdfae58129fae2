#pragma once

// The drop-down list of income and expense items under an item edit: the enabled items of
// one type whose name or search code contains the typed text, system items first. A pick
// goes into the edit ("全部项目" as the empty text) and the edit's parent gets
// WM_PICKER_CHOSEN (1500) with the edit's control id. The edit keeps the focus: its Up,
// Down and Enter come to the picker while it shows.

#include "CString.h"
#include "DropDownPopup.h"

class CPageContext;
class CPickerList;
class CSkinEdit;

class CProjectSelectDlg : public CDropDownPopup {
    Q_OBJECT

public:
    // Not owned: the context. closeOnFocusLoss hides the picker when its anchor loses the
    // focus to another window.
    CProjectSelectDlg(QWidget* parent, CPageContext& context, BOOL closeOnFocusLoss);
    ~CProjectSelectDlg() override;

    void ShowBelow(CSkinEdit* anchor, const CString& keyword, const CString& type, int projectType,
                   BOOL withAllRow);
    void FillList(const CString& keyword, const CString& type, int projectType, BOOL withAllRow);
    void ReturnSelection(CString name);
    void MoveSelection(BOOL down);

    int GetRowCount() const { return m_nRowCount; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    // The "项目名称" text of a row.
    CString RowName(int row) const;
    CPickerList* List() const { return m_list; }

    static constexpr const char16_t* kAllRow = u"全部项目";

protected:
    bool OnAnchorKey(int key) override;
    QAbstractScrollArea* ScrollArea() const override;
    void OnAnchorFocusOut() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnRowClicked(int row);

    CPageContext& m_context;
    CPickerList* m_list;
    CSkinEdit* m_anchor = nullptr;
    int m_nRowCount = 0;
    int m_nCurrentRow = -1;
    BOOL m_bCloseOnFocusLoss;
};
