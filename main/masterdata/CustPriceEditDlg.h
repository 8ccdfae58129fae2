#pragma once

// The entry view by partner of the customer price page: one partner, a grid of products
// with their units and prices, saved in one go. Cancel sends the page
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
class CUnitSelectDlg;

class CCustPriceEditDlg : public CCustPriceView {
    Q_OBJECT
public:
    CCustPriceEditDlg(CPageContext& context, QWidget* parent);
    ~CCustPriceEditDlg() override;

    // Clears the grid and fills row 1 with the product in that unit for the partner; three
    // empty texts open the view empty.
    void LoadRow(const CString& partner, const CString& product, const CString& unit);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void LookupByCode(int row);
    void LookupByName(int row);
    void ApplyPickedProduct(const CString& picked);
    void RepriceByUnit(const CString& unit);
    // False with the tip shown when a product repeats in the same unit.
    bool CheckDuplicates();
    void Save();
    void Cancel();
    void LayoutGrid() override;
    // The partner edit's text, cleaned; the hint reads as empty.
    CString Partner() const;

    enum Column {
        ColRowNo = 0,
        ColCode = 1,
        ColName = 2,
        ColPick = 3,
        ColUnit = 4,
        ColUnitPick = 5,
        ColOutPrice = 6,
        ColWholesale = 7,
        ColPrice = 8,
        ColID = 9,
    };
    static constexpr int kLastCol = ColID;
    static constexpr const char16_t* kHint = u"请直接输入或者选择往来单位";

    CSkinLabel* m_lblPartner;
    CSkinEdit* m_editPartner;
    CUnitSelectDlg* m_pUnitPicker = nullptr;
    // Cell text and row of the last quick-pick showing, as "%s_%d".
    CString m_strLastPickKey;

protected:
    std::array<CDropDownPopup*, 3> Pickers() const override;
    QWidget* TopEdit() const override;

private:
    void InitGrid();
    void HighlightRow(int row);
    void OnGridKey(int key, bool* handled);
    // The units of the row's product under its unit cell.
    void ShowUnitPicker(int row);
    // The quick-pick and the unit picker, when they show.
    void HideGridPickers();
    // The grid lost the focus or scrolled: its pickers go once the focus is elsewhere.
    void OnGridCommand();
    void ClearGrid();
    // Columns 1, 4, 6, 7, 8 and 9 of the row from the first row of the query; false when
    // it has none or fails.
    bool FillFromQuery(int row, int kind, const CString& name, const CString& unit);
    void SetPrices(int row, const CString& text);
    void ShowTipAtCell(int col, int row, const CString& text);
    int FilledRows() const;
};
