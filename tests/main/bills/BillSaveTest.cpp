// Saving a bill from the form: the checks with their balloons, the posting in one
// transaction, the bill numbers it takes, and what a failing posting leaves behind.

#include "BillsTestSupport.h"
#include "GrapRadioBox.h"
#include "MsgBoxDlg.h"
#include "NumberEdit.h"
#include "PPToolTip.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"

#include <QDateEdit>
#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// Every balloon asked for, with the time it was to stay.
class BalloonLog {
public:
    // SetTipHook hands back the hook it replaces, which is kept for the destructor. The new hook
    // holds the address of this log and of the form, so the log must stay where it is and the form
    // must outlive it.
    explicit BalloonLog(CBillEditDlg* form) {
        m_previous = CPPToolTip::SetTipHook([this, form](const TipRequest& request) {
            // The stay time is not part of the request. It is read from the form's tooltip at the
            // moment of the call, before another balloon can change it.
            m_tips.push_back({request, form->m_tooltip->AutoHideTime()});
        });
    }
    // Puts the earlier hook back, so logs made in a loop, one for each case, do not see each
    // other's balloons and no hook is left pointing at a dead log.
    ~BalloonLog() { CPPToolTip::SetTipHook(std::move(m_previous)); }
    struct Tip {
        TipRequest request;
        int ms;
    };
    const std::vector<Tip>& Tips() const { return m_tips; }

private:
    std::vector<Tip> m_tips;
    CPPToolTip::TipHook m_previous;
};

// Fixture for saving through the form against the test database. Form and Bills give the tests a
// page with a fixed date and the number of stored bills, which they compare before and after a
// save.
class BillSaveTest : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        // The focus checks need an active window: QApplication::focusWidget gives null while no
        // window of the application has the focus.
        m_dialog->show();
        m_dialog->activateWindow();
        QApplication::setActiveWindow(m_dialog.get());
    }

    // The default date puts the bill into May 2012, so numbers begin with 201205 whatever day the
    // test runs. Null comes back if the page does not open, and callers assert on that before they
    // use the form.
    CBillEditDlg* Form(const CString& page, const QDate& date = QDate(2012, 5, 10)) {
        CBillPageDlg* bills = OpenBillPage(page);
        if (bills == nullptr) {
            return nullptr;
        }
        bills->Form()->m_dtpBillDate->setDate(date);
        // Cleared after the date is set, because changing the date can itself mark the form as
        // modified, as the numbering test below shows.
        bills->Form()->m_bModified = FALSE;
        return bills->Form();
    }

    int Bills(const CString& table = u"SaleBills") {
        return CountRows(u"select count(*) from " + table);
    }
};

// A walk-in sale is paid in full: it needs the account the money goes to.
void Pay(CBillEditDlg* form) {
    form->m_editAccount->setText(QStringLiteral("现金"));
}

QPoint HeaderPoint(QWidget* field) {
    // Balloons for header fields point 20 pixels right of the field's left edge, at its top, in
    // screen coordinates like those of the tip request.
    return field->mapToGlobal(QPoint(20, 0));
}

QPoint CellPoint(CSpreadGrid* grid, int col, int row, int lift) {
    // The point lies 25 pixels left of the cell's right edge and lift pixels above its top. A cell
    // with right 100 and top 40 and a lift of 10 gives (75, 30) in the grid, which is then mapped
    // to the screen.
    const QRect cell = grid->GetCellRect(col, row);
    return grid->mapToGlobal(QPoint(cell.right() - 25, cell.top() - lift));
}

} // namespace

// Every case prepares an otherwise empty bill so that one check refuses it, then compares the
// balloon's text, place and stay time, and the focus where the case names one. The prepared values
// sit close to the limit where there is one, so a changed comparison shows.
TEST_F(BillSaveTest, EachCheckStopsTheSaveWithItsBalloon) {
    enum Anchor { Grid, CodeCell, Partner, Due, Paid, Account, ShownCount };
    struct Case {
        const char* name;
        const char16_t* page;
        std::function<void(CBillEditDlg*)> prepare;
        const char16_t* text;
        Anchor anchor;
        int ms;
        std::function<QWidget*(CBillEditDlg*)> focus; // null: not checked
    };
    // One line of 2 x 5, so the amount due is 10 in the cases built on it.
    auto line = [](CBillEditDlg* form) { PutLine(form, 1, u"铅笔", 2, 5); };
    auto partner = [](CBillEditDlg* form, const char16_t* name) {
        form->m_editPartner->setText(QStringOf(CString(name)));
    };
    // One cent short of the amount due.
    auto owing = [&](const char16_t* name) {
        // The name is captured by value, since the parameter of the outer lambda ends with its
        // call. The helpers line and partner may be held by reference because they live as long as
        // the table of cases. Paid 9.99 of 10 leaves 0.01 owing, enough to need a real partner.
        return [&, name](CBillEditDlg* form) {
            line(form);
            partner(form, name);
            form->m_editPaid->SetValueText(u"9.99");
            form->m_editAccount->setText(QStringLiteral("现金"));
        };
    };
    auto grid = [](CBillEditDlg* form) -> QWidget* { return form->m_pGridLines; };
    auto atPartner = [](CBillEditDlg* form) -> QWidget* { return form->m_editPartner; };
    auto atPaid = [](CBillEditDlg* form) -> QWidget* { return form->m_editPaid; };
    auto atDue = [](CBillEditDlg* form) -> QWidget* { return form->m_editDiscountAmount; };
    const Case cases[] = {
        {"no line", u"销售单", [](CBillEditDlg*) {}, u"请输入单据货品明细", Grid, 3000, nullptr},
        {"blank names only", u"销售单",
         [](CBillEditDlg* form) {
             // Full-width spaces count as blank too, so both rows are no lines although they have
             // a count and a price. The expected text ends in a full-width exclamation mark,
             // unlike that of the untouched grid above.
             PutLine(form, 1, u"\u3000\u3000", 1, 1);
             PutLine(form, 2, u" \u3000", 1, 1);
             Pay(form);
         },
         u"请输入单据货品明细！", Grid, 3000, nullptr},
        {"one code, two names", u"销售单",
         [](CBillEditDlg* form) {
             // Rows 1 and 3 share the code A1 under different names, with an innocent row between
             // them. The balloon is expected at row 1, the first of the pair.
             PutLine(form, 1, u"铅笔", 1, 1, u"A1");
             PutLine(form, 2, u"橡皮", 1, 1, u"B1");
             PutLine(form, 3, u"尺子", 1, 1, u"A1");
         },
         u"该货品代码和名称不匹配，请修改货品代码 \r\n 或在品名规格字段直接录入以新增该货品\r\n",
         CodeCell, 3000, grid},
        {"sale owing, no partner", u"销售单",
         [&](CBillEditDlg* form) {
             // A sale has its paid amount filled in from the total, so it must be set to 0 to owe
             // anything. The purchase case below owes without that step.
             line(form);
             form->m_editPaid->SetValueText(u"0");
         },
         u"单据有欠款，请输入客户名称", Partner, 5000, atPartner},
        {"sale owing, 零售客户", u"销售单", owing(u"零售客户"),
         u"单据有欠款，不能选择“零售客户”，请选择其他客户名称", Partner, 5000, atPartner},
        {"sale owing, 批发客户", u"销售单", owing(u"批发客户"),
         u"单据有欠款，不能选择“批发客户”，请选择其他客户名称", Partner, 5000, atPartner},
        {"sale owing, 零散供应商", u"销售单", owing(u"零散供应商"),
         u"单据有欠款，不能选择“零散供应商”，请选择其他客户名称", Partner, 5000, atPartner},
        {"purchase owing, no partner", u"进货单", [&](CBillEditDlg* form) { line(form); },
         u"单据有欠款，请输入供应商名称", Partner, 5000, atPartner},
        {"purchase owing, 零散供应商", u"进货单", owing(u"零散供应商"),
         u"单据有欠款，不能选择“零散供应商”，请选择其他供应商名称", Partner, 5000, atPartner},
        {"purchase owing, 零售客户", u"进货单", owing(u"零售客户"),
         u"单据有欠款，不能选择“零售客户”，请选择其他供应商名称", Partner, 5000, atPartner},
        {"purchase owing, 批发客户", u"进货单", owing(u"批发客户"),
         u"单据有欠款，不能选择“批发客户”，请选择其他供应商名称", Partner, 5000, atPartner},
        {"a return paid back positive", u"销售单",
         [](CBillEditDlg* form) {
             // The return is chosen first, then -2 x 5 = -10 is due. Money paid back must carry
             // the same sign, so a positive 5 is refused.
             form->m_radReturn->click();
             PutLine(form, 1, u"铅笔", -2, 5);
             form->m_editPaid->SetValueText(u"5");
         },
         u"请输入小于或等于0的数", Paid, 3000, atPaid},
        {"a sale due below zero", u"销售单",
         [&](CBillEditDlg* form) {
             // The total is 10, so a due amount of -1 has the wrong sign. With a total of 0 the
             // sign is not checked, as the test of passing bills shows.
             line(form);
             form->m_editDiscountAmount->SetValueText(u"-1");
         },
         u"请输入大于或等于0的数", Due, 3000, atDue},
        {"paid without an account", u"销售单",
         [&](CBillEditDlg* form) {
             // 张三 may owe the remaining 6, which gets the bill past the partner checks and on to
             // the account. The balloon stands over the account box, but the focus is expected in
             // the paid box.
             line(form);
             partner(form, u"张三");
             form->m_editPaid->SetValueText(u"4");
         },
         u"请输入结算账户", Account, 3000, atPaid},
        {"paid above the amount due", u"销售单",
         [&](CBillEditDlg* form) {
             // One cent above the 10 due. The account is filled in so that its own check does not
             // stop the save first.
             line(form);
             form->m_editPaid->SetValueText(u"10.01");
             form->m_editAccount->setText(QStringLiteral("现金"));
         },
         u"请输入绝对值不超过折后金额的数值", Paid, 3000, atPaid},
        {"a quantity of 0.0000001", u"销售单",
         [](CBillEditDlg* form) {
             // Row 1 is a good line, so the balloon and the active cell must pick out row 2. Its
             // quantity is not literally zero but is too small to count, and it is written to both
             // the count column and the shown one.
             PutLine(form, 1, u"铅笔", 2, 5);
             PutLine(form, 2, u"橡皮", 1, 1);
             form->m_pGridLines->SetText(form->m_nColCount, 2, CString(u"0.0000001"));
             form->m_pGridLines->SetText(form->m_nColShowCount, 2, CString(u"0.0000001"));
             Pay(form);
         },
         u"请输入非零数值", ShownCount, 3000, grid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillEditDlg* form = Form(c.page);
        ASSERT_NE(nullptr, form);
        // The form is reused from case to case. The message with -1 puts an empty bill on it, so
        // that lines typed for the case before do not count; a bill's id in that place loads the
        // bill.
        SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, -1);
        c.prepare(form);
        const CString table = form->IsSale() ? u"SaleBills" : u"PurBills";
        const int before = Bills(table);
        // Installed after the preparation, so a balloon raised while the fields are being filled
        // is not counted.
        BalloonLog log(form);
        CScriptedMsgBox boxes;
        EXPECT_FALSE(form->DoSave(FALSE));
        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(before, Bills(table));
        // Exactly one: the save stops at the first check that fails instead of going through the
        // rest.
        ASSERT_EQ(1u, log.Tips().size());
        const BalloonLog::Tip& tip = log.Tips()[0];
        EXPECT_EQ(CString(c.text), tip.request.text) << tip.request.text.ToUtf8();
        EXPECT_EQ(c.ms, tip.ms);
        CSpreadGrid* lines = form->m_pGridLines;
        QPoint expected;
        switch (c.anchor) {
        case Grid:
            // A complaint about the lines as a whole has no cell to point at, so it uses a fixed
            // place in the grid.
            expected = lines->mapToGlobal(QPoint(120, 40));
            break;
        case CodeCell:
            expected = CellPoint(lines, form->m_nColCode, 1, 10);
            break;
        case Partner:
            expected = HeaderPoint(form->m_editPartner);
            break;
        case Due:
            expected = HeaderPoint(form->m_editDiscountAmount);
            break;
        case Paid:
            expected = HeaderPoint(form->m_editPaid);
            break;
        case Account:
            expected = HeaderPoint(form->m_editAccount);
            break;
        case ShownCount: {
            // This balloon does not follow CellPoint: it stands at eight tenths of the cell's
            // width, so 80 pixels in for a cell 100 wide. The cell must also be the active one,
            // ready for retyping.
            const QRect cell = lines->GetCellRect(form->m_nColShowCount, 2);
            expected =
                lines->mapToGlobal(QPoint(cell.left() + cell.width() * 8 / 10, cell.top() - 10));
            EXPECT_EQ(form->m_nColShowCount, lines->GetActiveCol());
            EXPECT_EQ(2, lines->GetActiveRow());
            break;
        }
        }
        EXPECT_EQ(expected, tip.request.point);
        if (c.focus) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* wanted = c.focus(form);
            // The grid or an edit box may pass the focus on to a child widget, so a descendant of
            // the wanted field is accepted as well.
            EXPECT_TRUE(focus == wanted || wanted->isAncestorOf(focus));
        }
        // Nothing the user typed is lost.
        EXPECT_TRUE(form->m_strBillID.IsEmpty());
    }
}

// Pressing elsewhere on the form dismisses the balloon, while pressing the balloon itself does
// not. An empty ShownText is what tells that it is gone.
TEST_F(BillSaveTest, APressOnTheFormClosesTheBalloonAndAPressOnItKeepsIt) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, -1);
    CPPToolTip* balloon = form->m_tooltip;
    struct Case {
        const char* name;
        std::function<QWidget*()> target; // where the press lands
        bool stays;
    };
    const Case cases[] = {
        {"on the balloon", [balloon]() -> QWidget* { return balloon; }, true},
        {"on the partner box", [form]() -> QWidget* { return form->m_editPartner; }, false},
        {"on the page", [form]() -> QWidget* { return form; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedMsgBox boxes;
        EXPECT_FALSE(form->DoSave(FALSE)); // no line: the balloon at the grid
        // Without this the two closing cases could pass with no balloon ever shown.
        ASSERT_EQ(u"请输入单据货品明细", balloon->ShownText().str());
        QWidget* target = c.target();
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(c.stays, !balloon->ShownText().IsEmpty());
        // The first case leaves the balloon open, so it is hidden before the next one asks for its
        // own.
        balloon->HideHint();
    }
}

TEST_F(BillSaveTest, WhatPassesIsStoredWithItsDefaults) {
    struct Case {
        const char* name;
        const char16_t* page;
        const char16_t* partner; // typed; null leaves the hint
        double count;
        double price;
        const char16_t* paid;
        const char16_t* due; // null: as the totals set it
        const char16_t* storedPartner;
        double storedDue;
        double storedPaid;
    };
    // In the last case 2 x 0 gives a total of 0. The typed due of -5 is then not refused, as -1 is
    // for a total of 10, but stored as 0 together with the paid amount.
    const Case cases[] = {
        {"walk-in sale paid in full", u"销售单", u"零售客户", 2, 5, nullptr, nullptr, u"零售客户",
         10, 10},
        {"no partner, nothing owing: 零售客户", u"销售单", nullptr, 2, 5, nullptr, nullptr,
         u"零售客户", 10, 10},
        {"no supplier, nothing owing: 零散供应商", u"进货单", nullptr, 2, 5, u"10", nullptr,
         u"零散供应商", 10, 10},
        {"a total of 0 skips the signs and stores 0", u"销售单", u"张三", 2, 0, u"0", u"-5",
         u"张三", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillEditDlg* form = Form(c.page);
        ASSERT_NE(nullptr, form);
        SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, -1);
        if (c.partner != nullptr) {
            form->m_editPartner->setText(QStringOf(CString(c.partner)));
        }
        // The line goes in first because the totals fill the due amount, and on a sale the paid
        // one; typed before it, the values of the case would be overwritten.
        PutLine(form, 1, u"铅笔", c.count, c.price);
        if (c.due != nullptr) {
            form->m_editDiscountAmount->SetValueText(c.due);
        }
        if (c.paid != nullptr) {
            form->m_editPaid->SetValueText(c.paid);
        }
        // Money that changes hands needs an account or the save is refused. A paid amount of 0, as
        // in the last case, passes without one.
        if (_wtof(form->m_editPaid->GetWindowText()) != 0) {
            form->m_editAccount->setText(QStringLiteral("现金"));
        }
        // Read before the save, to prove that the bill is stored under the number the user saw.
        const CString code = CStringOf(form->m_stcBillCode->text());
        CScriptedMsgBox boxes;
        // After DoSave(TRUE) the form still holds the stored bill, and its id selects the row
        // below. The save button, by contrast, moves on to a new bill.
        ASSERT_TRUE(form->DoSave(TRUE));
        EXPECT_TRUE(boxes.Calls().empty());
        const bool sale = form->IsSale();
        CppSQLite3Query row = m_dialog->m_db.execQuery(
            CString(u"select CompanyName, DiscountAmount, GetAmount, BillCode from ") +
                (sale ? u"SaleBills where SaleID=?" : u"PurBills where PurID=?"),
            _wtoi(form->m_strBillID));
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(CString(c.storedPartner), row.getStringField(u"CompanyName"));
        EXPECT_DOUBLE_EQ(c.storedDue, row.getFloatField(u"DiscountAmount"));
        EXPECT_DOUBLE_EQ(c.storedPaid, row.getFloatField(u"GetAmount"));
        EXPECT_EQ(code, row.getStringField(u"BillCode"));
        EXPECT_FALSE(form->m_bModified);
    }
}

// A number is a prefix, the year and month, and a running part of four digits: XSD, 201205, 0001.
// Each month has its own counter, which LastNo reads. One bill is followed here from its first
// save, through a change in the same month, into another month.
TEST_F(BillSaveTest, NumbersAreTakenByMonthAndOnlyOnce) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(QStringLiteral("XSD2012050001"), form->m_stcBillCode->text());
    PutLine(form, 1, u"铅笔", 2, 5);
    Pay(form);
    QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
    EXPECT_EQ(1, CountRows(u"select count(*) from SaleBills where BillCode='XSD2012050001'"));
    EXPECT_EQ(1, LastNo(u"XSD", u"201205"));
    EXPECT_EQ(1, UseCount(u"08"));
    // The form starts the next bill of the month.
    EXPECT_EQ(QStringLiteral("XSD2012050002"), form->m_stcBillCode->text());
    EXPECT_TRUE(form->m_strBillID.IsEmpty());
    EXPECT_TRUE(form->m_pGridLines->GetText(form->m_nColName, 1).isEmpty());
    EXPECT_EQ(QDate(2012, 5, 10), form->m_dtpBillDate->date());

    // The stored bill again: a change within May takes no number.
    const int id = CountRows(u"select SaleID from SaleBills where BillCode='XSD2012050001'");
    SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, id);
    form->m_editMemo->setText(QStringLiteral("改过"));
    ASSERT_TRUE(form->DoSave(TRUE));
    EXPECT_EQ(1, LastNo(u"XSD", u"201205"));
    EXPECT_EQ(CString(u"XSD2012050001"),
              m_dialog->m_db.execScalarStr(u"select BillCode from SaleBills where BillType='1' "
                                           u"order by SaleID desc limit 1"));

    // Moved into June it takes June's first number, and only June's counter moves.
    form->m_dtpBillDate->setDate(QDate(2012, 6, 3));
    // The label follows the date at once, before anything is saved. The form counts as modified
    // from then on, although only the date was touched.
    EXPECT_EQ(QStringLiteral("XSD2012060001"), form->m_stcBillCode->text());
    EXPECT_TRUE(form->m_bModified);
    ASSERT_TRUE(form->DoSave(TRUE));
    EXPECT_EQ(1, CountRows(u"select count(*) from SaleBills where BillCode='XSD2012060001'"));
    // The same row was renumbered, so May's number no longer exists in the table. May's counter is
    // not turned back for it and stays at 1.
    EXPECT_EQ(0, CountRows(u"select count(*) from SaleBills where BillCode='XSD2012050001'"));
    EXPECT_EQ(1, LastNo(u"XSD", u"201206"));
    EXPECT_EQ(1, LastNo(u"XSD", u"201205"));
}

// The label shows a proposal that is not reserved. When the posting finds 0001 in use it goes on
// to 0002, and the user sees no error.
TEST_F(BillSaveTest, ANumberTakenMeanwhilePostsUnderTheNextFreeOne) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    ASSERT_EQ(QStringLiteral("XSD2012050001"), form->m_stcBillCode->text());
    // Another bill takes the shown number without moving the counter.
    auto items = std::make_unique<BillItemRow[]>(1);
    items[0][BillItemRow::ProductName] = u"橡皮";
    items[0][BillItemRow::UnitName] = u"个";
    items[0][BillItemRow::Price] = u"1";
    items[0][BillItemRow::Count] = u"1";
    items[0][BillItemRow::Amount] = u"1";
    CString error;
    // Passing the number explicitly stores the bill without going through the counter, so the
    // counter still offers 0001. The call takes over the items array and gives an id above 0 when
    // it succeeds.
    ASSERT_GT(CSaleBLL().InsertBill(m_dialog->m_db, u"XSD2012050001", u"", u"2012-05-02", u"张三",
                                    u"1", u"1", u"100", u"0", u"", std::move(items), 1, u"1", error,
                                    u"1"),
              0)
        << error.ToUtf8();
    // The form is not refreshed after the other bill went in and still carries 0001 into the save.
    PutLine(form, 1, u"铅笔", 2, 5);
    Pay(form);
    ASSERT_TRUE(form->DoSave(TRUE));
    EXPECT_EQ(CString(u"XSD2012050002"),
              m_dialog->m_db.execScalarStr(u"select BillCode from SaleBills where SaleID=?",
                                           _wtoi(form->m_strBillID)));
}

// The save runs the posting in a transaction of its own and must undo it on an error result as
// well as on an exception. Bills, items, products and the number counter are compared with their
// state before the attempt.
TEST_F(BillSaveTest, AFailedPostingLeavesTheDatabaseAsItWas) {
    struct Case {
        const char* name;
        bool loaded;
        int result;                // what the posting answers after it wrote the bill
        const char16_t* throwKind; // "sqlite", "other" or null
        const char16_t* message;   // null: no message box, a balloon instead
    };
    const Case cases[] = {
        {"new bill, failure result", false, -1, nullptr, u"写入失败"},
        {"stored bill, failure result", true, -1, nullptr, u"写入失败"},
        // Code 13 is a full disk: the shop's own text in place of SQLite's.
        {"new bill, database exception", false, 0, u"sqlite", u"磁盘空间不足，单据未保存。"},
        {"stored bill, database exception", true, 0, u"sqlite",
         u"操作失败!\r\n写入失败\r\n磁盘空间不足，单据未保存。"},
        {"new bill, other exception", false, 0, u"other", u"失败！"},
        {"new bill, -2 for a code no row holds", false, -2, nullptr, nullptr},
    };
    // One bill serves the cases that load a stored one. It can be reused because no case may leave
    // a change in it; its date lies in May like the one set below, so the month stays the same.
    const int stored = PostBill(u"销售", u"1", u"2012-05-03", {{u"尺子", 3, 2}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillEditDlg* form = Form(u"销售单");
        ASSERT_NE(nullptr, form);
        SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, c.loaded ? stored : -1);
        form->m_dtpBillDate->setDate(QDate(2012, 5, 10));
        PutLine(form, 1, u"铅笔", 2, 5);
        Pay(form);
        PutLine(form, 2, u"橡皮", 1, 1);
        // Joins number and amount of every bill, such as a number, a colon and 6. A plain row
        // count would not notice an update of the loaded bill that was left in place.
        const CString snapshot = m_dialog->m_db.execScalarStr(
            u"select group_concat(BillCode || ':' || BillAmount, ';') from SaleBills");
        const int items = CountRows(u"select count(*) from SaleBillItems");
        const int products = CountRows(u"select count(*) from Products");
        const int counter = LastNo(u"XSD", u"201205");
        CppSQLite3DB& db = m_dialog->m_db;
        // The real posting runs first and must succeed, so that there are written rows to undo. A
        // poster that failed before writing would prove nothing about the rollback.
        form->m_poster = [&c](CppSQLite3DB& target, BillPostRequest& request, CString& error) {
            const int id = CBillEditDlg::PostBill(target, request, error);
            EXPECT_GE(id, 0) << error.ToUtf8();
            // For -2 the error text carries a code and a name parted by a tilde. This pair matches
            // neither line on the form.
            error = c.result == -2 ? u"NOCODE~没有的货" : u"写入失败";
            // The database exception is tested for first; the second test takes every other kind
            // that is not null.
            if (c.throwKind != nullptr && CString(c.throwKind) == u"sqlite") {
                throw CppSQLite3Exception(13, u"磁盘已满");
            }
            if (c.throwKind != nullptr) {
                throw std::runtime_error("broken");
            }
            return c.result;
        };
        // The box must never wait on the user inside the open transaction.
        bool openInBox = false;
        BalloonLog log(form);
        std::vector<MsgBoxRequest> calls;
        // A hook of its own replaces the scripted box because the state of the transaction has to
        // be read at the very moment a box is asked for. The or keeps a bad finding even if a
        // later call is fine.
        MsgBoxHook previous = SetMsgBoxHook([&](const MsgBoxRequest& request) {
            openInBox = openInBox || db.isInTransaction();
            calls.push_back(request);
            return MSGBOX_RESULT_OK;
        });
        EXPECT_FALSE(form->DoSave(FALSE));
        // Put back before the checks: the hook refers to locals of this pass, and a failing ASSERT
        // would return with it still installed.
        SetMsgBoxHook(std::move(previous));
        // This has to hold for the comparisons below to mean anything, since the same connection
        // would also see changes not yet committed or undone.
        EXPECT_FALSE(db.isInTransaction());
        EXPECT_FALSE(openInBox);
        EXPECT_EQ(snapshot,
                  db.execScalarStr(
                      u"select group_concat(BillCode || ':' || BillAmount, ';') from SaleBills"));
        EXPECT_EQ(items, CountRows(u"select count(*) from SaleBillItems"));
        // Posting a line with an unknown name creates its product, so products have to be undone
        // along with the bill.
        EXPECT_EQ(products, CountRows(u"select count(*) from Products"));
        EXPECT_EQ(counter, LastNo(u"XSD", u"201205"));
        // The form keeps what was typed and what it holds.
        EXPECT_EQ(QStringLiteral("铅笔"), form->m_pGridLines->GetText(form->m_nColName, 1));
        EXPECT_EQ(c.loaded, !form->m_strBillID.IsEmpty());
        if (c.message != nullptr) {
            ASSERT_EQ(1u, calls.size());
            EXPECT_EQ(CString(u"保存单据"), calls[0].caption);
            EXPECT_EQ(CString(c.message), calls[0].text);
            EXPECT_EQ(MSGBOX_ICON_WARNING, calls[0].iconKind);
        } else {
            EXPECT_TRUE(calls.empty());
            ASSERT_EQ(1u, log.Tips().size());
            // With no line to match, the balloon points at the last row of the grid. Its text
            // differs from that of the form's own code check in where the blanks stand, so the two
            // are not interchangeable.
            const int last = form->m_pGridLines->GetMaxRows();
            EXPECT_EQ(CString(u"该货品代码和名称不匹配，请修改货品代码\r\n或在品名规格字段直接录入"
                              u"以新增该货品 \r\n"),
                      log.Tips()[0].request.text);
            EXPECT_EQ(CellPoint(form->m_pGridLines, form->m_nColCode, last, 10),
                      log.Tips()[0].request.point);
        }
    }
}

TEST_F(BillSaveTest, ThePostingMismatchPointsAtTheLineOfItsCodeOrName) {
    struct Case {
        const char16_t* error;
        int row;
    };
    // The part before the tilde is looked up as a code: B1 finds row 2 even with a name that fits
    // nothing. With an empty code the name decides, so 橡皮 finds row 2. ZZ matches neither and
    // stands for the last row, written here as -1.
    for (const Case& c :
         {Case{u"B1~不相干", 2}, Case{u"~橡皮", 2}, Case{u"A1~", 1}, Case{u"ZZ", -1}}) {
        SCOPED_TRACE(CString(c.error).ToUtf8());
        CBillEditDlg* form = Form(u"销售单");
        ASSERT_NE(nullptr, form);
        SendMessage(form->parentWidget(), WM_BILL_SWITCHVIEW, 2, -1);
        PutLine(form, 1, u"铅笔", 2, 5, u"A1");
        Pay(form);
        PutLine(form, 2, u"橡皮", 1, 1, u"B1");
        // This poster writes nothing, as the test is about reading the error text and not about
        // undoing a posting.
        form->m_poster = [&c](CppSQLite3DB&, BillPostRequest&, CString& error) {
            error = c.error;
            return -2;
        };
        BalloonLog log(form);
        EXPECT_FALSE(form->DoSave(FALSE));
        ASSERT_EQ(1u, log.Tips().size());
        const int row = c.row > 0 ? c.row : form->m_pGridLines->GetMaxRows();
        EXPECT_EQ(CellPoint(form->m_pGridLines, form->m_nColCode, row, 10),
                  log.Tips()[0].request.point);
    }
}

// Leaving a changed form asks first. No and closing the box are different answers: No drops the
// changes and shows the list, while closing leaves the user on the form. Yes goes on to the list
// if the save succeeds.
TEST_F(BillSaveTest, TheHistoryButtonAsksAboutChangesFirst) {
    struct Case {
        const char* name;
        bool changed;
        bool withLine; // a line that lets the save pass
        int answer;
        bool listShown;
        int saved; // bills stored
    };
    const Case cases[] = {
        {"unchanged: the list at once", false, false, MSGBOX_RESULT_OK, true, 0},
        {"changed, No: the list, nothing stored", true, true, MSGBOX_RESULT_CANCEL, true, 0},
        {"changed, Yes: stored, then the list", true, true, MSGBOX_RESULT_OK, true, 1},
        {"changed, Yes with a failing save: stays", true, false, MSGBOX_RESULT_OK, false, 0},
        {"changed, box closed: stays", true, true, MSGBOX_RESULT_CLOSED, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBillPageDlg* page = OpenBillPage(u"销售单");
        ASSERT_NE(nullptr, page);
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
        CBillEditDlg* form = page->Form();
        if (c.withLine) {
            PutLine(form, 1, u"铅笔", 2, 5);
            Pay(form);
        }
        // Set last and explicitly, so the case decides whether the form counts as changed and not
        // the typing before it.
        form->m_bModified = c.changed;
        // Taken afresh for each case, since the bill stored by one case is still there for the
        // next.
        const int before = Bills();
        CScriptedMsgBox boxes({c.answer});
        QTest::mouseClick(form->m_btnHistory, Qt::LeftButton);
        EXPECT_EQ(c.changed ? 1u : 0u, boxes.Calls().size());
        if (c.changed) {
            EXPECT_EQ(CString(u"保存提示"), boxes.Calls()[0].caption);
            EXPECT_EQ(CString(u"单据内容已修改，是否保存？"), boxes.Calls()[0].text);
            EXPECT_EQ(MSGBOX_BUTTONS_YESNO, boxes.Calls()[0].buttonSet);
        }
        // List and form take turns: exactly one of them is visible after the click.
        EXPECT_EQ(c.listShown, !page->List()->isHidden());
        EXPECT_EQ(c.listShown, form->isHidden());
        EXPECT_EQ(before + c.saved, Bills());
        // Whether the changes were saved or dropped, the flag is cleared on the way to the list,
        // or the next move would ask about them again.
        if (c.listShown) {
            EXPECT_FALSE(form->m_bModified);
        }
    }
}

TEST_F(BillSaveTest, OpeningABillOverAChangedFormAsksFirst) {
    const int id = PostBill(u"销售", u"1", u"2012-05-03", {{u"尺子", 3, 2}});
    struct Case {
        const char* name;
        int answer;
        bool withLine;
        bool loaded;
    };
    for (const Case& c :
         {Case{"No drops the changes", MSGBOX_RESULT_CANCEL, true, true},
          Case{"Yes saves, then loads", MSGBOX_RESULT_OK, true, true},
          Case{"Yes with a failing save loads nothing", MSGBOX_RESULT_OK, false, false}}) {
        SCOPED_TRACE(c.name);
        CBillPageDlg* page = OpenBillPage(u"销售单");
        ASSERT_NE(nullptr, page);
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
        CBillEditDlg* form = page->Form();
        if (c.withLine) {
            PutLine(form, 1, u"铅笔", 2, 5);
            Pay(form);
        }
        form->m_bModified = TRUE;
        const int before = Bills();
        CScriptedMsgBox boxes({c.answer});
        // With 0 as the first parameter the page puts the question before loading; the same
        // message prepared the empty form above with 2.
        SendMessage(page, WM_BILL_SWITCHVIEW, 0, id);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(u"单据内容已修改，是否保存？"), boxes.Calls()[0].text);
        CString loadedID;
        loadedID.Format(u"%d", id);
        // Compared as text because the form keeps its id as a string. After Yes it must be the id
        // of the opened bill and not that of the one just saved.
        EXPECT_EQ(c.loaded, form->m_strBillID == loadedID);
        // A bill is added only for Yes with a line to save; Yes on an empty bill is refused by the
        // line check, and the requested bill is not loaded then.
        const bool stored = c.answer == MSGBOX_RESULT_OK && c.withLine;
        EXPECT_EQ(before + (stored ? 1 : 0), Bills());
    }
}

TEST_F(BillSaveTest, ABillPassedWithoutANumberIsNumberedOnceByThePosting) {
    CBillEditDlg* form = Form(u"进货单");
    ASSERT_NE(nullptr, form);
    // As after a failed GetBillCode: the label shows no number.
    form->m_stcBillCode->setText(QString());
    // A purchase does not fill in the paid amount, so 10 is owing and a named supplier is needed
    // to pass the checks.
    form->m_editPartner->setText(QStringLiteral("大华"));
    PutLine(form, 1, u"铅笔", 2, 5);
    ASSERT_TRUE(form->DoSave(TRUE));
    EXPECT_EQ(CString(u"JHD2012050001"),
              m_dialog->m_db.execScalarStr(u"select BillCode from PurBills where PurID=?",
                                           _wtoi(form->m_strBillID)));
    // Numbering the bill inside the posting moves the counter by one, not once for the lookup and
    // again for the insert.
    EXPECT_EQ(1, LastNo(u"JHD", u"201205"));
}

TEST_F(BillSaveTest, ProductsThePostingCreatedAreFoundAtOnce) {
    CBillEditDlg* form = Form(u"销售单");
    ASSERT_NE(nullptr, form);
    form->m_editPartner->setText(QStringLiteral("张三"));
    PutLine(form, 1, u"新到的紫砂壶", 1, 80);
    CStringArray found;
    // The search before the save finds nothing, so a hit afterwards must come from the product the
    // posting created. It also shows that an earlier empty result does not stick.
    m_dialog->SearchProdListCache(u"紫砂壶", 10, found, CString());
    ASSERT_EQ(0, found.GetSize());
    ASSERT_TRUE(form->DoSave(FALSE));
    m_dialog->SearchProdListCache(u"紫砂壶", 10, found, CString());
    EXPECT_EQ(1, found.GetSize());
}

// Here the other bill is numbered through the counter, unlike in the test with a number passed in.
// With one other bill it takes 0001, the form's bill gets 0002, the counter stands at 2 and the
// form goes on to 0003.
TEST_F(BillSaveTest, ANumberTakenByAnotherBillAdvancesTheCounterOnce) {
    struct Case {
        const char* name;
        const char16_t* page;
        const char16_t* prefix;
        int others; // bills numbered by the posting itself while the form shows its number
        const char* stored;
        const char* next;
    };
    const Case cases[] = {
        {"sale, no other bill", u"销售单", u"XSD", 0, "XSD2012050001", "XSD2012050002"},
        {"sale, one other bill", u"销售单", u"XSD", 1, "XSD2012050002", "XSD2012050003"},
        {"purchase, one other bill", u"进货单", u"JHD", 1, "JHD2012050002", "JHD2012050003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sale = CString(c.prefix) == u"XSD";
        CppSQLite3DB& db = m_dialog->m_db;
        // Each case starts a fresh month: bills not marked as system rows go, and so does the
        // counter row of this prefix. Deleting just one of them would leave the counter and the
        // stored numbers at odds.
        db.execDML(sale ? u"delete from SaleBills where IsSystem=0"
                        : u"delete from PurBills where IsSystem=0");
        db.execDML(u"delete from BillCode where BillType=? and YearMonth='201205'",
                   CString(c.prefix));
        CBillEditDlg* form = Form(c.page);
        ASSERT_NE(nullptr, form);
        // The second sale case finds the form as the first left it, showing 0002. The clear makes
        // it propose a number again, now from the emptied tables.
        QTest::mouseClick(form->m_btnClear, Qt::LeftButton);
        form->m_dtpBillDate->setDate(QDate(2012, 5, 10));
        // The first nine characters are the prefix and the month, so XSD2012050002 gives XSD201205
        // and the label must read XSD2012050001.
        ASSERT_EQ(QString::fromUtf8(c.stored).left(9) + QStringLiteral("0001"),
                  form->m_stcBillCode->text());
        for (int i = 0; i < c.others; ++i) {
            // Built anew in each pass because the insert takes over the array.
            auto items = std::make_unique<BillItemRow[]>(1);
            items[0][BillItemRow::ProductName] = u"橡皮";
            items[0][BillItemRow::UnitName] = u"个";
            items[0][BillItemRow::Price] = u"1";
            items[0][BillItemRow::Count] = u"1";
            items[0][BillItemRow::Amount] = u"1";
            CString error;
            // An empty number makes the posting draw the next one itself and move the counter. The
            // sale and purchase calls do not take their arguments in the same places, so values
            // cannot be copied from one to the other.
            const int id =
                sale ? CSaleBLL().InsertBill(db, u"", u"", u"2012-05-02", u"张三", u"1", u"1",
                                             u"100", u"0", u"", std::move(items), 1, u"1", error,
                                             u"1")
                     : CPurBLL().InsertBill(db, u"", u"1", u"", u"2012-05-02", u"李四", u"1", u"1",
                                            u"100", u"0", u"", std::move(items), 1, u"1", error);
            ASSERT_GT(id, 0) << error.ToUtf8();
        }
        PutLine(form, 1, u"铅笔", 2, 5);
        if (sale) {
            Pay(form);
        } else {
            form->m_editPartner->setText(QStringLiteral("李四")); // may owe
        }
        QTest::mouseClick(form->m_btnSave, Qt::LeftButton);
        const CString latest =
            db.execScalarStr(sale ? u"select BillCode from SaleBills order by SaleID desc limit 1"
                                  : u"select BillCode from PurBills order by PurID desc limit 1");
        EXPECT_EQ(QString::fromUtf8(c.stored), QStringOf(latest));
        // One step for each bill actually stored; the number the form had shown and could not use
        // costs no extra step.
        EXPECT_EQ(c.others + 1, LastNo(c.prefix, u"201205"));
        EXPECT_EQ(QString::fromUtf8(c.next), form->m_stcBillCode->text());
    }
}
