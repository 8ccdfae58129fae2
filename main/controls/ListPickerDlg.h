#pragma once

// The drop-down list under an edit field or a grid cell that offers product categories,
// settlement accounts or partners, each with its "全部…" row where asked for. A click (edit
// layout), a double click, Enter forwarded from the field or the OK button (grid layout,
// several rows) delivers: the name goes into the field and the field's parent gets
// WM_LISTPICKER_TEXT (partners, categories; lParam the name's characters) or
// WM_LISTPICKER_ACCOUNTS (accounts; lParam the CString). The rows come from the data
// source of CPopupHost.

#include "CString.h"
#include "DropDownPopup.h"
#include "PickerDataSource.h"

#include <vector>

class CPickerList;
class CSkinBtn;
class CSkinLabel;
class CSpreadGrid;

class CListPickerDlg : public CDropDownPopup {
    Q_OBJECT

public:
    enum DeliveryKind { KindPartners = 1, KindProductTypes = 2, KindAccounts = 3 };

    // titleSelector above 0 titles the name column "项目名称", else "单位名称".
    explicit CListPickerDlg(QWidget* parent = nullptr, int titleSelector = 0);
    ~CListPickerDlg() override;

    // Each returns the number of rows shown (0: the picker hides).
    int ShowProductTypes(QWidget* anchor);
    // source 1: accounts matching text, 0: all accounts. In grid layout the anchor is a
    // CSpreadGrid and the picker opens under its active cell of gridColumn.
    int ShowAccounts(const CString& text, int source, QWidget* anchor, BOOL gridLayout,
                     int gridColumn, BOOL keepAnchorFocus, BOOL withAllRow);
    int ShowPartners(const CString& filter, int kind, QWidget* anchor, QWidget* owner,
                     BOOL withAllRow, BOOL includeSystem, BOOL forBill);
    int ShowPartnersEx(const CString& filter, CSpreadGrid* grid, int gridColumn, int kind,
                       BOOL withAllRow, BOOL includeSystem, BOOL forBill);
    int MoveSelection(int direction);
    int ReturnSelection(BOOL keepAnchorFocus);
    void DeliverResult(const CString& code, const CString& name);

    int GetHighlightedRow() const { return m_nHighlighted; }
    int GetRowCount() const { return m_nRowCount; }
    BOOL IsGridLayout() const { return m_bGridLayout; }
    int GetDeliveryKind() const { return m_nDeliveryKind; }
    CPickerList* List() const { return m_list; }
    CSkinBtn* OkButton() const { return m_btnOK; }
    const CString& NameColumnTitle() const { return m_strNameTitle; }
    // The text of row's name column.
    CString RowName(int row) const;

protected:
    bool OnAnchorKey(int key) override;
    QAbstractScrollArea* ScrollArea() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fills the rows; the "all" row first when allText is not empty.
    void Fill(QWidget* anchor, const std::vector<PickRow>& rows, const CString& allText);
    void FillPartners(QWidget* anchor, const CString& filter, int kind, BOOL withAllRow,
                      BOOL includeSystem, BOOL forBill);
    void ShowInEditLayout(int heightBelow, bool widenName);
    void ShowInGridLayout(CSpreadGrid* grid, int gridColumn);
    // The height that shows every row, at most maxHeight (then the list scrolls).
    int FittedHeight(int maxHeight) const;
    void OnRowClicked(int row, bool doubleClick);
    void Layout();

    CPickerList* m_list;
    CSkinBtn* m_btnOK;
    CSkinBtn* m_btnCancel;
    CSkinLabel* m_hint;
    CString m_strNameTitle;
    int m_nHighlighted = -1;
    int m_nRowCount = 0;
    BOOL m_bGridLayout = FALSE;
    int m_nDeliveryKind = KindPartners;
    BOOL m_bFullRowResult = FALSE;
    BOOL m_bKeepAnchorFocus = TRUE;
};
