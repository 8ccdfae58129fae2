// The entry pane: numbers, checks and their balloons, the missing account, transfers, the
// renumbering by month, edits and the all-or-nothing transfer.

#include "CashTestSupport.h"

namespace {

// Drives the entry pane through its own buttons and fields and checks the outcome both on screen
// and in the database. A test logs in, opens the pane in mode 1 (income), 2 (expense) or 3
// (transfer), fills the fields and clicks Save. It then compares Account rows, balances, balloons
// and message boxes with what that save should leave behind. Entry numbers consist of a prefix,
// year and month and a four-digit counter, so expected codes are built from the date in use.
class CashEntryPaneTest : public CashJournalTest {
protected:
    // Returns null when the journal does not open, so callers assert on the pointer before using
    // it. The mode check only records a failure and still hands the page back. Values other than 1
    // and 2 select the transfer button.
    CCashJournalDlg* OpenPane(int mode) {
        CCashJournalDlg* page = OpenJournal();
        if (page == nullptr) {
            return nullptr;
        }
        // The casts give the branches one common pointer type, which a conditional expression
        // needs even where the button classes differ.
        QPushButton* button = mode == 1   ? static_cast<QPushButton*>(page->m_btnIncome)
                              : mode == 2 ? static_cast<QPushButton*>(page->m_btnExpense)
                                          : static_cast<QPushButton*>(page->m_btnTransfer);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(mode, page->m_nEntryMode);
        return page;
    }

    // Types the fields that are given (null leaves one as it is) and presses Save.
    static void Save(CCashJournalDlg* page, const char* amount, const char* item,
                     const char* partner = nullptr, const char* account = nullptr) {
        // Null and empty differ here: an empty string overwrites the field, while null keeps the
        // hint or the value that an edit has loaded.
        if (amount != nullptr) {
            page->m_editAmount->setText(QString::fromUtf8(amount));
        }
        if (item != nullptr) {
            page->m_editItem->setText(QString::fromUtf8(item));
        }
        if (partner != nullptr) {
            page->m_editPartner->setText(QString::fromUtf8(partner));
        }
        if (account != nullptr) {
            page->m_editAccount->setText(QString::fromUtf8(account));
        }
        // The outcome is not returned. A refusal shows only as a balloon or a box, so a test must
        // create its recorder before calling this.
        QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Needs the pane in mode 3. Unlike Save, it writes all of its fields on each call and cannot
    // leave one as it stands.
    static void SaveTransfer(CCashJournalDlg* page, const char* from, const char* to,
                             const char* amount) {
        page->m_editFromAccount->setText(QString::fromUtf8(from));
        page->m_editToAccount->setText(QString::fromUtf8(to));
        page->m_editTransferAmount->setText(QString::fromUtf8(amount));
        QTest::mouseClick(page->m_btnSave, Qt::LeftButton);
        QApplication::processEvents();
    }

    // An income raises this count by one and a transfer by two, because both halves are stored as
    // rows of type 7.
    int EntryRows() { return Scalar(u"select count(*) from Account where ProjectType in (3, 7)"); }

    // A date in March 2024 gives 202403, the middle part of a number such as SZD2024030001.
    CString Month(const QDate& date) { return CStringOf(date.toString(QStringLiteral("yyyyMM"))); }
};

TEST_F(CashEntryPaneTest, IncomesTakeConsecutiveNumbersAndMoveTheBalance) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenPane(1);
    ASSERT_NE(nullptr, page);
    const CString month = Month(Today());
    // Balances are compared with this starting amount, so the test does not depend on what the
    // account holds. The two incomes add 100 + 25.5 = 125.5, and the later -50 brings the gain
    // down to 75.5.
    const double before = CurAmount(u"现金");
    Save(page, "100", "利息收入");
    Save(page, "25.5", "利息收入");
    EXPECT_EQ(1, Scalar(u"select count(*) from Account where AccountCode='SZD" + month +
                        u"0001' and InAmount=100"));
    EXPECT_EQ(1, Scalar(u"select count(*) from Account where AccountCode='SZD" + month +
                        u"0002' and InAmount=25.5"));
    EXPECT_DOUBLE_EQ(before + 125.5, CurAmount(u"现金"));
    // The pane stays in its mode for the next entry, emptied.
    EXPECT_EQ(1, page->m_nEntryMode);
    EXPECT_EQ(QStringLiteral("0.00"), page->m_editAmount->text());
    // The list shows them at once.
    EXPECT_EQ(CString(u"SZD" + month + u"0001"), Cell(page, CCashJournalDlg::ColCode, 3));

    // A negative income lowers the balance.
    Save(page, "-50", "利息收入");
    // The sign is kept in InAmount; the entry is not turned into an expense, and it takes the next
    // number like any other income.
    EXPECT_EQ(1, Scalar(u"select count(*) from Account where AccountCode='SZD" + month +
                        u"0003' and InAmount=-50"));
    EXPECT_DOUBLE_EQ(before + 75.5, CurAmount(u"现金"));
}

TEST_F(CashEntryPaneTest, ChecksRefuseBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        int mode;
        const char* amount;
        const char* item; // null: the hint stays
        const char* expected;
    };
    const Case cases[] = {
        {"zero", 1, "0", "利息收入", "请输入非零的金额！"},
        {"not a number", 1, "abc", "利息收入", "请输入非零的金额！"},
        {"hint only", 1, "10", nullptr, "请输入收支项目名称！"},
        {"blanks", 2, "10", "   ", "请输入收支项目名称！"},
    };
    ASSERT_TRUE(LogIn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCashJournalDlg* page = OpenPane(c.mode);
        ASSERT_NE(nullptr, page);
        // A new recorder for each case keeps the last balloon from being one of an earlier case.
        CTipRecorder tips;
        const int rows = EntryRows();
        Save(page, c.amount, c.item);
        // This has to be an ASSERT, since back() on an empty list is undefined.
        ASSERT_FALSE(tips.Tips().empty());
        EXPECT_EQ(CString::FromUtf8(c.expected), tips.Tips().back().text);
        EXPECT_EQ(rows, EntryRows());
        // Cancel ends the entry, so the next case starts from a newly opened pane. The "hint only"
        // case depends on this, because the cases before it typed an item name.
        QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    }
}

TEST_F(CashEntryPaneTest, PartnerHintSavesWithoutPartner) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenPane(2);
    ASSERT_NE(nullptr, page);
    // The hint is real text in the field, so saving has to tell it apart from a typed name.
    // Otherwise the hint would be stored as the partner, or even as a new company.
    EXPECT_EQ(CString(u"请直接输入客户或者供应商名称"), page->m_editPartner->GetWindowText());
    Save(page, "12", "房租");
    EXPECT_EQ(1, Scalar(u"select count(*) from Account where ProjectName='房租' and "
                        u"ifnull(CompanyName,'')='' and OutAmount=12"));
    EXPECT_EQ(0, Scalar(u"select count(*) from Companies where CompanyName like '请直接%'"));
}

TEST_F(CashEntryPaneTest, PartnerHintShowsWhole) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(LogIn());
        CCashJournalDlg* page = OpenPane(mode);
        ASSERT_NE(nullptr, page);
        CSkinEdit* edit = page->m_editPartner;
        ASSERT_TRUE(edit->IsHintLook());
        EXPECT_EQ(QStringLiteral("请直接输入客户或者供应商名称"), edit->text());
        // Its last character too: the hint fits inside the frame and its margins.
        const QMargins margins = edit->textMargins();
        // Four more pixels are held back besides the margins. With contents 200 wide and margins
        // of 5 on each side, the text may take at most 186.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()),
                  edit->contentsRect().width() - margins.left() - margins.right() - 4);
        // A line edit scrolls to keep its cursor in view, so a cursor at the end could push the
        // start of the hint out of sight.
        EXPECT_EQ(0, edit->cursorPosition());
    }
}

TEST_F(CashEntryPaneTest, MissingAccountIsCreatedOnOkOnly) {
    ASSERT_TRUE(LogIn());
    // Cancel has to come first: once OK has created the account, the question would not be asked
    // again and the check for one box would fail.
    for (const int answer : {MSGBOX_RESULT_CANCEL, MSGBOX_RESULT_OK}) {
        SCOPED_TRACE(answer == MSGBOX_RESULT_OK ? "OK" : "Cancel");
        CCashJournalDlg* page = OpenPane(1);
        ASSERT_NE(nullptr, page);
        CScriptedMsgBox boxes({answer});
        const int rows = EntryRows();
        Save(page, "30", "利息收入", nullptr, "新账户");
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(u"账户异常"), boxes.Calls()[0].caption);
        EXPECT_EQ(CString(u"新账户 账户不存在，请问是否新建此账户?"), boxes.Calls()[0].text);
        const bool ok = answer == MSGBOX_RESULT_OK;
        EXPECT_EQ(ok ? 1 : 0,
                  Scalar(u"select count(*) from SettleAcct where SettleAcctName='新账户'"));
        // Cancelling drops the entry along with the account, so no row is left that refers to an
        // account that does not exist.
        EXPECT_EQ(ok ? rows + 1 : rows, EntryRows());
        if (ok) {
            EXPECT_DOUBLE_EQ(30, CurAmount(u"新账户"));
        }
        QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    }
}

TEST_F(CashEntryPaneTest, TransferToItselfIsRefused) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenPane(3);
    ASSERT_NE(nullptr, page);
    CTipRecorder tips;
    SaveTransfer(page, "现金", "现金", "10");
    ASSERT_FALSE(tips.Tips().empty());
    EXPECT_EQ(CString(u"转出账户和转入账户不能相同！"), tips.Tips().back().text);
    // Compared with 0 and not with an earlier count, so this also relies on a set-up without
    // entries.
    EXPECT_EQ(0, EntryRows());
}

TEST_F(CashEntryPaneTest, TransferPostsBothHalvesUnderOneNumber) {
    ASSERT_TRUE(LogIn());
    AddAccount(Db(), u"工行", u"0");
    CCashJournalDlg* page = OpenPane(3);
    ASSERT_NE(nullptr, page);
    const CString code = u"ZKD" + Month(Today()) + u"0001";
    // The number is already on offer when the pane opens, before anything is saved.
    EXPECT_EQ(code, page->m_strBillCode);
    const double cash = CurAmount(u"现金");
    SaveTransfer(page, "现金", "工行", "200");
    EXPECT_EQ(2, Scalar(u"select count(*) from Account where AccountCode='" + code +
                        u"' and ProjectType=7"));
    // Both halves carry the same AccountID as well as the same code, which ties them together as
    // one transfer.
    EXPECT_EQ(1, Scalar(u"select count(distinct AccountID) from Account where AccountCode='" +
                        code + u"'"));
    EXPECT_DOUBLE_EQ(cash - 200, CurAmount(u"现金"));
    EXPECT_DOUBLE_EQ(200, CurAmount(u"工行"));
    // One number per transfer, not per half: the pane offers the next.
    EXPECT_EQ(CString(u"ZKD" + Month(Today()) + u"0002"), page->m_strBillCode);
}

TEST_F(CashEntryPaneTest, MonthChangeRenumbersAndBackRestores) {
    ASSERT_TRUE(LogIn());
    AddAccount(Db(), u"工行", u"0");
    CCashJournalDlg* page = OpenPane(3);
    ASSERT_NE(nullptr, page);
    // Two months back is a different month on any day of the year. addMonths shortens the day
    // where needed: 30 April becomes the last day of February.
    const QDate other = Today().addMonths(-2);
    const CString thisCode = u"ZKD" + Month(Today()) + u"0001";
    EXPECT_EQ(thisCode, page->m_strBillCode);
    page->m_dtpEntry->setDate(other);
    EXPECT_EQ(CString(u"ZKD" + Month(other) + u"0001"), page->m_strBillCode);
    // Looking at another month uses up no number, so returning to the first month must offer the
    // same code and not 0002.
    page->m_dtpEntry->setDate(Today());
    EXPECT_EQ(thisCode, page->m_strBillCode) << "back to the number issued at the start";

    // Saved in the other month: only that month's counter moves.
    page->m_dtpEntry->setDate(other);
    SaveTransfer(page, "现金", "工行", "5");
    EXPECT_EQ(2, Scalar(u"select count(*) from Account where AccountCode='ZKD" + Month(other) +
                        u"0001'"));
    // The counters are read directly, past the pane: the other month has moved on to 0002 while
    // the current month still stands at 0001.
    CSysBLL sys;
    EXPECT_EQ(CString(u"ZKD" + Month(other) + u"0002"),
              sys.GetBillCode(Db(), u"ZKD", DateText(other)));
    EXPECT_EQ(thisCode, sys.GetBillCode(Db(), u"ZKD", DateText(Today())));

    // Before 2000 the date becomes the last day of 1999, with that month's number.
    page->m_dtpEntry->setDate(QDate(1990, 5, 1));
    EXPECT_EQ(QDate(1999, 12, 31), page->m_dtpEntry->date());
    EXPECT_EQ(CString(u"ZKD1999120001"), page->m_strBillCode);
}

TEST_F(CashEntryPaneTest, EditWithinTheMonthKeepsTheNumber) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenPane(1);
    ASSERT_NE(nullptr, page);
    const CString code = u"SZD" + Month(Today()) + u"0001";
    const double before = CurAmount(u"现金");
    Save(page, "40", "利息收入");
    // Saving leaves the pane open for another income, so it is cancelled before the saved row is
    // opened for editing.
    QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    Query(page, Today(), Today());
    ASSERT_EQ(code, Cell(page, CCashJournalDlg::ColCode, 3));
    page->m_pGrid->SetActiveCell(CCashJournalDlg::ColCode, 3);
    page->OpenRowSource();
    EXPECT_EQ(1, page->m_nEntryMode);
    EXPECT_GT(page->m_nEditAccountID, 0);
    EXPECT_EQ(QStringLiteral("40.00"), page->m_editAmount->text());
    EXPECT_EQ(QStringLiteral("利息收入"), page->m_editItem->text());
    // The null item keeps the name that was loaded from the row; only the amount changes.
    Save(page, "60", nullptr);
    EXPECT_EQ(1, Scalar(u"select count(*) from Account where AccountCode='" + code + u"'"));
    EXPECT_EQ(1, Scalar(u"select count(*) from Account where AccountCode='" + code +
                        u"' and InAmount=60"));
    // The edit replaces the old amount: the balance ends 60 above the start, not 40 + 60 = 100
    // above it.
    EXPECT_DOUBLE_EQ(before + 60, CurAmount(u"现金"));
    EXPECT_EQ(CString(u"SZD" + Month(Today()) + u"0002"),
              CSysBLL().GetBillCode(Db(), u"SZD", DateText(Today())))
        << "an edit within its month takes no number";
    // Zero means that no stored entry is being edited, so a further Save would not touch this one
    // again.
    EXPECT_EQ(0, page->m_nEditAccountID);
}

TEST_F(CashEntryPaneTest, EntryDeletedMeanwhileIsNotWrittenAgain) {
    ASSERT_TRUE(LogIn());
    CCashJournalDlg* page = OpenPane(2);
    ASSERT_NE(nullptr, page);
    Save(page, "15", "房租");
    QTest::mouseClick(page->m_btnCancel, Qt::LeftButton);
    Query(page, Today(), Today());
    page->m_pGrid->SetActiveCell(CCashJournalDlg::ColCode, 3);
    page->OpenRowSource();
    ASSERT_EQ(2, page->m_nEntryMode);
    CString error;
    // Deletes the entry behind the pane's back while the pane still holds its id, as another user
    // could.
    ASSERT_EQ(0, CAccountBLL().DeleteAccount(Db(), page->m_nEditAccountID, error, 1));
    // Taken after the deletion, so that any difference found later can come only from the refused
    // Save.
    const std::string before = DumpTables(Db());
    CTipRecorder tips;
    Save(page, "16", nullptr);
    ASSERT_FALSE(tips.Tips().empty());
    EXPECT_EQ(CString(u"该单据可能已被删除，不能修改请取消！"), tips.Tips().back().text);
    EXPECT_EQ("", DumpDiff(before, DumpTables(Db())));
}

TEST_F(CashEntryPaneTest, FailingSecondHalfLeavesTheTransferUnwritten) {
    ASSERT_TRUE(LogIn());
    AddAccount(Db(), u"工行", u"0");
    CCashJournalDlg* page = OpenPane(3);
    ASSERT_NE(nullptr, page);
    // Only the insert of the outgoing half fails. The incoming half does not match the condition,
    // so if it was written it has to be undone for the dumps to agree.
    FailStatements(Db(), u"insert", u"Account", u"new.ProjectName='资金转账转出'");
    const std::string before = DumpTables(Db());
    const CString code = page->m_strBillCode;
    CScriptedMsgBox boxes;
    SaveTransfer(page, "现金", "工行", "80");
    StopFailingStatements(Db());
    EXPECT_EQ("", DumpDiff(before, DumpTables(Db())));
    ASSERT_EQ(1u, boxes.Calls().size()) << "the failure is told";
    EXPECT_EQ(CString(u"资金流水"), boxes.Calls()[0].caption);
    EXPECT_EQ(code, page->m_strBillCode) << "the pane keeps its number for another try";
    // The amount stays as typed, neither reset to 0.00 nor reformatted, so the user can press Save
    // again.
    EXPECT_EQ(QStringLiteral("80"), page->m_editTransferAmount->text());
}

} // namespace
