#pragma once

// The page "供应商欠款": the shop's suppliers with their current payables and a total,
// searched by name, contact, phone or search code, with or without the suppliers owed
// nothing (a choice kept in SysSetting HideSuppZeroMoney). From here a supplier is added or
// changed in the panel between the tool row and the list, deleted while it has no
// business, handed to the payment form, and the list is printed, exported and imported.
//
// Sources: SupplierDlg.cpp (list, search, grid and keys, delete, payment, reports, after a
// save), SupplierLayout.cpp (top bar, tool row, painting); the rest is CPartnerDlg
// (PartnerDlg.h) with the suppliers' table.

#include "PartnerDlg.h"
#include "WinTypes.h"

#include <memory>

struct FunctionEntry;

class CSupplierDlg : public CPartnerDlg {
    Q_OBJECT
public:
    // Not owned: the context. The opener calls OnInitDialog.
    CSupplierDlg(CPageContext& context, const CString& name, QWidget* parent);
    ~CSupplierDlg() override;

    BOOL OnInitDialog();

    // ---- List (SupplierDlg.cpp) ----
    void UpdateTotal() override;
    void OnSearchTextChanged() override;
    void OnSearchDropDown() override;
    void OnToggleZero() override;
    void OnGridCellClick(int col, int row) override;
    void OnGridDblClick(int col, int row) override;
    void DeleteSupplier();
    void OpenPayment();

    void EditSupplier() { EditPartner(); }

    // The link column by this page's name.
    static constexpr Column ColPayment = ColLink;
    static constexpr const char16_t* kHint = u"供应商名称或联系人或联系电话";

    // ---- Page state ----
    // The shared state and controls by this page's names.
    bool& m_bShowAll = m_bShowZero;
    CSkinBitmapButton*& m_btnZeroPayable = m_btnZeroFilter;
    CSkinBtn*& m_btnPayReportIcon = m_btnReportIcon;
    CSkinBtn*& m_btnPayReport = m_btnReport;

protected:
    // The list again with the last search.
    void RefreshFigures() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class CSearchEnterFilter;

    void InitGrids();
    void ShowPicker(const CString& keyword);
    void ClosePicker() override;
    void PlaceTopBar(int width) override;
    int PlaceToolRow() override;
    void FillAfterLayout() override;

    // Installed on the application while the picker may show.
    std::unique_ptr<CSearchEnterFilter> m_pSearchEnter;
};

// The router's factory of "供应商欠款": the page, initialised.
QWidget* CreateSupplierPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent);
