// The member dialog from the main menu against a loopback portal: the exact login and
// registration requests with their queries, the availability checks, the binding stored
// in OnlineUser and what the main window learns of it, and the edge cases of the checks,
// the replies and the Enter key as one table.

#include "MemberPortalTestSupport.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinLabel.h"
#include "SysBLL.h"
#include "UtilUiHooks.h"
#include "XmlDoc.h"

#include <QUrlQuery>

namespace {

// The prolog is compared character by character, with the blanks around the equals sign and a bare
// carriage return at the end, so a tidier spelling here would fail both tests that check a whole
// document.
const CString kHeader = u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r";

// A snapshot of what a binding left in the database. With no row for the user the texts stay
// empty, and rows still tells how many rows the whole table holds.
struct Stored {
    CString user;
    CString email;
    CString number;
    CString password;
    int rows = 0;
};

// The password's value as the portal reads it out of the document.
CString DocumentValue(const CString& document, const CString& name) {
    CXmlDoc xml;
    // FindChildElement() puts the position on data and EnterElement() steps into it, so the search
    // below runs over the children of data. Swapping the two would look for attr on the wrong
    // level.
    if (!xml.SetText(document) || !xml.FindChildElement(u"data") || !xml.EnterElement()) {
        // The failure texts are readable markers instead of an empty string: the comparison in the
        // test fails and its output shows whether parsing or the lookup of the name went wrong.
        return CString(u"<no document>");
    }
    // Relies on each call moving on to the next attr. The first one with a matching name wins, so
    // a duplicate further down would go unnoticed.
    while (xml.FindChildElement(u"attr")) {
        if (xml.GetChildAttrib(u"name") == name) {
            return xml.GetChildText();
        }
    }
    return CString(u"<no attr>");
}

} // namespace

class MemberRegDlgTest : public MemberPortalTest {
protected:
    // Reads the binding back through the main window's own database connection. The dialog's
    // members play no part, so the result shows what was written and not what was typed.
    Stored StoredAccount() {
        Stored stored;
        CSysBLL bll;
        // The row is looked up by the shop's user 老板, not by the portal account, which is one of
        // the values under test.
        CppSQLite3Query query = bll.GetOnlineLocUser(m_dialog->m_db, u"老板");
        if (!query.eof()) {
            stored.user = query.getStringField(u"UserName");
            stored.email = query.getStringField(u"Email");
            stored.number = query.getStringField(u"UserNumber");
            // The password comes from a second lookup keyed by the account name just read, so it
            // goes through the same layer as the other values and is comparable with the typed
            // text.
            stored.password = bll.GetOnlineUserPassword(m_dialog->m_db, stored.user);
        }
        // The query object lives until the method returns, so its statement is ended by hand
        // before the count runs on the same connection.
        query.finalize();
        // Counts the whole table, not only the rows of 老板, so a stray second row or one written
        // for somebody else shows up too.
        stored.rows = m_dialog->m_db.execScalar(u"select count(*) from OnlineUser");
        return stored;
    }
};

// What concerns the open dialog is checked inside the lambda, while the dialog exists. The
// requests, the message boxes and the database are checked after it from what was recorded.
TEST_F(MemberRegDlgTest, ALoginSendsTheExactDocumentToThePartnerAndBindsTheAccount) {
    ASSERT_TRUE(LogIn());
    // The reply has to be in place before the dialog runs, because the click on the submit button
    // already sends the request and works on the answer.
    Reply("bindToPartner",
          PortalReply("0", PortalAttr("userNum", "10086") + PortalAttr("email", "boss@shop.cn")));
    CScriptedMsgBox box;
    bool bound = false;
    // RunFromMenu() returns whether the dialog was still open after the steps. False therefore
    // means that the successful login closed it by itself.
    EXPECT_FALSE(RunFromMenu([&](CMemberRegDlg& dialog) {
        EXPECT_EQ(QStringLiteral("会员注册与登录"), dialog.windowTitle());
        EXPECT_TRUE(dialog.AccountBox()->isVisible()); // "注册与登录" opens the registration
        Click(dialog.OldMemberRadio());
        EXPECT_EQ(QStringLiteral("登 录"), dialog.SubmitButton()->text());
        EXPECT_EQ(QStringLiteral("  登 录"), dialog.Header()->text());
        EXPECT_FALSE(dialog.AccountBox()->isVisible());
        Type(dialog.LoginAccountBox(), QStringLiteral("shopowner"));
        Type(dialog.LoginPasswordBox(), QStringLiteral("secret12"));
        Click(dialog.SubmitButton());
        // The outcome is copied out here, as the dialog is only at hand inside the lambda. It is
        // settled once Click() returns, so no waiting is needed.
        bound = dialog.m_bBound == 1;
        EXPECT_EQ(CString(u"shopowner"), dialog.m_strAccount);
        EXPECT_EQ(CString(u"secret12"), dialog.m_strPassword);
    }));
    EXPECT_TRUE(bound);
    const std::vector<PortalCall> calls = Calls();
    // An assertion and not an expectation, because calls[0] is used below and would be out of
    // range if nothing had been sent.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("/federation/commonservice/servicePortal.do", calls[0].path);
    // Position 0 means that the query starts with this text. The encrypted value behind it is not
    // compared as such; its content is checked through the document further down.
    EXPECT_EQ(0u, calls[0].query.find("partnerId=90825&alg=0&cipherCode=")) << calls[0].query;
    const std::size_t iv = calls[0].query.find("&iv=");
    ASSERT_NE(std::string::npos, iv);
    // The 4 skips the characters of "&iv=". substr() then takes everything to the end, so the
    // check also requires iv to be the last parameter, with nothing after it.
    EXPECT_EQ(CCommonTool::UrlEncodeW(m_iv).ToUtf8(), calls[0].query.substr(iv + 4));
    // The whole document is compared, so the order of the attributes, the carriage returns and the
    // missing separators between the attr elements are all part of the contract.
    EXPECT_EQ(kHeader + u"<request>\r<type>bindToPartner</type>\r<data>\r"
                        u"<attr name=\"userAccount\">shopowner</attr>"
                        u"<attr name=\"password\">secret12</attr></data></request>",
              calls[0].document);
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ(CString(u"登录成功!"), box.Calls()[0].text);
    EXPECT_EQ(CString(u"提示信息"), box.Calls()[0].caption);
    EXPECT_EQ(16, box.Calls()[0].iconKind);

    // The e-mail and the number come from the portal's reply, the account and the password from
    // what was typed. The row must join both sources.
    const Stored stored = StoredAccount();
    EXPECT_EQ(CString(u"shopowner"), stored.user);
    EXPECT_EQ(CString(u"boss@shop.cn"), stored.email);
    EXPECT_EQ(CString(u"10086"), stored.number);
    EXPECT_EQ(CString(u"secret12"), stored.password);
    EXPECT_EQ(CString(u"shopowner"), m_dialog->m_strOnlineUser);
    EXPECT_EQ(CString(u"secret12"), m_dialog->m_strOnlinePwd);
    // The panel loses its row at once and offers the login again when shown next.
    for (const CString& row : MenuRows()) {
        EXPECT_NE(CString(u"注册与登录"), row);
    }
    // The menu is hidden and opened again through its button, since the new first row is expected
    // only when the panel is shown the next time.
    m_dialog->MainMenu()->hide();
    QTest::mouseClick(m_dialog->m_btnMainMenu, Qt::LeftButton);
    // Guards the front() below, which is undefined on an empty vector.
    ASSERT_FALSE(MenuRows().empty());
    EXPECT_EQ(CString(u"重新登录Ardnet"), MenuRows().front());
}

// Each box is checked when it is left, so both availability requests go out before the submit
// button is clicked. The submit then has only userSync to send.
TEST_F(MemberRegDlgTest, ARegistrationChecksAccountAndEmailThenRegisters) {
    ASSERT_TRUE(LogIn());
    Reply("checkUserName", PortalReply("0"));
    Reply("checkEmail", PortalReply("0"));
    Reply("userSync", PortalReply("0", PortalAttr("userNum", "20001")));
    CScriptedMsgBox box;
    // "<" and "&" in the password reach the portal as typed, the document stays whole.
    const QString password = QStringLiteral("a<b&c12");
    EXPECT_FALSE(RunFromMenu([&](CMemberRegDlg& dialog) {
        EXPECT_EQ(QStringLiteral("  注 册"), dialog.Header()->text());
        // Before anything is typed the hint shows the rule itself. Leaving the box replaces it
        // with the verdict, which is why this check has to come before Type().
        EXPECT_EQ(QStringLiteral("(由4-20个英文字母,数字组成)"), dialog.AccountHint()->text());
        Type(dialog.AccountBox(), QStringLiteral("shop2024"));
        Leave(dialog.AccountBox());
        EXPECT_EQ(QStringLiteral("恭喜您！该账号您可以使用。"), dialog.AccountHint()->text());
        EXPECT_EQ(CMemberRegDlg::HintAccountOK, dialog.AccountHint()->GetTextColor());
        Type(dialog.PasswordBox(), password);
        Leave(dialog.PasswordBox());
        EXPECT_EQ(QStringLiteral("您输入的密码有效."), dialog.PasswordHint()->text());
        Type(dialog.ConfirmBox(), password);
        Leave(dialog.ConfirmBox());
        EXPECT_EQ(QStringLiteral("密码输入成功."), dialog.ConfirmHint()->text());
        EXPECT_EQ(CMemberRegDlg::HintOK, dialog.ConfirmHint()->GetTextColor());
        Type(dialog.EmailBox(), QStringLiteral("店主@shop.cn"));
        Leave(dialog.EmailBox());
        EXPECT_EQ(QStringLiteral("恭喜您！该邮箱合法有效!"), dialog.EmailHint()->text());
        // Holds only after the four boxes were typed in and left, as the flags are set step by
        // step above. The click relies on it to register without further checks.
        EXPECT_TRUE(dialog.IsAllValid());
        Click(dialog.SubmitButton());
        EXPECT_EQ(1, dialog.m_bBound);
    }));
    const std::vector<PortalCall> account = CallsOf("checkUserName");
    // Exactly one request also proves that the submit does not repeat a check that has already
    // passed.
    ASSERT_EQ(1u, account.size());
    EXPECT_EQ("/federation/commonservice/ajaxCheck.do", account[0].path);
    // The whole query is compared here, unlike for the login: the availability checks carry their
    // value as a plain parameter, without cipherCode or iv.
    EXPECT_EQ("action=checkUserName&partnerId=90825&loginName=shop2024", account[0].query);
    const std::vector<PortalCall> email = CallsOf("checkEmail");
    ASSERT_EQ(1u, email.size());
    // The typed text as UTF-8, URL-encoded.
    EXPECT_EQ("action=checkEmail&partnerId=90825&email=%E5%BA%97%E4%B8%BB%40shop%2Ecn",
              email[0].query);
    // The same text after decoding: each of the two Chinese characters takes three bytes,
    // %E5%BA%97 and %E4%B8%BB, while %40 is the @ and %2E the dot, which this encoder escapes as
    // well.
    EXPECT_EQ("店主@shop.cn", email[0].value);
    const std::vector<PortalCall> sync = CallsOf("userSync");
    ASSERT_EQ(1u, sync.size());
    // The registration names the partner by shortName where the login sends partnerId, so the two
    // prefixes must not be merged into one constant.
    EXPECT_EQ(0u, sync[0].query.find("shortName=lmrlmo&alg=0&cipherCode=")) << sync[0].query;
    // The typed a<b&c12 has to appear as a&lt;b&amp;c12. Unescaped, the "<" would open a new
    // element and the document would no longer parse.
    EXPECT_EQ(kHeader + u"<request>\r<type>userSync</type>\r<data>\r"
                        u"<attr name=\"userAccount\">shop2024</attr>"
                        u"<attr name=\"password\">a&lt;b&amp;c12</attr>"
                        u"<attr name=\"email\">店主@shop.cn</attr></data></request>",
              sync[0].document);
    // The counterpart of the escaping: parsing the document again must give back exactly the typed
    // password, neither still escaped nor escaped twice.
    EXPECT_EQ(CStringOf(password), DocumentValue(sync[0].document, u"password"));
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ(CString(u"注册成功！"), box.Calls()[0].text);
    const Stored stored = StoredAccount();
    EXPECT_EQ(CString(u"shop2024"), stored.user);
    EXPECT_EQ(CString(u"店主@shop.cn"), stored.email);
    EXPECT_EQ(CString(u"20001"), stored.number);
    // The database gets the password as typed, not the escaped form that went into the document.
    EXPECT_EQ(CStringOf(password), stored.password);
    EXPECT_EQ(CString(u"shop2024"), m_dialog->m_strOnlineUser);
}

// Every row opens a dialog of its own, plays its steps and compares the same set of results. The
// rows share one login and one database, so the loop has to reset what an earlier row left behind.
TEST_F(MemberRegDlgTest, EdgeCasesOfTheChecksTheRepliesAndTheEnterKey) {
    ASSERT_TRUE(LogIn());
    struct Case {
        const char* name;
        std::map<std::string, std::string> replies;
        // Runs inside the open dialog and may hold expectations of its own for states that are
        // gone by the end of the row.
        std::function<void(CMemberRegDlg&)> steps;
        const char* accountHint;           // nullptr: not looked at
        const char* tip;                   // the balloon shown last, "" none
        std::vector<const char*> messages; // message boxes in order
        std::vector<std::string> sent;     // kinds of the requests in order
        // Independent of bound: the reply with status 3 closes the dialog without binding
        // anything, so closing alone does not mean success.
        bool leftOpen;
        bool bound;
        // Also decides the expected row count, 1 with a text and 0 with nullptr. With the portal's
        // address "none", which lacks an @, the text 未填 is expected in its place.
        const char* storedEmail; // nullptr: nothing stored
    };
    const auto registration = [](const QString& account, const QString& password,
                                 const QString& email) {
        // Captures by copy, because the returned lambda is kept in the table and runs long after
        // the parameters of this call are gone.
        return [=](CMemberRegDlg& dialog) {
            Type(dialog.AccountBox(), account);
            Leave(dialog.AccountBox());
            Type(dialog.PasswordBox(), password);
            Leave(dialog.PasswordBox());
            Type(dialog.ConfirmBox(), password);
            Leave(dialog.ConfirmBox());
            Type(dialog.EmailBox(), email);
            Leave(dialog.EmailBox());
            Click(dialog.SubmitButton());
        };
    };
    // Shared by the rows that differ only in the password or the portal's reply. The password
    // 12345 is stopped in the dialog, so that row expects no request at all.
    const auto login = [](const QString& account, const QString& password) {
        return [=](CMemberRegDlg& dialog) {
            Click(dialog.OldMemberRadio());
            Type(dialog.LoginAccountBox(), account);
            Type(dialog.LoginPasswordBox(), password);
            // Submits with Enter instead of the button, so these rows cover the key in the
            // password box as well.
            QTest::keyClick(dialog.LoginPasswordBox(), Qt::Key_Return);
        };
    };
    // Both names are answered as available. Rows that expect no request use it too: a check sent
    // by mistake would then succeed and show up in the list of requests.
    const std::map<std::string, std::string> allFree = {{"checkUserName", PortalReply("0")},
                                                        {"checkEmail", PortalReply("0")}};
    const Case cases[] = {
        {"an account of 3 letters is refused unsent",
         allFree,
         [](CMemberRegDlg& dialog) {
             // Three characters, one short of the minimum of 4. Leaving the box only changes the
             // hint; the balloon comes with the click on the submit button.
             Type(dialog.AccountBox(), QStringLiteral("abc"));
             Leave(dialog.AccountBox());
             EXPECT_EQ(CMemberRegDlg::HintComplaint, dialog.AccountHint()->GetTextColor());
             Click(dialog.SubmitButton());
         },
         "账号必须是由4~20个字母,数字组成.",
         "账号有误！请重新输入！",
         {},
         {},
         true,
         false,
         nullptr},
        {"a Chinese character",
         allFree,
         [](CMemberRegDlg& dialog) {
             // Six characters, so the length is within 4 to 20 and only the Chinese characters can
             // be the cause. They get a message of their own.
             Type(dialog.AccountBox(), QStringLiteral("店主abcd"));
             Leave(dialog.AccountBox());
         },
         "账号不能含有中文.",
         "",
         {},
         {},
         true,
         false,
         nullptr},
        {"an underscore",
         allFree,
         [](CMemberRegDlg& dialog) {
             // Seven characters, so the length fits and the underscore alone causes the refusal,
             // with the same message as a wrong length.
             Type(dialog.AccountBox(), QStringLiteral("shop_01"));
             Leave(dialog.AccountBox());
         },
         "账号必须是由4~20个字母,数字组成.",
         "",
         {},
         {},
         true,
         false,
         nullptr},
        {"a 5-character e-mail the portal accepts",
         allFree,
         registration(QStringLiteral("shop2024"), QStringLiteral("secret12"),
                      QStringLiteral("a@b.c")),
         "恭喜您！该账号您可以使用。",
         "请输入注册电子邮箱！",
         {"请输入注册电子邮箱！"},
         {"checkUserName", "checkEmail"},
         true,
         false,
         nullptr},
        {"a login with a 5-character password never reaches the portal",
         {},
         login(QStringLiteral("shopowner"), QStringLiteral("12345")),
         nullptr,
         "请输入正确的密码！",
         {},
         {},
         true,
         false,
         nullptr},
        {"status 0 with an e-mail without @ stores 未填",
         {{"bindToPartner",
           PortalReply("0", PortalAttr("userNum", "7") + PortalAttr("email", "none"))}},
         login(QStringLiteral("shopowner"), QStringLiteral("secret12")),
         nullptr,
         "",
         {"登录成功!"},
         {"bindToPartner"},
         false,
         true,
         "未填"},
        {"status 3 closes silently",
         {{"bindToPartner", PortalReply("3")}},
         login(QStringLiteral("shopowner"), QStringLiteral("secret12")),
         nullptr,
         "",
         {},
         {"bindToPartner"},
         false,
         false,
         nullptr},
        {"status 1 names the account",
         {{"bindToPartner", PortalReply("1")}},
         login(QStringLiteral("nobody99"), QStringLiteral("secret12")),
         nullptr,
         "该账号不存在！",
         {},
         {"bindToPartner"},
         true,
         false,
         nullptr},
        {"no reply is a network failure",
         {{"bindToPartner", "Error"}},
         login(QStringLiteral("shopowner"), QStringLiteral("secret12")),
         nullptr,
         "",
         {"网络出现故障!"},
         {"bindToPartner"},
         true,
         false,
         nullptr},
        {"a retyped account is checked again",
         allFree,
         [](CMemberRegDlg& dialog) {
             Type(dialog.AccountBox(), QStringLiteral("shop2024"));
             Leave(dialog.AccountBox());
             EXPECT_EQ(1, dialog.m_bAccountOK);
             Click(dialog.AccountBox());
             // The click may put the cursor anywhere in the text. End makes sure that the 5 is
             // appended and that Backspace removes that same 5.
             QTest::keyClick(dialog.AccountBox(), Qt::Key_End);
             QTest::keyClick(dialog.AccountBox(), Qt::Key_5);
             QTest::keyClick(dialog.AccountBox(), Qt::Key_Backspace);
             // The text went from shop2024 to shop20245 and back, yet the flag has dropped: any
             // edit voids the earlier verdict, even if the text ends up the same. Hence the second
             // checkUserName in this row.
             EXPECT_EQ(0, dialog.m_bAccountOK);
             Leave(dialog.AccountBox());
             EXPECT_EQ(1, dialog.m_bAccountOK);
         },
         "恭喜您！该账号您可以使用。",
         "",
         {},
         {"checkUserName", "checkUserName"},
         true,
         false,
         nullptr},
        {"an account taken at the portal",
         {{"checkUserName", PortalReply("2")}},
         [](CMemberRegDlg& dialog) {
             Type(dialog.AccountBox(), QStringLiteral("shop2024"));
             Leave(dialog.AccountBox());
         },
         "该账号已存在！",
         "",
         {},
         {"checkUserName"},
         true,
         false,
         nullptr},
        {"Enter in the confirmation box and in the login account box does nothing",
         allFree,
         [](CMemberRegDlg& dialog) {
             Type(dialog.ConfirmBox(), QStringLiteral("secret12"));
             QTest::keyClick(dialog.ConfirmBox(), Qt::Key_Return);
             // Enter would close a dialog with an active default button, so the row makes sure
             // that it is still there before it goes on to the login view.
             EXPECT_TRUE(dialog.isVisible());
             Click(dialog.OldMemberRadio());
             Type(dialog.LoginAccountBox(), QStringLiteral("shopowner"));
             QTest::keyClick(dialog.LoginAccountBox(), Qt::Key_Return);
         },
         nullptr,
         "",
         {},
         {},
         true,
         false,
         nullptr},
        {"Enter in the e-mail box runs the missing checks and registers",
         {{"checkUserName", PortalReply("0")},
          {"checkEmail", PortalReply("0")},
          {"userSync", PortalReply("0", PortalAttr("userNum", "9"))}},
         [](CMemberRegDlg& dialog) {
             Type(dialog.AccountBox(), QStringLiteral("shop2024"));
             Type(dialog.PasswordBox(), QStringLiteral("secret12"));
             Type(dialog.ConfirmBox(), QStringLiteral("secret12"));
             Type(dialog.EmailBox(), QStringLiteral("owner@shop.cn"));
             // No box was left explicitly, yet the two checks must reach the portal before
             // userSync, in the order listed in this row.
             QTest::keyClick(dialog.EmailBox(), Qt::Key_Return);
         },
         nullptr,
         "",
         {"注册成功！"},
         {"checkUserName", "checkEmail", "userSync"},
         false,
         true,
         "owner@shop.cn"},
    };
    for (const Case& c : cases) {
        // Adds the row's name to each failure below, which otherwise would point to the same line
        // for every row.
        SCOPED_TRACE(c.name);
        // A row bound earlier would break the count of the next one: the row that stores 未填 is
        // followed by one that expects an empty table.
        m_dialog->m_db.execDML(u"delete from OnlineUser");
        // Kept in memory apart from the table, so it needs its own reset; rows without a binding
        // expect it to be empty at the end.
        m_dialog->m_strOnlineUser.Empty();
        // Drops the requests of the previous rows, since the list compared below must hold only
        // those of this one.
        ClearCalls();
        for (const auto& [kind, body] : c.replies) {
            Reply(kind, body);
        }
        // Both recorders are created anew for every row, so boxes and balloons of an earlier row
        // cannot be counted again.
        CScriptedMsgBox box;
        CTipRecorder tips;
        QString accountHint;
        bool bound = false;
        const bool leftOpen = RunFromMenu([&](CMemberRegDlg& dialog) {
            c.steps(dialog);
            accountHint = dialog.AccountHint()->text();
            bound = dialog.m_bBound == 1;
        });
        EXPECT_EQ(c.leftOpen, leftOpen);
        EXPECT_EQ(c.bound, bound);
        if (c.accountHint != nullptr) {
            EXPECT_EQ(QString::fromUtf8(c.accountHint), accountHint);
        }
        // The guard is needed because back() on an empty vector is undefined. Only the last
        // balloon counts; earlier ones in the same row are ignored.
        const CString lastTip = tips.Tips().empty() ? CString() : tips.Tips().back().text;
        EXPECT_EQ(CString::FromUtf8(c.tip), lastTip);
        std::vector<CString> messages;
        for (const MsgBoxRequest& request : box.Calls()) {
            messages.push_back(request.text);
        }
        std::vector<CString> expected;
        for (const char* text : c.messages) {
            expected.push_back(CString::FromUtf8(text));
        }
        // Comparing whole vectors checks the number and the order at once, so an unexpected extra
        // box fails the row too.
        EXPECT_EQ(expected, messages);
        std::vector<std::string> sent;
        for (const PortalCall& call : Calls()) {
            sent.push_back(call.kind);
        }
        EXPECT_EQ(c.sent, sent);
        const Stored stored = StoredAccount();
        EXPECT_EQ(c.storedEmail != nullptr ? 1 : 0, stored.rows);
        if (c.storedEmail != nullptr) {
            EXPECT_EQ(CString::FromUtf8(c.storedEmail), stored.email);
        } else {
            EXPECT_TRUE(m_dialog->m_strOnlineUser.IsEmpty());
        }
    }
}

// Both requests that carry the password are made to fail, because a failure is what gets logged.
// The checks succeed so that the registration gets as far as userSync.
TEST_F(MemberRegDlgTest, NoRequestThatCarriesThePasswordIsLogged) {
    ASSERT_TRUE(LogIn());
    Reply("bindToPartner", kServerError);
    Reply("userSync", kServerError);
    Reply("checkUserName", PortalReply("0"));
    Reply("checkEmail", PortalReply("0"));
    CScriptedMsgBox box;
    RunFromMenu([](CMemberRegDlg& dialog) {
        Type(dialog.AccountBox(), QStringLiteral("shop2024"));
        Type(dialog.PasswordBox(), QStringLiteral("Pw4Portal"));
        Type(dialog.ConfirmBox(), QStringLiteral("Pw4Portal"));
        Type(dialog.EmailBox(), QStringLiteral("owner@shop.cn"));
        Leave(dialog.EmailBox());
        Click(dialog.SubmitButton());
        // Works in the same dialog because a failed registration leaves it open, so one run covers
        // both kinds of request.
        Click(dialog.OldMemberRadio());
        Type(dialog.LoginAccountBox(), QStringLiteral("shopowner"));
        Type(dialog.LoginPasswordBox(), QStringLiteral("Pw4Portal"));
        Click(dialog.SubmitButton());
    });
    // Without this the test could pass for the wrong reason: a password that was never sent would
    // be missing from the log as well.
    ASSERT_EQ(1u, CallsOf("userSync").size());
    ASSERT_EQ(1u, CallsOf("bindToPartner").size());
    std::vector<CString> messages;
    for (const MsgBoxRequest& request : box.Calls()) {
        messages.push_back(request.text);
    }
    EXPECT_EQ((std::vector<CString>{u"注册失败！", u"网络出现故障!"}), messages);
    // The failures are logged, by the path only.
    const std::string log = LogText();
    // Proves that the failure was written at all, so that the searches below do not run over an
    // empty log.
    EXPECT_NE(std::string::npos, log.find("servicePortal.do")) << log;
    // cipherCode is the parameter's name, so finding it would mean that the query was logged along
    // with the path.
    for (const char* secret : {"Pw4Portal", "cipherCode"}) {
        EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
    }
}

TEST_F(MemberRegDlgTest, TheForumButtonOffersTheRegistrationToAnUnboundUser) {
    ASSERT_TRUE(LogIn());
    Reply("bindToPartner", PortalReply("0", PortalAttr("userNum", "1")));
    m_dialog->show();
    std::vector<CString> opened;
    // Takes the place of the real opening, so no browser starts and the test can count the
    // targets.
    const ShellOpenHook previous = SetShellOpenHook([&opened](const CString& target) {
        opened.push_back(target);
        return TRUE;
    });
    // The scripted OK answers the question whether to register first. Without that consent the
    // dialog would not be expected to open.
    CScriptedMsgBox box({MSGBOX_RESULT_OK});
    // Set up before the click, because the click on the forum button does not return until the
    // modal dialog has been closed.
    ModalDriver<CMemberRegDlg> driver([](CMemberRegDlg& dialog) {
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(1, dialog.m_nShowMode);
        Click(dialog.OldMemberRadio());
        Type(dialog.LoginAccountBox(), QStringLiteral("shopowner"));
        Type(dialog.LoginPasswordBox(), QStringLiteral("secret12"));
        Click(dialog.SubmitButton());
        EXPECT_FALSE(dialog.isVisible());
    });
    Click(m_dialog->m_btnForum);
    // Put back before the first assertion: a failed ASSERT leaves the test at once, and the hook
    // would keep a reference to the local vector opened.
    SetShellOpenHook(previous);
    EXPECT_TRUE(driver.Seen());
    ASSERT_EQ(2u, box.Calls().size());
    EXPECT_EQ(CString(u"您暂时没有注册论坛账号，是否先注册？"), box.Calls()[0].text);
    EXPECT_EQ(CString(u"登录成功!"), box.Calls()[1].text);
    EXPECT_EQ(CString(u"shopowner"), StoredAccount().user);
    // One target in all: the forum opens once after the login, and not a second time for the
    // question.
    EXPECT_EQ(1u, opened.size()); // the board afterwards
}
