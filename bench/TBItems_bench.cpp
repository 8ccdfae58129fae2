// The shop's items: 5,000 items of two SKUs read from bridge replies (four items a page),
// stored and looked up by the item's code, then the grid of their 10,000 rows synchronised,
// beside the plain SQLite statements of the same rows (goal: at most 3x). The replies come
// from memory and the clock does not wait, so only the work on the rows is timed.

#include "BenchSupport.h"
#include "TBItemReader.h"
#include "TBItemSync.h"

#include <vector>

namespace {

// Four timed runs share one account set, which Shop() builds on first use, ahead of the timed
// loops. ReadOnce() drives CTBItemReader with two lambdas in place of a network: one turns status
// and page into a short key, the other turns that key into a prepared reply. The rows the reader
// reports gather in a RowsSink, and the sync run takes them as its input. The plain runs rebuild
// ids, codes and names from the loop index, so the formats in Page(), ItemsShop and the plain
// loops have to change together.
constexpr int kItems = 5000;
constexpr int kSkus = 2;
constexpr int kRows = kItems * kSkus;

class NoWaitClock : public ITBClock {
public:
    // Answers at once with the present state, so a cancel that is already set is still noticed
    // although no time passes.
    bool WaitForCancel(const CTBCancelEvent& cancel, int /*ms*/) override { return cancel.IsSet(); }
    void Pause(const CTBCancelEvent& /*cancel*/, int /*ms*/) override {}
};

// The grid rows of the read, kept for the sync.
class RowsSink : public ITBItemReaderSink {
public:
    void OnStatus(const CString& /*text*/) override {}
    void OnMessage(const CString& /*caption*/, const CString& /*text*/, int /*icon*/) override {}
    void OnRow(int row, const CTBGridRows::Row& cells) override {
        // The row number doubles as the size needed: row 5 arriving at a table of 4 rows grows it
        // to 5. A row reported again overwrites its earlier cells.
        if (row > rows.RowCount()) {
            rows.SetRowCount(row);
        }
        rows.At(row) = cells;
    }
    CTBGridRows rows;
};

// Pages count from 1. With four items a page, page 2 starts at index 4 and holds items 4 to 7; the
// test against total cuts a last page short. totalResult carries the count over all pages, not the
// size of this one.
CString Page(int page, int total) {
    CString items;
    const int first = (page - 1) * CTBItemReader::kPageSize;
    for (int i = first; i < first + CTBItemReader::kPageSize && i < total; ++i) {
        CString item;
        // Item 7 becomes num_iid 100007 with the SKUs 1000071 and 1000072, the ids the plain runs
        // get by appending k. The comma goes before each item but the first, which keeps the array
        // valid JSON.
        item.Format(u"%s{\"num_iid\":\"%d\",\"title\":\"商品%05d\",\"price\":\"12.50\","
                    u"\"outer_id\":\"C%05d\",\"approve_status\":\"onsale\",\"skus\":["
                    u"{\"sku_id\":\"%d1\",\"properties\":\"1627207:28341\"},"
                    u"{\"sku_id\":\"%d2\",\"properties\":\"1627207:28340\"}]}",
                    items.IsEmpty() ? u"" : u",", 100000 + i, i, i, 100000 + i, 100000 + i);
        items += item;
    }
    CString reply;
    reply.Format(u"{\"item_get_response\":{\"totalResult\":\"%d\",\"items\":[%s]}}", total, items);
    return reply;
}

// An account set whose products carry the items' codes, and the replies of both statuses.
struct ItemsShop {
    ItemsShop() {
        CppSQLite3DB& db = accountSet.db;
        db.execDML(u"begin transaction;");
        CppSQLite3Statement product = db.compileStatement(
            u"insert into Products (SearchCode, ProductName, ProductCode, TypeID, TypeName) "
            u"values (?, ?, ?, 2, '其他类别')");
        for (int i = 0; i < kItems; ++i) {
            // ProductCode repeats the outer_id that Page() writes, so an item finds its product by
            // code. The product names are what the plain link run searches for.
            product.bindAll(Text(u"hp%05d", i), Text(u"货品%05d", i), Text(u"C%05d", i));
            product.execDML();
        }
        db.execDML(u"commit transaction;");
        // Rounds the page count up: 5,000 items at four a page give pages 1 to 1250, and 5,001
        // items would give one more page holding a single item.
        for (int page = 1; page * CTBItemReader::kPageSize < kItems + CTBItemReader::kPageSize;
             ++page) {
            pages.push_back(Page(page, kItems));
        }
    }
    BenchAccountSet accountSet;
    std::vector<CString> pages;
};

ItemsShop& Shop() {
    // Built by the first caller and kept to the end of the run, so rows written by one benchmark
    // are still there for the next.
    static ItemsShop shop;
    return shop;
}

CTBGridRows ReadOnce(ItemsShop& shop) {
    CTBCancelEvent cancel;
    NoWaitClock clock;
    RowsSink sink;
    // Every page is an on-sale page; the warehouse answers with no item.
    CTBItemReader reader(
        shop.accountSet.db, cancel, clock, sink,
        [](const CString& status, int page, bool /*forLog*/) {
            // The key stands in for a URL, "sale/3" or "stock/3"; the fetch lambda below depends
            // on this exact form.
            return Text(status == kTBOnSale ? u"sale/%d" : u"stock/%d", page);
        },
        [&shop](const CString& url) {
            // "sale/" is five characters long, and a stock key cut to five gives "stock", so the
            // two cannot be confused.
            if (url.Left(5) != u"sale/") {
                return CString(u"{\"item_get_response\":{\"totalResult\":\"0\"}}");
            }
            // Page numbers start at 1 and the vector at 0, so "sale/3" reads index 2. at() throws
            // for a page outside the prepared range instead of reading past the end.
            return shop.pages.at(static_cast<std::size_t>(_ttoi(url.Mid(5)) - 1));
        });
    reader.Read();
    return sink.rows;
}

void BM_TBItemsReadAndStore(benchmark::State& state) {
    ItemsShop& shop = Shop();
    int rows = 0;
    for (auto _ : state) {
        rows = ReadOnce(shop).RowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TBItemsReadAndStore)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rows: one transaction a row replacing the mirror row, then the product of the code.
void BM_TBItemsPlainStore(benchmark::State& state) {
    ItemsShop& shop = Shop();
    CppSQLite3DB& db = shop.accountSet.db;
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        // Compiled inside the timed loop, so preparing the three statements is part of the plain
        // time, once per pass rather than once per row.
        CppSQLite3Statement remove =
            db.compileStatement(u"delete from net_tbprod where num_iid=? and sku_id=?");
        CppSQLite3Statement insert = db.compileStatement(
            u"insert into net_tbprod (num_iid, title, [desc], price, cid, seller_cids, props, "
            u"outer_id, list_time, delist_time, approve_status, post_fee, express_fee, ems_fee, "
            u"has_invoice, has_warranty, sku_id, sku_outer_id, sku_val, last_update) values "
            u"(?, ?, '', '12.50', '', '', '', ?, '', '', 'onsale', '', '', '', 'false', 'false', "
            u"?, ?, ?, '2026-01-01 00:00:00')");
        CppSQLite3Statement product =
            db.compileStatement(u"select ProductID, ProductName, ProductCode from Products "
                                u"where ProductCode=?");
        for (int i = 0; i < kItems; ++i) {
            for (int k = 1; k <= kSkus; ++k) {
                const CString numIid = Text(u"%d", 100000 + i);
                const CString skuId = numIid + Text(u"%d", k);
                const CString code = Text(u"C%05d", i);
                // The commit per row is part of what is measured. One transaction around the loop
                // would make this side far cheaper and the ratio meaningless.
                db.execDML(u"begin transaction;");
                // SQLite refuses new bindings on a statement that has been stepped and not reset,
                // hence the reset before each bind.
                remove.reset();
                remove.bindAll(numIid, skuId).execDML();
                insert.reset();
                insert
                    .bindAll(numIid, Text(u"商品%05d 1627207:2834 ", i) + numIid,
                             code + Text(u"-%d", k), skuId, code, CString(u"1627207:2834"))
                    .execDML();
                db.execDML(u"commit transaction;");
                product.reset();
                rows += Walk(product.bindAll(code).execQuery());
            }
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TBItemsPlainStore)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TBItemsSync(benchmark::State& state) {
    ItemsShop& shop = Shop();
    // Read before the timed loop, so that the cost of reading and storing stays out of the sync
    // time.
    const CTBGridRows read = ReadOnce(shop);
    int linked = 0;
    for (auto _ : state) {
        // Each pass syncs a fresh copy and leaves the read rows as they were. The copy itself
        // falls inside the timed part.
        CTBGridRows rows = read;
        CTBCancelEvent cancel;
        NoWaitClock clock;
        CTBItemSync sync(shop.accountSet.db, rows, cancel, clock);
        linked = sync.Run().linked;
    }
    state.counters["rows"] = linked;
}
BENCHMARK(BM_TBItemsSync)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same links: one transaction a row finding the product by name and replacing the link.
void BM_TBItemsPlainLinks(benchmark::State& state) {
    ItemsShop& shop = Shop();
    CppSQLite3DB& db = shop.accountSet.db;
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        CppSQLite3Statement product =
            db.compileStatement(u"select ProductID from Products where ProductName=?");
        CppSQLite3Statement remove =
            db.compileStatement(u"delete from net_tbprodqtv where num_iid=? and sku_id=?");
        CppSQLite3Statement insert = db.compileStatement(
            u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values (?, ?, ?)");
        for (int i = 0; i < kItems; ++i) {
            for (int k = 1; k <= kSkus; ++k) {
                const CString numIid = Text(u"%d", 100000 + i);
                const CString skuId = numIid + Text(u"%d", k);
                db.execDML(u"begin transaction;");
                product.reset();
                // The name has the format ItemsShop inserted. Both SKUs of an item look up the
                // same product, so each name is searched twice.
                const int id = product.bindAll(Text(u"货品%05d", i)).execScalar();
                remove.reset();
                remove.bindAll(numIid, skuId).execDML();
                insert.reset();
                insert.bindAll(numIid, id, skuId).execDML();
                db.execDML(u"commit transaction;");
                // Counts passes of the loop, 5,000 × 2 = 10,000, not the links found in the table.
                ++rows;
            }
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TBItemsPlainLinks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
