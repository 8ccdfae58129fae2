// CPurBLL: print staging of one purchase bill and of the bill list.

#include "PurBLL.h"

#include "PrintData.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

// Passed as the note of every staging call below, so the rows of the single bill and those of the
// bill list are inserted under different notes.
constexpr const char16_t* kBillNote = u"进货单";
constexpr const char16_t* kListNote = u"进货单列表";

} // namespace

// Stages one bill as name/value rows: header values go under the head entry, and each bill line
// goes under its own entry number. Both come from a single joined query, so the header is read
// from the first row before the loop moves on. Returns 0, or -1 after a database exception. An
// unknown bill code is not an error: only the Count row is staged and lLineCount becomes 0.
int CPurBLL::InsertPrintData(CppSQLite3DB& db, CString strBillCode, long /*lUnused*/,
                             long& lLineCount, CString& /*strError*/) {
    const CString note = kBillNote;
    const long head = CPrintData::kHeadEntry;
    try {
        // The left join keeps a bill that has no lines. Both tables have a Remark column, so the
        // line's remark is renamed ItemRemark to stay readable by name. Ordering by PurItemID
        // fixes which line gets which entry number.
        CppSQLite3Query query = db.execQuery(
            u"select B.CompanyName, B.BillDate, B.BillCode, B.DiscountAmount, B.OweAmount, "
            u"B.DisCountRate, B.BillAmount, B.GetAmount, B.Remark, B.SettleAcctName, "
            u"A.ProductName, A.ProductCode, A.ShowUnitName, A.ShowItemCount, A.ShowPrice, "
            u"A.Amount, A.Remark as ItemRemark, A.PurItemID from PurBills B left join "
            u"PurBillItems A on A.BillCode=B.BillCode where B.BillCode=? order by A.PurItemID",
            strBillCode);
        long lines = 0;
        double count = 0.0;
        // Header fields repeat on every joined row, so the current first row is enough for all of
        // them. Without a row there is nothing to read, and the whole block is skipped.
        if (!query.eof()) {
            CPrintData printData;
            const CString strCompany = query.getStringField(u"CompanyName");
            CPrintData::InsertRow(db, head, u"CompanyName", strCompany, note, CPrintData::kVarchar);
            CPrintData::InsertStoreRows(db, head, note);
            printData.InsertCompanyInfo(db, 2, strCompany, note);
            for (const char16_t* field : {u"BillDate", u"BillCode", u"Remark"}) {
                CPrintData::InsertRow(db, head, field, query.getStringField(field), note,
                                      CPrintData::kVarchar);
            }
            // Read once and used twice, as the money figure and as the input of Double2RMB, so
            // both printed forms come from the same value. NULL counts as 0.
            const double billAmount = query.getFloatField(u"BillAmount", 0.0);
            CPrintData::InsertRow(db, head, u"BillAmount", AmountText(billAmount), note,
                                  CPrintData::kMoney);
            CPrintData::InsertRow(db, head, u"SettleAcct", query.getStringField(u"SettleAcctName"),
                                  note, CPrintData::kVarchar);
            CPrintData::InsertRow(db, head, u"BillAmountRMB", CSysBLL().Double2RMB(billAmount),
                                  note, CPrintData::kVarchar);
            // Here the column name doubles as the staged name, so a field added to this list must
            // exist under that name in the select above.
            for (const char16_t* field : {u"DiscountAmount", u"OweAmount"}) {
                CPrintData::InsertRow(db, head, field, AmountText(query.getFloatField(field, 0.0)),
                                      note, CPrintData::kMoney);
            }
            // A NULL rate stages no row at all, while a NULL amount is staged as 0. The rate is
            // stored as a fraction: 0.05 times 100 is formatted as "5.00%", and the percent sign
            // is why it goes in as text.
            if (!query.fieldIsNull(u"DisCountRate")) {
                CString strRate;
                strRate.Format(u"%.02f%%", query.getFloatField(u"DisCountRate", 0.0) * 100);
                CPrintData::InsertRow(db, head, u"DisCountRate", strRate, note,
                                      CPrintData::kVarchar);
            }
            CPrintData::InsertRow(db, head, u"GetAmount",
                                  AmountText(query.getFloatField(u"GetAmount", 0.0)), note,
                                  CPrintData::kMoney);
            // A bill without lines comes back as one row whose line fields are NULL.
            for (; !query.eof() && !query.fieldIsNull(u"PurItemID"); query.nextRow()) {
                // Entries start at 1 and rise by one per line, so a bill with three lines uses
                // entries 1, 2 and 3 and reports 3 in lLineCount.
                const long entry = ++lines;
                const double shownCount = query.getFloatField(u"ShowItemCount", 0.0);
                // Adds up the counts in the units shown on the bill, without conversion: 2 of one
                // unit and 5 of another give 7.
                count += shownCount;
                for (const char16_t* field : {u"ProductName", u"ProductCode"}) {
                    CPrintData::InsertRow(db, entry, field, query.getStringField(field), note,
                                          CPrintData::kVarchar);
                }
                CPrintData::InsertRow(db, entry, u"UnitName", query.getStringField(u"ShowUnitName"),
                                      note, CPrintData::kVarchar);
                CPrintData::InsertRow(db, entry, u"ItemCount", AmountText(shownCount), note,
                                      CPrintData::kCount);
                CPrintData::InsertRow(db, entry, u"Price",
                                      AmountText(query.getFloatField(u"ShowPrice", 0.0)), note,
                                      CPrintData::kPrice);
                CPrintData::InsertRow(db, entry, u"Amount",
                                      AmountText(query.getFloatField(u"Amount", 0.0)), note,
                                      CPrintData::kMoney);
                CPrintData::InsertRow(db, entry, u"ItemRemark", query.getStringField(u"ItemRemark"),
                                      note, CPrintData::kVarchar);
                CPrintData::InsertRowNo(db, entry, note);
            }
        }
        // No field may be read after this; the total and the line count live in locals for that
        // reason.
        query.finalize();
        CPrintData::InsertRow(db, head, u"Count", AmountText(count), note, CPrintData::kCount);
        // Assigned only once every row is in, so after a database exception the caller's value is
        // unchanged.
        lLineCount = lines;
        return 0;
    } catch (const CppSQLite3Exception& e) {
        // The message goes to the log only; the caller learns of the failure from -1. Rows
        // inserted before the exception are not removed here.
        WriteLogFormat(u"进货单打印失败:%s", e.errorMessage());
        return -1;
    }
}

// Stages the bills found by QuryBillList, one entry per bill, then the period totals under the
// head entry. The same period and keyword rules therefore apply to the print as to the list, and
// entry 1 is the newest bill.
int CPurBLL::InsertPurListPrintData(CppSQLite3DB& db, CString /*strUnused*/, CString strFrom,
                                    CString strTo, CString strKey, CString /*strUnused2*/,
                                    long& lRowCount, CString& strError) {
    const CString note = kListNote;
    const long head = CPrintData::kHeadEntry;
    CppSQLite3Query query = QuryBillList(db, strFrom, strTo, strKey, strError);
    // QuryBillList handles its own database errors and answers with a null query and strError
    // filled. It has to be tested before eof() or any field is used; nothing is staged and
    // lRowCount stays as it was.
    if (query.isNull()) {
        return 0;
    }
    try {
        CPrintData::InsertStoreRows(db, head, note);
        long rows = 0;
        // The totals are summed from the same values that are staged per row, so bills of 100 and
        // 50 give a bill total of 150 that matches the printed lines.
        double sumBill = 0.0;
        double sumGet = 0.0;
        double sumDiscount = 0.0;
        for (; !query.eof(); query.nextRow()) {
            const long entry = ++rows;
            for (const char16_t* field : {u"BillDate", u"BillCode", u"CompanyName"}) {
                CPrintData::InsertRow(db, entry, field, query.getStringField(field), note,
                                      CPrintData::kVarchar);
            }
            const double bill = query.getFloatField(u"BillAmount", 0.0);
            const double discount = query.getFloatField(u"DiscountAmount", 0.0);
            const double get = query.getFloatField(u"GetAmount", 0.0);
            sumBill += bill;
            sumDiscount += discount;
            sumGet += get;
            CPrintData::InsertRow(db, entry, u"BillAmount", AmountText(bill), note,
                                  CPrintData::kMoney);
            CPrintData::InsertRow(db, entry, u"DiscountAmount", AmountText(discount), note,
                                  CPrintData::kMoney);
            CPrintData::InsertRow(db, entry, u"GetAmount", AmountText(get), note,
                                  CPrintData::kMoney);
            CPrintData::InsertRow(db, entry, u"Remark", query.getStringField(u"Remark"), note,
                                  CPrintData::kVarchar);
            CPrintData::InsertRow(db, entry, u"SettleAcct", query.getStringField(u"SettleAcctName"),
                                  note, CPrintData::kVarchar);
            CPrintData::InsertRowNo(db, entry, note);
        }
        query.finalize();
        lRowCount = rows;
        // The totals can only be staged after the loop. The staged names differ from the columns:
        // SumInAmount carries the sum of BillAmount, and SumOutAmount below carries the sum of
        // GetAmount.
        CPrintData::InsertRow(db, head, u"SumInAmount", AmountText(sumBill), note,
                              CPrintData::kMoney);
        CPrintData::InsertRow(db, head, u"SumOutAmount", AmountText(sumGet), note,
                              CPrintData::kMoney);
        CPrintData::InsertRow(db, head, u"SumDiscountAmount", AmountText(sumDiscount), note,
                              CPrintData::kMoney);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"进货单列表打印失败:%s", e.errorMessage());
        return -1;
    }
}
