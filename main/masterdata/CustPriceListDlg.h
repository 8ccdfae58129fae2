#pragma once

// The price list view of the customer price page: every customer price matching the
// page's partner and product filters, one per row, with links to delete or change a price.
// A change goes to the page as WM_CUSTPRICE_SHOWVIEW with lParam 2 and the row's
// "partner~product~unit" as wParam text.

#include "CString.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QWidget>

class CPageContext;
class CSkinBtn;
class CSpreadGrid;

class CCustPriceListDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned: the context. The parent is the page that receives the change requests.
    CCustPriceListDlg(CPageContext& context, QWidget* parent);
    ~CCustPriceListDlg() override;

    // Remembers both filters and fills the grid; a failed query shows its message and leaves
    // the list empty.
    void Query(const CString& partner, const CString& product);
    void HighlightActiveRow();
    // CompPriceID of the active row; 0 on a filler row.
    int GetSelectedPriceID() const;
    void DeleteSelected();
    void LayoutGrid();

    enum Column {
        ColRowNo = 0,
        ColPartner = 1,
        ColProduct = 2,
        ColUnit = 3,
        ColPrice = 4,
        ColDate = 5,
        ColID = 6,
        ColDelete = 7,
        ColEdit = 8,
    };
    static constexpr int kLastCol = ColEdit;
    static constexpr int kMinRows = 16;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    static constexpr int kBarWidth = 15;

    CSpreadGrid* m_pGrid;
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CString m_strPartner;
    CString m_strProduct;
    int m_nVisibleRows = kMinRows;
    int m_nDataRows = kMinRows;
    int m_nHighlightRow = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitGrid();
    void ApplyColumnWidths();
    void OnCellClick(int col, int row);
    void OnCellDblClick(int col, int row);
    void OnKey(int key, bool* handled);
    // Sends the page the change request of the row.
    void EditRow(int row);

    CPageContext& m_context;
};
