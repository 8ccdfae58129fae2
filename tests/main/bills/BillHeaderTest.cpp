// The header fields of the form as the user changes them: the discount pair, the paid
// amount of a walk-in sale, the account that opens only while something is paid, the
// number that follows the month of the date, the date bounds and the kind switch.

#include "BillsTestSupport.h"
#include "GrapRadioBox.h"
#include "ListPickerDlg.h"
#include "NumberEdit.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"

#include <QDateEdit>
#include <QLabel>

namespace {

// Keeps one sales page and its form for the whole test. Cases start over by switching that page to
// a new or a stored bill, then change a header field and check what the form does to the fields
// that depend on it.
class BillHeaderTest : public BillsTest {
protected:
    // The window is made active before the page is opened, since several tests move the keyboard
    // focus. The page is checked before its form is taken from it.
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        m_page = OpenBillPage(u"销售单");
        ASSERT_NE(nullptr, m_page);
        m_form = m_page->Form();
    }

    // A fresh sale with one line of 100.00 for the partner (null: none typed).
    void Sale(const char16_t* partner) {
        SendMessage(m_page, WM_BILL_SWITCHVIEW, 2, -1);
        // The partner is set before the line, because the paid amount is filled in when the total
        // changes and depends on who the partner is at that moment.
        if (partner != nullptr) {
            m_form->m_editPartner->setText(QStringOf(CString(partner)));
        }
        PutLine(m_form, 1, u"铅笔", 10, 10);
    }

    // Set once in SetUp. Switching the view changes the bill on the form but not the form itself,
    // so both pointers stay usable through all cases of a test.
    CBillPageDlg* m_page = nullptr;
    CBillEditDlg* m_form = nullptr;
};

} // namespace

// An amount typed after discount gives the rate as amount / total x 100, and a typed rate gives
// the amount as total x rate / 100. The field being typed in must not be reformatted: 90 stays 90
// while the other one shows 90.00.
TEST_F(BillHeaderTest, TheDiscountPairComputesEachOther) {
    struct Case {
        const char* name;
        double total; // price of the one line of quantity 1; 0: an empty bill
        bool typeRate;
        const char* typed;
        const char* otherField;
    };
    // With a total of 0 the rate cannot be calculated by division, so it is given as 100.00
    // whatever was typed.
    const Case cases[] = {
        {"90 after discount of 100", 100, false, "90", "90.00"},
        {"a rate of 80 of 100", 100, true, "80", "80.00"},
        {"33.33 after discount of 100", 100, false, "33.33", "33.33"},
        {"an empty bill is at 100 percent", 0, false, "55", "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessage(m_page, WM_BILL_SWITCHVIEW, 2, -1);
        m_form->m_editPartner->setText(QStringLiteral("张三"));
        if (c.total > 0) {
            PutLine(m_form, 1, u"铅笔", 1, c.total);
        }
        // Entering the line may already have marked the bill as changed. Clearing the flag makes
        // the last check prove that the header field alone sets it.
        m_form->m_bModified = FALSE;
        QLineEdit* typed = c.typeRate ? static_cast<QLineEdit*>(m_form->m_editDiscountRate)
                                      : m_form->m_editDiscountAmount;
        QLineEdit* other = c.typeRate ? static_cast<QLineEdit*>(m_form->m_editDiscountAmount)
                                      : m_form->m_editDiscountRate;
        TypeInto(typed, QString::fromUtf8(c.typed));
        EXPECT_EQ(QString::fromUtf8(c.otherField), other->text());
        EXPECT_EQ(QString::fromUtf8(c.typed), typed->text()) << "the typed field stays as typed";
        // A named customer pays nothing yet.
        EXPECT_EQ(QStringLiteral("0"), m_form->m_editPaid->text());
        EXPECT_TRUE(m_form->m_bModified);
    }
}

// For a walk-in sale the paid amount follows each change of the amount due, whether that is typed
// or comes from the rate. For a named customer it stays 0 until the button for full payment is
// clicked.
TEST_F(BillHeaderTest, AWalkInSaleIsPaidWhatIsDue) {
    struct Case {
        const char16_t* partner;
        bool walkIn;
    };
    for (const Case& c : {Case{nullptr, true}, Case{u"零售客户", true}, Case{u"批发客户", true},
                          Case{u"张三", false}}) {
        SCOPED_TRACE(c.partner == nullptr ? std::string("none") : CString(c.partner).ToUtf8());
        Sale(c.partner);
        TypeInto(m_form->m_editDiscountAmount, QStringLiteral("90.00"));
        EXPECT_EQ(c.walkIn ? QStringLiteral("90.00") : QStringLiteral("0"),
                  m_form->m_editPaid->text());
        TypeInto(m_form->m_editDiscountRate, QStringLiteral("80"));
        // The rate applies to the line total of 100.00 and not to the 90.00 typed before, which
        // would give 72.00.
        EXPECT_EQ(QStringLiteral("80.00"), m_form->m_editDiscountAmount->text());
        EXPECT_EQ(c.walkIn ? QStringLiteral("80.00") : QStringLiteral("0"),
                  m_form->m_editPaid->text());
        // Pay in full takes what is due for anyone.
        QTest::mouseClick(m_form->m_btnPayFull, Qt::LeftButton);
        EXPECT_EQ(QStringLiteral("80.00"), m_form->m_editPaid->text());
    }
}

TEST_F(BillHeaderTest, TheAccountIsOpenOnlyWhileSomethingIsPaid) {
    Sale(u"张三");
    m_form->m_editPaid->SetValueText(u"5");
    // Calling the timer handler directly checks its effect at once, without waiting for the
    // interval.
    m_form->OnTimer(2);
    EXPECT_TRUE(m_form->m_editAccount->isEnabled());
    EXPECT_TRUE(m_form->m_btnAccount->isEnabled());
    m_form->m_editAccount->setText(QStringLiteral("现金"));
    m_form->m_editPaid->SetValueText(u"0");
    m_form->OnTimer(2);
    EXPECT_FALSE(m_form->m_editAccount->isEnabled());
    EXPECT_FALSE(m_form->m_btnAccount->isEnabled());
    // Closing the field also empties it, so a bill with nothing paid does not keep the name of an
    // account.
    EXPECT_TRUE(m_form->m_editAccount->text().isEmpty());
    // The same comes by the form's own timer.
    m_form->m_editPaid->SetValueText(u"1");
    // No direct call this time: the field can open only if the form has started the timer itself
    // and it fires within 250 ms.
    QTest::qWait(250);
    EXPECT_TRUE(m_form->m_editAccount->isEnabled());
}

// Moving the date to another month shows that month's next number, here XSD, 201204 and 0001.
// Moving it back to the month of the stored bill returns the bill's own number instead of a new
// one.
TEST_F(BillHeaderTest, TheNumberFollowsTheMonthOfTheDate) {
    const int march = PostBill(u"销售", u"1", u"2012-03-05", {{u"尺子", 1, 2}});
    // Passing an id in place of -1 loads that stored bill, and loading must not count as a change.
    SendMessage(m_page, WM_BILL_SWITCHVIEW, 2, march);
    ASSERT_EQ(CString(u"XSDT0001"), m_form->m_strBillCode);
    ASSERT_FALSE(m_form->m_bModified);
    // Within the month: nothing changes.
    m_form->m_dtpBillDate->setDate(QDate(2012, 3, 20));
    EXPECT_EQ(QStringLiteral("XSDT0001"), m_form->m_stcBillCode->text());
    EXPECT_FALSE(m_form->m_bModified);
    m_form->m_dtpBillDate->setDate(QDate(2012, 4, 2));
    EXPECT_EQ(QStringLiteral("XSD2012040001"), m_form->m_stcBillCode->text());
    EXPECT_EQ(CString(u"XSD2012040001"), m_form->m_strBillCode);
    EXPECT_TRUE(m_form->m_bModified);
    m_form->m_dtpBillDate->setDate(QDate(2012, 3, 9));
    EXPECT_EQ(QStringLiteral("XSDT0001"), m_form->m_stcBillCode->text());
    EXPECT_EQ(CString(u"XSDT0001"), m_form->m_strBillCode);
    // Nothing is taken by looking.
    EXPECT_EQ(0, LastNo(u"XSD", u"201204"));
}

// A date outside the range moves to the nearest bound, and the bill's date text and number follow
// the corrected date: 1999-06-01 becomes 2000-01-01 with a number for 200001.
TEST_F(BillHeaderTest, DatesStayWithin2000And2099) {
    struct Case {
        QDate picked;
        QDate shown;
        const char16_t* text;
        const char16_t* code;
    };
    const Case cases[] = {
        {QDate(1999, 6, 1), QDate(2000, 1, 1), u"2000-01-01", u"XSD2000010001"},
        {QDate(2100, 2, 1), QDate(2099, 12, 31), u"2099-12-31", u"XSD2099120001"},
        {QDate(2045, 6, 1), QDate(2045, 6, 1), u"2045-06-01", u"XSD2045060001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.toString().toStdString());
        SendMessage(m_page, WM_BILL_SWITCHVIEW, 2, -1);
        m_form->m_dtpBillDate->setDate(c.picked);
        EXPECT_EQ(c.shown, m_form->m_dtpBillDate->date());
        EXPECT_EQ(CString(c.text), m_form->m_strBillDate);
        EXPECT_EQ(CString(c.code), m_form->m_strBillCode);
    }
}

// The lines are 10 x 10 and 3 x 2, so the total is 106.00. The switch to a return must negate
// every line, the total and the amount due, and the switch back must undo all of it.
TEST_F(BillHeaderTest, ReturnAndBackRestoresTheSigns) {
    Sale(u"张三");
    PutLine(m_form, 2, u"橡皮", 3, 2);
    QTest::mouseClick(m_form->m_radReturn, Qt::LeftButton);
    CSpreadGrid* grid = m_form->m_pGridLines;
    EXPECT_EQ(CString(u"2"), m_form->m_strBillType);
    EXPECT_EQ(QStringLiteral("-10.00"), grid->GetText(m_form->m_nColShowCount, 1));
    EXPECT_EQ(QStringLiteral("-6.00"), grid->GetText(m_form->m_nColAmount, 2));
    EXPECT_EQ(QStringLiteral("-106.00"), m_form->m_pGridTotal->GetText(m_form->m_nColAmount, 1));
    EXPECT_EQ(QStringLiteral("-106.00"), m_form->m_editDiscountAmount->text());

    QTest::mouseClick(m_form->m_radNormal, Qt::LeftButton);
    EXPECT_EQ(CString(u"1"), m_form->m_strBillType);
    EXPECT_EQ(1, m_form->m_radNormal->GetCheck());
    EXPECT_EQ(0, m_form->m_radReturn->GetCheck());
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        // The rows are checked only for a leading minus; the total below confirms the amounts
        // themselves.
        EXPECT_FALSE(grid->GetText(m_form->m_nColShowCount, row).startsWith(u'-'));
        EXPECT_FALSE(grid->GetText(m_form->m_nColCount, row).startsWith(u'-'));
        EXPECT_FALSE(grid->GetText(m_form->m_nColAmount, row).startsWith(u'-'));
    }
    EXPECT_EQ(QStringLiteral("106.00"), m_form->m_pGridTotal->GetText(m_form->m_nColAmount, 1));
    EXPECT_EQ(QStringLiteral("106.00"), m_form->m_editDiscountAmount->text());
    EXPECT_EQ(QStringLiteral("100"), m_form->m_editDiscountRate->text());
}

TEST_F(BillHeaderTest, ClearDropsTheBillAndStartsANewOne) {
    const int id = PostBill(u"销售", u"1", u"2012-03-05", {{u"尺子", 1, 2}});
    SendMessage(m_page, WM_BILL_SWITCHVIEW, 2, id);
    // The caption shows which state the form is in: 取消 for a stored bill and 清空 for a new one.
    ASSERT_EQ(QStringLiteral("取消(&C)"), m_form->m_btnClear->text());
    // The flag is raised by hand so that there is a change to discard, and the form must end up
    // without it.
    m_form->m_bModified = TRUE;
    QTest::mouseClick(m_form->m_btnClear, Qt::LeftButton);
    EXPECT_TRUE(m_form->m_strBillID.IsEmpty());
    EXPECT_EQ(QStringLiteral("清空(&C)"), m_form->m_btnClear->text());
    EXPECT_EQ(QDate::currentDate(), m_form->m_dtpBillDate->date());
    EXPECT_TRUE(m_form->m_pGridLines->GetText(m_form->m_nColName, 1).isEmpty());
    // The stored bill belongs to March 2012, so it does not affect the count of the current month,
    // which starts at 0001.
    EXPECT_EQ(u"XSD" + CTime::GetCurrentTime().Format(u"%Y%m") + u"0001", m_form->m_strBillCode);
    EXPECT_FALSE(m_form->m_bModified);
}

TEST_F(BillHeaderTest, ThePartnerButtonOpensAndClosesTheList) {
    SendMessage(m_page, WM_BILL_SWITCHVIEW, 2, -1);
    QTest::mouseClick(m_form->m_btnPartner, Qt::LeftButton);
    ASSERT_NE(nullptr, m_form->m_pPartnerPicker);
    EXPECT_TRUE(m_form->m_pPartnerPicker->isVisible());
    // This test stores no partners, so the rows come from the general ones that are there from the
    // start.
    EXPECT_GT(m_form->m_pPartnerPicker->GetRowCount(), 0);
    // The same handler hides a visible list and shows a hidden one, so the result of each call
    // depends on the state the previous one left.
    m_form->OnBtnPartner();
    EXPECT_FALSE(m_form->m_pPartnerPicker->isVisible());
    m_form->OnBtnPartner();
    ASSERT_TRUE(m_form->m_pPartnerPicker->isVisible());
    // Leaving the field for another field closes it.
    m_form->m_editMemo->setFocus();
    // Pending events are handled first, so a list that closes by way of an event after the focus
    // change is gone too.
    QApplication::processEvents();
    EXPECT_FALSE(m_form->m_pPartnerPicker->isVisible());
}

TEST_F(BillHeaderTest, ANewBillShowsItsAccountHintInGrey) {
    SendMessage(m_page, WM_BILL_SWITCHVIEW, 2, -1);
    Flush();
    struct Case {
        const char* name;
        CSkinEdit* edit;
        const char16_t* hint;
    };
    const Case cases[] = {
        {"account", m_form->m_editAccount, u"请输入账户名称"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QStringOf(CString(c.hint)), c.edit->text());
        ASSERT_TRUE(c.edit->IsHintLook());
        EXPECT_EQ(CSkinEdit::HintColor, c.edit->TextColor());
        // What the screen shows: no pixel of the text darker than the hint's grey.
        const QImage shot = c.edit->grab().toImage();
        // Dark pixels are a part of the grey ones: a level below 0x90 adds to both counts, while
        // 0xA0 adds to grey only. More than 20 grey pixels prove that text is drawn, and no dark
        // ones that it has the pale hint colour.
        int dark = 0;
        int grey = 0;
        // Three pixels on each side are left out, so the frame of the field is not counted as
        // text.
        for (int y = 3; y < shot.height() - 3; ++y) {
            for (int x = 3; x < shot.width() - 3; ++x) {
                const int level = qGray(shot.pixel(x, y));
                dark += level < 0x90 ? 1 : 0;
                grey += level < 0xE0 ? 1 : 0;
            }
        }
        EXPECT_GT(grey, 20) << "the hint is not drawn";
        EXPECT_EQ(0, dark) << "the hint is drawn like typed text";
    }
}
