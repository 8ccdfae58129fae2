// The user management page over a real account set: the rows it lists, disabling and
// enabling, hiding the disabled users, deleting, adding, renaming, its growing grid and
// the step to the permissions page.

#include "UserManageDlg.h"

#include "ChangeUserNameDlg.h"
#include "GrapChexBox.h"
#include "MessageIds.h"
#include "OperatorNameDlg.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "UserPagesTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kGrey = 0x828282;
// A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is pure blue here,
// while a QColor built from the same digits would be red. The grey has three equal bytes and reads
// the same either way.
constexpr COLORREF kBlue = 0xFF0000;

// Open() has to run before Row() and TextColour(), because both go through m_page. Tests that need
// extra or disabled users mostly store them before Open(); a user stored later shows up after
// LoadUsers().
class UserManageDlgTest : public UserPagesTest {
protected:
    CUserManageDlg* Open() {
        // The page is created before the host is shown: a Qt child added to a parent that is
        // already visible stays hidden until it is shown itself.
        m_page = new CUserManageDlg(m_context, m_host.get());
        // The height decides how many rows fit, and the grid growth test enlarges the page
        // starting from these 400 pixels.
        m_page->setGeometry(0, 0, 560, 400);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        return m_page;
    }

    // What row shows: name, then the captions of the button cells.
    std::vector<std::string> Row(int row) {
        CSpreadGrid* grid = m_page->Grid();
        std::vector<std::string> cells;
        // Grid columns count from 1 and the vector from 0, so Row(2)[0] is column 1, the name.
        // Column 2 renames, 3 disables or enables, 4 deletes; row 0 is the header.
        for (int col = 1; col <= 4; ++col) {
            cells.push_back(grid->GetDisplayText(col, row).toStdString());
        }
        return cells;
    }

    COLORREF TextColour(int col, int row) {
        COLORREF back = 0;
        COLORREF fore = 0;
        m_page->Grid()->GetColor(col, row, &back, &fore);
        return fore;
    }

    CUserManageDlg* m_page = nullptr;
};

} // namespace

TEST_F(UserManageDlgTest, ListsEveryUserWithTheButtonsOfHisKind) {
    AddOperator(u"仓管");
    Disable(u"仓管");
    CUserManageDlg* page = Open();
    CSpreadGrid* grid = page->Grid();

    EXPECT_EQ("管理", grid->GetDisplayText(2, 0).toStdString());
    int anchorCol = 0;
    int anchorRow = 0;
    int cols = 0;
    int rows = 0;
    // The query starts from column 3, inside the merged header, and has to report its anchor:
    // column 2 and three columns wide, so the one heading covers columns 2 to 4.
    ASSERT_TRUE(grid->GetCellSpan(3, 0, &anchorCol, &anchorRow, &cols, &rows));
    EXPECT_EQ(2, anchorCol);
    EXPECT_EQ(3, cols);
    EXPECT_TRUE(grid->IsColHidden(5));

    ASSERT_EQ(3, page->UserRowCount());
    // The administrator may only be renamed.
    EXPECT_EQ((std::vector<std::string>{"老板(管理员)", "修改", "", ""}), Row(1));
    // An empty caption alone could also belong to a button without text, so the cell type is
    // checked as well.
    EXPECT_EQ(CSpreadCellType::Kind::StaticText, grid->GetCellType(3, 1).GetKind());
    EXPECT_EQ(CSpreadCellType::Kind::StaticText, grid->GetCellType(4, 1).GetKind());
    EXPECT_EQ(kBlue, TextColour(1, 1));
    EXPECT_EQ((std::vector<std::string>{"营业员", "修改", "停用", "删除"}), Row(2));
    EXPECT_EQ(0x000000u, TextColour(1, 2));
    // A disabled user: greyed, with 启动 in place of 停用.
    EXPECT_EQ((std::vector<std::string>{"仓管", "修改", "启动", "删除"}), Row(3));
    EXPECT_EQ(kGrey, TextColour(1, 3));
    EXPECT_EQ(QColor(0x82, 0x82, 0x82), grid->GetCellType(2, 3).GetButtonTextColor());
    EXPECT_EQ(QColor(0x82, 0x82, 0x82), grid->GetCellType(4, 3).GetButtonTextColor());
    // Enabling is the one action a disabled user still has, so its button keeps the normal colour
    // between two grey ones.
    EXPECT_EQ(QColor(0x33, 0x50, 0x6F), grid->GetCellType(3, 3).GetButtonTextColor());
    // The hidden column still holds text, which GetText() reads although the column is not
    // displayed.
    EXPECT_EQ("3", grid->GetText(5, 3).toStdString());
}

TEST_F(UserManageDlgTest, DisablingGreysTheRowAndEnablingRestoresIt) {
    CUserManageDlg* page = Open();
    ClickCell(page->Grid(), 3, 2);
    // StoredUsers() reads what was saved, not what the grid shows; a trailing "-" marks a disabled
    // user.
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员-"}), StoredUsers());
    EXPECT_EQ((std::vector<std::string>{"营业员", "修改", "启动", "删除"}), Row(2));
    EXPECT_EQ(kGrey, TextColour(1, 2));
    {
        // A disabled user is neither renamed nor deleted.
        PlainBoxRecorder plain;
        // The refusals arrive in the plain recorder. This second one has to stay empty, which
        // shows that the delete click was turned away before its Yes/No question.
        CScriptedMsgBox boxes;
        ClickCell(page->Grid(), 2, 2);
        ClickCell(page->Grid(), 4, 2);
        ASSERT_EQ(2u, plain.boxes.size());
        for (const PlainBoxRecorder::Box& box : plain.boxes) {
            EXPECT_EQ("该用户已被停用，请先启用该用户!", box.text.ToUtf8());
            EXPECT_EQ("提示", box.caption.ToUtf8());
        }
        EXPECT_TRUE(boxes.Calls().empty());
    }
    // The same cell is a toggle: the first click disabled the clerk, this one enables him again.
    ClickCell(page->Grid(), 3, 2);
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员"}), StoredUsers());
    EXPECT_EQ((std::vector<std::string>{"营业员", "修改", "停用", "删除"}), Row(2));
    // Clicks on the administrator's blank cells change nothing.
    ClickCell(page->Grid(), 3, 1);
    ClickCell(page->Grid(), 4, 1);
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员"}), StoredUsers());
}

TEST_F(UserManageDlgTest, HidingDisabledUsersRenumbersTheRest) {
    AddOperator(u"甲");
    AddOperator(u"乙");
    Disable(u"营业员");
    CUserManageDlg* page = Open();
    ASSERT_EQ(4, page->UserRowCount());

    // Before the click the rows are 老板, 营业员, 甲, 乙. Without the disabled 营业员, 甲 moves from row 3 to
    // row 2 and 乙 from row 4 to row 3.
    QTest::mouseClick(page->HideDisabledBox(), Qt::LeftButton);
    EXPECT_TRUE(page->IsHideDisabled());
    EXPECT_EQ(1, page->HideDisabledBox()->GetCheck());
    ASSERT_EQ(3, page->UserRowCount());
    EXPECT_EQ("甲", Row(2)[0]);
    EXPECT_EQ("乙", Row(3)[0]);
    // Row 4 held 乙 before; it must be blank now and not keep the old text.
    EXPECT_EQ("", Row(4)[0]);
    // The actions of the renumbered row reach its own user.
    ClickCell(page->Grid(), 3, 3);
    // Row 3 used to be 甲, so a stale row mapping would have disabled the wrong user. Hiding
    // affects the list alone: all four users are still stored.
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员-", "甲", "乙-"}), StoredUsers());
    // 乙 is disabled while the filter is on, so his row goes at once and 老板 and 甲 remain.
    EXPECT_EQ(2, page->UserRowCount());

    QTest::mouseClick(page->HideDisabledBox(), Qt::LeftButton);
    EXPECT_EQ(0, page->HideDisabledBox()->GetCheck());
    EXPECT_EQ(4, page->UserRowCount());
}

TEST_F(UserManageDlgTest, DeletesAnUnusedOperatorOnlyAfterYes) {
    AddOperator(u"临时工");
    CUserManageDlg* page = Open();
    {
        // The scripted answer stands for No: the Yes/No box reports a refusal as CANCEL and a
        // consent as OK.
        CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
        ClickCell(page->Grid(), 4, 3);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ("您是否确定删除该用户?", boxes.Calls()[0].text.ToUtf8());
        EXPECT_EQ(MSGBOX_BUTTONS_YESNO, boxes.Calls()[0].buttonSet);
        EXPECT_EQ(3, page->UserRowCount());
    }
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
    ClickCell(page->Grid(), 4, 3);
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员"}), StoredUsers());
    EXPECT_EQ(2, page->UserRowCount());
}

TEST_F(UserManageDlgTest, ABillAuthorIsNeverDeleted) {
    AddSaleBillBy(u"营业员");
    CUserManageDlg* page = Open();
    CScriptedMsgBox boxes;
    ClickCell(page->Grid(), 4, 2);
    // The single box is the refusal itself, so no confirmation question came before it.
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("用户已使用不可删除，请采取停用功能禁用。", boxes.Calls()[0].text.ToUtf8());
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员"}), StoredUsers());
}

TEST_F(UserManageDlgTest, ARenamedBillAuthorStaysUsedAndKeepsHisMemos) {
    AddSaleBillBy(u"营业员");
    // Bills and memos refer to their user by name. A rename has to carry the new name into these
    // tables, or the use check would no longer find the author's bills.
    m_context.m_db.execDML(u"insert into PurBills (BillCode, UserName) values ('JH2024010001', ?)",
                           CString(u"营业员"));
    m_context.m_db.execDML(u"insert into ActiveNotes (ActiveNoteTime, ActiveContent, UserName) "
                           u"values ('2024-01-02 09:00', '盘点', ?)",
                           CString(u"营业员"));
    CUserManageDlg* page = Open();
    // Declared before the rename, so it also records the box that the rename raises. That is call
    // 0, and the refusal of the delete further down is call 1.
    CScriptedMsgBox boxes;
    // The first callable opens the modal dialog and the second works in it while it is open. The
    // result is asserted, so a dialog that never appeared fails the test.
    const bool opened =
        WithModal<CChangeUserNameDlg>([&]() { ClickCell(page->Grid(), 2, 2); },
                                      [](CChangeUserNameDlg& dialog) {
                                          TypeText(dialog.NewNameBox(), QStringLiteral("店员"));
                                          QTest::mouseClick(dialog.RenameButton(), Qt::LeftButton);
                                      });
    ASSERT_TRUE(opened);
    ASSERT_EQ((std::vector<std::string>{"老板", "店员"}), StoredUsers());
    EXPECT_EQ(1, m_context.m_db.execScalar(u"select count(*) from SaleBills where UserName=?",
                                           CString(u"店员")));
    EXPECT_EQ(1, m_context.m_db.execScalar(u"select count(*) from PurBills where UserName=?",
                                           CString(u"店员")));
    EXPECT_EQ(1, m_context.m_db.execScalar(u"select count(*) from ActiveNotes where UserName=?",
                                           CString(u"店员")));

    boxes.Answer(MSGBOX_RESULT_OK); // were a question asked, Yes
    ClickCell(page->Grid(), 4, 2);
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ("用户已使用不可删除，请采取停用功能禁用。", boxes.Calls()[1].text.ToUtf8());
    EXPECT_EQ((std::vector<std::string>{"老板", "店员"}), StoredUsers());
}

TEST_F(UserManageDlgTest, AnUnreadableUseCheckRefusesTheDelete) {
    AddOperator(u"临时工");
    CUserManageDlg* page = Open();
    // The bills cannot be read: whether he entered any is unknown.
    m_context.m_db.execDML(u"alter table SaleBills rename to SaleBillsAway");
    // Yes is prepared on purpose: if the page took the failed query for "not used" and asked its
    // question, the user would be deleted and the checks below would fail.
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
    ClickCell(page->Grid(), 4, 3);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("无法确认该用户是否已使用，暂不能删除，请稍后再试！", boxes.Calls()[0].text.ToUtf8());
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员", "临时工"}), StoredUsers());
}

TEST_F(UserManageDlgTest, AddsAnOperatorThroughTheNameDialog) {
    CUserManageDlg* page = Open();
    const bool opened =
        WithModal<COperatorNameDlg>([&]() { QTest::mouseClick(page->AddButton(), Qt::LeftButton); },
                                    [](COperatorNameDlg& dialog) {
                                        EXPECT_EQ(QStringLiteral("用户新增"), dialog.windowTitle());
                                        TypeText(dialog.NameBox(), QStringLiteral("收银员"));
                                        QTest::keyClick(dialog.NameBox(), Qt::Key_Return);
                                    });
    ASSERT_TRUE(opened);
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员", "收银员"}), StoredUsers());
    // The test does not call LoadUsers() here: the page has to refresh its own list after the
    // dialog is accepted.
    ASSERT_EQ(3, page->UserRowCount());
    EXPECT_EQ((std::vector<std::string>{"收银员", "修改", "停用", "删除"}), Row(3));
}

TEST_F(UserManageDlgTest, RenamesTheStoredNameOfTheAdministratorRow) {
    CUserManageDlg* page = Open();
    CScriptedMsgBox boxes;
    const bool opened = WithModal<CChangeUserNameDlg>(
        [&]() { ClickCell(page->Grid(), 2, 1); },
        [](CChangeUserNameDlg& dialog) {
            // The row's stored name is preset, not the text with its mark.
            EXPECT_EQ(QStringLiteral("老板"), dialog.UserList()->currentText());
            TypeText(dialog.NewNameBox(), QStringLiteral("店长"));
            QTest::mouseClick(dialog.RenameButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ((std::vector<std::string>{"店长", "营业员"}), StoredUsers());
    EXPECT_EQ("店长(管理员)", Row(1)[0]);
    // The administrator is the one logged in: his name follows.
    EXPECT_EQ("店长", m_context.m_strUserName.ToUtf8());
    // A sum over no rows is NULL in SQL; ifnull turns it into 0, so an uncounted rename shows up
    // as 0 against the expected 1.
    EXPECT_EQ(1, m_context.m_dbWeb.execScalar(
                     u"select ifnull(sum(UseTimes), 0) from OperateInfo where FunNo='301'"));
}

TEST_F(UserManageDlgTest, TheGridGrowsAndTheInertScrollPicturesHide) {
    CUserManageDlg* page = Open();
    const int fit = page->VisibleRows();
    ASSERT_GE(fit, CUserManageDlg::MinRows);
    // The two seeded users do not fill the page, yet the grid has as many rows as fit; the rest
    // are blank.
    EXPECT_EQ(fit, page->Grid()->GetMaxRows());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(page->BarPiece(i)->isVisible()) << "piece " << i;
    }
    // Adding as many operators as there are visible rows gives fit + 2 users with the two seeded
    // ones, so the list is two rows too long for the page.
    for (int i = 0; i < fit; ++i) {
        AddOperator(CString(u"员工") + CString(std::to_string(i + 1).c_str()));
    }
    // The operators were stored behind the page's back, so it has to be told to reload.
    page->LoadUsers();
    EXPECT_EQ(fit + 2, page->Grid()->GetMaxRows());
    EXPECT_EQ(fit + 2, page->UserRowCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(page->BarPiece(i)->isVisible()) << "piece " << i;
    }
    // A taller page fits them all again.
    page->resize(560, 400 + 3 * 23);
    EXPECT_GE(page->VisibleRows(), fit + 2);
    EXPECT_TRUE(page->BarPiece(1)->isVisible());
}

TEST_F(UserManageDlgTest, RightsButtonPostsTheStepToThePermissionsPage) {
    CUserManageDlg* page = Open();
    // The click on the name selects the clerk's row, and the button then acts on that selection.
    ClickCell(page->Grid(), 1, 2);
    QTest::mouseClick(page->RightsButton(), Qt::LeftButton);
    // The step is posted, not sent, so it reaches the host when the event loop runs; without this
    // call the message list would still be empty.
    QCoreApplication::processEvents();
    ASSERT_EQ(1u, m_host->messages.size());
    EXPECT_EQ(WM_SHOW_USER_RIGHTS, m_host->messages[0].number);
    // The literal pins the value of the constant, so renumbering the message fails here.
    EXPECT_EQ(10111u, m_host->messages[0].number);
    EXPECT_EQ(2u, m_host->messages[0].wParam);
}

TEST_F(UserManageDlgTest, Screenshot) {
    // The picture shows three kinds of row together: the administrator, the selected clerk and a
    // disabled user.
    AddOperator(u"仓管");
    Disable(u"仓管");
    CUserManageDlg* page = Open();
    ClickCell(page->Grid(), 1, 2);
    SaveScreenshot(page, "user_manage_page.png");
}
