// The two-column drop list: its size from the row count, stepping with wrap, delivery
// into the anchor with message 2024, and the keys forwarded from the anchor.

#include "DropListDlg.h"
#include "MessageIds.h"
#include "PickItem.h"
#include "PickerList.h"
#include "PickerTestSupport.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// Puts an edit on a recording page and gives the list that page as its parent, so the tests can
// read both the text written into the anchor and the messages that reach the page.
class DropListDlgTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_anchor = new QLineEdit(&m_page);
        m_anchor->setGeometry(20, 20, 100, 24);
        // The page has to be the active window before the edit can hold the focus, which the key
        // tests rely on.
        ShowActive(m_page);
        m_anchor->setFocus();
        m_list = std::make_unique<CDropListDlg>(&m_page);
    }
    // Returns plain pointers whose records are owned by m_records until the test ends. A second
    // call adds records and frees none, so pointers from an earlier call stay valid, and growth of
    // the vector moves the owners but not the records.
    std::vector<CPickItem*> Items(int count) {
        std::vector<CPickItem*> items;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<CPickItem>();
            item->m_nID = i;
            item->m_strText.Format(u"%d时", i);
            items.push_back(item.get());
            m_records.push_back(std::move(item));
        }
        return items;
    }

    RecordingPage m_page;
    QLineEdit* m_anchor = nullptr;
    // Declared after m_page, its parent, so it is destroyed while the page still exists.
    std::unique_ptr<CDropListDlg> m_list;
    std::vector<std::unique_ptr<CPickItem>> m_records;
};

TEST_F(DropListDlgTest, AnUnfilledRecordHasNoValue) {
    CPickItem item;
    EXPECT_EQ(item.m_nID, -1);
    EXPECT_TRUE(item.m_strText.IsEmpty());
}

TEST_F(DropListDlgTest, SizeFollowsTheRowCount) {
    struct Case {
        int rows;
        int height;
        int nameWidth;
    };
    // The expected heights fit 24 per row plus 10, with a limit of 160: 5 rows give 130, while 7
    // would need 178 and are cut to 160. No rows still leave the height of one, 34. At the limit
    // the name column is 17 pixels narrower, 93 instead of 110.
    for (const Case& c :
         {Case{5, 130, 110}, Case{7, 160, 93}, Case{24, 160, 93}, Case{0, 34, 110}}) {
        SCOPED_TRACE(c.rows);
        m_list->SetItems(Items(c.rows), 0);
        m_list->ShowBelow(m_anchor, true);
        EXPECT_EQ(m_list->height(), c.height);
        EXPECT_EQ(m_list->width(), 100 + 18);
        EXPECT_EQ(m_list->NameColumnWidth(), c.nameWidth);
        EXPECT_EQ(m_list->geometry().topLeft(), m_anchor->mapToGlobal(QPoint(0, 24)));
    }
}

// A fill without showing still selects the start row and remembers the anchor. From row 1 of 3 the
// steps go to 2, wrap to 0, and wrap back to 2, and each step writes the text and sends a message.
TEST_F(DropListDlgTest, HiddenFillThenSteppingWrapsAndDelivers) {
    m_list->SetItems(Items(3), 1);
    m_list->ShowBelow(m_anchor, false);
    EXPECT_FALSE(m_list->isVisible());
    EXPECT_TRUE(m_list->List()->item(1, 1)->isSelected());
    m_list->MoveSelection(TRUE, TRUE);
    EXPECT_EQ(m_anchor->text(), Text("2时"));
    m_list->MoveSelection(TRUE, TRUE);
    EXPECT_EQ(m_anchor->text(), Text("0时"));
    m_list->MoveSelection(FALSE, TRUE);
    EXPECT_EQ(m_anchor->text(), Text("2时"));
    const auto chosen = m_page.Of(WM_DROPLIST_CHOSEN);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].wParam, reinterpret_cast<WPARAM>(m_anchor));
    EXPECT_EQ(chosen[0].lParam, 0);
}

TEST_F(DropListDlgTest, KeysFromTheAnchorAndClicks) {
    m_list->SetItems(Items(4), -1);
    m_list->ShowBelow(m_anchor, true);
    QTest::keyClick(m_anchor, Qt::Key_Return); // no selected row: nothing, still eaten
    EXPECT_TRUE(m_page.Of(WM_DROPLIST_CHOSEN).empty());
    EXPECT_TRUE(m_list->isVisible());
    // With nothing selected, Up starts at the last row, 3, and Down from there wraps to 0.
    QTest::keyClick(m_anchor, Qt::Key_Up);
    EXPECT_EQ(m_list->GetSelected(), 3);
    QTest::keyClick(m_anchor, Qt::Key_Down);
    EXPECT_EQ(m_list->GetSelected(), 0);
    EXPECT_EQ(QApplication::focusWidget(), m_anchor);
    QTest::keyClick(m_anchor, Qt::Key_Return);
    EXPECT_EQ(m_anchor->text(), Text("0时"));
    EXPECT_FALSE(m_list->isVisible());

    m_list->ShowBelow(m_anchor, true);
    const QRect row = m_list->List()->visualItemRect(m_list->List()->item(2, 1));
    QTest::mouseClick(m_list->List()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(m_anchor->text(), Text("2时"));
    // One message from Return and one from the click: the arrow keys before them moved the
    // selection without delivering.
    EXPECT_EQ(m_page.Of(WM_DROPLIST_CHOSEN).size(), 2u);
    EXPECT_FALSE(m_list->isVisible());

    m_list->ShowBelow(m_anchor, true);
    QTest::keyClick(m_anchor, Qt::Key_Escape);
    EXPECT_FALSE(m_list->isVisible());
}

// The anchor need not be an edit; a button receives the chosen text as its caption.
// ReturnSelection is called directly, without a key or a click.
TEST_F(DropListDlgTest, AButtonAnchorTakesTheText) {
    auto* button = new QPushButton("3月", &m_page);
    button->setGeometry(150, 20, 60, 24);
    button->show();
    m_list->SetItems(Items(2), 0);
    m_list->ShowBelow(button, true);
    m_list->ReturnSelection();
    EXPECT_EQ(button->text(), Text("0时"));
}

} // namespace
