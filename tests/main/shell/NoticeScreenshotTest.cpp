// The three kinds of notice as the shop owner sees them, saved for review:
// build-<dir>/tests/screenshots/notice_<kind>.png.

#include "MainWindowTestSupport.h"
#include "NoticeDlg.h"
#include "ShowNotice.h"

#include <QImage>
#include <QPixmap>

#include <cstdlib>

TEST_F(MainWindowTest, SavesTheNoticeKinds) {
    ASSERT_TRUE(LogIn());
    struct Shot {
        const char* file;
        CString title;
        std::vector<const char16_t*> lines;
    };
    const Shot shots[] = {
        {"notice_stock.png", u"库存预警提醒", {u"您的库存有12种类型的产品超限，请注意处理!"}},
        {"notice_upgrade.png",
         CString(u"Lumaro") + u"升级提醒",
         {u"Lumaro最新版本:V2.1.0.12  "
          u"\r\n升级不会影响当前数据,并让您享受更优越性能.您是否现在升级？"}},
        {"notice_memos.png",
         u"备忘录提醒",
         {u"11~下午三点前给城东五金店的王老板回电话，确认下周的进货数量~2024-03-01 09:00",
          u"12~交电费~2024-03-01 09:00", u"13~盘点~2024-03-01 09:00"}},
    };
    const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" / "screenshots";
    std::filesystem::create_directories(folder);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        CStringArray lines;
        for (const char16_t* line : shot.lines) {
            lines.Add(line);
        }
        CNoticeDlg* notice = ShowNotice(shot.title, &lines, nullptr, 0, 0);
        ASSERT_NE(nullptr, notice);
        notice->repaint();
        const QImage image = notice->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The text colour of the notice shows up below the caption.
        bool text = false;
        for (int y = 32; y < image.height() - 32 && !text; ++y) {
            for (int x = 8; x < image.width() - 8 && !text; ++x) {
                const QColor c = image.pixelColor(x, y);
                text =
                    std::abs(c.red() - 40) + std::abs(c.green() - 50) + std::abs(c.blue() - 100) <
                    60;
            }
        }
        EXPECT_TRUE(text);
        EXPECT_TRUE(image.save(QString::fromStdString((folder / shot.file).string())));
        notice->DestroyWindow();
    }
}
