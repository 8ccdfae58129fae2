// CPurBLL: queries of the bill list, the bill form and the product and partner pages.

#include "PurBLL.h"

#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

// Cleaned period and keyword of the list queries with their defaults.
struct ListFilter {
    // Both bounds are inclusive in the list statements and are compared with BillDate as bound
    // text.
    CString from;
    CString to;
    CString pattern; // "%keyword%"
};

// Each text passes through GetSafeString before the emptiness tests, so the defaults depend on
// what is left after cleaning.
ListFilter MakeListFilter(CString strFrom, CString strTo, CString strKey) {
    CSysBLL::GetSafeString(strKey);
    CSysBLL::GetSafeString(strFrom);
    CSysBLL::GetSafeString(strTo);
    ListFilter filter;
    // An empty start falls back to the system start date and an empty end to a far future day, so
    // the statement always has two bounds and needs no variant without a period.
    filter.from = strFrom.IsEmpty() ? CSysBLL().GetSysStartDate() : strFrom;
    filter.to = strTo.IsEmpty() ? CString(u"2999-12-31") : strTo;
    // An empty keyword becomes "%%", which matches any text except NULL. BillCode is never NULL in
    // the joined rows, so an empty keyword excludes no bill.
    filter.pattern = u"%" + strKey + u"%";
    return filter;
}

// The statement binds from, to, then the pattern for every further parameter.
CppSQLite3Query RunListQuery(CppSQLite3DB& db, const CString& sql, const ListFilter& filter,
                             CString& strError) {
    try {
        CppSQLite3Statement statement = db.compileStatement(sql);
        statement.bind(1, filter.from);
        statement.bind(2, filter.to);
        // Both list statements have nine placeholders: two dates and seven "like" tests. Adding or
        // removing a searched column means changing this limit too.
        for (int i = 3; i <= 9; ++i) {
            statement.bind(i, filter.pattern);
        }
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        // The message carries the SQL text as well as the database error, and the same text is
        // logged.
        strError.Format(u"执行查询报错。\r\n%s\r\n%s", e.errorMessage(), sql);
        WriteLogLine(strError);
    } catch (const std::exception&) {
        strError = u"读取数据错误！";
    }
    // Reached only after an exception. Callers recognise this result by isNull(), which differs
    // from a valid query that has no rows.
    return CppSQLite3Query();
}

// A query by one value: the database message on a failure, otherFailure on any other.
template <typename Value>
CppSQLite3Query QueryOrEmpty(CppSQLite3DB& db, const char16_t* sql, const Value& value,
                             CString& strError, const char16_t* otherFailure) {
    try {
        return db.execQuery(sql, value);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    } catch (const std::exception&) {
        // With a null otherFailure, strError keeps its old content on a non-database failure, so
        // the null query is then the only sign of it.
        if (otherFailure != nullptr) {
            strError = otherFailure;
        }
    }
    return CppSQLite3Query();
}

} // namespace

// Uses select *, so the fields available to the caller follow the table's columns. An unknown ID
// gives a valid query already at eof, not the null query.
CppSQLite3Query CPurBLL::QueryBillByID(CppSQLite3DB& db, int iPurID, CString& strError) {
    return QueryOrEmpty(db, u"select * from PurBills where PurID=?", iPurID, strError,
                        u"读取单据数据失败");
}

CppSQLite3Query CPurBLL::QueryBillByCode(CppSQLite3DB& db, CString strCode, CString& strError) {
    CSysBLL::GetSafeString(strCode);
    return QueryOrEmpty(db, u"select * from PurBills where BillCode=?", strCode, strError,
                        u"读取单据数据失败");
}

CppSQLite3Query CPurBLL::QueryBillItemByID(CppSQLite3DB& db, int iPurID, CString& strError) {
    return QueryOrEmpty(db, u"select * from PurBillItems where PurID=?", iPurID, strError, nullptr);
}

CppSQLite3Query CPurBLL::QueryBillItemByCode(CppSQLite3DB& db, CString strCode, CString& strError) {
    CSysBLL::GetSafeString(strCode);
    return QueryOrEmpty(db, u"select * from PurBillItems where BillCode=?", strCode, strError,
                        nullptr);
}

// Returns the number of purchase lines that use the product, not of bills: a product on two lines
// of one bill counts 2. A failure also returns 0, and then strError is set.
int CPurBLL::QueryBillByProductID(CppSQLite3DB& db, int iProductID, CString& strError) {
    try {
        return db.execScalar(u"select count(*) from PurBillItems where ProductID=?", iProductID);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    } catch (const std::exception&) {
        strError = u"执行数据查询失败！";
    }
    return 0;
}

// Gives one row per bill line with the bill's fields repeated on each. The inner join means a bill
// without lines yields no rows. There is no catch here, so a database exception reaches the
// caller, unlike in the other queries.
CppSQLite3Query CPurBLL::GetBillDataByBillID(CppSQLite3DB& db, int iPurID) {
    return db.execQuery(
        u"select A.ProductID, A.ProductCode, A.ProductName, B.SettleAcctName, A.ItemCount, "
        u"A.UnitName, A.ShowUnitName, A.Coefficient, A.ShowItemCount, A.ShowPrice, A.Price, "
        u"A.Amount as ItemAmount, A.Remark as ItemRemark, B.PurID as BillID, B.BillCode, "
        u"B.CompanyName, B.BillAmount, B.BillType, B.DiscountAmount, B.DiscountRate, "
        u"B.GetAmount, B.OweAmount, B.BillDate, B.Remark as BillRemark from PurBills B inner "
        u"join PurBillItems A on A.PurID=B.PurID where B.PurID=?",
        iPurID);
}

CppSQLite3Query CPurBLL::QuryBillList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                      CString strKey, CString& strError) {
    // The subquery searches bills, lines and partners, while the outer select returns each bill
    // once, even if several of its lines match. The inner joins leave out bills that have no line
    // or whose CompanyID is not in Companies. The code in third place is the partner's SearchCode.
    const CString sql =
        u"select * from PurBills where PurID in (select B.PurID from PurBills B inner join "
        u"PurBillItems A on A.BillCode=B.BillCode inner join Companies C on "
        u"C.CompanyID=B.CompanyID where B.BillDate>=? and B.BillDate<=? and B.IsDelete=0 and "
        u"B.IsSystem=0 and (B.BillCode like ? or B.CompanyName like ? or C.SearchCode like ? "
        u"or B.Remark like ? or A.ProductName like ? or A.SearchCode like ? or A.Remark like "
        u"?)) order by BillDate desc, BillCode desc";
    return RunListQuery(db, sql, MakeListFilter(strFrom, strTo, strKey), strError);
}

CppSQLite3Query CPurBLL::QuryBillItemList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                          CString strKey, CString& strError) {
    // The keyword selects bills, not lines: if one line of a bill matches, all its lines are
    // listed. DiscountRate is a fraction, so a line of 200 at 0.05 shows a rate of 5 and a
    // discount of 10. Dates run oldest first here, the reverse of the bill list.
    const CString sql =
        u"select B.PurID, B.BillCode, B.BillDate, B.CompanyName, A.ProductCode, A.ProductName, "
        u"A.UnitName, A.ItemCount, A.Price, A.Amount, A.Remark, B.Remark as BillRemark, "
        u"B.DiscountRate*100.0 as DiscountRate, A.Amount*B.DiscountRate as DiscountAmount "
        u"from PurBillItems A inner join PurBills B on A.BillCode=B.BillCode where B.PurID in "
        u"(select B2.PurID from PurBills B2 inner join PurBillItems A2 on "
        u"A2.BillCode=B2.BillCode where B2.BillDate>=? and B2.BillDate<=? and B2.IsDelete=0 "
        u"and B2.IsSystem=0 and (B2.BillCode like ? or B2.CompanyCode like ? or "
        u"B2.CompanyName like ? or B2.Remark like ? or A2.ProductName like ? or A2.SearchCode "
        u"like ? or A2.Remark like ?)) order by B.BillDate asc, B.BillCode desc";
    return RunListQuery(db, sql, MakeListFilter(strFrom, strTo, strKey), strError);
}
