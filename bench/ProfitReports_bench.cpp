// The profit reports and the sales and purchase statistics over a shop of 1,000,000 costed
// ledger rows (800,000 sales lines, 200,000 purchase lines, each with its bill line), each
// beside a plain aggregate over the same rows. Every benchmark walks its whole result.

#include "BenchSupport.h"
#include "PrintData.h"
#include "ProfitShop.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using Report = std::function<long(CppSQLite3DB&, CStocksBLL&)>;

// A plain query to set beside the reports: the rows it gives.
Report Plain(const CString& sql) {
    return [sql](CppSQLite3DB& db, CStocksBLL&) { return Walk(db.execQuery(sql)); };
}

// The March 2024 of a date column, as a further condition.
CString March2024(const char16_t* date) {
    return CString(u" and ") + date + u">='2024-03-01' and " + date + u"<='2024-03-31'";
}

// The sales lines of the ledger in the order of the profit detail by customer, with a
// further condition.
CString LedgerLines(const CString& condition) {
    return u"select BillDate, BillCode, ProductName, CompanyName, OutCount, SaleAmount, "
           u"OutAmount from Stocks where BillType='出货'" +
           condition + u" order by CompanyName, BillDate, ProductName";
}

// The same lines with the bill line and the bill that the profit detail reads.
CString JoinedLedgerLines(const CString& condition) {
    return u"select S.BillDate, S.BillCode, S.ProductName, S.CompanyName, I.ShowItemCount, "
           u"I.ShowPrice*B.DiscountRate, S.SaleAmount, S.OutAmount from Stocks S left join "
           u"SaleBillItems I on I.BillCode=S.BillCode and I.SaleItemID=S.BillItemID left join "
           u"SaleBills B on B.SaleID=I.SaleID where S.BillType='出货'" +
           condition + u" order by S.CompanyName, S.BillDate, S.ProductName";
}

// The sales or purchase statistics of the whole period as plain SQLite reads them: the
// totals of the period's bills (of one partner with the condition), then their lines joined
// to those bills and summed per product. The groups it gives.
Report BillStatistics(const char16_t* bills, const char16_t* lines, const char16_t* partner) {
    const auto period = [partner](const CString& alias) {
        return u" where " + alias + u"BillDate>='" + kFrom + u"' and " + alias + u"BillDate<='" +
               kTo + u"'" + (*partner ? u" and " + alias + partner : CString());
    };
    const CString totals =
        u"select total(DiscountAmount), total(BillAmount) from " + CString(bills) + period(u"");
    const CString grouped = u"select I.ProductName, total(I.ItemCount), total(I.Amount) from " +
                            CString(lines) + u" I join " + bills + u" B on B.BillCode=I.BillCode" +
                            period(u"B.") + u" group by I.ProductName";
    return [totals, grouped](CppSQLite3DB& db, CStocksBLL&) {
        Walk(db.execQuery(totals));
        return Walk(db.execQuery(grouped));
    };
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
        // Read once in table order: through the product-name index, which hands the rows over
        // in group order, each row costs a seek of its own (about four times slower).
        {"PlainAggregateLedgerByProduct",
         Plain(u"select ProductName, total(SaleAmount), total(OutAmount) from "
               u"Stocks not indexed where BillType='出货' group by ProductName")},
        // The sales and purchase statistics as their reports read them: the period's bills
        // summed, then the lines of those bills summed per product.
        {"PlainAggregateSaleLines", BillStatistics(u"SaleBills", u"SaleBillItems", u"")},
        {"PlainAggregatePurchaseLines", BillStatistics(u"PurBills", u"PurBillItems", u"")},
        {"PlainAggregateOnePartnerLines",
         BillStatistics(u"SaleBills", u"SaleBillItems", u"CompanyName like '%客户100%'")},
        {"PlainLedgerLinesSorted", Plain(LedgerLines(u""))},
        {"PlainLedgerLinesJoinedSorted", Plain(JoinedLedgerLines(u""))},
        {"PlainLedgerLinesJoinedOneMonth", Plain(JoinedLedgerLines(March2024(u"S.BillDate")))},
        {"PlainLedgerLinesOneMonth", Plain(LedgerLines(March2024(u"BillDate")))},
        {"PlainSaleLinesSorted",
         Plain(u"select I.ProductName, B.BillDate, B.BillCode, B.CompanyName, "
               u"I.ShowItemCount, I.ShowPrice, I.Amount from SaleBillItems I join "
               u"SaleBills B on B.BillCode=I.BillCode order by I.ProductName, "
               u"B.BillDate, B.BillCode, B.CompanyName")},
        // The staged totals and lines with the totals row the staging adds.
        {"PlainAggregateSaleLinesWithTotal",
         [](CppSQLite3DB& db, CStocksBLL&) {
             return Walk(db.execQuery(u"select ProductName, total(ItemCount), total(Amount) "
                                      u"from SaleBillItems group by ProductName")) +
                    Walk(db.execQuery(u"select total(ItemCount), total(Amount) from "
                                      u"SaleBillItems"));
         }},
        {"PlainSaleLinesOneProductWithTotal",
         [](CppSQLite3DB& db, CStocksBLL&) {
             return Walk(db.execQuery(
                        u"select I.ProductName, B.BillDate, B.BillCode, B.CompanyName, "
                        u"I.ShowItemCount, I.ShowPrice, I.Amount from SaleBillItems I join "
                        u"SaleBills B on B.BillCode=I.BillCode where I.ProductName='货品100' "
                        u"order by B.BillDate, B.BillCode, B.CompanyName")) +
                    Walk(db.execQuery(u"select total(ShowItemCount), total(Amount) from "
                                      u"SaleBillItems where ProductName='货品100'"));
         }},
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
             // Counted in lines, as the staging counts them.
             return static_cast<long>(lines);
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
            ->Iterations(1);
    }
    return true;
}();

} // namespace
