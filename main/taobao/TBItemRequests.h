#pragma once

// The bridge request of one page of the shop's items.

#include "CString.h"

// The items of the status ("销售中" on sale, "仓库中" in the warehouse) changed since
// startModified (all when empty), page from 1; forLog leaves the bridge account out.
CString TBItemPageUrl(const CString& account, const CString& status, int page, int pageSize,
                      const CString& startModified, bool forLog);
