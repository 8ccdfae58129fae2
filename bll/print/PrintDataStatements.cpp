// CPrintData: the statements of account and the receipt and payment vouchers.

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "PrintData.h"
#include "RecPayBLL.h"
#include "ReportSupport.h"
#include "SysBLL.h"

#include <cstdlib>

namespace {

// Rounds to two decimals by way of the text. Number(Cents(x)) is therefore the rounding step used
// for the running sums below.
CString Cents(double value) {
    CString text;
    text.Format(u"%.02f", value);
    return text;
}

// Reads the leading number of the text; an empty text or one without a number gives 0.
double Number(const CString& text) {
    return std::strtod(text.ToUtf8().c_str(), nullptr);
}

// The partner's opening balance from the receivables (payables) list of the period, "0.00"
// when it is not listed. The keyword matches by "contains", so the row of exactly that name
// is taken rather than the first one, which may be another partner.
CString OpeningBalance(CppSQLite3DB& db, bool customer, const CString& from, const CString& to,
                       const CString& name, CString& error) {
    CRecPayBLL recPay;
    // The list calls need a place for their row count; it is not used here.
    long count = 0;
    CppSQLite3Query query = customer ? recPay.GetRecLists(db, from, to, name, name, count, error)
                                     : recPay.GetPayLists(db, from, to, name, name, count, error);
    // A null query skips the loop and also ends in "0.00". The caller tells a failed list from an
    // unlisted partner by the error text alone.
    for (; !query.isNull() && !query.eof(); query.nextRow()) {
        if (CString(query.getStringField(u"CompanyName")) == name) {
            CString text;
            text.Format(u"%.2f", query.getFloatField(u"InitAmount", 0.0));
            return text;
        }
    }
    return u"0.00";
}

// The printed fields copied from the statement columns as stored.
const StagedField kHeadFields[] = {{u"ProductName", u"ProductCode", CPrintData::kVarchar},
                                   {u"SaleAmount", u"BillAmount", CPrintData::kMoney},
                                   {u"DisAmount", u"DisAmount", CPrintData::kMoney},
                                   {u"AddAmount", u"AddAmount", CPrintData::kMoney},
                                   {u"GetAmount", u"PayAmount", CPrintData::kMoney}};
// Item lines take the Show... columns for unit, count and price, and they stage no EndAmount.
const StagedField kItemFields[] = {{u"ProductCode", u"ProductCode", CPrintData::kVarchar},
                                   {u"ProductName", u"ProductName", CPrintData::kVarchar},
                                   {u"UnitName", u"ShowUnitName", CPrintData::kVarchar},
                                   {u"OutCount", u"ShowItemCount", CPrintData::kCount},
                                   {u"SalePrice", u"ShowPrice", CPrintData::kPrice},
                                   {u"SaleAmount", u"BillAmount", CPrintData::kMoney}};

// Stages a customer or supplier statement; the two differ only in the queries used. The head rows
// are written before either query has succeeded, so it must run inside StageInTransaction, where a
// -1 takes them back.
int InsertStatement(CPrintData& print, CppSQLite3DB& db, bool customer, const CString& from,
                    const CString& to, const CString& name, const CString& noteType, long& count,
                    CString& error) {
    print.InsertStoreRows(db, CPrintData::kHeadEntry, noteType);
    print.InsertRow(db, CPrintData::kHeadEntry, u"CompanyName", name, noteType,
                    CPrintData::kVarchar);
    print.InsertRow(db, CPrintData::kHeadEntry, u"BillSdt", from, noteType, CPrintData::kVarchar);
    print.InsertRow(db, CPrintData::kHeadEntry, u"BillEdt", to, noteType, CPrintData::kVarchar);
    // Must be emptied before the opening balance is read: any text in it afterwards counts as a
    // failure, and a leftover message would stop a good statement.
    error.Empty();
    count = 0;
    const CString opening = OpeningBalance(db, customer, from, to, name, error);
    if (!error.IsEmpty()) {
        // No statement under a made-up opening of "0.00".
        return -1;
    }
    long entry = 1;
    print.InsertRowNo(db, entry, noteType);
    print.InsertRow(db, entry, u"ProductName", u"期初", noteType, CPrintData::kVarchar);
    print.InsertRow(db, entry, u"EndAmount", opening, noteType, CPrintData::kMoney);

    CAccountBLL accounts;
    long rows = 0;
    CppSQLite3Query query =
        customer ? accounts.GetStatementAccountByCust(db, from, to, name, rows, error)
                 : accounts.GetStatementAccountBySupply(db, from, to, name, rows, error);
    // Sums and balance move in cents as printed, so the foot matches the lines.
    double balance = Number(opening);
    double sumAdd = 0;
    double sumPay = 0;
    // Only a null query that comes with an error text is a failure. A null query without one
    // yields a statement of the opening line alone, without the two sums and with a count of 4.
    if (query.isNull() && !error.IsEmpty()) {
        return -1;
    }
    for (; !query.isNull() && !query.eof(); query.nextRow()) {
        ++entry;
        print.InsertRowNo(db, entry, noteType);
        // A missing or zero SaleItemID marks a bill head or a receipt. Only these rows move the
        // balance and the sums; item lines merely detail a bill, and adding them would count it
        // twice.
        if (query.getIntField(u"SaleItemID", 0) == 0) {
            const CString add = Cents(query.getFloatField(u"AddAmount", 0.0));
            const CString pay = Cents(query.getFloatField(u"PayAmount", 0.0));
            // Each amount is rounded before it is used, and the new balance is read back from its
            // printed text. Opening 100.00 with an addition of 20.504 and a payment of 5 gives
            // 100.00 + 20.50 - 5.00 = 115.50, and the next row starts from exactly that.
            const CString end = Cents(balance + Number(add) - Number(pay));
            balance = Number(end);
            // Rounding after every addition keeps binary remainders from building up over a long
            // statement.
            sumAdd = Number(Cents(sumAdd + Number(add)));
            sumPay = Number(Cents(sumPay + Number(pay)));
            // For these rows the ProductCode column is printed under the ProductName keyword, and
            // PayAmount under GetAmount.
            InsertFieldRows(db, query, kHeadFields, entry, noteType);
            print.InsertRow(db, entry, u"EndAmount", end, noteType, CPrintData::kMoney);
        } else {
            InsertFieldRows(db, query, kItemFields, entry, noteType);
        }
    }
    // A statement that was read but has no rows still gets both sums, as "0.00".
    if (!query.isNull()) {
        print.InsertRow(db, CPrintData::kHeadEntry, u"SumAddAmount", Cents(sumAdd), noteType,
                        CPrintData::kMoney);
        print.InsertRow(db, CPrintData::kHeadEntry, u"SumGetAmount", Cents(sumPay), noteType,
                        CPrintData::kMoney);
    }
    // The opening line and five statement rows end at entry 6, which gives 9.
    count = entry + 3;
    return 0;
}

// Stages a receipt or payment voucher from its journal rows, one line each. It reports no failure
// through its result, only by exception, so the surrounding transaction commits whenever it
// returns.
int InsertVoucher(CPrintData& print, CppSQLite3DB& db, bool receipt, long& count,
                  const CString& name, const CString& code, const CString& noteType,
                  CString& error) {
    CRecPayBLL recPay;
    CppSQLite3Query query = recPay.GetRecPayLists(db, name, code);
    // Without journal rows the result is still 0 and count keeps the value the caller gave it.
    if (query.isNull() || query.eof()) {
        return 0;
    }
    // The head fields come from the first journal row, so they must be read before the loop moves
    // the query on.
    print.InsertRow(db, CPrintData::kHeadEntry, u"AccountDesp",
                    query.getStringField(u"AccountDesp"), noteType, CPrintData::kVarchar);
    print.InsertRow(db, CPrintData::kHeadEntry, u"BillCode", code, noteType, CPrintData::kVarchar);
    print.InsertRow(db, CPrintData::kHeadEntry, u"AccountDate",
                    query.getStringField(u"AccountDate"), noteType, CPrintData::kVarchar);
    print.InsertRow(db, CPrintData::kHeadEntry, u"CompanyName",
                    query.getStringField(u"CompanyName"), noteType, CPrintData::kVarchar);
    print.InsertStoreRows(db, CPrintData::kHeadEntry, noteType);
    // This call opens a transaction scope of its own. Inside the voucher's transaction that is a
    // savepoint, so the partner rows still vanish if a later step throws. Partner type 1 goes with
    // receipts, 2 with payments.
    print.InsertCompanyInfo(db, receipt ? 1 : 2, name, noteType);

    // The same name serves as the column to read and the keyword to stage.
    const char16_t* amount = receipt ? u"InAmount" : u"OutAmount";
    CAccInfoBLL accounts;
    double total = 0;
    long entry = 0;
    for (; !query.eof(); query.nextRow()) {
        ++entry;
        print.InsertRowNo(db, entry, noteType);
        const CString account = query.getStringField(u"SettleAcctName");
        print.InsertRow(db, entry, u"SettleAcctName", account, noteType, CPrintData::kVarchar);
        // Looked up anew for each line by account name. An account that is not found leaves its
        // line without the two bank rows, and the voucher goes on.
        CppSQLite3Query bank = accounts.GetBaseDataByName(db, account, error);
        if (!bank.isNull() && !bank.eof()) {
            for (const char16_t* field : {u"BankName", u"BankNo"}) {
                print.InsertRow(db, entry, field, bank.getStringField(field), noteType,
                                CPrintData::kVarchar);
            }
        }
        print.InsertRow(db, entry, amount, query.getStringField(amount), noteType,
                        CPrintData::kMoney);
        // A NULL amount counts as 0. The sum is rounded line by line: 0.1 + 0.2 is slightly more
        // than 0.3 in binary and is brought back to 0.30 before the next line is added.
        total = Number(Cents(total + query.getFloatField(amount, 0.0)));
    }
    print.InsertRow(db, CPrintData::kHeadEntry, u"SumAmount", Cents(total), noteType,
                    CPrintData::kMoney);
    // Gets the same rounded total as SumAmount, so figures and characters state one amount.
    print.InsertRow(db, CPrintData::kHeadEntry, u"BillAmountRMB", CSysBLL().Double2RMB(total),
                    noteType, CPrintData::kVarchar);
    count = entry;
    return 0;
}

} // namespace

// The true selects the receivables list for the opening balance and the customer statement for the
// lines.
int CPrintData::InsertStatementAccountByCust(CppSQLite3DB& db, CString strFrom, CString strTo,
                                             CString strCompanyName, CString strNoteType,
                                             long& lCount, CString& strError) {
    return StageInTransaction(db, [&] {
        return InsertStatement(*this, db, true, strFrom, strTo, strCompanyName, strNoteType, lCount,
                               strError);
    });
}

// The false selects the payables list and the supplier statement. The balance is worked out the
// same way, additions minus payments.
int CPrintData::InsertStatementAccountBySupply(CppSQLite3DB& db, CString strFrom, CString strTo,
                                               CString strCompanyName, CString strNoteType,
                                               long& lCount, CString& strError) {
    return StageInTransaction(db, [&] {
        return InsertStatement(*this, db, false, strFrom, strTo, strCompanyName, strNoteType,
                               lCount, strError);
    });
}

// The true stages InAmount lines and looks the partner up under type 1.
int CPrintData::InsertRecAccountBillPrintData(CppSQLite3DB& db, long& lCount,
                                              CString strCompanyName, CString strAccountCode,
                                              CString strNoteType, CString& strError) {
    return StageInTransaction(db, [&] {
        return InsertVoucher(*this, db, true, lCount, strCompanyName, strAccountCode, strNoteType,
                             strError);
    });
}

// The false stages OutAmount lines and looks the partner up under type 2.
int CPrintData::InsertPayAccountBillPrintData(CppSQLite3DB& db, long& lCount,
                                              CString strCompanyName, CString strAccountCode,
                                              CString strNoteType, CString& strError) {
    return StageInTransaction(db, [&] {
        return InsertVoucher(*this, db, false, lCount, strCompanyName, strAccountCode, strNoteType,
                             strError);
    });
}
