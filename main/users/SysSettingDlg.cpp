#include "SysSettingDlg.h"

#include "AutoStart.h"
#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "LayoutAnchor.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "Profile.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr const char16_t* kIniFile = u"\\AWMain.ini";
constexpr COLORREF kPageBack = 0xFAFAFA;
constexpr int kMaxShopText = 50;

struct Place {
    QWidget* widget;
    int x, y, width, height;
};

CString ComboText(const CSkinComboBox* box) {
    return CStringOf(box->currentText());
}

CString ProgramPath() {
    return CStringOf(QCoreApplication::applicationFilePath());
}

} // namespace

CSysSettingDlg::CSysSettingDlg(CPageContext& context, QObject* mainWindow, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context), m_pMainWnd(mainWindow) {
    setFont(SkinFontNormal());
    setAttribute(Qt::WA_OpaquePaintEvent);
    CreateControls();
    resize(445, 260);
    OnInitDialog();
}

CSysSettingDlg::~CSysSettingDlg() = default;

void CSysSettingDlg::CreateControls() {
    auto label = [this](const char* text, QList<QWidget*>& group) {
        auto* item = new CSkinLabel(QString::fromUtf8(text), this);
        group.push_back(item);
        return item;
    };
    auto radio = [this](const char* text, QList<QWidget*>& group) {
        auto* item = new CGrapRadioBox(this);
        item->setText(QString::fromUtf8(text));
        item->SetBkColor(kPageBack);
        group.push_back(item);
        return item;
    };
    auto check = [this](const char* text) {
        auto* item = new CGrapChexBox(this);
        item->setText(QString::fromUtf8(text));
        item->SetBkColor(kPageBack);
        m_systemGroup.push_back(item);
        return item;
    };
    auto edit = [this]() {
        auto* item = new CSkinEdit(this);
        item->setFont(SkinFontNormal());
        item->installEventFilter(this);
        m_shopGroup.push_back(item);
        return item;
    };
    QList<QWidget*>& shop = m_shopGroup;
    QList<QWidget*>& sys = m_systemGroup;
    std::vector<Place> places;
    places.push_back({label("店铺名称", shop), 10, 10, 60, 18});
    m_editShopName = edit();
    places.push_back({m_editShopName, 75, 8, 350, 22});
    places.push_back({label("经营方式", shop), 10, 45, 60, 18});
    m_radioWholesale = radio("批发", shop);
    m_radioRetail = radio("零售", shop);
    m_radioMixed = radio("批零兼营", shop);
    places.push_back({m_radioWholesale, 80, 48, 60, 20});
    places.push_back({m_radioRetail, 160, 48, 60, 20});
    places.push_back({m_radioMixed, 240, 48, 70, 20});
    places.push_back({label("行业范围", shop), 10, 80, 60, 20});
    m_lblIndustry = label("", shop);
    places.push_back({m_lblIndustry, 80, 80, 90, 20});
    m_btnChangeIndustry = new CSkinBitmapButton(QStringLiteral("更改行业"), this);
    m_btnChangeIndustry->setAutoDefault(false);
    shop.push_back(m_btnChangeIndustry);
    places.push_back({m_btnChangeIndustry, 170, 80, 75, 20});
    places.push_back({label("店铺地址", shop), 10, 115, 60, 22});
    m_editAddress = edit();
    places.push_back({m_editAddress, 75, 115, 350, 22});
    places.push_back({label("联系方式", shop), 10, 147, 60, 22});
    m_editContact = edit();
    places.push_back({m_editContact, 75, 147, 350, 22});
    places.push_back({label("电子邮箱", shop), 10, 179, 60, 22});
    m_editEmail = edit();
    places.push_back({m_editEmail, 75, 179, 350, 22});

    places.push_back({label("单据应用设置", sys), 10, 10, 90, 18});
    m_chkProdCode = check("使用货品代码");
    places.push_back({m_chkProdCode, 110, 13, 110, 15});
    places.push_back(
        {label("（建议货品代码使用货品的条码，以便使用条码扫描）", sys), 110, 30, 288, 18});
    places.push_back({label("小数位设置", sys), 10, 60, 90, 18});
    places.push_back({label("数量小数位", sys), 110, 60, 90, 18});
    m_cboCountDecimal = new CSkinComboBox(this);
    sys.push_back(m_cboCountDecimal);
    places.push_back({m_cboCountDecimal, 175, 60, 90, 18});
    places.push_back({label("单价小数位", sys), 110, 90, 90, 18});
    m_cboPriceDecimal = new CSkinComboBox(this);
    sys.push_back(m_cboPriceDecimal);
    places.push_back({m_cboPriceDecimal, 175, 90, 90, 18});
    places.push_back({label("关闭本软件时", sys), 10, 120, 100, 18});
    m_radioMinToTray = radio("最小化到托盘", sys);
    m_radioExitApp = radio("退出Lumaro", sys);
    places.push_back({m_radioMinToTray, 110, 122, 100, 18});
    places.push_back({m_radioExitApp, 220, 122, 135, 18});
    places.push_back({label("库存预警设置", sys), 10, 150, 100, 18});
    m_chkStockWarning = check("开启库存预警提示");
    places.push_back({m_chkStockWarning, 110, 153, 120, 15});
    places.push_back({label("销售单限价控制", sys), 10, 180, 100, 18});
    m_chkCheckPrice = check("销售价低于进货价提示");
    places.push_back({m_chkCheckPrice, 110, 183, 150, 15});
    places.push_back({label("开机启动设置", sys), 10, 210, 100, 18});
    m_chkAutoRun = check("开启自动运行");
    places.push_back({m_chkAutoRun, 110, 213, 100, 15});
    for (const Place& place : places) {
        LayoutAttachBySize(this, place.widget, place.x, place.y, place.width, place.height);
    }

    for (CSkinComboBox* box : {m_cboCountDecimal, m_cboPriceDecimal}) {
        box->setFont(SkinFontNormal());
        box->installEventFilter(this);
    }
    for (CGrapRadioBox* item : {m_radioWholesale, m_radioRetail, m_radioMixed}) {
        item->installEventFilter(this);
        connect(item, &QPushButton::clicked, this, [this, item] { OnOperModeClicked(item); });
    }
    for (CGrapRadioBox* item : {m_radioMinToTray, m_radioExitApp}) {
        item->installEventFilter(this);
        connect(item, &QPushButton::clicked, this, [this, item] { OnCloseModeClicked(item); });
    }
    for (CGrapChexBox* item : {m_chkProdCode, m_chkStockWarning, m_chkCheckPrice, m_chkAutoRun}) {
        item->installEventFilter(this);
        connect(item, &QPushButton::clicked, this, [this, item] { OnCheckClicked(item); });
    }
    m_btnChangeIndustry->installEventFilter(this);
    connect(m_btnChangeIndustry, &QPushButton::clicked, this, &CSysSettingDlg::OnChangeIndustry);
    connect(m_cboCountDecimal, &QComboBox::currentIndexChanged, this,
            &CSysSettingDlg::OnCountDecimalChanged);
    connect(m_cboPriceDecimal, &QComboBox::currentIndexChanged, this,
            &CSysSettingDlg::OnPriceDecimalChanged);
}

void CSysSettingDlg::OnInitDialog() {
    m_bLoading = true;
    const bool admin = m_context.m_bIsAdmin != 0;
    for (CSkinEdit* box : {m_editShopName, m_editEmail}) {
        box->SetMaxLength(kMaxShopText);
        box->setMaxLength(kMaxShopText);
    }
    m_editShopName->setEnabled(admin);
    m_editEmail->setEnabled(admin);
    m_btnChangeIndustry->setEnabled(admin);

    // The hint replaces a box's text, so it goes in first and a stored value over it; else
    // the stored values would show as hints and a save would empty them.
    m_editShopName->SetHintText(kPrintHint);
    m_editAddress->SetHintText(kPrintHint);
    m_editContact->SetHintText(kPrintHint);
    m_editEmail->SetHintText(kEmailHint);
    auto show = [](CSkinEdit* box, const CString& value) {
        if (!value.IsEmpty()) {
            box->SetNumberText(value);
        }
    };
    show(m_editEmail, m_sysBll.GetSafeEmail(m_context.m_db));
    m_strIndustry = m_sysBll.GetSystemInfo(m_context.m_db, u"Industry");
    m_lblIndustry->setText(QStringOf(m_strIndustry));
    show(m_editShopName, m_sysBll.GetSystemInfo(m_context.m_db, u"CompanyName"));
    show(m_editAddress, m_sysBll.GetSystemInfo(m_context.m_db, u"StoreAddress"));
    show(m_editContact, m_sysBll.GetSystemInfo(m_context.m_db, u"Contact"));
    m_strOperMode = m_sysBll.GetSystemInfo(m_context.m_db, u"OperMode");
    m_strLibraryFlag = m_sysBll.GetSystemInfo(m_context.m_db, u"Field1") == u"1" ? u"1" : u"0";
    ShowMode(ShopInfoMode);

    if (m_strOperMode.IsEmpty()) {
        m_strOperMode = u"批发";
    }
    for (CGrapRadioBox* item : {m_radioWholesale, m_radioRetail, m_radioMixed}) {
        item->SetCheckState(CStringOf(item->text()) == m_strOperMode ? 1 : 0);
    }

    for (int i = 0; i <= 6; ++i) {
        m_cboCountDecimal->addItem(QString::number(i));
    }
    for (int i = 2; i <= 6; ++i) {
        m_cboPriceDecimal->addItem(QString::number(i));
    }
    m_context.LoadSysSetting();
    m_chkProdCode->SetCheck(m_context.m_bProdCode ? 1 : 0);
    m_chkStockWarning->SetCheck(m_context.m_bStockWarning ? 1 : 0);
    m_chkCheckPrice->SetCheck(m_context.m_bCheckPrice ? 1 : 0);
    try {
        for (const char16_t* key : {u"IsStockWarning", u"IsCheckPrice"}) {
            if (!m_sysBll.HasSysSetting(m_context.m_db, key)) {
                (CString(key) == u"IsStockWarning" ? m_chkStockWarning : m_chkCheckPrice)
                    ->SetCheck(0);
                m_sysBll.UpdateSysSetting(m_context.m_db, key, u"0");
            }
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSysSettingDlg::OnInitDialog %s", e.errorMessage());
    }
    m_cboCountDecimal->setCurrentIndex(std::clamp(m_context.m_nCountDecimal, 0, 6));
    m_cboPriceDecimal->setCurrentIndex(std::clamp(m_context.m_nPriceDecimal - 2, 0, 4));
    m_nOldCountDecimal = SelectedCount();
    m_nOldPriceDecimal = SelectedPrice();

    const bool exitApp = GetPrivateProfileInt(u"SYSCONFIG", u"ExitValue", 0, kIniFile) == 1;
    m_radioExitApp->SetCheckState(exitApp ? 1 : 0);
    m_radioMinToTray->SetCheckState(exitApp ? 0 : 1);
    const BOOL autoRun = GetPrivateProfileInt(u"SYSCONFIG", u"AutoRun", 0, kIniFile) != 0;
    m_chkAutoRun->SetCheck(autoRun ? 1 : 0);
    ApplyAutoRun(autoRun);
    LayoutApply(this);
    m_bLoading = false;
}

void CSysSettingDlg::ShowMode(int mode) {
    const bool changed = mode != m_nMode;
    m_nMode = mode == SystemMode ? SystemMode : ShopInfoMode;
    for (QWidget* item : m_shopGroup) {
        item->setVisible(m_nMode == ShopInfoMode);
    }
    for (QWidget* item : m_systemGroup) {
        item->setVisible(m_nMode == SystemMode);
    }
    if (changed) {
        update();
    }
}

int CSysSettingDlg::SelectedCount() const {
    return std::max(0, m_cboCountDecimal->currentIndex());
}

int CSysSettingDlg::SelectedPrice() const {
    return std::max(0, m_cboPriceDecimal->currentIndex()) + 2;
}

BOOL CSysSettingDlg::IsProdCodeChecked() const {
    return m_chkProdCode->GetCheck() != 0;
}

bool CSysSettingDlg::RequireAdmin() {
    if (m_context.m_bIsAdmin != 0) {
        return true;
    }
    ShowMsgBox(u"提示", u"非管理员无法修改！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
    return false;
}

void CSysSettingDlg::OnOperModeClicked(CGrapRadioBox* radio) {
    if (!RequireAdmin()) {
        return;
    }
    m_strOperMode = CStringOf(radio->text());
    for (CGrapRadioBox* item : {m_radioWholesale, m_radioRetail, m_radioMixed}) {
        item->SetCheckState(item == radio ? 1 : 0);
    }
}

void CSysSettingDlg::OnCloseModeClicked(CGrapRadioBox* radio) {
    if (!RequireAdmin()) {
        return;
    }
    m_radioMinToTray->SetCheckState(radio == m_radioMinToTray ? 1 : 0);
    m_radioExitApp->SetCheckState(radio == m_radioExitApp ? 1 : 0);
}

void CSysSettingDlg::OnCheckClicked(CGrapChexBox* box) {
    if (!RequireAdmin()) {
        return;
    }
    box->SetCheck(box->GetCheck() != 0 ? 0 : 1);
    if (box == m_chkAutoRun) {
        ApplyAutoRun(box->GetCheck() != 0);
    }
}

void CSysSettingDlg::OnCountDecimalChanged() {
    if (m_bLoading || SelectedCount() >= m_nOldCountDecimal) {
        return;
    }
    if (ShowMsgBox(u"店铺信息", u"小数位变小，会影响以前的数据，确定变更吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_YESNO) == MSGBOX_RESULT_OK) {
        m_nOldCountDecimal = SelectedCount();
        return;
    }
    m_bLoading = true;
    m_cboCountDecimal->setCurrentIndex(std::clamp(m_context.m_nCountDecimal, 0, 6));
    m_bLoading = false;
    m_nOldCountDecimal = SelectedCount();
}

void CSysSettingDlg::OnPriceDecimalChanged() {
    if (m_bLoading || SelectedPrice() >= m_nOldPriceDecimal) {
        return;
    }
    if (ShowMsgBox(u"店铺信息", u"小数位数变少会影响以前数据，确定变更吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_YESNO) == MSGBOX_RESULT_OK) {
        m_nOldPriceDecimal = SelectedPrice();
        return;
    }
    m_bLoading = true;
    m_cboPriceDecimal->setCurrentIndex(std::clamp(m_context.m_nPriceDecimal - 2, 0, 4));
    m_bLoading = false;
    m_nOldPriceDecimal = SelectedPrice();
}

CString CSysSettingDlg::CleanBoxText(const CSkinEdit* box, const char16_t* hint) const {
    CString text = box->GetWindowText();
    CSysBLL::GetSafeString(text);
    // A box still showing its grey hint holds nothing.
    if (text == hint) {
        text.Empty();
    }
    return text;
}

bool CSysSettingDlg::StoreSettings(CString& error) {
    CString industry = CStringOf(m_lblIndustry->text());
    CSysBLL::GetSafeString(industry);
    const CString shopName = CleanBoxText(m_editShopName, kPrintHint);
    const CString address = CleanBoxText(m_editAddress, kPrintHint);
    const CString contact = CleanBoxText(m_editContact, kPrintHint);
    const CString email = CleanBoxText(m_editEmail, kEmailHint);
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        CppSQLite3DB& db = m_context.m_db;
        m_sysBll.UpdateSysSetting(db, u"CountDecimalDot", ComboText(m_cboCountDecimal));
        m_sysBll.UpdateSysSetting(db, u"PriceDecimalDot", ComboText(m_cboPriceDecimal));
        m_sysBll.UpdateSysSetting(db, u"IsProdCode", m_chkProdCode->GetCheck() ? u"1" : u"0");
        m_sysBll.UpdateSysSetting(db, u"IsStockWarning",
                                  m_chkStockWarning->GetCheck() ? u"1" : u"0");
        m_sysBll.UpdateSysSetting(db, u"IsCheckPrice", m_chkCheckPrice->GetCheck() ? u"1" : u"0");
        if (m_sysBll.SaveIndustryInfo(db, industry, u"", m_strOperMode, shopName, m_strLibraryFlag,
                                      address, contact) < 0 ||
            m_sysBll.SaveSystemInfo(db, u"SafeEmail", email) < 0) {
            error = u"the shop information was refused";
            return false; // the guard rolls back
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        return false;
    }
    m_context.m_strShopName = shopName;
    return true;
}

bool CSysSettingDlg::SaveSettings() {
    CString error;
    if (!StoreSettings(error)) {
        WriteLogFormat(u"CSysSettingDlg::SaveSettings %s", error);
        ShowMsgBox(u"公司信息", u"保存行业信息失败!", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        return false;
    }
    // The exit choice follows the stored settings, never a rolled-back save.
    WritePrivateProfileString(u"SYSCONFIG", u"ExitValue",
                              m_radioExitApp->GetCheck() != 0 ? u"1" : u"0", kIniFile);
    m_context.LoadSysSetting();
    return true;
}

void CSysSettingDlg::ApplyAutoRun(BOOL on) {
    WriteAutoStartEntry(on != 0, ProgramPath());
    WritePrivateProfileString(u"SYSCONFIG", u"AutoRun", on ? u"1" : u"0", kIniFile);
}

void CSysSettingDlg::OnChangeIndustry() {
    if (ShowMsgBox(u"Lumaro", u"您确定是否更改行业？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL) != MSGBOX_RESULT_OK) {
        return;
    }
    m_sysBll.AddOperateInfo(m_context.m_dbWeb, u"320");
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = false;
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        if (m_sysBll.DeleteIndustryType(m_context.m_db) >= 1) {
            transaction.commit();
            done = true;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSysSettingDlg::OnChangeIndustry %s", e.errorMessage());
    }
    QGuiApplication::restoreOverrideCursor();
    if (!done) {
        ShowMsgBox(u"Lumaro", u"更改行业失败,请重试!", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
        return;
    }
    PostMessage(m_pMainWnd, WM_RESTART_REQUEST, 0, 0);
    hide();
    if (m_onRestart) {
        m_onRestart();
    }
}

void CSysSettingDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(0xFA, 0xFA, 0xFA));
}

void CSysSettingDlg::contextMenuEvent(QContextMenuEvent* event) {
    event->accept(); // no context menu on the page
}

bool CSysSettingDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_nMode == ShopInfoMode) {
                for (CGrapRadioBox* item : {m_radioWholesale, m_radioRetail, m_radioMixed}) {
                    if (watched == item) {
                        item->click();
                    }
                }
            }
            // Enter never hides the page or saves: only the centre's buttons do.
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        return true;
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CSysSettingDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CMessageWindow<QWidget>::keyPressEvent(event);
}
