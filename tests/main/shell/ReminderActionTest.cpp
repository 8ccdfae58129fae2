// The answers of the memo pop-up reach the main window as message 0x3F3: "查看" of one memo
// opens the memo page at it, "查看" after paging to the last opens the memos of that time;
// while a memo page is open the answer changes nothing.

#include "ActiveNoteDlg.h"
#include "ActiveNoteListDlg.h"
#include "MainWindowTestSupport.h"
#include "MemoClock.h"
#include "MessageIds.h"
#include "ModalTestSupport.h"
#include "NoticeDlg.h"
#include "SkinBtn.h"

#include <QPointer>
#include <QTest>

namespace {

class ReminderActionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_previousClock = SetMemoClock([this]() { return m_now; });
        ASSERT_TRUE(LogIn());
        m_dialog->SetClock([this]() { return m_now; });
    }
    void TearDown() override {
        SetMemoClock(m_previousClock);
        MainWindowTest::TearDown();
    }

    // A memo with a reminder 5 minutes ahead, due by now.
    int AddDue(const CString& time, const CString& content) {
        CAcctiveNoteInfo info;
        info.ActiveNoteTime = time;
        info.ActiveContent = content;
        info.IsActive = 1;
        info.Aheadtime = 5;
        info.Frequency = 0;
        info.UserName = m_dialog->m_strUserName;
        CString error;
        EXPECT_GE(m_dialog->m_sysBll.SaveActiveNote(m_dialog->m_db, info, error), 0)
            << error.ToUtf8();
        return m_dialog->m_db.execScalar(u"select max(ActiveNoteID) from ActiveNotes");
    }
    int IsRead(int id) {
        return m_dialog->m_db.execScalar(u"select IsRead from ActiveNotes where ActiveNoteID=?",
                                         id);
    }
    // The memo check of the timer, and its pop-up.
    CNoticeDlg* CheckMemos() {
        m_dialog->CheckMemoReminders(m_dialog->m_strUserName);
        QTest::qWait(20);
        EXPECT_NE(nullptr, m_dialog->m_pMemoNotice.data());
        return m_dialog->m_pMemoNotice;
    }

    CTime m_now{2024, 3, 15, 9, 7, 0};
    MemoClock m_previousClock;
};

TEST_F(ReminderActionTest, ViewingOneMemoOpensTheMemoPageAtIt) {
    const int rent = AddDue(u"2024-03-15 09:00", u"交房租");
    const int call = AddDue(u"2024-03-15 09:30", u"回电话"); // not due yet
    CNoticeDlg* notice = CheckMemos();
    ASSERT_NE(nullptr, notice);
    int opened = 0;
    ModalDriver<CActiveNoteDlg> driver([&](CActiveNoteDlg& page) {
        ++opened;
        EXPECT_EQ(3, page.m_nOpenMode);
        EXPECT_EQ(rent, page.m_nReminderID);
        EXPECT_EQ(&page, m_dialog->m_pMemoDlg.data());
        // A second answer while the page is open changes nothing.
        PostMessage(m_dialog.get(), WM_REMINDER_ACTION, 3, call);
        QTest::qWait(50);
        EXPECT_EQ(&page, QApplication::activeModalWidget());
        QTest::mouseClick(page.CloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(notice->m_btnDetail, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Seen() && opened == 1; }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(1, opened);
    EXPECT_EQ(nullptr, m_dialog->m_pMemoDlg.data());
    EXPECT_EQ(1, IsRead(rent));
    EXPECT_EQ(0, IsRead(call));
}

TEST_F(ReminderActionTest, ViewingAllOpensTheMemosOfThatTime) {
    const int rent = AddDue(u"2024-03-15 09:00", u"交房租");
    const int call = AddDue(u"2024-03-15 09:05", u"回电话");
    CNoticeDlg* notice = CheckMemos();
    ASSERT_NE(nullptr, notice);
    QTest::mouseClick(notice->m_btnNext, Qt::LeftButton); // the answers cover all of them
    ModalDriver<CActiveNoteDlg> driver([&](CActiveNoteDlg& page) {
        EXPECT_EQ(4, page.m_nOpenMode);
        EXPECT_EQ(2u, page.Records().size());
        QTest::mouseClick(page.CloseButton(), Qt::LeftButton);
    });
    QTest::mouseClick(notice->m_btnDetail, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Seen(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(1, IsRead(rent));
    EXPECT_EQ(1, IsRead(call));
}

TEST_F(ReminderActionTest, AnAnswerWhileTheRoutersMemoPageIsOpenChangesNothing) {
    const int rent = AddDue(u"2024-03-15 09:00", u"交房租");
    CNoticeDlg* notice = CheckMemos();
    ASSERT_NE(nullptr, notice);
    m_dialog->OpenFunction(1, u"备忘录");
    QWidget* open = m_dialog->m_pMemoDlg;
    ASSERT_NE(nullptr, open);
    QTest::mouseClick(notice->m_btnDetail, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    EXPECT_EQ(open, m_dialog->m_pMemoDlg.data());
    EXPECT_EQ(0, IsRead(rent));
}

} // namespace
