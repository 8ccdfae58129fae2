#include "SettleAcctRows.h"

#include <algorithm>
#include <tuple>

namespace {

// What a row is ordered by: a missing match sorts after every position.
std::tuple<bool, int, bool, int, int> OrderKey(const SettleAcctRow& row, const CString& keyword,
                                               const CString& upperKeyword) {
    const int namePos = row.name.Find(keyword);
    const int codePos = row.searchCode.Find(upperKeyword);
    return {namePos < 0, namePos, codePos < 0, codePos, row.name.GetLength()};
}

} // namespace

std::vector<SettleAcctRow> ReadSettleAcctRows(CppSQLite3Query& query) {
    std::vector<SettleAcctRow> rows;
    for (; !query.eof(); query.nextRow()) {
        SettleAcctRow row;
        row.id = query.getStringField(u"SettleAcctID");
        row.name = query.getStringField(u"SettleAcctName");
        row.bankName = query.getStringField(u"BankName");
        row.bankNo = query.getStringField(u"BankNo");
        row.searchCode = query.getStringField(u"SearchCode");
        row.isSystem = query.getStringField(u"IsSystem");
        row.curAmount = query.getFloatField(u"CurAmount", 0.0);
        rows.push_back(row);
    }
    return rows;
}

void SortSettleAcctRowsByKeyword(std::vector<SettleAcctRow>& rows, const CString& keyword) {
    if (keyword.IsEmpty()) {
        return;
    }
    CString upper = keyword;
    upper.MakeUpper();
    std::stable_sort(rows.begin(), rows.end(), [&](const SettleAcctRow& a, const SettleAcctRow& b) {
        return OrderKey(a, keyword, upper) < OrderKey(b, keyword, upper);
    });
}
