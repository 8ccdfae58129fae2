// The upgrade check against a loopback version file: what is offered for each version
// file and stored archive, and what is handed to the upgrade program (a recording
// starter; the archives are signed with a key pair of the test).

#include "LumaroVersion.h"
#include "MainTimers.h"
#include "MainWindowTestSupport.h"
#include "MainWorkers.h"
#include "MessageIds.h"
#include "NoticeDlg.h"
#include "ProgramFolder.h"
#include "ScriptedMsgBox.h"
#include "ShellTestSupport.h"
#include "UpgradeHandOff.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <fstream>

namespace {

// UpgradeNotice finds the upgrade notice among the open ones by comparing with this title, so it
// must equal the title the window gives it.
const CString kUpgradeTitle = CString(u"Lumaro") + u"升级提醒";
const CString kQuestion = u"您的Lumaro软件需要更新！执行更新过程会关闭Lumaro。请确认是否立即更新？";

// An empty version still writes an empty new element, whereas an empty file name leaves the
// filename element out, so that the name has to come from the link. Nothing is escaped: the
// arguments must be valid inside XML.
std::string VersionFile(const std::string& version, const std::string& fileName,
                        const std::string& link) {
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><upgrade><ver><old>2.0.0.0</old>";
    body += "<new>" + version + "</new>";
    if (!fileName.empty()) {
        body += "<filename>" + fileName + "</filename>";
    }
    body += "<link>" + link + "</link><description>新功能</description></ver></upgrade>";
    return body;
}

// Creates the parent folders and replaces a file that is already there. The stream is a temporary
// and closes at the end of the statement, so the content is complete for whoever reads the file
// next.
void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

// Runs the real main window against a local version file. A test sets m_body, starts a check, and
// then looks at the notice, the message boxes and the recorded program starts.
class UpgradeCheckTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            // The handler reads m_body at the time of the request, on the server's thread. Tests
            // therefore set the text before they start a check and leave it alone while one is
            // running.
            http.Get("/lmr/lmoupdate/version2.0.xml",
                     [this](const httplib::Request&, httplib::Response& response) {
                         response.set_content(m_body, "text/xml");
                     });
        });
        UseLoopbackWebSettings(m_server->Host(), 10000);
        ASSERT_TRUE(upgrade_handoff::NewPublisherKeyPair(m_publicKey, m_secretKey));
        // Makes the window verify archives with this test's public key; the secret half stays in
        // the fixture, where StoreSigned uses it.
        WritePrivateProfileString(u"UPGRADE", u"PublisherKey", CString(m_publicKey),
                                  u"\\AWMain.ini");
        ASSERT_TRUE(LogIn());
        // A check that finds the busy flag held is put off for a minute.
        ASSERT_TRUE(WaitForQuickSearchLists());
        // Takes the place of the real program start: it notes the program and its argument, and
        // reports success or failure as m_startSucceeds says.
        m_dialog->SetProcessStarter([this](const CString& program, const CString& argument) {
            m_started.emplace_back(program, argument);
            return m_startSucceeds;
        });
        m_dialog->m_strVersionUrl = m_server->Host() + u"/lmr/lmoupdate/version2.0.xml";
    }

    std::string Stored(const std::string& name) { return m_folder.file("Upgrade/" + name); }

    // The signature is written beside the archive under the same name with .sig added. The content
    // need not be a real archive, since the signature covers plain bytes.
    void StoreSigned(const std::string& name) {
        WriteFile(Stored(name), "archive of the new program folder");
        std::string why;
        ASSERT_TRUE(upgrade_handoff::SignUpgradeArchive(Stored(name), m_secretKey, why)) << why;
    }

    CNoticeDlg* UpgradeNotice() {
        // The list holds QPointers, which turn null when a notice is deleted, so entries of
        // notices already gone are passed over.
        for (const QPointer<CNoticeDlg>& notice : m_dialog->m_arrNoticeWnds) {
            if (notice != nullptr && notice->m_strTitle == kUpgradeTitle) {
                return notice;
            }
        }
        return nullptr;
    }

    std::unique_ptr<LoopbackServer> m_server;
    std::string m_body;
    std::string m_publicKey;
    std::string m_secretKey;
    std::vector<std::pair<CString, CString>> m_started;
    bool m_startSucceeds = true;
};

// Without a stored archive, a newer version may lead to a notice and to nothing else: no question
// is asked and no program is started in any row.
TEST_F(UpgradeCheckTest, OffersOnlyANewerWellFormedVersion) {
    ASSERT_EQ(CString::FromUtf8(LUMARO_VERSION_TEXT), CCommonTool::GetFileVersion())
        << "the build's version";
    struct Row {
        const char* name;
        std::string body;
        bool notice;
    };
    const Row rows[] = {
        {"equal", VersionFile(LUMARO_VERSION_TEXT, "Setup.zip", "http://h/Setup.zip"), false},
        {"older", VersionFile("2.0.9.9", "Setup.zip", "http://h/Setup.zip"), false},
        {"newer", VersionFile("2.1.0.10", "Setup.zip", "http://h/Setup.zip"), true},
        {"too short", VersionFile("3", "Setup.zip", "http://h/Setup.zip"), false},
        {"not numbers", VersionFile("9.x.1", "Setup.zip", "http://h/Setup.zip"), false},
        {"path in version", VersionFile("9.0.0/../../x", "Setup.zip", "http://h/a.zip"), false},
        {"no new", VersionFile("", "Setup.zip", "http://h/Setup.zip"), false},
        {"no name at all", VersionFile("9.0.0.0", "", "http://h/"), false},
        {"dot dot", VersionFile("9.0.0.0", "..", "http://h/a.zip"), false},
        {"Error", "Error", false},
        {"not xml", "<html>502 Bad Gateway</html>", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScriptedMsgBox box;
        m_body = row.body;
        // Emptied for each row, because an earlier offer would have left its address here and the
        // check for an empty argument would then fail.
        m_dialog->m_strUpgradeArg.Empty();
        // Called directly, without the timer and its worker. The row's text reaches the window
        // through the loopback server, the one place that hands out m_body.
        EXPECT_EQ(0, m_dialog->OnUpGradeCheckDone(0, 0));
        CNoticeDlg* notice = UpgradeNotice();
        EXPECT_EQ(row.notice, notice != nullptr);
        EXPECT_TRUE(box.Calls().empty());
        EXPECT_TRUE(m_started.empty());
        if (notice != nullptr) {
            EXPECT_EQ(CString(u"Lumaro最新版本:V2.1.0.10  \r\n升级不会影响当前数据,并让您享受更优越"
                              u"性能.您是否现在升级？"),
                      notice->m_strText);
            EXPECT_FALSE(notice->m_bAutoClose);
            // With no archive at hand the upgrade program is to be given the address of the
            // version file instead.
            EXPECT_EQ(m_dialog->m_strVersionUrl, m_dialog->m_strUpgradeArg);
            // Removed before the next row, where UpgradeNotice would otherwise find this one and
            // take it for a new offer.
            notice->DestroyWindow();
        } else {
            EXPECT_TRUE(m_dialog->m_strUpgradeArg.IsEmpty());
        }
    }
}

TEST_F(UpgradeCheckTest, AStoredArchiveIsOfferedOnlyWhenItsSignatureVerifies) {
    struct Row {
        const char* name;
        std::string fileName; // the version file's filename, empty: taken from link
        std::string link;
        std::string stored;  // as the upgrade program stored it
        const char* prepare; // signed, installed, badly signed, unsigned
        bool question;
        bool kept;
    };
    const Row rows[] = {
        {"signed", "Setup.zip", "http://h/x.zip", "Setup2.1.0.10.zip", "signed", true, true},
        {"name from link", "", "http://h/files/setup.zip", "setup2.1.0.10.zip", "signed", true,
         true},
        {"name is its last piece", "../../evil.zip", "http://h/x.zip", "evil2.1.0.10.zip", "signed",
         true, true},
        {"installed already", "Setup.zip", "http://h/x.zip", "Setup2.1.0.10.zip", "installed",
         false, false},
        {"badly signed", "Setup.zip", "http://h/x.zip", "Setup2.1.0.10.zip", "bad", false, false},
        {"without signature", "Setup.zip", "http://h/x.zip", "Setup2.1.0.10.zip", "unsigned", false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string prepare = row.prepare;
        // Each row starts from a correctly signed archive, and the steps below then spoil one
        // thing about it.
        StoreSigned(row.stored);
        // Written in every row, also as 0, because the ini file outlasts the round and an earlier
        // 1 would mark the next archive as installed.
        WritePrivateProfileString(u"Options", u"install", prepare == "installed" ? u"1" : u"0",
                                  u"\\upgrade\\upgrade.ini");
        if (prepare == "bad") {
            // Replaces the archive but leaves the .sig file of the former content, so the two no
            // longer belong together.
            WriteFile(Stored(row.stored), "archive of another program folder");
        } else if (prepare == "unsigned") {
            std::filesystem::remove(Stored(row.stored) + ".sig");
        }
        m_body = VersionFile("2.1.0.10", row.fileName, row.link);
        CScriptedMsgBox box({MSGBOX_RESULT_CANCEL}); // "否": nothing is handed over
        m_dialog->OnUpGradeCheckDone(0, 0);
        // Asserted, since the checks below read Calls()[0], which exists only if a box was shown.
        ASSERT_EQ(row.question ? 1u : 0u, box.Calls().size());
        if (row.question) {
            EXPECT_EQ(CString(u"更新软件提示"), box.Calls()[0].caption);
            EXPECT_EQ(kQuestion, box.Calls()[0].text);
            EXPECT_EQ(MSGBOX_BUTTONS_YESNO, box.Calls()[0].buttonSet);
            EXPECT_EQ(nullptr, UpgradeNotice());
        } else {
            ASSERT_NE(nullptr, UpgradeNotice()) << "the notice instead of the question";
            UpgradeNotice()->DestroyWindow();
        }
        EXPECT_EQ(row.kept, std::filesystem::exists(Stored(row.stored)));
        // The signature must go with its archive, so that it is not left to be paired with a later
        // file of the same name.
        if (!row.kept) {
            EXPECT_FALSE(std::filesystem::exists(Stored(row.stored) + ".sig"));
        }
        EXPECT_TRUE(m_started.empty());
        // Clears the folder, or the next row could find this row's archive under the same name.
        std::filesystem::remove_all(m_folder.file("Upgrade"));
    }
}

TEST_F(UpgradeCheckTest, YesClosesTheWindowThenHandsTheArchiveToTheUpgradeProgram) {
    StoreSigned("Setup2.1.0.10.zip");
    m_body = VersionFile("2.1.0.10", "Setup.zip", "http://h/Setup.zip");
    // Shown first, so that the hidden window checked at the end is the result of closing and not
    // just the state it began in.
    m_dialog->show();
    CScriptedMsgBox box({MSGBOX_RESULT_OK});
    m_dialog->OnUpGradeCheckDone(0, 0);
    ASSERT_EQ(1u, m_started.size());
    EXPECT_EQ(GetExecutableFolder() + u"upgrade", m_started[0].first);
    // The argument is the resolved path of the stored archive here, not the address used when
    // there is none.
    EXPECT_EQ(ResolveProgramPath(CString(Stored("Setup2.1.0.10.zip"))), m_started[0].second);
    // The exit question must be off: the user has already agreed to the closing, and the script
    // holds one answer only.
    EXPECT_EQ(0, m_dialog->m_bAskOnExit);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->m_db.isOpen()) << "the close path ran before the hand-off";
}

TEST_F(UpgradeCheckTest, AFailedStartOfTheUpgradeProgramIsShown) {
    m_startSucceeds = false;
    // Set by hand because no check runs in this test; it is the argument that must reach the
    // starter.
    m_dialog->m_strUpgradeArg = m_dialog->m_strVersionUrl;
    CScriptedMsgBox box;
    const CString prompt = u"升级提示";
    // The message carries a pointer to the prompt's CString, which must live until the direct call
    // returns. The result is 1 although the start fails; the failure shows in the warning box.
    EXPECT_EQ(1, m_dialog->OnUpgradePrompt(reinterpret_cast<WPARAM>(&prompt), 0));
    ASSERT_EQ(1u, m_started.size());
    EXPECT_EQ(m_dialog->m_strVersionUrl, m_started[0].second);
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ(MSGBOX_ICON_WARNING, box.Calls()[0].iconKind);
}

// The result tells the cases apart: 1 for a text that is not the upgrade prompt, which starts
// nothing, and 1 again when the program is started, but 0 when a running program was reached and
// raised.
TEST_F(UpgradeCheckTest, ThePromptStartsTheProgramOrRaisesTheRunningOne) {
    const CString other = u"别的提示";
    EXPECT_EQ(1, m_dialog->OnUpgradePrompt(reinterpret_cast<WPARAM>(&other), 0));
    EXPECT_TRUE(m_started.empty());

    const CString prompt = u"升级提示";
    EXPECT_EQ(1, m_dialog->OnUpgradePrompt(reinterpret_cast<WPARAM>(&prompt), 0));
    ASSERT_EQ(1u, m_started.size());
    EXPECT_EQ(CString(), m_started[0].second) << "no notice shown yet: the default address";

    // Plays the upgrade program that is already running. The channel's name is derived from the
    // program folder, so the window looks for it under the same name.
    QLocalServer running;
    ASSERT_TRUE(running.listen(
        QString::fromStdString(upgrade_handoff::UpgradeChannelName(GetProgramFolder().ToUtf8()))));
    QByteArray received;
    QObject::connect(&running, &QLocalServer::newConnection, [&]() {
        QLocalSocket* socket = running.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead,
                         [&received, socket]() { received += socket->readAll(); });
    });
    EXPECT_EQ(0, m_dialog->OnUpgradePrompt(reinterpret_cast<WPARAM>(&prompt), 0));
    EXPECT_EQ(1u, m_started.size());
    // The message may arrive in pieces and is received only while events are handled, hence the
    // growing buffer and the wait.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return received.contains("raise"); }, 20000));
}

// First the timer's whole path is run, from OnTimer through the worker to the notice; then the
// worker function runs alone with the busy flag held.
TEST_F(UpgradeCheckTest, TheWorkerReportsTheFileAndABusyWindowPostponesTheCheck) {
    m_body = VersionFile("2.1.0.10", "Setup.zip", "http://h/Setup.zip");
    m_dialog->OnTimer(main_timer::UpgradeCheck);
    // A period of 0 means that the timer is no longer armed: the check runs once for each time it
    // is armed.
    EXPECT_EQ(0u, m_dialog->TimerPeriod(main_timer::UpgradeCheck));
    EXPECT_EQ(30000u, m_dialog->TimerPeriod(main_timer::Usage));
    ASSERT_TRUE(QTest::qWaitFor([this]() { return UpgradeNotice() != nullptr; }, 20000));
    EXPECT_EQ(CString(m_body), m_dialog->m_strVersionReply);
    UpgradeNotice()->DestroyWindow();

    // Busy while the file is read: the worker asks for timer 2 again, in 60 s.
    std::atomic<bool> busy{true};
    std::atomic<bool> running{false};
    MessageRecorder window;
    // Declared after the recorder and the flags it points to, so it is destroyed before them.
    CMainWorkers workers(&window, &busy, &running);
    const CString url = m_dialog->m_strVersionUrl;
    // The address is captured by value, so the worker's thread does not have to read it from the
    // dialog.
    workers.Start("UpgradeCheckThreadProc",
                  [url](CWorkerContext& context) { CAWMainDlg::UpGradeCheckMT(url, CString(), context); });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !window.messages.empty(); }, 20000));
    EXPECT_TRUE(workers.StopAll(1000));
    EXPECT_EQ(WM_ARM_TIMER, window.messages[0].message);
    EXPECT_EQ(main_timer::UpgradeCheck, window.messages[0].wParam);
    // WM_ARM_TIMER carries the timer's number in wParam and the period in milliseconds in lParam,
    // so 60000 is the minute's delay.
    EXPECT_EQ(60000, window.messages[0].lParam);
}

TEST(UpgradeSignatureTest, AnyChangedByteOrKeyFailsTheCheck) {
    TempFolder folder;
    std::string publicKey;
    std::string secretKey;
    std::string otherPublic;
    std::string otherSecret;
    ASSERT_TRUE(upgrade_handoff::NewPublisherKeyPair(publicKey, secretKey));
    ASSERT_TRUE(upgrade_handoff::NewPublisherKeyPair(otherPublic, otherSecret));
    const std::string archive = folder.file("a.zip");
    std::string why;
    WriteFile(archive, std::string(200000, 'x'));
    ASSERT_TRUE(upgrade_handoff::SignUpgradeArchive(archive, secretKey, why)) << why;
    EXPECT_TRUE(upgrade_handoff::VerifyUpgradeArchive(archive, publicKey, why)) << why;
    EXPECT_FALSE(upgrade_handoff::VerifyUpgradeArchive(archive, otherPublic, why));
    // A key that cannot be decoded must give a plain false, the same as a wrong key.
    EXPECT_FALSE(upgrade_handoff::VerifyUpgradeArchive(archive, "not hex", why));
    EXPECT_FALSE(upgrade_handoff::VerifyUpgradeArchive(
        archive, upgrade_handoff::kDefaultPublisherKeyHex, why));
    // Keeps the length of 200000 and changes the last byte alone, so a check that read just the
    // beginning or the size would be caught.
    WriteFile(archive, std::string(199999, 'x') + "y");
    EXPECT_FALSE(upgrade_handoff::VerifyUpgradeArchive(archive, publicKey, why));
    // A signature with a byte appended is no signature.
    WriteFile(archive, std::string(200000, 'x'));
    // The archive has its first content back, which leaves the longer signature file as the one
    // difference.
    std::ofstream(archive + ".sig", std::ios::binary | std::ios::app) << "z";
    EXPECT_FALSE(upgrade_handoff::VerifyUpgradeArchive(archive, publicKey, why));
}
