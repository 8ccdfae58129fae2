#include "FunctionTable.h"

#include "MessageIds.h"

namespace {

// Modal dialogs that their factory runs, without a look at table Func.
FunctionEntry Modal(const char16_t* name, const char16_t* op, int templateId) {
    FunctionEntry entry{name, u"", op, u"", templateId};
    entry.shownAs = FunctionKind::Dialog;
    entry.funcTable = false;
    return entry;
}

// Tab pages opened without a look at table Func.
FunctionEntry Direct(FunctionEntry entry) {
    entry.funcTable = false;
    return entry;
}

FunctionEntry AppCentre() {
    FunctionEntry entry{u"应用中心", u"", u"308", u"", 260};
    entry.alias = u"添加应用";
    entry.ownerMessage = WM_APPSTORE_UPDATE;
    entry.sourceCategory = true;
    return entry;
}

// The memo is a free window; it records its own code, not the FuncId of its Func row.
FunctionEntry Memo() {
    FunctionEntry entry{u"备忘录", u"", u"401", u"", 297};
    entry.shownAs = FunctionKind::Window;
    entry.funcCode = false;
    entry.windowWidth = 600;
    entry.windowHeight = 420;
    return entry;
}

// The cloud backup. Backups hold the whole account set: administrators only.
FunctionEntry NetBackup() {
    FunctionEntry entry = Modal(u"网络备份", u"423", 320);
    entry.adminOnly = true;
    return entry;
}

const std::vector<FunctionEntry> kEntries = {
    Direct({u"打印模板设置", u"1700", u"405", u"", 283}),
    Direct({u"淘宝数据同步", u"", u"407", u"", 293}),
    {u"收款单", u"2200", u"213", u"收款单", 165},
    {u"付款单", u"2300", u"214", u"付款单", 165},
    {u"销售单", u"0300", u"103", u"销售", 273},
    {u"销售单查询", u"0300", u"217", u"销售", 273, WM_BILL_SWITCHVIEW, 1, -1},
    {u"进货单", u"0400", u"104", u"进货", 273},
    {u"进货单查询", u"0400", u"218", u"进货", 273, WM_BILL_SWITCHVIEW, 1, -1},
    {u"客户报价", u"1201", u"105", u"", 301, WM_CUSTPRICE_SHOWVIEW, 0, 0},
    {u"货品库存", u"1000", u"106", u"", 151},
    {u"客户欠款", u"1100", u"107", u"", 152},
    {u"供应商欠款", u"1300", u"108", u"", 153},
    {u"资金流水", u"0800", u"101", u"", 139},
    {u"结算账户", u"1800", u"140", u"", 310},
    {u"库存统计报告", u"0500", u"201", u"", 279},
    {u"应收欠款报告", u"0600", u"202", u"", 277},
    {u"应付欠款报告", u"0700", u"203", u"", 278},
    {u"收支统计报告", u"1600", u"204", u"", 243},
    {u"利润统计报告", u"0900", u"205", u"", 232},
    {u"应付对账单", u"2000", u"208", u"应付", 311},
    {u"应收对账单", u"1900", u"207", u"应收", 311},
    {u"库存预警报告", u"2100", u"206", u"", 312},
    {u"收支项目", u"1400", u"110", u"", 154},
    {u"销售统计报告", u"2600", u"215", u"销售", 331},
    {u"进货统计报告", u"2500", u"216", u"进货", 331},
    AppCentre(),
    Memo(),
    NetBackup(),
    Modal(u"短信群发", u"414", 334),
    Modal(u"商铺秘书", u"428", 333),
};

} // namespace

const std::vector<FunctionEntry>& CFunctionTable::Entries() {
    return kEntries;
}

std::vector<FunctionEntry> CFunctionTable::TabPages() {
    std::vector<FunctionEntry> tabs;
    for (const FunctionEntry& entry : kEntries) {
        if (entry.shownAs == FunctionKind::Tab) {
            tabs.push_back(entry);
        }
    }
    return tabs;
}

const FunctionEntry* CFunctionTable::Find(const CString& name) {
    for (const FunctionEntry& entry : kEntries) {
        if (name == entry.name || (entry.alias != nullptr && name == entry.alias)) {
            return &entry;
        }
    }
    return nullptr;
}
