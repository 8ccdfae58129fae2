#pragma once

// Builders of a test shop on an open account set: products, partners, accounts and bills
// made the way the pages make them, bills posted the way the bill forms post them, rows
// written directly where a test needs a state no page makes, and the table dumps and
// failure triggers of the all-or-nothing checks.

#include "BillItemRow.h"
#include "CString.h"
#include "CppSQLite3.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Money and quantities as the services write them: "%.08lf".
CString AmountText(double value);

// A product row written directly.
struct ShopProduct {
    CString name;
    CString code;
    CString searchCode;
    CString typeName = u"其他类别";
    int typeID = 2;
    CString unitName = u"个";
    int unitID = 6;
    CString secUnitName;
    int secUnitID = 0;
    int isLocal = 1;
    int isDisable = 0;
    double curStock = 0;
    double price = 0;
    double inPrice = 0;
    double wholesalePrice = 0;
    double coefficient = 0;
};
// The new ProductID.
int AddProduct(CppSQLite3DB& db, const ShopProduct& product);
// A product made by the product service with its opening stock row: its id.
int NewProduct(CppSQLite3DB& db, const CString& name, const CString& code, double count,
               double price, const CString& typeName = u"其他类别");
// A customer (type 1) or supplier (type 2) as the partner page makes it: its id.
int AddPartner(CppSQLite3DB& db, const CString& name, const CString& fullName, const CString& code,
               int type, const CString& opening = u"0");
// A bank account made the way the settlement-account page makes it: its id.
int AddAccount(CppSQLite3DB& db, const CString& name, const CString& amount);

// A bill header of PurBills or SaleBills written directly.
struct BillHeader {
    CString code;
    int companyID = 0;
    CString companyName;
    CString date;
    double amount = 0;
    double getAmount = 0;
    double rate = 1.0;
    bool nullRate = false;
    CString remark;
    int isSystem = 0;
    int isDelete = 0;
};
BillHeader MakeBill(const CString& code, int companyID, const CString& companyName,
                    const CString& date, double amount = 0, double getAmount = 0,
                    double rate = 1.0);
// Its PurID or SaleID.
int AddBill(CppSQLite3DB& db, const CString& table, const BillHeader& bill);
// A line of PurBillItems (key PurID) or SaleBillItems (key SaleID): its id.
int AddLine(CppSQLite3DB& db, const CString& table, const CString& key, int billID,
            const CString& code, int productID, const CString& name, double count, double price,
            const CString& searchCode = u"", const CString& remark = u"");

// One bill line: the base unit is also the shown unit unless showUnit is given.
struct BillLine {
    CString code;
    CString name;
    CString unit;
    double price = 0;
    double count = 0;
    CString showUnit;
};

// A bill as the bill form hands it over; the amounts are texts as typed.
struct BillInput {
    CString code;
    CString kind = u"1";
    CString account;
    CString date = u"2024-03-05";
    CString partner;
    CString total; // empty: the sum of the lines
    CString due;   // empty: total times rate
    CString rate = u"100";
    CString paid = u"0";
    CString remark;
    std::vector<BillLine> lines;
};

// The grid rows of the lines, as the bill form fills them.
std::unique_ptr<BillItemRow[]> BillRows(const std::vector<BillLine>& lines);
// Total and amount after discount filled in from the lines when left empty.
BillInput Completed(BillInput bill);

// Runs a posting the way a bill form does: inside a transaction, rolled back after a
// negative result. The posting promises a result and a text, so an exception out of it
// fails the test (and the transaction is rolled back).
template <typename Call> int AsBillForm(CppSQLite3DB& db, Call call, CString& error) {
    db.execDML(u"begin transaction;");
    int result = -100;
    try {
        result = call(error);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        ADD_FAILURE() << "exception out of a call that returns its failure: " << error.ToUtf8();
    }
    db.execDML(result < 0 ? u"rollback transaction;" : u"commit transaction;");
    return result;
}

// The new SaleID or PurID, or the posting's negative result with its text in error.
int PostSale(CppSQLite3DB& db, BillInput bill, CString& error);
int PostPurchase(CppSQLite3DB& db, BillInput bill, CString& error);
// Posts and expects success: the new id.
int Sale(CppSQLite3DB& db, const BillInput& bill);
int Purchase(CppSQLite3DB& db, const BillInput& bill);
int DeleteSale(CppSQLite3DB& db, int id, CString& error);
int DeletePurchase(CppSQLite3DB& db, int id, CString& error);

// Every row of every table, in table and rowid order.
std::string DumpTables(CppSQLite3DB& db);
// The lines of one dump missing from the other, "-" before and "+" after; empty when equal.
std::string DumpDiff(const std::string& before, const std::string& after);
// The dump without the id counters and with the times of change stamps masked.
std::string DumpWithoutIds(const std::string& dump);
// A trigger that makes every statement of that kind ("insert", "update of Column" ...) on
// the table fail, only for the rows that meet the condition when one is given ("new.BillType
// ='出货'"), and its removal.
void FailStatements(CppSQLite3DB& db, const char16_t* event, const char16_t* table,
                    const char16_t* when = nullptr);
void StopFailingStatements(CppSQLite3DB& db);
