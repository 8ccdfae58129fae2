// The question dialog from the main window's question button against a loopback portal
// and forum, with a fixed clock and forum secret: the exact body and signature, the forum
// user, the sign-on, failed replies, the member dialog for an unbound user, the checks of
// title and content and the keys.

#include "QuestionDlg.h"
#include "MemberPortalTestSupport.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinComboBox.h"
#include "SysBLL.h"
#include "UtilUiHooks.h"

#include <QPlainTextEdit>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The day of this moment goes into the signature and its time into the sign-on document. Another
// day makes the MD5 values in the case table wrong; another time of day breaks only the expected
// millisecond value.
const CTime kNow(2026, 3, 5, 9, 30, 0);
// SetUp stores this as ForumSecret, and the expected signatures were computed with it, so a change
// here needs new signatures in the case table.
constexpr const char* kSecret = "0123456789abcdefghij";
// MD5 of "secret12".
constexpr const char* kPasswordDigest = "8b6f025a36b9c5866e69a88230d5bb05";
// Four characters of three UTF-8 bytes each give 12 escapes. The body is compared as text, so the
// upper-case hex digits matter too.
constexpr const char* kTitle = "%E6%89%93%E5%8D%B0%E9%97%AE%E9%A2%98"; // 打印问题
// 小票打印不出来怎么办?
constexpr const char* kContent = "%E5%B0%8F%E7%A5%A8%E6%89%93%E5%8D%B0%E4%B8%8D%E5%87%BA"
                                 "%E6%9D%A5%E6%80%8E%E4%B9%88%E5%8A%9E%3F";

// Records the addresses handed to the shell for as long as it lives. The hook holds a pointer to
// this object, so it must stay where it was built; the destructor puts the former hook back, or
// later opens would write into a dead vector.
struct Opened {
    std::vector<CString> urls;
    ShellOpenHook previous;
    Opened() {
        previous = SetShellOpenHook([this](const CString& url) {
            urls.push_back(url);
            // TRUE tells the caller that the open succeeded, though nothing is started.
            return TRUE;
        });
    }
    ~Opened() { SetShellOpenHook(previous); }
};

} // namespace

// Tests work from the main window inward: SetUp logs in and shows it, Bind optionally stores a
// member account, and Run opens the dialog by a real click and closes it again. What reached the
// portal is then read through Posts and Calls.
class QuestionDlgTest : public MemberPortalTest {
protected:
    void SetUp() override {
        MemberPortalTest::SetUp();
        // The secret is in the settings before the login and before a dialog is created, so the
        // signature is made with the known value.
        SetWebSetting(u"ForumSecret", CString(kSecret));
        ASSERT_TRUE(LogIn());
        m_dialog->show();
    }

    // Stores the account that the dialog signs with. The password is saved as typed, while the
    // post carries its digest, kPasswordDigest. A test that skips this call gets the member dialog
    // on submitting.
    void Bind() {
        CString error;
        ASSERT_EQ(1, m_dialog->m_sysBll.SaveOnlineUser(m_dialog->m_db, u"shopowner", u"secret12",
                                                       u"boss@shop.cn", u"10086", u"1", u"老板",
                                                       error));
    }

    // Clicks the question button and drives the dialog while it runs; "取消" ends it.
    void Run(const std::function<void(CQuestionDlg&)>& drive) {
        // The driver has to exist before the click below, because that click does not return until
        // the modal dialog has closed. It runs the callback inside the dialog's own event loop,
        // where locals captured by reference are still alive.
        ModalDriver<CQuestionDlg> driver([&](CQuestionDlg& dialog) {
            QApplication::setActiveWindow(&dialog);
            // The clock is fixed before the test's own steps run, so a submit inside them uses
            // kNow.
            dialog.SetClock([] { return kNow; });
            drive(dialog);
            // Events still pending are handled first, so a dialog that a step had closed by
            // mistake is noticed. A failed ASSERT inside drive leaves only that callback, and the
            // cancel click below still ends the modal loop.
            QTest::qWait(10);
            EXPECT_TRUE(dialog.isVisible());
            Click(dialog.CancelButton());
        });
        Click(m_dialog->m_btnQuestion);
        // Without this check a dialog that did not open would let the test pass with none of its
        // steps run.
        EXPECT_TRUE(driver.Seen());
    }

    // Replaces the content through the keyboard: click, select everything, delete, type. The click
    // goes to the viewport, which is where a QPlainTextEdit takes its mouse events, while the keys
    // go to the editor itself.
    static void Ask(CQuestionDlg& dialog, const QString& title, const QString& content) {
        Type(dialog.TitleBox(), title);
        QTest::mouseClick(dialog.ContentBox()->viewport(), Qt::LeftButton);
        QTest::keyClick(dialog.ContentBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog.ContentBox(), Qt::Key_Delete);
        TypeText(dialog.ContentBox(), content);
    }

    // Builds the body from the live dialog, since the system name and the program version depend
    // on the machine. Title and content are percent-encoded, but the "\r\n[system Vversion]" tail
    // stands raw. The user must come in already encoded.
    static std::string Expected(const std::string& user, const std::string& signature,
                                const CQuestionDlg& dialog) {
        return "u=" + user + "&p=" + kPasswordDigest + "&t=" + kTitle + "&c=" + kContent + "\r\n[" +
               dialog.OsList()->currentText().toStdString() + " V" +
               CCommonTool::GetFileVersion().ToUtf8() + "]&fid=587&s=" + signature;
    }
};

TEST_F(QuestionDlgTest, TheBodyAndSignatureOfAPostUnderTheNicknameOrTheAccount) {
    Bind();
    struct Case {
        const char* name;
        const char* nickName;
        const char* lastLogin;
        std::string user;      // as it goes into "u"
        std::string signature; // MD5 of user, digest, "2026-03-05" and the secret (GBK)
        bool signsOn;
    };
    // With a nickname and a last login the user is "店小二", nine UTF-8 bytes and so nine escapes,
    // and no sign-on happens. With both empty the account name is used and the sign-on is
    // expected.
    const Case cases[] = {
        {"the nickname, URL-encoded from UTF-8", "店小二", "2026-03-01 08:00:00",
         "%E5%BA%97%E5%B0%8F%E4%BA%8C", "4339da3fd209c59c2e73e2117e226c3e", false},
        {"no nickname: the account, signed on first", "", "", "shopowner",
         "bde86827ab6903953666d62036fd4b99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls of the former case are dropped, so the counts of exactly one below hold for each
        // case.
        ClearCalls();
        Reply("getUserInfo", PortalReply("0", PortalAttr("nickName", c.nickName) +
                                                  PortalAttr("lastLoginTime", c.lastLogin)));
        Reply("post", "{\"type\":\"success\",\"msg\":\"ok\",\"url\":\"\"}");
        CScriptedMsgBox box;
        Opened opened;
        std::string expected;
        Run([&](CQuestionDlg& dialog) {
            EXPECT_EQ(QStringLiteral("我要提问题"), dialog.windowTitle());
            // The system list is hidden from the user but still needs a current text, because that
            // text is sent as part of the content.
            EXPECT_FALSE(dialog.OsList()->isVisible());
            EXPECT_FALSE(dialog.OsList()->currentText().isEmpty());
            Ask(dialog, QStringLiteral("打印问题"), QStringLiteral("小票打印不出来怎么办?"));
            // Computed while the dialog still exists; the comparison follows after Run, when it
            // has been closed.
            expected = Expected(c.user, c.signature, dialog);
            Click(dialog.SubmitButton());
            // A successful reply switches the dialog to its posted view: the fields are emptied
            // and hidden, the notice and forum link appear, and the same button now leads back to
            // the form.
            EXPECT_EQ(1, dialog.m_bPosted);
            EXPECT_TRUE(dialog.PostedLine()->isVisible());
            EXPECT_TRUE(dialog.ForumLink()->isVisible());
            EXPECT_FALSE(dialog.TitleBox()->isVisible());
            EXPECT_EQ(QStringLiteral("继续提问"), dialog.SubmitButton()->text());
            EXPECT_TRUE(dialog.TitleBox()->text().isEmpty());
            EXPECT_TRUE(dialog.ContentBox()->toPlainText().isEmpty());
            // "继续提问" shows the empty form again and sends nothing.
            Click(dialog.SubmitButton());
            EXPECT_EQ(0, dialog.m_bPosted);
            EXPECT_TRUE(dialog.TitleBox()->isVisible());
            EXPECT_EQ(QStringLiteral("提交"), dialog.SubmitButton()->text());
        });
        const std::vector<std::string> posts = Posts();
        // The submit button was clicked twice, yet one post arrived: the second click only changed
        // the view.
        ASSERT_EQ(1u, posts.size());
        EXPECT_EQ(expected, posts[0]);
        ASSERT_EQ(1u, CallsOf("getUserInfo").size());
        ASSERT_EQ(c.signsOn ? 1u : 0u, opened.urls.size());
        if (c.signsOn) {
            // The sign-on goes to the browser: the userLogin document at the current time.
            const QUrl url(QStringOf(opened.urls[0]));
            EXPECT_EQ(QStringLiteral("/federation/commonservice/servicePortal.do"), url.path());
            const QUrlQuery query(url);
            EXPECT_EQ(QStringLiteral("lmrlmo"), query.queryItemValue("shortName"));
            // The cipher text is Base64, whose "+", "/" and "=" may stand as escapes in the
            // address. FullyDecoded resolves them; the default decoding could leave some in place
            // and spoil the decryption.
            const CString document = CCommonTool::DecryptFromBase64(
                CStringOf(query.queryItemValue("cipherCode", QUrl::FullyDecoded)), m_key, m_iv);
            // Compared character by character, including the lone \r and the blanks around "=".
            // The time is kNow in milliseconds since the epoch, with 09:30 read as UTC: 1772703000
            // seconds times 1000.
            EXPECT_EQ(CString(u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r"
                              u"<type>userLogin</type>\r<data>\r"
                              u"<attr name=\"userAccount\">shopowner</attr>"
                              u"<attr name=\"password\">secret12</attr>\r"
                              u"<attr name=\"time\">1772703000000</attr>\r"
                              u"<attr name=\"clientIp\"></attr></data></request>"),
                      document);
            // The wait message belongs to the sign-on and closes by itself after ten seconds, so
            // it is the one box expected here.
            ASSERT_EQ(1u, box.Calls().size());
            EXPECT_EQ(CString(u"正在登陆系统,请稍候...."), box.Calls()[0].text);
            EXPECT_EQ(10000, box.Calls()[0].autoCloseMs);
        } else {
            EXPECT_TRUE(box.Calls().empty());
        }
    }
}

TEST_F(QuestionDlgTest, AFailedOrForeignReplyKeepsTheForm) {
    Bind();
    // The last login is filled in, so no sign-on takes place and its message cannot mix with the
    // failure message counted below.
    Reply("getUserInfo", PortalReply("0", PortalAttr("nickName", "店小二") +
                                              PortalAttr("lastLoginTime", "2026-03-01")));
    // An explicit error, a page that is no JSON, an empty type and an empty body must all end
    // alike: none of them says "success".
    const char* replies[] = {"{\"type\":\"error\",\"msg\":\"no\"}", "<html>busy</html>",
                             "{\"type\":\"\"}", ""};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        ClearCalls();
        Reply("post", reply);
        CScriptedMsgBox box;
        Run([&](CQuestionDlg& dialog) {
            Ask(dialog, QStringLiteral("打印问题"), QStringLiteral("小票打印不出来怎么办?"));
            Click(dialog.SubmitButton());
            // The dialog stays in its form state with both texts kept and the button enabled, so
            // the user can submit again without retyping.
            EXPECT_EQ(0, dialog.m_bPosted);
            EXPECT_TRUE(dialog.SubmitButton()->isEnabled());
            EXPECT_EQ(QStringLiteral("打印问题"), dialog.TitleBox()->text());
            EXPECT_EQ(QStringLiteral("小票打印不出来怎么办?"), dialog.ContentBox()->toPlainText());
        });
        EXPECT_EQ(1u, Posts().size());
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ(CString(u"你的问题提交失败！"), box.Calls()[0].text);
        EXPECT_EQ(CString(), box.Calls()[0].caption);
        EXPECT_EQ(96, box.Calls()[0].iconKind);
    }
}

TEST_F(QuestionDlgTest, LongChineseContentIsPostedWhole) {
    Bind();
    Reply("getUserInfo", PortalReply("0", PortalAttr("nickName", "店小二") +
                                              PortalAttr("lastLoginTime", "2026-03-01")));
    Reply("post", "{\"type\":\"success\"}");
    QString content;
    // A thousand different characters from U+4E00 on: a lost or repeated stretch would show in the
    // comparison. The count stays below the limit of 1024.
    for (int i = 0; i < 1000; ++i) {
        content += QChar(0x4E00 + i);
    }
    CScriptedMsgBox box;
    Run([&](CQuestionDlg& dialog) {
        // The empty text makes Ask clear and focus the content box without typing into it.
        Ask(dialog, QStringLiteral("很长的问题"), QString());
        // Typed at once: a thousand key events would only slow the test.
        dialog.ContentBox()->insertPlainText(content);
        Click(dialog.SubmitButton());
        EXPECT_EQ(1, dialog.m_bPosted);
    });
    const std::vector<std::string> posts = Posts();
    ASSERT_EQ(1u, posts.size());
    // Each character is three UTF-8 bytes, and each byte becomes three characters such as %E4, so
    // the content alone takes 1000 * 9 = 9000 bytes.
    EXPECT_GT(posts[0].size(), 8192u); // more than the old fixed buffer held
    ASSERT_EQ(1u, PostContents().size());
    // Position 0 means that the content starts with the full text and goes straight on to the
    // system tail. The next check finds the fields after it, so the end was not cut off either.
    EXPECT_EQ(0u, PostContents()[0].find(content.toStdString() + "\r\n["));
    EXPECT_NE(std::string::npos, posts[0].find("]&fid=587&s="));
    for (const MsgBoxRequest& request : box.Calls()) {
        ADD_FAILURE() << request.text.ToUtf8();
    }
}

TEST_F(QuestionDlgTest, WithoutABoundAccountTheMemberDialogOpensAndCancellingPostsNothing) {
    Reply("post", "{\"type\":\"success\"}");
    CScriptedMsgBox box;
    bool memberShown = false;
    Run([&](CQuestionDlg& dialog) {
        Ask(dialog, QStringLiteral("打印问题"), QStringLiteral("小票打印不出来怎么办?"));
        // This second driver must be waiting before the submit click, which blocks inside the
        // member dialog until the callback cancels it.
        ModalDriver<CMemberRegDlg> member([&](CMemberRegDlg& registration) {
            memberShown = true;
            EXPECT_TRUE(registration.AccountBox()->isVisible()); // the registration view
            Click(registration.CancelButton());
        });
        Click(dialog.SubmitButton());
        EXPECT_TRUE(member.Seen());
        EXPECT_TRUE(dialog.SubmitButton()->isEnabled());
        EXPECT_EQ(QStringLiteral("提交"), dialog.SubmitButton()->text());
        EXPECT_EQ(QStringLiteral("打印问题"), dialog.TitleBox()->text());
    });
    EXPECT_TRUE(memberShown);
    EXPECT_TRUE(Posts().empty());
    // Stronger than the check before it: not even the user query went out, as the missing account
    // is noticed before the portal is asked.
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(box.Calls().empty());
}

TEST_F(QuestionDlgTest, TitleAndContentAreCheckedAndEscapeDoesNotClose) {
    Bind();
    Reply("getUserInfo", PortalReply("0", PortalAttr("nickName", "店小二") +
                                              PortalAttr("lastLoginTime", "2026-03-01")));
    Reply("post", "{\"type\":\"success\"}");
    CScriptedMsgBox box;
    CTipRecorder tips;
    Run([&](CQuestionDlg& dialog) {
        // Escape is tried both from a focused field and on the dialog itself, since a QDialog
        // normally closes on that key.
        QTest::keyClick(dialog.TitleBox(), Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        struct Case {
            const char* title;
            const char* content;
            const char* tip; // "" accepted
        };
        // Each row breaks one rule only. The first has no title but six characters of content; the
        // second has a title but four characters, one below the minimum.
        const Case cases[] = {
            {"", "内容足够长了", "请正确填写标题，80个字符以内!"},
            {"a", "四个字符", "请正确填写问题内容，5~1024个字符!"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tip);
            // Emptied first, so that the last tip read below was raised by this row.
            tips.Clear();
            Ask(dialog, QString::fromUtf8(c.title), QString::fromUtf8(c.content));
            Click(dialog.SubmitButton());
            ASSERT_FALSE(tips.Tips().empty());
            EXPECT_EQ(CString::FromUtf8(c.tip), tips.Tips().back().text);
            EXPECT_EQ(0, dialog.m_bPosted);
        }
        EXPECT_TRUE(Posts().empty());
        // Exactly 5 characters go, by Control+Enter in the content box.
        Ask(dialog, QStringLiteral("a"), QStringLiteral("五个字符啊"));
        QTest::keyClick(dialog.ContentBox(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(1, dialog.m_bPosted);
    });
    // Counts the whole run: the two refused submits added nothing and Control+Enter posted once.
    EXPECT_EQ(1u, Posts().size());
}
