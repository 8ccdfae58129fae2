/*
 * Picks the bridge operation by status, where any status but on sale asks for the warehouse, and
 * passes the page, page size and start of changes as texts in a fixed order.
 */
#include "TBItemRequests.h"

#include "TBBridge.h"
#include "TBLinkGrid.h"

CString TBItemPageUrl(const CString& account, const CString& status, int page, int pageSize,
                      const CString& startModified, bool forLog) {
    const TBOperation op =
        status == kTBOnSale ? TBOperation::ItemsOnSale : TBOperation::ItemsInStock;
    CString pageText;
    pageText.Format(u"%d", page);
    CString sizeText;
    sizeText.Format(u"%d", pageSize);
    const std::vector<CString> values = {pageText, sizeText, startModified, CString()};
    return forLog ? TBLogUrl(op, values) : TBRequestUrl(op, account, values);
}
