// The bridge login: what it posts, what it remembers (the AppSecret sealed), and what each
// failure shows and logs while the dialog stays open.

#include "TBHubTestSupport.h"
#include "UserSecrets.h"

#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Drives the login dialog the way a user does, with clicks and key events, against a local bridge,
// then checks the posted body, the message boxes, the saved settings and the hub's state.
// ShowLogin runs the dialog modally and returns after it closes, so the ModalSteps must exist
// before the call: their timer fires inside the dialog's own event loop. A login that succeeds
// opens a page as a second modal window, which needs a step of its own. The secrets used here are
// looked for in the log by the base TearDown, plain and encoded, so a new secret belongs in that
// list too.
class TBLoginDlgTest : public TBHubTest {
protected:
    // The base must run first: it starts the bridge, points the settings at it and shows the main
    // window in which the hub is opened. A fatal failure here keeps the test body from running, so
    // the tests use m_hub without checking it.
    void SetUp() override {
        TBHubTest::SetUp();
        m_hub = OpenHub();
        ASSERT_NE(m_hub, nullptr);
    }

    CString LoginUrl() const { return CString("http://" + m_bridge.Host() + "/lmr/generatekey"); }

    // Found among the main window's tabs; the fixture does not delete it.
    CTBSyncDlg* m_hub = nullptr;
};

// The body is compared as one string, so the order appkey, appsecret, nick is checked along with
// the encoding.
TEST_F(TBLoginDlgTest, TheLoginPostsItsThreeValuesUrlEncodedAsUtf8) {
    struct Case {
        const char* name;
        QString nick;
        QString appKey;
        QString appSecret;
        std::string body;
    };
    // A blank becomes "+", so a real plus sign must become %2B: "k+1" is posted as "k%2B1". In the
    // same way "a&b=c" becomes "a%26b%3Dc" and cannot start a new pair. The last row loses its
    // outer blanks but keeps the inner one: "  it's 店 " is posted as "it%27s+%E5%BA%97".
    const std::vector<Case> cases = {
        {"a blank and Chinese characters", QStringLiteral("我的 店"), QStringLiteral("K1"),
         QStringLiteral("Sec#7Qz"),
         "appkey=K1&appsecret=Sec%237Qz&nick=%E6%88%91%E7%9A%84+%E5%BA%97"},
        {"separators stay inside their values", QStringLiteral("a&b=c"), QStringLiteral("k+1"),
         QStringLiteral("Sec#7Qz"), "appkey=k%2B1&appsecret=Sec%237Qz&nick=a%26b%3Dc"},
        {"trimmed only, quotes kept", QStringLiteral("  it's 店 "), QStringLiteral(" K'1"),
         QStringLiteral("Sec#7Qz  "), "appkey=K%271&appsecret=Sec%237Qz&nick=it%27s+%E5%BA%97"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CScriptedMsgBox boxes;
        // The rows share one bridge, and the count of one post below holds only when the posts of
        // the row before are gone.
        m_bridge.ClearRequests();
        QString page;
        {
            // From the second row on the dialog opens with the values saved by the row before;
            // TypeInto clears each field first, so they do not mix with the new ones. The block
            // ends the steps, and with them their timer, before the checks.
            ModalSteps steps({LogInWith(row.nick, row.appKey, row.appSecret), ClosePage(&page)});
            m_hub->ShowLogin(CTBSyncDlg::ActionOrders);
            EXPECT_TRUE(steps.AllRan());
        }
        // Asked by path, because the page that opens after the login may send requests of its own
        // to the same bridge.
        const auto posts = m_bridge.RequestsTo("/lmr/generatekey");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].method, "POST");
        // Compared without printing: the body carries the secret.
        EXPECT_TRUE(posts[0].body == row.body) << "the posted body differs";
        EXPECT_TRUE(boxes.Calls().empty());
        // The trimmed value is what gets saved: "  it's 店 " must read back as "it's 店".
        EXPECT_EQ(LoginSetting(u"Nick"), CStringOf(row.nick).Trim());
        EXPECT_EQ(LoginSetting(u"AppKey"), CStringOf(row.appKey).Trim());
    }
}

// Each row must stop at the first field that is empty after trimming, with one box, the focus in
// that field, and neither a post nor a saved setting.
TEST_F(TBLoginDlgTest, TheFirstEmptyFieldIsNamedAndGetsTheFocus) {
    struct Case {
        const char* name;
        QString nick;
        QString appKey;
        QString appSecret;
        const char16_t* text;
        int field; // 0 seller name, 1 AppKey, 2 AppSecret
    };
    // The blanks-only row has its other two fields filled, so the complaint about the seller name
    // can come from nothing but the three blanks. The last row does the same for the AppSecret
    // with a single blank.
    const std::vector<Case> cases = {
        {"all empty", QString(), QString(), QString(), u"请输入帐户名", 0},
        {"blanks only", QStringLiteral("   "), QStringLiteral("K1"), QStringLiteral("S"),
         u"请输入帐户名", 0},
        {"no AppKey", QStringLiteral("小店"), QString(), QString(), u"请输入AppKey", 1},
        {"no AppSecret", QStringLiteral("小店"), QStringLiteral("K1"), QStringLiteral(" "),
         u"请输入Appsecret", 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CScriptedMsgBox boxes;
        QWidget* focused = nullptr;
        QWidget* expected = nullptr;
        ModalSteps steps({[&](QWidget* window) {
            auto* login = qobject_cast<CTBLoginDlg*>(window);
            ASSERT_NE(login, nullptr);
            TypeInto(login->NickEdit(), row.nick);
            TypeInto(login->AppKeyEdit(), row.appKey);
            TypeInto(login->AppSecretEdit(), row.appSecret);
            ClickAt(login->ConfirmButton());
            QTest::qWait(200); // a started login would have posted by now
            // Read while the dialog is still open, since closing it moves the focus. After
            // ShowLogin the two pointers are just compared, not followed.
            focused = QApplication::focusWidget();
            CSkinEdit* edits[] = {login->NickEdit(), login->AppKeyEdit(), login->AppSecretEdit()};
            expected = edits[row.field];
            EXPECT_TRUE(login->isVisible());
            // Without this the modal call below would not return, as a refused login leaves the
            // dialog open.
            QTest::keyClick(login, Qt::Key_Escape);
        }});
        m_hub->ShowLogin(CTBSyncDlg::ActionOrders);
        EXPECT_TRUE(steps.AllRan());
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, CString(u"提示..."));
        EXPECT_EQ(boxes.Calls()[0].text, CString(row.text));
        EXPECT_EQ(boxes.Calls()[0].iconKind, 96);
        EXPECT_EQ(focused, expected);
        // All paths are checked, so this also fails if opening the hub or the dialog starts to
        // send something.
        EXPECT_TRUE(m_bridge.Requests().empty());
        // Holds for the later rows because no row saves anything, not even the last one with its
        // valid seller name.
        EXPECT_TRUE(LoginSetting(u"Nick").IsEmpty()) << "nothing saved";
    }
}

TEST_F(TBLoginDlgTest, AFailedLoginShowsLogsAndKeepsTheDialogOpen) {
    const CString unreachable = u"无法连接到Ardnet，请确认网络是否畅通！";
    // Named here and not built inside the table, because the row keeps a bare pointer to its
    // characters; the string has to outlive every use of the cases.
    const std::u16string deepLogged =
        u"ERR_001:" + std::u16string(2000, u'[') + std::u16string(2000, u']');
    struct Case {
        const char* name;
        std::string reply;
        bool stopBridge;
        const char16_t* logged; // the line after the login URL
        CString caption;
        CString text;
        // When false, the status text must be empty: a message from the bridge itself is shown in
        // the box alone.
        bool statusShown;
        bool flagAfter; // the hub's logged-in flag, set before
    };
    // The logged code tells the failures apart: ERR_001 for a reply that is missing or does not
    // parse, ERR_002 for an error-message object, ERR_004 for valid JSON without the expected
    // result. The raw reply follows the code. In the "no result" row an axaccount sits under
    // another key and must not be taken as the account; this is also the one row that clears the
    // logged-in flag.
    const std::vector<Case> cases = {
        {"not JSON", "<html>busy</html>", false, u"ERR_001:<html>busy</html>", u"错误信息",
         unreachable, true, true},
        {"no reply", "", true, u"ERR_001:", u"错误信息", unreachable, true, true},
        {"bridge error", R"({"error-message":{"code":"9","message":"AppKey无效"}})", false,
         u"ERR_002:{\"error-message\":{\"code\":\"9\",\"message\":\"AppKey无效\"}}", u"AppKey无效",
         u"AppKey无效", false, true},
        {"no result", R"({"other":{"axaccount":"x"}})", false,
         u"ERR_004:{\"other\":{\"axaccount\":\"x\"}}", u"错误信息", unreachable, true, false},
        // Nested past any reply of the bridge: refused as no JSON, and the program goes on.
        {"nested 2,000 levels", std::string(2000, '[') + std::string(2000, ']'), false,
         deepLogged.c_str(), u"错误信息", unreachable, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row has its own bridge, so the row that stops it leaves the fixture's bridge
        // running and the next row starts afresh.
        FakeTaobaoBridge own;
        ASSERT_TRUE(own.Start());
        own.PointSettingsAtMe();
        own.SetReply("/lmr/generatekey", row.reply);
        const CString url = CString("http://" + own.Host() + "/lmr/generatekey");
        if (row.stopBridge) {
            own.Stop();
        }
        // Set to true beforehand, so that a failure that clears the flag can be told from one that
        // leaves it alone.
        m_hub->SetLoggedIn(true);
        LogWatch log;
        CScriptedMsgBox boxes;
        bool stayedOpen = false;
        QString status;
        ModalSteps steps({[&](QWidget* window) {
            auto* login = qobject_cast<CTBLoginDlg*>(window);
            ASSERT_NE(login, nullptr);
            TypeInto(login->NickEdit(), QStringLiteral("小店"));
            TypeInto(login->AppKeyEdit(), QStringLiteral("K1"));
            TypeInto(login->AppSecretEdit(), QStringLiteral("Sec#7Qz"));
            ClickAt(login->ConfirmButton());
            // The box appears once the reply, or the failed connection, has been dealt with, so
            // the step waits up to 10 seconds. The step timer goes on firing during the wait but
            // does nothing, as no step is left.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.Calls().empty(); }, 10000));
            stayedOpen = login->isVisible();
            // The status must be copied before Escape: once ShowLogin returns, no login dialog is
            // left alive.
            status = login->StatusText()->text();
            QTest::keyClick(login, Qt::Key_Escape);
        }});
        m_hub->ShowLogin(CTBSyncDlg::ActionOrders);
        EXPECT_TRUE(steps.AllRan());
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].caption, row.caption);
        EXPECT_EQ(boxes.Calls()[0].text, row.text);
        EXPECT_EQ(boxes.Calls()[0].iconKind, 96); // the information picture
        EXPECT_EQ(status, row.statusShown ? QStringOf(unreachable) : QString());
        EXPECT_TRUE(log.Logged(url));
        EXPECT_TRUE(log.Logged(row.logged));
        EXPECT_EQ(m_hub->IsLoggedIn(), row.flagAfter);
        EXPECT_TRUE(m_dialog->GetTBAccount().IsEmpty()) << "nothing stored";
        EXPECT_TRUE(m_hub->Account().IsEmpty());
        EXPECT_EQ(LoginDialogsAlive(), 0);
    }
}

// A BridgeHost that names https: the login and its AppSecret go over TLS to that host.
TEST_F(TBLoginDlgTest, AnHttpsBridgeHostGetsTheLoginOverTls) {
    const std::string cert = m_folder.file("bridge.pem");
    const std::string key = m_folder.file("bridge.key");
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    // A machine without a usable openssl skips the test instead of failing it.
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "openssl cannot make a test certificate";
    }
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    // The handlers run on the server's threads, so the list of bodies is filled under a lock.
    std::mutex mutex;
    std::vector<std::string> bodies;
    tls.Post("/lmr/generatekey", [&](const httplib::Request& request, httplib::Response& reply) {
        std::lock_guard<std::mutex> lock(mutex);
        bodies.push_back(request.body);
        reply.set_content(kLoginOk, "application/json; charset=utf-8");
    });
    // Gives an empty object to any GET that the page opened after the login may send.
    tls.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& reply) {
        reply.set_content("{}", "application/json; charset=utf-8");
    });
    // The system picks a free port, and it is bound before the thread starts, so the number is
    // known for the setting and a connection cannot come too early.
    const int port = tls.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // listen_after_bind blocks until stop, hence the thread. Up to the join use EXPECT and not
    // ASSERT: an early return would destroy a thread that is still joinable, which ends the whole
    // program.
    std::thread server([&] { tls.listen_after_bind(); });
    WritePrivateProfileString(CWebSettings::kSection, u"BridgeHost",
                              CString("https://127.0.0.1:" + std::to_string(port)),
                              CWebSettings::GetIniPath());
    // The certificate is self-signed, so it serves as its own CA file; without this setting the
    // client has no ground to accept it.
    WritePrivateProfileString(CWebSettings::kSection, u"HttpsCaFile", CString(cert),
                              CWebSettings::GetIniPath());
    CScriptedMsgBox boxes;
    QString page;
    {
        ModalSteps steps({LogInAsShop(), ClosePage(&page)});
        m_hub->ShowLogin(CTBSyncDlg::ActionShopInfo);
        EXPECT_TRUE(steps.AllRan());
    }
    tls.stop();
    // After the join no handler runs any more, so bodies can be read below without the lock.
    server.join();
    // Nothing went to the plain bridge; the secret arrived over TLS.
    EXPECT_TRUE(m_bridge.RequestsTo("/lmr/generatekey").empty());
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0] == "appkey=K1&appsecret=Sec%237Qz&nick=%E5%B0%8F%E5%BA%97")
        << "the posted body differs";
    EXPECT_EQ(m_hub->Account(), CString(u"acc9Z"));
}

// The settings are written before the dialog opens, and the step confirms without typing, so the
// posted values can come from nowhere but the settings.
TEST_F(TBLoginDlgTest, APlainAppSecretOfBeforeLogsInAndIsThenStoredSealed) {
    SetLoginSetting(u"Nick", u"老店");
    SetLoginSetting(u"AppKey", u"K2");
    SetLoginSetting(u"Appsecret", u"Plain$9k");
    CScriptedMsgBox boxes;
    QString shown[3];
    QString page;
    {
        ModalSteps steps({[&](QWidget* window) {
                              auto* login = qobject_cast<CTBLoginDlg*>(window);
                              ASSERT_NE(login, nullptr);
                              shown[0] = login->NickEdit()->text();
                              shown[1] = login->AppKeyEdit()->text();
                              shown[2] = login->AppSecretEdit()->text();
                              EXPECT_EQ(login->AppSecretEdit()->echoMode(), QLineEdit::Password);
                              ClickAt(login->ConfirmButton());
                          },
                          ClosePage(&page)});
        // Goes through the hub's own button instead of ShowLogin, which also shows that a hub not
        // yet logged in asks for the login first.
        ClickAt(m_hub->TextButton(CTBSyncDlg::ActionOrders));
        EXPECT_TRUE(steps.AllRan());
    }
    EXPECT_EQ(shown[0], QStringLiteral("老店"));
    EXPECT_EQ(shown[1], QStringLiteral("K2"));
    EXPECT_EQ(shown[2], QStringLiteral("Plain$9k"));
    const auto posts = m_bridge.RequestsTo("/lmr/generatekey");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].body == "appkey=K2&appsecret=Plain%249k&nick=%E8%80%81%E5%BA%97")
        << "the posted body differs";
    const CString stored = LoginSetting(u"Appsecret");
    EXPECT_EQ(stored.Left(4), CString(u"sb1:"));
    // Find gives -1 when the text is absent, so below zero means the plain secret is not part of
    // the stored value.
    EXPECT_LT(stored.Find(u"Plain$9k"), 0);
    CString opened;
    CString reason;
    // Opening the stored value again proves that the secret can be recovered, which the prefix
    // alone would not show.
    ASSERT_TRUE(UserSecrets::OpenSecret(stored, opened, reason));
    EXPECT_EQ(opened, CString(u"Plain$9k"));
    EXPECT_EQ(LoginSetting(u"Nick"), CString(u"老店"));
}

// Plain settings are cut at 99 characters, but a sealed value must be read whole, since a cut one
// could not be opened again.
TEST_F(TBLoginDlgTest, LongSettingsReadAs99CharactersButASealedSecretWhole) {
    struct Case {
        const char* name;
        CString nick;
        CString appKey;
        CString stored; // Appsecret as written
        QString secretShown;
    };
    const CString hundred(u'n', 100);
    CString sealed;
    CString reason;
    // Exactly 99 characters, so the secret itself fits the limit while its sealed form exceeds it.
    // The assertion on the sealed length guards this: with a shorter form the second row would
    // prove nothing.
    const CString longSecret(u's', 99);
    ASSERT_TRUE(UserSecrets::SealSecret(longSecret, sealed, reason));
    ASSERT_GT(sealed.GetLength(), 99);
    const std::vector<Case> cases = {
        {"plain values", hundred, CString(u'k', 130), CString(u'p', 100),
         QString(99, QLatin1Char('p'))},
        {"a sealed secret longer than the buffer", CString(u"店"), CString(u"K"), sealed,
         QStringOf(longSecret)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SetLoginSetting(u"Nick", row.nick);
        SetLoginSetting(u"AppKey", row.appKey);
        SetLoginSetting(u"Appsecret", row.stored);
        // The constructor fills the fields, so the dialog is never shown and needs no steps. A new
        // one is built for each row, after that row's settings are written.
        CTBLoginDlg login(m_hub, CTBSyncDlg::ActionOrders, m_dialog.get());
        // Left(99) cuts the 100 letters to 99 and leaves the one-character name of the second row
        // as it is.
        EXPECT_EQ(login.NickEdit()->text(), QStringOf(row.nick.Left(99)));
        EXPECT_EQ(login.AppKeyEdit()->text(), QStringOf(row.appKey.Left(99)));
        EXPECT_EQ(login.AppSecretEdit()->text(), row.secretShown);
    }
}

TEST_F(TBLoginDlgTest, TheHelpLinkOpensTheAddressOfItsSetting) {
    WritePrivateProfileString(CWebSettings::kSection, u"TBLoginHelpUrl",
                              u"http://127.0.0.1:1/help/tb.html", CWebSettings::GetIniPath());
    CScriptedMsgBox boxes;
    ModalSteps steps({[&](QWidget* window) {
        auto* login = qobject_cast<CTBLoginDlg*>(window);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->windowTitle(), QStringLiteral("Lumaro-淘宝账号登录"));
        // The open hook set in the base SetUp records the address in m_opened, so the test can
        // read it there.
        ClickAt(login->HelpLink());
        EXPECT_TRUE(login->isVisible());
        QTest::keyClick(login, Qt::Key_Escape);
    }});
    m_hub->ShowLogin(CTBSyncDlg::ActionShopInfo);
    EXPECT_TRUE(steps.AllRan());
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], CString(u"http://127.0.0.1:1/help/tb.html"));
    EXPECT_TRUE(m_bridge.Requests().empty());
    EXPECT_FALSE(m_hub->IsLoggedIn()) << "Escape leaves the hub as it was";
}

// Return in the last field must do the same as a click on the confirm button, up to the opening of
// the page.
TEST_F(TBLoginDlgTest, EnterInAFieldConfirms) {
    CScriptedMsgBox boxes;
    QString page;
    ModalSteps steps({[&](QWidget* window) {
                          auto* login = qobject_cast<CTBLoginDlg*>(window);
                          ASSERT_NE(login, nullptr);
                          TypeInto(login->NickEdit(), QStringLiteral("小店"));
                          TypeInto(login->AppKeyEdit(), QStringLiteral("K1"));
                          TypeInto(login->AppSecretEdit(), QStringLiteral("Sec#7Qz"));
                          QTest::keyClick(login->AppSecretEdit(), Qt::Key_Return);
                      },
                      ClosePage(&page)});
    m_hub->ShowLogin(CTBSyncDlg::ActionItems);
    EXPECT_TRUE(steps.AllRan());
    // The title was noted by the second step; it shows that the action passed to ShowLogin decides
    // which page follows the login.
    EXPECT_EQ(page, QStringLiteral("Lumaro-商品信息同步"));
    EXPECT_TRUE(m_hub->IsLoggedIn());
}

} // namespace
