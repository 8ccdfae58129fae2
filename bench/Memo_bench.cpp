// The memo page over a month of 10,000 memos: the calendar filled with the month and the
// list filled with a day of 1,000, each beside the plain query that reads the same rows and
// fields into plain records (bench/run pairs them; both sides count their rows). Goal: at
// most 3x the plain query.

#include "ActiveNoteDlg.h"
#include "ActiveNoteListDlg.h"
#include "BenchApplication.h"
#include "BenchPageContext.h"
#include "BenchSupport.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SpreadGrid.h"

#include <QApplication>

#include <vector>

namespace {

constexpr int kMonthMemos = 10000;
constexpr int kDayMemos = 1000;
const char16_t* const kUser = u"老板";

// March 2024: the month's memos spread over its days, then a day of its own on the 15th.
void InsertMemos(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement insert = db.compileStatement(
        u"insert into ActiveNotes (ActiveNoteTime, ActiveContent, ActiveNoteType, IsActive, "
        u"IsLost, IsCancel, WeekDay, Aheadtime, Frequency, IsRead, UserName, CreateDate) "
        u"values (?, ?, 0, 1, 0, 0, 1, 5, 0, 0, ?, '2024-03-01 08:00')");
    CString time;
    for (int i = 0; i < kMonthMemos; ++i) {
        const int day = i % 31 + 1 == 15 ? 16 : i % 31 + 1;
        time.Format(u"2024-03-%02d %02d:%02d", day, (i / 60) % 24, i % 60);
        insert.bindAll(time, Text(u"备忘%05d", i), CString(kUser));
        insert.execDML();
        insert.reset();
    }
    for (int i = 0; i < kDayMemos; ++i) {
        time.Format(u"2024-03-15 %02d:%02d", (i / 60) % 24, i % 60);
        insert.bindAll(time, Text(u"当天%04d", i), CString(kUser));
        insert.execDML();
        insert.reset();
    }
    transaction.commit();
}

// The bench page context, logged in as the memos' user.
struct MemoContext : BenchPageContext {
    MemoContext() { m_strUserName = kUser; }
};

struct PlainMemo {
    int id;
    int aheadtime;
    int isActive;
    int isLost;
    int isCancel;
    CString time;
    CString content;
};

// The same rows and fields with one plain statement, into plain records: the user's memos
// from the first time text up to the second, compared as stored.
size_t PlainRead(CppSQLite3DB& db, const char16_t* from, const char16_t* to) {
    std::vector<PlainMemo> memos;
    CppSQLite3Query query =
        db.execQuery(u"select * from ActiveNotes where UserName=? and ActiveNoteTime>=? and "
                     u"ActiveNoteTime<? order by ActiveNoteTime",
                     CString(kUser), CString(from), CString(to));
    for (; !query.eof(); query.nextRow()) {
        memos.push_back({query.getIntField(u"ActiveNoteID"), query.getIntField(u"Aheadtime"),
                         query.getIntField(u"IsActive"), query.getIntField(u"IsLost"),
                         query.getIntField(u"IsCancel"), query.getStringField(u"ActiveNoteTime"),
                         query.getStringField(u"ActiveContent")});
    }
    return memos.size();
}

// The memo page on a shop of its own with the month's memos.
struct MemoPage {
    MemoPage() : page(context, nullptr) {
        InsertMemos(shop.db);
        page.m_tmCurrent = CTime(2024, 3, 15, 9, 0, 0);
        page.OnInitDialog();
    }
    bool application = (BenchApplication(), true);
    BenchAccountSet shop;
    MemoContext context;
    CActiveNoteDlg page;
};

void BM_MemoMonthCalendar(benchmark::State& state) {
    MemoPage memos;
    for (auto _ : state) {
        memos.page.OnCalendarMode();
    }
    state.counters["rows"] = static_cast<double>(memos.page.Records().size());
}
BENCHMARK(BM_MemoMonthCalendar)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MemoPlainMonth(benchmark::State& state) {
    MemoPage memos;
    size_t rows = 0;
    for (auto _ : state) {
        rows = PlainRead(memos.context.m_db, u"2024-03", u"2024-04");
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MemoPlainMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MemoDayList(benchmark::State& state) {
    MemoPage memos;
    const CString day(u"2024-03-15 9:00");
    for (auto _ : state) {
        SendMessage(&memos.page, WM_MEMO_SHOWDAY, reinterpret_cast<WPARAM>(&day), 0);
    }
    state.counters["rows"] = static_cast<double>(memos.page.Records().size());
    state.counters["grid_rows"] = memos.page.ListView()->Grid()->GetMaxRows();
}
BENCHMARK(BM_MemoDayList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MemoPlainDay(benchmark::State& state) {
    MemoPage memos;
    size_t rows = 0;
    for (auto _ : state) {
        rows = PlainRead(memos.context.m_db, u"2024-03-15", u"2024-03-16");
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MemoPlainDay)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
