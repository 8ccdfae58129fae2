// The entry behind "网络备份": a present kit opens the dialog at once; a missing kit is
// downloaded once from a real loopback server, as a signed archive that is checked before
// anything is unpacked, and a bad archive leaves no kit behind.

#include "NetBackupEntry.h"
#include "BackupPages.h"
#include "FunctionPages.h"
#include "NetBackupTestSupport.h"
#include "UpgradeHandOff.h"
#include "WindowTimer.h"

#include <httplib.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace {

namespace fs = std::filesystem;

// The main window as far as the entry needs it: a widget that records its timers.
class TimerWindow : public CMessageWindow<QWidget> {
public:
    // Each timer is stopped when it first fires, so the list holds one entry for each time the
    // entry code set one, not one for each tick.
    void OnTimer(UINT_PTR id) override {
        timers.push_back(id);
        KillTimer(this, id);
    }
    std::vector<UINT_PTR> timers;
};

// The download host: the archive at /qtv/xlivesdk.dll and its signature beside it.
class KitServer {
public:
    // Both handlers are registered before the server listens. The port is bound before the thread
    // starts, so Url() is right as soon as the constructor returns.
    KitServer() {
        m_server.Get("/qtv/xlivesdk.dll", [this](const httplib::Request&, httplib::Response& r) {
            // Counted before the delay, so a download still under way is already included.
            ++m_archiveRequests;
            // The sleep comes before the lock; otherwise Serve() and the signature handler would
            // be held up for the whole delay.
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs.load()));
            std::lock_guard<std::mutex> lock(m_mutex);
            r.set_content(m_archive, "application/octet-stream");
        });
        m_server.Get("/qtv/xlivesdk.dll.sig",
                     [this](const httplib::Request&, httplib::Response& r) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         // An empty signature stands for an unsigned archive: the host answers 404
                         // for it.
                         if (m_signature.empty()) {
                             r.status = 404;
                             return;
                         }
                         r.set_content(m_signature, "application/octet-stream");
                     });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop before the loop runs would be lost and the join would wait for ever.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The thread must be joined before its member is destroyed, since destroying a joinable
    // std::thread ends the program. The join returns only once stop has ended the listening loop.
    ~KitServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The lock is needed because the handlers read both strings on the server's threads while the
    // test replaces them.
    void Serve(const std::string& archive, const std::string& signature) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_archive = archive;
        m_signature = signature;
    }
    int ArchiveRequests() const { return m_archiveRequests; }
    void SetDelay(int ms) { m_delayMs = ms; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_archive;
    std::string m_signature;
    std::atomic<int> m_archiveRequests{0};
    std::atomic<int> m_delayMs{0};
};

// Binary mode keeps the archive bytes as they are. A file that cannot be opened gives an empty
// string rather than an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class NetBackupEntry : public NetBackupTest {
protected:
    void SetUp() override {
        NetBackupTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // here before the kit is moved.
        if (IsSkipped()) {
            return;
        }
        // The kit is what is missing here.
        fs::rename(m_home.path() / "libxlivesdk.so", m_store.path() / "libxlivesdk.so");
        // Each test gets a new key pair. The public half goes into the settings for the download
        // to check against; the secret half stays here for Sign().
        ASSERT_TRUE(upgrade_handoff::NewPublisherKeyPair(m_public, m_secret));
        SetSetting(u"KitPublisherKey", CString::FromUtf8(m_public));
        SetSetting(u"DownloadHost", CString::FromUtf8(m_server.Url()));
        SetSetting(u"ConnectivityProbeUrl", CString());
    }
    // The entry state is one object for the whole process and outlives the fixture. It is joined
    // before the base class tears down, and the balloon point is put back so the next test does
    // not inherit it.
    void TearDown() override {
        CNetBackupEntryState::Instance().Join();
        CNetBackupEntryState::Instance().balloonPoint = QPoint();
        NetBackupTest::TearDown();
    }
    void SetSetting(const char16_t* key, const CString& value) {
        WritePrivateProfileString(CWebSettings::kSection, key, value, CWebSettings::GetIniPath());
    }
    // A tar archive of the named files of the store folder, signed or not.
    std::string Archive(const std::string& members) {
        // Each call overwrites the same kit.tar, so the bytes are returned and not the path. The
        // members text goes to the shell unquoted, which lets a caller put tar options in front of
        // the names.
        const std::string path = m_store.file("kit.tar");
        const std::string command =
            "tar -C '" + m_store.path().string() + "' -cf '" + path + "' " + members;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return ReadAll(path);
    }
    // The signer leaves its result beside the file with .sig added. The signature belongs to
    // exactly these bytes, so a test can pair it with other ones.
    std::string Sign(const std::string& bytes) {
        m_store.write("signed.bin", bytes);
        std::string why;
        EXPECT_TRUE(upgrade_handoff::SignUpgradeArchive(m_store.file("signed.bin"), m_secret, why))
            << why;
        return ReadAll(m_store.file("signed.bin") + ".sig");
    }
    std::vector<std::string> HomeFiles() const { return Files(m_home.path()); }
    // Loading alone is not enough: all 22 expected functions must be bound too.
    bool KitLoads() {
        CXliveKit kit;
        return kit.Load() && kit.BoundCount() == 22;
    }

    TempFolder m_store;
    KitServer m_server;
    std::string m_public;
    std::string m_secret;
};

TEST_F(NetBackupEntry, OnlyASignedWholeArchiveBecomesTheKit) {
    const std::string good = Archive("libxlivesdk.so");
    std::string otherPublic;
    std::string otherSecret;
    ASSERT_TRUE(upgrade_handoff::NewPublisherKeyPair(otherPublic, otherSecret));
    // The first half of a good archive, used once with the signature of the whole and once with
    // its own.
    const std::string cut = good.substr(0, good.size() / 2);
    m_store.write("readme.txt", "no kit here");
    const std::string other = Archive("readme.txt");
    struct Case {
        const char* name;
        std::string archive;
        std::string signature;
    };
    // The first three rows fail on the signature. The last two are properly signed, so they must
    // fail on what is inside the archive.
    const std::vector<Case> refused = {
        {"unsigned", good, ""},
        {"signed for other bytes", good, Sign(good + "x")},
        {"cut after signing", cut, Sign(good)},
        {"signed but cut", cut, Sign(cut)},
        {"signed without the kit", other, Sign(other)},
    };
    const std::vector<std::string> before = HomeFiles();
    for (const Case& row : refused) {
        SCOPED_TRACE(row.name);
        m_server.Serve(row.archive, row.signature);
        EXPECT_FALSE(CNetBackupDlg::DownloadKit(GetProgramFolder()));
        // The folder listing must match exactly, so a refused download may not leave a partial or
        // temporary file either.
        EXPECT_EQ(HomeFiles(), before);
        EXPECT_FALSE(KitLoads());
    }
    m_server.Serve(good, Sign(good));
    // The same call now succeeds, which shows that the refusals came from the archives and not
    // from the setup.
    EXPECT_TRUE(CNetBackupDlg::DownloadKit(GetProgramFolder()));
    EXPECT_TRUE(KitLoads());
    std::vector<std::string> after = before;
    after.push_back("libxlivesdk.so");
    // The new name was added at the end, and the lists are compared in order.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(HomeFiles(), after);
}

TEST_F(NetBackupEntry, NamesInTheArchiveNeverLeaveTheProgramFolder) {
    fs::create_directories(m_store.path() / "deep");
    fs::copy_file(m_store.path() / "libxlivesdk.so", m_store.path() / "deep" / "libxlivesdk.so");
    m_store.write("evil.sh", "#!/bin/sh\n");
    // The transform changes the name stored in the archive, not the file: evil.sh goes in as
    // ../../evil.sh. The kit is stored as deep/libxlivesdk.so.
    const std::string archive = Archive("--transform='s,^evil,../../evil,' evil.sh deep");
    m_server.Serve(archive, Sign(archive));
    EXPECT_TRUE(CNetBackupDlg::DownloadKit(GetProgramFolder()));
    // The kit is found although it lies in a subfolder of the archive; the folder itself is not
    // recreated, as the last check shows.
    EXPECT_TRUE(KitLoads());
    EXPECT_FALSE(fs::exists(m_home.path().parent_path() / "evil.sh"));
    EXPECT_FALSE(fs::exists(m_home.path() / "evil.sh"));
    EXPECT_FALSE(fs::exists(m_home.path() / "deep"));
}

TEST_F(NetBackupEntry, TwoOpeningsStartOneDownloadAndTheKitThenOpensTheDialog) {
    const std::string good = Archive("libxlivesdk.so");
    m_server.Serve(good, Sign(good));
    // Half a second holds the first download open while the second opening arrives.
    m_server.SetDelay(500);
    TimerWindow mainWindow;
    mainWindow.show();
    CNetBackupDlg::OpenNetBackup(m_context, &mainWindow);
    CNetBackupDlg::OpenNetBackup(m_context, &mainWindow);
    ASSERT_NE(CNetBackupEntryState::Instance().balloon.data(), nullptr);
    EXPECT_EQ(CNetBackupEntryState::Instance().balloon->ShownText(),
              CString(u"首次使用金山快盘需要安装组件，请稍候..."));
    EXPECT_TRUE(CNetBackupEntryState::Instance().pending);
    EXPECT_TRUE(CNetBackupEntryState::Instance().cloudRequest);
    // The wait runs the event loop, which the timer needs in order to reach the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindow.timers.empty(); }, 15000));
    // Two openings, but one timer: the second joined the pending download.
    EXPECT_EQ(mainWindow.timers, std::vector<UINT_PTR>{kKitInstalledTimer});
    EXPECT_EQ(m_server.ArchiveRequests(), 1);
    EXPECT_FALSE(CNetBackupEntryState::Instance().pending);
    EXPECT_FALSE(CNetBackupEntryState::Instance().cloudRequest);
    ASSERT_TRUE(KitLoads());

    // Now the function opens the dialog at once, through the registry as the router does.
    RegisterBackupPages();
    CFunctionPages::Factory factory = CFunctionPages::Registered(u"网络备份");
    ASSERT_TRUE(factory);
    // Looks for the shown dialog until it is there, then closes it with one click; the
    // click may free other windows, so the list of windows is not walked on after it.
    bool opened = false;
    // The timer has to be running before the factory is called, because that call comes back only
    // after the dialog has been closed.
    QTimer closer;
    closer.setInterval(100);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QPointer<CNetBackupDlg> shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<CNetBackupDlg*>(window);
                dialog && dialog->isVisible()) {
                shown = dialog;
                break;
            }
        }
        if (shown && !opened) {
            // The flag is set and the timer stopped before the click, so a tick during the click
            // cannot close anything twice.
            opened = true;
            closer.stop();
            Click(shown->Control(IDC_NB_CLOSE));
        }
    });
    closer.start();
    const FunctionEntry entry{u"网络备份", u"", u"423", u"", 320};
    // The dialog is a window of its own, so the factory has no page to hand back.
    EXPECT_EQ(factory(m_context, entry, &mainWindow), nullptr);
    EXPECT_TRUE(opened);
    // Still one request: with the kit in place, opening downloads nothing.
    EXPECT_EQ(m_server.ArchiveRequests(), 1);
}

TEST_F(NetBackupEntry, AFailedDownloadShowsItsBalloonAndCanBeTriedAgain) {
    m_server.Serve("not an archive", "");
    TimerWindow mainWindow;
    mainWindow.show();
    CNetBackupDlg::OpenNetBackup(m_context, &mainWindow);
    ASSERT_TRUE(QTest::qWaitFor([] { return !CNetBackupEntryState::Instance().pending; }, 15000));
    (void)QTest::qWaitFor(
        [] {
            // The balloon is looked up afresh on each try, since it may be missing or still show
            // the earlier text when pending clears. The result of the wait is dropped because the
            // checks below report a failure more clearly.
            CPPToolTip* balloon = CNetBackupEntryState::Instance().balloon.data();
            return balloon != nullptr &&
                   balloon->ShownText() == CString(u"安装金山快盘组件失败，请确认网络正常后再重试");
        },
        5000);
    ASSERT_NE(CNetBackupEntryState::Instance().balloon.data(), nullptr);
    EXPECT_EQ(CNetBackupEntryState::Instance().balloon->ShownText(),
              CString(u"安装金山快盘组件失败，请确认网络正常后再重试"));
    EXPECT_TRUE(mainWindow.timers.empty());
    // Unlike after a success, this flag stays set when the download fails.
    EXPECT_TRUE(CNetBackupEntryState::Instance().cloudRequest);
    EXPECT_FALSE(KitLoads());
    // The next opening downloads again.
    CNetBackupDlg::OpenNetBackup(m_context, &mainWindow);
    ASSERT_TRUE(QTest::qWaitFor([] { return !CNetBackupEntryState::Instance().pending; }, 15000));
    // One request for each opening: the failure cleared pending, so the second was not swallowed.
    EXPECT_EQ(m_server.ArchiveRequests(), 2);
}

} // namespace
