// One usage upload run over a web.info of 1,000,000 operation rows in seven months (the
// host's answer stands in, so that the documents, their encoding, the month queries and
// the deletions are measured), beside the plain month query that reads and deletes the
// same rows. Goal: at most 3x the plain query, printed as the counter x_plain.

#include "BenchSupport.h"
#include "SQLiteTransaction.h"
#include "UsageReport.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kMonths = 7;

void InsertRows(CppSQLite3DB& web) {
    web.execDML(u"DELETE FROM OperateInfo");
    web.execDML(u"DROP TABLE IF EXISTS OperateInfoCopy");
    CSQLiteTransaction transaction(web);
    CppSQLite3Statement insert =
        web.compileStatement(u"INSERT INTO OperateInfo(UseDate,FunNo,UseTimes) VALUES(?,?,?)");
    CString month;
    for (int i = 0; i < kRows; ++i) {
        month.Format(u"2026/%02d", i % kMonths + 1);
        insert.bindAll(month, Text(u"%d", i / kMonths), CString(u"3"));
        insert.execDML();
        insert.reset();
    }
    transaction.commit();
    web.execDML(u"CREATE TABLE OperateInfoCopy AS SELECT * FROM OperateInfo");
}

void Restore(CppSQLite3DB& web) {
    web.execDML(u"DELETE FROM OperateInfo");
    web.execDML(u"INSERT INTO OperateInfo SELECT * FROM OperateInfoCopy");
}

// The same rows read month by month into one text each, and the month deleted.
size_t PlainRun(CppSQLite3DB& web) {
    size_t bytes = 0;
    std::vector<CString> months;
    {
        CppSQLite3Query query = web.execQuery(u"SELECT DISTINCT UseDate FROM OperateInfo");
        for (; !query.eof(); query.nextRow()) {
            months.emplace_back(query.getStringField(0));
        }
    }
    for (const CString& month : months) {
        std::u16string text;
        {
            CppSQLite3Statement select =
                web.compileStatement(u"SELECT UseDate,FunNo,UseTimes FROM OperateInfo "
                                     u"WHERE UseDate=?");
            select.bindAll(month);
            CppSQLite3Query rows = select.execQuery();
            for (; !rows.eof(); rows.nextRow()) {
                text += rows.getStringField(0);
                text += rows.getStringField(1);
                text += rows.getStringField(2);
            }
        }
        bytes += text.size();
        CppSQLite3Statement remove =
            web.compileStatement(u"DELETE FROM OperateInfo WHERE UseDate=?");
        remove.bindAll(month);
        remove.execDML();
    }
    return bytes;
}

void BM_UsageUploadRun(benchmark::State& state) {
    BenchAccountSet set;
    CppSQLite3DB web;
    web.open(GetProgramFolder() + u"web.info");
    InsertRows(web);
    std::atomic<bool> busy{false};
    size_t sent = 0;
    CUsageReport report(u"http://127.0.0.1", u"GUID",
                        {[&] { return !busy.exchange(true); }, [&] { busy = false; }},
                        [&sent](const CString& url, BOOL) {
                            sent += static_cast<size_t>(url.GetLength());
                            return CString(u"1");
                        });
    double plainSeconds = 0;
    double ownSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(web);
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainRun(web));
        plainSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Restore(web);
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(report.PostServiceData(web, FALSE));
        ownSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_plain"] = plainSeconds > 0 ? ownSeconds / plainSeconds : 0;
    state.counters["url_mb"] = static_cast<double>(sent) / state.iterations() / 1e6;
}

} // namespace

BENCHMARK(BM_UsageUploadRun)->Unit(benchmark::kMillisecond)->Iterations(2);
