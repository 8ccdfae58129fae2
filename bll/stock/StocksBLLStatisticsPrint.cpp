// CStocksBLL: print staging of the sales and purchase statistics, summary and detail.

#include "StocksBLL.h"

#include "PrintData.h"
#include "ReportSupport.h"
#include "SQLiteTransaction.h"

namespace {

const char16_t* const kVarchar = CPrintData::kVarchar;
const char16_t* const kCount = CPrintData::kCount;
const char16_t* const kMoney = CPrintData::kMoney;
const long kHead = CPrintData::kHeadEntry;

// The staged name comes first and the query's column second: the column ProductCode is staged as
// ProdCode. Renaming a column in QueryBillRptTotal means changing the second name here.
const StagedField kTotalFields[] = {{u"ProdCode", u"ProductCode", kVarchar},
                                    {u"ProdName", u"ProductName", kVarchar},
                                    {u"UnitName", u"UnitName", kVarchar},
                                    {u"ItemCount", u"ItemCount", kCount, StagedField::Amount},
                                    {u"ItemAmount", u"ItemAmount", kMoney, StagedField::Amount}};

// The line's partner is staged as CompanyName1, because CompanyName is the header row with the
// partner filter. The discount is staged negated: 2 pieces at 50 with a DiscountRate of 0.9 give a
// DiscountAmount of 10, staged as minus 10, beside a RealAmount of 90.
const StagedField kDetailFields[] = {
    {u"BillDate", u"BillDate", kVarchar},
    {u"BillCode", u"BillCode", kVarchar},
    {u"CompanyName1", u"CompanyName", kVarchar},
    {u"ProdCode", u"ProductCode", kVarchar},
    {u"ProdName", u"ProductName", kVarchar},
    {u"UnitName", u"UnitName", kVarchar},
    {u"ItemCount", u"ItemCount", kCount, StagedField::Amount},
    {u"Price", u"Price", CPrintData::kPrice},
    {u"ItemAmount", u"ItemAmount", kMoney, StagedField::Amount},
    {u"DisAmount", u"DiscountAmount", kMoney, StagedField::NegatedAmount},
    {u"RealAmount", u"RealAmount", kMoney, StagedField::Amount}};

// Kind 1 is sales and any other value purchases, the same split the statistics queries use to pick
// their tables. The suffix keeps the detail's note apart from the summary's.
CString NoteType(int iKind, bool detail) {
    CString note = iKind == 1 ? u"销售统计报告" : u"进货统计报告";
    return detail ? note + u"明细" : note;
}

// One job: the staging table emptied, the source query run, then in a transaction of its
// own the shop rows (when there are lines), the filter rows, one entry per source row (onRow
// sees each) and the foot rows. lCount := the entries plus 1, 0 after a failure.
template <typename Fields, typename Source, typename OnRow, typename Foot>
int StageStatistics(CppSQLite3DB& db, const CString& note, const Fields& fields,
                    const CString& strPartner, const CString& strFrom, const CString& strTo,
                    long& lCount, Source source, OnRow onRow, Foot foot) {
    // The callers have no error parameter, so the text ends here; they see the return value and
    // lCount.
    CString error;
    return RunStagingJob(u"打印 %d,%s", lCount, error, [&] {
        // Runs before the transaction begins, unlike in the profit job: when a later step fails,
        // the rollback does not bring the old rows back, unless a transaction of the caller does.
        db.execDML(u"DELETE FROM SysPrintData;");
        CppSQLite3Query query = source();
        // The source has just written its row total to lCount, which is not this job's result. The
        // real value is set after the commit.
        lCount = 0;
        CSQLiteTransaction transaction(db);
        if (!query.eof()) {
            CPrintData::InsertStoreRows(db, kHead, note);
        }
        // The queries clean and default their own copies of the filters, so the header shows them
        // as passed in. An empty start date is staged empty although the query reads from
        // 2000-01-01.
        CPrintData::InsertRow(db, kHead, u"CompanyName",
                              strPartner.IsEmpty() ? CString(u"全部") : strPartner, note, kVarchar);
        CPrintData::InsertRow(db, kHead, u"BeginDate", strFrom, note, kVarchar);
        CPrintData::InsertRow(db, kHead, u"EndDate", strTo, note, kVarchar);
        long entry = 1;
        for (; !query.eof(); query.nextRow(), ++entry) {
            CPrintData::InsertRowNo(db, entry, note);
            InsertFieldRows(db, query, fields, entry, note);
            // Called before nextRow(), while the query still stands on the row just staged.
            onRow(query);
        }
        query.finalize();
        // Needs the sums that onRow gathered, so it follows the loop; it precedes the commit so
        // that the foot rows stand or fall with the entries.
        foot();
        transaction.commit();
        // Three rows give 4 and an empty report gives 1, which tells it apart from the 0 of a
        // failure.
        lCount = entry;
    });
}

} // namespace

// The four sums live here because two lambdas share them by reference: the row callback fills them
// and the foot callback stages them.
int CStocksBLL::InsertPrintBillRptTotal(CppSQLite3DB& db, int iKind, CString strPartner,
                                        CString strFrom, CString strTo, long& lCount) {
    const CString note = NoteType(iKind, false);
    double charged = 0;
    double discount = 0;
    double count = 0;
    double amount = 0;
    return StageStatistics(
        db, note, kTotalFields, strPartner, strFrom, strTo, lCount,
        [&] { return QueryBillRptTotal(db, iKind, strPartner, strFrom, strTo, lCount); },
        [&](const CppSQLite3Query& row) {
            // The query repeats the two period totals on each row, so they are assigned, while
            // count and amount belong to the row and are added. Adding a period total of 90 over
            // three rows would give 270.
            charged = row.getFloatField(u"BillAmount", 0.0);
            discount = row.getFloatField(u"DiscountAmount", 0.0);
            count += row.getFloatField(u"ItemCount", 0.0);
            amount += row.getFloatField(u"ItemAmount", 0.0);
        },
        [&] {
            CPrintData::InsertRow(db, kHead, u"TotalCount", AmountText(count), note, kCount);
            CPrintData::InsertRow(db, kHead, u"TotalAmount", AmountText(amount), note, kMoney);
            // Subtracting from 0.0 keeps a zero discount at plain zero; a unary minus would make
            // it negative zero, which can print with a sign.
            CPrintData::InsertRow(db, kHead, u"TotalDisAmount", AmountText(0.0 - discount), note,
                                  kMoney);
            // The query fills its BillAmount column from the bills' DiscountAmount, the sum after
            // discount. A bill of 100 charged at 90 gives 90 here and minus 10 in the row above.
            CPrintData::InsertRow(db, kHead, u"TotalRalAmount", AmountText(charged), note, kMoney);
        });
}

int CStocksBLL::InsertPrintBillRptDetail(CppSQLite3DB& db, int iKind, CString strPartner,
                                         CString strProductName, CString strUnitName,
                                         CString strFrom, CString strTo, long& lCount) {
    // The detail keeps no running sums: both callbacks are empty and no foot rows are staged.
    return StageStatistics(
        db, NoteType(iKind, true), kDetailFields, strPartner, strFrom, strTo, lCount,
        [&] {
            return QueryBillRptDetail(db, iKind, strPartner, strProductName, strUnitName, strFrom,
                                      strTo, lCount);
        },
        [](const CppSQLite3Query&) {}, [] {});
}
