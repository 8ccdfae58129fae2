// The bridge request of one page of refunds, apart from the reader, which builds without the
// request helpers of the pages.

#include "TBBridge.h"
#include "TBRefundReader.h"

CString TBRefundPageUrl(const CString& account, int page, int pageSize, bool forLog) {
    CString pageText, sizeText;
    pageText.Format(u"%d", page);
    sizeText.Format(u"%d", pageSize);
    const std::vector<CString> values = {pageText, sizeText};
    return forLog ? TBLogUrl(TBOperation::Refunds, values)
                  : TBRequestUrl(TBOperation::Refunds, account, values);
}
