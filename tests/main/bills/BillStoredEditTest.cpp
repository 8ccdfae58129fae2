// Correcting a stored bill in the form: a changed quantity, price or amount moves the total
// while the payment the bill recorded and its account stay; a new bill still starts unpaid.

#include "BillsTestSupport.h"
#include "NumberEdit.h"
#include "PPToolTip.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"

#include <QDateEdit>

#include <functional>

namespace {

// Tests drive the form with real key presses and clicks, then compare its money fields and, where
// they save, the stored row. Bills to correct come from PostPaidBill and are reopened through
// OpenStoredBill, so each starts from the same figures: 50.00 due, 30.00 paid. SetUp must log in
// and activate the window before any typing, and TearDown turns each message box recorded on the
// way into a failure.
class BillStoredEditTest : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        ShowActive();
        // Any box answers at once and is recorded: none is expected.
        m_boxes = std::make_unique<CScriptedMsgBox>();
    }
    void TearDown() override {
        // A failed login ends SetUp before the recorder exists, yet TearDown still runs, hence the
        // null check.
        if (m_boxes != nullptr) {
            for (const MsgBoxRequest& box : m_boxes->Calls()) {
                ADD_FAILURE() << "unexpected box: " << box.text.ToUtf8();
            }
        }
        m_boxes.reset();
        BillsTest::TearDown();
    }

    // Reads the type 1 bill with the highest ID, so the row is found even when a save stores the
    // bill under a new ID. The column name is pasted into the SQL as it is.
    CString Stored(bool sale, const CString& column) {
        return m_dialog->m_db.execScalarStr(
            CString(u"select ") + column + u" from " + (sale ? u"SaleBills" : u"PurBills") +
            u" where BillType='1' order by " + (sale ? u"SaleID" : u"PurID") + u" desc limit 1");
    }

    std::unique_ptr<CScriptedMsgBox> m_boxes;

    // Lets timer 2 run: it empties the account of a bill paid nothing.
    static void LetTimersRun() {
        // Checked straight after typing, the account would still be there simply because the timer
        // had not fired yet.
        QTest::qWait(250);
        QApplication::processEvents();
    }
};

struct EditCase {
    const char* name;
    bool sale;
    int col; // 0 quantity, 1 price, 2 amount
    const char* typed;
    const char* due;  // amount after discount afterwards
    // The due less the 30.00 paid: quantity 8 at 5.00 gives 40.00 due and leaves 10 owed.
    double storedOwe; // OweAmount after the save
};

} // namespace

TEST_F(BillStoredEditTest, ACorrectionKeepsThePaymentAndTheAccount) {
    const EditCase cases[] = {
        {"sale, quantity 10 to 8", true, 0, "8", "40.00", 10},
        {"sale, price 5 to 6", true, 1, "6", "60.00", 30},
        {"sale, amount 50 to 45", true, 2, "45", "45.00", 15},
        {"purchase, quantity 10 to 12", false, 0, "12", "60.00", 30},
        {"purchase, amount 50 to 35", false, 2, "35", "35.00", 5},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = PostPaidBill(c.sale, c.sale ? u"张三" : u"李四");
        CBillEditDlg* form = OpenStoredBill(c.sale, id);
        ASSERT_NE(nullptr, form);
        // Checked before the edit, so that the later checks show the payment was kept and not
        // merely absent from the start.
        ASSERT_EQ(QStringLiteral("30.00"), form->m_editPaid->text());
        ASSERT_EQ(QStringLiteral("现金"), form->m_editAccount->text());

        // Column positions belong to the form, so the table holds a selector that is resolved once
        // the form is open.
        const int col = c.col == 0   ? form->m_nColShowCount
                        : c.col == 1 ? form->m_nColShowPrice
                                     : form->m_nColAmount;
        TypeCell(form->m_pGridLines, col, 1, QString::fromUtf8(c.typed));
        LetTimersRun();
        EXPECT_EQ(QString::fromUtf8(c.due), form->m_editDiscountAmount->text());
        EXPECT_EQ(QStringLiteral("30.00"), form->m_editPaid->text());
        EXPECT_EQ(QStringLiteral("现金"), form->m_editAccount->text());
        EXPECT_TRUE(form->m_editAccount->isEnabled());

        QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
        // A save that passes empties the bill ID; a refused one leaves it in place.
        EXPECT_TRUE(form->m_strBillID.IsEmpty()) << "the save did not pass";
        EXPECT_DOUBLE_EQ(30.0, _wtof(Stored(c.sale, u"GetAmount")));
        EXPECT_EQ(CString(u"现金"), Stored(c.sale, u"SettleAcctName"));
        EXPECT_DOUBLE_EQ(QString::fromUtf8(c.due).toDouble(),
                         _wtof(Stored(c.sale, u"DiscountAmount")));
        EXPECT_DOUBLE_EQ(c.storedOwe, _wtof(Stored(c.sale, u"OweAmount")));
    }
}

TEST_F(BillStoredEditTest, TypingTheDueOrTheRateOfAStoredBillKeepsThePayment) {
    const int id = PostPaidBill(true, u"张三");
    CBillEditDlg* form = OpenStoredBill(true, id);
    ASSERT_NE(nullptr, form);
    TypeInto(form->m_editDiscountAmount, QStringLiteral("45"));
    // 45 of the 50.00 total is 90 percent.
    EXPECT_EQ(QStringLiteral("90.00"), form->m_editDiscountRate->text());
    EXPECT_EQ(QStringLiteral("30.00"), form->m_editPaid->text());
    TypeInto(form->m_editDiscountRate, QStringLiteral("80"));
    // The rate applies to the undiscounted total: 80 percent of 50.00 is 40.00, where 80 percent
    // of the 45 typed before would be 36.00.
    EXPECT_EQ(QStringLiteral("40.00"), form->m_editDiscountAmount->text());
    EXPECT_EQ(QStringLiteral("30.00"), form->m_editPaid->text());
    LetTimersRun();
    EXPECT_EQ(QStringLiteral("现金"), form->m_editAccount->text());
}

TEST_F(BillStoredEditTest, APaymentAboveTheCorrectedDueIsStillRefused) {
    const int id = PostPaidBill(true, u"张三");
    CBillEditDlg* form = OpenStoredBill(true, id);
    ASSERT_NE(nullptr, form);
    std::vector<CString> tips;
    CPPToolTip::TipHook previous = CPPToolTip::SetTipHook(
        [&tips](const TipRequest& request) { tips.push_back(request.text); });
    // 10 pencils at 2.00: 20.00 due, 30.00 paid.
    TypeCell(form->m_pGridLines, form->m_nColShowPrice, 1, QStringLiteral("2"));
    EXPECT_EQ(QStringLiteral("30.00"), form->m_editPaid->text());
    QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
    // The hook writes into the local tips, so it is replaced before the next ASSERT, which could
    // leave the function early.
    CPPToolTip::SetTipHook(std::move(previous));
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(CString(u"请输入绝对值不超过折后金额的数值"), tips.back());
    EXPECT_EQ(QString::number(id), QStringOf(form->m_strBillID));
    // The refused save left the stored row at its old 50.00, although the form shows 20.00 due.
    EXPECT_DOUBLE_EQ(50.0, _wtof(Stored(true, u"DiscountAmount")));
}

TEST_F(BillStoredEditTest, ANewBillToANamedPartnerStartsUnpaid) {
    struct Case {
        const char* name;
        const char16_t* page;
        const char16_t* partner;
        const char* paid; // after the line
    };
    const Case cases[] = {
        {"sale to a named customer", u"销售单", u"张三", "0"},
        {"sale to 零售客户: paid in full", u"销售单", u"零售客户", "10.00"},
        {"purchase", u"进货单", u"李四", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillPageDlg* page = OpenBillPage(c.page);
        ASSERT_NE(nullptr, page);
        // -1 in place of a stored bill's ID brings up the form for a new bill.
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
        CBillEditDlg* form = page->Form();
        form->m_editPartner->setText(QStringOf(CString(c.partner)));
        // A leftover payment of 3 makes the reset visible: neither 0 nor 10.00 could come from an
        // untouched field.
        form->m_editPaid->SetValueText(u"3");
        PutLine(form, 1, u"铅笔", 2, 5);
        EXPECT_EQ(QString::fromUtf8(c.paid), form->m_editPaid->text());
        TypeInto(form->m_editDiscountAmount, QStringLiteral("9"));
        // With the due typed down from 10.00 to 9, the payment of 零售客户 follows it, while a named
        // partner's stays at 0.
        EXPECT_EQ(c.partner == CString(u"零售客户") ? QStringLiteral("9") : QStringLiteral("0"),
                  form->m_editPaid->text());
    }
}
