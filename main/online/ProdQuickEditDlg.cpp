// The one-line product editor: its controls, loading a row, the keys and the hide timer.

#include "ProdQuickEditDlg.h"

#include "ColorRef.h"
#include "CppSQLite3.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PriceQueryRow.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinFrameEdit.h"
#include "SkinPaint.h"
#include "WindowTimer.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr COLORREF kBackColor = 0xEBCEB0; // the selected row of the look-up page
constexpr int kRowHeight = 24;
constexpr int kGap = 2;

CString SkinPath(const char16_t* path) {
    return CSkinPaint::GetAppPath() + path;
}

CSkinEdit* MakeEdit(QWidget* parent, int id, int maxLength) {
    auto* edit = new CSkinEdit(parent);
    edit->setObjectName(QStringLiteral("IDC_%1").arg(id));
    edit->SetMaxLength(maxLength);
    edit->setFont(SkinFontNormal());
    return edit;
}

// The limit leaves room for seven digits, the point and the decimals: with 2 decimals it is 10
// characters, as in "1234567.89".
CSkinEdit* MakeNumberEdit(QWidget* parent, int id, int decimals) {
    CSkinEdit* edit = MakeEdit(parent, id, decimals + 8);
    edit->SetNumeric(TRUE, decimals);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

CSkinFrameEdit* MakeFrameEdit(QWidget* parent, int id, int maxLength) {
    auto* edit = new CSkinFrameEdit(parent);
    edit->setObjectName(QStringLiteral("IDC_%1").arg(id));
    edit->setMaxLength(maxLength);
    edit->setFont(SkinFontNormal());
    return edit;
}

} // namespace

// The control pointers get their values in OnInitDialog, so that must run before LoadRow,
// FocusName or anything else that touches a control. The explicit hide() keeps Qt from showing the
// editor together with its parent.
CProdQuickEditDlg::CProdQuickEditDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context) {
    hide();
}

CProdQuickEditDlg::~CProdQuickEditDlg() {
    KillTimer(this, kHideTimer);
}

bool CProdQuickEditDlg::OnInitDialog() {
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const int count = m_context.m_nCountDecimal;
    const int price = m_context.m_nPriceDecimal;
    // Created in the order Enter and Tab move through them.
    m_editCode = MakeEdit(this, 1395, 70);
    m_editName = MakeEdit(this, 1394, 70);
    m_editStock = MakeNumberEdit(this, 1595, count);
    m_editUnit = MakeFrameEdit(this, 1594, 10);
    m_editInPrice = MakeNumberEdit(this, 1596, price);
    m_editNoInPrice = MakeFrameEdit(this, 1600, 10);
    m_editNoInPrice->setText(QStringLiteral("***"));
    // Being disabled, the placeholder takes no focus, and Enter and Tab pass over it.
    m_editNoInPrice->setEnabled(false);
    m_editNoInPrice->hide();
    m_editWholesale = MakeNumberEdit(this, 1597, price);
    m_editPrice = MakeNumberEdit(this, 1598, price);
    m_btnSave = new CSkinBtn(this);
    m_btnSave->setObjectName(QStringLiteral("IDC_1192"));
    m_btnSave->SetBitmaps(SkinPath(u"\\Skin2\\dialog\\btn_l_normal.bmp"),
                          SkinPath(u"\\Skin2\\dialog\\btn_l_on.bmp"),
                          SkinPath(u"\\Skin2\\dialog\\btn_l_press.bmp"),
                          SkinPath(u"\\Skin2\\dialog\\btn_l_disable.bmp"));
    m_btnSave->setText(QStringLiteral("保存"));
    m_btnSave->setFocusPolicy(Qt::StrongFocus);
    connect(m_btnSave, &QPushButton::clicked, this, &CProdQuickEditDlg::OnSave);
    // The second unit and the coefficient are never shown here. They carry the loaded values to
    // ReadInput, so that a save writes them back instead of blanks.
    m_editSecUnit = MakeEdit(this, 1602, 10);
    m_editSecUnit->hide();
    m_editCoefficient = MakeNumberEdit(this, 1603, count);
    m_editCoefficient->hide();
    m_editCode->setVisible(m_context.m_bProdCode != FALSE);

    m_tip = new CPPToolTip(this);
    m_tip->SetAutoHideTime(3000);
    // Comes after the controls are created, because findChildren returns just the children that
    // exist by now. It also descends into them, so widgets nested inside a control get the key
    // filter too.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    // From here on OnTimer checks regularly whether the focus has left the editor.
    SetTimer(this, kHideTimer, kHideMs);
    LayoutControls();
    return true;
}

// Reads the stored product before it touches the controls, so a row that is too short or a product
// that is gone leaves the controls and m_nProductID as they were. What the editor shows comes from
// the passed row, not from the database.
int CProdQuickEditDlg::LoadRow(const std::vector<CString>& fields) {
    // Ten fields are the minimum because ProductCode has index 9.
    if (fields.empty() || fields.size() < 10) {
        return 0;
    }
    const int productID = _ttoi(fields[PriceQueryRow::ProductID].GetString());
    CProductsBLL products;
    try {
        CppSQLite3Query stored = products.GetProductsByID(m_context.m_db, productID);
        if (stored.eof()) {
            return 0;
        }
        // Category and remark have no control in the editor. They are kept from the database so
        // that OnSave can hand them back unchanged.
        m_strProductCode = stored.getStringField(u"ProductCode");
        m_strTypeName = stored.getStringField(u"TypeName");
        m_strRemark = stored.getStringField(u"Remark");
    } catch (const CppSQLite3Exception&) {
        return 0; // the page says the row is gone
    }
    // Fields after ProductCode may be missing from a shorter row; they then read as empty text
    // instead of running past the end of the vector.
    auto field = [&fields](PriceQueryRow::Field index) {
        return static_cast<std::size_t>(index) < fields.size() ? fields[index] : CString();
    };
    m_nProductID = productID;
    m_editCode->setText(QStringOf(field(PriceQueryRow::ProductCode)));
    m_editName->setText(QStringOf(field(PriceQueryRow::ProductName)));
    m_editStock->SetNumberText(field(PriceQueryRow::CurStock));
    m_editUnit->setText(QStringOf(field(PriceQueryRow::UnitName)));
    m_editInPrice->SetNumberText(field(PriceQueryRow::InPrice));
    m_editWholesale->SetNumberText(field(PriceQueryRow::WholesalePrice));
    m_editPrice->SetNumberText(field(PriceQueryRow::Price));
    m_editSecUnit->setText(QStringOf(field(PriceQueryRow::SecUnitName)));
    m_editCoefficient->SetNumberText(field(PriceQueryRow::Coefficient));
    const CString high = field(PriceQueryRow::HighLimit);
    const CString low = field(PriceQueryRow::LowLimit);
    // WriteProduct passes both limits on with the stock row, so an empty one is replaced by a
    // number.
    m_strHighLimit = high.IsEmpty() ? CString(u"0.00") : high;
    m_strLowLimit = low.IsEmpty() ? CString(u"0.00") : low;
    const bool showInPrice = m_context.CheckRight(u"0100");
    // Both boxes share one place, and one of them shows. The hidden edit still holds the real
    // price, so a save by a user without the right keeps it and never reads the "***".
    m_editInPrice->setVisible(showInPrice);
    m_editNoInPrice->setVisible(!showInPrice);
    m_editCode->setVisible(m_context.m_bProdCode != FALSE);
    LayoutControls();
    return 1;
}

void CProdQuickEditDlg::FocusName() {
    m_editName->setFocus(Qt::OtherFocusReason);
    m_editName->selectAll();
}

// The name takes up the space of a missing code: with the code it runs from 104 to 367, without it
// from 2 to 367. The stock then starts at 369 in both cases, and the price ends at 747.
void CProdQuickEditDlg::LayoutControls() {
    int x = kGap;
    if (m_context.m_bProdCode) {
        m_editCode->setGeometry(x, 0, 100, kRowHeight);
        x += 100 + kGap;
    }
    m_editName->setGeometry(x, 0, 367 - x, kRowHeight);
    x = 367 + kGap;
    m_editStock->setGeometry(x, 0, 80, kRowHeight);
    x += 80 + kGap;
    m_editUnit->setGeometry(x, 0, 35, kRowHeight);
    x += 35 + kGap;
    m_editInPrice->setGeometry(x, 0, 85, kRowHeight);
    m_editNoInPrice->setGeometry(x, 0, 85, kRowHeight);
    x += 85 + kGap;
    m_editWholesale->setGeometry(x, 0, 85, kRowHeight);
    x += 85 + kGap;
    m_editPrice->setGeometry(x, 0, 85, kRowHeight);
    // The save button keeps 5 pixels from the right edge and so moves with the width, unlike the
    // edits.
    m_btnSave->setGeometry(width() - 5 - 50, 0, 50, 25);
}

void CProdQuickEditDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

void CProdQuickEditDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    dc.fillRect(rect(), ToQColor(kBackColor));
}

// Asks the window for its focus widget instead of the application. That widget stays set while the
// window is inactive, so switching to another program does not count as leaving the editor. The
// purchase price placeholder and the two hidden edits are not in the list, as they cannot take the
// focus.
bool CProdQuickEditDlg::HasFocusInside() const {
    const QWidget* focus = window()->focusWidget();
    for (const QWidget* control :
         {static_cast<const QWidget*>(m_editCode), static_cast<const QWidget*>(m_editName),
          static_cast<const QWidget*>(m_editUnit), static_cast<const QWidget*>(m_editStock),
          static_cast<const QWidget*>(m_editInPrice), static_cast<const QWidget*>(m_editWholesale),
          static_cast<const QWidget*>(m_editPrice), static_cast<const QWidget*>(m_btnSave)}) {
        if (focus == control) {
            return true;
        }
    }
    return false;
}

// Hides the editor at the first tick that finds the focus elsewhere, so a short move between two
// of its controls goes unnoticed. The timer is not stopped here; code that must keep the editor
// open calls KillTimer and later SetTimer.
void CProdQuickEditDlg::OnTimer(UINT_PTR id) {
    if (id == kHideTimer) {
        if (isVisible() && !HasFocusInside()) {
            hide(); // only hidden: the page lets it go
        }
        return;
    }
    CMessageWindow<QWidget>::OnTimer(id);
}

// Sees the key presses of the children before they do. Returning true ends the event there, so
// neither Esc nor Enter reaches a control or the page around the editor.
bool CProdQuickEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            return true; // never closed by Esc
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_btnSave) {
                OnSave();
            } else {
                // Enter acts like Tab and goes to the next control that can take the focus, which
                // ends at the save button, where Enter saves.
                focusNextPrevChild(true);
            }
            return true;
        }
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}
