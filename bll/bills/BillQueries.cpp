// Bill queries shared by the sales and purchase bill services.

#include "BillQueries.h"

#include "ServiceSupport.h"
#include "SysBLL.h"

#include <algorithm>

// Runs the list, page, total, line and count queries of bills, filling table and key names from a
// BillTables value into shared SQL texts, so that one text serves sales and purchases alike. Whole
// lists go through RunListQuery with plain placeholders, while pages and totals go through
// CompileListed with numbered ones and therefore select the same bills. Texts typed by the user
// are bound as parameters, not joined into the SQL. The list functions and QueryByValue catch
// failures and report them through strError and an empty query or false; QueryBillData lets
// exceptions through.
const BillTables kSaleTables = {u"SaleBills", u"SaleBillItems", u"SaleID", u"SaleItemID"};
const BillTables kPurTables = {u"PurBills", u"PurBillItems", u"PurID", u"PurItemID"};

namespace {

// Keyword parameters of each list statement.
constexpr int kKeywordParams = 7;

// Fills the bill tables and key into a statement text: %1 bills, %2 lines, %3 the bill id.
CString WithTables(const char16_t* text, const BillTables& tables) {
    // Plain text replacement at every occurrence, so a statement may repeat a mark: with
    // kSaleTables, "%1 B where B.%3" becomes "SaleBills B where B.SaleID". A percent sign followed
    // by 1, 2 or 3 can't be used for anything else in these texts.
    CString sql = text;
    sql.Replace(u"%1", tables.bills);
    sql.Replace(u"%2", tables.items);
    sql.Replace(u"%3", tables.id);
    return sql;
}

// The statement binds the cleaned from and to dates with their defaults, then "%keyword%"
// for every keyword parameter. Without a keyword (every text matches "%%") the statement
// without the keyword conditions runs.
CppSQLite3Query RunListQuery(CppSQLite3DB& db, const CString& keyed, const CString& unkeyed,
                             CString strFrom, CString strTo, CString strKey,
                             const ListQueryTexts& texts, CString& strError) {
    // The keyword is cleaned before the statement is chosen, so one that cleans down to nothing
    // takes the form without keyword conditions.
    CSysBLL::GetSafeString(strKey);
    const CString& sql = strKey.IsEmpty() ? unkeyed : keyed;
    CSysBLL::GetSafeString(strFrom);
    CSysBLL::GetSafeString(strTo);
    const CString from = strFrom.IsEmpty() ? CSysBLL().GetSysStartDate() : strFrom;
    // Dates are compared as text, which works because year, month and day stand in that order; the
    // far end date leaves the period open.
    const CString to = strTo.IsEmpty() ? CString(u"2999-12-31") : strTo;
    const CString pattern = u"%" + strKey + u"%";
    try {
        CppSQLite3Statement statement = db.compileStatement(sql);
        statement.bind(1, from);
        statement.bind(2, to);
        // The keyword takes positions 3 to 9, one for each LIKE of the keyed text. The other text
        // has only the two date placeholders, so binding a third there would fail; the loop is
        // skipped for it. A change to the number of LIKE conditions needs the same change in
        // kKeywordParams.
        for (int i = 0; !strKey.IsEmpty() && i < kKeywordParams; ++i) {
            statement.bind(3 + i, pattern);
        }
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        // The message text must have two %s, the database message first and the statement second.
        strError.Format(texts.databaseError, e.errorMessage(), sql);
        WriteLogLine(strError);
    } catch (const std::exception&) {
        strError = u"读取数据错误！";
        if (texts.logOtherFailure) {
            WriteLogLine(strError);
        }
    }
    // Reached only after a caught failure. A successful search without hits returns a real query
    // that is at its end, so callers can tell the two apart.
    return CppSQLite3Query();
}

// The bills of the list, alias B: ?1 and ?2 the dates, ?3 "%keyword%". Without a keyword
// the keyword conditions and their joins are left out; a bill still needs a line and a
// partner, as the joins of the keyword form ask.
const char16_t* const kListedUnkeyed =
    u"from %1 B where B.BillDate>=?1 and B.BillDate<=?2 and B.IsDelete=0 and B.IsSystem=0 and "
    u"exists (select 1 from Companies C where C.CompanyID=B.CompanyID) and exists (select 1 "
    u"from %2 A where A.BillCode=B.BillCode)";
// The dates also bound outside, so that the period's bills are read by their date index.
const char16_t* const kListedKeyed =
    u"from %1 B where B.BillDate>=?1 and B.BillDate<=?2 and B.%3 in (select B2.%3 from %1 B2 "
    u"inner join %2 A on A.BillCode=B2.BillCode inner join Companies C on "
    u"C.CompanyID=B2.CompanyID where B2.BillDate>=?1 and B2.BillDate<=?2 and B2.IsDelete=0 and "
    u"B2.IsSystem=0 and (B2.BillCode like ?3 or B2.CompanyName like ?3 or C.SearchCode like ?3 "
    u"or B2.Remark like ?3 or A.ProductName like ?3 or A.SearchCode like ?3 or A.Remark like "
    u"?3))";

// A statement over the listed bills (head, the bills, tail) with the cleaned dates and their
// defaults and the keyword bound; throws. Next to an anchor bill the period ends (or starts)
// at its date, so that the date index is read from the anchor on.
CppSQLite3Statement CompileListed(CppSQLite3DB& db, const BillTables& tables, const char16_t* head,
                                  const char16_t* tail, CString strFrom, CString strTo,
                                  CString strKey, CString& sql,
                                  const BillListAnchor* anchor = nullptr) {
    CSysBLL::GetSafeString(strKey);
    CSysBLL::GetSafeString(strFrom);
    CSysBLL::GetSafeString(strTo);
    // The statement is written to the caller's sql before compiling, so that the caller's error
    // text can show it even when compiling throws. A blank is added after the head only; a tail
    // has to bring its own, and one that starts with "and" extends the where clause.
    sql = WithTables(head, tables) + u" " +
          WithTables(strKey.IsEmpty() ? kListedUnkeyed : kListedKeyed, tables) +
          WithTables(tail, tables);
    CString from = strFrom.IsEmpty() ? CSysBLL().GetSysStartDate() : strFrom;
    CString to = strTo.IsEmpty() ? CString(u"2999-12-31") : strTo;
    // Before means nearer the top of the newest-first list, so a later date. With a period from
    // 2024-01-01 and an anchor dated 2024-03-10, the start moves to 2024-03-10. The anchor's own
    // day stays included because its other bills are told apart by code and id. A period that is
    // already narrower is kept.
    if (anchor != nullptr && anchor->before && from < anchor->date) {
        from = anchor->date;
    } else if (anchor != nullptr && !anchor->before && anchor->date < to) {
        to = anchor->date;
    }
    CppSQLite3Statement statement = db.compileStatement(sql);
    statement.bind(1, from);
    statement.bind(2, to);
    if (!strKey.IsEmpty()) {
        // One binding serves all seven LIKE conditions because they share ?3, just as ?1 and ?2
        // serve both the inner and the outer date test. Parameters from ?4 on belong to the tail
        // and are left to the caller.
        statement.bind(3, u"%" + strKey + u"%");
    }
    return statement;
}

void ReportListFailure(const ListQueryTexts& texts, const CString& message, const CString& sql,
                       CString& strError) {
    strError.Format(texts.databaseError, message, sql);
    WriteLogLine(strError);
}

// A page of the list's shown columns: from the offset-th bill (of the oldest first with
// fromEnd), or next to the anchor bill (read from the date index on, nearest first).
CppSQLite3Query RunListRows(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                            CString strTo, CString strKey, const BillListAnchor* anchor, int offset,
                            bool fromEnd, int limit, const ListQueryTexts& texts,
                            CString& strError) {
    // Both orders sort by the same three keys with all directions reversed, so one is the exact
    // mirror of the other. The id settles equal dates and codes; without it a bill could show up
    // on two pages or on none.
    const char16_t* tail =
        fromEnd ? u" order by B.BillDate, B.BillCode, B.%3 limit ?4 offset ?5"
                : u" order by B.BillDate desc, B.BillCode desc, B.%3 desc limit ?4 offset ?5";
    // The date test may stand alone in the "or" only because CompileListed has cut the period at
    // the anchor's date: a row that isn't past that date is on it, and then code and id decide.
    // Before an anchor with code A5 and id 7, a bill of the same day with code A5 and id 9 is
    // kept, and one with code A4 is not. With an anchor, offset and fromEnd have no effect.
    if (anchor != nullptr) {
        tail = anchor->before
                   ? u" and (B.BillDate>?5 or B.BillCode>?6 or (B.BillCode=?6 and B.%3>?7)) "
                     u"order by B.BillDate, B.BillCode, B.%3 limit ?4 offset ?8"
                   : u" and (B.BillDate<?5 or B.BillCode<?6 or (B.BillCode=?6 and B.%3<?7)) "
                     u"order by B.BillDate desc, B.BillCode desc, B.%3 desc limit ?4 offset ?8";
    }
    CString sql;
    try {
        // Date, code and id are among the columns because they are the three values an anchor is
        // compared by.
        CppSQLite3Statement statement = CompileListed(
            db, tables,
            u"select B.BillDate, B.BillCode, B.CompanyName, B.BillAmount, B.DiscountAmount, "
            u"B.GetAmount, B.SettleAcctName, B.Remark, B.UserID, B.%3",
            tail, strFrom, strTo, strKey, sql, anchor);
        // SQLite takes a negative limit as no limit at all, so it is raised to 0, which gives no
        // rows.
        statement.bind(4, std::max(0, limit));
        // ?5 is the anchor's date in one kind of tail and the offset in the other, so these
        // bindings must follow the same test as the choice of the tail.
        if (anchor != nullptr) {
            statement.bind(5, anchor->date);
            statement.bind(6, anchor->code);
            statement.bind(7, anchor->id);
            statement.bind(8, std::max(0, anchor->skip));
        } else {
            statement.bind(5, std::max(0, offset));
        }
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        ReportListFailure(texts, e.errorMessage(), sql, strError);
    } catch (const std::exception&) {
        strError = u"读取数据错误！";
        if (texts.logOtherFailure) {
            WriteLogLine(strError);
        }
    }
    return CppSQLite3Query();
}

// One body for text and whole-number values; the type of the value picks the execQuery overload,
// and the statement needs one placeholder for it.
template <typename Value>
CppSQLite3Query RunByValue(CppSQLite3DB& db, const CString& sql, const Value& value,
                           const QueryTexts& texts, CString& strError) {
    try {
        return db.execQuery(sql, value);
    } catch (const CppSQLite3Exception& e) {
        // Without a text of its own the caller gets the bare database message.
        if (texts.databaseError == nullptr) {
            strError = e.errorMessage();
        } else {
            strError.Format(texts.databaseError, e.errorMessage());
        }
        if (texts.logError) {
            WriteLogLine(strError);
        }
        if (texts.logStatement) {
            WriteLogLine(sql);
        }
    } catch (const std::exception&) {
        // With no text given, strError stays as it was and nothing is logged, so the empty query
        // is then the only sign of the failure.
        if (texts.otherFailure != nullptr) {
            strError = texts.otherFailure;
            if (texts.logOtherFailure) {
                WriteLogLine(strError);
            }
        }
    }
    return CppSQLite3Query();
}

} // namespace

CppSQLite3Query QueryBillList(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                              CString strTo, CString strKey, const ListQueryTexts& texts,
                              CString& strError) {
    // The inner select only collects ids, so a bill with three matching lines is still listed
    // once, and the outer select returns no columns of the lines or the partner. Nine
    // placeholders: the two dates, then seven for the keyword, in the order RunListQuery binds
    // them.
    const CString sql = WithTables(
        u"select * from %1 where %3 in (select B.%3 from %1 B inner join %2 A on "
        u"A.BillCode=B.BillCode inner join Companies C on C.CompanyID=B.CompanyID where "
        u"B.BillDate>=? and B.BillDate<=? and B.IsDelete=0 and B.IsSystem=0 and (B.BillCode "
        u"like ? or B.CompanyName like ? or C.SearchCode like ? or B.Remark like ? or "
        u"A.ProductName like ? or A.SearchCode like ? or A.Remark like ?)) order by BillDate "
        u"desc, BillCode desc",
        tables);
    // A line's BillCode equal to the bill's is not NULL, so "%%" always matches it: the
    // same bills are those with a line and a partner.
    const CString unkeyed = WithTables(
        u"select * from %1 B where B.BillDate>=? and B.BillDate<=? and B.IsDelete=0 and "
        u"B.IsSystem=0 and exists (select 1 from Companies C where C.CompanyID=B.CompanyID) and "
        u"exists (select 1 from %2 A where A.BillCode=B.BillCode) order by BillDate desc, "
        u"BillCode desc",
        tables);
    return RunListQuery(db, sql, unkeyed, strFrom, strTo, strKey, texts, strError);
}

CppSQLite3Query QueryBillListRows(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                                  CString strTo, CString strKey, int offset, int limit,
                                  const ListQueryTexts& texts, CString& strError) {
    return RunListRows(db, tables, strFrom, strTo, strKey, nullptr, offset, false, limit, texts,
                       strError);
}

CppSQLite3Query QueryBillListRowsFromEnd(CppSQLite3DB& db, const BillTables& tables,
                                         CString strFrom, CString strTo, CString strKey,
                                         int offset, int limit, const ListQueryTexts& texts,
                                         CString& strError) {
    return RunListRows(db, tables, strFrom, strTo, strKey, nullptr, offset, true, limit, texts,
                       strError);
}

// Passes offset 0 and the newest-first order merely as fillers, since the anchor decides both the
// direction and the starting point.
CppSQLite3Query QueryBillListRowsFrom(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                                      CString strTo, CString strKey, const BillListAnchor& anchor,
                                      int limit, const ListQueryTexts& texts, CString& strError) {
    return RunListRows(db, tables, strFrom, strTo, strKey, &anchor, 0, false, limit, texts,
                       strError);
}

bool QueryBillListTotals(CppSQLite3DB& db, const BillTables& tables, CString strFrom, CString strTo,
                         CString strKey, BillListTotals& totals, const ListQueryTexts& texts,
                         CString& strError) {
    // Cleared first, so that a failure leaves zeros instead of the totals of an earlier call.
    totals = BillListTotals();
    CString sql;
    try {
        // total() gives 0.0 when no bill matches, where sum() would give NULL. The tail is empty
        // because the one row of sums needs neither order nor limit.
        CppSQLite3Statement statement = CompileListed(
            db, tables,
            u"select count(*), total(B.BillAmount), total(B.DiscountAmount), total(B.GetAmount)",
            u"", strFrom, strTo, strKey, sql);
        CppSQLite3Query query = statement.execQuery();
        if (!query.eof()) {
            totals.bills = query.getIntField(0);
            totals.billAmount = query.getFloatField(1);
            totals.discountAmount = query.getFloatField(2);
            totals.paidAmount = query.getFloatField(3);
        }
        return true;
    } catch (const CppSQLite3Exception& e) {
        ReportListFailure(texts, e.errorMessage(), sql, strError);
    } catch (const std::exception&) {
        strError = u"读取数据错误！";
        if (texts.logOtherFailure) {
            WriteLogLine(strError);
        }
    }
    return false;
}

CppSQLite3Query QueryBillItemList(CppSQLite3DB& db, const BillTables& tables, CString strFrom,
                                  CString strTo, CString strKey, const ListQueryTexts& texts,
                                  CString& strError) {
    // The keyword selects bills, not lines: if one of a bill's three lines matches, all three are
    // returned. Unlike the bill list, this searches the company code held in the bill and doesn't
    // join Companies. The rate is stored as a fraction: an amount of 200 at 0.9 gives a
    // DiscountRate of 90 and a DiscountAmount of 180.
    const CString sql = WithTables(
        u"select B.%3, B.BillCode, B.BillDate, B.CompanyName, A.ProductCode, A.ProductName, "
        u"A.UnitName, A.ItemCount, A.Price, A.Amount, A.Remark, B.Remark as BillRemark, "
        u"B.DiscountRate*100.0 as DiscountRate, A.Amount*B.DiscountRate as DiscountAmount "
        u"from %2 A inner join %1 B on A.BillCode=B.BillCode where B.%3 in (select B2.%3 from "
        u"%1 B2 inner join %2 A2 on A2.BillCode=B2.BillCode where B2.BillDate>=? and "
        u"B2.BillDate<=? and B2.IsDelete=0 and B2.IsSystem=0 and (B2.BillCode like ? or "
        u"B2.CompanyCode like ? or B2.CompanyName like ? or B2.Remark like ? or A2.ProductName "
        u"like ? or A2.SearchCode like ? or A2.Remark like ?)) order by B.BillDate asc, "
        u"B.BillCode desc",
        tables);
    // No test for an existing line is needed, since the join to the lines already drops bills
    // without any.
    const CString unkeyed = WithTables(
        u"select B.%3, B.BillCode, B.BillDate, B.CompanyName, A.ProductCode, A.ProductName, "
        u"A.UnitName, A.ItemCount, A.Price, A.Amount, A.Remark, B.Remark as BillRemark, "
        u"B.DiscountRate*100.0 as DiscountRate, A.Amount*B.DiscountRate as DiscountAmount "
        u"from %2 A inner join %1 B on A.BillCode=B.BillCode where B.BillDate>=? and "
        u"B.BillDate<=? and B.IsDelete=0 and B.IsSystem=0 order by B.BillDate asc, "
        u"B.BillCode desc",
        tables);
    return RunListQuery(db, sql, unkeyed, strFrom, strTo, strKey, texts, strError);
}

// Lines are joined by the bill id here, not by the code as in the lists. The header values repeat
// on every line, and a bill without lines gives no row at all. Nothing is caught, so the caller
// has to handle exceptions.
CppSQLite3Query QueryBillData(CppSQLite3DB& db, const BillTables& tables, int iBillID) {
    return db.execQuery(
        WithTables(u"select A.ProductID, A.ProductCode, A.ProductName, B.SettleAcctName, "
                   u"A.ItemCount, A.UnitName, A.Price, A.Amount as ItemAmount, A.Remark as "
                   u"ItemRemark, A.ShowUnitName, A.Coefficient, A.ShowItemCount, A.ShowPrice, "
                   u"B.%3 as BillID, B.BillCode, B.CompanyName, B.BillAmount, B.BillType, "
                   u"B.DiscountAmount, B.DiscountRate, B.GetAmount, B.OweAmount, B.BillDate, "
                   u"B.Remark as BillRemark from %1 B inner join %2 A on A.%3=B.%3 where B.%3=?",
                   tables),
        iBillID);
}

CppSQLite3Query QueryByValue(CppSQLite3DB& db, const CString& sql, const CString& value,
                             const QueryTexts& texts, CString& strError) {
    return RunByValue(db, sql, value, texts, strError);
}

CppSQLite3Query QueryByValue(CppSQLite3DB& db, const CString& sql, int value,
                             const QueryTexts& texts, CString& strError) {
    return RunByValue(db, sql, value, texts, strError);
}

// Counts lines, not bills, and doesn't look at the bills' IsDelete mark. Zero means the product is
// on no line; -1 means the count is unknown and must not be read as unused.
int CountProductLines(CppSQLite3DB& db, const BillTables& tables, int iProductID,
                      CString& strError) {
    try {
        return db.execScalar(WithTables(u"select count(*) from %2 where ProductID=?", tables),
                             iProductID);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    } catch (const std::exception&) {
        strError = u"执行数据查询失败！";
    }
    // Success has already returned from inside the try block, so only failures are logged.
    WriteLogLine(strError);
    return -1;
}
