// The profit report page as the user opens it over the profit benchmark's shop (1,000,000
// costed ledger rows, 800,000 of them sales lines): the summary by product with its grid, and
// one product's ledger with its grid, each beside a plain aggregate of the same rows in the
// same run. Goal: each page within 3x its aggregate.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "PageContext.h"
#include "ProfitRptDlg.h"
#include "ProfitShop.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "StocksBLL.h"

#include <QApplication>
#include <QDateEdit>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// Its name matches no other product's as a part, so the page's search finds it alone.
const char16_t* const kOneProduct = u"货品1999";

// The shop and a page context on the same file, built once per run.
CPageContext& Context() {
    static std::unique_ptr<CPageContext> context;
    if (!context) {
        Shop();
        context = std::make_unique<CPageContext>();
        context->m_db.open(CString(std::getenv("LUMARO_HOME")) + u"/data.lmr");
        context->m_bIsAdmin = 1;
        context->m_bProdCode = TRUE;
    }
    return *context;
}

// The page in the product view over the shop's two years.
std::unique_ptr<CProfitRptDlg> ProductPage() {
    BenchApplication();
    auto page = std::make_unique<CProfitRptDlg>(Context(), nullptr);
    page->OnInitDialog();
    page->resize(1200, 800);
    page->m_editView->setText(QStringLiteral("按货品"));
    page->OnViewKindChanged();
    page->m_dtpFrom->setDate(QDate(2023, 1, 1));
    page->m_dtpTo->setDate(QDate(2024, 12, 31));
    return page;
}

void BM_PageProfitSumByProduct(benchmark::State& state) {
    std::unique_ptr<CProfitRptDlg> page = ProductPage();
    for (auto _ : state) {
        page->OnStatistics();
    }
    state.counters["rows"] = static_cast<double>(page->m_nDataRows);
}

void BM_PageProfitLedgerOneProduct(benchmark::State& state) {
    std::unique_ptr<CProfitRptDlg> page = ProductPage();
    page->m_editSearch->setText(QString::fromStdU16String(kOneProduct));
    page->OnStatistics();
    page->OnToggleLedger();
    for (auto _ : state) {
        page->OnStatistics();
    }
    // Three grid rows a line at most: header, line, subtotal.
    state.counters["rows"] = static_cast<double>(page->m_nDataRows / 3);
}

// The page's ledger query alone, its rows walked: what the page adds to it is the rest.
void BM_GetProfitDetailOneProduct(benchmark::State& state) {
    CPageContext& context = Context();
    CStocksBLL stocks;
    long rows = 0;
    for (auto _ : state) {
        long total = 0;
        rows = Walk(
            stocks.GetProfitDetailByCustProd(context.m_db, 2, kOneProduct, u"", kFrom, kTo, total));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The same rows as plain SQLite reads them: the period's sales summed per product; the sales
// lines whose product name or search code contains the page's search text, with their bill
// line and bill, by product and date. The search's contains-match reads every ledger row, as
// the page's query must; reading one name through the name index would be another question.
void BM_PlainProfitSumByProduct(benchmark::State& state) {
    CPageContext& context = Context();
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(
            u"select ProductCode, ProductName, UnitName, total(OutCount), total(SaleAmount), "
            u"total(round(OutAmount, 2)) from Stocks where BillType='出货' and BillDate>=? and "
            u"BillDate<=? group by ProductCode, ProductName, UnitName order by ProductName",
            kFrom, kTo));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The scan is asked for: through the name index, which gives the rows in the order asked,
// each row costs a seek of its own (about four times slower).
void BM_PlainProfitLedgerOneProduct(benchmark::State& state) {
    CPageContext& context = Context();
    const CString like = u"%" + CString(kOneProduct) + u"%";
    long rows = 0;
    for (auto _ : state) {
        rows = Walk(context.m_db.execQuery(
            u"select S.BillDate, S.BillCode, S.ProductCode, S.ProductName, S.CompanyName, "
            u"S.TypeName, I.ShowItemCount, I.ShowUnitName, S.LastPrice, "
            u"I.ShowPrice*B.DiscountRate, S.OutPrice, S.SaleAmount, round(S.OutAmount, 2) from "
            u"Stocks S not indexed left join SaleBillItems I on I.BillCode=S.BillCode and "
            u"I.SaleItemID=S.BillItemID left join SaleBills B on B.SaleID=I.SaleID where "
            u"S.BillType='出货' and S.BillDate>=? and S.BillDate<=? and (S.ProductName like ? "
            u"or S.SearchCode like ?) order by S.ProductName, S.BillDate",
            kFrom, kTo, like, like));
    }
    state.counters["rows"] = static_cast<double>(rows);
}

const bool kRegistered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"PlainProfitSumByProduct", BM_PlainProfitSumByProduct},
        {"PageProfitSumByProduct", BM_PageProfitSumByProduct},
        {"PlainProfitLedgerOneProduct", BM_PlainProfitLedgerOneProduct},
        {"PageProfitLedgerOneProduct", BM_PageProfitLedgerOneProduct},
        {"GetProfitDetailOneProduct", BM_GetProfitDetailOneProduct},
    };
    for (const auto& [name, run] : benchmarks) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    return true;
}();

} // namespace
