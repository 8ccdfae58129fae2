// The receipt and payment form as a page and as a modal dialog: what a new page shows, the
// partner's balance, the bill number following the date, clearing, the take-over from the
// cash journal and the customer page, the keys and the buttons by right.

#include "ListPickerDlg.h"
#include "PPToolTip.h"
#include "PickerList.h"
#include "Profile.h"
#include "ReceiptPaymentTestSupport.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinLabel.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class RecPayFormTest : public RecPayTest {};

} // namespace

TEST_F(RecPayFormTest, ANewPageShowsItsDirection) {
    // The two directions share one form class. The table holds what must differ between them:
    // label, hint, default memo and the prefix of the bill number.
    struct Case {
        const char16_t* page;
        const char16_t* label;
        const char16_t* hint;
        const char16_t* memo;
        const char16_t* prefix;
    };
    const Case cases[] = {
        {u"收款单", u"客户名称：", u"请直接输入客户名称", u"收订金/欠款", u"SKD"},
        {u"付款单", u"供应商名称：", u"请直接输入供应商名称", u"付订金/欠款", u"FKD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.page).ToUtf8());
        CReceiptPaymentDlg* form = OpenRecPay(c.page);
        ASSERT_NE(nullptr, form);
        EXPECT_EQ(QStringOf(CString(c.page)), form->m_btnTitle->text());
        EXPECT_EQ(QStringOf(CString(c.label)), form->m_stcPartnerLabel->text());
        // The hint is real text in the edit, marked by its look. Code that reads the partner has
        // to ask for the hint look as well, or it would take the hint for a name.
        EXPECT_TRUE(form->m_editPartner->IsHintLook());
        EXPECT_EQ(QStringOf(CString(c.hint)), form->m_editPartner->text());
        EXPECT_EQ(QStringOf(CString(c.memo)), form->m_editMemo->text());
        const CString code = c.prefix + ThisMonth() + u"0001";
        EXPECT_EQ(code, form->m_strBillCode);
        // On a new page the label ends in a blank; after a change of date it is written without
        // one, as the test on the month of the date expects.
        EXPECT_EQ(QStringOf(u"单据编号: " + code + u" "), form->m_stcBillCode->text());
        EXPECT_GE(form->m_pGridAccounts->GetMaxRows(), 13);
        EXPECT_TRUE(form->m_btnBalance->text().isEmpty());
        EXPECT_TRUE(form->m_btnSave->isVisible());
        EXPECT_TRUE(form->m_btnPrint->isVisible());
    }
}

TEST_F(RecPayFormTest, ThePartnerShowsItsBalance) {
    AddPartner(u"张三", 1, u"200");
    // The type decides the side: 1 is a customer, shown on the receipt page, and 2 a supplier,
    // shown on the payment page.
    AddPartner(u"李四", 2, u"12.5");
    CReceiptPaymentDlg* receipt = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, receipt);
    // Setting the text is enough to update the balance; no key and no loss of focus is needed.
    // Clearing the box empties it again.
    receipt->m_editPartner->setText(QStringLiteral("张三"));
    EXPECT_EQ(QStringLiteral("应收余额：200.00"), receipt->m_btnBalance->text());
    receipt->m_editPartner->clear();
    EXPECT_TRUE(receipt->m_btnBalance->text().isEmpty());
    CReceiptPaymentDlg* payment = OpenRecPay(u"付款单");
    ASSERT_NE(nullptr, payment);
    payment->m_editPartner->setText(QStringLiteral("李四"));
    // The amount always shows two decimals: 12.5 becomes 12.50.
    EXPECT_EQ(QStringLiteral("应付余额：12.50"), payment->m_btnBalance->text());
}

TEST_F(RecPayFormTest, TheBillNumberFollowsTheMonthOfTheDate) {
    // Another entry of last month already took a number there.
    const QDate today = QDate::currentDate();
    const QDate earlier = today.addMonths(-1);
    m_dialog->m_sysBll.GetBillCode(Db(), u"SKD", CStringOf(earlier.toString(Qt::ISODate)));
    // Together the two calls use up 0001 of last month, so the form has to come up with 0002 when
    // its date moves there.
    m_dialog->m_sysBll.UpDateBillCode(Db(), u"SKD", CStringOf(earlier.toString(Qt::ISODate)));
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    const CString first = form->m_strBillCode;
    form->m_dtpBizDate->setDate(QDate(earlier.year(), earlier.month(), 1));
    EXPECT_EQ(u"SKD" + Month(earlier) + u"0002", form->m_strBillCode);
    EXPECT_EQ(QStringOf(u"单据编号: " + form->m_strBillCode), form->m_stcBillCode->text());
    // Another day of the same month, so that a date change really happens while the number must
    // stay as it is.
    form->m_dtpBizDate->setDate(QDate(earlier.year(), earlier.month(), 2));
    EXPECT_EQ(u"SKD" + Month(earlier) + u"0002", form->m_strBillCode) << "same month";
    form->m_dtpBizDate->setDate(today);
    // Moving through another month must not use up a number: on the way back the form shows the
    // one it started with.
    EXPECT_EQ(first, form->m_strBillCode) << "back in the month begun in";
}

TEST_F(RecPayFormTest, DatesBeyondThePickersRangeAreBounded) {
    // One date before the range, one after it and one just inside. The last must pass unchanged,
    // which shows that the bound does not reach too far.
    struct Case {
        QDate chosen;
        QDate shown;
    };
    const Case cases[] = {
        {QDate(1999, 6, 3), QDate(2000, 1, 1)},
        {QDate(2100, 3, 1), QDate(2099, 12, 31)},
        {QDate(2099, 12, 30), QDate(2099, 12, 30)},
    };
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toString(Qt::ISODate).toStdString());
        form->m_dtpBizDate->setDate(c.chosen);
        EXPECT_EQ(c.shown, form->m_dtpBizDate->date());
        // m_tmBizDate is the form's own copy of the date. It has to follow the bounded date and
        // not the chosen one, otherwise the picker and the stored entry would differ.
        EXPECT_EQ(c.shown.year(), form->m_tmBizDate.GetYear());
        EXPECT_EQ(c.shown.month(), form->m_tmBizDate.GetMonth());
        EXPECT_EQ(c.shown.day(), form->m_tmBizDate.GetDay());
        // The bill number also follows the bounded date: 3 June 1999 is counted under January
        // 2000.
        EXPECT_EQ(u"SKD" + Month(c.shown) + u"0001", form->m_strBillCode);
    }
}

TEST_F(RecPayFormTest, ClearingStartsANewEntryOfTodayAndWritesNothing) {
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    // Moved away from today first, so that the return to today's date and month below is a real
    // effect of the button.
    form->m_dtpBizDate->setDate(QDate::currentDate().addMonths(-3));
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"10");
    form->m_editMemo->setText(QStringLiteral("备注"));
    // The text of the database before the click. Comparing it whole catches any write, including a
    // bill number taken from the counter.
    const std::string before = Dump();
    QTest::mouseClick(form->m_btnClear, Qt::LeftButton);
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(QDate::currentDate(), form->m_dtpBizDate->date());
    EXPECT_EQ(u"SKD" + ThisMonth() + u"0001", form->m_strBillCode);
    EXPECT_TRUE(form->m_pGridAccounts->GetText(1, 1).isEmpty());
    EXPECT_TRUE(form->m_pGridTotal->GetText(4, 1).isEmpty());
    EXPECT_TRUE(form->m_editMemo->text().isEmpty());
    EXPECT_TRUE(form->m_editPartner->IsHintLook());
}

TEST_F(RecPayFormTest, ACustomerTakenOverShowsInThePartnerBox) {
    AddPartner(u"张三", 1, u"200");
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    HandOver customers;
    customers.partner = u"张三";
    // The amount arrives as text and is kept as it came, 200, while the balance is read for the
    // partner and formatted as 200.00.
    customers.amount = u"200";
    OpenSourcePage(u"客户欠款", &customers);
    EXPECT_EQ(0, SendMessage(form, WM_RECPAY_LOAD, 0, 0));
    EXPECT_EQ(QStringLiteral("张三"), form->m_editPartner->text());
    EXPECT_EQ(QStringLiteral("应收余额：200.00"), form->m_btnBalance->text());
    EXPECT_EQ(CString(u"200"), form->m_strAmount);
    // A customer taken over starts a new entry, unlike a row from the cash journal, which opens a
    // stored one.
    EXPECT_EQ(0, form->m_nAccountID);
}

TEST_F(RecPayFormTest, WithoutTheSourcePageNothingIsTakenOver) {
    CReceiptPaymentDlg* form = OpenRecPay(u"付款单");
    ASSERT_NE(nullptr, form);
    const CString code = form->m_strBillCode;
    // None of the pages these sources stand for has been opened, so each request must leave the
    // number, the entry and the partner as they were.
    for (WPARAM source : {WPARAM(0), WPARAM(1), WPARAM(2)}) {
        SendMessage(form, WM_RECPAY_LOAD, source, 0);
        EXPECT_EQ(code, form->m_strBillCode);
        EXPECT_EQ(0, form->m_nAccountID);
        EXPECT_TRUE(form->m_strPartnerName.IsEmpty());
    }
}

TEST_F(RecPayFormTest, ButtonsFollowTheRights) {
    // As long as the main window runs it holds the account set and the rights read at log-in, so
    // it is closed before the table is changed.
    m_dialog.reset();
    {
        CppSQLite3DB db;
        CppSQLite3DB web;
        CAccountSetDB accountSet(db, web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        db.execDML(u"delete from UserResource where UserName=?", CString(u"2"));
        // These two codes give the save button without print and preview.
        for (const char16_t* code : {u"2200", u"2204"}) {
            db.execDML(u"insert into UserResource (UserName, ResCode) values (?, ?)", CString(u"2"),
                       CString(code));
        }
        db.close();
        web.close();
    }
    ASSERT_TRUE(LogIn(kClerkIndex));
    m_dialog->show();
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(form->m_btnSave->isVisible()) << "the edit right alone shows it";
    EXPECT_FALSE(form->m_btnPrint->isVisible());
    EXPECT_FALSE(form->m_btnPreview->isVisible());
    // QRect::right() is the last pixel inside the button, so 1 is added to get its outer edge,
    // which must lie 95 pixels from the form's right side.
    EXPECT_EQ(form->width() - 95, form->m_btnSave->geometry().right() + 1)
        << "the save button ends 10 pixels left of the clear button";
}

TEST_F(RecPayFormTest, EscapeDoesNothingAndEnterInTheMemoSaves) {
    AddPartner(u"张三", 1);
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    SetPartner(form, u"张三");
    FillRow(form, 1, u"现金", u"10");
    form->m_editMemo->setFocus();
    QTest::keyClick(form->m_editMemo, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QStringLiteral("现金"), form->m_pGridAccounts->GetText(1, 1));
    // Escape must neither close the page, clear the grid nor save; the count is taken before Enter
    // so that the one record below belongs to Enter alone.
    EXPECT_EQ(0, Count(u"select count(*) from Account where ProjectType=2"));
    QTest::keyClick(form->m_editMemo, Qt::Key_Return);
    EXPECT_EQ(1, Count(u"select count(*) from Account where ProjectType=2"));
}

TEST_F(RecPayFormTest, AModalRunShowsThePresetPartnerAndAnswersWhetherItSaved) {
    AddPartner(u"张三", 1, u"200");
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "closed");
        // A fresh dialog for each run, because the answer depends on whether this dialog has
        // saved. The members set below have to be filled before DoModal, which builds the form
        // from them.
        CReceiptPaymentDlg dialog(*m_dialog);
        dialog.m_strCaption = u"收款业务-新增";
        dialog.m_strAmountLabel = u"收款金额：";
        dialog.m_strPartnerLabel = u"客户名称：";
        dialog.m_tmBizDate = CTime::GetCurrentTime();
        dialog.m_strMemo = u"收欠款/预收款";
        dialog.m_strAmount = u"0.00";
        dialog.m_bReceipt = 1;
        dialog.m_strPartnerName = u"张三";
        dialog.m_strBillCode = NextCode(u"SKD", Today());
        QString caption;
        QString partner;
        bool escapeClosed = false;
        QDate bounded;
        // DoModal does not return until the dialog is closed, so the steps are queued beforehand
        // and run inside its event loop. The lambda may hold references to the locals because they
        // outlive DoModal.
        QTimer::singleShot(0, [&]() {
            QWidget* frame = QApplication::activeModalWidget();
            ASSERT_NE(nullptr, frame);
            caption = frame->windowTitle();
            partner = dialog.m_editPartner->text();
            QTest::keyClick(frame, Qt::Key_Escape);
            // Remembered rather than checked on the spot, so that the remaining steps still run
            // and the frame gets closed.
            escapeClosed = !frame->isVisible();
            // The date limit is tested again here because the modal form is set up by another
            // route than the page; 5 January 2100 must become 31 December 2099.
            dialog.m_dtpBizDate->setDate(QDate(2100, 1, 5));
            bounded = dialog.m_dtpBizDate->date();
            if (save) {
                FillRow(&dialog, 1, u"现金", u"20");
                dialog.OnOK();
            }
            // Both runs end the same way, by closing the frame. The answer therefore depends on
            // whether an entry was saved, not on how the dialog was closed.
            frame->close();
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(QStringLiteral("收款业务-新增"), caption);
        EXPECT_EQ(QStringLiteral("张三"), partner);
        EXPECT_FALSE(escapeClosed);
        EXPECT_EQ(QDate(2099, 12, 31), bounded);
        EXPECT_EQ(2099, dialog.m_tmBizDate.GetYear());
        EXPECT_EQ(save ? IDOK : IDCANCEL, result);
    }
    // Only the first run saved its 20, so 200 - 20 remain. The second run would show 160 if
    // closing stored anything.
    EXPECT_DOUBLE_EQ(180, PartnerDebt(u"张三"));
}

TEST_F(RecPayFormTest, APartnerPickedFromTheListShowsItsBalance) {
    AddPartner(u"张三", 1, u"200");
    AddPartner(u"李四", 2, u"5");
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    QTest::mouseClick(form->m_btnPartner, Qt::LeftButton);
    QApplication::processEvents();
    CListPickerDlg* picker = form->m_pPartnerPicker;
    ASSERT_NE(nullptr, picker);
    ASSERT_TRUE(picker->isVisible());
    for (int row = 0; row < picker->GetRowCount(); ++row) {
        EXPECT_NE(CString(u"李四"), picker->RowName(row)) << "customers only";
    }
    // Enter goes to the edit, not to the picker, which shows that the picker follows the keys of
    // the box it belongs to. 张三 is the only customer, so the first row is the expected one.
    QTest::keyClick(form->m_editPartner, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(QStringLiteral("张三"), form->m_editPartner->text());
    EXPECT_EQ(QStringLiteral("应收余额：200.00"), form->m_btnBalance->text());
}

TEST_F(RecPayFormTest, AShownPickerTakesTheWheelOverTheForm) {
    // Forty customers named 客户100 to 客户139, enough to make the picker's list longer than its
    // window.
    for (int i = 0; i < 40; ++i) {
        AddPartner(CString(u"客户") + CString(std::to_string(100 + i)), 1, u"0");
    }
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    // A wheel step turned over the accounts grid, as the pointer would send it there.
    auto wheelOverGrid = [form]() {
        QWidget* target = form->m_pGridAccounts->findChild<QAbstractItemView*>()->viewport();
        const QPointF at = QPointF(target->rect().center());
        // An angle of -120 is one notch of a usual wheel, turned towards the user, which scrolls
        // down. The event is sent straight to the grid's viewport, where the pointer would be.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        return wheel.isAccepted();
    };
    QTest::mouseClick(form->m_btnPartner, Qt::LeftButton);
    QApplication::processEvents();
    CListPickerDlg* picker = form->m_pPartnerPicker;
    ASSERT_NE(nullptr, picker);
    ASSERT_TRUE(picker->isVisible());
    QScrollBar* bar = picker->List()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list must be long enough to scroll";
    // Taken before the wheel turns, as the grid must stand still while the picker scrolls.
    const int gridTop = form->m_pGridAccounts->GetTopRow();
    EXPECT_EQ(0, bar->value());
    QWidget* focus = QApplication::focusWidget();
    wheelOverGrid();
    EXPECT_GT(bar->value(), 0) << "the picker's list scrolls";
    EXPECT_EQ(gridTop, form->m_pGridAccounts->GetTopRow()) << "the grid under it does not";
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(focus, QApplication::focusWidget()) << "the focus stays where the user types";

    // Without a shown picker the wheel is the grid's own.
    QTest::keyClick(form->m_editPartner, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(picker->isVisible());
    // The hidden picker's bar keeps its position, so any change after the next wheel step would
    // mean that the picker still catches the wheel.
    const int value = bar->value();
    wheelOverGrid();
    EXPECT_EQ(value, bar->value());
}

TEST_F(RecPayFormTest, ASwitchedOffTipStillStopsTheSave) {
    // Written before the page is opened and the save tried, so the tip for the partner box is
    // already switched off when it is due.
    WritePrivateProfileString(u"SHOWTOOLTIP", u"IDC_COMPANY_EDIT", u"0", u"\\AWMain.ini");
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    CTipRecorder tips;
    FillRow(form, 1, u"现金", u"5");
    form->OnOK();
    ASSERT_EQ(1u, tips.Tips().size());
    // The tip is still raised and recorded, only not shown. The missing partner therefore stops
    // the save whether or not the user sees why.
    EXPECT_FALSE(tips.Tips()[0].shown);
    EXPECT_EQ(0, Count(u"select count(*) from Account where ProjectType=2"));
}

// Rows that come with a taller window have the row-header and cell colours of the rows
// before them (they were left grey at first paint).
TEST_F(RecPayFormTest, RowsAddedByTheHeightLookLikeTheOthers) {
    CReceiptPaymentDlg* form = OpenRecPay(u"收款单");
    ASSERT_NE(nullptr, form);
    // The count at the form's first size; every row above it is one that the taller window has
    // added.
    const int before = form->m_pGridAccounts->GetMaxRows();
    form->resize(900, 1000);
    Flush();
    CSpreadGrid* grid = form->m_pGridAccounts;
    // If the larger height added no rows, the loop would compare only the old ones, so the test
    // stops here.
    ASSERT_GT(grid->GetMaxRows(), before);
    const int active = grid->GetActiveRow();
    // The active row may be coloured differently, so it can neither serve as the model nor be
    // compared. Row 2 is the model, or row 3 when row 2 is the active one.
    const int normal = active == 2 ? 3 : 2;
    for (int row = 1; row <= grid->GetMaxRows(); ++row) {
        if (row == active) {
            continue;
        }
        SCOPED_TRACE(row);
        // Column 0 is the row header and column 1 the first cell column.
        for (int col : {0, 1}) {
            EXPECT_EQ(grid->GetBackColor(col, normal), grid->GetBackColor(col, row));
        }
    }
}
