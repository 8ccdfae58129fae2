#include "ChangePasswordDlg.h"

#include "LayoutAnchor.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "UserSecrets.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kHintMs = 3000;

// Spaces around a password are not part of it.
CString TrimmedText(const CSkinEdit* box) {
    CString text = CStringOf(box->text());
    text.Trim();
    return text;
}

} // namespace

CChangePasswordDlg::CChangePasswordDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context) {
    setFont(SkinFontNormal());
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_lblUser = new CSkinLabel(QStringLiteral("用户名"), this);
    m_editUser = new CSkinEdit(this);
    m_editUser->setReadOnly(true);
    m_lblOld = new CSkinLabel(QStringLiteral("请输入旧密码"), this);
    m_editOld = new CSkinEdit(this);
    m_lblNew = new CSkinLabel(QStringLiteral("请输入新密码"), this);
    m_lblRule = new CSkinLabel(QStringLiteral("(1-20个字符)"), this);
    m_editNew = new CSkinEdit(this);
    m_lblConfirm = new CSkinLabel(QStringLiteral("请再输入一遍"), this);
    m_editConfirm = new CSkinEdit(this);
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确 定"), this);
    m_btnOK->hide();
    m_balloon = new CPPToolTip(this);
    for (CSkinEdit* box : {m_editOld, m_editNew, m_editConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->SetMaxLength(MaxPasswordLength);
        box->setMaxLength(MaxPasswordLength);
        box->installEventFilter(this);
    }
    m_editUser->installEventFilter(this);
    m_btnOK->setAutoDefault(false);
    m_btnOK->installEventFilter(this);
    connect(m_btnOK, &QPushButton::clicked, this, &CChangePasswordDlg::ChangePassword);

    LayoutAttachBySize(this, m_lblUser, 15, 10, 130, 18);
    LayoutAttachBySize(this, m_editUser, 15, 35, 180, 20);
    LayoutAttachBySize(this, m_lblOld, 15, 60, 90, 18);
    LayoutAttachBySize(this, m_editOld, 15, 80, 180, 20);
    LayoutAttachBySize(this, m_lblNew, 15, 105, 130, 18);
    LayoutAttachBySize(this, m_lblRule, 90, 105, 130, 18);
    LayoutAttachBySize(this, m_editNew, 15, 125, 180, 20);
    LayoutAttachBySize(this, m_lblConfirm, 15, 150, 130, 18);
    LayoutAttachBySize(this, m_editConfirm, 15, 170, 180, 20);
    LayoutAttachBySize(this, m_btnOK, 115, 200, 80, 24);
    OnInitDialog();
}

CChangePasswordDlg::~CChangePasswordDlg() {
    UserSecrets::WipeText(m_strNewPassword);
}

void CChangePasswordDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("修改用户密码"));
    m_strUserName = m_context.m_strUserName;
    m_editUser->setFont(SkinFontNormal());
    m_editUser->setText(QStringOf(m_strUserName));
    m_lblRule->SetTextColor(0x800000);
    m_balloon->SetAutoHideTime(kHintMs);
    LayoutApply(this);
    m_editOld->setFocus();
}

void CChangePasswordDlg::ShowHint(CSkinEdit* box, const CString& text) {
    m_balloon->ShowHint(text, box->mapToGlobal(QPoint(5, 5)), kHintMs);
    box->setFocus();
}

bool CChangePasswordDlg::ChangePassword() {
    m_balloon->HideHint();
    bool changed = false;
    CString newPassword = TrimmedText(m_editNew);
    CString confirmation = TrimmedText(m_editConfirm);
    // Empty as it would be stored: the store cleans what it saves.
    CString stored = newPassword;
    CSysBLL::GetSafeString(stored);
    const bool emptyNew = stored.IsEmpty();
    UserSecrets::WipeText(stored);
    if (emptyNew) {
        ShowHint(m_editNew, u"新密码不能为空！");
    } else if (confirmation.IsEmpty() || confirmation != newPassword) {
        ShowHint(m_editConfirm, u"新密码和确认新密码不一样,请重新输入！");
    } else {
        // The old password is verified by the store against its salted hash, cleaned as
        // the store cleans a password it saves; a disabled user is refused there too.
        CString oldPassword = CStringOf(m_editOld->text());
        const bool proven = m_sysBll.ValidateLogin2(m_context.m_db, m_strUserName, oldPassword);
        UserSecrets::WipeText(oldPassword);
        if (!proven) {
            ShowHint(m_editOld, u"请输入正确的旧密码！");
            m_editOld->deselect();
        } else if (m_sysBll.ChangePassword(m_context.m_db, m_strUserName, newPassword)) {
            ShowMsgBox(u"提示信息", u"恭喜您！密码修改成功！", MSGBOX_ICON_SUCCESS,
                       MSGBOX_BUTTONS_OK);
            UserSecrets::WipeText(m_strNewPassword);
            m_strNewPassword = newPassword;
            changed = true;
        } else {
            ShowMsgBox(u"提示信息", u"密码修改失败！", 64, MSGBOX_BUTTONS_OK);
        }
    }
    UserSecrets::WipeText(newPassword);
    UserSecrets::WipeText(confirmation);
    return changed;
}

bool CChangePasswordDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_btnOK) {
                ChangePassword();
            }
            return true;
        }
        if (key == Qt::Key_Escape) {
            return true;
        }
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CChangePasswordDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CMessageWindow<QWidget>::keyPressEvent(event);
}

void CChangePasswordDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(0xFA, 0xFA, 0xFA));
}
