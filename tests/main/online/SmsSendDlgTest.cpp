// "短信群发" through the router on a real account set: the counter, the checks, the web
// channel against a loopback HTTPS portal, the modem channel against a modem played on a
// pseudo-terminal, the address book, the member login and the exit.

#include "SmsSendDlg.h"
#include "CodePage.h"
#include "ContactTestSupport.h"
#include "FakeGsmModem.h"
#include "GrapRadioBox.h"
#include "GsmModem.h"
#include "ModalTestSupport.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "ShellTestSupport.h"
#include "SkinPaint.h"
#include "SysBLL.h"
#include "UtilUiHooks.h"
#include "WebSettings.h"

#include <QPlainTextEdit>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// An unescaped "&" would cut the password field short, so comparing this value at the portal also
// checks the form encoding, and the Chinese part checks the UTF-8 conversion.
const std::string kPassword = "密码&1";

// Parses a form body and returns one decoded field. A missing key and an empty value both give an
// empty string, so callers cannot tell them apart.
std::string FormValue(const std::string& body, const std::string& key) {
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    const auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
}

// The portal's SMS action on 127.0.0.1: one reply per action, every body kept.
class SmsPortal {
public:
    SmsPortal(const std::string& cert, const std::string& key)
        : m_server(cert.c_str(), key.c_str()) {
        // The content reader delivers the body in pieces; they are joined first, so the raw form
        // text is kept as it arrived and is parsed only when a field is asked for.
        m_server.Post("/api/portal.do", [this](const httplib::Request&, httplib::Response& response,
                                               const httplib::ContentReader& reader) {
            std::string body;
            reader([&body](const char* data, size_t length) {
                body.append(data, length);
                return true;
            });
            // Handlers run on server threads while the test changes replies and reads bodies, so
            // both members are used under this lock. It is taken after reading, so a slow upload
            // does not hold up the test.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bodies.push_back(body);
            // An action without a prepared reply gets an empty body, because the map creates the
            // missing entry.
            response.set_content(m_replies[FormValue(body, "action")], "text/xml; charset=utf-8");
        });
        // Binding before the thread starts makes the free port known here; SetUp needs it to write
        // the PortalHost setting.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        SetCode("openCommService", "0");
        SetCode("sendSmsOpen", "0");
        SetBalance("12.5", "3.2");
    }
    ~SmsPortal() {
        // stop ends the listening loop; the join must come before the members go, since the thread
        // uses m_server.
        m_server.stop();
        m_thread.join();
    }
    static std::string Reply(const std::string& code, const std::string& more = "") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><returnCode>" + code +
               "</returnCode>" + more + "</response>";
    }
    void SetCode(const std::string& action, const std::string& code) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies[action] = Reply(code);
    }
    // Two fee entries, one of them the deposit. The window shows their sum: 12.5 and 3.2 appear as
    // 15.70.
    void SetBalance(const std::string& deposit, const std::string& other) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies["queryBalance"] = Reply(
            "0", "<feeResult><entry><string>ACCOUNT_TYPE_DEPOSIT</string><big-decimal>" + deposit +
                     "</big-decimal></entry><entry><string>GIFT</string>"
                     "<big-decimal>" +
                     other + "</big-decimal></entry></feeResult>");
    }
    // Returns copies of the requests for one action in order of arrival, so back() is the latest
    // and the size is the number of requests so far.
    std::vector<std::string> Bodies(const std::string& action) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> found;
        for (const std::string& body : m_bodies) {
            if (FormValue(body, "action") == action) {
                found.push_back(body);
            }
        }
        return found;
    }
    bool Valid() { return m_server.is_valid(); }
    // The send's reply comes that much later.
    std::atomic<int> m_sendDelayMs{0};
    int Port() const { return m_port; }

private:
    httplib::SSLServer m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, std::string> m_replies;
    std::vector<std::string> m_bodies;
};

// Each test gets its own HTTPS portal, an ini file without modem ports and a login. An account and
// a modem are added by the tests that need them, before Open, because the window looks for both
// when it opens.
class SmsSendDlgTest : public ContactTest {
protected:
    void SetUp() override {
        ContactTest::SetUp();
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            m_folder.file("sms.key") + "' -out '" + m_folder.file("sms.pem") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            GTEST_SKIP() << "openssl cannot make a test certificate";
        }
        for (const char* proxy :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
            // A proxy set in the environment could catch requests meant for the loopback address,
            // and the portal would then see nothing.
            unsetenv(proxy);
        }
        m_portal = std::make_unique<SmsPortal>(m_folder.file("sms.pem"), m_folder.file("sms.key"));
        ASSERT_TRUE(m_portal->Valid());
        SetWebSetting(u"PortalHost",
                      CString::FromUtf8("https://127.0.0.1:" + std::to_string(m_portal->Port())));
        // The certificate is self-signed, so it is also its own authority; with it as CA file the
        // normal verification passes.
        SetWebSetting(u"HttpsCaFile", CString::FromUtf8(m_folder.file("sms.pem")));
        SetWebSetting(u"ConnectivityProbeUrl", CString());
        SetWebSetting(u"PostIdleTimeout", CString(u"5000"));
        m_clock = std::make_shared<FakeClock>();
        // Installed before a window can open, because the modem takes its port and clock from here
        // when it is created.
        CGsmModem::UseDevices([] { return std::make_unique<CSerialGsmPort>(20, 60, 0, 100); },
                              m_clock);
        SetPorts("");
        ASSERT_TRUE(LogIn());
    }
    // The order follows who uses whom: the window uses the modem and the portal, and the modem
    // uses the devices. The fake modems, which hold a plain pointer to the clock, go before the
    // fixture's own members. A skipped SetUp leaves m_portal null, and reset accepts that.
    void TearDown() override {
        ContactTest::TearDown(); // the SMS window goes with the main window
        CGsmModem::ReleaseInstance();
        CGsmModem::UseDevices(nullptr, nullptr);
        m_modems.clear();
        m_portal.reset();
        // The runner is static and would otherwise carry a test's lambda, with its dangling
        // captures, into the next test.
        CSmsSendDlg::SetMemberRegRunner(nullptr);
    }

    void SetPorts(const std::string& ports) {
        WritePrivateProfileString(u"GSMMODEM", u"Ports", CString::FromUtf8(ports),
                                  GetProgramFolder() + u"AWMain.ini");
    }
    // Must be called before Open, whose probe reads the port list. The list then names just the
    // newest modem. The reference stays valid when the vector grows, as it holds pointers.
    FakeModem& AddModem() {
        m_modems.push_back(std::make_unique<FakeModem>(m_clock.get(), false));
        SetPorts(m_modems.back()->Device());
        return *m_modems.back();
    }
    void BindAccount() {
        CString error;
        ASSERT_GT(m_sysBll.SaveOnlineUser(Db(), u"店主", CString::FromUtf8(kPassword), u"a@b.cn",
                                          u"1", m_dialog->m_strUserID, m_dialog->m_strUserName,
                                          error),
                  0)
            << error.ToUtf8();
    }

    // Also finds the window while it is hidden, since Qt lists hidden top-level widgets too. A
    // null result therefore means that it was destroyed or not yet created.
    static CSmsSendDlg* Window() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* sms = qobject_cast<CSmsSendDlg*>(window)) {
                return sms;
            }
        }
        return nullptr;
    }
    // Opens the window through the router and waits for its modem probe.
    CSmsSendDlg* Open() {
        m_dialog->OpenFunction(1, u"短信群发");
        CSmsSendDlg* window = Window();
        // A function with a return value cannot use ASSERT, so it reports the failure, skips the
        // waits and leaves the null check to the caller.
        EXPECT_NE(nullptr, window);
        if (window != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->DetectionDone(); }, 20000));
        }
        return window;
    }
    // Clicks into the box and types at the cursor. It clears nothing, so callers empty a used box
    // first.
    static void Type(QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        TypeText(box, text);
    }
    // Into the content, clicked at its text area.
    static void TypeContent(CSmsSendDlg* window, const QString& text) {
        QTest::mouseClick(window->ContentBox()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, 5));
        TypeText(window->ContentBox(), text);
    }
    // Selects all and deletes it, as the user empties a box.
    static void Empty(QWidget* box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
    }
    static void Fill(CSmsSendDlg* window, const QString& numbers, const QString& content) {
        Type(window->RecipientsBox(), numbers);
        TypeContent(window, content);
    }
    static QString Status(CSmsSendDlg* window) { return window->StatusLine()->text(); }
    // The text of the last balloon the window asked for.
    CString LastTip() const {
        return m_tips.Tips().empty() ? CString() : m_tips.Tips().back().text;
    }
    // The enabled send button marks the end of a send. Called before the button was disabled, this
    // would return at once, so it belongs after the click or key that starts the send.
    static bool WaitSent(CSmsSendDlg* window) {
        return QTest::qWaitFor([window] { return window->SendButton()->isEnabled(); }, 20000);
    }

    CSysBLL m_sysBll;
    std::unique_ptr<SmsPortal> m_portal;
    std::shared_ptr<FakeClock> m_clock;
    std::vector<std::unique_ptr<FakeModem>> m_modems;
    CTipRecorder m_tips;
};

TEST_F(SmsSendDlgTest, TheCounterCountsTheSignatureOnlyWhenItIsSent) {
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    TypeContent(window, QStringLiteral("abc"));
    Type(window->SignBox(), QStringLiteral("x"));
    // The signature is sent in brackets, so "x" adds three characters: abc[x] is 6. Unticking
    // leaves 3.
    EXPECT_EQ(QStringLiteral("共6字符(1条)"), Status(window));
    QTest::mouseClick(window->SignCheck(), Qt::LeftButton);
    EXPECT_EQ(0, window->SignCheck()->GetCheck());
    EXPECT_EQ(QStringLiteral("共3字符(1条)"), Status(window));
    QTest::mouseClick(window->SignCheck(), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("共6字符(1条)"), Status(window));

    struct Case {
        int chars;
        const char* status;
    };
    Empty(window->SignBox()); // an empty signature counts nowhere, box ticked or not
    // A message part holds 65 characters and each further one starts a new part: 65 gives 1, 66
    // and 130 give 2, 131 gives 3.
    for (const Case& c : {Case{65, "共65字符(1条)"}, Case{66, "共66字符(2条)"},
                          Case{130, "共130字符(2条)"}, Case{131, "共131字符(3条)"}}) {
        SCOPED_TRACE(c.chars);
        Empty(window->ContentBox());
        // An emptied box shows no count at all rather than zero characters.
        EXPECT_TRUE(Status(window).isEmpty());
        TypeContent(window, QString(c.chars, QLatin1Char('a')));
        EXPECT_EQ(QString::fromUtf8(c.status), Status(window));
    }
}

TEST_F(SmsSendDlgTest, BadRecipientsAndAnEmptyTextAreRefused) {
    // With an account bound, the refusals below come from the input and not from a missing login.
    BindAccount();
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    struct Case {
        const char* name;
        QString numbers;
        QString content;
        const char16_t* tip;
    };
    const Case cases[] = {
        {"the hint still shown", QString(), QStringLiteral("你好"),
         u"请正确填写接收短信的手机号码!"},
        {"ten digits", QStringLiteral("1380013800"), QStringLiteral("你好"),
         u"请正确填写接收短信的手机号码!"},
        {"no text", QStringLiteral("13800138000"), QString(), u"请填写短信内容，1~1024个字符!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ClearInput();
        // The hint fills the recipients box only while it lacks the focus. It must not be taken
        // for a number, which the first row checks.
        window->ContentBox()->setFocus(); // the recipients' hint comes back
        if (!c.numbers.isEmpty()) {
            Type(window->RecipientsBox(), c.numbers);
        }
        if (!c.content.isEmpty()) {
            TypeContent(window, c.content);
        }
        QTest::mouseClick(window->SendButton(), Qt::LeftButton);
        EXPECT_EQ(CString(c.tip), LastTip());
    }
    // A send would run beside the test, so a request started by mistake gets time to arrive before
    // the portal is read.
    QTest::qWait(200);
    EXPECT_TRUE(m_portal->Bodies("sendSmsOpen").empty());
}

TEST_F(SmsSendDlgTest, TheWebChannelSendsOneListAndTellsEachOutcome) {
    BindAccount();
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    // Without a modem the channel choice is hidden and the web note shows.
    EXPECT_TRUE(window->ModemRadio()->isHidden());
    EXPECT_TRUE(window->WebRadio()->isHidden());
    EXPECT_FALSE(window->WebNote()->isHidden());
    EXPECT_FALSE(window->AgreementLink()->isHidden());
    EXPECT_TRUE(window->ModemNote1()->isHidden());
    EXPECT_EQ(QStringLiteral("您的Ardnet账户余额："), window->BalanceCaption()->text());
    // The balance comes from the portal after the window is up, so its text is awaited.
    ASSERT_TRUE(QTest::qWaitFor(
        [window] { return window->BalanceValue()->text() == QStringLiteral("15.70元"); }, 20000));

    struct Case {
        const char* code;
        const char16_t* tip;
        const char* status;
    };
    // Two codes have a text of their own and -1 falls to the general "try again later". Success
    // comes last, so the use count after the loop shows that the three failures were not counted.
    const Case cases[] = {
        {"-1008", u"短信发送失败!手机号码错误!", "发送失败!"},
        {"-1005", u"短信发送失败!通讯中心连接失败!", "发送失败!"},
        {"-1", u"短信发送失败!请稍候重试!", "发送失败!"},
        {"0", u"短信发送成功!", "发送成功!"},
    };
    // The shown balance is still 15.70; the check after the loop finds 21.00 only if it was
    // fetched again.
    m_portal->SetBalance("20", "1");
    int sends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_portal->SetCode("sendSmsOpen", c.code);
        window->ClearInput();
        // The blanks and the full-width semicolon must be turned into one comma-separated list,
        // and "%&" must survive the form encoding.
        Fill(window, QStringLiteral("138 0013 8000；13900139000"), QStringLiteral("今天10%&到货"));
        Type(window->SignBox(), QStringLiteral("小店"));
        QTest::mouseClick(window->SendButton(), Qt::LeftButton);
        // Checked right after the click: the window locks itself before the network work begins.
        EXPECT_FALSE(window->SendButton()->isEnabled());
        EXPECT_EQ(QStringLiteral("发送中..."), Status(window));
        // A second send while the first runs starts nothing.
        QTest::keyClick(window->ContentBox(), Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(WaitSent(window));
        ++sends;
        EXPECT_EQ(CString(c.tip), LastTip());
        EXPECT_EQ(QString::fromUtf8(c.status), Status(window));
        const std::vector<std::string> bodies = m_portal->Bodies("sendSmsOpen");
        // One request per round in total. It would be one too many if Control+Enter had started a
        // second send during the first.
        ASSERT_EQ(static_cast<size_t>(sends), bodies.size());
        EXPECT_EQ("13800138000,13900139000", FormValue(bodies.back(), "mobileNum"));
        EXPECT_EQ("今天10%&到货[小店]", FormValue(bodies.back(), "content"));
        EXPECT_EQ(kPassword, FormValue(bodies.back(), "password"));
    }
    // Four tries but one count: a web send is counted when it succeeds.
    EXPECT_EQ(1, UseCount(u"415"));
    EXPECT_EQ(QStringLiteral("21.00元"), window->BalanceValue()->text());
    // The signature typed with the message was stored and can be read back for this account set.
    EXPECT_EQ(CString(u"小店"), m_sysBll.GetSMSSign(Db()));

    // A service that cannot be opened sends nothing.
    m_portal->SetCode("openCommService", "-2");
    window->ClearInput();
    Fill(window, QStringLiteral("13800138000"), QStringLiteral("再来"));
    QTest::keyClick(window->ContentBox(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(WaitSent(window));
    EXPECT_EQ(CString(u"短信发送失败!"), LastTip());
    EXPECT_EQ(static_cast<size_t>(sends), m_portal->Bodies("sendSmsOpen").size());
}

TEST_F(SmsSendDlgTest, HidingDuringAWebSendKeepsTheTicksAndTheWindowComesBack) {
    BindAccount();
    const int tick = AddContact(u"同事", u"小王", u"13700137000");
    CCustomerBLL().UpdateIsSelectByID(Db(), 1, tick);
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    // The balance query makes the window busy too. Waiting for its end makes sure that IsBusy
    // below speaks of the send.
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->IsBusy(); }, 20000)); // the balance
    m_portal->m_sendDelayMs = 1500;
    Fill(window, QStringLiteral("13700137000"), QStringLiteral("你好"));
    // Enter on the focused send button sends.
    window->SendButton()->setFocus();
    QTest::keyClick(window->SendButton(), Qt::Key_Return);
    ASSERT_TRUE(window->IsBusy());
    // Closing during a send only hides the window. The ticks in the address book stay, and the
    // window shows itself again to tell the outcome.
    QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(1, Ticked(u"小王")) << "the selection stays while the send runs";
    ASSERT_TRUE(WaitSent(window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(CString(u"短信发送成功!"), LastTip());
    // Enter on the focused close button hides it, now clearing the ticks.
    window->CloseButton()->setFocus();
    QTest::keyClick(window->CloseButton(), Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    // This time no send is running, so closing also clears the selection in the database.
    EXPECT_EQ(0, Ticked(u"小王"));
}

TEST_F(SmsSendDlgTest, TheModemQueuesValidNumbersOnlyAndTellsARefusal) {
    FakeModem& modem = AddModem();
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    // An answering modem brings up the channel choice and is selected at once, with its notes in
    // place of the web note.
    EXPECT_EQ(1, window->ModemAvailable());
    EXPECT_FALSE(window->ModemRadio()->isHidden());
    EXPECT_EQ(1, window->ModemRadio()->GetCheck());
    EXPECT_FALSE(window->ModemNote1()->isHidden());
    EXPECT_TRUE(window->WebNote()->isHidden());

    // Of the three entries only the first counts: the second starts with +86 and the third ends in
    // a letter. Invalid ones are dropped without a message while a valid one remains.
    Fill(window, QStringLiteral("13800138000,+8613800138000;1380013800x"), QStringLiteral("你好"));
    QTest::mouseClick(window->SendButton(), Qt::LeftButton);
    // Needs no wait: on this channel success means that the message was queued, not that the modem
    // has sent it.
    EXPECT_EQ(CString(u"短信发送成功!"), LastTip());
    EXPECT_EQ(QStringLiteral("发送成功!"), Status(window));
    // The expected PDU is built with the modem's own encoder from a zeroed record, which also ends
    // the copied text. The peer carries 86 before the typed number, and dcs 8 selects UCS-2,
    // needed for Chinese.
    GsmSmsRecord expected{};
    std::strcpy(expected.szSmsc, "8613800100500");
    std::strcpy(expected.szPeer, "8613800138000");
    expected.dcs = 8;
    const std::string text = CStringToGbk(CString(u"你好"));
    std::memcpy(expected.szText, text.data(), text.size());
    // The text fits into one part, so index 0 is the whole message. 0x1A is Control+Z, which ends
    // the PDU after the send command.
    const std::string pdu = CGsmModem::EncodePdu(CGsmModem::SplitSms(expected)[0]) + "\x1A";
    // The PDU begins with the service centre: 08 bytes follow, type 91 for an international
    // number. That prefix tells it from the other commands.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !modem.CommandsStartingWith("0891").empty(); }, 20000));
    // Leaves time for an unwanted second message to appear before the exact comparison.
    QTest::qWait(300);
    EXPECT_EQ(std::vector<std::string>{pdu}, modem.CommandsStartingWith("0891"));
    EXPECT_EQ(0, UseCount(u"415")); // modem sends are not counted

    // Nothing valid: told so, nothing queued.
    window->ClearInput();
    // The second number has eleven digits but starts with 2, so neither entry is a mobile number
    // and the send is refused as a whole.
    Fill(window, QStringLiteral("+8613800138000,23800138000"), QStringLiteral("你好"));
    QTest::mouseClick(window->SendButton(), Qt::LeftButton);
    EXPECT_EQ(CString(u"请正确填写接收短信的手机号码!"), LastTip());
    EXPECT_TRUE(window->SendButton()->isEnabled());
}

TEST_F(SmsSendDlgTest, TheWindowWorksWhileTheModemProbeWaitsForASilentPort) {
    // The last argument makes this modem stay silent, where AddModem passes false.
    m_modems.push_back(std::make_unique<FakeModem>(m_clock.get(), true));
    SetPorts(m_modems.back()->Device());
    // Each unanswered command waits 1.5 s.
    CGsmModem::UseDevices([] { return std::make_unique<CSerialGsmPort>(20, 1500, 0, 100); },
                          m_clock);
    m_dialog->OpenFunction(1, u"短信群发");
    // Open is avoided here, because it waits for the end of the probe and the point is to type
    // while the probe is still running.
    CSmsSendDlg* window = Window();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    TypeContent(window, QStringLiteral("abc"));
    EXPECT_EQ(QStringLiteral("共3字符(1条)"), Status(window));
    EXPECT_FALSE(window->DetectionDone()) << "the probe does not hold the window";
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->DetectionDone(); }, 20000));
    // A port that exists but does not answer counts as no modem, so the channel choice stays
    // hidden.
    EXPECT_EQ(0, window->ModemAvailable());
    EXPECT_TRUE(window->ModemRadio()->isHidden());
}

TEST_F(SmsSendDlgTest, AFullModemQueueIsReported) {
    AddModem();
    m_clock->m_blockOn = 20; // the modem's worker is held: nothing leaves its ring
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(1, window->ModemAvailable());
    GsmSmsRecord filler{};
    std::strcpy(filler.szPeer, "8613900000000");
    filler.dcs = 8;
    std::strcpy(filler.szText, "x");
    // The ring takes kRingSize - 1 messages while nothing is removed, so the loop fills it exactly
    // and the window's own message is the first one refused.
    for (int i = 0; i < CGsmModem::kRingSize - 1; ++i) {
        ASSERT_TRUE(CGsmModem::Instance()->QueueSms(filler)) << i;
    }
    Fill(window, QStringLiteral("13800138000"), QStringLiteral("你好"));
    QTest::mouseClick(window->SendButton(), Qt::LeftButton);
    // A full queue is reported at once as a failure to retry, and the send button stays usable.
    EXPECT_EQ(CString(u"短信发送失败!请稍候重试!"), LastTip());
    EXPECT_EQ(QStringLiteral("发送失败!"), Status(window));
    EXPECT_TRUE(window->SendButton()->isEnabled());
}

TEST_F(SmsSendDlgTest, ReopeningShowsTheSameWindowEmptiedAndClosingClearsTheTicks) {
    const int tick = AddContact(u"同事", u"小王", u"13700137000");
    CCustomerBLL().UpdateIsSelectByID(Db(), 1, tick);
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    Fill(window, QStringLiteral("13800138000"), QStringLiteral("你好"));
    Type(window->SignBox(), QStringLiteral("店"));
    // Unticked here so that the check after reopening can show the tick coming back by itself.
    QTest::mouseClick(window->SignCheck(), Qt::LeftButton);
    // Esc and Enter outside the content close nothing.
    QTest::keyClick(window->RecipientsBox(), Qt::Key_Escape);
    QTest::keyClick(window->RecipientsBox(), Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());

    QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // The tick was set in the database before opening, so closing clears it even though the
    // address book was not used.
    EXPECT_EQ(0, Ticked(u"小王"));
    m_dialog->OpenFunction(1, u"短信群发");
    // The same pointer: closing hides the window, and the router shows that object again.
    EXPECT_EQ(window, Window());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ContentBox()->toPlainText().isEmpty());
    EXPECT_TRUE(window->SignBox()->text().isEmpty());
    EXPECT_EQ(1, window->SignCheck()->GetCheck());
    EXPECT_TRUE(window->RecipientsBox()->hasFocus() || window->RecipientsBox()->text().isEmpty());
    // Both openings are counted, though only the first created the window.
    EXPECT_EQ(2, UseCount(u"414"));
}

TEST_F(SmsSendDlgTest, TheAddressBookAddsEachNumberOnce) {
    AddContact(u"同事", u"小王", u"13700137000");
    AddContact(u"同事", u"小李", u"13600136000");
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    // This number is also in the address book, so the merge has a duplicate to drop.
    Type(window->RecipientsBox(), QStringLiteral("13700137000"));
    ModalDriver<CAddressBookDlg> driver([&](CAddressBookDlg& book) {
        EXPECT_FALSE(window->isVisible());
        // Contact rows start at 1, so the last row is ContactCount itself.
        for (int row = 1; row <= book.ContactCount(); ++row) {
            ClickCell(book.Grid(), CAddressBookDlg::ColSelect, row);
        }
        QTest::mouseClick(book.OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(window->AddressBookButton(), Qt::LeftButton);
    ASSERT_TRUE(driver.Seen());
    EXPECT_TRUE(window->isVisible());
    // The typed number keeps its place and only the new one is added behind it.
    EXPECT_EQ(QStringLiteral("13700137000,13600136000"), window->RecipientsBox()->text());
    // Hiding for the address book is not a closing: the ticks survive it.
    EXPECT_EQ(1, Ticked(u"小王"));
}

// Picking numbers hides the window for the address book; shown again, it keeps the channel
// the user chose.
TEST_F(SmsSendDlgTest, TheAddressBookKeepsTheChosenChannel) {
    AddContact(u"同事", u"小王", u"13700137000");
    AddModem();
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(1, window->ModemAvailable());
    // The window opens on the modem, so web comes first as a real change; the second round changes
    // back.
    for (const bool web : {true, false}) {
        SCOPED_TRACE(web ? "web platform" : "modem");
        QTest::mouseClick(web ? window->WebRadio() : window->ModemRadio(), Qt::LeftButton);
        ASSERT_EQ(web ? 1 : 0, window->WebRadio()->GetCheck());
        ModalDriver<CAddressBookDlg> driver([&](CAddressBookDlg& book) {
            ClickCell(book.Grid(), CAddressBookDlg::ColSelect, 1);
            QTest::mouseClick(book.OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(window->AddressBookButton(), Qt::LeftButton);
        ASSERT_TRUE(driver.Seen());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(web ? 1 : 0, window->WebRadio()->GetCheck());
        EXPECT_EQ(web ? 0 : 1, window->ModemRadio()->GetCheck());
        // Notes are checked besides the radio boxes, as showing the window again could reset one
        // without the other.
        EXPECT_EQ(web, !window->WebNote()->isHidden());
        EXPECT_EQ(web, window->ModemNote1()->isHidden());
    }
    // Opened again from the main window, it starts on the modem as at every opening.
    QTest::mouseClick(window->WebRadio(), Qt::LeftButton);
    QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    // Open returns the same object and waits for the probe, so the modem is known again when the
    // channel is checked.
    ASSERT_EQ(window, Open());
    EXPECT_EQ(1, window->ModemRadio()->GetCheck());
}

TEST_F(SmsSendDlgTest, WithoutAnAccountTheLinkLeadsToTheMemberLogin) {
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(QStringLiteral("立即注册账号"), window->BalanceCaption()->text());
    EXPECT_TRUE(window->BalanceValue()->isHidden());
    // The balloon appears by itself some time after opening, without a click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_tips.Tips().empty(); }, 5000));
    EXPECT_EQ(CString(u"发送短信功能需要Ardnet账号！请点这里立即注册."), LastTip());

    // A web send without an account only points at the link again.
    Fill(window, QStringLiteral("13800138000"), QStringLiteral("你好"));
    // The new tip has the same text as the old one, so only a higher count proves that it was
    // shown again.
    const size_t tips = m_tips.Tips().size();
    QTest::mouseClick(window->SendButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tips.Tips().size() > tips; }, 5000));
    EXPECT_EQ(CString(u"发送短信功能需要Ardnet账号！请点这里立即注册."), LastTip());

    // Before the member dialog is in the program, the link says so.
    {
        // The scripted box lives just for this block, where the link has no runner and answers
        // with a message.
        CScriptedMsgBox boxes;
        QTest::mouseClick(window->BalanceCaption(), Qt::LeftButton);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(u"注册与登录：该功能尚未提供"), boxes.Calls()[0].text);
        EXPECT_EQ(QStringLiteral("立即注册账号"), window->BalanceCaption()->text());
    }
    int runs = 0;
    // The runner stands in for the member dialog: it fills account and password by reference, and
    // true reports a login. The window then takes the account over and asks for its balance.
    CSmsSendDlg::SetMemberRegRunner([&](CPageContext&, CString& account, CString& password) {
        ++runs;
        account = u"新会员";
        password = u"pw";
        return true;
    });
    QTest::mouseClick(window->BalanceCaption(), Qt::LeftButton);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(CString(u"新会员"), window->OnlineAccount());
    EXPECT_EQ(QStringLiteral("您的账户余额："), window->BalanceCaption()->text());
    EXPECT_FALSE(window->BalanceValue()->isHidden());
    ASSERT_TRUE(QTest::qWaitFor(
        [window] { return window->BalanceValue()->text() == QStringLiteral("15.70元"); }, 20000));
    // One query in all, made for the new account: none went out while there was no account.
    ASSERT_EQ(1u, m_portal->Bodies("queryBalance").size());
    EXPECT_EQ("新会员", FormValue(m_portal->Bodies("queryBalance")[0], "userName"));
    // With an account the caption is no link.
    QTest::mouseClick(window->BalanceCaption(), Qt::LeftButton);
    EXPECT_EQ(1, runs);
}

TEST_F(SmsSendDlgTest, TheExitStopsTheWindowAndClosesTheModemPort) {
    FakeModem& modem = AddModem();
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(1, window->ModemAvailable());
    // Taken before the stop, so the hang-up seen afterwards is caused by it.
    EXPECT_FALSE(modem.HungUp());
    m_dialog->StopSmsWork();
    // The window is destroyed here, not hidden, so the earlier pointer must not be used again.
    EXPECT_EQ(nullptr, Window());
    EXPECT_TRUE(QTest::qWaitFor([&] { return modem.HungUp(); }, 5000));
    // A new opening makes a new window.
    CGsmModem::UseDevices([] { return std::make_unique<CSerialGsmPort>(20, 60, 0, 100); }, m_clock);
    SetPorts("");
    CSmsSendDlg* again = Open();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(0, again->ModemAvailable());
}

TEST_F(SmsSendDlgTest, ScreenshotOfTheSmsWindow) {
    BindAccount();
    AddModem();
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    // The picture is taken only after the balance has arrived, so it shows the amount.
    ASSERT_TRUE(QTest::qWaitFor(
        [window] { return window->BalanceValue()->text() == QStringLiteral("15.70元"); }, 20000));
    Fill(window, QStringLiteral("13800138000,13900139000"),
         QStringLiteral("本店新到春季货品，欢迎光临选购！"));
    Type(window->SignBox(), QStringLiteral("小店"));
    SaveShot(window, "sms_send.png");
    // The web platform chosen by hand shows its note and the agreement instead.
    QTest::mouseClick(window->WebRadio(), Qt::LeftButton);
    EXPECT_EQ(1, window->WebRadio()->GetCheck());
    EXPECT_EQ(0, window->ModemRadio()->GetCheck());
    EXPECT_TRUE(window->ModemNote1()->isHidden());
    EXPECT_FALSE(window->WebNote()->isHidden());
    SaveShot(window, "sms_send_web.png");
    EXPECT_LT(window->WebNote()->geometry().right(), window->AgreementLink()->geometry().left());
    // Nothing overlaps: each row of controls lies above the next.
    const auto bottom = [](QWidget* w) { return w->geometry().bottom(); };
    const auto top = [](QWidget* w) { return w->geometry().top(); };
    EXPECT_LT(bottom(window->ModemRadio()), top(window->BalanceCaption()));
    EXPECT_LT(bottom(window->BalanceCaption()), top(window->ModemNote1()));
    EXPECT_LT(bottom(window->ModemNote2()), top(window->RecipientsBox()));
    EXPECT_LT(bottom(window->RecipientsBox()), top(window->StatusLine()));
    EXPECT_LT(bottom(window->StatusLine()), top(window->ContentBox()));
    EXPECT_LT(bottom(window->ContentBox()), top(window->SignBox()));
    EXPECT_LT(bottom(window->SignBox()), top(window->SendButton()));
    EXPECT_LT(window->RecipientsBox()->geometry().right(),
              window->AddressBookButton()->geometry().left());
    // right() is the last pixel inside a QRect, so the added 1 lets the two buttons share one
    // pixel column at most.
    EXPECT_LT(window->MinimizeButton()->geometry().right(),
              window->CloseButton()->geometry().left() + 1);
}

TEST_F(SmsSendDlgTest, TheAgreementLinkOpensTheAgreementFile) {
    CSmsSendDlg* window = Open();
    ASSERT_NE(nullptr, window);
    std::vector<CString> opened;
    const ShellOpenHook previous = SetShellOpenHook([&](const CString& target) {
        opened.push_back(target);
        return TRUE;
    });
    QTest::mouseClick(window->AgreementLink(), Qt::LeftButton);
    // Restored straight after the click, because the hook refers to the local vector.
    SetShellOpenHook(previous);
    ASSERT_EQ(1u, opened.size());
    // The target reaches the hook with the backslash as written, before a translation to the
    // platform's paths.
    EXPECT_EQ(CSkinPaint::GetAppPath() + u"\\协议.txt", opened[0]);
}

// Checks the static text helpers alone, without a window, portal or login.
TEST(SmsSendTextTest, NumberRules) {
    struct Case {
        const char16_t* typed;
        const char16_t* web;
        std::vector<CString> modem;
    };
    // Blanks vanish inside a number, and runs of separators count as one. Quotes and colons
    // separate numbers for the modem but stay in the web list, as the last row shows.
    const Case cases[] = {
        {u"138 0013 8000；13900139000",
         u"13800138000,13900139000",
         {u"13800138000", u"13900139000"}},
        {u"1,,2;;3，4;5", u"1,2,3,4,5", {u"1", u"2", u"3", u"4", u"5"}},
        {u"1'2\"3:4", u"1'2\"3:4", {u"1", u"2", u"3", u"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.typed).ToUtf8());
        EXPECT_EQ(CString(c.web), CSmsSendDlg::NormalizeWebNumbers(c.typed));
        EXPECT_EQ(c.modem, CSmsSendDlg::NormalizeNumbers(c.typed));
    }
    // A mobile number is exactly eleven digits and starts with 1. The refused ones miss by a
    // prefix, the first digit, length, a letter or having no text.
    for (const char16_t* good : {u"13800138000", u"19999999999"}) {
        EXPECT_TRUE(CSmsSendDlg::IsMobileNumber(good)) << CString(good).ToUtf8();
    }
    for (const char16_t* bad :
         {u"+8613800138000", u"23800138000", u"1380013800", u"1380013800a", u"138001380001", u""}) {
        EXPECT_FALSE(CSmsSendDlg::IsMobileNumber(bad)) << CString(bad).ToUtf8();
    }
    // Both forms end as country code plus number without "+": 86 is put before a bare number, and
    // an existing +86 loses only its sign.
    EXPECT_EQ(CString(u"8613800138000"), CSmsSendDlg::ModemPeerNumber(u"13800138000"));
    EXPECT_EQ(CString(u"8613800138000"), CSmsSendDlg::ModemPeerNumber(u"+8613800138000"));
    // Brackets are added only when the signature is ticked and not empty; otherwise the text goes
    // out unchanged.
    EXPECT_EQ(CString(u"abc"), CSmsSendDlg::ComposeMessage(u"abc", u"", true));
    EXPECT_EQ(CString(u"abc"), CSmsSendDlg::ComposeMessage(u"abc", u"店", false));
    EXPECT_EQ(CString(u"abc[店]"), CSmsSendDlg::ComposeMessage(u"abc", u"店", true));
    // An empty side adds no stray comma, and a number already in the list is not added again.
    EXPECT_EQ(CString(u"1,2,3"), CSmsSendDlg::MergeRecipients(u"", u"1,2,3"));
    EXPECT_EQ(CString(u"13700137000,13600136000"),
              CSmsSendDlg::MergeRecipients(u"13700137000", u"13700137000,13600136000"));
    EXPECT_EQ(CString(u"139"), CSmsSendDlg::MergeRecipients(u"139", u""));
}

} // namespace
