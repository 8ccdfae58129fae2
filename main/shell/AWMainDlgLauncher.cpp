// The launcher commands of the top-bar menus and the tray menu, the window buttons, the
// forum, help and price look-up buttons.

#include "AWMainDlg.h"
#include "AutoCompleteEdit.h"
#include "CommonTool.h"
#include "FunctionPages.h"
#include "LogLine.h"
#include "MainMenuDlg.h"
#include "MainTabBar.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "Profile.h"
#include "QtText.h"
#include "SetCenterDlg.h"
#include "SignOnRequest.h"
#include "SkinBtn.h"
#include "SkinMenuManager.h"
#include "WebServiceHosts.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QVariant>

#include <chrono>
#include <thread>

namespace {

constexpr const char16_t* kIniFile = u"\\AWMain.ini";
constexpr const char16_t* kPriceTab = u"报价";
constexpr int kBusyWaitSteps = 11; // as long as the close path waits
constexpr auto kBusyWaitStep = std::chrono::milliseconds(100);

struct MenuEntry {
    UINT id; // 0: a separator
    const char16_t* text;
    bool adminOnly;
};

const MenuEntry kSetupMenu[] = {
    {1022, u"店铺信息", false},
    {1021, u"系统设置", false},
    {1029, u"用户管理", true},
    {1030, u"权限设置", true},
    {0, nullptr, false},
    {1035, u"修改用户密码", false},
    {1024, u"数据备份与恢复", true},
    {1028, u"屏幕锁定(Alt+Delete)", false},
};

const MenuEntry kBusinessMenu[] = {
    {1036, u"销售单", false},   {1037, u"进货单", false},   {1038, u"收款单", false},
    {1039, u"付款单", false},   {1042, u"资金流水", false}, {0, nullptr, false},
    {1044, u"结算账户", false}, {1040, u"客户欠款", false}, {1041, u"供应商欠款", false},
    {1043, u"货品库存", false}, {1045, u"客户报价", false},
};

const MenuEntry kReportMenu[] = {
    {1050, u"库存统计报告", false},
    {1051, u"库存预警报告", false},
    {0, nullptr, false},
    {1052, u"应收欠款报告", false},
    {1053, u"应收对账单", false},
    {1054, u"应付欠款报告", false},
    {1055, u"应付对账单", false},
    {0, nullptr, false},
    {1057, u"收支统计报告", false},
    {1058, u"利润统计报告", false},
    {1061, u"销售统计报告", false},
    {1062, u"进货统计报告", false},
    {0, nullptr, false},
    {1059, u"销售单查询", false},
    {1060, u"进货单查询", false},
};

// The launcher commands that open a page by name.
struct PageCommand {
    UINT id;
    const char16_t* page;
};

const PageCommand kPageCommands[] = {
    {1036, u"销售单"},       {1037, u"进货单"},       {1038, u"收款单"},
    {1039, u"付款单"},       {1040, u"客户欠款"},     {1041, u"供应商欠款"},
    {1042, u"资金流水"},     {1043, u"货品库存"},     {1044, u"结算账户"},
    {1045, u"客户报价"},     {1050, u"库存统计报告"}, {1051, u"库存预警报告"},
    {1052, u"应收欠款报告"}, {1053, u"应收对账单"},   {1054, u"应付欠款报告"},
    {1055, u"应付对账单"},   {1056, u"资金流水"},     {1057, u"收支统计报告"},
    {1058, u"利润统计报告"}, {1059, u"销售单查询"},   {1060, u"进货单查询"},
    {1061, u"销售统计报告"}, {1062, u"进货统计报告"},
};

// The settings centre's entries: operation code and the entry it opens at.
struct SetupCommand {
    UINT id;
    const char16_t* op;
    int entry;
};

const SetupCommand kSetupCommands[] = {
    {1021, u"341", 1}, {1022, u"311", 0}, {1024, u"313", 5},
    {1029, u"340", 2}, {1030, u"340", 3}, {1035, u"302", 4},
};

bool IsWebAddress(const CString& url) {
    CString lower = url;
    lower.Trim();
    lower.MakeLower();
    return (lower.Left(7) == u"http://" && lower.GetLength() > 7) ||
           (lower.Left(8) == u"https://" && lower.GetLength() > 8);
}

} // namespace

void CAWMainDlg::SetMenuRunner(MenuRunner runner) {
    m_menuRunner = std::move(runner);
}

void CAWMainDlg::OnLauncherCommand(UINT id) {
    m_bHotkeysOn = FALSE;
    if (m_bLocked && id == 1032) {
        show();
        raise();
        activateWindow();
        m_bHotkeysOn = TRUE;
        return;
    }
    for (const SetupCommand& command : kSetupCommands) {
        if (command.id != id) {
            continue;
        }
        AddOperateLog(command.op);
        if (id == 1022) {
            // Bounded: a worker that never clears the flag must not hang the window.
            for (int step = 0; step < kBusyWaitSteps && m_bBusy; ++step) {
                std::this_thread::sleep_for(kBusyWaitStep);
            }
        }
        RunSetCenter(*this, command.entry, this);
        // The shop information may have changed.
        SetShopName(m_strShopName);
        m_bHotkeysOn = TRUE;
        return;
    }
    for (const PageCommand& command : kPageCommands) {
        if (command.id == id) {
            OpenFunction(1, command.page, 1);
            m_bHotkeysOn = TRUE;
            return;
        }
    }
    switch (id) {
    case 1028:
        AddOperateLog(u"310");
        m_bLocked = TRUE;
        LockScreen();
        break;
    case 1031:
        m_bExitNoAsk = TRUE;
        OnCloseButton();
        break;
    case 1032:
        show();
        if (isMinimized()) {
            showNormal();
        }
        raise();
        activateWindow();
        break;
    case ID_MAIN_RESTART:
        AddOperateLog(u"316");
        m_bRestarting = TRUE;
        // The backup of today holds the data from before the restore: it stays.
        m_bKeepTodaysBackup = TRUE;
        WritePrivateProfileString(u"SYSCONFIG", u"RESTART", u"1", kIniFile);
        RestartProgram(TRUE);
        break;
    default:
        break;
    }
    m_bHotkeysOn = TRUE;
}

QMenu* CAWMainDlg::BuildTopMenu(int buttonId) {
    const MenuEntry* begin = nullptr;
    const MenuEntry* end = nullptr;
    if (buttonId == 1530) {
        begin = std::begin(kSetupMenu);
        end = std::end(kSetupMenu);
    } else if (buttonId == 1531) {
        begin = std::begin(kBusinessMenu);
        end = std::end(kBusinessMenu);
    } else if (buttonId == 1532) {
        begin = std::begin(kReportMenu);
        end = std::end(kReportMenu);
    } else {
        return nullptr;
    }
    auto* menu = new QMenu(this);
    for (const MenuEntry* entry = begin; entry != end; ++entry) {
        if (entry->adminOnly && !m_bIsAdmin) {
            continue;
        }
        if (entry->id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QStringOf(CString(entry->text)));
        action->setData(static_cast<int>(entry->id));
    }
    return menu;
}

namespace {

void RunTopMenu(CAWMainDlg& window, int buttonId, CSkinBtn* button,
                const CAWMainDlg::MenuRunner& runner) {
    window.ClosePriceQueryPopups();
    if (window.m_bLocked) {
        window.NotifyLocked();
        return;
    }
    QMenu* menu = window.BuildTopMenu(buttonId);
    if (menu == nullptr) {
        return;
    }
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + 2));
    QAction* chosen = nullptr;
    if (runner) {
        chosen = runner(*menu, at);
    } else {
        CSkinMenuManager::GetInstance()->Enable(TRUE, menu, &window);
        chosen = menu->exec(at);
        CSkinMenuManager::GetInstance()->Enable(FALSE, menu, &window);
    }
    const UINT id = chosen != nullptr ? chosen->data().toUInt() : 0;
    delete menu;
    if (id != 0) {
        window.OnLauncherCommand(id);
    }
}

} // namespace

void CAWMainDlg::OnSetupMenu() {
    RunTopMenu(*this, 1530, m_btnSetupMenu, m_menuRunner);
}

void CAWMainDlg::OnBusinessMenu() {
    RunTopMenu(*this, 1531, m_btnBusinessMenu, m_menuRunner);
}

void CAWMainDlg::OnReportMenu() {
    RunTopMenu(*this, 1532, m_btnReportMenu, m_menuRunner);
}

void CAWMainDlg::OnCloseButton() {
    ClosePriceQueryPopups();
    // One question per close: a locked program is asked only by the lock prompt of the
    // close path.
    if (GetExitValue() == 0 || CloseAsksItself()) {
        OnClose();
        return;
    }
    CString text;
    text.Format(u"是否确认退出%s?", u"Lumaro");
    if (ShowMsgBox(u"Lumaro", text, MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_OKCANCEL, nullptr) ==
        MSGBOX_RESULT_OK) {
        // The user has confirmed the exit: the close path does not ask tray or exit again.
        m_bExitNoAsk = TRUE;
        OnClose();
    }
}

void CAWMainDlg::OnMinimizeButton() {
    ClosePriceQueryPopups();
    HideToTray();
}

void CAWMainDlg::OnMaximizeButton() {
    if (m_bMaximized) {
        RestoreFromMaximize();
    } else {
        MaximizeToWorkArea();
    }
    if (QWidget* page = GetActivePage()) {
        page->setFocus();
    }
    ClosePriceQueryPopups();
}

void CAWMainDlg::MaximizeToWorkArea() {
    if (m_bMaximized) {
        return;
    }
    m_rcRestore = geometry();
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    m_bMaximized = TRUE;
    m_btnMax->SetBitmaps(u"\\Skin2\\main\\restore_normal.bmp", u"\\Skin2\\main\\restore_on.bmp",
                         u"\\Skin2\\main\\restore_press.bmp", u"\\Skin2\\main\\restore_on.bmp");
    m_btnMax->SetToolTipText(u"还原");
    // Grown by 2 pixels on every side, so that the frame's border lies off the work area.
    setGeometry(screen->availableGeometry().adjusted(-2, -2, 2, 2));
}

void CAWMainDlg::RestoreFromMaximize() {
    if (!m_bMaximized) {
        return;
    }
    m_bMaximized = FALSE;
    m_btnMax->SetBitmaps(u"\\Skin2\\main\\btn_max_normal.bmp", u"\\Skin2\\main\\btn_max_on.bmp",
                         u"\\Skin2\\main\\btn_max_press.bmp", u"\\Skin2\\main\\btn_max_on.bmp");
    m_btnMax->SetToolTipText(u"最大化");
    setGeometry(m_rcRestore);
}

void CAWMainDlg::ClosePriceQueryPopups() {
    if (m_tabBar == nullptr) {
        return;
    }
    if (QWidget* page = m_tabBar->FindTabWindow(kPriceTab)) {
        QMetaObject::invokeMethod(page, "HideTooltips");
        QMetaObject::invokeMethod(page, "CloseDropDown");
    }
}

void CAWMainDlg::OnPriceSearch() {
    if (m_tabBar == nullptr) {
        return;
    }
    QWidget* page = m_tabBar->FindTabWindow(kPriceTab);
    if (page == nullptr) {
        if (!CFunctionPages::IsRegistered(kPriceTab)) {
            TellNotAvailable(kPriceTab); // the price look-up comes with the member services
            return;
        }
        AddOperateLog(u"109");
        FunctionEntry entry{kPriceTab, u"", u"109", u"", 202};
        page = CFunctionPages::Create(entry, *this, this);
        if (page == nullptr) {
            return;
        }
        page->hide();
        if (!m_tabBar->AddTab(kPriceTab, u"", page, 0)) {
            delete page;
            return;
        }
    }
    m_tabBar->ActivateTab(kPriceTab);
    m_tabBar->update();
    CString text = CStringOf(m_editSearch->text());
    CSysBLL::GetSafeString(text);
    // The page's contract: the property m_strSearch and the slot OnButtonSearch.
    page->setProperty("m_strSearch", QStringOf(text));
    QMetaObject::invokeMethod(page, "OnButtonSearch");
    RecalcLayout();
}

void CAWMainDlg::OnForumButton() {
    if (m_bLocked) {
        NotifyLocked();
        return;
    }
    AddOperateLog(u"305");
    CString account;
    try {
        CppSQLite3Query query = m_sysBll.GetOnlineLocUser(m_db, m_strUserName);
        if (!query.eof()) {
            account = query.getStringField(u"UserName");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::OnForumButton() %s", e.errorMessage());
    }
    if (account.IsEmpty()) {
        if (ShowMsgBox(u"提示信息...", u"您暂时没有注册论坛账号，是否先注册？", MSGBOX_ICON_HINT,
                       MSGBOX_BUTTONS_OKCANCEL, nullptr) == MSGBOX_RESULT_OK) {
            AddOperateLog(u"312");
            RunMemberRegDlg(1);
        }
        CCommonTool::OpenUrl(CWebServiceHosts::GetForumHost() +
                             u"/forum.php?mod=forumdisplay&fid=587");
        return;
    }
    {
        // Opened only for the request; never kept or logged.
        const CString password = m_sysBll.GetOnlineUserPassword(m_db, account);
        CCommonTool::OpenUrl(MakeSignOnAddress(account, password, Now()));
    }
    m_btnMsgCount->setText(QString());
    m_btnMsgCount->hide();
    RecalcLayout();
}

void CAWMainDlg::OnButtonHelp() {
    AddOperateLog(u"307");
    if (m_bLocked) {
        NotifyLocked();
        return;
    }
    CString url = GetPrivateProfileString(u"HLEP", u"URL", u"", kIniFile).Left(256);
    url.Trim();
    // Only a web page is opened: a file or program named there would be started.
    if (!IsWebAddress(url)) {
        url = CWebServiceHosts::GetMakerWebHost() + u"/help/lmrlmo/";
    }
    CCommonTool::OpenUrl(url);
}
