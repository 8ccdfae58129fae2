#pragma once

// The page "客户报价": the special prices ("大客户批发价") the shop grants single partners for
// single products and units. A filter bar (partner, product, find, the two add buttons,
// import, export) above one of three views: the price list, the entry by partner or the
// entry by product. WM_CUSTPRICE_SHOWVIEW switches the views: lParam 0 the list (with a
// find), 1 the entry by product for the ProductID in wParam, 2 the entry by partner
// preloaded from the "partner~product~unit" text wParam points to.
//
// Sources: CustPriceDlg.cpp (controls, views, filters, pickers, layout), CustPriceOutput.cpp
// (export, import), CustPriceListDlg.cpp (the list), CustPriceEditDlg.cpp and
// ProdCustPriceDlg.cpp (the entry views), CustPriceEntry.cpp (what the entry views share).

#include "CString.h"
#include "FunctionPage.h"
#include "WinTypes.h"

#include <QImage>

struct FunctionEntry;
class CCustPriceEditDlg;
class CCustPriceListDlg;
class CListPickerDlg;
class CPageContext;
class CProdCustPriceDlg;
class CProdSelectDlg;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;

class CCustPriceDlg : public CFunctionPage {
    Q_OBJECT
public:
    // Not owned: the context. The opener calls OnInitDialog.
    CCustPriceDlg(CPageContext& context, const CString& name, QWidget* parent);
    ~CCustPriceDlg() override;

    BOOL OnInitDialog();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnShowView(WPARAM wParam, LPARAM lParam);

    void OnFind();
    void OnAddByPartner();
    void OnAddByProduct();
    void OnExport();
    void OnImport();
    void OnPartnerDropDown();
    void OnProductDropDown();

    // The filter texts, cleaned; the hints read as empty.
    CString PartnerFilter() const;
    CString ProductFilter() const;

    static constexpr const char16_t* kPartnerHint = u"全部往来单位";
    static constexpr const char16_t* kProductHint = u"全部货品";

    CSkinBtn* m_btnTitle;
    CSkinEdit* m_editPartner;
    CSkinBtn* m_btnPartnerDrop;
    CSkinEdit* m_editProduct;
    CSkinBtn* m_btnProductDrop;
    CSkinBitmapButton* m_btnFind;
    CSkinBitmapButton* m_btnAddByPartner;
    CSkinBitmapButton* m_btnAddByProduct;
    CSkinBitmapButton* m_btnImport;
    CSkinBitmapButton* m_btnExport;
    CCustPriceListDlg* m_pListDlg;
    CProdCustPriceDlg* m_pProdDlg;
    CCustPriceEditDlg* m_pEditDlg;
    // Made on first use; children of the page.
    CListPickerDlg* m_pPartnerPicker = nullptr;
    CProdSelectDlg* m_pProductPicker = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void InitSkin();
    void Layout();
    void ShowPartnerPicker(const CString& filter);
    void ShowProductPicker(const CString& filter);
    // The filter bar, except the button named keep.
    void EnableFilterBar(bool enable, QWidget* keep = nullptr);
    CString FilterText(const CSkinEdit* edit, const char16_t* hint) const;

    CPageContext& m_context;
    QImage m_bmpTitle;
    bool m_bInitialised = false;
};

// The router's factory of "客户报价": the page, initialised.
QWidget* CreateCustPricePage(CPageContext& context, const FunctionEntry& entry, QWidget* parent);
