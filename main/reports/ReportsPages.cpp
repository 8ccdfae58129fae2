#include "ReportsPages.h"

#include "FunctionPages.h"

void RegisterReportsPages() {
    // Each shows the stand-in page until its own page is registered here instead.
    for (const char16_t* name : {
             u"库存统计报告",
             u"库存预警报告",
             u"销售统计报告",
             u"进货统计报告",
             u"应收欠款报告",
             u"应付欠款报告",
             u"应收对账单",
             u"应付对账单",
             u"利润统计报告",
         }) {
        CFunctionPages::RegisterStandIn(name);
    }
}
