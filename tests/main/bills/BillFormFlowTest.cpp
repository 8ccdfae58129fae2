// The bill form as a day's entry uses it: the save question only after the user changed
// something, money fields wide enough for large bills and the money decimals of the
// settings, the partner picker of the bill's kind narrowed by what is typed, and the line
// pickers alone closing when a cell is left.

#include "BillsTestSupport.h"
#include "CustomerBLL.h"
#include "ListPickerDlg.h"
#include "MsgBoxDlg.h"
#include "NumberEdit.h"
#include "PageContext.h"
#include "ProdSelectDlg.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"

#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <functional>

namespace {

// Drives the bill form with keys and clicks inside an active main window, since the pickers and
// the text fields depend on keyboard focus. The helpers store partners, type whole lines and read
// the open partner list; the tests then look at the fields, the message boxes, the database or a
// picture.
class BillFormFlowTest : public BillsTest {
protected:
    // The fixed size keeps the form's layout the same from test to test, which also gives the
    // pictures steady dimensions.
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->resize(1000, 680);
        m_dialog->show();
        Activate();
    }

    // The main window as the active window, as the user's shop window is between steps.
    void Activate() {
        // activateWindow asks the window system for activation, which may come late or not at all.
        // setActiveWindow then sets the active window inside Qt, so focus works on platforms
        // without a window manager too.
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
        Flush();
    }

    // The type decides which bills offer the partner: names stored with 1 are listed on sales,
    // those with 2 on purchases. A result above 0 means the partner was stored; otherwise the
    // error text is printed with the failure.
    void AddPartner(const CString& name, int type) {
        CString error;
        EXPECT_GT(CCustomerBLL().InsertCompany(m_dialog->m_db, name, name, u"", u"", u"", u"", u"",
                                               u"", u"", u"", u"0", u"", 0, type, error),
                  0)
            << error.ToUtf8();
    }

    // The names the partner picker lists, in its order; empty when it is hidden.
    static std::vector<std::string> Listed(CBillEditDlg* form) {
        std::vector<std::string> names;
        // The pointer can still be null when no list was opened on this form. A missing, a hidden
        // and an empty list all return an empty vector, so a test that expects no names accepts
        // any of the three.
        CListPickerDlg* picker = form->m_pPartnerPicker;
        if (picker == nullptr || !picker->isVisible()) {
            return names;
        }
        for (int row = 0; row < picker->GetRowCount(); ++row) {
            names.push_back(picker->RowName(row).ToUtf8());
        }
        return names;
    }

    // A line typed the way the user types it: name, quantity, price, each left with Tab.
    static void TypeLine(CBillEditDlg* form, int row, const QString& name, const QString& count,
                         const QString& price) {
        // The name comes first so that the figures belong to a named line. The price comes last,
        // and leaving it brings the amount up to date from both figures.
        TypeCell(form->m_pGridLines, form->m_nColName, row, name);
        TypeCell(form->m_pGridLines, form->m_nColShowCount, row, count);
        TypeCell(form->m_pGridLines, form->m_nColShowPrice, row, price);
    }
};

} // namespace

// Each case prepares a bill, then clicks the history button and counts the message boxes this
// raises. A fresh, saved or cleared form must leave without a question; a typed change must raise
// exactly one.
TEST_F(BillFormFlowTest, TheSaveQuestionComesOnlyAfterTheUserChangedTheBill) {
    struct Case {
        const char* name;
        const char16_t* page;
        std::function<void(BillFormFlowTest*, CBillEditDlg*)> steps;
        bool asked;
    };
    // The save and clear cases change the bill first, so they show that both actions drop the
    // changed state again. The last two show that a line or a typed amount due alone is enough to
    // be asked.
    const Case cases[] = {
        {"a fresh form", u"销售单", [](BillFormFlowTest*, CBillEditDlg*) {}, false},
        {"a fresh purchase form", u"进货单", [](BillFormFlowTest*, CBillEditDlg*) {}, false},
        {"after 保存并新增 of a typed sale", u"销售单",
         [](BillFormFlowTest*, CBillEditDlg* form) {
             TypeLine(form, 1, QStringLiteral("铅笔"), QStringLiteral("2"), QStringLiteral("5"));
             // The amount is typed over the calculated 2 x 5 = 10.00, so the saved line has gone
             // through the calculation in both directions.
             TypeCell(form->m_pGridLines, form->m_nColAmount, 1, QStringLiteral("12"));
             QTest::qWait(250); // timer 2 opens the account of a paid bill
             // The sale has no partner, so its total is filled in as paid and an account is
             // needed. The field is closed until the timer has seen the paid amount, and typing
             // earlier would be lost.
             TypeInto(form->m_editAccount, QStringLiteral("现金"));
             QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
             // An empty bill id and an empty first name show that the form has moved on to a new
             // bill. A failing ASSERT inside this lambda leaves only the lambda; the loop below
             // still goes on to the history click.
             ASSERT_TRUE(form->m_strBillID.IsEmpty());
             ASSERT_TRUE(form->m_pGridLines->GetText(form->m_nColName, 1).isEmpty())
                 << "the save did not pass";
         },
         false},
        {"after 保存并新增 of a typed purchase", u"进货单",
         [](BillFormFlowTest*, CBillEditDlg* form) {
             // A purchase starts with 0 paid, so unlike the sale above it needs a partner but no
             // account before saving.
             TypeInto(form->m_editPartner, QStringLiteral("李四"));
             TypeLine(form, 1, QStringLiteral("铅笔"), QStringLiteral("3"), QStringLiteral("2"));
             QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
             ASSERT_TRUE(form->m_pGridLines->GetText(form->m_nColName, 1).isEmpty())
                 << "the save did not pass";
         },
         false},
        {"after 清空", u"销售单",
         [](BillFormFlowTest*, CBillEditDlg* form) {
             TypeLine(form, 1, QStringLiteral("铅笔"), QStringLiteral("2"), QStringLiteral("5"));
             QTest::mouseClick(form->m_btnClear, Qt::LeftButton);
         },
         false},
        {"a typed quantity", u"销售单",
         [](BillFormFlowTest*, CBillEditDlg* form) {
             TypeLine(form, 1, QStringLiteral("铅笔"), QStringLiteral("2"), QStringLiteral("5"));
         },
         true},
        {"a typed due", u"进货单",
         [](BillFormFlowTest*, CBillEditDlg* form) {
             // No line is typed here: a change in a header field has to count by itself.
             TypeInto(form->m_editDiscountAmount, QStringLiteral("3"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillPageDlg* page = OpenBillPage(c.page);
        ASSERT_NE(nullptr, page);
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
        CBillEditDlg* form = page->Form();
        Activate();
        c.steps(this, form);
        Flush();
        // The scripted answer must be in place before the click, or a real message box would wait
        // for a user. The object lives for one case, so its list of calls starts empty each time.
        CScriptedMsgBox boxes({MSGBOX_RESULT_CANCEL});
        QTest::mouseClick(form->m_btnHistory, Qt::LeftButton);
        EXPECT_EQ(c.asked ? 1u : 0u, boxes.Calls().size());
        // The list is expected in both outcomes, so answering the question with Cancel does not
        // keep the user on the form.
        EXPECT_FALSE(page->List()->isHidden());
    }
}

// Characters beyond the limit are refused while typing, so the text is cut and not rounded:
// 2.34567 at four decimals stays 2.3456, and 95.12345 stays 95.1234.
TEST_F(BillFormFlowTest, MoneyFieldsTakeTwelveDigitsAndTheMoneyDecimals) {
    struct Case {
        const char* name;
        int decimals;
        const char* field; // "due", "paid" or "rate"
        const char* typed;
        const char* shown;
    };
    // The shown text is exactly what was accepted, without zeros added: 999999999999 stays without
    // decimals. The rate takes three digits before the point, so 1000 ends as 100.
    const Case cases[] = {
        {"paid, 1,500,000.00", 2, "paid", "1500000.00", "1500000.00"},
        {"paid, twelve digits", 2, "paid", "123456789012.34", "123456789012.34"},
        {"paid, a thirteenth digit is refused", 2, "paid", "1234567890123", "123456789012"},
        {"due, twelve digits", 2, "due", "999999999999", "999999999999"},
        {"due, a third decimal is refused at 2", 2, "due", "1.234", "1.23"},
        {"rate, three digits", 2, "rate", "1000", "100"},
        {"paid, four decimals at 4", 4, "paid", "1.2345", "1.2345"},
        {"due, a fifth decimal is refused at 4", 4, "due", "2.34567", "2.3456"},
        {"rate, four decimals at 4", 4, "rate", "95.12345", "95.1234"},
    };
    // The decimals are set before the page is opened, because its fields take them when they are
    // made. Each setting therefore uses a page of its own, a sale for 2 and a purchase for 4.
    for (const int decimals : {2, 4}) {
        m_dialog->m_nMoneyDecimal = decimals;
        // The digit count and the format string describe the same setting and have to be changed
        // together.
        m_dialog->m_strMoneyFmt = CPageContext::MakeNumberFormat(decimals);
        // A page made with these decimals.
        const CString name = decimals == 2 ? u"销售单" : u"进货单";
        CBillEditDlg* form = OpenForm(name);
        ASSERT_NE(nullptr, form);
        for (const Case& c : cases) {
            // Both settings share one table; a case for the other setting would fail on this page.
            if (c.decimals != decimals) {
                continue;
            }
            SCOPED_TRACE(c.name);
            const std::string field = c.field;
            CNumberEdit* edit = field == "paid"  ? form->m_editPaid
                                : field == "due" ? form->m_editDiscountAmount
                                                 : form->m_editDiscountRate;
            // The cases of one setting reuse the same form. Typing an amount due also changes the
            // rate and the other way round, so each case checks just the field it typed into.
            TypeInto(edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(QString::fromUtf8(c.shown), edit->text());
        }
    }
}

// Follows one large bill from the line to the database: 2 x 750000 gives 1500000.00 due, and the
// same sum must be stored as paid with nothing owed.
TEST_F(BillFormFlowTest, ABillOfOneAndAHalfMillionIsPaidInFull) {
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    // A named customer leaves the paid field at 0, so the full sum really has to be typed below.
    // For a walk-in sale the form would fill it in.
    TypeInto(form->m_editPartner, QStringLiteral("张三"));
    TypeLine(form, 1, QStringLiteral("钢琴"), QStringLiteral("2"), QStringLiteral("750000"));
    EXPECT_EQ(QStringLiteral("1500000.00"), form->m_editDiscountAmount->text());
    TypeInto(form->m_editPaid, QStringLiteral("1500000.00"));
    QTest::qWait(250); // timer 2 opens the account of a paid bill
    TypeInto(form->m_editAccount, QStringLiteral("现金"));
    QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
    ASSERT_TRUE(form->m_pGridLines->GetText(form->m_nColName, 1).isEmpty())
        << "the save did not pass";
    CppSQLite3DB& db = m_dialog->m_db;
    // The highest SaleID among the bills not marked as system rows is the one just saved. Both
    // queries share this tail, so they read the same row.
    const CString last = u" from SaleBills where IsSystem=0 order by SaleID desc limit 1";
    EXPECT_DOUBLE_EQ(1500000.0, _wtof(db.execScalarStr(u"select GetAmount" + last)));
    EXPECT_DOUBLE_EQ(0.0, _wtof(db.execScalarStr(u"select OweAmount" + last)));
}

TEST_F(BillFormFlowTest, ThePartnerPickerListsTheBillsKindNarrowedByTheText) {
    AddPartner(u"张三", 1);
    AddPartner(u"张小三", 1);
    AddPartner(u"张记五金", 2);
    AddPartner(u"王五", 2);
    struct Case {
        const char* name;
        const char16_t* page;
        const char* typed; // nullptr: the drop button
        std::vector<std::string> listed;
    };
    // The general partners 零售客户, 批发客户 and 零散供应商 are listed although this test does not add them.
    // 五金 and 小三 are parts of names stored for the other kind of bill, so their empty lists show
    // that the kind is applied as well as the text.
    const Case cases[] = {
        {"sale, drop button", u"销售单", nullptr, {"零售客户", "批发客户", "张三", "张小三"}},
        {"sale, 张", u"销售单", "张", {"张三", "张小三"}},
        {"sale, 张小", u"销售单", "张小", {"张小三"}},
        {"sale, a supplier's name", u"销售单", "五金", {}},
        {"purchase, drop button", u"进货单", nullptr, {"零散供应商", "王五", "张记五金"}},
        {"purchase, 张", u"进货单", "张", {"张记五金"}},
        {"purchase, a customer's name", u"进货单", "小三", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillPageDlg* page = OpenBillPage(c.page);
        ASSERT_NE(nullptr, page);
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
        CBillEditDlg* form = page->Form();
        // A list left open by the case before has to go first, because the drop button closes an
        // open list instead of opening it.
        if (form->m_pPartnerPicker != nullptr) {
            form->m_pPartnerPicker->hide();
        }
        Activate();
        if (c.typed == nullptr) {
            QTest::mouseClick(form->m_btnPartner, Qt::LeftButton);
        } else {
            TypeInto(form->m_editPartner, QString::fromUtf8(c.typed));
        }
        std::vector<std::string> listed = Listed(form);
        std::vector<std::string> expected = c.listed;
        // Both sides are sorted, so the test checks which names are listed but not their order.
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, listed);
        // The keyboard has to stay in the partner field while the list is open, or the next letter
        // would not reach the field.
        EXPECT_EQ(form->m_editPartner, form->window()->focusWidget());
    }
}

TEST_F(BillFormFlowTest, EachLetterNarrowsTheOpenList) {
    AddPartner(u"张三", 1);
    AddPartner(u"张三丰", 1);
    AddPartner(u"张小三", 1);
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    form->m_editPartner->setFocus();
    // The letters add up in the field: 张 fits all three names, 张三 fits 张三 and 张三丰, and 张三丰 fits
    // one.
    const std::pair<QString, size_t> steps[] = {
        {QStringLiteral("张"), 3}, {QStringLiteral("三"), 2}, {QStringLiteral("丰"), 1}};
    for (const auto& [letter, count] : steps) {
        SCOPED_TRACE(letter.toStdString());
        TypeText(form->m_editPartner, letter);
        Flush();
        EXPECT_EQ(count, Listed(form).size());
    }
    // Enter takes the one left.
    QTest::keyClick(form->m_editPartner, Qt::Key_Return);
    Flush();
    // The typed text already equals this name, so the check shows that Enter keeps it whole and
    // neither clears nor doubles it.
    EXPECT_EQ(QStringLiteral("张三丰"), form->m_editPartner->text());
}

// The three moves of the active cell go to rows 2, 3 and 4, so each is a real change of cell and
// the form is told each time.
TEST_F(BillFormFlowTest, LeavingACellClosesOnlyTheLinePickers) {
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    {
        SCOPED_TRACE("the partner and account pickers stay");
        QTest::mouseClick(form->m_btnPartner, Qt::LeftButton);
        ASSERT_NE(nullptr, form->m_pPartnerPicker);
        ASSERT_TRUE(form->m_pPartnerPicker->isVisible());
        // The active cell moves to a cell that opens no editor, so the partner field keeps
        // the keyboard; the grid tells the form at once.
        form->m_pGridLines->SetActiveCell(form->m_nColNameBtn, 2);
        EXPECT_TRUE(form->m_pPartnerPicker->isVisible());
        form->m_pPartnerPicker->hide();
        // Something has to be paid before the account button can be used, and it opens with the
        // timer, not at once.
        form->m_editPaid->SetValueText(u"5");
        QTest::qWait(250); // timer 2 opens the account field
        QTest::mouseClick(form->m_btnAccount, Qt::LeftButton);
        ASSERT_NE(nullptr, form->m_pAccountPicker);
        ASSERT_TRUE(form->m_pAccountPicker->isVisible());
        form->m_pGridLines->SetActiveCell(form->m_nColUnitBtn, 3);
        EXPECT_TRUE(form->m_pAccountPicker->isVisible());
        form->m_pAccountPicker->hide();
    }
    {
        SCOPED_TRACE("the product quick-pick closes");
        form->ShowProductPicker(CString());
        ASSERT_NE(nullptr, form->m_pProdSelectDlg);
        // The picker is shown explicitly, whatever the search for an empty text left on screen.
        // Without a visible window the check below would pass without testing anything.
        form->m_pProdSelectDlg->show();
        form->m_pGridLines->SetActiveCell(form->m_nColNameBtn, 4);
        EXPECT_FALSE(form->m_pProdSelectDlg->isVisible());
    }
}

TEST_F(BillFormFlowTest, PictureOfThePartnerPickers) {
    AddPartner(u"张三", 1);
    AddPartner(u"张小三", 1);
    AddPartner(u"张记五金", 2);
    // mkpath also creates missing parent folders and succeeds when the folder exists; saving an
    // image does not create folders.
    QDir().mkpath(QStringLiteral(LUMARO_SCREENSHOT_DIR));
    for (const auto& [name, file] :
         {std::pair<CString, const char*>{u"销售单", "bill_partner_picker_sale"},
          std::pair<CString, const char*>{u"进货单", "bill_partner_picker_purchase"}}) {
        SCOPED_TRACE(file);
        CBillEditDlg* form = OpenForm(name);
        ASSERT_NE(nullptr, form);
        m_dialog->raise();
        m_dialog->activateWindow();
        TypeInto(form->m_editPartner, QStringLiteral("张"));
        // A real window system needs time to map and paint the picker window; the offscreen
        // platform has no such delay.
        QTest::qWait(QGuiApplication::platformName() == QStringLiteral("offscreen") ? 50 : 600);
        // Without a filled list the picture would not show what it is taken for, so the test stops
        // before saving it.
        ASSERT_FALSE(Listed(form).empty());
        QImage shot;
        if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
            // grab renders the dialog and its child widgets without a screen; a separate top-level
            // window would not be part of it.
            shot = m_dialog->grab().toImage();
        } else {
            // What the X server shows: the main window with the picker over it.
            const QRect frame = m_dialog->frameGeometry();
            // Window id 0 stands for the whole screen, so the frame's screen coordinates cut out
            // the area of the main window with everything lying on top of it.
            shot = QGuiApplication::primaryScreen()
                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                       .toImage();
        }
        ASSERT_FALSE(shot.isNull());
        // The run under X names its pictures apart from the offscreen run's.
        const QString path = QStringLiteral(LUMARO_SCREENSHOT_DIR "/") + QString::fromUtf8(file) +
                             qEnvironmentVariable("LUMARO_SCREENSHOT_SUFFIX") +
                             QStringLiteral(".png");
        // EXPECT lets the loop go on, so one picture that cannot be written does not prevent the
        // other.
        EXPECT_TRUE(shot.save(path));
    }
}
