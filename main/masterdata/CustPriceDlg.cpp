#include "CustPriceDlg.h"

#include "CommonTool.h"
#include "ControlId.h"
#include "CustPriceEditDlg.h"
#include "CustPriceEntry.h"
#include "CustPriceListDlg.h"
#include "DropDownPopup.h"
#include "FunctionEntry.h"
#include "ListPickerDlg.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "ProdCustPriceDlg.h"
#include "ProdSelectDlg.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "SysBLL.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kTopRowTop = 3;
constexpr int kTopRowBottom = 27;
constexpr int kToolTop = 42;
constexpr int kToolBottom = 67;
constexpr int kViewTop = 77;

void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

void SetDropSkin(CSkinBtn* button) {
    button->SetBitmaps(ResolveProgramPath(u"\\Skin2\\droparrow_normal.bmp"),
                       ResolveProgramPath(u"\\Skin2\\droparrow_on.bmp"),
                       ResolveProgramPath(u"\\Skin2\\droparrow_press.bmp"),
                       ResolveProgramPath(u"\\Skin2\\droparrow_disable.bmp"));
}

} // namespace

CCustPriceDlg::CCustPriceDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CFunctionPage(name, parent), m_context(context) {
    CreateControls();
}

CCustPriceDlg::~CCustPriceDlg() {
    // The pickers hang under the filter edits; they go first.
    delete m_pPartnerPicker;
    delete m_pProductPicker;
}

void CCustPriceDlg::CreateControls() {
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        control->setAutoDefault(false);
        return control;
    };
    m_btnTitle = new CSkinBtn(this);
    SetDlgCtrlID(m_btnTitle, 1870);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_editPartner = new CSkinEdit(this);
    SetDlgCtrlID(m_editPartner, 1239);
    m_btnPartnerDrop = new CSkinBtn(this);
    SetDlgCtrlID(m_btnPartnerDrop, 1587);
    m_editProduct = new CSkinEdit(this);
    SetDlgCtrlID(m_editProduct, 2064);
    m_btnProductDrop = new CSkinBtn(this);
    SetDlgCtrlID(m_btnProductDrop, 2318);
    m_btnFind = button(1192, u"查找(&F)");
    m_btnAddByPartner = button(2322, u"按往来单位新增(&T)");
    m_btnAddByProduct = button(2323, u"按货品新增(&G)");
    m_btnImport = button(1530, u"导入(&I)");
    m_btnExport = button(1909, u"导出(&E)");
    m_pListDlg = new CCustPriceListDlg(m_context, this);
    m_pProdDlg = new CProdCustPriceDlg(m_context, this);
    m_pEditDlg = new CCustPriceEditDlg(m_context, this);
    for (QWidget* view : {static_cast<QWidget*>(m_pListDlg), static_cast<QWidget*>(m_pProdDlg),
                          static_cast<QWidget*>(m_pEditDlg)}) {
        view->hide();
    }
}

BOOL CCustPriceDlg::OnInitDialog() {
    InitSkin();
    m_editPartner->SetHintText(kPartnerHint);
    m_editProduct->SetHintText(kProductHint);
    for (CSkinEdit* edit : {m_editPartner, m_editProduct}) {
        edit->setFont(SkinFontNormal());
    }
    // The filter edits' focus losses, and the wheel over the page while a picker shows.
    qApp->installEventFilter(this);
    ConnectControls();
    m_bInitialised = true;
    Layout();
    m_editPartner->setFocus();
    return TRUE;
}

void CCustPriceDlg::InitSkin() {
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    m_btnTitle->setText(QStringLiteral("客户报价"));
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetBtnCursor(nullptr);
    SetDropSkin(m_btnPartnerDrop);
    SetDropSkin(m_btnProductDrop);
}

void CCustPriceDlg::ConnectControls() {
    connect(m_btnFind, &QPushButton::clicked, this, [this] { OnFind(); });
    connect(m_btnAddByPartner, &QPushButton::clicked, this, [this] { OnAddByPartner(); });
    connect(m_btnAddByProduct, &QPushButton::clicked, this, [this] { OnAddByProduct(); });
    connect(m_btnImport, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(m_btnExport, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPartnerDrop, &QPushButton::clicked, this, [this] { OnPartnerDropDown(); });
    connect(m_btnProductDrop, &QPushButton::clicked, this, [this] { OnProductDropDown(); });
    connect(m_editPartner, &QLineEdit::textEdited, this,
            [this](const QString&) { ShowPartnerPicker(PartnerFilter()); });
    connect(m_editProduct, &QLineEdit::textEdited, this,
            [this](const QString&) { ShowProductPicker(ProductFilter()); });
}

CString CCustPriceDlg::FilterText(const CSkinEdit* edit, const char16_t* hint) const {
    if (edit->IsHintLook()) {
        return CString();
    }
    CString text = edit->GetWindowText();
    CSysBLL::GetSafeString(text);
    return text == hint ? CString() : text;
}

CString CCustPriceDlg::PartnerFilter() const {
    return FilterText(m_editPartner, kPartnerHint);
}

CString CCustPriceDlg::ProductFilter() const {
    return FilterText(m_editProduct, kProductHint);
}

LRESULT CCustPriceDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CUSTPRICE_SHOWVIEW:
        OnShowView(wParam, lParam);
        return 0;
    case WM_PRODUCTS_PICKED: {
        // "name,name,unit,0~": the name goes into the product filter.
        CString picked = lParam != 0 ? MessageText(lParam) : CString();
        const int end = picked.Find(u',');
        CString name = end >= 0 ? picked.Left(end) : picked;
        name.Remove(u'~');
        if (name == kProductHint) {
            name.Empty();
        }
        m_editProduct->setText(QStringOf(name));
        m_editProduct->setFocus();
        return 0;
    }
    default:
        return CFunctionPage::OnMessage(message, wParam, lParam);
    }
}

void CCustPriceDlg::OnShowView(WPARAM wParam, LPARAM lParam) {
    if (lParam == 1) {
        m_pProdDlg->LoadProduct(static_cast<int>(wParam));
        m_pProdDlg->show();
        m_pProdDlg->setFocus();
        m_pListDlg->hide();
        m_pEditDlg->hide();
        EnableFilterBar(false, m_btnAddByProduct);
        return;
    }
    if (lParam == 2) {
        CString partner;
        CString product;
        CString unit;
        const CString text = wParam != 0 ? MessageText(wParam) : CString();
        // Split at the first two "~"; without a "~" after the first character all are empty.
        const int first = text.Find(u'~', 1);
        if (first > 0) {
            partner = text.Left(first);
            const int second = text.Find(u'~', first + 1);
            if (second >= 0) {
                product = text.Mid(first + 1, second - first - 1);
                unit = text.Mid(second + 1);
            } else {
                product = text.Mid(first + 1);
            }
        }
        m_pEditDlg->LoadRow(partner, product, unit);
        m_pEditDlg->show();
        m_pEditDlg->setFocus();
        m_pListDlg->hide();
        m_pProdDlg->hide();
        EnableFilterBar(false, m_btnAddByPartner);
        return;
    }
    OnFind();
    m_pListDlg->show();
    m_pListDlg->m_pGrid->setFocus();
    m_pProdDlg->hide();
    m_pEditDlg->hide();
    EnableFilterBar(true);
}

void CCustPriceDlg::EnableFilterBar(bool enable, QWidget* keep) {
    for (QWidget* control :
         {static_cast<QWidget*>(m_editPartner), static_cast<QWidget*>(m_btnPartnerDrop),
          static_cast<QWidget*>(m_editProduct), static_cast<QWidget*>(m_btnProductDrop),
          static_cast<QWidget*>(m_btnFind), static_cast<QWidget*>(m_btnAddByPartner),
          static_cast<QWidget*>(m_btnAddByProduct), static_cast<QWidget*>(m_btnImport),
          static_cast<QWidget*>(m_btnExport)}) {
        control->setEnabled(enable || control == keep);
    }
}

void CCustPriceDlg::OnFind() {
    const CString partner = PartnerFilter();
    const CString product = ProductFilter();
    for (CDropDownPopup* picker : {static_cast<CDropDownPopup*>(m_pPartnerPicker),
                                   static_cast<CDropDownPopup*>(m_pProductPicker)}) {
        if (picker != nullptr) {
            picker->hide();
        }
    }
    m_pListDlg->Query(partner, product);
    m_pListDlg->m_pGrid->SetActiveCell(CCustPriceListDlg::ColRowNo, 1);
    m_pListDlg->HighlightActiveRow();
}

void CCustPriceDlg::OnAddByPartner() {
    if (!m_pEditDlg->isVisible()) {
        CString empty;
        OnShowView(reinterpret_cast<WPARAM>(&empty), 2);
    }
}

void CCustPriceDlg::OnAddByProduct() {
    if (!m_pProdDlg->isVisible()) {
        OnShowView(0, 1);
    }
}

void CCustPriceDlg::ShowPartnerPicker(const CString& filter) {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this);
    }
    m_pPartnerPicker->ShowPartners(filter, 0, m_editPartner, CPopupHost::MainWindow(), TRUE, FALSE,
                                   FALSE);
    m_editPartner->setFocus();
}

void CCustPriceDlg::ShowProductPicker(const CString& filter) {
    if (m_pProductPicker == nullptr) {
        m_pProductPicker = new CProdSelectDlg(this);
    }
    m_pProductPicker->ShowForEdit(filter, m_editProduct, &m_context, CString(), TRUE);
    m_editProduct->setFocus();
}

void CCustPriceDlg::OnPartnerDropDown() {
    ShowPartnerPicker(CString());
}

void CCustPriceDlg::OnProductDropDown() {
    ShowProductPicker(CString());
}

bool CCustPriceDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType() && isVisible() &&
        (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
        // The wheel anywhere on the page goes to the filter picker that shows.
        if (CDropDownPopup::WheelToShown({m_pPartnerPicker, m_pProductPicker},
                                         static_cast<QWheelEvent*>(event)->angleDelta().y())) {
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // Losing the focus to anything but its picker hides the picker. The window losing
        // the activation (perhaps to the picker itself) is the picker's own to judge.
        QWidget* focus = QApplication::focusWidget();
        if (watched == m_editPartner && m_pPartnerPicker != nullptr &&
            (focus == nullptr || !m_pPartnerPicker->isAncestorOf(focus))) {
            m_pPartnerPicker->hide();
        }
        if (watched == m_editProduct && m_pProductPicker != nullptr &&
            (focus == nullptr || !m_pProductPicker->isAncestorOf(focus))) {
            m_pProductPicker->hide();
        }
    }
    return CFunctionPage::eventFilter(watched, event);
}

void CCustPriceDlg::keyPressEvent(QKeyEvent* event) {
    // Escape never closes the page; Enter clicks the focused button.
    if (SwallowDialogKey(this, event)) {
        return;
    }
    CFunctionPage::keyPressEvent(event);
}

void CCustPriceDlg::Layout() {
    if (!m_bInitialised || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    Place(m_btnTitle, 20, kTopRowTop, 170, kTopRowBottom);
    const int findLeft = W - 10 - 60;
    Place(m_btnFind, findLeft, kTopRowTop, W - 10, kTopRowBottom);
    const int productDropRight = findLeft - 10;
    Place(m_btnProductDrop, productDropRight - 25, kTopRowTop, productDropRight, kTopRowBottom);
    Place(m_editProduct, productDropRight - 225, kTopRowTop, productDropRight - 25, kTopRowBottom);
    const int partnerDropRight = productDropRight - 225 - 10;
    Place(m_btnPartnerDrop, partnerDropRight - 25, kTopRowTop, partnerDropRight, kTopRowBottom);
    Place(m_editPartner, partnerDropRight - 225, kTopRowTop, partnerDropRight - 25, kTopRowBottom);

    // A button without its right is hidden and takes no place.
    int x = 10;
    auto place = [&x](QWidget* button, int width, bool granted) {
        button->setVisible(granted);
        if (granted) {
            Place(button, x, kToolTop, x + width, kToolBottom);
            x += width + 10;
        }
    };
    const bool canAdd = m_context.CheckRight(u"1201");
    place(m_btnAddByPartner, 110, canAdd);
    place(m_btnAddByProduct, 90, canAdd);
    place(m_btnImport, 60, m_context.CheckRight(u"1204"));
    place(m_btnExport, 60, m_context.CheckRight(u"1205"));
    for (QWidget* view : {static_cast<QWidget*>(m_pListDlg), static_cast<QWidget*>(m_pProdDlg),
                          static_cast<QWidget*>(m_pEditDlg)}) {
        Place(view, 0, kViewTop, W, H);
    }
    update();
}

void CCustPriceDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    Layout();
}

void CCustPriceDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, width(), kTitleHeight), kKey,
                                          255, 4);
    }
}

QWidget* CreateCustPricePage(CPageContext& context, const FunctionEntry& entry, QWidget* parent) {
    auto* page = new CCustPriceDlg(context, entry.name, parent);
    page->OnInitDialog();
    return page;
}
