// A day's 1,000 downloaded Taobao orders of three lines, each turned into a sales bill of
// "淘宝网客户" with its postage row as the delivery does (TBCreateSaleBill: the order's lines
// and header read by its number, each line's product found through its item link, the bill
// posted, the order marked converted, the postage journal row), all in one transaction, after
// 0 and after 9,000 earlier orders already converted; beside plain prepared statements that
// read each order by its number and write exactly the same rows. Both sides count the rows
// they change, and every table must hold the same rows afterwards. Goals: at most 3x the
// plain side, and at most 1.2x from the first week to 9,000 earlier orders.

#include "BenchSupport.h"
#include "NetDataBLL.h"
#include "ProductsBLL.h"
#include "ServiceSupport.h"
#include "TBSaleBill.h"
#include "RawShopCustomer.h"
#include "TableRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// ShopWithOrders() builds a fresh account set, and then either ConvertOrders() or a
// RawOrderPosting turns the day's orders into bills inside one transaction. Building, checking and
// tearing down happen while the timer is paused. RawOrderPosting keeps balances, stock and row ids
// in memory instead of reading them back, so it needs a fresh set and the orders in sequence from
// 0. ConvertedTables() runs one untimed conversion per number of earlier orders and keeps its
// table counts, against which the plain side is checked.
constexpr int kOrders = 1000;
constexpr int kLines = 3;
constexpr int kItems = 50;
constexpr const char16_t* kSeller = u"好运小店";

// The day's numbers start at 3000000 and the earlier orders' at 1000000, so 9,000 earlier orders
// end at 1008999 and never collide with them.
CString Tid(int i) {
    return Text(u"%d", 3000000 + i);
}
int ItemOf(int order, int line) {
    // Walks through the items in a ring, so the three lines of an order name three different
    // items. Order 16 gives 48, 49 and 50 before the remainder, thus items 49, 50 and 1.
    return 1 + (order * kLines + line) % kItems;
}
CString NumIid(int item) {
    return Text(u"%d", 7000 + item);
}

// One order as the orders page stores it: three lines of 2 × 12.50 paid 25.00, postage 6.00.
int StoreOrder(CppSQLite3DB& db, const CString& tid, int order, const CString& status) {
    // Cells are filled by position, and those not named here keep their initial value. The total
    // of 81.00 is three lines of 25.00 plus the postage of 6.00.
    OrderHeaderRow header;
    header[2] = u"310000";
    header[4] = u"文三路1号";
    header[6] = u"0571-1234567";
    header[7] = u"订单";
    header[11] = tid;
    header[12] = u"浙江省";
    header[13] = kSeller;
    header[14] = u"81.00";
    header[15] = u"WAIT_SELLER_SEND_GOODS";
    header[16] = u"杭州市";
    header[18] = u"6.00";
    header[19] = u"13900000001";
    header[20] = u"张三";
    header[21] = Text(u"买家%d", order);
    header[22] = u"西湖区";
    std::unique_ptr<OrderLineRow[]> lines(new OrderLineRow[kLines]);
    for (int l = 0; l < kLines; ++l) {
        const int item = ItemOf(order, l);
        OrderLineRow& row = lines[l];
        row[0] = u"2";
        row[1] = Text(u"宝贝%d", item);
        row[2] = u"12.50";
        row[3] = u"25.00";
        // The status passed in goes to the lines alone; the header above gets the same text for
        // earlier and new orders.
        row[4] = status;
        // The tid plus a counter from 1 gives each line its own id, such as 3000000-2.
        row[5].Format(u"%s-%d", tid, l + 1);
        row[6] = u"25.00";
        row[7] = NumIid(item);
        row[11] = tid;
    }
    CString error;
    // Hands back the result of the save; the caller takes a negative value as failure for the
    // day's orders.
    return CNetDataBLL().SaveOrderBill(db, header, lines.get(), kLines, error);
}

// The shop's items, each linked to a product of its own, the earlier orders (every one a
// sales bill long ago: marked converted, their lines delivered) and the day's orders.
std::unique_ptr<BenchAccountSet> ShopWithOrders(int earlier) {
    auto set = std::make_unique<BenchAccountSet>();
    CppSQLite3DB& db = set->db;
    db.execDML(u"begin transaction;");
    CProductsBLL products;
    for (int p = 1; p <= kItems; ++p) {
        bool exists = false;
        products.AddProducts(db, Text(u"宝贝%d", p), Text(u"BB%d", p), u"", u"个", u"100000", u"5",
                             u"12.5", u"12.5", u"", u"", false, u"", exists);
        // The product id is looked up by its code instead of being assumed equal to p.
        db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values (?, ?, '')",
                   NumIid(p),
                   db.execScalarStr(u"select ProductID from Products where ProductCode=?",
                                    Text(u"BB%d", p)));
    }
    for (int i = 0; i < earlier; ++i) {
        const CString tid = Text(u"%d", 1000000 + i);
        StoreOrder(db, tid, i, u"TRADE_FINISHED");
        // local_status '1' is what marks an order as converted; the header query of
        // RawOrderPosting skips such orders.
        db.execDML(u"update net_tbbillmain set local_status='1', local_billcode=?, "
                   u"local_date='2026-01-01 08:00:00' where tid=?",
                   Text(u"XSD%08d", i), tid);
    }
    for (int i = 0; i < kOrders; ++i) {
        // Stops the run here, since a missing order would otherwise show up only later, as a
        // failed conversion or a wrong row count.
        if (StoreOrder(db, Tid(i), i, u"WAIT_SELLER_SEND_GOODS") < 0) {
            throw std::runtime_error("an order could not be stored");
        }
    }
    db.execDML(u"commit transaction;");
    return set;
}

// The rows an order's conversion writes, each by one plain prepared statement, after the
// order's lines, header and item links are read by their keys: the partner (made by the
// first order with its opening-debt bill and numbering row, then re-enabled), the cash
// account's balance, the bill's header, per line the line, the product's stock and its
// warehouse stock (made by the product's first line), the day's and the month's journal
// (made by the first order), the ledger rows, the month's number and the order marked
// converted; then the postage row with its number (made by the first), the month's journal
// and the cash balance.
class RawOrderPosting {
public:
    // Prepares the statements once, so that Post() merely binds and runs them. The order's month
    // is fixed in the text of the numbering update, which ties it to kDate.
    explicit RawOrderPosting(CppSQLite3DB& db)
        : m_db(db),
          m_lines(db.compileStatement(u"select num_iid, price, num, payment from net_tbbillitem "
                                      u"where tid=? and status='WAIT_SELLER_SEND_GOODS'")),
          m_header(db.compileStatement(u"select post_fee, buyer_nick, buyer_message from "
                                       u"net_tbbillmain where tid=? and local_status<>'1'")),
          m_link(db.compileStatement(
              u"select q.prodid, p.ProductCode, p.ProductName from net_tbprodqtv q join "
              u"Products p on p.ProductID=q.prodid where q.num_iid=?")),
          m_enable(db.compileStatement(
              u"update Companies set IsDisable=0, IsDelete=0 where CompanyID=?")),
          m_cash(db.compileStatement(u"update SettleAcct set CurAmount=?, LastUpdateDate=? "
                                     u"where SettleAcctName='现金'")),
          m_bill(db.compileStatement(
              u"insert into SaleBills (BillCode, CompanyID, CompanyCode, CompanyName, "
              u"SettleAcctID, SettleAcctName, BillAmount, DiscountAmount, DiscountRate, "
              u"GetAmount, OweAmount, BillDate, UserID, UserName, CreateDate, LastUpdateDate, "
              u"Remark, BillType) values (?, ?, 'PF002', '淘宝网客户', 1, '现金', ?, ?, ?, ?, "
              u"?, ?, 0, '老板', ?, ?, ?, '3')")),
          m_line(db.compileStatement(
              u"insert into SaleBillItems (SaleID, BillCode, ProductCode, ProductName, TypeName, "
              u"UnitName, UserName, CreateDate, LastUpdateDate, Remark, ProductID, TypeID, "
              u"UnitID, Price, Amount, UserID, ItemCount, SearchCode, ShowUnitID, ShowUnitName, "
              u"Coefficient, ShowItemCount, ShowPrice) values (?, ?, ?, ?, '其他类别', '个', "
              u"'老板', ?, ?, '淘宝发货', ?, 2, 6, ?, ?, 0, ?, ?, 0, '', '1', ?, ?)")),
          m_productStock(db.compileStatement(u"update Products set CurStock=? where ProductID=?")),
          m_newWarehouseStock(db.compileStatement(
              u"insert into ProductStock (ProductID, ProductName, ProductCode, SearchCode, "
              u"WarehouseID, WarehouseName, WarehouseCode, UnitID, UnitName, InitStock, "
              u"CurStock, HighLimit, LowLimit) values (?, ?, ?, ?, 1, '默认仓库', 'W001', 6, "
              u"'个', ?, ?, '0.00000000', '0.00000000')")),
          m_warehouseStock(db.compileStatement(
              u"update ProductStock set CurStock=? where ProductID=? and WarehouseID=1")),
          m_dayJournal(db.compileStatement(
              u"update Account set InAmount=ifnull(InAmount, 0)+? where FID=?")),
          m_monthIn(db.compileStatement(u"update AccountMonth set InAmount=ifnull(InAmount, 0)+?, "
                                        u"Balance=ifnull(Balance, 0)+? where AccountMonthID=?")),
          m_monthOut(
              db.compileStatement(u"update AccountMonth set OutAmount=ifnull(OutAmount, 0)+?, "
                                  u"Balance=ifnull(Balance, 0)-? where AccountMonthID=?")),
          m_ledger(db.compileStatement(
              u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, "
              u"ProductName, ProductCode, SearchCode, TypeID, TypeName, UnitID, UnitName, "
              u"CompanyID, CompanyCode, CompanyName, OutCount, SalePrice, SaleAmount, IsSystem, "
              u"IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, LastUpdateDate) "
              u"values ('出货', ?, ?, ?, ?, ?, ?, ?, 2, '其他类别', 6, '个', ?, 'PF002', "
              u"'淘宝网客户', ?, ?, ?, 0, 0, 0, 0, 0, '', ?, ?)")),
          m_number(db.compileStatement(u"update BillCode set LastNO=ifnull(LastNO,0)+1 where "
                                       u"BillType=? and YearMonth='202612'")),
          m_converted(db.compileStatement(u"update net_tbbillmain set local_status='1', "
                                          u"local_billcode=?, local_date=? where tid=?")),
          m_postage(db.compileStatement(
              u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, "
              u"CompanyCode, CompanyName, SettleAcctID, SettleAcctName, ProjectID, ProjectName, "
              u"ProjectType, AccountType, InAmount, OutAmount, AccountDesp, IsSystem, IsDelete, "
              u"SyncState, UserID, UserName, CreateDate, LastUpdateDate, Remark) values (?, ?, "
              u"?, ?, 'PF002', '淘宝网客户', 1, '现金', ?, '运费', 3, '支出', '0.00000000', ?, "
              u"?, 0, 0, 0, '', '', ?, ?, '')")) {
        // Read once, because the postage row of each order carries the same project id.
        m_project = m_db.execScalar(u"select ProjectID from Project where ProjectName='运费'");
    }

    // Order i, the i-th converted.
    void Post(int i) {
        // Call this once per order, with i rising from 0. Order 0 makes the partner, the journal
        // rows and the postage numbering row, and the later orders update them through the ids it
        // saved. The caller supplies the transaction.
        const CString tid = Tid(i);
        struct Line {
            int product;
            CString code, name, price, num;
        };
        // The lines are copied out first, so the reading statement can be reset before the writes
        // begin and the lines can be gone through twice, for the bill and for the ledger.
        std::vector<Line> lines;
        for (CppSQLite3Query query = m_lines.bindAll(tid).execQuery(); !query.eof();
             query.nextRow()) {
            Line line;
            line.price = query.getStringField(1);
            line.num = query.getStringField(2);
            CppSQLite3Query link = m_link.bindAll(CString(query.getStringField(0))).execQuery();
            line.product = link.getIntField(0);
            line.code = link.getStringField(1);
            line.name = link.getStringField(2);
            // The link statement serves every line, so its query is closed and the statement reset
            // before the next line binds it.
            link.finalize();
            m_link.reset();
            lines.push_back(line);
        }
        m_lines.reset();
        CppSQLite3Query header = m_header.bindAll(tid).execQuery();
        const double postage = header.getFloatField(0);
        CString remark;
        // Built while the query is still open, because the text it returns belongs to the query
        // and is gone once that is finalized.
        remark.Format(u"淘宝订单号：%s 买家昵称：%s  ", tid, header.getStringField(1));
        header.finalize();
        m_header.reset();

        if (i == 0) {
            MakePartner();
        } else {
            // SQLite counts an updated row as changed even when its values stay the same, so this
            // write shows in total_changes().
            m_enable.bindAll(m_partnerID).execDML();
        }
        // Three lines of 2 × 12.50, without postage. This is a constant, not a sum of the lines
        // read, so it has to follow any change to kLines or to the prices in StoreOrder().
        const double amount = 75.0;
        // The running cash balance starts at 0 and is written twice per order. Order 0 takes it to
        // 75 here and to 81 after the postage; order 1 takes it to 156 and then 162.
        m_balance += amount;
        m_cash.bindAll(AmountText(m_balance), kNow).execDML();
        // Derived from i rather than from the numbering table: order 0 gets XSD2026120001 and
        // order 999 gets XSD2026121000.
        const CString code = Text(u"XSD202612%04d", i + 1);
        // The bill is paid in full: GetAmount equals BillAmount at 75, the rate is 1 and OweAmount
        // is 0.
        m_bill.bindAll(code, m_partnerID, AmountText(amount), AmountText(amount), AmountText(1),
                       AmountText(amount), AmountText(0), kDate, kNow, kNow, remark);
        m_bill.execDML();
        // Has to be read before the line inserts below, since each insert replaces the last row
        // id.
        const int billID = static_cast<int>(m_db.lastRowId());
        std::vector<int> lineIDs;
        for (const Line& line : lines) {
            const CString lineAmount = AmountText(_tstof(line.price) * _tstof(line.num));
            m_line.bindAll(billID, code, line.code, line.name, kNow, kNow, line.product,
                           AmountText(_tstof(line.price)), lineAmount, AmountText(_tstof(line.num)),
                           line.code, AmountText(_tstof(line.num)), AmountText(_tstof(line.price)));
            m_line.execDML();
            // Kept in the order of the lines, so that the ledger loop can name the bill line
            // behind each of its rows.
            lineIDs.push_back(static_cast<int>(m_db.lastRowId()));
            // Holds the movement alone, without the opening 100000. After the first sale of 2 it
            // is -2: Products gets 99998 and the warehouse row gets -2. The next sale of the same
            // product makes it -4 and 99996.
            double& stock = m_stock[line.product];
            stock -= _tstof(line.num);
            m_productStock.bindAll(AmountText(100000 + stock), line.product).execDML();
            // A product's first sale inserts its warehouse row and later ones update it. By order
            // 16 all 50 items have been sold once, so from then on only updates follow.
            if (!m_warehouseMade[line.product]) {
                m_newWarehouseStock
                    .bindAll(line.product, line.name, line.code, line.code, AmountText(100000),
                             AmountText(stock))
                    .execDML();
                m_warehouseMade[line.product] = true;
            } else {
                m_warehouseStock.bindAll(AmountText(stock), line.product).execDML();
            }
        }
        // The day's journal row is inserted with the first amount already in it, so order 0 must
        // not add to it again. The month's row starts at zero, and the update after this block
        // adds the amount for order 0 as well.
        if (i == 0) {
            m_db.execDML(
                u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, "
                u"CompanyCode, CompanyName, SettleAcctID, SettleAcctName, ProjectID, ProjectName, "
                u"ProjectType, AccountType, InAmount, OutAmount, AccountDesp, IsSystem, IsDelete, "
                u"SyncState, UserID, UserName, CreateDate, LastUpdateDate, Remark) values (1, ?, "
                u"'', 1, 'LS001', '零售客户', -1, '', 1, '销售收入', 1, '收入', ?, ?, '销售货品', "
                u"1, 0, 0, '', '', ?, ?, '')",
                kDate, AmountText(amount), AmountText(0), kNow, kNow);
            // Saved at once, because the AccountMonth insert that follows replaces the last row
            // id. Later orders find the day's row by it.
            m_journalID = static_cast<int>(m_db.lastRowId());
            m_db.execDML(u"insert into AccountMonth (Month, SettleAcctName, SettleAcctID, "
                         u"InAmount, OutAmount, Balance) values (?, '现金', 1, ?, ?, ?)",
                         kDate, AmountText(0), AmountText(0), AmountText(0));
            m_monthID = static_cast<int>(m_db.lastRowId());
        } else {
            m_dayJournal.bindAll(AmountText(amount), m_journalID).execDML();
        }
        m_monthIn.bindAll(AmountText(amount), AmountText(amount), m_monthID).execDML();
        // A second pass after the journals. lineIDs and lines share the index, so BillItemID
        // points at the bill line of the same product.
        for (size_t l = 0; l < lines.size(); ++l) {
            const Line& line = lines[l];
            m_ledger.bindAll(kDate, code, lineIDs[l], line.product, line.name, line.code, line.code,
                             m_partnerID, AmountText(_tstof(line.num)),
                             AmountText(_tstof(line.price)),
                             AmountText(_tstof(line.price) * _tstof(line.num)), kDate, kNow);
            m_ledger.execDML();
        }
        m_number.bindAll(CString(u"XSD")).execDML();
        // From here on the header query no longer finds this order, as it leaves out local_status
        // '1'.
        m_converted.bindAll(code, kNow, tid).execDML();

        // Starts at 0 because the update at the end of this call raises it to 1, the number order
        // 0 uses in SZD2026120001.
        if (i == 0) {
            m_db.execDML(u"insert into BillCode (BillType, PreCode, YearMonth, LastNO) values "
                         u"('SZD', 'SZD', '202612', 0)");
        }
        // The day's journal row has AccountID 1, so the postage rows run from 2. Postage the buyer
        // pays is entered as a negative expense, -6.00 in OutAmount.
        m_postage.bindAll(2 + i, kDate, Text(u"SZD202612%04d", i + 1), m_partnerID, m_project,
                          AmountText(-postage), CString(u"买家承担邮费。") + remark, kNow, kNow);
        m_postage.execDML();
        // Subtracting a negative amount raises the balance. After order 0 the month shows 75 in,
        // -6 out and a balance of 75 + 6 = 81, the same as the cash account.
        m_monthOut.bindAll(AmountText(-postage), AmountText(-postage), m_monthID).execDML();
        m_balance += postage;
        m_cash.bindAll(AmountText(m_balance), kNow).execDML();
        m_number.bindAll(CString(u"SZD")).execDML();
    }

private:
    void MakePartner() {
        // Runs for order 0 alone. The month passed here has to agree with kDate and with the bill
        // numbers.
        m_partnerID = MakeRawShopCustomer(m_db, kNow, kDate, u"202612");
    }

    // A fixed day keeps the written rows the same from run to run. Its month also appears as
    // 202612 in the bill numbers and in the numbering update, so they change together.
    static constexpr const char16_t* kDate = u"2026-12-29";
    static constexpr const char16_t* kNow = u"2026-12-29 09:00:00";
    CppSQLite3DB& m_db; // Not owned.
    CppSQLite3Statement m_lines, m_header, m_link, m_enable, m_cash, m_bill, m_line, m_productStock,
        m_newWarehouseStock, m_warehouseStock, m_dayJournal, m_monthIn, m_monthOut, m_ledger,
        m_number, m_converted, m_postage;
    // The project id is set by the constructor and the other three by order 0; a later order
    // posted first would write to id 0.
    int m_project = 0;
    int m_partnerID = 0;
    int m_journalID = 0;
    int m_monthID = 0;
    double m_balance = 0;
    // Indexed by product id, so ids must lie between 1 and kItems; slot 0 stays unused.
    double m_stock[kItems + 1] = {};
    bool m_warehouseMade[kItems + 1] = {};
};

// The day's orders into bills in one transaction, timed by the caller; the rows it changed.
int ConvertOrders(CppSQLite3DB& db) {
    // total_changes() counts from the opening of the connection, so the rows that built the shop
    // are taken off by subtracting this value.
    const int before = db.execScalar(u"select total_changes()");
    db.execDML(u"begin transaction;");
    for (int i = 0; i < kOrders; ++i) {
        const TBSaleBillResult result = TBCreateSaleBill(db, Tid(i), 2, u"老板");
        // A bill made without its postage row counts as a failure too, because the run would then
        // have done less work than the plain side it is compared with.
        if (result.outcome != TBSaleBillResult::Made || !result.postageError.IsEmpty()) {
            throw std::runtime_error("order " + Tid(i).ToUtf8() + " was not converted");
        }
    }
    db.execDML(u"commit transaction;");
    return db.execScalar(u"select total_changes()") - before;
}

void BM_TBOrdersConvert(benchmark::State& state) {
    const int earlier = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building the shop with up to 9,000 earlier orders stays outside the timer, and so does
        // destroying it below.
        state.PauseTiming();
        auto set = ShopWithOrders(earlier);
        state.ResumeTiming();
        const int changed = ConvertOrders(set->db);
        state.PauseTiming();
        // With this variable set, the row count of each table goes to stderr, which helps to find
        // the table in which the two sides differ.
        if (std::getenv("LUMARO_BENCH_SHOW_ROWS") != nullptr) {
            for (const auto& [table, rows] : RowsOf(set->db)) {
                std::fprintf(stderr, "  %-24s %8d\n", table.c_str(), rows);
            }
        }
        set.reset();
        state.ResumeTiming();
        state.counters["rows"] = changed;
    }
}
// Both sizes convert the same 1,000 orders, so a difference in time comes from the earlier orders
// in the tables. One iteration is enough, as each pass needs a shop of its own.
BENCHMARK(BM_TBOrdersConvert)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(9000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The day's orders' tables after an untimed conversion: what every plain side must match.
const TableRows& ConvertedTables(int earlier) {
    // Keeps one result per number of earlier orders, so the extra conversion runs once for each.
    // The returned reference points into this vector, and a later call with a new number may move
    // the elements, so don't hold it across such a call.
    static std::vector<std::pair<int, TableRows>> known;
    for (const auto& [count, tables] : known) {
        if (count == earlier) {
            return tables;
        }
    }
    auto set = ShopWithOrders(earlier);
    ConvertOrders(set->db);
    known.emplace_back(earlier, RowsOf(set->db));
    return known.back().second;
}

void BM_TBOrdersConvertPlain(benchmark::State& state) {
    const int earlier = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Fetched while the timer is paused, since the first call for a size builds a whole shop
        // and converts its orders.
        const TableRows& expected = ConvertedTables(earlier);
        auto set = ShopWithOrders(earlier);
        CppSQLite3DB& db = set->db;
        // Taken after the shop is filled, so that the difference covers the plain writes alone.
        const int before = db.execScalar(u"select total_changes()");
        state.ResumeTiming();

        db.execDML(u"begin transaction;");
        {
            // The inner block destroys the writer, and with it the prepared statements, before the
            // commit and well before the account set goes away.
            RawOrderPosting writer(db);
            for (int i = 0; i < kOrders; ++i) {
                // Rising order from 0 is required, because the first call makes the rows that the
                // others update.
                writer.Post(i);
            }
        }
        db.execDML(u"commit transaction;");

        state.PauseTiming();
        const int changed = db.execScalar(u"select total_changes()") - before;
        // Checks that the plain side did the same work; without it, a forgotten table would merely
        // look like a faster run.
        AbortOnOtherRows(expected, RowsOf(db),
                         "the plain writes left other rows than the conversion");
        set.reset();
        state.ResumeTiming();
        state.counters["rows"] = changed;
    }
}
// Takes the same two sizes as the conversion, so each result has a counterpart to be divided by.
BENCHMARK(BM_TBOrdersConvertPlain)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(9000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
