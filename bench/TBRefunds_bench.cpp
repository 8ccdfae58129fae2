// A batch of 500 downloaded Taobao refunds turned into sales returns of "淘宝网客户" by the
// refund dialog's batch (TBCreateRefundBills: each refund read, its item found, the return
// posted and the refund marked converted, one transaction a refund), beside plain prepared
// statements that write exactly the same rows and read nothing: once with a transaction a
// refund, as the batch commits, and once in one transaction. The refunds are stored first,
// outside the timed part, on both account sets. Both sides count the rows they change, and
// every table must hold the same rows afterwards. Goal: at most 3x the plain writes.

#include "BenchSupport.h"
#include "NetDataBLL.h"
#include "ProductsBLL.h"
#include "ServiceSupport.h"
#include "TBRefundBill.h"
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

constexpr int kRefunds = 500;
constexpr int kItems = 50;
constexpr const char16_t* kDate = u"2026-11-03";
constexpr const char16_t* kNow = u"2026-11-04 09:00:00";

CString RefundID(int i) {
    return Text(u"%d", 900000 + i);
}
int ItemOf(int i) {
    return 1 + i % kItems;
}
// Two taken back of 50.00, refunded 80.00: an amount of -100.00 and -80.00 paid back.
constexpr double kPrice = 50;
constexpr double kTaken = 2;
constexpr double kRefunded = 80;

// The shop's items, each a product whose code is the item's outer id, and the downloaded
// refunds stored as the reading stores them.
void StoreShop(CppSQLite3DB& db) {
    CProductsBLL products;
    for (int p = 1; p <= kItems; ++p) {
        bool exists = false;
        products.AddProducts(db, Text(u"围巾%d", p), Text(u"WJ%d", p), u"", u"个", u"100", u"30",
                             u"50", u"50", u"", u"", false, u"", exists);
    }
    CNetDataBLL net;
    for (int i = 0; i < kRefunds; ++i) {
        const int item = ItemOf(i);
        const CString texts[] = {RefundID(i),
                                 u"3001",
                                 AmountText(kRefunded),
                                 u"不想要了",
                                 u"100.00",
                                 u"SUCCESS",
                                 u"颜色不对",
                                 u"BUYER_RETURNED_GOODS",
                                 u"TRADE_CLOSED",
                                 CString(kDate) + u" 14:25:09",
                                 u"true",
                                 Text(u"围巾%d", item),
                                 u"2",
                                 u"2026-11-01",
                                 u"圆通速递",
                                 Text(u"66%04d", i),
                                 u"100.00",
                                 Text(u"%d", 7000 + item),
                                 u"",
                                 u"灰色",
                                 Text(u"55%04d", i),
                                 u"卖家甲",
                                 Text(u"买家%d", i),
                                 u"50.00",
                                 u"杭州",
                                 u"2088001",
                                 Text(u"WJ%d", item)};
        CStringArray row;
        for (const CString& text : texts) {
            row.Add(text);
        }
        if (net.UpdateTBRefund(db, row, CString()) != 1) {
            throw std::runtime_error("UpdateTBRefund failed");
        }
    }
}

std::vector<TBRefundBatchRow> BatchRows() {
    std::vector<TBRefundBatchRow> rows;
    // The batch converts the last row first: refund 0 first.
    for (int i = kRefunds - 1; i >= 0; --i) {
        rows.push_back({4 * (kRefunds - i), {RefundID(i), u"50.00", u"2", u"80.00"}});
    }
    return rows;
}

// The rows a refund's conversion writes, each by one plain prepared statement and nothing
// read: the partner (made by the first refund with its opening-debt bill and numbering row,
// then re-enabled), the cash account's balance, the return's header and line, the product's
// stock, its warehouse stock (made by the item's first refund), the day's and the month's
// journal (made by the first), the ledger row, the month's number and the refund marked
// converted; after the batch, the time of the batch.
class RawRefundPosting {
public:
    explicit RawRefundPosting(CppSQLite3DB& db)
        : m_db(db), m_enable(db.compileStatement(
                        u"update Companies set IsDisable=0, IsDelete=0 where CompanyID=?")),
          m_cash(db.compileStatement(u"update SettleAcct set CurAmount=?, LastUpdateDate=? "
                                     u"where SettleAcctName='现金'")),
          m_header(db.compileStatement(
              u"insert into SaleBills (BillCode, CompanyID, CompanyCode, CompanyName, "
              u"SettleAcctID, SettleAcctName, BillAmount, DiscountAmount, DiscountRate, "
              u"GetAmount, OweAmount, BillDate, UserID, UserName, CreateDate, LastUpdateDate, "
              u"Remark, BillType) values (?, ?, 'PF002', '淘宝网客户', 1, '现金', ?, ?, ?, ?, ?, "
              u"?, 0, '老板', ?, ?, ?, '4')")),
          m_line(db.compileStatement(
              u"insert into SaleBillItems (SaleID, BillCode, ProductCode, ProductName, TypeName, "
              u"UnitName, UserName, CreateDate, LastUpdateDate, Remark, ProductID, TypeID, "
              u"UnitID, Price, Amount, UserID, ItemCount, SearchCode, ShowUnitID, ShowUnitName, "
              u"Coefficient, ShowItemCount, ShowPrice) values (?, ?, ?, ?, '其他类别', '个', "
              u"'老板', ?, ?, '淘宝退货', ?, 2, 6, ?, ?, 0, ?, ?, 0, '', '1', ?, ?)")),
          m_productStock(db.compileStatement(u"update Products set CurStock=? where ProductID=?")),
          m_newWarehouseStock(db.compileStatement(
              u"insert into ProductStock (ProductID, ProductName, ProductCode, SearchCode, "
              u"WarehouseID, WarehouseName, WarehouseCode, UnitID, UnitName, InitStock, "
              u"CurStock, HighLimit, LowLimit) values (?, ?, ?, ?, 1, '默认仓库', 'W001', 6, "
              u"'个', ?, ?, '0.00000000', '0.00000000')")),
          m_warehouseStock(db.compileStatement(
              u"update ProductStock set ProductName=?, ProductCode=?, SearchCode=?, "
              u"WarehouseName='默认仓库', WarehouseCode='W001', UnitID=6, UnitName='个', "
              u"InitStock=?, CurStock=?, HighLimit='0.00000000', LowLimit='0.00000000' where "
              u"ProductID=? and WarehouseID=1")),
          m_dayJournal(db.compileStatement(
              u"update Account set InAmount=ifnull(InAmount, 0)+? where FID=?")),
          m_monthJournal(
              db.compileStatement(u"update AccountMonth set InAmount=ifnull(InAmount, 0)+?, "
                                  u"Balance=ifnull(Balance, 0)+? where AccountMonthID=?")),
          m_ledger(db.compileStatement(
              u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, "
              u"ProductName, ProductCode, SearchCode, TypeID, TypeName, UnitID, UnitName, "
              u"CompanyID, CompanyCode, CompanyName, OutCount, SalePrice, SaleAmount, IsSystem, "
              u"IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, LastUpdateDate) "
              u"values ('出货', ?, ?, ?, ?, ?, ?, ?, 2, '其他类别', 6, '个', ?, 'PF002', "
              u"'淘宝网客户', ?, ?, ?, 0, 0, 0, 0, 0, '', ?, ?)")),
          m_number(db.compileStatement(u"update BillCode set LastNO=ifnull(LastNO,0)+1 where "
                                       u"BillType='XSD' and YearMonth='202611'")),
          m_converted(db.compileStatement(u"update net_tbrefund set local_status='1', "
                                          u"local_billcode=?, local_date=? where refund_id=?")) {
        for (double& stock : m_stock) {
            stock = 100;
        }
    }

    // Refund i, the i-th converted.
    void Post(int i) {
        if (i == 0) {
            MakePartner();
        } else {
            m_enable.bindAll(m_partnerID).execDML();
        }
        m_cash.bindAll(AmountText(-kRefunded * (i + 1)), kNow).execDML();
        const CString code = Text(u"XSD202611%04d", i + 1);
        const CString amount = AmountText(-kPrice * kTaken);
        const CString paid = AmountText(-kRefunded);
        CString remark;
        remark.Format(u"淘宝网退货单，买家ID：买家%d，淘宝单号：55%04d", i, i);
        m_header.bindAll(code, m_partnerID, amount, paid, AmountText(0.8), paid, AmountText(0),
                         kDate, kNow, kNow, remark);
        m_header.execDML();
        const int billID = static_cast<int>(m_db.lastRowId());
        const int item = ItemOf(i);
        const CString name = Text(u"围巾%d", item);
        const CString productCode = Text(u"WJ%d", item);
        const CString count = AmountText(-kTaken);
        m_line.bindAll(billID, code, productCode, name, kNow, kNow, item, AmountText(kPrice),
                       amount, count, productCode, count, AmountText(kPrice));
        m_line.execDML();
        const int lineID = static_cast<int>(m_db.lastRowId());
        m_stock[item - 1] += kTaken;
        m_productStock.bindAll(AmountText(m_stock[item - 1]), item).execDML();
        if (!m_warehouseMade[item - 1]) {
            m_newWarehouseStock
                .bindAll(item, name, productCode, productCode, AmountText(100), AmountText(kTaken))
                .execDML();
            m_warehouseMade[item - 1] = true;
            m_warehouse[item - 1] = kTaken;
        } else {
            const double stock = m_warehouse[item - 1];
            m_warehouseStock
                .bindAll(name, productCode, productCode, AmountText(stock),
                         AmountText(stock + kTaken), item)
                .execDML();
            m_warehouse[item - 1] = stock + kTaken;
        }
        if (i == 0) {
            m_db.execDML(
                u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, "
                u"CompanyCode, CompanyName, SettleAcctID, SettleAcctName, ProjectID, ProjectName, "
                u"ProjectType, AccountType, InAmount, OutAmount, AccountDesp, IsSystem, IsDelete, "
                u"SyncState, UserID, UserName, CreateDate, LastUpdateDate, Remark) values (1, ?, "
                u"'', 1, 'LS001', '零售客户', -1, '', 1, '销售收入', 1, '收入', ?, ?, '销售货品', "
                u"1, 0, 0, '', '', ?, ?, '')",
                kDate, paid, AmountText(0), kNow, kNow);
            m_journalID = static_cast<int>(m_db.lastRowId());
            m_db.execDML(u"insert into AccountMonth (Month, SettleAcctName, SettleAcctID, "
                         u"InAmount, OutAmount, Balance) values (?, '现金', 1, ?, ?, ?)",
                         kDate, AmountText(0), AmountText(0), AmountText(0));
            m_monthID = static_cast<int>(m_db.lastRowId());
        } else {
            m_dayJournal.bindAll(paid, m_journalID).execDML();
        }
        m_monthJournal.bindAll(paid, paid, m_monthID).execDML();
        m_ledger.bindAll(kDate, code, lineID, item, name, productCode, productCode, m_partnerID,
                         count, AmountText(kPrice * 0.8), AmountText(-kPrice * kTaken * 0.8),
                         u"2026-11-04", kNow);
        m_ledger.execDML();
        m_number.execDML();
        m_converted.bindAll(code, kNow, RefundID(i)).execDML();
    }

    void Finish() {
        m_db.execDML(u"insert into SysSetting (SettingType, SettingVal) values "
                     u"('TBRefundLastUpdate', ?)",
                     kNow);
    }

private:
    void MakePartner() {
        m_partnerID = MakeRawShopCustomer(m_db, kNow, u"2026-11-04", u"202611");
    }

    CppSQLite3DB& m_db; // Not owned.
    CppSQLite3Statement m_enable, m_cash, m_header, m_line, m_productStock, m_newWarehouseStock,
        m_warehouseStock, m_dayJournal, m_monthJournal, m_ledger, m_number, m_converted;
    int m_partnerID = 0;
    int m_journalID = 0;
    int m_monthID = 0;
    double m_stock[kItems];
    double m_warehouse[kItems] = {};
    bool m_warehouseMade[kItems] = {};
};

// An account set with the shop and its stored refunds, the refunds stored in one
// transaction (outside every timed part).
std::unique_ptr<BenchAccountSet> ShopWithRefunds() {
    auto set = std::make_unique<BenchAccountSet>();
    set->db.execDML(u"begin transaction;");
    StoreShop(set->db);
    set->db.execDML(u"commit transaction;");
    return set;
}

// The batch over the account set's stored refunds, timed by the caller; the rows it changed.
int ConvertBatch(CppSQLite3DB& db) {
    const std::vector<TBRefundBatchRow> rows = BatchRows();
    const int before = db.execScalar(u"select total_changes()");
    const TBRefundBatchResult batch = TBCreateRefundBills(db, rows, {2, 0, 2}, u"老板");
    if (batch.successes != kRefunds) {
        throw std::runtime_error("the refund batch converted " + std::to_string(batch.successes) +
                                 " refunds");
    }
    return db.execScalar(u"select total_changes()") - before;
}

// The batch's tables, from one untimed batch: what every plain side must match.
const TableRows& BatchTables() {
    static const TableRows tables = [] {
        auto set = ShopWithRefunds();
        ConvertBatch(set->db);
        return RowsOf(set->db);
    }();
    return tables;
}

void BM_TBRefundBatch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto set = ShopWithRefunds();
        state.ResumeTiming();
        const int changed = ConvertBatch(set->db);
        state.PauseTiming();
        set.reset();
        state.ResumeTiming();
        state.counters["rows"] = changed;
        state.counters["refunds"] = kRefunds;
    }
}
BENCHMARK(BM_TBRefundBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain writes of the same rows, a transaction a refund as the batch commits, or all in
// one; then every table must hold the batch's rows.
void PlainRefunds(benchmark::State& state, bool oneTransaction) {
    for (auto _ : state) {
        state.PauseTiming();
        const TableRows& expected = BatchTables();
        auto set = ShopWithRefunds();
        CppSQLite3DB& db = set->db;
        const int before = db.execScalar(u"select total_changes()");
        state.ResumeTiming();

        RawRefundPosting writer(db);
        if (oneTransaction) {
            db.execDML(u"begin transaction;");
        }
        for (int i = 0; i < kRefunds; ++i) {
            if (!oneTransaction) {
                db.execDML(u"begin transaction;");
            }
            writer.Post(i);
            if (!oneTransaction) {
                db.execDML(u"commit transaction;");
            }
        }
        if (oneTransaction) {
            db.execDML(u"commit transaction;");
        }
        writer.Finish();

        state.PauseTiming();
        const int changed = db.execScalar(u"select total_changes()") - before;
        AbortOnOtherRows(expected, RowsOf(db), "the plain writes left other rows than the batch");
        set.reset();
        state.ResumeTiming();
        state.counters["rows"] = changed;
        state.counters["refunds"] = kRefunds;
    }
}

void BM_TBRefundPlainEach(benchmark::State& state) {
    PlainRefunds(state, false);
}
BENCHMARK(BM_TBRefundPlainEach)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TBRefundPlainOneTransaction(benchmark::State& state) {
    PlainRefunds(state, true);
}
BENCHMARK(BM_TBRefundPlainOneTransaction)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
