// The notification pop-up on a logged-in main window, offscreen: kinds, paging, the
// messages of its buttons, the automatic closing under the cursor, the stack, and the
// stock warning of the opening step.

#include "NoticeDlg.h"
#include "MainWindowTestSupport.h"
#include "MessageIds.h"
#include "QtText.h"
#include "ShellTestSupport.h"
#include "ShowNotice.h"
#include "SkinBtn.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

namespace {

CString UpgradeTitle() {
    return CString(u"Lumaro") + u"升级提醒";
}

CStringArray Lines(std::initializer_list<const char16_t*> texts) {
    CStringArray lines;
    for (const char16_t* text : texts) {
        lines.Add(text);
    }
    return lines;
}

// Three due memos with their own check times, as the memo check hands them over.
CStringArray ThreeMemos() {
    return Lines({u"11~进货：五金店~2024-03-01 09:00", u"12~给老李回电话~2024-03-01 09:05",
                  u"13~交电费~2024-03-01 09:10"});
}

void DeleteLaterNow() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class NoticeDlgTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_recorder.isText = [](UINT message, WPARAM wParam, bool lParam) {
            return (message == WM_REMINDER_ACTION && lParam && (wParam == 2 || wParam == 4)) ||
                   (message == WM_UPGRADE_PROMPT && !lParam);
        };
        CNoticeDlg::SetMessageTarget(&m_recorder);
        CNoticeDlg::SetCursorSource([this]() { return m_cursor; });
    }
    void TearDown() override {
        CNoticeDlg::SetMessageTarget(nullptr);
        CNoticeDlg::SetCursorSource(nullptr);
        MainWindowTest::TearDown();
    }

    CNoticeDlg* Show(const CString& title, const CStringArray& lines, int autoClose = 0,
                     int delay = 0) {
        return ShowNotice(title, &lines, nullptr, autoClose, delay);
    }

    MessageRecorder m_recorder;
    QPoint m_cursor{-1000, -1000}; // off every pop-up
};

TEST_F(NoticeDlgTest, KindsChooseButtonsAndArrows) {
    struct Row {
        const char* name;
        CString title;
        CStringArray lines;
        int kind;
        const char* action;
        const char* detail;
        bool paging;
        const char* shown;
    };
    const Row rows[] = {
        {"upgrade", UpgradeTitle(), Lines({u"Lumaro最新版本:V9.0.0.0"}), CNoticeDlg::KindUpgrade,
         "我要升级", "取消", false, "Lumaro最新版本:V9.0.0.0"},
        {"stock", u"库存预警提醒", Lines({u"您的库存有2种类型的产品超限，请注意处理!"}),
         CNoticeDlg::KindStock, "查看详细", "取消", false,
         "您的库存有2种类型的产品超限，请注意处理!"},
        {"one memo", u"备忘录提醒", Lines({u"7~交房租~2024-03-01 09:00"}), CNoticeDlg::KindMemo,
         "忽略", "查看详情", false, "交房租"},
        {"three memos", u"备忘录提醒", ThreeMemos(), CNoticeDlg::KindMemo, "忽略全部", "查看全部",
         true, "进货：五金店"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<CNoticeDlg> notice = Show(row.title, row.lines);
        ASSERT_NE(nullptr, notice);
        EXPECT_EQ(row.kind, notice->m_nKind);
        EXPECT_EQ(QString::fromUtf8(row.action), notice->m_btnAction->text());
        EXPECT_EQ(QString::fromUtf8(row.detail), notice->m_btnDetail->text());
        EXPECT_EQ(row.paging, notice->m_btnPrev->isVisible());
        EXPECT_EQ(row.paging, notice->m_btnNext->isVisible());
        EXPECT_EQ(row.paging, notice->m_btnPage->isVisible());
        EXPECT_EQ(CString(row.shown), notice->ShownText());
        EXPECT_EQ(QStringOf(row.title), notice->windowTitle());
        EXPECT_TRUE(notice->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(notice->windowFlags() & Qt::FramelessWindowHint);
        notice->DestroyWindow();
        DeleteLaterNow();
        EXPECT_TRUE(notice.isNull());
    }
    EXPECT_TRUE(m_dialog->m_arrNoticeWnds.empty());
}

TEST_F(NoticeDlgTest, PagesBothWaysWithTheArrowStates) {
    CNoticeDlg* notice = Show(u"备忘录提醒", ThreeMemos());
    const auto expect = [notice](const char* label, bool prev, bool next, const char* shown) {
        EXPECT_EQ(QString::fromUtf8(label), notice->m_btnPage->text());
        EXPECT_EQ(prev, notice->m_btnPrev->isEnabled());
        EXPECT_EQ(next, notice->m_btnNext->isEnabled());
        EXPECT_EQ(CString(shown), notice->ShownText());
    };
    expect("1/3", false, true, "进货：五金店");
    notice->OnButtonPrev(); // already at the first
    expect("1/3", false, true, "进货：五金店");
    notice->OnButtonNext();
    expect("2/3", true, true, "给老李回电话");
    notice->OnButtonNext();
    expect("3/3", true, false, "交电费");
    notice->OnButtonNext(); // already at the last
    expect("3/3", true, false, "交电费");
    EXPECT_EQ(3, notice->m_nPage);
    notice->OnButtonPrev();
    expect("2/3", true, true, "给老李回电话");
    notice->OnButtonPrev();
    expect("1/3", false, true, "进货：五金店");
}

TEST_F(NoticeDlgTest, ButtonsPostTheirAnswerAndTheMemoTimeOutlivesThePopup) {
    struct Row {
        const char* name;
        CString title;
        CStringArray lines;
        int pagesForward;
        bool action; // else the second button
        UINT message;
        WPARAM wParam;
        LPARAM lParam; // when no text travels
        const char* text;
    };
    const Row rows[] = {
        {"upgrade", UpgradeTitle(), Lines({u"新版本"}), 0, true, WM_UPGRADE_PROMPT, 0, 0, ""},
        {"stock", u"库存预警提醒", Lines({u"超限"}), 0, true, WM_OPEN_STOCK_WARNING, 0, 0, ""},
        {"ignore one", u"备忘录提醒", Lines({u"7~交房租~2024-03-01 09:00"}), 0, true,
         WM_REMINDER_ACTION, 1, 7, ""},
        {"show one", u"备忘录提醒", Lines({u"7~交房租~2024-03-01 09:00"}), 0, false,
         WM_REMINDER_ACTION, 3, 7, ""},
        {"ignore all", u"备忘录提醒", ThreeMemos(), 1, true, WM_REMINDER_ACTION, 2, 0,
         "2024-03-01 09:05"},
        {"show all", u"备忘录提醒", ThreeMemos(), 2, false, WM_REMINDER_ACTION, 4, 0,
         "2024-03-01 09:10"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_recorder.messages.clear();
        QPointer<CNoticeDlg> notice = Show(row.title, row.lines);
        for (int i = 0; i < row.pagesForward; ++i) {
            notice->OnButtonNext();
        }
        QTest::mouseClick(row.action ? notice->m_btnAction : notice->m_btnDetail, Qt::LeftButton);
        DeleteLaterNow();
        ASSERT_TRUE(notice.isNull()) << "the pop-up frees itself at once";
        QCoreApplication::processEvents(); // the answer arrives after the pop-up is gone
        ASSERT_EQ(1u, m_recorder.messages.size());
        const RecordedMessage& got = m_recorder.messages[0];
        EXPECT_EQ(row.message, got.message);
        if (row.message == WM_UPGRADE_PROMPT) {
            EXPECT_EQ(CString(u"升级提示"), got.wText);
            continue;
        }
        EXPECT_EQ(row.wParam, got.wParam);
        if (*row.text != '\0') {
            EXPECT_EQ(CString(row.text), got.lText);
        } else {
            EXPECT_EQ(row.lParam, got.lParam);
        }
    }
}

TEST_F(NoticeDlgTest, CancelOfAnOfferFadesOutAndPostsNothing) {
    for (const CString& title : {UpgradeTitle(), CString(u"库存预警提醒")}) {
        SCOPED_TRACE(title.ToUtf8());
        m_recorder.messages.clear();
        QPointer<CNoticeDlg> notice = Show(title, Lines({u"文本"}));
        QTest::mouseClick(notice->m_btnDetail, Qt::LeftButton);
        EXPECT_FALSE(notice->m_btnAction->isEnabled()) << "no second answer while it fades";
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 5000));
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_recorder.messages.empty());
    }
}

TEST_F(NoticeDlgTest, MemoButtonsWithoutTextsDoNothing) {
    CNoticeDlg notice;
    notice.m_strTitle = u"备忘录提醒";
    notice.OnInitDialog();
    notice.OnButtonAction();
    notice.OnButtonDetail();
    notice.OnButtonNext();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_recorder.messages.empty());
    m_dialog->RemoveNoticeWnd(&notice);
}

TEST_F(NoticeDlgTest, ClosesAfterItsDelayUnlessTheCursorRestsOnIt) {
    QPointer<CNoticeDlg> away = Show(u"库存预警提醒", Lines({u"超限"}), 1, 5000);
    EXPECT_TRUE(away->m_bAutoClose);
    away->OnTimer(CNoticeDlg::CloseTimer);
    DeleteLaterNow();
    EXPECT_TRUE(away.isNull());

    QPointer<CNoticeDlg> hovered = Show(u"库存预警提醒", Lines({u"超限"}), 1, 5000);
    m_cursor = hovered->frameGeometry().center();
    hovered->OnTimer(CNoticeDlg::CloseTimer);
    DeleteLaterNow();
    ASSERT_FALSE(hovered.isNull()) << "put off while the cursor rests on it";
    EXPECT_TRUE(hovered->m_bClosePending);
    QTest::mouseMove(hovered, QPoint(20, 20));
    QEvent leaveInside(QEvent::Leave);
    QCoreApplication::sendEvent(hovered, &leaveInside);
    DeleteLaterNow();
    ASSERT_FALSE(hovered.isNull()) << "a leave while the cursor is still over it";
    m_cursor = hovered->frameGeometry().bottomRight() + QPoint(50, 50);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(hovered, &leave);
    DeleteLaterNow();
    EXPECT_TRUE(hovered.isNull());

    // A notice without automatic closing ignores a stray tick.
    QPointer<CNoticeDlg> memo = Show(u"备忘录提醒", ThreeMemos(), 0, 3000);
    EXPECT_FALSE(memo->m_bAutoClose);
}

TEST_F(NoticeDlgTest, TwoPopupsStackAndTheNewerMovesDownWhenTheOlderGoes) {
    QPointer<CNoticeDlg> older = Show(u"库存预警提醒", Lines({u"超限"}));
    QPointer<CNoticeDlg> newer = Show(u"备忘录提醒", ThreeMemos());
    ASSERT_EQ(2u, m_dialog->m_arrNoticeWnds.size());
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(free.right() + 1, older->x() + older->width()) << "at the right edge";
    EXPECT_EQ(older->x(), newer->x());
    EXPECT_EQ(older->y() - 124, newer->y());
    EXPECT_GT(older->y() + older->height(), free.center().y()) << "at the bottom";
    const int lowest = older->y();
    older->DestroyWindow();
    DeleteLaterNow();
    EXPECT_EQ(1u, m_dialog->m_arrNoticeWnds.size());
    EXPECT_EQ(lowest, newer->y());
}

TEST_F(NoticeDlgTest, MemoRemindersStayInsideTheScreen) {
    // The reminder pop-ups of a check, as the memo timer shows them: each one whole on the
    // screen, also on a real X server with a window manager (NoticeDlgTestX11).
    std::vector<QPointer<CNoticeDlg>> shown;
    for (int i = 0; i < 3; ++i) {
        shown.push_back(Show(u"备忘录提醒", ThreeMemos(), 0, 3000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.back().data()));
    }
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(shown[i].isNull());
        CNoticeDlg* notice = shown[i].data();
        ASSERT_TRUE(QTest::qWaitFor([&] { return free.contains(notice->frameGeometry()); }, 5000));
        EXPECT_EQ(free.right(), notice->frameGeometry().right()) << "at the right edge";
    }
}

TEST_F(NoticeDlgTest, ShowNoticeWithoutLinesShowsNothingAndReplacesThePrevious) {
    EXPECT_EQ(nullptr, ShowNotice(u"备忘录提醒", nullptr, nullptr, 0, 0));
    const CStringArray none;
    EXPECT_EQ(nullptr, ShowNotice(u"备忘录提醒", &none, nullptr, 0, 0));
    EXPECT_TRUE(m_dialog->m_arrNoticeWnds.empty());

    CStringArray lines = ThreeMemos();
    QPointer<CNoticeDlg> first = ShowNotice(u"备忘录提醒", &lines, nullptr, 0, 0);
    lines.RemoveAll(); // the pop-up keeps its own copy
    EXPECT_EQ(3, first->m_arrTexts.GetSize());
    const CStringArray one = Lines({u"9~盘点~2024-03-02 10:00"});
    QPointer<CNoticeDlg> second = ShowNotice(u"备忘录提醒", &one, first, 0, 0);
    DeleteLaterNow();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_EQ(1u, m_dialog->m_arrNoticeWnds.size());
    EXPECT_EQ(second.data(), m_dialog->m_arrNoticeWnds[0].data());
}

// The opening step warns of products beyond their limits when the switch is on.
class StockNoticeTest : public MainWindowTest {};

TEST_F(StockNoticeTest, ShownAfterTheLoginOnlyWithTheSwitchAndAProductBeyondItsLimits) {
    struct Row {
        const char* name;
        const char16_t* warning;
        int beyond;
        bool shown;
    };
    const Row rows[] = {{"switch off", u"0", 2, false},
                        {"nothing beyond", u"1", 0, false},
                        {"two beyond", u"1", 2, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            CppSQLite3DB db;
            CppSQLite3DB web;
            CAccountSetDB accountSet(db, web, CString(m_folder.str()));
            CString error;
            ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
            CSysBLL().UpdateSysSetting(db, u"IsStockWarning", row.warning);
            db.execDML(u"delete from ProductStock");
            for (int i = 0; i < 3; ++i) {
                // The first ones above their upper limit, the last one inside.
                const double stock = i < row.beyond ? 50.0 : 5.0;
                db.execDML(u"insert into ProductStock (ProductID, ProductName, WarehouseID, "
                           u"WarehouseName, UnitID, UnitName, CurStock, HighLimit, LowLimit) "
                           u"values (?, ?, 1, '总仓', 1, '个', ?, 10, 1)",
                           i + 1, CString(u"货品") + CString(std::to_string(i)), stock);
            }
            db.close();
            web.close();
        }
        ASSERT_TRUE(LogIn());
        ASSERT_EQ(row.shown ? 1u : 0u, m_dialog->m_arrNoticeWnds.size());
        if (row.shown) {
            CNoticeDlg* notice = m_dialog->m_arrNoticeWnds[0];
            EXPECT_EQ(CString(u"库存预警提醒"), notice->m_strTitle);
            EXPECT_EQ(CString(u"您的库存有2种类型的产品超限，请注意处理!"), notice->m_strText);
            EXPECT_TRUE(notice->m_bAutoClose);
            EXPECT_EQ(5000u, notice->m_nDelay);
        }
        m_dialog.reset();
    }
}
