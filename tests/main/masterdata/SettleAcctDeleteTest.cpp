// Deleting a settlement account from its row: the refusals, the account and its opening
// entry going together, and an account that never had an opening entry.

#include "SettleAcctTestSupport.h"

namespace {

class SettleAcctDeleteTest : public SettleAcctTest {
protected:
    // Counts opening entries by account name, not by ID, so the count can still be asked after the
    // account itself is gone.
    int OpeningEntries(const CString& name) {
        return Db().execScalar(
            u"select count(*) from Account where ProjectType=4 and SettleAcctName=?", name);
    }
};

} // namespace

TEST_F(SettleAcctDeleteTest, AnUnusedAccountGoesWithItsOpeningEntry) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"10");
    AddAccount(u"工行", u"20");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // Shows that the entry exists beforehand; without this the later count of 0 would prove
    // nothing.
    ASSERT_EQ(1, OpeningEntries(u"农行"));
    CScriptedMsgBox boxes;
    ClickDelete(page, u"农行");
    // No answer was scripted for this click, yet the account goes, so the unscripted reply counts
    // as consent.
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"删除账户"), boxes.Calls()[0].caption);
    EXPECT_EQ(CString(u"您确认要删除 农行 该账户吗？"), boxes.Calls()[0].text);
    EXPECT_EQ(0, AccountID(u"农行"));
    EXPECT_EQ(0, OpeningEntries(u"农行"));
    // RowOf gives 0 for a name that is not listed; row 0 holds the headings, so it can't be
    // mistaken for an account.
    EXPECT_EQ(0, RowOf(page, u"农行"));
    EXPECT_GT(AccountID(u"工行"), 0);
    // The total must follow the deletion: it was 10 + 20 with cash at zero, and 20 remains.
    EXPECT_EQ(CString(u"20.00"), Shown(page->m_pGridTotal, CSettleAcctDlg::kColAmount, 1));
    EXPECT_TRUE(m_plainBoxes.empty());

    // Cancel keeps it.
    boxes.Answer(MSGBOX_RESULT_CANCEL);
    ClickDelete(page, u"工行");
    EXPECT_GT(AccountID(u"工行"), 0);
}

TEST_F(SettleAcctDeleteTest, Refusals) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"10");
    const int used = AddAccount(u"工行", u"20");
    // One bill that refers to the account is enough to make it count as used.
    Db().execDML(u"insert into SaleBills (BillCode, SettleAcctID, SettleAcctName, BillDate) "
                 u"values ('XSD1', ?, '工行', '2024-01-02')",
                 used);
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CScriptedMsgBox boxes;

    // The open edit panel is what blocks the first deletion. The second click meets the bill
    // instead, so the two refusals come in this order with different texts.
    ClickEdit(page, u"农行");
    ClickDelete(page, u"农行");
    ClickDelete(page, u"工行");
    ASSERT_EQ(2u, boxes.Calls().size());
    EXPECT_EQ(CString(u"该结算账户正在修改，无法删除!"), boxes.Calls()[0].text);
    EXPECT_EQ(CString(u"结算账户已使用，无法删除!"), boxes.Calls()[1].text);
    // The seeded cash account has no button; asked all the same it stays.
    page->DeleteAccountRow(RowOf(page, u"现金"));
    // This refusal arrives through the plain message box, so the scripted boxes stay at two.
    ASSERT_EQ(1u, m_plainBoxes.size());
    EXPECT_EQ(CString(u"此数据为系统预留数据,不可删除!"), m_plainBoxes[0]);
    EXPECT_EQ(2u, boxes.Calls().size());
    for (const char16_t* name : {u"现金", u"农行", u"工行"}) {
        EXPECT_GT(AccountID(name), 0) << CString(name).ToUtf8();
    }
}

TEST_F(SettleAcctDeleteTest, AFailedRemovalOfTheOpeningEntryKeepsTheAccount) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"10");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    // The opening entry lives in Account, so its removal fails while the account's own table is
    // left alone.
    FailOn(u"before delete", u"Account");
    const std::string before = Snapshot();
    CScriptedMsgBox boxes;
    ClickDelete(page, u"农行");
    ASSERT_EQ(1u, m_plainBoxes.size());
    EXPECT_EQ(CString(u"SQLERROR 0040041101"), m_plainBoxes[0]);
    // Equal snapshots mean that no half of the deletion stays behind, whichever of the two
    // removals runs first.
    EXPECT_EQ(before, Snapshot());
    EXPECT_GT(RowOf(page, u"农行"), 0);
}

TEST_F(SettleAcctDeleteTest, AnAccountWithoutOpeningEntryIsDeleted) {
    ASSERT_TRUE(LogIn());
    AddAccount(u"农行", u"10");
    // Takes the opening entry away directly in the database, leaving an account with nothing to
    // remove alongside it.
    Db().execDML(u"delete from Account where SettleAcctName='农行'");
    CSettleAcctDlg* page = Open();
    ASSERT_NE(nullptr, page);
    CScriptedMsgBox boxes;
    ClickDelete(page, u"农行");
    EXPECT_EQ(0, AccountID(u"农行"));
    EXPECT_TRUE(m_plainBoxes.empty());
    // The only box is the confirmation; a missing entry is not reported as an error.
    EXPECT_EQ(1u, boxes.Calls().size());
}
