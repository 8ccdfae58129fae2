// The date-period picker: the from-to pairs of each row for fixed days (month and year
// ends, leap years), the keys forwarded from the field, message 1500 with the field's id,
// and the fixed choice lists.

#include "DatePeriodDlg.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "PickerList.h"
#include "PickerTestSupport.h"
#include "SkinEdit.h"

#include <QDateEdit>
#include <QScrollBar>

#include <memory>

namespace {

// Tests the date calculation directly for fixed days, then drives a picker through the field it
// opens under. The fixture builds a page with that field and two date edits, and gives the picker
// a fixed clock so that results don't depend on the day of the run. Keys go to the field, which
// keeps the focus while the popup is open. The outcome is read from the field's text, the date
// edits and the messages recorded by the page.
QString DateText(CTime time) {
    return QDate(time.GetYear(), time.GetMonth(), time.GetDay()).toString("yyyy-MM-dd");
}

// Each period ends today; the row sets its start: today, the first of the month, the first of the
// year, or 30 days back. From 2025-01-10, ten days lead to 2024-12-31 and twenty more to
// 2024-12-11.
TEST(DatePeriodDates, RowsGiveTheirPeriodsForAFixedToday) {
    struct Case {
        const char* today;
        int row;
        const char* from;
        const char* to;
    };
    const std::vector<Case> cases = {
        {"2024-03-31", 0, "2024-03-31", "2024-03-31"},
        {"2024-03-31", 1, "2024-03-01", "2024-03-31"},
        {"2024-03-31", 2, "2024-01-01", "2024-03-31"},
        {"2024-01-01", 2, "2024-01-01", "2024-01-01"},
        {"2024-01-01", 0, "2024-01-01", "2024-01-01"},
        {"2024-03-15", 3, "2024-02-14", "2024-03-15"}, // 30 days back over a leap February
        {"2023-03-15", 3, "2023-02-13", "2023-03-15"},
        {"2024-02-29", 1, "2024-02-01", "2024-02-29"},
        {"2024-12-31", 2, "2024-01-01", "2024-12-31"},
        {"2025-01-10", 3, "2024-12-11", "2025-01-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " row " + std::to_string(c.row));
        CTime from;
        CTime to;
        // Today is passed in as text, so this needs neither a picker nor a clock.
        CDatePeriodDlg::PeriodDates(c.row, CString(c.today), from, to);
        EXPECT_EQ(DateText(from), QString(c.from));
        EXPECT_EQ(DateText(to), QString(c.to));
    }
}

class DatePeriodDlgTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The popup host keeps this pointer beyond the test, so TearDown has to clear it before
        // the page is destroyed.
        CPopupHost::SetMainWindow(&m_page);
        m_field = new CSkinEdit(&m_page);
        m_field->setGeometry(20, 20, 80, 24);
        m_field->setReadOnly(true);
        // The page gets this id back as lParam when a row is chosen.
        SetDlgCtrlID(m_field, 1342);
        m_from = new QDateEdit(&m_page);
        m_from->setGeometry(120, 20, 100, 24);
        m_to = new QDateEdit(&m_page);
        m_to->setGeometry(230, 20, 100, 24);
        // The page has to be shown and active before the field can take the keyboard focus.
        ShowActive(m_page);
        m_field->setFocus();
        m_picker = std::make_unique<CDatePeriodDlg>(&m_page);
        m_picker->SetClock([] { return CString(u"2024-03-31"); });
    }
    void TearDown() override {
        // The picker goes first, while the page and the field it works with still exist.
        m_picker.reset();
        CPopupHost::SetMainWindow(nullptr);
        ControlsTest::TearDown();
    }
    // The date edits are handed over for type 0 only; the fixed choice lists get null for both.
    void Open(int type = CDatePeriodDlg::TypePeriod) {
        m_picker->ShowBelow(m_field, type == 0 ? m_from : nullptr, type == 0 ? m_to : nullptr,
                            &m_page, type);
    }

    RecordingPage m_page;
    // The page owns the field and both date edits as their Qt parent, so they are not deleted
    // here.
    CSkinEdit* m_field = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    std::unique_ptr<CDatePeriodDlg> m_picker;
};

TEST_F(DatePeriodDlgTest, KeysApplyRowsAtOnce) {
    struct Case {
        Qt::Key key;
        const char* text;
        const char* from;
    };
    const std::vector<Case> cases = {
        {Qt::Key_Down, "今日", "2024-03-31"}, // from "自定义" the highlight wraps to row 0
        {Qt::Key_Up, "本年", "2024-01-01"},
        {Qt::Key_Return, "今日", "2024-03-31"}, // the row shown selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The page goes on recording from case to case, so old messages would spoil the count of
        // one below.
        m_page.messages.clear();
        Open();
        ASSERT_TRUE(m_picker->isVisible());
        // Each opening starts at row 3 again, whatever the case before chose. Up therefore reaches
        // row 2, while Return takes row 0.
        EXPECT_EQ(m_picker->GetHighlightedRow(), 3);
        EXPECT_EQ(QApplication::focusWidget(), m_field);
        // A single key press moves to the row, applies it and closes the popup; no second key
        // confirms it.
        QTest::keyClick(m_field, c.key);
        EXPECT_FALSE(m_picker->isVisible());
        EXPECT_EQ(m_field->text(), Text(c.text));
        EXPECT_EQ(m_from->date().toString("yyyy-MM-dd"), QString(c.from));
        EXPECT_EQ(m_to->date().toString("yyyy-MM-dd"), QString("2024-03-31"));
        const auto sent = m_page.Of(WM_PICKER_CHOSEN);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].lParam, 1342);
        EXPECT_EQ(QApplication::focusWidget(), m_field);
    }
}

TEST_F(DatePeriodDlgTest, ClickingCustomAndOtherKeys) {
    // Replaces the clock from SetUp, so row 3 has to give 2024-02-14, the leap-year case of the
    // table above.
    m_picker->SetClock([] { return CString(u"2024-03-15"); });
    Open();
    // The period list is 15 pixels wider than the count list, which takes just the field's 80 plus
    // 18.
    EXPECT_EQ(m_picker->width(), 80 + 15 + 18);
    EXPECT_EQ(m_picker->height(), 4 * CDatePeriodDlg::RowHeight + 4);
    QTest::keyClick(m_field, Qt::Key_A); // letters do nothing
    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_TRUE(m_picker->isVisible());
    EXPECT_TRUE(m_page.messages.empty());
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    const QRect row = m_picker->List()->visualItemRect(m_picker->List()->item(3, 0));
    QTest::mouseClick(m_picker->List()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(m_field->text(), Text("自定义"));
    EXPECT_EQ(m_from->date(), QDate(2024, 2, 14));
    EXPECT_EQ(m_to->date(), QDate(2024, 3, 15));
    EXPECT_FALSE(m_picker->isVisible());
}

TEST_F(DatePeriodDlgTest, FixedChoiceListsTouchNoDatePicker) {
    const QDate before = m_from->date();
    Open(CDatePeriodDlg::TypeCount);
    EXPECT_EQ(m_picker->GetRowCount(), 4);
    EXPECT_EQ(m_picker->width(), 80 + 18);
    QTest::keyClick(m_field, Qt::Key_Up); // from row 0 wraps to "20"
    EXPECT_EQ(m_field->text(), QString("20"));
    EXPECT_EQ(m_from->date(), before);
    // The choice is still reported once, although no date changes.
    EXPECT_EQ(m_page.Of(WM_PICKER_CHOSEN).size(), 1u);

    // The same picker opens again with another list, and the new choice replaces "20" in the
    // field.
    Open(CDatePeriodDlg::TypeIncomeExpenseAll);
    QTest::keyClick(m_field, Qt::Key_Down);
    EXPECT_EQ(m_field->text(), Text("收入"));
}

TEST_F(DatePeriodDlgTest, HeightFollowsTheRowsWithNoEmptyBandUnderTheLast) {
    struct Case {
        int type;
        int rows;
    };
    const Case cases[] = {{CDatePeriodDlg::TypePeriod, 4},
                          {CDatePeriodDlg::TypeCount, 4},
                          {CDatePeriodDlg::TypeGrouping, 2},
                          {CDatePeriodDlg::TypeIncomeExpenseAll, 3},
                          {CDatePeriodDlg::TypeIncomeExpense, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Open(c.type);
        ASSERT_TRUE(m_picker->isVisible());
        // Lets pending layout events run, so that the sizes read below are final.
        QCoreApplication::processEvents();
        // The field is 24 pixels high, so the popup starts right at its lower edge.
        EXPECT_EQ(m_picker->geometry().topLeft(), m_field->mapToGlobal(QPoint(0, 24)));
        // The rows and the list's 2-pixel inset above and below.
        EXPECT_EQ(m_picker->height(), c.rows * CDatePeriodDlg::RowHeight + 4);
        CPickerList* list = m_picker->List();
        EXPECT_EQ(list->geometry(), m_picker->rect().adjusted(2, 2, -2, -2));
        const int last = c.rows - 1;
        // The last row ends exactly where the viewport does; a scroll maximum of 0 then confirms
        // that no row is out of view.
        EXPECT_EQ(list->rowViewportPosition(last) + list->rowHeight(last),
                  list->viewport()->height());
        EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
        m_picker->hide();
    }
    // Longer lists would stop at the most and scroll.
    EXPECT_EQ(CDatePeriodDlg::FittedHeight(5), CDatePeriodDlg::PopupHeight);
    EXPECT_EQ(CDatePeriodDlg::FittedHeight(30), CDatePeriodDlg::PopupHeight);
}

TEST_F(DatePeriodDlgTest, NoAnchorOrNoMainWindow) {
    // Without a field to open under, or a page to report to, ShowBelow returns an empty result and
    // the popup stays hidden.
    EXPECT_TRUE(m_picker->ShowBelow(nullptr, m_from, m_to, &m_page, 0).IsEmpty());
    EXPECT_FALSE(m_picker->isVisible());
    EXPECT_TRUE(m_picker->ShowBelow(m_field, m_from, m_to, nullptr, 0).IsEmpty());
    EXPECT_FALSE(m_picker->isVisible());
    Open();
    // The main window goes away while the popup is open. Return still closes it, but no message
    // reaches the page.
    CPopupHost::SetMainWindow(nullptr);
    QTest::keyClick(m_field, Qt::Key_Return);
    EXPECT_FALSE(m_picker->isVisible());
    EXPECT_TRUE(m_page.messages.empty());
}

} // namespace
