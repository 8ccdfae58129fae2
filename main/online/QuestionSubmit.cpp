// The question dialog's submit: the member account (offering the member dialog when none
// is bound), the forum identity, the signed post and its reply; and the forum sign-on.

#include "QuestionDlg.h"

#include "CommonTool.h"
#include "ForumPost.h"
#include "LogLine.h"
#include "MemberRegDlg.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PortalAccount.h"
#include "PortalRequest.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "UserSecrets.h"
#include "WebSettings.h"

#include <QPlainTextEdit>

#include <exception>

namespace {

constexpr int kShortestContent = 5;
constexpr int kSignOnNoticeMs = 10000;

// HttpPost takes the host (and port) without the scheme.
CString ForumServer() {
    CString host = CWebSettings::GetForumHost();
    if (host.Left(7).CompareNoCase(u"http://") == 0) {
        host = host.Mid(7);
    }
    return host;
}

} // namespace

CString CQuestionDlg::ContentText() const {
    // The forum reads the line ends of a Windows edit box.
    CString text = CStringOf(m_editContent->toPlainText());
    text.Replace(u"\n", u"\r\n");
    return text;
}

void CQuestionDlg::ForumLogin(const CString& account, const CString& password) {
    CPortalRequest request(u"userLogin");
    request.AddValue(u"userAccount", account);
    request.AddValue(u"password", password, true);
    CString time;
    time.Format(u"%lld",
                static_cast<long long>(CCommonTool::TimeToUnixSeconds(m_clock())) * 1000LL);
    request.AddValue(u"time", time, true);
    request.AddValue(u"clientIp", u"");
    CString address = request.GetAddress(false);
    CCommonTool::OpenUrl(address);
    UserSecrets::WipeText(address);
    ShowTimedMessage(CString(), u"正在登陆系统,请稍候....", kSignOnNoticeMs);
}

void CQuestionDlg::OnSubmit() {
    if (m_bPosted == 1) {
        m_bPosted = 0;
        ShowPostedView();
        update();
        return;
    }
    if (m_editTitle->text().isEmpty()) {
        ShowTip(m_editTitle, u"请正确填写标题，80个字符以内!");
        m_editTitle->setFocus();
        return;
    }
    const int length = static_cast<int>(m_editContent->toPlainText().size());
    if (length < kShortestContent || length > MaxContent) {
        ShowTip(m_editContent, u"请正确填写问题内容，5~1024个字符!");
        m_editContent->setFocus();
        return;
    }
    m_btnSubmit->setEnabled(false);
    try {
        PostQuestion();
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(CString(u"CQuestionDlg::OnSubmit() ") + e.errorMessage());
        ShowMsgBox(u"", u"网络服务系统出错！", 0, MSGBOX_BUTTONS_OK, nullptr);
        m_btnSubmit->setEnabled(true);
    } catch (const std::exception& e) {
        WriteLogLine(CString(u"CQuestionDlg::OnSubmit() ") + CString(e.what()));
        ShowMsgBox(u"", u"网络服务系统出错！", 0, MSGBOX_BUTTONS_OK, nullptr);
        m_btnSubmit->setEnabled(true);
    }
}

void CQuestionDlg::PostQuestion() {
    CString account;
    CString password;
    bool signedOn = false;
    if (m_context.IsOnlineAccountBound() == 0) {
        CMemberRegDlg member(m_context, this);
        member.m_nShowMode = 1;
        member.DoModal();
        if (member.m_bBound == 0) {
            m_btnSubmit->setEnabled(true);
            return;
        }
        account = member.m_strAccount;
        password = member.m_strPassword;
        ForumLogin(account, password);
        signedOn = true;
    }
    CppSQLite3Query query = m_sysBll.GetOnlineUser(m_context.m_db);
    if (!query.eof()) {
        account = query.getStringField(u"UserName");
        password = m_sysBll.GetOnlineUserPassword(m_context.m_db, account);
    }
    query.finalize();
    if (account.IsEmpty() && password.IsEmpty()) {
        m_btnSubmit->setEnabled(true);
        return;
    }
    CString lastLogin;
    const CString nickName = GetUserInfo(account, lastLogin);
    if (lastLogin.IsEmpty() && !signedOn) {
        ForumLogin(account, password);
    }

    ForumQuestion question;
    question.user = nickName.IsEmpty() ? account : nickName;
    question.password = password;
    question.title = CStringOf(m_editTitle->text());
    question.content = ContentText();
    question.osName = CStringOf(m_cmbOs->currentText());
    question.version = CCommonTool::GetFileVersion();
    const CString secret = CWebSettings::GetForumSecret();
    const std::string body = MakeForumPostBody(question, m_clock(), secret);
    UserSecrets::WipeText(password);
    UserSecrets::WipeText(question.password);
    CString reply;
    if (!CCommonTool::HttpPost(ForumServer(), u"/api/qtv/post.php", body.data(),
                               static_cast<int>(body.size()), reply)) {
        reply.Empty();
    }
    if (!IsForumPostAccepted(reply)) {
        ShowMsgBox(u"", u"你的问题提交失败！", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, nullptr);
        m_btnSubmit->setEnabled(true);
        return;
    }
    m_bPosted = 1;
    ShowPostedView();
    update();
    m_editContent->clear();
    m_editTitle->clear();
    m_editTitle->setFocus();
}
