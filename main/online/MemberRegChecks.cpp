// The member dialog's checks of what is typed, with their hints, and the availability
// checks of account and e-mail at the portal.

#include "MemberRegDlg.h"

#include "CommonTool.h"
#include "MemberPortal.h"
#include "PortalAccount.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "SkinLabel.h"

#include "MsgBoxDlg.h"

namespace {

constexpr int kShortestAccount = 4;
constexpr int kLongestText = 20;
constexpr int kShortestPassword = 6;

CString TextOf(const CSkinEdit* box) {
    return CStringOf(box->text());
}

bool HasWideCharacter(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if ((text[i] >> 8) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

CString CMemberRegDlg::ParseStatus(const CString& reply) {
    return ParseResponseStatus(reply);
}

CString CMemberRegDlg::ParseAttr(const CString& reply, const CString& name) {
    return ParseResponseAttr(reply, name);
}

BOOL CMemberRegDlg::IsAllValid() const {
    return m_bAccountOK != 0 && m_bPasswordOK != 0 && m_bEmailOK != 0 ? TRUE : FALSE;
}

void CMemberRegDlg::OnKillFocusAccount() {
    const CString account = TextOf(m_editAccount);
    if (account.IsEmpty()) {
        m_bAccountOK = 0;
        return;
    }
    if (HasWideCharacter(account)) {
        SetHint(m_lblAccountHint, u"账号不能含有中文.", HintComplaint);
        m_bAccountOK = 0;
        return;
    }
    if (account.GetLength() < kShortestAccount || account.GetLength() > kLongestText ||
        !CCommonTool::IsAlnumText(account.GetString())) {
        SetHint(m_lblAccountHint, u"账号必须是由4~20个字母,数字组成.", HintComplaint);
        m_bAccountOK = 0;
        return;
    }
    const CString reply = CCommonTool::HttpPostAndRespone(AccountCheckAddress(account), FALSE);
    if (reply == u"Error" || reply.Find(u"<status>") < 0) {
        ShowMsgBox(u"提示信息", u"网络出现故障,请稍候重试!", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK,
                   nullptr);
        return;
    }
    const CString status = ParseStatus(reply);
    if (status == u"0") {
        if (m_bAccountOK == 0) {
            SetHint(m_lblAccountHint, u"恭喜您！该账号您可以使用。", HintAccountOK);
            m_btnSubmit->setEnabled(true);
            m_bAccountOK = 1;
        }
    } else if (status == u"1") {
        SetHint(m_lblAccountHint, u"该账号不合法！", HintComplaint);
        m_bAccountOK = 0;
    } else if (status == u"2") {
        SetHint(m_lblAccountHint, u"该账号已存在！", HintComplaint);
        m_bAccountOK = 0;
    } else if (IsAllValid()) {
        m_btnSubmit->setEnabled(true);
    }
}

void CMemberRegDlg::OnKillFocusPassword() {
    const CString password = TextOf(m_editPassword);
    const CString confirm = TextOf(m_editConfirm);
    if (password.IsEmpty()) {
        m_bPasswordOK = 0;
        SetHint(m_lblPasswordHint, u"(由6-20个字符,数字组成)", HintDefault);
        return;
    }
    if (password.GetLength() < kShortestPassword || password.GetLength() > kLongestText) {
        SetHint(m_lblPasswordHint, u"密码不能少于6或多于20个字符!", HintComplaint);
        m_bPasswordOK = 0;
        return;
    }
    if (confirm.IsEmpty()) {
        SetHint(m_lblPasswordHint, u"您输入的密码有效.", HintOK);
        m_bPasswordOK = 0;
        return;
    }
    if (confirm != password) {
        SetHint(m_lblPasswordHint, u"请重新输入密码！", HintComplaint);
        m_editConfirm->clear();
        SetHint(m_lblConfirmHint, u"请输入确认密码！", HintComplaint);
        m_bPasswordOK = 0;
        FocusAndSelect(m_editPassword);
        return;
    }
    SetHint(m_lblPasswordHint, u"您输入的密码有效.", HintOK);
    SetHint(m_lblConfirmHint, u"密码输入成功.", HintOK);
    m_bPasswordOK = 1;
}

void CMemberRegDlg::OnKillFocusConfirm() {
    const CString password = TextOf(m_editPassword);
    const CString confirm = TextOf(m_editConfirm);
    if (confirm.IsEmpty()) {
        m_bPasswordOK = 0;
    } else if (confirm != password || confirm.GetLength() < kShortestPassword) {
        SetHint(m_lblConfirmHint, u"两次输入的密码不一样!", HintComplaint);
        m_bPasswordOK = 0;
    } else {
        SetHint(m_lblPasswordHint, u"您输入的密码有效.", HintOK);
        SetHint(m_lblConfirmHint, u"密码输入成功.", HintOK);
        m_btnSubmit->setEnabled(true);
        m_bPasswordOK = 1;
    }
    if (IsAllValid()) {
        m_btnSubmit->setEnabled(true);
    }
}

void CMemberRegDlg::OnKillFocusEmail() {
    if (m_bEnterSubmit != 0) {
        return;
    }
    const CString email = TextOf(m_editEmail);
    if (email.IsEmpty()) {
        m_bEmailOK = 0;
        return;
    }
    if (email.Find(u'@') < 0 || email.Find(u'.') < 0) {
        if (m_bEmailOK == 0) {
            SetHint(m_lblEmailHint, u"请输入正确的邮箱!", HintComplaint);
            m_editEmail->selectAll();
        }
        m_bEmailOK = 0;
        return;
    }
    const CString reply = CCommonTool::HttpPostAndRespone(EmailCheckAddress(email), FALSE);
    const CString status = ParseStatus(reply);
    if (status == u"0") {
        SetHint(m_lblEmailHint, u"恭喜您！该邮箱合法有效!", HintOK);
        m_bEmailOK = 1;
    } else if (status == u"1") {
        SetHint(m_lblEmailHint, u"请输入正确的邮箱!", HintComplaint);
        m_editEmail->selectAll();
    } else if (status == u"2") {
        SetHint(m_lblEmailHint, u"该邮箱已经存在!", HintComplaint);
        m_editEmail->selectAll();
    }
    if (IsAllValid()) {
        m_btnSubmit->setEnabled(true);
    }
}

void CMemberRegDlg::OnChangeAccount() {
    m_bAccountOK = 0;
    if (m_editAccount->text().isEmpty()) {
        SetHint(m_lblAccountHint, u"(由4-20个英文字母,数字组成)", HintDefault);
    }
}

void CMemberRegDlg::OnChangePassword() {
    if (m_editPassword->text().isEmpty()) {
        SetHint(m_lblPasswordHint, u"(由6-20个字符,数字组成)", HintDefault);
        m_bPasswordOK = 0;
    }
    if (IsAllValid()) {
        m_btnSubmit->setEnabled(true);
    }
}

void CMemberRegDlg::OnChangeConfirm() {
    if (m_editConfirm->text().isEmpty()) {
        SetHint(m_lblConfirmHint, u"(请输入确认密码)", HintDefault);
        m_bPasswordOK = 0;
    }
    if (IsAllValid()) {
        m_btnSubmit->setEnabled(true);
    }
}

void CMemberRegDlg::OnChangeEmail() {
    m_bEmailOK = 0;
    if (m_editEmail->text().isEmpty()) {
        SetHint(m_lblEmailHint, u"(邮箱用于密码忘时找回密码！)", HintDefault);
    } else if (IsAllValid()) {
        m_btnSubmit->setEnabled(true);
    }
}
