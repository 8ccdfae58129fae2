// Locking the main window: the lock screen's two views, the password check against the
// logged-in user, and the window coming back as it was.

#include "AutoCompleteEdit.h"
#include "DialogButtons.h"
#include "FindPasswordDlg.h"
#include "HomePanelDlg.h"
#include "HomeReportWnd.h"
#include "LockScreenDlg.h"
#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "ModalTestSupport.h"
#include "PPToolTip.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"

#include <QTest>

namespace {

class LockScreenTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
    }
    void Lock() {
        m_dialog->m_bLocked = TRUE;
        m_dialog->LockScreen();
    }
    CLockScreenDlg& Screen() { return *m_dialog->m_pLockDlg; }
    CString Title() { return CString(Screen().TitleLabel()->text().toStdU16String()); }
    void Type(const char* text) {
        Screen().PasswordBox()->clear();
        QTest::keyClicks(Screen().PasswordBox(), QString::fromUtf8(text));
        QTest::keyClick(Screen().PasswordBox(), Qt::Key_Return);
    }
};

} // namespace

TEST_F(LockScreenTest, LocksTheOpenPageAndUnlocksWithTheUsersPassword) {
    ASSERT_TRUE(m_dialog->m_sysBll.ChangePassword(m_dialog->m_db, u"老板", u"abc123"));
    m_dialog->OpenFunction(1, u"销售单");
    Flush();
    QWidget* page = m_dialog->m_tabBar->FindTabWindow(u"销售单");
    ASSERT_TRUE(page->isVisible());

    Lock();
    ASSERT_NE(nullptr, m_dialog->m_pLockDlg);
    EXPECT_TRUE(Screen().isVisible());
    EXPECT_EQ(m_dialog->PageArea().adjusted(-5, -6, 4, 0), Screen().geometry());
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(m_dialog->m_tabBar->isVisible());
    EXPECT_FALSE(m_dialog->m_btnSetupMenu->isVisible());
    EXPECT_FALSE(m_dialog->m_editSearch->isVisible());
    m_dialog->RecalcLayout(); // the layout keeps the search box hidden while locked
    EXPECT_FALSE(m_dialog->m_editSearch->isVisible());
    EXPECT_EQ(u"Lumaro已经被锁定", Title().str());
    EXPECT_TRUE(Screen().UnlockButton()->isVisible());
    EXPECT_FALSE(Screen().PasswordBox()->isVisible());

    // Enter on 解锁 opens the password view.
    Screen().UnlockButton()->setFocus();
    QTest::keyClick(Screen().UnlockButton(), Qt::Key_Return);
    EXPECT_EQ(u"当前用户:老板 ,请输入解锁密码", Title().str());
    EXPECT_TRUE(Screen().PasswordBox()->isVisible());
    EXPECT_FALSE(Screen().UnlockButton()->isVisible());

    Type("wrong");
    EXPECT_TRUE(m_dialog->m_bLocked);
    EXPECT_EQ(u"密码错误！请输入当前用户的密码.", Screen().Balloon()->ShownText().str());

    // Esc goes back to the locked view and empties the box.
    QTest::keyClick(Screen().PasswordBox(), Qt::Key_Escape);
    EXPECT_EQ(u"Lumaro已经被锁定", Title().str());
    EXPECT_TRUE(Screen().PasswordBox()->text().isEmpty());
    EXPECT_TRUE(m_dialog->isVisible()); // Esc never closes the window

    Screen().ShowPasswordEntry();
    Type("abc123");
    EXPECT_FALSE(m_dialog->m_bLocked);
    EXPECT_FALSE(Screen().isVisible());
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(m_dialog->m_tabBar->isVisible());
    EXPECT_TRUE(m_dialog->m_editSearch->isVisible());
    EXPECT_TRUE(m_dialog->m_bHotkeysOn);
}

TEST_F(LockScreenTest, ReusesOneLockScreenAndReturnsToTheHomePanel) {
    Lock();
    CLockScreenDlg* first = m_dialog->m_pLockDlg;
    EXPECT_FALSE(m_dialog->m_pHomeDlg->isVisible());
    Screen().ShowPasswordEntry();
    QTest::keyClicks(Screen().PasswordBox(), QStringLiteral("typed"));
    Lock();
    EXPECT_EQ(first, m_dialog->m_pLockDlg);
    EXPECT_EQ(u"Lumaro已经被锁定", Title().str());
    EXPECT_TRUE(Screen().PasswordBox()->text().isEmpty());

    m_dialog->NotifyLocked();
    EXPECT_EQ(u"Lumaro正在使用！并且已被锁定。", Screen().Balloon()->ShownText().str());

    // A product goes below zero while locked; the home page shows it once unlocked.
    auto* home = qobject_cast<CHomePanelDlg*>(m_dialog->m_pHomeDlg);
    ASSERT_NE(nullptr, home);
    ASSERT_EQ(0, home->ReportWnd()->WarningCount());
    m_dialog->m_db.execDML(u"insert into ProductStock (ProductID, ProductName, WarehouseID, "
                           u"WarehouseName, UnitID, UnitName, CurStock, HighLimit, LowLimit) "
                           u"values (1, '货品1', 1, '默认仓库', 1, '个', -2, 0, 0)");

    // A user without a password unlocks with the empty box.
    Screen().ShowPasswordEntry();
    Type("");
    EXPECT_FALSE(m_dialog->m_bLocked);
    EXPECT_TRUE(m_dialog->m_pHomeDlg->isVisible());
    EXPECT_EQ(1, home->ReportWnd()->WarningCount());
}

TEST_F(LockScreenTest, ForgottenPasswordRecordsItsCode) {
    Lock();
    int runs = 0;
    Screen().m_onFindPassword = [&runs]() { ++runs; };
    Screen().OnForgotPassword();
    EXPECT_EQ(1, runs);
    EXPECT_EQ(1, UseCount(u"303"));
}

TEST_F(LockScreenTest, ForgottenPasswordOpensTheRetrievalOnItsOwn) {
    Lock();
    bool ownWindow = false;
    ModalDriver<CFindPasswordDlg> retrieval([&ownWindow](CFindPasswordDlg& shown) {
        ownWindow = shown.parentWidget() == nullptr;
        CloseByItsButton(shown);
    });
    Screen().OnForgotPassword();
    EXPECT_TRUE(retrieval.Seen());
    EXPECT_TRUE(ownWindow);
    // The lock screen counts it; the retrieval adds nothing.
    EXPECT_EQ(1, UseCount(u"303"));
    EXPECT_TRUE(m_dialog->m_bLocked);
}
