// The settlement-account page as the router opens it: what a new account set lists, how
// balances and their total show, the rights, the reloads on refresh and tab activation, a
// resize with a half-typed panel, the keys, printing, and a screenshot with the panel open.

#include "SettleAcctTestSupport.h"

#include "MessageIds.h"
#include "NotePrintDlg.h"
#include "SettleAcctKeywordSearch.h"

#include <QLineEdit>

namespace {

// A COLORREF keeps red in its lowest byte, so this is pure red and not blue as in RGB hex
// notation.
constexpr COLORREF kRed = 0x0000FF;

COLORREF TextColour(CSpreadGrid* grid, int col, int row) {
    COLORREF back = 0;
    COLORREF fore = 0;
    grid->GetColor(col, row, &back, &fore);
    return fore;
}

// Adds a clerk whose rights each test chooses, on top of the shared settlement-account fixture.
class SettleAcctPageTest : public SettleAcctTest {
protected:
    // The clerk (user ID 2) with only these rights besides the page's own.
    void PrepareClerk(const std::vector<const char16_t*>& rights) {
        // This has to come first, since the rights below are added to the clerk it prepares. Call
        // the whole helper before LogIn, as the rights test does.
        PrepareClerkWithSalesOnly();
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        std::vector<const char16_t*> all = rights;
        // Added for every caller, so that even an empty list of rights lets the clerk open the
        // page.
        all.push_back(u"1800");
        for (const char16_t* right : all) {
            db.execDML(u"insert into UserResource (UserName, ResCode) values ('2', ?)",
                       CString(right));
        }
        // Both connections are closed here, before the caller logs in and the program works with
        // the same account set.
        db.close();
        web.close();
    }
};

} // namespace

TEST_F(SettleAcctPageTest, ANewAccountSetListsOnlyCashWhoseNameCannotChange) {
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(1, UseCount(u"140"));
    CSpreadGrid* grid = page->m_pGrid;
    // Only real accounts are counted here; the grid itself has more rows because of the filler.
    EXPECT_EQ(1, ListedAccounts(page));
    EXPECT_EQ(CString(u"现金"), CStringOf(grid->GetText(CSettleAcctDlg::kColName, 1)));
    EXPECT_EQ(CString(u""), Shown(grid, CSettleAcctDlg::kColDelete, 1));
    EXPECT_EQ(CString(u"修改"), Shown(grid, CSettleAcctDlg::kColEdit, 1));
    EXPECT_EQ(CString(u"0.00"), Shown(grid, CSettleAcctDlg::kColAmount, 1));
    EXPECT_EQ(CString(u"操作"), Shown(grid, CSettleAcctDlg::kColDelete, 0));
    int anchorCol = 0;
    int anchorRow = 0;
    int cols = 0;
    int rows = 0;
    // The heading is one cell across both link columns. Asked at the edit column, the span answers
    // with the delete column as its anchor, which is why the heading text was read from there.
    ASSERT_TRUE(
        grid->GetCellSpan(CSettleAcctDlg::kColEdit, 0, &anchorCol, &anchorRow, &cols, &rows));
    EXPECT_EQ(CSettleAcctDlg::kColDelete, anchorCol);
    EXPECT_EQ(2, cols);
    // Filler rows fill the page and carry no buttons.
    EXPECT_EQ(page->m_nVisibleRows, grid->GetMaxRows());
    EXPECT_GT(page->m_nVisibleRows, 10);
    EXPECT_EQ(CString(u""), Shown(grid, CSettleAcctDlg::kColEdit, 2));
    EXPECT_EQ(CString(u"合计"), CStringOf(page->m_pGridTotal->GetText(0, 1)));
    EXPECT_TRUE(grid->IsColHidden(CSettleAcctDlg::kColID));
    EXPECT_TRUE(grid->IsColHidden(CSettleAcctDlg::kColSearchCode));

    // For the cash account the panel opens with everything locked but the current balance.
    ClickEdit(page, u"现金");
    EXPECT_TRUE(page->m_bEditPanel);
    EXPECT_TRUE(page->m_bEditing);
    EXPECT_TRUE(page->m_editName->isVisible());
    EXPECT_EQ(QStringLiteral("现金"), page->m_editName->text());
    EXPECT_FALSE(page->m_editName->isEnabled());
    EXPECT_FALSE(page->m_editBankName->isEnabled());
    EXPECT_FALSE(page->m_editBankNo->isEnabled());
    EXPECT_FALSE(page->m_editInitAmount->isEnabled());
    EXPECT_TRUE(page->m_editCurAmount->isEnabled());
    // The open panel pushes the list down to this height; the resize test uses the same 204 in its
    // row count.
    EXPECT_EQ(204, page->m_pGrid->y());
    // Its balance is all that changes.
    Type(page->m_editCurAmount, QStringLiteral("50"));
    Click(page->m_btnSave);
    EXPECT_TRUE(m_plainBoxes.empty());
    // The saved balance is checked in three places: the database here, then the list row and the
    // total.
    EXPECT_DOUBLE_EQ(50, Amount(u"CurAmount", u"现金"));
    EXPECT_EQ(CString(u"现金"), CStringOf(grid->GetText(CSettleAcctDlg::kColName, 1)));
    EXPECT_EQ(CString(u"50.00"), Shown(page->m_pGridTotal, CSettleAcctDlg::kColAmount, 1));
}

TEST_F(SettleAcctPageTest, BalancesShowWithTheMoneyDecimalsNegativesInRed) {
    struct Case {
        const char* name;
        int decimals;
        const char16_t* stored;
        const char16_t* shown;
        bool red;
    };
    // Balances are rounded and padded to the money decimals: -12.5 becomes -12.50 with two,
    // 1.23456 becomes 1.2346 with four.
    for (const Case& c : std::vector<Case>{
             {"negative", 2, u"-12.5", u"-12.50", true},
             {"four decimals are not cut to two", 4, u"1.23456", u"1.2346", false},
             {"thousands", 2, u"1234567.891", u"1,234,567.89", false},
         }) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, so the account of the case before can't add to the total
        // checked at the end.
        Restart();
        CSettleAcctDlg* page = nullptr;
        // The login comes before Open because the account must be stored before the page reads its
        // list.
        ASSERT_TRUE(LogIn());
        AddAccount(u"农行", c.stored, u"农业银行", u"6228");
        page = Open(c.decimals);
        ASSERT_NE(nullptr, page);
        const int row = RowOf(page, u"农行");
        ASSERT_GT(row, 0);
        EXPECT_EQ(CString(c.shown), Shown(page->m_pGrid, CSettleAcctDlg::kColAmount, row));
        // Compared in both directions: a negative balance must be red and a positive one must not
        // be.
        EXPECT_EQ(c.red, TextColour(page->m_pGrid, CSettleAcctDlg::kColAmount, row) == kRed);
        EXPECT_EQ(CString(u"农业银行"), Shown(page->m_pGrid, CSettleAcctDlg::kColBankName, row));
        EXPECT_EQ(CString(u"删除"), Shown(page->m_pGrid, CSettleAcctDlg::kColDelete, row));
        // The red stays through the highlight of a click.
        ClickCell(page->m_pGrid, CSettleAcctDlg::kColName, row);
        EXPECT_EQ(c.red, TextColour(page->m_pGrid, CSettleAcctDlg::kColAmount, row) == kRed);
        // Cash stands at zero, so the total equals the one account's balance, rounded in the same
        // way.
        EXPECT_EQ(CString(c.shown), Shown(page->m_pGridTotal, CSettleAcctDlg::kColAmount, 1));
    }
}

TEST_F(SettleAcctPageTest, TheTotalAddsEveryBalance) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"100");
    AddAccount(u"工行", u"-12.5");
    AddAccount(u"建行", u"30.25");
    // The cash balance is set in the database so that it counts too: 100 - 12.5 + 30.25 + 7.5 =
    // 125.25.
    Db().execDML(u"update SettleAcct set CurAmount=7.5 where SettleAcctName='现金'");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(4, ListedAccounts(page));
    EXPECT_EQ(CString(u"125.25"), Shown(page->m_pGridTotal, CSettleAcctDlg::kColAmount, 1));
    // The seeded account first.
    EXPECT_EQ(CString(u"现金"), CStringOf(page->m_pGrid->GetText(CSettleAcctDlg::kColName, 1)));
}

TEST_F(SettleAcctPageTest, MoreAccountsThanRowsGrowTheGridAndDropTheBarPictures) {
    ASSERT_TRUE(LogIn());
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->m_btnBar->isVisible());
    // Three accounts more than the page has rows, plus the cash account, make the m_nVisibleRows +
    // 4 expected below. They are stored behind the page's back, so it takes the refresh to list
    // them.
    for (int i = 0; i < page->m_nVisibleRows + 3; ++i) {
        AddAccount(CString(u"账户") + CString(std::to_string(i)), u"1");
    }
    Click(page->m_btnRefresh);
    EXPECT_EQ(page->m_nVisibleRows + 4, ListedAccounts(page));
    // With more accounts than visible rows there is no filler, and the grid is exactly as long as
    // the list.
    EXPECT_EQ(page->m_nVisibleRows + 4, page->m_pGrid->GetMaxRows());
    EXPECT_FALSE(page->m_btnBar->isVisible());
}

TEST_F(SettleAcctPageTest, RightsHideTheButtonsAndZeroTheLinkColumns) {
    struct Case {
        const char* name;
        std::vector<const char16_t*> rights;
        bool newShown, printShown, deleteWidth, editWidth;
    };
    // Right 1802 alone opens the edit column; the other three together give everything except that
    // column. The first case has only the page's own right.
    for (const Case& c : std::vector<Case>{
             {"none of the page's", {}, false, false, false, false},
             {"change only", {u"1802"}, false, false, false, true},
             {"add, delete, print", {u"1801", u"1803", u"1804"}, true, true, true, false},
         }) {
        SCOPED_TRACE(c.name);
        Restart();
        // The rights must be stored between the restart and the login, because Restart begins each
        // case anew.
        PrepareClerk(c.rights);
        ASSERT_TRUE(LogIn(kClerkIndex));
        AddAccount(u"农行", u"10");
        CSettleAcctDlg* page = Open();
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(c.newShown, page->m_btnNew->isVisible());
        EXPECT_EQ(c.printShown, page->m_btnPrint->isVisible());
        EXPECT_EQ(c.printShown, page->m_btnPreview->isVisible());
        // A missing right leaves the link column in the grid with width zero, so the column
        // numbers stay the same for all users.
        EXPECT_EQ(c.deleteWidth, page->m_pGrid->GetColWidth(CSettleAcctDlg::kColDelete) > 0);
        EXPECT_EQ(c.editWidth, page->m_pGrid->GetColWidth(CSettleAcctDlg::kColEdit) > 0);
        // Hidden buttons keep their places.
        EXPECT_EQ(113, page->m_btnPrint->x());
        // A double-click opens the account only with the right to change it.
        DoubleClickCell(page->m_pGrid, CSettleAcctDlg::kColName, RowOf(page, u"农行"));
        EXPECT_EQ(c.editWidth, page->m_bEditing);
    }
}

TEST_F(SettleAcctPageTest, TabActivationAndRefreshReloadTheList) {
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    AddAccount(u"农行", u"10");
    // Storing an account does not notify the open page; this 0 makes sure that the later find
    // comes from the reload.
    EXPECT_EQ(0, RowOf(page, u"农行"));
    // Back to the page's tab from another one: the tab bar tells the page.
    m_dialog->OpenFunction(1, u"销售单");
    Flush();
    m_dialog->OpenFunction(1, u"结算账户");
    Flush();
    EXPECT_GT(RowOf(page, u"农行"), 0);

    AddAccount(u"工行", u"10");
    Click(page->m_btnRefresh);
    EXPECT_GT(RowOf(page, u"工行"), 0);
}

TEST_F(SettleAcctPageTest, AResizeKeepsWhatThePanelHolds) {
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Click(page->m_btnNew);
    Fill(page, QStringLiteral("农行"), QStringLiteral("农业银行"), QStringLiteral("622"),
         QStringLiteral("-5"));
    // Taken before the resize, as the texts were never saved and exist only in the panel's fields.
    const auto typed = PanelTexts(page);
    page->resize(1100, 650);
    Flush();
    EXPECT_EQ(typed, PanelTexts(page));
    EXPECT_TRUE(page->m_editName->isVisible());
    // The list still fits the page below the panel.
    EXPECT_EQ((page->height() - 10 - 204 - 2 * 26) / 23, page->m_nVisibleRows);
}

TEST_F(SettleAcctPageTest, EnterInAFieldSavesEscDoesNothing) {
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Click(page->m_btnNew);
    Fill(page, QStringLiteral("农行"), QString(), QString(), QStringLiteral("8"));
    // Esc must neither close the page nor store the half-finished account, hence both checks.
    QTest::keyClick(page->m_editName, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(0, AccountID(u"农行"));
    QTest::keyClick(page->m_editName, Qt::Key_Return);
    EXPECT_GT(AccountID(u"农行"), 0);
    // The opening balance typed into the panel also becomes the current balance of a new account.
    EXPECT_DOUBLE_EQ(8, Amount(u"CurAmount", u"农行"));
    // A new account keeps the panel open and empty for the next one.
    EXPECT_TRUE(page->m_bEditPanel);
    EXPECT_EQ(QString(), page->m_editName->text());
    // Enter on the grid does nothing.
    page->m_pGrid->setFocus();
    // The key goes to whichever widget really holds the focus, which may be a child of the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Cash and the account saved above; Enter on the grid has not stored another.
    EXPECT_EQ(2, ListedAccounts(page));
}

TEST_F(SettleAcctPageTest, PrintAndPreviewGoThroughTheDialogRunner) {
    // Records the print requests, so the test can read them and no real dialog has to be answered.
    CRecordingDialogRunner runner;
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"10", u"农业银行", u"6228");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    Click(page->m_btnPrint);
    Click(page->m_btnPreview);
    ASSERT_EQ(2u, runner.prints.size());
    // Both buttons must send the same request; only the action, checked after the loop, differs.
    for (size_t i = 0; i < 2; ++i) {
        const NotePrintRequest& request = runner.prints[i].request;
        // The two entries are cash and the account added above.
        EXPECT_EQ(2, request.m_nEntryCount);
        EXPECT_EQ(1, request.m_nCopies);
        EXPECT_EQ(CString(u"SettleAccount.ndf"), request.m_strNoteFile);
        EXPECT_EQ(CString(u"结算账户"), request.m_strNoteType);
        EXPECT_EQ(CString(u"结算账户打印"), request.m_strCaption);
        EXPECT_GT(runner.prints[i].stagedRows, 10);
    }
    EXPECT_EQ(NOTEPRINT_PRINT, runner.prints[0].request.m_nAction);
    EXPECT_EQ(NOTEPRINT_PREVIEW, runner.prints[1].request.m_nAction);

    // A staging that fails says why and opens nothing.
    CScriptedMsgBox boxes;
    FailOn(u"before insert", u"SysPrintData");
    Click(page->m_btnPrint);
    // Still the two earlier requests: the failed staging must not reach the dialog.
    EXPECT_EQ(2u, runner.prints.size());
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"结算账户"), boxes.Calls()[0].caption);
    // Find returns -1 when the text is absent, so this asks only that the database's own message
    // is part of the box.
    EXPECT_NE(-1, boxes.Calls()[0].text.Find(u"injected failure"));
    EXPECT_EQ(0, Db().execScalar(u"select count(*) from SysPrintData"));
    // Lifted before the next part, so that the failure there can come only from reading the list.
    StopFailing();

    // So does an account list that cannot be read: it is no empty list.
    FailFunction("instr");
    Click(page->m_btnPreview);
    StopFailingCounts();
    EXPECT_EQ(2u, runner.prints.size());
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_NE(-1, boxes.Calls()[1].text.Find(u"执行查询往来单位资资料时SQL报错"));
    EXPECT_EQ(0, Db().execScalar(u"select count(*) from SysPrintData"));
}

TEST_F(SettleAcctPageTest, TheHiddenKeywordBoxReloadsByItsKeyword) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"工商银行", u"1");
    AddAccount(u"银行卡", u"1");
    AddAccount(u"建设", u"1");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CKeywordSearchDlg* box = page->m_pSearchDlg;
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(box->IsHintShown());
    EXPECT_EQ(CString(), box->GetKeyword());
    // What the user types is a change; what the program sets is none.
    box->Edit()->setFocus();
    // The event carries the character as its text and no real key code; the line edit inserts that
    // text as if it had been typed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("银"));
    QApplication::sendEvent(box->Edit(), &press);
    // "银" is at position 0 in 银行卡 and at 2 in 工商银行, hence their order. 建设 and the cash account do
    // not contain it and drop out.
    EXPECT_EQ(2, ListedAccounts(page));
    EXPECT_EQ(CString(u"银行卡"), CStringOf(page->m_pGrid->GetText(CSettleAcctDlg::kColName, 1)));
    EXPECT_EQ(CString(u"工商银行"), CStringOf(page->m_pGrid->GetText(CSettleAcctDlg::kColName, 2)));
    box->SetKeyword(CString());
    EXPECT_EQ(2, ListedAccounts(page));
    // SetKeyword has changed the box silently, so the list stays filtered until this message asks
    // for a reload. The empty keyword then brings back the three accounts and cash.
    SendMessage(page, WM_KEYWORD_CHANGED, 0, 0);
    EXPECT_EQ(4, ListedAccounts(page));
}

TEST_F(SettleAcctPageTest, ScreenshotWithANegativeBalanceAndThePanelOpen) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"-12.5", u"中国农业银行", u"6228480012345678");
    AddAccount(u"工行", u"2680.4", u"中国工商银行", u"6222020012345678");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ClickEdit(page, u"农行");
    ASSERT_TRUE(page->m_bEditPanel);
    Flush();
    // The picture is not compared with anything here; the assertions before it only make sure that
    // page and panel are open.
    SaveShot(page, "SettleAcctPanel.png");
}
