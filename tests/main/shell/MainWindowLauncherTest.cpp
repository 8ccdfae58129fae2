// The launcher commands and top-bar buttons, the tray menu and the hot keys, with a fake
// URL opener, a menu runner that takes the menu instead of showing it, and the page
// registry for the price look-up.

#include "AutoCompleteEdit.h"
#include "BackupPages.h"
#include "CommonTool.h"
#include "ControlId.h"
#include "DataBackupDlg.h"
#include "DialogButtons.h"
#include "ExitConfirmDlg.h"
#include "LockScreenDlg.h"
#include "MainTabBar.h"
#include "MainTimers.h"
#include "MainWindowTestSupport.h"
#include "MessageIds.h"
#include "ModalTestSupport.h"
#include "NetBackupEntry.h"
#include "PPToolTip.h"
#include "Profile.h"
#include "ScopedPageFactory.h"
#include "ScriptedMsgBox.h"
#include "SetCenterDlg.h"
#include "ShellModal.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SysSettingDlg.h"
#include "UtilUiHooks.h"
#include "WebSettings.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr const char16_t* kIni = u"\\AWMain.ini";

// The texts of a menu, separators as "-", greyed entries with a leading "~".
std::vector<QString> Texts(const QMenu& menu) {
    // The marks are part of the text, so one comparison of lists covers wording, order and
    // greying: a disabled 显示主界面 becomes "~显示主界面".
    std::vector<QString> texts;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            texts.push_back(QStringLiteral("-"));
        } else {
            texts.push_back((action->isEnabled() ? QString() : QStringLiteral("~")) +
                            action->text());
        }
    }
    return texts;
}

// Catches the addresses handed to the shell so that no browser starts. The hook answers TRUE,
// which the caller takes for a successful opening, and the destructor puts the earlier hook back.
class RecordingOpener {
public:
    RecordingOpener() {
        m_previous = SetShellOpenHook([this](const CString& target) {
            opened.push_back(target);
            return TRUE;
        });
    }
    ~RecordingOpener() { SetShellOpenHook(std::move(m_previous)); }
    std::vector<CString> opened;

private:
    ShellOpenHook m_previous;
};

// A stand-in for the price look-up page with the page's contract.
class PriceQueryPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The search text is read from the dynamic property m_strSearch at the time of the call.
    // Whoever starts a search has to set the property first, and each entry shows what it held
    // then.
    Q_INVOKABLE void OnButtonSearch() { searches.push_back(property("m_strSearch").toString()); }
    Q_INVOKABLE void HideTooltips() { ++hidden; }
    std::vector<QString> searches;
    int hidden = 0;
};

} // namespace

// Fixture whose menu runner replaces the popup: it records the texts of each menu and returns the
// entry named by m_choose, as if the user had clicked it. Tests set m_choose before they press a
// menu button and then look at the page, dialog or command that followed.
class MainWindowLauncherTest : public MainWindowTest {
protected:
    void Open(int user = kOwnerIndex) {
        ASSERT_TRUE(LogIn(user));
        m_dialog->SetMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
            m_menus.push_back(Texts(menu));
            // The plain action text is compared, without the marks that Texts adds. When nothing
            // matches, the null result means the menu was dismissed without a choice.
            for (QAction* action : menu.actions()) {
                if (!action->isSeparator() && action->text() == m_choose) {
                    return action;
                }
            }
            return nullptr;
        });
        m_dialog->show();
    }

    std::vector<std::vector<QString>> m_menus;
    QString m_choose;
};

TEST_F(MainWindowLauncherTest, TheMenusOfTheOwnerAndOfAClerk) {
    const std::vector<QString> ownerSetup = {
        "店铺信息", "系统设置",     "用户管理",       "权限设置",
        "-",        "修改用户密码", "数据备份与恢复", "屏幕锁定(Alt+Delete)"};
    const std::vector<QString> clerkSetup = {"店铺信息", "系统设置", "-", "修改用户密码",
                                             "屏幕锁定(Alt+Delete)"};
    const std::vector<QString> business = {"销售单",     "进货单",   "收款单",   "付款单",
                                           "资金流水",   "-",        "结算账户", "客户欠款",
                                           "供应商欠款", "货品库存", "客户报价"};
    const std::vector<QString> reports = {
        "库存统计报告", "库存预警报告", "-", "应收欠款报告", "应收对账单",
        "应付欠款报告", "应付对账单",   "-", "收支统计报告", "利润统计报告",
        "销售统计报告", "进货统计报告", "-", "销售单查询",   "进货单查询"};
    // The clerk's rights have to be stored before the login below reads them.
    PrepareClerkWithSalesOnly();
    for (int user : {kOwnerIndex, kClerkIndex}) {
        SCOPED_TRACE(user);
        // The menus of the previous user would otherwise still be at the indexes compared below.
        m_menus.clear();
        Open(user);
        QTest::mouseClick(m_dialog->m_btnSetupMenu, Qt::LeftButton);
        QTest::mouseClick(m_dialog->m_btnBusinessMenu, Qt::LeftButton);
        QTest::mouseClick(m_dialog->m_btnReportMenu, Qt::LeftButton);
        // A fatal check, because the lines after it index the list.
        ASSERT_EQ(3u, m_menus.size());
        // The setup menu differs by user: the clerk's lacks user management, rights and backup.
        // The business and report menus are expected in full for both, even for a clerk set up
        // with sales alone.
        EXPECT_EQ(user == kOwnerIndex ? ownerSetup : clerkSetup, m_menus[0]);
        EXPECT_EQ(business, m_menus[1]);
        EXPECT_EQ(reports, m_menus[2]);
        m_dialog.reset();
    }
}

TEST_F(MainWindowLauncherTest, MenuEntriesOpenTheirPagesAndTheLockBlocksTheMenus) {
    Open();
    // Must be set before the click, since the runner chooses while the click is being handled.
    m_choose = QStringLiteral("销售单");
    QTest::mouseClick(m_dialog->m_btnBusinessMenu, Qt::LeftButton);
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"销售单"));
    m_choose = QStringLiteral("销售单查询");
    QTest::mouseClick(m_dialog->m_btnReportMenu, Qt::LeftButton);
    EXPECT_NE(nullptr, m_dialog->m_tabBar->FindTabWindow(u"销售单查询"));
    {
        int entry = -1;
        // The centre is modal, so the click that opens it does not return until the driver has
        // closed it; the entry is therefore read inside the driver.
        ModalDriver<CSetCenterDlg> centre([&entry](CSetCenterDlg& shown) {
            entry = shown.CurrentTask();
            CloseByItsButton(shown);
        });
        m_choose = QStringLiteral("系统设置");
        QTest::mouseClick(m_dialog->m_btnSetupMenu, Qt::LeftButton);
        EXPECT_TRUE(centre.Seen());
        EXPECT_EQ(CSetCenterDlg::SystemSettings, entry);
        // The command's code and the centre's own for the entry it shows.
        EXPECT_EQ(2, UseCount(u"341"));
    }
    m_choose = QStringLiteral("屏幕锁定(Alt+Delete)");
    QTest::mouseClick(m_dialog->m_btnSetupMenu, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->m_bLocked);
    // The handler is called directly, and an unchanged count shows that it returned before it
    // built or ran a menu.
    const size_t before = m_menus.size();
    m_dialog->OnSetupMenu(); // the buttons are hidden while locked; the handler refuses
    EXPECT_EQ(before, m_menus.size());
    // "显示主界面" from the tray shows the window and leaves the lock in place.
    m_dialog->hide();
    m_dialog->OnLauncherCommand(1032);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialog->m_bLocked);
    EXPECT_TRUE(m_dialog->m_pLockDlg->isVisible());
}

// For each command the test compares the entry, its name, the parent, the hot key state and the
// use count. Command 1021 adds 2 to code 341, one for the command and one for the centre's entry,
// while 1022 adds 1 to code 311.
TEST_F(MainWindowLauncherTest, EachSettingsCommandOpensTheCentreAtItsEntry) {
    struct Case {
        UINT id;
        const char16_t* op;
        int uses; // the command's code, and the centre's when its entry has the same
        int entry;
        const char16_t* name;
    };
    const Case cases[] = {
        {1021, u"341", 2, CSetCenterDlg::SystemSettings, u"系统设置"},
        {1022, u"311", 1, CSetCenterDlg::ShopInfo, u"店铺信息"},
        {1024, u"313", 1, CSetCenterDlg::DataBackup, u"数据备份与恢复"},
        {1029, u"340", 2, CSetCenterDlg::UserManage, u"用户管理"},
        {1030, u"340", 2, CSetCenterDlg::UserRights, u"权限设置"},
        {1035, u"302", 1, CSetCenterDlg::ChangePassword, u"修改用户密码"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Taken anew for each row because codes repeat: 1029 and 1030 both count under 340, so the
        // second of them starts 2 higher than the first.
        const int uses = UseCount(c.op);
        int entry = -1;
        CString name;
        bool pageShown = false;
        QWidget* parent = nullptr;
        // Starts as true, the value that fails, so the check below cannot pass unless the driver
        // really looked.
        bool hotkeysWhileOpen = true;
        // The values are copied out while the dialog is open, as the centre may be gone when the
        // command returns.
        ModalDriver<CSetCenterDlg> centre([&](CSetCenterDlg& shown) {
            entry = shown.CurrentTask();
            name = shown.TaskName(entry);
            pageShown = shown.CurrentPage() != nullptr && shown.CurrentPage()->isVisible();
            parent = shown.parentWidget();
            hotkeysWhileOpen = m_dialog->m_bHotkeysOn;
            // The backup entry has 确定 only; the others close with 取消.
            if (shown.CancelButton()->isEnabled()) {
                CloseByItsButton(shown);
            } else {
                EXPECT_TRUE(PressButton(shown.OkButton()));
            }
            // Rejecting a centre that ignored its button lets the modal call return, so the fault
            // shows as a failure instead of a hang.
            if (shown.isVisible()) {
                ADD_FAILURE() << "the centre stayed open";
                shown.reject();
            }
        });
        m_dialog->OnLauncherCommand(c.id);
        EXPECT_TRUE(centre.Seen());
        EXPECT_EQ(c.entry, entry);
        EXPECT_EQ(CString(c.name), name);
        EXPECT_TRUE(pageShown);
        EXPECT_EQ(m_dialog.get(), parent);
        EXPECT_FALSE(hotkeysWhileOpen);
        // The hot keys are off while the centre is open and must come back once the command ends.
        EXPECT_TRUE(m_dialog->m_bHotkeysOn);
        EXPECT_EQ(uses + c.uses, UseCount(c.op));
    }
}

TEST_F(MainWindowLauncherTest, TheShopNameSavedInTheCentreIsShownAtOnce) {
    Open();
    ModalDriver<CSetCenterDlg> centre([](CSetCenterDlg& shown) {
        ASSERT_NE(nullptr, shown.SysSettingPage());
        // Typed into the page's box and confirmed with the centre's own button, so the value takes
        // the same way as a user's entry.
        shown.SysSettingPage()->ShopNameBox()->setText(QStringLiteral("向阳五金店"));
        QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
        if (shown.isVisible()) {
            ADD_FAILURE() << "确定 did not close the centre";
            CloseByItsButton(shown);
        }
    });
    m_dialog->OnLauncherCommand(1022);
    EXPECT_TRUE(centre.Seen());
    // Two places have to agree: the name the window holds for display, and the stored CompanyName
    // read back from the database.
    EXPECT_EQ("向阳五金店", m_dialog->m_strShopName.ToUtf8());
    EXPECT_EQ("向阳五金店",
              m_dialog->m_sysBll.GetSystemInfo(m_dialog->m_db, u"CompanyName").ToUtf8());
}

TEST_F(MainWindowLauncherTest, ConfirmingTheCentreKeepsTheStoredShopInformation) {
    Open();
    CppSQLite3DB& db = m_dialog->m_db;
    CSysBLL& sysBll = m_dialog->m_sysBll;
    // A negative result means the value was not stored; stopping here keeps the later comparisons
    // from failing for the wrong reason.
    ASSERT_GE(sysBll.SaveSystemInfo(db, u"CompanyName", u"向阳五金店"), 0);
    ASSERT_GE(sysBll.SaveSystemInfo(db, u"SafeEmail", u"boss@shop.cn"), 0);
    ASSERT_GE(sysBll.SaveSystemInfo(db, u"Contact", u"13800000000"), 0);
    // Stored empty on purpose: the box then shows its hint, and confirming must not save that hint
    // as an address.
    ASSERT_GE(sysBll.SaveSystemInfo(db, u"StoreAddress", u""), 0);
    // Both modes of the page save both groups.
    for (const UINT id : {1021u, 1022u}) {
        SCOPED_TRACE(id);
        ModalDriver<CSetCenterDlg> centre([](CSetCenterDlg& shown) {
            CSysSettingDlg* page = shown.SysSettingPage();
            // An ASSERT inside a lambda leaves the lambda only, but it does keep the page from
            // being used when null.
            ASSERT_NE(nullptr, page);
            EXPECT_EQ("向阳五金店", page->ShopNameBox()->GetWindowText().ToUtf8());
            EXPECT_EQ("boss@shop.cn", page->EmailBox()->GetWindowText().ToUtf8());
            EXPECT_EQ("13800000000", page->ContactBox()->GetWindowText().ToUtf8());
            // The empty address shows its hint.
            EXPECT_EQ("设置后显示在打印表头", page->AddressBox()->GetWindowText().ToUtf8());
            QTest::mouseClick(shown.OkButton(), Qt::LeftButton);
            if (shown.isVisible()) {
                ADD_FAILURE() << "确定 did not close the centre";
                CloseByItsButton(shown);
            }
        });
        m_dialog->OnLauncherCommand(id);
        EXPECT_TRUE(centre.Seen());
        EXPECT_EQ("向阳五金店", sysBll.GetSystemInfo(db, u"CompanyName").ToUtf8());
        EXPECT_EQ("boss@shop.cn", sysBll.GetSafeEmail(db).ToUtf8());
        EXPECT_EQ("13800000000", sysBll.GetSystemInfo(db, u"Contact").ToUtf8());
        // GetWindowText of the box returns the hint, so saving that text unchecked would put
        // 设置后显示在打印表头 here.
        EXPECT_EQ("", sysBll.GetSystemInfo(db, u"StoreAddress").ToUtf8());
        EXPECT_EQ("向阳五金店", m_dialog->m_strShopName.ToUtf8());
    }
}

TEST_F(MainWindowLauncherTest, MaximisingTwiceGivesBackTheSameRectangle) {
    Open();
    const QRect before = m_dialog->geometry();
    QTest::mouseClick(m_dialog->m_btnMax, Qt::LeftButton);
    EXPECT_TRUE(m_dialog->m_bMaximized);
    const QRect area = m_dialog->screen()->availableGeometry();
    // The window reaches 2 pixels past the work area on each side. An area of 1920 by 1040 at 0,0
    // gives a window of 1924 by 1044 at -2,-2.
    EXPECT_EQ(area.adjusted(-2, -2, 2, 2), m_dialog->geometry());
    QTest::mouseClick(m_dialog->m_btnMax, Qt::LeftButton);
    EXPECT_FALSE(m_dialog->m_bMaximized);
    // The rectangle from before must return exactly, without the 2 pixel margins creeping into it.
    EXPECT_EQ(before, m_dialog->geometry());
}

TEST_F(MainWindowLauncherTest, ADoubleClickInTheTopBandTogglesMaximise) {
    Open();
    struct Case {
        int y;
        bool toggles;
    };
    // The band covers y from 0 to 79. The three clicks maximise, change nothing at 80, and restore
    // at 3, so both directions of the toggle are covered.
    for (const Case& row : {Case{79, true}, Case{80, false}, Case{3, true}}) {
        SCOPED_TRACE(row.y);
        // Compared with the state just before each click, because the rows share one window and
        // carry its state onward.
        const BOOL before = m_dialog->m_bMaximized;
        QTest::mouseDClick(m_dialog.get(), Qt::LeftButton, {}, QPoint(400, row.y));
        EXPECT_EQ(row.toggles, m_dialog->m_bMaximized != before);
    }
}

TEST_F(MainWindowLauncherTest, ThePriceLookUpReusesItsTabAndSearchesEachTime) {
    int made = 0;
    PriceQueryPage* page = nullptr;
    // The factory takes the place of the 报价 page for this test. The page belongs to the parent it
    // is given, so nothing here deletes it.
    ScopedPageFactory factory(u"报价", [&](CPageContext&, const FunctionEntry&, QWidget* parent) {
        ++made;
        page = new PriceQueryPage(parent);
        return page;
    });
    Open();
    m_dialog->m_editSearch->setText(QStringLiteral("可乐"));
    QTest::mouseClick(m_dialog->m_btnSearch, Qt::LeftButton);
    m_dialog->m_editSearch->setText(QStringLiteral("雪碧'"));
    QTest::mouseClick(m_dialog->m_btnSearch, Qt::LeftButton);
    // Two searches, one page: the second click has to find the tab that is already open and search
    // again in it.
    EXPECT_EQ(1, made);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(page, m_dialog->m_tabBar->FindTabWindow(u"报价"));
    EXPECT_EQ(page, m_dialog->GetActivePage());
    ASSERT_EQ(2u, page->searches.size());
    EXPECT_EQ(QStringLiteral("可乐"), page->searches[0]);
    // GetSafeString changes its argument in place. The expected text is made with the same
    // function the product offers, so the test demands that the quote was treated without fixing
    // how.
    CString second = u"雪碧'";
    CSysBLL::GetSafeString(second);
    EXPECT_EQ(QString::fromStdU16String(second.str()), page->searches[1]);
    // The use is counted when the page is opened, not for each search.
    EXPECT_EQ(1, UseCount(u"109"));
    // The menu buttons hide the page's balloon tips first.
    QTest::mouseClick(m_dialog->m_btnBusinessMenu, Qt::LeftButton);
    EXPECT_EQ(1, page->hidden);
}

TEST_F(MainWindowLauncherTest, WithoutThePricePageTheButtonSaysSo) {
    // An empty factory takes the page out of the registry for the length of the test, and the
    // scope puts the earlier entry back.
    ScopedPageFactory none(u"报价", CFunctionPages::Factory());
    Open();
    CScriptedMsgBox box;
    QTest::mouseClick(m_dialog->m_btnSearch, Qt::LeftButton);
    ASSERT_EQ(1u, box.Calls().size());
    EXPECT_EQ(CString(u"报价：该功能尚未提供"), box.Calls()[0].text);
    // The failed look-up must not leave an empty tab behind.
    EXPECT_EQ(nullptr, m_dialog->m_tabBar->FindTabWindow(u"报价"));
}

TEST_F(MainWindowLauncherTest, HelpOpensOnlyWebAddresses) {
    // Written before Open, so the host is in place before the window starts to use the web
    // settings.
    WritePrivateProfileString(u"WEBSERVICE", u"MakerWebHost", u"https://maker.example",
                              CWebSettings::GetIniPath());
    Open();
    const CString standard = u"https://maker.example/help/lmrlmo/";
    struct Case {
        const char16_t* setting; // null: absent
        CString opened;
    };
    const Case cases[] = {
        {nullptr, standard},
        {u"http://shop.example/help", u"http://shop.example/help"},
        {u"HTTPS://shop.example/帮助", u"HTTPS://shop.example/帮助"},
        {u"file:///etc/passwd", standard},
        {u"/usr/bin/xterm", standard},
        {u"javascript:alert(1)", standard},
        {u"http://", standard},
        {u"  ", standard},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.setting == nullptr ? "absent" : CString(row.setting).ToUtf8());
        WritePrivateProfileString(u"HLEP", u"URL", row.setting, kIni);
        // A new opener for each row keeps the list at one entry, so the wrong address cannot hide
        // behind an earlier right one.
        RecordingOpener opener;
        QTest::mouseClick(m_dialog->m_btnHelp, Qt::LeftButton);
        ASSERT_EQ(1u, opener.opened.size());
        EXPECT_EQ(row.opened, opener.opened[0]);
    }
    // Every click is counted as one use, whether the set address or the standard one was opened.
    EXPECT_EQ(static_cast<int>(std::size(cases)), UseCount(u"307"));
    // Locked: nothing opens.
    m_dialog->OnLauncherCommand(1028);
    RecordingOpener opener;
    // Called directly rather than by a click, so that the handler itself is shown to refuse while
    // the program is locked.
    m_dialog->OnButtonHelp();
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(MainWindowLauncherTest, TheForumSignsOnWithTheBoundAccountOrOffersTheBoard) {
    WritePrivateProfileString(u"WEBSERVICE", u"ForumHost", u"http://bbs.example",
                              CWebSettings::GetIniPath());
    Open();
    {
        // Cancelling the offer to register still leads to the forum, as a plain visit to the board
        // without signing on.
        CScriptedMsgBox box({MSGBOX_RESULT_CANCEL});
        RecordingOpener opener;
        QTest::mouseClick(m_dialog->m_btnForum, Qt::LeftButton);
        ASSERT_EQ(1u, box.Calls().size());
        EXPECT_EQ(CString(u"您暂时没有注册论坛账号，是否先注册？"), box.Calls()[0].text);
        ASSERT_EQ(1u, opener.opened.size());
        EXPECT_EQ(CString(u"http://bbs.example/forum.php?mod=forumdisplay&fid=587"),
                  opener.opened[0]);
    }
    // An account whose texts would break the document if they were not escaped.
    const CString account = u"a\"<b>&c";
    // Without escaping, this text would close its element and add another attribute; the count of
    // four below would then become five.
    const CString password = u"p</attr><attr name=\"x\">&1";
    CString error;
    ASSERT_EQ(1, m_dialog->m_sysBll.SaveOnlineUser(m_dialog->m_db, account, password, u"", u"",
                                                   u"1", u"老板", error))
        << error.ToUtf8();
    // An unread count is put on the button first, so that its clearing after the sign-on can be
    // seen.
    m_dialog->m_btnMsgCount->setText(QStringLiteral("(3)"));
    m_dialog->m_btnMsgCount->show();
    CScriptedMsgBox box;
    RecordingOpener opener;
    QTest::mouseClick(m_dialog->m_btnForum, Qt::LeftButton);
    // With an account stored, the offer to register must no longer appear.
    EXPECT_TRUE(box.Calls().empty());
    ASSERT_EQ(1u, opener.opened.size());
    const QUrl url(QString::fromStdU16String(opener.opened[0].str()));
    EXPECT_EQ(QStringLiteral("/federation/commonservice/servicePortal.do"), url.path());
    const QUrlQuery query(url);
    EXPECT_EQ(QStringLiteral("lmrlmo"), query.queryItemValue("shortName"));
    EXPECT_EQ(QStringLiteral("0"), query.queryItemValue("alg"));
    // Base64 may contain plus, slash and equals signs, which travel percent-encoded in a query.
    // They have to be fully decoded before the text can be decrypted.
    const QString cipher = query.queryItemValue("cipherCode", QUrl::FullyDecoded);
    // Key and initialisation vector come from the same settings the window uses, so decryption
    // reverses exactly what the click produced.
    const CString document = CCommonTool::DecryptFromBase64(CString(cipher.toStdU16String()),
                                                            CWebSettings::GetPortalCipherKey(),
                                                            CWebSettings::GetPortalCipherIV());
    ASSERT_FALSE(document.IsEmpty());
    EXPECT_NE(-1, document.Find(u"<type>userLogin</type>"));
    // Account a"<b>&c must arrive with its angle brackets and ampersand as entities, while the
    // quote may stay as it is in element text.
    EXPECT_NE(-1, document.Find(u">a\"&lt;b&gt;&amp;c</attr>")) << document.ToUtf8();
    EXPECT_EQ(-1, document.Find(password)) << "the password is escaped";
    int attributes = 0;
    // Each search starts one place after the last hit, otherwise the same attribute would be found
    // for ever; Find returns -1 at the end.
    for (int at = document.Find(u"<attr "); at >= 0; at = document.Find(u"<attr ", at + 1)) {
        ++attributes;
    }
    EXPECT_EQ(4, attributes); // userAccount, password, time, clientIp
    EXPECT_TRUE(m_dialog->m_btnMsgCount->isHidden());
    EXPECT_TRUE(m_dialog->m_btnMsgCount->text().isEmpty());
    EXPECT_TRUE(m_dialog->m_strOnlinePwd.IsEmpty()) << "the password is not kept";
}

TEST_F(MainWindowLauncherTest, TheTrayMenuGreysWhatCannotBeDoneAndDoubleClickToggles) {
    Open();
    m_dialog->SetTrayAvailable(true);
    // BuildTrayMenu hands the menu over to the caller, and the unique_ptr frees it; each later
    // reset replaces it with one built for the new state.
    std::unique_ptr<QMenu> menu(m_dialog->BuildTrayMenu());
    EXPECT_EQ((std::vector<QString>{"~显示主界面", "-", "退    出"}), Texts(*menu));
    // A modal dialog of the main window is open: no exit from the tray.
    QDialog settings(m_dialog.get());
    settings.setModal(true);
    settings.show();
    menu.reset(m_dialog->BuildTrayMenu());
    EXPECT_EQ((std::vector<QString>{"~显示主界面", "-", "~退    出"}), Texts(*menu));

    // A double click hides the window with its dialog; the next shows both again.
    const QRect place = m_dialog->geometry();
    SendMessage(m_dialog.get(), WM_TRAYNOTIFY, 128, WM_TRAY_LBUTTONDBLCLK);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_FALSE(settings.isVisible());
    menu.reset(m_dialog->BuildTrayMenu());
    // The entry loses its mark because the window is hidden now and showing it has become
    // possible.
    EXPECT_EQ(QStringLiteral("显示主界面"), Texts(*menu)[0]);
    SendMessage(m_dialog.get(), WM_TRAYNOTIFY, 128, WM_TRAY_LBUTTONDBLCLK);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(settings.isVisible());
    // Hiding and showing must not move or resize the window.
    EXPECT_EQ(place, m_dialog->geometry());
    settings.hide();

    // The menu's choice arrives as a launcher command: "显示主界面" after hiding.
    m_dialog->hide();
    m_choose = QStringLiteral("显示主界面");
    // The right button builds the menu and passes it to the runner, whose choice is then carried
    // out before SendMessage returns.
    SendMessage(m_dialog.get(), WM_TRAYNOTIFY, 128, WM_TRAY_RBUTTONUP);
    EXPECT_TRUE(m_dialog->isVisible());
    // A press reported by the mouse hook arms timer 9, which closes a menu left open.
    EXPECT_EQ(1, SendMessage(m_dialog.get(), WM_MOUSEHOOK_CLICK, 0, 0));
    EXPECT_EQ(main_timer::TrayMenuReleaseMs, m_dialog->TimerPeriod(main_timer::TrayMenuRelease));
}

TEST_F(MainWindowLauncherTest, AltDeleteLocksUnlessTheExitQuestionIsOpen) {
    WritePrivateProfileString(u"SYSCONFIG", u"ExitMode", u"0", kIni);
    Open();
    // True is the failing value, so the test cannot pass if the question never came and the key
    // was never pressed.
    bool lockedUnderQuestion = true;
    {
        // The hook shows the question itself, because the key has to arrive at a dialog that is
        // really open. Returning 0 answers it as cancelled.
        const ShellModalHook previous = SetShellModalHook([&](QDialog& dialog) {
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_Delete, Qt::AltModifier);
            lockedUnderQuestion = m_dialog->m_bLocked;
            dialog.hide();
            return 0;
        });
        m_dialog->close(); // asks; the answer above cancels
        // Put back before the lock is tried below, so later dialogs do not run into a lambda meant
        // for the exit question.
        SetShellModalHook(previous);
    }
    EXPECT_FALSE(lockedUnderQuestion);
    EXPECT_FALSE(m_dialog->HasExited());
    // The same key, sent to a plain control of the window with no dialog in the way, does lock.
    QTest::keyClick(m_dialog->m_editSearch, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_TRUE(m_dialog->m_bLocked);
    ASSERT_NE(nullptr, m_dialog->m_pLockDlg);
    EXPECT_TRUE(m_dialog->m_pLockDlg->isVisible());
    // Again while locked: the window comes forward with the password entry.
    m_dialog->showMinimized();
    // While locked, the key is sent to the lock screen, which covers the window. It must restore
    // the minimised window and not undo the lock.
    QTest::keyClick(m_dialog->m_pLockDlg, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_TRUE(m_dialog->m_bLocked);
    EXPECT_FALSE(m_dialog->isMinimized());
    EXPECT_TRUE(m_dialog->m_pLockDlg->PasswordBox()->isVisible());
}

TEST_F(MainWindowLauncherTest, HotKeysUnderAModalDialogOnlyBringTheWindowForward) {
    Open();
    // A dialog of the main window is open: Alt+Delete does not lock under it.
    QDialog settings(m_dialog.get());
    settings.setModal(true);
    settings.show();
    // Sent to the dialog and not to the window, since the open modal dialog is where the keys of a
    // real user would arrive.
    QTest::keyClick(&settings, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_FALSE(m_dialog->m_bLocked);
    settings.hide();
    // While a launcher command runs, a hot key only brings the window back.
    m_dialog->m_bHotkeysOn = FALSE;
    m_dialog->showMinimized();
    QTest::keyClick(m_dialog.get(), Qt::Key_Delete, Qt::AltModifier);
    EXPECT_FALSE(m_dialog->m_bLocked);
    EXPECT_FALSE(m_dialog->isMinimized());
    m_dialog->m_bHotkeysOn = TRUE;
    // Ctrl+Right gives the focus to the current page; with no page nothing happens.
    QTest::keyClick(m_dialog->m_editSearch, Qt::Key_Right, Qt::ControlModifier);
    // The page is opened after the first key press, which therefore ran with no current page.
    m_dialog->OpenFunction(1, u"销售单");
    QWidget* page = m_dialog->GetActivePage();
    ASSERT_NE(nullptr, page);
    // The focus is moved away first, so that finding it in the page afterwards is the work of the
    // hot key.
    m_dialog->m_editSearch->setFocus();
    QTest::keyClick(m_dialog->m_editSearch, Qt::Key_Right, Qt::ControlModifier);
    QWidget* focus = m_dialog->focusWidget();
    // A page may pass the focus on to one of its own fields, so a child of the page is accepted
    // too.
    EXPECT_TRUE(focus == page || page->isAncestorOf(focus));
}

// Needs no window, because HotKeyId works from the key event alone. An id of 0 means the key is
// not a hot key, and one modifier too many is enough for that: Ctrl+Right gives 1810,
// Ctrl+Shift+Right gives 0.
TEST(MainWindowHotKeys, TheFiveKeysAndNoOthers) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int id;
    };
    // The keypad flag decides for the full stop, which counts with Alt on the keypad only, while
    // Delete is accepted with the flag or without it.
    const Case cases[] = {
        {Qt::Key_Down, Qt::ControlModifier, 1792},
        {Qt::Key_Up, Qt::ControlModifier, 1793},
        {Qt::Key_Right, Qt::ControlModifier, 1810},
        {Qt::Key_Delete, Qt::AltModifier, 1811},
        {Qt::Key_Delete, Qt::AltModifier | Qt::KeypadModifier, 1811},
        {Qt::Key_Period, Qt::AltModifier | Qt::KeypadModifier, 1812},
        {Qt::Key_Period, Qt::AltModifier, 0}, // the main keyboard's full stop
        {Qt::Key_Delete, Qt::NoModifier, 0},
        {Qt::Key_Delete, Qt::AltModifier | Qt::ControlModifier, 0},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_Left, Qt::ControlModifier, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.key << " " << row.modifiers);
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
        EXPECT_EQ(row.id, CAWMainDlg::HotKeyId(event));
    }
}

// "立即使用" of the backup page reaches the router with "网络备份": without the kit the
// main window's balloon asks the user to wait while it is installed.
TEST_F(MainWindowLauncherTest, TheCloudLinkOfTheBackupPageOpensTheCloudBackup) {
    // The product's entry, as the program registers it.
    const ScopedPageFactory entry(u"网络备份", CFunctionPages::Factory());
    // Registering after the scoped entry above lets that scope remove the real page again when the
    // test ends.
    RegisterBackupPages();
    Open();
    // Measured as a difference, so uses counted before the click do not matter.
    const int uses = UseCount(u"423");
    // A failed ASSERT in the lambda ends only the lambda, so this flag is what tells the test that
    // the link was really reached.
    bool clicked = false;
    ModalDriver<CSetCenterDlg> centre([&](CSetCenterDlg& shown) {
        CDataBackupDlg* page = shown.DataBackupPage();
        ASSERT_NE(nullptr, page);
        QWidget* link = FindDlgItem(page, IDC_USE_NETBACKUP);
        ASSERT_NE(nullptr, link);
        ASSERT_TRUE(link->isVisible());
        // The click goes to the middle of the link's own rectangle, in the coordinates of the link
        // and not of the page.
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
        clicked = true;
        EXPECT_TRUE(PressButton(shown.OkButton()));
        // A centre that stayed open would keep the command below from returning, so it is
        // rejected.
        if (shown.isVisible()) {
            shown.reject();
        }
    });
    m_dialog->OnLauncherCommand(1024);
    ASSERT_TRUE(centre.Seen());
    ASSERT_TRUE(clicked);
    EXPECT_EQ(uses + 1, UseCount(u"423"));
    // One shared object holds the state of the cloud backup beyond the centre's life, so it can
    // still be read after the dialog has closed.
    CNetBackupEntryState& state = CNetBackupEntryState::Instance();
    // Checked before the text is read through it, as the balloon may be missing.
    ASSERT_NE(nullptr, state.balloon.data());
    EXPECT_EQ("首次使用金山快盘需要安装组件，请稍候...", state.balloon->ShownText().ToUtf8());
    EXPECT_TRUE(state.cloudRequest);
    // Comes last, so that work begun by the click has ended before the window and the test's
    // folder are taken down.
    state.Join();
}


#include "MainWindowLauncherTest.moc"
