// The stock reports over a costed ledger of 1,000,000 rows (1,000 products x 1,000 rows over
// two years), each beside a plain SQLite query over the same rows: each product's opening
// row and period sums for the summaries and rankings (and the period sums alone), one
// product's period rows for the ledger.

#include "BenchSupport.h"
#include "CppSQLite3.h"
#include "PrintData.h"
#include "ServiceSupport.h"
#include "StockShop.h"
#include "StocksBLL.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

template <typename Report> void RunReport(benchmark::State& state, Report report) {
    CppSQLite3DB& db = TheShop().db();
    long rows = 0;
    for (auto _ : state) {
        rows = report(db);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

template <typename Staging> void RunStaging(benchmark::State& state, Staging staging) {
    CppSQLite3DB& db = TheShop().db();
    long count = 0;
    for (auto _ : state) {
        if (staging(db, count) != 0) {
            state.SkipWithError("staging failed");
            return;
        }
        state.PauseTiming();
        db.execDML(u"delete from SysPrintData");
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(count);
}

// The baseline of a staging: the plain query's rows read, then as many rows as the staging
// writes inserted raw in one transaction with one prepared statement.
template <typename Plain, typename Staging>
void RunPlainStaging(benchmark::State& state, Plain plain, Staging staging) {
    CppSQLite3DB& db = TheShop().db();
    long count = 0;
    if (staging(db, count) != 0) {
        state.SkipWithError("staging failed");
        return;
    }
    const int rows = db.execScalar(u"select count(*) from SysPrintData");
    db.execDML(u"delete from SysPrintData");
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain(db));
        CSQLiteTransaction transaction(db);
        CppSQLite3Statement insert = db.compileStatement(CPrintData::kInsertRowSql);
        for (int i = 0; i < rows; ++i) {
            insert.bindAll(0, i / 12, CString(u"Field"), AmountText(i * 1.25), CString(u"库存"),
                           CString(CPrintData::kMoney));
            insert.execDML();
            insert.reset();
        }
        transaction.commit();
        state.PauseTiming();
        db.execDML(u"delete from SysPrintData");
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

long PlainPeriodSums(CppSQLite3DB& db) {
    return Walk(db.execQuery(u"select ProductID, sum(InCount), sum(InAmount), sum(OutCount), "
                             u"sum(OutAmount) from Stocks where BillDate>=? and BillDate<=? "
                             u"group by ProductID",
                             CString(kFrom), CString(kTo)));
}

const char16_t* const kKey = u"货品01";

// The summary with a keyword as plain SQLite reads its rows: the products whose name or code
// holds the keyword, each one's opening row by one seek and its period rows by one range.
long PlainStockSummaryWithKey(CppSQLite3DB& db) {
    return Walk(db.execQuery(
        u"select o.ProductID, o.ProductName, o.ProductCode, o.UnitName, o.LastCount, "
        u"o.LastAmount, sum(s.InCount), sum(s.InAmount), sum(s.OutCount), sum(s.OutAmount) from "
        u"(select p.ProductID, x.ProductName, x.ProductCode, x.UnitName, x.LastCount, "
        u"x.LastAmount from Products p join Stocks x on x.StockID=(select StockID from Stocks "
        u"where ProductID=p.ProductID and BillDate<?1 order by BillDate desc, SortID desc limit "
        u"1) where p.ProductName like ?3 or p.ProductCode like ?3) o left join Stocks s on "
        u"s.ProductID=o.ProductID and s.BillDate>=?1 and s.BillDate<=?2 group by o.ProductID",
        CString(kFrom), CString(kTo), u"%" + CString(kKey) + u"%"));
}

long StockSummaryWithKey(CppSQLite3DB& db) {
    long count = 0;
    return Walk(CStocksBLL().GetStocks(db, kKey, kFrom, kTo, count, u"", {}));
}

// Both sides of the pair counted once before the timing; a difference stops the run.
template <typename Report> void RunKeyReport(benchmark::State& state, Report report) {
    CppSQLite3DB& db = TheShop().db();
    const long mine = StockSummaryWithKey(db);
    const long plain = PlainStockSummaryWithKey(db);
    if (mine != plain || mine == 0) {
        std::fprintf(stderr, "summary with key: report %ld rows, plain read %ld rows\n", mine,
                     plain);
        std::abort();
    }
    RunReport(state, report);
}

long PlainProductRows(CppSQLite3DB& db) {
    return Walk(db.execQuery(u"select * from Stocks where ProductID=? and BillDate>=? and "
                             u"BillDate<=? order by SortID",
                             500, CString(kFrom), CString(kTo)));
}

int StageSummary(CppSQLite3DB& db, long& count) {
    return CStocksBLL().InsertPrintDataByInfo(db, u"", kFrom, kTo, u"库存统计报告", 1, count, u"",
                                              {});
}

int StageProductLedger(CppSQLite3DB& db, long& count) {
    return CStocksBLL().InsertPrintDataByID(db, 500, kFrom, kTo, u"库存统计明细", 1, count);
}

void BM_PlainPeriodSums(benchmark::State& state) {
    RunReport(state, PlainPeriodSums);
}
BENCHMARK(BM_PlainPeriodSums)->Unit(benchmark::kMillisecond);

// The summary's plain sums, then its print rows written raw.
void BM_PlainPeriodSumsStaged(benchmark::State& state) {
    RunPlainStaging(state, PlainPeriodSums, StageSummary);
}
BENCHMARK(BM_PlainPeriodSumsStaged)->Unit(benchmark::kMillisecond);

// The summary's plain form: opening rows and period sums.
void BM_PlainStockSummary(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return Walk(db.execQuery(kPlainSummary, CString(kFrom), CString(kTo)));
    });
}
BENCHMARK(BM_PlainStockSummary)->Unit(benchmark::kMillisecond);

void BM_PlainStockSummaryWithKey(benchmark::State& state) {
    RunKeyReport(state, PlainStockSummaryWithKey);
}
BENCHMARK(BM_PlainStockSummaryWithKey)->Unit(benchmark::kMillisecond);

void BM_GetStocks(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        long count = 0;
        return Walk(CStocksBLL().GetStocks(db, u"", kFrom, kTo, count, u"全部类别", {}));
    });
}
BENCHMARK(BM_GetStocks)->Unit(benchmark::kMillisecond);

void BM_GetStocksWithKey(benchmark::State& state) {
    RunKeyReport(state, StockSummaryWithKey);
}
BENCHMARK(BM_GetStocksWithKey)->Unit(benchmark::kMillisecond);

void BM_GetStocksOlderForm(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return Walk(CStocksBLL().GetStocks(db, CppSQLite3Query(), kFrom, kTo));
    });
}
BENCHMARK(BM_GetStocksOlderForm)->Unit(benchmark::kMillisecond);

void BM_GetStocksOrderByAmount(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return Walk(CStocksBLL().GetStocksOrderByAmount(db, u"", kFrom, kTo, u"全部类别"));
    });
}
BENCHMARK(BM_GetStocksOrderByAmount)->Unit(benchmark::kMillisecond);

void BM_GetStocksOrderByCount(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return Walk(CStocksBLL().GetStocksOrderByCount(db, u"", kFrom, kTo));
    });
}
BENCHMARK(BM_GetStocksOrderByCount)->Unit(benchmark::kMillisecond);

// The rows a chart shows, as plain SQLite reads them: the summary ranked, its first ten.
long PlainChartRows(CppSQLite3DB& db, const char16_t* ranking) {
    return Walk(
        db.execQuery(CString(u"select * from (") + kPlainSummary + u")" + ranking + u" limit 10",
                     CString(kFrom), CString(kTo)));
}

// The filled pairs of a chart.
long Filled(const CString (&pairs)[10][2]) {
    long filled = 0;
    for (const auto& pair : pairs) {
        filled += pair[0].IsEmpty() ? 0 : 1;
    }
    return filled;
}

void BM_PlainCostChartRows(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return PlainChartRows(db, u" where ClosingAmount>=0 order by ClosingAmount desc");
    });
}
BENCHMARK(BM_PlainCostChartRows)->Unit(benchmark::kMillisecond);

void BM_PlainWareChartRows(benchmark::State& state) {
    RunReport(state,
              [](CppSQLite3DB& db) { return PlainChartRows(db, u" order by Closing desc"); });
}
BENCHMARK(BM_PlainWareChartRows)->Unit(benchmark::kMillisecond);

void BM_GetCostChartData(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        CString pairs[10][2];
        CString error;
        if (CStocksBLL().GetCostChartData(db, 10, kFrom, kTo, u"", pairs, error, u"") < 0) {
            return -1L;
        }
        return Filled(pairs);
    });
}
BENCHMARK(BM_GetCostChartData)->Unit(benchmark::kMillisecond);

void BM_PlainProductRows(benchmark::State& state) {
    RunReport(state, PlainProductRows);
}
BENCHMARK(BM_PlainProductRows)->Unit(benchmark::kMillisecond);

// One product's plain period rows, then the print rows of its ledger written raw.
void BM_PlainProductRowsStaged(benchmark::State& state) {
    RunPlainStaging(state, PlainProductRows, StageProductLedger);
}
BENCHMARK(BM_PlainProductRowsStaged)->Unit(benchmark::kMillisecond);

// The ledger's rows: the product's opening row (its last before the period) and its period
// rows.
void BM_PlainProductLedger(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return Walk(db.execQuery(u"select * from Stocks where StockID=(select StockID from "
                                 u"Stocks where ProductID=?1 and BillDate<?2 order by BillDate "
                                 u"desc, SortID desc limit 1)",
                                 500, CString(kFrom))) +
               PlainProductRows(db);
    });
}
BENCHMARK(BM_PlainProductLedger)->Unit(benchmark::kMillisecond);

void BM_GetStocksByProduct(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        long count = 0;
        return Walk(CStocksBLL().GetStocksByProduct(db, 500, kFrom, kTo, count));
    });
}
BENCHMARK(BM_GetStocksByProduct)->Unit(benchmark::kMillisecond);

// The same product's rows before the date, found by its ID.
void BM_PlainProductRowsBeforeDate(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return Walk(db.execQuery(u"select * from Stocks where ProductID=? and BillDate<? order "
                                 u"by BillDate, BillType",
                                 500, CString(kFrom)));
    });
}
BENCHMARK(BM_PlainProductRowsBeforeDate)->Unit(benchmark::kMillisecond);

void BM_GetStocksByProductBeforeDate(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        return Walk(CStocksBLL().GetStocksByProduct(db, u"", u"货品0500", u"", kFrom, u""));
    });
}
BENCHMARK(BM_GetStocksByProductBeforeDate)->Unit(benchmark::kMillisecond);

void BM_GetWareChartData(benchmark::State& state) {
    RunReport(state, [](CppSQLite3DB& db) {
        CString pairs[10][2];
        CString error;
        if (CStocksBLL().GetWareChartData(db, 10, kFrom, kTo, u"", pairs, error) < 0) {
            return -1L;
        }
        return Filled(pairs);
    });
}
BENCHMARK(BM_GetWareChartData)->Unit(benchmark::kMillisecond);

void BM_InsertPrintDataByInfo(benchmark::State& state) {
    RunStaging(state, StageSummary);
}
BENCHMARK(BM_InsertPrintDataByInfo)->Unit(benchmark::kMillisecond);

void BM_InsertPrintDataByID(benchmark::State& state) {
    RunStaging(state, StageProductLedger);
}
BENCHMARK(BM_InsertPrintDataByID)->Unit(benchmark::kMillisecond);

} // namespace
