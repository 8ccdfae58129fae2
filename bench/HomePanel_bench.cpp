// The home page's refresh as the main window runs it when the home tab comes back (the
// strip's page and the stock-warning count), on the shop of the stock benchmarks (1,000
// products, 1,000,000 ledger rows, one stock row per product, a tenth beyond its limits),
// beside the plain count of the same rows. Goal: within 3x the plain count.

#include "AppItem.h"
#include "BenchApplication.h"
#include "BenchSupport.h"
#include "CppSQLite3.h"
#include "HomeHost.h"
#include "HomePanelDlg.h"
#include "ProductsBLL.h"
#include "StockShop.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const char16_t* const kPlainCount =
    u"select count(*) from ProductStock where ((CurStock>HighLimit or CurStock<LowLimit) and "
    u"HighLimit<>LowLimit) or CurStock<0";

// The shop with its stock rows: limits 10 to 200, every tenth product below its lower limit.
CppSQLite3DB& ShopWithStock() {
    CppSQLite3DB& db = TheShop().db();
    if (db.execScalar(u"select count(*) from ProductStock") == 0) {
        db.execDML(u"begin transaction;");
        CppSQLite3Statement row = db.compileStatement(
            u"insert into ProductStock (ProductID, ProductName, ProductCode, WarehouseID, "
            u"WarehouseName, UnitID, UnitName, CurStock, HighLimit, LowLimit) values (?, ?, ?, "
            u"1, '默认仓库', 6, '个', ?, 200, 10)");
        for (int p = 1; p <= kProducts; ++p) {
            row.bindAll(p, Text(u"货品%04d", p), Text(u"HP%04d", p), p % 10 == 0 ? 5 : 100);
            row.execDML();
        }
        db.execDML(u"commit transaction;");
    }
    return db;
}

// The main window as the home page sees it: the shop's count and twelve apps.
class BenchHomeHost : public CHomeHost {
public:
    explicit BenchHomeHost(CppSQLite3DB& db) : m_db(db) {
        for (int i = 0; i < 12; ++i) {
            auto item = std::make_unique<CAppItem>();
            item->FuncName = Text(u"应用%02d", i + 1);
            item->SmallIcon = u"F1030_S.bmp";
            item->IsUse = 1;
            m_apps.push_back(item.get());
            m_owned.push_back(std::move(item));
        }
    }
    void OpenFunction(int, const CString&, int) override {}
    int GetStockWarningCount() override {
        return CProductsBLL().GetCustProductForWaringCount(m_db);
    }
    const std::vector<CAppItem*>& Apps() override { return m_apps; }

private:
    CppSQLite3DB& m_db;
    std::vector<std::unique_ptr<CAppItem>> m_owned;
    std::vector<CAppItem*> m_apps;
};

void BM_HomeRefreshWithWarningCount(benchmark::State& state) {
    BenchApplication();
    CppSQLite3DB& db = ShopWithStock();
    BenchHomeHost host(db);
    CHomePanelDlg panel(host, nullptr);
    panel.OnInitDialog();
    panel.resize(849, 480);
    for (auto _ : state) {
        panel.Refresh();
    }
    // The stock rows counted as warnings.
    state.counters["rows"] = host.GetStockWarningCount();
}

void BM_PlainWarningCount(benchmark::State& state) {
    CppSQLite3DB& db = ShopWithStock();
    int count = 0;
    for (auto _ : state) {
        count = db.execScalar(kPlainCount);
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = count;
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("PlainWarningCount", BM_PlainWarningCount)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HomeRefreshWithWarningCount", BM_HomeRefreshWithWarningCount)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
