// The app centre with three tiles at the program's first size, saved for review:
// build/tests/screenshots/app_centre.png (app_centre-x11.png on a real X server).

#include "AppCentreTestSupport.h"
#include "WindowPictures.h"

TEST_F(AppCentreTest, SavesTheAppCentre) {
    LogInAndShow();
    SetFuncs({{u"V1", u"进货助手", u"1", 1, 1, u"", u"F1040_B.bmp", 0, 8, 3},
              {u"V2", u"经营月报", u"2", 1, 0, u"", u"F2010_B.bmp", 19.9, 5, 0},
              {u"V3", u"计算器", u"3", 0, 0, u"", u"", 0, 10, 12}});
    CAppCenterDlg* centre = OpenCentre();
    ASSERT_NE(nullptr, centre);
    ASSERT_EQ(3U, centre->List()->Tiles().size());
    QTest::mouseMove(centre->List()->Tiles()[1], QPoint(300, 60));
    Flush();
    m_dialog->repaint();
    const QImage shot = window_pictures::Shown(*m_dialog);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(window_pictures::Colours(shot), 20);
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    const QString folder = QString::fromStdString(
        (std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots")
            .string());
    window_pictures::Save(shot, folder, QStringLiteral("app_centre"));
}
