// Settlement accounts: creation with the opening entry, balance moves, edits, deletion.

#include "ShopFixture.h"
#include "SysBLL.h"

namespace {

// Drives the account layer through m_accounts, and the journal through m_journal, on the fixture's
// m_db, then reads the tables back with SQL, so stored rows are checked as well as return codes.
// An account lives in three places that must agree: its SettleAcct row, an opening entry in
// Account with ProjectType 4, and a month row in AccountMonth. Refusal and failure tests take a
// Dump() before the call and expect the same one after it. FailOn makes one statement kind on one
// table fail, and m_boxes holds the message boxes shown.
class AccInfoBLLTest : public ShopFixture {};

TEST_F(AccInfoBLLTest, NewAccountGetsItsOpeningEntry) {
    const int id = AddAccount(u"工商银行", u"100");
    CppSQLite3Query row = m_db.execQuery(
        u"select InitAmount, CurAmount, IsSystem, SettleAcctType, SearchCode, BankName, BankNo "
        u"from SettleAcct where SettleAcctID=" +
        CString(std::to_string(id)));
    ASSERT_FALSE(row.eof());
    EXPECT_DOUBLE_EQ(100, row.getFloatField(0));
    EXPECT_DOUBLE_EQ(100, row.getFloatField(1));
    EXPECT_EQ(0, row.getIntField(2));
    EXPECT_EQ(1, row.getIntField(3));
    CString initials;
    // The expected search code comes from the same GetFirstPY call, so the test fixes that a
    // non-empty code is stored, not which letters it has.
    CSysBLL().GetFirstPY(CString(u"工商银行"), initials);
    EXPECT_FALSE(initials.IsEmpty());
    EXPECT_EQ(initials, CString(row.getStringField(4)));
    EXPECT_EQ(CString(u"6222"), CString(row.getStringField(6)));

    // There is no where clause: the opening entry must be the only row in Account, which the
    // nextRow() and eof() pair below confirms.
    CppSQLite3Query entry =
        m_db.execQuery(u"select ProjectType, ProjectName, AccountType, InAmount, OutAmount, "
                       u"AccountDate, AccountDesp, SettleAcctID, AccountCode, CompanyName, "
                       u"IsSystem from Account");
    ASSERT_FALSE(entry.eof());
    EXPECT_EQ(4, entry.getIntField(0));
    EXPECT_EQ(CString(u"账户操作"), CString(entry.getStringField(1)));
    EXPECT_EQ(CString(u"收入"), CString(entry.getStringField(2)));
    EXPECT_DOUBLE_EQ(100, entry.getFloatField(3));
    EXPECT_DOUBLE_EQ(0, entry.getFloatField(4));
    EXPECT_EQ(CSysBLL().GetTimeNowShort(), CString(entry.getStringField(5)));
    EXPECT_EQ(CString(u"工商银行操作"), CString(entry.getStringField(6)));
    EXPECT_EQ(id, entry.getIntField(7));
    EXPECT_EQ(CString(u""), CString(entry.getStringField(8)));
    EXPECT_EQ(CString(u""), CString(entry.getStringField(9)));
    EXPECT_EQ(0, entry.getIntField(10));
    entry.nextRow();
    EXPECT_TRUE(entry.eof());
    // The month row exists, without the opening amount in it.
    EXPECT_EQ("0|0|0", Month(u"工商银行", CSysBLL().GetTimeNowShort().Left(7)));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AccInfoBLLTest, RefusedCreationsChangeNothing) {
    // The type 2 account goes in before the snapshot, so it is part of both dumps and is there for
    // the last check, which reuses its name with type 1.
    m_db.execDML(u"insert into SettleAcct (SettleAcctName, SettleAcctType) values ('其它', 2)");
    const std::string before = Dump();
    struct Case {
        const char16_t* name;
        const char16_t* error;
    };
    // Both refusals return 1, but only the duplicate name sets a text; for an empty name the
    // caller gets the code alone.
    for (const Case& c : std::vector<Case>{{u"", u""}, {u"现金", u"已经存在,请确认!"}}) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        CString error;
        EXPECT_EQ(1, m_accounts.InsertLIstData(m_db, 1, c.name, u"", u"", u"10", error));
        EXPECT_EQ(CString(c.error), error);
        EXPECT_EQ(before, Dump());
    }
    // An account of another type does not block the name.
    CString error;
    EXPECT_EQ(0, m_accounts.InsertLIstData(m_db, 1, u"其它", u"", u"", u"10", error));
}

// Creation is all or nothing whichever step breaks, but the answers differ: a failed opening entry
// gives -1 and a message box, the other steps give 1 and no box.
TEST_F(AccInfoBLLTest, FailedInnerStepOfCreationLeavesNothing) {
    struct Case {
        const char16_t* event;
        const char16_t* table;
        int result;
        const char16_t* box;
    };
    for (const Case& c : std::vector<Case>{
             {u"insert", u"SettleAcct", 1, nullptr},
             {u"insert", u"Account", -1, u"SQLERROR 004004004701"},
             {u"insert", u"AccountMonth", 1, nullptr},
             {u"update", u"AccountMonth", 1, nullptr},
         }) {
        SCOPED_TRACE(CString(c.event).ToUtf8() + " " + CString(c.table).ToUtf8());
        m_boxes.clear();
        // The failure is set before the snapshot, so anything that setting it changes is in both
        // dumps.
        FailOn(c.event, c.table);
        const std::string before = Dump();
        CString error;
        EXPECT_EQ(c.result, m_accounts.InsertLIstData(m_db, 1, u"农行", u"", u"", u"10", error));
        EXPECT_EQ(before, Dump());
        EXPECT_EQ(c.box ? 1u : 0u, m_boxes.size());
        if (c.box && !m_boxes.empty()) {
            EXPECT_EQ(CString(c.box), m_boxes[0]);
        }
        // Without this the failure would still be in force in the next pass and could hide which
        // step that pass tests.
        StopFailing();
    }
}

// The amount is taken off the balance, so money coming in is passed as a negative: 100 - 50 = 50,
// but 100 - (-50) = 150. The result is 1 when a row was changed, 0 when the write flag is 0 or the
// name is unknown, and -1 on an SQL error.
TEST_F(AccInfoBLLTest, UpdateBaseAccountSubtractsTheAmount) {
    AddAccount(u"农行", u"100");
    struct Case {
        const char16_t* name;
        double amount;
        int write;
        int result;
        double balance;
    };
    for (const Case& c : std::vector<Case>{{u"农行", 50, 1, 1, 50},
                                           {u"农行", -50, 1, 1, 150},
                                           {u"农行", 50, 0, 0, 100},
                                           {u"没有", 50, 1, 0, 100}}) {
        SCOPED_TRACE(c.amount);
        // Each pass starts again from 100, so the expected balances don't depend on the order of
        // the cases.
        m_db.execDML(u"update SettleAcct set CurAmount=100 where SettleAcctName='农行'");
        CString error;
        EXPECT_EQ(c.result, m_accounts.UpdateBaseAccount(m_db, c.name, c.amount, error, c.write));
        EXPECT_DOUBLE_EQ(c.balance, CurAmount(u"SettleAcct", u"SettleAcctName", u"农行"));
    }
    FailOn(u"update", u"SettleAcct");
    CString error;
    EXPECT_EQ(-1, m_accounts.UpdateBaseAccount(m_db, u"农行", 5, error, 1));
    EXPECT_FALSE(error.IsEmpty());
}

TEST_F(AccInfoBLLTest, EditKeepsMovementsAndReplacesOpeningEntry) {
    const int id = AddAccount(u"农行", u"100");
    CString error;
    // 50 came in since opening.
    ASSERT_EQ(1, m_accounts.UpdateBaseAccount(m_db, u"农行", -50, error, 1));
    const CString month = CSysBLL().GetTimeNowShort().Left(7);
    const std::string monthBefore = Month(u"农行", month);
    const int entryBefore = Int(u"select AccountID from Account where ProjectType=4");

    // The 200 is the wanted current balance, not the opening amount. With 100 at opening and 50
    // received since, the opening amount becomes 200 - 50 = 150, and the movement of 50 is kept.
    EXPECT_EQ(0, m_accounts.UpdateBaseData(m_db, id, u"1", u"农行", u"农业银行", u"62", u"200",
                                           error, 1));
    EXPECT_DOUBLE_EQ(200, CurAmount(u"SettleAcct", u"SettleAcctName", u"农行"));
    EXPECT_DOUBLE_EQ(150, Number(u"select InitAmount from SettleAcct where SettleAcctName='农行'"));
    EXPECT_EQ(1, Int(u"select count(*) from Account where ProjectType=4"));
    EXPECT_DOUBLE_EQ(150, Number(u"select InAmount from Account where ProjectType=4"));
    // A different AccountID shows that the opening entry was deleted and written anew rather than
    // updated in place; code that holds on to the old id would lose it.
    EXPECT_NE(entryBefore, Int(u"select AccountID from Account where ProjectType=4"));
    // The replaced opening entry does not reach the month totals.
    EXPECT_EQ(monthBefore, Month(u"农行", month));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AccInfoBLLTest, RenameCascadesByAccountID) {
    const int id = AddAccount(u"农行", u"100");
    Bill bill = MakeBill(u"JHD1", 1, u"零散供应商", u"2024-01-02", 10, 10);
    const int purID = AddBill(u"PurBills", bill);
    const int saleID = AddBill(u"SaleBills", bill);
    // The bills get both the id and the old name, as if they had been booked on this account, so
    // the rename has rows to reach in each bill table.
    for (const char16_t* table : {u"PurBills", u"SaleBills"}) {
        m_db.execDML(CString(u"update ") + table + u" set SettleAcctID=?, SettleAcctName='农行'",
                     id);
    }
    CString error;
    // The amount equals the current balance of 100, so the name is the only change to the money
    // side of the account.
    EXPECT_EQ(0,
              m_accounts.UpdateBaseData(m_db, id, u"1", u"农业银行", u"", u"", u"100", error, 1));
    EXPECT_EQ(0, Int(u"select count(*) from (select SettleAcctName from Account union all "
                     u"select SettleAcctName from AccountMonth union all select SettleAcctName "
                     u"from PurBills union all select SettleAcctName from SaleBills) where "
                     u"SettleAcctName='农行'"));
    EXPECT_EQ(CString(u"农业银行"), Text(u"select SettleAcctName from PurBills where PurID=" +
                                         CString(std::to_string(purID))));
    EXPECT_EQ(CString(u"农业银行"), Text(u"select SettleAcctName from SaleBills where SaleID=" +
                                         CString(std::to_string(saleID))));
    // The description is built from the account name, so it has to follow the rename too.
    EXPECT_EQ(CString(u"农业银行操作"), Text(u"select AccountDesp from Account"));
}

TEST_F(AccInfoBLLTest, FailedOpeningReplacementShowsTheBoxAndKeepsTheEntry) {
    const int id = AddAccount(u"农行", u"100");
    FailOn(u"insert", u"Account");
    const std::string before = Dump();
    CString error;
    // Called on its own, the replacement must undo its own deletion of the old entry when the
    // insert fails.
    EXPECT_EQ(-1, m_accounts.UpdateAccountData(m_db, u"农行", 120, error, 0));
    EXPECT_EQ(before, Dump());
    // The edit fails as a whole: a balance kept without its opening entry would disagree.
    EXPECT_EQ(-1, m_accounts.UpdateBaseData(m_db, id, u"1", u"农行", u"", u"", u"120", error, 1));
    // Two calls failed but only one box was shown, so the user doesn't see the same failure twice.
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(CString(u"SQLERROR 004004004702"), m_boxes[0]);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(before, Dump());
    EXPECT_DOUBLE_EQ(100, Number(u"select InAmount from Account where ProjectType=4"));
    CString none;
    // An unknown account answers 2, apart from the -1 of a failed statement, even while the insert
    // failure is still set.
    EXPECT_EQ(2, m_accounts.UpdateAccountData(m_db, u"没有", 1, none, 0));
}

// Mind the direction of the answers: ISSysItem gives 0 for a system account and 1 for an ordinary
// one, and CheckAccUse gives 0 when the account is in use and 1 when it is free. An opening entry
// alone doesn't count as use.
TEST_F(AccInfoBLLTest, DeletionChecks) {
    CString error;
    const int cash = Int(u"select SettleAcctID from SettleAcct where SettleAcctName='现金'");
    EXPECT_EQ(0, m_accounts.ISSysItem(m_db, cash));
    EXPECT_EQ(2, m_accounts.DeleteBaseData(m_db, CString(std::to_string(cash)), error));
    EXPECT_EQ(1, Int(u"select count(*) from SettleAcct where SettleAcctName='现金'"));

    const int id = AddAccount(u"农行", u"100");
    EXPECT_EQ(1, m_accounts.ISSysItem(m_db, id));
    EXPECT_EQ(1, m_accounts.CheckAccUse(m_db, u"农行"));
    Bill bill = MakeBill(u"XSD1", 2, u"零售客户", u"2024-01-02", 10, 10);
    const int saleID = AddBill(u"SaleBills", bill);
    m_db.execDML(u"update SaleBills set SettleAcctName='农行' where SaleID=?", saleID);
    EXPECT_EQ(0, m_accounts.CheckAccUse(m_db, u"农行"));
    // With the bill gone, only the journal entry posted next can make the account count as used
    // again.
    m_db.execDML(u"delete from SaleBills");
    ASSERT_GT(m_journal.InsertAccount(m_db, u"农行", id, u"支出", u"2024-01-03", u"ZC1", u"", u"",
                                      u"房租", 5, error, 3),
              0);
    EXPECT_EQ(0, m_accounts.CheckAccUse(m_db, u"农行"));
}

TEST_F(AccInfoBLLTest, DeletedAccountAndItsOpeningEntryLeaveTheMonthBalanced) {
    const int id = AddAccount(u"农行", u"100");
    const CString month = CSysBLL().GetTimeNowShort().Left(7);
    CString error;
    EXPECT_EQ(0, m_accounts.DeleteBaseData(m_db, CString(std::to_string(id)), error)) << error;
    EXPECT_EQ(0, Int(u"select count(*) from SettleAcct where SettleAcctName='农行'"));
    // The CString argument picks the overload that deletes by account name; the opening entry is
    // removed by this second call, after the account row has gone.
    EXPECT_EQ(0, m_journal.DeleteAccount(m_db, CString(u"农行"), error)) << error;
    EXPECT_EQ(0, Int(u"select count(*) from Account"));
    EXPECT_EQ("0|0|0", Month(u"农行", month));
    // Nothing is left to delete for this name, which is answered as a failure and not as an empty
    // success.
    EXPECT_EQ(-1, m_journal.DeleteAccount(m_db, CString(u"农行"), error));
}

TEST_F(AccInfoBLLTest, FindersOrderSystemAccountsFirst) {
    AddAccount(u"农行", u"1");
    AddAccount(u"工行", u"1");
    CString error;
    // The two accounts were added in the opposite order, so the result shows a sort: the system
    // account first, then the others by name.
    EXPECT_EQ((std::vector<CString>{u"现金", u"工行", u"农行"}),
              Column(m_accounts.GetBaseData(m_db, error), u"SettleAcctName"));
    EXPECT_EQ((std::vector<CString>{u"农行"}),
              Column(m_accounts.GetAccDateForList(m_db, u"农", error), u"SettleAcctName"));
    EXPECT_EQ((std::vector<CString>{u"工行"}),
              Column(m_accounts.GetBaseDataByName(m_db, u"工行", error), u"SettleAcctName"));
    // The name is compared as a whole and % is not a wildcard here, unlike in the list search
    // above, where 农 finds 农行.
    EXPECT_EQ(0, Rows(m_accounts.GetBaseDataByName(m_db, u"%", error)));
    EXPECT_EQ(1, m_accounts.IsExistByAcNAme(m_db, u"工行", error));
    EXPECT_EQ(0, m_accounts.IsExistByAcNAme(m_db, u"工", error));
    // Dropping the table makes the later queries fail, to show how the finders report it: a null
    // query with an error text, or -1 from the existence check.
    m_db.execDML(u"drop table SettleAcct");
    EXPECT_TRUE(m_accounts.GetAccDateForList(m_db, u"农", error).isNull());
    EXPECT_EQ(0, error.Find(u"执行查询往来单位资资料时SQL报错,sql:"));
    EXPECT_EQ(-1, m_accounts.IsExistByAcNAme(m_db, u"工行", error));
}

} // namespace
