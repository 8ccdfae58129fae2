// The sales bill list over 10,000 bills (goal: under 100 ms): opened, it reads the page of
// bills in view and the totals of all; scrolled through, every page. Beside each, plain
// queries of the same rows without a grid; also after 90,000 earlier bills. And over a period
// of 100,000 bills: opened, scrolled through, beside a plain read of the rows it shows (the
// bills of the period in the list's order, and their sums) with nothing of the list's
// conditions (goal: at most 3x).

#include "BenchApplication.h"
#include "BenchPageContext.h"
#include "BenchSupport.h"
#include "BillListDlg.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SpreadGrid.h"

#include <QApplication>
#include <QDateEdit>

#include <memory>

namespace {

constexpr int kBills = 10000;

// The bills with one line each over 2024 and on, by direct inserts in one transaction, after
// the given number of earlier bills (from 2014 on, outside the listed period).
void InsertBills(CppSQLite3DB& db, int earlier = 0, int bills = kBills) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement header = db.compileStatement(
        u"insert into SaleBills (BillCode, BillType, CompanyID, CompanyName, BillAmount, "
        u"DiscountAmount, DiscountRate, GetAmount, OweAmount, SettleAcctName, BillDate, Remark) "
        u"values (?, 1, 1, '零售客户', 10, 9.5, 0.95, 9.5, 0, '现金', ?, '门市')");
    CppSQLite3Statement line = db.compileStatement(
        u"insert into SaleBillItems (SaleID, BillCode, ProductID, ProductCode, ProductName, "
        u"ItemCount, UnitName, ShowUnitName, ShowItemCount, ShowPrice, Price, Amount) values (?, "
        u"?, 1, 'P01', '苹果', 1, '个', '个', 1, 10, 10, 10)");
    for (int i = 0; i < earlier; ++i) {
        const CString code = Text(u"XSD2014%06d", i);
        header.bindAll(code, DayText(i % 3360, 2014));
        header.execDML();
        header.reset();
        line.bindAll(static_cast<int>(db.lastRowId()), code);
        line.execDML();
        line.reset();
    }
    for (int i = 0; i < bills; ++i) {
        const CString code = Text(u"XSD2024%06d", i);
        // Ten bills a day over a period of 100,000.
        header.bindAll(code, bills > kBills ? DayText(i / 10, 2024) : DayText(i, 2024));
        header.execDML();
        header.reset();
        line.bindAll(static_cast<int>(db.lastRowId()), code);
        line.execDML();
        line.reset();
    }
    transaction.commit();
}

// The bills' list page opened on the period of the 10,000 bills.
class OpenList {
public:
    explicit OpenList(int earlier, int bills = kBills) {
        InsertBills(m_set.db, earlier, bills);
        m_context = std::make_unique<BenchPageContext>();
        m_list = std::make_unique<CBillListDlg>(*m_context, nullptr);
        m_list->m_strKind = u"销售";
        m_list->resize(1000, 600);
        m_list->OnInitDialog();
        m_list->show();
        QApplication::processEvents();
        m_list->m_dtpFrom->setDate(QDate(2024, 1, 1));
        m_list->m_dtpTo->setDate(QDate(2099, 12, 31));
    }
    CBillListDlg& list() { return *m_list; }

private:
    BenchAccountSet m_set;
    std::unique_ptr<BenchPageContext> m_context;
    std::unique_ptr<CBillListDlg> m_list;
};

// The rows a list read: those it put into the grid and those it summed for the totals.
double ListRows(CBillListDlg& list, int bills = kBills) {
    return list.ListedBills() == bills ? list.ReadRows() + list.ListedBills() : 0;
}

// The plain reads of a list: the period's bills newest first (limit rows of them, or all),
// the fields the list shows; and their number and sums. A listed bill has a partner and a
// line, so each read takes the bill's partner and line too (one line a bill here). The rows
// read.
// The rows and fields of the first statement (limit ?3 of them, or all), and the number and
// sums of the second, over the period; the rows read.
long PlainReads(CppSQLite3DB& db, const char16_t* rowsSql, const char16_t* totalsSql, int limit) {
    CppSQLite3Query query =
        db.execQuery(rowsSql, CString(u"2024-01-01"), CString(u"2099-12-31"), limit);
    long rows = 0;
    for (; !query.eof(); query.nextRow()) {
        for (int field = 0; field < 10; ++field) {
            benchmark::DoNotOptimize(query.getStringField(field));
        }
        ++rows;
    }
    CppSQLite3Query totals =
        db.execQuery(totalsSql, CString(u"2024-01-01"), CString(u"2099-12-31"));
    benchmark::DoNotOptimize(totals.getFloatField(1));
    return rows + totals.getIntField(0);
}

long PlainList(CppSQLite3DB& db, int limit) {
    return PlainReads(
        db,
        u"select B.BillDate, B.BillCode, B.CompanyName, B.BillAmount, B.DiscountAmount, "
        u"B.GetAmount, B.SettleAcctName, B.Remark, B.UserID, B.SaleID from SaleBills B join "
        u"Companies C on C.CompanyID=B.CompanyID join SaleBillItems A on A.BillCode=B.BillCode "
        u"where B.BillDate>=?1 and B.BillDate<=?2 and B.IsDelete=0 and B.IsSystem=0 order by "
        u"B.BillDate desc, B.BillCode desc limit ?3",
        u"select count(*), total(B.BillAmount), total(B.DiscountAmount), total(B.GetAmount) "
        u"from SaleBills B join Companies C on C.CompanyID=B.CompanyID join SaleBillItems A on "
        u"A.BillCode=B.BillCode where B.BillDate>=?1 and B.BillDate<=?2 and B.IsDelete=0 and "
        u"B.IsSystem=0",
        limit);
}

// Opened: the first page of bills and the totals.
void BM_BillListQuery(benchmark::State& state) {
    BenchApplication();
    OpenList open(static_cast<int>(state.range(0)));
    CBillListDlg& list = open.list();
    for (auto _ : state) {
        list.QueryBills();
    }
    state.counters["rows"] = ListRows(list);
}
// At one year's history and after 90,000 earlier bills, the same bills listed.
BENCHMARK(BM_BillListQuery)->ArgName("earlier")->Arg(0)->Arg(90000)->Unit(benchmark::kMillisecond);

// The same rows and fields read by plain queries: the page's bills and the period's sums.
void BM_BillListPlainQuery(benchmark::State& state) {
    BenchAccountSet set;
    InsertBills(set.db, static_cast<int>(state.range(0)));
    long rows = 0;
    for (auto _ : state) {
        rows = PlainList(set.db, 100);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BillListPlainQuery)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(90000)
    ->Unit(benchmark::kMillisecond);

// Opened and scrolled through to the last bill, a screenful at a time: every bill read.
void BM_BillListScrollAll(benchmark::State& state) {
    BenchApplication();
    OpenList open(static_cast<int>(state.range(0)));
    CBillListDlg& list = open.list();
    CSpreadGrid* grid = list.m_pGridBills;
    for (auto _ : state) {
        list.QueryBills();
        grid->SetTopRow(1);
        for (int top = 1; top <= kBills; top += list.m_nVisibleRows) {
            grid->SetTopRow(top);
        }
    }
    state.counters["rows"] = ListRows(list);
}
BENCHMARK(BM_BillListScrollAll)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(90000)
    ->Unit(benchmark::kMillisecond);

// Every bill of the period and the sums, by plain queries.
void BM_BillListPlainAll(benchmark::State& state) {
    BenchAccountSet set;
    InsertBills(set.db, static_cast<int>(state.range(0)));
    long rows = 0;
    for (auto _ : state) {
        rows = PlainList(set.db, -1);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BillListPlainAll)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(90000)
    ->Unit(benchmark::kMillisecond);

// ---- A period of 100,000 bills ----

constexpr int kPeriodBills = 100000;

// Opened: the page in view and the totals.
void BM_BillListPeriodOpen(benchmark::State& state) {
    BenchApplication();
    OpenList open(0, kPeriodBills);
    CBillListDlg& list = open.list();
    for (auto _ : state) {
        list.QueryBills();
    }
    state.counters["rows"] = ListRows(list, kPeriodBills);
}
BENCHMARK(BM_BillListPeriodOpen)->Unit(benchmark::kMillisecond);

// Opened and scrolled through to the last bill, a screenful at a time.
void BM_BillListPeriodScrollAll(benchmark::State& state) {
    BenchApplication();
    OpenList open(0, kPeriodBills);
    CBillListDlg& list = open.list();
    CSpreadGrid* grid = list.m_pGridBills;
    for (auto _ : state) {
        list.QueryBills();
        for (int top = 1; top <= kPeriodBills; top += list.m_nVisibleRows) {
            grid->SetTopRow(top);
        }
    }
    state.counters["rows"] = ListRows(list, kPeriodBills);
}
BENCHMARK(BM_BillListPeriodScrollAll)->Unit(benchmark::kMillisecond);

// The rows the list shows, read plainly: the period's bills newest first (the first limit of
// them, or all) with the fields shown, and their number and sums; the rows read.
long PlainRowsShown(CppSQLite3DB& db, int limit) {
    return PlainReads(db,
                      u"select BillDate, BillCode, CompanyName, BillAmount, DiscountAmount, "
                      u"GetAmount, SettleAcctName, Remark, UserID, SaleID from SaleBills where "
                      u"BillDate>=?1 and BillDate<=?2 order by BillDate desc, BillCode desc, "
                      u"SaleID desc limit ?3",
                      u"select count(*), total(BillAmount), total(DiscountAmount), "
                      u"total(GetAmount) from SaleBills where BillDate>=?1 and BillDate<=?2 and "
                      u"IsSystem=0",
                      limit);
}

BenchAccountSet& PeriodShop() {
    static BenchAccountSet* set = [] {
        auto* made = new BenchAccountSet();
        InsertBills(made->db, 0, kPeriodBills);
        return made;
    }();
    return *set;
}

// The page the list opens on: as many rows as it read.
void BM_BillListPlainRowsShown(benchmark::State& state) {
    BenchApplication();
    int shown = 0;
    {
        OpenList open(0, kPeriodBills);
        open.list().QueryBills();
        shown = static_cast<int>(open.list().ReadRows());
    }
    CppSQLite3DB& db = PeriodShop().db;
    long rows = 0;
    for (auto _ : state) {
        rows = PlainRowsShown(db, shown);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BillListPlainRowsShown)->Unit(benchmark::kMillisecond);

void BM_BillListPlainAllShown(benchmark::State& state) {
    CppSQLite3DB& db = PeriodShop().db;
    long rows = 0;
    for (auto _ : state) {
        rows = PlainRowsShown(db, -1);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BillListPlainAllShown)->Unit(benchmark::kMillisecond);

} // namespace
