// The download of the new package after the check, against a loopback server: what is
// left in the download folder, what the user is told, and what install later keeps.

#include "UpgradeTestSupport.h"

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace {

namespace fs = std::filesystem;

// Drives the upgrade window through real HTTP downloads and compares the message boxes, the files
// in the download folder and the keys in upgrade.ini with what each outcome should leave. The
// fixture builds and signs one package, keeps its bytes in memory and serves them from routes that
// behave well or badly. A test fills in m_versionFile, whose link picks the route, and sets
// m_answer, the reply given to the message boxes. Download() then runs the check, clicks start and
// waits for the first box. The routes read the fixture's members when a request arrives, so these
// must be set before the dialog starts its check.
constexpr const char16_t* kQuestion =
    u"升级程序下载完成！\r\n安装前需要关闭Lumaro软件。\r\n是否立即安装？";
constexpr const char16_t* kFailed = u"Lumaro软件升级失败!";

// The server's handlers capture this fixture and run on other threads, so the server has to be
// gone before the members they use. TearDown sees to that explicitly.
class UpgradeDownloadTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        InstallMainProgram("2.0.8.0");
        const std::string work = m_folder.file("pkg.zip");
        ASSERT_TRUE(WriteArchive(work, {{"Skin2/new.bmp", "picture"}}));
        ASSERT_TRUE(Sign(work));
        m_package = m_folder.read("pkg.zip");
        m_signature = m_folder.read("pkg.zip.sig");
        // Only the copies in memory are served. With the work files gone, a package or signature
        // found later in the download folder must have come over HTTP.
        fs::remove(work);
        fs::remove(work + ".sig");
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            http.Get("/v.xml", [this](const httplib::Request&, httplib::Response& response) {
                // Read at request time, so each row of a table test can offer another link while
                // the same server keeps running.
                response.set_content(m_versionFile, "text/xml");
            });
            const auto package = [this](const httplib::Request&, httplib::Response& response) {
                response.set_content(m_package, "application/zip");
            };
            const auto signature = [this](const httplib::Request&, httplib::Response& response) {
                response.set_content(m_signature, "application/octet-stream");
            };
            http.Get("/pkg/Lumaro.zip", package);
            http.Get("/pkg/Lumaro.zip.sig", signature);
            // This path has no .sig route beside it, so the package itself arrives whole and the
            // request for its signature gets a 404.
            http.Get("/nosig/Lumaro.zip", package);
            http.Get("/missing/Lumaro.zip",
                     [](const httplib::Request&, httplib::Response& response) {
                         response.status = 404;
                         response.set_content("<html>not found</html>", "text/html");
                     });
            // Promises more than it sends.
            http.Get("/short/Lumaro.zip",
                     [this](const httplib::Request&, httplib::Response& response) {
                         // The header announces 1000 bytes more than exist. The first call sends
                         // the whole package, and the next one, at an offset equal to the package
                         // size, returns false and breaks off the response, so the client sees
                         // fewer bytes than promised.
                         const std::size_t promised = m_package.size() + 1000;
                         response.set_content_provider(
                             promised, "application/zip",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset >= m_package.size()) {
                                     return false;
                                 }
                                 sink.write(m_package.data(), m_package.size());
                                 return true;
                             });
                     });
            http.Get("/short/Lumaro.zip.sig", signature);
            // No Content-Length at all.
            http.Get("/chunked/Lumaro.zip", [this](const httplib::Request&,
                                                   httplib::Response& response) {
                response.set_chunked_content_provider(
                    "application/zip", [this](std::size_t offset, httplib::DataSink& sink) {
                        if (offset < m_package.size()) {
                            // Pieces of at most 100 bytes: a package of 250 bytes would go out as
                            // 100, 100 and 50, and the call at offset 250 ends the body with
                            // done().
                            const std::size_t piece =
                                std::min<std::size_t>(100, m_package.size() - offset);
                            sink.write(m_package.data() + offset, piece);
                        } else {
                            sink.done();
                        }
                        return true;
                    });
            });
            http.Get("/chunked/Lumaro.zip.sig", signature);
            // Sends a first piece, then holds the rest until the test lets it go.
            http.Get("/slow/Lumaro.zip", [this](const httplib::Request&,
                                                httplib::Response& response) {
                response.set_content_provider(
                    m_package.size(), "application/zip",
                    [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset == 0) {
                            sink.write(m_package.data(), 10);
                            return true;
                        }
                        std::unique_lock<std::mutex> lock(m_gateMutex);
                        // The limit of ten seconds keeps a failed test from blocking the server
                        // for good. Returning false afterwards ends the response, so the client
                        // never gets more than the first 10 bytes on this route.
                        m_gate.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
                        return false;
                    });
            });
        });
    }
    // The gate opens before the server is destroyed, because stopping the server waits for its
    // handlers, and one still held at the gate would delay that until its ten seconds ran out.
    void TearDown() override {
        OpenGate();
        m_server.reset();
        UpgradeTest::TearDown();
    }

    // Checks against the version file, presses the start button and waits for the
    // outcome's message.
    void Download(CUpgradeDlg& dialog) {
        dialog.SetVersionUrl(m_server->Url("/v.xml"));
        Check(dialog);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The start button is visible only if the check has found the newer version, so a failure
        // here points at the check and not at the download.
        QWidget* start = dialog.Control(IDC_BTN_START);
        ASSERT_FALSE(start->isHidden());
        QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
        // Any box already in m_boxes would end this wait at once, so a test that calls Download()
        // repeatedly must clear the list before each call. A failed ASSERT here leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(WaitUntil([this] { return !m_boxes.empty(); }));
        EXPECT_TRUE(start->isHidden());
    }
    std::string Upgrade(const std::string& name) const { return m_folder.file("Upgrade/" + name); }

    // The flag changes under the mutex, so a handler that is between testing m_open and going to
    // sleep cannot miss the notification. The gate is never closed again within a test.
    void OpenGate() {
        std::lock_guard<std::mutex> lock(m_gateMutex);
        m_open = true;
        m_gate.notify_all();
    }

    std::mutex m_gateMutex;
    std::condition_variable m_gate;
    bool m_open = false;
    std::unique_ptr<LoopbackServer> m_server;
    std::string m_versionFile;
    std::string m_package;
    std::string m_signature;
};

struct DownloadCase {
    const char* name;
    std::string fileName;
    // When false, the version file has no filename element at all, which differs from an element
    // that is present but empty.
    bool withFileName;
    std::string link;
    const char16_t* message;
    // The temporary file left behind and its size; "" for none.
    std::string temp;
    // A negative size means that the file must exist but its size is not compared. For the 404 row
    // the 0 shows that the error page's body was not saved as a package.
    long long tempSize;
};

TEST_F(UpgradeDownloadTest, FailedDownloadsAreReportedAndLeaveTheirTrace) {
    const DownloadCase cases[] = {
        {"a 404", "Lumaro.zip", true, "/missing/Lumaro.zip", kFailed, "Lumaro.zip.tmp", 0},
        {"a short body", "Lumaro.zip", true, "/short/Lumaro.zip", kFailed, "Lumaro.zip.tmp", -1},
        {"no signature", "Lumaro.zip", true, "/nosig/Lumaro.zip", kFailed, "Lumaro.zip.tmp", -1},
        {"a link ending in /", "", false, "/pkg/", kFailed, "", 0},
        {"a name of dots", "..", true, "/pkg/Lumaro.zip", kFailed, "", 0},
    };
    for (const DownloadCase& row : cases) {
        SCOPED_TRACE(row.name);
        m_boxes.clear();
        // upgrade.ini survives this, so the DownLoadOK check at the end of a row also covers
        // whatever the earlier rows may have written.
        EmptyDownloadFolder(m_folder.file("Upgrade"));
        m_versionFile = VersionFile("2.0.9.0", row.fileName, m_server->Url(row.link).ToUtf8(),
                                    "新版本", row.withFileName);
        CUpgradeDlg dialog;
        Download(dialog);
        // The failure text is the only box. The install question must not appear, even in the row
        // where the package arrived whole and just its signature is absent.
        EXPECT_EQ(BoxTexts(), std::vector<CString>{CString(row.message)});
        EXPECT_TRUE(dialog.Control(IDC_LBL_PROGRESS)->isHidden());
        if (row.temp.empty()) {
            // With no usable file name, appending the suffix to an empty name would create a file
            // called ".tmp".
            EXPECT_FALSE(fs::exists(Upgrade(".tmp")));
        } else {
            ASSERT_TRUE(fs::exists(Upgrade(row.temp)));
            if (row.tempSize >= 0) {
                EXPECT_EQ(static_cast<long long>(fs::file_size(Upgrade(row.temp))), row.tempSize);
            }
        }
        EXPECT_EQ(UpgradeIni(u"Options", u"DownLoadOK"), CString(u"<none>"));
    }
}

TEST_F(UpgradeDownloadTest, InstallLaterKeepsThePackageWithItsVersionAndSignature) {
    const struct {
        const char* name;
        std::string fileName;
        std::string link;
        std::string temp;
        std::string kept;
        int progress;
    } cases[] = {
        {"with a length", "Lumaro.zip", "/pkg/Lumaro.zip", "Lumaro.zip.tmp", "Lumaro2.0.9.0.zip",
         100},
        {"without a length", "Lumaro.zip", "/chunked/Lumaro.zip", "Lumaro.zip.tmp",
         "Lumaro2.0.9.0.zip", 1},
        {"a name with a path", "../../x", "/pkg/Lumaro.zip", "x.tmp", "2.0.9.0x", 100},
    };
    // 2 is the reply that puts the installation off; 1 installs at once.
    m_answer = 2;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_boxes.clear();
        EmptyDownloadFolder(m_folder.file("Upgrade"));
        m_versionFile = VersionFile("2.0.9.0", row.fileName, m_server->Url(row.link).ToUtf8(), "");
        CUpgradeDlg dialog;
        Download(dialog);
        EXPECT_EQ(BoxTexts(), std::vector<CString>{CString(kQuestion)});
        EXPECT_EQ(dialog.GetTempFilePath(), CString(Upgrade(row.temp)));
        EXPECT_EQ(
            static_cast<smallui::CSkinLabel*>(dialog.Control(IDC_LBL_PROGRESS))->GetProgress(),
            row.progress);
        // The temporary file is gone and its bytes are found under the versioned name, with the
        // signature stored beside it so that the package can still be verified when it is
        // installed later.
        EXPECT_FALSE(fs::exists(Upgrade(row.temp)));
        EXPECT_EQ(m_folder.read("Upgrade/" + row.kept), m_package);
        EXPECT_EQ(m_folder.read("Upgrade/" + row.kept + ".sig"), m_signature);
        EXPECT_EQ(UpgradeIni(u"Options", u"DownLoadOK"), CString(u"1"));
        EXPECT_EQ(UpgradeIni(u"Options", u"install"), CString(u"0"));
        EXPECT_EQ(UpgradeIni(u"Options", u"filePath"), CString(Upgrade(row.kept)));
        EXPECT_FALSE(fs::exists(m_folder.file("Skin2/new.bmp"))) << "nothing installed";
        EXPECT_FALSE(dialog.isVisible()) << "the window closed";
    }
    // Taken literally, "../../x" from the Upgrade folder would climb past the program folder and
    // land beside it. Only the last part of the name may be used.
    EXPECT_FALSE(fs::exists(m_folder.path().parent_path() / "x"));
}

TEST_F(UpgradeDownloadTest, InstallNowUnpacksTheDownloadAndRecordsIt) {
    m_answer = 1;
    // Puts a runnable program in place of the dummy file that SetUp wrote, so that the start after
    // the installation can succeed and leave a note.
    PutStandInMain();
    m_versionFile =
        VersionFile("2.0.9.0", "Lumaro.zip", m_server->Url("/pkg/Lumaro.zip").ToUtf8(), "");
    CUpgradeDlg dialog;
    Download(dialog);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{CString(kQuestion), CString(kInstalled)}));
    // The started program is a separate process that writes its note in its own time, hence the
    // wait.
    EXPECT_TRUE(WaitUntil([this] { return !StartedNotes().empty(); }))
        << "the new main program was started";
    EXPECT_EQ(m_folder.read("Skin2/new.bmp"), "picture");
    // Installing at once keeps the plain name without the version, and the "install" key that
    // marks a postponed package stays unwritten.
    EXPECT_EQ(m_folder.read("Upgrade/Lumaro.zip"), m_package);
    EXPECT_TRUE(fs::exists(Upgrade("Lumaro.zip.sig")));
    EXPECT_FALSE(fs::exists(Upgrade("Lumaro.zip.tmp")));
    EXPECT_EQ(UpgradeIni(u"Options", u"DownLoadOK"), CString(u"1"));
    EXPECT_EQ(UpgradeIni(u"Options", u"install"), CString(u"<none>"));
}

TEST_F(UpgradeDownloadTest, CancelDuringTheDownloadEndsWithoutInstalling) {
    m_versionFile =
        VersionFile("2.0.9.0", "Lumaro.zip", m_server->Url("/slow/Lumaro.zip").ToUtf8(), "");
    {
        // Download() cannot be used here, since it waits for a message box and this test expects
        // none. The inner scope destroys the dialog while the transfer is still open.
        CUpgradeDlg dialog;
        dialog.SetVersionUrl(m_server->Url("/v.xml"));
        Check(dialog);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QWidget* start = dialog.Control(IDC_BTN_START);
        QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
        ASSERT_TRUE(WaitUntil([this] {
            std::error_code error;
            // While the file does not exist yet, the overload with an error code returns the
            // largest possible value instead of throwing, so the comparison is just false. At 10
            // bytes the first piece is on disk and the server is holding the transfer.
            return fs::file_size(Upgrade("Lumaro.zip.tmp"), error) == 10;
        }));
        QWidget* cancel = dialog.Control(IDC_BTN_CANCEL);
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
        EXPECT_FALSE(dialog.isVisible());
    } // the window goes while its server still holds the rest
    // Delivers events still queued after the dialog's destruction, so that a late download result
    // would show up in the checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_boxes.empty()) << "no install step";
    EXPECT_EQ(m_folder.read("Upgrade/Lumaro.zip.tmp"), m_package.substr(0, 10));
    EXPECT_EQ(UpgradeIni(u"Options", u"DownLoadOK"), CString(u"<none>"));
}

TEST_F(UpgradeDownloadTest, AlteredDownloadIsRefusedAtInstall) {
    m_answer = 1;
    // Flips one bit in the middle after the signature was made. The length stays the same, so the
    // download itself succeeds and the install question appears; the mismatch is found only after
    // the user agrees.
    m_package[m_package.size() / 2] ^= 0x20;
    m_versionFile =
        VersionFile("2.0.9.0", "Lumaro.zip", m_server->Url("/pkg/Lumaro.zip").ToUtf8(), "");
    CUpgradeDlg dialog;
    Download(dialog);
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{CString(kQuestion), CString(kFailed)}));
    EXPECT_FALSE(fs::exists(m_folder.file("Skin2/new.bmp")));
    EXPECT_EQ(UpgradeIni(u"Options", u"DownLoadOK"), CString(u"<none>"));
    EXPECT_TRUE(dialog.isVisible()) << "the window waits for the user";
}

} // namespace
