// The memo page's calendar and list views and the add dialog as the shop owner sees them,
// saved for review: build-<dir>/tests/screenshots/memo_<view>.png.

#include "ActiveNoteCalendarDlg.h"
#include "ActiveNoteDlg.h"
#include "ActiveNoteListDlg.h"
#include "AddActiveNoteDlg.h"
#include "MainWindowTestSupport.h"
#include "MemoClock.h"
#include "SkinBtn.h"

#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdlib>

namespace {

class MemoScreenshotTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_previous = SetMemoClock([]() { return CTime(2024, 3, 15, 9, 7, 0); });
        ASSERT_TRUE(LogIn());
        const char* bin = std::getenv("LUMARO_TEST_BIN_DIR");
        m_folder = std::filesystem::path(bin != nullptr ? bin : ".") / ".." / "tests" /
                   "screenshots";
        std::filesystem::create_directories(m_folder);
        struct Memo {
            const char16_t* time;
            const char16_t* content;
            int active;
            int ahead;
        };
        for (const Memo& memo : {Memo{u"2024-03-03 10:00", u"交房租", 1, 30},
                                 Memo{u"2024-03-08 09:00", u"给城东五金店王老板回电话", 1, 90},
                                 Memo{u"2024-03-08 14:00", u"盘点仓库", 0, 5},
                                 Memo{u"2024-03-08 16:30", u"交电费", 1, 15},
                                 Memo{u"2024-03-15 11:00", u"进货：螺丝两箱", 1, 60}}) {
            CAcctiveNoteInfo info;
            info.ActiveNoteTime = memo.time;
            info.ActiveContent = memo.content;
            info.IsActive = memo.active;
            info.Aheadtime = memo.ahead;
            info.UserName = m_dialog->m_strUserName;
            CString error;
            ASSERT_GE(m_dialog->m_sysBll.SaveActiveNote(m_dialog->m_db, info, error), 0);
        }
    }
    void TearDown() override {
        SetMemoClock(m_previous);
        MainWindowTest::TearDown();
    }
    void Save(QWidget* window, const char* file) {
        window->repaint();
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString((m_folder / file).string())));
    }

    MemoClock m_previous;
    std::filesystem::path m_folder;
};

TEST_F(MemoScreenshotTest, SavesTheViewsAndTheDialog) {
    CActiveNoteDlg page(*m_dialog, nullptr);
    page.OnInitDialog();
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(page.IsCalendarShown());
    Save(&page, "memo_calendar.png");

    QTest::mouseClick(page.ListModeButton(), Qt::LeftButton);
    QTest::mouseClick(page.ListView()->DayButton(8), Qt::LeftButton);
    ASSERT_FALSE(page.ListView()->isHidden());
    Save(&page, "memo_list.png");

    CAddActiveNoteDlg dialog(*m_dialog, nullptr);
    dialog.m_info.ActiveNoteID = 0;
    dialog.m_info.ActiveNoteTime = u"2024-03-15 09:07";
    dialog.m_info.ActiveContent = u"下午三点前给城东五金店的王老板回电话，确认下周的进货数量";
    dialog.m_info.IsActive = 1;
    dialog.m_info.Aheadtime = 5;
    dialog.OnInitDialog();
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Save(&dialog, "memo_add.png");
    dialog.OnCancel();
    page.OnClose();
}

} // namespace
