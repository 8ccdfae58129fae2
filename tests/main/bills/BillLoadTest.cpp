// Stored bills opened in the form: the kind of bill, the money fields, the rows around the
// lines, a bill that cannot be read, and dates beyond 2038.

#include "BillsTestSupport.h"
#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "NumberEdit.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "SysBLL.h"

#include <QDateEdit>
#include <QLabel>

namespace {

// Posts a bill into the database, opens it in the form through WM_BILL_SWITCHVIEW as the list
// does, and checks what the form's fields and grids then hold. SetUp logs in and shows the main
// dialog, so a test body starts with a session ready for PostBill and Open. Cases that share a
// test also share its database and dialog, so each one has to hold whatever bill the case before
// it left on screen. ExpectNewBill describes the state the form must fall back to when a bill
// cannot be read.
class BillLoadTest : public BillsTest {
protected:
    // The base SetUp comes first because the lines after it use the fixture. A failed login is a
    // fatal failure, so the test body is then skipped.
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
    }

    // Opens the bill in the form of that page name, as the list does.
    CBillEditDlg* Open(const CString& pageName, int billID) {
        CBillPageDlg* page = OpenBillPage(pageName);
        if (page == nullptr) {
            return nullptr;
        }
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, billID);
        return page->Form();
    }

    // The form is a new bill with nothing typed and the next number of the month shown.
    void ExpectNewBill(CBillEditDlg* form, const char16_t* prefix) {
        EXPECT_TRUE(form->m_strBillID.IsEmpty());
        EXPECT_EQ(QStringLiteral("清空(&C)"), form->m_btnClear->text());
        const CString code =
            prefix + CStringOf(form->m_dtpBillDate->date().toString(QStringLiteral("yyyyMM"))) +
            u"0001";
        EXPECT_EQ(code, form->m_strBillCode);
        EXPECT_EQ(QStringOf(code), form->m_stcBillCode->text());
        EXPECT_TRUE(form->m_pGridLines->GetText(form->m_nColName, 1).isEmpty());
        EXPECT_TRUE(form->m_editPartner->IsHintLook());
        EXPECT_EQ(1, form->m_radNormal->GetCheck());
    }
};

// Line i, counted from 0, has quantity i + 1 and price 2. Two lines therefore give 1 + 2 = 3
// pieces worth 2 + 4 = 6. Names repeat from the fifteenth line on.
std::vector<TestLine> Lines(int count) {
    static const char16_t* const names[] = {u"铅笔", u"橡皮", u"尺子", u"胶水", u"剪刀",
                                            u"本子", u"墨水", u"笔袋", u"圆规", u"书签",
                                            u"夹子", u"胶带", u"便签", u"水彩"};
    std::vector<TestLine> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back({names[i % 14], 1.0 + i, 2.0});
    }
    return lines;
}

} // namespace

TEST_F(BillLoadTest, TheBillTypeChoosesNormalOrReturn) {
    struct Case {
        const char16_t* kind;
        const char16_t* page;
        const char16_t* type;
        bool normal;
    };
    // Sales bills are stored with four types, but the form knows two: 3 is shown as normal and 4
    // as a return, so m_strBillType becomes 1 or 2.
    const Case cases[] = {
        {u"销售", u"销售单", u"1", true}, {u"销售", u"销售单", u"2", false},
        {u"销售", u"销售单", u"3", true}, {u"销售", u"销售单", u"4", false},
        {u"进货", u"进货单", u"1", true}, {u"进货", u"进货单", u"2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.kind).ToUtf8() + " type " + CString(c.type).ToUtf8());
        const int id = PostBill(c.kind, c.type, u"2024-04-02", Lines(2));
        CBillEditDlg* form = Open(c.page, id);
        ASSERT_NE(nullptr, form);
        EXPECT_EQ(c.normal ? 1 : 0, form->m_radNormal->GetCheck());
        EXPECT_EQ(c.normal ? 0 : 1, form->m_radReturn->GetCheck());
        EXPECT_EQ(CString(c.normal ? u"1" : u"2"), form->m_strBillType);
        EXPECT_EQ(QStringLiteral("取消(&C)"), form->m_btnClear->text());
        // A return shows its lines and totals negative.
        const QString total = form->m_pGridTotal->GetText(form->m_nColAmount, 1);
        EXPECT_EQ(c.normal ? QStringLiteral("6.00") : QStringLiteral("-6.00"), total);
        EXPECT_EQ(c.normal ? QStringLiteral("3.00") : QStringLiteral("-3.00"),
                  form->m_pGridTotal->GetText(form->m_nColShowCount, 1));
        // The amount after discount takes the sign of the total, so a return shows -6.00 here as
        // well.
        EXPECT_EQ(c.normal ? QStringLiteral("6.00") : QStringLiteral("-6.00"),
                  form->m_editDiscountAmount->text());
    }
}

TEST_F(BillLoadTest, HeaderAndLinesComeBackAsPosted) {
    // The amounts are 4 × 2.5 = 10 and 2 × 1 = 2, together 12.00, and the 95 percent rate brings
    // that down to 11.40.
    const int id = PostBill(u"销售", u"1", u"2024-04-02", {{u"铅笔", 4, 2.5}, {u"橡皮", 2, 1}},
                            u"95", u"华联超市");
    CBillEditDlg* form = Open(u"销售单", id);
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(CString(u"XSDT0001"), form->m_strBillCode);
    EXPECT_EQ(CString(u"XSDT0001"), form->m_strOrigBillCode);
    EXPECT_EQ(QStringLiteral("XSDT0001"), form->m_stcBillCode->text());
    EXPECT_EQ(QStringLiteral("华联超市"), form->m_editPartner->text());
    EXPECT_EQ(QStringLiteral("95.00"), form->m_editDiscountRate->text());
    EXPECT_EQ(QStringLiteral("11.40"), form->m_editDiscountAmount->text());
    EXPECT_EQ(QStringLiteral("0.00"), form->m_editPaid->text());
    EXPECT_EQ(QStringLiteral("测试单"), form->m_editMemo->text());
    EXPECT_EQ(QDate(2024, 4, 2), form->m_dtpBillDate->date());
    EXPECT_EQ(CString(u"2024-04-02"), form->m_strOrigBillDate);
    CSpreadGrid* grid = form->m_pGridLines;
    EXPECT_EQ(QStringLiteral("铅笔"), grid->GetText(form->m_nColName, 1));
    EXPECT_EQ(QStringLiteral("4.00"), grid->GetText(form->m_nColShowCount, 1));
    EXPECT_EQ(QStringLiteral("2.50"), grid->GetText(form->m_nColShowPrice, 1));
    EXPECT_EQ(QStringLiteral("10.00"), grid->GetText(form->m_nColAmount, 1));
    EXPECT_EQ(QStringLiteral("个"), grid->GetText(form->m_nColShowUnit, 1));
    EXPECT_EQ(QStringLiteral("备注"), grid->GetText(form->m_nColRemark, 1));
    EXPECT_FALSE(grid->GetText(form->m_nColID, 1).isEmpty());
    // Current stock stays blank in a loaded line, although the line's ID is filled in.
    EXPECT_TRUE(grid->GetText(form->m_nColCurStock, 1).isEmpty());
    EXPECT_EQ(QStringLiteral("12.00"), form->m_pGridTotal->GetText(form->m_nColAmount, 1));
    EXPECT_EQ(QStringLiteral("6.00"), form->m_pGridTotal->GetText(form->m_nColCount, 1));
}

TEST_F(BillLoadTest, AnEmptyRowAlwaysFollowsTheLines) {
    struct Case {
        int lines;
        int rows;
    };
    // The grid has the larger of 11 rows and the line count plus one. Ten lines still fit with
    // their empty row, while eleven need a twelfth. The case with 2 lines comes after the one with
    // 14, so extra rows must not be carried over.
    for (const Case& c : {Case{3, 11}, Case{10, 11}, Case{11, 12}, Case{14, 15}, Case{2, 11}}) {
        SCOPED_TRACE(c.lines);
        const int id = PostBill(u"销售", u"1", u"2024-04-02", Lines(c.lines));
        CBillEditDlg* form = Open(u"销售单", id);
        ASSERT_NE(nullptr, form);
        ASSERT_EQ(11, form->m_nVisibleRows);
        EXPECT_EQ(c.rows, form->m_pGridLines->GetMaxRows());
        EXPECT_FALSE(form->m_pGridLines->GetText(form->m_nColName, c.lines).isEmpty());
        EXPECT_TRUE(form->m_pGridLines->GetText(form->m_nColName, c.lines + 1).isEmpty());
    }
}

TEST_F(BillLoadTest, ABillThatCannotBeReadIsToldAndTheFormStartsANewBill) {
    const int id = PostBill(u"销售", u"1", u"2024-04-02", Lines(3));
    CBillPageDlg* page = OpenBillPage(u"销售单");
    ASSERT_NE(nullptr, page);
    CBillEditDlg* form = page->Form();
    struct Case {
        const char* name;
        int billID;
        bool breakTable;
    };
    for (const Case& c : {Case{"no such bill", 9999, false}, Case{"database error", id, true}}) {
        SCOPED_TRACE(c.name);
        // A stored bill on screen first: the failure must not leave it in edit mode.
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, id);
        ASSERT_EQ(QStringLiteral("取消(&C)"), form->m_btnClear->text());
        if (c.breakTable) {
            // Only the table of the lines is taken away, so the read fails inside the database
            // although the bill with this id exists. The good load above has to come before this.
            m_dialog->m_db.execDML(u"alter table SaleBillItems rename to SaleBillItemsAway");
        }
        // Made after the good load, so its calls hold only the boxes raised by the failing one.
        CScriptedMsgBox boxes;
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, c.billID);
        // The table gets its name back before any assertion, because a fatal one would leave the
        // test with the table still renamed.
        if (c.breakTable) {
            m_dialog->m_db.execDML(u"alter table SaleBillItemsAway rename to SaleBillItems");
        }
        ASSERT_EQ(1u, boxes.Calls().size());
        const MsgBoxRequest& box = boxes.Calls().front();
        EXPECT_EQ(CString(u"Lumaro提示"), box.caption);
        // Position 0 means the text starts with this sentence. The table name may follow only for
        // the database error, where the database's own message is passed on to the user.
        EXPECT_EQ(0, box.text.Find(u"读取单据失败！"));
        EXPECT_EQ(MSGBOX_ICON_WARNING, box.iconKind);
        EXPECT_EQ(c.breakTable, box.text.Find(u"SaleBillItems") >= 0) << box.text.ToUtf8();
        ExpectNewBill(form, u"XSD");
    }
}

TEST_F(BillLoadTest, DatesAfter2038KeepTheirYear) {
    const int id = PostBill(u"进货", u"1", u"2045-06-01", Lines(1), u"100", u"远方供应商");
    CBillEditDlg* form = Open(u"进货单", id);
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(QDate(2045, 6, 1), form->m_dtpBillDate->date());
    EXPECT_EQ(2045, form->m_tmBillDate.GetYear());
    EXPECT_EQ(CString(u"2045-06-01"), CBillEditDlg::BillDateToText(form->m_tmBillDate));
    // The business logic's helper would have moved it to 2038.
    EXPECT_EQ(2038, CSysBLL().CString2CTime(u"2045-06-01").GetYear());

    struct Case {
        const char16_t* text;
        const char16_t* back;
    };
    // Years are held within 2000 to 2099 while month and day are kept: 1999-03-04 becomes
    // 2000-03-04 and 2150-03-04 becomes 2099-03-04. A time of day is dropped on the way back to
    // text.
    for (const Case& c : {Case{u"2045-06-01", u"2045-06-01"}, Case{u"2099-12-31", u"2099-12-31"},
                          Case{u"2000-01-01 08:30:00", u"2000-01-01"},
                          Case{u"1999-03-04", u"2000-03-04"}, Case{u"2150-03-04", u"2099-03-04"}}) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        EXPECT_EQ(CString(c.back),
                  CBillEditDlg::BillDateToText(CBillEditDlg::BillDateFromText(c.text)));
    }
}

TEST_F(BillLoadTest, ClearingKeepsTheDateShownAndNumbersByItsMonth) {
    CBillPageDlg* page = OpenBillPage(u"销售单");
    ASSERT_NE(nullptr, page);
    CBillEditDlg* form = page->Form();
    // A past month tells the shown date apart from today's: clearing must give 202302 in the
    // number, not the current month.
    form->m_dtpBillDate->setDate(QDate(2023, 2, 10));
    SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
    EXPECT_EQ(QDate(2023, 2, 10), form->m_dtpBillDate->date());
    EXPECT_EQ(CString(u"XSD2023020001"), form->m_strBillCode);
    EXPECT_EQ(CString(u"2023-02-10"), form->m_strBillDate);
    EXPECT_EQ(CString(u"2023-02-10"), form->m_strOrigBillDate);
}
