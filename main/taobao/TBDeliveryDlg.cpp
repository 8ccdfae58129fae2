// CTBDeliveryDlg: controls, layout, keys, the region pickers and the stored addresses.

#include "TBDeliveryDlg.h"

#include "ControlId.h"
#include "MessageBox.h"
#include "MessageIds.h"
#include "NetDataBLL.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SysBLL.h"
#include "TBPageRequest.h"
#include "WndSkin.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

// COLORREF keeps red in the lowest byte and blue in the third, so these constants read as
// 0xBBGGRR. The two greys are the same either way, but kTitleColour is red 0x00, green 0x65 and
// blue 0xA9, a blue rather than a brown.
constexpr COLORREF kDisabledText = 0x999999;
constexpr COLORREF kDisabledFace = 0xF0F0F0;
constexpr COLORREF kTitleColour = 0xA96500;

// Pairs a control id with its caption. CreateControls gives the id to the new control, and
// LayoutControls finds the control again by the same id in kPlaces.
struct LabelText {
    int id;
    const char16_t* text;
};

constexpr LabelText kTitles[] = {{CTBDeliveryDlg::IDC_SELLER_TITLE, u"卖家信息"},
                                 {CTBDeliveryDlg::IDC_BUYER_TITLE, u"买家信息"},
                                 {CTBDeliveryDlg::IDC_LOGISTICS_TITLE, u"物流信息"}};
// The bare numbers are the ids of captions that the rest of the dialog does not address. Each one
// is repeated in kPlaces, so a number changed here must be changed there too, because
// LayoutControls uses the control it looks up without a null test.
constexpr LabelText kLabels[] = {
    {2303, u"发货人："},       {2371, u"手机号码："}, {2372, u"邮政编码："}, {2334, u"卖家地址："},
    {2304, u"收货人："},       {2375, u"手机号码："}, {2376, u"邮政编码："}, {1530, u"买家地址："},
    {1587, u"物流发货形式："}, {2335, u"物流公司："}, {2336, u"物流单号："},
};
// CreateControls builds one edit for each id and OnInitDialog walks the same list to set the
// fonts. A new field therefore needs an entry here and a rectangle in kPlaces.
constexpr int kEdits[] = {
    CTBDeliveryDlg::IDC_SENDER_NAME,   CTBDeliveryDlg::IDC_SENDER_MOBILE,
    CTBDeliveryDlg::IDC_SENDER_ZIP,    CTBDeliveryDlg::IDC_SELLER_ADDRESS,
    CTBDeliveryDlg::IDC_RECEIVER_NAME, CTBDeliveryDlg::IDC_RECEIVER_MOBILE,
    CTBDeliveryDlg::IDC_RECEIVER_ZIP,  CTBDeliveryDlg::IDC_BUYER_ADDRESS,
    CTBDeliveryDlg::IDC_WAYBILL,
};
// Used like kEdits, once to create the pickers and once to set them up. The region pickers also
// need their place in InitPickers, and the province and city ones a branch in SelectRegion.
constexpr int kCombos[] = {
    CTBDeliveryDlg::IDC_SELLER_PROVINCE, CTBDeliveryDlg::IDC_SELLER_CITY,
    CTBDeliveryDlg::IDC_SELLER_DISTRICT, CTBDeliveryDlg::IDC_BUYER_PROVINCE,
    CTBDeliveryDlg::IDC_BUYER_CITY,      CTBDeliveryDlg::IDC_BUYER_DISTRICT,
    CTBDeliveryDlg::IDC_DELIVERY_FORM,   CTBDeliveryDlg::IDC_COMPANY,
};

// One row of the layout table. It stores edges, not sizes, so LayoutControls subtracts to get the
// width and height.
struct Place {
    int id;
    int left;
    int top;
    int right; // below 1: from the right edge
    int bottom;
};

// Client coordinates; the right edge of the two street fields follows the width.
constexpr Place kPlaces[] = {
    {CTBDeliveryDlg::IDC_SELLER_TITLE, 10, 38, 200, 58},
    {2303, 10, 65, 140, 90},
    {CTBDeliveryDlg::IDC_SENDER_NAME, 140, 65, 280, 90},
    {2371, 286, 65, 356, 90},
    {CTBDeliveryDlg::IDC_SENDER_MOBILE, 356, 65, 496, 90},
    {2372, 502, 65, 572, 90},
    {CTBDeliveryDlg::IDC_SENDER_ZIP, 572, 65, 712, 90},
    {2334, 10, 100, 140, 124},
    {CTBDeliveryDlg::IDC_SELLER_PROVINCE, 140, 100, 208, 124},
    {CTBDeliveryDlg::IDC_SELLER_CITY, 212, 100, 280, 124},
    {CTBDeliveryDlg::IDC_SELLER_DISTRICT, 284, 100, 352, 124},
    {CTBDeliveryDlg::IDC_SELLER_ADDRESS, 356, 100, -20, 124},
    {CTBDeliveryDlg::IDC_BUYER_TITLE, 10, 148, 200, 168},
    {2304, 10, 175, 140, 200},
    {CTBDeliveryDlg::IDC_RECEIVER_NAME, 140, 175, 280, 200},
    {2375, 286, 175, 356, 200},
    {CTBDeliveryDlg::IDC_RECEIVER_MOBILE, 356, 175, 496, 200},
    {2376, 502, 175, 572, 200},
    {CTBDeliveryDlg::IDC_RECEIVER_ZIP, 572, 175, 712, 200},
    {1530, 10, 210, 140, 234},
    {CTBDeliveryDlg::IDC_BUYER_PROVINCE, 140, 210, 208, 234},
    {CTBDeliveryDlg::IDC_BUYER_CITY, 212, 210, 280, 234},
    {CTBDeliveryDlg::IDC_BUYER_DISTRICT, 284, 210, 352, 234},
    {CTBDeliveryDlg::IDC_BUYER_ADDRESS, 356, 210, -20, 234},
    {CTBDeliveryDlg::IDC_LOGISTICS_TITLE, 10, 260, 200, 280},
    {1587, 10, 287, 140, 312},
    {CTBDeliveryDlg::IDC_DELIVERY_FORM, 140, 287, 280, 312},
    {2335, 286, 287, 356, 312},
    {CTBDeliveryDlg::IDC_COMPANY, 356, 287, 496, 312},
    {CTBDeliveryDlg::IDC_REFRESH_COMPANIES, 502, 287, 612, 312},
    {2336, 10, 322, 140, 347},
    {CTBDeliveryDlg::IDC_WAYBILL, 140, 322, 280, 347},
};

// The normal, hot, pressed and disabled pictures of a button.
struct ButtonPictures {
    const char16_t* normal;
    const char16_t* hot;
    const char16_t* pressed;
    const char16_t* disabled;
};

constexpr ButtonPictures kOkPictures = {
    u"\\Skin2\\dialog\\btn_h_normal.bmp", u"\\Skin2\\dialog\\btn_h_on.bmp",
    u"\\Skin2\\dialog\\btn_h_press.bmp", u"\\Skin2\\dialog\\btn_h_disable.bmp"};
constexpr ButtonPictures kOtherPictures = {
    u"\\Skin2\\dialog\\btn_l_normal.bmp", u"\\Skin2\\dialog\\btn_l_on.bmp",
    u"\\Skin2\\dialog\\btn_l_press.bmp", u"\\Skin2\\dialog\\btn_l_disable.bmp"};

void SetButtonPictures(CSkinBtn* button, const ButtonPictures& pictures) {
    button->SetBitmaps(pictures.normal, pictures.hot, pictures.pressed, pictures.disabled);
}

// The index is tested first, so text counts only when it belongs to a selected item.
CString SelectedText(const CSkinComboBox* combo) {
    return combo->currentIndex() < 0 ? CString() : CStringOf(combo->currentText());
}

// The region id of the selected item; empty when none is selected, so that nothing is
// listed below it.
CString SelectedRegion(const CSkinComboBox* combo) {
    // The item data is the region id that FillRegionCombo stored beside the name. It serves as the
    // parent id when the next level is filled.
    return combo->currentIndex() < 0 ? CString() : CStringOf(combo->currentData().toString());
}

// The parent id from which InitPickers starts both address chains; the provinces are listed below
// it.
constexpr const char16_t* kTopRegion = u"1";

} // namespace

// The controls exist as soon as the constructor returns, so the accessors by id work before
// DoModal. Texts, lists and stored addresses come later, in OnInitDialog.
CTBDeliveryDlg::CTBDeliveryDlg(CPageContext& context, QWidget* parent, CTBSyncDlg* hub,
                               const CString& tid, const CString& shopNick)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_context(context), m_hub(hub), m_strTid(tid), m_strShopNick(shopNick) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    CreateControls();
}

// Nothing is deleted by hand: the controls and the balloon were created with the dialog as parent,
// and Qt deletes children with their parent.
CTBDeliveryDlg::~CTBDeliveryDlg() = default;

// Builds the controls from the id tables without placing them. The connections at the end look
// controls up by id, so they must stay behind the loops. Qt's default tab order follows creation,
// which takes the focus through the edits, then the pickers, then the buttons.
void CTBDeliveryDlg::CreateControls() {
    for (const LabelText& title : kTitles) {
        auto* label = new CSkinBtn(this);
        SetDlgCtrlID(label, title.id);
        label->setText(QStringOf(title.text));
        label->SetFontStyle(800, FALSE);
        label->SetFontHeight(15);
        label->SetTextColors(kTitleColour, kTitleColour);
        label->SetTextLeftAlign(TRUE);
        // Captions are skin buttons too, so they must refuse the focus or Tab would stop on them.
        label->setFocusPolicy(Qt::NoFocus);
        label->SetBtnCursor(nullptr);
    }
    for (const LabelText& entry : kLabels) {
        auto* label = new CSkinBtn(this);
        SetDlgCtrlID(label, entry.id);
        label->setText(QStringOf(entry.text));
        label->SetTextAlignRight(TRUE);
        label->setFocusPolicy(Qt::NoFocus);
        label->SetBtnCursor(nullptr);
    }
    for (int id : kEdits) {
        auto* edit = new CSkinEdit(this);
        SetDlgCtrlID(edit, id);
        // The filter lets the dialog see Enter and Escape before the edit does. The pickers and
        // the three buttons get it as well; the captions need none, as they take no focus.
        edit->installEventFilter(this);
    }
    for (int id : kCombos) {
        auto* combo = new CSkinComboBox(this);
        SetDlgCtrlID(combo, id);
        combo->installEventFilter(this);
    }
    struct ButtonText {
        int id;
        const char16_t* text;
    };
    for (const ButtonText& entry :
         {ButtonText{IDC_REFRESH_COMPANIES, u"刷新物流公司信息"},
          ButtonText{IDC_CONFIRM, u"确定(&O)"}, ButtonText{IDC_CANCEL, u"取消(&C)"}}) {
        auto* button = new CSkinBtn(this);
        SetDlgCtrlID(button, entry.id);
        button->setText(QStringOf(entry.text));
        // A push button inside a QDialog is auto-default unless told otherwise, and Enter could
        // then press a button that does not have the focus. Enter is left to eventFilter instead.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    m_balloon = new CPPToolTip(this);

    // A picked item is taken at once; the picker's own changes come from the code.
    connect(Combo(IDC_SELLER_PROVINCE), &QComboBox::activated, this,
            &CTBDeliveryDlg::OnSellerProvinceChange);
    connect(Combo(IDC_SELLER_CITY), &QComboBox::activated, this,
            &CTBDeliveryDlg::OnSellerCityChange);
    connect(Combo(IDC_BUYER_PROVINCE), &QComboBox::activated, this,
            &CTBDeliveryDlg::OnBuyerProvinceChange);
    connect(Combo(IDC_BUYER_CITY), &QComboBox::activated, this, &CTBDeliveryDlg::OnBuyerCityChange);
    connect(Combo(IDC_DELIVERY_FORM), &QComboBox::activated, this,
            &CTBDeliveryDlg::OnDeliveryFormChange);
    connect(Button(IDC_CONFIRM), &QPushButton::clicked, this, &CTBDeliveryDlg::OnConfirm);
    // Cancel goes through the overridden reject, so the closing flag is set on this path too.
    connect(Button(IDC_CANCEL), &QPushButton::clicked, this, &CTBDeliveryDlg::reject);
    connect(Button(IDC_REFRESH_COMPANIES), &QPushButton::clicked, this,
            &CTBDeliveryDlg::OnRefreshCompanies);
}

QWidget* CTBDeliveryDlg::GetDlgItem(int id) const {
    return FindDlgItem(this, id);
}

// The cast yields null for an id that belongs to another kind of control, as well as for an
// unknown one. The callers here use the result directly, so they must pass an id from kCombos.
CSkinComboBox* CTBDeliveryDlg::Combo(int id) const {
    return qobject_cast<CSkinComboBox*>(GetDlgItem(id));
}

CSkinEdit* CTBDeliveryDlg::Edit(int id) const {
    return qobject_cast<CSkinEdit*>(GetDlgItem(id));
}

CSkinBtn* CTBDeliveryDlg::Button(int id) const {
    return qobject_cast<CSkinBtn*>(GetDlgItem(id));
}

// Prepares the dialog and then runs its modal loop. If reject already ran during the preparation,
// m_bClosing is set and exec is not entered, since it would show the dialog again after it was
// cancelled.
int CTBDeliveryDlg::DoModal() {
    if (!OnInitDialog() || m_bClosing) {
        return IDCANCEL;
    }
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The order matters: the pickers are filled first, because the address loaders can only select
// regions that are already listed. The loaders then replace the default selections with the stored
// ones.
BOOL CTBDeliveryDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Lumaro-确认淘宝发货"));
    for (int id : kEdits) {
        Edit(id)->setFont(SkinFontNormal());
    }
    for (int id : kCombos) {
        Combo(id)->setFont(SkinFontNormal());
        Combo(id)->setMinimumHeight(18);
    }
    // The logistics fields that a virtual delivery switches off look switched off.
    Combo(IDC_COMPANY)->SetDisabledColors(kDisabledText, kDisabledFace);
    Edit(IDC_WAYBILL)->SetDisabledColors(kDisabledText, kDisabledFace);
    SetButtonPictures(Button(IDC_CONFIRM), kOkPictures);
    SetButtonPictures(Button(IDC_CANCEL), kOtherPictures);
    SetButtonPictures(Button(IDC_REFRESH_COMPANIES), kOtherPictures);
    m_balloon->SetAutoHideTime(3000);

    CString strError;
    bool noCompanies = true;
    {
        // This query only asks whether a first row exists. The braces destroy it at once, which
        // ends its statement before the remaining steps run their own queries.
        CppSQLite3Query companies = CNetDataBLL().GetCompanyInfo(m_context.m_db, strError);
        noCompanies = companies.isNull() || companies.eof();
    }
    // A failed query counts as an empty list, so both lead to the download.
    if (noCompanies) {
        // Downloaded once the dialog is up, so that it shows while the bridge answers.
        TBAfterOpening(this, m_bOpening, [this] {
            // The dialog may have been cancelled before this delayed step gets its turn, in which
            // case nothing is downloaded.
            if (m_bClosing) {
                return;
            }
            RefreshCompanies(false);
            // Tested again because the dialog can be closed while RefreshCompanies is waiting for
            // the bridge. Only a dialog still in use has its list reloaded from the database.
            if (!m_bClosing) {
                LoadCompanyList();
            }
        });
    }
    InitPickers();
    LoadReceiverAddr();
    LoadSenderAddr();
    // The skin is attached once, even if OnInitDialog is called again on the same object.
    if (!m_bInitialised) {
        m_bInitialised = true;
        AttachWindowSkin(this, TRUE, FALSE);
    }
    LayoutControls();
    return TRUE;
}

void CTBDeliveryDlg::LayoutControls() {
    const int width = Width;
    const int height = Height;
    for (const Place& place : kPlaces) {
        // A right edge below 1 is added to the width. For the street fields, -20 gives 740 - 20 =
        // 720, so from left edge 356 they are 364 wide.
        const int right = place.right < 1 ? width + place.right : place.right;
        GetDlgItem(place.id)->setGeometry(place.left, place.top, right - place.left,
                                          place.bottom - place.top);
    }
    // The two closing buttons are placed from the lower right corner. With 740 by 400, confirm
    // covers x 566 to 643 and cancel 653 to 730, both at y 365 to 390, which leaves gaps of 10
    // between them and to the right and bottom edges.
    Button(IDC_CONFIRM)->setGeometry(width - 174, height - 35, 77, 25);
    Button(IDC_CANCEL)->setGeometry(width - 87, height - 35, 77, 25);
}

// The list is cleared before anything can return, so an empty parent or a failed query leaves an
// empty picker and not the regions of the former parent. The callers choose the selected item
// afterwards.
void CTBDeliveryDlg::FillRegionCombo(CSkinComboBox* combo, const CString& parentID) {
    combo->clear();
    if (parentID.IsEmpty()) {
        return;
    }
    CString strError;
    CppSQLite3Query regions = CNetDataBLL().GetRegionsBelow(m_context.m_db, parentID, strError);
    if (regions.isNull()) {
        return;
    }
    for (; !regions.eof(); regions.nextRow()) {
        combo->insertItem(combo->count(), QStringOf(regions.getStringField(u"name")),
                          QStringOf(regions.getStringField(u"id")));
    }
}

// Fills each address from the province down, where the first item of one level is the parent of
// the next. If a level comes out empty, its selected region is empty, and so the levels below it
// are emptied as well.
void CTBDeliveryDlg::InitPickers() {
    const int sides[2][3] = {{IDC_BUYER_PROVINCE, IDC_BUYER_CITY, IDC_BUYER_DISTRICT},
                             {IDC_SELLER_PROVINCE, IDC_SELLER_CITY, IDC_SELLER_DISTRICT}};
    for (const auto& side : sides) {
        CString parent = kTopRegion;
        for (int id : side) {
            CSkinComboBox* combo = Combo(id);
            FillRegionCombo(combo, parent);
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
            parent = SelectedRegion(combo);
        }
    }
    // OnDeliveryFormChange recognises virtual goods by comparing this item text, so the two
    // literals must stay identical. Selecting index 0 from code does not run that handler; none is
    // needed, as the logistics fields start out enabled.
    CSkinComboBox* form = Combo(IDC_DELIVERY_FORM);
    form->clear();
    form->insertItem(0, QStringLiteral("物流订单发货"));
    form->insertItem(1, QStringLiteral("虚拟物品发货"));
    form->setCurrentIndex(0);
    LoadCompanyList();
}

// Runs while the pickers are set up and again after the opening download. A failed query returns
// before the clear and keeps the names already listed, whereas a query without rows empties the
// list.
void CTBDeliveryDlg::LoadCompanyList() {
    CString strError;
    CppSQLite3Query companies = CNetDataBLL().GetCompanyInfo(m_context.m_db, strError);
    if (companies.isNull()) {
        return;
    }
    CSkinComboBox* combo = Combo(IDC_COMPANY);
    combo->clear();
    for (; !companies.eof(); companies.nextRow()) {
        combo->insertItem(combo->count(), QStringOf(companies.getStringField(u"name")));
    }
    // Qt selects the first item by itself when items enter an empty combo box. Resetting to -1
    // leaves the company unselected, so that none is taken without being picked.
    combo->setCurrentIndex(-1);
}

// Refills the cities, takes the first one and passes on to the districts. The city handler is
// called directly because setCurrentIndex does not emit activated; without the call the districts
// would still belong to the former province.
void CTBDeliveryDlg::OnSellerProvinceChange() {
    CSkinComboBox* city = Combo(IDC_SELLER_CITY);
    FillRegionCombo(city, SelectedRegion(Combo(IDC_SELLER_PROVINCE)));
    city->setCurrentIndex(city->count() > 0 ? 0 : -1);
    OnSellerCityChange();
}

// The last step of the seller's cascade. With no city selected, the parent id is empty and the
// district picker ends up empty.
void CTBDeliveryDlg::OnSellerCityChange() {
    CSkinComboBox* district = Combo(IDC_SELLER_DISTRICT);
    FillRegionCombo(district, SelectedRegion(Combo(IDC_SELLER_CITY)));
    district->setCurrentIndex(district->count() > 0 ? 0 : -1);
}

// The same cascade as on the seller's side, working on the buyer's pickers only, so the two
// addresses never disturb each other.
void CTBDeliveryDlg::OnBuyerProvinceChange() {
    CSkinComboBox* city = Combo(IDC_BUYER_CITY);
    FillRegionCombo(city, SelectedRegion(Combo(IDC_BUYER_PROVINCE)));
    city->setCurrentIndex(city->count() > 0 ? 0 : -1);
    OnBuyerCityChange();
}

void CTBDeliveryDlg::OnBuyerCityChange() {
    CSkinComboBox* district = Combo(IDC_BUYER_DISTRICT);
    FillRegionCombo(district, SelectedRegion(Combo(IDC_BUYER_CITY)));
    district->setCurrentIndex(district->count() > 0 ? 0 : -1);
}

// Works in both directions: picking virtual goods disables the company, its refresh button and the
// waybill, and picking the other form enables them again. What was entered there is kept.
void CTBDeliveryDlg::OnDeliveryFormChange() {
    const bool virtualGoods = SelectedText(Combo(IDC_DELIVERY_FORM)) == u"虚拟物品发货";
    for (int id : {IDC_COMPANY, IDC_REFRESH_COMPANIES, IDC_WAYBILL}) {
        GetDlgItem(id)->setEnabled(!virtualGoods);
    }
}

// Both address loaders use this to turn a stored region name into a selection. An empty text is
// refused up front, because each item begins with the empty string and an arbitrary one would be
// selected.
bool CTBDeliveryDlg::SelectRegion(CSkinComboBox* combo, const CString& text) {
    const int count = combo->count();
    if (text.IsEmpty() || count == 0) {
        return false;
    }
    // As the list box's own prefix search from the first item: the second item on, round to
    // the first; letter case ignored.
    const QString prefix = QStringOf(text);
    // With three items the indexes are tried in the order 1, 2, 0, so if items 0 and 2 both match,
    // item 2 is selected. With a single item, 1 % 1 = 0 still reaches it.
    for (int step = 1; step <= count; ++step) {
        const int index = step % count;
        if (combo->itemText(index).startsWith(prefix, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, so the handler for this level is called by
            // hand. It refills the levels below before the caller searches them. A district has
            // nothing below it and needs no branch.
            const int id = GetDlgCtrlID(combo);
            if (id == IDC_SELLER_PROVINCE) {
                OnSellerProvinceChange();
            } else if (id == IDC_SELLER_CITY) {
                OnSellerCityChange();
            } else if (id == IDC_BUYER_PROVINCE) {
                OnBuyerProvinceChange();
            } else if (id == IDC_BUYER_CITY) {
                OnBuyerCityChange();
            }
            return true;
        }
    }
    return false;
}

// Copies the order's receiver into the controls and m_fields. Without an order row it returns
// early and the pickers stay on the defaults from InitPickers.
void CTBDeliveryDlg::LoadReceiverAddr() {
    CString strError;
    CppSQLite3Query order = CNetDataBLL().GetOrderBillByID(m_context.m_db, m_strTid, strError);
    if (order.isNull() || order.eof()) {
        return;
    }
    const std::pair<int, const char16_t*> regions[] = {{IDC_BUYER_PROVINCE, u"receiver_state"},
                                                       {IDC_BUYER_CITY, u"receiver_city"},
                                                       {IDC_BUYER_DISTRICT, u"receiver_district"}};
    // Province, city, district must keep this order, since each match refills the next picker. A
    // name that is not found leaves that level as it is, and the next name is searched in the list
    // then showing.
    for (const auto& region : regions) {
        CString name = order.getStringField(region.second);
        CSysBLL::GetSafeString(name);
        SelectRegion(Combo(region.first), name);
    }
    Edit(IDC_BUYER_ADDRESS)->setText(QStringOf(order.getStringField(u"receiver_address")));
    m_fields.receiverName = order.getStringField(u"receiver_name");
    m_fields.receiverMobile = order.getStringField(u"receiver_mobile");
    // The dialog has no edit for this number, so it is held in m_fields only. The sender's phone
    // is treated the same way.
    m_fields.receiverPhone = order.getStringField(u"receiver_phone");
    m_fields.receiverZip = order.getStringField(u"receiver_zip");
    Edit(IDC_RECEIVER_NAME)->setText(QStringOf(m_fields.receiverName));
    Edit(IDC_RECEIVER_MOBILE)->setText(QStringOf(m_fields.receiverMobile));
    Edit(IDC_RECEIVER_ZIP)->setText(QStringOf(m_fields.receiverZip));
}

// Fills the seller's half from the stored sender address, in the same top-down region order as the
// receiver's. Without a stored row the controls are left untouched.
void CTBDeliveryDlg::LoadSenderAddr() {
    m_fields.senderName = m_strShopNick;
    CppSQLite3Query sender = CNetDataBLL().GetSenderAddr(m_context.m_db);
    if (sender.isNull() || sender.eof()) {
        return;
    }
    const std::pair<int, const char16_t*> regions[] = {{IDC_SELLER_PROVINCE, u"sender_state"},
                                                       {IDC_SELLER_CITY, u"sender_city"},
                                                       {IDC_SELLER_DISTRICT, u"sender_district"}};
    for (const auto& region : regions) {
        CString name = sender.getStringField(region.second);
        CSysBLL::GetSafeString(name);
        SelectRegion(Combo(region.first), name);
    }
    Edit(IDC_SELLER_ADDRESS)->setText(QStringOf(sender.getStringField(u"sender_address")));
    const CString storedName = sender.getStringField(u"sender_name");
    // The shop nick set at the start is the fallback: a stored row with an empty name keeps it,
    // and the name edit then shows the nick.
    if (!storedName.IsEmpty()) {
        m_fields.senderName = storedName;
    }
    m_fields.senderMobile = sender.getStringField(u"sender_mobile");
    m_fields.senderPhone = sender.getStringField(u"sender_phone");
    m_fields.senderZip = sender.getStringField(u"sender_zip");
    Edit(IDC_SENDER_NAME)->setText(QStringOf(m_fields.senderName));
    Edit(IDC_SENDER_MOBILE)->setText(QStringOf(m_fields.senderMobile));
    Edit(IDC_SENDER_ZIP)->setText(QStringOf(m_fields.senderZip));
}

// The flag is set before the base class ends the modal loop, so that steps delayed or waiting on
// the bridge can see that the dialog is going away. DoModal then returns IDCANCEL.
void CTBDeliveryDlg::reject() {
    m_bClosing = true;
    m_balloon->HideHint();
    CMessageWindow<QDialog>::reject();
}

LRESULT CTBDeliveryDlg::OnMessage(UINT message, WPARAM, LPARAM) {
    return message == WM_SKIN_PAINTCONTENT ? 1 : 0;
}

// Receives the events of the edits, pickers and buttons before they do. Returning true ends the
// handling of the event there, and other keys go on to the base class.
bool CTBDeliveryDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter runs the focused button and nothing else.
            auto* button = qobject_cast<CSkinBtn*>(watched);
            const int id = GetDlgCtrlID(button);
            if (id == IDC_CONFIRM || id == IDC_CANCEL || id == IDC_REFRESH_COMPANIES) {
                // click() emits the same clicked signal as the mouse, so the key runs the slots
                // connected in CreateControls.
                button->click();
            }
            // Swallowed even when no button was run, so Enter in an edit or picker cannot confirm
            // the delivery.
            return true;
        }
        // Left alone, Escape would travel up to QDialog, which answers it with reject.
        if (key == Qt::Key_Escape) {
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

// Covers the keys that reach the dialog itself, for example when no watched control has the focus.
// QDialog's own handler would reject on Escape and press a default button on Enter, so these keys
// are accepted here and not passed on.
void CTBDeliveryDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}
