// The single-instance channel of the main program: "close", sent by the upgrade program
// before it installs, runs the user's exit (the offline report, the end of the bridge
// login, the steps in order, the exit backup, the databases closed) without a question;
// "raise" leaves the program running.

#include "AWMainApp.h"
#include "ExitBackup.h"
#include "MainWindowTestSupport.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "ScriptedMsgBox.h"
#include "ShellTestSupport.h"
#include "UpgradeHandOff.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <mutex>

namespace {

class MainInstanceRequestTest : public MainWindowTest {
protected:
    void Open() {
        ASSERT_TRUE(LogIn());
        m_dialog->SetClock([this]() { return m_now; });
        m_dialog->SetExitStepObserver([this](const char* step) { m_steps.push_back(step); });
        m_dialog->show();
        ASSERT_TRUE(m_app.ListenForInstances(CAWMainApp::InstanceName(GetProgramFolder())));
    }
    void Send(const char* request) {
        QLocalSocket socket;
        socket.connectToServer(
            QString::fromStdString(upgrade_handoff::MainInstanceName(GetProgramFolder().ToUtf8())));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(request);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    // Runs the event loop until the program has exited or the time has passed.
    bool ExitsWithin(int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (!m_dialog->HasExited() && clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return m_dialog->HasExited();
    }

    CAWMainApp m_app;
    std::vector<std::string> m_steps;
    CTime m_now{2026, 3, 5, 17, 45, 0};
};

TEST_F(MainInstanceRequestTest, CloseRequestRunsTheNormalExit) {
    // The exit question would be asked on a close by the user.
    WritePrivateProfileString(u"SYSCONFIG", u"ExitMode", u"0", u"\\AWMain.ini");
    std::mutex mutex;
    std::vector<std::string> asked;
    LoopbackServer server([&](httplib::Server& http) {
        const auto record = [&](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(request.path + " " + request.get_param_value("axaccount") +
                            request.get_param_value("off"));
            response.set_content("1", "text/plain");
        };
        http.Get(R"(/lmr/.*)", record);
        http.Get("/api/qtv/user_state.php", record);
    });
    UseLoopbackWebSettings(server.Host());
    SetWebSetting(u"BridgeHost", server.Host());
    Open();
    m_dialog->SetTBAccount(u"shop1");
    CScriptedMsgBox box;
    Send(upgrade_handoff::kCloseRequest);
    ASSERT_TRUE(ExitsWithin(10000));
    {
        // The user's exit: offline, then the bridge login ended.
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(asked,
                  (std::vector<std::string>{"/api/qtv/user_state.php true", "/lmr/remove shop1"}));
    }
    EXPECT_TRUE(box.Calls().empty()) << "nothing asked";
    EXPECT_FALSE(m_steps.empty());
    EXPECT_EQ(m_steps.front(), "automax");
    EXPECT_FALSE(m_dialog->m_db.isOpen());
    const CString backup = CExitBackup::BackupFileName(
        CExitBackup::BackupFolder(CString::FromUtf8(m_folder.file("home") + "/")), m_now);
    EXPECT_TRUE(std::filesystem::exists(backup.ToUtf8()));
}

TEST_F(MainInstanceRequestTest, RaiseRequestKeepsTheProgramRunning) {
    Open();
    const struct {
        const char* name;
        const char* request;
    } cases[] = {{"raise", upgrade_handoff::kRaiseRequest},
                 {"raise with a line end", "raise\n"},
                 {"unknown", "hello"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Send(row.request);
        EXPECT_FALSE(ExitsWithin(300));
        EXPECT_TRUE(m_steps.empty());
    }
}

} // namespace
