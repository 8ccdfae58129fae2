// CProductsBLL: product finders and the paged product lists.

#include "ProductsBLL.h"
#include "ServiceSupport.h"

#include "BaseBLL.h"
#include "SuperLog.h"
#include "SysBLL.h"

#include <variant>
#include <vector>

namespace {

// The kind of base data handed to CBaseBLL when ProductsByTypeSql turns a type name into its id
// and the ids below it.
constexpr int kTypeBaseType = 1;
// The text that stands for no type filter. It is compared as a whole with the caller's type name,
// so another spelling would be taken for the name of a type.
const char16_t* const kAllTypes = u"全部类别";

// A statement built from conditions, with the values of its placeholders in order.
class BoundSql {
public:
    explicit BoundSql(const CString& sql) : m_sql(sql) {}

    // Adds text alone. A placeholder in it needs its Value call before the next placeholder is
    // appended, or the later values shift by one.
    BoundSql& Append(const CString& sql) {
        m_sql += sql;
        return *this;
    }
    BoundSql& Value(const CString& value) {
        m_values.emplace_back(value);
        return *this;
    }
    // An int, such as the iProductID of GetProductsByID, converts to long long here, so it is
    // bound as a number and not as text.
    BoundSql& Value(long long value) {
        m_values.emplace_back(value);
        return *this;
    }
    // " and (name like ? or code like ? or search code like ?)" for a key anywhere.
    BoundSql& Key(const CString& strKey, const char16_t* alias = u"") {
        // The alias goes before the column names because ProductsByTypeSql may join ProductStock,
        // which has a ProductName too; the bare name would be ambiguous there.
        const CString strPrefix(alias);
        // The key is matched as it is written: its own "%", "_" and backslash are no wildcards.
        m_sql += u" and (" + strPrefix + u"ProductName like ? escape '\\' or " + strPrefix +
                 u"ProductCode like ? escape '\\' or " + strPrefix +
                 u"SearchCode like ? escape '\\')";
        CString strLiteral = strKey;
        // The backslash is doubled first: done last, this would also double the ones put before
        // "%" and "_". The key 5%_a becomes 5\%\_a, and the pattern %5\%\_a%.
        strLiteral.Replace(u"\\", u"\\\\");
        strLiteral.Replace(u"%", u"\\%");
        strLiteral.Replace(u"_", u"\\_");
        // An empty key gives "%%", which takes a row as soon as one of the three columns is not
        // null.
        const CString strPattern = u"%" + strLiteral + u"%";
        return Value(strPattern).Value(strPattern).Value(strPattern);
    }

    const CString& Sql() const { return m_sql; }
    // Tells a caller that adds placeholders of its own behind the conditions where their numbers
    // start; see GetProductByPage.
    int ValueCount() const { return static_cast<int>(m_values.size()); }

    // Binds the stored values to another statement built around the same conditions, such as a
    // count. Its first placeholders must be those of m_sql in the same order; further ones are
    // left for the caller to bind.
    CppSQLite3Statement Compile(CppSQLite3DB& db, const CString& sql) const {
        CppSQLite3Statement statement = db.compileStatement(sql);
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            // SQLite numbers parameters from 1, the vector from 0.
            const int param = static_cast<int>(i) + 1;
            if (const CString* text = std::get_if<CString>(&m_values[i])) {
                statement.bind(param, *text);
            } else {
                statement.bind(param, std::get<long long>(m_values[i]));
            }
        }
        return statement;
    }
    CppSQLite3Statement Compile(CppSQLite3DB& db) const { return Compile(db, m_sql); }
    CppSQLite3Query Query(CppSQLite3DB& db) const { return Compile(db).execQuery(); }

private:
    CString m_sql;
    // Value i belongs to placeholder i + 1 of the text, so the order of the calls has to follow
    // the order of the placeholders.
    std::vector<std::variant<CString, long long>> m_values;
};

} // namespace

CppSQLite3Query CProductsBLL::GetProductByInfo(CppSQLite3DB& db, CString strKey,
                                               int iIncludeDisabled) {
    CSysBLL::GetSafeString(strKey);
    BoundSql sql(u"select * from Products where IsLocal=1 and IsDelete=0");
    sql.Key(strKey);
    if (iIncludeDisabled == 0) {
        sql.Append(u" and IsDisable=0");
    }
    sql.Append(u" order by ProductID");
    return sql.Query(db);
}

// A code narrows the match to rows that have both; GetProductByNameOrCode widens it instead.
CppSQLite3Query CProductsBLL::GetProductByNameCode(CppSQLite3DB& db, CString strName,
                                                   CString strCode) {
    BoundSql sql(u"select * from Products where ProductName=?");
    sql.Value(strName);
    if (!strCode.IsEmpty()) {
        sql.Append(u" and ProductCode=?").Value(strCode);
    }
    return sql.Query(db);
}

// With a code, a row that matches either value is taken, so two different products may come back,
// the lower code first. InsertCustPriceByCust reads just the first row.
CppSQLite3Query CProductsBLL::GetProductByNameOrCode(CppSQLite3DB& db, CString strName,
                                                     CString strCode) {
    CSysBLL::GetSafeString(strName);
    CSysBLL::GetSafeString(strCode);
    // An empty code stays out of the condition, since "or ProductCode=''" would bring in the
    // products that have a blank code.
    if (strCode.IsEmpty()) {
        return BoundSql(u"select * from Products where ProductName=?").Value(strName).Query(db);
    }
    return BoundSql(u"select * from Products where ProductName=? or ProductCode=? "
                    u"order by ProductCode")
        .Value(strName)
        .Value(strCode)
        .Query(db);
}

// A failed read is logged and answered with a default query. The try covers opening the query;
// stepping to later rows happens in the caller, outside of it.
CppSQLite3Query CProductsBLL::GetProductByName(CppSQLite3DB& db, CString strName) {
    try {
        return BoundSql(u"select * from Products where ProductName=?").Value(strName).Query(db);
    } catch (const CppSQLite3Exception& e) {
        CString strLog;
        strLog.Format(u"GetProductByName;%s", e.errorMessage());
        WriteLogLine(strLog);
        return CppSQLite3Query();
    }
}

CppSQLite3Query CProductsBLL::GetProductByCode(CppSQLite3DB& db, CString strCode) {
    return BoundSql(u"select * from Products where ProductCode=?").Value(strCode).Query(db);
}

CppSQLite3Query CProductsBLL::GetProductsByID(CppSQLite3DB& db, int iProductID) {
    try {
        return BoundSql(u"select * from Products where ProductID=?").Value(iProductID).Query(db);
    } catch (const CppSQLite3Exception&) {
        // Callers test the result for rows: a failed read is the same as no product.
        return CppSQLite3Query();
    }
}

// The type name must match exactly, and an empty one lifts the type filter. Deleted products and
// those with IsLocal other than 1 are left out either way.
CppSQLite3Query CProductsBLL::GetProductsByType(CppSQLite3DB& db, CString strTypeName,
                                                bool bIncludeDisabled) {
    BoundSql sql(u"select * from Products where IsLocal=1 and IsDelete=0");
    if (!strTypeName.IsEmpty()) {
        sql.Append(u" and TypeName=?").Value(strTypeName);
    }
    if (!bIncludeDisabled) {
        sql.Append(u" and IsDisable=0");
    }
    return sql.Query(db);
}

// The type is matched as a part of TypeName, unlike the equality in GetProductsByType. Empty
// arguments add no condition, so without a key the rows with null names and codes stay in.
CppSQLite3Query CProductsBLL::GetProductsID(CppSQLite3DB& db, CString strKey, CString strTypeName) {
    BoundSql sql(u"select ProductID from Products where IsDisable=0 and IsLocal=1 and "
                 u"IsDelete=0");
    if (!strKey.IsEmpty()) {
        sql.Key(strKey);
    }
    if (!strTypeName.IsEmpty()) {
        sql.Append(u" and TypeName like ?").Value(u"%" + strTypeName + u"%");
    }
    return sql.Query(db);
}

CppSQLite3Query CProductsBLL::GetAllProductsID(CppSQLite3DB& db) {
    try {
        return db.execQuery(
            u"select ProductID from Products where IsDisable=0 and IsLocal=1 and IsDelete=0");
    } catch (const CppSQLite3Exception&) {
        // As GetProductsByID: no rows to walk.
        return CppSQLite3Query();
    }
}

// Has no filter on the flags, so a type used just by disabled or deleted products is listed as
// well.
CppSQLite3Query CProductsBLL::GetCustProductType(CppSQLite3DB& db) {
    return db.execQuery(u"select distinct TypeName from Products;");
}

CppSQLite3Query CProductsBLL::GetCustProductType(CppSQLite3DB& db, CString /*strText*/) {
    return GetCustProductType(db);
}

// The array is emptied first, so earlier names are lost even when the read fails. After an error
// it keeps the names read up to then, and the error goes to the log instead of the caller.
void CProductsBLL::GetProductBySch(CppSQLite3DB& db, CString /*strText*/, CStringArray& arrNames) {
    arrNames.RemoveAll();
    const CString sql = u"select ProductName from Products where IsLocal=1 order by ProductID";
    try {
        for (CppSQLite3Query query = db.execQuery(sql); !query.eof(); query.nextRow()) {
            arrNames.Add(CString(query.getStringField(0)));
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(u"Err:" + e.errorMessage() + u"\r\n" + u"sql=" + sql);
    }
}

CppSQLite3Query CProductsBLL::GetProductByPop(CppSQLite3DB& db, CString strKey,
                                              CString /*strText2*/, CString /*strText3*/,
                                              bool bIncludeNet) {
    CSysBLL::GetSafeString(strKey);
    try {
        // The wholesale price appears as CompPrice, the column name under which the customer price
        // queries give their price.
        BoundSql sql(u"select *, WholeSalePrice as CompPrice from Products where IsDisable=0 "
                     u"and IsDelete=0");
        sql.Key(strKey);
        if (!bIncludeNet) {
            sql.Append(u" and IsLocal=1");
        }
        // Local rows sort first, so the limit cuts the others before them: with 60 local matches
        // and bIncludeNet set, the 50 rows are all local.
        sql.Append(u" order by IsLocal desc limit 50");
        return sql.Query(db);
    } catch (const CppSQLite3Exception&) {
        // The picker shows an empty list.
        return CppSQLite3Query();
    }
}

CppSQLite3Query CProductsBLL::GetProductForPop(CppSQLite3DB& db, CString strKey, bool bNet,
                                               CString strTypeName) {
    BoundSql sql(u"select *, WholeSalePrice as CompPrice from Products where IsDisable=0");
    // A type name forces local products and leaves bNet without effect. With "-1" or kAllTypes,
    // bNet picks one side, never both. An empty name does not lift the filter; it is compared like
    // a type.
    if (strTypeName != u"-1" && strTypeName != kAllTypes) {
        sql.Append(u" and IsLocal=1 and TypeName=?").Value(strTypeName);
    } else {
        sql.Append(bNet ? u" and IsLocal=0" : u" and IsLocal=1");
    }
    sql.Key(strKey);
    sql.Append(u" order by SearchCode asc limit 50");
    return sql.Query(db);
}

// Counts the matches, brings lPage into range, then reads that page. lPage is read and written
// back, so the caller must show the returned number and not the one it asked for.
CppSQLite3Query CProductsBLL::GetProductByPage(CppSQLite3DB& db, CString strKey, long lPageSize,
                                               long& lTotal, long& lPage, long& lPageCount,
                                               bool bLocalOnly, bool bIncludeDisabled) {
    CSysBLL::GetSafeString(strKey);
    // A size below 1 would divide by zero further down, and SQLite takes a negative limit as no
    // limit.
    const long long pageSize = lPageSize < 1 ? 1 : lPageSize;

    // The constant condition lets the following parts start with " and ", whichever of them are
    // added.
    BoundSql filter(u" where 1=1");
    filter.Key(strKey);
    if (bLocalOnly) {
        filter.Append(u" and IsLocal=1");
    }
    if (!bIncludeDisabled) {
        filter.Append(u" and IsDisable=0");
    }

    // Count and page are compiled from the same filter, so the total fits the rows that the pages
    // show.
    CppSQLite3Statement count = filter.Compile(db, u"select count(*) from Products" + filter.Sql());
    lTotal = ScalarInt(count);
    const long long total = lTotal;
    // Rounds up: 101 rows at 50 a page give (101 + 49) / 50 = 3. No rows still make one page,
    // which keeps lPage at 1 and the offset at 0.
    lPageCount = total == 0 ? 1 : static_cast<long>((total + pageSize - 1) / pageSize);
    if (lPage < 1) {
        lPage = 1;
    }
    // Brings a page past the end back to the last one, for example when a narrower key leaves
    // fewer pages.
    if (lPage > lPageCount) {
        lPage = lPageCount;
    }

    // ProductID breaks ties, so that no row shows on two pages or on none.
    CString sql = u"select ProductID, ProductCode, ProductName, CurStock, UnitName, InPrice, "
                  u"WholesalePrice, OutPrice, Price, NetPrice, IsLocal, SecUnitName, "
                  u"Coefficient, SearchCode from Products";
    sql += filter.Sql();
    // With bLocalOnly the rows share one IsLocal value, so sorting by it would change nothing.
    sql += bLocalOnly ? u" order by SearchCode, ProductID"
                      : u" order by IsLocal desc, SearchCode, ProductID";
    sql += u" limit ? offset ?";
    CppSQLite3Statement statement = filter.Compile(db, sql);
    // The filter holds the key's three values, so limit and offset are parameters 4 and 5. They
    // must stay behind the filter in the text for these numbers to hold.
    statement.bind(filter.ValueCount() + 1, pageSize);
    // Page 3 at 50 a page starts at offset 100. The product is formed in long long, as long has 32
    // bits on Windows.
    statement.bind(filter.ValueCount() + 2, (static_cast<long long>(lPage) - 1) * pageSize);
    return statement.execQuery();
}

namespace {

// The bill picker's statement and its bound values.
BoundSql ProductsByTypeSql(CppSQLite3DB& db, const CString& strTypeName, const CString& strKey,
                           bool bNonZeroStock, int iWithLimits, int iShowInPrice, CString& sql) {
    BoundSql condition(u" where p.IsDisable=0 and p.IsLocal=1");
    condition.Key(strKey, u"p.");
    // A type stands for itself and the types below it: the name is resolved to an id, the ids
    // below come back as comma-separated text, and both end up in one "in" list.
    if (strTypeName != kAllTypes) {
        CBaseBLL baseBLL;
        CString strNames;
        const int iTypeID = baseBLL.GetADBaseDataID(db, strTypeName, kTypeBaseType, strNames);
        CString strIDs;
        strIDs.Format(u"%d", iTypeID);
        const CString strBelow = baseBLL.GetBaseChildIDsByID(db, strIDs, kTypeBaseType, strNames);
        std::vector<long long> ids;
        CStringArray parts;
        CSysBLL().splitString(strBelow, ',', parts);
        for (int i = 0; i < parts.GetSize(); ++i) {
            // An empty piece, as from an empty list, would become id 0 through _ttoi.
            if (!parts[i].IsEmpty()) {
                ids.push_back(_ttoi(parts[i]));
            }
        }
        // The type's own id goes in as well, so products filed directly under it are found and the
        // list always has an entry. A repeated id does no harm in an "in" list.
        ids.push_back(iTypeID);
        condition.Append(u" and p.TypeID in (");
        // One placeholder for each id: the ids 4 and 7 below type 2 give "in (?,?,?)", bound after
        // the key's three values.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            condition.Append(i == 0 ? u"?" : u",?").Value(ids[i]);
        }
        condition.Append(u")");
    }
    // Negative stock passes too; just an exact zero is dropped.
    if (bNonZeroStock) {
        condition.Append(u" and p.CurStock<>0");
    }

    // The left join keeps products without a ProductStock row, with null limits. A product name
    // with two such rows is returned twice, and counted twice.
    if (iWithLimits != 0) {
        // InPriceEx exists in both forms of this branch, so a reader finds the column whether or
        // not the price is to be shown.
        sql = iShowInPrice == 1 ? u"select p.*, p.InPrice as InPriceEx, "
                                : u"select p.*, '' as InPriceEx, ";
        sql += u"s.HighLimit, s.LowLimit from Products p left join ProductStock s on "
               u"s.ProductName=p.ProductName";
    } else {
        sql = u"select p.* from Products p";
    }
    // The whole statement leaves through sql, while the returned object's own text is just the
    // where part. Callers therefore compile sql with the returned values.
    sql += condition.Sql() + u" order by p.SearchCode, p.TypeName";
    return condition;
}

} // namespace

CppSQLite3Query CProductsBLL::GetProductsByTypeID(CppSQLite3DB& db, CString strTypeName,
                                                  CString strKey, bool bNonZeroStock, long& lCount,
                                                  int iWithLimits, int iShowInPrice) {
    CString sql;
    BoundSql condition =
        ProductsByTypeSql(db, strTypeName, strKey, bNonZeroStock, iWithLimits, iShowInPrice, sql);
    // The statement is wrapped unchanged, so its placeholders keep their order and the same values
    // fit the count and the list.
    CppSQLite3Statement count = condition.Compile(db, u"select count(*) from (" + sql + u")");
    lCount = ScalarInt(count);
    return condition.Compile(db, sql).execQuery();
}

CppSQLite3Query CProductsBLL::GetProductsByTypeID(CppSQLite3DB& db, CString strTypeName,
                                                  CString strKey, bool bNonZeroStock,
                                                  int iWithLimits, int iShowInPrice) {
    CString sql;
    // ProductsByTypeSql has filled sql before Compile runs, since Compile takes it by reference.
    return ProductsByTypeSql(db, strTypeName, strKey, bNonZeroStock, iWithLimits, iShowInPrice, sql)
        .Compile(db, sql)
        .execQuery();
}

void CProductsBLL::GetMaxMinProductID(CppSQLite3DB& db, int& iMaxID, int& iMinID,
                                      CString strTypeName, CString strKey) {
    // The all-types text becomes an empty name, so that both lift the type filter below.
    if (strTypeName == kAllTypes) {
        strTypeName.Empty();
    }
    if (db.execScalar(u"select count(*) from Products") == 0) {
        iMaxID = 0;
        iMinID = 0;
        return;
    }
    BoundSql sql(u"select max(ProductID), min(ProductID) from Products where IsDisable=0 and "
                 u"IsLocal=1");
    if (!strTypeName.IsEmpty()) {
        sql.Append(u" and TypeName like ?").Value(u"%" + strTypeName + u"%");
    }
    if (!strKey.IsEmpty()) {
        sql.Key(strKey);
    }
    CppSQLite3Query query = sql.Query(db);
    // max and min give one row even when nothing matches, with null fields; the second argument
    // turns those into 0.
    iMaxID = query.eof() ? 0 : query.getIntField(0, 0);
    iMinID = query.eof() ? 0 : query.getIntField(1, 0);
}
