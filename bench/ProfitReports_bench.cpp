// The profit reports and the sales and purchase statistics over a shop of 1,000,000 costed
// ledger rows (800,000 sales lines, 200,000 purchase lines, each with its bill line), each
// beside a plain aggregate over the same rows. Every benchmark walks its whole result.

#include "BenchSupport.h"
#include "PrintData.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"

#include <functional>
#include <iostream>
#include <utility>
#include <vector>

namespace {

constexpr int kSaleBills = 200000;
constexpr int kPurchaseBills = 50000;
constexpr int kLinesPerBill = 4;
constexpr int kProducts = 2000;
constexpr int kCustomers = 500;
constexpr int kSuppliers = 50;
constexpr int kDays = 2 * 336; // two years of 28-day months

const CString kFrom = u"2023-01-01";
const CString kTo = u"2024-12-31";

// The bills of one side with their lines, and one ledger row per line, by direct inserts.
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
    CppSQLite3Statement ledger = db.compileStatement(
        u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, ProductName, "
        u"ProductCode, SearchCode, CompanyID, CompanyName, TypeName, UnitName, InCount, InPrice, "
        u"InAmount, OutCount, SalePrice, SaleAmount, OutPrice, OutAmount, IsCale, IsCale2) "
        u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '其他类别', '个', ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)");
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
        double total = 0;
        struct Line {
            int product;
            double count;
            double price;
        } items[kLinesPerBill];
        for (Line& item : items) {
            item = {1 + next(kProducts), 1.0 + next(9), 5.0 + next(400) / 4.0};
            total += item.count * item.price;
        }
        header.bindAll(code, partner, partnerName, total, total * 0.95, date).execDML();
        const long long billID = db.lastRowId();
        for (const Line& item : items) {
            const CString name = Text(u"货品%d", item.product);
            const CString productCode = Text(u"P%05d", item.product);
            const CString search = Text(u"HP%d", item.product);
            const double amount = item.count * item.price;
            line.bindAll(billID, code, item.product, productCode, name, search, item.count,
                         item.count, item.price, item.price, amount)
                .execDML();
            const long long lineID = db.lastRowId();
            const double cost = sale ? item.count * item.price * 0.7 : 0;
            ledger
                .bindAll(CString(sale ? u"出货" : u"进货"), date, code, lineID, item.product, name,
                         productCode, search, partner, partnerName, sale ? 0.0 : item.count,
                         sale ? 0.0 : item.price * 0.95, sale ? 0.0 : amount * 0.95,
                         sale ? item.count : 0.0, sale ? item.price * 0.95 : 0.0,
                         sale ? amount * 0.95 : 0.0, sale ? item.price * 0.7 : 0.0, cost)
                .execDML();
        }
    }
}

// The shop, built once per run; its program folder goes at exit.
CppSQLite3DB& Shop() {
    static BenchAccountSet shop;
    static bool built = false;
    if (!built) {
        built = true;
        shop.db.execDML(u"begin transaction;");
        InsertSide(shop.db, true, kSaleBills);
        InsertSide(shop.db, false, kPurchaseBills);
        shop.db.execDML(u"commit transaction;");
        std::cerr << "ledger rows: " << shop.db.execScalar(u"select count(*) from Stocks")
                  << std::endl;
    }
    return shop.db;
}

using Report = std::function<long(CppSQLite3DB&, CStocksBLL&)>;

// A plain query to set beside the reports: the rows it gives.
Report Plain(const char16_t* sql) {
    return [sql](CppSQLite3DB& db, CStocksBLL&) { return Walk(db.execQuery(sql)); };
}

using StagingFn = int (CStocksBLL::*)(CppSQLite3DB&, CString, CString, CString, long, CString,
                                      long&, CString&);

// A per-partner or per-product profit staging over the whole period: the rows it stages.
Report TotalsStaging(StagingFn stage, const char16_t* printType) {
    return [stage, printType](CppSQLite3DB& db, CStocksBLL& stocks) {
        long count = 0;
        CString error;
        (stocks.*stage)(db, u"", kFrom, kTo, 1, printType, count, error);
        return count;
    };
}

// Each report with the rows it gives (or stages), and the plain queries to set them beside.
const std::vector<std::pair<const char*, Report>>& Reports() {
    static const std::vector<std::pair<const char*, Report>> reports = {
        {"PlainAggregateLedgerByCustomer",
         Plain(u"select CompanyName, total(SaleAmount), total(OutAmount) from "
               u"Stocks where BillType='出货' group by CompanyName")},
        {"PlainAggregateLedgerByProduct",
         Plain(u"select ProductName, total(SaleAmount), total(OutAmount) from "
               u"Stocks where BillType='出货' group by ProductName")},
        {"PlainAggregateSaleLines",
         Plain(u"select ProductName, total(ItemCount), total(Amount) from "
               u"SaleBillItems group by ProductName")},
        {"PlainLedgerLinesSorted",
         Plain(u"select BillDate, BillCode, ProductName, CompanyName, OutCount, "
               u"SaleAmount, OutAmount from Stocks where BillType='出货' order by "
               u"CompanyName, BillDate, ProductName")},
        // The same lines with the bill line and the bill that the profit detail reads.
        {"PlainLedgerLinesJoinedSorted",
         Plain(u"select S.BillDate, S.BillCode, S.ProductName, S.CompanyName, "
               u"I.ShowItemCount, I.ShowPrice*B.DiscountRate, S.SaleAmount, S.OutAmount from "
               u"Stocks S left join SaleBillItems I on I.BillCode=S.BillCode and "
               u"I.SaleItemID=S.BillItemID left join SaleBills B on B.SaleID=I.SaleID where "
               u"S.BillType='出货' order by S.CompanyName, S.BillDate, S.ProductName")},
        {"PlainLedgerLinesOneMonth",
         Plain(u"select BillDate, BillCode, ProductName, CompanyName, OutCount, "
               u"SaleAmount, OutAmount from Stocks where BillType='出货' and "
               u"BillDate>='2024-03-01' and BillDate<='2024-03-31' order by "
               u"CompanyName, BillDate, ProductName")},
        {"PlainSaleLinesSorted",
         Plain(u"select I.ProductName, B.BillDate, B.BillCode, B.CompanyName, "
               u"I.ShowItemCount, I.ShowPrice, I.Amount from SaleBillItems I join "
               u"SaleBills B on B.BillCode=I.BillCode order by I.ProductName, "
               u"B.BillDate, B.BillCode, B.CompanyName")},
        {"PlainSaleLinesOneProduct",
         Plain(u"select I.ProductName, B.BillDate, B.BillCode, B.CompanyName, "
               u"I.ShowItemCount, I.ShowPrice, I.Amount from SaleBillItems I join "
               u"SaleBills B on B.BillCode=I.BillCode where I.ProductName='货品100' order by "
               u"B.BillDate, B.BillCode, B.CompanyName")},
        // Raw inserts in one transaction of as many staging rows as the one-month profit
        // detail stages (12 per line and the head rows).
        {"PlainStagingRowsOneMonth",
         [](CppSQLite3DB& db, CStocksBLL&) {
             const int lines = db.execScalar(
                 u"select count(*) from Stocks where BillType='出货' and BillDate>='2024-03-01' "
                 u"and BillDate<='2024-03-31'");
             const long rows = 12L * lines;
             CSQLiteTransaction transaction(db);
             CppSQLite3Statement insert = db.compileStatement(CPrintData::kInsertRowSql);
             for (long i = 0; i < rows; ++i) {
                 insert.bindAll(1, i / 12, CString(u"Field"), AmountText(i * 1.25),
                                CString(u"利润明细"), CString(CPrintData::kMoney));
                 insert.execDML();
                 insert.reset();
             }
             transaction.commit();
             db.execDML(u"delete from SysPrintData");
             return rows;
         }},
        {"GetProfitSumByCust",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.GetProfitSumByCust(db, u"", kFrom, kTo, total));
         }},
        {"GetProfitSumByProd",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.GetProfitSumByProd(db, u"", u"", kFrom, kTo, total));
         }},
        {"GetProfitSumByCustOrderByProfit",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.GetProfitSumByCustOrderByProfit(db, u"", kFrom, kTo, total));
         }},
        {"GetProfitSumByProdOrderByProfit",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.GetProfitSumByProdOrderByProfit(db, u"", kFrom, kTo, total));
         }},
        {"GetProfitDetailByCustomer",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.GetProfitDetailByCustProd(db, 1, u"", u"", kFrom, kTo, total));
         }},
        {"GetProfitDetailByProduct",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.GetProfitDetailByCustProd(db, 2, u"", u"", kFrom, kTo, total));
         }},
        {"GetProfitDetailOneMonth",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.GetProfitDetailByCustProd(db, 1, u"", u"", u"2024-03-01",
                                                          u"2024-03-31", total));
         }},
        {"GetCustProfitChartData",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             CString pairs[10][2];
             CString error;
             return static_cast<long>(
                 stocks.GetCustProfitChartData(db, 10, kFrom, kTo, u"", pairs, error, u""));
         }},
        {"GetProdProfitChartData",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             CString pairs[10][2];
             CString error;
             return static_cast<long>(
                 stocks.GetProdProfitChartData(db, 10, kFrom, kTo, u"", pairs, error, u""));
         }},
        {"InsertCustProfitPrintData",
         TotalsStaging(&CStocksBLL::InsertCustProfitPrintData, u"客户利润报告")},
        {"InsertProdProfitPrintData",
         TotalsStaging(&CStocksBLL::InsertProdProfitPrintData, u"货品利润报告")},
        // The detail staging over one month: about 33,000 lines of 12 rows each.
        {"InsertItemProfitPrintDataOneMonth",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long count = 0;
             CString error;
             stocks.InsertItemProfitPrintData(db, u"", u"2024-03-01", u"2024-03-31", 1, 1, count,
                                              error);
             return count;
         }},
        {"QueryBillRptTotalSales",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.QueryBillRptTotal(db, 1, u"", kFrom, kTo, total));
         }},
        {"QueryBillRptTotalPurchases",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.QueryBillRptTotal(db, 2, u"", kFrom, kTo, total));
         }},
        {"QueryBillRptTotalOnePartner",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.QueryBillRptTotal(db, 1, u"客户100", kFrom, kTo, total));
         }},
        {"QueryBillRptDetailAllSales",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.QueryBillRptDetail(db, 1, u"", u"", u"", kFrom, kTo, total));
         }},
        {"QueryBillRptDetailOneProduct",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long total = 0;
             return Walk(stocks.QueryBillRptDetail(db, 1, u"", u"货品100", u"", kFrom, kTo, total));
         }},
        {"InsertPrintBillRptTotal",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long count = 0;
             stocks.InsertPrintBillRptTotal(db, 1, u"", kFrom, kTo, count);
             return count;
         }},
        {"InsertPrintBillRptDetailOneProduct",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long count = 0;
             stocks.InsertPrintBillRptDetail(db, 1, u"", u"货品100", u"", kFrom, kTo, count);
             return count;
         }},
    };
    return reports;
}

const bool kRegistered = [] {
    for (const auto& [name, report] : Reports()) {
        benchmark::RegisterBenchmark(name,
                                     [report = report](benchmark::State& state) {
                                         CppSQLite3DB& db = Shop();
                                         CStocksBLL stocks;
                                         long rows = 0;
                                         for (auto _ : state) {
                                             rows = report(db, stocks);
                                         }
                                         state.counters["rows"] = static_cast<double>(rows);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

} // namespace
