// A new customer and a new product saved from their pages' edit panels in a shop of 2,000
// customers and 2,000 products (goal: as quick as a bill's save, under 200 ms), each beside
// the plain service call that stores the same record.

#include "BenchApplication.h"
#include "BenchPageContext.h"
#include "BenchSupport.h"
#include "CustomerBLL.h"
#include "CustomerDlg.h"
#include "PageContext.h"
#include "ProductDlg.h"
#include "ProductsBLL.h"
#include "SQLiteTransaction.h"
#include "SkinEdit.h"

#include <QApplication>

namespace {

// Records of each kind in the shop before the first save; every pass of a benchmark then adds one
// more.
constexpr int kRecords = 2000;

// Fills the shop in one transaction, so the 4,000 inserts share a single commit. Nothing may
// return before the commit at the end.
void InsertShop(CppSQLite3DB& db) {
    CSQLiteTransaction transaction(db);
    CppSQLite3Statement customer = db.compileStatement(
        u"insert into Companies (CompanyType, CompanyName, CompanyCode, SearchCode, Contact, "
        u"Tel, Fax, CurAmount, InitAmount, IsSystem, IsDisable) values (1, ?, ?, ?, '联系人', "
        u"'13800000000', '', 0, 0, 0, 0)");
    CppSQLite3Statement product = db.compileStatement(
        u"insert into Products (ProductCode, ProductName, SearchCode, TypeName, UnitName, "
        u"CurStock, InitStock, InPrice, WholesalePrice, Price, Remark, IsLocal, IsDisable) "
        u"values (?, ?, ?, '其他类别', '个', 5, 0, 1.5, 2.5, 3.5, '', 1, 0)");
    // Names run from 客户00000 to 客户01999. The saved records start with 新, so they never share a
    // name with these.
    for (int i = 0; i < kRecords; ++i) {
        customer.bindAll(Text(u"客户%05d", i), Text(u"K%05d", i), Text(u"kh%05d", i));
        customer.execDML();
        // Resets the statement so the next pass can bind new values to it.
        customer.reset();
        product.bindAll(Text(u"P%05d", i), Text(u"货品%05d号", i), Text(u"hp%05d", i));
        product.execDML();
        product.reset();
    }
    transaction.commit();
}

// As the user saves one on the shown page: 新增, the name and a phone typed, 保存, and the
// page painted again.
void BM_CustomerPageSave(benchmark::State& state) {
    // Qt needs its application object before any widget exists, so this comes before the page.
    BenchApplication();
    // Declared before the context and the page, the account set is destroyed after both.
    BenchAccountSet set;
    InsertShop(set.db);
    BenchPageContext context;
    CCustomerDlg page(context, u"客户欠款", nullptr);
    page.resize(1000, 600);
    page.OnInitDialog();
    page.show();
    // Handles the first show and paint here, so that the first timed save does not pay for them.
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        page.OnNewPartner();
        // The counter gives each pass a new name, so no save repeats the name of an earlier one.
        page.m_editName->setText(QString::fromStdU16String(Text(u"新客户%05d", ++n).str()));
        page.m_editTel->setText(QStringLiteral("13900000000"));
        page.OnSave();
        // Until the page has shown what the save left on it.
        QApplication::processEvents();
    }
    state.counters["saved"] = n;
}
BENCHMARK(BM_CustomerPageSave)->Unit(benchmark::kMillisecond);

void BM_CustomerPlainInsert(benchmark::State& state) {
    BenchAccountSet set;
    InsertShop(set.db);
    int n = 0;
    for (auto _ : state) {
        CString error;
        const CString name = Text(u"新客户%05d", ++n);
        // The same phone as on the page and an opening balance of 0. Keeping the result stops the
        // compiler from dropping it as unused.
        benchmark::DoNotOptimize(CCustomerBLL().InsertCompany(
            set.db, name, name, CString(), CString(), u"13900000000", CString(), CString(),
            CString(), CString(), CString(), u"0", CString(), 0, 1, error));
    }
}
BENCHMARK(BM_CustomerPlainInsert)->Unit(benchmark::kMillisecond);

// The same steps as the customer page: the shop filled first, the page shown and painted once,
// then one new product per pass with its paint included in the time.
void BM_ProductPageSave(benchmark::State& state) {
    BenchApplication();
    BenchAccountSet set;
    InsertShop(set.db);
    BenchPageContext context;
    CProductDlg page(context, u"货品库存", nullptr);
    page.resize(1000, 600);
    page.OnInitDialog();
    page.show();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        page.OnAddProduct();
        page.m_editName->setText(QString::fromStdU16String(Text(u"新货品%05d", ++n).str()));
        page.m_editUnit->setText(QStringLiteral("个"));
        // The plain insert passes the same price and unit, so both sides store the same values;
        // change them together.
        page.m_editPrice->setText(QStringLiteral("3.50"));
        page.OnSave();
        QApplication::processEvents();
    }
    state.counters["saved"] = n;
}
BENCHMARK(BM_ProductPageSave)->Unit(benchmark::kMillisecond);

void BM_ProductPlainInsert(benchmark::State& state) {
    BenchAccountSet set;
    InsertShop(set.db);
    int n = 0;
    for (auto _ : state) {
        bool exists = false;
        // One transaction per product, opened and committed within the pass, so the time includes
        // the commit a single save has to pay.
        CSQLiteTransaction transaction(set.db);
        CProductsBLL().AddProducts(set.db, Text(u"新货品%05d", ++n), CString(), CString(), u"个",
                                   u"0", u"0", u"3.50", u"0", CString(), CString(), false,
                                   CString(), exists);
        transaction.commit();
    }
}
BENCHMARK(BM_ProductPlainInsert)->Unit(benchmark::kMillisecond);

} // namespace
