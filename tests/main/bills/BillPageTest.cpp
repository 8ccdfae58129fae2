// The bill pages as the router opens them: a fresh sales form, the query names on the
// list, the view switch of WM_BILL_SWITCHVIEW, and the keys the page keeps for itself.

#include "BillsTestSupport.h"
#include "CTime.h"
#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "SkinLabel.h"

#include <QDateEdit>
#include <QLabel>

namespace {

// Opens bill pages by the names the router uses and checks which of the two views, form or list,
// is in front and what state the form is in. Each test logs in and shows the main dialog itself
// before it opens a page. The view is then driven by WM_BILL_SWITCHVIEW, whose first parameter
// picks the view and whose second carries a bill id or -1. QueryCount of the list tells whether a
// switch also reloaded it.
class BillPageTest : public BillsTest {};

// Rows and columns count from 1, and index 0 is not looked at. The first cell with other text ends
// the search.
bool LineGridIsEmpty(CSpreadGrid* grid) {
    for (int row = 1; row <= grid->GetMaxRows(); ++row) {
        for (int col = 1; col <= grid->GetMaxCols(); ++col) {
            // The button parts of the active line show their "…".
            if (!grid->GetText(col, row).isEmpty() && grid->GetText(col, row) != u"…") {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST_F(BillPageTest, ANewSalesFormIsReadyForTheFirstBillOfTheMonth) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CBillEditDlg* form = OpenForm(u"销售单");
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_GE(form->m_pGridLines->GetMaxRows(), 11);
    // GetMaxCols has to return 21, so LineGridIsEmpty looks at columns 1 to 21.
    EXPECT_EQ(22, form->m_pGridLines->GetMaxCols() + 1);
    EXPECT_TRUE(LineGridIsEmpty(form->m_pGridLines));

    const CTime now = CTime::GetCurrentTime();
    // In April 2024, for example, this gives XSD2024040001.
    const CString expected = u"XSD" + now.Format(u"%Y%m") + u"0001";
    EXPECT_EQ(expected, form->m_strBillCode);
    EXPECT_EQ(QStringOf(expected), form->m_stcBillCode->text());
    EXPECT_EQ(QDate::currentDate(), form->m_dtpBillDate->date());
    EXPECT_EQ(1, form->m_radNormal->GetCheck());
    EXPECT_EQ(0, form->m_radReturn->GetCheck());
    EXPECT_EQ(CString(u"1"), form->m_strBillType);
    EXPECT_EQ(CString(u"请输入客户名称"), form->m_editPartner->GetHintText());
    EXPECT_TRUE(form->m_editPartner->IsHintLook());
    EXPECT_EQ(QStringLiteral("清空(&C)"), form->m_btnClear->text());
    EXPECT_EQ(QStringLiteral("销售单"), form->m_btnTitle->text());
    // The number is only shown: nothing is taken before a bill is saved.
    EXPECT_EQ(0, m_dialog->m_db.execScalar(u"select ifnull(max(LastNO), 0) from BillCode "
                                           u"where BillType='XSD' and YearMonth=?",
                                           now.Format(u"%Y%m")));
}

TEST_F(BillPageTest, PurchaseQueryOpensOnTheListWithTheFormReadyBehindIt) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CBillPageDlg* page = OpenBillPage(u"进货单查询");
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->List()->isVisible());
    EXPECT_TRUE(page->Form()->isHidden());
    // Once when the list was made, once when the page showed it.
    EXPECT_EQ(2, page->List()->QueryCount());
    // The form is set up for purchases although the list is in front, so switching to it later
    // needs no further preparation.
    EXPECT_EQ(CString(u"进货"), page->Form()->m_strKind);
    EXPECT_EQ(QStringLiteral("进货单"), page->Form()->m_btnTitle->text());
    EXPECT_EQ(QStringLiteral("采购进货"), page->Form()->m_radNormal->text());
    EXPECT_EQ(QStringLiteral("供应商名称："), page->Form()->m_lblPartner->text());
    EXPECT_EQ(u"JHD", page->Form()->m_strBillCode.Left(3));

    // Back to the form: an empty new purchase.
    SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
    EXPECT_TRUE(page->Form()->isVisible());
    EXPECT_TRUE(page->List()->isHidden());
    EXPECT_TRUE(page->Form()->m_strBillID.IsEmpty());
}

TEST_F(BillPageTest, SwitchViewMessagesAsTheTableSaysAndNothingElse) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CBillPageDlg* page = OpenBillPage(u"销售单");
    ASSERT_NE(nullptr, page);
    CBillEditDlg* form = page->Form();
    const int billID = PostBill(u"销售", u"1", u"2024-03-05", {{u"铅笔", 2, 1.5}});

    struct Case {
        const char* name;
        bool listFirst; // the list is shown before the message
        WPARAM view;
        LPARAM id; // -100: the posted bill
        bool listAfter;
        int queries; // list reloads caused by the message
        bool loaded; // the form holds the posted bill afterwards
    };
    // View 1 shows the list only with id -1. Views 0 and 2 both open a bill when given its id, but
    // without one they differ: 2 clears the form, while 0 leaves the view alone. An unknown view
    // such as 3 changes nothing, even with a positive id.
    const Case cases[] = {
        {"(1,-1) shows the list and reloads it", false, 1, -1, true, 1, false},
        {"(1,-1) on a shown list does not reload", true, 1, -1, true, 0, false},
        {"(1,0) does nothing", false, 1, 0, false, 0, false},
        {"(0,0) is ignored", true, 0, 0, true, 0, false},
        {"(0,-1) is ignored", true, 0, -1, true, 0, false},
        {"(3,5) is ignored", true, 3, 5, true, 0, false},
        {"(0,id) opens the bill", true, 0, -100, false, 0, true},
        {"(2,id) opens the bill", true, 2, -100, false, 0, true},
        {"(2,0) clears like (2,-1)", true, 2, 0, false, 0, false},
        {"(2,-1) clears", true, 2, -1, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from a cleared form with the wanted view.
        SendMessage(page, WM_BILL_SWITCHVIEW, 2, -1);
        if (c.listFirst) {
            SendMessage(page, WM_BILL_SWITCHVIEW, 1, -1);
        }
        ASSERT_EQ(c.listFirst, !page->List()->isHidden());
        // Read after the preparation, because showing the list there reloads it too and must not
        // count for the message under test.
        const int queries = page->List()->QueryCount();
        const LPARAM id = c.id == -100 ? billID : c.id;
        // The answer is 0 for ignored messages as well, so it does not tell whether anything was
        // done.
        EXPECT_EQ(0, SendMessage(page, WM_BILL_SWITCHVIEW, c.view, id));
        EXPECT_EQ(c.listAfter, !page->List()->isHidden());
        // Exactly one of the two views is shown at a time. isHidden looks at the widget's own
        // state, whereas isVisible would also depend on its parents.
        EXPECT_EQ(!c.listAfter, !form->isHidden());
        EXPECT_EQ(queries + c.queries, page->List()->QueryCount());
        if (c.loaded) {
            EXPECT_EQ(CString(u"XSDT0001"), form->m_strBillCode);
            EXPECT_EQ(QStringLiteral("取消(&C)"), form->m_btnClear->text());
            EXPECT_EQ(QStringLiteral("铅笔"), form->m_pGridLines->GetText(form->m_nColName, 1));
        } else {
            EXPECT_TRUE(form->m_strBillID.IsEmpty());
            EXPECT_EQ(QStringLiteral("清空(&C)"), form->m_btnClear->text());
            EXPECT_TRUE(form->m_pGridLines->GetText(form->m_nColName, 1).isEmpty());
        }
    }
}

TEST_F(BillPageTest, EscapeStaysAndTabGoesToTheForm) {
    ASSERT_TRUE(LogIn());
    m_dialog->show();
    CBillPageDlg* page = OpenBillPage(u"销售单");
    ASSERT_NE(nullptr, page);
    // Keyboard focus needs a window that is really on screen, so the test waits for it before
    // sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Escape);
    Flush();
    EXPECT_TRUE(page->isVisible());
    // Escape may neither hide the page nor close its tab, so both are checked.
    EXPECT_EQ(1, m_dialog->m_tabBar->TabCount());
    // Focus is put back on the page so that Tab starts from there, wherever Escape left it.
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Tab);
    // Either the form itself or a child of it may take the focus. With no focus widget at all,
    // isAncestorOf gets null and returns false, so the check fails as it should.
    EXPECT_TRUE(page->Form()->hasFocus() ||
                page->Form()->isAncestorOf(QApplication::focusWidget()));
}
