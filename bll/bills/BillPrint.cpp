// Print staging of one bill and of a bill list, shared by the sales and purchase services.

#include "BillPrint.h"

#include "PrintData.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

// Turns one bill, or a query over many bills, into name and value rows for printing. Values that
// occur once go under kHead, while bill lines or listed bills get entry numbers counted from 1.
// The two public functions each run their row function inside CPrintData::StageInTransaction.
// Totals are summed while the rows are read, so they are staged under kHead after the loop.
constexpr long kHead = CPrintData::kHeadEntry;

void StageText(CppSQLite3DB& db, long entry, const char16_t* name, const CString& value,
               const CString& note) {
    CPrintData::InsertRow(db, entry, name, value, note, CPrintData::kVarchar);
}

// A number field of the row staged under its own name.
void StageNumber(CppSQLite3DB& db, long entry, const char16_t* name, double value,
                 const CString& note, const char16_t* type) {
    CPrintData::InsertRow(db, entry, name, AmountText(value), note, type);
}

// Reads the current row of the bill query and never moves it, so it must run before the line loop
// advances. One value does not always mean one row: DiscountOwe stages two, and Rate stages none
// when the field is NULL.
void StageHeadValue(CppSQLite3DB& db, BillHeadValue value, CppSQLite3Query& bill,
                    const CString& note) {
    switch (value) {
    case BillHeadValue::BillAmount:
        StageNumber(db, kHead, u"BillAmount", bill.getFloatField(u"BillAmount", 0.0), note,
                    CPrintData::kMoney);
        break;
    case BillHeadValue::SettleAcct:
        StageText(db, kHead, u"SettleAcct", bill.getStringField(u"SettleAcctName"), note);
        break;
    case BillHeadValue::AmountInWords:
        StageText(db, kHead, u"BillAmountRMB",
                  CSysBLL().Double2RMB(bill.getFloatField(u"BillAmount", 0.0)), note);
        break;
    case BillHeadValue::DiscountOwe:
        for (const char16_t* field : {u"DiscountAmount", u"OweAmount"}) {
            StageNumber(db, kHead, field, bill.getFloatField(field, 0.0), note, CPrintData::kMoney);
        }
        break;
    case BillHeadValue::Rate:
        if (!bill.fieldIsNull(u"DisCountRate")) {
            CString rate;
            // The rate is stored as a fraction, since posting multiplies the entered percentage by
            // 0.01: 95 becomes 0.95 and prints as 95.00%.
            rate.Format(u"%.02f%%", bill.getFloatField(u"DisCountRate", 0.0) * 100);
            StageText(db, kHead, u"DisCountRate", rate, note);
        }
        break;
    case BillHeadValue::GetAmount:
        StageNumber(db, kHead, u"GetAmount", bill.getFloatField(u"GetAmount", 0.0), note,
                    CPrintData::kMoney);
        break;
    }
}

// The rows of StageBillPrint, in the transaction of the job.
long StageBillRows(CppSQLite3DB& db, const BillPrintKind& kind, const CString& strBillCode,
                   CString& lastSql) {
    const CString note = kind.noteType;
    const BillTables& tables = *kind.tables;
    // Set before the query runs, so that the caller still holds the text of the select if it
    // throws.
    lastSql = u"select B.CompanyName, B.BillDate, B.BillCode, B.DiscountAmount, B.OweAmount, "
              u"B.DisCountRate, B.BillAmount, B.GetAmount, B.Remark, B.SettleAcctName, "
              u"A.ProductName, A.ProductCode, A.ShowUnitName, A.ShowItemCount, A.ShowPrice, "
              u"A.Amount, A.Remark as ItemRemark, A.";
    // Table and column names cannot be bound as SQL parameters, so they are joined into the text;
    // the bill code is bound. Sorting by the item ID fixes the order in which lines get their
    // entry numbers.
    lastSql += CString(tables.itemID) + u" as ItemID from " + tables.bills + u" B left join " +
               tables.items + u" A on A.BillCode=B.BillCode where B.BillCode=? order by A." +
               tables.itemID;
    CppSQLite3Query query = db.execQuery(lastSql, strBillCode);
    lastSql = CPrintData::kInsertRowSql;
    long lines = 0;
    double count = 0.0;
    // The join repeats the header on each line's row, so the head values are taken once from the
    // first row, before nextRow.
    if (!query.eof()) {
        const CString company = query.getStringField(u"CompanyName");
        StageText(db, kHead, u"CompanyName", company, note);
        CPrintData::InsertStoreRows(db, kHead, note);
        CPrintData::InsertPartnerRows(db, kind.partnerType, company, note, kind.partnerRemark);
        for (const char16_t* field : {u"BillDate", u"BillCode", u"Remark"}) {
            StageText(db, kHead, field, query.getStringField(field), note);
        }
        for (BillHeadValue value : kind.order) {
            StageHeadValue(db, value, query, note);
        }
        // A bill without lines comes back as one row whose line fields are NULL.
        for (; !query.eof() && !query.fieldIsNull(u"ItemID"); query.nextRow()) {
            const long entry = ++lines;
            const double shownCount = query.getFloatField(u"ShowItemCount", 0.0);
            // Adds the shown quantities whatever their units: lines of 2 boxes and 3 pieces give a
            // Count of 5.
            count += shownCount;
            StageText(db, entry, u"ProductName", query.getStringField(u"ProductName"), note);
            StageText(db, entry, u"ProductCode", query.getStringField(u"ProductCode"), note);
            StageText(db, entry, u"UnitName", query.getStringField(u"ShowUnitName"), note);
            StageNumber(db, entry, u"ItemCount", shownCount, note, CPrintData::kCount);
            StageNumber(db, entry, u"Price", query.getFloatField(u"ShowPrice", 0.0), note,
                        CPrintData::kPrice);
            StageNumber(db, entry, u"Amount", query.getFloatField(u"Amount", 0.0), note,
                        CPrintData::kMoney);
            StageText(db, entry, u"ItemRemark", query.getStringField(u"ItemRemark"), note);
            CPrintData::InsertRowNo(db, entry, note);
        }
    }
    query.finalize();
    // Staged even when the bill code is not found: Count is then 0 and the result is 0, the same
    // result as for a bill without lines.
    StageNumber(db, kHead, u"Count", count, note, CPrintData::kCount);
    return lines;
}

// The rows of StageBillList, in the transaction of the job.
void StageBillListPrint(CppSQLite3DB& db, CppSQLite3Query& bills, const CString& strNoteType,
                        const BillListSum (&order)[3], long& lRowCount) {
    const CString& note = strNoteType;
    CPrintData::InsertStoreRows(db, kHead, note);
    long rows = 0;
    double sums[3] = {0.0, 0.0, 0.0}; // indexed by BillListSum
    for (; !bills.eof(); bills.nextRow()) {
        const long entry = ++rows;
        for (const char16_t* field : {u"BillDate", u"BillCode", u"CompanyName"}) {
            StageText(db, entry, field, bills.getStringField(field), note);
        }
        // The order here must match sumNames and the values of BillListSum. For example, bills of
        // 100 and 50 add up in sums[0], which is staged as SumInAmount 150.
        const char16_t* const amounts[] = {u"BillAmount", u"DiscountAmount", u"GetAmount"};
        for (int i = 0; i < 3; ++i) {
            const double amount = bills.getFloatField(amounts[i], 0.0);
            sums[i] += amount;
            StageNumber(db, entry, amounts[i], amount, note, CPrintData::kMoney);
        }
        StageText(db, entry, u"Remark", bills.getStringField(u"Remark"), note);
        StageText(db, entry, u"SettleAcct", bills.getStringField(u"SettleAcctName"), note);
        CPrintData::InsertRowNo(db, entry, note);
    }
    // The query belongs to the caller, so it would stay open past this function; after this call
    // it has no rows left to read.
    bills.finalize();
    lRowCount = rows;
    const char16_t* const sumNames[] = {u"SumInAmount", u"SumDiscountAmount", u"SumOutAmount"};
    // The order given by the caller only sets the sequence of the inserts; each sum keeps its own
    // name and figure.
    for (BillListSum sum : order) {
        const int i = static_cast<int>(sum);
        StageNumber(db, kHead, sumNames[i], sums[i], note, CPrintData::kMoney);
    }
}

} // namespace

// Nothing is caught here, so an exception leaving the job reaches the caller, with lastSql naming
// the last statement set.
long StageBillPrint(CppSQLite3DB& db, const BillPrintKind& kind, const CString& strBillCode,
                    CString& lastSql) {
    long lines = 0;
    CPrintData::StageInTransaction(db, [&] {
        lines = StageBillRows(db, kind, strBillCode, lastSql);
        return 0;
    });
    return lines;
}

int StageBillList(CppSQLite3DB& db, CppSQLite3Query& bills, const CString& strNoteType,
                  const BillListSum (&order)[3], long& lRowCount, CString& strFailure) {
    // A list that could not be read is a failed print, not an empty one.
    if (bills.isNull()) {
        // strFailure is left as it was on this path; only a database exception fills it.
        lRowCount = 0;
        return -1;
    }
    try {
        return CPrintData::StageInTransaction(db, [&] {
            StageBillListPrint(db, bills, strNoteType, order, lRowCount);
            return 0;
        });
    } catch (const CppSQLite3Exception& e) {
        // The count may already be set when inserting a total throws, so it goes back to 0 to
        // agree with the -1.
        lRowCount = 0;
        strFailure = e.errorMessage();
        return -1;
    }
}
