/*
 * Checks the category tree that drops down under an edit: its shape, its place, and which ways of
 * closing it write to the edit. ShowBelow builds and shows the tree for the host's edit, which
 * keeps the keyboard focus, so keys are sent to the edit and double clicks to the tree. Shape
 * turns the tree into one line of text for comparison, and Find looks up single items.
 */
#include "MasterdataTestSupport.h"
#include "ProdTypeTreeDlg.h"

#include <QTreeWidget>

namespace {

// The tree as "name(child,child)" text, children in shown order.
QString Shape(const QTreeWidgetItem* item) {
    // Recursive: a leaf is just its name, a parent adds its children in brackets, so 饮料 holding 茶
    // and 果汁 reads "饮料(茶,果汁)".
    QString text = item->text(0);
    if (item->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i) {
            children << Shape(item->child(i));
        }
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

// Searches at every depth for the whole text and gives the first hit, or null when there is none;
// callers that dereference the result rely on the name being there.
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// Holds one tree dialog for the whole test, created hidden with the anchor host as its second
// argument.
class ProdTypeTreeTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        m_tree = std::make_unique<CProdTypeTreeDlg>(*m_dialog, m_host.get());
    }
    void TearDown() override {
        // The tree goes before the base class frees the host it was given.
        m_tree.reset();
        MasterdataTest::TearDown();
    }

    void DoubleClick(const QString& text) {
        QTreeWidgetItem* item = Find(m_tree->Tree(), text);
        ASSERT_NE(nullptr, item) << text.toStdString();
        m_tree->Tree()->setCurrentItem(item);
        QApplication::processEvents();
        // The rectangle is in viewport coordinates, hence the click on the viewport. It is invalid
        // for an item inside a collapsed parent, which the check below turns into a clear failure.
        const QRect rect = m_tree->Tree()->visualItemRect(item);
        ASSERT_TRUE(rect.isValid());
        QTest::mouseDClick(m_tree->Tree()->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }

    std::unique_ptr<CProdTypeTreeDlg> m_tree;
};

TEST_F(ProdTypeTreeTest, SeedTreeUnderTheEditAndTheRootWritesNothing) {
    m_host->edit->setText(QStringLiteral("旧"));
    m_tree->ShowBelow(m_host->edit);
    ASSERT_TRUE(m_tree->isVisible());
    EXPECT_EQ(QStringLiteral("全部类别(其他类别)"), Shape(m_tree->Root()));
    const QRect anchor = CDropDownPopup::ScreenRectOf(m_host->edit);
    // QRect::bottom() is the last row inside the edit, so one more is the first row under it: with
    // top 120 and height 22, bottom is 141 and the tree starts at 142.
    EXPECT_EQ(QRect(anchor.left(), anchor.bottom() + 1, 190, 165), m_tree->geometry());
    // The edit keeps the keyboard while the tree shows.
    EXPECT_TRUE(m_host->edit->hasFocus());

    DoubleClick(QStringLiteral("其他类别"));
    EXPECT_EQ(QStringLiteral("其他类别"), m_host->edit->text());
    EXPECT_FALSE(m_tree->isVisible());

    m_tree->ShowBelow(m_host->edit);
    m_tree->Tree()->setCurrentItem(m_tree->Root());
    // Enter reaches the tree although it is sent to the edit. Taking the root empties the text
    // chosen just before, so the root acts as "no category".
    QTest::keyClick(m_host->edit, Qt::Key_Return);
    EXPECT_EQ(QString(), m_host->edit->text());
    EXPECT_FALSE(m_tree->isVisible());
}

TEST_F(ProdTypeTreeTest, EachOpeningShowsTheStoredTreeWithoutOrphans) {
    // Shown once before the rows exist, so that the second opening can only pass if the tree is
    // read again.
    m_tree->ShowBelow(m_host->edit);
    m_tree->hide();
    AddCategory(u"饮料");
    AddCategory(u"果汁", u"饮料");
    AddCategory(u"茶", u"饮料");
    // No row has the ID 9999, so this category has no path to the root and must not be shown.
    AddRawCategory(u"孤儿", 9999);
    m_tree->ShowBelow(m_host->edit);
    // Siblings newest first.
    EXPECT_EQ(QStringLiteral("全部类别(饮料(茶,果汁),其他类别)"), Shape(m_tree->Root()));
    EXPECT_EQ(nullptr, Find(m_tree->Tree(), QStringLiteral("孤儿")));
    EXPECT_TRUE(Find(m_tree->Tree(), QStringLiteral("果汁"))->parent()->isExpanded());

    // Esc from the edit hides it and leaves the edit as it was.
    m_host->edit->setText(QStringLiteral("x"));
    QTest::keyClick(m_host->edit, Qt::Key_Escape);
    EXPECT_FALSE(m_tree->isVisible());
    EXPECT_EQ(QStringLiteral("x"), m_host->edit->text());
}

TEST_F(ProdTypeTreeTest, ACycleInTheStoredParentsEndsTheBuild) {
    // Children are found by name: the newest "甲" hangs under "乙", which hangs under it.
    const int first = AddCategory(u"甲");
    ASSERT_GT(first, 0);
    const int loopStart = AddRawCategory(u"乙", 0);
    const int second = AddRawCategory(u"甲", loopStart);
    // Each row of the loop needs the other's ID, so 乙 is stored with parent 0 first and closed
    // into the loop here. The expected shape shows 乙 once below 甲 and no further 甲 under it.
    Db().execDML(u"update AdvancedBaseData set ParentID=? where ID=?", second, loopStart);
    m_tree->ShowBelow(m_host->edit);
    EXPECT_EQ(QStringLiteral("全部类别(甲(乙),其他类别)"), Shape(m_tree->Root()));
}

TEST_F(ProdTypeTreeTest, APressOutsideHidesWithoutChangingTheEdit) {
    m_host->edit->setText(QStringLiteral("不变"));
    m_tree->ShowBelow(m_host->edit);
    ASSERT_TRUE(m_tree->isVisible());
    // Makes 其他类别 current, so a close that took the choice would overwrite the text; the unchanged
    // edit proves that it did not.
    m_tree->Tree()->setCurrentItem(Find(m_tree->Tree(), QStringLiteral("其他类别")));
    // The point lies inside the 420 by 360 host but on neither of its edits.
    QTest::mouseClick(m_host.get(), Qt::LeftButton, {}, QPoint(400, 340));
    QApplication::processEvents();
    EXPECT_FALSE(m_tree->isVisible());
    EXPECT_EQ(QStringLiteral("不变"), m_host->edit->text());

    // Losing the focus hides it as well.
    QApplication::setActiveWindow(m_host.get());
    m_host->edit->setFocus();
    m_tree->ShowBelow(m_host->edit);
    ASSERT_TRUE(m_host->edit->hasFocus());
    // Focus moves to the second edit of the same window, so the window stays active and only the
    // anchor loses the keyboard.
    m_host->other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(m_tree->isVisible());
    EXPECT_EQ(QStringLiteral("不变"), m_host->edit->text());
}

TEST_F(ProdTypeTreeTest, Screenshot) {
    AddCategory(u"饮料");
    AddCategory(u"果汁", u"饮料");
    m_tree->ShowBelow(m_host->edit);
    QApplication::processEvents();
    SaveShot(m_tree.get(), "ProdTypeTree.png");
}
