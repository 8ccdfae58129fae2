#pragma once

// The page "客户欠款": the shop's customers with their current receivables and a total,
// searched by name, contact, phone or search code, with or without the customers who owe
// nothing (a choice kept in SysSetting HideCustZeroMoney). From here a customer is added or
// changed in the panel between the tool row and the list, deleted while it has no
// business, handed to the receipt form, and the list is printed, exported and imported.
//
// Sources: CustomerDlg.cpp (list, search, grid and keys, delete, receipt, reports, after a
// save), CustomerLayout.cpp (top bar, tool row, painting); the rest is CPartnerDlg
// (PartnerDlg.h) with the customers' table.

#include "PartnerDlg.h"
#include "WinTypes.h"

struct FunctionEntry;

class CCustomerDlg : public CPartnerDlg {
    Q_OBJECT
public:
    // Not owned: the context. The opener calls OnInitDialog.
    CCustomerDlg(CPageContext& context, const CString& name, QWidget* parent);
    ~CCustomerDlg() override;

    BOOL OnInitDialog();

    // ---- List (CustomerDlg.cpp) ----
    void UpdateTotal() override;
    void OnSearchTextChanged() override;
    void OnSearchDropDown() override;
    void OnToggleZero() override;
    void OnGridCellClick(int col, int row) override;
    void OnGridDblClick(int col, int row) override;
    void DeleteCustomer(int row);
    void OpenReceipt(const CString& name);

    // The link column by this page's name.
    static constexpr Column ColReceipt = ColLink;
    static constexpr const char16_t* kHint = u"客户名称或联系人或联系电话";

    // ---- Page state ----
    // The shared state and controls by this page's names.
    bool& m_bShowZeroDebt = m_bShowZero;
    CSkinBitmapButton*& m_btnZeroDebt = m_btnZeroFilter;
    CSkinBtn*& m_btnRecReportIcon = m_btnReportIcon;
    CSkinBtn*& m_btnRecReport = m_btnReport;

protected:
    // The list again with the last search.
    void RefreshFigures() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void InitGrids();
    void ShowPicker(const CString& keyword);
    void ClosePicker() override;
    void PlaceTopBar(int width) override;
    int PlaceToolRow() override;
    void FillAfterLayout() override;

    bool m_bSettingSearch = false;
};

// The router's factory of "客户欠款": the page, initialised.
QWidget* CreateCustomerPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent);
