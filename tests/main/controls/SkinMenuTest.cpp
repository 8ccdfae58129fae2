// Skinned pop-up menus: items measured and drawn from the four pictures, the frame and
// its keyed corners, switching off; and the hyperlink static.

#include "ControlsTestSupport.h"
#include "SkinLink.h"
#include "SkinMenuManager.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <vector>

namespace {

constexpr QRgb kBackground = 0xF0F4FA;
constexpr QRgb kHot = 0x22AA44;
constexpr QRgb kSeparator = 0x3355CC;

// Each test gets a menu of five entries, one of them a separator and one a sub-menu with two
// entries of its own. The skin manager is a single shared object, so SetUp gives it the pictures
// and TearDown takes the menu and the pictures away from it again.
class SkinMenuTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A background whose corner pixels are key-coloured, and a black arrow.
        QImage background(120, 24, QImage::Format_RGB32);
        background.fill(kBackground);
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(119, 0), QPoint(0, 23), QPoint(119, 23)}) {
            background.setPixel(corner, 0xFF00FF);
        }
        // All four pictures are on disk before SetDefaultBitmaps is called. Their sizes return in
        // the expectations: a row is 22 high like the hot picture, a separator 5, and the arrow
        // adds 8 to the width.
        WriteImage("Skin2/mainMenu/menu_item_background.bmp", background, "BMP");
        WriteSolid("Skin2/mainMenu/menu_item_hot.bmp", kHot, 120, 22);
        WriteSolid("Skin2/mainMenu/menu_sep.bmp", kSeparator, 120, 5);
        QImage arrow(8, 8, QImage::Format_RGB32);
        arrow.fill(0xFF00FF);
        // The arrow is a black bar in columns 3 and 4, rows 1 to 6, on the key colour. The drawing
        // test relies on these columns.
        for (int y = 1; y < 7; ++y) {
            arrow.setPixel(3, y, 0x000000);
            arrow.setPixel(4, y, 0x000000);
        }
        WriteImage("Skin2/mainMenu/menu_item_pup.bmp", arrow, "BMP");
        CSkinMenuManager::GetInstance()->SetDefaultBitmaps();

        m_open = m_menu.addAction(QStringLiteral("打开"));
        // The tab is Qt's separator between the label and the accelerator text of a menu entry.
        m_copy = m_menu.addAction(QStringLiteral("复制\tCtrl+C"));
        // The separator is entry 2, which is why the tests reach it as actions()[2].
        m_menu.addSeparator();
        m_export = m_menu.addMenu(QStringLiteral("导出到文件"));
        m_export->addAction(QStringLiteral("Excel 文件"));
        m_export->addAction(QStringLiteral("文本文件"));
        m_delete = m_menu.addAction(QStringLiteral("删除"));
        m_delete->setEnabled(false);
        m_owner.resize(200, 100);
    }
    void TearDown() override {
        m_menu.hide();
        // The manager outlives the fixture, so it has to let go of m_menu and m_owner while both
        // still exist.
        CSkinMenuManager::GetInstance()->Enable(FALSE, &m_menu, &m_owner);
        CSkinMenuManager::GetInstance()->SetBitmaps(nullptr, nullptr, nullptr, nullptr);
        ControlsTest::TearDown();
    }
    void Show() {
        // popup() returns at once, whereas exec() would block the test until the menu closed.
        m_menu.popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_menu));
    }
    // Text pixels in an item's row (away from the caps): near black, or near the grey
    // 0x808080 (the strokes are smoothed at their edges).
    static bool Black(QRgb p) { return qRed(p) < 0x40 && qGreen(p) < 0x40 && qBlue(p) < 0x40; }
    // Accepts 0x71 to 0x8F in each channel, so partly smoothed stroke pixels still count as grey
    // but black ones do not.
    static bool Grey(QRgb p) {
        return std::abs(qRed(p) - 0x80) < 0x10 && std::abs(qGreen(p) - 0x80) < 0x10 &&
               std::abs(qBlue(p) - 0x80) < 0x10;
    }
    // Both loops include their end because QRect's right() and bottom() are the last pixels
    // inside. The matchers look at the colour channels only, so the alpha in the raw pixel has no
    // effect.
    static int CountIn(const QImage& shot, const QRect& area, bool (*match)(QRgb)) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += match(shot.pixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    // Leaves out 26 pixels on the left and 20 on the right. For an item spanning columns 0 to 119
    // it counts in columns 26 to 99.
    static int CountInRow(const QImage& shot, const QRect& item, bool (*match)(QRgb)) {
        return CountIn(
            shot, QRect(QPoint(item.left() + 26, item.top()), item.bottomRight() - QPoint(20, 0)),
            match);
    }

    QWidget m_owner;
    QMenu m_menu;
    QAction* m_open = nullptr;
    QAction* m_copy = nullptr;
    QMenu* m_export = nullptr;
    QAction* m_delete = nullptr;
};

TEST_F(SkinMenuTest, ItemsAreMeasuredFromTheTextAndThePictures) {
    CSkinMenuManager* manager = CSkinMenuManager::GetInstance();
    // Records are expected straight after Enable, before the menu is shown: five for the menu,
    // separator included, and two for the sub-menu make 7.
    manager->Enable(TRUE, &m_menu, &m_owner);
    // Every item of the menu and of its sub-menu got a record.
    EXPECT_EQ(manager->RecordCount(), 7u);
    ASSERT_NE(manager->Record(m_copy), nullptr);
    EXPECT_EQ(manager->Record(m_copy)->position, 1);
    Show();

    // An item is 26 pixels, its text and 11 more, and the one with a sub-menu adds the arrow's 8:
    // a text of 60 gives 97, or 105 with the arrow. The accelerator's tab is measured as one
    // space. The font is the application's, while the drawing test measures the drawn label with
    // SkinFontNormal.
    const QFontMetrics metrics(QGuiApplication::font());
    int widest = 0;
    for (const QString& text :
         {QStringLiteral("打开"), QStringLiteral("复制 Ctrl+C"), QStringLiteral("删除")}) {
        widest = std::max(widest, 26 + metrics.horizontalAdvance(text) + 11);
    }
    widest =
        std::max(widest, 26 + metrics.horizontalAdvance(QStringLiteral("导出到文件")) + 11 + 8);
    EXPECT_EQ(manager->RunningWidth(), widest);
    EXPECT_EQ(m_menu.actionGeometry(m_open).height(), 22);
    EXPECT_EQ(m_menu.actionGeometry(m_menu.actions()[2]).height(), 5);
    EXPECT_EQ(m_menu.actionGeometry(m_open).width(), widest);
    EXPECT_EQ(m_menu.actionGeometry(m_delete).width(), widest);
    // The client area starts 3 pixels inside the window.
    EXPECT_EQ(m_menu.actionGeometry(m_open).topLeft(), QPoint(3, 3));
    // The 3 pixel frame counts on both sides, hence 6.
    EXPECT_EQ(m_menu.width(), widest + 6);
    EXPECT_DOUBLE_EQ(m_menu.windowOpacity(), 1.0);
}

TEST_F(SkinMenuTest, ItemsDrawFromThePicturesInTheirStates) {
    CSkinMenuManager::GetInstance()->Enable(TRUE, &m_menu, &m_owner);
    Show();
    // Highlights the item without moving the pointer.
    m_menu.setActiveAction(m_copy);
    QImage shot = Grab(m_menu);
    const QRect open = m_menu.actionGeometry(m_open);
    const QRect copy = m_menu.actionGeometry(m_copy);
    const QRect separator = m_menu.actionGeometry(m_menu.actions()[2]);
    const QRect exportItem = m_menu.actionGeometry(m_export->menuAction());
    const QRect remove = m_menu.actionGeometry(m_delete);
    // Two pixels from the left edge is well before the label, so the plain picture colour is
    // expected there.
    EXPECT_EQ(Rgb(shot, copy.left() + 2, copy.center().y()), kHot);
    EXPECT_EQ(Rgb(shot, open.left() + 2, open.center().y()), kBackground);
    EXPECT_EQ(Rgb(shot, separator.center().x(), separator.center().y()), kSeparator);
    // Label left and accelerator right in one row.
    EXPECT_GT(CountIn(shot, QRect(copy.left() + 29, copy.top(), 24, copy.height()), Black), 0);
    EXPECT_GT(CountIn(shot, QRect(copy.right() - 30, copy.top(), 26, copy.height()), Black), 0);
    // A clear gap between them, past the label's own width.
    const int labelRight =
        copy.left() + 29 + QFontMetrics(SkinFontNormal()).horizontalAdvance(QStringLiteral("复制"));
    EXPECT_EQ(CountIn(shot, QRect(labelRight + 2, copy.top(), 8, copy.height()), Black), 0);
    // The arrow is drawn right-aligned in the text colour, once.
    EXPECT_EQ(Rgb(shot, exportItem.right() - 4, exportItem.center().y()), 0x000000u);
    // A greyed item is drawn in 0x808080, also while highlighted.
    EXPECT_GT(CountInRow(shot, remove, Grey), 0);
    EXPECT_EQ(CountInRow(shot, remove, Black), 0);
    m_menu.setActiveAction(m_delete);
    // The first picture was taken before the highlight moved, so a new one is needed.
    shot = Grab(m_menu);
    EXPECT_GT(CountInRow(shot, remove, Grey), 0);
    // The keyed corners of the picture cut the window's corners.
    EXPECT_FALSE(m_menu.mask().isEmpty());
    EXPECT_FALSE(m_menu.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(m_menu.mask().contains(QPoint(3, 3)));
}

TEST_F(SkinMenuTest, WithoutKeyedPixelsTheWindowStaysRectangular) {
    WriteSolid("Skin2/mainMenu/menu_item_background.bmp", kBackground, 120, 24);
    // The picture was rewritten under the same name. The cache has to go before the bitmaps are
    // set again, or the old picture with its keyed corners could be used.
    CSkinImageCache::ReleaseInstance();
    CSkinMenuManager::GetInstance()->SetDefaultBitmaps();
    CSkinMenuManager::GetInstance()->Enable(TRUE, &m_menu, &m_owner);
    Show();
    EXPECT_TRUE(m_menu.mask().isEmpty());
}

TEST_F(SkinMenuTest, SwitchingOffRestoresTheMenuAndKeepsTheOwnerOnce) {
    CSkinMenuManager* manager = CSkinMenuManager::GetInstance();
    // Taken before Enable, as the style to compare with afterwards. The sub-menu has no style of
    // its own yet, so the same pointer serves for it too.
    QStyle* plain = m_menu.style();
    manager->Enable(TRUE, &m_menu, &m_owner);
    // A repeated Enable must not add anything: the record count stays 7 and does not become 14.
    manager->Enable(TRUE, &m_menu, &m_owner);
    EXPECT_EQ(manager->HookedOwner(), &m_owner);
    EXPECT_EQ(manager->RecordCount(), 7u);
    EXPECT_NE(m_menu.style(), plain);
    EXPECT_NE(m_export->style(), plain);
    manager->Enable(FALSE, &m_menu, &m_owner);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_EQ(manager->RecordCount(), 0u);
    EXPECT_EQ(manager->HookedOwner(), nullptr);
    EXPECT_EQ(m_menu.style(), plain);
    // An absent property also reads as null here, so the check accepts both a cleared and a
    // removed one.
    EXPECT_EQ(m_menu.property(CSkinMenuWnd::PROPERTY).value<void*>(), nullptr);
}

TEST_F(SkinMenuTest, LinkChangesColourUnderThePointerAndOpensOnlyAUrl) {
    std::vector<CString> opened;
    CSkinLink::SetUrlOpener([&opened](const CString& url) {
        opened.push_back(url);
        return true;
    });
    QWidget page;
    page.resize(200, 60);
    CSkinLink link(&page);
    link.setText(QStringLiteral("访问网站"));
    link.setGeometry(10, 10, 120, 20);
    link.SetColors(0x112233, 0x445566);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(link.CurrentColor(), 0x112233u);
    // The move and leave events are sent straight to the link, so the hover state does not depend
    // on where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), link.mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&link, &move);
    EXPECT_TRUE(link.IsHover());
    EXPECT_EQ(link.CurrentColor(), 0x445566u);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.CurrentColor(), 0x112233u);

    // No address is set yet, so this click must not reach the opener; the same click after SetUrl
    // must reach it exactly once.
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    link.SetUrl(CString(u"http://example.invalid/shop"));
    QTest::mouseClick(&link, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CString(u"http://example.invalid/shop"));
    // The installed opener refers to the local vector, so it is replaced before that vector goes
    // out of scope.
    CSkinLink::SetUrlOpener([](const CString&) { return false; });
}

} // namespace
