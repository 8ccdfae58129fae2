// LumaroMain with a scripted user, for the restart test: a first start logs in as the
// owner, answers the first-run wizard as a finished one would and chooses "更改用户" from
// the main-menu panel; the instance that the restart
// starts runs as the program does and notes, in files of the program folder, whether the
// exit backup existed when it started and when its login showed.

#include "AWMainApp.h"
#include "AWMainDlg.h"
#include "MainMenuDlg.h"
#include "MessageIds.h"
#include "Profile.h"
#include "SkinFonts.h"
#include "UserLoginDlg.h"
#include "WizardStandIn.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool BackupExists() {
    const char* home = std::getenv("HOME");
    const std::filesystem::path folder = std::filesystem::path(home) / "LMRBackupData";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("data_", 0) == 0 && entry.path().extension() == ".bak") {
            return true;
        }
    }
    return false;
}

void Note(const std::string& name, const std::string& text) {
    const char* folder = std::getenv("LUMARO_HOME");
    std::ofstream(std::string(folder) + "/" + name) << text << "\n";
}

} // namespace

int main(int argc, char* argv[]) {
    InstallFontAlias();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Lumaro"));
    application.setQuitOnLastWindowClosed(false);
    const bool restarted = GetPrivateProfileInt(u"SYSCONFIG", u"RESTART", 0, u"\\AWMain.ini") == 1;
    if (restarted) {
        Note("restarted.pid", std::to_string(getpid()));
        Note("restarted.backup-at-start", BackupExists() ? "1" : "0");
    }
    bool loggedIn = false;
    bool chosen = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        if (g_pMainDlg == nullptr) {
            return;
        }
        if (CUserLoginDlg* login = g_pMainDlg->LoginDialog()) {
            if (restarted) {
                Note("restarted.login-shown", "1");
                poll.stop();
            } else if (!loggedIn) {
                loggedIn = true;
                g_pMainDlg->SetSetupWizardRunner(
                    [](CPageContext& context, QWidget*) { return StoreFirstIndustry(context); });
                login->UserList()->setCurrentIndex(0);
                login->OnButtonLogin();
            }
            return;
        }
        if (!restarted && !chosen && g_pMainDlg->isVisible()) {
            chosen = true;
            CMainMenuItem row;
            row.m_strName = u"更改用户";
            SendMessage(g_pMainDlg, WM_MAINMENU_ITEM, reinterpret_cast<WPARAM>(&row), 0);
        }
    });
    poll.start();
    CAWMainApp theApp;
    theApp.InitInstance();
    return theApp.ExitInstance();
}
