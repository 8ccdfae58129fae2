// Cash-journal postings: each entry kind, monthly totals, edits, reversals and transfers,
// and all-or-nothing behaviour when an inner step fails.

#include "ShopFixture.h"

#include "QueryPlans.h"

#include <algorithm>
#include <functional>

namespace {

// Posts receipts, payments, manual entries, transfers and daily trade totals through m_journal and
// checks the tables they touch: Account for the rows, AccountMonth for the totals, Companies for
// partner balances and SettleAcct for account balances. Posting does not move the account balance;
// the caller does that with UpdateBaseAccount, where a positive amount is money going out.
// Deleting with the last argument 1, and editing, take the old entry back out of all these tables,
// account balance included. Month() gives a month as "income|expense|balance".
class AccountPostingsTest : public ShopFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the lines below already work on the database.
        // The bank's opening 100 is the figure the later balance checks build on.
        ShopFixture::SetUp();
        m_bank = AddAccount(u"农行", u"100");
        m_cash = Int(u"select SettleAcctID from SettleAcct where SettleAcctName='现金'");
    }
    // Looks the id up by document code at the moment of the call. Edits replace the row, so an id
    // read earlier may no longer exist; both rows of a transfer share one id, so either row will
    // do.
    int Entry(const CString& code) {
        return Int(u"select AccountID from Account where AccountCode='" + code + u"'");
    }
    int m_bank = 0;
    int m_cash = 0;
};

// Income of 100 and an expense of 30 in one month add up in a single month row with a balance of
// 100 - 30 = 70. InsertAccount answers 1 on success, whereas the daily totals and DeleteAccount
// answer 0.
TEST_F(AccountPostingsTest, MonthTotalsAreIncomeLessExpense) {
    CString error;
    EXPECT_EQ(1, m_journal.InsertAccount(m_db, u"农行", m_bank, u"支出", u"2024-03-05", u"ZC1",
                                         u"房租", u"", u"房租", 30, error, 3));
    EXPECT_EQ(1, m_journal.InsertAccount(m_db, u"农行", m_bank, u"收入", u"2024-03-20", u"SR1",
                                         u"利息", u"", u"利息收入", 100, error, 3));
    EXPECT_EQ("100|30|70", Month(u"农行", u"2024-03"));
    // The month row keeps the full date of the month's first posting, and the later one on the
    // 20th leaves it alone. A look-up must therefore go by the month part, not by equality with
    // "2024-03".
    EXPECT_EQ(CString(u"2024-03-05"),
              Text(u"select Month from AccountMonth where SettleAcctName='农行' and "
                   u"Month like '2024-03%'"));
    // Another month gets its own row.
    EXPECT_EQ(1, m_journal.InsertAccount(m_db, u"农行", m_bank, u"收入", u"2024-04-01", u"SR2", u"",
                                         u"", u"利息收入", 5, error, 3));
    EXPECT_EQ("5|0|5", Month(u"农行", u"2024-04"));
    CppSQLite3Query row = m_db.execQuery(
        u"select ProjectType, IsSystem, InAmount, OutAmount, ProjectID, CompanyID, CompanyCode "
        u"from Account where AccountCode='ZC1'");
    EXPECT_EQ(3, row.getIntField(0));
    EXPECT_EQ(0, row.getIntField(1));
    // The direction decides the column: an expense fills OutAmount and leaves InAmount at 0, so
    // sums over both columns need no look at AccountType.
    EXPECT_DOUBLE_EQ(0, row.getFloatField(2));
    EXPECT_DOUBLE_EQ(30, row.getFloatField(3));
    EXPECT_EQ(Int(u"select ProjectID from Project where ProjectName='房租'"), row.getIntField(4));
    EXPECT_EQ(CString(u""), CString(row.getStringField(5)));
}

// Trade is kept as one row per day and direction. 40 and 60 on 5 March merge to 100 although one
// date carries a time; the purchase of that day and the sale of 6 March get rows of their own,
// which makes three.
TEST_F(AccountPostingsTest, DailyTotalsMergePerDayAndDirection) {
    CString error;
    EXPECT_EQ(0, m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, u"2024-03-05", u"40", error));
    EXPECT_EQ(0, m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, u"2024-03-05 18:30:00", u"60",
                                               error));
    EXPECT_EQ(0, m_journal.UpdateAccountByPur(m_db, u"农行", m_bank, u"2024-03-05", u"25", error));
    EXPECT_EQ(0, m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, u"2024-03-06", u"7", error));
    EXPECT_EQ(3, Int(u"select count(*) from Account where ProjectType=1"));
    CppSQLite3Query sale = m_db.execQuery(
        u"select InAmount, SettleAcctID, SettleAcctName, CompanyName, ProjectName, AccountDesp, "
        u"IsSystem, AccountCode from Account where ProjectType=1 and AccountType='收入' and "
        u"AccountDate='2024-03-05'");
    EXPECT_DOUBLE_EQ(100, sale.getFloatField(0));
    // The daily row belongs to no single account, so it has id -1 and an empty name. The account's
    // share can only be seen in its month row.
    EXPECT_EQ(-1, sale.getIntField(1));
    EXPECT_EQ(CString(u""), CString(sale.getStringField(2)));
    EXPECT_EQ(CString(u"零售客户"), CString(sale.getStringField(3)));
    EXPECT_EQ(CString(u"销售收入"), CString(sale.getStringField(4)));
    EXPECT_EQ(CString(u"销售货品"), CString(sale.getStringField(5)));
    EXPECT_EQ(1, sale.getIntField(6));
    sale.finalize();
    EXPECT_DOUBLE_EQ(25, Number(u"select OutAmount from Account where ProjectType=1 and "
                                u"AccountType='支出'"));
    EXPECT_EQ(CString(u"购进货品"),
              Text(u"select AccountDesp from Account where AccountType='支出'"));
    // The month totals stay per account: 40 + 60 + 7 = 107 for the cash box, and a purchase alone
    // brings the bank's balance below zero.
    EXPECT_EQ("107|0|107", Month(u"现金", u"2024-03"));
    EXPECT_EQ("0|25|-25", Month(u"农行", u"2024-03"));

    // Deleting the bills posts the negated amounts; the day's row stays at 0.
    EXPECT_EQ(0,
              m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, u"2024-03-05", u"-40", error));
    EXPECT_DOUBLE_EQ(60, Number(u"select InAmount from Account where AccountDate='2024-03-05' "
                                u"and AccountType='收入'"));
    EXPECT_EQ(0,
              m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, u"2024-03-05", u"-60", error));
    EXPECT_DOUBLE_EQ(0, Number(u"select InAmount from Account where AccountDate='2024-03-05' "
                               u"and AccountType='收入'"));
    EXPECT_EQ(3, Int(u"select count(*) from Account where ProjectType=1"));
    // Only the sale of 6 March is left: 107 - 40 - 60 = 7.
    EXPECT_EQ("7|0|7", Month(u"现金", u"2024-03"));
}

TEST_F(AccountPostingsTest, ReceiptOf200DeletedRestoresEverything) {
    // A starting debt of 500 makes both directions visible: the receipt of 200 lowers it to 300
    // and the deletion brings it back to 500.
    m_db.execDML(u"update Companies set CurAmount=500 where CompanyName='批发客户'");
    CString error;
    EXPECT_EQ(1, m_journal.InsertAccountByRec(m_db, u"农行", m_bank, u"批发客户", u"2024-03-05",
                                              u"SK1", u"收款", 200, error))
        << error;
    // The receipt dialog moves the account itself.
    ASSERT_EQ(1, m_accounts.UpdateBaseAccount(m_db, u"农行", -200, error, 1));
    EXPECT_DOUBLE_EQ(300, CurAmount(u"Companies", u"CompanyName", u"批发客户"));
    EXPECT_EQ("200|0|200", Month(u"农行", u"2024-03"));
    EXPECT_EQ(2, Int(u"select ProjectType from Account where AccountCode='SK1'"));
    // Receipts are marked as system entries, unlike the manual entries of type 3, which carry 0.
    EXPECT_EQ(1, Int(u"select IsSystem from Account where AccountCode='SK1'"));
    EXPECT_EQ(CString(u"收订金/欠款"),
              Text(u"select ProjectName from Account where AccountCode='SK1'"));

    // The last argument 1 asks for the reversal. The bank stood at 100 + 200 = 300, and the
    // deletion itself takes the 200 off, so the caller must not move the balance a second time.
    EXPECT_EQ(0, m_journal.DeleteAccount(m_db, Entry(u"SK1"), error, 1)) << error;
    EXPECT_DOUBLE_EQ(500, CurAmount(u"Companies", u"CompanyName", u"批发客户"));
    EXPECT_EQ("0|0|0", Month(u"农行", u"2024-03"));
    EXPECT_DOUBLE_EQ(100, CurAmount(u"SettleAcct", u"SettleAcctName", u"农行"));
    EXPECT_EQ(0, Int(u"select count(*) from Account where AccountCode='SK1'"));
}

TEST_F(AccountPostingsTest, PaymentToANewSupplierCreatesIt) {
    CString error;
    // The supplier isn't in Companies yet, so the payment first creates it with type 2 and then
    // books 80 against its balance, which ends at -80.
    EXPECT_EQ(1, m_journal.InsertAccountByPay(m_db, u"现金", m_cash, u"新供应商", u"2024-03-05",
                                              u"FK1", u"", 80, error))
        << error;
    EXPECT_EQ(2, Int(u"select CompanyType from Companies where CompanyName='新供应商'"));
    EXPECT_DOUBLE_EQ(-80, CurAmount(u"Companies", u"CompanyName", u"新供应商"));
    // The entry has to hold the id of the partner row made within the same call.
    EXPECT_EQ(Int(u"select CompanyID from Companies where CompanyName='新供应商'"),
              Int(u"select CompanyID from Account where AccountCode='FK1'"));
    EXPECT_EQ("0|80|-80", Month(u"现金", u"2024-03"));
}

TEST_F(AccountPostingsTest, EditsReverseTheOldEntry) {
    CString error;
    ASSERT_EQ(1, m_journal.InsertAccountByRec(m_db, u"农行", m_bank, u"批发客户", u"2024-03-05",
                                              u"SK1", u"", 200, error));
    // Read before the edit, because the new row carries the same code SK1.
    const int old = Entry(u"SK1");
    EXPECT_EQ(1, m_journal.UpdateAccountByRec(m_db, old, u"批发客户", u"2024-04-02", u"SK1", u"",
                                              150, error, u"农行", m_bank))
        << error;
    EXPECT_EQ(1, Int(u"select count(*) from Account where AccountCode='SK1'"));
    // The partner is moved twice: the old receipt is undone from -200 to 0, then the new one books
    // 150, giving -150.
    EXPECT_DOUBLE_EQ(-150, CurAmount(u"Companies", u"CompanyName", u"批发客户"));
    // The old amount leaves the month of the old date and the new amount enters the month of the
    // new one, so moving an entry from March to April touches two month rows.
    EXPECT_EQ("0|0|0", Month(u"农行", u"2024-03"));
    EXPECT_EQ("150|0|150", Month(u"农行", u"2024-04"));
    // The old entry moved the account by 200 only through the dialog: here it was not.
    EXPECT_DOUBLE_EQ(-100, CurAmount(u"SettleAcct", u"SettleAcctName", u"农行"));

    ASSERT_EQ(1, m_journal.InsertAccount(m_db, u"现金", m_cash, u"支出", u"2024-03-05", u"ZC1", u"",
                                         u"", u"房租", 30, error, 3));
    // The edit also turns an expense into income. The 30 leaves the expense side of March and 12
    // enters the income side, so the month reads 12|0|12 and not 12|30|-18.
    EXPECT_EQ(1, m_journal.UpdateAccount(m_db, Entry(u"ZC1"), u"收入", u"2024-03-06", u"ZC1", u"改",
                                         u"", u"利息收入", 12, error, u"现金", m_cash, 3))
        << error;
    EXPECT_EQ("12|0|12", Month(u"现金", u"2024-03"));
    // The deletion put the expense of 30 back; the new entry leaves the balance to the page.
    EXPECT_DOUBLE_EQ(30, CurAmount(u"SettleAcct", u"SettleAcctName", u"现金"));
    EXPECT_DOUBLE_EQ(12, Number(u"select InAmount from Account where AccountCode='ZC1'"));
}

// A transfer is posted as two calls of type 7 with the same code, an expense on the source and
// income on the target. They come to share one AccountID, which lets the pair be read and deleted
// as one entry.
TEST_F(AccountPostingsTest, TransferIsOneEntryOfTwoRows) {
    CString error;
    ASSERT_EQ(1, m_journal.InsertAccount(m_db, u"农行", m_bank, u"支出", u"2024-03-05", u"ZZ1",
                                         u"转出", u"", u"其它支出", 40, error, 7));
    ASSERT_EQ(1, m_journal.InsertAccount(m_db, u"现金", m_cash, u"收入", u"2024-03-05", u"ZZ1",
                                         u"转入", u"", u"其它收入", 40, error, 7));
    EXPECT_EQ(1, Int(u"select count(distinct AccountID) from Account where AccountCode='ZZ1'"));
    const int entry = Entry(u"ZZ1");
    EXPECT_TRUE(m_journal.IsExist(m_db, entry));
    CString amount, target, source;
    // The income row names the target and the expense row the source; the amount comes back as
    // text, hence the conversion below.
    EXPECT_EQ(1, m_journal.GetZJZKInfo(m_db, entry, amount, target, source, error));
    EXPECT_EQ(CString(u"现金"), target);
    EXPECT_EQ(CString(u"农行"), source);
    EXPECT_DOUBLE_EQ(40, _tstof(amount));
    EXPECT_EQ((std::vector<CString>{u"农行", u"现金"}),
              Column(m_journal.GetSetAccNameByACID(m_db, entry, error), u"SettleAcctName"));
    // The page moved the balances: 40 out of the bank, 40 into the cash box.
    m_accounts.UpdateBaseAccount(m_db, u"农行", 40, error, 1);
    m_accounts.UpdateBaseAccount(m_db, u"现金", -40, error, 1);

    // One call removes both rows and puts both accounts back: the bank from 60 to 100 and the cash
    // box from 40 to 0.
    EXPECT_EQ(0, m_journal.DeleteAccount(m_db, entry, error, 1)) << error;
    EXPECT_FALSE(m_journal.IsExist(m_db, entry));
    EXPECT_DOUBLE_EQ(100, CurAmount(u"SettleAcct", u"SettleAcctName", u"农行"));
    EXPECT_DOUBLE_EQ(0, CurAmount(u"SettleAcct", u"SettleAcctName", u"现金"));
    EXPECT_EQ("0|0|0", Month(u"农行", u"2024-03"));
    EXPECT_EQ("0|0|0", Month(u"现金", u"2024-03"));
    // A new entry after the deletion gets a number of its own.
    ASSERT_EQ(1, m_journal.InsertAccount(m_db, u"现金", m_cash, u"收入", u"2024-03-05", u"SR9", u"",
                                         u"", u"其它收入", 1, error, 3));
    EXPECT_GT(Entry(u"SR9"), entry);
}

TEST_F(AccountPostingsTest, PartnersAndItemsOfManualEntries) {
    CString error;
    struct Case {
        const char16_t* kind;
        const char16_t* partner;
        const char16_t* item;
        int companyType;
    };
    // An unknown partner is created along with the entry, and the direction sets its type: 2 for
    // an expense, 1 for income.
    for (const Case& c : std::vector<Case>{{u"支出", u"新商家", u"其它支出", 2},
                                           {u"收入", u"新顾客", u"其它收入", 1}}) {
        SCOPED_TRACE(CString(c.kind).ToUtf8());
        EXPECT_EQ(1, m_journal.InsertAccount(m_db, u"现金", m_cash, c.kind, u"2024-03-05", u"", u"",
                                             c.partner, c.item, 1, error, 3));
        EXPECT_EQ(c.companyType, Int(u"select CompanyType from Companies where CompanyName='" +
                                     CString(c.partner) + u"'"));
    }
    // Posting to a disabled item switches it on again, so an item in use doesn't stay hidden.
    m_db.execDML(u"update Project set IsDisable=1 where ProjectName='运费'");
    EXPECT_EQ(1, m_journal.InsertAccount(m_db, u"现金", m_cash, u"支出", u"2024-03-05", u"", u"",
                                         u"", u"运费", 3, error, 3));
    EXPECT_EQ(0, Int(u"select IsDisable from Project where ProjectName='运费'"));

    // An item of the other kind is refused; nothing is written.
    std::string before = Dump();
    // 房租 exists as an expense item, so using it for income would give one name two directions. The
    // answer is -3, with a text to show.
    EXPECT_EQ(-3, m_journal.InsertAccount(m_db, u"现金", m_cash, u"收入", u"2024-03-05", u"", u"",
                                          u"", u"房租", 3, error, 3));
    EXPECT_EQ(CString(u"收支项目名称为“房租”已经存在，请确认!"), error);
    EXPECT_EQ(before, Dump());
    // Without an item no row and no monthly total is written.
    EXPECT_EQ(0, m_journal.InsertAccount(m_db, u"现金", m_cash, u"收入", u"2024-05-05", u"", u"",
                                         u"", u"", 3, error, 3));
    EXPECT_EQ(before, Dump());
}

TEST_F(AccountPostingsTest, DeletionWithoutReversalOnlyRemovesRows) {
    CString error;
    ASSERT_EQ(1, m_journal.InsertAccountByRec(m_db, u"农行", m_bank, u"批发客户", u"2024-03-05",
                                              u"SK1", u"", 200, error));
    const std::string month = Month(u"农行", u"2024-03");
    // With the last argument 0 only the journal row goes: the month total and the partner's -200
    // stay. The bank still has 100 because the receipt was posted without moving the account.
    EXPECT_EQ(0, m_journal.DeleteAccount(m_db, Entry(u"SK1"), error, 0));
    EXPECT_EQ(0, Int(u"select count(*) from Account where AccountCode='SK1'"));
    EXPECT_EQ(month, Month(u"农行", u"2024-03"));
    EXPECT_DOUBLE_EQ(-200, CurAmount(u"Companies", u"CompanyName", u"批发客户"));
    EXPECT_DOUBLE_EQ(100, CurAmount(u"SettleAcct", u"SettleAcctName", u"农行"));
}

TEST_F(AccountPostingsTest, EntryWithoutDateIsNotDeleted) {
    CString error;
    ASSERT_EQ(1, m_journal.InsertAccount(m_db, u"现金", m_cash, u"支出", u"2024-03-05", u"ZC1", u"",
                                         u"", u"房租", 30, error, 3));
    // The date is blanked directly in the table. Without it the deletion can't tell which month
    // row to correct, so it refuses with -1 instead of removing the row and leaving the totals
    // behind.
    m_db.execDML(u"update Account set AccountDate='' where AccountCode='ZC1'");
    const int entry = Entry(u"ZC1");
    const std::string before = Dump();
    EXPECT_EQ(-1, m_journal.DeleteAccount(m_db, entry, error, 1));
    CString expected;
    expected.Format(u"ID号为%d的收支单不存在或者其日期为空!", entry);
    EXPECT_EQ(expected, error);
    EXPECT_EQ(before, Dump());
}

// A month of mixed postings, edits and deletions, with the balances moved the way the
// windows move them: every balance is its opening amount plus its journal rows, and every
// month row is the sum of that month's rows of the account.
TEST_F(AccountPostingsTest, GeneratedMonthReconciles) {
    const int third = AddAccount(u"建行", u"50");
    struct Account {
        const char16_t* name;
        int id;
    };
    const std::vector<Account> accounts = {{u"农行", m_bank}, {u"现金", m_cash}, {u"建行", third}};
    CString error;
    // A fixed seed gives the same run of postings each time, so a failing step number from
    // SCOPED_TRACE can be reproduced.
    unsigned seed = 7;
    auto next = [&seed](unsigned range) {
        // A linear congruential generator; unsigned overflow wraps by definition. The upper bits
        // are used because the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const Account& a = accounts[next(3)];
        // Picks an account other than a. The offset is 1 or 2, so for a at index 2 it gives (1 +
        // 2) % 3 = 0 or (2 + 2) % 3 = 1, never 2. Taking the index from the address works because
        // a refers into the vector.
        const Account& b = accounts[(next(2) + 1 + (&a - &accounts[0])) % 3];
        CString date, code;
        // Days run from 1 to 28 and amounts below from 1 to 500, so there is no invalid date and
        // no posting of zero.
        date.Format(u"2024-03-%02d", 1 + next(28));
        code.Format(u"N%d", i);
        const double amount = 1 + next(500);
        switch (next(5)) {
        case 0:
            ASSERT_EQ(1, m_journal.InsertAccountByRec(m_db, a.name, a.id, u"批发客户", date, code,
                                                      u"", amount, error));
            // The sign follows UpdateBaseAccount, which subtracts: a receipt passes the negated
            // amount, a payment or expense the amount itself.
            ASSERT_EQ(1, m_accounts.UpdateBaseAccount(m_db, a.name, -amount, error, 1));
            break;
        case 1:
            ASSERT_EQ(1, m_journal.InsertAccountByPay(m_db, a.name, a.id, u"零散供应商", date, code,
                                                      u"", amount, error));
            ASSERT_EQ(1, m_accounts.UpdateBaseAccount(m_db, a.name, amount, error, 1));
            break;
        case 2:
            ASSERT_EQ(1, m_journal.InsertAccount(m_db, a.name, a.id, u"支出", date, code, u"", u"",
                                                 u"房租", amount, error, 3));
            ASSERT_EQ(1, m_accounts.UpdateBaseAccount(m_db, a.name, amount, error, 1));
            break;
        case 3:
            // Both halves use the same code, one straight after the other, so they are joined into
            // one entry and a later deletion takes both.
            ASSERT_EQ(1, m_journal.InsertAccount(m_db, a.name, a.id, u"支出", date, code, u"", u"",
                                                 u"其它支出", amount, error, 7));
            ASSERT_EQ(1, m_journal.InsertAccount(m_db, b.name, b.id, u"收入", date, code, u"", u"",
                                                 u"其它收入", amount, error, 7));
            ASSERT_EQ(1, m_accounts.UpdateBaseAccount(m_db, a.name, amount, error, 1));
            ASSERT_EQ(1, m_accounts.UpdateBaseAccount(m_db, b.name, -amount, error, 1));
            break;
        default: {
            // Delete an earlier entry of the month, if any.
            const int entry = Int(u"select ifnull(max(AccountID), 0) from Account where "
                                  u"ProjectType<>4 and AccountCode like 'N%'");
            if (entry > 0) {
                // No UpdateBaseAccount follows here, unlike in the other branches: the reversal
                // moves the balances itself, and doing it again would count the entry twice.
                ASSERT_EQ(0, m_journal.DeleteAccount(m_db, entry, error, 1)) << error;
            }
        }
        }
    }
    for (const Account& a : accounts) {
        SCOPED_TRACE(CString(a.name).ToUtf8());
        const CString name = u"'" + CString(a.name) + u"'";
        // The opening entry is excluded from the sum, since InitAmount is added separately below;
        // otherwise the bank's 100 would be counted twice.
        const double rows = Number(u"select ifnull(sum(InAmount-OutAmount), 0) from Account "
                                   u"where ProjectType<>4 and SettleAcctName=" +
                                   name);
        EXPECT_NEAR(Number(u"select InitAmount from SettleAcct where SettleAcctName=" + name) +
                        rows,
                    CurAmount(u"SettleAcct", u"SettleAcctName", a.name), 1e-6);
        EXPECT_NEAR(rows,
                    Number(u"select ifnull(sum(Balance), 0) from AccountMonth where "
                           u"SettleAcctName=" +
                           name),
                    1e-6);
        // Income is compared on its own as well, because a balance can hide an error: 5 too much
        // on both sides leaves InAmount - OutAmount unchanged.
        EXPECT_NEAR(Number(u"select ifnull(sum(InAmount), 0) from Account where ProjectType<>4 "
                           u"and SettleAcctName=" +
                           name),
                    Number(u"select ifnull(sum(InAmount), 0) from AccountMonth where "
                           u"SettleAcctName=" +
                           name),
                    1e-6);
    }
}

// Every posting, with a failure injected into each statement kind it writes, answers a
// failure and leaves every table as it was.
TEST_F(AccountPostingsTest, FailedInnerStepLeavesEverythingUnchanged) {
    CString error;
    // These two rows are what the cases work on: SK1 is there to be edited or deleted, and the
    // sale row of 5 March makes the "sale total" case update a row instead of inserting one.
    ASSERT_EQ(1, m_journal.InsertAccountByRec(m_db, u"农行", m_bank, u"批发客户", u"2024-03-05",
                                              u"SK1", u"", 200, error));
    ASSERT_EQ(0, m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, u"2024-03-05", u"10", error));
    using Posting = std::function<int(CString&)>;
    // Each posting is wrapped so that a negative result means failure, which lets one loop judge
    // them all. mustFail names the steps the posting is sure to run, written as "event table".
    struct Case {
        const char* name;
        Posting posting;
        std::vector<std::string> mustFail; // the steps whose failure fails the posting
    };
    const std::vector<Case> postings = {
        {"manual entry",
         [&](CString& e) {
             // The partner and the item are both new, which forces the inserts into Companies and
             // Project, while the month row for March already exists and is only updated.
             return m_journal.InsertAccount(m_db, u"农行", m_bank, u"支出", u"2024-03-07", u"ZC1",
                                            u"", u"新商家", u"新项目", 5, e, 3);
         },
         {"insert Account", "insert Project", "insert Companies", "update AccountMonth"}},
        {"sale total",
         [&](CString& e) {
             return m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, u"2024-03-05", u"5", e);
         },
         {"update Account", "update AccountMonth"}},
        {"new purchase total",
         [&](CString& e) {
             // June has neither a daily row nor a month row yet. The month row is first inserted
             // and then updated, so both steps are listed.
             return m_journal.UpdateAccountByPur(m_db, u"现金", m_cash, u"2024-06-05", u"5", e);
         },
         {"insert Account", "insert AccountMonth", "update AccountMonth"}},
        {"receipt",
         [&](CString& e) {
             return m_journal.InsertAccountByRec(m_db, u"农行", m_bank, u"批发客户", u"2024-07-05",
                                                 u"SK2", u"", 9, e);
         },
         {"insert Account", "update Companies", "insert AccountMonth", "update AccountMonth"}},
        {"payment edit",
         [&](CString& e) {
             // The id is looked up inside the lambda on every run, after the rollback of the
             // previous one has brought SK1 back.
             return m_journal.UpdateAccountByPay(m_db, Entry(u"SK1"), u"零散供应商", u"2024-03-05",
                                                 u"FK1", u"", 9, e, u"农行", m_bank);
         },
         {"delete Account", "update AccountMonth", "update Companies", "update SettleAcct",
          "insert Account"}},
        {"entry edit",
         [&](CString& e) {
             return m_journal.UpdateAccount(m_db, Entry(u"SK1"), u"收入", u"2024-03-08", u"SR1",
                                            u"", u"", u"利息收入", 3, e, u"农行", m_bank, 3);
         },
         {"delete Account", "update Companies", "update SettleAcct", "insert Account",
          "update AccountMonth"}},
        {"deletion",
         [&](CString& e) { return m_journal.DeleteAccount(m_db, Entry(u"SK1"), e, 1); },
         {"delete Account", "update AccountMonth", "update Companies", "update SettleAcct"}},
        {"account creation",
         [&](CString& e) {
             // Creation reports failure as 1 or -1 and success as 0; the wrapper turns both
             // failures into -1 to fit the common rule.
             const int r = m_accounts.InsertLIstData(m_db, 1, u"建行", u"", u"", u"5", e);
             return r == 0 ? 0 : -1;
         },
         {"insert Account", "insert AccountMonth", "update AccountMonth"}},
        {"account edit",
         [&](CString& e) {
             // Here success is 1 and other results mean failure, so it is mapped the other way
             // round.
             return m_accounts.UpdateAccountData(m_db, u"农行", 150, e, 1) == 1 ? 0 : -1;
         },
         {"delete Account", "update AccountMonth", "update SettleAcct", "insert Account"}},
    };
    // Every pair is tried on every posting, including steps a posting never runs; in that case it
    // has to succeed and write something.
    const std::vector<std::pair<const char16_t*, const char16_t*>> failures = {
        {u"insert", u"Account"},      {u"update", u"Account"},      {u"delete", u"Account"},
        {u"insert", u"AccountMonth"}, {u"update", u"AccountMonth"}, {u"update", u"Companies"},
        {u"insert", u"Companies"},    {u"update", u"SettleAcct"},   {u"insert", u"Project"},
        {u"update", u"Project"},
    };
    for (const Case& c : postings) {
        int failed = 0;
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(c.name) + ": " + CString(failure.first).ToUtf8() + " " +
                         CString(failure.second).ToUtf8());
            // Set before the transaction begins and lifted only after the rollback, so the
            // rollback has no hold on it.
            FailOn(failure.first, failure.second);
            // Inside the caller's transaction, as the windows run the postings.
            m_db.execDML(u"begin transaction;");
            const std::string before = Dump();
            CString e;
            const int result = c.posting(e);
            // Must be taken before the rollback, which would undo the changes and make the two
            // dumps equal in any case. This is what shows that a failed posting cleans up after
            // itself inside the caller's open transaction.
            const std::string after = Dump();
            m_db.execDML(u"rollback;");
            StopFailing();
            const std::string step =
                CString(failure.first).ToUtf8() + " " + CString(failure.second).ToUtf8();
            if (std::find(c.mustFail.begin(), c.mustFail.end(), step) != c.mustFail.end()) {
                EXPECT_LT(result, 0) << "the failed step was not noticed";
            }
            if (result < 0) {
                ++failed;
                EXPECT_EQ(before, after) << "a failed posting left changes";
            } else {
                // Catches a step that failed and was swallowed, with the posting rolled back and
                // success reported all the same.
                EXPECT_NE(before, after) << "a posting reported success and wrote nothing";
            }
        }
        // If none of the failures hit the posting, the comparisons above would have proved nothing
        // about it.
        EXPECT_GT(failed, 0) << c.name;
    }
}

// The day's and the month's rows are found by a range of their date texts; over dates on
// month and year edges, with and without a time, each posting lands on the row the date
// functions of the stored texts name, and both look-ups seek through their indexes.
TEST_F(AccountPostingsTest, DayAndMonthRowsByDateRange) {
    // Several days come both with and without a time. "2023-12-31 23:59:59" has to stay below the
    // upper bound of its day, and 29 February and the turn of the year test how the next day and
    // month are worked out.
    const char16_t* const dates[] = {
        u"2023-12-31",          u"2023-12-31 23:59:59", u"2024-01-01", u"2024-01-01 00:00:00",
        u"2024-01-31 12:00:00", u"2024-02-01",          u"2024-02-29", u"2024-02-29 08:00:00",
        u"2024-03-01",          u"2024-12-31",          u"2025-01-01",
    };
    CString error;
    std::vector<std::string> statements;
    {
        StatementRecorder recorder(m_db);
        for (const char16_t* date : dates) {
            SCOPED_TRACE(CString(date).ToUtf8());
            ASSERT_EQ(0, m_journal.UpdateAccountBySale(m_db, u"现金", m_cash, date, u"1", error))
                << error.ToUtf8();
            ASSERT_EQ(0, m_journal.UpdateAccountByPur(m_db, u"现金", m_cash, date, u"2", error))
                << error.ToUtf8();
        }
        // Copied out here, before the checks below run, so the list holds the postings' statements
        // and not the test's own look-ups, whose strftime conditions can't seek by date.
        statements = recorder.statements();
    }
    // Per day and direction one row, holding the postings of that day.
    EXPECT_EQ(Int(u"select count(distinct strftime('%Y-%m-%d', AccountDate)) from Account "
                  u"where ProjectType=1") *
                  2,
              Int(u"select count(*) from Account where ProjectType=1"));
    for (const char16_t* date : dates) {
        SCOPED_TRACE(CString(date).ToUtf8());
        const CString day = CString(date).Left(10);
        // Each posting adds 1 to income and 2 to expense, so the amounts count the postings: 29
        // February 2024 appears twice and must show 2 and 4.
        const int postings = std::count_if(std::begin(dates), std::end(dates), [&](auto* other) {
            return CString(other).Left(10) == day;
        });
        EXPECT_EQ(postings, Int(u"select InAmount from Account where ProjectType=1 and "
                                u"AccountType='收入' and strftime('%Y-%m-%d', AccountDate)='" +
                                day + u"'"));
        EXPECT_EQ(postings * 2, Int(u"select OutAmount from Account where ProjectType=1 and "
                                    u"AccountType='支出' and strftime('%Y-%m-%d', "
                                    u"AccountDate)='" +
                                    day + u"'"));
        const CString month = day.Left(7);
        // The same count by month: January 2024 has three dates, so its row must read 3|6|-3.
        const int inMonth = std::count_if(std::begin(dates), std::end(dates), [&](auto* other) {
            return CString(other).Left(7) == month;
        });
        EXPECT_EQ(1, Int(u"select count(*) from AccountMonth where SettleAcctName='现金' and "
                         u"strftime('%Y-%m', Month)='" +
                         month + u"'"));
        EXPECT_EQ(std::to_string(inMonth) + "|" + std::to_string(inMonth * 2) + "|" +
                      std::to_string(-inMonth),
                  Month(u"现金", month));
    }
    ASSERT_FALSE(statements.empty());
    std::string plans;
    for (const std::string& sql : statements) {
        // A scan in any recorded statement is reported with its SQL, and the loop goes on, so one
        // run lists them all.
        for (const std::string& scan : FullScans(m_db, sql)) {
            ADD_FAILURE() << scan << "\n  in: " << sql;
        }
        for (const std::string& line : PlanOf(m_db, sql)) {
            plans += line + "\n";
        }
    }
    // The equality columns come before the date in the index, so the date range can narrow the
    // search too. The condition must compare the bare AccountDate column; wrapped in a function it
    // could not use this index range. The text is SQLite's own plan wording, so renaming the index
    // or changing its columns means changing it here.
    EXPECT_NE(std::string::npos,
              plans.find("INDEX account_index_day (ProjectType=? AND AccountType=? AND "
                         "AccountDate>? AND AccountDate<?)"))
        << plans;
    EXPECT_NE(std::string::npos,
              plans.find("INDEX accountmonth_index (SettleAcctName=? AND Month>? AND Month<?)"))
        << plans;
}

} // namespace
