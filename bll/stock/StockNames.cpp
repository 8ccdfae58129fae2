/*
 * Supplies the SQL for a side table that collects each distinct combination of product id, names
 * and codes found in Stocks. The table is created first, then filled from the existing rows, and
 * from then on two triggers add new combinations. No trigger removes any, so a renamed product
 * keeps its old entry beside the new one. The checks at the end pass the same table name and
 * triggers to kept_tables.
 */
#include "StockNames.h"

#include "KeptTables.h"

namespace stock_names {

const char16_t* const kTable = u"StockNames";

namespace {

// The tuple of a row (row stands for "new" or the table's name).
CString Tuple(const CString& row) {
    // NULL texts become '' because the columns are NOT NULL: INSERT OR IGNORE would otherwise
    // silently skip the whole row.
    return row + u".ProductID, ifnull(" + row + u".ProductName, ''), ifnull(" + row +
           u".ProductCode, ''), ifnull(" + row + u".SearchCode, ''), ifnull(" + row +
           u".TypeName, '')";
}

// Adds the tuple of the row "new" when it is not there yet.
CString AddNew() {
    return u"INSERT OR IGNORE INTO StockNames (ProductID, ProductName, ProductCode, SearchCode, "
           u"TypeName) SELECT " +
           Tuple(u"new") + u" WHERE new.ProductID IS NOT NULL;";
}

// The update trigger fires only when a statement sets one of the listed columns, so updates of
// other Stocks columns cost nothing here.
std::vector<std::pair<CString, CString>> BuildTriggers() {
    return {
        {u"stocknames_insert",
         u"CREATE TRIGGER stocknames_insert AFTER INSERT ON Stocks BEGIN " + AddNew() + u" END"},
        {u"stocknames_update",
         u"CREATE TRIGGER stocknames_update AFTER UPDATE OF ProductID, ProductName, "
         u"ProductCode, SearchCode, TypeName ON Stocks BEGIN " +
             AddNew() + u" END"},
    };
}

} // namespace

// All columns form the key, which is what lets OR IGNORE drop a repeated combination.
CString CreateTableSql() {
    return u"CREATE TABLE StockNames ("
           u"ProductID INTEGER NOT NULL, "
           u"ProductName VARCHAR(100) NOT NULL, "
           u"ProductCode VARCHAR(30) NOT NULL, "
           u"SearchCode VARCHAR(30) NOT NULL, "
           u"TypeName VARCHAR(30) NOT NULL, "
           u"PRIMARY KEY (ProductID, ProductName, ProductCode, SearchCode, TypeName)) "
           u"WITHOUT ROWID";
}

const std::vector<std::pair<CString, CString>>& Triggers() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::pair<CString, CString>> triggers = BuildTriggers();
    return triggers;
}

std::vector<CString> AfterCreateSql() {
    return kept_tables::CreateSteps(
        u"INSERT OR IGNORE INTO StockNames (ProductID, ProductName, ProductCode, SearchCode, "
        u"TypeName) SELECT DISTINCT " +
            Tuple(u"Stocks") + u" FROM Stocks WHERE ProductID IS NOT NULL",
        Triggers());
}

namespace {

kept_tables::KeptTable Table() {
    return {kTable, u"stocknames^_%", Triggers()};
}

} // namespace

bool Kept(CppSQLite3DB& db) {
    return kept_tables::Kept(db, Table());
}

void DropWhenBroken(CppSQLite3DB& db) {
    kept_tables::DropWhenBroken(db, Table());
}

} // namespace stock_names
