// Shared steps of the stock summaries: the summary and ledger statements and the type list.

#include "StocksBLLStockSupport.h"

#include "BaseBLL.h"
#include "CStringArray.h"
#include "ServiceSupport.h"
#include "StockSortBreaks.h"
#include "StocksBLL.h"
#include "SysBLL.h"

namespace stock_reports {

namespace {

constexpr int kTypeBaseType = 1;

CString Placeholder(std::size_t index) {
    CString text;
    text.Format(u"?%d", static_cast<int>(index));
    return text;
}

// round(column, 2) as SQLite gives it, without its text round trip for the values whose result
// is known: a zero gives 0.0 and a whole number itself as a real, as round() returns them.
// Most ledger rows are one-sided, so half the period amounts are zero.
CString RoundedToCents(const CString& column) {
    return u"case when " + column + u"=0 then 0.0 when typeof(" + column +
           u")='integer' then cast(" + column + u" as real) else round(" + column + u", 2) end";
}

// The greatest SortID of the product's rows before the date that pass the filter, for a
// product whose rows follow their dates (see StockSortBreaks.h): that of its last such row by
// date, one seek into the index (ProductID, BillDate, SortID).
CString LastSortIDInOrder(const CString& product, const CString& before, const CString& filter) {
    return u"(select x.SortID from Stocks x where x.ProductID=" + product + u" and x.BillDate<" +
           before + u" and x.SortID is not null" + filter +
           u" order by x.BillDate desc, x.SortID desc limit 1)";
}

} // namespace

bool IsAllTypes(const CString& strTypeName) {
    return strTypeName.IsEmpty() || strTypeName == CString(u"全部类别");
}

std::vector<CString> TypeNames(CppSQLite3DB& db, CString strTypeName) {
    CBaseBLL baseBLL;
    CString strNames;
    const int iTypeID = baseBLL.GetADBaseDataID(db, strTypeName, kTypeBaseType, strNames);
    // ID 0 (no such type) has no descendants.
    if (iTypeID > 0) {
        CString strID;
        strID.Format(u"%d", iTypeID);
        baseBLL.GetBaseChildIDsByID(db, strID, kTypeBaseType, strNames);
    }
    CSysBLL::GetSafeString(strTypeName);
    CStringArray parts;
    CSysBLL().splitString(strNames.IsEmpty() ? strTypeName : strTypeName + u"," + strNames, ',',
                          parts);
    std::vector<CString> names;
    for (int i = 0; i < parts.GetSize(); ++i) {
        CString name = parts[i];
        // Cleaning also drops the indentation the type tree puts before each level.
        CSysBLL::GetSafeString(name);
        if (!name.IsEmpty()) {
            names.push_back(name);
        }
    }
    return names;
}

namespace {

// A product whose only ledger row is all zero was created without stock and never moved.
// Checked per listed product through the ProductID index: the second row is looked for
// first, the figures only when there is none.
constexpr const char16_t* kMoved =
    u"case when (select count(*) from (select 1 from Stocks c where c.ProductID=o.ProductID "
    u"limit 2))=1 then not exists (select 1 from Stocks u where u.ProductID=o.ProductID and "
    u"u.LastAmount=0 and u.LastCount=0 and u.OutAmount=0 and u.OutCount=0 and u.InAmount=0 "
    u"and u.InCount=0) else 1 end";

// The closing value the rankings read (from the rounded opening amount) and Listed.
CString ChartColumns(const SummaryShape& shape, const CString& in, const CString& out) {
    if (!shape.chartColumns) {
        return CString();
    }
    return u", o.ChartPreAmount, o.ChartPreAmount + ifnull(" + in + u", 0) - ifnull(" + out +
           u", 0) as ChartAmount, " + CString(kMoved) + u" as Listed";
}

} // namespace

BoundQuery StockSummary(const SummaryShape& shape, const CString& strKey, const CString& strFrom,
                        const CString& strTo, const std::vector<CString>& typeNames) {
    BoundQuery query;
    query.values = {strFrom, strTo};
    CString types;
    if (!typeNames.empty()) {
        for (std::size_t i = 0; i < typeNames.size(); ++i) {
            query.values.push_back(typeNames[i]);
            types += (i == 0 ? u"" : u",") + Placeholder(query.values.size());
        }
    }
    const CString openingColumns =
        u"s.ProductName, s.ProductCode, s.UnitName, s.LastCount as PreCount, " +
        CString(shape.roundOpeningAmount ? u"round(s.LastAmount, 2)" : u"s.LastAmount") +
        u" as PreAmount" +
        CString(shape.chartColumns ? u", round(s.LastAmount, 2) as ChartPreAmount" : u"");
    // The period's amounts of a row s: rounded to cents unless the shape keeps them as stored.
    const CString inAmount =
        shape.roundPeriodAmounts ? RoundedToCents(u"s.InAmount") : CString(u"s.InAmount");
    const CString outAmount =
        shape.roundPeriodAmounts ? RoundedToCents(u"s.OutAmount") : CString(u"s.OutAmount");
    // A key matches the rows of any product by their own names (rows of deleted or disabled
    // products too). The products come from the names the ledger holds (StockNames, a tuple
    // for every name a row of the product had): k, with AllMatch when every tuple of the
    // product matches, so that its rows need no test of their own. Of each product the
    // opening row is its matching row before the period of the greatest SortID, the first by
    // date and StockID on a tie, or when all of them have a NULL SortID the last by date and
    // StockID (as max() with bare columns takes them when it groups the rows in the order of
    // the index (ProductID, SortID, BillDate)): found from the top of that index. Rows
    // without a ProductID make one product of their own, without period figures.
    const bool rowFilters = !strKey.IsEmpty();
    CString opening;
    if (rowFilters) {
        query.values.push_back(u"%" + strKey + u"%");
        const CString key = Placeholder(query.values.size());
        const auto matches = [&](const CString& row) {
            const CString names = u"(" + row + u".ProductName like " + key + u" or " + row +
                                  u".ProductCode like " + key + u" or " + row +
                                  u".SearchCode like " + key + u")";
            if (types.IsEmpty()) {
                return names;
            }
            return u"(" + names + u" and " + row + u".TypeName in (" + types + u"))";
        };
        // The tuples hold '' for a NULL name, which matches as the row's NULL does.
        // InOrder when the product's rows follow their dates; Plain when also each of its
        // period rows has a SortID, so that its period rows in date order are in the order of
        // their sums.
        const CString products =
            u"k as materialized (select null as ProductID, 0 as AllMatch, 0 as InOrder, 0 as "
            u"Plain union all select e.ProductID, e.AllMatch, e.InOrder, e.InOrder and not "
            u"exists (select 1 from Stocks u where u.ProductID=e.ProductID and u.SortID is null "
            u"and +u.BillDate>=?1 and +u.BillDate<=?2) from (select d.ProductID, not exists "
            u"(select 1 from StockNames z where z.ProductID=d.ProductID and not " +
            matches(u"z") + u") as AllMatch, " + stock_sort_breaks::InOrder(u"d.ProductID") +
            u" as InOrder from (select distinct n.ProductID from StockNames n where " +
            matches(u"n") + u") d) e)";
        const auto rowMatches = [&](const CString& row) {
            return u" and (k.AllMatch or " + matches(row) + u")";
        };
        // The greatest SortID first (by one seek when the rows follow their dates, else by
        // a walk down the index, which needs no sort), then its first row by date and StockID.
        opening = u"select k.ProductID, s.SortID as LastSortID, " + openingColumns +
                  u" from k join Stocks s on s.StockID=coalesce((select z.StockID from Stocks "
                  u"z where z.ProductID is k.ProductID and z.SortID=(case when k.InOrder then " +
                  LastSortIDInOrder(u"k.ProductID", u"?1", rowMatches(u"x")) +
                  u" else (select max(x.SortID) from Stocks x where x.ProductID is k.ProductID "
                  u"and +x.BillDate<?1" +
                  rowMatches(u"x") + u") end) and +z.BillDate<?1" + rowMatches(u"z") +
                  u" order by z.BillDate, z.StockID limit 1), (select y.StockID from Stocks y "
                  u"where y.ProductID is k.ProductID and y.SortID is null and +y.BillDate<?1" +
                  rowMatches(u"y") + u" order by y.BillDate desc, y.StockID desc limit 1))";
        const CString periodMatches = u" and (s.ProductID in (select ProductID from k where "
                                      u"AllMatch) or " +
                                      matches(u"s") + u")";
        // Each product's period rows are summed in the order of the index (ProductID, SortID,
        // BillDate), as the grouping of the whole ledger added them. Of a Plain product that
        // is the order of the index (ProductID, BillDate, SortID): its period rows are read
        // as one range of it, with a test of their names only when not all its names match.
        // The rows of the other products that all have a SortID are read from the index
        // (ProductID, SortID, BillDate) between the least and the greatest SortID of those
        // rows, so the grouping needs no sort (the "+" keeps the index (ProductID, BillDate),
        // which gives another order, from being used). The others' rows are put in that order
        // by a window. The bounds come from an IN list of k, which gives the rows in ProductID
        // order: no sort, and no Bloom filter, which a join with k can get and which reads
        // the period's rows of every product.
        const CString bounds =
            u"r as materialized (select b.ProductID, min(b.SortID) as Lo, max(b.SortID) as Hi, "
            u"count(*) - count(b.SortID) as Unnumbered from Stocks b where b.ProductID in "
            u"(select ProductID from k where not Plain) and b.BillDate>=?1 and b.BillDate<=?2 "
            u"group by b.ProductID)";
        const CString sums = u"select s.ProductID, sum(s.InCount) as InCount, sum(" + inAmount +
                             u") as InAmount, sum(s.OutCount) as OutCount, sum(" + outAmount +
                             u") as OutAmount from Stocks s where s.ProductID in ";
        const auto plain = [&](const CString& which, const CString& rows) {
            return sums + u"(select ProductID from k where Plain and " + which +
                   u") and s.BillDate>=?1 and s.BillDate<=?2" + rows + u" group by s.ProductID";
        };
        const CString numbered = u"select ProductID from r where Unnumbered=0";
        const CString period =
            plain(u"AllMatch", CString()) + u" union all " +
            plain(u"not AllMatch", u" and " + matches(u"s")) + u" union all " + sums + u"(" +
            numbered +
            u") and s.SortID>=(select min(Lo) from r where Unnumbered=0) and s.SortID<=(select "
            u"max(Hi) from r where Unnumbered=0) and +s.BillDate>=?1 and +s.BillDate<=?2" +
            periodMatches +
            u" group by s.ProductID union all select distinct ProductID, InCount, InAmount, "
            u"OutCount, OutAmount from (select s.ProductID, sum(s.InCount) over w as InCount, "
            u"sum(" +
            inAmount + u") over w as InAmount, sum(s.OutCount) over w as OutCount, sum(" +
            outAmount +
            u") over w as OutAmount from Stocks s where s.ProductID in (select ProductID from r "
            u"where Unnumbered>0) and s.BillDate>=?1 and s.BillDate<=?2" +
            periodMatches +
            u" window w as (partition by s.ProductID order by +s.SortID, s.BillDate, "
            u"s.StockID rows between unbounded preceding and unbounded following))";
        query.sql = u"with " + products + u", " + bounds +
                    u" select o.ProductID, o.ProductName, o.ProductCode, o.UnitName, o.PreCount, "
                    u"o.PreAmount, m.InCount, m.InAmount, m.OutCount, m.OutAmount, "
                    u"o.PreCount + ifnull(m.InCount, 0) - ifnull(m.OutCount, 0) as LastCount, "
                    u"o.PreAmount + ifnull(m.InAmount, 0) - ifnull(m.OutAmount, 0) as LastAmount" +
                    ChartColumns(shape, u"m.InAmount", u"m.OutAmount") + u" from (" + opening +
                    u") o left join (" + period + u") m on m.ProductID=o.ProductID";
        if (shape.leaveOutUnmoved) {
            query.sql += u" where " + CString(kMoved);
        }
        return query;
    }
    // Without a key each enabled product's opening row is its row of the greatest SortID
    // before the period, the first by date and StockID on a tie (as "order by SortID desc,
    // BillDate, StockID limit 1" picks it). When the product's rows follow their dates that
    // SortID is found by one seek and then its row by another; else by one seek into the
    // index (ProductID, SortID, BillDate) at its top, then back over the index entries of the
    // product's rows of and after the period. When every SortID is NULL the first row by date
    // and StockID is taken. A type filter takes the products of those types and of their
    // rows only those of the product's current type.
    const CString sameType = types.IsEmpty() ? CString() : CString(u" and x.TypeName=p.TypeName");
    const CString sameTypeY = types.IsEmpty() ? CString() : CString(u" and y.TypeName=p.TypeName");
    const CString sameTypeZ = types.IsEmpty() ? CString() : CString(u" and z.TypeName=p.TypeName");
    // The product's ID from Products, whose rows come in ID order: the grouping below then
    // needs no sort of the period rows.
    opening = u"select p.ProductID, s.SortID as LastSortID, p.TypeName as CurrentType, " +
              openingColumns + u" from Products p join Stocks s on s.StockID=coalesce(case when " +
              stock_sort_breaks::InOrder(u"p.ProductID") +
              u" then (select z.StockID from Stocks z where z.ProductID=p.ProductID and "
              u"z.SortID=" +
              LastSortIDInOrder(u"p.ProductID", u"?1", sameType) + u" and +z.BillDate<?1" +
              sameTypeZ +
              u" order by z.BillDate, z.StockID limit 1) else (select x.StockID from Stocks x "
              u"where x.ProductID=p.ProductID and +x.BillDate<?1" +
              sameType +
              u" and x.SortID is not null order by x.SortID desc, x.BillDate, x.StockID limit "
              u"1) end, (select y.StockID from Stocks y where y.ProductID=p.ProductID and "
              u"y.BillDate<?1" +
              sameTypeY + u" order by y.BillDate, y.StockID limit 1)) where p.IsDisable=0" +
              (types.IsEmpty() ? CString() : u" and p.TypeName in (" + types + u")");
    // The period rows of each listed product through the index (ProductID, BillDate).
    const CString in = u"sum(" + inAmount + u")";
    const CString out = u"sum(" + outAmount + u")";
    query.sql = u"select o.ProductID, o.ProductName, o.ProductCode, o.UnitName, o.PreCount, "
                u"o.PreAmount, sum(s.InCount) as InCount, " +
                in + u" as InAmount, sum(s.OutCount) as OutCount, " + out +
                u" as OutAmount, o.PreCount + ifnull(sum(s.InCount), 0) - "
                u"ifnull(sum(s.OutCount), 0) as LastCount, o.PreAmount + ifnull(" +
                in + u", 0) - ifnull(" + out + u", 0) as LastAmount" +
                ChartColumns(shape, in, out) + u" from (" + opening +
                u") o left join Stocks s on s.ProductID=o.ProductID and s.BillDate>=?1 and "
                u"s.BillDate<=?2" +
                (types.IsEmpty() ? CString() : CString(u" and s.TypeName=o.CurrentType"));
    if (shape.leaveOutUnmoved) {
        query.sql += u" where " + CString(kMoved);
    }
    query.sql += u" group by o.ProductID";
    return query;
}

void CostProductIfNew(CppSQLite3DB& db, CStocksBLL& stocks, int iProductID) {
    if (stocks.IsHaveNewData(db) == 1) {
        stocks.CaculateCost(db, iProductID, false);
    }
}

BoundQuery ProductLedger(CppSQLite3DB& db, int iProductID, const CString& strFrom,
                         const CString& strTo) {
    // The row with the greatest SortID before the period, as the summary's opening part finds
    // it: by seeks when the rows follow their dates, else through the index (ProductID,
    // SortID, BillDate) from its top, the first by date and StockID on a tie; when every
    // SortID is NULL the first by date and StockID.
    CppSQLite3Statement source = db.compileStatement(
        u"select coalesce(case when " + stock_sort_breaks::InOrder(u"?1") +
        u" then (select z.StockID from Stocks z where z.ProductID=?1 and z.SortID=" +
        LastSortIDInOrder(u"?1", u"?2", CString()) +
        u" and +z.BillDate<?2 order by z.BillDate, z.StockID limit 1) else (select StockID "
        u"from Stocks where ProductID=?1 and +BillDate<?2 and SortID is not null order by "
        u"SortID desc, BillDate, StockID limit 1) end, (select StockID from Stocks where "
        u"ProductID=?1 and BillDate<?2 order by BillDate, StockID limit 1))");
    source.bindAll(iProductID, strFrom);
    const int iSourceID = ScalarInt(source);

    BoundQuery query;
    CString strSourceID;
    strSourceID.Format(u"%d", iSourceID);
    CString strProductID;
    strProductID.Format(u"%d", iProductID);
    query.values = {strSourceID, strProductID, strFrom, strTo};
    // The opening line carries the last figures before the period; every other field is
    // empty. The column "" holds SortID, which orders the opening line first.
    query.sql =
        u"select '' as StockID, SortID as \"\", '期初结存' as BillType, '' as BillDate, "
        u"'' as BillCode, '' as BillItemID, '' as ProductID, ProductName, '' as ProductCode, "
        u"'' as SearchCode, '' as CompanyID, '' as CompanyCode, '' as CompanyName, "
        u"'' as TypeID, '' as TypeName, '' as UnitID, '' as UnitName, '' as InCount, "
        u"'' as InPrice, '' as InAmount, '' as OutCount, '' as OutPrice, '' as OutAmount, "
        u"LastCount, LastPrice, LastAmount, '' as IsSystem, '' as IsVirtual, '' as IsCale, "
        u"'' as SyncState, '' as UserID, '' as UserName, '' as CreateDate, "
        u"'' as LastUpdateDate from Stocks where StockID=?1 "
        u"union all "
        u"select StockID, SortID, BillType, BillDate, BillCode, BillItemID, ProductID, "
        u"ProductName, ProductCode, SearchCode, CompanyID, CompanyCode, CompanyName, TypeID, "
        u"TypeName, UnitID, UnitName, InCount, InPrice, " +
        RoundedToCents(u"InAmount") + u", OutCount, OutPrice, " + RoundedToCents(u"OutAmount") +
        u", LastCount, LastPrice, " + RoundedToCents(u"LastAmount") +
        u", IsSystem, IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, "
        u"LastUpdateDate from Stocks where ProductID=?2 and BillDate>=?3 and BillDate<=?4 "
        u"order by 2";
    return query;
}

long ProductLedgerCount(CppSQLite3DB& db, const BoundQuery& ledger) {
    CppSQLite3Statement count = ledger.Compile(
        db, u"select (select count(*) from Stocks where StockID=?1) + (select count(*) from "
            u"Stocks where ProductID=?2 and BillDate>=?3 and BillDate<=?4)");
    return ScalarInt(count);
}

} // namespace stock_reports
