// The imports of the import dialog over large workbooks: 10,000 customers and 50,000
// products (goal: 10,000 rows within 10 s). Each beside a plain import of the same workbook:
// the same reader, then prepared inserts of the same rows (the partners with their
// opening-debt bills; the products with their opening ledger rows, warehouse rows and
// quick-search entries) in one transaction. Both count the rows they added to the account
// set; bench/run fails the pair when the counts differ.

#include "BenchSupport.h"
#include "ExcelSheet.h"
#include "ImportFrame.h"
#include "ImportPartnerWorkers.h"
#include "ImportProductWorkers.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"

#include <xlsxwriter.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace {

// The workbook of the import: titles in row 1, then the rows the function gives.
std::string WriteWorkbook(const char* name, int rows,
                          const std::function<std::vector<std::string>(int)>& row) {
    // The name is fixed, so a workbook left in the temp directory by an earlier run is replaced.
    // The caller removes the file at its end.
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // One title cell is enough: it makes row 1 part of the sheet's used range, which
    // PlainSheetRows then steps over.
    worksheet_write_string(sheet, 0, 0, "标题", nullptr);
    for (int r = 0; r < rows; ++r) {
        const std::vector<std::string> cells = row(r);
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // Empty texts leave no cell at all, so the reader meets true gaps in those columns.
            if (!cells[c].empty()) {
                // The library counts rows and columns from 0. Row 0 holds the title, so r = 0 goes
                // to index 1, which is row 2 in the sheet.
                worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 1),
                                       static_cast<lxw_col_t>(c), cells[c].c_str(), nullptr);
            }
        }
    }
    // libxlsxwriter writes the file only on close and frees the workbook there, so book and sheet
    // must not be used after it.
    if (workbook_close(book) != LXW_NO_ERROR) {
        throw std::runtime_error("workbook not written");
    }
    return path;
}

// The number is not padded: prefix "138" with i = 7 gives "1387". Different numbers under one
// prefix always give different texts, which keeps names and codes unique within a workbook.
std::string Numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// The account set of the import, with the main dialog's formats; messages answered OK.
class BenchImportContext : public CPageContext {
public:
    // The hook goes in after m_accountSet is built, by member order, and the hook it replaces is
    // kept for the destructor. With each message answered at once, no box can stop a run to wait
    // for a user.
    BenchImportContext()
        : m_previous(SetMsgBoxHook([](const MsgBoxRequest&) { return MSGBOX_RESULT_OK; })) {
        // The import code works on the inherited m_db, so the open database moves there.
        // m_accountSet stays as a member to live as long as the context.
        m_db = std::move(m_accountSet.db);
    }
    ~BenchImportContext() override {
        // m_db belongs to the base class and would be destroyed only after m_accountSet. Closing
        // it here ends the connection before the account set cleans up.
        m_db.close();
        SetMsgBoxHook(m_previous);
    }

private:
    BenchAccountSet m_accountSet;
    MsgBoxHook m_previous;
};

// Wall time on a clock that never steps back, measured apart from the benchmark's own timer
// because Report needs the seconds of the import alone. An exception from the work passes through
// and no time is returned.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The rows of every table of the account set.
std::map<std::string, long> RowCensus(CppSQLite3DB& db) {
    // The names are collected first, so the query on sqlite_master is finished before the counting
    // starts. SQLite's own tables, such as sqlite_sequence, are left out because their rows are
    // not records of an import.
    std::vector<CString> tables;
    for (CppSQLite3Query query = db.execQuery(u"select name from sqlite_master where "
                                              u"type='table' and name not like 'sqlite_%'");
         !query.eof(); query.nextRow()) {
        tables.push_back(query.getStringField(0));
    }
    std::map<std::string, long> counts;
    for (const CString& table : tables) {
        // The quotes keep a table name valid even when it is also an SQL keyword.
        counts[table.ToUtf8()] = db.execScalar(u"select count(*) from \"" + table + u"\"");
    }
    return counts;
}

// The rows the work added, all tables together; each table's share goes to the log when
// LUMARO_BENCH_CENSUS is set, to compare the two sides table by table.
long RowsAdded(const std::map<std::string, long>& before, const std::map<std::string, long>& after,
               const char* side) {
    // A table that appears only in the second census counts from 0. One that lost rows gives a
    // negative share and lowers the sum: +10,000 in one table and -1 in another make 9,999.
    long added = 0;
    for (const auto& [table, count] : after) {
        const auto found = before.find(table);
        const long more = count - (found == before.end() ? 0 : found->second);
        if (more != 0 && std::getenv("LUMARO_BENCH_CENSUS") != nullptr) {
            std::fprintf(stderr, "%s: %s +%ld\n", side, table.c_str(), more);
        }
        added += more;
    }
    return added;
}

// lines are workbook rows and rows are database rows, so they differ: one customer line becomes a
// partner and a bill. The speed is per workbook line: 10,000 lines in 4 seconds give 2,500.
void Report(benchmark::State& state, int lines, long rowsAdded, double seconds) {
    state.counters["lines"] = lines;
    state.counters["rows"] = static_cast<double>(rowsAdded);
    state.counters["lines_per_s"] = lines / seconds;
}

// The workbook's data rows as the import frame reads them; the reading is timed too.
class PlainSheetRows {
public:
    // Opens the workbook and fixes the range of data rows. A file that cannot be opened throws, so
    // a ForEach never runs on an unread sheet.
    explicit PlainSheetRows(const std::string& path) {
        if (!m_sheet.Open(CString::FromUtf8(path), CExcelSheet::ActiveSheet)) {
            throw std::runtime_error("workbook not read");
        }
        const int first = m_sheet.GetUsedFirstRow();
        // A used range that begins in row 1 begins with the titles, so the data starts in row 2.
        // One that begins lower has no title row and is read from its first row.
        m_first = first == 1 ? 2 : first;
        // With 10,000 data rows the used range is rows 1 to 10,001: m_last = 1 + 10,001 - 1 =
        // 10,001, and rows 2 to 10,001 are read. A sheet with only its title gives m_last = 1,
        // below m_first, and no row is read.
        m_last = first + m_sheet.GetUsedRowCount() - 1;
    }
    // The row object is a temporary over m_sheet: the callback may use it only during its call and
    // must copy out what it keeps. Columns are counted from the first used one.
    template <typename Row> void ForEach(const Row& row) const {
        for (int r = m_first; r <= m_last; ++r) {
            row(CImportRow(m_sheet, r, m_sheet.GetUsedFirstCol()));
        }
    }

private:
    CExcelSheet m_sheet;
    int m_first = 2;
    int m_last = 1;
};

// The rows of the benchmarks' workbooks.
std::vector<std::string> CustomerRow(int i) {
    // The position of a cell is its meaning: BM_ImportCustomersPlain reads the same columns by
    // number from 1, so the balance 1200.5 is column 9. Moving a cell here means changing those
    // numbers too.
    return {Numbered("客户", i),
            "张三",
            Numbered("138", i),
            "",
            "",
            "",
            "深圳",
            "518000",
            "1200.5",
            "备注"};
}

// Columns are again read by number in BM_ImportProductsPlain. All rows name the same type and
// unit, which is why the plain side can create one type and look up one unit for the whole sheet.
// The count 10 and purchase price 2.5 are also built into its opening amount.
std::vector<std::string> ProductRow(int i) {
    return {Numbered("P", i),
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
}

// The workbook is written once, before the loop. Each pass then gets a fresh account set, since a
// second import into the same one would meet its own customers. Setting up, counting and closing
// happen while the timer is paused.
void BM_ImportCustomers(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = WriteWorkbook("lumaro-bench-customers.xlsx", rows, CustomerRow);
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<BenchImportContext>();
        const auto before = RowCensus(context->m_db);
        state.ResumeTiming();
        CString error;
        CImportCustomers worker(*context, error);
        int result = 0;
        const double seconds =
            Seconds([&]() { result = CImportFrame(context->m_db).Run(path, worker); });
        // Any result but 1 counts as a failed import.
        if (result != 1) {
            state.SkipWithError("import failed");
        }
        state.PauseTiming();
        Report(state, rows, RowsAdded(before, RowCensus(context->m_db), "import"), seconds);
        // Closing the database is kept out of the measured time, so the context goes before the
        // timer resumes.
        context.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
// The argument is the number of workbook rows, read back through state.range(0). One pass already
// covers all of them.
BENCHMARK(BM_ImportCustomers)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same workbook read with the same reader; each partner and its opening-debt bill
// written with prepared statements in one transaction.
void BM_ImportCustomersPlain(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = WriteWorkbook("lumaro-bench-customers-plain.xlsx", rows, CustomerRow);
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<BenchImportContext>();
        CppSQLite3DB& db = context->m_db;
        const auto before = RowCensus(db);
        state.ResumeTiming();
        const double seconds = Seconds([&]() {
            // Opened inside the timed work, because the import frame also opens and reads the file
            // within its measured run.
            const PlainSheetRows sheet(path);
            // In one transaction SQLite commits once; without it every insert would be a commit of
            // its own.
            db.execDML(u"begin transaction;");
            CppSQLite3Statement company = db.compileStatement(
                u"insert into Companies (CompanyName, CompanyCode, SearchCode, FullName, "
                u"CompanyType, Contact, Tel, Fax, QQ, Email, Address, PostCode, CurAmount, "
                u"InitAmount, UserName, CreateDate, LastUpdateDate, Remark, ContactGroup, "
                u"Mobile) values (?, ?, '', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Admin', "
                u"'2026-01-01 00:00:00', '2026-01-01 00:00:00', ?, '客户', ?)");
            // last_insert_rowid() ties the bill to its partner, so each bill must run straight
            // after its company insert. An insert into another table between the two would give
            // the bill a wrong CompanyID.
            CppSQLite3Statement bill = db.compileStatement(
                u"insert into SaleBills (BillCode, BillType, CompanyID, CompanyCode, "
                u"CompanyName, BillAmount, DiscountAmount, OweAmount, GetAmount, IsSystem, "
                u"BillDate, UserName, CreateDate, LastUpdateDate, Remark) values "
                u"('XSD1970010001', 0, last_insert_rowid(), ?, ?, ?, ?, ?, '0.00', 1, "
                u"'1970-01-01', 'Admin', '2026-01-01', '2026-01-01', '虚拟单据')");
            // One row for the whole import, not one per customer. With a partner and a bill per
            // line, these statements insert 2 x 10,000 + 1 = 20,001 rows.
            db.execDML(u"insert into BillCode (BillType, PreCode, YearMonth, LastNO) values "
                       u"('XSD', 'XSD', '197001', 0)");
            int n = 0;
            sheet.ForEach([&](const CImportRow& row) {
                const CString name = row.Text(1, 50);
                // Counted up before use, so the first customer is KH00001.
                const CString code = Text(u"KH%05d", ++n);
                const CString balance = row.Number(9);
                // The order follows the question marks, not the sheet: the name fills CompanyName
                // and FullName, column 3 fills Tel and Mobile, and column 6 (QQ) comes before
                // column 5 (Email). The balance is both current and initial amount.
                company.bindAll(name, code, name, row.Text(2, 100), row.Text(3, 30),
                                row.Text(4, 30), row.Text(6, 30), row.Text(5, 30), row.Text(7, 100),
                                row.Text(8, 30), balance, balance, row.Text(10, 100),
                                row.Text(3, 30));
                company.execDML();
                // Amount, discount column and debt all take the balance, 1200.5 here, while the
                // received amount is fixed at 0.00.
                bill.bindAll(code, name, balance, balance, balance);
                bill.execDML();
            });
            // The commit lies inside the timed work, so the cost of writing to the file is
            // counted. Both statements are locals of the lambda and are gone before the context
            // closes the database.
            db.execDML(u"commit transaction;");
        });
        state.PauseTiming();
        Report(state, rows, RowsAdded(before, RowCensus(db), "plain"), seconds);
        context.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportCustomersPlain)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Built like BM_ImportCustomers: fresh account set per pass, the census before and after outside
// the timer. Only the import itself is inside Seconds.
void BM_ImportProducts(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = WriteWorkbook("lumaro-bench-products.xlsx", rows, ProductRow);
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<BenchImportContext>();
        const auto before = RowCensus(context->m_db);
        state.ResumeTiming();
        CImportProducts worker(*context);
        int result = 0;
        const double seconds =
            Seconds([&]() { result = CImportFrame(context->m_db).Run(path, worker); });
        if (result != 1) {
            state.SkipWithError("import failed");
        }
        state.PauseTiming();
        Report(state, rows, RowsAdded(before, RowCensus(context->m_db), "import"), seconds);
        context.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportProducts)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same workbook read with the same reader; each product, its quick-search entry, its
// opening ledger row and its warehouse row written with prepared statements in one
// transaction, after the product type the sheet names.
void BM_ImportProductsPlain(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = WriteWorkbook("lumaro-bench-products-plain.xlsx", rows, ProductRow);
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<BenchImportContext>();
        CppSQLite3DB& db = context->m_db;
        const auto before = RowCensus(db);
        state.ResumeTiming();
        const double seconds = Seconds([&]() {
            const PlainSheetRows sheet(path);
            db.execDML(u"begin transaction;");
            db.execDML(u"insert into AdvancedBaseData (BaseName, SearchCode, BaseType, "
                       u"ParentID, Level) values ('五金', 'WJ', 1, 1, 1)");
            // Must be read before the next insert, which would replace the value with its own
            // row's ID.
            const int typeID = db.execScalar(u"select last_insert_rowid()");
            // The unit is not created here: it is looked up among the account set's base data, and
            // its ID goes into every product and warehouse row.
            const int unitID =
                db.execScalar(u"select ID from BaseData where BaseName='个' and BaseType=2");
            // Each line makes four rows, in Products, ProdCache, Stocks and ProductStock. With the
            // one type row, 50,000 lines give 200,001 rows.
            CppSQLite3Statement product = db.compileStatement(
                u"insert into Products (ServerID, ProductName, ProductCode, SearchCode, UnitID, "
                u"UnitName, TypeID, TypeName, InPrice, Price, OutPrice, WholesalePrice, "
                u"InitStock, InitAmount, CurStock, SyncState, CreateDate, LastUpdateDate, "
                u"Remark, SecUnitID, SecUnitName, Coefficient) values (0, ?, ?, ?, ?, ?, ?, ?, "
                u"?, ?, ?, ?, ?, ?, ?, 0, '2026-01-01 00:00:00', '2026-01-01 00:00:00', ?, '0', "
                u"?, ?)");
            CppSQLite3Statement entry = db.compileStatement(
                u"insert into ProdCache (Flag, UpdateValue, OldValue) values (1, ?, '')");
            CppSQLite3Statement ledger = db.compileStatement(
                u"insert into Stocks (BillType, BillDate, ProductID, ProductName, ProductCode, "
                u"SearchCode, TypeID, TypeName, UnitName, LastCount, LastPrice, LastAmount, "
                u"IsSystem, IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, "
                u"LastUpdateDate, SortID) values ('期初', '1970-01-01', ?, ?, ?, ?, ?, ?, ?, ?, "
                u"?, ?, 1, 0, 1, 0, 0, '', '1970-01-01', '2026-01-01 00:00:00', 1)");
            CppSQLite3Statement stock = db.compileStatement(
                u"insert into ProductStock (ProductID, ProductName, ProductCode, SearchCode, "
                u"WarehouseID, WarehouseName, WarehouseCode, UnitID, UnitName, InitStock, "
                u"InitAmount, CurStock, HighLimit, LowLimit) values (?, ?, ?, ?, 1, '默认仓库', "
                u"'', ?, ?, ?, ?, ?, ?, ?)");
            sheet.ForEach([&](const CImportRow& row) {
                const CString name = row.Text(2, 300);
                const CString code = row.Text(1, 30);
                const CString type = row.Text(3, 30);
                const CString unit = row.Text(4, 30);
                const CString count = row.Number(7);
                const CString inPrice = row.Number(8);
                // The amount is count times the purchase price of 2.5, written as 5 / 2 in whole
                // numbers: 10 * 5 / 2 = 25. It is exact for even counts and tied to the price in
                // ProductRow.
                const CString amount = Text(u"%d", _ttoi(count) * 5 / 2);
                // The code doubles as search code, column 10 fills both Price and OutPrice, and
                // column 9 is the wholesale price. The count is both opening and current stock.
                product.bindAll(name, code, code, unitID, unit, typeID, type, inPrice,
                                row.Number(10), row.Number(10), row.Number(9), count, amount, count,
                                row.Text(13, 200), row.Text(5, 30), row.Number(6));
                product.execDML();
                // Kept in a variable because the quick-search insert that follows moves the last
                // row ID on, while the ledger and warehouse rows still need the product's.
                const long long productID = db.lastRowId();
                // For the first line the entry reads "P0|货品0|五金".
                entry.bindAll(code + u"|" + name + u"|" + type);
                entry.execDML();
                ledger.bindAll(productID, name, code, code, typeID, type, unit, count, inPrice,
                               amount);
                ledger.execDML();
                stock.bindAll(productID, name, code, code, unitID, unit, count, amount, count,
                              row.Number(11), row.Number(12));
                stock.execDML();
            });
            db.execDML(u"commit transaction;");
        });
        state.PauseTiming();
        Report(state, rows, RowsAdded(before, RowCensus(db), "plain"), seconds);
        context.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportProductsPlain)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
