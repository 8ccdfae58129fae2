// Filling, sorting and painting a spread grid of 10,000 rows, the size of a long report.

#include "SpreadGrid.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "grid-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

constexpr int kRows = 10000;
constexpr int kCols = 12;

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
        grid.SetText(4, r, QString::number((r * 7919) % 10000));
        grid.SetText(5, r, QString::number(r * 1.25, 'f', 2));
        for (int c = 6; c <= 8; ++c) {
            grid.SetText(c, r, QString::number(c * r));
        }
        grid.SetText(10, r, QString::number(r));
    }
}

void BM_FillTenThousandRows(benchmark::State& state) {
    EnsureApplication();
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

void BM_SortTenThousandRows(benchmark::State& state) {
    EnsureApplication();
    CSpreadGrid grid;
    SetUpReport(grid);
    Fill(grid);
    bool ascending = true;
    for (auto _ : state) {
        grid.SortByColumn(4, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_PaintAndScroll(benchmark::State& state) {
    EnsureApplication();
    CSpreadGrid grid;
    SetUpReport(grid);
    Fill(grid);
    grid.show();
    int row = 1;
    for (auto _ : state) {
        grid.SetTopRow(row);
        benchmark::DoNotOptimize(grid.grab());
        row = row > kRows - 100 ? 1 : row + 97;
    }
}
BENCHMARK(BM_PaintAndScroll)->Unit(benchmark::kMillisecond);

} // namespace
