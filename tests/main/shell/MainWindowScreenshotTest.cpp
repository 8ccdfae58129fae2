// The main window after the login with two pages open, saved as a picture for review:
// build-<dir>/tests/screenshots/main_window.png, and locked in main_window_locked.png.

#include "MainTabBar.h"
#include "MainWindowTestSupport.h"

#include <QPixmap>

TEST_F(MainWindowTest, SavesTheMainWindowWithTwoTabs) {
    ASSERT_TRUE(LogIn());
    m_dialog->SetShopName(u"老王五金店");
    m_dialog->show();
    m_dialog->OpenFunction(1, u"销售单");
    m_dialog->OpenFunction(1, u"货品库存");
    Flush();
    ASSERT_EQ(2, m_dialog->m_tabBar->TabCount());
    m_dialog->repaint();
    const QPixmap shot = m_dialog->grab();
    ASSERT_FALSE(shot.isNull());
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "main_window.png").string())));

    m_dialog->m_bLocked = TRUE;
    m_dialog->LockScreen();
    m_dialog->repaint();
    EXPECT_TRUE(m_dialog->grab().save(
        QString::fromStdString((folder / "main_window_locked.png").string())));
}
