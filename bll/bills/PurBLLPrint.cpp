// CPurBLL: print staging of one purchase bill and of the bill list.

#include "PurBLL.h"

#include "BillPrint.h"
#include "ServiceSupport.h"

namespace {

// Stages purchase bills for printing, either one bill by its code or the whole list of a period.
// The constants describe the layout, and the shared staging functions do the writing.
const BillPrintKind kBillPrint = {&kPurTables,
                                  u"进货单",
                                  2,
                                  u"ProviderRemark",
                                  {BillHeadValue::BillAmount, BillHeadValue::SettleAcct,
                                   BillHeadValue::AmountInWords, BillHeadValue::DiscountOwe,
                                   BillHeadValue::Rate, BillHeadValue::GetAmount}};
const BillListSum kListSums[3] = {BillListSum::Bill, BillListSum::Get, BillListSum::Discount};

} // namespace

int CPurBLL::InsertPrintData(CppSQLite3DB& db, CString strBillCode, long /*lUnused*/,
                             long& lLineCount, CString& /*strError*/) {
    CString sql;
    // Only database errors become -1 here; other exceptions reach the caller. The line count comes
    // back through lLineCount, not the result.
    try {
        lLineCount = StageBillPrint(db, kBillPrint, strBillCode, sql);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"进货单打印失败:%s", e.errorMessage());
        return -1;
    }
}

int CPurBLL::InsertPurListPrintData(CppSQLite3DB& db, CString /*strUnused*/, CString strFrom,
                                    CString strTo, CString strKey, CString /*strUnused2*/,
                                    long& lRowCount, CString& strError) {
    CppSQLite3Query query = QuryBillList(db, strFrom, strTo, strKey, strError);
    CString strFailure;
    // Staging failures use a text of their own, so the reason QuryBillList may have left in
    // strError isn't overwritten. An empty text means there is nothing more to log.
    if (StageBillList(db, query, u"进货单列表", kListSums, lRowCount, strFailure) < 0) {
        if (!strFailure.IsEmpty()) {
            WriteLogFormat(u"进货单列表打印失败:%s", strFailure);
        }
        return -1;
    }
    return 0;
}
