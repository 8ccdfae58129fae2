#include "LockScreenDlg.h"

#include "AWMainDlg.h"
#include "PPToolTip.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

const char16_t* const kProductTitle = u"Lumaro";

} // namespace

CLockScreenDlg::CLockScreenDlg(CAWMainDlg& mainDlg, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_mainDlg(mainDlg),
      m_pBkImage(CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\lock_bk.bmp")),
      m_toolTip(new CPPToolTip(this)), m_btnIcon(new CSkinBtn(this)),
      m_btnTitle(new CSkinBtn(this)), m_btnHint(new CSkinBtn(this)),
      m_btnUnlock(new CSkinBitmapButton(QStringLiteral("解锁"), this)),
      m_editPassword(new CSkinEdit(this)),
      m_btnOK(new CSkinBitmapButton(QStringLiteral("确   定"), this)),
      m_btnCancel(new CSkinBitmapButton(QStringLiteral("取   消"), this)),
      m_btnForgot(new CSkinBtn(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editPassword->setFont(SkinFontNormal());
    for (QWidget* control : std::initializer_list<QWidget*>{m_btnUnlock, m_editPassword, m_btnOK}) {
        control->installEventFilter(this);
    }
    connect(m_btnOK, &QPushButton::clicked, this, &CLockScreenDlg::TryUnlock);
    connect(m_btnCancel, &QPushButton::clicked, this, &CLockScreenDlg::ShowLocked);
    connect(m_btnUnlock, &QPushButton::clicked, this, &CLockScreenDlg::ShowPasswordEntry);
    connect(m_btnForgot, &QPushButton::clicked, this, &CLockScreenDlg::OnForgotPassword);
    OnInitDialog();
}

CLockScreenDlg::~CLockScreenDlg() = default;

BOOL CLockScreenDlg::OnInitDialog() {
    const CString logo = u"\\Skin2\\logo_64.bmp";
    m_btnIcon->SetBitmaps(logo, logo, logo, logo);
    for (CSkinBtn* label : {m_btnIcon, m_btnTitle, m_btnHint}) {
        label->SetBtnCursor(nullptr);
    }
    for (CSkinBtn* label : {m_btnTitle, m_btnHint}) {
        label->SetTextLeftAlign(TRUE);
        label->SetTextColors(0x000000, 0x000000);
        label->setFocusPolicy(Qt::NoFocus);
    }
    m_btnTitle->SetFontStyle(700, FALSE);
    m_btnHint->setText(QStringLiteral("您可以按 Alt+Del 解锁"));
    m_editPassword->SetMaxLength(20);
    m_btnForgot->SetIconBitmaps(u"\\Skin2\\main\\help_normal.bmp", u"\\Skin2\\main\\help_on.bmp", 0,
                                2);
    m_btnForgot->SetTextAlignRight(TRUE);
    m_btnForgot->setText(QStringLiteral("忘记解锁密码"));
    return TRUE;
}

void CLockScreenDlg::SetTitle(const CString& text) {
    m_btnTitle->setText(QString::fromStdU16String(text.str()));
    m_btnTitle->update();
}

void CLockScreenDlg::ShowLocked() {
    m_btnUnlock->show();
    m_btnHint->show();
    m_editPassword->hide();
    m_btnOK->hide();
    m_btnCancel->hide();
    CString title;
    title.Format(u"%s已经被锁定", kProductTitle);
    SetTitle(title);
    m_editPassword->clear();
    m_btnUnlock->setFocus();
    m_toolTip->HideHint();
}

void CLockScreenDlg::ShowPasswordEntry() {
    m_btnUnlock->hide();
    m_btnHint->hide();
    m_editPassword->show();
    m_btnOK->show();
    m_btnCancel->show();
    CString title;
    title.Format(u"当前用户:%s ,请输入解锁密码", m_mainDlg.m_strUserName);
    SetTitle(title);
    m_editPassword->setFocus();
    m_editPassword->selectAll();
}

void CLockScreenDlg::ShowLockedTip() {
    const QRect box = m_editPassword->geometry();
    const QPoint point = mapToGlobal(QPoint(box.center().x(), box.top() + 5));
    m_toolTip->ShowHint(CString(kProductTitle) + u"正在使用！并且已被锁定。", point, kAutoHideMs);
    m_btnUnlock->setFocus();
}

void CLockScreenDlg::TryUnlock() {
    if (!isVisible()) {
        return;
    }
    const CString password = m_editPassword->GetWindowText();
    if (m_mainDlg.m_sysBll.ValidateLogin2(m_mainDlg.m_db, m_mainDlg.m_strUserName, password)) {
        m_editPassword->clear();
        m_mainDlg.OnUnlocked();
        return;
    }
    const QRect box = m_editPassword->geometry();
    m_toolTip->ShowHint(u"密码错误！请输入当前用户的密码.",
                        mapToGlobal(box.topLeft() + QPoint(5, 2)), kAutoHideMs);
    m_editPassword->setFocus();
    m_editPassword->selectAll();
}

void CLockScreenDlg::OnForgotPassword() {
    m_mainDlg.AddOperateLog(u"303");
    if (m_onFindPassword) {
        m_onFindPassword();
    }
}

void CLockScreenDlg::LayoutControls() {
    const int cx = width() / 2;
    const int cy = height() / 2;
    const int bottom = height();
    auto place = [](QWidget* control, int left, int top, int right, int lower) {
        control->setGeometry(left, top, right - left, lower - top);
    };
    // The lock icon keeps its picture square rather than filling its full slot height.
    place(m_btnIcon, cx - 120, cy - 80, cx - 56, cy - 16);
    place(m_btnTitle, cx - 36, cy - 70, cx + 244, cy - 50);
    place(m_btnHint, cx - 36, cy - 45, cx + 244, cy - 25);
    place(m_btnUnlock, cx - 6, cy - 15, cx + 74, cy + 9);
    place(m_editPassword, cx - 44, cy - 43, cx + 124, cy - 23);
    place(m_btnOK, cx - 44, cy - 13, cx + 36, cy + 11);
    place(m_btnCancel, cx + 46, cy - 13, cx + 126, cy + 11);
    place(m_btnForgot, 20, bottom - 35, 120, bottom - 15);
}

void CLockScreenDlg::paintEvent(QPaintEvent*) {
    LayoutControls();
    QImage memory(size(), QImage::Format_RGB32);
    memory.fill(Qt::white);
    if (m_pBkImage != nullptr && m_pBkImage->GetWidth() > 0) {
        QPainter dc(&memory);
        // The picture's key-coloured corners let the white beneath show.
        m_pBkImage->DrawNineGrid(&dc, 0, 0, width(), height(), 10, 150, 10, 10);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

bool CLockScreenDlg::HandleKey(QObject* target, int key) {
    if (key == Qt::Key_Escape) {
        ShowLocked();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    if (target == m_editPassword || target == m_btnOK) {
        TryUnlock();
    } else if (target == m_btnUnlock) {
        ShowPasswordEntry();
    }
    return true;
}

bool CLockScreenDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        HandleKey(watched, static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CLockScreenDlg::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(this, event->key())) {
        event->accept();
        return;
    }
    CMessageWindow<QWidget>::keyPressEvent(event);
}
