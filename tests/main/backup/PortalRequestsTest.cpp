// The requests of the cloud account panel and the portal against real loopback servers
// (HTTPS with a certificate made for the test): the relay documents, the Ardnet name check,
// the portal's member data and its reply readers, the single sign-on, and a registration
// whose last login fails.

#include "BackupTestSupport.h"
#include "CommonTool.h"
#include "FormBody.h"
#include "KuaipanAccountDlg.h"
#include "NetBackupDlg.h"
#include "PortalAccount.h"
#include "PortalSsoLogin.h"
#include "WebSettings.h"

#include <httplib.h>

#include <QTest>

#include <mutex>

namespace {

// One HTTPS server for the relay, the sign-on and the portal: each request is kept and
// answered by the handler.
class Service {
public:
    using Handler = std::function<std::string(const std::string& path, const std::string& body)>;
    Service(const std::string& cert, const std::string& key) : m_server(cert.c_str(), key.c_str()) {
        auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back({request.target, request.body});
            response.set_content(m_handler ? m_handler(request.path, request.body) : "",
                                 "text/xml; charset=utf-8");
        };
        m_server.Post(".*", answer);
        m_server.Get(".*", answer);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~Service() {
        m_server.stop();
        m_thread.join();
    }
    int Port() const { return m_port; }
    void SetHandler(Handler handler) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handler = std::move(handler);
    }
    struct Seen {
        std::string target;
        std::string body;
    };
    std::vector<Seen> Requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.clear();
    }

private:
    httplib::SSLServer m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    Handler m_handler;
    std::vector<Seen> m_requests;
};

class PortalRequests : public BackupPageTest {
protected:
    void SetUp() override {
        BackupPageTest::SetUp();
        setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) {
            unsetenv(proxy);
        }
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            m_config.file("s.key") + "' -out '" + m_config.file("s.pem") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            GTEST_SKIP() << "openssl cannot make a test certificate";
        }
        m_service = std::make_unique<Service>(m_config.file("s.pem"), m_config.file("s.key"));
        const std::string host = "127.0.0.1:" + std::to_string(m_service->Port());
        Set(u"PortalHost", CString::FromUtf8("https://" + host));
        Set(u"SsoHost", CString::FromUtf8(host));
        Set(u"HttpsCaFile", CString::FromUtf8(m_config.file("s.pem")));
        Set(u"ConnectivityProbeUrl", CString());
        Set(u"KuaipanServiceAccount", u"service@maker.example");
        Set(u"KuaipanServicePassword", u"svc-Secret9");
    }
    void TearDown() override {
        m_dialog.reset();
        m_service.reset();
        BackupPageTest::TearDown();
    }
    static void Set(const char16_t* key, const CString& value) {
        WritePrivateProfileString(CWebSettings::kSection, key, value, CWebSettings::GetIniPath());
    }

    TempFolder m_config;
    std::unique_ptr<Service> m_service;
    std::unique_ptr<CNetBackupDlg> m_dialog;
};

TEST(RelayDocuments, ValuesAreEscapedAndTheLayoutIsExact) {
    EXPECT_EQ(kuaipan_relay::RegisterDocument(u"T&1", u"a<b@x.cn", u"p&<w").ToUtf8(),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><xLive>\r<token>T&amp;1</token>\r"
              "<email>a&lt;b@x.cn</email>\r<password>p&amp;&lt;w</password>\r</xLive>");
    EXPECT_EQ(kuaipan_relay::IsRegisteredDocument(u"T", u"a&b@x.cn").ToUtf8(),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><xLive>\r<token>T</token>\r"
              "<email>a&amp;b@x.cn</email>\r</xLive>");
    EXPECT_EQ(kuaipan_relay::LoginDocument(u"u&1", u"<pw>", u"dev").ToUtf8(),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r<xLive>\r<user>u&amp;1</user>\r"
              "<password>&lt;pw&gt;</password>\r<deviceId>dev</deviceId>\r"
              "<clientName>XliveSDK</clientName>\r<clientVersion>V2.0.8.0</clientVersion>\r"
              "</xLive>");
    EXPECT_EQ(kuaipan_relay::UserSyncDocument(u"shop1", u"a&b<c", u"x@y.cn").ToUtf8(),
              "<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r<type>userSync</type>\r"
              "<data>\r<attr name=\"userAccount\">shop1</attr><attr name=\"password\">"
              "a&amp;b&lt;c</attr><attr name=\"email\">x@y.cn</attr></data></request>");
    EXPECT_EQ(UserInfoDocument(u"a&<b").ToUtf8(),
              "<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r<type>getUserInfo</type>"
              "\r<data>\r<attr name=\"userAccount\">a&amp;&lt;b</attr></data></request>");
}

TEST(RelayDocuments, ArdnetNamesAndReplyReaders) {
    struct Case {
        const char16_t* name;
        const char16_t* refusal;
    };
    for (const Case& row : {
             Case{u"", u"Ardnet账号不能为空!"},
             Case{u"店ab", u"Ardnet账号不能含有中文!"},
             Case{u"ab", u"必须是由4~20个字母,数字组成."},
             Case{u"abc", u"必须是由4~20个字母,数字组成."},
             Case{u"abc_d", u"必须是由4~20个字母,数字组成."},
             Case{u"abcdefghij0123456789x", u"必须是由4~20个字母,数字组成."},
             Case{u"shop", u""},
             Case{u"Shop2024abcdefghij01", u""},
         }) {
        SCOPED_TRACE(CString(row.name).ToUtf8());
        EXPECT_EQ(kuaipan_relay::CheckArdnetName(row.name), CString(row.refusal));
    }
    const CString reply = u"<response><status>0</status><data><attr name=\"nickName\">小店"
                          u"</attr><attr name=\"tail\">no end";
    EXPECT_EQ(ParseResponseStatus(reply + u"</attr></data></response>"), CString(u"0"));
    EXPECT_EQ(ParseResponseStatus(u"not xml"), CString());
    EXPECT_EQ(ParseResponseAttr(reply, u"nickName"), CString(u"小店"));
    EXPECT_EQ(ParseResponseAttr(reply, u"tail"), CString());
    EXPECT_EQ(ParseResponseAttr(reply, u"missing"), CString());
    EXPECT_EQ(GetXmlValue(u"<r><token>abc</token>", CString(), u"token"), CString(u"abc"));
    EXPECT_EQ(GetXmlValue(u"<r><a name=\"x\">1</a>", u"a name", u"x"), CString(u"1"));
    EXPECT_EQ(GetXmlValue(u"<r><token>abc", CString(), u"token"), CString());
}

TEST_F(PortalRequests, MemberDataIsReadOnlyForStatusZero) {
    // The portal's GET over plain HTTP, as its host is set by default.
    httplib::Server portal;
    std::mutex mutex;
    std::vector<std::string> targets;
    std::string reply;
    portal.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(mutex);
        targets.push_back(request.target);
        response.set_content(reply, "text/xml; charset=utf-8");
    });
    const int port = portal.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { portal.listen_after_bind(); });
    while (!portal.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Set(u"PortalHost", CString::FromUtf8("http://127.0.0.1:" + std::to_string(port)));
    auto serve = [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        reply = text;
    };
    CString lastLogin = u"unchanged";
    serve("<response><status>1</status><data><attr name=\"nickName\">x</attr>"
          "</data></response>");
    EXPECT_EQ(GetUserInfo(u"shop&1", lastLogin), CString());
    EXPECT_EQ(lastLogin, CString(u"unchanged"));
    serve("<response><status>0</status><data><attr name=\"nickName\">小店</attr>"
          "<attr name=\"lastLoginTime\">2024-03-01 08:00:00</attr></data></response>");
    EXPECT_EQ(GetUserInfo(u"shop&1", lastLogin), CString(u"小店"));
    EXPECT_EQ(lastLogin, CString(u"2024-03-01 08:00:00"));
    // The document travels enciphered; deciphered it holds the escaped account.
    portal.stop();
    thread.join();
    ASSERT_EQ(targets.size(), 2u);
    const std::string& target = targets.back();
    ASSERT_EQ(target.rfind("/federation/commonservice/servicePortal.do?shortName=lmrlmo&alg=0"
                           "&cipherCode=",
                           0),
              0u);
    const size_t start = target.find("cipherCode=") + 11;
    const std::string cipher = UrlDecode(target.substr(start, target.find("&iv=") - start));
    EXPECT_EQ(CCommonTool::DecryptFromBase64(CString::FromUtf8(cipher),
                                             CWebSettings::GetPortalCipherKey(),
                                             CWebSettings::GetPortalCipherIV()),
              UserInfoDocument(u"shop&1"));
}

TEST_F(PortalRequests, SingleSignOnPostsBothFormsAndEncodesTheirValues) {
    const std::string first =
        "<form><input name=\"loginResult\" VALUE=\"OK\"><input name=\"checkTime\" "
        "VALUE=\"20240301\"><input name=\"ssoToken\" VALUE=\"tok-1\"><input name=\"iv\" "
        "VALUE=\"iv-9\"><input name=\"cipherCode\" VALUE=\"ab+c/d==\"></form>";
    struct Case {
        const char* name;
        const char16_t* account;
        std::string firstReply;
        std::string secondReply;
        BOOL expected;
        size_t requests;
    };
    for (const Case& row : {
             Case{"no account", u"", first, "LoginSucceed", FALSE, 0},
             Case{"no loginResult", u"shop1", "<form></form>", "LoginSucceed", FALSE, 1},
             Case{"refused", u"shop1", first, "denied", FALSE, 2},
             Case{"signed on", u"shop1", first, "<p>LoginSucceed</p>", TRUE, 2},
         }) {
        SCOPED_TRACE(row.name);
        m_service->Clear();
        m_service->SetHandler([&row](const std::string& path, const std::string&) {
            return path == "/sso/ssoCommonLoginService" ? row.firstReply : row.secondReply;
        });
        EXPECT_EQ(PortalSsoLogin(row.account, u"p&w=<1>", CString()), row.expected);
        const auto requests = m_service->Requests();
        ASSERT_EQ(requests.size(), row.requests);
        if (row.requests == 2) {
            auto one = FormFields(requests[0].body);
            EXPECT_EQ(one["name"], "shop1");
            EXPECT_EQ(one["password"], "p&w=<1>"); // whole, though it holds & and =
            EXPECT_EQ(one["RelayState"], "https://127.0.0.1:" + std::to_string(m_service->Port()) +
                                             "/sso/handleAuthResponse.do?");
            auto two = FormFields(requests[1].body);
            EXPECT_EQ(requests[1].target, "/sso/handleAuthResponse.do?");
            EXPECT_EQ(two["checkTime"], "20240301");
            EXPECT_EQ(two["ssoToken"], "tok-1");
            EXPECT_EQ(two["iv"], "iv-9");
            EXPECT_EQ(two["cipherCode"], "ab+c/d==");
        }
    }
}

TEST_F(PortalRequests, TheRelayGoesOverHttpsAndRefusesPlainHttpToOtherHosts) {
    m_service->SetHandler([](const std::string&, const std::string&) {
        return std::string("<xLive><result>ok</result><token>relay-token</token></xLive>");
    });
    CString token;
    EXPECT_EQ(LoginKuaiPanAccount(u"a&b@x.cn", u"p<w", token), 1);
    EXPECT_EQ(token, CString(u"relay-token"));
    const auto requests = m_service->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/federation/forkuaipan/kuaipan.do?api=login");
    EXPECT_NE(requests[0].body.find("<user>a&amp;b@x.cn</user>"), std::string::npos);
    EXPECT_NE(requests[0].body.find("<password>p&lt;w</password>"), std::string::npos);

    Set(u"KuaipanRelayScheme", u"http");
    Set(u"PortalHost", u"http://relay.example.invalid");
    m_service->Clear();
    token.Empty();
    EXPECT_EQ(LoginKuaiPanAccount(u"a@x.cn", u"pw", token), 0);
    EXPECT_TRUE(token.IsEmpty());
}

TEST_F(PortalRequests, ARegistrationWhoseLoginFailsSaysSoAtTheAddress) {
    m_service->SetHandler([](const std::string& path, const std::string& body) {
        if (body.find("<user>new@shop.cn</user>") != std::string::npos) {
            return std::string("<xLive><result>fail</result></xLive>");
        }
        (void)path;
        return std::string("<xLive><result>ok</result><token>svc</token>"
                           "<isRegistered>0</isRegistered></xLive>");
    });
    m_dialog = std::make_unique<CNetBackupDlg>(m_context, &m_mainWindow);
    m_dialog->show();
    SendMessage(m_dialog.get(), WM_COMMAND, IDC_NB_SWITCH, 245); // to registration
    CKuaipanAccountDlg* form = m_dialog->AccountForm();
    ASSERT_EQ(form->Mode(), 1);
    qobject_cast<QLineEdit*>(form->Control(IDC_KP_EMAIL))->setText("new@shop.cn");
    qobject_cast<QLineEdit*>(form->Control(IDC_KP_PASSWORD))->setText("secret12");
    qobject_cast<QLineEdit*>(form->Control(IDC_KP_CONFIRM))->setText("secret12");
    QWidget* agree = form->Control(IDC_KP_AGREE);
    QTest::mouseClick(agree, Qt::LeftButton, {}, agree->rect().center());
    QWidget* reg = form->Control(IDC_KP_REGISTER);
    QTest::mouseClick(reg, Qt::LeftButton, {}, reg->rect().center());
    EXPECT_EQ(LastTip(), "快盘账号已注册，但登录失败，请直接登录！");
    EXPECT_TRUE(reg->isEnabled());
    EXPECT_TRUE(m_context.m_sysBll.GetKuaipanAccount(m_context.m_db).IsEmpty());
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeRegister);
    std::vector<std::string> targets;
    for (const auto& request : m_service->Requests()) {
        targets.push_back(request.target);
    }
    EXPECT_EQ(targets,
              (std::vector<std::string>{"/federation/forkuaipan/kuaipan.do?api=login",
                                        "/federation/forkuaipan/kuaipan.do?api=userRegister",
                                        "/federation/forkuaipan/kuaipan.do?api=login"}));
}

// The main window's side of the page context: it reads the bound account again when told.
class AccountContext : public CPageContext {
public:
    void RefreshOnlineAccount() override {
        ++refreshes;
        storedAtRefresh = m_db.execScalar(u"select count(*) from OnlineUser where UserName=?",
                                          CString(u"shop2024")) == 1;
    }
    int refreshes = 0;
    bool storedAtRefresh = false;
};

TEST_F(PortalRequests, AnArdnetAccountRegisteredHereIsTakenByTheMainWindowAtOnce) {
    m_service->SetHandler([](const std::string& path, const std::string&) {
        if (path.find("ajaxCheck.do") != std::string::npos) {
            return std::string("<response><status>0</status></response>");
        }
        if (path.find("servicePortal.do") != std::string::npos) {
            return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><response><status>0"
                               "</status><attr name=\"userNum\">20001</attr></response>");
        }
        return std::string("<xLive><result>ok</result><token>tok</token>"
                           "<isRegistered>0</isRegistered></xLive>");
    });
    AccountContext context;
    context.m_db.open(CString::FromUtf8(m_home.file("data.lmr")));
    context.m_dbWeb.open(CString::FromUtf8(m_home.file("web.info")));
    context.m_strUserID = u"1";
    context.m_strUserName = u"admin";
    m_dialog = std::make_unique<CNetBackupDlg>(context, &m_mainWindow);
    m_dialog->show();
    m_dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    SendMessage(m_dialog.get(), WM_COMMAND, IDC_NB_SWITCH, 245); // to registration
    CKuaipanAccountDlg* form = m_dialog->AccountForm();
    ASSERT_EQ(form->Mode(), 1);
    QWidget* name = form->Control(IDC_KP_ARDNET);
    ASSERT_TRUE(name->isVisible());
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    QTest::keyClicks(name, "shop2024");
    // Leaving the field checks the name with the portal.
    QWidget* email = form->Control(IDC_KP_EMAIL);
    QTest::mouseClick(email, Qt::LeftButton, {}, email->rect().center());
    QTest::keyClicks(email, "new@shop.cn");
    QWidget* password = form->Control(IDC_KP_PASSWORD);
    QTest::mouseClick(password, Qt::LeftButton, {}, password->rect().center());
    QTest::keyClicks(password, "secret12");
    QWidget* confirm = form->Control(IDC_KP_CONFIRM);
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    QTest::keyClicks(confirm, "secret12");
    QWidget* agree = form->Control(IDC_KP_AGREE);
    QTest::mouseClick(agree, Qt::LeftButton, {}, agree->rect().center());
    EXPECT_EQ(0, context.refreshes);
    QWidget* reg = form->Control(IDC_KP_REGISTER);
    QTest::mouseClick(reg, Qt::LeftButton, {}, reg->rect().center());
    bool synced = false;
    for (const auto& request : m_service->Requests()) {
        synced = synced || request.target.find("servicePortal.do") != std::string::npos;
    }
    EXPECT_TRUE(synced) << LastTip();
    EXPECT_EQ(1, context.refreshes);
    EXPECT_TRUE(context.storedAtRefresh);
    m_dialog.reset();
}

} // namespace
