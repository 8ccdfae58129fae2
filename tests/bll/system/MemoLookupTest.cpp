// The memo page's look-ups of a day and a month, and the reminder timer's of the due memos,
// read a user's memos by a range of their stored times through the memo indexes, and give
// what the older statements gave, which read every memo through strftime.

#include "ShopFixture.h"

#include "QueryPlans.h"
#include "SysBLL.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class MemoLookupTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        const char16_t* const times[] = {
            u"2023-12-31 23:59", u"2024-01-01 00:00", u"2024-01-01 00:00", u"2024-01-31 23:59",
            u"2024-02-01 00:00", u"2024-02-28 12:00", u"2024-02-29 00:00", u"2024-02-29 23:59",
            u"2024-03-01 00:00", u"2024-03-15 09:30", u"2024-03-15 09:30", u"2024-12-31 23:59",
            u"2025-01-01 00:00", u"2024-03-15",
        };
        int n = 0;
        for (const char16_t* time : times) {
            Save(time, n++ % 4, u"admin");
        }
        // Another user's memos on the same days, and an empty user.
        for (const char16_t* time :
             {u"2024-02-29 08:00", u"2024-03-15 09:30", u"2024-01-01 00:00"}) {
            Save(time, 0, u"店员");
            Save(time, 0, u"");
        }
        // Repeating memos read and ignored: each continues in a new row at its next time.
        const int daily = Save(u"2024-02-28 07:00", 1, u"admin");
        EXPECT_EQ(1, m_sys.ReadActiveNoteByID(m_db, daily));
        const int monthly = Save(u"2024-01-31 18:00", 3, u"admin");
        EXPECT_EQ(1, m_sys.IgnoreActiveNoteByID(m_db, monthly));
        const int weekly = Save(u"2024-12-27 06:00", 2, u"admin");
        EXPECT_EQ(1, m_sys.ReadActiveNoteByID(m_db, weekly));
        EXPECT_EQ(1, m_sys.UpdateIsCancelActiveNote(m_db, Save(u"2024-03-15 10:00", 0, u"admin")));
    }

    int Save(const CString& time, int frequency, const CString& user) {
        CAcctiveNoteInfo info;
        info.ActiveNoteTime = time;
        info.ActiveContent = u"进货";
        info.IsActive = 1;
        info.Frequency = frequency;
        info.UserName = user;
        CString error;
        EXPECT_EQ(1, m_sys.SaveActiveNote(m_db, info, error)) << error;
        return static_cast<int>(m_db.lastRowId());
    }

    // "id|time|flags" of every row, in the query's order.
    static std::vector<std::string> Listed(CppSQLite3Query query) {
        return FieldRows(std::move(query),
                         {u"ActiveNoteID", u"ActiveNoteTime", u"IsRead", u"IsCancel", u"UserName"});
    }

    // The statement the page used before: every memo's time read with the format.
    std::vector<std::string> OlderForm(const CString& format, const CString& date,
                                       const CString& user, long& count) {
        const CString where = u" from ActiveNotes where UserName=? and strftime('" + format +
                              u"', ActiveNoteTime)=strftime('" + format + u"', ?)";
        count = m_db.execScalar(u"select count(*)" + where, user, date);
        return Listed(
            m_db.execQuery(u"select *" + where + u" order by ActiveNoteTime", user, date));
    }

    CSysBLL m_sys;
};

TEST_F(MemoLookupTest, DayAndMonthGiveWhatEveryMemoReadGave) {
    const char16_t* const dates[] = {
        u"2023-12-31",
        u"2024-01-01 00:00",
        u"2024-01-01",
        u"2024-01-31 23:59",
        u"2024-02-01 12:00",
        u"2024-02-28",
        u"2024-02-29 00:00",
        u"2024-02-29",
        u"2024-03-01 23:59",
        u"2024-03-15 09:00",
        u"2024-03-15",
        u"2024-12-31 08:00",
        u"2025-01-01",
        u"2024-03-16",
        u"2024-01-03 07:00",
        u"2025-01-03 06:00",
        u"",
        u"2024-3-15",
        u"不是日期",
    };
    for (const char16_t* date : dates) {
        for (const char16_t* user : {u"admin", u"店员", u"", u"无此人"}) {
            SCOPED_TRACE(CString(date).ToUtf8() + " / " + CString(user).ToUtf8());
            long olderCount = -1;
            long count = -1;
            EXPECT_EQ(OlderForm(u"%Y-%m-%d", date, user, olderCount),
                      Listed(m_sys.GetActiveNotesByDate(m_db, date, user, count)));
            EXPECT_EQ(olderCount, count);
            EXPECT_EQ(OlderForm(u"%Y-%m", date, user, olderCount),
                      Listed(m_sys.GetCurMonthActiveNotes(m_db, date, user, count)));
            EXPECT_EQ(olderCount, count);
        }
    }
    // The fixture reaches the edges: a day at midnight on both sides and the leap day.
    long count = 0;
    EXPECT_EQ(2, Rows(m_sys.GetActiveNotesByDate(m_db, u"2024-01-01", u"admin", count)));
    EXPECT_EQ(4, Rows(m_sys.GetActiveNotesByDate(m_db, u"2024-02-29 12:00", u"admin", count)));
    EXPECT_EQ(2, Rows(m_sys.GetCurMonthActiveNotes(m_db, u"2024-12-01", u"admin", count)));
}

// Every statement of the look-ups finds its memos through an index; none reads the table whole.
TEST_F(MemoLookupTest, LookUpsSeekTheMemoIndexes) {
    std::vector<std::string> statements;
    {
        StatementRecorder recorder(m_db);
        long count = 0;
        Rows(m_sys.GetActiveNotesByDate(m_db, u"2024-03-15 09:00", u"admin", count));
        Rows(m_sys.GetCurMonthActiveNotes(m_db, u"2024-03-15 09:00", u"admin", count));
        Rows(m_sys.GetActiveNotes(m_db, u"admin", m_sys.CString2LongCTime(u"2024-03-15 09:00")));
        CStringArray due;
        m_sys.GetActiveNotes(m_db, u"admin", m_sys.CString2LongCTime(u"2024-03-15 09:00"), due);
        statements = recorder.statements();
    }
    ASSERT_EQ(6u, statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE(statements[i]);
        const std::vector<std::string> plan = PlanOf(m_db, statements[i]);
        ASSERT_FALSE(plan.empty());
        // The day and month reads first, then the due memos.
        const char* const index = i < 4 ? "activenotes_index_time" : "activenotes_index_open";
        bool seeks = false;
        for (const std::string& line : plan) {
            EXPECT_EQ(std::string::npos, line.find("SCAN ActiveNotes")) << line;
            EXPECT_EQ(std::string::npos, line.find("TEMP B-TREE")) << line;
            if (line.rfind("SEARCH ActiveNotes USING", 0) == 0 &&
                line.find(index) != std::string::npos) {
                seeks = true;
            }
        }
        EXPECT_TRUE(seeks) << plan.front();
    }
}

} // namespace
