#include "ChangeUserNameDlg.h"

#include "LayoutAnchor.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "UserSecrets.h"
#include "WndSkin.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {

constexpr int kHintMs = 3000;

} // namespace

CChangeUserNameDlg::CChangeUserNameDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblUser = new CSkinLabel(QStringLiteral("请选择您要修改的用户名称："), this);
    m_cmbUser = new CSkinComboBox(this);
    m_lblNewName = new CSkinLabel(QStringLiteral("请输入用户新的名称(1-15个字符)："), this);
    m_editNewName = new CSkinEdit(this);
    m_lblPassword = new CSkinLabel(QStringLiteral("请输入该用户密码："), this);
    m_editPassword = new CSkinEdit(this);
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_btnRename = new CSkinBitmapButton(QStringLiteral("修  改"), this);
    m_btnClose = new CSkinBitmapButton(QStringLiteral("关  闭"), this);
    m_balloon = new CPPToolTip(this);
    for (CSkinBitmapButton* button : {m_btnRename, m_btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    for (QWidget* box : {static_cast<QWidget*>(m_cmbUser), static_cast<QWidget*>(m_editNewName),
                         static_cast<QWidget*>(m_editPassword)}) {
        box->installEventFilter(this);
    }
    connect(m_btnRename, &QPushButton::clicked, this, &CChangeUserNameDlg::RenameUser);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CChangeUserNameDlg::~CChangeUserNameDlg() = default;

void CChangeUserNameDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("修改用户名称"));
    m_editNewName->SetMaxLength(MaxNameLength);
    m_editNewName->setMaxLength(MaxNameLength);
    m_editNewName->setFont(SkinFontNormal());
    m_cmbUser->setFont(SkinFontNormal());

    m_cmbUser->clear();
    ReadLocalUsers(m_sysBll, m_context.m_db, false, m_users);
    for (size_t i = 0; i < m_users.size(); ++i) {
        m_cmbUser->AddItem(m_users[i].name, static_cast<int>(i));
    }
    // The user asked for by his exact name; else the first whose name begins with the
    // text (a shorter name must not pick a longer one that merely starts like it).
    int selected = 0;
    if (!m_strUserName.IsEmpty()) {
        const int exact = m_cmbUser->findText(QStringOf(m_strUserName), Qt::MatchExactly);
        const int prefix = m_cmbUser->findText(QStringOf(m_strUserName), Qt::MatchStartsWith);
        selected = exact >= 0 ? exact : (prefix >= 0 ? prefix : 0);
    }
    m_cmbUser->setCurrentIndex(m_users.empty() ? -1 : selected);

    m_balloon->SetAutoHideTime(kHintMs);
    if (!m_bInitialised) {
        m_bInitialised = true;
        AttachWindowSkin(this, TRUE, FALSE);
        LayoutAttachBySize(this, m_lblUser, 15, 40, 270, 18);
        LayoutAttach(this, m_cmbUser, 15, 60, -15, 80);
        LayoutAttachBySize(this, m_lblNewName, 15, 92, 270, 18);
        LayoutAttach(this, m_editNewName, 15, 112, -15, 134);
        LayoutAttachBySize(this, m_lblPassword, 15, 146, 270, 18);
        LayoutAttach(this, m_editPassword, 15, 166, -15, 188);
        LayoutAttach(this, m_btnRename, -160, -35, -90, -10);
        LayoutAttach(this, m_btnClose, -80, -35, -10, -10);
    }
    LayoutApply(this);
    m_editNewName->setFocus();
    m_editNewName->selectAll();
}

void CChangeUserNameDlg::ShowHint(QWidget* box, const CString& text) {
    m_balloon->ShowHint(text, box->mapToGlobal(QPoint(5, 5)), kHintMs);
}

void CChangeUserNameDlg::RenameUser() {
    m_balloon->HideHint();
    const int index = m_cmbUser->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_users.size())) {
        return;
    }
    const LocalUser user = m_users[static_cast<size_t>(index)];
    // The name is checked as it will be stored.
    CString newName = CStringOf(m_editNewName->text());
    CSysBLL::GetSafeString(newName);
    if (newName.IsEmpty()) {
        ShowHint(m_editNewName, u"新名称不能为空");
        m_editNewName->setFocus();
        return;
    }
    if (newName.GetLength() > MaxNameLength) {
        ShowHint(m_editNewName, u"新名称长度太长");
        m_editNewName->setFocus();
        return;
    }
    if (newName == user.name) {
        ShowHint(m_editNewName, u"请输入新用户的名称！不能和旧用户名称相同！");
        return;
    }
    // Any user holds the name, also a disabled one: two users of one name could not be
    // told apart at the login.
    std::vector<LocalUser> everyone;
    if (!ReadLocalUsers(m_sysBll, m_context.m_db, true, everyone)) {
        return; // the service has shown why
    }
    if (FindLocalUser(everyone, newName) != nullptr) {
        ShowHint(m_editNewName, u"该用户名已存在！请重新输入新用户。");
        m_editNewName->selectAll();
        m_editNewName->setFocus();
        return;
    }
    // The password is checked by the store against its salted hash, cleaned as the store
    // cleans it when a password is saved.
    CString password = CStringOf(m_editPassword->text());
    const bool proven = m_sysBll.ValidateLogin2(m_context.m_db, user.name, password);
    UserSecrets::WipeText(password);
    if (!proven) {
        ShowHint(m_editPassword, u"密码不正确！");
        m_editPassword->selectAll();
        m_editPassword->setFocus();
        return;
    }
    if (!m_sysBll.ChangeUsername(m_context.m_db, user.name, newName)) {
        ShowHint(m_editNewName, u"请输入正确的新用户名称！不能和旧用户名称相同！");
        return;
    }
    m_strOldName = user.name;
    m_strUserName = newName;
    if (user.id == m_context.m_strUserID) {
        m_context.m_strUserName = newName;
    }
    // The entry shows the new name, so that the same user can be renamed again.
    m_users[static_cast<size_t>(index)].name = newName;
    m_cmbUser->setItemText(index, QStringOf(newName));
    ShowMsgBox(u"提示信息", u"恭喜您！用户修改成功！", MSGBOX_ICON_SUCCESS, MSGBOX_BUTTONS_OK,
               this);
}

LRESULT CChangeUserNameDlg::OnMessage(UINT message, WPARAM, LPARAM) {
    return message == WM_SKIN_PAINTCONTENT ? 1 : 0;
}

bool CChangeUserNameDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_editNewName || watched == m_cmbUser || watched == m_btnRename) {
                RenameUser();
            }
            return true;
        }
        if (key == Qt::Key_Escape) {
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CChangeUserNameDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc are used up: only "关  闭" ends the dialog.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}
