// The main dialog's opening step in an empty program folder: account set, login,
// settings and the permission document; a cancelled login closes both databases.

#include "AWMainDlg.h"
#include "LumaroVersion.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "UserLoginDlg.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class AWMainDlgTest : public ProgramFolderTest {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }
    void SetUp() override {
        ProgramFolderTest::SetUp();
        setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1);
    }

    // Acts on the login dialog as soon as its loop runs.
    static void WhenLoginShows(CAWMainDlg& dialog, void (*action)(CUserLoginDlg&)) {
        QTimer::singleShot(0, &dialog, [&dialog, action]() {
            ASSERT_NE(nullptr, dialog.LoginDialog());
            action(*dialog.LoginDialog());
        });
    }
};

} // namespace

TEST_F(AWMainDlgTest, OpensTheAccountSetLogsInAndLoadsTheContext) {
    CAWMainDlg dialog;
    EXPECT_EQ(&dialog, g_pMainDlg);
    WhenLoginShows(dialog, [](CUserLoginDlg& login) { login.OnButtonLogin(); });
    ASSERT_TRUE(dialog.OnInitDialog());

    EXPECT_TRUE(std::filesystem::exists(m_folder.file("data.lmr")));
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("web.info")));
    EXPECT_EQ("老板", dialog.m_strUserName.ToUtf8());
    EXPECT_EQ("1", dialog.m_strUserID.ToUtf8());
    EXPECT_TRUE(dialog.m_bIsAdmin);
    EXPECT_EQ(QStringLiteral("Lumaro" LUMARO_VERSION_TEXT), dialog.windowTitle());
    EXPECT_EQ("%.02f", dialog.m_strMoneyFmt.ToUtf8());
    // A new account set gets the product-code switch on.
    EXPECT_TRUE(dialog.m_bProdCode);
    EXPECT_EQ("1", dialog.m_sysBll.GetSysSetting(dialog.m_db, u"IsProdCode").ToUtf8());
    // The user's permission document is stored after the login.
    EXPECT_FALSE(dialog.m_sysBll.GetXmlFromDataBase(dialog.m_db, u"1").IsEmpty());
    EXPECT_TRUE(dialog.CheckRight(u"9999"));
}

TEST_F(AWMainDlgTest, CancelledLoginClosesBothDatabases) {
    CAWMainDlg dialog;
    WhenLoginShows(dialog, [](CUserLoginDlg& login) { login.reject(); });
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_FALSE(dialog.m_db.isOpen());
    EXPECT_FALSE(dialog.m_dbWeb.isOpen());
    EXPECT_TRUE(dialog.m_strUserID.IsEmpty());
}
