// CAccountBLL: the read-only journal queries, statements of account and the income and
// expense reports with their chart feeds.

#include "AccountBLL.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

#include <exception>

namespace {

// Keeps the rows of one settlement account, or every row for an empty name (bound twice).
#define ACCOUNT_FILTER(column) u" and (?='' or " column u"=?)"
// Keeps the rows whose column contains the filter; an empty filter keeps every row.
#define CONTAINS(column) u" and (?='' or instr(" column u", ?)>0)"

// Tests single rows before grouping and treats a NULL amount as zero. The text starts with "and",
// so it must follow an existing where condition.
const char16_t* const kNonZero = u" and (ifnull(InAmount,0)<>0 or ifnull(OutAmount,0)<>0)";
// Rows that agree in all these columns are merged and their amounts summed, so an entry stored as
// 30 and 20 under the same values lists as one line of 50.
const char16_t* const kEntryGroup = u" group by AccountID, AccountDate, AccountType, "
                                    u"CompanyName, AccountDesp, AccountCode, ProjectName, "
                                    u"ProjectType";

// Runs the list statement, first setting the row count (when asked) to the count of the same
// statement. A failure gives the null query with err set and logged: the wrapper's message,
// or the statement text for any other exception.
template <typename... Args>
CppSQLite3Query ListQuery(CppSQLite3DB& db, const CString& sql, long* count, CString& strError,
                          const Args&... args) {
    // Both kinds of exception end here, so a caller sees a failed list only through isNull() and
    // strError; its own catch block is not reached.
    try {
        // The count wraps the very same statement and binds the same arguments, so it matches the
        // rows listed, after grouping and having. It runs first, and if it fails the list itself
        // is not run.
        if (count != nullptr) {
            *count = db.execScalar(u"select count(*) from (" + sql + u")", args...);
        }
        return db.execQuery(sql, args...);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    } catch (const std::exception&) {
        strError = sql;
    }
    WriteLogLine(strError);
    return CppSQLite3Query();
}

// The journal by bill: sale and purchase bills one row each, then the receipts, payments,
// manual entries and transfers per entry. With an account filter each part binds the name
// twice after its two dates.
CString JournalByBill(bool withAccount, const CString& entryKinds) {
    // The account name column and the filter are switched on together in all three parts. Union
    // matches columns by position, so the extra column must stand at the same place in each
    // select.
    const CString filter = withAccount ? CString(ACCOUNT_FILTER(u"SettleAcctName")) : u"";
    const CString account = withAccount ? CString(u"SettleAcctName, ") : u"";
    // Builds one half of the bill rows. The caller passes the sum for the side the money moves on
    // and a literal 0 for the other, which lets sales and purchases share one column layout.
    auto bills = [&](const char16_t* table, const char16_t* key, const char16_t* in,
                     const char16_t* out, const char16_t* sale, const char16_t* back,
                     const char16_t* item, const char16_t* kind) {
        // A remark on the bill wins as description; without one, BillType 1 gives the sale text
        // and any other type the return text. Bills with a zero or NULL GetAmount are left out.
        // The fixed ProjectType 1 marks the row as coming from a bill.
        return u"select " + CString(key) + u" as AccountID, BillDate as AccountDate, BillCode, " +
               in + u" as InAmount, " + out + u" as OutAmount, " + account +
               u"case when ifnull(Remark,'')<>'' then Remark when BillType=1 then '" + sale +
               u"' else '" + back + u"' end as AccountDesp, CompanyName, '" + item +
               u"' as ProjectName, 1 as ProjectType, '" + kind + u"' as AccountType from " + table +
               u" where BillDate>=? and BillDate<=? and ifnull(GetAmount,0)<>0" + filter +
               u" group by " + key;
    };
    // Both callers' entryKinds shut out ProjectType 1 in the Account part, so lines of that type
    // come from the bill tables alone. The closing having drops entries whose rows cancel out: 100
    // and -100 each pass the row test but sum to zero.
    return bills(u"SaleBills", u"SaleID", u"sum(GetAmount)", u"0", u"销售出货", u"销售退货",
                 u"销售收入", u"收入") +
           u" union all " +
           bills(u"PurBills", u"PurID", u"0", u"sum(GetAmount)", u"采购进货", u"采购退货",
                 u"进货支出", u"支出") +
           u" union all select AccountID, AccountDate, AccountCode as BillCode, sum(InAmount) as "
           u"InAmount, sum(OutAmount) as OutAmount, " +
           account +
           u"AccountDesp, CompanyName, ProjectName, ProjectType, AccountType from Account where "
           u"ProjectType " +
           entryKinds + u" and AccountDate>=? and AccountDate<=?" + kNonZero + filter +
           kEntryGroup + (withAccount ? u", SettleAcctName" : u"") +
           u" having ifnull(sum(InAmount),0)<>0 or ifnull(sum(OutAmount),0)<>0";
}

// The first day of the month before the date's ("1970-01-01" keeps its own month).
CString ReferenceMonth(const CString& strDate) {
    // Relies on the YYYY-MM-DD layout, with the year in the first four characters and the month at
    // offset 5.
    int year = _ttoi(strDate.Left(4));
    int month = _ttoi(strDate.Mid(5, 2));
    // January wraps into the year before: 2024-01-15 becomes month 0, then 12 of 2023, and gives
    // 2023-12-01. 2024-03-15 simply gives 2024-02-01.
    if (strDate != u"1970-01-01") {
        if (--month < 1) {
            month = 12;
            --year;
        }
    }
    CString text;
    text.Format(u"%d-%02d-%02d", year, month, 1);
    return text;
}

// A statement of account: the owed bills of the partner's side with their lines, the other
// side's owed bills with negated money, and the receipts or payments.
CString Statement(bool customer) {
    // One row per bill that still has money owed; settled bills do not appear. The sign goes in
    // front of AddAmount, PayAmount and EndAmount only. A bill of 1000 with 50 discount, 400 paid
    // and 550 owed gives 1000, 950, 50, 400, 550, or with the minus 1000, 950, -50, -400, -550.
    auto heads = [](const char16_t* table, const char16_t* key, const char16_t* kind,
                    const char16_t* sign) {
        return u"select " + CString(key) +
               u" as SaleID, 0 as SaleItemID, strftime('%Y-%m-%d', "
               u"BillDate)||' " +
               kind +
               u" '||BillCode as ProductCode, '' as ProductName, '' as "
               u"ShowUnitName, '' as ShowItemCount, '' as ShowPrice, BillAmount, BillAmount-"
               u"DiscountAmount as DisAmount, " +
               sign + u"DiscountAmount as AddAmount, " + sign + u"GetAmount as PayAmount, " + sign +
               u"OweAmount as EndAmount, BillDate, "
               u"CreateDate from " +
               table +
               u" where BillDate>=? and BillDate<=? and "
               u"ifnull(OweAmount,0)<>0" ACCOUNT_FILTER(u"CompanyName");
    };
    // The items of the same owed bills. They take BillDate and CreateDate from the bill, not from
    // the item, so that they sort next to their head row. The money columns that belong to the
    // whole bill stay blank here.
    auto lines = [](const char16_t* table, const char16_t* items, const char16_t* key,
                    const char16_t* itemKey, const char16_t* dis) {
        return u"select I." + CString(key) + u" as SaleID, I." + itemKey +
               u" as SaleItemID, "
               u"I.ProductCode, I.ProductName, I.ShowUnitName, I.ShowItemCount, I.ShowPrice, "
               u"I.Amount as BillAmount, " +
               dis +
               u" as DisAmount, '' as AddAmount, '' as "
               u"PayAmount, '' as EndAmount, B.BillDate, B.CreateDate from " +
               items +
               u" I "
               u"inner join " +
               table + u" B on B." + key + u"=I." + key +
               u" where B.BillDate>=? "
               u"and B.BillDate<=? and ifnull(B.OweAmount,0)<>0" ACCOUNT_FILTER(u"B.CompanyName");
    };
    // Receipts are read from the income column for a customer, payments from the expense column
    // for a supplier.
    const char16_t* amount = customer ? u"InAmount" : u"OutAmount";
    // Receipts and payments fill the same fourteen columns as the bills. With no bill behind them
    // they carry SaleID 0 and put the entry code in SaleItemID; the amount appears both as paid
    // and as end amount.
    const CString money =
        u"select 0 as SaleID, AccountCode as SaleItemID, strftime('%Y-%m-%d', AccountDate)||' " +
        CString(customer ? u"收款" : u"付款") +
        u" '||AccountCode as ProductCode, '' as "
        u"ProductName, '' as ShowUnitName, '' as ShowItemCount, '' as ShowPrice, '' as "
        u"BillAmount, '' as DisAmount, '' as AddAmount, sum(" +
        amount + u") as PayAmount, sum(" + amount +
        u") as EndAmount, AccountDate as BillDate, min(CreateDate) as CreateDate from "
        u"Account where ProjectType=2 and AccountDate>=? and AccountDate<=? and ifnull(" +
        amount +
        u",0)<>0" ACCOUNT_FILTER(u"CompanyName") u" group by AccountID, AccountCode, AccountDate";
    // The partner's own side keeps its sign and the other side gets the minus, so sales are
    // positive for a customer and negative for a supplier. The purchases below mirror this.
    const CString sale = heads(u"SaleBills", u"SaleID", u"销售", customer ? u"" : u"-");
    const CString saleLines =
        lines(u"SaleBills", u"SaleBillItems", u"SaleID", u"SaleItemID", customer ? u"''" : u"0");
    const CString pur = heads(u"PurBills", u"PurID", u"进货", customer ? u"-" : u"");
    const CString purLines =
        lines(u"PurBills", u"PurBillItems", u"PurID", u"PurItemID", customer ? u"0" : u"''");
    // A head row has SaleItemID 0, so it comes ahead of its positively numbered items with the
    // same dates and SaleID. Purchase keys are returned as SaleID too, which lets one order clause
    // serve both sides.
    const CString order = u" order by BillDate, CreateDate, SaleID, SaleItemID";
    // Only the order of the parts differs; each still binds the two dates and then the name twice.
    if (customer) {
        return sale + u" union all " + saleLines + u" union all " + pur + u" union all " +
               purLines + u" union all " + money + order;
    }
    return pur + u" union all " + purLines + u" union all " + sale + u" union all " + saleLines +
           u" union all " + money + order;
}

// Runs the statement for either side. An empty company name matches every partner.
CppSQLite3Query StatementQuery(CppSQLite3DB& db, bool customer, const CString& strFrom,
                               const CString& strTo, CString strCompanyName, long& lCount,
                               CString& strError) {
    const CString& f = strFrom;
    const CString& t = strTo;
    const CString& n = strCompanyName;
    // Five parts with four placeholders each make twenty arguments. Adding a part or a placeholder
    // in Statement means extending this list in the same order.
    return ListQuery(db, Statement(customer), &lCount, strError, f, t, n, n, f, t, n, n, f, t, n, n,
                     f, t, n, n, f, t, n, n);
}

} // namespace

// Returns a single row with the balance before strDate; that day itself is excluded because the
// journal starting on it lists its movements.
CppSQLite3Query CAccountBLL::GetAccountHeader(CppSQLite3DB& db, CString strDate, CString& strError,
                                              CString strSettleAcctName) {
    CSysBLL::GetSafeString(strSettleAcctName);
    const CString& n = strSettleAcctName;
    // The first day of the date's own month, so 2024-03-15 gives 2024-03-01, where the month's
    // bills and entries begin to count.
    const CString monthStart = strDate.Left(8) + u"01";
    // The month rows whose first seven characters are at most the reference month's
    // ("substr(Month,1,7)<=?") are those before the text after it: the same text with its
    // last character raised by one. The range lets the month index find them.
    const CString reference = ReferenceMonth(strDate).Left(7);
    // For a date in March 2024 the reference 2024-02 becomes 2024-03. For one in October, 2024-09
    // becomes "2024-0:", since the colon follows 9 in the character table; that text still sorts
    // after every 2024-09 value and before 2024-10.
    const CString afterReference =
        reference.Left(6) + CString(static_cast<char16_t>(reference[6] + 1));
    // Earlier months from their totals, this month from its bills and entries; the daily
    // rows are never counted, the bills stand in for them.
    const CString sql =
        u"select (select ifnull(sum(Balance),0) from AccountMonth where "
        u"Month<?" ACCOUNT_FILTER(
            u"SettleAcctName") u") + (select ifnull(sum(GetAmount),0) from SaleBills "
                               u"where BillDate>=? and BillDate<?" ACCOUNT_FILTER(
                                   u"SettleAcctName") u") - (select "
                                                      u"ifnull(sum(GetAmount),0) from PurBills "
                                                      u"where BillDate>=? and "
                                                      u"BillDate<?" ACCOUNT_FILTER(
                                                          u"SettleAcctNam"
                                                          u"e") u") + (select "
                                                                u"ifnull(sum(ifnull(InAmount,0)-"
                                                                u"ifnull(OutAmount,0)),0) from "
                                                                u"Account where ((ProjectType in "
                                                                u"(2,3,7) and "
                                                                u"AccountDate>=?) or "
                                                                u"ProjectType=4) and "
                                                                u"AccountDate<?" ACCOUNT_FILTER(
                                                                    u"SettleAcctNam"
                                                                    u"e") u") as Balance";
    // The month part takes one bound and the name twice; the other three take both dates and the
    // name twice. No count is asked for, as there is one row.
    return ListQuery(db, sql, nullptr, strError, afterReference, n, n, monthStart, strDate, n, n,
                     monthStart, strDate, n, n, monthStart, strDate, n, n);
}

// The journal straight from the Account table, without touching the bills.
CppSQLite3Query CAccountBLL::GetAccountList(CppSQLite3DB& db, CString strFrom, CString strTo,
                                            long& lCount, CString& strError) {
    // Income comes first within a day: in SQLite's default binary order 收 (U+6536) is greater than
    // 支 (U+652F), so the descending sort puts 收入 ahead of 支出. The printed running balance follows
    // this order.
    const CString sql = u"select AccountID, AccountCode as BillCode, AccountDate, AccountDesp, "
                        u"CompanyName, ProjectType, AccountType, ProjectName, sum(InAmount) as "
                        u"InAmount, sum(OutAmount) as OutAmount from Account where "
                        u"AccountDate>=? and AccountDate<=?" +
                        CString(kNonZero) + kEntryGroup +
                        u" order by AccountDate, AccountType desc, ProjectType, BillCode";
    return ListQuery(db, sql, &lCount, strError, strFrom, strTo);
}

// The journal by bill for one settlement account, or for all of them when the name is empty.
CppSQLite3Query CAccountBLL::GetAccountListDetail(CppSQLite3DB& db, CString strFrom, CString strTo,
                                                  CString strSettleAcctName, long& lCount,
                                                  CString& strError) {
    const CString& f = strFrom;
    const CString& t = strTo;
    const CString& n = strSettleAcctName;
    // ProjectType 4 is left out as well as 1, so neither shows up as a journal line here.
    const CString sql = JournalByBill(true, u"in (2,3,7)") +
                        u" order by AccountDate, AccountID, AccountType desc, ProjectType, "
                        u"BillCode";
    // Three union parts, each binding both dates and then the name twice.
    return ListQuery(db, sql, &lCount, strError, f, t, n, n, f, t, n, n, f, t, n, n);
}

// Feeds the expense chart with one total per project. It does not go through ListQuery, so a
// failure is reported in strError without a log line.
CppSQLite3Query CAccountBLL::GetAccChartData(CppSQLite3DB& db, CTime tmFrom, CTime tmTo,
                                             CString strSettleAcctName, int& iCount,
                                             CString& strError) {
    CString strFrom;
    CString strTo;
    // Month and day are padded because the dates are compared as text: an unpadded 2024-3-5 would
    // sort after 2024-12-01.
    strFrom.Format(u"%d-%02d-%02d", tmFrom.GetYear(), tmFrom.GetMonth(), tmFrom.GetDay());
    strTo.Format(u"%d-%02d-%02d", tmTo.GetYear(), tmTo.GetMonth(), tmTo.GetDay());
    const CString& n = strSettleAcctName;
    // All purchase money falls under the single label 进货支出, next to the expense entries by their
    // own project names. Projects whose total is zero or negative are dropped, for example
    // purchases of 100 outweighed by returns of -150.
    const CString sql =
        u"select sum(OutAmount) as OutAmount, ProjectName from (select GetAmount as OutAmount, "
        u"'进货支出' as ProjectName from PurBills where BillDate>=? and BillDate<=? and "
        u"ifnull(GetAmount,0)<>0" ACCOUNT_FILTER(
            u"SettleAcctName") u" union all select "
                               u"OutAmount, ProjectName from Account where ProjectType in (3,7) "
                               u"and AccountType='支出' "
                               u"and AccountDate>=? and AccountDate<=?" ACCOUNT_FILTER(
                                   u"SettleAcctName") u") group by "
                                                      u"ProjectName having sum(OutAmount)>0";
    try {
        iCount = db.execScalar(u"select count(*) from (" + sql + u")", strFrom, strTo, n, n,
                               strFrom, strTo, n, n);
        return db.execQuery(sql, strFrom, strTo, n, n, strFrom, strTo, n, n);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        return CppSQLite3Query();
    }
}

// Income and expense summed per type and project, for the summary report.
CppSQLite3Query CAccountBLL::GetAccReportList(CppSQLite3DB& db, CString strAccountType,
                                              CString strProjectName, CString strFrom,
                                              CString strTo, long& lCount, CString& strError) {
    // Both text filters match part of the value. They use instr, not LIKE, so a percent sign or
    // underscore in the filter is an ordinary character.
    const CString sql =
        u"select AccountType, ProjectName, sum(InAmount) as InAmount, "
        u"sum(OutAmount) as OutAmount from Account where AccountDate>=? and "
        u"AccountDate<=?" +
        CString(kNonZero) +
        CONTAINS(u"AccountType") CONTAINS(
            u"ProjectName") u" and ProjectType "
                            u"not in (4,7) group by AccountType, ProjectName order by AccountType "
                            u"desc, ProjectName";
    return ListQuery(db, sql, &lCount, strError, strFrom, strTo, strAccountType, strAccountType,
                     strProjectName, strProjectName);
}

// Lists the entries behind a summary line. The journal is built without an account filter, so its
// parts bind only the two dates.
CppSQLite3Query CAccountBLL::GetAccReportDetailList(CppSQLite3DB& db, CString strAccountType,
                                                    CString strProjectName, CString strFrom,
                                                    CString strTo, long& lCount, CString& strError,
                                                    bool bExactItem) {
    const CString& f = strFrom;
    const CString& t = strTo;
    // Both forms bind the name twice, so the argument list below fits either. With the filter 租金,
    // the partial match also keeps 租金收入, while the exact one keeps only 租金.
    const CString item =
        bExactItem ? CString(u" and (?='' or ProjectName=?)") : CString(CONTAINS(u"ProjectName"));
    // The filters stand outside the union so that they also see the fixed project and type names
    // given to the bill rows. The 1=1 is there because each filter starts with "and".
    const CString sql =
        u"select * from (" + JournalByBill(false, u"not in (1,4,7)") + u") where 1=1" + item +
        CONTAINS(u"AccountType") u" order by AccountType desc, AccountDate, ProjectName, "
                                 u"ProjectType, BillCode";
    // Three date pairs for the union parts, then the project name and the account type, in the
    // order their filters are appended.
    return ListQuery(db, sql, &lCount, strError, f, t, f, t, f, t, strProjectName, strProjectName,
                     strAccountType, strAccountType);
}

// Fills rows with the largest projects of one account type and returns how many projects there are
// in total, or -1 on failure. With iMax 5 and eight projects it fills five rows and returns 8,
// which tells the caller that some were left out.
int CAccountBLL::GetAccReportChartData(CppSQLite3DB& db, int iMax, CString strAccountType,
                                       CString strProjectName, CString strFrom, CString strTo,
                                       std::vector<std::array<CString, 2>>& rows,
                                       CString& strError) {
    rows.clear();
    try {
        // The account type must match exactly here, so an empty one does not mean every type.
        // Sorting by amount, largest first, is what makes the first iMax rows the biggest ones.
        CppSQLite3Query query = db.execQuery(
            u"select ProjectName, ifnull(sum(InAmount),0) as InAmount, ifnull(sum(OutAmount),0) "
            u"as OutAmount from Account where AccountDate>=? and AccountDate<=? and "
            u"(ifnull(InAmount,0)<>0 or ifnull(OutAmount,0)<>0) and AccountType=?" CONTAINS(
                u"ProjectName") u" group by ProjectName, AccountType having "
                                u"ifnull(sum(InAmount),0)+ifnull(sum(OutAmount),0)>0 order by "
                                u"ifnull(sum(InAmount),0)+ifnull(sum(OutAmount),0) desc",
            strFrom, strTo, strAccountType, strProjectName, strProjectName);
        // Chooses the result column by position: 1 is InAmount, 2 is OutAmount.
        const bool income = strAccountType == u"收入";
        int found = 0;
        for (; !query.eof(); query.nextRow(), ++found) {
            // Keeps stepping without storing, so that found still reaches the full number. An iMax
            // of zero or less gives the count alone.
            if (found >= iMax) {
                continue;
            }
            CString name = query.getStringField(0);
            // Long names are cut for the chart label: a name of eight characters, abcdefgh,
            // becomes [abcdef...], while one of exactly six stays whole.
            if (name.GetLength() > 6) {
                name = name.Left(6) + u"...";
            }
            std::array<CString, 2> row;
            row[0].Format(u"[%s]", static_cast<const char16_t*>(name));
            row[1] = AmountText(query.getFloatField(income ? 1 : 2));
            rows.push_back(row);
        }
        return found;
    } catch (const CppSQLite3Exception& e) {
        // The return value is what reports the failure; rows may already hold entries if the error
        // came while stepping.
        strError = e.errorMessage();
        WriteLogLine(strError);
        return -1;
    }
}

// Seen from the customer's side: an unpaid sale of 300 and an unpaid purchase of 100 with the same
// partner show end amounts of 300 and -100.
CppSQLite3Query CAccountBLL::GetStatementAccountByCust(CppSQLite3DB& db, CString strFrom,
                                                       CString strTo, CString strCompanyName,
                                                       long& lCount, CString& strError) {
    return StatementQuery(db, true, strFrom, strTo, strCompanyName, lCount, strError);
}

// The supplier's view of the same bills turns the signs round: the purchase shows 100 and the sale
// -300.
CppSQLite3Query CAccountBLL::GetStatementAccountBySupply(CppSQLite3DB& db, CString strFrom,
                                                         CString strTo, CString strCompanyName,
                                                         long& lCount, CString& strError) {
    return StatementQuery(db, false, strFrom, strTo, strCompanyName, lCount, strError);
}
