// Backup and restore of an account set of 1,000,000 stock-ledger rows through the backup
// service, beside a plain copy of the file. Goal: each within 60 s.

#include "BackupShop.h"

#include <filesystem>
#include <memory>

namespace {

using backup_bench::LargeShop;
using backup_bench::Shop;

void BM_BackupTo(benchmark::State& state) {
    LargeShop& shop = Shop();
    const CString target = GetProgramFolder() + u"data_20240301120000.bak";
    for (auto _ : state) {
        CString error;
        if (!shop.Service().BackupTo(target, error)) {
            state.SkipWithError(error.ToUtf8().c_str());
        }
    }
}

// A whole restore: the file opened and checked, the safety copy, the copy into the set.
void BM_Restore(benchmark::State& state) {
    LargeShop& shop = Shop();
    for (auto _ : state) {
        CString version;
        CString error;
        if (!shop.Service().CheckRestoreFile(shop.BackupPath(), version, error) ||
            !shop.Service().RestoreChecked(error)) {
            state.SkipWithError(error.ToUtf8().c_str());
        }
    }
}

// What the old way cost: a copy of the closed file.
void BM_PlainCopy(benchmark::State& state) {
    LargeShop& shop = Shop();
    const std::filesystem::path source(shop.DataPath().ToUtf8());
    const std::filesystem::path target(GetProgramFolder().ToUtf8() + "plain_copy.bak");
    for (auto _ : state) {
        std::filesystem::copy_file(source, target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(source));
}

} // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BackupTo)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Restore)->Unit(benchmark::kSecond)->Iterations(1);
