// CCustomerBLL: print staging of the partner list.

#include "CustomerBLL.h"

#include "PrintData.h"
#include "ServiceSupport.h"

// Stages the partner list for printing by turning each row of QueryByKeyword into one print row
// per field, tied together by an entry number that starts at 1. Every block gets its head rows
// first, but the first block uses up the query: with 2 blocks and 3 partners, block 1 holds
// entries 1 to 3, block 2 only its head, and lLastEntry is 3. A failed query stages nothing and
// gives 0.
void CCustomerBLL::InsertPrintData(CppSQLite3DB& db, CString strKey, int iCompanyType,
                                   bool bIncludeNoDebt, CString strBillType, long lBlocks,
                                   long& lLastEntry) {
    CString strError;
    CppSQLite3Query query = QueryByKeyword(db, iCompanyType, strKey, bIncludeNoDebt, strError);
    long lines = 0;
    if (!query.isNull()) {
        for (long block = 1; block <= lBlocks; ++block) {
            CPrintData::InsertStoreRows(db, CPrintData::kHeadEntry, strBillType,
                                        static_cast<int>(block));
            // The query is read once: later blocks carry the head rows only.
            for (; !query.eof(); query.nextRow()) {
                const long entry = ++lines;
                for (const char16_t* field :
                     {u"CompanyName", u"CompanyCode", u"Contact", u"Tel", u"Fax"}) {
                    CPrintData::InsertRow(db, entry, field, query.getStringField(field),
                                          strBillType, CPrintData::kVarchar);
                }
                // A null balance is printed as 0.0.
                CPrintData::InsertRow(db, entry, u"CurAmount",
                                      AmountText(query.getFloatField(u"CurAmount", 0.0)),
                                      strBillType, CPrintData::kMoney);
                CPrintData::InsertRowNo(db, entry, strBillType);
            }
        }
    }
    lLastEntry = lines;
}
