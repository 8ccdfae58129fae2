// The page "收支项目": what a save refuses and stores, the re-enable question, the locked
// system items, deletion, the type a new item starts with, and the rights of the page.

#include "IncExpTestSupport.h"

#include "BaseBLL.h"

namespace {

// Drives the income and expense item page through its buttons, form and grid, then checks both the
// page and the Project table behind it. The tests log in, open the page, act on a row or the form,
// and read the outcome from recorded tips, scripted message boxes and SQL. A tip recorder or
// scripted box has to exist before the click it observes, so it is created just ahead of that
// step. ItemRow gives 0 for an item that is not listed, and the click helper stops there; its
// assertion ends only the helper, not the calling test.
class IncExpItemPageTest : public IncExpTest {
protected:
    // The "修改" or "删除" button of the item's row.
    static void ClickRowButton(CIncExpItemDlg* page, const CString& name, int col) {
        const int row = ItemRow(page, name);
        ASSERT_GT(row, 0) << name.ToUtf8();
        ClickCell(page->m_pGrid, col, row);
    }
    // With no tip recorded the placeholder is returned, so a comparison fails with readable text
    // instead of calling back() on an empty vector.
    static CString LastTip(const CTipRecorder& tips) {
        return tips.Tips().empty() ? CString(u"<none>") : tips.Tips().back().text;
    }
};

// A name has to be unique across both types and across system items, for new items as well as
// renames. The refusal comes as a tip, without a box, and leaves the form as typed.
TEST_F(IncExpItemPageTest, ANameAnotherItemHasIsRefused) {
    struct Case {
        const char* name;
        const char16_t* edited; // the item changed; null for a new one
        const char16_t* typed;
        const char16_t* type;
    };
    // 房租 is an expense item, so the second case shows that choosing 收入 does not make the name
    // free.
    const Case cases[] = {
        {"a new item with an expense item's name", nullptr, u"房租", u"支出"},
        {"a new income item with an expense item's name", nullptr, u"房租", u"收入"},
        {"a new expense item with an income item's name", nullptr, u"利息收入", u"支出"},
        {"a rename to another item's name", u"运费", u"房租", u"支出"},
        {"a rename to a system item's name", u"运费", u"销售收入", u"收入"},
    };
    ASSERT_TRUE(LogIn());
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    // Counted once before the loop and compared after it, so a row added by any of the five
    // refused saves would show.
    const int projects = Scalar(u"select count(*) from Project");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.edited == nullptr) {
            QTest::mouseClick(page->m_btnNew, Qt::LeftButton);
        } else {
            ClickRowButton(page, c.edited, CIncExpItemDlg::ColEdit);
        }
        ASSERT_TRUE(page->m_editName->isVisible());
        CTipRecorder tips;
        CScriptedMsgBox boxes;
        SaveForm(page, c.typed, c.type);
        EXPECT_EQ(CString(u"请输入不重复的项目名称！"), LastTip(tips));
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(CString(c.typed), page->m_editName->GetWindowText()) << "the form keeps it";
        EXPECT_EQ(1, ProjectCount(c.typed));
        // Cancel closes the form, so the next case has to open it again by its own button.
        QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    }
    EXPECT_EQ(projects, Scalar(u"select count(*) from Project"));
    EXPECT_EQ(CString(u"支出"), ProjectText(u"AccountType", u"房租"));
    EXPECT_EQ(1, ProjectCount(u"运费"));
}

// Saving a new item under the name of a disabled item of the same type asks whether to enable the
// old one. OK clears IsDisable on the existing row, Cancel leaves it set, and neither adds a
// second row.
TEST_F(IncExpItemPageTest, ADisabledItemOfTheNameIsOfferedForReEnabling) {
    struct Case {
        const char* name;
        int answer;
        const char* disabled; // IsDisable afterwards
        bool listed;
    };
    // The order matters: Cancel comes last and leaves 运费 disabled, which the check after the loop
    // relies on.
    const Case cases[] = {
        {"OK enables it again", MSGBOX_RESULT_OK, "0", true},
        {"Cancel leaves it disabled", MSGBOX_RESULT_CANCEL, "1", false},
    };
    ASSERT_TRUE(LogIn());
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is set directly in the database, so the page has to reload before its list
        // drops the item.
        Db().execDML(u"update Project set IsDisable=1 where ProjectName='运费'");
        page->LoadItems(CString());
        ASSERT_EQ(0, ItemRow(page, u"运费"));
        QTest::mouseClick(page->m_btnNew, Qt::LeftButton);
        CScriptedMsgBox boxes({c.answer});
        SaveForm(page, u"运费", u"支出");
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(u"收支项目"), boxes.Calls()[0].caption);
        EXPECT_EQ(CString(u"名称在收支项目中已经存在，但已经停用，是否立即启用？"),
                  boxes.Calls()[0].text);
        EXPECT_EQ(CString::FromUtf8(c.disabled), ProjectText(u"IsDisable", u"运费"));
        EXPECT_EQ(1, ProjectCount(u"运费")) << "no second item";
        EXPECT_EQ(c.listed, ItemRow(page, u"运费") > 0);
        // Either answer finishes the save: the form waits for the next new item.
        EXPECT_TRUE(page->m_editName->GetWindowText().IsEmpty());
        // -1 means no item is selected, unlike the 0 that a click on the new button sets.
        EXPECT_EQ(-1, page->m_nSelectedID);
        QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    }
    // A disabled item of the other type is a taken name, not one to enable.
    QTest::mouseClick(page->m_btnNew, Qt::LeftButton);
    CTipRecorder tips;
    CScriptedMsgBox boxes;
    SaveForm(page, u"运费", u"收入");
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(CString(u"请输入不重复的项目名称！"), LastTip(tips));
}

// Changing the type of a used item would leave its posted entries on the wrong side, so the save
// is refused and the journal, monthly total and balance must all stay as they were. A rename of
// the same item is still allowed.
TEST_F(IncExpItemPageTest, TheTypeChangesOnlyOnAnItemTheJournalDoesNotUse) {
    ASSERT_TRUE(LogIn());
    PostEntry(u"支出", u"2025-03-03", u"房租", 1000, u"现金", u"SZDTYPE01");
    PostEntry(u"支出", u"2025-03-04", u"房租", 200, u"现金", u"SZDTYPE02");
    const double balance = CurAmount(u"现金");
    // Counts only rows still booked as expenses. If the refused change had turned them into
    // income, they would drop out and the count would fall below 2.
    auto journal = [this] {
        return Scalar(u"select count(*) from Account where ProjectName='房租' and "
                      u"AccountType='支出' and InAmount=0 and OutAmount>0");
    };
    // The sum is scaled to hundredths because execScalar returns an int: a total of 1200.00 reads
    // as 120000, so a change of one hundredth is not lost.
    auto monthOut = [this] {
        return Db().execScalar(u"select cast(sum(OutAmount)*100 as int) from AccountMonth where "
                               u"SettleAcctName='现金'");
    };
    const int monthBefore = monthOut();
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);

    // An unused item takes the new type.
    ClickRowButton(page, u"物业管理", CIncExpItemDlg::ColEdit);
    // Makes sure the item starts as an expense; otherwise saving it as 收入 would change nothing and
    // prove nothing.
    ASSERT_EQ(CString(u"支出"), page->m_editType->GetWindowText());
    SaveForm(page, u"物业管理", u"收入");
    EXPECT_EQ(CString(u"收入"), ProjectText(u"AccountType", u"物业管理"));
    const int row = ItemRow(page, u"物业管理");
    ASSERT_GT(row, 0);
    EXPECT_EQ(CString(u"收入"), ItemCell(page, CIncExpItemDlg::ColType, row));

    // A used one keeps its type and the journal stays booked the old way.
    ClickRowButton(page, u"房租", CIncExpItemDlg::ColEdit);
    CTipRecorder tips;
    SaveForm(page, u"房租", u"收入");
    ASSERT_FALSE(tips.Tips().empty());
    EXPECT_EQ(CString(u"收支项目已使用，不能更改收支类型!"), tips.Tips().back().text);
    const QPoint edit = page->m_editName->mapToGlobal(QPoint(0, 0));
    // The tip points 10 pixels right of the name edit's left side and 10 above its bottom, in
    // screen coordinates. An edit at (300, 200) with height 24 gives (310, 214).
    EXPECT_EQ(QPoint(edit.x() + 10, edit.y() + page->m_editName->height() - 10),
              tips.Tips().back().point);
    EXPECT_EQ(CString(u"支出"), ProjectText(u"AccountType", u"房租"));
    EXPECT_EQ(2, journal());
    EXPECT_EQ(monthBefore, monthOut());
    EXPECT_DOUBLE_EQ(balance, CurAmount(u"现金"));

    // A rename of a used item renames its journal rows.
    SaveForm(page, u"房屋租金", u"支出");
    // The refused save left the form on the same item, so the second save needs no new click.
    // Journal rows refer to the item by name, so both must follow the rename.
    EXPECT_EQ(2, Scalar(u"select count(*) from Account where ProjectName='房屋租金'"));
}

TEST_F(IncExpItemPageTest, SystemItemsAreGreyAndLocked) {
    ASSERT_TRUE(LogIn());
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    const int row = ItemRow(page, u"销售收入");
    ASSERT_GT(row, 0);
    // The highlight moved away, the system row shows its own grey again.
    page->m_pGrid->SetActiveCell(CIncExpItemDlg::ColName, ItemRow(page, u"房租"));
    // The page's handler is called directly so that the rows are recoloured for the new active
    // cell before the colours are read.
    page->OnActiveCellChanged();
    COLORREF back = 0;
    COLORREF text = 0;
    page->m_pGrid->GetColor(CIncExpItemDlg::ColName, row, &back, &text);
    EXPECT_EQ(0xF0F0F0u, back);
    EXPECT_EQ(0x3C3C3Cu, text);
    struct Case {
        int col;
        const char16_t* tip;
    };
    const Case cases[] = {
        {CIncExpItemDlg::ColEdit, u"该项目为系统固有数据，不允许修改！\r\n"},
        {CIncExpItemDlg::ColDelete, u"该项目为系统固有数据，不允许被删除！\r\n"},
    };
    // Both buttons answer with a tip alone: no question is asked, the form stays closed and
    // nothing becomes selected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        CTipRecorder tips;
        CScriptedMsgBox boxes;
        ClickRowButton(page, u"销售收入", c.col);
        EXPECT_EQ(CString(c.tip), LastTip(tips));
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_FALSE(page->m_editName->isVisible());
        EXPECT_EQ(-1, page->m_nSelectedID);
    }
    EXPECT_EQ(1, ProjectCount(u"销售收入"));
}

// An item with a journal entry is refused by a tip before any question is asked. An unused one is
// deleted only when the question is answered with OK.
TEST_F(IncExpItemPageTest, OnlyAnItemNoEntryUsesIsDeletedAndOnlyAfterOK) {
    ASSERT_TRUE(LogIn());
    PostEntry(u"支出", u"2025-03-03", u"房租", 10, u"现金", u"SZDDELI01");
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    {
        // The block ends this recorder and box before the loop sets up its own scripted answers.
        CTipRecorder tips;
        CScriptedMsgBox boxes;
        ClickRowButton(page, u"房租", CIncExpItemDlg::ColDelete);
        EXPECT_EQ(CString(u"无法删除已发生业务的收支项目！\r\n"), LastTip(tips));
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(1, ProjectCount(u"房租"));
    }
    struct Case {
        const char* name;
        int answer;
        int left;
    };
    // Cancel has to come first, since after OK the row is gone and a second click would find
    // nothing to delete.
    const Case cases[] = {
        {"Cancel keeps it", MSGBOX_RESULT_CANCEL, 1},
        {"OK deletes it", MSGBOX_RESULT_OK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedMsgBox boxes({c.answer});
        ClickRowButton(page, u"运费", CIncExpItemDlg::ColDelete);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(u"收支项目"), boxes.Calls()[0].caption);
        EXPECT_EQ(CString(u"您确认删除当前选中的收支项目吗？"), boxes.Calls()[0].text);
        EXPECT_EQ(c.left, ProjectCount(u"运费"));
        EXPECT_EQ(c.left == 1, ItemRow(page, u"运费") > 0);
    }
}

// Until something is saved, the new button takes the type from the filter: row 0 lists both types
// and falls back to 收入, row 1 is 收入 and row 2 is 支出. After a save, the last saved type wins over
// the filter.
TEST_F(IncExpItemPageTest, ANewItemTakesItsTypeFromTheFilterThenFromTheLastSave) {
    ASSERT_TRUE(LogIn());
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    struct Case {
        int filterRow;
        const char16_t* type;
    };
    // Before any save: "全部" gives "收入".
    for (const Case& c : {Case{0, u"收入"}, Case{1, u"收入"}, Case{2, u"支出"}}) {
        SCOPED_TRACE(c.filterRow);
        page->m_listType->setCurrentRow(c.filterRow);
        QTest::mouseClick(page->m_btnNew, Qt::LeftButton);
        EXPECT_EQ(CString(c.type), page->m_editType->GetWindowText());
        EXPECT_TRUE(page->m_editName->GetWindowText().IsEmpty());
        // 0 marks a new item. The form is not cancelled between the cases, so the button must also
        // reset a form that is already open.
        EXPECT_EQ(0, page->m_nSelectedID);
    }
    // The filter lists only its type.
    page->m_listType->setCurrentRow(1);
    EXPECT_EQ(0, ItemRow(page, u"房租"));
    EXPECT_GT(ItemRow(page, u"利息收入"), 0);

    // Back to the unfiltered list, so that the expense item saved next can be found in the grid.
    page->m_listType->setCurrentRow(0);
    QTest::mouseClick(page->m_btnNew, Qt::LeftButton);
    SaveForm(page, u"快递费", u"支出");
    EXPECT_EQ(CString(u"支出"), ProjectText(u"AccountType", u"快递费"));
    EXPECT_EQ(CString(u"3"), ProjectText(u"ProjectType", u"快递费"));
    EXPECT_GT(ItemRow(page, u"快递费"), 0);
    // The form stays open for the next item, of the type saved last, whatever the filter.
    EXPECT_TRUE(page->m_editName->isVisible());
    EXPECT_EQ(CString(u"支出"), page->m_editType->GetWindowText());
    // The filter now says 收入 while the last save was 支出, so the check below can tell which of the
    // two decides.
    page->m_listType->setCurrentRow(1);
    QTest::mouseClick(page->m_btnNew, Qt::LeftButton);
    EXPECT_EQ(CString(u"支出"), page->m_editType->GetWindowText());
    // The type comes from its pop-up, which the type edit opens when it gets the focus;
    // Enter in the name edit saves.
    page->m_editType->setFocus();
    // Lets pending focus events run, since gaining focus is what opens the pop-up.
    QApplication::processEvents();
    ASSERT_NE(nullptr, page->m_pTypePicker);
    EXPECT_TRUE(page->m_pTypePicker->isVisible());
    EXPECT_EQ(CDatePeriodDlg::TypeIncomeExpense, page->m_pTypePicker->GetChoiceType());
    page->m_pTypePicker->ApplyChoice(u"收入", CTime(), CTime());
    EXPECT_EQ(CString(u"收入"), page->m_editType->GetWindowText());
    EXPECT_FALSE(page->m_pTypePicker->isVisible());
    page->m_editName->setText(QStringLiteral("租金收入"));
    QTest::keyClick(page->m_editName, Qt::Key_Return);
    EXPECT_EQ(CString(u"收入"), ProjectText(u"AccountType", u"租金收入"));
    // An empty name is asked for before anything is stored.
    CTipRecorder tips;
    // Two spaces count as an empty name.
    SaveForm(page, u"  ", u"支出");
    EXPECT_EQ(CString(u"请输入项目名称！"), LastTip(tips));
}

// One set of rights and what the page should then allow. The tip is kept as UTF-8 and converted
// before the comparison; null means that editing is permitted.
struct RightsCase {
    const char* name;
    std::vector<const char16_t*> rights;
    bool newShown;
    bool emptyRowOpensForm; // a double click on an empty row
    const char* editTip;    // the "修改" button of "运费"; null: the form opens
    bool deletePrompted;    // "删除" refused with the right prompt
};

class IncExpItemRightsTest : public IncExpItemPageTest,
                             public ::testing::WithParamInterface<RightsCase> {};

TEST_P(IncExpItemRightsTest, TheRightsDecideWhatTheUserMayDo) {
    const RightsCase& c = GetParam();
    ASSERT_TRUE(LogInWithRightList(c.rights));
    m_dialog->resize(1100, 800); // room for empty rows below the items
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(c.newShown, page->m_btnNew->isVisible());

    // Rows count from 1, so with 12 items the first empty row is 13. The next two checks confirm
    // that the grid has that row and that it is blank.
    const int empty = page->m_nItemCount + 1;
    ASSERT_LE(empty, page->m_pGrid->GetMaxRows());
    ASSERT_TRUE(ItemCell(page, CIncExpItemDlg::ColID, empty).IsEmpty());
    page->m_pGrid->SetActiveCell(CIncExpItemDlg::ColName, empty);
    // The handler works on the active cell, so the cell is set first. With the right to add, a
    // blank row opens a new item (0); without it, nothing is selected (-1).
    page->OnGridDblClick();
    EXPECT_EQ(c.emptyRowOpensForm, page->m_editName->isVisible());
    EXPECT_EQ(c.emptyRowOpensForm ? 0 : -1, page->m_nSelectedID);
    // Closes a form the double click may have opened; otherwise the later check that a refused
    // edit leaves it hidden would fail.
    QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);

    CTipRecorder tips;
    ClickRowButton(page, u"运费", CIncExpItemDlg::ColEdit);
    if (c.editTip != nullptr) {
        EXPECT_EQ(CString::FromUtf8(c.editTip), LastTip(tips));
        EXPECT_FALSE(page->m_editName->isVisible());
    } else {
        EXPECT_TRUE(page->m_editName->isVisible());
        EXPECT_EQ(CString(u"运费"), page->m_editName->GetWindowText());
    }
    // One box appears in either case, the missing right or the delete question. Cancel dismisses
    // the first and declines the second, so the item survives under all the rights tested.
    CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
    ClickRowButton(page, u"运费", CIncExpItemDlg::ColDelete);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(c.deletePrompted ? CString(u"您没有相应的权限！")
                               : CString(u"您确认删除当前选中的收支项目吗？"),
              boxes.Calls()[0].text);
    EXPECT_EQ(1, ProjectCount(u"运费"));
}

// The case name becomes part of the test name, so it has to be unique and made of characters
// GoogleTest accepts, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Rights, IncExpItemRightsTest,
    ::testing::Values(
        RightsCase{"OnlyThePage", {u"1400"}, false, false, "您没有收支项目的修改权限！\r\n", true},
        RightsCase{
            "Adding", {u"1400", u"1401"}, true, true, "您没有收支项目的修改权限！\r\n", true},
        RightsCase{
            "ChangingAndDeleting", {u"1400", u"1402", u"1403"}, false, false, nullptr, false}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

TEST_F(IncExpItemPageTest, DownPastTheLastRowWrapsToTheFirst) {
    ASSERT_TRUE(LogIn());
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    // This is the last grid row, not the last item; blank padding rows take part in the wrap too.
    // With 30 rows, Down goes from 30 to 1 and Up returns to 30.
    const int last = page->m_pGrid->GetMaxRows();
    ASSERT_GE(last, CIncExpItemDlg::kMinRows);
    page->m_pGrid->SetActiveCell(CIncExpItemDlg::ColName, last);
    page->m_pGrid->setFocus();
    ASSERT_NE(nullptr, QApplication::focusWidget());
    // The key goes to whichever widget holds the focus, which may be a child of the grid rather
    // than the grid itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(1, page->m_pGrid->GetActiveRow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(last, page->m_pGrid->GetActiveRow());
    COLORREF back = 0;
    COLORREF text = 0;
    page->m_pGrid->GetColor(CIncExpItemDlg::ColName, last, &back, &text);
    EXPECT_EQ(0xFFEBE1u, back) << "the current row is highlighted";
}

} // namespace

namespace {

// When the list query fails, the page must report the database error once and show no leftover
// rows.
TEST_F(IncExpItemPageTest, AListThatCannotBeReadIsTold) {
    ASSERT_TRUE(LogIn());
    CIncExpItemDlg* page = OpenItems();
    ASSERT_NE(nullptr, page);
    ASSERT_GT(ItemRow(page, u"房租"), 0);
    // Renaming the table makes the next query fail. The name is restored before the first
    // assertion, so a failed check cannot leave the database without it.
    Db().execDML(u"alter table Project rename to ProjectAway");
    CScriptedMsgBox boxes;
    // Changing the filter triggers the reload. Row 2 lists expenses, where 房租 belongs, so its
    // absence below comes from the failed read and not from the filter.
    page->m_listType->setCurrentRow(2);
    Db().execDML(u"alter table ProjectAway rename to Project");
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"收支项目"), boxes.Calls()[0].caption);
    EXPECT_NE(-1, boxes.Calls()[0].text.Find(u"Project")) << boxes.Calls()[0].text.ToUtf8();
    EXPECT_EQ(0, ItemRow(page, u"房租"));
}

} // namespace
