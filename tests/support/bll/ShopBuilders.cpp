/*
 * Fills a test shop's database, posts bills to it and turns its state into text. Some builders
 * insert rows with plain SQL, so no service logic runs; others go through the product, partner,
 * account, sale and purchase services. A posting takes a BillInput through Completed, which fills
 * empty amounts, and BillRows, which makes the grid rows, to the service call inside AsBillForm's
 * transaction. A test can dump the tables, make a chosen statement fail, post, and compare a
 * second dump with the first.
 */
#include "ShopBuilders.h"

#include "AccInfoBLL.h"
#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "PurBLL.h"
#include "SaleBLL.h"

#include <algorithm>
#include <iterator>
#include <regex>
#include <sstream>

CString AmountText(double value) {
    CString text;
    text.Format(u"%.08lf", value);
    return text;
}

int AddProduct(CppSQLite3DB& db, const ShopProduct& p) {
    // The seventeen placeholders are bound by position, so a column added in the middle shifts
    // every bind after it. ServerID, IsDelete and InitStock are fixed at 0.
    CppSQLite3Statement statement = db.compileStatement(
        u"insert into Products (ServerID, ProductName, ProductCode, SearchCode, UnitID, "
        u"UnitName, TypeID, TypeName, IsLocal, IsDisable, IsDelete, CurStock, SecUnitID, "
        u"SecUnitName, Coefficient, Price, OutPrice, InPrice, WholesalePrice, InitStock) "
        u"values (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    statement.bind(1, p.name);
    statement.bind(2, p.code);
    statement.bind(3, p.searchCode);
    statement.bind(4, p.unitID);
    statement.bind(5, p.unitName);
    statement.bind(6, p.typeID);
    statement.bind(7, p.typeName);
    statement.bind(8, p.isLocal);
    statement.bind(9, p.isDisable);
    statement.bind(10, p.curStock);
    statement.bind(11, p.secUnitID);
    statement.bind(12, p.secUnitName);
    statement.bind(13, p.coefficient);
    statement.bind(14, p.price);
    // The one price of ShopProduct fills both Price and OutPrice.
    statement.bind(15, p.price);
    statement.bind(16, p.inPrice);
    statement.bind(17, p.wholesalePrice);
    statement.execDML();
    return static_cast<int>(db.lastRowId());
}

int NewProduct(CppSQLite3DB& db, const CString& name, const CString& code, double count,
               double price, const CString& typeName) {
    bool exists = false;
    CProductsBLL().AddProducts(db, name, code, typeName, u"个", AmountText(count),
                               AmountText(price), u"0", u"0", u"", u"1", false, u"", exists);
    // The name must be new: the id is looked up by name below, so a product already there would
    // make it ambiguous.
    EXPECT_FALSE(exists) << name.ToUtf8();
    return db.execScalar(u"select ProductID from Products where ProductName=?", name);
}

int AddPartner(CppSQLite3DB& db, const CString& name, const CString& fullName, const CString& code,
               int type, const CString& opening) {
    CString error;
    const int id = CCustomerBLL().InsertCompany(db, name, fullName, code, u"", u"", u"", u"", u"",
                                                u"", u"", opening, u"", 0, type, error);
    EXPECT_GT(id, 0) << error.ToUtf8();
    return id;
}

int AddAccount(CppSQLite3DB& db, const CString& name, const CString& amount) {
    CString error;
    // This service reports success as 0, not as an id, so the id is read back by name. The name is
    // joined into the SQL text and must not hold a single quote.
    EXPECT_EQ(0, CAccInfoBLL().InsertLIstData(db, 1, name, u"工行", u"6222", amount, error))
        << error;
    return db.execScalar(u"select SettleAcctID from SettleAcct where SettleAcctName='" + name +
                         u"'");
}

BillHeader MakeBill(const CString& code, int companyID, const CString& companyName,
                    const CString& date, double amount, double getAmount, double rate) {
    // The fields not passed in keep their defaults; a test that needs a null rate, a remark or the
    // system or deleted flag sets it on the result before AddBill.
    BillHeader bill;
    bill.code = code;
    bill.companyID = companyID;
    bill.companyName = companyName;
    bill.date = date;
    bill.amount = amount;
    bill.getAmount = getAmount;
    bill.rate = rate;
    return bill;
}

int AddBill(CppSQLite3DB& db, const CString& table, const BillHeader& b) {
    CppSQLite3Statement statement = db.compileStatement(
        u"insert into " + table +
        u" (BillCode, BillType, CompanyID, CompanyName, BillAmount, DiscountAmount, "
        u"DiscountRate, GetAmount, OweAmount, SettleAcctName, BillDate, IsDelete, IsSystem, "
        u"Remark) values (?, 0, ?, ?, ?, ?, ?, ?, ?, '现金', ?, ?, ?, ?)");
    // The amount is written as both BillAmount and DiscountAmount, whatever the rate, and the debt
    // is what remains of it: amount 100 with 30 paid gives OweAmount 70.
    statement.bindAll(b.code, b.companyID, b.companyName, b.amount, b.amount, b.rate, b.getAmount,
                      b.amount - b.getAmount, b.date, b.isDelete, b.isSystem, b.remark);
    if (b.nullRate) {
        // Placeholder 6 is DiscountRate. This has to follow bindAll, which has just bound the
        // number there.
        statement.bindNull(6);
    }
    statement.execDML();
    return static_cast<int>(db.lastRowId());
}

int AddLine(CppSQLite3DB& db, const CString& table, const CString& key, int billID,
            const CString& code, int productID, const CString& name, double count, double price,
            const CString& searchCode, const CString& remark) {
    // The code is the bill's; the product code is made from the name, so "A" gets "A01". Base and
    // shown unit, count and price are the same, and a count of 3 at price 2 gives Amount 6.
    db.execDML(u"insert into " + table + u" (" + key +
                   u", BillCode, ProductID, ProductCode, ProductName, SearchCode, "
                   u"ItemCount, UnitName, ShowUnitName, ShowItemCount, ShowPrice, Price, "
                   u"Amount, Remark) values (?, ?, ?, ?, ?, ?, ?, '个', '个', ?, ?, ?, ?, ?)",
               billID, code, productID, name + u"01", name, searchCode, count, count, price, price,
               count * price, remark);
    return static_cast<int>(db.lastRowId());
}

std::unique_ptr<BillItemRow[]> BillRows(const std::vector<BillLine>& lines) {
    auto rows = std::make_unique<BillItemRow[]>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const BillLine& l = lines[i];
        BillItemRow& r = rows[i];
        r[BillItemRow::ProductCode] = l.code;
        r[BillItemRow::ProductName] = l.name;
        r[BillItemRow::UnitName] = l.unit;
        r[BillItemRow::Price] = AmountText(l.price);
        r[BillItemRow::Count] = AmountText(l.count);
        r[BillItemRow::Amount] = AmountText(l.price * l.count);
        // A shown unit changes only this name. The coefficient stays 1 and the shown count and
        // price equal the base ones, so no conversion is tested through these rows.
        r[BillItemRow::ShowUnitName] = l.showUnit.IsEmpty() ? l.unit : l.showUnit;
        r[BillItemRow::Coefficient] = u"1";
        r[BillItemRow::ShowItemCount] = AmountText(l.count);
        r[BillItemRow::ShowPrice] = AmountText(l.price);
    }
    return rows;
}

BillInput Completed(BillInput bill) {
    double total = 0;
    for (const BillLine& l : bill.lines) {
        total += l.price * l.count;
    }
    // A total given by the test wins over the sum of the lines, and the amount due below is then
    // worked out from that given total.
    if (bill.total.IsEmpty()) {
        bill.total = AmountText(total);
    }
    if (bill.due.IsEmpty()) {
        // The rate is a percentage here, unlike the 1.0 default of BillHeader: total 200 at rate
        // 90 gives 180.00000000.
        bill.due = AmountText(_tstof(bill.total) * _tstof(bill.rate) * 0.01);
    }
    return bill;
}

int PostSale(CppSQLite3DB& db, BillInput bill, CString& error) {
    bill = Completed(bill);
    // AsBillForm begins its own transaction and SQLite does not nest them, so the caller must not
    // have one open.
    return AsBillForm(
        db,
        [&](CString& e) {
            // The array does not carry its length, so the line count goes along with it. The sale
            // service takes the kind last, the purchase service right after the code.
            return CSaleBLL().InsertBill(db, bill.code, bill.account, bill.date, bill.partner,
                                         bill.total, bill.due, bill.rate, bill.paid, bill.remark,
                                         BillRows(bill.lines), static_cast<int>(bill.lines.size()),
                                         u"操作员", e, bill.kind);
        },
        error);
}

int PostPurchase(CppSQLite3DB& db, BillInput bill, CString& error) {
    bill = Completed(bill);
    return AsBillForm(
        db,
        [&](CString& e) {
            return CPurBLL().InsertBill(db, bill.code, bill.kind, bill.account, bill.date,
                                        bill.partner, bill.total, bill.due, bill.rate, bill.paid,
                                        bill.remark, BillRows(bill.lines),
                                        static_cast<int>(bill.lines.size()), u"操作员", e);
        },
        error);
}

int Sale(CppSQLite3DB& db, const BillInput& bill) {
    CString error;
    const int id = PostSale(db, bill, error);
    // The expectation does not stop the test, and the result is returned even when it is not an
    // id. A result of 0 fails here although AsBillForm commits it.
    EXPECT_GT(id, 0) << error.ToUtf8();
    return id;
}

int Purchase(CppSQLite3DB& db, const BillInput& bill) {
    CString error;
    const int id = PostPurchase(db, bill, error);
    EXPECT_GT(id, 0) << error.ToUtf8();
    return id;
}

int DeleteSale(CppSQLite3DB& db, int id, CString& error) {
    return AsBillForm(
        db, [&](CString& e) { return CSaleBLL().DeleteBillByID(db, id, e); }, error);
}

int DeletePurchase(CppSQLite3DB& db, int id, CString& error) {
    return AsBillForm(
        db, [&](CString& e) { return CPurBLL().DeleteBillByID(db, id, e); }, error);
}

std::string DumpTables(CppSQLite3DB& db) {
    std::string dump;
    std::vector<CString> tables;
    // Only tables are listed, so a trigger set by FailStatements does not show up as a difference.
    for (CppSQLite3Query query =
             db.execQuery(u"select name from sqlite_master where type='table' order by name");
         !query.eof(); query.nextRow()) {
        tables.push_back(CString(query.getStringField(0)));
    }
    for (const CString& table : tables) {
        dump += table.ToUtf8() + "\n";
        CppSQLite3Query query = db.execQuery(u"select * from \"" + table + u"\"");
        for (; !query.eof(); query.nextRow()) {
            for (int i = 0; i < query.numFields(); ++i) {
                const char16_t* value = query.fieldValue(i);
                // NULL is marked so that it differs from an empty text: 1, NULL and "a" give
                // "1|<null>|a|".
                dump += value ? CString(value).ToUtf8() : std::string("<null>");
                dump += "|";
            }
            dump += "\n";
        }
    }
    return dump;
}

std::string DumpDiff(const std::string& before, const std::string& after) {
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        // set_difference needs sorted input. Sorting also hides mere changes of row order, while
        // repeated lines still count: two before and one after give one "-" line.
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> a = lines(before);
    const std::vector<std::string> b = lines(after);
    std::vector<std::string> gone;
    std::vector<std::string> added;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    std::string diff;
    for (const std::string& line : gone) {
        diff += "-" + line + "\n";
    }
    for (const std::string& line : added) {
        diff += "+" + line + "\n";
    }
    return diff;
}

std::string DumpWithoutIds(const std::string& dump) {
    // The tables are dumped by name, so the cut also drops any that sort after sqlite_sequence;
    // capitalised names such as Products sort before it and stay. Ids inside the remaining rows
    // are kept.
    const size_t start = dump.find("\nsqlite_sequence\n");
    const std::string rows = start == std::string::npos ? dump : dump.substr(0, start);
    // Only a date with a time is masked; a plain bill date such as 2024-03-05 is still compared.
    static const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    return std::regex_replace(rows, stamp, "<time>");
}

void FailStatements(CppSQLite3DB& db, const char16_t* event, const char16_t* table,
                    const char16_t* when) {
    const CString condition = when ? CString(u" when ") + when : CString();
    // The trigger fires per row, so a statement that touches no row passes. The abort undoes the
    // failing statement but leaves the transaction open, and the rollback is up to the caller. The
    // name is fixed: a second injection needs StopFailingStatements first.
    db.execDML(CString(u"create trigger fail_injected before ") + event + u" on " + table +
               condition + u" begin select raise(abort, 'injected'); end;");
}

void StopFailingStatements(CppSQLite3DB& db) {
    db.execDML(u"drop trigger if exists fail_injected");
}
