// The address book on a real account set: rows, search, ticks across groups, the group
// menu under its rights, the system-group refusals and the group deletion.

#include "AccountSetDB.h"
#include "ContactTestSupport.h"
#include "RecordingDialogRunner.h"

namespace {

class AddressBookDlgTest : public ContactTest {
protected:
    // Logs in as the clerk holding exactly these rights.
    bool LogInWithRights(const std::vector<const char16_t*>& rights) {
        m_dialog.reset();
        {
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            EXPECT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
            // The permission document is built from these rows at the next login.
            db.execDML(u"delete from UserResourceNew where UserName=?", CString(u"2"));
            for (const char16_t* right : rights) {
                db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)",
                           CString(u"2"), CString(right));
            }
            db.close();
            web.close();
        }
        return LogIn(kClerkIndex);
    }
};

TEST_F(AddressBookDlgTest, TheGridHoldsElevenRowsOrOneMoreThanTheContacts) {
    ASSERT_TRUE(LogIn());
    struct Case {
        int contacts;
        int rows;
    };
    for (const Case& c : {Case{3, 11}, Case{20, 21}}) {
        SCOPED_TRACE(c.contacts);
        Db().execDML(u"delete from Companies where CompanyType=3");
        for (int i = 0; i < c.contacts; ++i) {
            CString name;
            name.Format(u"联系人%02d", i);
            AddContact(u"同事", name, u"1380000" + name.Right(2) + u"00");
        }
        auto book = OpenBook();
        EXPECT_EQ(c.rows, book->Grid()->GetMaxRows());
        EXPECT_EQ(c.contacts, book->ContactCount());
        EXPECT_EQ(CString(u"同事"), book->Grid()->GetData(CAddressBookDlg::ColGroup, 1));
        EXPECT_TRUE(book->Grid()->GetData(CAddressBookDlg::ColName, c.contacts + 1).IsEmpty());
    }
}

TEST_F(AddressBookDlgTest, SearchLooksInEveryGroup) {
    ASSERT_TRUE(LogIn());
    AddContact(u"同事", u"张三", u"13912340000");
    AddContact(u"亲人", u"李四", u"13800000000");
    AddContact(u"同学", u"王139", u"15000000000");
    AddContact(u"同学", u"赵六", u"15100000000");
    auto book = OpenBook();
    ClickGroup(book->Tree(), u"同事");
    ASSERT_EQ(std::vector<std::string>{"张三"}, Listed(book->Grid()));
    QTest::mouseClick(book->SearchBox(), Qt::LeftButton);
    QTest::keyClicks(book->SearchBox(), QStringLiteral("139"));
    QTest::mouseClick(book->SearchButton(), Qt::LeftButton);
    std::vector<std::string> listed = Listed(book->Grid());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<std::string>{"张三", "王139"}), listed);
    EXPECT_EQ(CString(u"同事"), book->CurrentGroup());
    // Enter in the search field searches too.
    book->SearchBox()->clear();
    TypeText(book->SearchBox(), QStringLiteral("赵"));
    QTest::keyClick(book->SearchBox(), Qt::Key_Return);
    EXPECT_EQ(std::vector<std::string>{"赵六"}, Listed(book->Grid()));
}

TEST_F(AddressBookDlgTest, TicksOfEveryGroupAreJoinedOnConfirm) {
    ASSERT_TRUE(LogIn());
    AddContact(u"同事", u"同事甲", u"13900000001");
    AddContact(u"同事", u"同事乙", u"13900000002");
    AddContact(u"同事", u"同事丙", u"13900000003");
    AddContact(u"亲人", u"亲人甲", u"13800000001");
    AddContact(u"亲人", u"无号码", u"");
    auto book = OpenBook();
    ClickGroup(book->Tree(), u"同事");
    ClickCell(book->Grid(), CAddressBookDlg::ColSelect, RowOf(book->Grid(), u"同事甲"));
    ClickCell(book->Grid(), CAddressBookDlg::ColSelect, RowOf(book->Grid(), u"同事丙"));
    EXPECT_EQ(1, Ticked(u"同事甲"));
    EXPECT_EQ(0, Ticked(u"同事乙"));
    ClickGroup(book->Tree(), u"亲人");
    ClickCell(book->Grid(), CAddressBookDlg::ColSelect, RowOf(book->Grid(), u"亲人甲"));
    ClickCell(book->Grid(), CAddressBookDlg::ColSelect, RowOf(book->Grid(), u"无号码"));
    QTest::mouseClick(book->OkButton(), Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, book->result());
    const CString numbers = book->m_strSelectedNumbers;
    EXPECT_EQ(CString(u"13900000001,13900000003,13800000001"), numbers);

    // 全选 ticks and unticks every listed contact, stored at once.
    auto again = OpenBook();
    ClickGroup(again->Tree(), u"同事");
    QTest::mouseClick(again->SelectAllBox(), Qt::LeftButton);
    EXPECT_EQ(1, Ticked(u"同事乙"));
    QTest::mouseClick(again->SelectAllBox(), Qt::LeftButton);
    EXPECT_EQ(0, Count(u"select count(*) from Companies where ContactGroup='同事' and "
                       u"IsSelect=1"));
    EXPECT_EQ(1, Ticked(u"亲人甲"));
}

TEST_F(AddressBookDlgTest, TheGroupMenuFollowsTheRights) {
    struct Case {
        std::vector<const char16_t*> rights;
        QStringList onGroup;
        QStringList onRoot;
    };
    const Case cases[] = {
        {{u"1006", u"1007", u"1008"},
         {QStringLiteral("增加分组"), QStringLiteral("修改组名"), QStringLiteral("删除分组")},
         {QStringLiteral("增加分组")}},
        {{u"1007"}, {QStringLiteral("修改组名")}, {}},
        {{u"1008"}, {QStringLiteral("删除分组")}, {}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights.size());
        ASSERT_TRUE(LogInWithRights(c.rights));
        ASSERT_FALSE(m_dialog->m_bIsAdmin);
        auto book = OpenBook();
        EXPECT_EQ(c.onGroup, RightClickGroup(book->Tree(), u"同学"));
        EXPECT_EQ(c.onRoot, RightClickGroup(book->Tree(), u"全部"));
    }
    // Without 1006 the button adds no group either: the refusal is said.
    CScriptedMsgBox boxes;
    auto book = OpenBook();
    const int groups = Count(u"select count(*) from Project where ProjectType=6");
    QTest::mouseClick(book->AddGroupButton(), Qt::LeftButton);
    ASSERT_FALSE(boxes.Calls().empty());
    EXPECT_EQ(CString(u"您没有相应的权限！"), boxes.Calls().back().text);
    EXPECT_EQ(groups, Count(u"select count(*) from Project where ProjectType=6"));
}

TEST_F(AddressBookDlgTest, SystemGroupsAreNeitherRenamedNorDeleted) {
    ASSERT_TRUE(LogIn());
    auto book = OpenBook();
    for (const char16_t* group : {u"客户", u"供应商"}) {
        SCOPED_TRACE(CString(group).ToUtf8());
        RightClickGroup(book->Tree(), group, QStringLiteral("修改组名"));
        EXPECT_EQ(CString(u"系统自置分组，不允许被修改！"), book->Balloon()->ShownText());
        RightClickGroup(book->Tree(), group, QStringLiteral("删除分组"));
        EXPECT_EQ(CString(u"系统自置分组，不允许被删除！"), book->Balloon()->ShownText());
        EXPECT_NE(nullptr, GroupItem(book->Tree(), group));
    }
}

TEST_F(AddressBookDlgTest, AGroupWithBusinessStaysAndAnotherGoesWithItsContacts) {
    ASSERT_TRUE(LogIn());
    const int busy = AddContact(u"同学", u"做过生意", u"13900000009");
    AddContact(u"同学", u"同学乙", u"13900000008");
    AddContact(u"亲人", u"亲人甲", u"13800000001");
    Db().execDML(u"insert into SaleBills (BillCode, CompanyID, IsSystem) values ('XS1', ?, 0)",
                 busy);
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK, MSGBOX_RESULT_OK, MSGBOX_RESULT_OK});
    auto book = OpenBook();
    RightClickGroup(book->Tree(), u"同学", QStringLiteral("删除分组"));
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"您需要删除的分组下存在联系人,是否要删除该组及该组下的联系人？"),
              boxes.Calls()[0].text);
    EXPECT_EQ(CString(u"该分组下存在已经发生业务的联系人，不可以删除！"),
              book->Balloon()->ShownText());
    EXPECT_NE(nullptr, GroupItem(book->Tree(), u"同学"));
    EXPECT_EQ(2, Count(u"select count(*) from Companies where ContactGroup='同学'"));

    RightClickGroup(book->Tree(), u"亲人", QStringLiteral("删除分组"));
    EXPECT_EQ(nullptr, GroupItem(book->Tree(), u"亲人"));
    EXPECT_EQ(0, Count(u"select count(*) from Companies where ContactGroup='亲人'"));
    EXPECT_EQ(0, Count(u"select count(*) from Project where ProjectName='亲人'"));

    // An empty group asks the plain question.
    RightClickGroup(book->Tree(), u"同事", QStringLiteral("删除分组"));
    EXPECT_EQ(CString(u"您确认删除当前选中的分组吗？"), boxes.Calls().back().text);
    EXPECT_EQ(nullptr, GroupItem(book->Tree(), u"同事"));
}

TEST_F(AddressBookDlgTest, ScreenshotOfTheAddressBook) {
    ASSERT_TRUE(LogIn());
    AddContact(u"同事", u"张三", u"13912340000");
    AddContact(u"同事", u"李四", u"13800000000");
    AddContact(u"亲人", u"王五", u"15000000000");
    Db().execDML(u"update Companies set IsSelect=1 where CompanyName='李四'");
    auto book = OpenBook();
    ClickCell(book->Grid(), CAddressBookDlg::ColName, 2);
    SaveShot(book.get(), "address_book.png");
    // Nothing overlaps: the tree left of the grid, the buttons below both.
    EXPECT_LT(book->Tree()->geometry().right(), book->Grid()->geometry().left());
    EXPECT_LT(book->Grid()->geometry().bottom(), book->OkButton()->geometry().top());
    EXPECT_LT(book->SearchBox()->geometry().right(), book->SearchButton()->geometry().left());
    EXPECT_LE(book->OkButton()->geometry().right(), book->CancelButton()->geometry().left());
}

} // namespace

namespace {

TEST_F(AddressBookDlgTest, ContactsAreDeletedUnlessTheyHaveBusinessAndImported) {
    ASSERT_TRUE(LogIn());
    AddContact(u"同事", u"张三", u"13912340000");
    const int busy = AddContact(u"同事", u"李四", u"13800000000");
    Db().execDML(u"insert into SaleBills (BillCode, CompanyID, IsSystem) values ('XS1', ?, 0)",
                 busy);
    auto book = OpenBook();
    ClickGroup(book->Tree(), u"同事");
    CScriptedMsgBox boxes({MSGBOX_RESULT_OK});
    ClickCell(book->Grid(), CAddressBookDlg::ColDelete, RowOf(book->Grid(), u"张三"));
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"您确定要删除此联系人吗？"), boxes.Calls()[0].text);
    EXPECT_EQ(0, RowOf(book->Grid(), u"张三"));
    EXPECT_EQ(0, Count(u"select count(*) from Companies where CompanyName='张三'"));

    ClickCell(book->Grid(), CAddressBookDlg::ColDelete, RowOf(book->Grid(), u"李四"));
    EXPECT_EQ(1u, boxes.Calls().size());
    EXPECT_FALSE(book->Balloon()->ShownText().IsEmpty());
    EXPECT_NE(0, RowOf(book->Grid(), u"李四"));

    // An import that added contacts reloads the book.
    CRecordingDialogRunner runner;
    runner.onImport = [](CPageContext& context, DataImportRequest& request) {
        CCustomerBLL().AddContacts(context.m_db, u"同事", u"导入的", u"13700000000");
        request.m_nResult = 1;
        return 1;
    };
    QTest::mouseClick(book->ImportButton(), Qt::LeftButton);
    ASSERT_EQ(1u, runner.imports.size());
    EXPECT_EQ(7, runner.imports[0].request.m_nImportType);
    EXPECT_NE(0, RowOf(book->Grid(), u"导入的"));
}

} // namespace
