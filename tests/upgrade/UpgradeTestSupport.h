#pragma once

// The upgrade program's tests: a program folder of their own, a loopback HTTP server, a
// message box that records what it was asked and answers as told, signed archives made
// with a test key pair.

#include "CString.h"
#include "CommonTool.h"
#include "Profile.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "UpgradeDlg.h"
#include "UpgradeHandOff.h"
#include "WaitForCondition.h"
#include "WebSettings.h"
#include "WindowTimer.h"
#include "smallui/MsgBoxDlg.h"
#include "smallui/SkinBtn.h"
#include "smallui/SkinEdit.h"
#include "smallui/SkinLabel.h"
#include "smallui/SkinLink.h"

#include <QCoreApplication>

#include <archive.h>
#include <archive_entry.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// What install now says once the package is in place.
constexpr const char16_t* kInstalled = u"Lumaro软件升级成功！\r\n现在启动新版本的Lumaro。";
constexpr const char16_t* kStartFailed = u"Lumaro启动失败，请手动打开Lumaro。";

class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
        routes(m_server);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        m_server.stop();
        m_thread.join();
    }
    CString Url(const std::string& path) const {
        return CString("http://127.0.0.1:" + std::to_string(m_port) + path);
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// A port nobody listens on.
inline int ClosedPort() {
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

inline std::string VersionFile(const std::string& newVersion, const std::string& fileName,
                               const std::string& link, const std::string& description,
                               bool withFileName = true) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><update><ver><old>2.0.0.0</old>";
    if (!newVersion.empty()) {
        xml += "<new>" + newVersion + "</new>";
    }
    if (withFileName) {
        xml += "<filename>" + fileName + "</filename>";
    }
    xml += "<link>" + link + "</link><description>" + description + "</description></ver></update>";
    return xml;
}

struct ArchiveEntry {
    std::string name;
    std::string content;
    // AE_IFREG, AE_IFDIR or AE_IFLNK (content is the link's target then).
    unsigned type = AE_IFREG;
    unsigned mode = 0644;
    std::string hardlink = {}; // non-empty: a hard link to that entry
};

enum class ArchiveFormat { Zip, Tar };

// An archive of the entries: a zip, or a tar as publishers make them (pax).
inline bool WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries,
                         ArchiveFormat format = ArchiveFormat::Zip) {
    archive* writer = archive_write_new();
    if (format == ArchiveFormat::Zip) {
        archive_write_set_format_zip(writer);
    } else {
        archive_write_set_format_pax_restricted(writer);
    }
    if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK) {
        archive_write_free(writer);
        return false;
    }
    for (const ArchiveEntry& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.c_str());
        archive_entry_set_filetype(entry, item.type);
        archive_entry_set_perm(entry, item.mode);
        if (!item.hardlink.empty()) {
            archive_entry_set_hardlink(entry, item.hardlink.c_str());
            archive_entry_set_size(entry, 0);
        } else if (item.type == AE_IFLNK) {
            archive_entry_set_symlink(entry, item.content.c_str());
            archive_entry_set_size(entry, 0);
        } else {
            archive_entry_set_size(
                entry, item.type == AE_IFREG ? static_cast<la_int64_t>(item.content.size()) : 0);
        }
        archive_write_header(writer, entry);
        if (item.type == AE_IFREG && item.hardlink.empty() && !item.content.empty()) {
            archive_write_data(writer, item.content.data(), item.content.size());
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return true;
}

// Empties the download folder but for the settings file.
inline void EmptyDownloadFolder(const std::string& folder) {
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().filename() != "upgrade.ini") {
            std::filesystem::remove_all(item.path());
        }
    }
}

// Runs the event loop until the condition holds or ten seconds have passed.
inline bool WaitUntil(const std::function<bool()>& condition) {
    return WaitForCondition(condition);
}

class UpgradeTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // One folder for the executables and the data unless a test separates them.
        SetInstallFolder(CString(m_folder.str()));
        EnsureTestApplication();
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "no_proxy"}) {
            unsetenv(name);
        }
        SetWeb(u"HttpConnectTimeout", u"2000");
        SetWeb(u"HttpIdleTimeout", u"2000");
        SetWeb(u"ConnectivityProbeUrl", u"");
        ASSERT_TRUE(upgrade_handoff::NewPublisherKeyPair(m_publicKey, m_secretKey));
        WritePrivateProfileString(u"UPGRADE", u"PublisherKey", CString(m_publicKey),
                                  u"\\AWMain.ini");
        // A name of this test only: no other program is ever asked to close or ended.
        m_program = "LumaroMainT" + std::to_string(getpid());
        // The settings folder is the download folder ("\upgrade" found as "Upgrade").
        std::filesystem::create_directories(m_folder.file("Upgrade"));
        SetUpgradeIni(u"MainApp", u"Program", CString(m_program));
        ASSERT_EQ(UpgradeIni(u"MainApp", u"Program"), CString(m_program));
        smallui::SetMsgBoxHook([this](const smallui::MsgBoxRequest& request) {
            m_boxes.push_back(request);
            return m_answer;
        });
    }
    void TearDown() override { smallui::SetMsgBoxHook(nullptr); }

    void SetWeb(const char16_t* key, const char16_t* value) {
        WritePrivateProfileString(CWebSettings::kSection, key, value, u"\\AWMain.ini");
    }
    void SetUpgradeIni(const char16_t* section, const char16_t* key, const CString& value) {
        WritePrivateProfileString(section, key, value, u"\\upgrade\\upgrade.ini");
    }
    CString UpgradeIni(const char16_t* section, const char16_t* key) {
        return GetPrivateProfileString(section, key, u"<none>", u"\\upgrade\\upgrade.ini");
    }
    // A main program file that carries the version.
    void InstallMainProgram(const std::string& version, std::string name = std::string()) {
        if (name.empty()) {
            name = m_program;
        }
        m_folder.write(name, std::string("\x7f"
                                         "ELF....") +
                                 upgrade_handoff::kFileVersionMarker + version + ";....");
    }
    // The stand-in main program under the main program's name in the installation folder.
    void PutStandInMain() {
        const std::string program = GetInstallFolder().ToUtf8() + m_program;
        std::filesystem::copy_file(LUMARO_STAND_IN_MAIN, program,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // What the started main program noted: "started <LUMARO_HOME>" lines.
    std::string StartedNotes() const {
        std::ifstream in(GetInstallFolder().ToUtf8() + "started.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Sign(const std::string& path) {
        std::string why;
        return upgrade_handoff::SignUpgradeArchive(path, m_secretKey, why);
    }
    // The check as the program runs it: from the window's own timer after initialisation.
    void Check(CUpgradeDlg& dialog) {
        dialog.OnInitDialog();
        ASSERT_TRUE(WaitUntil([&dialog] { return dialog.HasChecked(); }));
    }
    static CString Text(CUpgradeDlg& dialog, int id) {
        QWidget* control = dialog.Control(id);
        if (auto* label = qobject_cast<smallui::CSkinLabel*>(control)) {
            return label->GetWindowText();
        }
        if (auto* link = qobject_cast<smallui::CSkinLink*>(control)) {
            return link->GetWindowText();
        }
        if (auto* edit = qobject_cast<smallui::CSkinEdit*>(control)) {
            return edit->GetWindowText();
        }
        if (auto* button = qobject_cast<smallui::CSkinBtn*>(control)) {
            return button->GetWindowText();
        }
        return u"<no control>";
    }
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const smallui::MsgBoxRequest& box : m_boxes) {
            texts.push_back(box.text);
        }
        return texts;
    }

    std::string m_program;
    std::string m_publicKey;
    std::string m_secretKey;
    std::vector<smallui::MsgBoxRequest> m_boxes;
    int m_answer = 1;
};
