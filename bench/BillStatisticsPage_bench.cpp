// The sales statistics pages as the user opens them over the bills of the profit
// benchmark's shop (200,000 sales bills and 50,000 purchase bills of four lines each,
// 1,000,000 lines): the summary run with its grid, and one product's detail with its grid,
// each beside a plain aggregate of the same rows. Goal: each page within 3x its aggregate.

#include "BenchSupport.h"
#include "BillRptDetailDlg.h"
#include "BillRptTotalDlg.h"
#include "PageContext.h"

#include <QApplication>
#include <QDateEdit>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

namespace {

constexpr int kSaleBills = 200000;
constexpr int kPurchaseBills = 50000;
constexpr int kLinesPerBill = 4;
constexpr int kProducts = 2000;
constexpr int kCustomers = 500;
constexpr int kSuppliers = 50;
constexpr int kDays = 2 * 336; // two years of 28-day months

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "statistics-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The bills of one side with their lines, by direct inserts, drawn as the profit benchmark
// draws them (same seeds, partners, products and prices).
void InsertSide(CppSQLite3DB& db, bool sale, int bills) {
    const CString headers = sale ? u"SaleBills" : u"PurBills";
    const CString lines = sale ? u"SaleBillItems" : u"PurBillItems";
    CppSQLite3Statement header = db.compileStatement(
        u"insert into " + headers +
        u" (BillCode, BillType, CompanyID, CompanyName, BillAmount, DiscountAmount, "
        u"DiscountRate, BillDate) values (?, 1, ?, ?, ?, ?, 0.95, ?)");
    CppSQLite3Statement line = db.compileStatement(
        u"insert into " + lines + (sale ? u" (SaleID" : u" (PurID") +
        u", BillCode, ProductID, ProductCode, ProductName, SearchCode, TypeName, ItemCount, "
        u"UnitName, ShowUnitName, ShowItemCount, ShowPrice, Price, Amount) values (?, ?, ?, ?, ?, "
        u"?, '其他类别', ?, '个', '个', ?, ?, ?, ?)");
    unsigned seed = sale ? 7u : 11u;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int b = 0; b < bills; ++b) {
        const CString code = Text(sale ? u"XSD%08d" : u"JHD%08d", b + 1);
        const int partner = sale ? 10 + next(kCustomers) : 10 + kCustomers + next(kSuppliers);
        const CString partnerName = Text(sale ? u"客户%d" : u"供应商%d", partner);
        const CString date = DayText(b * kDays / bills, 2023);
        struct Line {
            int product;
            double count;
            double price;
        } items[kLinesPerBill];
        double total = 0;
        for (Line& item : items) {
            item = {1 + next(kProducts), 1.0 + next(9), 5.0 + next(400) / 4.0};
            total += item.count * item.price;
        }
        header.bindAll(code, partner, partnerName, total, total * 0.95, date).execDML();
        const long long billID = db.lastRowId();
        for (const Line& item : items) {
            line.bindAll(billID, code, item.product, Text(u"P%05d", item.product),
                         Text(u"货品%d", item.product), Text(u"HP%d", item.product), item.count,
                         item.count, item.price, item.price, item.count * item.price)
                .execDML();
        }
    }
}

// The shop and a page context on the same file, built once per run.
CPageContext& Context() {
    static BenchAccountSet shop;
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        shop.db.execDML(u"begin transaction;");
        InsertSide(shop.db, true, kSaleBills);
        InsertSide(shop.db, false, kPurchaseBills);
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
    EnsureApplication();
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
    EnsureApplication();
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
    EnsureApplication();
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
    EnsureApplication();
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
