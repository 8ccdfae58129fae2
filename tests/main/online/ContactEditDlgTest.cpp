// The contact editor and the group-name dialog, opened from the address book and driven
// with the mouse and keys; what they store is read back from the account set.

#include "ContactTestSupport.h"

#include <QWheelEvent>

namespace {

// Drives the contact editor and the group-name dialog from an open address book and checks
// balloons, fields, the book behind and the database rows. Adding keeps one dialog open for entry
// after entry, while a successful change or rename closes it, and the tests check both courses.
// WithModal supplies the running dialog to a lambda, so checks on its widgets belong inside that
// lambda and checks on stored rows mostly follow it. Rows and triggers written straight through
// Db() set up clashes and write failures that the dialogs must then report.
class ContactEditDlgTest : public ContactTest {};

TEST_F(ContactEditDlgTest, AddingIsALoopAndRefusesDuplicates) {
    ASSERT_TRUE(LogIn());
    // Written directly as a supplier (type 2). A later step types this name under 客户, which shows
    // that the duplicate check covers customers and suppliers together.
    Db().execDML(u"insert into Companies (CompanyName, CompanyCode, CompanyType, ContactGroup) "
                 u"values ('老供应商', 'G1', 2, '供应商')");
    auto book = OpenBook();
    // The selected group is what the editor opens with, so this click must come before the add
    // button.
    ClickGroup(book->Tree(), u"亲人");
    struct Step {
        const char* group; // typed over the group field; null keeps it
        const char* name;
        const char* mobile;
        const char* balloon; // empty: saved
    };
    // The steps share one open editor and build on each other: the third is refused because the
    // first has already stored 妈妈, so their order matters.
    const Step steps[] = {
        {nullptr, "妈妈", "13900000001", ""},
        {nullptr, "爸爸", "13900000002", ""},
        {nullptr, "妈妈", "13900000003", "您增加的联系人已经存在，请重新输入姓名！"},
        {nullptr, "   ", "13900000003", "姓名不可以为空！"},
        {nullptr, "姐姐", "", "手机号码不可以为空！"},
        {"", "姐姐", "1", "组名不能为空！"},
        {"客户", "老供应商", "13900000004",
         "您增加的联系人已经在客户或者供应商中存在，请重新输入姓名！"},
        {"客户", "新客户", "13900000005", ""},
    };
    std::vector<CString> balloons;
    // Starts at a value the final check rejects, so 0 can only come from the editor.
    int changed = -1;
    const bool driven = WithModal<CContactEditDlg>(
        [&] { QTest::mouseClick(book->AddContactButton(), Qt::LeftButton); },
        [&](CContactEditDlg* editor) {
            EXPECT_EQ(QStringLiteral("通讯录－新增联系人"), editor->windowTitle());
            EXPECT_EQ(QStringLiteral("亲人"), editor->GroupBox()->text());
            for (const Step& step : steps) {
                // Null and "" differ here: null leaves the group as it stands, while "" clears it
                // and types nothing, which leads to the empty-group refusal.
                if (step.group != nullptr) {
                    editor->GroupBox()->clear();
                    TypeText(editor->GroupBox(), QString::fromUtf8(step.group));
                }
                editor->NameBox()->clear();
                TypeText(editor->NameBox(), QString::fromUtf8(step.name));
                editor->MobileBox()->clear();
                TypeText(editor->MobileBox(), QString::fromUtf8(step.mobile));
                // Without this, a balloon left from the step before could be taken for the answer
                // to this save.
                editor->Balloon()->HideHint();
                QTest::mouseClick(editor->SaveButton(), Qt::LeftButton);
                balloons.push_back(editor->Balloon()->ShownText());
                if (*step.balloon == '\0') {
                    // Saved: name and number are emptied for the next, the group stays.
                    EXPECT_TRUE(editor->NameBox()->text().isEmpty()) << step.name;
                    EXPECT_TRUE(editor->MobileBox()->text().isEmpty()) << step.name;
                    EXPECT_FALSE(editor->GroupBox()->text().isEmpty()) << step.name;
                }
            }
            // The address book behind has reloaded after each contact.
            EXPECT_NE(0, RowOf(book->Grid(), u"爸爸"));
            // Stays 0 although three contacts were saved; the change test below expects 1 after
            // its save.
            changed = editor->m_nChanged;
            QTest::mouseClick(editor->CancelButton(), Qt::LeftButton);
        });
    ASSERT_TRUE(driven);
    // Checked as fatal because the loop below uses one index for both lists.
    ASSERT_EQ(std::size(steps), balloons.size());
    for (std::size_t i = 0; i < balloons.size(); ++i) {
        EXPECT_EQ(CString::FromUtf8(steps[i].balloon), balloons[i]) << i;
    }
    EXPECT_EQ(0, changed);
    // 妈妈 and 爸爸 make two; the second 妈妈, with 13900000003, must not have added a third row.
    EXPECT_EQ(2, Count(u"select count(*) from Companies where ContactGroup='亲人' and "
                       u"CompanyType=3"));
    // A contact typed into 客户 becomes a customer (type 1), with its number in both Tel and Mobile.
    EXPECT_EQ(1, Count(u"select count(*) from Companies where CompanyName='新客户' and "
                       u"CompanyType=1 and Tel='13900000005' and Mobile='13900000005'"));
    EXPECT_EQ(1, Count(u"select count(*) from Companies where CompanyName='老供应商'"));
}

TEST_F(ContactEditDlgTest, ChangingSavesOnceAndAFailureKeepsTheDialog) {
    ASSERT_TRUE(LogIn());
    const int aunt = AddContact(u"亲人", u"阿姨", u"13900000001");
    AddContact(u"亲人", u"舅舅", u"13900000002");
    Db().execDML(u"insert into Companies (CompanyName, CompanyCode, CompanyType, ContactGroup, "
                 u"Mobile) values ('老客户', 'K1', 1, '客户', '13700000000')");
    auto book = OpenBook();
    ClickGroup(book->Tree(), u"亲人");

    // Looks the row up by name on each call, since a save reloads the book and a row number kept
    // from before could point to another contact. The click on the change column opens the editor,
    // and drive runs while it is modal. The fatal check leaves just this lambda, not the test.
    auto change = [&](const CString& name, const std::function<void(CContactEditDlg*)>& drive) {
        const int row = RowOf(book->Grid(), name);
        ASSERT_NE(0, row) << name.ToUtf8();
        EXPECT_TRUE(WithModal<CContactEditDlg>(
            [&] { ClickCell(book->Grid(), CAddressBookDlg::ColChange, row); }, drive));
    };
    // A name the group holds already is refused.
    change(u"阿姨", [&](CContactEditDlg* editor) {
        EXPECT_EQ(QStringLiteral("通讯录－修改联系人"), editor->windowTitle());
        EXPECT_EQ(QStringLiteral("13900000001"), editor->MobileBox()->text());
        EXPECT_TRUE(editor->GroupBox()->isEnabled());
        editor->NameBox()->clear();
        TypeText(editor->NameBox(), QStringLiteral("舅舅"));
        QTest::mouseClick(editor->SaveButton(), Qt::LeftButton);
        EXPECT_EQ(CString(u"您修改的联系人已经存在，请重新输入姓名！"),
                  editor->Balloon()->ShownText());
        // WithModal closes the refused editor afterwards, so the next change starts with a new
        // one.
        EXPECT_TRUE(editor->isVisible());
    });
    // A database failure says so, stores nothing and keeps what was typed.
    Db().execDML(u"create trigger no_change before update on Companies "
                 u"begin select raise(abort, 'disk full'); end");
    // The trigger aborts the update itself, so the input passes the editor's own checks and fails
    // at the write.
    change(u"阿姨", [&](CContactEditDlg* editor) {
        editor->NameBox()->clear();
        TypeText(editor->NameBox(), QStringLiteral("大姨"));
        QTest::mouseClick(editor->SaveButton(), Qt::LeftButton);
        EXPECT_EQ(CString(u"修改失败！"), editor->Balloon()->ShownText());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(QStringLiteral("大姨"), editor->NameBox()->text());
    });
    // Must go before the good change below, which would otherwise be aborted as well.
    Db().execDML(u"drop trigger no_change");
    EXPECT_EQ(1, Count(u"select count(*) from Companies where CompanyName='阿姨'"));
    // A failed save has to end its transaction, or later writes on this shared connection would
    // fall into it.
    EXPECT_FALSE(Db().isInTransaction());

    // A good change closes the dialog and the book shows it.
    change(u"阿姨", [&](CContactEditDlg* editor) {
        editor->NameBox()->clear();
        TypeText(editor->NameBox(), QStringLiteral("大姨"));
        QTest::keyClick(editor->NameBox(), Qt::Key_Return);
        // Read straight after the key, so the save and the close must both happen while Return is
        // handled. The dialog object is still there because its modal call has not returned yet.
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(1, editor->m_nChanged);
    });
    // Looked up by the ID taken before the change, which shows that the same row was renamed and
    // not replaced by a new one.
    EXPECT_EQ(CString(u"大姨"), CString(Db().execScalarStr(
                                    u"select CompanyName from Companies where CompanyID=?", aunt)));
    EXPECT_NE(0, RowOf(book->Grid(), u"大姨"));

    // A customer keeps its group: the group field is disabled.
    ClickGroup(book->Tree(), u"客户");
    change(u"老客户", [&](CContactEditDlg* editor) {
        EXPECT_FALSE(editor->GroupBox()->isEnabled());
        EXPECT_FALSE(editor->DropButton()->isEnabled());
        EXPECT_EQ(0, editor->ListMode());
    });
}

TEST_F(ContactEditDlgTest, TheGroupListDropsBelowTheField) {
    ASSERT_TRUE(LogIn());
    auto book = OpenBook();
    EXPECT_TRUE(WithModal<CContactEditDlg>(
        [&] { QTest::mouseClick(book->AddContactButton(), Qt::LeftButton); },
        [&](CContactEditDlg* editor) {
            QTest::mouseClick(editor->DropButton(), Qt::LeftButton);
            CNameListPopupDlg* popup = editor->GroupList();
            // A fatal check here leaves the lambda only; WithModal then closes the editor and the
            // test goes on.
            ASSERT_NE(nullptr, popup);
            ASSERT_TRUE(popup->isVisible());
            // 客户, 供应商 and the three user groups, by type then name.
            ASSERT_EQ(5, popup->RowCount());
            EXPECT_EQ(QStringLiteral("客户"), popup->List()->item(0, 1)->text());
            // Taken in screen coordinates because the popup is a window of its own and reports its
            // position on the screen.
            const QRect field(editor->GroupBox()->mapToGlobal(QPoint(0, 0)),
                              editor->GroupBox()->size());
            EXPECT_EQ(field.left(), popup->x());
            // QRect::bottom() is the last row inside the rectangle, so the list starts one pixel
            // below it: a field at y 100 and 22 high has bottom 121, and the list starts at 122.
            EXPECT_EQ(field.bottom() + 1, popup->y());
            EXPECT_EQ(field.width() + 18, popup->width());
            const bool overflows = 5 * CNameListPopupDlg::RowHeight > popup->height();
            // When five rows do not fit the height, the name column gives up 25 pixels instead of
            // 8: for a popup 200 wide that is 175 against 192.
            EXPECT_EQ(popup->width() - (overflows ? 25 : 8), popup->NameColumnWidth());
            // Up from the first row wraps to the last, Down back to the first; Enter picks.
            editor->GroupBox()->setFocus();
            // The keys go to the group field, yet the list's row moves: 0, up to 4, down to 0,
            // down to 1, which is 供应商.
            QTest::keyClick(editor->GroupBox(), Qt::Key_Up);
            EXPECT_EQ(4, popup->CurrentRow());
            QTest::keyClick(editor->GroupBox(), Qt::Key_Down);
            QTest::keyClick(editor->GroupBox(), Qt::Key_Down);
            EXPECT_EQ(1, popup->CurrentRow());
            QTest::keyClick(editor->GroupBox(), Qt::Key_Return);
            EXPECT_FALSE(popup->isVisible());
            EXPECT_EQ(QStringLiteral("供应商"), editor->GroupBox()->text());
            EXPECT_EQ(editor->NameBox(), editor->focusWidget());

            // The wheel over the group field while the list is open goes into the list.
            QTest::mouseClick(editor->DropButton(), Qt::LeftButton);
            ASSERT_TRUE(popup->isVisible());
            editor->GroupBox()->setFocus();
            QWidget* group = editor->GroupBox();
            const QPointF at = group->rect().center();
            // One wheel notch downwards, sent straight to the field whatever widget has the focus.
            QWheelEvent wheel(at, group->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(group, &wheel);
            // Focus in another window arrives only after that window is activated, so it is waited
            // for and not read at once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return popup->List()->hasFocus(); }, 5000));
            // Without the list the wheel leaves the focus where it is. The list had taken the
            // active window, so the editor takes it back first.
            popup->hide();
            editor->activateWindow();
            QApplication::setActiveWindow(editor);
            editor->NameBox()->setFocus();
            // The name field must really hold the focus before the second wheel event, or the
            // checks after it would prove nothing.
            EXPECT_TRUE(QTest::qWaitFor([&] { return editor->NameBox()->hasFocus(); }, 5000));
            QWheelEvent again(at, group->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(group, &again);
            EXPECT_TRUE(editor->NameBox()->hasFocus());
            EXPECT_FALSE(popup->List()->hasFocus());
            QTest::mouseClick(editor->CloseButton(), Qt::LeftButton);
        }));
}

TEST_F(ContactEditDlgTest, GroupsAreAddedOneAfterAnotherAndRenamed) {
    ASSERT_TRUE(LogIn());
    auto book = OpenBook();
    struct Step {
        const char* name;
        const char* balloon;
    };
    // The first three names are refused and the last three are stored, all in one dialog that must
    // stay open throughout.
    const Step steps[] = {
        {"  ", "组名不可以为空！"},
        {"全部", "组名已经存在，请重新输入！"},
        {"同学", "组名已经存在，请重新输入！"},
        {"球友", ""},
        {"牌友", ""},
        {"邻居", ""},
    };
    EXPECT_TRUE(WithModal<CContactGroupDlg>(
        [&] { QTest::mouseClick(book->AddGroupButton(), Qt::LeftButton); },
        [&](CContactGroupDlg* dialog) {
            EXPECT_EQ(QStringLiteral("通讯录-新增联系人组"), dialog->windowTitle());
            for (const Step& step : steps) {
                SCOPED_TRACE(step.name);
                dialog->Balloon()->HideHint();
                TypeText(dialog->NameBox(), QString::fromUtf8(step.name));
                QTest::keyClick(dialog->NameBox(), Qt::Key_Return);
                EXPECT_EQ(CString::FromUtf8(step.balloon), dialog->Balloon()->ShownText());
                EXPECT_TRUE(dialog->isVisible());
                if (*step.balloon == '\0') {
                    EXPECT_TRUE(dialog->NameBox()->text().isEmpty());
                    // The tree behind has to show the new group while the dialog is still open.
                    EXPECT_NE(nullptr, GroupItem(book->Tree(), CString::FromUtf8(step.name)));
                }
                // A refused name stays in the field and TypeText does not clear it, so the next
                // name would be joined to it.
                dialog->NameBox()->clear();
            }
            // A failed write says so and the dialog stays for another try.
            Db().execDML(u"create trigger no_group before insert on Project "
                         u"begin select raise(abort, 'disk full'); end");
            TypeText(dialog->NameBox(), QStringLiteral("驴友"));
            QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
            EXPECT_EQ(CString(u"联系人组保存失败，请重试！"), dialog->Balloon()->ShownText());
            EXPECT_EQ(QStringLiteral("驴友"), dialog->NameBox()->text());
            Db().execDML(u"drop trigger no_group");
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        }));
    // Three user groups were there at the start and three were added; neither the refused names
    // nor the failed 驴友 may count.
    EXPECT_EQ(6, Count(u"select count(*) from Project where ProjectType=6"));

    // Renaming shows an empty field and ends after one good name.
    AddContact(u"球友", u"老王", u"13900000001");
    EXPECT_TRUE(WithModal<CContactGroupDlg>(
        [&] { RightClickGroup(book->Tree(), u"球友", QStringLiteral("修改组名")); },
        [&](CContactGroupDlg* dialog) {
            EXPECT_TRUE(dialog->NameBox()->text().isEmpty());
            // Even the group's own current name is refused as taken.
            TypeText(dialog->NameBox(), QStringLiteral("球友"));
            QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
            EXPECT_EQ(CString(u"组名已经存在，请重新输入！"), dialog->Balloon()->ShownText());
            dialog->NameBox()->clear();
            TypeText(dialog->NameBox(), QStringLiteral("羽毛球友"));
            QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
        }));
    // Contacts hold their group as text, so a rename has to rewrite their rows along with the
    // group's.
    EXPECT_EQ(1, Count(u"select count(*) from Companies where ContactGroup='羽毛球友'"));
    EXPECT_NE(nullptr, GroupItem(book->Tree(), u"羽毛球友"));
    // GroupItem matches whole names, so 羽毛球友 is not found here although it ends in 球友.
    EXPECT_EQ(nullptr, GroupItem(book->Tree(), u"球友"));
}

} // namespace
