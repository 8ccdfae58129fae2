/*
 * Turns the current record of a product query into a row of texts and works out the keys that
 * order keyword results. MakePriceQueryRow fills the fields first and computes the keys last,
 * since they are read from the stored name and search code. SortPriceRows uses the stored keys as
 * they are, so a row whose name, code or keyword changes needs SetPriceRowKeys again before
 * sorting.
 */
#include "PriceQueryRow.h"

#include "CppSQLite3.h"
#include "Util.h"

#include <cstdlib>

namespace {

// Builds the format in a first pass: 2 decimals give "%.02f", which turns 3.5 into "3.50".
CString NumberText(double value, int decimals) {
    CString format;
    format.Format(u"%%.0%df", decimals);
    CString text;
    text.Format(format.GetString(), value);
    return text;
}

} // namespace

int PriceQueryRow::ProductId() const {
    // Empty text converts to 0, so a row that was never filled has the product ID 0.
    return std::atoi(fields[ProductID].ToUtf8().c_str());
}

PriceQueryRow MakePriceQueryRow(const CppSQLite3Query& query, int countDecimals, int priceDecimals,
                                const CString& highLimit, const CString& lowLimit,
                                const CString& keyword) {
    PriceQueryRow row;
    row[PriceQueryRow::ProductName] = query.getStringField(u"ProductName");
    row[PriceQueryRow::CurStock] = NumberText(query.getFloatField(u"CurStock"), countDecimals);
    row[PriceQueryRow::UnitName] = query.getStringField(u"UnitName");
    row[PriceQueryRow::InPrice] = NumberText(query.getFloatField(u"InPrice"), priceDecimals);
    row[PriceQueryRow::WholesalePrice] =
        NumberText(query.getFloatField(u"WholesalePrice"), priceDecimals);
    row[PriceQueryRow::Price] = NumberText(query.getFloatField(u"Price"), priceDecimals);
    row[PriceQueryRow::ProductID].Format(u"%d", query.getIntField(u"ProductID"));
    row[PriceQueryRow::IsLocal].Format(u"%d", query.getIntField(u"IsLocal"));
    row[PriceQueryRow::ProductCode] = query.getStringField(u"ProductCode");
    row[PriceQueryRow::SecUnitName] = query.getStringField(u"SecUnitName");
    row[PriceQueryRow::Coefficient] = query.getStringField(u"Coefficient");
    row[PriceQueryRow::HighLimit] = highLimit;
    row[PriceQueryRow::LowLimit] = lowLimit;
    row[PriceQueryRow::SearchCode] = query.getStringField(u"SearchCode");
    SetPriceRowKeys(row, keyword);
    return row;
}

// The name is searched with the keyword as typed, the code with its capitals. For "ab", the name
// "Xab" and the code "QAB" the keys are name position 1, code position 1 and length 3.
void SetPriceRowKeys(PriceQueryRow& row, const CString& keyword) {
    const CString& name = row[PriceQueryRow::ProductName];
    row.nNameLen = name.GetLength();
    CString upper = keyword;
    upper.MakeUpper();
    row.nNamePos = name.Find(keyword);
    row.nCodePos = row[PriceQueryRow::SearchCode].Find(upper);
}

void SortPriceRows(std::vector<PriceQueryRow>& rows) {
    CUtil::SortRecordsByKeys(rows, [](const PriceQueryRow& row) {
        return CUtil::SortKeys{row.nNamePos, row.nCodePos, row.nNameLen};
    });
}
