#pragma once

// A logged-in main window in a program folder of its own: the skin pictures and the font
// alias of the build, the user's configuration folder inside the program folder.

#include "AWMainDlg.h"
#include "AccountSetDB.h"
#include "AllPages.h"
#include "MainTimers.h"
#include "MainWorkers.h"
#include "ProgramFolderFixture.h"
#include "SkinImageCache.h"
#include "SkinnedTestSupport.h"
#include "UserLoginDlg.h"
#include "WizardStandIn.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

constexpr int kOwnerIndex = 0; // 老板, the administrator
constexpr int kClerkIndex = 1; // 营业员

class MainWindowTest : public ProgramFolderTest {
protected:
    static void SetUpTestSuite() {
        StartSkinnedTestApplication();
        RegisterAllPages(); // as the program does before its main dialog
    }

    void SetUp() override {
        ProgramFolderTest::SetUp();
        setenv("XDG_CONFIG_HOME", m_folder.file("config").c_str(), 1);
        // The exit backup goes below the home folder.
        std::filesystem::create_directories(m_folder.file("home"));
        setenv("HOME", m_folder.file("home").c_str(), 1);
        CopyBuiltSkinPictures(m_folder.path());
        CSkinImageCache::ReleaseInstance();
    }

    void TearDown() override {
        m_dialog.reset();
        CSkinImageCache::ReleaseInstance();
    }

    // The clerk holds only the right "0300" (sales bills).
    void PrepareClerkWithSalesOnly() {
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
        db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)", CString(u"2"),
                   CString(u"0300"));
        db.close();
        web.close();
    }

    // Runs the opening step with the user at that place of the login list. A new account set
    // has no industry: unless m_bRealWizard is set, the wizard is answered as a finished one
    // would leave it (StoreFirstIndustry).
    bool LogIn(int userIndex = kOwnerIndex) {
        m_dialog = std::make_unique<CAWMainDlg>();
        CAWMainDlg* dialog = m_dialog.get();
        if (!m_bRealWizard) {
            dialog->SetSetupWizardRunner([this](CPageContext& context, QWidget*) {
                ++m_nWizardRuns;
                const bool stored = StoreFirstIndustry(context);
                EXPECT_TRUE(stored) << "the industry catalogue is empty";
                return stored;
            });
        }
        QTimer::singleShot(0, dialog, [dialog, userIndex]() {
            CUserLoginDlg* login = dialog->LoginDialog();
            ASSERT_NE(nullptr, login);
            login->UserList()->setCurrentIndex(userIndex);
            login->OnButtonLogin();
        });
        return dialog->OnInitDialog();
    }

    // The quick-search lists load after the login under the busy flag, from a timer of
    // 10 ms that a loaded machine may fire late: waits until that timer has run and its
    // loader has given the flag back, so a worker of the test does not find it held.
    bool WaitForQuickSearchLists(int timeoutMs = 60000) {
        CAWMainDlg* dialog = m_dialog.get();
        return QTest::qWaitFor(
            [dialog]() {
                return dialog->TimerPeriod(main_timer::ProdCache) == 0 &&
                       dialog->Workers().Running("ProdListCacheThreadProc") == 0 &&
                       !dialog->m_bBusy.load();
            },
            timeoutMs);
    }

    // The uses of a function code recorded in web.info.
    int UseCount(const CString& code) {
        return m_dialog->m_dbWeb.execScalar(
            u"select ifnull(sum(UseTimes), 0) from OperateInfo where FunNo=?", code);
    }

    // Delivers the tab bar's posted notices.
    static void Flush() { QCoreApplication::processEvents(); }

    std::unique_ptr<CAWMainDlg> m_dialog;
    bool m_bRealWizard = false; // set before LogIn: the opening step runs the real wizard
    int m_nWizardRuns = 0;      // how often the opening step asked for the wizard
};
