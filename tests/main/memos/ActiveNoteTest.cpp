// The memo page, its two views and the add and edit dialog, on a logged-in main window
// with a fixed clock.

#include "ActiveNoteCalendarDlg.h"
#include "ActiveNoteDlg.h"
#include "ActiveNoteListDlg.h"
#include "AddActiveNoteDlg.h"
#include "DropListDlg.h"
#include "MainWindowTestSupport.h"
#include "MemoCalendarCtrl.h"
#include "MemoClock.h"
#include "MessageIds.h"
#include "ModalTestSupport.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "bll/LogWatch.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns a UTF-16 literal into the QString that widget texts are compared with. Database fields are
// compared as CString instead.
QString Q(const char16_t* text) {
    return QString::fromUtf16(text);
}

// A stored memo as the rows hold it.
struct Row {
    // The cases fill this struct by position, so a field added or moved in the middle would shift
    // their values without a compile error where the types agree. The time has the form
    // "2024-03-15 09:07".
    CString time;
    CString content;
    int isActive = 0;
    // In minutes before the memo's time: 30 with a memo at 00:10 reminds at 23:40 the day before.
    int aheadtime = 0;
    int frequency = 0;
    int isLost = 0;
    int isCancel = 0;
    int isRead = 0;
};

// Fixture with a logged-in user and a memo clock the test controls. Its helpers store and read
// memos with SQL on the main window's database, so a check of what was saved does not depend on
// what a page displays. The mouse and key helpers send events to the widgets directly.
class ActiveNoteTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The clock reads m_now at each call, so a test can move the time by assigning m_now. It
        // is set before the login, which therefore already runs at the fixed time.
        m_previousClock = SetMemoClock([this]() { return m_now; });
        ASSERT_TRUE(LogIn());
        m_user = m_dialog->m_strUserName;
    }
    void TearDown() override {
        // The test clock refers to this fixture, so the former one is put back before anything is
        // taken down.
        SetMemoClock(m_previousClock);
        MainWindowTest::TearDown();
    }

    // Stores a memo through SaveActiveNote and returns its ID. An empty user means the logged-in
    // one. The three state flags of the row are not handed to the save but written by the update
    // that follows, so a test can start from a memo that is already expired, cancelled or read.
    int Add(const Row& row, const CString& user = CString()) {
        CAcctiveNoteInfo info;
        info.ActiveNoteTime = row.time;
        info.ActiveContent = row.content;
        info.IsActive = row.isActive;
        info.Aheadtime = row.aheadtime;
        info.Frequency = row.frequency;
        info.UserName = user.IsEmpty() ? m_user : user;
        CString error;
        EXPECT_GE(m_dialog->m_sysBll.SaveActiveNote(m_dialog->m_db, info, error), 0)
            << error.ToUtf8();
        // The row just inserted has the highest ID, provided nothing else inserts a memo in
        // between.
        const int id = m_dialog->m_db.execScalar(u"select max(ActiveNoteID) from ActiveNotes");
        m_dialog->m_db.execDML(
            u"update ActiveNotes set IsLost=?, IsCancel=?, IsRead=? where ActiveNoteID=?",
            row.isLost, row.isCancel, row.isRead, id);
        return id;
    }
    // The condition is pasted into the statement as it stands, so callers pass a complete one;
    // "1=1" counts all memos.
    int Count(const char16_t* where) {
        return m_dialog->m_db.execScalar(CString(u"select count(*) from ActiveNotes where ") +
                                         where);
    }
    CString Field(int id, const char16_t* column) {
        CppSQLite3Query query = m_dialog->m_db.execQuery(
            CString(u"select ") + column + u" from ActiveNotes where ActiveNoteID=?", id);
        return query.eof() ? CString(u"<none>") : CString(query.getStringField(0));
    }
    static void ClickCell(CSpreadGrid* grid, int col, int row) {
        // The cell is scrolled into view first, as a click at the place of a cell outside the
        // viewport would miss it. GetCellRect is relative to the grid, but the mouse event goes to
        // the viewport of the view inside it, so the centre is mapped between the two.
        grid->ShowCell(col, row);
        QApplication::processEvents();
        QWidget* viewport = grid->findChild<QAbstractItemView*>()->viewport();
        const QPoint centre = viewport->mapFrom(grid, grid->GetCellRect(col, row).center());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QApplication::processEvents();
    }
    // Typed key by key, also the Chinese characters that QTest's key table lacks.
    static void Type(QWidget* box, const QString& text) {
        // One press and one release for each character, with the text carried by the event. An
        // empty text sends nothing at all, which the empty-content case uses.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &release);
        }
    }
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    // A shown page of the router's kind, in calendar mode.
    std::unique_ptr<CActiveNoteDlg> Page() {
        auto page = std::make_unique<CActiveNoteDlg>(*m_dialog, nullptr);
        // No modal loop runs here, so the initialisation is called by hand before the page is
        // shown. Memos that a test expects on the page from the start have to be stored before
        // this call.
        page->OnInitDialog();
        page->show();
        return page;
    }

    // Minute 7 is deliberately useful to the dialog tests: it lies between two steps of five, so
    // rounding shows. Tests that need another day assign this before they open a page.
    CTime m_now{2024, 3, 15, 9, 7, 0};
    CString m_user;
    MemoClock m_previousClock;
};

// ---- The add and edit dialog ----

TEST_F(ActiveNoteTest, DialogMinutesAtOpeningAndAsStored) {
    struct Case {
        const char* name;
        const char16_t* time;
        const char16_t* date;
        const char16_t* hour;
        const char16_t* minute;
        const char16_t* stored;
    };
    // Minutes go up to the next multiple of five but not beyond 55: 7 becomes 10, while 58 would
    // become 60 and is held at 55 within the same hour. A whole five such as 35 stays. The rounded
    // value is both shown and stored.
    const std::vector<Case> cases = {
        {"between fives goes up", u"2024-03-15 09:07", u"2024年03月15日", u"9时", u"10分",
         u"2024-03-15 09:10"},
        {"past 55 stays 55", u"2024-03-15 09:58", u"2024年03月15日", u"9时", u"55分",
         u"2024-03-15 09:55"},
        {"a whole five", u"2023-12-01 23:35", u"2023年12月01日", u"23时", u"35分",
         u"2023-12-01 23:35"},
        {"empty time is today at 0:00", u"", u"2024年03月15日", u"0时", u"0分",
         u"2024-03-15 00:00"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CAddActiveNoteDlg dialog(*m_dialog, nullptr);
        // ID 0 stands for a memo not stored yet, so saving inserts a row and the highest ID read
        // afterwards is this memo's.
        dialog.m_info.ActiveNoteID = 0;
        dialog.m_info.ActiveNoteTime = row.time;
        dialog.m_info.Aheadtime = 5;
        dialog.OnInitDialog();
        dialog.show();
        EXPECT_EQ(Q(row.date), dialog.DateButton()->text());
        EXPECT_EQ(Q(row.hour), dialog.HourButton()->text());
        EXPECT_EQ(Q(row.minute), dialog.MinuteButton()->text());
        // Some content is required, because saving an empty memo is refused and no row would be
        // stored to compare.
        Type(dialog.ContentEdit(), QStringLiteral("交房租"));
        Click(dialog.SaveButton());
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        const int id = m_dialog->m_db.execScalar(u"select max(ActiveNoteID) from ActiveNotes");
        EXPECT_EQ(CString(row.stored), Field(id, u"ActiveNoteTime"));
        EXPECT_EQ(CString(u"交房租"), Field(id, u"ActiveContent"));
        EXPECT_EQ(m_user, Field(id, u"UserName"));
    }
}

TEST_F(ActiveNoteTest, DialogContentRules) {
    struct Case {
        const char* name;
        QString typed;
        bool stored;
    };
    for (const Case& row : std::vector<Case>{{"empty gives the balloon", QString(), false},
                                             {"blanks are text", QStringLiteral("   "), true}}) {
        SCOPED_TRACE(row.name);
        // Created before the save so that it catches the balloon; a new one for each case keeps
        // the counts apart.
        CTipRecorder tips;
        const int before = Count(u"1=1");
        CAddActiveNoteDlg dialog(*m_dialog, nullptr);
        dialog.m_info.ActiveNoteID = 0;
        dialog.m_info.ActiveNoteTime = u"2024-03-15 09:10";
        dialog.OnInitDialog();
        dialog.show();
        Type(dialog.ContentEdit(), row.typed);
        Click(dialog.SaveButton());
        EXPECT_EQ(before + (row.stored ? 1 : 0), Count(u"1=1"));
        if (row.stored) {
            // The three blanks are stored as typed. If the content were trimmed, this would find
            // no row, or the save would be refused as empty.
            EXPECT_EQ(1, Count(u"ActiveContent='   '"));
            EXPECT_TRUE(tips.Tips().empty());
        } else {
            ASSERT_EQ(1u, tips.Tips().size());
            EXPECT_EQ(CString(u"请填写备忘内容！"), tips.Tips()[0].text);
            // The balloon points 20 pixels right and 10 down from the content field's top left
            // corner, in screen coordinates.
            EXPECT_EQ(dialog.ContentEdit()->mapToGlobal(QPoint(20, 10)), tips.Tips()[0].point);
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(ActiveNoteTest, DialogUntickedStillStoresLeadTimeAndFrequency) {
    CAddActiveNoteDlg dialog(*m_dialog, nullptr);
    dialog.m_info.ActiveNoteID = 0;
    dialog.m_info.ActiveNoteTime = u"2024-03-15 09:10";
    dialog.m_info.IsActive = 1;
    dialog.m_info.Aheadtime = 30;
    dialog.m_info.Frequency = 2;
    dialog.OnInitDialog();
    dialog.show();
    // The reminder controls follow the tick: IsActive 1 shows them at opening, and the click on
    // the check box further down hides them.
    for (QWidget* control : dialog.ReminderControls()) {
        EXPECT_TRUE(control->isVisible());
    }
    EXPECT_EQ(QStringLiteral("半小时"), dialog.AheadBox()->text());
    EXPECT_EQ(QStringLiteral("每周提醒一次"), dialog.FrequencyBox()->text());
    Click(dialog.RemindCheck()); // untick
    for (QWidget* control : dialog.ReminderControls()) {
        EXPECT_FALSE(control->isVisible());
    }
    Type(dialog.ContentEdit(), QStringLiteral("盘点"));
    Click(dialog.SaveButton());
    const int id = m_dialog->m_db.execScalar(u"select max(ActiveNoteID) from ActiveNotes");
    EXPECT_EQ(CString(u"0"), Field(id, u"IsActive"));
    // Hiding the controls does not clear their values. The memo is saved with IsActive 0 but keeps
    // the 30 minutes and the weekly frequency.
    EXPECT_EQ(CString(u"30"), Field(id, u"Aheadtime"));
    EXPECT_EQ(CString(u"2"), Field(id, u"Frequency"));
    // Days count from Sunday as 1, which makes Friday 6.
    EXPECT_EQ(CString(u"6"), Field(id, u"WeekDay")); // 15 March 2024 is a Friday
}

TEST_F(ActiveNoteTest, EditedMemoThatWasClosedRemindsAgain) {
    // The last three values set IsLost, IsCancel and IsRead to 1. Saving an edit must bring all
    // three back to 0, or the changed memo would stay silent.
    const int id = Add({u"2024-03-10 08:00", u"旧", 1, 5, 0, 1, 1, 1});
    auto page = Page();
    CScriptedMsgBox boxes;
    // The driver has to exist before the message is sent, because SendMessage does not return
    // until the modal dialog closes. The callback runs while the dialog is open and must end it,
    // here by saving.
    ModalDriver<CAddActiveNoteDlg> driver([](CAddActiveNoteDlg& dialog) {
        EXPECT_EQ(QStringLiteral("旧"), dialog.ContentEdit()->toPlainText());
        dialog.ContentEdit()->selectAll();
        Type(dialog.ContentEdit(), QStringLiteral("新"));
        dialog.OnSave();
    });
    SendMessage(page.get(), WM_MEMO_ACTION, 2, id);
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(CString(u"新"), Field(id, u"ActiveContent"));
    for (const char16_t* column : {u"IsLost", u"IsCancel", u"IsRead"}) {
        EXPECT_EQ(CString(u"0"), Field(id, column)) << CString(column).ToUtf8();
    }
}

TEST_F(ActiveNoteTest, DialogSaveFailureShowsTheErrorAndKeepsTheEntries) {
    // The trigger aborts each insert with a known text, so the save fails inside the database and
    // the test can look for that text in the message box.
    m_dialog->m_db.execDML(u"create trigger NoMemo before insert on ActiveNotes begin "
                           u"select raise(abort, 'disk is full'); end;");
    CScriptedMsgBox boxes;
    CAddActiveNoteDlg dialog(*m_dialog, nullptr);
    dialog.m_info.ActiveNoteID = 0;
    dialog.m_info.ActiveNoteTime = u"2024-03-15 09:10";
    dialog.OnInitDialog();
    dialog.show();
    Type(dialog.ContentEdit(), QStringLiteral("进货"));
    Click(dialog.SaveButton());
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_NE(-1, boxes.Calls()[0].text.Find(u"SaveActiveNote Err:"));
    EXPECT_NE(-1, boxes.Calls()[0].text.Find(u"disk is full"));
    EXPECT_EQ(boxes.Calls()[0].text, boxes.Calls()[0].caption);
    EXPECT_EQ(MSGBOX_ICON_HINT, boxes.Calls()[0].iconKind);
    // After the failure the dialog stays open with the content and the rounded time unchanged, so
    // the user can try again without typing anything anew.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QStringLiteral("进货"), dialog.ContentEdit()->toPlainText());
    EXPECT_EQ(QStringLiteral("10分"), dialog.MinuteButton()->text());
    EXPECT_EQ(0, Count(u"1=1"));
}

TEST_F(ActiveNoteTest, DialogKeys) {
    CAddActiveNoteDlg dialog(*m_dialog, nullptr);
    dialog.m_info.ActiveNoteID = 0;
    dialog.m_info.ActiveNoteTime = u"2024-03-15 09:10";
    dialog.OnInitDialog();
    dialog.show();
    dialog.activateWindow();
    Type(dialog.ContentEdit(), QStringLiteral("ab"));
    // Neither Return nor Enter may break the line or save: the text remains "ab" and the memo
    // count below is 0. Escape is sent to the field and to the dialog, and neither closes it.
    QTest::keyClick(dialog.ContentEdit(), Qt::Key_Return);
    QTest::keyClick(dialog.ContentEdit(), Qt::Key_Enter);
    EXPECT_EQ(QStringLiteral("ab"), dialog.ContentEdit()->toPlainText());
    QTest::keyClick(dialog.ContentEdit(), Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(0, Count(u"1=1"));
    // Enter on the hour button opens its list on the hour shown.
    dialog.HourButton()->setFocus();
    QTest::keyClick(dialog.HourButton(), Qt::Key_Return);
    ASSERT_NE(nullptr, dialog.HourList());
    EXPECT_TRUE(dialog.HourList()->isVisible());
    // The list of hours starts at 0, so the entry for 9时 has index 9.
    EXPECT_EQ(9, dialog.HourList()->GetSelected());
    // Enter on the save button saves.
    dialog.SaveButton()->setFocus();
    QTest::keyClick(dialog.SaveButton(), Qt::Key_Return);
    EXPECT_EQ(1, Count(u"ActiveContent='ab'"));
}

// ---- The list view ----

TEST_F(ActiveNoteTest, ListReminderTexts) {
    struct Case {
        const char* name;
        Row row;
        const char16_t* text;
        const char16_t* button;
    };
    // The text is the memo's time less its lead time, shown without the date and without a leading
    // zero for the hour: 02:00 less 300 minutes is 21:00 of the day before, 09:00 less 90 is 7:30.
    // An expired memo shows 已过期 although IsActive is 1, and a cancelled one still shows its time
    // but offers 恢复.
    const std::vector<Case> cases = {
        {"lead time back over midnight", {u"2024-03-15 00:10", u"b", 1, 30}, u"23:40", u"取消"},
        {"five hours back over midnight", {u"2024-03-15 02:00", u"f", 1, 300}, u"21:00", u"取消"},
        {"lead time back into the hour", {u"2024-03-15 09:00", u"a", 1, 90}, u"7:30", u"取消"},
        {"cancelled", {u"2024-03-15 10:00", u"c", 1, 0, 0, 0, 1}, u"10:00", u"恢复"},
        {"expired, whatever IsActive", {u"2024-03-15 11:00", u"d", 1, 5, 0, 1}, u"已过期", u""},
        {"no reminder", {u"2024-03-15 12:00", u"e", 0, 5}, u"不提醒", u""},
    };
    for (const Case& row : cases) {
        Add(row.row);
    }
    auto page = Page();
    const CString moment(u"2024-03-15 9:07");
    // The message carries the address of the local string. That works because SendMessage returns
    // after the page has handled it.
    SendMessage(page.get(), WM_MEMO_SHOWDAY, reinterpret_cast<WPARAM>(&moment), 0);
    CSpreadGrid* grid = page->ListView()->Grid();
    ASSERT_FALSE(page->ListView()->isHidden());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Grid rows count from 1. The cases are stored in ascending time, so case i is expected in
        // row i + 1.
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(Q(cases[i].text), grid->GetText(3, r));
        EXPECT_EQ(Q(cases[i].button), grid->GetText(4, r));
        EXPECT_EQ(Q(u"删除"), grid->GetText(5, r));
        EXPECT_EQ(Q(u"修改"), grid->GetText(6, r));
    }
}

TEST_F(ActiveNoteTest, ListDayButtonsOfFebruary) {
    struct Case {
        int year;
        int lastShown;
    };
    auto page = Page();
    // Covers the leap year rules: 2000 is divisible by 400 and is a leap year, 2012 and 2024 are
    // divisible by 4, and 2013 is a common year whose button 29 must go.
    for (const Case& row : std::vector<Case>{{2000, 29}, {2012, 29}, {2013, 28}, {2024, 29}}) {
        SCOPED_TRACE(row.year);
        page->ListView()->ShowMemos(CTime(row.year, 2, 10, 9, 0, 0), {});
        for (int day = 28; day <= 31; ++day) {
            // Asks isHidden because the page is in calendar mode here. With the list view itself
            // hidden, isVisible would be false for the buttons of all four days.
            EXPECT_EQ(day <= row.lastShown, !page->ListView()->DayButton(day)->isHidden()) << day;
        }
    }
}

TEST_F(ActiveNoteTest, ListPrevAndNextDayStopAtTheMonthsEnds) {
    Add({u"2024-04-30 10:00", u"月底"});
    Add({u"2024-04-01 10:00", u"月初"});
    auto page = Page();
    CActiveNoteListDlg* list = page->ListView();
    struct Case {
        const char* name;
        CTime start;
        bool next;
        int day;
        const char16_t* content;
    };
    for (const Case& row : std::vector<Case>{
             {"next on the 30th of April", CTime(2024, 4, 30, 9, 0, 0), true, 30, u"月底"},
             {"previous on the 1st", CTime(2024, 4, 1, 9, 0, 0), false, 1, u"月初"},
             {"next on the 29th", CTime(2024, 4, 29, 9, 0, 0), true, 30, u"月底"}}) {
        SCOPED_TRACE(row.name);
        // The list starts with no memos, so the text found after the click shows that the click
        // fetched them. This also holds where the day does not change, such as next on the 30th.
        list->ShowMemos(row.start, {});
        Click(row.next ? list->NextDayButton() : list->PrevDayButton());
        EXPECT_EQ(row.day, list->SelectedDay());
        EXPECT_EQ(CActiveNoteListDlg::LookSelected, list->LookOf(row.day));
        EXPECT_EQ(row.day, page->m_tmCurrent.GetDay());
        EXPECT_EQ(Q(row.content), list->Grid()->GetText(2, 1));
        // An empty second row shows that the memo at the other end of the month is not listed
        // along with this one.
        EXPECT_TRUE(list->Grid()->GetText(2, 2).isEmpty());
    }
}

TEST_F(ActiveNoteTest, ListWholeMonthMarksDayOneAndListsTheMonth) {
    Add({u"2024-03-02 10:00", u"二号"});
    Add({u"2024-03-20 10:00", u"二十号"});
    Add({u"2024-04-01 10:00", u"下月"});
    auto page = Page();
    CActiveNoteListDlg* list = page->ListView();
    Click(page->ListModeButton());
    // Selecting the 20th first makes the later step meaningful: the mark has to move from 20 to 1
    // while the list widens from one day to the month.
    Click(list->DayButton(20));
    EXPECT_EQ(Q(u"二十号"), list->Grid()->GetText(2, 1));
    Click(list->WholeMonthButton());
    EXPECT_EQ(1, list->SelectedDay());
    EXPECT_EQ(CActiveNoteListDlg::LookSelected, list->LookOf(1));
    EXPECT_EQ(CActiveNoteListDlg::LookNormal, list->LookOf(20));
    EXPECT_EQ(Q(u"二号"), list->Grid()->GetText(2, 1));
    EXPECT_EQ(Q(u"二十号"), list->Grid()->GetText(2, 2));
    // Row 3 would hold the April memo if the month were not limited at its end.
    EXPECT_TRUE(list->Grid()->GetText(2, 3).isEmpty());
}

TEST_F(ActiveNoteTest, ListTodaysPicturesOnlyInTheCurrentMonth) {
    auto page = Page();
    CActiveNoteListDlg* list = page->ListView();
    list->ShowMemos(CTime(2024, 3, 15, 9, 0, 0), {});
    EXPECT_EQ(CActiveNoteListDlg::LookToday, list->LookOf(15)); // today, also selected
    list->ShowMemos(CTime(2024, 3, 3, 9, 0, 0), {});
    EXPECT_EQ(CActiveNoteListDlg::LookToday, list->LookOf(15));
    EXPECT_EQ(CActiveNoteListDlg::LookSelected, list->LookOf(3));
    // Both the month and the year must match the clock: the 15th of April 2024 and the 15th of
    // March 2023 look like ordinary days.
    list->ShowMemos(CTime(2024, 4, 3, 9, 0, 0), {});
    EXPECT_EQ(CActiveNoteListDlg::LookNormal, list->LookOf(15));
    list->ShowMemos(CTime(2023, 3, 3, 9, 0, 0), {});
    EXPECT_EQ(CActiveNoteListDlg::LookNormal, list->LookOf(15));
}

TEST_F(ActiveNoteTest, ListDeleteAsksAndOnlyOkDeletes) {
    struct Case {
        const char* name;
        int answer;
        int left;
    };
    for (const Case& row : std::vector<Case>{{"closed by its box", MSGBOX_RESULT_CLOSED, 1},
                                             {"cancelled", MSGBOX_RESULT_CANCEL, 1},
                                             {"confirmed", MSGBOX_RESULT_OK, 0}}) {
        SCOPED_TRACE(row.name);
        // The cases that do not confirm leave their memo behind, and it would spoil the count of
        // the next case.
        m_dialog->m_db.execDML(u"delete from ActiveNotes");
        Add({u"2024-03-15 10:00", u"删我"});
        auto page = Page();
        Click(page->ListModeButton());
        // The box answers with the value of the case. It has to be in place before the click that
        // brings up the question.
        CScriptedMsgBox boxes({row.answer});
        CSpreadGrid* grid = page->ListView()->Grid();
        ClickCell(grid, 5, 1);
        ASSERT_EQ(1u, boxes.Calls().size());
        EXPECT_EQ(CString(u"您确定要删除吗？"), boxes.Calls()[0].text);
        EXPECT_EQ(row.left, Count(u"1=1"));
        // Ties the grid to the database: the row is still listed exactly when the memo is still
        // stored.
        EXPECT_EQ(row.left == 1, grid->GetText(2, 1) == Q(u"删我"));
    }
}

TEST_F(ActiveNoteTest, ListDayAfterALongMonth) {
    // One memo on each day from the 1st to the 20th, and with the two added on the 5th the month
    // has 22.
    for (int i = 0; i < 20; ++i) {
        CString time;
        time.Format(u"2024-03-%02d 10:00", i + 1);
        Add({time, u"月"});
    }
    Add({u"2024-03-05 11:00", u"五号二"});
    Add({u"2024-03-05 12:00", u"五号三"});
    auto page = Page();
    Click(page->ListModeButton());
    CSpreadGrid* grid = page->ListView()->Grid();
    EXPECT_EQ(22, grid->GetMaxRows());
    Click(page->ListView()->DayButton(5));
    // Listing a shorter day does not shrink the grid. The three memos of the 5th fill rows 1 to 3,
    // and rows 4 to 22 must be emptied, or texts of the month would remain below them.
    EXPECT_EQ(22, grid->GetMaxRows());
    EXPECT_EQ(Q(u"月"), grid->GetText(2, 1));
    EXPECT_EQ(Q(u"五号三"), grid->GetText(2, 3));
    for (int r = 4; r <= 22; ++r) {
        EXPECT_TRUE(grid->GetText(2, r).isEmpty()) << r;
        EXPECT_TRUE(grid->GetText(5, r).isEmpty()) << r;
    }
}

// A day listed after one of more memos: each memo's row has its delete and change buttons
// and a reminder button only where the memo still reminds; the rows left over are plain
// text again.
TEST_F(ActiveNoteTest, ListRefillButtonsOnlyTheMemosThatHaveThem) {
    using Kind = CSpreadCellType::Kind;
    // Five memos from 08:00 to 12:00, one more than the 11th has, so that the switch between the
    // days leaves a used row over.
    for (int i = 0; i < 5; ++i) {
        CString time;
        time.Format(u"2024-03-10 %02d:00", 8 + i);
        Add({time, u"十号", 1, 5});
    }
    // The four memos differ in their state: expired, cancelled, without reminder, and reminding.
    // By time they take rows 1 to 4.
    Add({u"2024-03-11 08:00", u"过期", 1, 5, 0, 1});
    Add({u"2024-03-11 09:00", u"已取消", 1, 5, 0, 0, 1});
    Add({u"2024-03-11 10:00", u"不提醒", 0, 5});
    Add({u"2024-03-11 11:00", u"提醒", 1, 5});
    auto page = Page();
    Click(page->ListModeButton());
    CSpreadGrid* grid = page->ListView()->Grid();
    struct Cell {
        int col;
        int row;
        Kind kind;
        const char16_t* shown;
    };
    // Compares both the cell type and the text shown, since a button without its caption and a
    // caption without its button would each pass half of the check. The trace names the cell that
    // differs.
    const auto check = [grid](const std::vector<Cell>& cells) {
        for (const Cell& cell : cells) {
            SCOPED_TRACE(testing::Message() << "cell " << cell.col << "," << cell.row);
            EXPECT_EQ(cell.kind, grid->GetCellType(cell.col, cell.row).GetKind());
            EXPECT_EQ(Q(cell.shown), grid->GetDisplayText(cell.col, cell.row));
        }
    };
    Click(page->ListView()->DayButton(10));
    std::vector<Cell> tenth;
    for (int row = 1; row <= 5; ++row) {
        tenth.push_back({4, row, Kind::Button, u"取消"});
        tenth.push_back({5, row, Kind::Button, u"删除"});
        tenth.push_back({6, row, Kind::Button, u"修改"});
    }
    // Row 6 lies just below the five memos and has to be plain.
    tenth.push_back({5, 6, Kind::StaticText, u""});
    {
        SCOPED_TRACE("the 10th");
        check(tenth);
    }

    Click(page->ListView()->DayButton(11));
    std::vector<Cell> eleventh = {
        {4, 1, Kind::StaticText, u""}, {5, 1, Kind::Button, u"删除"}, {6, 1, Kind::Button, u"修改"},
        {4, 2, Kind::Button, u"恢复"}, {4, 3, Kind::StaticText, u""}, {6, 3, Kind::Button, u"修改"},
        {4, 4, Kind::Button, u"取消"}, {5, 4, Kind::Button, u"删除"},
    };
    // Row 5 had three buttons on the 10th. The 11th has four memos, so these cells must turn back
    // into plain text.
    for (int col = 4; col <= 6; ++col) {
        eleventh.push_back({col, 5, Kind::StaticText, u""});
    }
    {
        SCOPED_TRACE("the 11th");
        check(eleventh);
    }

    // Back to the longer day: the rows take their buttons again.
    Click(page->ListView()->DayButton(10));
    {
        SCOPED_TRACE("the 10th again");
        check(tenth);
    }
}

TEST_F(ActiveNoteTest, ListUpAndDownWrap) {
    auto page = Page();
    Click(page->ListModeButton());
    CSpreadGrid* grid = page->ListView()->Grid();
    // Keys are handled by the view inside the grid, so focus and key events go there.
    QWidget* view = grid->findChild<QAbstractItemView*>();
    grid->SetActiveCell(1, 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Up);
    // Up from the first row lands on the last row of the grid, even if no memo fills it. The
    // highlight moves together with the active cell, and Down brings both back to row 1.
    EXPECT_EQ(grid->GetMaxRows(), grid->GetActiveRow());
    EXPECT_EQ(grid->GetMaxRows(), page->ListView()->HighlightedRow());
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(1, grid->GetActiveRow());
    EXPECT_EQ(CActiveNoteListDlg::HighlightBack, CSpreadGrid::ColorToRef(grid->GetBackColor(2, 1)));
}

// ---- The page ----

TEST_F(ActiveNoteTest, PageDayTexts) {
    Add({u"2024-03-03 10:00", u"交房租"});
    for (int i = 0; i < 3; ++i) {
        Add({u"2024-03-08 10:00", u"进货"});
    }
    Add({u"2024-03-09 10:00", u"甲"});
    Add({u"2024-03-09 11:00", u"乙"});
    Add({u"2024-03-10 10:00", u"别人的"}, u"营业员");
    auto page = Page();
    // DayTexts is indexed from 0, so the 3rd is at 2 and the 8th at 7. A day with one memo shows
    // its content, and a day with more shows their number.
    EXPECT_EQ(CString(u"交房租"), page->DayTexts()[2]);
    EXPECT_EQ(CString(u"3条备忘录"), page->DayTexts()[7]);
    EXPECT_EQ(CString(u"2条备忘录"), page->DayTexts()[8]);
    // The memo on the 10th belongs to another user and leaves the day blank.
    EXPECT_TRUE(page->DayTexts()[9].IsEmpty());
    // The calendar's DayText takes the day itself, so 8 here is the same day as index 7 above.
    EXPECT_EQ(CString(u"3条备忘录"), page->CalendarView()->Calendar()->DayText(8));
}

TEST_F(ActiveNoteTest, RouterPageStartsInCalendarModeAndMarksNothing) {
    // A repeating memo whose time has come, just the kind that a reminder would mark as read and
    // repeat.
    const int id = Add({u"2024-03-15 09:00", u"到期", 1, 5, 1});
    m_dialog->OpenFunction(1, u"备忘录");
    auto* page = qobject_cast<CActiveNoteDlg*>(m_dialog->m_pMemoDlg.data());
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->IsCalendarShown());
    EXPECT_TRUE(page->ListView()->isHidden());
    EXPECT_EQ(Q(u"2024年"), page->YearButton()->text());
    EXPECT_EQ(Q(u"3月"), page->MonthButton()->text());
    EXPECT_FALSE(page->CalendarModeButton()->isEnabled());
    EXPECT_TRUE(page->ListModeButton()->isEnabled());
    Click(page->CloseButton());
    // deleteLater takes effect in an event loop, and none runs here, so the deferred deletion is
    // delivered by hand. Afterwards m_pMemoDlg reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, m_dialog->m_pMemoDlg.data());
    // Opening the page from the menu function leaves the memo unread and adds no next occurrence,
    // unlike opening it as the answer to a reminder.
    EXPECT_EQ(CString(u"0"), Field(id, u"IsRead"));
    EXPECT_EQ(1, Count(u"1=1"));
}

TEST_F(ActiveNoteTest, RouterPageKeepsItsFramelessSkinAndIsCentred) {
    struct Case {
        const char* name;
        bool mainShown;
    };
    for (const Case& row : {Case{"main window hidden", false}, Case{"main window shown", true}}) {
        SCOPED_TRACE(row.name);
        if (row.mainShown) {
            m_dialog->show();
            m_dialog->setGeometry(40, 30, 1000, 640);
        }
        m_dialog->OpenFunction(1, u"备忘录");
        auto* page = qobject_cast<CActiveNoteDlg*>(m_dialog->m_pMemoDlg.data());
        ASSERT_NE(nullptr, page);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        EXPECT_TRUE(page->isWindow());
        EXPECT_TRUE(page->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The mask separates the window type from the hint bits held in the same flags.
        EXPECT_EQ(Qt::Dialog, page->windowFlags() & Qt::WindowType_Mask);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The page is centred over the main window if that is shown, otherwise over the screen.
        const QPoint over = row.mainShown ? m_dialog->frameGeometry().center() : screen.center();
        const QRect placed = page->frameGeometry();
        EXPECT_TRUE(screen.contains(placed));
        // Centred on each axis unless the screen's edge holds it.
        const bool heldX = placed.left() == screen.left() || placed.right() == screen.right();
        const bool heldY = placed.top() == screen.top() || placed.bottom() == screen.bottom();
        // One pixel of tolerance allows for halving odd widths and heights.
        EXPECT_TRUE(heldX || std::abs(placed.center().x() - over.x()) <= 1) << placed.x();
        EXPECT_TRUE(heldY || std::abs(placed.center().y() - over.y()) <= 1) << placed.y();
        // With the main window hidden the page is centred on the screen itself, so touching edges
        // on both axes would mean it sits in a corner.
        EXPECT_FALSE(heldX && heldY && !row.mainShown);
        Click(page->CloseButton());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next pass needs a page of its own: an open one would be kept. The test therefore
        // stops here if this page is still alive.
        ASSERT_EQ(nullptr, m_dialog->m_pMemoDlg.data());
    }
}

TEST_F(ActiveNoteTest, ReminderPageOpensInsideTheScreenWhereverTheMainWindowIs) {
    const int id = Add({u"2024-03-15 09:00", u"到期", 1, 5, 0});
    m_dialog->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On the screen, and dragged past its right and bottom edges.
    for (const QPoint& at : {QPoint(20, 20), QPoint(screen.right() - 100, screen.bottom() - 80)}) {
        SCOPED_TRACE(at.x());
        m_dialog->move(at);
        // Filled inside the callback, because the page no longer exists when OnReminderAction
        // returns.
        QRect placed;
        ModalDriver<CActiveNoteDlg> driver([&placed](CActiveNoteDlg& page) {
            placed = page.frameGeometry();
            EXPECT_TRUE(page.windowFlags().testFlag(Qt::FramelessWindowHint));
            Click(page.CloseButton());
        });
        // Returns after the page has closed, so the driver must be set up before it and must close
        // the page. With 3 as the action the second argument is the memo's ID.
        EXPECT_EQ(1, m_dialog->OnReminderAction(3, id));
        ASSERT_TRUE(driver.Seen());
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
    }
}

// Pixels of a glyph (blue-grey, darker than the field's frame) inside the area.
int GlyphPixels(const QImage& image, const QRect& area) {
    int count = 0;
    // QRect::bottom() and right() still belong to the area, hence <= in both loops. The area must
    // lie inside the image, as pixelColor has no valid colour outside it.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts if blue exceeds red by more than 20 and the lightness is below 170.
            // The lighter frame and the grey or black text do not meet both conditions.
            count += c.blue() > c.red() + 20 && c.lightness() < 170 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(ActiveNoteTest, DialogFieldsAreDrawnWholeWithTheirGlyphAtTheRightEnd) {
    CAddActiveNoteDlg dialog(*m_dialog, nullptr);
    dialog.m_info.ActiveNoteID = 0;
    dialog.m_info.ActiveNoteTime = u"2024-03-15 09:07";
    dialog.m_info.IsActive = 1;
    dialog.m_info.Aheadtime = 5;
    dialog.OnInitDialog();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (CSkinBtn* field : {dialog.DateButton(), dialog.HourButton(), dialog.MinuteButton()}) {
        SCOPED_TRACE(field->text().toStdString());
        EXPECT_EQ(20, field->CapWidth());
        const QImage image = field->grab().toImage();
        const int w = image.width();
        const int h = image.height();
        // The glyph in the right cap only, none at the left end or in the middle.
        EXPECT_GT(GlyphPixels(image, QRect(w - 20, 0, 20, h)), 8);
        EXPECT_EQ(0, GlyphPixels(image, QRect(0, 0, 20, h)));
        // The frame runs along the whole top edge.
        for (int x = 3; x < w - 3; ++x) {
            // The background is nearly white, so a pixel of 240 or lighter in the top row means a
            // gap in the frame. Three pixels at each corner are not judged.
            ASSERT_LT(image.pixelColor(x, 0).lightness(), 240) << "frame broken at " << x;
        }
    }
    // The drop arrows of the lead time and the frequency show their arrow.
    for (CSkinBtn* arrow : {dialog.AheadArrow(), dialog.FrequencyArrow()}) {
        ASSERT_TRUE(arrow->isVisible());
        EXPECT_GT(GlyphPixels(arrow->grab().toImage(), arrow->rect()), 8);
    }
    dialog.OnCancel();
}

TEST_F(ActiveNoteTest, CalendarTextsEndInAnEllipsisAndListButtonsHoldTheirWords) {
    // Moves today to the 10th, away from the two memo days whose pixels are examined. It has to
    // happen before the page is opened, because the page takes its date from the clock.
    m_now = CTime(2024, 3, 10, 9, 0, 0);
    Add({u"2024-03-15 09:00", u"进货：螺丝两箱和三盒钉子", 1, 5, 0});
    Add({u"2024-03-08 09:00", u"短", 1, 5, 0});
    auto page = Page();
    CMemoCalendarCtrl* calendar = page->CalendarView()->Calendar();
    calendar->repaint();
    const QImage image = calendar->grab().toImage();
    const QColor memo(0x73, 0x8A, 0xA6); // the memo text's colour
    // Measures how far the memo text stays from the left and right edges of a day's cell, by
    // looking for its colour in the lowest 21 rows of pixels. If no such pixel is found, first
    // stays -1 and the left distance comes out negative, so the checks on the left fail and do not
    // pass by accident.
    auto memoColumns = [&](int day) {
        const QRect cell = calendar->DayRect(day);
        int first = -1;
        int last = -1;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y = cell.bottom() - 20; y <= cell.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                // The three colour differences are added up and may reach almost 90, so that the
                // softened edges of the letters count as text too.
                if (std::abs(c.red() - memo.red()) + std::abs(c.green() - memo.green()) +
                        std::abs(c.blue() - memo.blue()) <
                    90) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        return std::make_pair(first - cell.left(), cell.right() - last);
    };
    const auto [longLeft, longRight] = memoColumns(15);
    EXPECT_GE(longLeft, 2) << "clear of the left line";
    EXPECT_GE(longRight, 2) << "cut at the cell's line instead of ending in an ellipsis";
    const auto [shortLeft, shortRight] = memoColumns(8);
    EXPECT_GE(shortLeft, 2);
    // A single character ends far from the right edge, which shows that the distance measured is
    // that of the text and not of some line of the cell.
    EXPECT_GT(shortRight, 40);

    Click(page->ListModeButton());
    CSpreadGrid* grid = page->ListView()->Grid();
    const int words =
        QFontMetrics(grid->GetDefaultFont()).horizontalAdvance(QStringLiteral("删除"));
    for (int col : {4, 5, 6}) {
        SCOPED_TRACE(col);
        // The columns must hold a two-character caption with 12 pixels to spare. The width comes
        // from the grid's own font, so the check follows a change of font.
        EXPECT_GE(grid->GetColWidth(col), words + 12);
    }
    // The ID column takes no room, and the columns fit: no horizontal scroll bar covers
    // the last row.
    EXPECT_EQ(0, grid->GetColWidth(7));
    auto* view = grid->findChild<QAbstractItemView*>();
    ASSERT_NE(nullptr, view);
    // The scroll bar's visibility is settled by the layout, so pending events run before it is
    // read.
    QApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

TEST_F(ActiveNoteTest, PageNavigation) {
    struct Case {
        const char* name;
        CTime start;
        // A pointer to the getter, because the cases are built before any page exists; each case
        // applies it to its own page.
        CSkinBtn* (CActiveNoteDlg::*button)() const;
        const char16_t* year;
        const char16_t* month;
        int day;
    };
    // Month steps carry the year. If the target month is shorter, the day is cut to its last one:
    // 31 March goes to 30 April, and 29 February 2024 goes to 28 February 2025.
    const std::vector<Case> cases = {
        {"before January", CTime(2024, 1, 10, 9, 0, 0), &CActiveNoteDlg::PrevMonthButton, u"2023年",
         u"12月", 10},
        {"after December", CTime(2024, 12, 10, 9, 0, 0), &CActiveNoteDlg::NextMonthButton,
         u"2025年", u"1月", 10},
        {"the 31st into April", CTime(2024, 3, 31, 9, 0, 0), &CActiveNoteDlg::NextMonthButton,
         u"2024年", u"4月", 30},
        {"next year", CTime(2024, 2, 29, 9, 0, 0), &CActiveNoteDlg::NextYearButton, u"2025年",
         u"2月", 28},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The page opens at the clock's date, so the start of the case has to be set first.
        m_now = row.start;
        auto page = Page();
        Click((page.get()->*row.button)());
        EXPECT_EQ(Q(row.year), page->YearButton()->text());
        EXPECT_EQ(Q(row.month), page->MonthButton()->text());
        EXPECT_EQ(row.day, page->m_tmCurrent.GetDay());
        EXPECT_EQ(page->m_tmCurrent.GetMonth(),
                  page->CalendarView()->Calendar()->GetDate().GetMonth());
    }
}

TEST_F(ActiveNoteTest, PageYearStepsWrapWithinTheListAndMonthStepsCarry) {
    auto page = Page(); // 2024: the list holds 2019 to 2028
    struct Step {
        CSkinBtn* (CActiveNoteDlg::*button)() const;
        int times;
        const char16_t* year;
        const char16_t* month;
    };
    // The steps share one page and each continues where the one before ended, so their order
    // matters. Year steps wrap from 2019 to 2028 and back with the month unchanged. Month steps
    // carry into the year, such as three back from March 2021 to December 2020, but stand still at
    // January 2019 and December 2028, the two ends of the list.
    const Step steps[] = {
        {&CActiveNoteDlg::PrevYearButton, 5, u"2019年", u"3月"},
        {&CActiveNoteDlg::PrevYearButton, 1, u"2028年", u"3月"}, // before the first: the last
        {&CActiveNoteDlg::NextYearButton, 1, u"2019年", u"3月"}, // after the last: the first
        {&CActiveNoteDlg::NextYearButton, 2, u"2021年", u"3月"},
        {&CActiveNoteDlg::PrevMonthButton, 3, u"2020年",
         u"12月"}, // before 1月: 12月 of the year before
        {&CActiveNoteDlg::NextMonthButton, 1, u"2021年", u"1月"},
        {&CActiveNoteDlg::PrevYearButton, 2, u"2019年", u"1月"},
        // The month before would leave the list: the navigator stays.
        {&CActiveNoteDlg::PrevMonthButton, 1, u"2019年", u"1月"},
        {&CActiveNoteDlg::PrevYearButton, 1, u"2028年", u"1月"},
        {&CActiveNoteDlg::PrevMonthButton, 1, u"2027年", u"12月"},
        {&CActiveNoteDlg::NextYearButton, 1, u"2028年", u"12月"},
        {&CActiveNoteDlg::NextMonthButton, 1, u"2028年", u"12月"},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        for (int i = 0; i < step.times; ++i) {
            Click((page.get()->*step.button)());
        }
        EXPECT_EQ(Q(step.year), page->YearButton()->text());
        EXPECT_EQ(Q(step.month), page->MonthButton()->text());
        // The calendar follows the navigator.
        EXPECT_EQ(page->m_tmCurrent.GetYear(),
                  page->CalendarView()->Calendar()->GetDate().GetYear());
        EXPECT_EQ(page->m_tmCurrent.GetMonth(),
                  page->CalendarView()->Calendar()->GetDate().GetMonth());
    }
}

TEST_F(ActiveNoteTest, ReminderForDueMemosReadsExactlyThoseOfTheOpening) {
    // At 09:10 this memo is due. Frequency 1 makes it repeat daily, so marking it as read should
    // also create the one for the next day.
    const int daily = Add({u"2024-03-15 09:00", u"每日盘点", 1, 5, 1});
    const int once = Add({u"2024-03-14 18:00", u"旧的未读", 0, 5, 0});
    const int later = Add({u"2024-03-16 09:00", u"明天的", 1, 5, 0});
    const int april = Add({u"2024-04-15 09:00", u"四月的", 1, 5, 0});
    CString moment(u"2024-03-15 09:10");
    ModalDriver<CActiveNoteDlg> driver([](CActiveNoteDlg& page) {
        EXPECT_FALSE(page.ListView()->isHidden());
        // The memos up to the given moment are listed: the daily one and the old one without a
        // reminder. Those of the 16th and of April are not.
        EXPECT_EQ(2u, page.Records().size());
        // Going to another month loads other memos before the page closes. What is marked must
        // still be decided by the memos it opened with.
        Click(page.NextMonthButton()); // to April, whose memo is not due
        EXPECT_EQ(Q(u"4月"), page.MonthButton()->text());
        Click(page.CloseButton());
    });
    // The address of the local string is passed, and it stays valid because the call returns after
    // the page has closed.
    EXPECT_EQ(1, m_dialog->OnReminderAction(4, reinterpret_cast<LPARAM>(&moment)));
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(CString(u"1"), Field(daily, u"IsRead"));
    // Shown in the list, but without a reminder it was not due.
    EXPECT_EQ(CString(u"0"), Field(once, u"IsRead"));
    EXPECT_EQ(CString(u"0"), Field(later, u"IsRead"));
    EXPECT_EQ(CString(u"0"), Field(april, u"IsRead"));
    // Marking the daily memo leaves the original on the 15th and adds an unread copy at the same
    // time on the 16th.
    EXPECT_EQ(1, Count(u"ActiveContent='每日盘点' and ActiveNoteTime='2024-03-16 09:00' "
                       u"and IsRead=0"));
    EXPECT_EQ(nullptr, m_dialog->m_pMemoDlg.data());
}

TEST_F(ActiveNoteTest, ReminderForOneMemoOfAnotherMonth) {
    const int id = Add({u"2024-01-20 09:00", u"一月的", 1, 5, 0});
    ModalDriver<CActiveNoteDlg> driver([](CActiveNoteDlg& page) {
        EXPECT_EQ(Q(u"一月的"), page.ListView()->Grid()->GetText(2, 1));
        EXPECT_EQ(20, page.ListView()->SelectedDay());
        EXPECT_EQ(1, page.ListView()->Moment().GetMonth());
        // The list shows the memo's own day, 20 January, while the navigator stays on the clock's
        // month.
        EXPECT_EQ(Q(u"3月"), page.MonthButton()->text());
        Click(page.CloseButton());
    });
    m_dialog->OnReminderAction(3, id);
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(CString(u"1"), Field(id, u"IsRead"));
}

TEST_F(ActiveNoteTest, ReminderBadInputs) {
    // A stored time not of the memo form is left out and logged: it would show at a time
    // it does not hold.
    Add({u"2024-03-05 10:00", u"好的"});
    for (const char16_t* time : {u"2024-03-05", u"2024-03-05 10:30:00"}) {
        SCOPED_TRACE(CString(time).ToUtf8());
        // Stored with a valid time and changed afterwards by a direct update, so the bad form gets
        // past the save. One value lacks the time of day, the other has seconds.
        const int bad = Add({u"2024-03-05 10:00", u"坏的"});
        m_dialog->m_db.execDML(u"update ActiveNotes set ActiveNoteTime=? where ActiveNoteID=?",
                               CString(time), bad);
        // Started before the page opens, so that it counts the message which loading the memos
        // writes.
        const LogWatch log;
        auto page = Page();
        ASSERT_EQ(1u, page->Records().size());
        EXPECT_EQ(CString(u"好的"), page->Records()[0]->ActiveContent);
        EXPECT_EQ(1, log.Count(u"备忘时间无效"));
        // Removed before the next pass, which again expects exactly one message.
        m_dialog->m_db.execDML(u"delete from ActiveNotes where ActiveNoteID=?", bad);
    }
    // One memo that was deleted meanwhile: nothing is marked.
    const int gone = Add({u"2024-03-15 09:00", u"已删", 1, 5, 1});
    m_dialog->m_db.execDML(u"delete from ActiveNotes where ActiveNoteID=?", gone);
    // Taken after the deletion. The same number afterwards shows that no next occurrence was made
    // for the missing memo, although it had a frequency.
    const int rows = Count(u"1=1");
    ModalDriver<CActiveNoteDlg> driver([](CActiveNoteDlg& page) {
        EXPECT_TRUE(page.Records().empty());
        Click(page.CloseButton());
    });
    m_dialog->OnReminderAction(3, gone);
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(rows, Count(u"1=1"));
    EXPECT_EQ(0, Count(u"IsRead=1"));
    // While a memo page is open the answer changes nothing.
    const int due = Add({u"2024-03-15 09:00", u"到期", 1, 5, 0});
    m_dialog->OpenFunction(1, u"备忘录");
    // Remembers the page now open. The reminder must leave this one in place, open no modal page,
    // and leave the due memo unread.
    QWidget* open = m_dialog->m_pMemoDlg;
    ASSERT_NE(nullptr, open);
    m_dialog->OnReminderAction(3, due);
    EXPECT_EQ(open, m_dialog->m_pMemoDlg.data());
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    EXPECT_EQ(CString(u"0"), Field(due, u"IsRead"));
}

TEST_F(ActiveNoteTest, CalendarAddButtonAddsAtThatDayWithThePagesTime) {
    auto page = Page();
    CScriptedMsgBox boxes;
    ModalDriver<CAddActiveNoteDlg> driver([](CAddActiveNoteDlg& dialog) {
        EXPECT_EQ(QStringLiteral("2024年03月20日"), dialog.DateButton()->text());
        EXPECT_EQ(QStringLiteral("9时"), dialog.HourButton()->text());
        // The button's day comes with the page's time of 9:07, which the dialog rounds up to 10
        // minutes as for other new memos.
        EXPECT_EQ(QStringLiteral("10分"), dialog.MinuteButton()->text());
        Type(dialog.ContentEdit(), QStringLiteral("对账"));
        dialog.OnSave();
    });
    SYSTEMTIME day;
    day.wYear = 2024;
    day.wMonth = 3;
    day.wDay = 20;
    day.wHour = 9;
    day.wMinute = 7;
    // The message goes to the calendar view, which passes the day on. The driver above must
    // already wait, since the call ends with the dialog.
    SendMessage(page->CalendarView(), WM_MEMOCAL_ADD, reinterpret_cast<WPARAM>(&day), 0);
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(1, Count(u"ActiveNoteTime='2024-03-20 09:10' and ActiveContent='对账'"));
    // Index 19 is the 20th. Its text shows that the page loaded its memos again after the save.
    EXPECT_EQ(CString(u"对账"), page->DayTexts()[19]);
}

TEST_F(ActiveNoteTest, CalendarViewButtonListsThatDay) {
    Add({u"2024-03-08 10:00", u"进货"});
    Add({u"2024-03-09 10:00", u"别的日子"});
    auto page = Page();
    CMemoCalendarCtrl* calendar = page->CalendarView()->Calendar();
    const QRect cell = calendar->DayRect(8);
    // Sends the move straight to the calendar without moving the real pointer, so the result does
    // not depend on where that is.
    const auto move = [calendar](const QPoint& point) {
        QMouseEvent event(QEvent::MouseMove, QPointF(point), calendar->mapToGlobal(QPointF(point)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(calendar, &event);
    };
    move(cell.center());
    calendar->grab(); // the hovered day draws its buttons
    ASSERT_TRUE(calendar->ButtonsShown());
    QPoint view;
    // Searches the cell row by row for the first point the hit test reports as button 1, the one
    // that lists the day. Both loops stop once a point is found, and the 2 pixels added keep it
    // off the button's edge.
    for (int y = cell.top(); y <= cell.bottom() && view.isNull(); ++y) {
        for (int x = cell.left(); x <= cell.right() && view.isNull(); ++x) {
            if (calendar->HitTestMemoButton(cell, x, y) == 1) {
                view = QPoint(x + 2, y + 2);
            }
        }
    }
    ASSERT_FALSE(view.isNull());
    move(view);
    EXPECT_EQ(Qt::PointingHandCursor, calendar->cursor().shape());
    move(QPoint(cell.center().x(), 5)); // the header
    EXPECT_EQ(Qt::ArrowCursor, calendar->cursor().shape());
    // The pointer went to the header for the cursor check, so the day has to be hovered again
    // before its button can be clicked.
    move(view);
    QTest::mouseClick(calendar, Qt::LeftButton, Qt::NoModifier, view);
    EXPECT_TRUE(page->CalendarView()->isHidden());
    ASSERT_FALSE(page->ListView()->isHidden());
    EXPECT_EQ(8, page->ListView()->SelectedDay());
    EXPECT_EQ(Q(u"进货"), page->ListView()->Grid()->GetText(2, 1));
    EXPECT_TRUE(page->ListView()->Grid()->GetText(2, 2).isEmpty());
    // The button of the mode in use is disabled and the other enabled, so the two show that the
    // page has switched and not merely the view.
    EXPECT_TRUE(page->CalendarModeButton()->isEnabled());
    EXPECT_FALSE(page->ListModeButton()->isEnabled());
}

TEST_F(ActiveNoteTest, ListCancelRestoreAndDoubleClickEdit) {
    const int id = Add({u"2024-03-15 10:00", u"提醒我", 1, 5});
    auto page = Page();
    Click(page->ListModeButton());
    CSpreadGrid* grid = page->ListView()->Grid();
    // Column 4 toggles: the first click cancels the reminder and offers 恢复, the second restores it
    // and offers 取消. The text and the stored flag are checked after each.
    ClickCell(grid, 4, 1);
    EXPECT_EQ(CString(u"1"), Field(id, u"IsCancel"));
    EXPECT_EQ(Q(u"恢复"), grid->GetText(4, 1));
    ClickCell(grid, 4, 1);
    EXPECT_EQ(CString(u"0"), Field(id, u"IsCancel"));
    EXPECT_EQ(Q(u"取消"), grid->GetText(4, 1));
    // A double click on a memo edits it; on an empty row nothing opens.
    ModalDriver<CAddActiveNoteDlg> driver([](CAddActiveNoteDlg& dialog) {
        EXPECT_EQ(QStringLiteral("提醒我"), dialog.ContentEdit()->toPlainText());
        // Cancelling closes the modal dialog without a save, so there is still one memo at the
        // end.
        dialog.OnCancel();
    });
    grid->ShowCell(2, 1);
    QWidget* viewport = grid->findChild<QAbstractItemView*>()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier,
                       viewport->mapFrom(grid, grid->GetCellRect(2, 1).center()));
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(1, Count(u"1=1"));
}

TEST_F(ActiveNoteTest, PageShowsAFailedMark) {
    Add({u"2024-03-15 10:00", u"提醒我", 1, 5});
    // Created after the memo is added, because Add itself updates the row and would be stopped by
    // this trigger.
    m_dialog->m_db.execDML(u"create trigger NoChange before update on ActiveNotes begin "
                           u"select raise(abort, 'disk is full'); end;");
    auto page = Page();
    Click(page->ListModeButton());
    CScriptedMsgBox boxes;
    ClickCell(page->ListView()->Grid(), 4, 1);
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ(CString(u"更改备忘提醒失败！"), boxes.Calls()[0].text);
    // The caption still says 取消. It may change to 恢复 once the flag is stored, not on the click
    // alone.
    EXPECT_EQ(Q(u"取消"), page->ListView()->Grid()->GetText(4, 1));
    EXPECT_EQ(0, Count(u"IsCancel=1"));
}

TEST_F(ActiveNoteTest, PageAndListKeys) {
    auto page = Page();
    page->activateWindow();
    struct Case {
        const char* name;
        QWidget* focused;
        int key;
        const char16_t* month;
    };
    // The cases share one page, so the month carries over: the third steps to April, and the
    // fourth therefore expects April as well.
    for (const Case& row : std::vector<Case>{
             {"Enter on the close button does nothing", page->CloseButton(), Qt::Key_Return,
              u"3月"},
             {"Esc does nothing", page->NextMonthButton(), Qt::Key_Escape, u"3月"},
             {"Enter on next month steps", page->NextMonthButton(), Qt::Key_Return, u"4月"},
             {"Enter on the month button opens its list", page->MonthButton(), Qt::Key_Enter,
              u"4月"}}) {
        SCOPED_TRACE(row.name);
        row.focused->setFocus();
        QTest::keyClick(row.focused, static_cast<Qt::Key>(row.key));
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(Q(row.month), page->MonthButton()->text());
    }
    EXPECT_TRUE(page->MonthList()->isVisible());
    // The last case left the month list open. It is closed so that it does not lie over the page
    // during the clicks that follow.
    page->MonthList()->hide();
    // Enter on a day button of the list acts as its click.
    Add({u"2024-04-09 10:00", u"九号"});
    // The memo was added while the page was already open, so finding it shows that the list reads
    // the database again. The page stands on April here, which makes day button 9 the 9th of
    // April.
    Click(page->ListModeButton());
    page->ListView()->DayButton(9)->setFocus();
    QTest::keyClick(page->ListView()->DayButton(9), Qt::Key_Return);
    EXPECT_EQ(9, page->ListView()->SelectedDay());
    EXPECT_EQ(Q(u"九号"), page->ListView()->Grid()->GetText(2, 1));
}

} // namespace
