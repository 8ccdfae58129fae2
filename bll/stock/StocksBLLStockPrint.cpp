// CStocksBLL: print staging of the stock summary, one product's ledger and the bill-line list.

#include "StocksBLL.h"

#include "PrintData.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "StocksBLLStockSupport.h"
#include "SysBLL.h"

namespace {

const char16_t* const kVarchar = CPrintData::kVarchar;
const char16_t* const kCount = CPrintData::kCount;
const char16_t* const kPrice = CPrintData::kPrice;
const char16_t* const kMoney = CPrintData::kMoney;
// Entry number of the header rows; the detail lines count from 1.
constexpr long kHeadEntry = 0;

// Runs prepare, then stage in one transaction of its own (a savepoint inside the caller's): 0,
// or -1 after a database error with nothing staged, lCount 0 and that first error logged (the
// guard's rollback runs before the handler and never replaces it).
template <typename Prepare, typename Stage>
int RunStaging(CppSQLite3DB& db, long& lCount, Prepare prepare, Stage stage) {
    // prepare runs inside the try but before the transaction: its database errors also end in -1,
    // yet what it wrote is not undone by this rollback. Exceptions of other types pass through to
    // the caller.
    try {
        prepare();
        CSQLiteTransaction transaction(db);
        stage();
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        // stage may already have set lCount from a row count before it failed.
        lCount = 0;
        WriteLogLine(e.errorMessage());
        return -1;
    }
}

// For fields whose staged name equals the query column; the column's text is passed on without
// reformatting. No record number is given, so these rows fall under InsertRow's default.
void InsertField(CppSQLite3DB& db, long lEntryNo, CppSQLite3Query& query, const char16_t* field,
                 const CString& strNote, const char16_t* type) {
    CPrintData::InsertRow(db, lEntryNo, field, query.getStringField(field), strNote, type);
}

void InsertHeadPeriod(CppSQLite3DB& db, const CString& strFrom, const CString& strTo,
                      const CString& strNote, int iRecordNo) {
    CPrintData::InsertRow(db, kHeadEntry, u"BillSdt", strFrom, strNote, kVarchar, iRecordNo);
    CPrintData::InsertRow(db, kHeadEntry, u"BillEdt", strTo, strNote, kVarchar, iRecordNo);
}

// Totals are computed as numbers and turned into text by AmountText, unlike the fields that
// InsertField copies.
void InsertTotal(CppSQLite3DB& db, long lEntryNo, const char16_t* name, double value,
                 const CString& strNote, const char16_t* type, int iRecordNo) {
    CPrintData::InsertRow(db, lEntryNo, name, AmountText(value), strNote, type, iRecordNo);
}

// A value rounded to the decimals of one of the decimal settings, as the template shows it.
class Rounding {
public:
    Rounding(CppSQLite3DB& db, const char16_t* setting) {
        const CString strDecimals = CSysBLL().GetSysSetting(db, setting);
        // Builds the format once for many values: a setting of 3 gives "%.03f", an empty one falls
        // back to two decimals.
        m_format.Format(u"%%.0%df", strDecimals.IsEmpty() ? 2 : _ttoi(strDecimals));
    }
    // Rounds by printing and parsing back, so sums are built from the displayed figures: with
    // three decimals 2.3456 becomes 2.346.
    double operator()(double value) const {
        CString text;
        text.Format(m_format, value);
        return _tstof(text);
    }

private:
    CString m_format;
};

} // namespace

// Stages the stock summary. The source is read once, and its sums are kept for the totals of the
// later records.
int CStocksBLL::InsertPrintDataByInfo(CppSQLite3DB& db, CString strKey, CString strFrom,
                                      CString strTo, CString strPrintType, long lRecordCount,
                                      long& lCount, CString strTypeName, StockRowFilter filter) {
    return RunStaging(
        db, lCount, [] {},
        [&] {
            CppSQLite3Query query =
                GetStocks(db, strKey, strFrom, strTo, lCount, strTypeName, filter);
            // The order matters: it matches kTotals below, the first three are counts and the last
            // three amounts, and the closing totals pick their terms by index.
            static const char16_t* const kSummed[] = {u"PreCount",  u"InCount",  u"OutCount",
                                                      u"PreAmount", u"InAmount", u"OutAmount"};
            // Declared outside the record loop, because later records stage the sums that the
            // first one gathered.
            double sums[6] = {};
            long entry = 0;
            for (int record = 1; record <= lRecordCount; ++record) {
                InsertHeadPeriod(db, strFrom, strTo, strPrintType, record);
                CPrintData::InsertStoreRows(db, kHeadEntry, strPrintType, record);
                // The entries carry no record number: the first record writes them and every
                // record shares them, with the same sums.
                if (record == 1) {
                    entry = 1;
                    // Leaves entry one past the last line, which is the entry number the totals
                    // use.
                    for (; !query.eof(); query.nextRow(), ++entry) {
                        for (int i = 0; i < 6; ++i) {
                            sums[i] += query.getFloatField(kSummed[i], 0.0);
                        }
                        for (const char16_t* field :
                             {u"ProductName", u"ProductCode", u"UnitName"}) {
                            InsertField(db, entry, query, field, strPrintType, kVarchar);
                        }
                        for (const char16_t* field :
                             {u"PreCount", u"InCount", u"OutCount", u"LastCount"}) {
                            InsertField(db, entry, query, field, strPrintType, kCount);
                        }
                        for (const char16_t* field :
                             {u"PreAmount", u"InAmount", u"OutAmount", u"LastAmount"}) {
                            InsertField(db, entry, query, field, strPrintType, kMoney);
                        }
                        CPrintData::InsertRowNo(db, entry, strPrintType);
                    }
                    query.finalize();
                }
                const char16_t* const kTotals[] = {u"SumPreCount", u"SumInCount",
                                                   u"SumOutCount", u"SumPreAmount",
                                                   u"SumInAmount", u"SumOutAmount"};
                // With three lines the totals go to entry 4, after the lines. Unlike the lines
                // they carry the record number, so they are written for each record.
                for (int i = 0; i < 6; ++i) {
                    InsertTotal(db, entry, kTotals[i], sums[i], strPrintType,
                                i < 3 ? kCount : kMoney, record);
                }
                // Closing is opening plus in minus out, taken from the sums: 10 + 5 - 3 gives 12.
                // The LastCount column is staged per line but not added up.
                InsertTotal(db, entry, u"SumLastCount", sums[0] + sums[1] - sums[2], strPrintType,
                            kCount, record);
                InsertTotal(db, entry, u"SumLastAmount", sums[3] + sums[4] - sums[5], strPrintType,
                            kMoney, record);
            }
            // Replaces the count GetStocks reported with the entry number of the totals: 4 for
            // three lines, 1 for none, and 0 when lRecordCount is below 1.
            lCount = entry;
        });
}

// Stages one product's ledger: the first row is the opening balance, the following ones are
// movements, and the amount balance is recomputed line by line from rounded figures.
int CStocksBLL::InsertPrintDataByID(CppSQLite3DB& db, int iProductID, CString strFrom,
                                    CString strTo, CString strPrintType, long lRecordCount,
                                    long& lCount) {
    // The costing writes the ledger; it runs before the staging's transaction begins.
    const auto cost = [&] { stock_reports::CostProductIfNew(db, *this, iProductID); };
    return RunStaging(db, lCount, cost, [&] {
        const stock_reports::BoundQuery ledger =
            stock_reports::ProductLedger(db, iProductID, strFrom, strTo);
        lCount = stock_reports::ProductLedgerCount(db, ledger);
        CppSQLite3Query query = ledger.Query(db);
        // The three settings are read once here and applied to the figures that enter the sums;
        // the staged In, Out, LastCount and LastPrice fields keep the query's text.
        const Rounding count(db, u"CountDecimalDot");
        const Rounding price(db, u"PriceDecimalDot");
        const Rounding money(db, u"MoneyDecimalDot");
        CString strProductName;
        bool bProduct = false;
        {
            CppSQLite3Query product =
                db.execQuery(u"select ProductName from Products where ProductID=?", iProductID);
            // Remembers whether the product exists, so that a missing one gets no ProductName row,
            // while one with an empty name still does.
            bProduct = !product.eof();
            strProductName = bProduct ? product.getStringField(0) : u"";
        }
        // Kept across the records: the first fills them while writing the entries, the later ones
        // stage the same totals.
        double openCount = 0, openAmount = 0, inCount = 0, inAmount = 0, outCount = 0,
               outAmount = 0;
        long entries = 0;
        for (int record = 1; record <= lRecordCount; ++record) {
            InsertHeadPeriod(db, strFrom, strTo, strPrintType, record);
            if (bProduct) {
                CPrintData::InsertRow(db, kHeadEntry, u"ProductName", strProductName, strPrintType,
                                      kVarchar, record);
            }
            CPrintData::InsertStoreRows(db, kHeadEntry, strPrintType, record);
            // As for the summary, the first record writes the entries that all share.
            for (; record == 1 && !query.eof(); query.nextRow()) {
                const long entry = entries + 1;
                // The opening row supplies only a balance and gets no In or Out fields. Its amount
                // is rounded price times rounded count: 10 pieces at 2.5 open with 25.
                if (entries == 0) {
                    openCount = count(query.getFloatField(u"LastCount", 0.0));
                    openAmount = price(query.getFloatField(u"LastPrice", 0.0)) * openCount;
                } else {
                    // A bill type containing this text counts as incoming; any other goes to the
                    // Out side.
                    const bool bIn = CString(query.getStringField(u"BillType")).Find(u"进货") >= 0;
                    const char16_t* const fields[3][2] = {{u"InCount", u"OutCount"},
                                                          {u"InPrice", u"OutPrice"},
                                                          {u"InAmount", u"OutAmount"}};
                    // One index picks the matching count, price and amount columns, so a line
                    // fills one side and leaves the other unstaged.
                    const int side = bIn ? 0 : 1;
                    InsertField(db, entry, query, fields[0][side], strPrintType, kCount);
                    InsertField(db, entry, query, fields[1][side], strPrintType, kPrice);
                    InsertField(db, entry, query, fields[2][side], strPrintType, kMoney);
                    const double quantity = query.getFloatField(fields[0][side], 0.0);
                    // A line with zero quantity has its fields staged but adds nothing to the
                    // sums, not even its amount.
                    if (quantity != 0) {
                        const double amount = money(query.getFloatField(fields[2][side], 0.0));
                        (bIn ? inCount : outCount) += count(quantity);
                        (bIn ? inAmount : outAmount) += amount;
                    }
                }
                for (const char16_t* field :
                     {u"BillType", u"BillDate", u"BillCode", u"CompanyName"}) {
                    InsertField(db, entry, query, field, strPrintType, kVarchar);
                }
                InsertField(db, entry, query, u"LastCount", strPrintType, kCount);
                InsertField(db, entry, query, u"LastPrice", strPrintType, kPrice);
                // The running balance after this line, not the ledger's own column: opening 25,
                // then 10 in and 5 out, gives 25, 35 and 30. It must follow the sums above, which
                // already include the line.
                CPrintData::InsertRow(db, entry, u"LastAmount",
                                      AmountText(openAmount + inAmount - outAmount), strPrintType,
                                      kMoney);
                CPrintData::InsertRowNo(db, entry, strPrintType);
                // Holds the last entry written, not one past it as in the summary.
                entries = entry;
            }
            // Reached for each record, though the first has read the rows. The loop above tests
            // the record before eof(), so later records do not ask the finished query for rows.
            query.finalize();
            // The totals share the entry number of the last line: an opening row and three
            // movements put them at entry 4. With no rows they fall on entry 0, the header's
            // number.
            InsertTotal(db, entries, u"SumInCount", inCount, strPrintType, kCount, record);
            InsertTotal(db, entries, u"SumInAmount", inAmount, strPrintType, kMoney, record);
            InsertTotal(db, entries, u"SumOutCount", outCount, strPrintType, kCount, record);
            InsertTotal(db, entries, u"SumOutAmount", outAmount, strPrintType, kMoney, record);
            // Uses the rounded counts: opening 10, in 5 and out 3 give 12.
            InsertTotal(db, entries, u"SumLastCount", openCount + inCount - outCount, strPrintType,
                        kCount, record);
            InsertTotal(db, entries, u"SumLastAmount", openAmount + inAmount - outAmount,
                        strPrintType, kMoney, record);
        }
        // Replaces the count taken before the read with the number of entries staged.
        lCount = entries;
    });
}

// Stages the bill lines in the order GetStockList returns them, as a single record.
int CStocksBLL::InsertStockFlowPrintData(CppSQLite3DB& db, int iKind, CString strPartnerKey,
                                         CString strProductKey, CString strFrom, CString strTo,
                                         long& lCount, CString strPrintType) {
    return RunStaging(
        db, lCount, [] {},
        [&] {
            CppSQLite3Query query =
                GetStockList(db, iKind, strPartnerKey, strProductKey, strFrom, strTo, lCount);
            // GetStockList defaults its own copies of the dates, so an empty bound is staged empty
            // although the list reads from 2010-01-01 or up to 2099-12-30.
            InsertHeadPeriod(db, strFrom, strTo, strPrintType, 0);
            // The header holds the partner search text as given; the partner of a line is staged
            // below as ItemCompanyName.
            CPrintData::InsertRow(db, kHeadEntry, u"CompanyName", strPartnerKey, strPrintType,
                                  kVarchar);
            CPrintData::InsertStoreRows(db, kHeadEntry, strPrintType);
            long entry = 0;
            CString strPreviousCode;
            for (; !query.eof(); query.nextRow()) {
                ++entry;
                const CString strCode = query.getStringField(u"BillCode");
                // A bill's type, date and total print on its first line only.
                const bool bNewBill = entry == 1 || strCode != strPreviousCode;
                strPreviousCode = strCode;
                if (bNewBill) {
                    InsertField(db, entry, query, u"BillType", strPrintType, kVarchar);
                    InsertField(db, entry, query, u"BillDate", strPrintType, kVarchar);
                }
                for (const char16_t* field : {u"ProductCode", u"ProductName", u"UnitName"}) {
                    InsertField(db, entry, query, field, strPrintType, kVarchar);
                }
                // The staged names are those of a sale, but purchase lines use them too, so one
                // layout serves both kinds.
                CPrintData::InsertRow(db, entry, u"OutCount", query.getStringField(u"ItemCount"),
                                      strPrintType, kCount);
                CPrintData::InsertRow(db, entry, u"SalePrice", query.getStringField(u"Price"),
                                      strPrintType, kPrice);
                CPrintData::InsertRow(db, entry, u"SaleAmount", query.getStringField(u"ItemAmount"),
                                      strPrintType, kMoney);
                if (bNewBill) {
                    // The query repeats the bill's total on each of its lines; a bill of 100 with
                    // three lines stages 100 once.
                    CPrintData::InsertRow(db, entry, u"SumAmount",
                                          query.getStringField(u"BillAmount"), strPrintType,
                                          kMoney);
                }
                CPrintData::InsertRow(db, entry, u"ItemCompanyName",
                                      query.getStringField(u"CompanyName"), strPrintType, kVarchar);
                CPrintData::InsertRowNo(db, entry, strPrintType);
            }
            // Replaces the list's own count with the number of lines staged, 0 for an empty list.
            lCount = entry;
        });
}
