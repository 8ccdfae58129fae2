// The profit reports and the sales and purchase statistics over a shop of 1,000,000 costed
// ledger rows (800,000 sales lines, 200,000 purchase lines, each with its bill line), each
// beside a plain aggregate over the same rows. Every benchmark walks its whole result.

#include "BenchSupport.h"
#include "PrintData.h"
#include "ProfitShop.h"
#include "SQLiteTransaction.h"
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

// The orders of the profit detail: by customer, and by product (whose lines of one product
// and day are many, so the ledger row's number orders them as in the report).
const CString kCustomerOrder = u" order by S.CompanyName, S.BillDate, S.ProductName";
const CString kProductOrder = u" order by S.ProductName, S.BillDate, S.StockID";

// The sales lines of the ledger with the bill line and the bill that the profit detail reads
// for each (its shown count and discounted price), with a further condition, in the order of
// the detail they stand beside.
CString JoinedLedgerLines(const CString& condition, const CString& order = kCustomerOrder) {
    return u"select S.BillDate, S.BillCode, S.ProductName, S.CompanyName, I.ShowItemCount, "
           u"I.ShowPrice*B.DiscountRate, S.SaleAmount, S.OutAmount from Stocks S left join "
           u"SaleBillItems I on I.BillCode=S.BillCode and I.SaleItemID=S.BillItemID left join "
           u"SaleBills B on B.SaleID=I.SaleID where S.BillType='出货'" +
           condition + order;
}

// The sales or purchase statistics of the whole period as plain SQLite reads them: the
// totals of the period's bills (of one partner with the condition), then their lines joined
// to those bills and summed per product. The groups it gives.
std::vector<CString> BillStatisticsReads(const char16_t* bills, const char16_t* lines,
                                         const char16_t* partner) {
    const auto period = [partner](const CString& alias) {
        return u" where " + alias + u"BillDate>='" + kFrom + u"' and " + alias + u"BillDate<='" +
               kTo + u"'" + (*partner ? u" and " + alias + partner : CString());
    };
    return {u"select total(DiscountAmount), total(BillAmount) from " + CString(bills) + period(u""),
            u"select I.ProductName, I.ProductCode, I.UnitName, total(I.ItemCount), "
            u"total(I.Amount) from " +
                CString(lines) + u" I join " + bills + u" B on B.BillCode=I.BillCode" +
                period(u"B.") + u" group by I.ProductName"};
}

Report BillStatistics(const char16_t* bills, const char16_t* lines, const char16_t* partner) {
    const std::vector<CString> reads = BillStatisticsReads(bills, lines, partner);
    return [reads](CppSQLite3DB& db, CStocksBLL&) {
        Walk(db.execQuery(reads[0]));
        return Walk(db.execQuery(reads[1]));
    };
}

// The rows in the print staging table.
long Staged(CppSQLite3DB& db) {
    return db.execScalar(u"select count(*) from SysPrintData");
}

// A report's print staging as plain SQLite does the same work: the reads run, then in one
// transaction the staging table emptied, for each row of the last read perEntry rows of its
// column texts, and headRows rows besides, by one prepared insert. The rows it staged.
Report PlainStaged(std::vector<CString> reads, int perEntry, int headRows) {
    return [reads, perEntry, headRows](CppSQLite3DB& db, CStocksBLL&) {
        for (size_t i = 0; i + 1 < reads.size(); ++i) {
            Walk(db.execQuery(reads[i]));
        }
        CSQLiteTransaction transaction(db);
        db.execDML(u"delete from SysPrintData");
        CppSQLite3Statement insert = db.compileStatement(CPrintData::kInsertRowSql);
        const auto stage = [&insert](long entry, const CString& value) {
            insert.bindAll(1, entry, CString(u"Field"), value, CString(u"报告"),
                           CString(CPrintData::kMoney));
            insert.execDML();
            insert.reset();
        };
        long entry = 0;
        for (CppSQLite3Query row = db.execQuery(reads.back()); !row.eof(); row.nextRow()) {
            ++entry;
            for (int field = 0; field < perEntry; ++field) {
                stage(entry, row.getStringField(field % row.numFields()));
            }
        }
        for (int head = 0; head < headRows; ++head) {
            stage(CPrintData::kHeadEntry, AmountText(head * 1.25));
        }
        transaction.commit();
        return Staged(db);
    };
}

using StagingFn = int (CStocksBLL::*)(CppSQLite3DB&, CString, CString, CString, long, CString,
                                      long&, CString&);

// A per-partner or per-product profit staging over the whole period: the rows it staged.
Report TotalsStaging(StagingFn stage, const char16_t* printType) {
    return [stage, printType](CppSQLite3DB& db, CStocksBLL& stocks) {
        long count = 0;
        CString error;
        (stocks.*stage)(db, u"", kFrom, kTo, 1, printType, count, error);
        return Staged(db);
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
        {"PlainLedgerLinesJoinedSorted", Plain(JoinedLedgerLines(u""))},
        {"PlainLedgerLinesJoinedByProduct", Plain(JoinedLedgerLines(u"", kProductOrder))},
        {"PlainLedgerLinesJoinedOneMonth", Plain(JoinedLedgerLines(March2024(u"S.BillDate")))},
        {"PlainSaleLinesSorted",
         Plain(u"select I.ProductName, B.BillDate, B.BillCode, B.CompanyName, "
               u"I.ShowItemCount, I.ShowPrice, I.Amount from SaleBillItems I join "
               u"SaleBills B on B.BillCode=I.BillCode order by I.ProductName, "
               u"B.BillDate, B.BillCode, B.CompanyName")},
        // The stagings as plain SQLite: the rows they read, then per row as many staging rows
        // as the report stages for it (its fields and the row number, a profit row its rate
        // too), and its header rows (the filter or period, the sums, the three store rows).
        {"PlainSaleStatisticsStaged",
         PlainStaged(BillStatisticsReads(u"SaleBills", u"SaleBillItems", u""), 6, 10)},
        {"PlainSaleLinesOneProductStaged",
         PlainStaged({u"select I.ProductName, B.BillDate, B.BillCode, B.CompanyName, "
                      u"I.ShowItemCount, I.ShowPrice, I.Amount from SaleBillItems I join "
                      u"SaleBills B on B.BillCode=I.BillCode where B.BillDate>='" +
                      kFrom + u"' and B.BillDate<='" + kTo +
                      u"' and I.ProductName='货品100' order by B.BillDate, B.BillCode, "
                      u"B.CompanyName"},
                     12, 6)},
        {"PlainProfitByCustomerStaged",
         PlainStaged({u"select CompanyName, total(SaleAmount), total(round(OutAmount, 2)) from "
                      u"Stocks where BillType='出货' group by CompanyName order by CompanyName"},
                     6, 8)},
        {"PlainProfitByProductStaged",
         PlainStaged({u"select ProductName, ProductCode, UnitName, total(OutCount), "
                      u"total(SaleAmount), total(round(OutAmount, 2)) from Stocks not indexed "
                      u"where BillType='出货' group by ProductCode, ProductName, UnitName"},
                     9, 9)},
        {"PlainSaleLinesOneProduct",
         Plain(u"select I.ProductName, B.BillDate, B.BillCode, B.CompanyName, "
               u"I.ShowItemCount, I.ShowPrice, I.Amount from SaleBillItems I join "
               u"SaleBills B on B.BillCode=I.BillCode where I.ProductName='货品100' order by "
               u"B.BillDate, B.BillCode, B.CompanyName")},
        // The one-month profit detail: its lines with their bill lines and bills, 12 staging
        // rows a line and 9 header rows.
        {"PlainStagingRowsOneMonth",
         PlainStaged({JoinedLedgerLines(March2024(u"S.BillDate"))}, 12, 9)},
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
             return Staged(db);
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
             return Staged(db);
         }},
        {"InsertPrintBillRptDetailOneProduct",
         [](CppSQLite3DB& db, CStocksBLL& stocks) {
             long count = 0;
             stocks.InsertPrintBillRptDetail(db, 1, u"", u"货品100", u"", kFrom, kTo, count);
             return Staged(db);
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
