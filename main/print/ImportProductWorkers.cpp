/*
 * Stores product rows and customer price rows from a sheet, one row at a time. A product row is
 * read, checked and formatted before the first write, then matched by name to an own product and
 * updated or added; catalogue products of its name or code are deleted and its stock is written
 * last. A price row needs an existing customer and product, and names found missing are remembered
 * to spare later rows the query. Bad rows come back as invalid, while a price row's lookup that
 * could not run throws.
 */
#include "ImportProductWorkers.h"

#include "CppSQLite3.h"
#include "CustomerBLL.h"
#include "ImportWorkerSupport.h"
#include "NumberInput.h"
#include "PageContext.h"
#include "ProductsBLL.h"
#include "SysBLL.h"

#include <iterator>
#include <vector>

using namespace import_support;

namespace {

const char16_t* const kWarehouse = u"默认仓库";
// Serves both as the cut length of the name and as the limit above which a row is refused; the two
// must stay equal.
constexpr int kNameLength = 300;

// The number columns of a product row, in the order ImportRow reads them.
struct FigureColumn {
    int column;
    const char16_t* what;
};
// The order must match the texts array in ImportRow, which is read with the same index; positions
// 1 and 2, stock and purchase price, are also used directly there. The labels go into the messages
// for refused rows.
const FigureColumn kFigureColumns[] = {{6, u"换算率"},   {7, u"库存数量"}, {8, u"进货价"},
                                       {9, u"批发价"},   {10, u"零售价"},  {11, u"最高库存"},
                                       {12, u"最低库存"}};
// Ends with a separator because the unit reason may be appended to it.
const char16_t* const kStockReason = u"最高,最低库存不可小于0，且最高库存不可小于最低库存;  ";
const char16_t* const kUnitReason =
    u"主单位不存在，辅单位和换算率需为空，主辅单位均不为空,且不可相同，则换算率须大于0，反之，"
    u"换算率大于0，主辅单位不可为空 ";

// The stored product a row updates: the first own product of the name. Catalogue products
// of the name do not count; they make way for the row's product.
struct StoredProduct {
    // 0 means that no own product has the name.
    int id = 0;
    CString typeName;
    CString unitName;
    CString code;
    CString secUnitName;
};

// The code is left empty so that the search goes by name alone. A null IsLocal reads as 0 and is
// skipped like a catalogue product.
StoredProduct FindOwnProduct(CppSQLite3DB& db, const CString& name) {
    StoredProduct product;
    for (CppSQLite3Query query = CProductsBLL().GetProductByNameOrCode(db, name, u""); !query.eof();
         query.nextRow()) {
        if (query.getIntField(u"IsLocal", 0) != 1) {
            continue;
        }
        product.id = query.getIntField(u"ProductID", 0);
        product.typeName = query.getStringField(u"TypeName");
        product.unitName = query.getStringField(u"UnitName");
        product.code = query.getStringField(u"ProductCode");
        product.secUnitName = query.getStringField(u"SecUnitName");
        break;
    }
    return product;
}

} // namespace

// Two shapes pass: no secondary unit with a rate of 0, or two different units with a rate above 0.
// Units 箱 and 瓶 with rate 12 pass; 箱 alone with rate 12 fails, and so does 瓶 with 瓶. An empty rate
// converts to 0, and the first shape does not ask for a main unit.
bool CImportProducts::PassesUnitRule(const CString& unit, const CString& secUnit,
                                     const CString& rate) {
    const double coefficient = _tstof(rate);
    if (secUnit.IsEmpty() && coefficient == 0.0) {
        return true;
    }
    return !unit.IsEmpty() && !secUnit.IsEmpty() && unit != secUnit && coefficient > 0.0;
}

// Equal limits pass, so two empty cells (0 and 0) do too. A lower limit of 5 with an empty upper
// one fails, because 0 is less than 5.
bool CImportProducts::PassesStockRule(const CString& highLimit, const CString& lowLimit) {
    const double high = _tstof(highLimit);
    const double low = _tstof(lowLimit);
    return high >= 0.0 && low >= 0.0 && high >= low;
}

void CImportProducts::RemoveCatalogueProducts(const CString& name, const CString& code) {
    CppSQLite3DB& db = m_context.m_db;
    CProductsBLL productsBLL;
    // The IDs are collected first so that no product is deleted while the query is still stepping
    // over the products.
    std::vector<int> catalogue;
    for (CppSQLite3Query query = productsBLL.GetProductByNameOrCode(db, name, code); !query.eof();
         query.nextRow()) {
        if (query.getIntField(u"IsLocal", 0) == 0) {
            catalogue.push_back(query.getIntField(u"ProductID", 0));
        }
    }
    // The deletion writes the change-log entry that takes the line out of the catalogue
    // quick-search list.
    for (int productID : catalogue) {
        productsBLL.DeleteProducts(db, productID);
    }
}

// Every check up to the stored product's lookup needs only the row itself, so a row refused there
// has touched nothing in the database.
ImportRowResult CImportProducts::ImportRow(const CImportRow& row, CString& failedRow) {
    const CString& countFormat = m_context.m_strCountFmt;
    const CString& priceFormat = m_context.m_strPriceFmt;
    const CString name = CleanText(row, 2, kNameLength);
    const CString code = CleanText(row, 1, 30);
    CString typeName = CleanText(row, 3, 30);
    CString unit = CleanText(row, 4, 30);
    const CString secUnit = CleanText(row, 5, 30);
    const CString rate = row.Number(6);
    CString stock = NumberOrText(row, 7);
    CSysBLL::GetSafeString(stock);
    CString inPrice = NumberOrText(row, 8);
    CString wholesalePrice = NumberOrText(row, 9);
    CString price = NumberOrText(row, 10);
    const CString highLimit = row.Number(11);
    const CString lowLimit = row.Number(12);
    const CString remark = CleanText(row, 13, 200);

    // The limits come before the prices here, unlike in the sheet. The captures are references, so
    // the failed row shows the values as they stand at the refusal: formatted figures, or a type
    // and unit already filled in from the stored product.
    auto invalid = [&](const CString& reason) {
        failedRow.Format(u"'%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s", code, name, typeName, unit,
                         secUnit, rate, stock, highLimit, lowLimit, inPrice, wholesalePrice, price,
                         reason);
        return ImportRowResult::Invalid;
    };
    if (name.IsEmpty()) {
        return invalid(u"品名规格为空");
    }
    // The name is the key: cut short it could update another product.
    if (row.Text(2, 0).GetLength() > kNameLength) {
        // Measured on the uncut cell, since the name read above was already cut to 300 characters
        // and could not show the excess.
        return invalid(u"品名规格超过300个字符");
    }
    for (const FigureColumn& figure : kFigureColumns) {
        if (row.IsError(figure.column)) {
            return invalid(CString(figure.what) + u"无效，请输入正确的数字！");
        }
    }
    CString reason;
    // Both rules are checked before returning, so one failed row can carry both reasons.
    if (!PassesStockRule(highLimit, lowLimit)) {
        reason = kStockReason;
    }
    if (!PassesUnitRule(unit, secUnit, rate)) {
        reason += kUnitReason;
    }
    if (!reason.IsEmpty()) {
        return invalid(reason);
    }
    // The full-width yen sign has to go before the formatting, which expects a plain number; the
    // prices get the same treatment in the loop.
    stock.Remove(u'\uFFE5');
    stock = FormatNumberText(stock, countFormat);
    for (CString* figure : {&inPrice, &price, &wholesalePrice}) {
        CSysBLL::GetSafeString(*figure);
        figure->Remove(u'\uFFE5');
        *figure = FormatNumberText(*figure, priceFormat);
    }
    // A figure no shop reaches is refused here as a bad row; the services would refuse it too,
    // as a failure of the whole import.
    const CString* texts[] = {&rate,  &stock,     &inPrice, &wholesalePrice,
                              &price, &highLimit, &lowLimit};
    double values[std::size(kFigureColumns)] = {};
    for (std::size_t i = 0; i < std::size(kFigureColumns); ++i) {
        // Empty text counts as zero, which lets the rate and limits through when their cells held
        // no number.
        if (!ReadNumberInput(*texts[i], kFigureColumns[i].what, values[i], reason,
                             EmptyNumber::Zero)) {
            return invalid(reason);
        }
    }
    // Stock and purchase price can each be acceptable while their product is not, so the stock
    // value is checked separately.
    if (!CheckNumberProduct(values[1], values[2], u"库存数量×进货价", reason)) {
        return invalid(reason);
    }

    CppSQLite3DB& db = m_context.m_db;
    CProductsBLL productsBLL;
    const StoredProduct stored = FindOwnProduct(db, name);
    if (stored.id > 0) {
        // With "A1" stored, a row must bring "A1" again: an empty code is refused here and "B2" by
        // the next check. A product stored without a code passes both and takes the row's code.
        if (code.IsEmpty() && !stored.code.IsEmpty()) {
            return invalid(u"原货品有货品代码");
        }
        if (!stored.code.IsEmpty() && stored.code != code) {
            return invalid(u"货品代码或品名规格重复");
        }
        // An empty type or main unit keeps the stored one, as the update writes whatever it is
        // given.
        if (typeName.IsEmpty()) {
            typeName = stored.typeName;
        }
        if (unit.IsEmpty()) {
            unit = stored.unitName;
        }
        // The unit rule saw only the sheet's units. For a product stored as 箱 with secondary unit
        // 瓶, a row with main unit 瓶 and no secondary unit passes that rule and is refused here.
        if (!unit.IsEmpty() && unit == stored.secUnitName) {
            return invalid(u"货品主单位和辅助计量单位重复");
        }
        if (productsBLL.UpdateProducts(db, stored.id, name, code, typeName, unit, stock, inPrice,
                                       price, wholesalePrice, remark, secUnit, rate) != 1) {
            return invalid(u"货品更新失败");
        }
        // Done only after the update succeeded, so a refused row leaves the catalogue products in
        // place.
        RemoveCatalogueProducts(name, code);
        productsBLL.AddStockProducts(db, name, kWarehouse, unit, stock, stock, highLimit, lowLimit,
                                     m_cache);
        return ImportRowResult::Updated;
    }
    // A catalogue product of the code makes way below; only an own one refuses it.
    if (!code.IsEmpty() && productsBLL.IsExistsByCode(db, code)) {
        return invalid(u"货品代码重复");
    }
    RemoveCatalogueProducts(name, code);
    // Required as an output argument but not read afterwards; finalize() closes the returned query
    // before the stock is written.
    bool exists = false;
    // The answer is not read: the product's own row is the shortest one to give.
    productsBLL
        .AddProducts(db, name, code, typeName, unit, stock, inPrice, price, wholesalePrice, secUnit,
                     rate, false, remark, exists, m_cache)
        .finalize();
    productsBLL.AddStockProducts(db, name, kWarehouse, unit, stock, stock, highLimit, lowLimit,
                                 m_cache);
    return ImportRowResult::Added;
}

void CImportProducts::AfterCommit(int /*added*/, int /*updated*/) {
    // Updates rewrite quick-search lines too, so any stored row is replayed.
    m_context.UpdateProdListCache();
}

// A price belongs to a customer, product and unit together. Refused rows are only counted, as no
// failed row is filled in.
ImportRowResult CImportWholesalePrices::ImportRow(const CImportRow& row, CString& /*failedRow*/) {
    const CString customer = CleanText(row, 1, 50);
    // A customer missing once counts as missing for the rest of this worker's life; the worker
    // itself adds no customers.
    if (customer.IsEmpty() || m_missingCustomers.count(customer) > 0) {
        return ImportRowResult::Invalid;
    }
    const CString product = CleanText(row, 2, 100);
    const CString unit = CleanText(row, 3, 100);
    CString price = NumberOrText(row, 4);
    CSysBLL::GetSafeString(price);
    StripAmountSigns(price);
    price = FormatNumberText(price, m_context.m_strPriceFmt);

    CppSQLite3DB& db = m_context.m_db;
    CString error;
    {
        CppSQLite3Query query = CCustomerBLL().QueryCompanyByName(db, customer, error);
        if (query.isNull()) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, error);
        }
        if (query.eof()) {
            m_missingCustomers.insert(customer);
            return ImportRowResult::Invalid;
        }
    }
    // Looked up only after the customer was found, so a row with an unknown customer never adds
    // its product to the missing set.
    if (m_missingProducts.count(product) > 0) {
        return ImportRowResult::Invalid;
    }
    CProductsBLL productsBLL;
    {
        CppSQLite3Query query = productsBLL.GetProductByName(db, product);
        if (query.isNull()) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, u"GetProductByName");
        }
        if (query.eof()) {
            m_missingProducts.insert(product);
            return ImportRowResult::Invalid;
        }
    }
    // The row of exactly this customer, product and unit: a key search would also find a
    // product whose name merely contains this one.
    int priceID = 0;
    for (CppSQLite3Query query = productsBLL.GetCompPriceByName(db, product, customer);
         !query.eof(); query.nextRow()) {
        if (unit == query.getStringField(u"UnitName")) {
            priceID = query.getIntField(u"CompPriceID", 0);
            break;
        }
    }
    // Clears what the customer lookup may have left, so the check below sees only the text of the
    // price update.
    error.Empty();
    const int result =
        productsBLL.UpdateCompPrice(db, priceID, customer, product, unit, price, error, true);
    if (result < 0 || !error.IsEmpty()) {
        return ImportRowResult::Invalid;
    }
    return priceID > 0 ? ImportRowResult::Updated : ImportRowResult::Added;
}
