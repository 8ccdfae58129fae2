/*
 * Fills an account set with generated bills, bill lines and ledger rows, and hands its open
 * database to the benchmarks. Shop() does the work on its first call: it runs InsertSide once for
 * sales and once for purchases inside one transaction, and later calls return the same database.
 * The numbers come from fixed seeds, so each build holds the same rows. The unnamed namespace
 * gives each source that includes this header its own constants and its own shop.
 */
#pragma once

// The shop of the profit benchmarks: 200,000 sales bills and 50,000 purchase bills of four
// lines each over two years, with one costed ledger row per line (1,000,000 rows; 800,000
// sales lines), written by direct inserts in one transaction into one account set that lives
// for the run (Shop()).

#include "BenchSupport.h"
#include "CppSQLite3.h"
#include "ServiceSupport.h"

#include <iostream>

namespace {

constexpr int kSaleBills = 200000;
constexpr int kPurchaseBills = 50000;
constexpr int kLinesPerBill = 4;
constexpr int kProducts = 2000;
constexpr int kCustomers = 500;
constexpr int kSuppliers = 50;
constexpr int kDays = 2 * 336; // two years of 28-day months

// Both ends are inclusive and compare as text. Being defined above the including source's code,
// they are set before its static initializers build SQL from them.
const CString kFrom = u"2023-01-01";
const CString kTo = u"2024-12-31";

// The bills of one side with their lines, and (withLedger) one ledger row per line, by direct
// inserts.
void InsertSide(CppSQLite3DB& db, bool sale, int bills, bool withLedger = true) {
    const CString headers = sale ? u"SaleBills" : u"PurBills";
    const CString lines = sale ? u"SaleBillItems" : u"PurBillItems";
    CppSQLite3Statement header = db.compileStatement(
        u"insert into " + headers +
        u" (BillCode, BillType, CompanyID, CompanyName, BillAmount, DiscountAmount, "
        u"DiscountRate, BillDate) values (?, 1, ?, ?, ?, ?, 0.95, ?)");
    CppSQLite3Statement line = db.compileStatement(
        u"insert into " + lines + (sale ? u" (SaleID" : u" (PurID") +
        u", BillCode, ProductID, ProductCode, ProductName, SearchCode, TypeName, ItemCount, "
        u"UnitName, ShowUnitName, ShowItemCount, ShowPrice, Price, Amount) values (?, ?, ?, ?, ?, "
        u"?, '其他类别', ?, '个', '个', ?, ?, ?, ?)");
    CppSQLite3Statement ledger = db.compileStatement(
        u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, ProductName, "
        u"ProductCode, SearchCode, CompanyID, CompanyName, TypeName, UnitName, InCount, InPrice, "
        u"InAmount, OutCount, SalePrice, SaleAmount, OutPrice, OutAmount, IsCale, IsCale2) "
        u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '其他类别', '个', ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)");
    unsigned seed = sale ? 7u : 11u;
    // Gives 0 to n - 1. Unsigned overflow wraps by definition, and the shift drops the low bits,
    // which repeat quickly in such a generator.
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int b = 0; b < bills; ++b) {
        const CString code = Text(sale ? u"XSD%08d" : u"JHD%08d", b + 1);
        // Customers get 10 to 509 and suppliers 510 to 559, so the two ranges never overlap.
        const int partner = sale ? 10 + next(kCustomers) : 10 + kCustomers + next(kSuppliers);
        const CString partnerName = Text(sale ? u"客户%d" : u"供应商%d", partner);
        // Multiplying before dividing spreads the bills evenly: of 200,000 sales bills, number
        // 100,000 falls on day 336, the start of the second year.
        const CString date = DayText(b * kDays / bills, 2023);
        double total = 0;
        struct Line {
            int product;
            double count;
            double price;
        } items[kLinesPerBill];
        // The lines are drawn before anything is written because the bill row carries their total.
        // Prices run from 5.00 to 104.75 in quarters.
        for (Line& item : items) {
            item = {1 + next(kProducts), 1.0 + next(9), 5.0 + next(400) / 4.0};
            total += item.count * item.price;
        }
        header.bindAll(code, partner, partnerName, total, total * 0.95, date).execDML();
        const long long billID = db.lastRowId();
        for (const Line& item : items) {
            // The number is not padded, so a contains-search for 货品100 also finds 货品1000 to
            // 货品1009.
            const CString name = Text(u"货品%d", item.product);
            const CString productCode = Text(u"P%05d", item.product);
            const CString search = Text(u"HP%d", item.product);
            const double amount = item.count * item.price;
            line.bindAll(billID, code, item.product, productCode, name, search, item.count,
                         item.count, item.price, item.price, amount)
                .execDML();
            if (!withLedger) {
                continue;
            }
            // Read before the ledger insert changes the last row id; the reports' joins match it
            // to the bill line.
            const long long lineID = db.lastRowId();
            const double cost = sale ? item.count * item.price * 0.7 : 0;
            // A sale fills only the out columns, a purchase only the in columns. Two pieces sold
            // at 10 give a sale amount of 19 and a cost of 14.
            ledger
                .bindAll(CString(sale ? u"出货" : u"进货"), date, code, lineID, item.product, name,
                         productCode, search, partner, partnerName, sale ? 0.0 : item.count,
                         sale ? 0.0 : item.price * 0.95, sale ? 0.0 : amount * 0.95,
                         sale ? item.count : 0.0, sale ? item.price * 0.95 : 0.0,
                         sale ? amount * 0.95 : 0.0, sale ? item.price * 0.7 : 0.0, cost)
                .execDML();
        }
    }
}

// The shop, built once per run; its program folder goes at exit.
inline CppSQLite3DB& Shop() {
    static BenchAccountSet shop;
    static bool built = false;
    if (!built) {
        built = true;
        shop.db.execDML(u"begin transaction;");
        InsertSide(shop.db, true, kSaleBills);
        InsertSide(shop.db, false, kPurchaseBills);
        shop.db.execDML(u"commit transaction;");
        std::cerr << "ledger rows: " << shop.db.execScalar(u"select count(*) from Stocks")
                  << std::endl;
    }
    return shop.db;
}

} // namespace
