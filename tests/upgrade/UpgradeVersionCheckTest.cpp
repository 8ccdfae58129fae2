// The version check of the upgrade window against a loopback server: what the labels
// say in each case, and which message the user gets when the check fails.

#include "DialogButtons.h"
#include "LumaroVersion.h"
#include "UpgradeTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace {

constexpr const char16_t* kBranchFailure = u"连接升级服务器失败，请确认网络连接正常后重试!";

class UpgradeVersionCheckTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            http.Get("/version.xml", [this](const httplib::Request&, httplib::Response& response) {
                response.status = m_status;
                response.set_content(m_reply, "text/xml");
            });
        });
    }
    void TearDown() override {
        m_server.reset();
        UpgradeTest::TearDown();
    }

    std::unique_ptr<LoopbackServer> m_server;
    std::string m_reply;
    int m_status = 200;
};

struct CheckCase {
    const char* name;
    const char16_t* web;
    std::string reply;
    int status;
    const char16_t* result;
    const char16_t* head;
    bool startShown;
    const char16_t* message; // nullptr: none
    const char16_t* url;     // the download source afterwards; nullptr: unchanged
};

TEST_F(UpgradeVersionCheckTest, CheckTellsWhatTheServerOffers) {
    InstallMainProgram("2.0.9.0");
    const std::string due =
        VersionFile("2.0.10.0", "Lumaro.zip", "http://h/d/Lumaro.zip", "新功能");
    const std::string same =
        VersionFile("2.0.9.0", "Lumaro.zip", "http://h/d/Lumaro.zip", "旧功能");
    const CheckCase cases[] = {
        {"due, web unset", u"", due, 200, u"您可以升级至：V2.0.10.0",
         u"LumaroV2.0.10.0最新升级功能说明：", true, nullptr, u"http://h/d/Lumaro.zip"},
        {"due, web set", u"访问我们", due, 200, u"您可以升级至：V2.0.10.0",
         u"最新版本V2.0.10.0最新升级功能说明：", true, nullptr, u"http://h/d/Lumaro.zip"},
        {"up to date, web unset", u"", same, 200, u"您的Lumaro软件已经是最新版本，无需升级",
         u"LumaroV2.0新增功能说明：", false, nullptr, nullptr},
        {"up to date, web set", u"访问我们", same, 200, u"您的软件已经是最新版本，无需升级",
         u"LumaroV2.0新增功能说明：", false, nullptr, nullptr},
        {"older offered", u"", VersionFile("2.0.8.5", "a.zip", "http://h/a.zip", ""), 200,
         u"您的Lumaro软件已经是最新版本，无需升级", u"LumaroV2.0新增功能说明：", false, nullptr,
         nullptr},
        {"description without new", u"", VersionFile("", "a.zip", "http://h/a.zip", "说明"), 200,
         u"", u"最新升级功能说明：", false, kBranchFailure, nullptr},
        {"a 404 body", u"", "<html>not found</html>", 404, u"", u"最新升级功能说明：", false,
         kBranchFailure, nullptr},
        {"not xml", u"", "Error", 200, u"", u"最新升级功能说明：", false, kBranchFailure, nullptr},
    };
    for (const CheckCase& row : cases) {
        SCOPED_TRACE(row.name);
        m_boxes.clear();
        m_reply = row.reply;
        m_status = row.status;
        SetUpgradeIni(u"MainApp", u"Web", CString(row.web));
        CUpgradeDlg dialog;
        const CString url = m_server->Url("/version.xml");
        dialog.SetVersionUrl(url);
        Check(dialog);
        EXPECT_EQ(Text(dialog, IDC_LBL_RESULT), CString(row.result));
        EXPECT_EQ(Text(dialog, IDC_LBL_DESCRIPTION_HEAD), CString(row.head));
        EXPECT_EQ(!dialog.Control(IDC_BTN_START)->isHidden(), row.startShown);
        EXPECT_EQ(Text(dialog, IDC_LBL_VERSION), CString(u"您的当前版本是：V2.0"));
        if (row.message == nullptr) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].text, CString(row.message));
            EXPECT_EQ(m_boxes[0].iconKind, 0x40);
            EXPECT_EQ(m_boxes[0].buttonSet, 0);
        }
        EXPECT_EQ(dialog.GetVersionUrl(), row.url ? CString(row.url) : url);
    }
}

TEST_F(UpgradeVersionCheckTest, DescriptionAndFileNameComeFromTheVersionFile) {
    InstallMainProgram("2.0.9.0");
    m_reply = VersionFile("\n  2.0.9.1 ", "", " http://h/d/pkg.zip\n", "修正\r\n新增", false);
    CUpgradeDlg dialog;
    dialog.SetVersionUrl(m_server->Url("/version.xml"));
    Check(dialog);
    EXPECT_EQ(Text(dialog, IDC_EDIT_DESCRIPTION), CString(u"修正\n新增"));
    EXPECT_EQ(Text(dialog, IDC_LBL_RESULT), CString(u"您可以升级至：V2.0.9.1"));
    EXPECT_EQ(dialog.GetNewVersion(), CString(u"2.0.9.1"));
    EXPECT_EQ(dialog.GetVersionUrl(), CString(u"http://h/d/pkg.zip"));
}

TEST_F(UpgradeVersionCheckTest, NoServerGivesTheFailureMessage) {
    InstallMainProgram("2.0.9.0");
    CUpgradeDlg dialog;
    dialog.SetVersionUrl(CString("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/v.xml"));
    Check(dialog);
    EXPECT_TRUE(dialog.Control(IDC_BTN_START)->isHidden());
    EXPECT_EQ(BoxTexts(), std::vector<CString>{CString(kBranchFailure)});
}

TEST_F(UpgradeVersionCheckTest, MainProgramVersionComesFromItsFile) {
    const struct {
        const char* name;
        const char16_t* program;
        const char* file;
        const char* version;
        const char16_t* shown;
    } cases[] = {
        {"default name", u"", "LumaroMain", "2.0.8.0", u"您的当前版本是：V2.0"},
        {"default name, newer", u"", "LumaroMain", "12.3.0.1", u"您的当前版本是：V12."},
        {"other name", u"Shop", "Shop", "3.1.2.0", u"您的当前版本是：V3.1"},
        {"name with .exe", u"Shop.exe", "Shop", "2.0.8.0", u"您的当前版本是：V2.0"},
        {"missing file", u"Gone", "Other", "2.0.8.0", u"您的当前版本是：V"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        InstallMainProgram(row.version, row.file);
        SetUpgradeIni(u"MainApp", u"Program", CString(row.program));
        CUpgradeDlg dialog;
        dialog.SetVersionUrl(CString("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
        dialog.OnInitDialog();
        KillTimer(&dialog, 0);
        EXPECT_EQ(Text(dialog, IDC_LBL_VERSION), CString(row.shown));
    }
    EXPECT_EQ(CCommonTool::GetMainProgramVersion(), CString(u""));

    // The main program of this build carries the build's version.
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    std::filesystem::create_symlink(std::string(bin) + "/LumaroMain", m_folder.file("Built"));
    SetUpgradeIni(u"MainApp", u"Program", u"Built");
    EXPECT_EQ(CCommonTool::GetMainProgramVersion(), CString(LUMARO_VERSION_TEXT));
}

TEST_F(UpgradeVersionCheckTest, TheWindowChecksByItselfAfterItOpens) {
    // Nothing calls the check: the window's timer does, as when the program starts.
    InstallMainProgram("2.0.9.0");
    m_reply = VersionFile("2.0.9.7", "Lumaro.zip", "http://h/d/Lumaro.zip", "新功能");
    CUpgradeDlg dialog;
    dialog.SetVersionUrl(m_server->Url("/version.xml"));
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_FALSE(dialog.HasChecked());
    ASSERT_TRUE(
        WaitUntil([&] { return Text(dialog, IDC_LBL_RESULT) == u"您可以升级至：V2.0.9.7"; }));
    EXPECT_EQ(Text(dialog, IDC_EDIT_DESCRIPTION), CString(u"新功能"));
    EXPECT_EQ(dialog.GetVersionUrl(), CString(u"http://h/d/Lumaro.zip")) << "the download source";
    EXPECT_FALSE(dialog.Control(IDC_BTN_START)->isHidden());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(UpgradeVersionCheckTest, MainProgramIsTheInstallationsNotTheProgramFolders) {
    // LUMARO_HOME names the program folder; the executables are elsewhere.
    TempFolder install;
    SetInstallFolder(CString(install.str()));
    InstallMainProgram("1.0.0.1"); // a stray file in the data folder
    install.write(m_program, std::string("\x7f"
                                         "ELF....") +
                                 upgrade_handoff::kFileVersionMarker + "2.0.9.0;....");
    m_reply = VersionFile("2.0.9.0", "Lumaro.zip", "http://h/d/Lumaro.zip", "");
    CUpgradeDlg dialog;
    dialog.SetVersionUrl(m_server->Url("/version.xml"));
    Check(dialog);
    EXPECT_EQ(CCommonTool::GetMainProgramFile(), CString(install.file(m_program)));
    EXPECT_EQ(Text(dialog, IDC_LBL_VERSION), CString(u"您的当前版本是：V2.0"));
    EXPECT_EQ(Text(dialog, IDC_LBL_RESULT), CString(u"您的Lumaro软件已经是最新版本，无需升级"));
    SetInstallFolder(CString(m_folder.str()));
}

TEST_F(UpgradeVersionCheckTest, GivenInstallerPathGoesStraightToTheInstallQuestion) {
    InstallMainProgram("2.0.9.0");
    const std::string archive = m_folder.file("Upgrade/Lumaro2.0.9.5.zip");
    std::filesystem::create_directories(m_folder.file("Upgrade"));
    ASSERT_TRUE(WriteArchive(archive, {{"readme.txt", "new"}}));
    const struct {
        const char* name;
        std::string reply;
        const char16_t* result;
        const char16_t* head;
        std::vector<CString> boxes;
    } cases[] = {
        {"newer",
         VersionFile("2.0.9.5", "", "http://h/x", ""),
         u"您可以升级至：V2.0.9.5",
         u"LumaroV2.0.9.5最新升级功能说明：",
         {CString(u"升级程序下载完成！\r\n安装前需要关闭Lumaro软件。\r\n是否立即安装？")}},
        {"same",
         VersionFile("2.0.9.0", "", "http://h/x", ""),
         u"您的Lumaro软件已经是最新版本，无需升级",
         u"LumaroV2.0.9.0新增功能说明：",
         {}},
        {"no server reply",
         "",
         u"",
         u"最新升级功能说明：",
         {CString(u"连接升级服务器失败，请确认网络连接后重试！")}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_boxes.clear();
        m_reply = row.reply;
        m_answer = 2; // later
        CUpgradeDlg dialog;
        dialog.SetVersionUrl(m_server->Url("/version.xml"));
        dialog.SetInstallerPath(CString(archive));
        Check(dialog);
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(dialog, IDC_LBL_RESULT), CString(row.result));
        EXPECT_EQ(Text(dialog, IDC_LBL_DESCRIPTION_HEAD), CString(row.head));
        EXPECT_EQ(BoxTexts(), row.boxes);
    }
    // Install later of a given path records it unchanged and moves nothing.
    EXPECT_EQ(UpgradeIni(u"Options", u"filePath"), CString(archive));
    EXPECT_EQ(UpgradeIni(u"Options", u"install"), CString(u"0"));
    EXPECT_TRUE(std::filesystem::exists(archive));
}

TEST_F(UpgradeVersionCheckTest, ContextMenuOffersTheAboutBox) {
    InstallMainProgram("2.0.9.0");
    CUpgradeDlg dialog;
    dialog.SetVersionUrl(CString("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"));
    dialog.OnInitDialog();
    KillTimer(&dialog, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    bool sawItem = false;
    bool sawAbout = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr && !menu->actions().isEmpty()) {
            sawItem = menu->actions()[0]->text() == QStringLiteral("关于 upgrade(&A)...");
            QTimer::singleShot(0, [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->windowTitle() == QStringLiteral("关于 upgrade")) {
                        sawAbout = true;
                        auto* ok = top->findChild<QPushButton*>();
                        ASSERT_NE(ok, nullptr);
                        EXPECT_EQ(QStringLiteral("确定"), ok->text());
                        EXPECT_TRUE(PressButton(ok));
                    }
                }
            });
            QAction* item = menu->actions()[0];
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        }
    });
    // A right click on the body, away from every control.
    QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {}, QPoint(300, 30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sawItem);
    EXPECT_TRUE(sawAbout);
}

} // namespace
