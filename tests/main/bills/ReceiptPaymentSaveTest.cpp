// Saving receipts and payments: the journal row, the account balance, the partner's debt and
// the bill number; the checks that refuse an entry; all or nothing over the rows of a save.

#include "PPToolTip.h"
#include "ReceiptPaymentTestSupport.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"

#include <QTest>

namespace {

// Fills a receipt or payment form, clicks its save button and compares the database, the tips and
// message boxes, and the form's state with what the entry should cause. Successful saves are
// checked through the journal row, the account balance and the partner's debt. Refused or failing
// saves are checked by a full dump taken just before the click and again after it, which must be
// equal. Tests that reuse one form call OnCancel after a refusal, because the rejected entry stays
// in it; a successful save empties the grid by itself.
class RecPaySaveTest : public RecPayTest {
protected:
    // Clicks "保存并新增" as the user does.
    static void ClickSave(CReceiptPaymentDlg* form) {
        QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(RecPaySaveTest, AReceiptPostsTheRowMovesBalanceAndDebtAndTakesTheNumber) {
    AddPartner(u"张三", 1, u"200");
    // The starting values are checked first, so that the later 150 and 50 are known to be the
    // effect of this save.
    ASSERT_DOUBLE_EQ(200, PartnerDebt(u"张三"));
    ASSERT_DOUBLE_EQ(0, AccountBalance(u"现金"));
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    // A bill number is the prefix, the year and month as six digits and a four-digit serial, which
    // is 0001 for the first receipt here.
    const CString code = u"SKD" + ThisMonth() + u"0001";
    ASSERT_EQ(code, form->m_strBillCode);
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"50.00");
    ClickSave(form);

    // The filter on ProjectType 2 leaves out other journal rows, such as an account's opening
    // entry, which has type 4.
    CppSQLite3Query row = Db().execQuery(
        u"select ProjectName, AccountType, InAmount, AccountCode, CompanyName, AccountDesp, "
        u"AccountDate from Account where ProjectType=2");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(CString(u"收订金/欠款"), CString(row.getStringField(0)));
    EXPECT_EQ(CString(u"收入"), CString(row.getStringField(1)));
    EXPECT_DOUBLE_EQ(50, row.getFloatField(2));
    EXPECT_EQ(code, CString(row.getStringField(3)));
    EXPECT_EQ(CString(u"张三"), CString(row.getStringField(4)));
    EXPECT_EQ(CString(u"收订金/欠款"), CString(row.getStringField(5)));
    EXPECT_EQ(Today(), CString(row.getStringField(6)));
    row.nextRow();
    EXPECT_TRUE(row.eof()) << "one row per filled grid row";
    row.finalize();
    EXPECT_DOUBLE_EQ(50, AccountBalance(u"现金"));
    EXPECT_DOUBLE_EQ(150, PartnerDebt(u"张三"));
    // The save has used up 0001, so asking for a number now yields 0002, the same one the form
    // shows for its next entry.
    EXPECT_EQ(u"SKD" + ThisMonth() + u"0002", NextCode(u"SKD", Today()));

    // The next entry: empty grid, the hint, the next number, date and memo kept.
    EXPECT_EQ(0, form->m_nAccountID);
    EXPECT_EQ(u"SKD" + ThisMonth() + u"0002", form->m_strBillCode);
    EXPECT_TRUE(form->m_editPartner->IsHintLook());
    EXPECT_TRUE(form->m_pGridAccounts->GetText(1, 1).isEmpty());
    EXPECT_EQ(QStringLiteral("收订金/欠款"), form->m_editMemo->text());
    EXPECT_EQ(QDate::currentDate(), form->m_dtpBizDate->date());
    EXPECT_TRUE(form->m_btnBalance->text().isEmpty());
}

TEST_F(RecPaySaveTest, APaymentLowersTheAccountAndTheDebtOwed) {
    AddPartner(u"李四", 2, u"100");
    CReceiptPaymentDlg* form = OpenRecPay(u"付款单");
    ASSERT_NE(nullptr, form);
    SetPartner(form, u"李四");
    FillRow(form, 1, u"现金", u"30");
    ClickSave(form);
    // The account starts at 0 and may go negative: paying 30 leaves -30, and the 100 owed to the
    // supplier falls to 70.
    EXPECT_DOUBLE_EQ(-30, AccountBalance(u"现金"));
    EXPECT_DOUBLE_EQ(70, PartnerDebt(u"李四"));
    EXPECT_EQ(1, Count(u"select count(*) from Account where ProjectName='付订金/欠款' and "
                       u"AccountType='支出' and OutAmount=30 and AccountCode like 'FKD%'"));
}

TEST_F(RecPaySaveTest, RowsThatCannotBeStoredRefuseTheWholeEntry) {
    AddPartner(u"张三", 1, u"200");
    struct Case {
        const char* name;
        const char16_t* account;
        const char16_t* bankNo;
        const char16_t* amount;
        const char16_t* remark;
        const char16_t* tip;
    };
    // Each case is the second row of an entry whose first row is valid. The amount 0.004 rounds to
    // 0.00 and is refused with the same tip as 0. A row with no account still counts as filled
    // once any other field holds something.
    const Case cases[] = {
        {"second row amount 0", u"现金", u"", u"0", u"", u"收款金额不可为空"},
        {"0.004 at two decimals", u"现金", u"", u"0.004", u"", u"收款金额不可为空"},
        {"only a remark", u"", u"", u"", u"备注", u"结算账户不可为空"},
        {"only a bank number", u"", u"6222", u"", u"", u"结算账户不可为空"},
        {"only an amount", u"", u"", u"20", u"", u"结算账户不可为空"},
    };
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder made inside the loop holds the tips of this case only.
        CTipRecorder tips;
        SetPartner(form, u"张三");
        FillRow(form, 1, u"现金", u"50");
        FillRow(form, 2, c.account, c.amount, c.bankNo);
        form->m_pGridAccounts->SetText(CReceiptPaymentDlg::ColRemark, 2, CString(c.remark));
        // The dump is taken after the form is filled, so a difference can come only from the save.
        const std::string before = Dump();
        ClickSave(form);
        EXPECT_EQ(before, Dump()) << "the first row is rolled back with the faulty one";
        // A transaction left open here would swallow the statements of the following cases.
        EXPECT_FALSE(Db().isInTransaction());
        ASSERT_FALSE(tips.Tips().empty());
        EXPECT_EQ(CString(c.tip), tips.Tips().back().text);
        EXPECT_EQ(CString(u"IDC_CUST_BILLCODE"), tips.Tips().back().key);
        EXPECT_EQ(2, form->m_pGridAccounts->GetActiveRow()) << "the faulty row is active";
        EXPECT_EQ(QStringLiteral("现金"), form->m_pGridAccounts->GetText(1, 1))
            << "the entry stays in the form";
        form->OnCancel();
    }
}

TEST_F(RecPaySaveTest, AnEmptyGridOrPartnerIsRefusedWithItsTip) {
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    CTipRecorder tips;
    const std::string before = Dump();
    FillRow(form, 1, u"现金", u"5");
    ClickSave(form);
    ASSERT_EQ(1u, tips.Tips().size());
    EXPECT_EQ(CString(u"请输入客户名称！"), tips.Tips()[0].text);
    EXPECT_EQ(CString(u"IDC_COMPANY_EDIT"), tips.Tips()[0].key);
    form->OnCancel();
    // This partner is not stored, and a successful save would create it. The equal dump at the end
    // therefore also shows that the refusal comes without creating the partner.
    SetPartner(form, u"张三");
    ClickSave(form);
    ASSERT_EQ(2u, tips.Tips().size());
    EXPECT_EQ(CString(u"请输入账户名称"), tips.Tips()[1].text);
    EXPECT_EQ(before, Dump());
}

TEST_F(RecPaySaveTest, PartnersOfTheWrongKindOrSystemPartnersAreRefused) {
    AddPartner(u"张三", 1);
    AddPartner(u"李四", 2);
    struct Case {
        const char16_t* page;
        const char16_t* partner;
        const char16_t* tip;
    };
    // The first two partners belong to the account set itself and are refused as system data. The
    // last two are the ones added above, each used on the form of the opposite kind.
    const Case cases[] = {
        {u"收款单", u"零售客户", u"往来单位[零售客户]为系统数据，无法进行收款登记"},
        {u"付款单", u"零散供应商", u"往来单位[零散供应商]为系统数据，无法进行付款登记"},
        {u"收款单", u"李四", u"往来单位[李四]为非客户对象，无法进行收款登记"},
        {u"付款单", u"张三", u"往来单位[张三]为非供应商对象，无法进行付款登记"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.partner).ToUtf8());
        CReceiptPaymentDlg* form = OpenRecPay(c.page);
        ASSERT_NE(nullptr, form);
        CTipRecorder tips;
        SetPartner(form, c.partner);
        FillRow(form, 1, u"现金", u"10");
        const std::string before = Dump();
        ClickSave(form);
        EXPECT_EQ(before, Dump());
        ASSERT_EQ(1u, tips.Tips().size());
        EXPECT_EQ(CString(c.tip), tips.Tips()[0].text);
    }
}

TEST_F(RecPaySaveTest, AnUnknownPartnerAndAnUnknownAccountAreCreated) {
    struct Case {
        const char16_t* account;
        const char16_t* bankNo;
        const char16_t* bankName;
    };
    // A new account with a bank number gets its own name as bank name; one without a number gets
    // an empty bank name.
    const Case cases[] = {{u"农行", u"6228", u"农行"}, {u"备用金", u"", u""}};
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.account).ToUtf8());
        // The partner is created by the first save and found again by the second, hence a single
        // row in Companies.
        SetPartner(form, u"王五");
        FillRow(form, 1, c.account, u"40", c.bankNo);
        ClickSave(form);
        CppSQLite3Query account = Db().execQuery(
            u"select BankName, BankNo, CurAmount from SettleAcct where SettleAcctName=?",
            CString(c.account));
        ASSERT_FALSE(account.eof());
        EXPECT_EQ(CString(c.bankName), CString(account.getStringField(0)));
        EXPECT_EQ(CString(c.bankNo), CString(account.getStringField(1)));
        EXPECT_DOUBLE_EQ(40, account.getFloatField(2));
    }
    EXPECT_EQ(1, Count(u"select count(*) from Companies where CompanyName='王五' and "
                       u"CompanyType=1"));
    // Without an opening debt, two receipts of 40 take the partner from 0 to -80, which is money
    // received in advance.
    EXPECT_DOUBLE_EQ(-80, PartnerDebt(u"王五"));
}

TEST_F(RecPaySaveTest, AnAmountKeepsTheMoneyDecimalsOfTheAccountSet) {
    AddPartner(u"张三", 1);
    // The decimals are set before the form opens, so they apply whenever the form reads them. With
    // three decimals 1.2345 is stored as 1.235 in both the journal and the balance.
    m_dialog->m_nMoneyDecimal = 3;
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"1.2345");
    ClickSave(form);
    EXPECT_DOUBLE_EQ(1.235,
                     Number(u"select InAmount from Account where CompanyName=?", CString(u"张三")));
    EXPECT_DOUBLE_EQ(1.235, AccountBalance(u"现金"));
}

TEST_F(RecPaySaveTest, AFailureAtAnyInnerStepLeavesTheDatabaseAsItWas) {
    AddPartner(u"张三", 1, u"200");
    struct Case {
        const char* name;
        const char16_t* event;
        const char16_t* table;
        const char16_t* when;
        bool plainBox; // the account could not be created
    };
    // The entry has a new account in row 1 and an existing one in row 2, so a save passes through
    // every step listed. Failures while the account is being created show the plain box, the
    // others the form's own message. The condition on InAmount lets updates that write 0 pass, and
    // the one on 现金 lets row 1 post first, so that its rollback is tested too.
    const Case cases[] = {
        {"new account", u"insert", u"SettleAcct", u"", true},
        {"opening entry of the account", u"insert", u"Account", u"new.ProjectType=4", true},
        {"journal row", u"insert", u"Account", u"new.ProjectType=2", false},
        {"partner's debt", u"update of CurAmount", u"Companies", u"", false},
        {"monthly row of the new account", u"insert", u"AccountMonth", u"", true},
        {"monthly total of the posting", u"update of InAmount", u"AccountMonth", u"new.InAmount>0",
         false},
        {"account balance", u"update of CurAmount", u"SettleAcct", u"", false},
        {"second row only", u"insert", u"Account", u"new.SettleAcctName='现金'", false},
    };
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedMsgBox boxes;
        CPlainBoxRecorder plain(Db());
        SetPartner(form, u"张三");
        FillRow(form, 1, u"农行", u"30", u"6228");
        FillRow(form, 2, u"现金", u"20");
        const std::string before = Dump();
        // The trigger is created outside the save's transaction, so the rollback does not remove
        // it. It has to be dropped before the next case, which creates one of the same name. The
        // dump reads tables only and never shows it.
        FailStatements(c.event, c.table, c.when);
        ClickSave(form);
        StopFailing();
        EXPECT_EQ(before, Dump());
        EXPECT_FALSE(Db().isInTransaction());
        if (c.plainBox) {
            ASSERT_FALSE(plain.texts.empty());
            EXPECT_EQ(CString(u"ERROR SQLITE 000441110023"), plain.texts.back());
            EXPECT_FALSE(plain.inTransaction.back()) << "the message comes after the rollback";
        } else {
            EXPECT_TRUE(plain.texts.empty());
            ASSERT_EQ(1u, boxes.Calls().size());
            EXPECT_EQ(CString(u"收款登记"), boxes.Calls()[0].caption);
            EXPECT_FALSE(boxes.Calls()[0].text.IsEmpty());
        }
        // The ID of 0 means the form still holds an unsaved new entry, which can be corrected and
        // saved again.
        EXPECT_EQ(0, form->m_nAccountID);
        EXPECT_EQ(QStringLiteral("农行"), form->m_pGridAccounts->GetText(1, 1));
        form->OnCancel();
    }
    // Nothing of the failed saves stays behind: the same entry saves afterwards.
    SetPartner(form, u"张三");
    FillRow(form, 1, u"农行", u"30", u"6228");
    FillRow(form, 2, u"现金", u"20");
    ClickSave(form);
    // The debt of 200 less 30 and 20 is 150, so none of the failed attempts has lowered it.
    EXPECT_DOUBLE_EQ(150, PartnerDebt(u"张三"));
    EXPECT_EQ(2, Count(u"select count(*) from Account where ProjectType=2"));
}
