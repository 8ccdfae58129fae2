#pragma once

// The entry view by product of the customer price page: one product in one unit, a grid
// of partners with their prices, saved in one go. Cancel sends the page
// WM_CUSTPRICE_SHOWVIEW (0, 0); a save keeps the view open for the next entry.

#include "CustPriceView.h"

class CListPickerDlg;
class CPPToolTip;
class CPageContext;
class CProdSelectDlg;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;

class CProdCustPriceDlg : public CCustPriceView {
    Q_OBJECT
public:
    CProdCustPriceDlg(CPageContext& context, QWidget* parent);
    ~CProdCustPriceDlg() override;

    // The product of that ProductID into the edit with its prices in the info label; 0 or
    // an unknown ID opens the view empty.
    void LoadProduct(int productID);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ApplyPartner(int row);
    void ApplyPickedPartners(const CString& picked);
    void ApplyPickedProduct(const CString& picked);
    void Save();
    void Cancel();
    void LayoutGrid() override;
    // The product edit's text, cleaned; the hint reads as empty.
    CString Product() const;
    // The unit the save uses: the quick-pick row's while the edit still holds its product,
    // else the typed product's own base unit.
    CString Unit() const;
    // Shows the unit and prices of the product in the edit.
    void UpdateInfo();

    enum Column { ColRowNo = 0, ColPartner = 1, ColPick = 2, ColPrice = 3, ColID = 4 };
    static constexpr int kLastCol = ColID;
    static constexpr const char16_t* kHint = u"请直接输入或选择货品";

    CSkinLabel* m_lblProduct;
    CSkinEdit* m_editProduct;
    CSkinBtn* m_btnInfo;
    // The product and unit of the last quick-pick row taken.
    CString m_strPickedProduct;
    CString m_strPickedUnit;

protected:
    std::array<CDropDownPopup*, 3> Pickers() const override;
    QWidget* TopEdit() const override;

private:
    void InitGrid();
    void HighlightRow(int row);
    void OnGridKey(int key, bool* handled);
    void HidePartnerPicker();
    // The grid lost the focus or scrolled: the partner list goes once the focus is
    // elsewhere.
    void OnGridCommand();
    void ShowProductPicker(const CString& filter);
    void ShowPartnerPicker(const CString& filter, int kind);
    // The base unit of the product; empty when there is none.
    CString BaseUnit(const CString& product) const;
};
