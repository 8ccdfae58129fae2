/*
 * Asks whether closing should hide the program or exit it, and turns the answer into a number for
 * the caller. DoModal loads the saved settings into the controls through OnInitDialog, runs the
 * dialog and returns m_nExitChoice, which OnOK and OnCancel set before they close it. OnOK alone
 * writes the settings back, so a cancelled question leaves them as they were. The content picture
 * is painted on request, when a skin message arrives in OnMessage.
 */
#include "ExitConfirmDlg.h"

#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "Profile.h"
#include "QtText.h"
#include "ShellModal.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "WndSkin.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr const char16_t* kIniFile = u"\\AWMain.ini";

} // namespace

CExitConfirmDlg::CExitConfirmDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblQuestion = new CSkinLabel(QStringLiteral("您点击了关闭按钮，你是想要："), this);
    m_radioTray = new CGrapRadioBox(this);
    m_radioTray->setText(QStringLiteral("最小化到托盘，不退出Lumaro"));
    m_radioExit = new CGrapRadioBox(this);
    m_radioExit->setText(QStringLiteral("退出Lumaro"));
    m_chkNoReminder = new CSkinBtn(this);
    m_chkNoReminder->setText(QStringLiteral("不再提醒"));
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确定"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消"), this);
    for (QPushButton* button : std::initializer_list<QPushButton*>{
             m_radioTray, m_radioExit, m_chkNoReminder, m_btnOK, m_btnCancel}) {
        // With no default button QDialog does not answer Return by a click of its own;
        // keyPressEvent handles that key.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_radioTray, &QPushButton::clicked, this, &CExitConfirmDlg::OnTrayOption);
    connect(m_radioExit, &QPushButton::clicked, this, &CExitConfirmDlg::OnExitOption);
    connect(m_chkNoReminder, &QPushButton::clicked, this,
            [this]() { m_chkNoReminder->ToggleCheck(); });
    connect(m_btnOK, &QPushButton::clicked, this, &CExitConfirmDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CExitConfirmDlg::OnCancel);
}

CExitConfirmDlg::~CExitConfirmDlg() = default;

void CExitConfirmDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Lumaro提示"));
    m_pInfo = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\info.bmp");
    m_chkNoReminder->SetCheckBitmaps(u"\\Skin2\\checkbox2b.bmp", u"\\Skin2\\checkbox2b.bmp",
                                     u"\\Skin2\\checkbox1a.bmp", u"\\Skin2\\checkbox1a.bmp", 0);
    // A missing ExitMode reads as 1 and ticks the box; a missing ExitValue reads as 0 and selects
    // the tray.
    const bool noReminder = GetPrivateProfileInt(u"SYSCONFIG", u"ExitMode", 1, kIniFile) == 1;
    m_chkNoReminder->SetCheck(noReminder ? 1 : 0);
    const bool exit = GetPrivateProfileInt(u"SYSCONFIG", u"ExitValue", 0, kIniFile) == 1;
    m_radioExit->SetCheck(exit ? 1 : 0);
    m_radioTray->SetCheck(exit ? 0 : 1);
    for (CGrapChexBox* box : {m_radioTray, m_radioExit}) {
        box->SetBkColor(CGrapChexBox::NoBackground);
    }
    // The settings are read again on each DoModal, but the skin is attached to the window only
    // once.
    if (!m_bInitialised) {
        m_bInitialised = true;
        AttachWindowSkin(this, TRUE, FALSE);
    }
    m_lblQuestion->setGeometry(80, 44, 240, 20);
    m_radioTray->setGeometry(90, 76, 220, 20);
    m_radioExit->setGeometry(90, 104, 220, 20);
    const int right = width();
    m_chkNoReminder->setGeometry(20, 182, 70, 15);
    // Both buttons are measured from the right edge: at 330 wide Cancel starts at 240 and OK at
    // 150, each 80 wide, leaving gaps of 10 between them and at the edge.
    m_btnCancel->setGeometry(right - 90, 177, 80, 25);
    m_btnOK->setGeometry(right - 180, 177, 80, 25);
}

int CExitConfirmDlg::DoModal() {
    OnInitDialog();
    // The modal result is ignored, since accept and reject cannot tell the three answers apart.
    RunShellModal(*this);
    return m_nExitChoice;
}

// The two option handlers set both buttons, so exactly one is on after a click, whichever was on
// before.
void CExitConfirmDlg::OnTrayOption() {
    m_radioTray->SetCheck(1);
    m_radioExit->SetCheck(0);
}

void CExitConfirmDlg::OnExitOption() {
    m_radioExit->SetCheck(1);
    m_radioTray->SetCheck(0);
}

void CExitConfirmDlg::OnOK() {
    WritePrivateProfileString(u"SYSCONFIG", u"ExitMode",
                              m_chkNoReminder->GetCheck() == 1 ? u"1" : u"0", kIniFile);
    // Only the exit button is read; anything else counts as the tray, the choice that keeps the
    // program running.
    if (m_radioExit->GetCheck() == 1) {
        WritePrivateProfileString(u"SYSCONFIG", u"ExitValue", u"1", kIniFile);
        m_nExitChoice = 2;
    } else {
        WritePrivateProfileString(u"SYSCONFIG", u"ExitValue", u"0", kIniFile);
        m_nExitChoice = 1;
    }
    accept();
}

void CExitConfirmDlg::OnCancel() {
    m_nExitChoice = 0;
    reject();
}

void CExitConfirmDlg::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer Escape with reject() directly, without passing through OnCancel, which
    // sets the choice to 0.
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

LRESULT CExitConfirmDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The message carries addresses, a QPainter in wParam and a QRect in lParam, so both must be
    // set before the casts. They are used only during this call; 1 reports the content as painted,
    // 0 leaves the message unhandled.
    if (message != WM_SKIN_PAINTCONTENT || wParam == 0 || lParam == 0) {
        return 0;
    }
    PaintContent(*reinterpret_cast<QPainter*>(wParam), *reinterpret_cast<const QRect*>(lParam));
    return 1;
}

void CExitConfirmDlg::PaintContent(QPainter& dc, const QRect& client) {
    // Without the picture the question still works; the space to the left of the options just
    // stays empty.
    if (m_pInfo == nullptr || m_pInfo->isNull()) {
        return;
    }
    // Centred vertically, then raised by 10: a picture 48 high in a client area 180 high starts at
    // 90 - 24 - 10 = 56.
    const int y = client.height() / 2 - m_pInfo->height() / 2 - 10;
    CSkinPaint::DrawBitmapAlpha(dc, *m_pInfo, QRect(QPoint(20, y), m_pInfo->size()), 0xFF00FF, 255);
}
