// The pages drawn under the title picture cut its key-coloured corners out of themselves,
// so that the rounded title shows over the tab area instead of magenta or white squares.

#include "MainTabBar.h"
#include "MainWindowTestSupport.h"
#include "SkinPaint.h"

#include <QBitmap>
#include <QRegion>

TEST_F(MainWindowTest, PagesUnderTheTitlePictureCutItsCorners) {
    ASSERT_TRUE(LogIn());
    m_dialog->resize(1100, 700);
    m_dialog->show();
    const QImage title =
        CSkinPaint::LoadImageAsBitmap(CSkinPaint::GetAppPath() + u"\\Skin2\\childtitle.bmp");
    ASSERT_FALSE(title.isNull());
    ASSERT_EQ(qRgb(0xFF, 0x00, 0xFF), title.pixel(0, 0) | 0xFF000000u)
        << "the title picture has no keyed corner to cut";
    const char16_t* const pages[] = {u"销售单",   u"进货单",     u"货品库存",
                                     u"客户欠款", u"供应商欠款", u"结算账户"};
    for (const char16_t* name : pages) {
        SCOPED_TRACE(CString(name).ToUtf8());
        m_dialog->OpenFunction(1, name);
        Flush();
        QWidget* page = m_dialog->m_tabBar->FindTabWindow(name);
        ASSERT_NE(nullptr, page);
        page->resize(900, 560);
        Flush();
        // The page itself or the form it holds (the bill pages hold the bill form).
        QWidget* cut = page;
        for (QWidget* child : page->findChildren<QWidget*>()) {
            if (cut->mask().isEmpty() && !child->mask().isEmpty() && child->pos() == QPoint(0, 0)) {
                cut = child;
            }
        }
        const QRegion region = cut->mask();
        ASSERT_FALSE(region.isEmpty());
        page = cut;
        EXPECT_FALSE(region.contains(QPoint(0, 0)));
        EXPECT_FALSE(region.contains(QPoint(page->width() - 1, 0)));
        EXPECT_TRUE(region.contains(QPoint(page->width() / 2, page->height() / 2)));
        EXPECT_TRUE(region.contains(QPoint(page->width() / 2, 0)));
    }
}
