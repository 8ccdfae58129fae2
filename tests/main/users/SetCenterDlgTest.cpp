// The settings centre over a real account set: its entries and button states for an
// administrator and an operator, choosing entries with the mouse, the step from the user
// management page to the permissions page, keys that must not close it, and saves that
// fail or succeed.

#include "SetCenterDlg.h"

#include "ChangePasswordDlg.h"
#include "DataBackupDlg.h"
#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "SettingsTestSupport.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SysSettingDlg.h"
#include "UserManageDlg.h"
#include "UserRightDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Holds the one open centre in m_centre, and the helpers work on it, so Open has to run before
// ButtonStates or PressAndRelease. SettingsPagesTest supplies the account set, the login, the host
// window and the readers of stored settings.
class SetCenterDlgTest : public SettingsPagesTest {
protected:
    // The centre is a child of the host window: it goes first.
    void TearDown() override {
        // Qt deletes a widget's children together with it. If the host went first, it would delete
        // the centre and m_centre would then delete it a second time.
        m_centre.reset();
        SettingsPagesTest::TearDown();
    }
    CSetCenterDlg* Open(int entry) {
        // The new centre is built before the assignment destroys a former one. Tests that open
        // several in a loop therefore reset m_centre at the end of each round, so that two centres
        // never exist at once.
        m_centre = std::make_unique<CSetCenterDlg>(m_context, entry, m_host.get());
        m_centre->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_centre.get()));
        m_centre->grab(); // paints the entry column, which places the entries
        return m_centre.get();
    }
    // 保存, 确定, 取消: "1" enabled, "0" disabled.
    std::string ButtonStates() {
        std::string states;
        // The buttons are cast to QWidget because a braced list needs one common type. The order
        // of the list is the order of the digits: "101" means 保存 and 取消 can be clicked and 确定
        // cannot.
        for (QWidget* button : {static_cast<QWidget*>(m_centre->SaveButton()),
                                static_cast<QWidget*>(m_centre->OkButton()),
                                static_cast<QWidget*>(m_centre->CancelButton())}) {
            states += button->isEnabled() ? "1" : "0";
        }
        return states;
    }
    // Gives two different entries to imitate a press that is dragged away, or the same entry twice
    // for a proper click. Both points are worked out before the press. The entries must be ones
    // the logged-in user can see, because a hidden entry has a null rectangle and so no centre to
    // click.
    void PressAndRelease(int pressEntry, int releaseEntry) {
        const QPoint down = m_centre->TaskRect(pressEntry).center();
        const QPoint up = m_centre->TaskRect(releaseEntry).center();
        QTest::mousePress(m_centre.get(), Qt::LeftButton, Qt::NoModifier, down);
        QTest::mouseRelease(m_centre.get(), Qt::LeftButton, Qt::NoModifier, up);
    }

    std::unique_ptr<CSetCenterDlg> m_centre;
};

// One row of the entry test: the caption expected for the entry, its number, the kind of user, and
// the button digits in the form ButtonStates returns.
struct EntryCase {
    const char* name;
    int entry;
    bool admin;
    std::string buttons;
};

} // namespace

TEST_F(SetCenterDlgTest, EachEntryShowsItsPageWithTheButtonsOfTheUser) {
    // The same entry can differ by user: 0 and 1 give an administrator all three buttons but leave
    // an operator only 取消. Entry 4 is the same for both. Entries 2, 3 and 5 are tried only as
    // administrator, because an operator does not have them.
    const EntryCase cases[] = {
        {"店铺信息", 0, true, "111"},      {"系统设置", 1, true, "111"},
        {"用户管理", 2, true, "001"},      {"权限设置", 3, true, "111"},
        {"修改用户密码", 4, true, "101"},  {"数据备份与恢复", 5, true, "010"},
        {"店铺信息", 0, false, "001"},     {"系统设置", 1, false, "001"},
        {"修改用户密码", 4, false, "101"},
    };
    CScriptedMsgBox boxes;
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.admin ? " admin" : " operator"));
        // User 1 is the administrator and user 2 the operator. The login comes before Open because
        // the centre is built from m_context and its entries and buttons depend on the user.
        LogInAs(c.admin ? 1 : 2);
        CSetCenterDlg* centre = Open(c.entry);
        EXPECT_EQ("设置中心", centre->windowTitle().toStdString());
        EXPECT_EQ(QSize(CSetCenterDlg::Width, CSetCenterDlg::Height), centre->size());
        EXPECT_EQ(c.entry, centre->CurrentTask());
        EXPECT_EQ(c.name, centre->TaskName(c.entry).ToUtf8());
        EXPECT_EQ(c.buttons, ButtonStates());
        ASSERT_NE(nullptr, centre->CurrentPage());
        EXPECT_TRUE(centre->CurrentPage()->isVisible());
        // A QRect made from two points includes both corners, so the page is Width - 135 wide and
        // Height - 80 high: from 130 to Width - 6 is Width - 136 steps, plus one pixel.
        EXPECT_EQ(
            QRect(QPoint(130, 32), QPoint(CSetCenterDlg::Width - 6, CSetCenterDlg::Height - 49)),
            centre->CurrentPage()->geometry());
        // Closes this centre before the next row logs in as another user.
        m_centre.reset();
    }
}

// An entry the operator may not use keeps its number but loses its name and its rectangle, so the
// numbers 0, 1 and 4 mean the same for both kinds of user. Only the position on the screen closes
// up.
TEST_F(SetCenterDlgTest, AnOperatorSeesThreeEntriesOneUnderTheOther) {
    LogInAs(2);
    CSetCenterDlg* centre = Open(CSetCenterDlg::ShopInfo);
    const int listed[] = {0, 1, 4};
    for (int i = 0; i < CSetCenterDlg::EntryCount; ++i) {
        SCOPED_TRACE(i);
        const bool shown = i == 0 || i == 1 || i == 4;
        EXPECT_EQ(shown, !centre->TaskName(i).IsEmpty());
        EXPECT_EQ(shown, !centre->TaskRect(i).isNull());
    }
    // The tops are 31, 54 and 77. Entry 4 is the third one listed and stands at 77, directly under
    // entry 1, with no gap where 2 and 3 would be.
    for (int i = 0; i < 3; ++i) {
        // Neighbours share one pixel row.
        EXPECT_EQ(31 + 23 * i, centre->TaskRect(listed[i]).top());
    }
    // Below the last entry nothing is chosen.
    const QPoint below = centre->TaskRect(4).center() + QPoint(0, 40);
    QTest::mousePress(centre, Qt::LeftButton, Qt::NoModifier, below);
    QTest::mouseRelease(centre, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(CSetCenterDlg::ShopInfo, centre->CurrentTask());
}

// Covers the three mouse cases in turn: a press on one entry released on another, a click on the
// entry already chosen, and a click on a different one. Only the last may change CurrentTask.
TEST_F(SetCenterDlgTest, OnlyPressAndReleaseOnTheSameOtherEntryChooseIt) {
    CScriptedMsgBox boxes;
    CSetCenterDlg* centre = Open(CSetCenterDlg::SystemSettings);
    CSysSettingDlg* settings = centre->SysSettingPage();
    PressAndRelease(2, 3);
    EXPECT_EQ(CSetCenterDlg::SystemSettings, centre->CurrentTask());
    // The page of an entry is not created until the entry is chosen, so a null pointer here shows
    // that the dragged press did not even start the change.
    EXPECT_EQ(nullptr, centre->UserManagePage());
    PressAndRelease(1, 1);
    EXPECT_EQ(CSetCenterDlg::SystemSettings, centre->CurrentTask());

    // Entries 0 and 1 show the one page: unsaved edits stay.
    PressAndRelease(0, 0);
    EXPECT_EQ(CSetCenterDlg::ShopInfo, centre->CurrentTask());
    // The page is the same object as before and only its mode has changed, which is why text typed
    // under one entry is still there under the other.
    EXPECT_EQ(settings, centre->CurrentPage());
    EXPECT_EQ(CSysSettingDlg::ShopInfoMode, settings->Mode());
    settings->AddressBox()->setText(QStringLiteral("新地址"));
    PressAndRelease(4, 4);
    EXPECT_EQ(centre->ChangePasswordPage(), centre->CurrentPage());
    // Leaving a page hides it and does not destroy it, so the address typed above is found again
    // below.
    EXPECT_FALSE(settings->isVisible());
    PressAndRelease(1, 1);
    EXPECT_EQ(settings, centre->CurrentPage());
    EXPECT_EQ(CSysSettingDlg::SystemMode, settings->Mode());
    EXPECT_EQ("新地址", settings->AddressBox()->text().toStdString());
    // The password page's own OK stays hidden; the user name is the logged-in one.
    EXPECT_EQ(m_context.m_strUserName, centre->ChangePasswordPage()->m_strUserName);
}

TEST_F(SetCenterDlgTest, RightsButtonOfTheUserPageSelectsItsActiveUser) {
    AddOperator(u"仓管");
    CSetCenterDlg* centre = Open(CSetCenterDlg::UserManage);
    CUserManageDlg* users = centre->UserManagePage();
    ASSERT_NE(nullptr, users);
    // Makes the added user in row 3 the active one. The rights page has to open on the same row
    // and the same name, not on its own first user.
    ClickCell(users->Grid(), 1, 3);
    QTest::mouseClick(users->RightsButton(), Qt::LeftButton);
    // Runs anything the click has put in the event queue before the new page is looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(CSetCenterDlg::UserRights, centre->CurrentTask());
    ASSERT_NE(nullptr, centre->UserRightPage());
    EXPECT_EQ(centre->UserRightPage(), centre->CurrentPage());
    EXPECT_EQ(3, centre->UserRightPage()->ActiveRow());
    EXPECT_EQ("仓管", centre->UserRightPage()->SelectedUserName().ToUtf8());
    EXPECT_EQ("111", ButtonStates());
    EXPECT_FALSE(users->isVisible());
}

// QDialog by itself closes on Escape and presses its default button on Enter, so the centre has to
// hold these keys back wherever they arrive: on the dialog, on the page, on either button or on
// the focused child.
TEST_F(SetCenterDlgTest, EnterAndEscapeNeverCloseTheCentre) {
    CScriptedMsgBox boxes;
    for (int entry : {0, 1, 2, 4, 5}) {
        SCOPED_TRACE(entry);
        CSetCenterDlg* centre = Open(entry);
        QWidget* page = centre->CurrentPage();
        QWidget* targets[] = {centre, page, centre->OkButton(), centre->CancelButton()};
        for (QWidget* target : targets) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(target, key);
            }
        }
        // A focused child gets the keys first.
        if (QWidget* focus = QApplication::focusWidget()) {
            QTest::keyClick(focus, Qt::Key_Return);
            QTest::keyClick(focus, Qt::Key_Escape);
        }
        EXPECT_TRUE(centre->isVisible());
        // A dialog that has not been closed yet also reports Rejected, so this only rules out an
        // acceptance. That the centre is still open is shown by isVisible.
        EXPECT_EQ(QDialog::Rejected, centre->result());
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page, centre->CurrentPage());
        m_centre.reset();
    }
    // Nothing was saved on the way.
    EXPECT_TRUE(boxes.Calls().empty());
}

// The save writes SysSetting and SystemInfo, and the trigger lets only the SystemInfo update fail.
// The test then checks that the part written before the failure is undone, that the edits are
// still in the controls, and that a second try with the same edits succeeds.
TEST_F(SetCenterDlgTest, AFailedSaveKeepsTheCentreOpenWithTheEditsAndStoresNothing) {
    CSetCenterDlg* centre = Open(CSetCenterDlg::SystemSettings);
    CSysSettingDlg* settings = centre->SysSettingPage();
    // The values are read before any edit, because the test compares against them after the failed
    // save and works out the expected IsProdCode from the old one.
    const std::string countBefore = Setting(u"CountDecimalDot");
    const std::string codeBefore = Setting(u"IsProdCode");
    settings->CountDecimalBox()->setCurrentIndex(5);
    settings->ShopNameBox()->setText(QStringLiteral("新店名"));
    QTest::mouseClick(settings->ExitAppRadio(), Qt::LeftButton);
    QTest::mouseClick(settings->ProdCodeBox(), Qt::LeftButton);
    FailSystemInfoWrites();
    {
        // Each of the two saves has its own recorder in its own block, so the second can expect no
        // message at all without counting the first one's.
        CScriptedMsgBox boxes;
        QTest::mouseClick(centre->OkButton(), Qt::LeftButton);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ("公司信息", boxes.Calls()[0].caption.ToUtf8());
        EXPECT_EQ("保存行业信息失败!", boxes.Calls()[0].text.ToUtf8());
    }
    EXPECT_TRUE(centre->isVisible());
    EXPECT_NE(QDialog::Accepted, centre->result());
    EXPECT_EQ("新店名", settings->ShopNameBox()->text().toStdString());
    EXPECT_EQ(5, settings->CountDecimalBox()->currentIndex());
    // The SysSetting keys went back with the shop information, and the exit choice was
    // never written.
    EXPECT_EQ(countBefore, Setting(u"CountDecimalDot"));
    EXPECT_EQ(codeBefore, Setting(u"IsProdCode"));
    EXPECT_EQ("<none>", Ini(u"ExitValue"));
    EXPECT_EQ("", SystemInfo(u"CompanyName"));
    // The failed save has to end its transaction itself; otherwise the retry below would start
    // inside the old one.
    EXPECT_FALSE(m_context.m_db.isInTransaction());

    // Once the disk is back the same edits go in and 确定 closes.
    m_context.m_db.execDML(u"drop trigger fail_info");
    {
        CScriptedMsgBox boxes;
        QTest::mouseClick(centre->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(boxes.Calls().empty());
    }
    EXPECT_FALSE(centre->isVisible());
    EXPECT_EQ(QDialog::Accepted, centre->result());
    EXPECT_EQ("5", Setting(u"CountDecimalDot"));
    // The box was clicked once and so holds the opposite of the stored value: "1" becomes "0", and
    // anything else becomes "1".
    EXPECT_EQ(codeBefore == "1" ? "0" : "1", Setting(u"IsProdCode"));
    EXPECT_EQ("1", Ini(u"ExitValue"));
    EXPECT_EQ("新店名", SystemInfo(u"CompanyName"));
    // The values in m_context change with the save too, so the new settings apply without another
    // login.
    EXPECT_EQ(5, m_context.m_nCountDecimal);
    EXPECT_EQ(CString(u"新店名"), m_context.m_strShopName);
}

TEST_F(SetCenterDlgTest, TheEntryCodesGoToTheUsageStore) {
    // Adds up the uses of one code over all its rows. A sum over no rows is null in SQL, and
    // ifnull turns that into 0 for a code that was never counted.
    auto uses = [this](const char16_t* code) {
        return m_context.m_dbWeb.execScalar(
            u"select ifnull(sum(UseTimes), 0) from OperateInfo where FunNo=?", code);
    };
    CScriptedMsgBox boxes;
    // Four entries are shown in turn, 1 by opening the centre and 2, 3 and 0 by mouse. Three uses
    // are expected from that: one under 341 and two under 340.
    Open(CSetCenterDlg::SystemSettings);
    PressAndRelease(2, 2);
    PressAndRelease(3, 3);
    PressAndRelease(0, 0);
    EXPECT_EQ(1, uses(u"341"));
    EXPECT_EQ(2, uses(u"340"));
}

TEST_F(SetCenterDlgTest, Screenshot) {
    CScriptedMsgBox boxes;
    CSetCenterDlg* centre = Open(CSetCenterDlg::SystemSettings);
    // Lets pending layout and paint events finish before the picture is taken.
    QCoreApplication::processEvents();
    SaveScreenshot(centre, "settings_centre_system.png");
    PressAndRelease(0, 0);
    QCoreApplication::processEvents();
    SaveScreenshot(centre, "settings_centre_shop.png");
    PressAndRelease(5, 5);
    QCoreApplication::processEvents();
    SaveScreenshot(centre, "settings_centre_backup.png");
}
