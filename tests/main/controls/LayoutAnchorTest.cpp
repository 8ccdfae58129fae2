// Window layout anchoring: the edge rules, and children that follow their parent.

#include "LayoutAnchor.h"
#include "QtTestApplication.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

// A negative value counts back from the client's right or bottom edge, a positive one from the
// left or top. Zero means the near edge for left and top but the far edge for right and bottom. In
// the first row, left is 400 - 95 = 305 and right is 400 - 15 = 385, so the width is 80.
TEST(LayoutChildRect, AppliesTheEdgeRules) {
    struct Row {
        const char* name;
        int left, top, right, bottom;
        QRect expected;
    };
    const QRect client(0, 0, 400, 300);
    const std::vector<Row> rows = {
        {"bottom-right button", -95, -34, -15, -10, QRect(305, 266, 80, 24)},
        {"stretches from (10, 50)", 10, 50, 0, 0, QRect(10, 50, 390, 250)},
        {"fixed place", 110, 144, 298, 162, QRect(110, 144, 188, 18)},
        {"right edge on the border", -35, 0, 0, 24, QRect(365, 0, 35, 24)},
        {"stretches with a margin", 5, -40, -5, -10, QRect(5, 260, 390, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, LayoutChildRect(client, row.left, row.top, row.right, row.bottom));
    }
}

class LayoutAnchorTest : public ::testing::Test {
protected:
    // Widgets cannot be created before the application object exists. The rectangle test above
    // creates none and needs no fixture.
    static void SetUpTestSuite() { EnsureTestApplication(); }
};

TEST_F(LayoutAnchorTest, ChildrenFollowEveryResize) {
    QWidget parent;
    parent.resize(400, 300);
    auto* button = new QWidget(&parent);
    auto* pane = new QWidget(&parent);
    auto* fixed = new QWidget(&parent);
    EXPECT_EQ(1, LayoutAttach(&parent, button, -95, -34, -15, -10));
    EXPECT_EQ(1, LayoutAttach(&parent, pane, 10, 50, 0, 0));
    // This variant takes width and height instead of the right and bottom edges, so the pane keeps
    // its place and size through the resize below.
    EXPECT_EQ(1, LayoutAttachBySize(&parent, fixed, 20, 10, 100, 24));
    EXPECT_EQ(3, LayoutItemCount(&parent));
    // One record for the parent, however many children it holds.
    EXPECT_EQ(1, static_cast<int>(parent
                                      .findChildren<QObject*>(QLatin1String(LAYOUT_PROPERTY),
                                                              Qt::FindDirectChildrenOnly)
                                      .size()));

    ASSERT_TRUE(LayoutApply(&parent));
    EXPECT_EQ(QRect(305, 266, 80, 24), button->geometry());
    EXPECT_EQ(QRect(10, 50, 390, 250), pane->geometry());
    EXPECT_EQ(QRect(20, 10, 100, 24), fixed->geometry());

    // Shown before the resize because Qt holds back resize events of a hidden widget. After it the
    // children move without another LayoutApply: 500 - 95 = 405 and 350 - 34 = 316.
    parent.show();
    parent.resize(500, 350);
    EXPECT_EQ(QRect(405, 316, 80, 24), button->geometry());
    EXPECT_EQ(QRect(10, 50, 490, 300), pane->geometry());
    EXPECT_EQ(QRect(20, 10, 100, 24), fixed->geometry());
}

TEST_F(LayoutAnchorTest, ApplyWithoutRegistrationsReportsFalse) {
    QWidget parent;
    EXPECT_FALSE(LayoutApply(&parent));
    EXPECT_FALSE(LayoutApply(nullptr));
    EXPECT_EQ(0, LayoutItemCount(&parent));
}

TEST_F(LayoutAnchorTest, RecordGoesWithTheParentAndSurvivesAChildDeleted) {
    auto* parent = new QWidget;
    parent->resize(200, 100);
    auto* child = new QWidget(parent);
    auto* other = new QWidget(parent);
    LayoutAttach(parent, child, 0, 0, 50, 20);
    LayoutAttach(parent, other, -50, -20, 0, 0);
    // QPointer turns null when its object is destroyed, which lets the last check see the record
    // go together with the parent.
    QPointer<QObject> record =
        parent->findChild<QObject*>(QLatin1String(LAYOUT_PROPERTY), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(record.isNull());
    delete child;
    // The deleted child's entry must be passed over while the other child is still placed, at 200
    // - 50 = 150 and 100 - 20 = 80.
    EXPECT_TRUE(LayoutApply(parent));
    EXPECT_EQ(QRect(150, 80, 50, 20), other->geometry());
    delete parent;
    EXPECT_TRUE(record.isNull());
}
