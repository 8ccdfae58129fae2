// Filling, sorting and painting a spread grid of 10,000 rows, the size of a long report, and
// the fill of a long list page.

#include "BenchApplication.h"
#include "CString.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 12;

// The general text type is set first and the types of columns 4, 5 and 9 after it, so that the
// number, currency and button settings are the last made for their columns.
void SetUpReport(CSpreadGrid& grid) {
    grid.resize(1000, 600);
    grid.SetMaxCols(kCols);
    grid.SetMaxRows(kRows);
    grid.SetCellType(-1, -1, CSpreadCellType::StaticText());
    grid.SetCellType(4, -1, CSpreadCellType::Number(2, -1e15, 1e15, true));
    grid.SetCellType(5, -1, CSpreadCellType::Currency(2, -1e15, 1e15, true));
    grid.SetCellType(9, -1, CSpreadCellType::Button(QStringLiteral("明细")));
}

void Fill(CSpreadGrid& grid) {
    for (int r = 1; r <= kRows; ++r) {
        grid.SetText(0, r, QString::number(r));
        grid.SetText(1, r, QStringLiteral("P%1").arg(r, 5, 10, QLatin1Char('0')));
        grid.SetText(2, r, QStringLiteral("货品名称 %1").arg(r));
        grid.SetText(3, r, QStringLiteral("个"));
        // 7919 shares no factor with 10000, so rows 1 to 10000 get each value from 0 to 9999
        // exactly once in scattered order: 7919, 5838, 3757 and so on. This gives the sort
        // benchmark distinct keys that are not already in order.
        grid.SetText(4, r, QString::number((r * 7919) % 10000));
        grid.SetText(5, r, QString::number(r * 1.25, 'f', 2));
        for (int c = 6; c <= 8; ++c) {
            grid.SetText(c, r, QString::number(c * r));
        }
        grid.SetText(10, r, QString::number(r));
    }
}

void BM_FillTenThousandRows(benchmark::State& state) {
    BenchApplication();
    // Argument 0 fills with redraw off and 1 leaves it on, to show what redrawing costs during a
    // fill. Building, showing and destroying the grid are timed in both.
    const bool redraw = state.range(0) != 0;
    for (auto _ : state) {
        CSpreadGrid grid;
        SetUpReport(grid);
        grid.show();
        grid.SetRedraw(redraw);
        Fill(grid);
        grid.SetRedraw(true);
        benchmark::DoNotOptimize(grid.GetDataRowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillTenThousandRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A list page's fill as the supplier and customer pages do it, without their query: rows
// added in growing blocks, result-set texts, link cells and one colour over every row, and
// the total summed back from the amount column.
void BM_ListPageFillTenThousandRows(benchmark::State& state) {
    BenchApplication();
    // Built before the loop so that making the strings is not timed. The loop takes pointers into
    // them, so the vector must stay unchanged while it runs.
    std::vector<std::u16string> names(kRows);
    for (int r = 0; r < kRows; ++r) {
        names[r] = QStringLiteral("供应商%1").arg(r, 5, 10, QLatin1Char('0')).toStdU16String();
    }
    const QString link = QStringLiteral("删除");
    CSpreadGrid grid;
    grid.resize(1000, 600);
    grid.SetMaxCols(kCols);
    grid.SetCellType(1, -1, kCols, -1, CSpreadCellType::StaticText());
    grid.SetCellType(6, -1, CSpreadCellType::Number(2, -1e15, 1e15, true));
    grid.show();
    double total = 0.0;
    for (auto _ : state) {
        grid.SetRedraw(false);
        // The same grid serves every pass, so the old rows are cleared while GetMaxRows still
        // covers them, and only then is the grid cut to 20 for the growth to start over.
        grid.ClearRange(1, 1, kCols, grid.GetMaxRows());
        grid.SetMaxRows(20);
        for (int r = 1; r <= kRows; ++r) {
            if (r > grid.GetMaxRows()) {
                // Doubling keeps the resizes few: row 21 makes it 40, and row 5121 makes it 10240,
                // the ninth and last step. The surplus is trimmed to kRows after the fill.
                grid.SetMaxRows(std::max(r, 2 * grid.GetMaxRows()));
            }
            const char16_t* name = names[r - 1].c_str();
            for (int c = 1; c <= 5; ++c) {
                grid.SetText(c, r, name);
            }
            grid.SetText(6, r, CString(QString::number(r * 1.5, 'f', 2).toStdU16String()));
            grid.SetText(7, r, u"0");
            grid.SetText(8, r, name);
            grid.SetText(9, r, link);
        }
        grid.SetMaxRows(kRows);
        grid.SetCellType(9, 1, 9, kRows, CSpreadCellType::Button(link));
        grid.SetColorRange(1, 1, kCols, kRows, 0xFFFFFF, 0x3C3C3C);
        grid.SetRedraw(true);
        total = 0.0;
        for (int r = 1; r <= kRows; ++r) {
            double value = 0.0;
            // A cell that yields no number is left out of the sum. With all of them read, the
            // total is 1.5 * 50,005,000 = 75,007,500.
            if (grid.GetFloat(6, r, &value)) {
                total += value;
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListPageFillTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_SortTenThousandRows(benchmark::State& state) {
    BenchApplication();
    CSpreadGrid grid;
    SetUpReport(grid);
    Fill(grid);
    bool ascending = true;
    for (auto _ : state) {
        // The direction flips on each pass; otherwise every pass after the first would sort rows
        // already in order.
        grid.SortByColumn(4, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_PaintAndScroll(benchmark::State& state) {
    BenchApplication();
    CSpreadGrid grid;
    SetUpReport(grid);
    Fill(grid);
    grid.show();
    int row = 1;
    for (auto _ : state) {
        grid.SetTopRow(row);
        // Grabbing renders the widget into a pixmap at once, so the painting is timed without an
        // event loop.
        benchmark::DoNotOptimize(grid.grab());
        // The top row goes 1, 98, 195 up to 9992, then back to 1, so it stays within the 10,000
        // rows.
        row = row > kRows - 100 ? 1 : row + 97;
    }
}
BENCHMARK(BM_PaintAndScroll)->Unit(benchmark::kMillisecond);

} // namespace
