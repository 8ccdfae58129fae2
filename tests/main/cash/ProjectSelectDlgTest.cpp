// The item picker under the pane's item edit: which items it lists, in which order, the
// wrap, the "全部项目" row and the message to the edit's owner.

#include "CashTestSupport.h"

#include "BaseBLL.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "PickerList.h"
#include "ProjectSelectDlg.h"

namespace {

// Each test gets a logged-in database, an owner window with one real edit in it, and a picker
// built for that owner. The tests send keys to the edit and clicks to the list, then read the
// result back from the edit, the picker and the owner's record.
class ProjectSelectDlgTest : public CashJournalTest {
protected:
    // An owner of the edit that records the picker's message.
    class Owner : public CMessageWindow<QWidget> {
    public:
        // Keeps lParam, which has to be the control id of the edit the choice went into, and
        // returns 0 as handled. Other messages go on to the base class.
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_PICKER_CHOSEN) {
                chosen.push_back(static_cast<int>(lParam));
                return 0;
            }
            return CMessageWindow<QWidget>::OnMessage(message, wParam, lParam);
        }
        std::vector<int> chosen;
    };

    // The base set-up has to run first, since the login and m_dialog come from it. If the login
    // fails, the ASSERT leaves this function with m_owner still null and the test body is not run;
    // TearDown then resets an empty pointer, which does nothing.
    void SetUp() override {
        CashJournalTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_owner = std::make_unique<Owner>();
        m_owner->resize(400, 300);
        m_edit = new CSkinEdit(m_owner.get());
        // The id comes back as the lParam of WM_PICKER_CHOSEN, so ArrowsWrapAndEnterReturnsTheRow
        // compares against the same number.
        SetDlgCtrlID(m_edit, 2129);
        m_edit->setGeometry(10, 10, 160, 24);
        m_owner->show();
        m_picker = new CProjectSelectDlg(m_owner.get(), *m_dialog, FALSE);
    }

    // The owner goes first, while the base fixture still stands, because the picker was built with
    // *m_dialog. The raw pointer m_edit is dangling after the reset, as the owner deletes its
    // children.
    void TearDown() override {
        m_owner.reset();
        CashJournalTest::TearDown();
    }

    // Copies the names from top to bottom, so the vector shows the order too. A picker without
    // rows gives an empty vector.
    std::vector<CString> Rows() const {
        std::vector<CString> rows;
        for (int row = 0; row < m_picker->GetRowCount(); ++row) {
            rows.push_back(m_picker->RowName(row));
        }
        return rows;
    }

    std::unique_ptr<Owner> m_owner;
    CSkinEdit* m_edit = nullptr;
    CProjectSelectDlg* m_picker = nullptr;
};

TEST_F(ProjectSelectDlgTest, EnabledItemsOfTheTypeSystemItemsFirst) {
    CppSQLite3DB& db = Db();
    int outcome = 0;
    CString error;
    CBaseBLL items;
    // All three names contain the search text 房, so only the type or the disabled state can keep
    // one of them out.
    items.InsertProject(db, u"房屋修缮", u"支出", outcome, error);
    items.InsertProject(db, u"房产收入", u"收入", outcome, error);
    items.InsertProject(db, u"房屋保险", u"支出", outcome, error);
    const int insurance = Scalar(u"select ProjectID from Project where ProjectName='房屋保险'");
    ASSERT_EQ(0, items.DisableProject(db, insurance, true, error)) << error.ToUtf8();

    m_picker->ShowBelow(m_edit, u"房", u"支出", 0, FALSE);
    const std::vector<CString> rows = Rows();
    // Without a row the loop below would check nothing and pass.
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(m_picker->isVisible());
    bool seenOrdinary = false;
    for (const CString& name : rows) {
        SCOPED_TRACE(name.ToUtf8());
        EXPECT_GE(name.Find(u"房"), 0);
        EXPECT_NE(CString(u"房产收入"), name) << "an income item under the expense type";
        EXPECT_NE(CString(u"房屋保险"), name) << "a disabled item";
        // max with ifnull turns a missing row or a null flag into 0, so the query yields a number
        // for any name.
        const bool system =
            Scalar(u"select ifnull(max(IsSystem),0) from Project where ProjectName='" + name +
                   u"'") == 1;
        if (!system) {
            seenOrdinary = true;
        }
        // seenOrdinary stays true from the first ordinary row on. System, system, ordinary passes;
        // ordinary, system fails at the second row.
        EXPECT_FALSE(system && seenOrdinary) << "system items come first";
    }
    // The loop proves only that no wrong item is listed; these two checks prove that a system item
    // and a newly added one are.
    EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), CString(u"房租")));
    EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), CString(u"房屋修缮")));

    // No match: the picker stays hidden.
    m_picker->ShowBelow(m_edit, u"不存在的项目", u"支出", 0, FALSE);
    EXPECT_EQ(0, m_picker->GetRowCount());
    EXPECT_FALSE(m_picker->isVisible());
}

TEST_F(ProjectSelectDlgTest, TransferItemsAreNeverListed) {
    // Every type is tried twice: searching for the transfer name must list nothing, and in the
    // second listing no row may contain it.
    for (const char16_t* type : {u"收入", u"支出", u""}) {
        SCOPED_TRACE(CString(type).ToUtf8());
        m_picker->ShowBelow(m_edit, u"资金转账", type, 0, FALSE);
        EXPECT_EQ(0, m_picker->GetRowCount());
        m_picker->ShowBelow(m_edit, u"", type, 0, FALSE);
        for (const CString& name : Rows()) {
            EXPECT_EQ(-1, name.Find(u"资金转账"));
        }
    }
}

TEST_F(ProjectSelectDlgTest, ArrowsWrapAndEnterReturnsTheRow) {
    m_picker->ShowBelow(m_edit, u"", u"支出", 0, FALSE);
    const int count = m_picker->GetRowCount();
    // With a single row, up and down would stay where they are and row 1 would not exist.
    ASSERT_GT(count, 1);
    EXPECT_EQ(0, m_picker->GetCurrentRow());
    m_edit->setFocus();
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(count - 1, m_picker->GetCurrentRow()) << "up from the first row: the last";
    QTest::keyClick(m_edit, Qt::Key_Down);
    EXPECT_EQ(0, m_picker->GetCurrentRow()) << "down from the last row: the first";
    QTest::keyClick(m_edit, Qt::Key_Down);
    // Row 1 is current here: 0, up to count - 1, down to 0, down to 1. Its name is read before
    // Enter, while the picker is still open.
    const CString second = m_picker->RowName(1);
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(second, m_edit->GetWindowText());
    EXPECT_FALSE(m_picker->isVisible());
    ASSERT_EQ(1u, m_owner->chosen.size());
    EXPECT_EQ(2129, m_owner->chosen[0]);
}

TEST_F(ProjectSelectDlgTest, AllItemsRowEmptiesTheAnchor) {
    // The edit starts with a text, so finding it empty afterwards proves that the choice wrote to
    // it.
    m_edit->setText(QStringLiteral("房租"));
    m_picker->ShowBelow(m_edit, u"", u"支出", 0, TRUE);
    ASSERT_GT(m_picker->GetRowCount(), 1);
    EXPECT_EQ(CString(u"全部项目"), m_picker->RowName(0));
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect cell = m_picker->List()->visualRect(m_picker->List()->model()->index(0, 1));
    QTest::mouseClick(m_picker->List()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(CString(), m_edit->GetWindowText());
    EXPECT_EQ(1u, m_owner->chosen.size());
}

} // namespace
