#pragma once

// The one-line product editor of the price look-up: one edit per column laid exactly over
// a result row, and "保存". A save checks the input, settles a clash with another product
// of the name or code, writes the product and its stock row, brings the quick-search
// lists up to date and hands back to the page, which reads the row again.

#include "CString.h"
#include "WindowMessage.h"

#include <QWidget>

#include <vector>

class CPageContext;
class CPPToolTip;
class CSkinBtn;
class CSkinEdit;
class CSkinFrameEdit;

class CProdQuickEditDlg : public CMessageWindow<QWidget> {
    Q_OBJECT

public:
    CProdQuickEditDlg(CPageContext& context, QWidget* parent);
    ~CProdQuickEditDlg() override;

    bool OnInitDialog();
    // The fields of a result row (the page's order). 0 for an empty row, one of fewer than
    // 10 fields, or a product that no longer exists; else the controls are filled and 1.
    int LoadRow(const std::vector<CString>& fields);
    // The focus on the name with its text selected.
    void FocusName();
    void OnSave();

    int ProductId() const { return m_nProductID; }

    static constexpr UINT_PTR kHideTimer = 1;
    static constexpr int kHideMs = 1000;

    CSkinEdit* m_editCode;
    CSkinEdit* m_editName;
    CSkinEdit* m_editStock;
    CSkinFrameEdit* m_editUnit;
    CSkinEdit* m_editInPrice;
    CSkinFrameEdit* m_editNoInPrice; // "***" in place of the purchase price
    CSkinEdit* m_editWholesale;
    CSkinEdit* m_editPrice;
    CSkinEdit* m_editSecUnit;     // hidden
    CSkinEdit* m_editCoefficient; // hidden
    CSkinBtn* m_btnSave;
    CPPToolTip* m_tip;

protected:
    void OnTimer(UINT_PTR id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Input {
        CString code;
        CString name;
        CString stock;
        CString unit;
        CString inPrice;
        CString wholesale;
        CString price;
        CString secUnit;
        CString coefficient;
    };
    Input ReadInput() const;
    void LayoutControls();
    bool HasFocusInside() const;
    // Balloon at the editor's point (client coordinates), focus and selection in the edit,
    // the hide timer armed again.
    void Refuse(const CString& text, QWidget* edit, const QPoint& at);
    // Update and stock row of one product, with the category and remark it keeps; false
    // when the update was refused or the stock row failed. Database errors reach the caller.
    bool WriteProduct(int productID, const Input& input, const CString& typeName,
                      const CString& remark);
    // Hands back to the page, which reads the row again and lets the editor go.
    void NotifyPage();

    CPageContext& m_context;
    int m_nProductID = 0;
    CString m_strProductCode;
    CString m_strTypeName;
    CString m_strRemark;
    CString m_strHighLimit = u"0.00";
    CString m_strLowLimit = u"0.00";
};
