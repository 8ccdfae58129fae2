// The imports of the import dialog over large workbooks: 10,000 customers and 50,000
// products, each beside raw inserts of the same rows into the same tables (goal: 10,000
// rows within 10 s). The rates are reported as lines_per_s and raw_insert_rows_per_s.

#include "BenchSupport.h"
#include "ImportFrame.h"
#include "ImportPartnerWorkers.h"
#include "ImportProductWorkers.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"

#include <xlsxwriter.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

// The workbook of the import: titles in row 1, then the rows the function gives.
std::string WriteWorkbook(const char* name, int rows,
                          const std::function<std::vector<std::string>(int)>& row) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "标题", nullptr);
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string> cells = row(r);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (!cells[c].empty()) {
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1),
                                       static_cast<lxw_col_t>(c), cells[c].c_str(), nullptr);
            }
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR) {
        throw std::runtime_error("workbook not written");
    }
    return path;
}

std::string Numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// The account set of the import, with the main dialog's formats; messages answered OK.
class BenchImportContext : public CPageContext {
public:
    BenchImportContext()
        : m_previous(SetMsgBoxHook([](const MsgBoxRequest&) { return MSGBOX_RESULT_OK; })) {
        m_db = std::move(m_accountSet.db);
    }
    ~BenchImportContext() override {
        m_db.close();
        SetMsgBoxHook(m_previous);
    }

private:
    BenchAccountSet m_accountSet;
    MsgBoxHook m_previous;
};

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, int rows, double importSeconds, double rawSeconds) {
    state.counters["rows"] = rows;
    state.counters["lines_per_s"] = rows / importSeconds;
    state.counters["raw_insert_rows_per_s"] = rows / rawSeconds;
}

void BM_ImportCustomers(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = WriteWorkbook("lumaro-bench-customers.xlsx", rows, [](int i) {
        return std::vector<std::string>{Numbered("客户", i),
                                        "张三",
                                        Numbered("138", i),
                                        "",
                                        "",
                                        "",
                                        "深圳",
                                        "518000",
                                        "1200.5",
                                        "备注"};
    });
    double importSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<BenchImportContext>();
        state.ResumeTiming();
        CString error;
        CImportCustomers worker(*context, error);
        int result = 0;
        importSeconds = Seconds([&]() { result = CImportFrame(context->m_db).Run(path, worker); });
        if (result != 1) {
            state.SkipWithError("import failed");
        }
        state.PauseTiming();
        // The same rows written straight into their table on another fresh account set.
        auto raw = std::make_unique<BenchImportContext>();
        rawSeconds = Seconds([&]() {
            CppSQLite3DB& db = raw->m_db;
            db.execDML(u"begin transaction;");
            CppSQLite3Statement insert = db.compileStatement(
                u"insert into Companies (CompanyName, FullName, CompanyType, Contact, Tel, "
                u"Mobile, Address, PostCode, InitAmount, CurAmount, Remark) values (?, ?, 1, "
                u"?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < rows; ++i) {
                const CString name = CString::FromUtf8(Numbered("客户", i));
                const CString tel = CString::FromUtf8(Numbered("138", i));
                insert.bindAll(name, name, u"张三", tel, tel, u"深圳", u"518000", u"1200.50",
                               u"1200.50", u"备注");
                insert.execDML();
            }
            db.execDML(u"commit transaction;");
        });
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    Report(state, rows, importSeconds, rawSeconds);
}
BENCHMARK(BM_ImportCustomers)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ImportProducts(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = WriteWorkbook("lumaro-bench-products.xlsx", rows, [](int i) {
        return std::vector<std::string>{Numbered("P", i),
                                        Numbered("货品", i),
                                        "五金",
                                        "个",
                                        "",
                                        "0",
                                        "10",
                                        "2.5",
                                        "3",
                                        "4",
                                        "100",
                                        "5",
                                        "备注"};
    });
    double importSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<BenchImportContext>();
        state.ResumeTiming();
        CImportProducts worker(*context);
        int result = 0;
        importSeconds = Seconds([&]() { result = CImportFrame(context->m_db).Run(path, worker); });
        if (result != 1) {
            state.SkipWithError("import failed");
        }
        state.PauseTiming();
        auto raw = std::make_unique<BenchImportContext>();
        rawSeconds = Seconds([&]() {
            CppSQLite3DB& db = raw->m_db;
            db.execDML(u"begin transaction;");
            CppSQLite3Statement product = db.compileStatement(
                u"insert into Products (ProductCode, ProductName, TypeName, UnitName, InitStock, "
                u"CurStock, InPrice, WholesalePrice, Price, OutPrice, Remark, IsLocal) values "
                u"(?, ?, '五金', '个', '10', '10', '2.5', '3', '4', '4', '备注', 1)");
            CppSQLite3Statement stock = db.compileStatement(
                u"insert into ProductStock (ProductID, ProductName, WarehouseID, WarehouseName, "
                u"UnitID, UnitName, InitStock, CurStock, HighLimit, LowLimit) values "
                u"(last_insert_rowid(), ?, 1, '默认仓库', 6, '个', '10', '10', '100', '5')");
            for (int i = 0; i < rows; ++i) {
                const CString name = CString::FromUtf8(Numbered("货品", i));
                product.bindAll(CString::FromUtf8(Numbered("P", i)), name);
                product.execDML();
                stock.bindAll(name);
                stock.execDML();
            }
            db.execDML(u"commit transaction;");
        });
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    Report(state, rows, importSeconds, rawSeconds);
}
BENCHMARK(BM_ImportProducts)->Arg(50000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
