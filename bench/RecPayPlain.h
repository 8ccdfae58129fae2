#pragma once

// The plain SQLite reads beside the receivables pages and reports: the rows they show, read
// with no more than the statements need.

#include "BenchSupport.h"

namespace recpay_plain {

// Per customer name: its kept balance (CompanyDebts, in whole 0.00000001) less every
// receivable row from the period's start (?1), and the period's rows up to ?2 summed into
// its figures; ?3 is the journal kind of a receipt.
inline const CString kPerCustomer =
    u"select CompanyName, sum(Units)/100000000.0 as Opening, sum(Amount) as Moved from (select "
    u"CompanyName, "
    u"SaleOwe-PurOwe-RecAmount as Units, 0 as Amount from CompanyDebts union all select "
    u"CompanyName, -cast(round(Amount*100000000) as integer), case when D<=?2 then Amount else "
    u"0 end from (select CompanyName, BillDate as D, OweAmount as Amount from SaleBills where "
    u"BillDate>=?1 union all select CompanyName, BillDate, -OweAmount from PurBills where "
    u"BillDate>=?1 union all select CompanyName, AccountDate, -InAmount from Account where "
    u"ProjectType=2 and AccountType=?3 and AccountDate>=?1)) where CompanyName in (select "
    u"CompanyName from Companies where CompanyType=1) group by CompanyName";

// One customer's rows with the condition written for a date column D: its bills and
// receipts that moved the debt, under the name ?1 found for its code or name, with the
// columns a ledger line shows (date, code, kind, note, amount) and the creation time that
// orders lines of one date and code. As lines a receipt is one however many journal rows it
// has; for a sum (lines false) its rows are summed as they are.
inline CString LedgerSql(const CString& condition, bool lines = true) {
    CString bill = condition;
    bill.Replace(u"D", u"BillDate");
    CString money = condition;
    money.Replace(u"D", u"AccountDate");
    return u"select BillDate as D, BillCode, BillType, Remark, OweAmount as Amount, CreateDate "
           u"from SaleBills where CompanyName=?1 and OweAmount<>0 and " +
           bill +
           u" union all select BillDate, BillCode, BillType, Remark, -OweAmount, CreateDate from "
           u"PurBills where CompanyName=?1 and OweAmount<>0 and " +
           bill +
           u" union all select AccountDate, AccountCode, 0, min(AccountDesp), -sum(InAmount), "
           u"min(CreateDate) from Account where ProjectType=2 and AccountType='收入' and "
           u"InAmount<>0 and CompanyName=?1 and " +
           money + (lines ? u" group by AccountID" : u"");
}

// The ledger of the customer with that code or name as plain SQLite reads it: the
// customer's name, its opening before from, the period's rows in order. The rows of the
// period.
inline long Ledger(CppSQLite3DB& db, const CString& key, const CString& from, const CString& to) {
    CppSQLite3Query names =
        db.execQuery(u"select distinct CompanyName from Companies where CompanyType=1 and "
                     u"(CompanyCode=?1 or CompanyName=?1)",
                     key);
    const CString name = names.eof() ? CString() : CString(names.getStringField(0));
    // The opening: the kept balance less the rows from the period's start on.
    Walk(db.execQuery(u"select (select SaleOwe-PurOwe-RecAmount from CompanyDebts where "
                      u"CompanyName=?1)/100000000.0-ifnull((select sum(Amount) from (" +
                          LedgerSql(u"D>=?2", false) + u")), 0)",
                      name, from));
    return Walk(db.execQuery(LedgerSql(u"D>=?2 and D<=?3") + u" order by 1, 2, 6", name, from, to));
}

} // namespace recpay_plain
