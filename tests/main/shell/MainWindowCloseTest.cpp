// Closing the main window: hide in the tray or exit as the user chose, the lock prompt,
// the exit sequence in its order with the exit backup, the restart and the end of the
// desktop session. Dialogs are answered through the test hooks; the offline report goes
// to a loopback server.

#include "AccountSetBackup.h"
#include "DialogButtons.h"
#include "ExitBackup.h"
#include "ExitConfirmDlg.h"
#include "GrapRadioBox.h"
#include "MainMenuDlg.h"
#include "MainWindowTestSupport.h"
#include "MainWorkers.h"
#include "MessageIds.h"
#include "ModalTestSupport.h"
#include "Profile.h"
#include "Registry.h"
#include "ScriptedMsgBox.h"
#include "SetCenterDlg.h"
#include "ShellModal.h"
#include "ShellTestSupport.h"
#include "SkinBitmapButton.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The key names passed to Ini and to WritePrivateProfileString must go with this same file name,
// since the window under test reads and writes its close settings there.
constexpr const char16_t* kIni = u"\\AWMain.ini";

// Answers every dialog of the main window; the exit question is driven by its own controls.
class ScopedModalAnswer {
public:
    using Answer = std::function<int(QDialog& dialog)>;
    // The lambda captures this, so the object has to stay where it was built for as long as its
    // hook is installed. The check boxes and the title are copied before the answer runs, because
    // an answer such as ChooseExit changes the controls and ends the question.
    explicit ScopedModalAnswer(Answer answer) {
        m_previous = SetShellModalHook([this, answer](QDialog& dialog) {
            ++shown;
            if (auto* question = qobject_cast<CExitConfirmDlg*>(&dialog)) {
                noReminderChecked = question->NoReminder()->GetCheck() == 1;
                trayChecked = question->TrayOption()->GetCheck() == 1;
                title = question->windowTitle();
            }
            return answer(dialog);
        });
    }
    // The hook found at construction goes back in, so nested scopes must end in the reverse order
    // of their creation, as local variables do.
    ~ScopedModalAnswer() { SetShellModalHook(std::move(m_previous)); }

    // Counts every dialog that reaches the hook, while the three fields below are filled for a
    // CExitConfirmDlg alone and otherwise keep their defaults.
    int shown = 0;
    bool noReminderChecked = false;
    bool trayChecked = false;
    QString title;

private:
    ShellModalHook m_previous;
};

// The cast is unchecked: use this answer only where the exit question is the dialog that comes.
// The click runs the dialog's own handler, and the result it leaves is what the hook hands back to
// the window.
int PressOk(QDialog& dialog) {
    QTest::mouseClick(static_cast<CExitConfirmDlg&>(dialog).OkButton(), Qt::LeftButton);
    return dialog.result();
}

// The option has to be clicked before OK, because OK ends the question with whatever is selected
// then.
int ChooseExit(QDialog& dialog) {
    auto& question = static_cast<CExitConfirmDlg&>(dialog);
    QTest::mouseClick(question.ExitOption(), Qt::LeftButton);
    QTest::mouseClick(question.OkButton(), Qt::LeftButton);
    return dialog.result();
}

int PressCancel(QDialog& dialog) {
    QTest::mouseClick(static_cast<CExitConfirmDlg&>(dialog).CancelButton(), Qt::LeftButton);
    return dialog.result();
}

// ADD_FAILURE marks the test as failed without leaving it, and the 0 returned equals
// QDialog::Rejected, so an unexpected question is answered as cancelled and the test still runs to
// its end.
int NeverAsked(QDialog&) {
    ADD_FAILURE() << "no dialog was to be shown";
    return 0;
}

// The default text tells a missing key from one stored empty; a plain empty default would make
// both look alike.
CString Ini(const char16_t* key) {
    return GetPrivateProfileString(u"SYSCONFIG", key, u"(absent)", kIni);
}

} // namespace

// Fixture that runs a logged-in main window against a fixed clock, a loopback server and a fake
// program starter. The exit sequence reports its steps into m_steps, the server counts the offline
// reports, and the starter notes whether the backup file was there when it was called. Tests write
// the ini keys first, then call Open, then install the dialog answers, and last close the window.
class MainWindowCloseTest : public MainWindowTest {
protected:
    // The server must exist before its host can be put into the web settings, and both must be
    // ready before Open logs in. A request without off=true gets the same reply but is not
    // counted, so an online report cannot be mistaken for an offline one.
    void SetUp() override {
        MainWindowTest::SetUp();
        m_server = std::make_unique<LoopbackServer>([this](httplib::Server& http) {
            http.Get("/api/qtv/user_state.php",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         if (request.get_param_value("off") == "true") {
                             ++m_offlineReports;
                         }
                         response.set_content("1", "text/plain");
                     });
        });
        UseLoopbackWebSettings(m_server->Host());
    }

    // A failed ASSERT in here leaves Open alone, not the calling test. The clock, the observer and
    // the starter are set before the window is shown, so nothing that happens from then on can
    // miss them.
    void Open(int user = kOwnerIndex) {
        ASSERT_TRUE(LogIn(user));
        m_dialog->SetClock([this]() { return m_now; });
        m_dialog->SetExitStepObserver([this](const char* step) { m_steps.push_back(step); });
        m_dialog->SetRestartStarter([this](const QString& program, const QStringList&) {
            // The file is looked for at the moment of the start, since a check after the exit
            // could not tell whether the backup came before or after the new instance.
            m_startedWithBackup = std::filesystem::exists(TodaysBackup().ToUtf8());
            m_startedProgram = program;
            ++m_starts;
            return m_startSucceeds;
        });
        m_dialog->show();
    }

    // Uses the same m_now that Open gives to the window's clock. Both sides therefore arrive at
    // the same file name, even if the real date changes while the test runs.
    CString TodaysBackup() const {
        return CExitBackup::BackupFileName(
            CExitBackup::BackupFolder(CString::FromUtf8(m_folder.file("home") + "/")), m_now);
    }

    // Gives an empty string when the key cannot be opened, which makes a comparison with
    // TodaysBackup fail rather than stop the test.
    static CString RegistryPath() {
        CRegKey key;
        CString value;
        if (key.Open(HKEY_CURRENT_USER, CExitBackup::kRegistryKey) != ERROR_SUCCESS) {
            return CString();
        }
        key.QueryStringValue(CExitBackup::kRegistryValue, value);
        return value;
    }

    // Running (not exited), and whether the user still sees it.
    bool Running() const { return !m_dialog->HasExited(); }
    // A minimised window is still visible to Qt, hence the second condition: hidden and minimised
    // both count as gone from the screen.
    bool Shown() const { return m_dialog->isVisible() && !m_dialog->isMinimized(); }

    std::unique_ptr<LoopbackServer> m_server;
    // Atomic because the server's handlers run on threads of their own while the test reads the
    // count.
    std::atomic<int> m_offlineReports{0};
    CTime m_now{2026, 3, 5, 17, 45, 0};
    std::vector<std::string> m_steps;
    int m_starts = 0;
    bool m_startSucceeds = true;
    bool m_startedWithBackup = false;
    QString m_startedProgram;
};

// Each row sets the two keys, closes once and checks what the window did and what it stored. In
// the first row both keys are absent: the question comes, OK leaves the tray choice, the window
// goes from the screen without exiting, and the keys become 1 and 0.
TEST_F(MainWindowCloseTest, TheCloseCasesHideExitOrKeepRunningAsTheKeysSay) {
    struct Case {
        const char* name;
        const char16_t* exitMode; // null: absent
        const char16_t* exitValue;
        ScopedModalAnswer::Answer answer;
        bool asked;
        bool exited;
        bool shown; // still on the screen (when not exited)
        const char16_t* modeAfter;
        const char16_t* valueAfter;
    };
    const Case cases[] = {
        {"first close, OK keeps the tray choice", nullptr, nullptr, PressOk, true, false, false,
         u"1", u"0"},
        {"asked, the exit option", u"0", u"0", ChooseExit, true, true, false, u"0", u"1"},
        {"asked, cancelled", u"0", u"1", PressCancel, true, false, true, u"0", u"1"},
        {"no question, hide", u"1", u"0", NeverAsked, false, false, false, u"1", u"0"},
        {"no question, exit", u"1", u"1", NeverAsked, false, true, false, u"1", u"1"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A null value removes the key, so a row starts from exactly its own settings and not from
        // what the row before it stored.
        WritePrivateProfileString(u"SYSCONFIG", u"ExitMode", row.exitMode, kIni);
        WritePrivateProfileString(u"SYSCONFIG", u"ExitValue", row.exitValue, kIni);
        m_offlineReports = 0;
        Open();
        // Installed after Open, so the count covers the close and nothing from the login.
        ScopedModalAnswer modal(row.answer);
        m_dialog->close();
        EXPECT_EQ(row.asked ? 1 : 0, modal.shown);
        EXPECT_EQ(row.exited, m_dialog->HasExited());
        // Read straight after close returns, so the report has to have reached the server before
        // the exit sequence ends.
        EXPECT_EQ(row.exited ? 1 : 0, m_offlineReports.load());
        if (!row.exited) {
            EXPECT_EQ(row.shown, Shown());
            // Leaving for the tray or cancelling must keep the account set open, because the
            // program goes on working with it.
            EXPECT_TRUE(m_dialog->m_db.isOpen());
        }
        EXPECT_EQ(CString(row.modeAfter), Ini(u"ExitMode"));
        EXPECT_EQ(CString(row.valueAfter), Ini(u"ExitValue"));
        EXPECT_EQ(row.exited, std::filesystem::exists(TodaysBackup().ToUtf8()));
        // The clock stands still, so all rows share one backup name. Without the removal, a row
        // that must not exit would find the file left by an earlier one.
        std::filesystem::remove_all(m_folder.file("home/LMRBackupData"));
        m_dialog.reset();
    }
}

TEST_F(MainWindowCloseTest, TheFirstQuestionPresetsTrayAndNoReminderThenTheNextCloseHides) {
    Open();
    // With a tray the window must be truly hidden, which the isVisible checks below demand; Shown
    // would also accept a minimised window as gone.
    m_dialog->SetTrayAvailable(true);
    {
        ScopedModalAnswer modal(PressOk);
        m_dialog->close();
        ASSERT_EQ(1, modal.shown);
        EXPECT_TRUE(modal.noReminderChecked);
        EXPECT_TRUE(modal.trayChecked);
        EXPECT_EQ(QStringLiteral("Lumaro提示"), modal.title);
    }
    EXPECT_FALSE(m_dialog->isVisible()); // in the tray
    EXPECT_TRUE(Running());
    m_dialog->show();
    // The NeverAsked answer turns any second question into a failure, which proves that the ticked
    // reminder box was stored by the first OK.
    ScopedModalAnswer again(NeverAsked);
    m_dialog->close();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(Running());
}

TEST_F(MainWindowCloseTest, ALockedProgramAsksAndOnlyOkExitsWithoutTheOfflineReport) {
    // With ExitMode 0 an unlocked window would put the exit question, so the absence of that
    // question below is due to the lock.
    WritePrivateProfileString(u"SYSCONFIG", u"ExitMode", u"0", kIni);
    Open();
    m_dialog->OnLauncherCommand(1028); // lock
    ASSERT_TRUE(m_dialog->m_bLocked);
    ScopedModalAnswer modal(NeverAsked); // the exit question is not asked when locked
    {
        // The inner scope ends this box before the next one is created, so each close is answered
        // and counted by its own script.
        CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
        m_dialog->close();
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ(CString(u"当前程序锁定，您是否需要强制退出?"), box.Calls()[0].text);
        EXPECT_TRUE(Running());
        EXPECT_TRUE(Shown());
    }
    CScriptedMsgBox box({MSGBOX_RESULT_OK});
    m_dialog->close();
    EXPECT_FALSE(Running());
    // A locked exit skips the offline report but not the backup, which the next check looks for.
    EXPECT_EQ(0, m_offlineReports.load());
    EXPECT_TRUE(std::filesystem::exists(TodaysBackup().ToUtf8()));
}

TEST_F(MainWindowCloseTest, TheExitSequenceRunsInOrderAndLeavesAVerifiedBackup) {
    Open();
    // One row is put into the table beforehand, because the count of 0 after the exit would prove
    // nothing for a table that was empty all along.
    m_dialog->m_db.execDML(u"insert into SysPrintData (RecordNo, EntryNo, KeyWordName, "
                           u"KeyWordValue) values (1, 1, 'a', 'b')");
    ASSERT_EQ(1, m_dialog->m_db.execScalar(u"select count(*) from SysPrintData"));
    // Maximised on purpose: the "automax" step should then store AUTOMAX as 1, which is read back
    // below.
    m_dialog->MaximizeToWorkArea();
    // A worker that ends only when told, a little later: the connections must outlive it.
    std::mutex mutex;
    std::vector<std::string> seen;
    // Replaces the observer set by Open. The steps go into two lists: seen also takes the worker's
    // entry and so needs the mutex, while m_steps holds the steps alone for the exact comparison.
    m_dialog->SetExitStepObserver([&](const char* step) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(step);
        m_steps.push_back(step);
    });
    ASSERT_TRUE(m_dialog->Workers().Start("SlowWorker", [&](CWorkerContext& context) {
        while (!context.StopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The pause after the stop request keeps the worker alive for a while. An exit that did
        // not wait for it would reach "databases" first and be caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back("worker ended");
    }));
    m_dialog->m_bExitNoAsk = TRUE; // as the tray menu's exit command does
    m_dialog->close();
    ASSERT_FALSE(Running());
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto ended = std::find(seen.begin(), seen.end(), "worker ended");
        const auto closed = std::find(seen.begin(), seen.end(), "databases");
        // If the worker never reported, ended is the end of the list and the comparison fails. A
        // missing "databases" would pass here, but the full order below catches it.
        EXPECT_TRUE(ended < closed) << "the worker ended before the databases closed";
    }
    const std::vector<std::string> order = {
        "automax",     "timers",        "taobao session", "tray icon", "web pages",
        "usage hours", "popup",         "hot keys",       "workers",   "lock screen",
        "databases",   "function list", "backup",         "done"};
    EXPECT_EQ(order, m_steps);
    EXPECT_FALSE(m_dialog->m_db.isOpen());
    EXPECT_FALSE(m_dialog->m_dbWeb.isOpen());
    EXPECT_EQ(CString(u"1"), Ini(u"AUTOMAX"));
    EXPECT_EQ(0u, m_dialog->TimerPeriod(7));
    EXPECT_EQ(0u, m_dialog->TimerPeriod(10));
    // Once the exit has run, the worker pool must refuse new work, since a late worker would find
    // its connections closed.
    EXPECT_FALSE(m_dialog->Workers().Start("Late", [](CWorkerContext&) {}));

    // A fresh connection reads the file from disk, as the window's own is closed by now; the print
    // row must be gone.
    CppSQLite3DB db;
    db.open(CString(m_folder.file("data.lmr")));
    EXPECT_EQ(0, db.execScalar(u"select count(*) from SysPrintData"));
    db.close();
    CString error;
    EXPECT_TRUE(CAccountSetBackup::CheckIntegrity(TodaysBackup(), error)) << error.ToUtf8();
    // The registry must name the file that was just written, not merely some backup.
    EXPECT_EQ(TodaysBackup(), RegistryPath());
    EXPECT_EQ(0, m_starts);
    EXPECT_EQ(0, m_dialog->ExitCode());
}

TEST_F(MainWindowCloseTest, ChangeOfUserExitsWithTheBackupThenStartsTheNewInstance) {
    Open();
    // Left set for the whole test: an exit that waited for it would run past the five seconds
    // allowed below.
    m_dialog->m_bBusy = true; // a restart does not wait for long work
    CMainMenuItem row;
    row.m_strName = u"更改用户";
    ScopedModalAnswer modal(NeverAsked);
    // SendMessage returns after the handler has run, so passing the address of a local row is
    // fine. The window is hidden by then, while the exit itself completes later in the event loop
    // that qWaitFor turns.
    EXPECT_EQ(1, SendMessage(m_dialog.get(), WM_MAINMENU_ITEM, reinterpret_cast<WPARAM>(&row), 0));
    EXPECT_EQ(CString(u"1"), Ini(u"RESTART"));
    EXPECT_FALSE(m_dialog->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Running(); }, 5000));
    EXPECT_EQ(1, m_starts);
    EXPECT_TRUE(m_startedWithBackup) << "the new instance starts only after the backup";
    EXPECT_EQ(QCoreApplication::applicationFilePath(), m_startedProgram);
    // Guards the subtractions below, which would wrap round in an unsigned size. With 15 steps the
    // indexes are 12 and 13, the two before the last.
    ASSERT_GE(m_steps.size(), 3u);
    EXPECT_EQ("backup", m_steps[m_steps.size() - 3]);
    EXPECT_EQ("restart", m_steps[m_steps.size() - 2]);
    EXPECT_EQ(0, m_dialog->ExitCode());
}

TEST_F(MainWindowCloseTest, AFailedRestartIsShownAndEndsWithMinusOne) {
    Open();
    // The starter is still called and counted, but reports failure to the window.
    m_startSucceeds = false;
    CScriptedMsgBox box;
    SendMessage(m_dialog.get(), WM_RESTART_REQUEST, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Running(); }, 5000));
    EXPECT_EQ(1, m_starts);
    ASSERT_EQ(1u, box.Calls().size());
    // Find gives -1 when the text is missing, so the message may say more than this phrase.
    EXPECT_NE(-1, box.Calls()[0].text.Find(u"重新启动失败"));
    EXPECT_EQ(-1, m_dialog->ExitCode());
    EXPECT_TRUE(std::filesystem::exists(TodaysBackup().ToUtf8())) << "the backup came first";
}

TEST_F(MainWindowCloseTest, TheRestartAfterARestoreKeepsTodaysEarlierBackup) {
    Open();
    const std::string backup = TodaysBackup().ToUtf8();
    // SQLite creates a missing file but not a missing folder, so the backup folder has to be made
    // first.
    std::filesystem::create_directories(std::filesystem::path(backup).parent_path());
    {
        CppSQLite3DB db;
        // An ordinary database with a marker table takes the name of today's backup. If the exit
        // wrote a new backup over it, the marker would be lost and the count below could not give
        // 1.
        db.open(TodaysBackup());
        db.execDML(u"create table Marker (Text text)");
        db.execDML(u"insert into Marker values ('before the restore')");
        db.close();
    }
    SendMessage(m_dialog.get(), WM_COMMAND, ID_MAIN_RESTART, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Running(); }, 5000));
    EXPECT_EQ(1, m_starts);
    CppSQLite3DB db;
    db.open(TodaysBackup());
    EXPECT_EQ(1, db.execScalar(u"select count(*) from Marker"));
    db.close();
}

TEST_F(MainWindowCloseTest, TheEndOfTheSessionExitsWithoutAskingOrReporting) {
    // ExitMode 0 would bring the question on a normal close; the end of the session has to pass it
    // by.
    WritePrivateProfileString(u"SYSCONFIG", u"ExitMode", u"0", kIni);
    Open();
    ScopedModalAnswer modal(NeverAsked);
    CScriptedMsgBox box;
    // No event loop is turned afterwards, so the whole exit including the backup must be finished
    // when this call returns.
    m_dialog->OnEndSession();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(box.Calls().empty());
    EXPECT_TRUE(std::filesystem::exists(TodaysBackup().ToUtf8()));
    // A later close of the ended window does nothing more.
    m_dialog->close();
    EXPECT_EQ(0, m_offlineReports.load());
}

TEST_F(MainWindowCloseTest, TheCloseButtonAsksFirstWhenClosingExits) {
    // The keys say exit without asking, yet the close button puts its own confirmation. A plain
    // close with the same keys asks nothing, as the table of close cases shows.
    WritePrivateProfileString(u"SYSCONFIG", u"ExitMode", u"1", kIni);
    WritePrivateProfileString(u"SYSCONFIG", u"ExitValue", u"1", kIni);
    Open();
    {
        CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
        QTest::mouseClick(m_dialog->m_btnClose, Qt::LeftButton);
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ(CString(u"是否确认退出Lumaro?"), box.Calls()[0].text);
        EXPECT_EQ(CString(u"Lumaro"), box.Calls()[0].caption);
        EXPECT_TRUE(Running());
        // A cancelled confirmation must leave the window on the screen, neither hidden nor
        // minimised.
        EXPECT_TRUE(Shown());
    }
    CScriptedMsgBox box({MSGBOX_RESULT_OK});
    QTest::mouseClick(m_dialog->m_btnClose, Qt::LeftButton);
    EXPECT_FALSE(Running());
}

// Guards against two prompts in a row, such as the exit dialog followed by the confirmation. With
// nothing stored, choosing exit in the dialog counts 1 and must end the program; a confirmation
// after it would make 2.
TEST_F(MainWindowCloseTest, EveryWayOfClosingAsksOneQuestionAtMost) {
    struct Case {
        const char* name;
        const char16_t* exitMode; // null: absent
        const char16_t* exitValue;
        bool locked;
        UINT command;                     // 0: the close button is clicked
        ScopedModalAnswer::Answer answer; // the exit dialog
        int box;                          // the message box's answer
        int questions;                    // message boxes and dialogs together
        bool exited;
    };
    const Case cases[] = {
        {"exit stored in the settings: the confirmation only", nullptr, u"1", false, 0, NeverAsked,
         MSGBOX_RESULT_OK, 1, true},
        {"exit chosen without 不再提醒: the confirmation only, cancelled", u"0", u"1", false, 0,
         NeverAsked, MSGBOX_RESULT_CANCEL, 1, false},
        {"nothing stored: the exit dialog only", nullptr, nullptr, false, 0, ChooseExit,
         MSGBOX_RESULT_OK, 1, true},
        {"exit stored, not asked again: the confirmation only", u"1", u"1", false, 0, NeverAsked,
         MSGBOX_RESULT_OK, 1, true},
        {"tray stored: no question", u"1", u"0", false, 0, NeverAsked, MSGBOX_RESULT_OK, 0, false},
        {"the tray menu's exit with exit stored: the confirmation only", u"0", u"1", false, 1031,
         NeverAsked, MSGBOX_RESULT_OK, 1, true},
        {"locked with exit stored: the lock prompt only", u"1", u"1", true, 0, NeverAsked,
         MSGBOX_RESULT_OK, 1, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        WritePrivateProfileString(u"SYSCONFIG", u"ExitMode", row.exitMode, kIni);
        WritePrivateProfileString(u"SYSCONFIG", u"ExitValue", row.exitValue, kIni);
        Open();
        if (row.locked) {
            // The lock comes before the hooks, so that the prompts counted afterwards belong to
            // the closing alone.
            m_dialog->OnLauncherCommand(1028);
            ASSERT_TRUE(m_dialog->m_bLocked);
        }
        ScopedModalAnswer modal(row.answer);
        CScriptedMsgBox box({row.box});
        if (row.command != 0) {
            m_dialog->OnLauncherCommand(row.command);
        } else {
            QTest::mouseClick(m_dialog->m_btnClose, Qt::LeftButton);
        }
        // Both kinds of prompt are added up, since the rule limits their sum; NeverAsked
        // additionally fails if the wrong kind appears.
        EXPECT_EQ(row.questions, modal.shown + static_cast<int>(box.Calls().size()));
        EXPECT_EQ(row.exited, m_dialog->HasExited());
        std::filesystem::remove_all(m_folder.file("home/LMRBackupData"));
        m_dialog.reset();
    }
}

TEST_F(MainWindowCloseTest, ShopInformationWaitsForLongWorkNoLongerThanTheClosePath) {
    Open();
    // The flag is never cleared while the command runs, so a wait without a limit would hang the
    // test here.
    m_dialog->m_bBusy = true; // a worker that never lets go
    int entry = -1;
    // The driver acts while the centre is open inside the command below and must close it, or the
    // command would not return.
    ModalDriver<CSetCenterDlg> centre([&entry](CSetCenterDlg& shown) {
        entry = shown.CurrentTask();
        CloseByItsButton(shown);
    });
    m_dialog->OnLauncherCommand(1022);
    EXPECT_TRUE(centre.Seen());
    EXPECT_EQ(CSetCenterDlg::ShopInfo, entry);
    // Opening the centre turns the hot keys off; they must be back on even when the wait ran out.
    EXPECT_TRUE(m_dialog->m_bHotkeysOn);
    m_dialog->m_bBusy = false;
}
