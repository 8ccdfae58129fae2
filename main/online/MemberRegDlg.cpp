// The member dialog's controls, its two views, its layout and its keys.

#include "MemberRegDlg.h"

#include "GrapRadioBox.h"
#include "LayoutAnchor.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "WndSkin.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr int kAccountLimit = 20;
constexpr int kEmailLimit = 50;
constexpr COLORREF kRadioBack = 0xFAFAFA;
constexpr COLORREF kMarkColour = 0x0000FF;
constexpr int kTipMs = 3000;

// Rows of the registration view: top of the first, distance between rows.
constexpr int kRowTop = 148;
constexpr int kRowPitch = 30;
constexpr int kRowHeight = 22;

CSkinLabel* NewLabel(const char16_t* text, QWidget* parent) {
    return new CSkinLabel(QStringOf(CString(text)), parent);
}

} // namespace

CMemberRegDlg::CMemberRegDlg(CPageContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    CreateControls();
}

CMemberRegDlg::~CMemberRegDlg() = default;

void CMemberRegDlg::CreateControls() {
    m_btnHeader = new CSkinBtn(this);
    m_btnQuestion = new CSkinBtn(this);
    m_btnQuestion->setText(
        QStringLiteral("享受在线服务需Ardnet账号，您是否已经是Ardnet注册会员？"));
    m_radioOld = new CGrapRadioBox(this);
    m_radioOld->setText(QStringLiteral("是，我已经是Ardnet注册会员"));
    m_radioNew = new CGrapRadioBox(this);
    m_radioNew->setText(QStringLiteral("否，我是一个新会员"));
    m_lblAccount = NewLabel(u"账    号", this);
    m_lblPassword = NewLabel(u"密    码", this);
    m_lblConfirm = NewLabel(u"确认密码", this);
    m_lblEmail = NewLabel(u"电子邮箱", this);
    for (CSkinLabel*& mark : m_lblMarks) {
        mark = NewLabel(u"*", this);
    }
    m_editAccount = new CSkinEdit(this);
    m_editPassword = new CSkinEdit(this);
    m_editConfirm = new CSkinEdit(this);
    m_editEmail = new CSkinEdit(this);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editConfirm->setEchoMode(QLineEdit::Password);
    m_lblAccountHint = NewLabel(u"(由4-20个英文字母,数字组成)", this);
    m_lblPasswordHint = NewLabel(u"(由6-20个字符,数字组成)", this);
    m_lblConfirmHint = NewLabel(u"(再次输入确认密码)", this);
    m_lblEmailHint = NewLabel(u"(用于忘记密码时找回密码)", this);
    m_lblLoginAccount = NewLabel(u"账    号", this);
    m_lblLoginPassword = NewLabel(u"密    码", this);
    m_editLoginAccount = new CSkinEdit(this);
    m_editLoginPassword = new CSkinEdit(this);
    m_editLoginPassword->setEchoMode(QLineEdit::Password);
    m_btnSubmit = new CSkinBitmapButton(QStringLiteral("注 册"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取 消"), this);
    m_balloon = new CPPToolTip(this);

    for (CSkinBtn* line : {m_btnHeader, m_btnQuestion}) {
        line->setFocusPolicy(Qt::NoFocus);
    }
    for (CSkinBitmapButton* button : {m_btnSubmit, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    for (CSkinEdit* box : {m_editAccount, m_editPassword, m_editConfirm, m_editEmail,
                           m_editLoginAccount, m_editLoginPassword}) {
        box->installEventFilter(this);
    }
    connect(m_btnSubmit, &QPushButton::clicked, this, &CMemberRegDlg::OnSubmit);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_radioNew, &QPushButton::clicked, this, &CMemberRegDlg::OnNewMember);
    connect(m_radioOld, &QPushButton::clicked, this, &CMemberRegDlg::OnOldMember);
    connect(m_editAccount, &QLineEdit::textChanged, this, &CMemberRegDlg::OnChangeAccount);
    connect(m_editPassword, &QLineEdit::textChanged, this, &CMemberRegDlg::OnChangePassword);
    connect(m_editConfirm, &QLineEdit::textChanged, this, &CMemberRegDlg::OnChangeConfirm);
    connect(m_editEmail, &QLineEdit::textChanged, this, &CMemberRegDlg::OnChangeEmail);
}

void CMemberRegDlg::OnInitDialog() {
    if (m_bInitialised) {
        return;
    }
    m_bInitialised = true;
    for (CSkinEdit* box : {m_editAccount, m_editPassword, m_editConfirm, m_editEmail,
                           m_editLoginAccount, m_editLoginPassword}) {
        box->setFont(SkinFontNormal());
        box->setMaxLength(kAccountLimit);
    }
    m_editEmail->setMaxLength(kEmailLimit);

    setWindowTitle(QStringLiteral("会员注册与登录"));
    m_btnHeader->setText(QStringLiteral("  注 册"));
    m_radioOld->SetBkColor(kRadioBack);
    m_radioNew->SetBkColor(kRadioBack);
    for (CSkinLabel* mark : m_lblMarks) {
        mark->SetTextColor(kMarkColour);
    }
    ShowView(m_nShowMode == 1);

    const CString header = CSkinPaint::GetAppPath() + u"\\Skin2\\loginHead.bmp";
    m_btnHeader->SetBitmaps(header, header, header, header);
    for (CSkinBtn* line : {m_btnHeader, m_btnQuestion}) {
        line->SetFontHeight(16);
        line->SetBtnCursor(nullptr);
        line->SetTextColors(0, 0);
        line->SetTextLeftAlign(TRUE);
    }
    CreateTooltip();
    AttachWindowSkin(this, TRUE, FALSE);

    LayoutAttachBySize(this, m_btnHeader, 20, 38, 320, 36);
    LayoutAttachBySize(this, m_btnQuestion, 20, 80, 440, 22);
    LayoutAttachBySize(this, m_radioOld, 40, 110, 210, 22);
    LayoutAttachBySize(this, m_radioNew, 260, 110, 170, 22);
    CSkinLabel* labels[] = {m_lblAccount, m_lblPassword, m_lblConfirm, m_lblEmail};
    CSkinEdit* boxes[] = {m_editAccount, m_editPassword, m_editConfirm, m_editEmail};
    CSkinLabel* hints[] = {m_lblAccountHint, m_lblPasswordHint, m_lblConfirmHint, m_lblEmailHint};
    for (int row = 0; row < 4; ++row) {
        const int top = kRowTop + row * kRowPitch;
        LayoutAttachBySize(this, m_lblMarks[row], 22, top + 3, 10, 16);
        LayoutAttachBySize(this, labels[row], 34, top + 3, 60, 16);
        LayoutAttachBySize(this, boxes[row], 96, top, 150, kRowHeight);
        LayoutAttachBySize(this, hints[row], 254, top + 3, 216, 16);
    }
    LayoutAttachBySize(this, m_lblLoginAccount, 90, kRowTop + 15, 60, 16);
    LayoutAttachBySize(this, m_editLoginAccount, 152, kRowTop + 12, 180, kRowHeight);
    LayoutAttachBySize(this, m_lblLoginPassword, 90, kRowTop + 55, 60, 16);
    LayoutAttachBySize(this, m_editLoginPassword, 152, kRowTop + 52, 180, kRowHeight);
    LayoutButtons();
    LayoutApply(this);
    (m_nShowMode == 1 ? m_editAccount : m_editLoginAccount)->setFocus();
}

void CMemberRegDlg::CreateTooltip() {
    // Complaints stay until the next one or the tip's own time.
    m_balloon->SetAutoHideTime(kTipMs);
}

void CMemberRegDlg::LayoutButtons() {
    LayoutAttach(this, m_btnCancel, -100, -35, -20, -10);
    LayoutAttach(this, m_btnSubmit, -195, -35, -115, -10);
}

int CMemberRegDlg::DoModal() {
    OnInitDialog();
    exec();
    return QDialog::Rejected;
}

void CMemberRegDlg::OnNewMember() {
    ShowView(true);
    m_editAccount->setFocus();
}

void CMemberRegDlg::OnOldMember() {
    ShowView(false);
    m_editLoginAccount->setFocus();
}

void CMemberRegDlg::ShowView(bool registration) {
    m_radioNew->SetCheck(registration ? 1 : 0);
    m_radioOld->SetCheck(registration ? 0 : 1);
    QWidget* registrationOnly[] = {
        m_lblMarks[0],    m_lblMarks[1],     m_lblMarks[2],    m_lblMarks[3],
        m_lblAccount,     m_lblPassword,     m_lblConfirm,     m_lblEmail,
        m_lblAccountHint, m_lblPasswordHint, m_lblConfirmHint, m_lblEmailHint,
        m_editAccount,    m_editPassword,    m_editConfirm,    m_editEmail};
    for (QWidget* widget : registrationOnly) {
        widget->setVisible(registration);
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(m_lblLoginAccount), static_cast<QWidget*>(m_lblLoginPassword),
          static_cast<QWidget*>(m_editLoginAccount), static_cast<QWidget*>(m_editLoginPassword)}) {
        widget->setVisible(!registration);
    }
    m_btnSubmit->setText(registration ? QStringLiteral("注 册") : QStringLiteral("登 录"));
    m_btnHeader->setText(registration ? QStringLiteral("  注 册") : QStringLiteral("  登 录"));
    m_btnHeader->update();
}

void CMemberRegDlg::SetHint(CSkinLabel* hint, const CString& text, COLORREF colour) {
    hint->setText(QStringOf(text));
    hint->SetTextColor(colour);
    hint->RedrawInParent();
}

void CMemberRegDlg::ShowTip(QWidget* box, const CString& text) {
    m_balloon->ShowHelpTooltip(text, box->mapToGlobal(QPoint(5, 5)));
}

void CMemberRegDlg::FocusAndSelect(CSkinEdit* box) {
    box->setFocus();
    box->selectAll();
}

bool CMemberRegDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box, a pop-up) is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_editAccount) {
                OnKillFocusAccount();
            } else if (watched == m_editPassword) {
                OnKillFocusPassword();
            } else if (watched == m_editConfirm) {
                OnKillFocusConfirm();
            } else if (watched == m_editEmail) {
                OnKillFocusEmail();
            }
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnEnterKey(watched);
            return true; // consumed: no default button, no closing
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CMemberRegDlg::OnEnterKey(QObject* target) {
    if (target == m_editLoginPassword || (target == m_btnSubmit && m_radioOld->GetCheck() == 1)) {
        OnSubmit();
        return true;
    }
    if (target != m_btnSubmit && target != m_editEmail && target != m_editPassword &&
        target != m_editAccount) {
        return false; // the confirmation and the login account: nothing
    }
    if (m_bAccountOK == 0) {
        OnKillFocusAccount();
    }
    if (m_bPasswordOK == 0) {
        OnKillFocusPassword();
    }
    if (m_bEmailOK == 0) {
        OnKillFocusEmail();
    }
    if (m_bEmailOK != 0 && m_bAccountOK != 0) {
        m_bEnterSubmit = 1;
        OnSubmit();
        m_bEnterSubmit = 0;
    }
    return true;
}

void CMemberRegDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
