/*
 * Builds the four wizard pages and writes their answers to the account set's database through
 * m_sysBll. The constructors of steps 1 and 4 fill their controls from stored settings, step 2
 * fills its list from the product type table, and step 3 has no controls. CheckAndSave is the way
 * forward out of a page: it checks the input, stores it through Stored and returns TRUE only when
 * that succeeded. Steps 2 and 4 also filter the keys of their child controls, so that Enter and
 * Escape do nothing there.
 */
#include "WizardPages.h"

#include "BaseBLL.h"
#include "GrapRadioBox.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SetupWizardDlg.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "Util.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>

namespace {

// The same grey that CWizardPage::paintEvent fills with; the two must change together or the radio
// boxes stand out as patches.
constexpr COLORREF kPageBack = 0xF0F0F0;
constexpr int kHintMs = 3000;

// A store that failed keeps the wizard on its page: moving on would leave the account set
// without the answer while the user believes it is set up.
bool Stored(int result) {
    // Zero counts as success; only a negative result is a failure. The message is shown here, so
    // callers just pass the result on.
    if (result >= 0) {
        return true;
    }
    ShowMsgBox(u"提示", u"保存失败，请重试！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
    return false;
}

// The type is tested before the cast because event filters pass in events of every kind. Key
// releases are not matched.
bool IsEnterOrEscape(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CWizardPage::CWizardPage(CPageContext& context, QWidget* wizard)
    : CMessageWindow<QWidget>(wizard), m_context(context), m_pWizard(wizard) {
    setFont(SkinFontNormal());
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWizardPage::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

// The text is taken as UTF-8. The label is a child of the page, which deletes it, and it has no
// position until the caller sets its geometry.
CSkinLabel* CWizardPage::MakeCaption(const char* text) {
    auto* label = new CSkinLabel(QString::fromUtf8(text), this);
    label->SetRightAlign(TRUE);
    label->SetTextColor(0x000000);
    label->setFont(SkinFont(12, 600));
    return label;
}

CSkinLabel* CWizardPage::MakeText(const char* text) {
    auto* label = new CSkinLabel(QString::fromUtf8(text), this);
    label->SetTextColor(0x000000);
    return label;
}

// ---- Step 1 ----

CWizardModePage::CWizardModePage(CPageContext& context, QWidget* wizard)
    : CWizardPage(context, wizard) {
    CSkinLabel* title = MakeText("欢迎使用Lumaro！");
    title->setFont(SkinFont(14, 700));
    title->setGeometry(30, 12, 400, 20);
    MakeText("我们会根据您的选择为您提供更体贴的服务！")->setGeometry(30, 38, 400, 18);
    MakeCaption("请选择您的主要经营方式：")->setGeometry(0, 80, 200, 20);
    MakeCaption("您是否拥有网店：")->setGeometry(0, 125, 200, 20);
    const char* modes[] = {"批发", "零售", "批零兼营"};
    for (int i = 0; i < 3; ++i) {
        m_radioMode[i] = new CGrapRadioBox(this);
        m_radioMode[i]->setText(QString::fromUtf8(modes[i]));
        // Steps of 90 with a width of 85 put the boxes at 210, 300 and 390 with a gap of 5 between
        // them.
        m_radioMode[i]->setGeometry(210 + i * 90, 80, 85, 20);
    }
    const char* shops[] = {"我有网店", "我没有网店"};
    for (int i = 0; i < 2; ++i) {
        m_radioShop[i] = new CGrapRadioBox(this);
        m_radioShop[i]->setText(QString::fromUtf8(shops[i]));
        m_radioShop[i]->setGeometry(210 + i * 110, 125, 105, 20);
    }
    for (CGrapRadioBox* radio : m_radioMode) {
        radio->SetBkColor(kPageBack);
        // The count passed on has to match the size of the array, since OnRadio gets only a
        // pointer to its first element.
        connect(radio, &QPushButton::clicked, this,
                [this, radio] { OnRadio(radio, m_radioMode, 3); });
    }
    for (CGrapRadioBox* radio : m_radioShop) {
        radio->SetBkColor(kPageBack);
        connect(radio, &QPushButton::clicked, this,
                [this, radio] { OnRadio(radio, m_radioShop, 2); });
    }
    // The stored value is the caption itself, so changing a caption stops older stored values from
    // matching. With no match, index 0 (批发) is checked.
    const CString mode = m_sysBll.GetSystemInfo(m_context.m_db, u"OperMode");
    int checked = 0;
    for (int i = 0; i < 3; ++i) {
        if (CStringOf(m_radioMode[i]->text()) == mode) {
            checked = i;
        }
    }
    m_radioMode[checked]->SetCheckState(1);
    // Only "1" selects 我有网店; any other value, an empty one included, selects 我没有网店.
    const bool shop = m_sysBll.GetSystemInfo(m_context.m_db, u"Field2") == u"1";
    m_radioShop[shop ? 0 : 1]->SetCheckState(1);
}

// Sets the state of the whole group on each click, so exactly one box stays checked even when the
// checked one is clicked again. The focus goes to the wizard, not to the clicked box.
void CWizardModePage::OnRadio(CGrapRadioBox* radio, CGrapRadioBox* const* group, int count) {
    m_pWizard->setFocus();
    for (int i = 0; i < count; ++i) {
        group[i]->SetCheckState(group[i] == radio ? 1 : 0);
    }
}

BOOL CWizardModePage::CheckAndSave() {
    CString mode = u"批发";
    for (CGrapRadioBox* radio : m_radioMode) {
        if (radio->GetCheck() != 0) {
            mode = CStringOf(radio->text());
        }
    }
    // "0" is stored only when the second box alone is checked; every other combination stores "1".
    const bool noShop = m_radioShop[1]->GetCheck() != 0 && m_radioShop[0]->GetCheck() == 0;
    // A failed first store skips the second, so the user sees one message. If only the second
    // fails, the mode is already stored.
    return Stored(m_sysBll.SaveSystemInfo(m_context.m_db, u"OperMode", mode)) &&
                   Stored(m_sysBll.SaveSystemInfo(m_context.m_db, u"Field2", noShop ? u"0" : u"1"))
               ? TRUE
               : FALSE;
}

// ---- Step 2 ----

CWizardIndustryPage::CWizardIndustryPage(CPageContext& context, QWidget* wizard)
    : CWizardPage(context, wizard) {
    MakeText("请选择您的经营范围和商品类别：")->setGeometry(30, 12, 400, 20);
    MakeCaption("经营范围：")->setGeometry(0, 45, 120, 20);
    m_cboIndustry = new CSkinComboBox(this);
    m_cboIndustry->setGeometry(125, 45, 200, 22);
    m_cboIndustry->installEventFilter(this);
    m_txtCategories = new QPlainTextEdit(this);
    m_txtCategories->setReadOnly(true);
    m_txtCategories->setGeometry(125, 75, 380, kCategoryBoxHeight);
    m_txtCategories->installEventFilter(this);
    CBaseBLL baseBll;
    try {
        // Id 0 asks for the top-level types; OnSelChange calls the same method with the id of one
        // type to get its categories.
        CppSQLite3Query query = baseBll.GetSystemProdType(m_context.m_db, 0);
        for (; !query.eof(); query.nextRow()) {
            m_cboIndustry->addItem(QStringOf(CString(query.getStringField(u"TypeName"))));
        }
        query.finalize();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CWizardIndustryPage %s", e.errorMessage());
    }
    // Connected after the list is filled, because adding the first item already changes the
    // current index and would run OnSelChange during loading.
    connect(m_cboIndustry, &QComboBox::currentIndexChanged, this,
            &CWizardIndustryPage::OnSelChange);
    if (m_cboIndustry->count() > 0) {
        m_cboIndustry->setCurrentIndex(0);
        // Called directly: index 0 is normally current already, so setCurrentIndex emits no signal
        // and the category box would stay empty.
        OnSelChange();
    }
}

void CWizardIndustryPage::OnSelChange() {
    const CString name = CStringOf(m_cboIndustry->currentText());
    if (name.IsEmpty()) {
        return;
    }
    CBaseBLL baseBll;
    CString text;
    try {
        const int id = baseBll.GetSystemProdTypeID(m_context.m_db, name);
        // An unknown name leaves the text empty, which clears the categories of the previous
        // choice.
        if (id > 0) {
            CppSQLite3Query query = baseBll.GetSystemProdType(m_context.m_db, id);
            for (; !query.eof(); query.nextRow()) {
                // One category a line, no empty line after the last.
                text += (text.IsEmpty() ? CString() : CString(u"\r\n")) +
                        CString(query.getStringField(u"TypeName"));
            }
            query.finalize();
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CWizardIndustryPage %s", e.errorMessage());
    }
    // The text has to be in place before FitCategoryBox, which measures it by the scroll bar's
    // range.
    m_txtCategories->setPlainText(QStringOf(text));
    FitCategoryBox();
    m_pWizard->setFocus();
}

void CWizardIndustryPage::FitCategoryBox() {
    // As high as its lines, down to the page's bottom at most, never lower than laid out.
    const QRect box = m_txtCategories->geometry();
    // While the page is no taller than the box's top, as before it is laid out, the box's present
    // height is the limit. Otherwise a page 300 high with the box at 75 gives 300 - 75 - 4 = 221.
    const int room = height() > box.top() ? height() - box.top() - kCategoryBoxGap : box.height();
    // At least 1, because a step of 0 would keep the loop below from ending.
    const int step = std::max(1, m_txtCategories->fontMetrics().lineSpacing() / 4);
    // Starts again from the small height each time, so that the box shrinks when a shorter list
    // follows a long one.
    int tall = std::min(kCategoryBoxHeight, room);
    m_txtCategories->setGeometry(box.left(), box.top(), box.width(), tall);
    // Grows until nothing is left to scroll or the room is used up. With room 221 and step 4 the
    // heights run 120, 124 and so on to 220, then 221.
    while (m_txtCategories->verticalScrollBar()->maximum() > 0 && tall < room) {
        tall = std::min(room, tall + step);
        m_txtCategories->setGeometry(box.left(), box.top(), box.width(), tall);
    }
}

void CWizardIndustryPage::resizeEvent(QResizeEvent* event) {
    CWizardPage::resizeEvent(event);
    FitCategoryBox();
}

BOOL CWizardIndustryPage::CheckAndSave() {
    const CString industry = CStringOf(m_cboIndustry->currentText());
    // Empty when no types could be loaded; the page then refuses without a message.
    if (industry.IsEmpty()) {
        return FALSE;
    }
    return Stored(m_sysBll.SaveSystemInfo(m_context.m_db, u"Industry", industry)) ? TRUE : FALSE;
}

// Sees the keys of the combo box and the category box before they do; returning true drops the
// key.
bool CWizardIndustryPage::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnterOrEscape(event)) {
        return true;
    }
    return CWizardPage::eventFilter(watched, event);
}

void CWizardIndustryPage::keyPressEvent(QKeyEvent* event) {
    if (IsEnterOrEscape(event)) {
        // Catches the same keys when the page itself receives them; an accepted key does not
        // travel on to the wizard.
        event->accept();
        return;
    }
    CWizardPage::keyPressEvent(event);
}

// ---- Step 3 ----

CWizardAccountPage::CWizardAccountPage(CPageContext& context, QWidget* wizard)
    : CWizardPage(context, wizard) {}

BOOL CWizardAccountPage::CheckAndSave() {
    try {
        m_sysBll.UpdateSysSetting(m_context.m_db, u"AccountMode", u"1");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CWizardAccountPage %s", e.errorMessage());
        // Failure arrives here as an exception, so -1 is passed just to show the usual message;
        // the result is FALSE.
        return Stored(-1) ? TRUE : FALSE;
    }
    return TRUE;
}

// ---- Step 4 ----

CWizardShopInfoPage::CWizardShopInfoPage(CPageContext& context, QWidget* wizard)
    : CWizardPage(context, wizard) {
    m_lblTop = MakeText("请填写您的基本店铺信息，您在打印单据的时候可以显示以下信息：");
    m_lblMail = MakeText("请填写您的邮箱，找回密码的邮件将发到此邮箱中：");
    const char* captions[] = {"店铺名称(必填)：", "联系方式：", "店铺地址：", "电子邮箱(必填)："};
    for (int i = 0; i < 4; ++i) {
        m_lblCaption[i] = MakeCaption(captions[i]);
    }
    m_editShopName = new CSkinEdit(this);
    m_editContact = new CSkinEdit(this);
    m_editAddress = new CSkinEdit(this);
    m_editEmail = new CSkinEdit(this);
    for (CSkinEdit* box : {m_editShopName, m_editContact, m_editAddress, m_editEmail}) {
        box->setFont(SkinFontNormal());
        box->installEventFilter(this);
    }
    m_balloon = new CPPToolTip(this);
    m_balloon->SetAutoHideTime(kHintMs);
    m_editShopName->setText(QStringOf(m_sysBll.GetSystemInfo(m_context.m_db, u"CompanyName")));
    m_editContact->setText(QStringOf(m_sysBll.GetSystemInfo(m_context.m_db, u"Contact")));
    m_editAddress->setText(QStringOf(m_sysBll.GetSystemInfo(m_context.m_db, u"StoreAddress")));
    m_editEmail->setText(QStringOf(m_sysBll.GetSystemInfo(m_context.m_db, u"SafeEmail")));
    // Needs all labels and edits to exist, so it comes last.
    PlaceControls();
}

void CWizardShopInfoPage::PlaceControls() {
    const int r = width();
    auto span = [](QWidget* widget, int left, int top, int right, int bottom) {
        // Right and bottom are given as exclusive edges, while a QRect made from two points
        // includes both, hence the - 1. The first caption, 0 to 120 by 40 to 65, becomes 120 wide
        // and 25 high.
        widget->setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    };
    span(m_lblTop, 20, 10, r - 20, 35);
    span(m_lblCaption[0], 0, 40, 120, 65);
    // The edits stretch with the page and keep 40 free at the right: a width of 500 makes them 340
    // wide.
    span(m_editShopName, 120, 40, r - 40, 65);
    span(m_lblCaption[1], 40, 75, 120, 100);
    span(m_editContact, 120, 75, r - 40, 100);
    span(m_lblCaption[2], 40, 110, 120, 135);
    span(m_editAddress, 120, 110, r - 40, 135);
    span(m_lblMail, 10, 150, r - 20, 175);
    span(m_lblCaption[3], 0, 180, 120, 205);
    span(m_editEmail, 120, 180, r - 40, 205);
}

void CWizardShopInfoPage::resizeEvent(QResizeEvent* event) {
    CWizardPage::resizeEvent(event);
    PlaceControls();
}

CString CWizardShopInfoPage::BoxText(const CSkinEdit* box) const {
    CString text = box->GetWindowText();
    // Works on a local copy, so the edit keeps what the user typed while the checks and the store
    // both use the processed text.
    CSysBLL::GetSafeString(text);
    return text;
}

void CWizardShopInfoPage::ShowHint(CSkinEdit* box, const CString& text) {
    // The hint points just inside the box's top left corner, in screen coordinates.
    m_balloon->ShowHint(text, box->mapToGlobal(QPoint(5, 5)), kHintMs);
    box->setFocus();
}

BOOL CWizardShopInfoPage::CheckAndSave() {
    m_balloon->HideHint();
    const CString name = BoxText(m_editShopName);
    if (name.IsEmpty()) {
        ShowHint(m_editShopName, u"请填写店铺名称");
        return FALSE;
    }
    // These three are stored before the e-mail is checked, so they stay stored when the e-mail is
    // refused and are written again on the next try. The first failure skips the rest.
    if (!Stored(m_sysBll.SaveSystemInfo(m_context.m_db, u"CompanyName", name)) ||
        !Stored(m_sysBll.SaveSystemInfo(m_context.m_db, u"Contact", BoxText(m_editContact))) ||
        !Stored(m_sysBll.SaveSystemInfo(m_context.m_db, u"StoreAddress", BoxText(m_editAddress)))) {
        return FALSE;
    }
    const CString email = BoxText(m_editEmail);
    if (email.IsEmpty()) {
        ShowHint(m_editEmail, u"请填写电子邮箱用于找回密码");
        return FALSE;
    }
    if (!CUtil::IsValidEmail(email)) {
        ShowHint(m_editEmail, u"电子邮箱的格式应为：**@**.** ！");
        return FALSE;
    }
    return Stored(m_sysBll.SaveSystemInfo(m_context.m_db, u"SafeEmail", email)) ? TRUE : FALSE;
}

bool CWizardShopInfoPage::RunWizardKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* wizard = qobject_cast<CSetupWizardDlg*>(m_pWizard);
    // The modifiers must be exactly Alt, so Alt+Shift+O is not taken. With a parent of another
    // type no key is handled here.
    if (wizard == nullptr || key->modifiers() != Qt::AltModifier) {
        return false;
    }
    if (key->key() == Qt::Key_O) {
        wizard->OnFinish();
        return true;
    }
    if (key->key() == Qt::Key_B) {
        wizard->OnPrev();
        return true;
    }
    return false;
}

bool CWizardShopInfoPage::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Escape are dropped, the Alt keys act on the wizard, and other keys reach the edit
    // as usual.
    if (IsEnterOrEscape(event) || RunWizardKey(event)) {
        return true;
    }
    return CWizardPage::eventFilter(watched, event);
}

// Handles the same keys when they arrive at the page rather than at one of the filtered edits.
void CWizardShopInfoPage::keyPressEvent(QKeyEvent* event) {
    if (IsEnterOrEscape(event) || RunWizardKey(event)) {
        event->accept();
        return;
    }
    CWizardPage::keyPressEvent(event);
}
