#pragma once

// The shop of the stock benchmarks: 1,000 products with a costed ledger of 1,000 rows each
// over two years (1,000,000 rows), written by direct inserts in one transaction into one
// account set that lives for the run (TheShop()).

#include "BenchSupport.h"
#include "CppSQLite3.h"
#include "ServiceSupport.h"

namespace {

constexpr int kProducts = 1000;
constexpr int kRowsPerProduct = 1000;
const char16_t* const kFrom = u"2025-01-01";
const char16_t* const kTo = u"2025-06-30";

// The stock summary as plain SQLite reads its rows: each product's opening row (its last
// row before the period, found by one seek into the index of ProductID and BillDate) and its
// period rows (one range of the same index), added into the closing figures.
const char16_t* const kPlainSummary =
    u"select o.ProductID, o.ProductName, o.ProductCode, o.UnitName, o.LastCount, o.LastAmount, "
    u"sum(s.InCount) as InCount, sum(s.InAmount) as InAmount, sum(s.OutCount) as OutCount, "
    u"sum(s.OutAmount) as OutAmount, o.LastCount + ifnull(sum(s.InCount), 0) - "
    u"ifnull(sum(s.OutCount), 0) as Closing, o.LastAmount + ifnull(sum(s.InAmount), 0) - "
    u"ifnull(sum(s.OutAmount), 0) as ClosingAmount from (select p.ProductID, x.ProductName, "
    u"x.ProductCode, x.UnitName, x.LastCount, x.LastAmount from Products p join Stocks x on "
    u"x.StockID=(select StockID from Stocks where ProductID=p.ProductID and BillDate<?1 order "
    u"by BillDate desc, SortID desc limit 1)) o left join Stocks s on s.ProductID=o.ProductID "
    u"and s.BillDate>=?1 and s.BillDate<=?2 group by o.ProductID";

// The account set with its products and a ledger as a finished costing run leaves it.
class Shop {
public:
    Shop() {
        CppSQLite3DB& db = m_accountSet.db;
        db.execDML(u"begin transaction;");
        CppSQLite3Statement product = db.compileStatement(
            u"insert into Products (ProductID, ProductName, ProductCode, SearchCode, TypeID, "
            u"TypeName, UnitID, UnitName, IsLocal, IsDisable, IsDelete, CurStock) values "
            u"(?, ?, ?, 'HP', 2, '其他类别', 6, '个', 1, 0, 0, 0)");
        CppSQLite3Statement row = db.compileStatement(
            u"insert into Stocks (SortID, BillType, BillDate, BillCode, BillItemID, ProductID, "
            u"ProductName, ProductCode, SearchCode, CompanyID, CompanyName, TypeID, TypeName, "
            u"UnitID, UnitName, InCount, InPrice, InAmount, OutCount, SalePrice, SaleAmount, "
            u"OutPrice, OutAmount, LastCount, LastPrice, LastAmount, IsSystem, IsVirtual, "
            u"IsCale, IsCale2, SyncState, CreateDate, LastUpdateDate) values (?, ?, ?, ?, ?, ?, "
            u"?, ?, 'HP', 1, '客户甲', 2, '其他类别', 6, '个', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            u"?, 0, 1, 1, 0, ?, ?)");
        int itemID = 0;
        for (int p = 1; p <= kProducts; ++p) {
            const CString name = Text(u"货品%04d", p);
            const CString code = Text(u"HP%04d", p);
            product.bindAll(p, name, code);
            product.execDML();
            // Moving average kept here as the costing would: a purchase of 10 every third
            // row, sales of 4 between them, so the stock never falls below zero.
            double count = 100, price = 5, amount = 500;
            const CString zero = AmountText(0);
            row.bindAll(1, CString(u"期初"), CString(u"1970-01-01"), CString(), 0, p, name, code,
                        zero, zero, zero, zero, zero, zero, zero, zero, AmountText(count),
                        AmountText(price), AmountText(amount), 1, CString(u"1970-01-01"),
                        CString(u"1970-01-01"));
            row.execDML();
            for (int j = 1; j < kRowsPerProduct; ++j) {
                const bool purchase = j % 3 == 1;
                // Row j falls on a date of 2024 to 2026.
                const CString date = DayText(j, 2024);
                const double quantity = purchase ? 10 : 4;
                const double unitPrice = purchase ? 5 + j % 7 : 12;
                const double outPrice = price;
                const double outAmount = purchase ? 0 : quantity * price;
                if (purchase) {
                    count += quantity;
                    amount += quantity * unitPrice;
                    price = amount / count;
                } else {
                    count -= quantity;
                    amount -= outAmount;
                }
                const CString q = AmountText(quantity);
                const CString value = AmountText(quantity * unitPrice);
                row.bindAll(2 * j + 1, CString(purchase ? u"进货" : u"出货"), date,
                            Text(u"B%07d", ++itemID), itemID, p, name, code, purchase ? q : zero,
                            purchase ? AmountText(unitPrice) : zero, purchase ? value : zero,
                            purchase ? zero : q, purchase ? zero : AmountText(unitPrice),
                            purchase ? zero : value, AmountText(outPrice), AmountText(outAmount),
                            AmountText(count), AmountText(price), AmountText(amount), 0, date,
                            date);
                row.execDML();
            }
        }
        db.execDML(u"commit transaction;");
        db.execDML(u"analyze");
    }

    CppSQLite3DB& db() { return m_accountSet.db; }

private:
    BenchAccountSet m_accountSet;
};

Shop& TheShop() {
    static Shop shop;
    return shop;
}

} // namespace
