/*
 * Keeps one constant table of import kinds and finds an entry by its number with a linear search.
 */
#include "ImportKinds.h"

namespace {

// Shared by kinds 5 and 6, so a change here alters the title row of both.
const char16_t* const kBillLineTitles = u"货品代码,品名规格(必填),数量,单价";

const ImportKindInfo kKinds[] = {
    {1, u"客户资料", u"客户资料导入模板", false,
     u"客户名称(必填),联系人,电话,传真,电子邮件,QQ,地址,邮编,欠款金额,备注"},
    {2, u"供应商资料", u"供应商资料导入模板", false,
     u"供应商名称(必填),联系人,电话,传真,电子邮件,QQ,地址,邮编,应付金额,备注"},
    {3, u"大客户批发价", u"大客户批发价资料导入模板", false, u"客户名称,品名规格,单位,价格"},
    {4, u"货品资料", u"货品资料导入模板", false,
     u"货品代码,品名规格(必填),货品类别,主计量单位,辅计量单位,换算率(辅/主),库存数量,进货价,"
     u"批发价,零售价,最高库存,最低库存,备注"},
    {5, u"销售资料", u"销售资料导入模板", true, kBillLineTitles},
    {6, u"进货资料", u"进货资料导入模板", true, kBillLineTitles},
    {7, u"通讯录", u"通讯录导入模板", false, u"分组名称,联系人,手机号码"},
};

} // namespace

// The pointer leads into the static table, so it stays valid and must not be freed.
const ImportKindInfo* FindImportKind(int kind) {
    for (const ImportKindInfo& info : kKinds) {
        if (info.kind == kind) {
            return &info;
        }
    }
    return nullptr;
}
