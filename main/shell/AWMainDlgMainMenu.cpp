// The main-menu panel of the main-menu button and what its rows do.

#include "AWMainDlg.h"
#include "AboutDlg.h"
#include "MainMenuDlg.h"
#include "MemberDialogs.h"
#include "Profile.h"
#include "SkinBtn.h"

namespace {

constexpr const char16_t* kIniFile = u"\\AWMain.ini";

} // namespace

void CAWMainDlg::ShowMainMenu() {
    if (m_pMainMenuDlg == nullptr) {
        m_pMainMenuDlg = new CMainMenuDlg(*this, this, this);
    }
    m_pMainMenuDlg->BuildItems();
    m_pMainMenuDlg->ShowAt(m_btnMainMenu->mapToGlobal(QPoint(0, m_btnMainMenu->height())));
}

LRESULT CAWMainDlg::OnMainMenuItem(WPARAM wParam, LPARAM) {
    const auto* item = reinterpret_cast<const CMainMenuItem*>(wParam);
    if (item == nullptr) {
        return 0;
    }
    const CString name = item->m_strName;
    if (name == u"注册与登录" || name == u"重新登录Ardnet") {
        AddOperateLog(u"312");
        RunMemberRegDlg(name == u"注册与登录" ? 1 : 0);
    } else if (name == u"关于Lumaro") {
        AddOperateLog(u"317");
        CAboutDlg about(nullptr);
        about.DoModal();
    } else if (name == u"更改用户") {
        AddOperateLog(u"316");
        m_bRestarting = TRUE;
        WritePrivateProfileString(u"SYSCONFIG", u"RESTART", u"1", kIniFile);
        RestartProgram(TRUE);
    } else if (name == u"退出系统") {
        OnCloseButton();
    }
    return 1;
}

void CAWMainDlg::RunMemberRegDlg(int showMode) {
    RunRegisteredDialog(kMemberRegDialog, showMode == 0 ? u"0" : u"1", 172, u"注册与登录");
}

void CAWMainDlg::RemoveMainMenuItem(CString name) {
    if (m_pMainMenuDlg != nullptr) {
        m_pMainMenuDlg->RemoveItem(name);
    }
}
