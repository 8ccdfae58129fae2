// The sales bill list filled with 10,000 bills (goal: under 100 ms), beside a plain query
// that reads the same rows and fields without a grid; also after 90,000 earlier bills.

#include "BenchSupport.h"
#include "BillListDlg.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"

#include <QApplication>
#include <QDateEdit>

namespace {

constexpr int kBills = 10000;

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "bill-list-bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The bills with one line each over 2024 and on, by direct inserts in one transaction, after
// the given number of earlier bills (from 2014 on, outside the listed period).
void InsertBills(CppSQLite3DB& db, int earlier = 0) {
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
    for (int i = 0; i < kBills; ++i) {
        const CString code = Text(u"XSD2024%06d", i);
        header.bindAll(code, DayText(i, 2024));
        header.execDML();
        header.reset();
        line.bindAll(static_cast<int>(db.lastRowId()), code);
        line.execDML();
        line.reset();
    }
    transaction.commit();
}

// An account set opened into a page context, as the main window holds it.
class BenchPageContext : public CPageContext {
public:
    BenchPageContext() {
        // The folder of BenchAccountSet, opened a second time into the context's members.
        CAccountSetDB accountSet(m_db, m_dbWeb, GetProgramFolder());
        CString error;
        if (!accountSet.OpenDataBase(error)) {
            throw std::runtime_error(error.ToUtf8());
        }
        m_bIsAdmin = 1;
    }
    ~BenchPageContext() override {
        m_db.close();
        m_dbWeb.close();
    }
};

void BM_BillListQuery(benchmark::State& state) {
    EnsureApplication();
    BenchAccountSet set;
    InsertBills(set.db, static_cast<int>(state.range(0)));
    BenchPageContext context;
    CBillListDlg list(context, nullptr);
    list.m_strKind = u"销售";
    list.resize(1000, 600);
    list.OnInitDialog();
    list.m_dtpFrom->setDate(QDate(2024, 1, 1));
    list.m_dtpTo->setDate(QDate(2099, 12, 31));
    for (auto _ : state) {
        list.QueryBills();
    }
    state.counters["rows"] = list.RowBillID(kBills) > 0 ? kBills : 0;
}
// At one year's history and after 90,000 earlier bills, the same bills listed.
BENCHMARK(BM_BillListQuery)->ArgName("earlier")->Arg(0)->Arg(90000)->Unit(benchmark::kMillisecond);

// The same rows and fields read by a plain query of the period's bills.
void BM_BillListPlainQuery(benchmark::State& state) {
    BenchAccountSet set;
    InsertBills(set.db, static_cast<int>(state.range(0)));
    long rows = 0;
    for (auto _ : state) {
        CppSQLite3Query query = set.db.execQuery(
            u"select BillDate, BillCode, CompanyName, BillAmount, DiscountAmount, GetAmount, "
            u"SettleAcctName, Remark, UserID, SaleID from SaleBills where BillDate>=? and "
            u"BillDate<=? and IsDelete=0 and IsSystem=0 order by BillDate desc, BillCode desc",
            CString(u"2024-01-01"), CString(u"2099-12-31"));
        rows = 0;
        for (; !query.eof(); query.nextRow()) {
            for (const char16_t* field :
                 {u"BillDate", u"BillCode", u"CompanyName", u"BillAmount", u"DiscountAmount",
                  u"GetAmount", u"SettleAcctName", u"Remark", u"UserID", u"SaleID"}) {
                benchmark::DoNotOptimize(query.getStringField(field));
            }
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BillListPlainQuery)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(90000)
    ->Unit(benchmark::kMillisecond);

} // namespace
