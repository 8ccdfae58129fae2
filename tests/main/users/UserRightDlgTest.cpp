// The permissions page over a real account set: the boxes as the permission check reads
// the document, the rules of a click, select-all and expand-all, the administrator, and
// what a save stores and tells.

#include "UserRightDlg.h"
#include "LogWatch.h"

#include "PermissionDoc.h"
#include "RightTree.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "UserPagesTestSupport.h"
#include "Util.h"
#include "XmlDoc.h"

#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr int kChecked = CRightTree::StateChecked;
constexpr int kUnchecked = CRightTree::StateUnchecked;

class UserRightDlgTest : public UserPagesTest {
protected:
    CUserRightDlg* Open() {
        m_page = new CUserRightDlg(m_context, m_host.get());
        m_page->setGeometry(0, 0, 640, 420);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        return m_page;
    }

    QTreeWidgetItem* Item(const char16_t* code) {
        QTreeWidgetItem* item = m_page->ItemOfCode(code);
        EXPECT_NE(nullptr, item) << CString(code).ToUtf8();
        return item;
    }

    int State(const char16_t* code) { return CRightTree::GetState(Item(code)); }

    // A real click on the box of the item.
    void ClickBox(const char16_t* code) {
        CRightTree* tree = m_page->Tree();
        QTreeWidgetItem* item = Item(code);
        tree->scrollToItem(item);
        const QRect box = tree->StateRect(item);
        ASSERT_TRUE(box.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    // The user's document with one value attribute replaced, stored.
    void StoreWithValue(const CString& userID, const char16_t* code, const char16_t* value) {
        CSysBLL sysBll;
        CString document = CUtil::BuildResourceTreeXml(m_context.m_db, userID);
        const CString needle = CString(u"id=\"") + code + u"\"";
        const int at = document.Find(needle);
        ASSERT_GT(at, 0);
        const int valueAt = document.Left(at).ReverseFind(u'=') + 2;
        const int end = document.Find(u'"', valueAt);
        document = document.Left(valueAt) + value + document.Mid(end);
        ASSERT_EQ(1, sysBll.InsertXmlToDataBase(m_context.m_db, document, userID));
    }

    void StoreDocument(const CString& userID, const CString& document) {
        CSysBLL sysBll;
        ASSERT_EQ(1, sysBll.InsertXmlToDataBase(m_context.m_db, document, userID));
    }

    // The value of an element of the working copy, read as the check reads it.
    std::map<std::string, std::string> CopyValues() {
        std::map<std::string, std::string> values;
        CXmlDoc reader;
        WalkRightDocument(
            reader, m_page->WorkingCopy(),
            [&](const RightFunction&, const RightAction*, const CString& id, const CString& value) {
                values.emplace(id.ToUtf8(), value.ToUtf8());
                return false;
            });
        return values;
    }

    CUserRightDlg* m_page = nullptr;
};

} // namespace

TEST_F(UserRightDlgTest, ListsTheEnabledUsersAndShowsTheClerksDefaultRights) {
    AddOperator(u"离职");
    Disable(u"离职");
    CUserRightDlg* page = Open();
    CSpreadGrid* grid = page->Grid();
    ASSERT_EQ(2, page->UserRowCount());
    EXPECT_EQ("老板(管理员)", CUtil::GetCellText(grid, 1, 1).ToUtf8());
    EXPECT_EQ("营业员", CUtil::GetCellText(grid, 1, 2).ToUtf8());
    EXPECT_EQ("", CUtil::GetCellText(grid, 1, 3).ToUtf8());
    for (int col : {0, 2, 3, 4, 5}) {
        EXPECT_TRUE(grid->IsColHidden(col)) << col;
    }
    EXPECT_EQ("2", CUtil::GetCellText(grid, 5, 2).ToUtf8());
    EXPECT_EQ(24, page->Tree()->topLevelItemCount());

    ClickCell(grid, 1, 2);
    EXPECT_EQ("2", page->SelectedUserID().ToUtf8());
    EXPECT_EQ("营业员", page->SelectedUserName().ToUtf8());
    // The seeded older grants of the clerk: 0200, the sales bill and its actions, ...
    EXPECT_EQ(kUnchecked, State(u"0100"));
    EXPECT_EQ(kChecked, State(u"0200"));
    EXPECT_EQ(kChecked, State(u"0301"));
    EXPECT_EQ(kUnchecked, State(u"0400"));
    EXPECT_EQ(kChecked, State(u"1006"));
    EXPECT_EQ(kUnchecked, State(u"1002"));
    // ... shown, not stored.
    EXPECT_TRUE(StoredDocument(u"2").IsEmpty());
}

TEST_F(UserRightDlgTest, ClicksFollowTheRulesOfSiblingsAndParents) {
    struct Case {
        const char* name;
        std::vector<const char16_t*> clicks;
        std::vector<std::pair<const char16_t*, int>> expected;
    };
    // The clerk starts with 进货单 0400 and its six actions unchecked, and 销售单 0300 and
    // its six actions checked.
    const std::vector<Case> cases = {
        {"an action among unchecked siblings checks its function",
         {u"0401"},
         {{u"0400", kChecked}, {u"0401", kChecked}, {u"0406", kUnchecked}}},
        {"unchecking every action leaves the function checked",
         {u"0301", u"0306", u"0302", u"0303", u"0304", u"0305"},
         {{u"0300", kChecked}, {u"0301", kUnchecked}, {u"0305", kUnchecked}}},
        {"a function click reaches all its actions",
         {u"0300"},
         {{u"0300", kUnchecked},
          {u"0301", kUnchecked},
          {u"0306", kUnchecked},
          {u"0305", kUnchecked},
          {u"0200", kChecked}}},
        {"a second action among mixed siblings keeps the function checked",
         {u"0401", u"0406"},
         {{u"0400", kChecked}, {u"0401", kChecked}, {u"0406", kChecked}, {u"0402", kUnchecked}}},
        {"one click toggles a box exactly once, the second back",
         {u"0501", u"0501"},
         {{u"0501", kUnchecked}, {u"0500", kChecked}, {u"0502", kUnchecked}}},
    };
    CUserRightDlg* page = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->SelectUserRow(2); // the working copy of the stored (default) document again
        page->Tree()->expandAll();
        for (const char16_t* code : c.clicks) {
            ClickBox(code);
        }
        const std::map<std::string, std::string> values = CopyValues();
        for (const auto& [code, state] : c.expected) {
            const std::string id = CString(code).ToUtf8();
            EXPECT_EQ(state, State(code)) << id;
            // The working copy holds what the box shows.
            EXPECT_EQ(state == kChecked ? "1" : "0", values.at(id)) << id;
        }
    }
}

TEST_F(UserRightDlgTest, SelectAllAndExpandAllToggleTheirCaptions) {
    CUserRightDlg* page = Open();
    page->SelectUserRow(2);
    QTest::mouseClick(page->SelectAllButton(), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("全不选"), page->SelectAllButton()->text());
    for (const auto& [id, value] : CopyValues()) {
        EXPECT_EQ("1", value) << id;
    }
    EXPECT_EQ(kChecked, State(u"2600"));
    QTest::mouseClick(page->SelectAllButton(), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("全选"), page->SelectAllButton()->text());
    for (const auto& [id, value] : CopyValues()) {
        EXPECT_EQ("0", value) << id;
    }
    // Another user resets the toggle.
    QTest::mouseClick(page->SelectAllButton(), Qt::LeftButton);
    page->SelectUserRow(1);
    page->SelectUserRow(2);
    EXPECT_EQ(QStringLiteral("全选"), page->SelectAllButton()->text());

    QTest::mouseClick(page->ExpandButton(), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("折叠"), page->ExpandButton()->text());
    EXPECT_TRUE(Item(u"0300")->isExpanded());
    QTest::mouseClick(page->ExpandButton(), Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("展开"), page->ExpandButton()->text());
    EXPECT_FALSE(Item(u"0300")->isExpanded());
}

TEST_F(UserRightDlgTest, AnAdministratorShowsEveryRightAndRefusesEdits) {
    // Whatever the owner's stored document says.
    StoreWithValue(u"1", u"0300", u"0");
    CUserRightDlg* page = Open();
    page->SelectUserRow(1);
    page->Tree()->expandAll();
    for (const char16_t* code : {u"0100", u"0300", u"0301", u"1008", u"2600"}) {
        EXPECT_EQ(kChecked, State(code)) << CString(code).ToUtf8();
    }
    const CString before = page->WorkingCopy();
    CScriptedMsgBox boxes;
    ClickBox(u"0301");
    QTest::mouseClick(page->SelectAllButton(), Qt::LeftButton);
    ASSERT_EQ(2u, boxes.Calls().size());
    for (const MsgBoxRequest& box : boxes.Calls()) {
        EXPECT_EQ("无法修改管理员权限", box.text.ToUtf8());
        EXPECT_EQ("提示信息", box.caption.ToUtf8());
    }
    EXPECT_EQ(kChecked, State(u"0301"));
    EXPECT_EQ(before, page->WorkingCopy());
}

TEST_F(UserRightDlgTest, BoxesAnswerAsThePermissionCheckDoes) {
    const int other = AddOperator(u"仓管");
    const CString otherID = CString(std::to_string(other).c_str());
    // The clerk's value "2" for the sales bill: no grant for the check, so no tick.
    StoreWithValue(u"2", u"0300", u"2");
    ASSERT_FALSE(Holds(u"2", u"0300"));
    // The other operator's document lacks 报价 (0200) entirely; the clerk has it ticked.
    CString document = CUtil::BuildResourceTreeXml(m_context.m_db, otherID);
    const int start = document.Find(u"  <报价");
    ASSERT_GT(start, 0);
    const int end = document.Find(u"\r\n", start);
    document = document.Left(start) + document.Mid(end + 2);
    StoreDocument(otherID, document);
    // Functions out of code order are still found.
    StoreDocument(u"1", document);

    CUserRightDlg* page = Open();
    page->SelectUserRow(2);
    EXPECT_EQ(kUnchecked, State(u"0300"));
    EXPECT_EQ(kChecked, State(u"0301"));
    EXPECT_EQ(kChecked, State(u"0200"));
    page->SelectUserRow(3);
    EXPECT_EQ(otherID, page->SelectedUserID());
    // Missing: unchecked, never the clerk's tick, and not offered for editing.
    EXPECT_EQ(kUnchecked, State(u"0200"));
    EXPECT_TRUE(Item(u"0200")->isDisabled());
    ClickBox(u"0200");
    EXPECT_EQ(kUnchecked, State(u"0200"));
    EXPECT_EQ(document, page->WorkingCopy());

    // An edit of the clerk rewrites only the value edited.
    page->SelectUserRow(2);
    page->Tree()->expandAll();
    ClickBox(u"0401");
    CScriptedMsgBox boxes;
    page->Save();
    const CString stored = StoredDocument(u"2");
    EXPECT_NE(-1, stored.Find(u"value=\"2\" id=\"0300\""));
    EXPECT_NE(-1, stored.Find(u"value=\"1\" id=\"0401\""));
}

TEST_F(UserRightDlgTest, FindsFunctionsThatStandOutOfCodeOrder) {
    // 销售统计报告 (2600) moved to the front of the clerk's document, granted.
    CString document = CUtil::BuildResourceTreeXml(m_context.m_db, u"2");
    const int start = document.Find(u"  <销售统计报告");
    const int end = document.Find(u"/>", start);
    const CString element = document.Mid(start, end - start);
    CString moved = document.Left(start) + document.Mid(end + 4);
    moved.Replace(u"<item>\r\n", CString(u"<item>\r\n") + element + u"/>\r\n");
    moved.Replace(u"value=\"0\" id=\"2600\"", u"value=\"1\" id=\"2600\"");
    StoreDocument(u"2", moved);
    ASSERT_TRUE(Holds(u"2", u"2600"));
    CUserRightDlg* page = Open();
    page->SelectUserRow(2);
    EXPECT_EQ(kChecked, State(u"2600"));
}

TEST_F(UserRightDlgTest, ASaveStoresOnceAndTheCheckFollowsAtOnce) {
    CUserRightDlg* page = Open();
    page->SelectUserRow(2);
    ASSERT_FALSE(Holds(u"2", u"0401"));
    CScriptedMsgBox boxes;
    // A user without a document gets the default on the first save, even unedited.
    page->Save();
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("权限设置完毕!", boxes.Calls()[0].text.ToUtf8());
    EXPECT_EQ(CUtil::BuildResourceTreeXml(m_context.m_db, u"2"), StoredDocument(u"2"));
    // Nothing changed: nothing stored, nothing said.
    page->Save();
    EXPECT_EQ(1u, boxes.Calls().size());

    // Checking and unchecking an action of a checked function gives the stored text back.
    page->Tree()->expandAll();
    ClickBox(u"0301");
    ClickBox(u"0301");
    EXPECT_EQ(StoredDocument(u"2"), page->WorkingCopy());
    page->Save();
    EXPECT_EQ(1u, boxes.Calls().size());

    ClickBox(u"0401");
    page->Save();
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ("权限设置完毕!", boxes.Calls()[1].text.ToUtf8());
    EXPECT_TRUE(Holds(u"2", u"0401"));
    EXPECT_TRUE(Holds(u"2", u"0400"));
    ClickBox(u"0300");
    page->Save();
    EXPECT_FALSE(Holds(u"2", u"0300"));
    EXPECT_FALSE(Holds(u"2", u"0301"));
}

TEST_F(UserRightDlgTest, AStoreIsLoggedBetweenItsStartAndEndMarks) {
    CUserRightDlg* page = Open();
    page->SelectUserRow(2);
    page->Tree()->expandAll();
    CScriptedMsgBox boxes;
    struct Step {
        const char* name;
        const char16_t* box; // clicked before 授权, none for a save without a change
        int marks;
    };
    const Step steps[] = {
        {"first store", nullptr, 1}, {"unchanged", nullptr, 0}, {"changed", u"0401", 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.box != nullptr) {
            ClickBox(step.box);
        }
        LogWatch log;
        QTest::mouseClick(page->GrantButton(), Qt::LeftButton);
        // "起始" and "结束" each with the minute and second, "%d-%d".
        EXPECT_EQ(step.marks, log.Count(u"起始"));
        EXPECT_EQ(step.marks, log.Count(u"结束"));
        EXPECT_EQ(step.marks, log.Count(StoredDocument(u"2")));
        if (step.marks > 0) {
            // The document, then the start and the end, each with the minute and second.
            const std::regex order("<[^]*起始[0-9]{1,2}-[0-9]{1,2}[^]*结束[0-9]{1,2}-[0-9]{1,2}");
            EXPECT_TRUE(std::regex_search(log.Text().ToUtf8(), order)) << log.Text().ToUtf8();
        }
    }
    ASSERT_EQ(2u, boxes.Calls().size());
}

TEST_F(UserRightDlgTest, AFailedStoreSaysSoAndKeepsTheWorkingCopy) {
    CUserRightDlg* page = Open();
    page->SelectUserRow(2);
    page->Tree()->expandAll();
    ClickBox(u"0401");
    const CString copy = page->WorkingCopy();
    m_context.m_db.execDML(u"create trigger no_rights before insert on UserResourceNew "
                           u"begin select raise(fail, 'disk I/O error'); end");
    CScriptedMsgBox boxes;
    page->Save();
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("权限设置失败，请稍后再试！", boxes.Calls()[0].text.ToUtf8());
    EXPECT_TRUE(StoredDocument(u"2").IsEmpty());
    EXPECT_EQ(copy, page->WorkingCopy());
    EXPECT_TRUE(page->GrantButton()->isEnabled());

    m_context.m_db.execDML(u"drop trigger no_rights");
    page->Save();
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ("权限设置完毕!", boxes.Calls()[1].text.ToUtf8());
    EXPECT_EQ(copy, StoredDocument(u"2"));
    EXPECT_TRUE(Holds(u"2", u"0401"));
}

TEST_F(UserRightDlgTest, NoUserRowStoresNothingUntilAUserIsSelected) {
    CUserRightDlg* page = Open();
    page->SelectUserRow(0);
    EXPECT_TRUE(page->IsNoUserSelected());
    EXPECT_FALSE(page->GrantButton()->isEnabled());
    EXPECT_EQ(kUnchecked, State(u"0300"));
    CScriptedMsgBox boxes;
    page->Save();
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(StoredDocument(u"").IsEmpty());
    page->SelectUserRow(2);
    EXPECT_FALSE(page->IsNoUserSelected());
    page->Save();
    EXPECT_EQ(1u, boxes.Calls().size());
    EXPECT_FALSE(StoredDocument(u"2").IsEmpty());
}

TEST_F(UserRightDlgTest, AReloadBeyondTheLastUserSelectsTheLastUser) {
    AddOperator(u"仓管");
    CUserRightDlg* page = Open();
    ClickCell(page->Grid(), 1, 3);
    EXPECT_EQ("仓管", page->SelectedUserName().ToUtf8());
    Disable(u"仓管");
    page->LoadUsers();
    EXPECT_EQ(2, page->UserRowCount());
    EXPECT_EQ(2, page->ActiveRow());
    EXPECT_EQ("营业员", page->SelectedUserName().ToUtf8());
    EXPECT_EQ("2", page->SelectedUserID().ToUtf8());
    EXPECT_EQ(2, page->Grid()->GetActiveRow());
    // A click on an empty row keeps the selected user.
    ClickCell(page->Grid(), 1, 5);
    EXPECT_EQ("2", page->SelectedUserID().ToUtf8());
    EXPECT_EQ(2, page->Grid()->GetActiveRow());
}

TEST_F(UserRightDlgTest, TheGridGrowsWithTheUsers) {
    CUserRightDlg* page = Open();
    const int rows = page->Grid()->GetMaxRows();
    for (int i = 0; i < rows + 2; ++i) {
        AddOperator(CString(u"员工") + CString(std::to_string(i + 1).c_str()));
    }
    page->LoadUsers();
    EXPECT_EQ(rows + 4, page->Grid()->GetMaxRows());
    EXPECT_EQ(rows + 4, page->UserRowCount());
}

TEST_F(UserRightDlgTest, Screenshot) {
    AddOperator(u"一位名字特别特别长的仓库管理员");
    CUserRightDlg* page = Open();
    page->SelectUserRow(2);
    page->Tree()->expandItem(Item(u"0300"));
    SaveScreenshot(page, "user_rights_page.png");
    page->SelectUserRow(3);
    SaveScreenshot(page, "user_rights_page_long_name.png");
}
