// The Taobao orders page over 1,000 waiting trades of three lines each: the read (request to
// a loopback bridge, the reply read, every trade stored, the list filled), beside the plain
// equivalent (the same reply parsed with jsoncpp, the same rows written with plain prepared
// statements, one transaction a trade, and read back into plain records); and the shipped
// region file copied into the account set, beside a plain copy of the same rows. bench/run
// pairs them; both sides count their rows. Goal: at most 3x the plain equivalent.

#include "BenchApplication.h"
#include "BenchPageContext.h"
#include "BenchSupport.h"
#include "FakeBridgeOrders.h"
#include "FakeTaobaoBridge.h"
#include "NetDataBLL.h"
#include "SQLiteTransaction.h"
#include "SpreadGrid.h"
#include "TBOrderDlg.h"
#include "TBSyncDlg.h"

#include <QApplication>

#include <json/reader.h>

#include <vector>

namespace {

constexpr int kTrades = 1000;
constexpr int kLinesPerTrade = 3;
constexpr const char* kOrdersPath = "/lmr/taobao/trades/get";
constexpr const char* kShopPath = "/lmr/taobao/shop/get";

std::string OrdersReply() {
    std::vector<Json::Value> trades;
    for (int t = 0; t < kTrades; ++t) {
        // The ids run from 100000 to 100999, all six digits long, so appending the line index
        // below gives each order line its own id: trade 100000 gets 1000000, 1000001 and 1000002.
        const std::string tid = std::to_string(100000 + t);
        std::vector<Json::Value> lines;
        for (int l = 0; l < kLinesPerTrade; ++l) {
            lines.push_back(FakeOrderLine(tid + std::to_string(l), "商品" + std::to_string(l),
                                          "12.50", "2", "25.00"));
        }
        trades.push_back(FakeTrade(tid, "买家" + std::to_string(t), lines, "6.00"));
    }
    return FakeTradesReply(trades);
}

// The bench page context, logged in as the shop's owner without the administrator's rights.
struct OwnerContext : BenchPageContext {
    OwnerContext() {
        m_strUserName = u"老板";
        m_bIsAdmin = 0;
    }
};

// The orders page of a logged-in hub over the loopback bridge.
struct OrdersPage {
    // Members are built in declaration order, not in the order written here. The replies are set
    // and the session is marked logged in before OnInitDialog, so a request made while the page
    // initialises would already find its answer.
    OrdersPage() : hub(context, u"淘宝数据同步"), page(context, &hub, nullptr) {
        bridge.Start();
        bridge.PointSettingsAtMe();
        bridge.SetReply(kShopPath, FakeShopReply(FakeShop("1", "小店", "文三路1号")));
        bridge.SetReply(kOrdersPath, reply);
        hub.SetSession(u"bench-account");
        hub.SetLoggedIn(true);
        page.OnInitDialog();
    }
    // The comma expression runs BenchApplication() for its effect and stores true. It has to stay
    // the first member, because Qt widgets need the application object before they are
    // constructed.
    bool application = (BenchApplication(), true);
    BenchAccountSet shop;
    OwnerContext context;
    FakeTaobaoBridge bridge;
    std::string reply = OrdersReply();
    // Declared before the page, which receives its address: the hub is built first and destroyed
    // last of the two.
    CTBSyncDlg hub;
    CTBOrderDlg page;
};

// Building the reply and initialising the page happen before the loop, so only OnRead is timed.
// The same page and account set serve all iterations, so later reads meet the trades stored by the
// first.
void BM_TBOrdersReadAndList(benchmark::State& state) {
    OrdersPage orders;
    for (auto _ : state) {
        orders.page.OnRead();
    }
    // Stored lines and grid rows are counted separately, after the timed loop, so a read that
    // stores the lines but does not list them shows up as a difference between the counters.
    state.counters["rows"] = orders.context.m_db.execScalar(u"select count(*) from net_tbbillitem");
    state.counters["grid_rows"] = orders.page.Grid()->GetMaxRows();
}
BENCHMARK(BM_TBOrdersReadAndList)->Unit(benchmark::kMillisecond)->Iterations(3);

struct PlainLine {
    // The order must match the select list in PlainReadAndList, which fills this struct by
    // position; all fields are strings, so a swap would compile unnoticed.
    CString tid, title, price, num, payment, buyer;
};

// The same reply parsed, the same rows stored and read back, with nothing in between.
long PlainReadAndList(CppSQLite3DB& db, const std::string& reply) {
    // Each call starts from empty tables, so the join below meets one header per tid. The clearing
    // is part of the timed work.
    db.execDML(u"delete from net_tbbillitem; delete from net_tbbillmain;");
    Json::Value root;
    Json::Reader().parse(reply, root, false);
    // A reference into root, which must therefore outlive the loop. If the keys are absent the
    // value is null, the loop runs zero times and the result is 0.
    const Json::Value& trades = root["trade_fullinfo_get_response"]["trades"];
    // Both statements are compiled once and bound again for every row. The literal local_status
    // '0' lets the new headers pass the <> '1' filter of the read-back.
    CppSQLite3Statement header = db.compileStatement(
        u"insert into net_tbbillmain (tid, seller_nick, buyer_nick, receiver_state, "
        u"receiver_city, receiver_district, receiver_address, receiver_mobile, post_fee, "
        u"buyer_message, status, creatdatetime, local_status) "
        u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-12-28 08:00:00', '0')");
    CppSQLite3Statement line = db.compileStatement(
        u"insert into net_tbbillitem (tid, oid, num_iid, title, price, num, payment, status, "
        u"local_prodid) values (?, ?, ?, ?, ?, ?, ?, ?, '')");
    for (const Json::Value& trade : trades) {
        // Opened inside the loop, so a header and its lines commit together and 1,000 trades cost
        // 1,000 commits.
        CSQLiteTransaction transaction(db);
        // Taking the value by const reference makes a missing key read as null, which becomes an
        // empty string, without adding the key to the parsed reply.
        auto text = [](const Json::Value& value, const char* key) {
            return CString::FromUtf8(value[key].asString());
        };
        header.bindAll(text(trade, "tid"), text(trade, "seller_nick"), text(trade, "buyer_nick"),
                       text(trade, "receiver_state"), text(trade, "receiver_city"),
                       text(trade, "receiver_district"), text(trade, "receiver_address"),
                       text(trade, "receiver_mobile"), text(trade, "post_fee"),
                       text(trade, "buyer_message"), text(trade, "status"));
        header.execDML();
        for (const Json::Value& order : trade["orders"]) {
            // The tid comes from the enclosing trade, not from the order line; it is what joins
            // the line to its header.
            line.bindAll(text(trade, "tid"), text(order, "oid"), text(order, "num_iid"),
                         text(order, "title"), text(order, "price"), text(order, "num"),
                         text(order, "payment"), text(order, "status"));
            line.execDML();
        }
        transaction.commit();
    }
    std::vector<PlainLine> lines;
    CppSQLite3Query query = db.execQuery(
        u"select B.tid, B.title, B.price, B.num, B.payment, A.buyer_nick from net_tbbillitem B "
        u"join net_tbbillmain A on A.tid = B.tid where A.local_status <> '1' and "
        u"B.status = 'WAIT_SELLER_SEND_GOODS' and A.seller_nick = ?",
        CString(u"小店掌柜"));
    for (; !query.eof(); query.nextRow()) {
        lines.push_back({query.getStringField(0), query.getStringField(1), query.getStringField(2),
                         query.getStringField(3), query.getStringField(4),
                         query.getStringField(5)});
    }
    // Counts the lines that passed the status and seller filters, not the rows inserted.
    return static_cast<long>(lines.size());
}

void BM_TBOrdersPlain(benchmark::State& state) {
    BenchAccountSet shop;
    const std::string reply = OrdersReply();
    long rows = 0;
    for (auto _ : state) {
        rows = PlainReadAndList(shop.db, reply);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TBOrdersPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TBAreaImport(benchmark::State& state) {
    BenchAccountSet shop;
    CNetDataBLL net;
    int rows = 0;
    for (auto _ : state) {
        // Emptying the table is kept out of the timing, and each run then imports into an empty
        // table instead of over the previous run's regions.
        state.PauseTiming();
        shop.db.execDML(u"delete from net_tbcity");
        state.ResumeTiming();
        CString error;
        rows = net.ImportCityInfo(shop.db, CString::FromUtf8(LUMARO_AREA_FILE), error);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TBAreaImport)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TBAreaPlainCopy(benchmark::State& state) {
    BenchAccountSet shop;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shop.db.execDML(u"delete from net_tbcity");
        state.ResumeTiming();
        // Opening the region file is timed here because the import is also handed just a path. The
        // query is declared after this connection, so it is destroyed before the connection
        // closes.
        CppSQLite3DB area;
        area.openReadOnly(CString::FromUtf8(LUMARO_AREA_FILE));
        CppSQLite3Query regions =
            area.execQuery(u"select id, name, parent_id, type from net_tbcity");
        // A single transaction spans all the inserts, unlike the orders side with its commit per
        // trade.
        CSQLiteTransaction transaction(shop.db);
        CppSQLite3Statement insert = shop.db.compileStatement(
            u"insert into net_tbcity (id, name, parent_id, type) values (?, ?, ?, ?)");
        // Reset for each run; otherwise the counter would report the sum of five copies.
        rows = 0;
        for (; !regions.eof(); regions.nextRow(), ++rows) {
            insert.bindAll(CString(regions.getStringField(0)), CString(regions.getStringField(1)),
                           CString(regions.getStringField(2)), CString(regions.getStringField(3)));
            insert.execDML();
        }
        transaction.commit();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TBAreaPlainCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
