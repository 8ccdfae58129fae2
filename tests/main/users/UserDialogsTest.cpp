// The operator name dialog, the rename dialog and the password page over a real account
// set: each refusal with its balloon, what is stored, and one password rule for both
// dialogs and the login.

#include "ChangePasswordDlg.h"
#include "ChangeUserNameDlg.h"
#include "OperatorNameDlg.h"
#include "PPToolTip.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "UserPagesTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Works the name dialog, the rename dialog and the password page by typing into their boxes, then
// compares the balloon shown with what the user table holds. The Open helpers return the owner of
// a window that is shown but not run modally, so the test keeps control and can look at it between
// steps. Passwords are set and tried through CSysBLL, so the tests need not know how they are
// stored.
class UserDialogsTest : public UserPagesTest {
protected:
    void SetPassword(const CString& user, const CString& password) {
        CSysBLL sysBll;
        ASSERT_TRUE(sysBll.ChangePassword(m_context.m_db, user, password));
    }

    // An account without a password is tested with an empty string, which has to validate for it.
    bool PasswordWorks(const CString& user, const CString& password) {
        CSysBLL sysBll;
        return sysBll.ValidateLogin2(m_context.m_db, user, password);
    }

    // No modal loop runs here, so OnInitDialog is called by hand. The caption is set before it,
    // and the title is expected to show it.
    std::unique_ptr<COperatorNameDlg> OpenNameDialog() {
        auto dialog = std::make_unique<COperatorNameDlg>(m_context);
        dialog->m_strCaption = u"用户新增";
        dialog->OnInitDialog();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // The user name has to be in place before OnInitDialog, because the list's starting choice is
    // checked against it as soon as the dialog is open.
    std::unique_ptr<CChangeUserNameDlg> OpenRenameDialog(const CString& user) {
        auto dialog = std::make_unique<CChangeUserNameDlg>(m_context);
        dialog->m_strUserName = user;
        dialog->OnInitDialog();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // The page sits inside the host window, so the host is the one shown and waited for. The
    // caller owns the page and lets it go at the end of the test, before the fixture drops the
    // host.
    std::unique_ptr<CChangePasswordDlg> OpenPasswordPage() {
        auto page = std::make_unique<CChangePasswordDlg>(m_context, m_host.get());
        page->setGeometry(0, 0, 400, 260);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        return page;
    }

    // Clears first, so nothing from an earlier entry mixes with the typed text. An empty text just
    // leaves the box empty, as the cases without a password need.
    static void Fill(CSkinEdit* box, const QString& text) {
        box->clear();
        TypeText(box, text);
    }
};

} // namespace

// The name is cleaned before it is judged: ordinary and ideographic spaces are trimmed, so a name
// of nothing else counts as empty, and an apostrophe is stored as an asterisk. Fifteen characters
// is the longest name that fits, and it is stored whole.
TEST_F(UserDialogsTest, NameDialogCleansChecksAndStoresTheName) {
    AddOperator(u"离职");
    // Disabling keeps the user's record, so the name stays taken although he can no longer be
    // chosen.
    Disable(u"离职");
    struct Case {
        const char* name;
        QString typed;
        const char* balloon; // empty: stored
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"spaces only", QStringLiteral("   "), "请输入用户名称", ""},
        {"ideographic spaces only", QStringLiteral("\u3000\u3000"), "请输入用户名称", ""},
        {"apostrophe", QStringLiteral("a'b"), "", "a*b"},
        {"taken", QStringLiteral("营业员"), "用户已经存在,请确认！", ""},
        {"taken by a disabled user", QStringLiteral("离职"), "用户已经存在,请确认！", ""},
        {"fifteen characters", QStringLiteral("一二三四五六七八九十甲乙丙丁戊"), "",
         "一二三四五六七八九十甲乙丙丁戊"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each case, because names stored by earlier cases stay in the account set.
        const std::vector<std::string> before = StoredUsers();
        auto dialog = OpenNameDialog();
        EXPECT_EQ(QStringLiteral("用户新增"), dialog->windowTitle());
        TypeText(dialog->NameBox(), c.typed);
        QTest::keyClick(dialog->NameBox(), Qt::Key_Return);
        // An empty balloon marks a case that must succeed. The dialog then closes as accepted, and
        // the new user is expected at the end of the list.
        if (std::string(c.balloon).empty()) {
            EXPECT_EQ(QDialog::Accepted, dialog->result());
            EXPECT_EQ(c.stored, dialog->m_strName.ToUtf8());
            std::vector<std::string> expected = before;
            expected.push_back(c.stored);
            EXPECT_EQ(expected, StoredUsers());
            // No password, no administrator.
            EXPECT_TRUE(PasswordWorks(CString(c.stored), u""));
            EXPECT_EQ(0, m_context.m_db.execScalar(u"select IsAdmin from \"User\" where UserName=?",
                                                   CString(c.stored)));
        } else {
            EXPECT_EQ(c.balloon, dialog->Balloon()->ShownText().ToUtf8());
            // A refusal leaves the dialog open and the table as it was, so the name can be
            // corrected.
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(before, StoredUsers());
        }
    }
}

TEST_F(UserDialogsTest, NameBoxTakesNoSixteenthCharacterAndEscStoresNothing) {
    auto dialog = OpenNameDialog();
    // Sixteen letters, a to p; the last one must not get into the box.
    QTest::keyClicks(dialog->NameBox(), QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(QStringLiteral("abcdefghijklmno"), dialog->NameBox()->text());
    QTest::keyClick(dialog->NameBox(), Qt::Key_Escape);
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    // The two users the fixture starts with, and nobody else.
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员"}), StoredUsers());
}

TEST_F(UserDialogsTest, NameDialogShowsTheStoresReasonWhenTheInsertFails) {
    // The trigger lets the name pass every check of the dialog and fail only at the insert, with a
    // text that can be found again in the message.
    m_context.m_db.execDML(u"create trigger no_users before insert on \"User\" "
                           u"begin select raise(fail, 'disk I/O error'); end");
    auto dialog = OpenNameDialog();
    CScriptedMsgBox boxes;
    TypeText(dialog->NameBox(), QStringLiteral("收银员"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_EQ(1u, boxes.Calls().size());
    // Searched for, not compared, because the message may put words of its own around the store's
    // reason.
    EXPECT_NE(std::string::npos, boxes.Calls()[0].text.ToUtf8().find("disk I/O error"));
    EXPECT_TRUE(dialog->isVisible());
    // The typed name survives the failure, so the user can try again without entering it twice.
    EXPECT_EQ(QStringLiteral("收银员"), dialog->NameBox()->text());
}

// The refusals over the name come with the right password and those over the password with a free
// name, so each case has a single reason. No case may change the user list.
TEST_F(UserDialogsTest, RenameRefusesWithTheBalloonOfEachCase) {
    // The account needs a password here: without one, the case that leaves the password out would
    // have nothing to be refused for.
    SetPassword(u"营业员", u"abc123");
    AddOperator(u"离职");
    Disable(u"离职");
    // Makes "a'b" collide: cleaned, it becomes "a*b", so the comparison has to use the cleaned
    // name and not the typed one.
    AddOperator(u"a*b");
    struct Case {
        const char* name;
        QString newName;
        QString password;
        const char* balloon;
        bool atPassword;
    };
    const QString right = QStringLiteral("abc123");
    const std::vector<Case> cases = {
        {"empty", QString(), right, "新名称不能为空", false},
        {"blanks only", QStringLiteral(" \u3000 "), right, "新名称不能为空", false},
        {"same name", QStringLiteral("营业员"), right, "请输入新用户的名称！不能和旧用户名称相同！",
         false},
        {"held by a disabled user", QStringLiteral("离职"), right,
         "该用户名已存在！请重新输入新用户。", false},
        {"taken once cleaned", QStringLiteral("a'b"), right, "该用户名已存在！请重新输入新用户。",
         false},
        {"wrong password", QStringLiteral("店员"), QStringLiteral("abc124"), "密码不正确！", true},
        {"no password given", QStringLiteral("店员"), QString(), "密码不正确！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = OpenRenameDialog(u"营业员");
        EXPECT_EQ(QStringLiteral("营业员"), dialog->UserList()->currentText());
        TypeText(dialog->NewNameBox(), c.newName);
        Fill(dialog->PasswordBox(), c.password);
        QTest::keyClick(dialog->NewNameBox(), Qt::Key_Return);
        EXPECT_EQ(c.balloon, dialog->Balloon()->ShownText().ToUtf8());
        // The focus shows which box the dialog blames: the password box for a wrong or missing
        // password, and not that box for a refused name.
        EXPECT_EQ(c.atPassword, dialog->PasswordBox()->hasFocus());
        EXPECT_TRUE(dialog->isVisible());
        // A disabled user is listed with a trailing "-", so this also shows that he stays
        // disabled.
        EXPECT_EQ((std::vector<std::string>{"老板", "营业员", "离职-", "a*b"}), StoredUsers());
    }
}

// The length is limited twice. The box cuts 16 typed letters to 15, and the dialog checks again
// when the button is pressed; raising the box's limit to 30 lets the 16 letters through to that
// second check.
TEST_F(UserDialogsTest, RenameRefusesANameTooLongForTheBox) {
    auto dialog = OpenRenameDialog(u"营业员");
    QTest::keyClicks(dialog->NewNameBox(), QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(15, dialog->NewNameBox()->text().size());
    // A text put in past the box's limit is still refused.
    dialog->NewNameBox()->setMaxLength(30);
    dialog->NewNameBox()->setText(QStringLiteral("abcdefghijklmnop"));
    QTest::mouseClick(dialog->RenameButton(), Qt::LeftButton);
    EXPECT_EQ("新名称长度太长", dialog->Balloon()->ShownText().ToUtf8());
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员"}), StoredUsers());
}

TEST_F(UserDialogsTest, RenamesAUserWithoutPasswordAndStaysOpen) {
    LogInAs(2); // the clerk renames the owner: the logged-in name must not change
    CScriptedMsgBox boxes;
    auto dialog = OpenRenameDialog(u"老板");
    EXPECT_EQ(QStringLiteral("老板"), dialog->UserList()->currentText());
    // The blanks around the name are trimmed, so "店长" is what gets stored.
    TypeText(dialog->NewNameBox(), QStringLiteral(" 店长 "));
    QTest::mouseClick(dialog->RenameButton(), Qt::LeftButton);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("恭喜您！用户修改成功！", boxes.Calls()[0].text.ToUtf8());
    EXPECT_EQ((std::vector<std::string>{"店长", "营业员"}), StoredUsers());
    // After a success the dialog holds both names. The second rename below moves them on: the old
    // name is then "店长".
    EXPECT_EQ("店长", dialog->m_strUserName.ToUtf8());
    EXPECT_EQ("老板", dialog->m_strOldName.ToUtf8());
    // The logged-in name follows the user ID and not the act of renaming. User 2 is logged in and
    // another user was renamed, so it stays.
    EXPECT_EQ("营业员", m_context.m_strUserName.ToUtf8());
    EXPECT_TRUE(dialog->isVisible());

    // The list shows the new name, so the same user is renamed again.
    EXPECT_EQ(QStringLiteral("店长"), dialog->UserList()->currentText());
    // The dialog stays open with the previous new name still in the box; without the clear, the
    // typing would be added to it.
    dialog->NewNameBox()->clear();
    TypeText(dialog->NewNameBox(), QStringLiteral("老板"));
    QTest::mouseClick(dialog->RenameButton(), Qt::LeftButton);
    EXPECT_EQ((std::vector<std::string>{"老板", "营业员"}), StoredUsers());
    EXPECT_EQ("店长", dialog->m_strOldName.ToUtf8());
}

// The longer name is added first, so a search by prefix alone would stop at "小王二" when "小王" is
// wanted. With "小" there is no exact match, and the first name that begins with it is taken.
TEST_F(UserDialogsTest, RenamePresetPicksTheExactNameBeforeALongerOne) {
    AddOperator(u"小王二");
    AddOperator(u"小王");
    auto dialog = OpenRenameDialog(u"小王");
    EXPECT_EQ(QStringLiteral("小王"), dialog->UserList()->currentText());
    auto other = OpenRenameDialog(u"小");
    EXPECT_EQ(QStringLiteral("小王二"), other->UserList()->currentText());
    // Disabled users are not offered.
    Disable(u"小王二");
    auto third = OpenRenameDialog(u"小王二");
    // -1 is Qt's answer for a text that is not in the list.
    EXPECT_EQ(-1, third->UserList()->findText(QStringLiteral("小王二")));
}

// Each case breaks one rule and is refused with a balloon, never a message box, and the focus goes
// to the box at fault. The old password must go on working.
TEST_F(UserDialogsTest, PasswordPageRefusesWithTheBalloonOfEachCase) {
    SetPassword(u"营业员", u"abc123");
    LogInAs(2);
    struct Case {
        const char* name;
        QString oldPassword;
        QString newPassword;
        QString confirmation;
        const char* balloon;
        // Index into the boxes3 array below, which has to keep the same order.
        int box; // 0 old, 1 new, 2 confirmation
    };
    const QString right = QStringLiteral("abc123");
    const std::vector<Case> cases = {
        {"blanks only", right, QStringLiteral("   "), QStringLiteral("   "), "新密码不能为空！", 1},
        {"mismatch", right, QStringLiteral("x1"), QStringLiteral("x2"),
         "新密码和确认新密码不一样,请重新输入！", 2},
        {"no confirmation", right, QStringLiteral("x1"), QString(),
         "新密码和确认新密码不一样,请重新输入！", 2},
        {"wrong old password", QStringLiteral("abc12"), QStringLiteral("x1"), QStringLiteral("x1"),
         "请输入正确的旧密码！", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = OpenPasswordPage();
        EXPECT_EQ(QStringLiteral("营业员"), page->UserBox()->text());
        EXPECT_TRUE(page->UserBox()->isReadOnly());
        Fill(page->OldPasswordBox(), c.oldPassword);
        Fill(page->NewPasswordBox(), c.newPassword);
        Fill(page->ConfirmBox(), c.confirmation);
        CScriptedMsgBox boxes;
        // The save is called directly, as Enter in a box does not start it.
        page->ChangePassword();
        EXPECT_EQ(c.balloon, page->Balloon()->ShownText().ToUtf8());
        CSkinEdit* const boxes3[] = {page->OldPasswordBox(), page->NewPasswordBox(),
                                     page->ConfirmBox()};
        EXPECT_TRUE(boxes3[c.box]->hasFocus());
        EXPECT_TRUE(boxes.Calls().empty());
        // What was typed stays.
        EXPECT_EQ(c.newPassword, page->NewPasswordBox()->text());
        EXPECT_TRUE(PasswordWorks(u"营业员", u"abc123"));
    }
    // A disabled user cannot prove his old password.
    Disable(u"营业员");
    // The old password typed here is the right one, so the refusal comes from the disabled account
    // alone.
    auto page = OpenPasswordPage();
    Fill(page->OldPasswordBox(), right);
    Fill(page->NewPasswordBox(), QStringLiteral("x1"));
    Fill(page->ConfirmBox(), QStringLiteral("x1"));
    page->ChangePassword();
    EXPECT_EQ("请输入正确的旧密码！", page->Balloon()->ShownText().ToUtf8());
}

TEST_F(UserDialogsTest, PasswordPageStoresTheTrimmedPassword) {
    SetPassword(u"营业员", u"abc123");
    LogInAs(2);
    auto page = OpenPasswordPage();
    Fill(page->OldPasswordBox(), QStringLiteral("abc123"));
    // The confirmation is typed without blanks. The two match only if both are trimmed before they
    // are compared; otherwise the mismatch balloon would appear.
    Fill(page->NewPasswordBox(), QStringLiteral(" n3w "));
    Fill(page->ConfirmBox(), QStringLiteral("n3w"));
    CScriptedMsgBox boxes;
    QTest::keyClick(page->ConfirmBox(), Qt::Key_Return); // Enter saves only from 确 定
    EXPECT_TRUE(boxes.Calls().empty());
    page->ChangePassword();
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("恭喜您！密码修改成功！", boxes.Calls()[0].text.ToUtf8());
    EXPECT_EQ("n3w", page->m_strNewPassword.ToUtf8());
    EXPECT_TRUE(PasswordWorks(u"营业员", u"n3w"));
    EXPECT_FALSE(PasswordWorks(u"营业员", u"abc123"));
    // Nobody else's password moved.
    EXPECT_TRUE(PasswordWorks(u"老板", u""));
}

// The rename dialog, the password page and the login must clean a typed password in the same way,
// "a'b" to "a*b". If one of them compared the raw text, a password set in one place would be
// refused in another.
TEST_F(UserDialogsTest, APasswordWithAnApostropheIsOneRuleForBothDialogsAndTheLogin) {
    // Stored as the store keeps "a'b": cleaned to "a*b".
    SetPassword(u"营业员", u"a*b");
    // User 2 is the clerk whose account is renamed next, so this time the logged-in name has to
    // change with it.
    LogInAs(2);
    CScriptedMsgBox boxes;
    {
        auto dialog = OpenRenameDialog(u"营业员");
        TypeText(dialog->NewNameBox(), QStringLiteral("店员"));
        Fill(dialog->PasswordBox(), QStringLiteral("a'b"));
        QTest::mouseClick(dialog->RenameButton(), Qt::LeftButton);
        // The balloon text is empty when nothing was refused.
        EXPECT_EQ("", dialog->Balloon()->ShownText().ToUtf8());
        EXPECT_EQ((std::vector<std::string>{"老板", "店员"}), StoredUsers());
    }
    // The clerk renamed himself: the logged-in name follows his ID.
    EXPECT_EQ("店员", m_context.m_strUserName.ToUtf8());
    {
        auto page = OpenPasswordPage();
        Fill(page->OldPasswordBox(), QStringLiteral("a'b"));
        Fill(page->NewPasswordBox(), QStringLiteral("x9"));
        Fill(page->ConfirmBox(), QStringLiteral("x9"));
        page->ChangePassword();
        EXPECT_EQ("", page->Balloon()->ShownText().ToUtf8());
    }
    // One message for the rename and one for the password; the second is read below.
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ("恭喜您！密码修改成功！", boxes.Calls()[1].text.ToUtf8());
    CSysBLL sysBll;
    // Starts at 0, so the 2 expected afterwards can only have been filled in by the login.
    int id = 0;
    bool admin = true;
    EXPECT_TRUE(sysBll.ValidateLogin(m_context.m_db, u"店员", u"x9", id, admin, 0));
    EXPECT_EQ(2, id);

    // And the apostrophe the other way round: set as "a*b", typed as "a'b" at the login.
    SetPassword(u"店员", u"a*b");
    EXPECT_TRUE(sysBll.ValidateLogin(m_context.m_db, u"店员", u"a'b", id, admin, 0));
}

// Types a little into each of the three windows and saves a picture of it. Nothing is submitted,
// so no user or password changes.
TEST_F(UserDialogsTest, Screenshots) {
    CScriptedMsgBox boxes;
    auto name = OpenNameDialog();
    TypeText(name->NameBox(), QStringLiteral("收银员"));
    SaveScreenshot(name.get(), "operator_name_dialog.png");
    auto rename = OpenRenameDialog(u"营业员");
    TypeText(rename->NewNameBox(), QStringLiteral("店员"));
    SaveScreenshot(rename.get(), "rename_user_dialog.png");
    auto page = OpenPasswordPage();
    Fill(page->OldPasswordBox(), QStringLiteral("abc"));
    SaveScreenshot(page.get(), "change_password_page.png");
}
