// The main dialog's opening step in an empty program folder: account set, login, the
// first-run wizard, settings and the permission document; a cancelled login or wizard
// closes both databases; the login's "找回密码".

#include "AWMainDlg.h"
#include "AccountSetDB.h"
#include "DialogButtons.h"
#include "FindPasswordDlg.h"
#include "LumaroVersion.h"
#include "ModalTestSupport.h"
#include "ProgramFolderFixture.h"
#include "QtTestApplication.h"
#include "SetupWizardDlg.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "UserLoginDlg.h"
#include "WizardPages.h"
#include "WizardStandIn.h"

#include <QTest>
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

    static void LogInOwner(CAWMainDlg& dialog) {
        WhenLoginShows(dialog, [](CUserLoginDlg& login) { login.OnButtonLogin(); });
    }

    // Stores SystemInfo.Industry in the account set of the folder (made when missing).
    void StoreIndustry(const CString& industry) {
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        ASSERT_GE(CSysBLL().SaveSystemInfo(db, u"Industry", industry), 0);
        db.close();
        web.close();
    }

    // The first industry of the catalogue.
    CString FirstIndustry() {
        CPageContext context;
        CAccountSetDB accountSet(context.m_db, context.m_dbWeb, CString(m_folder.str()));
        CString error;
        EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        EXPECT_TRUE(StoreFirstIndustry(context));
        const CString industry = CSysBLL().GetSystemInfo(context.m_db, u"Industry");
        context.m_db.close();
        context.m_dbWeb.close();
        return industry;
    }
};

// What the opening step saw when it ran the wizard.
struct WizardRun {
    int runs = 0;
    bool afterLogin = false;   // the login had ended with the user known
    bool loginCounted = false; // "111" was recorded before
    bool toTheWindow = false;  // the context and the parent were the main dialog
};

} // namespace

TEST_F(AWMainDlgTest, OpensTheAccountSetLogsInAndLoadsTheContext) {
    CAWMainDlg dialog;
    EXPECT_EQ(&dialog, g_pMainDlg);
    dialog.SetSetupWizardRunner(
        [](CPageContext& context, QWidget*) { return StoreFirstIndustry(context); });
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
    WhenLoginShows(dialog, [](CUserLoginDlg& login) { CloseByItsButton(login); });
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_FALSE(dialog.m_db.isOpen());
    EXPECT_FALSE(dialog.m_dbWeb.isOpen());
    EXPECT_TRUE(dialog.m_strUserID.IsEmpty());
}

TEST_F(AWMainDlgTest, TheWizardRunsOnceAfterTheLoginUntilAValidIndustryIsStored) {
    const CString first = FirstIndustry();
    ASSERT_FALSE(first.IsEmpty());
    struct Case {
        const char* name;
        CString industry; // stored before the start
        bool wizard;
    };
    const Case cases[] = {
        {"a new account set", u"", true},
        {"an industry no longer in the catalogue", u"已停用的行业", true},
        {"an industry of the catalogue", first, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreIndustry(c.industry);
        WizardRun seen;
        {
            CAWMainDlg dialog;
            dialog.SetSetupWizardRunner([&](CPageContext& context, QWidget* parent) {
                ++seen.runs;
                seen.afterLogin = dialog.LoginDialog() == nullptr && dialog.m_strUserID == u"1";
                seen.loginCounted =
                    dialog.m_dbWeb.execScalar(
                        u"select ifnull(sum(UseTimes), 0) from OperateInfo where FunNo='111'") > 0;
                seen.toTheWindow = &context == &dialog && parent == &dialog;
                return StoreFirstIndustry(context);
            });
            LogInOwner(dialog);
            ASSERT_TRUE(dialog.OnInitDialog());
            EXPECT_TRUE(dialog.m_sysBll.IsSelectIndustry(dialog.m_db));
            EXPECT_NE(nullptr, dialog.m_tabBar);
        }
        EXPECT_EQ(c.wizard ? 1 : 0, seen.runs);
        if (c.wizard) {
            EXPECT_TRUE(seen.afterLogin);
            EXPECT_TRUE(seen.loginCounted);
            EXPECT_TRUE(seen.toTheWindow);
        }
    }
}

TEST_F(AWMainDlgTest, AClosedWizardEndsTheStartWithBothDatabasesClosed) {
    // The stand-in's refusal and the real wizard closed by its close button.
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "the wizard closed" : "a refusing runner");
        CAWMainDlg dialog;
        int runs = 0;
        if (!real) {
            dialog.SetSetupWizardRunner([&runs](CPageContext& context, QWidget*) {
                ++runs;
                // Half done, as a user who closes it on the shop page leaves it.
                CSysBLL().SaveSystemInfo(context.m_db, u"Industry", u"");
                return false;
            });
        }
        ModalDriver<CSetupWizardDlg> wizard([&runs](CSetupWizardDlg& shown) {
            ++runs;
            QTest::mouseClick(shown.NextButton(), Qt::LeftButton);
            QTest::mouseClick(shown.CloseButton(), Qt::LeftButton);
        });
        LogInOwner(dialog);
        EXPECT_FALSE(dialog.OnInitDialog());
        EXPECT_EQ(1, runs);
        EXPECT_EQ(real, wizard.Seen());
        EXPECT_FALSE(dialog.m_db.isOpen());
        EXPECT_FALSE(dialog.m_dbWeb.isOpen());
        // Nothing of the window was built, nothing is shown.
        EXPECT_EQ(nullptr, dialog.m_tabBar);
        EXPECT_FALSE(dialog.isVisible());
    }
    // The next start asks again.
    CPageContext context;
    CAccountSetDB accountSet(context.m_db, context.m_dbWeb, CString(m_folder.str()));
    CString error;
    ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
    EXPECT_FALSE(CSysBLL().IsSelectIndustry(context.m_db));
}

TEST_F(AWMainDlgTest, TheFinishedWizardLetsTheStartGoOnWithItsShopName) {
    CAWMainDlg dialog;
    ModalDriver<CSetupWizardDlg> wizard([](CSetupWizardDlg& shown) {
        EXPECT_EQ(1, shown.Step());
        shown.ShowStep(4);
        shown.ShopInfoPage()->ShopNameBox()->setText(QStringLiteral("向阳小店"));
        shown.ShopInfoPage()->EmailBox()->setText(QStringLiteral("boss@shop.cn"));
        QTest::mouseClick(shown.FinishButton(), Qt::LeftButton);
        if (shown.isVisible()) {
            ADD_FAILURE() << "确定 did not finish the wizard";
            shown.OnCloseWizard();
        }
    });
    LogInOwner(dialog);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(wizard.Seen());
    EXPECT_TRUE(dialog.m_sysBll.IsSelectIndustry(dialog.m_db));
    // Read after the wizard, so the window shows what it stored.
    EXPECT_EQ("向阳小店", dialog.m_strShopName.ToUtf8());
    EXPECT_EQ(1, dialog.m_nAccountMode);
}

TEST_F(AWMainDlgTest, FindPasswordOnTheLoginOpensTheRetrievalOverIt) {
    CAWMainDlg dialog;
    QWidget* parent = nullptr;
    bool opened = false;
    WhenLoginShows(dialog, [](CUserLoginDlg& login) {
        EXPECT_TRUE(PressButton(login.FindPasswordLink()));
        CloseByItsButton(login);
    });
    ModalDriver<CFindPasswordDlg> retrieval([&](CFindPasswordDlg& shown) {
        opened = true;
        parent = shown.parentWidget();
        CloseByItsButton(shown);
    });
    // The login's pointer is gone once the start ended: keep it while it runs.
    QWidget* login = nullptr;
    QTimer::singleShot(0, &dialog, [&]() { login = dialog.LoginDialog(); });
    EXPECT_FALSE(dialog.OnInitDialog());
    EXPECT_TRUE(opened);
    EXPECT_TRUE(retrieval.Seen());
    EXPECT_NE(nullptr, login);
    EXPECT_EQ(login, parent);
    // Counted once, by the entry point.
    CppSQLite3DB web;
    web.open(m_folder.file("web.info").c_str());
    EXPECT_EQ(
        1, web.execScalar(u"select ifnull(sum(UseTimes), 0) from OperateInfo where FunNo='303'"));
}
