#pragma once

// What the two entry views of the customer price page share: the grid with its save and
// cancel buttons, the tip, the pickers, and how the view takes the wheel, a picker's
// activation, a click on its background, showing, hiding, resizing and painting. Each view
// (CCustPriceEditDlg by partner, CProdCustPriceDlg by product) names its pickers, its top
// edit and its layout.

#include "CString.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QWidget>

#include <array>

class CDropDownPopup;
class CListPickerDlg;
class CPPToolTip;
class CPageContext;
class CProdSelectDlg;
class CSkinBitmapButton;
class CSkinBtn;
class CSpreadGrid;

class CCustPriceView : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned: the context.
    CCustPriceView(CPageContext& context, QWidget* parent);

    virtual void LayoutGrid() = 0;

    static constexpr int kStartRows = 13;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;

    CSkinBtn* m_btnDrop;
    CSpreadGrid* m_pGrid;
    CSkinBitmapButton* m_btnSave;
    CSkinBitmapButton* m_btnCancel;
    CPPToolTip* m_tooltip;
    // Made on first use; children of the view.
    CListPickerDlg* m_pPartnerPicker = nullptr;
    CProdSelectDlg* m_pProductPicker = nullptr;
    int m_nHighlightRow = 1;
    // Whether a grid cell was being typed into when a picker last showed.
    bool m_bPickerEditing = false;

protected:
    // The view's pickers in the order the wheel tries them, the top edit's first; unused
    // places are null.
    virtual std::array<CDropDownPopup*, 3> Pickers() const = 0;
    // The edit at the top whose tip goes when it loses the focus.
    virtual QWidget* TopEdit() const = 0;

    // The wheel over the view goes to a shown picker; the top edit losing the focus hides
    // the tip.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void ShowTipAt(QWidget* widget, QPoint point, const CString& text);

    CPageContext& m_context;
};
