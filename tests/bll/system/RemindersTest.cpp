/*
 * Runs the reminder methods of CSysBLL against the ActiveNotes table of a shop database and checks
 * both their return codes and the rows they leave. A test builds a record in memory, saves it and
 * keeps the row id, then reads the stored row back with plain SQL, so a stored result isn't judged
 * by the methods under test. The current time is passed in as text, which makes due times
 * independent of the day the tests run. Most checks lean on the order of saves, because a
 * follow-up occurrence is found as the newest row.
 */
#include "ShopFixture.h"

#include "ScopedTimeZone.h"
#include "SysBLL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

class RemindersTest : public ShopFixture {
protected:
    // Berlin keeps daylight-saving time: the series below cross its changes. Set before
    // the shop opens, put back when the test ends.
    const ScopedTimeZone m_zone{"Europe/Berlin"};

    // Leaves ActiveNoteID at its default of -1, so saving the record inserts a row. Frequency 0 is
    // a one-time memo, 1 daily, 2 weekly and 3 monthly; the tests use 4 as a frequency that no
    // series handles.
    static CAcctiveNoteInfo Memo(const CString& time, int frequency, int aheadtime = 0,
                                 const CString& user = u"admin") {
        CAcctiveNoteInfo info;
        info.ActiveNoteTime = time;
        info.ActiveContent = u"进货";
        info.ActiveNoteType = 2;
        info.IsActive = 1;
        info.Aheadtime = aheadtime;
        info.Frequency = frequency;
        info.UserName = user;
        return info;
    }
    // The returned id is that of the last inserted row. It means nothing after saving a record
    // whose ActiveNoteID is already set, since that updates a row and inserts none.
    int Save(const CAcctiveNoteInfo& info) {
        CString error;
        EXPECT_EQ(1, m_sys.SaveActiveNote(m_db, info, error)) << error;
        return static_cast<int>(m_db.lastRowId());
    }
    // The column name is joined into the SQL because a name can't be bound as a parameter, so pass
    // literals only. The id is bound.
    CString Field(int id, const CString& column) {
        return m_db.execScalarStr(u"select " + column + u" from ActiveNotes where ActiveNoteID=?",
                                  id);
    }
    // "IsLost IsCancel IsRead" of the row.
    CString Flags(int id) {
        // Joining the three flags lets one comparison cover them all. A NULL in one of them would
        // make the whole text NULL.
        return m_db.execScalarStr(u"select IsLost || ' ' || IsCancel || ' ' || IsRead from "
                                  u"ActiveNotes where ActiveNoteID=?",
                                  id);
    }
    // Finds the follow-up occurrence of a series. This relies on the newest row having the highest
    // id.
    int NewestID() { return m_db.execScalar(u"select max(ActiveNoteID) from ActiveNotes"); }
    CTime At(const CString& text) { return m_sys.CString2LongCTime(text); }

    CSysBLL m_sys;
};

TEST_F(RemindersTest, NewRecordDefaultsAndSaving) {
    const CAcctiveNoteInfo fresh;
    EXPECT_EQ(-1, fresh.ActiveNoteID);
    EXPECT_EQ(0, fresh.IsActive);
    EXPECT_TRUE(fresh.ActiveNoteTime.IsEmpty() && fresh.ActiveContent.IsEmpty() &&
                fresh.UserName.IsEmpty());
    // Even a record with no time, text or user is accepted.
    const int id = Save(fresh);
    EXPECT_EQ(1, m_db.execScalar(u"select count(*) from ActiveNotes"));
    EXPECT_EQ(16, Field(id, u"CreateDate").GetLength()); // "%Y-%m-%d %H:%M"

    CAcctiveNoteInfo edit = Memo(u"2013-06-01 08:00", 1);
    // Setting the id turns the next save into an update of that row, so the row count stays at 1.
    edit.ActiveNoteID = id;
    // Neither these flags nor the creation date below may reach the row: an edited memo is open,
    // and its creation date isn't the caller's.
    edit.IsLost = edit.IsCancel = edit.IsRead = 1;
    edit.CreateDate = u"1999-01-01 00:00";
    Save(edit);
    EXPECT_EQ(1, m_db.execScalar(u"select count(*) from ActiveNotes"));
    EXPECT_EQ(CString(u"0 0 0"), Flags(id));
    EXPECT_EQ(CString(u"2013-06-01 08:00"), Field(id, u"ActiveNoteTime"));
    EXPECT_NE(CString(u"1999-01-01 00:00"), Field(id, u"CreateDate"));
}

TEST_F(RemindersTest, SaveFailureGivesItsText) {
    FailOn(u"insert", u"ActiveNotes");
    CString error;
    EXPECT_EQ(-1, m_sys.SaveActiveNote(m_db, Memo(u"2013-06-01 08:00", 0), error));
    // Position 0 means that the error begins with this prefix; what follows it is left open.
    EXPECT_EQ(0, error.Find(u"SaveActiveNote Err:"));
}

TEST_F(RemindersTest, DueByAheadTimeAndDay) {
    // Due from 09:30 less 5 minutes, that is 09:25. The queries at 09:24 and 09:25 check both
    // sides of that limit.
    const int daily = Save(Memo(u"2013-05-20 09:30", 1, 5));
    const int yesterday = Save(Memo(u"2013-05-19 23:59", 0));
    // 5000 minutes are more than three days, so the ahead time alone would make this memo due;
    // only its day keeps it out.
    Save(Memo(u"2013-05-21 00:00", 0, 5000)); // tomorrow: never selected
    Save(Memo(u"2013-05-20 00:00", 0, 0, u"other"));
    CAcctiveNoteInfo inactive = Memo(u"2013-05-20 00:00", 0);
    inactive.IsActive = 0;
    Save(inactive); // due by its time, but it does not remind

    CStringArray entries;
    // Asserted rather than expected, because the next check reads entries[0].
    ASSERT_EQ(1, m_sys.GetActiveNotes(m_db, u"admin", At(u"2013-05-20 09:24"), entries));
    CString expected;
    // An entry holds the id, the content and the time of the query. Yesterday's memo of 23:59
    // therefore shows 09:24.
    expected.Format(u"%d~进货~2013-05-20 09:24", yesterday);
    EXPECT_EQ(expected, entries[0]);

    // The same array is passed again and must be refilled, not extended; otherwise entries[1]
    // would still be yesterday's memo.
    ASSERT_EQ(2, m_sys.GetActiveNotes(m_db, u"admin", At(u"2013-05-20 09:25"), entries));
    expected.Format(u"%d~进货~2013-05-20 09:25", daily);
    EXPECT_EQ(expected, entries[1]);

    // The open memos of the query form ignore IsActive and the ahead time.
    EXPECT_EQ(
        (std::vector<CString>{Field(yesterday, u"ActiveNoteTime"), u"2013-05-20 00:00",
                              u"2013-05-20 09:30"}),
        Column(m_sys.GetActiveNotes(m_db, u"admin", At(u"2013-05-20 01:00")), u"ActiveNoteTime"));

    // Reading closes the row and opens the next day's at the same time.
    EXPECT_EQ(1, m_sys.ReadActiveNoteByID(m_db, daily));
    EXPECT_EQ(CString(u"1 0 1"), Flags(daily));
    const int next = NewestID();
    EXPECT_EQ(CString(u"2013-05-21 09:30"), Field(next, u"ActiveNoteTime"));
    // Days of the week count from Sunday as 1, so Tuesday, 21 May 2013, is 3.
    EXPECT_EQ(CString(u"3"), Field(next, u"WeekDay"));
    EXPECT_EQ(CString(u"0 0 0"), Flags(next));
    EXPECT_EQ(CString(u"5"), Field(next, u"Aheadtime"));
    EXPECT_EQ(CString(u"2"), Field(next, u"ActiveNoteType"));
}

TEST_F(RemindersTest, SeriesFollowTheCalendar) {
    // The expected times follow one another, each worked out from the occurrence before it. After
    // 31 January and 28 February comes 28 March, as the original day 31 is not remembered.
    struct Case {
        const char16_t* start;
        int frequency;
        std::vector<const char16_t*> next;
    };
    const std::vector<Case> cases = {
        // Month ends fall on the last day of a shorter month, leap years included.
        {u"2013-01-31 10:00", 3, {u"2013-02-28 10:00", u"2013-03-28 10:00"}},
        {u"2012-01-31 10:00", 3, {u"2012-02-29 10:00", u"2012-03-29 10:00"}},
        {u"2012-01-30 10:00", 3, {u"2012-02-29 10:00"}},
        {u"2012-02-15 10:00", 3, {u"2012-03-15 10:00", u"2012-04-15 10:00"}},
        {u"2013-12-31 23:30", 3, {u"2014-01-31 23:30", u"2014-02-28 23:30"}},
        {u"2000-02-29 07:00", 3, {u"2000-03-29 07:00"}},
        // Daily and weekly keep the clock time over the daylight-saving changes.
        {u"2013-03-30 09:30", 1, {u"2013-03-31 09:30", u"2013-04-01 09:30"}},
        {u"2013-10-26 23:30", 1, {u"2013-10-27 23:30", u"2013-10-28 23:30"}},
        {u"2012-02-28 00:00", 1, {u"2012-02-29 00:00", u"2012-03-01 00:00"}},
        {u"2013-03-27 08:00", 2, {u"2013-04-03 08:00"}},
        {u"2013-10-21 00:30", 2, {u"2013-10-28 00:30"}},
        {u"2013-12-30 18:00", 2, {u"2014-01-06 18:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.start).ToUtf8());
        int id = Save(Memo(c.start, c.frequency));
        // Steps alternate between ignoring and reading, starting with ignoring, so longer cases
        // show that both carry a series on in the same way.
        bool ignore = true;
        for (const char16_t* expected : c.next) {
            EXPECT_EQ(1, ignore ? m_sys.IgnoreActiveNoteByID(m_db, id)
                                : m_sys.ReadActiveNoteByID(m_db, id));
            // Ignoring an occurrence of a series leaves the same flags as reading it. Only a
            // one-time memo gets IsCancel when ignored.
            EXPECT_EQ(CString(u"1 0 1"), Flags(id));
            // Moves on to the row just created, so the next step continues the series from there.
            id = NewestID();
            EXPECT_EQ(CString(expected), Field(id, u"ActiveNoteTime"));
            const CTime time = At(expected);
            EXPECT_EQ(CString::FromUtf8(std::to_string(time.GetDayOfWeek())),
                      Field(id, u"WeekDay"));
            ignore = !ignore;
        }
    }
}

TEST_F(RemindersTest, OneTimeUnknownAndFailedSteps) {
    const int ignored = Save(Memo(u"2013-05-20 09:30", 0));
    const int read = Save(Memo(u"2013-05-20 09:30", 0));
    EXPECT_EQ(1, m_sys.IgnoreActiveNoteByID(m_db, ignored));
    EXPECT_EQ(1, m_sys.ReadActiveNoteByID(m_db, read));
    EXPECT_EQ(CString(u"1 1 0"), Flags(ignored));
    EXPECT_EQ(CString(u"1 0 1"), Flags(read));
    // One-time memos have no follow-up, so there are still just the two rows.
    EXPECT_EQ(2, m_db.execScalar(u"select count(*) from ActiveNotes"));

    const int odd = Save(Memo(u"2013-05-20 09:30", 4));
    // Comparing whole dumps shows that the refused calls wrote nothing at all, not merely that the
    // flags are unchanged.
    const std::string before = Dump();
    EXPECT_EQ(-1, m_sys.IgnoreActiveNoteByID(m_db, odd));
    // An id without a row gives 0, unlike the -1 for a frequency that can't be continued.
    EXPECT_EQ(0, m_sys.ReadActiveNoteByID(m_db, 9999));
    EXPECT_EQ(before, Dump());

    // The next occurrence cannot be saved: the occurrence stays open.
    const int daily = Save(Memo(u"2013-05-20 09:30", 1));
    const std::string open = Dump();
    // Only the insert of the follow-up is made to fail. Closing the old row without it would
    // silently end the series, so both must succeed or neither.
    FailOn(u"insert", u"ActiveNotes");
    EXPECT_EQ(-1, m_sys.ReadActiveNoteByID(m_db, daily));
    EXPECT_EQ(-1, m_sys.IgnoreActiveNoteByID(m_db, daily));
    StopFailing();
    EXPECT_EQ(open, Dump());
}

TEST_F(RemindersTest, AllDueInTurn) {
    const int first = Save(Memo(u"2013-05-19 08:00", 0));
    const int second = Save(Memo(u"2013-05-20 08:00", 1));
    const int others = Save(Memo(u"2013-05-20 08:00", 0, 0, u"other"));
    const int later = Save(Memo(u"2013-05-20 20:00", 0));
    // The result is 1 although two memos were handled, so it isn't a count.
    EXPECT_EQ(1, m_sys.IgnoreAllActiveNote(m_db, At(u"2013-05-20 12:00"), u"admin"));
    EXPECT_EQ(CString(u"1 1 0"), Flags(first));
    EXPECT_EQ(CString(u"1 0 1"), Flags(second));
    EXPECT_EQ(CString(u"0 0 0"), Flags(others));
    EXPECT_EQ(CString(u"0 0 0"), Flags(later));
    // The follow-up of the daily memo was inserted after the four rows above, which makes it the
    // newest.
    EXPECT_EQ(CString(u"2013-05-21 08:00"), Field(NewestID(), u"ActiveNoteTime"));
    // Nothing is due any more: two memos are closed, one belongs to another user, one starts at
    // 20:00 and the follow-up is for tomorrow.
    EXPECT_EQ(0, m_sys.ReadAllActiveNote(m_db, At(u"2013-05-20 12:00"), u"admin"));

    // A failing memo stops the loop; the ones before it stay handled.
    const int handled = Save(Memo(u"2013-05-18 08:00", 0));
    const int odd = Save(Memo(u"2013-05-18 09:00", 4));
    const int after = Save(Memo(u"2013-05-18 10:00", 0));
    EXPECT_EQ(-1, m_sys.ReadAllActiveNote(m_db, At(u"2013-05-20 12:00"), u"admin"));
    EXPECT_EQ(CString(u"1 0 1"), Flags(handled));
    EXPECT_EQ(CString(u"0 0 0"), Flags(odd));
    EXPECT_EQ(CString(u"0 0 0"), Flags(after));
}

TEST_F(RemindersTest, CalendarQueriesCancelAndDelete) {
    const int cancelled = Save(Memo(u"2013-05-20 18:00", 0));
    const int read = Save(Memo(u"2013-05-20 07:00", 0));
    Save(Memo(u"2013-05-21 07:00", 0));
    Save(Memo(u"2013-05-20 07:00", 0, 0, u"other"));
    Save(Memo(u"2013-06-01 07:00", 0));
    // The call flips IsCancel: this first one sets it to 1, and the second one below sets it back
    // to 0.
    EXPECT_EQ(1, m_sys.UpdateIsCancelActiveNote(m_db, cancelled));
    EXPECT_EQ(1, m_sys.ReadActiveNoteByID(m_db, read));

    long count = -1;
    // Cancelled and read memos stay in the calendar, and the order is by time, since the 07:00
    // memo was saved second.
    EXPECT_EQ((std::vector<CString>{u"2013-05-20 07:00", u"2013-05-20 18:00"}),
              Column(m_sys.GetActiveNotesByDate(m_db, u"2013-05-20", u"admin", count),
                     u"ActiveNoteTime"));
    EXPECT_EQ(2, count);
    // May holds the memos of 20 May at 07:00 and 18:00 and of 21 May; the one in June and the
    // other user's are left out.
    EXPECT_EQ(3, Rows(m_sys.GetCurMonthActiveNotes(m_db, u"2013-05-01", u"admin", count)));
    EXPECT_EQ(3, count);

    EXPECT_EQ(CString(u"1"), Field(cancelled, u"IsCancel"));
    EXPECT_EQ(1, m_sys.UpdateIsCancelActiveNote(m_db, cancelled));
    EXPECT_EQ(CString(u"0"), Field(cancelled, u"IsCancel"));
    // An unknown id is an error here, whereas ReadActiveNoteByID answers it with 0.
    EXPECT_EQ(-1, m_sys.UpdateIsCancelActiveNote(m_db, 9999));

    EXPECT_EQ(1, m_sys.DeleteActiveNote(m_db, cancelled));
    EXPECT_TRUE(m_sys.GetActiveNoteByID(m_db, cancelled).eof());
    EXPECT_FALSE(m_sys.GetActiveNoteByID(m_db, read).eof());
}

TEST_F(RemindersTest, DatabaseErrorsAreResults) {
    m_db.execDML(u"drop table ActiveNotes");
    CStringArray entries;
    // Left over from an earlier call, so to speak: the list has to be emptied even when the query
    // fails.
    entries.Add(u"stale");
    long count = 7;
    EXPECT_EQ(0, m_sys.GetActiveNotes(m_db, u"admin", At(u"2013-05-20 12:00"), entries));
    EXPECT_EQ(0, entries.GetSize());
    EXPECT_EQ(0, Rows(m_sys.GetActiveNotesByDate(m_db, u"2013-05-20", u"admin", count)));
    // On failure the count keeps the caller's value, so it can't be read as "no rows".
    EXPECT_EQ(7, count);
    EXPECT_EQ(-1, m_sys.DeleteActiveNote(m_db, 1));
    EXPECT_EQ(-1, m_sys.UpdateIsCancelActiveNote(m_db, 1));
    EXPECT_EQ(-1, m_sys.IgnoreActiveNoteByID(m_db, 1));
    EXPECT_EQ(0, Rows(m_sys.GetActiveNoteByID(m_db, 1)));
}

} // namespace
