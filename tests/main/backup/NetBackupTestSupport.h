#pragma once

// The cloud backup dialog on a real account set in a temporary program folder, with the
// kit copied in as an installation has it and a real WebDAV server (rclone serve webdav on
// 127.0.0.1, user and password) behind it. Message boxes and balloons are recorded; the
// secret key lives in a temporary configuration folder.

#include "AccountSetDB.h"
#include "BackupTestSupport.h"
#include "KuaipanAccountDlg.h"
#include "NetBackupCloud.h"
#include "NetBackupDlg.h"
#include "RcloneWebDav.h"
#include "SkinBtn.h"
#include "SkinLabel.h"
#include "WebSettings.h"
#include "XliveKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// The log folder the logger found when the library loaded, taken before any test moves the
// program folder.
inline const std::string g_startLogFolder =
    std::getenv("LUMARO_HOME") != nullptr ? std::getenv("LUMARO_HOME") : "";
inline const std::string& StartLogFolder() {
    return g_startLogFolder;
}

// The account of the served folder.
constexpr char16_t kCloudUser[] = u"neil.shop@example.org";
// An account with an apostrophe, which the text cleaning would change.
constexpr char16_t kQuoteUser[] = u"o'neil.shop@example.org";
constexpr char16_t kCloudPassword[] = u"s3cret&<快盘>";

class NetBackupTest : public BackupPageTest {
protected:
    void SetUp() override {
        BackupPageTest::SetUp();
        StartLogFolder();
        setenv("XDG_CONFIG_HOME", (m_config.path()).c_str(), 1);
        const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        std::filesystem::copy_file(std::filesystem::path(bin) / "libxlivesdk.so",
                                   m_home.path() / "libxlivesdk.so");
        std::filesystem::create_directory(m_cloud.path() / "served");
        m_server = std::make_unique<RcloneWebDav>(
            m_cloud.path() / "served", CString(kCloudUser).ToUtf8(),
            CString(kCloudPassword).ToUtf8(), m_cloud.file("rclone.conf"));
        if (!m_server->Running()) {
            GTEST_SKIP() << "rclone serve webdav is not available (the test command installs it)";
        }
        PointKitAt(m_server->Url());
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) {
            unsetenv(proxy);
        }
    }
    void TearDown() override {
        m_dialog.reset();
        BackupPageTest::TearDown();
    }

    void PointKitAt(const std::string& url) {
        m_cloud.write("xlivesdk.ini",
                      "[Server]\nUrl=" + url +
                          "\nConnectTimeout=5\nIdleTimeout=10\nRequestTimeout=20\n");
        setenv("XLIVESDK_SETTINGS", m_cloud.file("xlivesdk.ini").c_str(), 1);
    }

    std::filesystem::path Remote() const { return m_cloud.path() / "served" / "我的Lumaro资料"; }

    // A real account set with its shop name as a mark, into the remote folder.
    void PutBackup(const std::string& name, const std::string& shop, int daysAgo = 0) {
        std::filesystem::create_directories(Remote());
        const std::string path = (Remote() / name).string();
        CString error;
        m_context.m_db.execDML(u"update SystemInfo set CompanyName=?", CString::FromUtf8(shop));
        ASSERT_TRUE(m_service().BackupTo(CString::FromUtf8(path), error)) << error.ToUtf8();
        m_context.m_db.execDML(u"update SystemInfo set CompanyName=?", u"本店");
        if (daysAgo > 0) {
            const auto when = std::filesystem::file_time_type::clock::now() -
                              std::chrono::hours(24 * daysAgo) - std::chrono::minutes(5);
            std::filesystem::last_write_time(path, when);
        }
    }
    CDataBackupService& m_service() { return m_page->Service(); }

    void StoreRecord(const CString& account, const CString& password, const CString& state) {
        m_context.m_sysBll.SaveKuaipanAccount(
            m_context.m_db, net_backup::MakeAccountRecord(account, password, state));
    }
    CString Record() { return m_context.m_sysBll.GetKuaipanAccount(m_context.m_db); }

    CNetBackupDlg* Open() {
        m_dialog = std::make_unique<CNetBackupDlg>(m_context, &m_mainWindow);
        m_dialog->show();
        return m_dialog.get();
    }
    // Waits for the automatic login (timer 2 after 1 s, then the worker).
    bool WaitForMode(int mode, int ms = 15000) {
        return QTest::qWaitFor([&] { return m_dialog->Mode() == mode; }, ms);
    }
    bool WaitForTransfer(int ms = 30000) {
        return QTest::qWaitFor([&] { return !m_dialog->TransferRunning(); }, ms);
    }
    void Click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    std::string Text(int id) {
        auto* label = qobject_cast<QLabel*>(m_dialog->Control(id));
        return label != nullptr ? label->text().toStdString() : std::string();
    }
    std::string Shop(CppSQLite3DB& db) {
        return CString(db.execScalarStr(u"select CompanyName from SystemInfo limit 1")).ToUtf8();
    }
    // Logs in through the account panel as the user would.
    void LogInThroughPanel(const CString& account, const CString& password) {
        CKuaipanAccountDlg* form = m_dialog->AccountForm();
        auto* email = qobject_cast<QLineEdit*>(form->Control(IDC_KP_LOGIN_EMAIL));
        auto* secret = qobject_cast<QLineEdit*>(form->Control(IDC_KP_LOGIN_PASSWORD));
        email->setText(QString::fromStdU16String(account.GetString()));
        secret->setText(QString::fromStdU16String(password.GetString()));
        Click(form->Control(IDC_KP_LOGIN));
    }

    // Every log file of the run, as one text.
    static std::string AllLogs() {
        std::string all;
        for (const std::string& folder : {StartLogFolder()}) {
            std::error_code error;
            for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
                 !error && it != std::filesystem::recursive_directory_iterator(); ++it) {
                if (it->path().extension() == ".log" || it->path().extension() == ".txt") {
                    std::ifstream in(it->path(), std::ios::binary);
                    std::stringstream text;
                    text << in.rdbuf();
                    const std::string bytes = text.str();
                    // The log is UTF-16 with its byte order mark.
                    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
                        std::u16string units((bytes.size() - 2) / 2, u'\0');
                        std::memcpy(units.data(), bytes.data() + 2, units.size() * 2);
                        all += CString(units.c_str()).ToUtf8();
                    } else {
                        all += bytes;
                    }
                }
            }
        }
        return all;
    }

    TempFolder m_cloud;
    TempFolder m_config;
    std::unique_ptr<RcloneWebDav> m_server;
    std::unique_ptr<CNetBackupDlg> m_dialog;
};
