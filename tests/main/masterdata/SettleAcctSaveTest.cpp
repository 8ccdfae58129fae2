// Saving the panel of the settlement-account page over a real account set: the field
// checks, names that exist already, changes of the balance, and the failures that must
// leave the account set as it was with the typed values still in the panel.

#include "SettleAcctTestSupport.h"

namespace {

// Each test fills the panel by simulated typing, clicks Save and then compares three things: the
// rows in the database, the texts left in the panel, and the balloons or boxes that were recorded.
// A Snapshot() taken before the click is the yardstick for a refused save, since equal text means
// no row of the account tables changed. Where accounts are added directly, LogIn() has to run
// first, because Db() reaches the database through the main window. Open() then finds that window
// and skips its own login.
class SettleAcctSaveTest : public SettleAcctTest {
protected:
    // A failed Open() is passed on as nullptr without touching the button, so the caller's
    // ASSERT_NE ends the test there.
    CSettleAcctDlg* OpenNew() {
        CSettleAcctDlg* page = Open();
        if (page != nullptr) {
            Click(page->m_btnNew);
        }
        return page;
    }
};

} // namespace

TEST_F(SettleAcctSaveTest, ChecksShowABalloonAtTheFieldAtFault) {
    struct Case {
        const char* name;
        const char16_t* account;
        const char16_t* bankName;
        const char16_t* bankNo;
        const char16_t* balloon;
        int field; // 0 name, 1 bank name, 2 bank number
    };
    CSettleAcctDlg* page = OpenNew();
    ASSERT_NE(nullptr, page);
    // One snapshot serves all three cases, because none of them may write anything.
    const std::string before = Snapshot();
    for (const Case& c : std::vector<Case>{
             {"no name", u"", u"工行", u"6222", u"请输入账户名称", 0},
             {"bank without number", u"工行", u"工商银行", u"", u"银行名称非空，请输入银行账号", 2},
             {"number without bank", u"工行", u"", u"6222", u"银行账号非空，请输入银行名称", 1},
         }) {
        SCOPED_TRACE(c.name);
        // Without this, tips of the previous case would be counted in the check for exactly one.
        m_tips.Clear();
        Fill(page, QStringOf(CString(c.account)), QStringOf(CString(c.bankName)),
             QStringOf(CString(c.bankNo)), QStringLiteral("5"));
        // Read back after Fill, which has already moved the focus off the amount and so had it
        // reformatted. The typed strings themselves could differ from what the panel holds.
        const auto typed = PanelTexts(page);
        Click(page->m_btnSave);
        ASSERT_EQ(1u, m_tips.Tips().size());
        EXPECT_EQ(CString(c.balloon), m_tips.Tips()[0].text);
        QWidget* fields[] = {page->m_editName, page->m_editBankName, page->m_editBankNo};
        QWidget* field = fields[c.field];
        // The balloon points 10 pixels in from the left edge and 10 above the bottom edge of the
        // field, in screen coordinates. In a field 30 high that is the local point (10, 20).
        EXPECT_EQ(field->mapToGlobal(QPoint(10, field->height() - 10)), m_tips.Tips()[0].point);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(typed, PanelTexts(page));
        EXPECT_EQ(before, Snapshot());
    }
    // Both bank fields empty is a cash account.
    Fill(page, QStringLiteral("备用金"), QString(), QString(), QStringLiteral("5"));
    Click(page->m_btnSave);
    // AccountID gives 0 when no row has the name, so a positive id proves the insert.
    EXPECT_GT(AccountID(u"备用金"), 0);
}

TEST_F(SettleAcctSaveTest, ANewAccountGetsItsBalanceAndOpeningEntry) {
    CSettleAcctDlg* page = OpenNew();
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->m_btnNew->isEnabled());
    Fill(page, QStringLiteral("农行"), QStringLiteral("农业银行"), QStringLiteral("6228"),
         QStringLiteral("-40"));
    // The two decimals come from the focus change at the end of Fill, before anything is saved.
    EXPECT_EQ("-40.00", page->m_editCurAmount->text().toStdString());
    Click(page->m_btnSave);
    EXPECT_DOUBLE_EQ(-40, Amount(u"CurAmount", u"农行"));
    // Nothing has moved through a new account yet, so its opening balance equals the current one.
    EXPECT_DOUBLE_EQ(-40, Amount(u"InitAmount", u"农行"));
    EXPECT_EQ(1, Db().execScalar(u"select count(*) from Account where ProjectType=4 and "
                                 u"SettleAcctName='农行'"));
    EXPECT_GT(RowOf(page, u"农行"), 0);
    // After a new account the panel stays open and emptied for the next one, whereas a saved
    // change closes it.
    EXPECT_TRUE(page->m_bEditPanel);
    EXPECT_FALSE(page->m_bEditing);
    EXPECT_EQ(QString(), page->m_editName->text());
}

TEST_F(SettleAcctSaveTest, AChangeMovesTheOpeningBalanceByTheSameDifference) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"80");
    CString error;
    // 20 came in since opening.
    ASSERT_EQ(1, CAccInfoBLL().UpdateBaseAccount(Db(), u"农行", -20, error, 1));
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ClickEdit(page, u"农行");
    EXPECT_EQ("100.00", page->m_editCurAmount->text().toStdString());
    EXPECT_EQ("80.00", page->m_editInitAmount->text().toStdString());
    EXPECT_TRUE(page->m_editName->isEnabled());
    Type(page->m_editCurAmount, QStringLiteral("150"));
    Click(page->m_btnSave);
    EXPECT_DOUBLE_EQ(150, Amount(u"CurAmount", u"农行"));
    // Typing 150 over 100 is a difference of 50, which takes the opening balance from 80 to 130.
    // The 20 that came in since opening still lies between the two.
    EXPECT_DOUBLE_EQ(130, Amount(u"InitAmount", u"农行"));
    // A saved change closes the panel.
    EXPECT_FALSE(page->m_bEditPanel);
    EXPECT_FALSE(page->m_bEditing);
    EXPECT_FALSE(page->m_editName->isVisible());
    EXPECT_TRUE(page->m_btnNew->isEnabled());
    EXPECT_EQ(CString(u"150.00"),
              Shown(page->m_pGrid, CSettleAcctDlg::kColAmount, RowOf(page, u"农行")));
}

TEST_F(SettleAcctSaveTest, ANegativeBalanceRoundTripsUnchanged) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"-40");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    ClickEdit(page, u"农行");
    EXPECT_EQ("-40.00", page->m_editCurAmount->text().toStdString());
    // The field's own tidying when it is left keeps the sign.
    page->m_editCurAmount->setFocus();
    page->m_editName->setFocus();
    Click(page->m_btnSave);
    // Saving without a change is a difference of 0. Had the tidying dropped the sign, 40 would be
    // saved here, a difference of 80.
    EXPECT_DOUBLE_EQ(-40, Amount(u"CurAmount", u"农行"));
    EXPECT_DOUBLE_EQ(-40, Amount(u"InitAmount", u"农行"));
}

TEST_F(SettleAcctSaveTest, NamesOfOtherAccounts) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"10", u"农业银行", u"6228");
    AddAccount(u"工行", u"20");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);

    // A change to another account's name is refused.
    CScriptedMsgBox boxes;
    ClickEdit(page, u"工行");
    Type(page->m_editName, QStringLiteral("农行"));
    const std::string before = Snapshot();
    Click(page->m_btnSave);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"确认账户"), boxes.Calls()[0].caption);
    EXPECT_EQ(CString(u"农行 结算账户已经存在，请输入其他账户名称"), boxes.Calls()[0].text);
    EXPECT_EQ(before, Snapshot());
    // The refused account stays open for editing, so the name can be corrected in the same panel,
    // as the next step does.
    EXPECT_TRUE(page->m_bEditing);

    // Its own name is no obstacle.
    Type(page->m_editName, QStringLiteral("工行"));
    Type(page->m_editCurAmount, QStringLiteral("25"));
    Click(page->m_btnSave);
    // Still the one box from the refusal: saving under its own name asks nothing.
    EXPECT_EQ(1u, boxes.Calls().size());
    EXPECT_DOUBLE_EQ(25, Amount(u"CurAmount", u"工行"));

    // A new account under an existing name asks; Cancel keeps everything, OK overwrites.
    Click(page->m_btnNew);
    Fill(page, QStringLiteral("农行"), QStringLiteral("农商行"), QStringLiteral("9"),
         QStringLiteral("77"));
    const auto typed = PanelTexts(page);
    // Taken afresh, since the change of 工行 to 25 has made the earlier snapshot out of date.
    const std::string beforeNew = Snapshot();
    boxes.Answer(MSGBOX_RESULT_CANCEL);
    Click(page->m_btnSave);
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ(CString(u"结算账户 农行 已存在，确定修改吗？"), boxes.Calls()[1].text);
    EXPECT_EQ(MSGBOX_BUTTONS_OKCANCEL, boxes.Calls()[1].buttonSet);
    EXPECT_EQ(beforeNew, Snapshot());
    EXPECT_EQ(typed, PanelTexts(page));

    // No further answer is scripted, and the overwrite checked below shows that this click counts
    // as OK.
    Click(page->m_btnSave);
    EXPECT_EQ(3u, boxes.Calls().size());
    // One row means that the existing account was overwritten, not joined by a second of the same
    // name.
    EXPECT_EQ(1, Db().execScalar(u"select count(*) from SettleAcct where SettleAcctName='农行'"));
    EXPECT_DOUBLE_EQ(77, Amount(u"CurAmount", u"农行"));
    EXPECT_EQ(CString(u"农商行"),
              Db().execScalarStr(u"select BankName from SettleAcct where SettleAcctName='农行'"));
    EXPECT_TRUE(page->m_bEditPanel);
    EXPECT_EQ(QString(), page->m_editName->text());
}

TEST_F(SettleAcctSaveTest, AFailedSaveLeavesTheAccountSetAndThePanelAsTheyWere) {
    struct Case {
        const char* name;
        bool change;          // the panel holds 农行; else a new account
        const char16_t* when; // trigger event
        const char16_t* table;
        const char16_t* plainBox; // the business logic's own message, or nullptr
    };
    // A save writes to both SettleAcct and Account. Failing the later write as well as the first
    // shows that what was already written is taken back.
    for (const Case& c : std::vector<Case>{
             {"insert", false, u"before insert", u"SettleAcct", nullptr},
             {"journal of the insert", false, u"before insert", u"Account",
              u"SQLERROR 004004004701"},
             {"update", true, u"before update", u"SettleAcct", nullptr},
             {"journal of the update", true, u"before insert", u"Account",
              u"SQLERROR 004004004702"},
             {"renaming the journal rows", true, u"before update", u"Account", nullptr},
         }) {
        SCOPED_TRACE(c.name);
        // Gives the case a fresh account set and clears the recorded plain boxes. It also drops
        // the main window, hence the new login and the page fetched again.
        Restart();
        ASSERT_TRUE(LogIn());
        AddAccount(u"农行", u"10");
        CSettleAcctDlg* page = Open();
        ASSERT_NE(nullptr, page);
        if (c.change) {
            ClickEdit(page, u"农行");
            // Name and balance both change, so the save reaches the journal insert as well as the
            // renaming of the journal rows.
            Fill(page, QStringLiteral("农业银行"), QStringLiteral("农总行"), QStringLiteral("6228"),
                 QStringLiteral("60"));
        } else {
            Click(page->m_btnNew);
            Fill(page, QStringLiteral("工行"), QStringLiteral("工商银行"), QStringLiteral("6222"),
                 QStringLiteral("30"));
        }
        const auto typed = PanelTexts(page);
        // Comes after AddAccount, which writes to these same tables and would fail too.
        FailOn(c.when, c.table);
        const std::string before = Snapshot();
        CScriptedMsgBox boxes;
        Click(page->m_btnSave);
        EXPECT_EQ(before, Snapshot());
        EXPECT_EQ(typed, PanelTexts(page));
        EXPECT_TRUE(page->m_bEditPanel);
        EXPECT_EQ(c.change, page->m_bEditing);
        // The failure is reported once: either by the plain box of the business logic or by the
        // page's own box, which then carries the trigger's text.
        if (c.plainBox != nullptr) {
            ASSERT_EQ(1u, m_plainBoxes.size());
            EXPECT_EQ(CString(c.plainBox), m_plainBoxes[0]);
            EXPECT_TRUE(boxes.Calls().empty());
        } else {
            ASSERT_EQ(1u, boxes.Calls().size());
            EXPECT_EQ(CString(u"结算账户"), boxes.Calls()[0].caption);
            EXPECT_NE(-1, boxes.Calls()[0].text.Find(u"injected failure"));
        }
        // Once the fault is gone the same panel saves.
        StopFailing();
        Click(page->m_btnSave);
        // The retry must really write, so the failed attempt may leave nothing behind that blocks
        // the next one.
        EXPECT_NE(before, Snapshot());
    }
}

TEST_F(SettleAcctSaveTest, AFailedExistenceCheckAndAVanishedAccountAreRefused) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"10");
    AddAccount(u"工行", u"20");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CScriptedMsgBox boxes;

    Click(page->m_btnNew);
    Fill(page, QStringLiteral("建行"), QString(), QString(), QStringLiteral("1"));
    const std::string before = Snapshot();
    // Refused only for the click itself and lifted before the checks.
    FailCounts();
    Click(page->m_btnSave);
    StopFailingCounts();
    ASSERT_EQ(1u, m_plainBoxes.size());
    EXPECT_EQ(CString(u"数据查询异常，请稍等。。。"), m_plainBoxes[0]);
    EXPECT_EQ(before, Snapshot());

    // A rename is refused too when it is not known whether the name is free.
    ClickEdit(page, u"工行");
    Type(page->m_editName, QStringLiteral("农行"));
    FailCounts();
    Click(page->m_btnSave);
    StopFailingCounts();
    ASSERT_EQ(2u, m_plainBoxes.size());
    // 农行 is in fact taken, but with the count failing the page reports the failed query instead of
    // a name that exists.
    EXPECT_EQ(CString(u"数据查询异常，请稍等。。。"), m_plainBoxes[1]);
    EXPECT_EQ(before, Snapshot());
    EXPECT_TRUE(page->m_bEditing);

    // Deleted elsewhere while it was open: refused, and the list shows it gone.
    Db().execDML(u"delete from SettleAcct where SettleAcctName='工行'");
    const std::string vanished = Snapshot();
    // The panel still holds the taken name 农行, yet the message is about the deletion, so the
    // missing account is noticed before the name clash.
    Click(page->m_btnSave);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"该结算账户可能已被删除，不能保存请取消！"), boxes.Calls()[0].text);
    EXPECT_EQ(vanished, Snapshot());
    EXPECT_EQ(0, RowOf(page, u"工行"));
    // Cancel is the way out that the message names, and it must still close the panel.
    Click(page->m_btnCancel);
    EXPECT_FALSE(page->m_bEditPanel);
    EXPECT_FALSE(page->m_bEditing);
}
