#include "StockSortBreaks.h"

#include "KeptTables.h"

namespace stock_sort_breaks {

const char16_t* const kTable = u"StockSortBreaks";

namespace {

// True for a numbered row a (of the product p) that breaks the order against the rows before
// it: a date that is not text, or one earlier than the last date of the next lower SortID
// (the greatest date of all lower numbers while the rows before it keep the order).
CString BreaksAfterLower(const CString& a, const CString& p) {
    return u"(typeof(" + a + u".BillDate)<>'text' OR " + a +
           u".BillDate<(SELECT b.BillDate FROM Stocks b WHERE b.ProductID=" + p +
           u" AND b.SortID<" + a + u".SortID ORDER BY b.SortID DESC, b.BillDate DESC LIMIT 1))";
}

// Lists the product of the row "new" when that row breaks the order: against the row of the
// next lower and that of the next higher number, which is all it can break while the other
// rows keep it.
CString ListNew() {
    return u"INSERT OR IGNORE INTO StockSortBreaks (ProductID) SELECT new.ProductID WHERE " +
           BreaksAfterLower(u"new", u"new.ProductID") +
           u" OR new.BillDate>(SELECT b.BillDate FROM Stocks b WHERE b.ProductID=new.ProductID "
           u"AND b.SortID>new.SortID ORDER BY b.SortID, b.BillDate LIMIT 1);";
}

std::vector<std::pair<CString, CString>> BuildTriggers() {
    return {
        {u"stocksortbreaks_insert",
         u"CREATE TRIGGER stocksortbreaks_insert AFTER INSERT ON Stocks WHEN new.ProductID IS "
         u"NOT NULL AND new.SortID IS NOT NULL BEGIN " +
             ListNew() + u" END"},
        {u"stocksortbreaks_update",
         u"CREATE TRIGGER stocksortbreaks_update AFTER UPDATE OF ProductID, SortID, BillDate ON "
         u"Stocks WHEN new.ProductID IS NOT NULL AND new.SortID IS NOT NULL AND (new.ProductID "
         u"IS NOT old.ProductID OR new.SortID IS NOT old.SortID OR new.BillDate IS NOT "
         u"old.BillDate) BEGIN " +
             ListNew() + u" END"},
    };
}

kept_tables::KeptTable Table() {
    return {kTable, u"stocksortbreaks^_%", Triggers()};
}

} // namespace

CString CreateTableSql() {
    return u"CREATE TABLE StockSortBreaks (ProductID INTEGER NOT NULL, PRIMARY KEY (ProductID)) "
           u"WITHOUT ROWID";
}

const std::vector<std::pair<CString, CString>>& Triggers() {
    static const std::vector<std::pair<CString, CString>> triggers = BuildTriggers();
    return triggers;
}

std::vector<CString> AfterCreateSql() {
    // Each numbered row against the last row of the next lower number: one walk of the
    // index (ProductID, SortID, BillDate) with one seek per row.
    return kept_tables::CreateSteps(
        u"INSERT OR IGNORE INTO StockSortBreaks (ProductID) SELECT DISTINCT a.ProductID FROM "
        u"Stocks a WHERE a.ProductID IS NOT NULL AND a.SortID IS NOT NULL AND " +
            BreaksAfterLower(u"a", u"a.ProductID"),
        Triggers());
}

bool Kept(CppSQLite3DB& db) {
    return kept_tables::Kept(db, Table());
}

void DropWhenBroken(CppSQLite3DB& db) {
    kept_tables::DropWhenBroken(db, Table());
}

void Recheck(CppSQLite3DB& db, int iProductID) {
    // The key finds the product's entry first: the rows are read only when it is listed.
    db.execDML(u"delete from StockSortBreaks where ProductID=?1 and not exists (select 1 from "
               u"Stocks a where a.ProductID=?1 and a.SortID is not null and " +
                   BreaksAfterLower(u"a", u"?1") + u")",
               iProductID);
}

CString InOrder(const CString& productID) {
    return u"(" + productID +
           u" is not null and not exists (select 1 from StockSortBreaks "
           u"where ProductID=" +
           productID + u"))";
}

} // namespace stock_sort_breaks
