// CStocksBLL: print staging of the profit report, the summaries and the detail lines.

#include "StocksBLL.h"

#include "PrintData.h"
#include "ReportSupport.h"
#include "SQLiteTransaction.h"
#include "StocksBLLProfitSupport.h"

#include <functional>
#include <vector>

namespace {

// What one printed form stages besides the fields every form shares.
struct ProfitForm {
    std::vector<StagedField> leading; // entry fields before "SaleAmount"
    bool countSum;                    // a "SumProdCount" header row of the entries' OutCount
    const char16_t* logFormat;        // log line of a failure: code and message
};

// The customer form stages no quantity. StageProfitJob still adds up OutCount for it, but with
// countSum false the sum is dropped.
const ProfitForm kCustomerForm{
    {{u"CompanyName", u"CompanyName", CPrintData::kVarchar}}, false, u"打印%d ,%s"};
const ProfitForm kProductForm{{{u"ProductName", u"ProductName", CPrintData::kVarchar},
                               {u"ProductCode", u"ProductCode", CPrintData::kVarchar},
                               {u"UnitName", u"UnitName", CPrintData::kVarchar},
                               {u"OutCount", u"OutCount", CPrintData::kCount}},
                              true,
                              u"打印%d %s"};
// In this table and the two above, the staged name and the column it is read from are the same.
// The fields are staged in the order given here, ahead of kMoneyFields.
const ProfitForm kItemForm{{{u"BillDate", u"BillDate", CPrintData::kVarchar},
                            {u"CompanyName", u"CompanyName", CPrintData::kVarchar},
                            {u"ProductName", u"ProductName", CPrintData::kVarchar},
                            {u"ProductCode", u"ProductCode", CPrintData::kVarchar},
                            {u"UnitName", u"UnitName", CPrintData::kVarchar},
                            {u"OutCount", u"OutCount", CPrintData::kCount},
                            {u"SalePrice", u"SalePrice", CPrintData::kPrice}},
                           true,
                           u"打印%d,%s"};

// Staged after the leading fields of all three forms. StageProfitJob adds up the same three
// columns by name, so a change here needs the matching change to its sums and header rows.
const StagedField kMoneyFields[] = {{u"SaleAmount", u"SaleAmount", CPrintData::kMoney},
                                    {u"CostAmount", u"CostAmount", CPrintData::kMoney},
                                    {u"Profit", u"Profit", CPrintData::kMoney}};

// Running totals of one record, starting at zero.
struct Sums {
    double sale = 0;
    double cost = 0;
    double profit = 0;
    double count = 0;
};

// The job: every record holds the entries of the source rows, the period, the sums and the
// shop rows as its header; the source is read anew for each record. lCount := the entries
// of one record.
void StageProfitJob(CppSQLite3DB& db, const ProfitForm& form,
                    const std::function<CppSQLite3Query()>& source, const CString& strFrom,
                    const CString& strTo, long lRecordCount, const CString& note, long& lCount) {
    const long head = CPrintData::kHeadEntry;
    // Stays 0 when lRecordCount is below 1: the loop is skipped, no row is staged and the job
    // still succeeds with lCount 0.
    long entries = 0;
    for (int record = 1; record <= lRecordCount; ++record) {
        // The result can only be stepped forward and the loop below uses it up, so a second record
        // cannot reuse it.
        CppSQLite3Query query = source();
        long entry = 1;
        // Declared inside the record loop so that the sums start again with the reread source.
        // Sales of 10 and 20 give 30 on record 1 and 30 on record 2, not 60.
        Sums sums;
        for (; !query.eof(); query.nextRow(), ++entry) {
            // The amounts are parsed from the column text; text without a leading number adds 0.
            sums.sale += _tstof(query.getStringField(u"SaleAmount"));
            sums.cost += _tstof(query.getStringField(u"CostAmount"));
            sums.profit += _tstof(query.getStringField(u"Profit"));
            sums.count += _tstof(query.getStringField(u"OutCount"));
            InsertFieldRows(db, query, form.leading, entry, note, record);
            InsertFieldRows(db, query, kMoneyFields, entry, note, record);
            CString rate;
            // The column already holds a percentage and is not scaled: 12.5 becomes "12.50%". The
            // sign is part of the value, so the row is staged as text.
            rate.Format(u"%.2f%%", query.getFloatField(u"ProfitRate", 0.0));
            CPrintData::InsertRow(db, entry, u"ProfitRate", rate, note, CPrintData::kVarchar,
                                  record);
            // The first record keeps its row numbers where the forms read them (record 0).
            CString number;
            number.Format(u"%ld", entry);
            // With two records, the numbers of the first go under record 0 and those of the second
            // under record 2, while the other rows of the first stand under record 1.
            CPrintData::InsertRow(db, entry, u"RowNo", number, note, CPrintData::kVarchar,
                                  record == 1 ? 0 : record);
        }
        // Ends this read before the next record runs the source again and before StageProfit
        // commits.
        query.finalize();
        // The loop leaves entry one past the last row: three rows end at 4 and give 3, an empty
        // source ends at 1 and gives 0.
        entries = entry - 1;
        CPrintData::InsertRow(db, head, u"BillSdt", strFrom, note, CPrintData::kVarchar, record);
        CPrintData::InsertRow(db, head, u"BillEdt", strTo, note, CPrintData::kVarchar, record);
        // The sums are known only after the loop, so these header rows follow the entries. A
        // record without source rows still gets them, with sums of zero.
        CPrintData::InsertRow(db, head, u"SumSaleAmount", AmountText(sums.sale), note,
                              CPrintData::kMoney, record);
        CPrintData::InsertRow(db, head, u"SumCostAmount", AmountText(sums.cost), note,
                              CPrintData::kMoney, record);
        CPrintData::InsertRow(db, head, u"SumProfit", AmountText(sums.profit), note,
                              CPrintData::kMoney, record);
        if (form.countSum) {
            CPrintData::InsertRow(db, head, u"SumProdCount", AmountText(sums.count), note,
                                  CPrintData::kCount, record);
        }
        CPrintData::InsertStoreRows(db, head, note, record);
    }
    // The count of the last record, not a total over the records: two records of five rows give 5.
    lCount = entries;
}

// One job in a transaction of its own; the source is read inside it.
int StageProfit(CppSQLite3DB& db, const ProfitForm& form,
                const std::function<CppSQLite3Query()>& source, const CString& strFrom,
                const CString& strTo, long lRecordCount, const CString& note, long& lCount,
                CString& strError) {
    // Clears what an earlier call left, so that a text found afterwards belongs to this job.
    strError.Empty();
    return RunStagingJob(form.logFormat, lCount, strError, [&] {
        // An exception before commit() leaves this scope and the guard rolls back, which also
        // undoes the DELETE below: the rows of the previous job are then still there, not half of
        // a new form.
        CSQLiteTransaction transaction(db);
        // Empties the table whatever the print type of its rows, so it holds one profit job at a
        // time.
        db.execDML(u" DELETE FROM SysPrintData;");
        StageProfitJob(db, form, source, strFrom, strTo, lRecordCount, note, lCount);
        transaction.commit();
    });
}

} // namespace

// strPrintType becomes the note on the rows of the job. The lambda captures the parameters by
// reference, which holds because StageProfit runs it before this method returns.
int CStocksBLL::InsertCustProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                          CString strTo, long lRecordCount, CString strPrintType,
                                          long& lCount, CString& strError) {
    return StageProfit(
        db, kCustomerForm,
        [&] {
            // The query reports a row total that the job has no use for; lCount comes from the
            // entries actually staged.
            long total = 0;
            return GetProfitSumByCust(db, strKeyword, strFrom, strTo, total);
        },
        strFrom, strTo, lRecordCount, strPrintType, lCount, strError);
}

// The type name comes last in this signature but goes before the period in the query call. Both
// are strings, so the compiler would not notice a swap.
int CStocksBLL::InsertProdProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                          CString strTo, long lRecordCount, CString strPrintType,
                                          long& lCount, CString& strError, CString strTypeName) {
    return StageProfit(
        db, kProductForm,
        [&] {
            long total = 0;
            return GetProfitSumByProd(db, strKeyword, strTypeName, strFrom, strTo, total);
        },
        strFrom, strTo, lRecordCount, strPrintType, lCount, strError);
}

int CStocksBLL::InsertItemProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                          CString strTo, int iMode, long lRecordCount, long& lCount,
                                          CString& strError, CString strTypeName) {
    // There is no print type parameter here: the note is chosen from iMode, 1 for the customer
    // detail and any other value for the product detail. The same iMode goes to ProfitDetailRows,
    // so note and rows follow one choice.
    return StageProfit(
        db, kItemForm,
        [&] {
            long total = 0;
            return ProfitDetailRows(db, iMode, strKeyword, strTypeName, strFrom, strTo, total);
        },
        strFrom, strTo, lRecordCount, iMode == 1 ? u"客户利润明细" : u"货品利润明细", lCount,
        strError);
}

// Overload for callers without a type name; it forwards to the one above, so both share one form
// and one query.
int CStocksBLL::InsertProdProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                          CString strTo, long lRecordCount, CString strPrintType,
                                          long& lCount, CString& strError) {
    return InsertProdProfitPrintData(db, strKeyword, strFrom, strTo, lRecordCount, strPrintType,
                                     lCount, strError, u"");
}

// Overload without a type name, forwarding in the same way; iMode keeps its meaning.
int CStocksBLL::InsertItemProfitPrintData(CppSQLite3DB& db, CString strKeyword, CString strFrom,
                                          CString strTo, int iMode, long lRecordCount, long& lCount,
                                          CString& strError) {
    return InsertItemProfitPrintData(db, strKeyword, strFrom, strTo, iMode, lRecordCount, lCount,
                                     strError, u"");
}
