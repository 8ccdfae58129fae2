// The home page at the program's first size with a fixture function list and a warning
// count, saved for review: build-<dir>/tests/screenshots/home_page.png (home_page_X11.png
// when run on a real X server).

#include "HomePanelTestSupport.h"

#include <QGuiApplication>
#include <QPixmap>

TEST_F(HomePanelTest, SavesTheHomePage) {
    m_dialog->resize(CAWMainDlg::DefaultWidth, CAWMainDlg::DefaultHeight);
    m_dialog->SetShopName(u"老王五金店");
    SetStockWarnings(5);
    SetApps({{u"打印模板设置", u"F3050_S.bmp"},
             {u"淘宝数据同步", u"F3060_S.bmp"},
             {u"备忘录", u"F3331_B.bmp"},
             {u"收支项目", u"F2050_S.bmp"},
             {u"应付欠款报告", u"F2040_S.bmp"},
             {u"应付对账单", u"F2060_S.bmp"},
             {u"短信群发", u"F3120_S.bmp"},
             {u"网络备份", u"F3050_S.bmp"},
             {u"商铺秘书", u""},
             {u"论坛", u"F3100_S.bmp"},
             {u"添加应用", u"add_func_S.bmp"}});
    Home()->Refresh();
    Flush();
    // The pointer over the second shortcut shows its hover frame.
    CHomeListWnd& shortcuts = *Home()->ListWnd();
    QTest::mouseMove(&shortcuts, shortcuts.ItemRects(shortcuts.size()).at(1).center());
    Flush();
    m_dialog->repaint();
    const QPixmap shot = m_dialog->grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(QSize(860, 590), shot.size());
    EXPECT_EQ(5, Home()->ReportWnd()->WarningCount());
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots";
    std::filesystem::create_directories(folder);
    const bool x11 = QGuiApplication::platformName() == QStringLiteral("xcb");
    const std::string name = x11 ? "home_page_X11.png" : "home_page.png";
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / name).string())));
    Strip().grab().save(QString::fromStdString((folder / "home_strip.png").string()));
    Home()->ReportWnd()->grab().save(QString::fromStdString((folder / "home_report.png").string()));
}
