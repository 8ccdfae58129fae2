// The web SMS calls against a loopback HTTPS server that plays the portal, trusted through
// the HttpsCaFile setting.

#include "WebSms.h"
#include "CodePage.h"
#include "PortalPostService.h"
#include "Profile.h"
#include "ProgramFolderFixture.h"
#include "WebSettings.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs OpenCommService, SendSmsOpen and GetAccountInfo against a local HTTPS server and checks
// both the form they post and what they make of the answer. The fixture creates a one-day
// certificate, starts the server with it, then writes the server's address and the certificate's
// path into the settings the calls use. A test chooses the answer with SetReply, makes the call
// and reads the request back from LastTarget and LastBody, and Fields turns that body into decoded
// pairs. The failure test also searches the log files in the folder given by LUMARO_HOME.
const std::string g_logFolder = std::getenv("LUMARO_HOME") ? std::getenv("LUMARO_HOME") : "";

// The logs are decoded from UTF-16LE and handed back as UTF-8, so the tests can search them with
// ordinary string literals. A log that does not exist reads as empty and adds nothing.
std::string ReadLogs() {
    std::string all;
    for (const char* name : {"log1.txt", "log2.txt", "log3.txt"}) {
        std::ifstream in(g_logFolder + "/" + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        all += CString(MultiByteToWide(CP_UTF16LE, bytes)).ToUtf8();
    }
    return all;
}

// Undoes form encoding byte by byte: "a+b%2C" becomes "a b,". A '%' without two characters after
// it is copied as it stands, which keeps substr inside the text.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The form fields of a body, in their order, decoded.
std::vector<std::pair<std::string, std::string>> Fields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // The test is <= so that an empty piece at the end still counts: "a=1&" gives two fields and
    // an empty body gives one empty field. The last piece sets start to size + 1, which ends the
    // loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' inside a value cannot cut it.
        // Only the first '=' separates; a piece without one becomes a name with an empty value.
        fields.emplace_back(pair.substr(0, equals), equals == std::string::npos
                                                        ? ""
                                                        : PercentDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// Holds the characters that have a meaning in a form body as well as non-ASCII ones, so a value
// posted without encoding would come back from Fields changed or split.
const std::string kPassword = "密码&50%+x=y";

class WebSmsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // A proxy taken from the environment could draw the requests away from the loopback
        // server.
        for (const char* proxy :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
            unsetenv(proxy);
        }
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            m_folder.file("sms.key") + "' -out '" + m_folder.file("sms.pem") + "' >/dev/null 2>&1";
        // Skipping leaves m_service null. The test body is then not run, and the reset in TearDown
        // does nothing to a null pointer.
        if (std::system(command.c_str()) != 0) {
            GTEST_SKIP() << "openssl cannot make a test certificate";
        }
        m_service =
            std::make_unique<PortalPostService>(m_folder.file("sms.pem"), m_folder.file("sms.key"));
        ASSERT_TRUE(m_service->Valid());
        // The port is known only once the service exists, so this setting has to be written after
        // it is created.
        SetSetting(u"PortalHost",
                   CString::FromUtf8("https://127.0.0.1:" + std::to_string(m_service->Port())));
        SetSetting(u"HttpsCaFile", CString::FromUtf8(m_folder.file("sms.pem")));
        SetSetting(u"ConnectivityProbeUrl", CString());
        SetSetting(u"PostIdleTimeout", CString(u"5000"));
    }
    void TearDown() override { m_service.reset(); }
    void SetSetting(const char16_t* key, const CString& value) {
        WritePrivateProfileString(CWebSettings::kSection, key, value, CWebSettings::GetIniPath());
    }
    // Wraps a return code in the portal's XML; whatever is in more follows returnCode as its
    // sibling inside response.
    static std::string Reply(const std::string& code, const std::string& more = "") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><returnCode>" + code +
               "</returnCode>" + more + "</response>";
    }

    std::unique_ptr<PortalPostService> m_service;
};

TEST_F(WebSmsTest, SendingPostsEveryValueEncoded) {
    const CString password = CString::FromUtf8(kPassword);
    const CString content = CString::FromUtf8("今日营业额 100% & 明日+1 【小店】");
    ASSERT_EQ(1, OpenCommService(u"店主&1", password));
    // Nothing follows the question mark: the values travel in the body, not in the address.
    EXPECT_EQ("/api/portal.do?", m_service->LastTarget());
    using Fields_ = std::vector<std::pair<std::string, std::string>>;
    // Comparing whole vectors checks the order of the fields and the absence of extra ones, not
    // just their values.
    EXPECT_EQ((Fields_{{"action", "openCommService"},
                       {"sysCode", "QTV$170$650"},
                       {"userName", "店主&1"},
                       {"password", kPassword}}),
              Fields(m_service->LastBody()));

    CString outcome;
    ASSERT_EQ(1, SendSmsOpen(u"店主&1", password, CString(), u"13900000000,13800000000", content,
                             outcome));
    EXPECT_EQ(CString(u"OK"), outcome);
    const std::string body = m_service->LastBody();
    // This looks at the raw body because Fields would decode a bare comma and %2C to the same
    // text.
    EXPECT_NE(std::string::npos, body.find("&mobileNum=13900000000%2C13800000000&"));
    EXPECT_EQ((Fields_{{"action", "sendSmsOpen"},
                       {"userName", "店主&1"},
                       {"password", kPassword},
                       {"mobileNum", "13900000000,13800000000"},
                       {"content", content.ToUtf8()}}),
              Fields(body));
}

TEST_F(WebSmsTest, AFailedSendGivesTheCodeAndLogsNoPassword) {
    struct Case {
        std::string reply;
        const char16_t* outcome;
    };
    const Case cases[] = {
        {Reply("-1008"), u"-1008"},
        {Reply("-1005"), u"-1005"},
        {"", u""},
        {"<<not xml", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        m_service->SetReply(c.reply);
        // The preset value shows that outcome is overwritten even when the reply is empty or not
        // XML and no code can be read.
        CString outcome = u"unchanged";
        EXPECT_EQ(0, SendSmsOpen(u"店主", CString::FromUtf8(kPassword), CString(), u"139", u"你好",
                                 outcome));
        EXPECT_EQ(CString(c.outcome), outcome);
        EXPECT_EQ(0, OpenCommService(u"店主", CString::FromUtf8(kPassword)));
    }
    const std::string logs = ReadLogs();
    EXPECT_NE(std::string::npos, logs.find("failed to send sms ！"));
    EXPECT_NE(std::string::npos, logs.find("-1008"));
    EXPECT_EQ(std::string::npos, logs.find("密码"));
    // These are the encoded bytes of the password's first character, so a log of the posted body
    // would be caught as well as one of the plain password.
    EXPECT_EQ(std::string::npos, logs.find("%E5%AF%86"));
}

TEST_F(WebSmsTest, TheBalanceIsReadFromItsEntries) {
    struct Case {
        std::string reply;
        int result;
        float deposit;
        float other;
    };
    const std::string entries =
        "<feeResult><entry><string>ACCOUNT_TYPE_DEPOSIT</string><big-decimal>12.5</big-decimal>"
        "</entry><entry><string>ACCOUNT_TYPE_GIFT</string><big-decimal>3.2</big-decimal>"
        "</entry></feeResult>";
    const Case cases[] = {
        {Reply("0", entries), 1, 12.5f, 3.2f},
        {Reply("0", "<feeResult><entry><string>X</string><big-decimal>abc</big-decimal>"
                    "</entry></feeResult>"),
         1, -1.0f, 0.0f},
        {Reply("0"), 1, -1.0f, -1.0f},
        {Reply("-1"), 0, -1.0f, -1.0f},
        {"", 0, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        m_service->SetReply(c.reply);
        // Both amounts start at -1 to tell "not touched" from "read as zero". An entry of another
        // type holding "abc" sets other to 0 and leaves deposit at -1, while a reply without
        // entries leaves both and still returns 1.
        float deposit = -1.0f;
        float other = -1.0f;
        EXPECT_EQ(c.result, GetAccountInfo(u"店主 1", deposit, other));
        EXPECT_FLOAT_EQ(c.deposit, deposit);
        EXPECT_FLOAT_EQ(c.other, other);
        // Compared undecoded, which pins the blank in the user name to '+' rather than %20.
        EXPECT_EQ("action=queryBalance&userName=%E5%BA%97%E4%B8%BB+1&type=0",
                  m_service->LastBody());
    }
}

} // namespace
