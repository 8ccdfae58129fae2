// The cloud backup dialog against the real kit and a real WebDAV server: the stored account
// and the automatic login, the account panel's login, logging out, and the close that a
// running backup refuses.

#include "NetBackupTestSupport.h"

#include "UserSecrets.h"
#include "Util.h"

namespace {

using NetBackupDialog = NetBackupTest;

// State 1 in the stored record is what starts the automatic login; the same account with state 0
// opens on the login form, as the record cases further down show. The dialog is checked at both
// ends of the wait: first the waiting form with the backup button hidden, then the logged-in view
// with the form hidden and a token held.
TEST_F(NetBackupDialog, AStoredAccountLogsInByItselfAfterTheWaitingForm) {
    StoreRecord(kCloudUser, kCloudPassword, u"1");
    Open();
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeAutoLogin);
    ASSERT_NE(m_dialog->AccountForm(), nullptr);
    // The panel counts its modes apart from the dialog's: 3 goes with the loading control here, 0
    // with the login button in the record cases.
    EXPECT_EQ(m_dialog->AccountForm()->Mode(), 3);
    EXPECT_TRUE(m_dialog->AccountForm()->Control(IDC_KP_LOADING)->isVisible());
    EXPECT_FALSE(m_dialog->Control(IDC_NB_BACKUP)->isVisible());
    // Nothing happens before timer 2.
    QTest::qWait(500);
    // The wait above keeps the event loop turning, so a login that started too early would have
    // had its chance to change the mode.
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeAutoLogin);
    ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLoggedIn));
    EXPECT_FALSE(m_dialog->Token().IsEmpty());
    EXPECT_TRUE(m_dialog->Control(IDC_NB_BACKUP)->isVisible());
    EXPECT_TRUE(m_dialog->Control(IDC_NB_RESTORE)->isVisible());
    EXPECT_FALSE(m_dialog->AccountForm()->isVisible());
    EXPECT_EQ(Text(IDC_NB_ACCOUNT), CString(kCloudUser).ToUtf8());
    // The remote folder was made, and with no backup in it the lines say so.
    EXPECT_TRUE(std::filesystem::is_directory(Remote()));
    EXPECT_EQ(Text(IDC_NB_REMINDER), "金山快盘为您提供安全的网络数据备份，现在马上备份吧！");
}

TEST_F(NetBackupDialog, AnAccountWithAnApostropheIsStoredAsItIsAndLogsInAgain) {
    // A folder and a configuration file of its own keep this second server apart from the
    // fixture's.
    std::filesystem::create_directory(m_cloud.path() / "quoted");
    RcloneWebDav quoted(m_cloud.path() / "quoted", CString(kQuoteUser).ToUtf8(),
                        CString(kCloudPassword).ToUtf8(), m_cloud.file("rclone2.conf"));
    ASSERT_TRUE(quoted.Running());
    // The kit must be pointed at the new server before the dialog opens, because the automatic
    // login starts without further input.
    PointKitAt(quoted.Url());
    StoreRecord(kQuoteUser, kCloudPassword, u"1");
    // The name has to come back from the stored record unchanged, neither doubled nor escaped, or
    // the login below would be tried with a different user.
    EXPECT_EQ(net_backup::ParseAccountRecord(Record()).account, CString(kQuoteUser));
    Open();
    ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLoggedIn));
    EXPECT_EQ(Text(IDC_NB_ACCOUNT), CString(kQuoteUser).ToUtf8());
}

TEST_F(NetBackupDialog, RecordsThatCannotLogInShowTheLoginForm) {
    struct Case {
        const char* name;
        CString record;
        bool waits; // the automatic login is tried first
    };
    // The account and password are right, so state 0 alone keeps this record from logging in.
    const CString sealed = net_backup::MakeAccountRecord(kCloudUser, kCloudPassword, u"0");
    // A record has five parts divided by backslashes: account, sealed password, state and two
    // blanks. Appending a backslash and an x makes six, which is turned down before a login is
    // tried. The last row has five parts and state 1, so it does reach the automatic login and
    // falls back only when that fails.
    const std::vector<Case> cases = {
        {"state 0", sealed, false},
        {"a sixth part", net_backup::MakeAccountRecord(kCloudUser, kCloudPassword, u"1") + u"\\x",
         false},
        {"no record", CString(), false},
        {"wrong password", net_backup::MakeAccountRecord(kCloudUser, u"not-the-password", u"1"),
         true},
        {"a password sealed for someone else",
         CString(kCloudUser) + u"\\sb1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\\1\\ \\ ",
         true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_context.m_sysBll.SaveKuaipanAccount(m_context.m_db, row.record);
        Open();
        EXPECT_EQ(m_dialog->Mode(),
                  row.waits ? CNetBackupDlg::ModeAutoLogin : CNetBackupDlg::ModeLogin);
        ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLogin));
        EXPECT_TRUE(m_dialog->AccountForm()->isVisible());
        EXPECT_EQ(m_dialog->AccountForm()->Mode(), 0);
        EXPECT_TRUE(m_dialog->AccountForm()->Control(IDC_KP_LOGIN)->isVisible());
        EXPECT_FALSE(m_dialog->Control(IDC_NB_BACKUP)->isVisible());
        EXPECT_TRUE(m_dialog->Token().IsEmpty());
        // The dialog goes before the next row is saved, so each record is read by a newly opened
        // one.
        m_dialog.reset();
    }
}

TEST_F(NetBackupDialog, ThePanelLogsInStoresTheAccountSealedAndLogoutKeepsItForNextTime) {
    Open();
    ASSERT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeLogin);
    // A wrong password: its own balloon, nothing stored.
    LogInThroughPanel(kCloudUser, u"wrong-password");
    EXPECT_EQ(LastTip(), "密码错误，登录失败!");
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeLogin);
    EXPECT_TRUE(Record().IsEmpty());

    LogInThroughPanel(kCloudUser, kCloudPassword);
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeLoggedIn);
    EXPECT_FALSE(m_dialog->Token().IsEmpty());
    // The record is read once and checked as text, because parsing it would give back the plain
    // password and hide whether it was stored sealed.
    const CString record = Record();
    CStringArray parts;
    ASSERT_EQ(CUtil::SplitString(record, u'\\', parts), 5);
    EXPECT_EQ(parts[0], CString(kCloudUser));
    EXPECT_EQ(parts[1].Left(4), CString(u"sb1:"));
    // The search covers the whole record, so the plain password may not turn up in another part
    // either.
    EXPECT_EQ(record.Find(kCloudPassword), -1);
    EXPECT_EQ(parts[2], CString(u"1"));
    EXPECT_EQ(parts[3], CString(u" "));
    EXPECT_EQ(parts[4], CString(u" "));
    // The password field was emptied after the login.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(m_dialog->AccountForm()->Control(IDC_KP_LOGIN_PASSWORD))
                    ->text()
                    .isEmpty());

    // Logging out writes state 0 and shows the form again; the next opening does not log in.
    Click(m_dialog->Control(IDC_NB_SWITCH));
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeLogin);
    const net_backup::AccountRecord out = net_backup::ParseAccountRecord(Record());
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(out.state, CString(u"0"));
    // Logging out changes the state but keeps the password, which parsing unseals again.
    EXPECT_EQ(out.password, CString(kCloudPassword));
    m_dialog.reset();
    Open();
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeLogin);
    // A record with state 0 still fills in the account name, so the user need not type it again.
    EXPECT_EQ(qobject_cast<QLineEdit*>(m_dialog->AccountForm()->Control(IDC_KP_LOGIN_EMAIL))
                  ->text()
                  .toStdU16String(),
              std::u16string(kCloudUser));
}

TEST_F(NetBackupDialog, TheSwitchTogglesLoginAndRegistration) {
    Open();
    CKuaipanAccountDlg* form = m_dialog->AccountForm();
    Click(form->Control(IDC_KP_TO_REGISTER));
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeRegister);
    EXPECT_TRUE(form->Control(IDC_KP_REGISTER)->isVisible());
    EXPECT_TRUE(form->Control(IDC_KP_ARDNET)->isVisible()); // no web account yet
    EXPECT_FALSE(form->Control(IDC_KP_LOGIN)->isVisible());
    // The command goes straight to the dialog instead of through a click. SendMessage returns
    // after it has been handled, so the mode can be checked at once.
    SendMessage(m_dialog.get(), WM_COMMAND, IDC_NB_SWITCH, 245);
    EXPECT_EQ(m_dialog->Mode(), CNetBackupDlg::ModeLogin);
    EXPECT_TRUE(form->Control(IDC_KP_LOGIN)->isVisible());
}

TEST_F(NetBackupDialog, CloseIsRefusedWhileABackupRunsAndAllowedAfterIt) {
    StoreRecord(kCloudUser, kCloudPassword, u"1");
    Open();
    ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLoggedIn));
    Click(m_dialog->Control(IDC_NB_BACKUP));
    // The refusal below means something only if the transfer is still going when the close button
    // is clicked.
    ASSERT_TRUE(m_dialog->TransferRunning());
    EXPECT_FALSE(m_dialog->Control(IDC_NB_RESTORE)->isEnabled());
    Click(m_dialog->Control(IDC_NB_CLOSE));
    ASSERT_FALSE(m_boxes.Calls().empty());
    EXPECT_EQ(m_boxes.Calls().back().text, CString(u"正在备份数据！请稍候。"));
    EXPECT_EQ(m_boxes.Calls().back().iconKind, 64);
    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_TRUE(WaitForTransfer());
    // The same click as before; only the end of the transfer lies between them. This time the
    // dialog hides and lets go of the kit.
    Click(m_dialog->Control(IDC_NB_CLOSE));
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->Kit().IsLoaded());
}

TEST_F(NetBackupDialog, NoPasswordOrTokenReachesTheLog) {
    StoreRecord(kCloudUser, kCloudPassword, u"1");
    Open();
    ASSERT_TRUE(WaitForMode(CNetBackupDlg::ModeLoggedIn));
    // The token is copied now because the dialog is gone by the time the logs are read. An empty
    // token could not slip through: find would return 0 for it, not npos.
    const std::string token = m_dialog->Token().ToUtf8();
    Click(m_dialog->Control(IDC_NB_BACKUP));
    ASSERT_TRUE(WaitForTransfer());
    m_dialog.reset();
    const std::string logs = AllLogs();
    EXPECT_EQ(logs.find(CString(kCloudPassword).ToUtf8()), std::string::npos);
    EXPECT_EQ(logs.find(token), std::string::npos);
    // Without this line an empty log would pass both checks above.
    EXPECT_NE(logs.find("登录快盘成功."), std::string::npos) << "the log was not found";
}

} // namespace
