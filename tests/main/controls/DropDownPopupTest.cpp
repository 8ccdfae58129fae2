// Placement of the drop-down pop-ups (below the anchor, above it near the screen bottom,
// inside the screen), the list of open pop-ups, and hiding on a press elsewhere.

#include "DropDownPopup.h"
#include "PickerTestSupport.h"

#include <QLineEdit>
#include <QScreen>

namespace {

class DropDownPopupTest : public ControlsTest {};

TEST_F(DropDownPopupTest, PlacesBelowFlipsAboveAndStaysInsideTheScreen) {
    const QRect screen(0, 0, 800, 600);
    struct Case {
        const char* name;
        QRect anchor;
        int width, below, above;
        QRect expected;
    };
    const std::vector<Case> cases = {
        {"below", QRect(100, 100, 120, 24), 138, 200, 200, QRect(100, 124, 138, 200)},
        {"just fits", QRect(100, 376, 120, 24), 138, 200, 200, QRect(100, 400, 138, 200)},
        {"flips", QRect(100, 377, 120, 24), 138, 200, 200, QRect(100, 177, 138, 200)},
        {"flips taller", QRect(100, 540, 120, 24), 138, 100, 200, QRect(100, 340, 138, 200)},
        {"right edge", QRect(720, 100, 120, 24), 138, 100, 100, QRect(662, 124, 138, 100)},
        {"left edge", QRect(-30, 100, 120, 24), 138, 100, 100, QRect(0, 124, 138, 100)},
        {"top edge", QRect(100, 50, 120, 530), 138, 100, 100, QRect(100, 0, 138, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CDropDownPopup::PlaceRect(c.anchor, c.width, c.below, c.above, screen),
                  c.expected);
    }
    // Grid cells flip above the grid, not the cell.
    EXPECT_EQ(CDropDownPopup::PlaceRect(QRect(50, 500, 80, 20), 271, 200, 200, screen, 300),
              QRect(50, 100, 271, 200));
}

class TestPopup : public CDropDownPopup {
public:
    void Open(QWidget* anchor) { ShowUnder(anchor, ScreenRectOf(anchor), 100, 60, 60); }
};

TEST_F(DropDownPopupTest, RegisteredWhileAliveAndHiddenByPressesElsewhere) {
    QWidget page;
    page.resize(400, 300);
    auto* edit = new QLineEdit(&page);
    edit->setGeometry(10, 10, 100, 24);
    ShowActive(page);
    edit->setFocus();
    auto first = std::make_unique<TestPopup>();
    TestPopup second;
    EXPECT_EQ(CPopupHost::OpenPopups().size(), 2u);
    first.reset();
    ASSERT_EQ(CPopupHost::OpenPopups().size(), 1u);
    EXPECT_EQ(CPopupHost::OpenPopups()[0], &second);

    second.Open(edit);
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(second.geometry().topLeft(), edit->mapToGlobal(QPoint(0, 24)));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // A press in the anchor or in the pop-up keeps it, one elsewhere hides it.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(second.isVisible());
    QTest::mouseClick(&second, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(second.isVisible());
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_FALSE(second.isVisible());
    // The main window's press hides every listed pop-up.
    second.Open(edit);
    CPopupHost::HideAllPopups();
    EXPECT_FALSE(second.isVisible());
}

} // namespace
