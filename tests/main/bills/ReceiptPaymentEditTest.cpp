// Stored entries in the form: opened from the cash journal and saved again, printed (which
// saves and keeps the entry), the bill number of a stored entry, and a partner taken over
// while a stored entry is open.

#include "ReceiptPaymentTestSupport.h"
#include "RecordingDialogRunner.h"
#include "ScriptedMsgBox.h"

namespace {

// Helpers for entries that are already in the Account table. Each row of the form's accounts grid
// becomes one record there, and the records of an entry share its bill number in AccountCode.
class RecPayEditTest : public RecPayTest {
protected:
    // The journal rows of the partner's entries: account, amount, in stored order.
    std::vector<std::pair<CString, double>> Rows(const CString& partner) {
        std::vector<std::pair<CString, double>> rows;
        // FID gives the stored order, so rows[0] is the record written first.
        CppSQLite3Query query = Db().execQuery(
            u"select SettleAcctName, InAmount from Account where CompanyName=? order by FID",
            partner);
        while (!query.eof()) {
            rows.emplace_back(query.getStringField(0), query.getFloatField(1));
            query.nextRow();
        }
        return rows;
    }

    // A two-row receipt of 张三 saved by the form: its bill number.
    CString SaveTwoRowEntry(CReceiptPaymentDlg* form) {
        SetPartner(form, u"张三");
        FillRow(form, 1, u"现金", u"30");
        FillRow(form, 2, u"农行", u"20", u"6228");
        // Taken before OnOK, so it is the number the entry is saved under, whatever the form shows
        // after the save.
        const CString code = form->m_strBillCode;
        form->OnOK();
        return code;
    }

    // The cash journal hands over the entry's first row.
    void OpenFromJournal(CReceiptPaymentDlg* form, HandOver& journal, const CString& code) {
        journal.partner = u"张三";
        journal.billCode = code;
        // execScalar takes the first record of the result, so with the order by FID this is the
        // entry number of the row stored first. That matters when the rows of one entry carry
        // different numbers.
        journal.accountID = Db().execScalar(
            u"select AccountID from Account where AccountCode=? order by FID", code);
        journal.accountName = u"现金";
        // The page gets the address of the caller's HandOver, which therefore has to stay alive
        // while the form loads from it. The caller passes it by reference for that reason.
        OpenSourcePage(u"资金流水", &journal);
        // The 2 names the journal as the source; the customer page is 0. The form fetches the data
        // itself while it handles the message.
        SendMessage(form, WM_RECPAY_LOAD, 2, 0);
    }
};

} // namespace

TEST_F(RecPayEditTest, AnEntryFromTheJournalSavedTwiceHoldsExactlyTheGridRows) {
    AddPartner(u"张三", 1, u"200");
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    const CString code = SaveTwoRowEntry(form);
    ASSERT_EQ(2u, Rows(u"张三").size());
    HandOver journal;
    OpenFromJournal(form, journal, code);
    // An entry number above 0 marks the form as holding a stored entry; 0 means a new one.
    ASSERT_GT(form->m_nAccountID, 0);
    EXPECT_EQ(code, form->m_strBillCode);
    EXPECT_EQ(QStringLiteral("现金"), form->m_pGridAccounts->GetText(1, 1));
    EXPECT_EQ(QStringLiteral("农行"), form->m_pGridAccounts->GetText(1, 2));
    EXPECT_EQ(QStringLiteral("6228"), form->m_pGridAccounts->GetText(4, 2));
    // 30 + 20, worked out again from the loaded rows.
    EXPECT_EQ(QStringLiteral("50.00"), form->m_pGridTotal->GetText(4, 1));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Only row 1 is typed anew. Row 2 must come back from the loaded entry with its 20, or the
        // totals below will not match.
        FillRow(form, 1, u"现金", round == 0 ? u"35" : u"36");
        form->OnOK();
        const auto rows = Rows(u"张三");
        ASSERT_EQ(2u, rows.size());
        // Both rows are added and the untouched 20 taken off, so the check holds in whichever
        // order the two rows were stored.
        EXPECT_DOUBLE_EQ(round == 0 ? 35 : 36, rows[0].second + rows[1].second - 20);
        // The debt starts at 200. The first round leaves 200 - 35 - 20 = 145, the second 200 - 36
        // - 20 = 144. A save that did not take back the earlier amounts first would leave less.
        EXPECT_DOUBLE_EQ(round == 0 ? 145 : 144, PartnerDebt(u"张三"));
        EXPECT_DOUBLE_EQ(round == 0 ? 35 : 36, AccountBalance(u"现金"));
        EXPECT_DOUBLE_EQ(20, AccountBalance(u"农行"));
        // Loads the entry again, so that the second round is once more an edit of a stored entry
        // and not a new one.
        OpenFromJournal(form, journal, code);
    }
}

TEST_F(RecPayEditTest, RowsOfOneEntryStoredUnderSeveralEntryNumbersAreReplacedToo) {
    AddPartner(u"张三", 1, u"200");
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    const CString code = SaveTwoRowEntry(form);
    // An older data file: each row of the entry under an entry number of its own.
    Db().execDML(u"update Account set AccountID=AccountID+100 where AccountCode=? and "
                 u"SettleAcctName='农行'",
                 code);
    HandOver journal;
    OpenFromJournal(form, journal, code);
    form->OnOK();
    // A save that removed only the rows under the opened entry number would leave the old 农行 row
    // behind, and three rows would be counted here.
    EXPECT_EQ(2u, Rows(u"张三").size());
    // Nothing was changed in the grid, so the debt is again 200 - 30 - 20.
    EXPECT_DOUBLE_EQ(150, PartnerDebt(u"张三"));
    EXPECT_DOUBLE_EQ(30, AccountBalance(u"现金"));
    EXPECT_DOUBLE_EQ(20, AccountBalance(u"农行"));
}

TEST_F(RecPayEditTest, PrintingSavesOnceAndKeepsTheEntry) {
    AddPartner(u"张三", 1, u"200");
    // Stands in for the print dialog: it records each request, so that the test can compare them
    // afterwards.
    CRecordingDialogRunner runner;
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"50");
    const CString code = form->m_strBillCode;
    form->PrintEntry(2);
    // The first call stored the entry. This one has to recognise it as stored, or a second row and
    // a debt of 100 would result.
    form->PrintEntry(4);
    EXPECT_EQ(1u, Rows(u"张三").size());
    EXPECT_DOUBLE_EQ(150, PartnerDebt(u"张三"));
    EXPECT_DOUBLE_EQ(50, AccountBalance(u"现金"));
    ASSERT_EQ(2u, runner.prints.size());
    for (int i = 0; i < 2; ++i) {
        const NotePrintRequest& request = runner.prints[i].request;
        EXPECT_EQ(CString(u"收款单"), request.m_strNoteType);
        EXPECT_EQ(CString(u"RecAccountBill.ndf"), request.m_strNoteFile);
        EXPECT_EQ(CString(u"收款单打印"), request.m_strCaption);
        EXPECT_EQ(i == 0 ? 2 : 4, request.m_nAction);
        EXPECT_EQ(1, request.m_nEntryCount);
        // The data to print must already be staged when the print dialog is run, not just the
        // request.
        EXPECT_GT(runner.prints[i].stagedRows, 0);
    }
    EXPECT_GT(form->m_nAccountID, 0) << "the printed entry stays open";
    EXPECT_EQ(code, form->m_strBillCode);
    // One number for the one entry.
    EXPECT_EQ(u"SKD" + ThisMonth() + u"0002", NextCode(u"SKD", Today()));
}

TEST_F(RecPayEditTest, AStoredEntryTakesANumberOnlyWhenItMovesToAnotherMonth) {
    AddPartner(u"张三", 1);
    CRecordingDialogRunner runner;
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"10");
    form->PrintEntry(2);
    form->PrintEntry(2); // the same month: no number taken
    EXPECT_EQ(u"SKD" + ThisMonth() + u"0002", NextCode(u"SKD", Today()));

    // Bill numbers are counted per month, so a date two months back falls under another counter,
    // which nothing in this test has touched and which starts at 0001.
    const QDate other = QDate::currentDate().addMonths(-2);
    const CString otherText = CStringOf(other.toString(Qt::ISODate));
    form->m_dtpBizDate->setDate(other);
    const CString moved = u"SKD" + Month(other) + u"0001";
    // Changing the date shows the new number at once; it is taken from the counter only when the
    // entry is saved by the print below.
    ASSERT_EQ(moved, form->m_strBillCode);
    form->PrintEntry(2);
    EXPECT_EQ(u"SKD" + Month(other) + u"0002", NextCode(u"SKD", otherText));
    form->PrintEntry(2); // stored in that month now: nothing more taken
    EXPECT_EQ(u"SKD" + Month(other) + u"0002", NextCode(u"SKD", otherText));
    // Still a single record after four prints in two months: the entry was moved, not copied, and
    // the next check finds it under the new number and date.
    EXPECT_EQ(1, Count(u"select count(*) from Account where ProjectType=2"));
    EXPECT_EQ(1, Db().execScalar(u"select count(*) from Account where AccountCode=? and "
                                 u"AccountDate=?",
                                 moved, otherText));
}

TEST_F(RecPayEditTest, APartnerTakenOverAfterAPrintStartsANewEntry) {
    AddPartner(u"张三", 1, u"200");
    AddPartner(u"李四", 1, u"80");
    CRecordingDialogRunner runner;
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"50");
    const CString stored = form->m_strBillCode;
    form->PrintEntry(2);
    // Without a stored entry open the take-over would have nothing to leave, and the test would
    // prove nothing.
    ASSERT_GT(form->m_nAccountID, 0);

    HandOver customers;
    customers.partner = u"李四";
    customers.amount = u"80";
    OpenSourcePage(u"客户欠款", &customers);
    SendMessage(form, WM_RECPAY_LOAD, 0, 0);
    // The link to the stored entry has to be cut here. If the number stayed, the save below would
    // replace the entry of 张三 with that of 李四.
    EXPECT_EQ(0, form->m_nAccountID);
    EXPECT_NE(stored, form->m_strBillCode);
    EXPECT_EQ(QStringLiteral("李四"), form->m_editPartner->text());
    EXPECT_EQ(CString(u"80"), form->m_strAmount);
    // The grid is emptied too, so the 50 of the first partner cannot slip into the second
    // partner's entry.
    EXPECT_TRUE(form->m_pGridAccounts->GetText(1, 1).isEmpty());

    FillRow(form, 1, u"现金", u"5");
    const CString next = form->m_strBillCode;
    form->OnOK();
    EXPECT_EQ(1u, Rows(u"张三").size()) << "the stored entry is left alone";
    EXPECT_DOUBLE_EQ(150, PartnerDebt(u"张三"));
    EXPECT_EQ(1, Db().execScalar(u"select count(*) from Account where CompanyName=? and "
                                 u"AccountCode=?",
                                 CString(u"李四"), next));
    // The counterpart to the check above: the new entry must not reuse the bill number that
    // belongs to 张三.
    EXPECT_EQ(0, Db().execScalar(u"select count(*) from Account where CompanyName=? and "
                                 u"AccountCode=?",
                                 CString(u"李四"), stored));
}

TEST_F(RecPayEditTest, ThePrintRightAloneStoresNothing) {
    // The main window is closed first, so that the rights are changed with the account set opened
    // by this test alone and are read afresh at the next log-in.
    m_dialog.reset();
    {
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        // The user's rights are cleared and replaced by two codes. With these the form shows the
        // print button but not the save button, as the checks below state.
        db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
        for (const char16_t* code : {u"2200", u"2203"}) {
            db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)", CString(u"2"),
                       CString(code));
        }
        // Both databases are closed again before the log-in that follows opens the account set for
        // the clerk.
        db.close();
        web.close();
    }
    ASSERT_TRUE(LogIn(kClerkIndex));
    m_dialog->show();
    AddPartner(u"张三", 1);
    CRecordingDialogRunner runner;
    CScriptedMsgBox boxes;
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    EXPECT_FALSE(form->m_btnSave->isVisible());
    EXPECT_TRUE(form->m_btnPrint->isVisible());
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"50");
    form->PrintEntry(2);
    // Printing includes saving, so the missing right stops both: no record, no print request, and
    // one message to the user.
    EXPECT_EQ(0, Count(u"select count(*) from Account where ProjectType=2"));
    EXPECT_TRUE(runner.prints.empty());
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"您没有相应的权限！"), boxes.Calls()[0].text);
}
