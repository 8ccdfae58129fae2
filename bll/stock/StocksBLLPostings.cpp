// CStocksBLL: stock-ledger postings of products and bills, and name copies.

#include "StocksBLL.h"

#include "BaseBLL.h"
#include "BillSupport.h"
#include "ProductsSupport.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

#include <vector>

namespace {

// Posts purchase and sale bills into the Stocks ledger, removes them again, keeps each product's
// opening row and copies changed names into ledger rows. AddStockIn and AddStockOut choose a
// BillKind and go through PostBill to PostBillRows; the two delete calls meet in DeleteStock. The
// functions share no members, only the Stocks table, where BillType separates the kinds and
// IsCale=0 marks rows the costing has yet to work through. Posting does not look for rows a bill
// already has, so a bill posted again needs its delete call first. PostBill logs database errors
// and returns -1, while DeleteStock and UpdateStock let them reach the caller.
constexpr int kTypeBaseType = 1;

// Table and column names cannot be bound as SQL parameters, so these texts are joined into the
// statements as they are. They must stay fixed constants and never come from input.
struct BillKind {
    const char16_t* billType; // "进货" or "出货"
    const char16_t* header;   // header table
    const char16_t* lines;    // line table
    const char16_t* key;      // key joining lines and header
    const char16_t* itemKey;  // line id
};

const BillKind kPurchase = {u"进货", u"PurBills", u"PurBillItems", u"PurID", u"PurItemID"};
// The billType text is stored in Stocks and matched again by DeleteStock and by the profit
// queries, which spell it out as a literal. Changing it here alone would cut off the rows already
// posted.
const BillKind kSale = {u"出货", u"SaleBills", u"SaleBillItems", u"SaleID", u"SaleItemID"};

// Writes one ledger row per line of the bill; throws on the first failing row.
void PostBillRows(CppSQLite3DB& db, const BillKind& kind, const CString& strBillCode,
                  CString& sql) {
    CSysBLL sysBLL;
    double rate = 1.0;
    // The caller's sql always holds the statement being worked on, so that PostBill can log it
    // when a call throws.
    sql = CString(u"select DiscountRate from ") + kind.header + u" where BillCode=? limit 1";
    {
        // The inner block closes this query before sql is reused. With no header row the rate
        // stays 1.0, but then the inner join below finds no lines either and nothing is posted.
        CppSQLite3Query header = db.execQuery(sql, strBillCode);
        if (!header.eof()) {
            // The column's default is 1.00: a rate left NULL is no discount, not a zero price.
            rate = header.getFloatField(0, 1.0);
        }
    }
    struct Line {
        int itemID, productID, typeID, unitID, companyID;
        CString productName, productCode, searchCode, typeName, unitName, billDate;
        CString companyName, companyCode;
        double count, price, amount;
    };
    // The lines are read completely into memory first, so the select is finished before the
    // inserts start.
    std::vector<Line> lines;
    sql = CString(u"select A.") + kind.itemKey +
          u", A.ProductID, A.TypeID, A.UnitID, B.CompanyID, A.ProductName, A.ProductCode, "
          u"A.SearchCode, A.TypeName, A.UnitName, B.BillDate, B.CompanyName, B.CompanyCode, "
          u"A.ItemCount, A.Price, A.Amount from " +
          kind.lines + u" A inner join " + kind.header + u" B on A." + kind.key + u"=B." +
          kind.key + u" where B.BillCode=? order by A." + kind.itemKey;
    for (CppSQLite3Query query = db.execQuery(sql, strBillCode); !query.eof(); query.nextRow()) {
        // Fields are read by position: the indexes 0 to 15 must follow the column order of the
        // select above. A NULL number becomes 0.
        Line line;
        line.itemID = query.getIntField(0, 0);
        line.productID = query.getIntField(1, 0);
        line.typeID = query.getIntField(2, 0);
        line.unitID = query.getIntField(3, 0);
        line.companyID = query.getIntField(4, 0);
        line.productName = query.getStringField(5);
        line.productCode = query.getStringField(6);
        line.searchCode = query.getStringField(7);
        line.typeName = query.getStringField(8);
        line.unitName = query.getStringField(9);
        line.billDate = query.getStringField(10);
        line.companyName = query.getStringField(11);
        line.companyCode = query.getStringField(12);
        line.count = query.getFloatField(13, 0.0);
        line.price = query.getFloatField(14, 0.0);
        line.amount = query.getFloatField(15, 0.0);
        lines.push_back(line);
    }
    // The kind is recognised by its address, not its content. A copied BillKind would be taken for
    // a sale, so kinds have to be passed on by reference.
    const bool purchase = &kind == &kPurchase;
    // The two statements differ only in their count, price and amount columns. Both have 20
    // placeholders in the same order, which lets one bindAll serve them; IsCale starts at 0, and
    // IsSystem=0 keeps these rows out of UpdateStock.
    sql = purchase ? u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, "
                     u"ProductName, ProductCode, SearchCode, TypeID, TypeName, UnitID, UnitName, "
                     u"CompanyID, CompanyCode, CompanyName, InCount, InPrice, InAmount, "
                     u"IsSystem, IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, "
                     u"LastUpdateDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     u"?, ?, 0, 0, 0, 0, 0, '', ?, ?)"
                   : u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductID, "
                     u"ProductName, ProductCode, SearchCode, TypeID, TypeName, UnitID, UnitName, "
                     u"CompanyID, CompanyCode, CompanyName, OutCount, SalePrice, SaleAmount, "
                     u"IsSystem, IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, "
                     u"LastUpdateDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     u"?, ?, 0, 0, 0, 0, 0, '', ?, ?)";
    const CString strToday = sysBLL.GetTimeNowShort();
    // Both stamps are taken once before the loop, so the rows of one bill share them.
    const CString strUpdated = purchase ? strToday : sysBLL.GetTimeNowLong();
    CppSQLite3Statement insert = db.compileStatement(sql);
    for (const Line& line : lines) {
        // The discount applies to price and amount, not to the count. With a rate of 0.9, a line
        // of 3 at 50 with amount 150 is posted as 3, 45 and 135. The amount comes from the bill
        // line's own Amount and is not recalculated from count and price.
        insert.bindAll(CString(kind.billType), line.billDate, strBillCode, line.itemID,
                       line.productID, line.productName, line.productCode, line.searchCode,
                       line.typeID, line.typeName, line.unitID, line.unitName, line.companyID,
                       line.companyCode, line.companyName, AmountText(line.count),
                       AmountText(line.price * rate), AmountText(line.amount * rate), strToday,
                       strUpdated);
        insert.execDML();
    }
}

} // namespace

// Works out the search code and the type id from the given names, then hands over to
// InsertOpeningStockRow. The date argument is ignored: the row is dated with the system start
// date.
int CStocksBLL::AddStockVirtual(CppSQLite3DB& db, CString /*strDate*/, int iProductID,
                                CString strProductName, CString strProductCode, CString strTypeName,
                                CString strUnitName, CString strCount, CString strPrice) {
    CString strSearchCode;
    CSysBLL().GetFirstPY(strProductName, strSearchCode);
    CString strTypeError;
    const int iTypeID = CBaseBLL().GetADBaseDataID(db, strTypeName, kTypeBaseType, strTypeError);
    return products_support::InsertOpeningStockRow(db, iProductID, strProductName, strProductCode,
                                                   strSearchCode, iTypeID, strTypeName, strUnitName,
                                                   strCount, strPrice);
}

int products_support::InsertOpeningStockRow(CppSQLite3DB& db, int iProductID,
                                            const CString& strProductName,
                                            const CString& strProductCode,
                                            const CString& strSearchCode, int iTypeID,
                                            const CString& strTypeName, const CString& strUnitName,
                                            const CString& strCount, const CString& strPrice) {
    CSysBLL sysBLL;
    // IsSystem=1 is the mark by which UpdateStock finds this row later. Unlike bill rows it starts
    // with IsCale=1, since its balance is given directly in the Last columns.
    const CString sql =
        u"insert into Stocks (BillType, BillDate, ProductID, ProductName, ProductCode, "
        u"SearchCode, TypeID, TypeName, UnitName, LastCount, LastPrice, LastAmount, IsSystem, "
        u"IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, LastUpdateDate, SortID) "
        u"values ('期初', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 1, 0, 0, '', ?, ?, 1)";
    try {
        // Text that is no number, or is empty, converts to 0 without an error. "12.5" and "4" give
        // an amount of 50.
        const double count = _tstof(strCount);
        const double price = _tstof(strPrice);
        const CString strStart = sysBLL.GetSysStartDate();
        db.execDML(sql, strStart, iProductID, strProductName, strProductCode, strSearchCode,
                   iTypeID, strTypeName, strUnitName, AmountText(count), AmountText(price),
                   AmountText(count * price), strStart, sysBLL.GetTimeNowLong());
        return 1;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s\r\n%s", sql, e.errorMessage());
        return -1;
    }
}

// Rewrites the opening balance and clears both costing flags. The result is 1 even when the
// product has no opening row, so it does not show that something was updated.
int CStocksBLL::UpdateStock(CppSQLite3DB& db, int iProductID, double count, double price) {
    db.execDML(u"update Stocks set IsCale=0, IsCale2=0, LastCount=?, LastPrice=?, LastAmount=?, "
               u"LastUpdateDate=? where ProductID=? and IsSystem=1",
               AmountText(count), AmountText(price), AmountText(count * price),
               CSysBLL().GetTimeNowLong(), iProductID);
    return 1;
}

namespace {

// The bill's ledger rows in one savepoint: 1, or -1 with the statement and the message
// logged and nothing written.
int PostBill(CppSQLite3DB& db, const BillKind& kind, const CString& strBillCode) {
    // Declared outside the try so that the handler can still read the statement that failed.
    CString sql;
    try {
        CSQLiteTransaction transaction(db);
        PostBillRows(db, kind, strBillCode, sql);
        // Without this call the savepoint is undone when transaction goes out of scope, which on
        // an exception happens before the handler runs.
        transaction.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s\r\n%s", sql, e.errorMessage());
        return -1;
    }
}

} // namespace

int CStocksBLL::AddStockIn(CppSQLite3DB& db, CString strBillCode) {
    return PostBill(db, kPurchase, strBillCode);
}

int CStocksBLL::AddStockOut(CppSQLite3DB& db, CString strBillCode) {
    return PostBill(db, kSale, strBillCode);
}

int CStocksBLL::DeleteStockIn(CppSQLite3DB& db, CString strBillCode) {
    // Uses the same billType text that posting stored, so a sale bill with an equal code keeps its
    // rows.
    return DeleteStock(db, strBillCode, kPurchase.billType);
}

int CStocksBLL::DeleteStockOut(CppSQLite3DB& db, CString strBillCode) {
    return DeleteStock(db, strBillCode, kSale.billType);
}

namespace {

// A deleted row's product: its three latest earlier rows of the kind, newest first.
const char16_t* const kEarlierRows =
    u"select StockID from Stocks where ProductID=? and +BillType=? and BillDate<=? and "
    u"BillCode<>? order by BillDate desc, StockID desc limit 3";

} // namespace

// Reads which products the bill touched, sets the costing back for each of them, then removes the
// bill's rows.
int CStocksBLL::DeleteStock(CppSQLite3DB& db, CString strBillCode, CString strBillType) {
    struct Row {
        int productID;
        CString billDate;
    };
    std::vector<Row> rows;
    for (CppSQLite3Query query = db.execQuery(u"select ProductID, BillDate from Stocks where "
                                              u"BillCode=? and BillType=?",
                                              strBillCode, strBillType);
         !query.eof(); query.nextRow()) {
        rows.push_back({query.getIntField(0, 0), query.getStringField(1)});
    }
    // A bill without ledger rows counts as deleted, so calling this for a bill never posted
    // succeeds.
    if (rows.empty()) {
        return 1;
    }
    // The cleared flags and the deletion take effect together; otherwise a failure between them
    // could leave costs that still include a removed bill.
    CSQLiteTransaction transaction(db);
    for (const Row& row : rows) {
        // The three latest earlier rows of the product by the product's own index: the kind
        // is not searched by index, or the read would go through every earlier row of the
        // kind of every product.
        std::vector<int> earlier;
        // The bill's own rows are excluded, so the row marked below survives the delete. Rows of
        // other bills on the same date do count as earlier.
        for (CppSQLite3Query query =
                 db.execQuery(kEarlierRows, row.productID, strBillType, row.billDate, strBillCode);
             !query.eof(); query.nextRow()) {
            earlier.push_back(query.getIntField(0, 0));
        }
        if (earlier.empty()) {
            // With no earlier row of this kind there is no point to restart from, so the whole
            // product is costed anew, its opening row included.
            db.execDML(u"update Stocks set IsCale=0, IsCale2=0 where ProductID=?", row.productID);
        } else {
            // The costing restarts at the first uncalculated row: a little before the bill.
            const int iStockID = earlier.size() >= 3 ? earlier[2] : earlier.back();
            // The oldest of the rows found is marked: ids 40, 37, 31 give 31, and just 40, 37 give
            // 37. A product on two lines of the bill is handled twice, with the same outcome.
            db.execDML(u"update Stocks set IsCale=0, IsCale2=0 where StockID=?", iStockID);
        }
    }
    db.execDML(u"delete from Stocks where BillCode=? and BillType=?", strBillCode, strBillType);
    transaction.commit();
    return 1;
}

int CStocksBLL::UpdateBillComName(CppSQLite3DB& db, int iCompanyID, CString strCompanyName,
                                  CString strCompanyCode, CString& strError) {
    // Rows are matched by CompanyID, not by the old name. The customer profit summary groups by
    // CompanyName, so rows left with an old name would form a group of their own.
    return CopyNameIntoRows(db, u"update Stocks set CompanyName=?, CompanyCode=? where CompanyID=?",
                            iCompanyID, strCompanyName, strCompanyCode, u"同步客户资料时出错！",
                            false, false, strError);
}

int CStocksBLL::UpdateBillProName(CppSQLite3DB& db, int iProductID, CString strProductName,
                                  CString strProductCode, CString& strError) {
    CString strSearchCode;
    // The search code is derived from the name and keyword searches read it from the ledger, so it
    // has to change together with the name.
    CSysBLL().GetFirstPY(strProductName, strSearchCode);
    try {
        // Returns the number of rows changed; 0 means the product has no ledger rows and is not an
        // error, which is -1.
        return db.execDML(
            u"update Stocks set ProductName=?, ProductCode=?, SearchCode=? where ProductID=?",
            strProductName, strProductCode, strSearchCode, iProductID);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"%s\r\n%s", CString(u"同步货品资料时出错！\r\n"), e.errorMessage());
    } catch (const std::exception&) {
        // Other exceptions leave only the general text, without a detail message.
        strError = u"同步货品资料时出错！";
    }
    return -1;
}
