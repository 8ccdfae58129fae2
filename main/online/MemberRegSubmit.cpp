// The member dialog's submit: the registration or the login at the portal, the account
// bound to the local user, and the steps after success.

#include "MemberRegDlg.h"

#include "CommonTool.h"
#include "GrapRadioBox.h"
#include "MemberPortal.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "UserSecrets.h"

namespace {

constexpr int kShortestAccount = 4;
constexpr int kLongestText = 20;
constexpr int kShortestPassword = 6;
constexpr int kShortestEmail = 6;
constexpr const char16_t* kCaption = u"提示信息";
constexpr int kIconExclamation = 64; // shown as the warning

CString TextOf(const CSkinEdit* box) {
    return CStringOf(box->text());
}

void Tell(const char16_t* text, int iconKind) {
    ShowMsgBox(kCaption, text, iconKind, MSGBOX_BUTTONS_OK, nullptr);
}

} // namespace

void CMemberRegDlg::OnSubmit() {
    if (m_radioNew->GetCheck() == 1) {
        SubmitRegistration();
    } else {
        SubmitLogin();
    }
}

void CMemberRegDlg::ComplainFirstInvalid() {
    if (m_bAccountOK == 0) {
        FocusAndSelect(m_editAccount);
        ShowTip(m_editAccount,
                m_editAccount->text().isEmpty() ? u"请输入注册账号！" : u"账号有误！请重新输入！");
        return;
    }
    if (m_bPasswordOK == 0) {
        const CString password = TextOf(m_editPassword);
        const CString confirm = TextOf(m_editConfirm);
        if (password.IsEmpty()) {
            ShowTip(m_editPassword, u"请输入密码！");
        } else if (confirm.IsEmpty()) {
            ShowTip(m_editConfirm, u"请输入确认密码！");
            FocusAndSelect(m_editConfirm);
            return;
        } else if (password != confirm) {
            ShowTip(m_editPassword, u"两次密码输入不一样！请重新输入密码！");
            m_editConfirm->clear();
        } else {
            ShowTip(m_editPassword, u"密码不正确！");
        }
        FocusAndSelect(m_editPassword);
        return;
    }
    FocusAndSelect(m_editEmail);
    ShowTip(m_editEmail,
            m_editEmail->text().isEmpty() ? u"请输入电子邮箱！" : u"该邮箱已存在，请重新输入");
}

void CMemberRegDlg::SubmitRegistration() {
    if (m_bPasswordOK == 0) {
        OnKillFocusPassword();
    }
    if (!IsAllValid()) {
        ComplainFirstInvalid();
        return;
    }
    const CString account = TextOf(m_editAccount);
    CString password = TextOf(m_editPassword);
    const CString email = TextOf(m_editEmail);
    if (email.GetLength() < kShortestEmail) {
        Tell(u"请输入注册电子邮箱！", kIconExclamation);
        ShowTip(m_editEmail, u"请输入注册电子邮箱！");
        return;
    }
    if (password != TextOf(m_editConfirm)) {
        ShowTip(m_editConfirm, u"两次密码输入不一样！");
        return;
    }
    CString reply =
        CCommonTool::HttpPostAndRespone(MemberRegisterAddress(account, password, email), FALSE);
    const CString status = ParseStatus(reply);
    const CString userNumber = ParseAttr(reply, u"userNum");
    if (status != u"0") {
        UserSecrets::WipeText(password);
        Tell(u"注册失败！", MSGBOX_ICON_WARNING);
        return;
    }
    CString error;
    if (m_sysBll.SaveOnlineUser(m_context.m_db, account, password, email, userNumber,
                                m_context.m_strUserID, m_context.m_strUserName, error) < 0) {
        // The account exists at the portal now: the registration still succeeded.
        Tell(u"保存账户信息到本地失败，请重试！", kIconExclamation);
    }
    Tell(u"注册成功！", MSGBOX_ICON_SUCCESS);
    OnBound(account, password);
    UserSecrets::WipeText(password);
}

void CMemberRegDlg::SubmitLogin() {
    const CString account = TextOf(m_editLoginAccount);
    CString password = TextOf(m_editLoginPassword);
    if (account.GetLength() < kShortestAccount || account.GetLength() > kLongestText) {
        ShowTip(m_editLoginAccount, u"请输入账号！");
        FocusAndSelect(m_editLoginAccount);
        return;
    }
    if (password.GetLength() < kShortestPassword) {
        ShowTip(m_editLoginPassword, u"请输入正确的密码！");
        FocusAndSelect(m_editLoginPassword);
        return;
    }
    const CString reply =
        CCommonTool::HttpPostAndRespone(MemberLoginAddress(account, password), FALSE);
    const CString status = ParseStatus(reply);
    const CString userNumber = ParseAttr(reply, u"userNum");
    CString email = ParseAttr(reply, u"email");
    if (status.IsEmpty()) {
        Tell(u"网络出现故障!", kIconExclamation);
    } else if (status == u"0") {
        if (email.Find(u'@') < 0) {
            email = u"未填";
        }
        CString error;
        if (m_sysBll.SaveOnlineUser(m_context.m_db, account, password, email, userNumber,
                                    m_context.m_strUserID, m_context.m_strUserName, error) < 0) {
            Tell(u"保存账户信息到本地失败，请重新登录！", kIconExclamation);
        } else {
            Tell(u"登录成功!", MSGBOX_ICON_SUCCESS);
            OnBound(account, password);
        }
    } else if (status == u"1") {
        ShowTip(m_editLoginAccount, u"该账号不存在！");
        FocusAndSelect(m_editLoginPassword);
    } else if (status == u"2") {
        ShowTip(m_editLoginPassword, u"请输入正确的密码！");
        FocusAndSelect(m_editLoginPassword);
    } else {
        // The portal neither refused nor bound the account: the opener sees no binding.
        m_strAccount = account;
        m_strPassword = password;
        reject();
    }
    UserSecrets::WipeText(password);
}

void CMemberRegDlg::OnBound(const CString& account, const CString& password) {
    m_bBound = 1;
    m_strAccount = account;
    m_strPassword = password;
    m_context.RefreshOnlineAccount();
    m_context.RemoveMainMenuItem(u"注册与登录");
    reject();
}
