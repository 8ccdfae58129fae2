// The cloud backup dialog as the user sees it: the login form, and the logged-in view after
// a backup, saved into the build's screenshot folder (offscreen and on a real X server).

#include "ControlId.h"
#include "NetBackupTestSupport.h"
#include "WindowPictures.h"

namespace {

using NetBackupScreenshot = NetBackupTest;

TEST_F(NetBackupScreenshot, TheLoginFormAndTheLoggedInView) {
    // The skin pictures as the installation has them.
    std::filesystem::create_directory_symlink(
        std::filesystem::path(std::getenv("LUMARO_TEST_BIN_DIR")) / "Skin2",
        m_home.path() / "Skin2");
    Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    QImage login = window_pictures::Shown(*m_dialog);
    window_pictures::Save(login, LUMARO_SCREENSHOT_DIR, "netbackup_login");
    EXPECT_GT(window_pictures::Colours(login), 8);
    m_dialog.reset();

    PutBackup("data_20120302080000.lmr", "三月二日", 5);
    StoreRecord(kCloudUser, kCloudPassword, u"1");
    Open();
    ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLoggedIn));
    QTest::qWait(400); // timer 3 shows the switch once more
    QImage shown = window_pictures::Shown(*m_dialog);
    window_pictures::Save(shown, LUMARO_SCREENSHOT_DIR, "netbackup_loggedin");
    EXPECT_GT(window_pictures::Colours(shown), 8);
    // Every shown control lies inside the window and clear of the others.
    std::vector<QWidget*> shownControls;
    for (int id : {IDC_NB_REMINDER, IDC_NB_SLOGAN, IDC_NB_LAST, IDC_NB_BACKUP, IDC_NB_RESTORE,
                   IDC_NB_STORE, IDC_NB_DISK, IDC_NB_ACCOUNT, IDC_NB_SWITCH, IDC_NB_CLOSE}) {
        QWidget* control = m_dialog->Control(id);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible()) << id;
        EXPECT_TRUE(m_dialog->rect().contains(control->geometry())) << id;
        shownControls.push_back(control);
    }
    for (size_t i = 0; i < shownControls.size(); ++i) {
        for (size_t j = i + 1; j < shownControls.size(); ++j) {
            EXPECT_FALSE(shownControls[i]->geometry().intersects(shownControls[j]->geometry()))
                << GetDlgCtrlID(shownControls[i]) << " " << GetDlgCtrlID(shownControls[j]);
        }
    }
}

} // namespace
