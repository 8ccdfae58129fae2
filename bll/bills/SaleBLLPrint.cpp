// CSaleBLL: print staging of one sales bill and of the bill list.

#include "SaleBLL.h"

#include "BillPrint.h"
#include "PrintData.h"
#include "ServiceSupport.h"

namespace {

// Stages sales bills for printing, either one bill with its lines or the list of a period. The two
// constants fix the order in which head values and sums are written, while the shared staging
// functions write the rows. The methods turn a failure into -1, with nothing of that job left
// staged.
const BillPrintKind kBillPrint = {&kSaleTables,
                                  u"销售单",
                                  1,
                                  u"CustomerRemark",
                                  {BillHeadValue::DiscountOwe, BillHeadValue::SettleAcct,
                                   BillHeadValue::Rate, BillHeadValue::AmountInWords,
                                   BillHeadValue::BillAmount, BillHeadValue::GetAmount}};
const BillListSum kListSums[3] = {BillListSum::Bill, BillListSum::Discount, BillListSum::Get};

} // namespace

int CSaleBLL::InsertPrintData(CppSQLite3DB& db, CString strBillCode, long /*lUnused*/,
                              long& lLineCount, CString& strError) {
    // Declared outside the try so that the handler can still read it: staging leaves here the
    // statement it was running when it failed.
    CString sql;
    try {
        lLineCount = StageBillPrint(db, kBillPrint, strBillCode, sql);
        return 0;
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"SalePrintErr:%s\r\n%s", e.errorMessage(), sql);
        WriteLogLine(strError);
        return -1;
    }
}

int CSaleBLL::InsertSaleListPrintData(CppSQLite3DB& db, CString /*strUnused*/, CString strFrom,
                                      CString strTo, CString strKey, CString /*strUnused2*/,
                                      long& lRowCount, CString& strError) {
    CppSQLite3Query query = QuryBillList(db, strFrom, strTo, strKey, strError);
    CString strFailure;
    if (StageBillList(db, query, u"销售单列表", kListSums, lRowCount, strFailure) < 0) {
        // The text stays empty when the list itself could not be read, a failure QuryBillList
        // reports through strError, so only a failed staging is logged here.
        if (!strFailure.IsEmpty()) {
            WriteLogFormat(u"SalePrintErr:%s\r\n%s", strFailure, CPrintData::kInsertRowSql);
        }
        return -1;
    }
    return 0;
}
