/*
 * Checks what a screen reader gets through Qt's accessibility interfaces from skinned controls,
 * the grid and items that a widget only paints. The fixture installs the name support first; a
 * test then places its controls on one page, shows it, queries an interface and compares role,
 * name, value, state or screen rectangle. No label here is tied to its field by a buddy, so the
 * geometry given to the controls is part of the test data. Painted items come from a callback, and
 * several checks change a control or that list afterwards to prove that an interface reads the
 * present state.
 */
#include "AccessibleNames.h"
#include "ControlsTestSupport.h"
#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// m_page is a member, so it is built before SetUp runs, and a QApplication must exist by then.
// Controls created with it as parent are deleted with it.
class AccessibleNamesTest : public ControlsTest {
public:
    // The installation runs once for each test, so several times in one process when the tests run
    // together.
    void SetUp() override {
        ControlsTest::SetUp();
        InstallAccessibleNames();
        m_page.resize(600, 400);
    }

    // Waits until the window is really on screen, because the rectangles and hit tests checked
    // afterwards are in screen coordinates.
    void Show() {
        m_page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_page));
    }

    // Qt keeps the returned interface, so callers must not delete it. It can be null, which the
    // tests assert before using it.
    static QAccessibleInterface* Of(QObject* object) {
        return QAccessible::queryAccessibleInterface(object);
    }

    QWidget m_page;
};

// A plain TEST, as the function works on text alone and needs no page. Each row holds one rule: a
// bracketed mnemonic goes as a whole, also in full-width brackets; a lone & goes and a doubled one
// becomes a single &; a colon at the end and markup go; spaces inside a caption stay.
TEST(AccessibleCaptionTest, MnemonicsAndColonsGo) {
    const struct {
        const char* text;
        const char* name;
    } rows[] = {
        {"保存并新增(&S)", "保存并新增"},
        {"删除(&D)", "删除"},
        {"&Save", "Save"},
        {"A && B", "A & B"},
        {"单价：", "单价"},
        {"登  录", "登  录"},
        {"<b>查找</b>", "查找"},
        {"关闭（&C）", "关闭"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(AccessibleCaption(QString::fromUtf8(row.text)), QString::fromUtf8(row.name));
    }
}

// Every kind of skinned control reads as the user sees it: role, name, value and state.
TEST_F(AccessibleNamesTest, ControlsReadTheirCaptionsAndValues) {
    auto* save = new CSkinBtn(&m_page);
    save->setText(QStringLiteral("保存并新增(&S)"));
    save->setGeometry(10, 10, 100, 24);
    auto* bitmap = new CSkinBitmapButton(&m_page);
    bitmap->setText(QStringLiteral("登  录"));
    bitmap->setGeometry(120, 10, 80, 24);
    auto* close = new CSkinBtn(&m_page);
    // This button has no text, so its tip is the only source for the name 关闭.
    close->SetToolTipText(CString(u"关闭"));
    close->setGeometry(210, 10, 24, 24);
    auto* check = new CGrapChexBox(&m_page);
    check->setText(QStringLiteral("记住密码"));
    check->setGeometry(10, 40, 100, 16);
    check->SetCheck(1);
    auto* radio = new CGrapRadioBox(&m_page);
    radio->setText(QStringLiteral("按客户"));
    radio->setGeometry(120, 40, 100, 16);

    // The label covers x 10 to 49 and the edit starts at 52 on the same line, so position alone
    // links them. The colon of the label must not appear in the name.
    auto* priceLabel = new QLabel(QStringLiteral("单价："), &m_page);
    priceLabel->setGeometry(10, 70, 40, 20);
    auto* price = new QLineEdit(&m_page);
    price->setGeometry(52, 70, 100, 20);
    price->setText(QStringLiteral("12.50"));
    auto* search = new CSkinEdit(&m_page);
    // Placed well away from the labels, so that none of them can lend its text and the hint has to
    // serve as the name.
    search->setGeometry(300, 300, 150, 20);
    search->SetHintText(CString(u"输入货品名称、编码"));
    auto* named = new QLineEdit(&m_page);
    named->setGeometry(300, 340, 100, 20);
    // A name set by the page itself has to be kept.
    named->setAccessibleName(QStringLiteral("备注"));
    auto* accountLabel = new QLabel(QStringLiteral("结算账户"), &m_page);
    // The label ends at y 129 and the combo starts at 132 with the same left edge: the case of a
    // label above its field.
    accountLabel->setGeometry(10, 110, 60, 20);
    auto* account = new QComboBox(&m_page);
    account->addItems({QStringLiteral("现金"), QStringLiteral("银行")});
    account->setGeometry(10, 132, 100, 20);
    account->setCurrentIndex(1);
    auto* userLabel = new QLabel(QStringLiteral("名称"), &m_page);
    userLabel->setGeometry(10, 170, 30, 20);
    auto* star = new QLabel(QStringLiteral("*"), &m_page);
    // The mark stands between label and edit, at x 42 to 49. It is the label nearest to the edit,
    // yet the name has to come from 名称 further left.
    star->setGeometry(42, 170, 8, 20);
    auto* user = new QLineEdit(&m_page);
    user->setGeometry(52, 170, 100, 20);
    Show();

    // In the value column a null skips the check, while an empty string demands an empty value.
    const struct {
        const char* what;
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
        const char* value; // null: not checked
        int checked;       // -1: not checkable
    } rows[] = {
        {"skinned button", save, QAccessible::Button, "保存并新增", nullptr, -1},
        {"picture button", bitmap, QAccessible::Button, "登  录", nullptr, -1},
        {"button without text", close, QAccessible::Button, "关闭", nullptr, -1},
        {"check box", check, QAccessible::CheckBox, "记住密码", "1", 1},
        {"radio box", radio, QAccessible::RadioButton, "按客户", "0", 0},
        {"edit beside its label", price, QAccessible::EditableText, "单价", "12.50", -1},
        {"edit with a hint", search, QAccessible::EditableText, "输入货品名称、编码", nullptr, -1},
        {"edit named by its page", named, QAccessible::EditableText, "备注", "", -1},
        {"combo under its label", account, QAccessible::ComboBox, "结算账户", "银行", -1},
        {"edit after a required mark", user, QAccessible::EditableText, "名称", "", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QAccessibleInterface* iface = Of(row.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), row.role);
        // A combo is expected to give its label as the description; its current choice 银行 is
        // checked as the value. The other controls give their caption as the name.
        const QAccessible::Text caption =
            row.role == QAccessible::ComboBox ? QAccessible::Description : QAccessible::Name;
        EXPECT_EQ(iface->text(caption), QString::fromUtf8(row.name));
        if (row.value) {
            EXPECT_EQ(iface->text(QAccessible::Value), QString::fromUtf8(row.value));
        }
        if (row.checked >= 0) {
            EXPECT_TRUE(iface->state().checkable);
            EXPECT_EQ(iface->state().checked, row.checked == 1);
        }
    }
}

// A caption changed after the button was shown is what the reader reads next.
TEST_F(AccessibleNamesTest, ButtonFollowsItsCaptionAndPresses) {
    auto* button = new CSkinBtn(&m_page);
    button->setText(QStringLiteral("展开(&E)"));
    button->setGeometry(10, 10, 80, 24);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    Show();
    // The same interface is used to the end of the test, so a caption or role remembered from this
    // first query would fail the checks below.
    QAccessibleInterface* iface = Of(button);
    ASSERT_NE(iface, nullptr);
    button->setText(QStringLiteral("收起(&E)"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("收起"));
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The action has to arrive as an ordinary click, which the connected counter proves. After the
    // button is disabled the same action must leave the counter at 1.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    button->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    // Turned into a check box after it was first read, it reads as one.
    button->SetCheckBitmaps(u"", u"", u"", u"", 1);
    // The role has to be worked out at each query, because the interface was created while this
    // was still a plain button.
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_TRUE(iface->state().checked);
}

// The grid is a table: its cells read their shown texts, its columns their header texts.
TEST_F(AccessibleNamesTest, GridCellsAndHeadersReadTheirTexts) {
    auto* grid = new CSpreadGrid(&m_page);
    grid->setGeometry(10, 10, 500, 300);
    grid->SetMaxCols(3);
    grid->SetMaxRows(4);
    // SetText takes the column first, then the row. Row 0 holds the header texts, and the data
    // below goes into row 2.
    grid->SetText(1, 0, QStringLiteral("单据编号"));
    grid->SetText(2, 0, QStringLiteral("修改"));
    grid->SetText(3, 0, QStringLiteral("删除"));
    grid->SetText(1, 2, QStringLiteral("XSD-20261228-0001"));
    grid->SetText(2, 2, QStringLiteral("修改"));
    grid->SetText(3, 2, QStringLiteral("删除"));
    Show();
    // The table interface belongs to the table view inside the grid, not to the grid widget.
    auto* view = grid->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    QAccessibleInterface* table = Of(view);
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    // The two counts differ in kind: the 4 rows are those of SetMaxRows without header row 0,
    // while the 4 columns are the 3 of SetMaxCols plus column 0.
    EXPECT_EQ(cells->rowCount(), 4);
    EXPECT_EQ(cells->columnCount(), 4);
    const struct {
        int col;
        const char* header;
        const char* text;
    } rows[] = {
        {1, "单据编号", "XSD-20261228-0001"},
        {2, "修改", "修改"},
        {3, "删除", "删除"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.header);
        EXPECT_EQ(cells->columnDescription(row.col), QString::fromUtf8(row.header));
        // Rows are counted from 0 without the header, so grid row 2 is row 1 here. Columns keep
        // their grid numbers, because column 0 is counted.
        QAccessibleInterface* cell = cells->cellAt(1, row.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(row.text));
        EXPECT_TRUE(cell->rect().isValid());
    }
    // Row 0 of the table is grid row 1, and it is described by that number.
    EXPECT_EQ(cells->rowDescription(0), QStringLiteral("1"));
}

} // namespace

namespace {

// Painted links and tabs are children a reader can find, read and point at.
TEST_F(AccessibleNamesTest, PaintedItemsAreChildrenWithScreenRectangles) {
    auto* links = new QWidget(&m_page);
    links->setGeometry(20, 30, 200, 100);
    // Rectangles are relative to the widget. The third item has an empty one: it stays a child and
    // keeps its name, but must report itself invisible.
    std::vector<AccessibleItem> items{{QStringLiteral("供应商欠款"), QRect(5, 5, 80, 20), false},
                                      {QStringLiteral("更多(&M)"), QRect(5, 30, 40, 20), true},
                                      {QStringLiteral("未画"), QRect(), false}};
    // The callback reads the local list by reference, so the pop_back further down shows without a
    // second call of SetAccessibleItems.
    SetAccessibleItems(links, QAccessible::PageTab, [&items] { return items; });
    Show();
    QAccessibleInterface* iface = Of(links);
    ASSERT_NE(iface, nullptr);
    ASSERT_EQ(iface->childCount(), 3);
    // Accessible rectangles are in screen coordinates, so the expected ones are the item
    // rectangles moved by the widget's origin.
    const QPoint origin = links->mapToGlobal(QPoint(0, 0));
    const struct {
        int index;
        const char* name;
        QRect rect;
        bool selected;
        bool invisible;
    } rows[] = {
        {0, "供应商欠款", QRect(origin + QPoint(5, 5), QSize(80, 20)), false, false},
        {1, "更多", QRect(origin + QPoint(5, 30), QSize(40, 20)), true, false},
        {2, "未画", QRect(), false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface* child = iface->child(row.index);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), QAccessible::PageTab);
        EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(child->rect(), row.rect);
        EXPECT_EQ(child->state().selected, row.selected);
        EXPECT_EQ(child->state().invisible, row.invisible);
        // Index and parent must lead back to where the child came from. Here and in the hit test
        // below interfaces are compared by pointer, so asking twice for one item has to give the
        // same object.
        EXPECT_EQ(iface->indexOfChild(child), row.index);
        EXPECT_EQ(child->parent(), iface);
    }
    // The point (10, 35) lies in the second item, which covers x 5 to 44 and y 30 to 49; the first
    // one ends at y 24.
    EXPECT_EQ(iface->childAt(origin.x() + 10, origin.y() + 35), iface->child(1));
    // A link that goes away is no child any more.
    items.pop_back();
    EXPECT_EQ(iface->childCount(), 2);
}

// A window that paints a column of entries keeps its real controls reachable beside them.
TEST_F(AccessibleNamesTest, PaintedItemsComeAfterTheWidgetsOwnControls) {
    auto* panel = new QWidget(&m_page);
    panel->setGeometry(20, 30, 300, 200);
    auto* edit = new QLineEdit(panel);
    edit->setGeometry(150, 10, 100, 24);
    edit->setAccessibleName(QStringLiteral("本地数据备份"));
    std::vector<AccessibleItem> items{{QStringLiteral("店铺信息"), QRect(5, 5, 110, 22), false},
                                      {QStringLiteral("数据备份与恢复"), QRect(5, 30, 110, 22),
                                       true}};
    SetAccessibleItems(panel, QAccessible::PageTab, [&items] { return items; });
    Show();
    QAccessibleInterface* iface = Of(panel);
    ASSERT_NE(iface, nullptr);
    // One real edit plus two painted entries.
    ASSERT_EQ(iface->childCount(), 3);
    QAccessibleInterface* own = iface->child(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->object(), edit);
    EXPECT_EQ(own->text(QAccessible::Name), QStringLiteral("本地数据备份"));
    EXPECT_EQ(iface->indexOfChild(own), 0);
    for (int i = 0; i < 2; ++i) {
        // Painted entries are numbered after the one real control, hence the offset of 1.
        QAccessibleInterface* item = iface->child(1 + i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), items[i].name);
        EXPECT_EQ(item->state().selected, items[i].selected);
        EXPECT_EQ(iface->indexOfChild(item), 1 + i);
    }
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(iface->childAt(origin.x() + 10, origin.y() + 35), iface->child(2));
    // (160, 20) lies in the edit, which covers x 150 to 249 and y 10 to 33, so a hit test must
    // find real controls as well as painted entries.
    EXPECT_EQ(iface->childAt(origin.x() + 160, origin.y() + 20), own);
    // The last valid index is 2; one past it gives null.
    EXPECT_EQ(iface->child(3), nullptr);
}

} // namespace
