// The customer list as the router opens it: searching, hiding customers who owe nothing
// (and the choice after a restart), deleting, the links and double clicks with and without
// the rights, the arrow keys, and the total.

#include "CustomerTestSupport.h"

#include "AccountSetDB.h"
#include "PartnerListRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace {

// Runs the customer list against a real account set and compares the grid, the total row and the
// message boxes with what was stored. A test logs in, adds partners through the database and only
// then opens the page, so the first listing already shows them. Tests with several cases or a
// restart close the main window in between; page and grid pointers must be fetched again after
// that. Where a case needs a clean start, the account files are removed before the next login.
class CustomerListTest : public CustomerTest {
protected:
    // The clerk (user ID 2) with the page's right and these.
    void PrepareClerk(const std::vector<const char16_t*>& rights) {
        // This runs first and the rights below are added to what it leaves, so the order matters.
        // It must happen before the clerk logs in.
        PrepareClerkWithSalesOnly();
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        // The list is copied so that 1100 can be added for each caller without changing the
        // caller's own list.
        std::vector<const char16_t*> all = rights;
        all.push_back(u"1100");
        for (const char16_t* right : all) {
            db.execDML(u"insert into UserResource (UserName, ResCode) values ('2', ?)",
                       CString(right));
        }
        // Closed before the login that follows, so that the main window does not share the file
        // with these connections.
        db.close();
        web.close();
    }

    CString Setting() {
        CppSQLite3Query query = Db().execQuery(
            u"select SettingVal from SysSetting where SettingType='HideCustZeroMoney'");
        return query.eof() ? CString(u"<none>") : CString(query.getStringField(0));
    }

    // Grid rows start at 1, so 0 can mean that no filler row was found. Callers assert on the
    // result before they use it as a row.
    static int FirstFillerRow(CCustomerDlg* page) {
        for (int row = 1; row <= page->m_pGrid->GetMaxRows(); ++row) {
            if (page->m_pGrid->GetText(CCustomerDlg::ColID, row).isEmpty()) {
                return row;
            }
        }
        return 0;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(CustomerListTest, TheHintAndAllCustomersListEveryone) {
    ASSERT_TRUE(LogIn());
    AddPartner(u"张三", u"100", 1, u"老张", u"13800000001");
    AddPartner(u"李四", u"0", 1, u"小李", u"13900000002");
    AddPartner(u"王五", u"-5");
    AddPartner(u"供应商丙", u"7", 2);
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->m_editSearch->IsHintLook());
    // By search code; neither the supplier nor the built-in customers.
    const Names everyone = {"李四", "王五", "张三"};
    EXPECT_EQ(everyone, Listed(page));
    struct Case {
        const char* typed;
        Names listed;
    };
    // The keyword is searched in more than the name: 小李 is the contact of 李四, and 13800 begins the
    // phone of 张三 but not the 139 number. The hint text and the empty text list everyone, and
    // blanks around the hint do not matter.
    const Case cases[] = {
        {"全部客户", everyone}, {"张", {"张三"}}, {"小李", {"李四"}},       {"13800", {"张三"}},
        {"nobody", {}},         {"", everyone},   {" 全部客户 ", everyone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Search(page, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.listed, Listed(page));
    }
    // Enter takes the customer the picker offers into the box; the next Enter searches.
    Type(page->m_editSearch, QStringLiteral("张"));
    ASSERT_NE(nullptr, page->m_pListPicker);
    EXPECT_TRUE(page->m_pListPicker->isVisible());
    // The first Enter belongs to the picker: it turns 张 into 张三 and must not be needed a second
    // time for the same purpose.
    QTest::keyClick(page->m_editSearch, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("张三"), page->m_editSearch->text());
    QTest::keyClick(page->m_editSearch, Qt::Key_Return);
    EXPECT_EQ(Names{"张三"}, Listed(page));
    // Back to the full list, since the checks below look at row 1 and at the first filler row.
    Search(page, QString());
    // Filler rows fill the page and carry no links.
    const int filler = FirstFillerRow(page);
    ASSERT_GT(filler, 0);
    EXPECT_EQ(page->m_nRowCount, page->m_pGrid->GetMaxRows());
    EXPECT_GE(page->m_nRowCount, CCustomerDlg::kMinRows);
    EXPECT_EQ(CString(u""), Shown(page->m_pGrid, CCustomerDlg::ColDelete, filler));
    EXPECT_EQ(CString(u"收款"), Shown(page->m_pGrid, CCustomerDlg::ColReceipt, 1));
    EXPECT_EQ(CString(u"合计"), CStringOf(page->m_pGridTotal->GetText(0, 1)));
    // These columns are hidden, not absent: FirstFillerRow reads the ID from one of them.
    for (int col : {CCustomerDlg::ColCode, CCustomerDlg::ColFax, CCustomerDlg::ColDisabled,
                    CCustomerDlg::ColID}) {
        EXPECT_TRUE(page->m_pGrid->IsColHidden(col)) << col;
    }
    int anchorCol = 0, anchorRow = 0, cols = 0, rows = 0;
    // Asking for the header cell of ColReceipt returns the cell its span starts from. Anchor
    // ColDelete with 3 columns means that one heading stands over the link columns.
    ASSERT_TRUE(page->m_pGrid->GetCellSpan(CCustomerDlg::ColReceipt, 0, &anchorCol, &anchorRow,
                                           &cols, &rows));
    EXPECT_EQ(CCustomerDlg::ColDelete, anchorCol);
    EXPECT_EQ(3, cols);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CustomerListTest, HidingZeroDebtKeepsNegativesAndSurvivesAReopen) {
    ASSERT_TRUE(LogIn());
    // One customer on each side of zero and one at zero, so that a filter written as "greater than
    // zero" would wrongly lose 预付 with -20.
    AddPartner(u"零欠款", u"0");
    AddPartner(u"欠款", u"50");
    AddPartner(u"预付", u"-20");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(3u, Listed(page).size());
    // The caption names what the next click will do, not the present state, so it changes with
    // each click.
    EXPECT_EQ(QStringLiteral("隐藏零欠款(&S)"), page->m_btnZeroDebt->text());
    Click(page->m_btnZeroDebt);
    EXPECT_EQ(QStringLiteral("显示全部(&S)"), page->m_btnZeroDebt->text());
    EXPECT_EQ((Names{"欠款", "预付"}), Listed(page));
    // The choice is stored at the click itself and not when the window closes.
    EXPECT_EQ(CString(u"1"), Setting());

    CloseMainWindow();
    // The old page went with its window. The state is checked before the button is touched, so it
    // can only come from the stored setting.
    page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->m_bShowZeroDebt);
    EXPECT_EQ(QStringLiteral("显示全部(&S)"), page->m_btnZeroDebt->text());
    EXPECT_EQ((Names{"欠款", "预付"}), Listed(page));
    Click(page->m_btnZeroDebt);
    EXPECT_EQ(3u, Listed(page).size());
    EXPECT_EQ(CString(u"0"), Setting());
}

TEST_F(CustomerListTest, ACustomerWithBusinessIsRefusedBeforeAnyQuestion) {
    ASSERT_TRUE(LogIn());
    struct Case {
        const char16_t* name;
        const char16_t* business; // the statement that gives the customer business
    };
    // Each statement adds one row to one table, so a check that overlooks one of the three tables
    // fails in its own case. The single placeholder takes the customer's ID.
    const Case cases[] = {
        {u"有销售", u"insert into SaleBills (CompanyID, IsSystem) values (?, 0)"},
        {u"有进货", u"insert into PurBills (CompanyID, IsSystem) values (?, 0)"},
        {u"有收款", u"insert into Account (AccountID, CompanyID) values (9, ?)"},
    };
    // The business is added for each customer before the page opens, and the refusals are then
    // tried one after another on the same list.
    for (const Case& c : cases) {
        const int id = AddPartner(c.name, u"10");
        Db().execDML(c.business, id);
    }
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        // A fresh record for each case. The comparison below is with the full list of boxes, so a
        // question asked before the refusal would fail it.
        Script();
        ClickLink(page, c.name, CCustomerDlg::ColDelete);
        EXPECT_EQ(Names{"客户已经发生业务，无法直接删除！"}, BoxTexts());
        EXPECT_EQ(1, PartnersNamed(c.name));
    }
}

TEST_F(CustomerListTest, DeletingAsksFirstAndTakesTheOpeningDebtBillAlong) {
    ASSERT_TRUE(LogIn());
    // The ID is kept because the customer's row is gone by the time the bills are counted.
    const int id = AddPartner(u"待删", u"10");
    AddPartner(u"留下", u"1");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Cancel first, on the same customer: the question must appear and the row must survive before
    // the real delete is tried.
    Script({MSGBOX_RESULT_CANCEL});
    ClickLink(page, u"待删", CCustomerDlg::ColDelete);
    EXPECT_EQ(Names{"您确认删除当前选中的客户吗？"}, BoxTexts());
    EXPECT_EQ(1, PartnersNamed(u"待删"));
    Script({MSGBOX_RESULT_OK});
    ClickLink(page, u"待删", CCustomerDlg::ColDelete);
    EXPECT_EQ(0, PartnersNamed(u"待删"));
    CString sql;
    // The opening debt of 10 has a bill in SaleBills. It must not block the delete as a real sale
    // does, and it must not stay behind without its customer.
    sql.Format(u"select count(*) from SaleBills where CompanyID=%d", id);
    EXPECT_EQ(0, Count(sql));
    EXPECT_EQ(Names{"留下"}, Listed(page));
}

TEST_F(CustomerListTest, FillerRowLinksDoNothingAndDoubleClicksFollowTheRights) {
    struct Case {
        const char* name;
        // An empty list alone would not tell the administrator from a clerk without rights, which
        // is why clerk is a separate flag.
        std::vector<const char16_t*> rights; // empty: the administrator
        bool clerk;
        bool newOnFiller;
        bool editOnCustomer;
    };
    // The two rights are tested apart: 1101 allows a new customer from a filler row, 1102 allows
    // editing an existing one. 2200 gives the clerk a right that opens neither.
    const Case cases[] = {
        {"administrator", {}, false, true, true},
        {"only 1101", {u"1101"}, true, true, false},
        {"only 1102", {u"1102"}, true, false, true},
        {"neither", {u"2200"}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is closed before the files are removed, since Windows refuses to delete a
        // file that is held open. A file that is not there is no error for remove.
        CloseMainWindow();
        std::filesystem::remove(m_folder.file("data.lmr"));
        std::filesystem::remove(m_folder.file("web.info"));
        if (c.clerk) {
            // After the removal, or the rights would be deleted with the old files, and before the
            // login, which has to find them.
            PrepareClerk(c.rights);
        }
        ASSERT_TRUE(LogIn(c.clerk ? kClerkIndex : kOwnerIndex));
        AddPartner(u"客户甲", u"12");
        CCustomerDlg* page = Open();
        ASSERT_NE(nullptr, page);
        CSpreadGrid* grid = page->m_pGrid;
        EXPECT_EQ(c.editOnCustomer, !grid->IsColHidden(CCustomerDlg::ColEdit));
        const int filler = FirstFillerRow(page);
        // Greater than 1, because row 1 must hold 客户甲 and the filler rows start below it.
        ASSERT_GT(filler, 1);
        Script();
        for (int col : {CCustomerDlg::ColDelete, CCustomerDlg::ColEdit, CCustomerDlg::ColReceipt}) {
            if (grid->IsColHidden(col)) {
                // A hidden column offers no place to click, so the handler is called directly; it
                // has to ignore the filler row by itself.
                page->OnGridCellClick(col, filler);
            } else {
                ClickCell(grid, col, filler);
            }
        }
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_FALSE(page->m_bPanelDisplayed);
        EXPECT_EQ(nullptr, m_dialog->m_tabBar->FindTabWindow(u"收款单"));

        DoubleClickCell(grid, CCustomerDlg::ColName, filler);
        // Without the right neither the panel nor new mode may appear; with it both must, so one
        // flag serves both checks.
        EXPECT_EQ(c.newOnFiller, page->m_bPanelDisplayed);
        EXPECT_EQ(c.newOnFiller, page->m_bNewMode);
        if (page->m_bPanelDisplayed) {
            // The panel is closed again, otherwise the check after the next double click could
            // pass on the panel left open here.
            Click(page->m_btnCancel);
        }
        DoubleClickCell(grid, CCustomerDlg::ColName, RowOf(page, u"客户甲"));
        EXPECT_EQ(c.editOnCustomer, page->m_bPanelDisplayed);
        if (c.editOnCustomer) {
            EXPECT_FALSE(page->m_bNewMode);
            EXPECT_EQ(QStringLiteral("客户甲"), page->m_editName->text());
            // The stored 12 is shown with two decimals.
            EXPECT_EQ(QStringLiteral("12.00"), page->m_editCurAmount->text());
            // While the panel is open the list's outputs wait.
            EXPECT_FALSE(page->m_btnExport->isEnabled());
            EXPECT_FALSE(page->m_btnZeroDebt->isEnabled());
        }
        EXPECT_TRUE(BoxTexts().empty());
    }
}

TEST_F(CustomerListTest, UpAndDownWrapAroundTheRows) {
    ASSERT_TRUE(LogIn());
    AddPartner(u"甲", u"1");
    AddPartner(u"乙", u"2");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CSpreadGrid* grid = page->m_pGrid;
    // The wrap goes over the rows of the grid, filler rows included: last is the final grid row
    // and not the second customer.
    const int last = grid->GetMaxRows();
    // With fewer than three rows, last would coincide with row 1 or 2 and the steps below would
    // prove nothing.
    ASSERT_GT(last, 2);
    // The click sets the starting row and gives the grid the focus that the key presses need.
    ClickCell(grid, CCustomerDlg::ColName, 1);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == grid || grid->isAncestorOf(focus));
    struct Step {
        Qt::Key key;
        int row;
    };
    // From row 1 the rows are last, 1, 2, 1, last, 1, so both ends are crossed upwards and
    // downwards.
    const Step steps[] = {{Qt::Key_Up, last}, {Qt::Key_Down, 1},  {Qt::Key_Down, 2},
                          {Qt::Key_Up, 1},    {Qt::Key_Up, last}, {Qt::Key_Down, 1}};
    for (const Step& step : steps) {
        // The focus is asked for at each step, in case moving the row hands it to another widget.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QApplication::processEvents();
        EXPECT_EQ(step.row, grid->GetActiveRow());
        EXPECT_EQ(step.row, page->m_nHighlightRow);
        COLORREF back = 0, fore = 0;
        grid->GetColor(CCustomerDlg::ColName, step.row, &back, &fore);
        // A COLORREF holds blue in the high byte, so 0xFFEBE1 is red E1, green EB and blue FF, a
        // light blue.
        EXPECT_EQ(0xFFEBE1u, back);
    }
    // Enter and Esc change nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(page->m_bPanelDisplayed);
    EXPECT_TRUE(page->isVisible());
}

TEST_F(CustomerListTest, TheTotalAddsEveryCustomerInTheMoneyDecimals) {
    struct Case {
        int decimals;
        const char16_t* first;
        const char16_t* withoutCode;
        const char* total;
    };
    // 1.2345 and 2.0001 give 3.2346. Rounding each amount to two decimals first would give 3.23,
    // so the second case shows that the setting reaches the total.
    const Case cases[] = {
        {2, u"10.5", u"5.25", "15.75"},
        {4, u"1.2345", u"2.0001", "3.2346"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        CloseMainWindow();
        // A new account set for each case, or the two customers of the first one would be added
        // into the second total.
        std::filesystem::remove(m_folder.file("data.lmr"));
        ASSERT_TRUE(LogIn());
        AddPartner(u"有代码", c.first);
        AddPartner(u"无代码", c.withoutCode);
        // An empty code must not keep a customer out of the total; without 5.25 the first case
        // would show 10.50.
        Db().execDML(u"update Companies set CompanyCode='' where CompanyName='无代码'");
        // The opening-debt posting keeps two decimals; the receivables as a shop with four
        // money decimals holds them.
        Db().execDML(u"update Companies set CurAmount=? where CompanyName='有代码'",
                     CString(c.first));
        Db().execDML(u"update Companies set CurAmount=? where CompanyName='无代码'",
                     CString(c.withoutCode));
        // Opened after the updates, since the page reads the amounts when it fills the list.
        CCustomerDlg* page = Open(c.decimals);
        ASSERT_NE(nullptr, page);
        ASSERT_EQ(2u, Listed(page).size());
        EXPECT_EQ(CString(c.total), Shown(page->m_pGridTotal, CCustomerDlg::ColAmount, 1));
    }
}

TEST_F(CustomerListTest, AFailedQueryIsShownAndLeavesTheListEmpty) {
    ASSERT_TRUE(LogIn());
    AddPartner(u"张三", u"200");
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1u, Listed(page).size());
    // Every read of Companies is refused.
    sqlite3_set_authorizer(
        Db().handle(),
        [](void*, int action, const char* table, const char*, const char*, const char*) {
            // The null test comes before the comparison, because other actions pass no table name
            // and a std::string must not be built from null.
            return action == SQLITE_READ && table != nullptr && std::string(table) == "Companies"
                       ? SQLITE_DENY
                       : SQLITE_OK;
        },
        nullptr);
    Click(page->m_btnSearch);
    // Removed right after the click, so that later reads of Companies on this connection work
    // again.
    sqlite3_set_authorizer(Db().handle(), nullptr, nullptr);
    EXPECT_TRUE(Listed(page).empty());
    // The next lines index the first call, so an empty record must stop the test here.
    ASSERT_EQ(1u, m_boxes->Calls().size());
    EXPECT_EQ(CString(u"客户"), m_boxes->Calls()[0].caption);
    EXPECT_EQ(MSGBOX_ICON_WARNING, m_boxes->Calls()[0].iconKind);
    // The business logic's own text: its statement and the database's message.
    const CString text = m_boxes->Calls()[0].text;
    // Find returns -1 when the text is absent, so any other value means it was found.
    EXPECT_NE(-1, text.Find(u"SQL执行失败!")) << text.ToUtf8();
    EXPECT_NE(-1, text.Find(u"prohibited")) << text.ToUtf8();
    // The total has to be cleared along with the rows; 200.00 left below an empty list would be a
    // stale sum.
    EXPECT_EQ(CString(u"0.00"), Shown(page->m_pGridTotal, CCustomerDlg::ColAmount, 1));
}

TEST_F(CustomerListTest, EveryColumnShowsTheStoredCustomerInSearchCodeOrder) {
    ASSERT_TRUE(LogIn());
    using Partner = ListedPartner;
    // The last field is the amount as the grid shows it: -3.456 is rounded to -3.46 and 1000000
    // gets its thousands separators. Empty contact, phone and fax fields are included, as is a
    // name with a blank inside.
    const Partner partners[] = {
        {u"赵一", u"12.5", u"老赵", u"13800000011", u"010-1", u"12.50"},
        {u"陈 六", u"0", u"", u"", u"", u"0.00"},
        {u"钱二", u"-3.456", u"小钱", u"", u"020-2", u"-3.46"},
        {u"孙三", u"1000000", u"", u"13900000033", u"", u"1,000,000.00"},
    };
    for (const Partner& p : partners) {
        const int id = AddPartner(p.name, p.opening, 1, p.contact, p.tel);
        // The fax is written directly, because AddPartner is given none here.
        Db().execDML(u"update Companies set Fax=? where CompanyID=?", CString(p.fax), id);
    }
    // A disabled customer and a supplier, each with an amount, which must appear neither in the
    // rows nor in the total.
    Disable(AddPartner(u"停用的", u"9"));
    AddPartner(u"供应商甲", u"8", 2);
    CCustomerDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Takes the expected partners as indexes into partners. The number of rows is compared twice,
    // with the expectation and with the grid, so a surplus row in the list is noticed too.
    const auto check = [&](const std::vector<int>& expected) {
        // What each row shows is what the database holds for that partner.
        const PartnerListColumns columns{{CCustomerDlg::ColCode, CCustomerDlg::ColName,
                                          CCustomerDlg::ColContact, CCustomerDlg::ColTel,
                                          CCustomerDlg::ColFax, CCustomerDlg::ColDisabled,
                                          CCustomerDlg::ColID},
                                         CCustomerDlg::ColAmount,
                                         CCustomerDlg::ColReceipt,
                                         u"收款"};
        const int row = ExpectPartnerRows(
            Db(), 1, page->m_pGrid, partners, expected, columns,
            [](CSpreadGrid* grid, int col, int at) { return Shown(grid, col, at); });
        EXPECT_EQ(static_cast<int>(expected.size()), row);
        EXPECT_EQ(static_cast<size_t>(row), Listed(page).size());
    };
    check({0, 1, 2, 3});
    // 12.50 + 0.00 - 3.46 + 1,000,000.00 = 1,000,009.04. The disabled customer would add 9 and the
    // supplier 8.
    EXPECT_EQ(CString(u"1,000,009.04"), Shown(page->m_pGridTotal, CCustomerDlg::ColAmount, 1));
    // A keyword of blanks reads as none; a phone or a contact finds its customer.
    Search(page, QStringLiteral("  "));
    check({0, 1, 2, 3});
    // Only the phone of 赵一 begins with 138; that of 孙三 begins with 139.
    Search(page, QStringLiteral("138"));
    check({0});
    Search(page, QStringLiteral("小钱"));
    check({2});
    Search(page, QString());
    check({0, 1, 2, 3});
}
