// CProductsBLL: customer prices and the sale bill's price lookups.

#include "ProductsBLL.h"

#include "CustomerBLL.h"
#include "FailWith.h"
#include "NumberInput.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

#include <vector>

namespace {

// The default partners stand for no partner in the sale bill's lookups.
bool IsDefaultPartner(const CString& name) {
    // Exact comparison; an empty name counts as a default partner too.
    return name.IsEmpty() || name == u"零售客户" || name == u"批发客户";
}

// The product's data that StorePrice copies into a price row. A productID of 0 means that no
// product was read, which UpdateCompPrice tests.
struct PriceProduct {
    int productID = 0;
    CString code, searchCode, typeName;
    int typeID = 0;
    int unitID = 0;
};

// The unit id rule: the base unit's id for its name, else the second unit's.
PriceProduct ReadPriceProduct(CppSQLite3Query& query, const CString& strUnitName) {
    PriceProduct product;
    product.productID = query.getIntField(u"ProductID", 0);
    product.code = query.getStringField(u"ProductCode");
    product.searchCode = query.getStringField(u"SearchCode");
    product.typeID = query.getIntField(u"TypeID", 0);
    product.typeName = query.getStringField(u"TypeName");
    // A product with base unit id 3 and second unit id 8 gives 3 for the base unit's name and 8
    // for any other name, even one that is neither unit. GetCustProductByProdUnit finds prices by
    // this id.
    product.unitID = strUnitName == query.getStringField(u"UnitName")
                         ? query.getIntField(u"UnitID", 0)
                         : query.getIntField(u"SecUnitID", 0);
    return product;
}

// found tells a missing company from a row whose id reads as 0.
struct PricePartner {
    bool found = false;
    int id = 0;
    CString code, searchCode;
};

// When several companies share the name, the lowest CompanyID is taken, so repeated calls agree on
// the same one.
PricePartner ReadPartner(CppSQLite3DB& db, const CString& strCompanyName) {
    PricePartner partner;
    CppSQLite3Query query = db.execQuery(u"select CompanyID, CompanyCode, SearchCode from "
                                         u"Companies where CompanyName=? order by CompanyID "
                                         u"limit 1",
                                         strCompanyName);
    if (!query.eof()) {
        partner.found = true;
        partner.id = query.getIntField(0, 0);
        partner.code = query.getStringField(1);
        partner.searchCode = query.getStringField(2);
    }
    return partner;
}

// Inserts the row of partner, product and unit, or sets the price of the rows there are: the
// rows changed. Only a single price update renews the date of existing rows; the bulk loads
// keep the first-written date, by which the price list orders.
int StorePrice(CppSQLite3DB& db, const PricePartner& partner, const CString& strCompanyName,
               const PriceProduct& product, const CString& strProductName,
               const CString& strUnitName, double price, bool bRenewDate) {
    // Existing rows are found by the three names, not by ids. The count and the write that follows
    // belong together, so the callers here hold a transaction around the call.
    const int iRows = db.execScalar(u"select count(*) from CompPrice where CompanyName=? and "
                                    u"ProductName=? and UnitName=?",
                                    strCompanyName, strProductName, strUnitName);
    // LastUpdateDate is left alone on this path. If duplicates exist, each of them gets the price,
    // and the returned count includes them.
    if (iRows > 0 && !bRenewDate) {
        return db.execDML(u"update CompPrice set Price=? where CompanyName=? and ProductName=? "
                          u"and UnitName=?",
                          price, strCompanyName, strProductName, strUnitName);
    }
    if (iRows > 0) {
        return db.execDML(u"update CompPrice set Price=?, LastUpdateDate=? where CompanyName=? "
                          u"and ProductName=? and UnitName=?",
                          price, CSysBLL().GetTimeNowLong(), strCompanyName, strProductName,
                          strUnitName);
    }
    // Codes, search codes and type are copied into the row, so the price lists can search
    // CompPrice without a join. The fourteen arguments must follow the column order; note that the
    // company's search code comes before the product's.
    return db.execDML(u"insert into CompPrice (ProductID, ProductName, ProductCode, CompanyID, "
                      u"CompanyCode, CompanyName, TypeID, TypeName, UnitID, UnitName, Price, "
                      u"LastUpdateDate, CompSearchCode, ProdSearchCode) values (?, ?, ?, ?, ?, "
                      u"?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      product.productID, strProductName, product.code, partner.id, partner.code,
                      strCompanyName, product.typeID, product.typeName, product.unitID, strUnitName,
                      price, CSysBLL().GetTimeNowLong(), partner.searchCode, product.searchCode);
}

// An empty key gives "%%", which matches any text that is not null, so it does not narrow a list.
CString Contains(const CString& key) {
    return u"%" + key + u"%";
}

} // namespace

// Sets one price, found by iPriceID or, when that is below 1, by customer, product and unit names.
// If there is no such row, one is inserted, and an unknown product is created first. Returns the
// rows changed, 0 when a zero price is skipped, and -1 with strError set when the database step
// fails or the customer does not exist.
int CProductsBLL::UpdateCompPrice(CppSQLite3DB& db, int iPriceID, CString strCompanyName,
                                  CString strProductName, CString strUnitName, CString strPrice,
                                  CString& strError, bool bAllowZero) {
    double price = 0;
    CString strReason;
    // An empty price is none, as a zero one.
    if (!ReadNumberInput(strPrice, u"客户价格", price, strReason, EmptyNumber::Zero)) {
        return FailWith(strReason, strError);
    }
    // Anything below 1e-8 counts as zero, negative values included, since a double need not be
    // exactly 0. Without bAllowZero the call ends here and leaves an existing price as it is.
    if (price < 1e-8 && !bAllowZero) {
        return 0;
    }
    // sql names the step in progress for the messages in the catch blocks, so it is set anew
    // before each step, even where a helper runs a statement of its own.
    CString sql = u"update CompPrice set Price=?, LastUpdateDate=? where CompPriceID=? and "
                  u"UnitName=?";
    try {
        // The returns before commit() leave the work uncommitted. UpdateAllCompPrice calls this
        // method with its own transaction open, so CSQLiteTransaction has to work nested.
        CSQLiteTransaction transaction(db);
        if (iPriceID < 1) {
            sql = u"select CompPriceID from CompPrice where CompanyName=? and ProductName=? and "
                  u"UnitName=?";
            // The loop runs to the end, so the last row read supplies the id if there are several.
            // The query lives in the for statement and is gone before the update starts.
            for (CppSQLite3Query query =
                     db.execQuery(sql, strCompanyName, strProductName, strUnitName);
                 !query.eof(); query.nextRow()) {
                iPriceID = query.getIntField(0, 0);
            }
        }
        // Reached with a given id or a looked-up one. The unit is part of the condition, so a
        // given id whose row has another unit changes nothing and the call returns 0.
        if (iPriceID >= 1) {
            sql = u"update CompPrice set Price=?, LastUpdateDate=? where CompPriceID=? and "
                  u"UnitName=?";
            const int iRows =
                db.execDML(sql, price, CSysBLL().GetTimeNowLong(), iPriceID, strUnitName);
            transaction.commit();
            return iRows;
        }
        // A price for nobody would be a row no lookup finds.
        sql = u"select CompanyID, CompanyCode, SearchCode from Companies where CompanyName=?";
        const PricePartner partner = ReadPartner(db, strCompanyName);
        if (!partner.found) {
            strError.Format(u"[%s]客户不存在！", strCompanyName);
            WriteLogLine(strError);
            return -1;
        }
        sql = u"select * from Products where ProductName=?";
        PriceProduct product;
        // As with the price id, the last matching row wins; without a match productID stays 0.
        for (CppSQLite3Query query = db.execQuery(sql, strProductName); !query.eof();
             query.nextRow()) {
            product = ReadPriceProduct(query, strUnitName);
        }
        if (product.productID < 1) {
            // The unknown product is added with this unit and the price text as it was entered,
            // and its ids are read from the returned query. That query may be null, so isNull is
            // tested before eof.
            CppSQLite3Query created = AddProducts(db, strProductName, u"", strUnitName, strPrice);
            for (; !created.isNull() && !created.eof(); created.nextRow()) {
                product = ReadPriceProduct(created, strUnitName);
            }
            if (product.productID < 1) {
                strError.Format(u"新增货品[%s]失败!", strProductName);
                return -1;
            }
        }
        // Just a label for the error message; the full statement is in StorePrice.
        sql = u"insert into CompPrice";
        // The lookup above found no price row for these names, so StorePrice goes on to its insert
        // and stamps the current time.
        const int iRows = StorePrice(db, partner, strCompanyName, product, strProductName,
                                     strUnitName, price, true);
        transaction.commit();
        return iRows;
    } catch (const CppSQLite3Exception& e) {
        // The message is built twice: the first, with the statement, goes to the log; the second,
        // without it, replaces it for the caller.
        strError.Format(u"操作客户价格失败，err:%s\r\n sql:%s", e.errorMessage(), sql);
        WriteLogLine(strError);
        strError.Format(u"操作客户价格失败，err:%s\r\n ", e.errorMessage());
    } catch (const std::exception&) {
        strError.Format(u"操作客户价格失败，\r\n sql:%s", sql);
    }
    return -1;
}

// Gives the customers that QueryCompForSelect returns the same price for one product and unit. It
// is all or nothing: the first failure returns before the outer commit. Success is 0 here, not a
// row count.
int CProductsBLL::UpdateAllCompPrice(CppSQLite3DB& db, CString strProductName, CString strUnitName,
                                     CString strPrice, CString& strError) {
    double price = 0;
    CString strReason;
    // Checked once up front, so a bad number ends the call before a transaction is opened. The
    // text itself is passed on, and UpdateCompPrice reads it again.
    if (!ReadNumberInput(strPrice, u"客户价格", price, strReason, EmptyNumber::Zero)) {
        return FailWith(strReason, strError);
    }
    try {
        CSQLiteTransaction transaction(db);
        strError.Empty();
        std::vector<CString> names;
        CCustomerBLL customerBLL;
        CppSQLite3Query query = customerBLL.QueryCompForSelect(db, u"", false, 1, strError);
        // A null query is a failed read, unlike one without rows, which would go on and commit
        // nothing. strError was handed to the call, so it is not set here.
        if (query.isNull()) {
            return -1;
        }
        for (; !query.eof(); query.nextRow()) {
            names.push_back(query.getStringField(u"CompanyName"));
        }
        // The names have been copied out, so the reading statement can be closed before writing
        // starts on the same connection.
        query.finalize();
        for (const CString& name : names) {
            // The id 0 makes UpdateCompPrice look the row up by names, and true lets a zero price
            // through, so prices can be set to zero for everyone. Just a negative result is a
            // failure; 0 rows is not.
            if (UpdateCompPrice(db, 0, name, strProductName, strUnitName, strPrice, strError,
                                true) < 0) {
                return -1;
            }
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"更新客户全部客户价失败UpdateAllCompPric() %s", e.errorMessage());
        WriteLogLine(strError);
        return -1;
    }
}

// Loads prices of many products for one customer. In a row, column 0 is the product code, 1 its
// name, 2 the unit and 5 the price; the others are not read. iFailedRow is the zero-based index of
// the row that stopped the load; it stays untouched on success and when the customer is missing.
int CProductsBLL::InsertCustPriceByCust(CppSQLite3DB& db, CString (*rows)[7], int iRowCount,
                                        CString strCompanyName, CString& strError,
                                        int& iFailedRow) {
    // A negative count would convert to a huge size, so it gives an empty vector. The prices are
    // read before the database is touched, and a bad number in the last row stops the load before
    // the first is written.
    std::vector<double> prices(iRowCount > 0 ? iRowCount : 0);
    for (int i = 0; i < iRowCount; ++i) {
        CString strReason;
        if (!ReadNumberInput(rows[i][5], u"货品[" + rows[i][1] + u"]的客户价格", prices[i],
                             strReason, EmptyNumber::Zero)) {
            iFailedRow = i;
            return FailWith(strReason, strError);
        }
    }
    // Declared outside the try so that the catch block can report the row. An error before the
    // loop is reported as row 0.
    int iRow = 0;
    try {
        const PricePartner partner = ReadPartner(db, strCompanyName);
        if (!partner.found) {
            strError.Format(u"[%s]客户不存在！", strCompanyName);
            return -1;
        }
        // One transaction spans the rows: a missing product in row 5 returns before commit(), and
        // rows 0 to 4 are not committed either.
        CSQLiteTransaction transaction(db);
        int iChanged = 0;
        for (iRow = 0; iRow < iRowCount; ++iRow) {
            const CString& strCode = rows[iRow][0];
            const CString& strName = rows[iRow][1];
            const CString& strUnit = rows[iRow][2];
            CppSQLite3Query query = GetProductByNameOrCode(db, strName, strCode);
            if (query.eof()) {
                strError.Format(u"[%s]货品不存在！", strName);
                iFailedRow = iRow;
                return -1;
            }
            // Just the first row of the result is used. Without a code in the row, the search is
            // by name alone.
            const PriceProduct product = ReadPriceProduct(query, strUnit);
            query.finalize();
            // false keeps the date of existing rows. iChanged holds the result of the latest call,
            // so the method returns the count of the last row, or 0 when there are no rows.
            iChanged = StorePrice(db, partner, strCompanyName, product, strName, strUnit,
                                  prices[iRow], false);
        }
        transaction.commit();
        return iChanged;
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"新增客户价失败，%s", e.errorMessage());
        WriteLogLine(strError + u"InsertCustPriceByCust");
        iFailedRow = iRow;
        return -1;
    }
}

// The counterpart of InsertCustPriceByCust: many customers for one product and unit. Column 0 is
// the customer code, 1 the name and 2 the price; column 3 is not read. Return value and iFailedRow
// work the same way, and a missing product leaves iFailedRow untouched.
int CProductsBLL::InsertCustPriceByProd(CppSQLite3DB& db, CString (*rows)[4], int iRowCount,
                                        CString strProductName, CString strUnitName,
                                        CString& strError, int& iFailedRow) {
    std::vector<double> prices(iRowCount > 0 ? iRowCount : 0);
    for (int i = 0; i < iRowCount; ++i) {
        CString strReason;
        if (!ReadNumberInput(rows[i][2], u"客户[" + rows[i][1] + u"]的价格", prices[i], strReason,
                             EmptyNumber::Zero)) {
            iFailedRow = i;
            return FailWith(strReason, strError);
        }
    }
    int iRow = 0;
    try {
        // The empty code makes this a search by name alone.
        CppSQLite3Query query = GetProductByNameOrCode(db, strProductName, u"");
        if (query.eof()) {
            strError.Format(u"[%s]货品不存在！", strProductName);
            return -1;
        }
        // Product and unit are the same for the whole load, so they are read once, before the
        // transaction begins.
        const PriceProduct product = ReadPriceProduct(query, strUnitName);
        query.finalize();
        CSQLiteTransaction transaction(db);
        int iChanged = 0;
        for (iRow = 0; iRow < iRowCount; ++iRow) {
            const CString& strCompanyName = rows[iRow][1];
            PricePartner partner;
            {
                // The inner block ends the company query before StorePrice writes.
                CCustomerBLL customerBLL;
                CppSQLite3Query company =
                    customerBLL.QueryCompanyByName(db, strCompanyName, strError);
                // A null query is a failed read and eof an unknown customer; both stop the load
                // with the same message.
                if (company.isNull() || company.eof()) {
                    strError.Format(u"[%s]客户不存在！", strCompanyName);
                    iFailedRow = iRow;
                    return -1;
                }
                partner.found = true;
                partner.id = company.getIntField(u"CompanyID", 0);
                partner.searchCode = company.getStringField(u"SearchCode");
                // The code is taken from the caller's row, while id and search code come from the
                // database. ReadPartner takes all three from the database.
                partner.code = rows[iRow][0];
            }
            iChanged = StorePrice(db, partner, strCompanyName, product, strProductName, strUnitName,
                                  prices[iRow], false);
        }
        transaction.commit();
        return iChanged;
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"新增客户价失败，%s", e.errorMessage());
        WriteLogLine(strError + u"InsertCustPriceByProd");
        iFailedRow = iRow;
        return -1;
    }
}

// Returns the rows deleted, so 0 for an unknown id. A database error reaches the caller as an
// exception.
int CProductsBLL::DeleteCompPriceByID(CppSQLite3DB& db, int iPriceID) {
    return db.execDML(u"delete from CompPrice where CompPriceID=?", iPriceID);
}

// Both keys match parts of names and codes, and empty keys leave the list wide. Within a product
// the latest date comes first, so a price reloaded in bulk keeps its place.
CppSQLite3Query CProductsBLL::GetCustPriceList(CppSQLite3DB& db, CString strCompanyKey,
                                               CString strProductKey) {
    return db.execQuery(u"select * from CompPrice where (ProductName like ? or ProductCode like ? "
                        u"or ProdSearchCode like ?) and (CompanyName like ? or CompSearchCode "
                        u"like ?) order by ProductID asc, LastUpdateDate desc",
                        Contains(strProductKey), Contains(strProductKey), Contains(strProductKey),
                        Contains(strCompanyKey), Contains(strCompanyKey));
}

// The product key matches in part, but the customer name must be exact; an empty one does not mean
// all customers. The most recently dated price comes first.
CppSQLite3Query CProductsBLL::GetCompPrice(CppSQLite3DB& db, CString strProductKey,
                                           CString strCompanyName) {
    return db.execQuery(u"select * from CompPrice where (ProductName like ? or ProductCode like ? "
                        u"or ProdSearchCode like ?) and CompanyName=? order by LastUpdateDate "
                        u"desc",
                        Contains(strProductKey), Contains(strProductKey), Contains(strProductKey),
                        strCompanyName);
}

// As GetCompPrice, narrowed to one unit, which must also match exactly.
CppSQLite3Query CProductsBLL::GetCompPriceByUnit(CppSQLite3DB& db, CString strProductKey,
                                                 CString strCompanyName, CString strUnitName) {
    return db.execQuery(u"select * from CompPrice where (ProductName like ? or ProductCode like ? "
                        u"or ProdSearchCode like ?) and CompanyName=? and UnitName=? order by "
                        u"LastUpdateDate desc",
                        Contains(strProductKey), Contains(strProductKey), Contains(strProductKey),
                        strCompanyName, strUnitName);
}

// Logs a failed read and returns a default query, where the neighbouring price lists let the
// exception through.
CppSQLite3Query CProductsBLL::GetCompPriceByID(CppSQLite3DB& db, int iPriceID) {
    try {
        return db.execQuery(u"select * from CompPrice where CompPriceID=?", iPriceID);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"Err:%s\r\n sql:", e.errorMessage());
        return CppSQLite3Query();
    }
}

// Exact names but no unit, so a product priced in two units gives two rows, in no set order.
CppSQLite3Query CProductsBLL::GetCompPriceByName(CppSQLite3DB& db, CString strProductName,
                                                 CString strCompanyName) {
    return db.execQuery(u"select * from CompPrice where ProductName=? and CompanyName=?",
                        strProductName, strCompanyName);
}

CppSQLite3Query CProductsBLL::GetCompPriceByCompProd(CppSQLite3DB& db, CString strProductName,
                                                     CString strCompanyName) {
    CSysBLL::GetSafeString(strProductName);
    CSysBLL::GetSafeString(strCompanyName);
    // The subquery picks the customer's price with the highest CompPriceID, whatever its unit, and
    // limit 1 keeps one row for each product. With wholesale price 10 and customer prices 9 (id 5)
    // and 8.5 (id 8), CompPrice is 8.5; with none it is 10. The customer is bound first because
    // the subquery stands before the where clause.
    return db.execQuery(
        u"select P.ProductID, P.ProductCode, P.InPrice, P.OutPrice, P.WholesalePrice, "
        u"P.UnitName, ifnull((select C.Price from CompPrice C where C.ProductID=P.ProductID and "
        u"C.ProductName=P.ProductName and C.CompanyName=? order by C.CompPriceID desc limit 1), "
        u"P.WholesalePrice) as CompPrice from Products P where P.ProductName=?",
        strCompanyName, strProductName);
}

// Returns the customer's price rows if there are some, else the product's own price. The two
// results differ in columns; CompPriceID, ProductID, UnitName and Price are in both, so a reader
// should keep to those.
CppSQLite3Query CProductsBLL::GetCustPriceByCustAndProd(CppSQLite3DB& db, CString strCompanyName,
                                                        CString strProductName) {
    CSysBLL::GetSafeString(strCompanyName);
    CSysBLL::GetSafeString(strProductName);
    if (strProductName.IsEmpty()) {
        return CppSQLite3Query();
    }
    // An empty customer name skips the count and goes straight to the product's own price.
    if (!strCompanyName.IsEmpty() &&
        db.execScalar(u"select count(*) from CompPrice where CompanyName=? and ProductName=?",
                      strCompanyName, strProductName) > 0) {
        return db.execQuery(u"select * from CompPrice where CompanyName=? and ProductName=?",
                            strCompanyName, strProductName);
    }
    // The id 0 marks a price that is not stored for the customer. Passed to UpdateCompPrice, it
    // leads to the lookup by names and, if nothing is found, to an insert.
    return db.execQuery(u"select 0 as CompPriceID, ProductID, UnitName, Price from Products "
                        u"where ProductName=?",
                        strProductName);
}

CppSQLite3Query CProductsBLL::GetCustProductByProdName(CppSQLite3DB& db, CString strProductName,
                                                       CString strCompanyName, bool bIncludeNet) {
    CSysBLL::GetSafeString(strProductName);
    CSysBLL::GetSafeString(strCompanyName);
    const CString strLocal = bIncludeNet ? u"" : u" and P.IsLocal=1";
    // No price is looked up for a default partner: CompPrice is the constant '0', and the
    // wholesale price stays in its own column.
    if (IsDefaultPartner(strCompanyName)) {
        return db.execQuery(u"select P.ProductID, P.ProductCode, P.ProductName, P.CurStock, "
                            u"P.UnitName, P.InPrice, P.WholesalePrice, P.Price as OutPrice, "
                            u"P.IsLocal, '0' as CompPrice from Products P where P.ProductName=?" +
                                strLocal,
                            strProductName);
    }
    // The customer and unit tests stand in the join and not in the where clause; there they would
    // drop products without a customer price. As it is, such a product comes back with its
    // wholesale price. The join's placeholder comes first, hence the order of the arguments.
    return db.execQuery(u"select P.ProductID, P.ProductCode, P.ProductName, P.CurStock, "
                        u"P.UnitName, P.InPrice, P.WholesalePrice, P.Price as OutPrice, "
                        u"P.IsLocal, ifnull(C.Price, P.WholesalePrice) as CompPrice from Products "
                        u"P left join CompPrice C on C.ProductID=P.ProductID and C.CompanyName=? "
                        u"and C.UnitName=P.UnitName where P.ProductName=?" +
                            strLocal,
                        strCompanyName, strProductName);
}

CppSQLite3Query CProductsBLL::GetCustProductByProdUnit(CppSQLite3DB& db, CString strProductName,
                                                       CString strCompanyName,
                                                       CString strUnitName) {
    CSysBLL::GetSafeString(strProductName);
    CSysBLL::GetSafeString(strCompanyName);
    CSysBLL::GetSafeString(strUnitName);
    // For a default partner the unit is not used: the product comes back in its base unit, net
    // products included.
    if (IsDefaultPartner(strCompanyName)) {
        return GetCustProductByProdName(db, strProductName, u"", true);
    }
    // The first half answers when the unit is the product's second one, the other half when it is
    // the base unit. With wholesale price 5 and no customer price, the second unit gives
    // ACompPrice 5 and CompPrice 0, the base unit ACompPrice 0 and CompPrice 5. A union matches
    // columns by position, so both lists must keep the same order. The three values are bound once
    // for each half.
    return db.execQuery(
        u"select P.ProductID, P.ProductCode, P.ProductName, P.CurStock, P.SecUnitName as "
        u"UnitName, P.SecUnitID as UnitID, 0 as InPrice, 0 as WholesalePrice, 0 as OutPrice, "
        u"P.WholesalePrice as ACompPrice, P.IsLocal, ifnull((select C.Price from CompPrice C "
        u"where C.ProductID=P.ProductID and C.UnitID=P.SecUnitID and C.CompanyName=? limit 1), "
        u"0) as CompPrice from Products P where P.ProductName=? and P.SecUnitName=? and "
        u"P.SecUnitName<>'' union select P.ProductID, P.ProductCode, P.ProductName, P.CurStock, "
        u"P.UnitName, P.UnitID, P.InPrice, P.WholesalePrice, P.Price as OutPrice, 0 as "
        u"ACompPrice, P.IsLocal, ifnull((select C.Price from CompPrice C where "
        u"C.ProductID=P.ProductID and C.UnitID=P.UnitID and C.CompanyName=? limit 1), "
        u"P.WholesalePrice) as CompPrice from Products P where P.ProductName=? and P.UnitName=?",
        strCompanyName, strProductName, strUnitName, strCompanyName, strProductName, strUnitName);
}

CppSQLite3Query CProductsBLL::GetCustProductByProdCode(CppSQLite3DB& db, CString strProductCode,
                                                       CString strCompanyName, bool bIncludeNet) {
    CSysBLL::GetSafeString(strProductCode);
    CSysBLL::GetSafeString(strCompanyName);
    const CString strLocal = bIncludeNet ? u"" : u" and P.IsLocal=1";
    // With a customer, the join is limited to that customer's prices. Without one it takes those
    // of all customers, so a product with three stored prices gives three rows. The unit is not
    // compared in either case.
    const CString strPartner = strCompanyName.IsEmpty() ? u"" : u" and C.CompanyName=?";
    CppSQLite3Statement statement = db.compileStatement(
        u"select P.ProductID, P.ProductCode, P.ProductName, P.UnitName, P.InPrice, P.OutPrice, "
        u"P.IsLocal, P.WholesalePrice as WholeSalePrice, ifnull(C.Price, P.WholesalePrice) as "
        u"CompPrice from Products P left join CompPrice C on C.ProductID=P.ProductID" +
        strPartner + u" where P.ProductCode=?" + strLocal);
    // The number of placeholders depends on the customer: with one, the name is parameter 1 and
    // the code 2; without, the code is 1. The name comes first because the join stands before the
    // where clause.
    int param = 1;
    if (!strCompanyName.IsEmpty()) {
        statement.bind(param++, strCompanyName);
    }
    statement.bind(param, strProductCode);
    return statement.execQuery();
}
