// The password retrieval against a real mail service on 127.0.0.1 (HTTPS with a
// certificate made for the test): the address check, the new passwords and the mail that
// carries them, long mails and awkward addresses, and the failures that must change
// nothing.

#include "FindPasswordDlg.h"

#include "FormBody.h"
#include "PPToolTip.h"
#include "PortalPostService.h"
#include "PostMailRequest.h"
#include "QtText.h"
#include "SettingsTestSupport.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "WebSettings.h"
#include "XmlReturnCode.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The logger keeps the program folder it found when the library loaded.
const std::string g_logFolder = std::getenv("LUMARO_HOME") ? std::getenv("LUMARO_HOME") : "";

// A port nobody listens on.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

constexpr const char* kAddress = "boss+shop&co@shop.cn";

class FindPasswordDlgTest : public SettingsPagesTest {
protected:
    void SetUp() override {
        SettingsPagesTest::SetUp();
        for (const char* proxy :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
            unsetenv(proxy);
        }
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            m_folder.file("mail.key") + "' -out '" + m_folder.file("mail.pem") +
            "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            GTEST_SKIP() << "openssl cannot make a test certificate";
        }
        m_service =
            std::make_unique<PortalPostService>(m_folder.file("mail.pem"), m_folder.file("mail.key"));
        ASSERT_TRUE(m_service->Valid());
        SetSetting(u"PortalHost",
                   CString::FromUtf8("https://127.0.0.1:" + std::to_string(m_service->Port())));
        SetSetting(u"HttpsCaFile", CString::FromUtf8(m_folder.file("mail.pem")));
        SetSetting(u"ConnectivityProbeUrl", CString());
        SetSetting(u"PostIdleTimeout", CString(u"5000"));
        CSysBLL sysBll;
        sysBll.SaveSystemInfo(m_context.m_db, u"SafeEmail", CString::FromUtf8(kAddress));
        AddOperator(u"仓管", u"旧密码");
        Disable(u"仓管");
    }
    void TearDown() override {
        m_dialog.reset();
        m_service.reset();
        SettingsPagesTest::TearDown();
    }
    void SetSetting(const char16_t* key, const CString& value) {
        WritePrivateProfileString(CWebSettings::kSection, key, value, CWebSettings::GetIniPath());
    }
    CFindPasswordDlg* Open() {
        m_dialog = std::make_unique<CFindPasswordDlg>(m_context.m_db, m_host.get());
        m_dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        return m_dialog.get();
    }
    void Send(const std::string& address) {
        m_dialog->EmailBox()->setText(QString::fromStdString(address));
        QTest::mouseClick(m_dialog->FindButton(), Qt::LeftButton);
    }
    std::string Hash(const char16_t* name) {
        return CString(m_context.m_db.execScalarStr(
                           u"select ifnull(Password, '') from \"User\" where UserName=?", name))
            .ToUtf8();
    }
    std::vector<std::string> Hashes() { return {Hash(u"老板"), Hash(u"营业员"), Hash(u"仓管")}; }
    bool Works(const CString& name, const std::string& password) {
        CSysBLL sysBll;
        return sysBll.ValidateLogin2(m_context.m_db, name, CString::FromUtf8(password));
    }
    // The temporary passwords of the mail, by user name.
    static std::map<std::string, std::string> Passwords(const std::string& text) {
        std::map<std::string, std::string> found;
        static const std::regex line("([^<>\"\\s]+) 的密码是：\"([^\"]+)\"");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
            found[(*it)[1]] = (*it)[2];
        }
        return found;
    }
    static std::string Logs() {
        std::string all;
        for (const std::string& folder : {g_logFolder}) {
            if (folder.empty() || !std::filesystem::exists(folder)) {
                continue;
            }
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                if (entry.path().filename().string().rfind("log", 0) == 0) {
                    // The log is UTF-16 (little-endian) text.
                    std::ifstream in(entry.path(), std::ios::binary);
                    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
                    std::u16string units;
                    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
                        units +=
                            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  static_cast<unsigned char>(bytes[i + 1]) << 8);
                    }
                    all += CString(units).ToUtf8();
                }
            }
        }
        return all;
    }

    std::unique_ptr<PortalPostService> m_service;
    std::unique_ptr<CFindPasswordDlg> m_dialog;
};

} // namespace

TEST_F(FindPasswordDlgTest, AnAddressThatIsNotTheSafetyAddressIsRefused) {
    const std::vector<std::string> before = Hashes();
    CFindPasswordDlg* dialog = Open();
    EXPECT_EQ("Lumaro-找回登录密码", dialog->windowTitle().toStdString());
    for (const char* address :
         {"", "boss@shop.cn", "boss+shop&co@shop.com", "BOSS+SHOP&CO@SHOP.CN"}) {
        SCOPED_TRACE(address);
        Send(address);
        EXPECT_EQ("您输入的邮箱不正确！", dialog->Balloon()->ShownText().ToUtf8());
        EXPECT_TRUE(dialog->EmailBox()->text().isEmpty());
        EXPECT_TRUE(dialog->FindButton()->isEnabled());
    }
    EXPECT_TRUE(m_service->Bodies().empty());
    EXPECT_EQ(before, Hashes());
}

TEST_F(FindPasswordDlgTest, EveryEnabledUserGetsAWorkingPasswordByMail) {
    const std::string disabledHash = Hash(u"仓管");
    CFindPasswordDlg* dialog = Open();
    // Spaces around the address still match; the mail goes to the address as typed.
    Send(std::string(" ") + kAddress);
    EXPECT_EQ("密码已发送到您的邮箱，请及时查收！", dialog->Balloon()->ShownText().ToUtf8());
    EXPECT_FALSE(dialog->FindButton()->isEnabled());

    ASSERT_EQ(1u, m_service->Bodies().size());
    EXPECT_EQ("/api/portal.do?", m_service->Targets()[0]);
    const std::string body = m_service->Bodies()[0];
    EXPECT_EQ(0u, body.find("action=sendEmail&to="));
    std::map<std::string, std::string> fields = FormFields(body);
    EXPECT_EQ(5u, fields.size());
    EXPECT_EQ("sendEmail", fields["action"]);
    EXPECT_EQ(std::string(" ") + kAddress, fields["to"]);
    EXPECT_EQ("Lumaro客服中心！", fields["subject"]);
    EXPECT_EQ("", fields["cc"]);
    const std::string& text = fields["text"];
    EXPECT_NE(std::string::npos, text.find("尊敬的Lumaro用户：")) << text;
    EXPECT_NE(std::string::npos, text.find("此邮件为系统自动发送，请不要回复！"));
    const std::map<std::string, std::string> passwords = Passwords(text);
    ASSERT_EQ(2u, passwords.size()) << text;
    ASSERT_TRUE(passwords.count("老板") && passwords.count("营业员"));
    EXPECT_LT(text.find("老板 的密码是"), text.find("营业员 的密码是"));
    EXPECT_TRUE(Works(u"老板", passwords.at("老板")));
    EXPECT_TRUE(Works(u"营业员", passwords.at("营业员")));
    EXPECT_NE(passwords.at("老板"), passwords.at("营业员"));
    // The disabled user is neither listed nor changed.
    EXPECT_EQ(disabledHash, Hash(u"仓管"));
    EXPECT_EQ(std::string::npos, text.find("仓管"));

    // The mail and its passwords stay out of the log.
    const std::string logs = Logs();
    EXPECT_EQ(std::string::npos, logs.find(passwords.at("老板")));
    EXPECT_EQ(std::string::npos, logs.find("sendEmail"));

    // The close timer, driven here.
    EXPECT_TRUE(dialog->IsCloseTimerRunning());
    EXPECT_TRUE(dialog->isVisible());
    dialog->OnTimer(CFindPasswordDlg::CloseTimerId);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->IsCloseTimerRunning());
}

TEST_F(FindPasswordDlgTest, ALongMailArrivesWhole) {
    // Enough users with long names for a mail far beyond the old 8 KB buffer.
    std::string longName;
    for (int i = 0; i < 40; ++i) {
        longName += "长";
    }
    for (int i = 0; i < 30; ++i) {
        AddOperator(CString::FromUtf8("店员" + std::to_string(i) + longName));
    }
    Open();
    Send(kAddress);
    ASSERT_EQ(1u, m_service->Bodies().size());
    const std::string body = m_service->Bodies()[0];
    EXPECT_GT(body.size(), 8192u + 4096u);
    std::map<std::string, std::string> fields = FormFields(body);
    EXPECT_EQ(kAddress, fields["to"]);
    const std::map<std::string, std::string> passwords = Passwords(fields["text"]);
    EXPECT_EQ(32u, passwords.size());
    const std::string last = "店员29" + longName;
    ASSERT_TRUE(passwords.count(last));
    EXPECT_TRUE(Works(CString::FromUtf8(last), passwords.at(last)));
    EXPECT_NE(std::string::npos, fields["text"].find("此邮件为系统自动发送"));
}

TEST_F(FindPasswordDlgTest, AFailedMailChangesNoPasswordAndIsNotRepeated) {
    struct Case {
        const char* name;
        const char* reply; // null: the service is gone
    } const cases[] = {
        {"returnCode 1", "<?xml version=\"1.0\"?><root><returnCode>1</returnCode></root>"},
        {"no returnCode", "<root><message>busy</message></root>"},
        {"not XML", "Service Unavailable"},
        {"connection refused", nullptr},
    };
    const std::vector<std::string> before = Hashes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t sent = m_service->Bodies().size();
        if (c.reply != nullptr) {
            m_service->SetReply(c.reply);
        } else {
            SetSetting(u"PortalHost",
                       CString::FromUtf8("https://127.0.0.1:" + std::to_string(ClosedPort())));
        }
        CFindPasswordDlg* dialog = Open();
        Send(kAddress);
        EXPECT_EQ("找回密码失败，请联系客户服务中心解决问题！",
                  dialog->Balloon()->ShownText().ToUtf8());
        EXPECT_FALSE(dialog->FindButton()->isEnabled());
        EXPECT_FALSE(dialog->IsCloseTimerRunning());
        EXPECT_EQ(before, Hashes());
        const size_t afterFirst = m_service->Bodies().size();
        EXPECT_EQ(c.reply != nullptr ? sent + 1 : sent, afterFirst);
        // Enter does not try again either.
        QTest::keyClick(dialog->EmailBox(), Qt::Key_Return);
        EXPECT_EQ(afterFirst, m_service->Bodies().size());
        EXPECT_TRUE(dialog->isVisible());
        m_dialog.reset();
    }
    EXPECT_NE(std::string::npos, Logs().find("failed to send mail！"));
}

TEST_F(FindPasswordDlgTest, EnterSendsAndEscapeCloses) {
    CFindPasswordDlg* dialog = Open();
    dialog->EmailBox()->setText(QString::fromUtf8(kAddress));
    QTest::keyClick(dialog->EmailBox(), Qt::Key_Return);
    EXPECT_EQ(1u, m_service->Bodies().size());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST(MailRequestTest, ReturnCodeAndHostAreReadAsTheServiceWritesThem) {
    struct Reply {
        const char* text;
        const char* code;
    } const replies[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><returnCode>0</returnCode></root>", "0"},
        {"<r><data>x</data><returnCode>-3</returnCode></r>", "-3"},
        {"<r><inner><returnCode>0</returnCode></inner></r>", ""},
        {"<r><returnCode/></r>", ""},
        {"Offline", ""},
        {"", ""},
        {"<r><returnCode>0</returnCode>", ""},
    };
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.code, GetXmlReturnCode(CString::FromUtf8(r.text)).ToUtf8());
    }
    struct Host {
        const char* setting;
        bool valid;
        const char* host;
        int port;
    } const hosts[] = {
        {"https://api.example.com", true, "api.example.com", 443},
        {"https://127.0.0.1:8443/", true, "127.0.0.1", 8443},
        {"api.example.com:99/x", true, "api.example.com", 99},
        {"https://[::1]:444", true, "[::1]", 444},
        {"https://host:0", false, "", 0},
        {"https://host:99999", false, "", 0},
        {"https://", false, "", 0},
    };
    for (const Host& h : hosts) {
        SCOPED_TRACE(h.setting);
        CString host;
        int port = 0;
        ASSERT_EQ(h.valid, ParseApiHost(CString::FromUtf8(h.setting), host, port));
        if (h.valid) {
            EXPECT_EQ(h.host, host.ToUtf8());
            EXPECT_EQ(h.port, port);
        }
    }
    // "+", "&" and "=" of the values cannot end or start a field.
    const std::map<std::string, std::string> fields =
        FormFields(BuildMailRequestBody(u"a+b&c=d@x.cn", u"主题 1", u"x&to=evil@x.cn", u"c&c"));
    EXPECT_EQ(5u, fields.size());
    EXPECT_EQ("a+b&c=d@x.cn", fields.at("to"));
    EXPECT_EQ("主题 1", fields.at("subject"));
    EXPECT_EQ("x&to=evil@x.cn", fields.at("text"));
    EXPECT_EQ("c&c", fields.at("cc"));
}
