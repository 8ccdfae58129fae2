// The sales statistics pages as the user opens them over the bills of the profit
// benchmark's shop (200,000 sales bills and 50,000 purchase bills of four lines each,
// 1,000,000 lines): the summary run with its grid, and one product's detail with its grid,
// each beside a plain aggregate of the same rows. Goal: each page within 3x its aggregate.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BillRptDetailDlg.h"
#include "BillRptTotalDlg.h"
#include "PageContext.h"
#include "ProfitShop.h"

#include <QApplication>
#include <QDateEdit>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

namespace {

// The shop and a page context on the same file, built once per run.
CPageContext& Context() {
    static BenchAccountSet shop;
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        shop.db.execDML(u"begin transaction;");
        // The profit shop's bills, without its ledger: the statistics read bill lines.
        InsertSide(shop.db, true, kSaleBills, false);
        InsertSide(shop.db, false, kPurchaseBills, false);
        shop.db.execDML(u"commit transaction;");
        std::cerr << "bill lines: "
                  << shop.db.execScalar(u"select (select count(*) from SaleBillItems) + "
                                        u"(select count(*) from PurBillItems)")
                  << std::endl;
        context = std::make_unique<CPageContext>();
        context->m_db.open(CString(std::getenv("LUMARO_HOME")) + u"/data.lmr");
        context->m_bIsAdmin = 1;
        context->m_bProdCode = TRUE;
    }
    return *context;
}

void SetWholePeriod(QDateEdit* from, QDateEdit* to) {
    from->setDate(QDate(2023, 1, 1));
    to->setDate(QDate(2024, 12, 31));
}

void BM_PageBillRptTotalSales(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    CBillRptTotalDlg page(context, nullptr);
    page.m_strType = u"销售";
    page.OnInitDialog();
    page.resize(1200, 800);
    SetWholePeriod(page.m_dtpFrom, page.m_dtpTo);
    for (auto _ : state) {
        page.RunStatistics();
    }
    state.counters["rows"] = static_cast<double>(page.m_lRowCount);
}

void BM_PageBillRptDetailOneProduct(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    CBillRptDetailDlg page(context, nullptr);
    page.m_strType = u"销售";
    page.OnInitDialog();
    page.resize(1200, 800);
    for (auto _ : state) {
        page.m_strKey = u"|货品100|个|2023-01-01|2024-12-31";
        page.RunDetail();
    }
    state.counters["rows"] = static_cast<double>(page.m_lRowCount);
}

// The same rows as plain SQLite reads them: the summary's groups, the product's lines.
void BM_PlainSaleLinesByProduct(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(
            u"select I.ProductName, total(I.ItemCount), total(I.Amount) from SaleBillItems I "
            u"join SaleBills B on B.BillCode=I.BillCode where B.BillDate>='2023-01-01' and "
            u"B.BillDate<='2024-12-31' group by I.ProductName order by I.ProductName"));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_PlainSaleLinesOfOneProduct(benchmark::State& state) {
    BenchApplication();
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(
            u"select B.BillDate, B.BillCode, B.CompanyName, I.ShowItemCount, I.ShowPrice, "
            u"I.Amount from SaleBillItems I join SaleBills B on B.BillCode=I.BillCode where "
            u"I.ProductName='货品100' and B.BillDate>='2023-01-01' and B.BillDate<='2024-12-31' "
            u"order by B.BillDate, B.BillCode, B.CompanyName"));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const bool kRegistered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"PlainSaleLinesByProduct", BM_PlainSaleLinesByProduct},
        {"PageBillRptTotalSales", BM_PageBillRptTotalSales},
        {"PlainSaleLinesOfOneProduct", BM_PlainSaleLinesOfOneProduct},
        {"PageBillRptDetailOneProduct", BM_PageBillRptDetailOneProduct},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    return true;
}();

} // namespace
