#pragma once

// The product page's rows as it reads them, and the order of a keyword search: rows whose
// name holds the keyword first (earlier position, then shorter name), then rows whose
// search code holds it (likewise), then the rest (shorter name first). Rows that tie keep
// the order they were read in, so the result does not depend on more than that.

#include "CString.h"

#include <QWidget>

#include <functional>

struct ProductRow {
    enum Text {
        ProductCode,
        ProductName,
        SearchCode,
        TypeName,
        UnitName,
        Further1,
        Further2,
        Further3,
        Further4,
        ProductID,
        SecUnitName,
        Coefficient,
        Further5,
        Remark,
        TextCount
    };
    CString texts[TextCount];
    int nCodePos = -1; // the keyword in capitals within SearchCode; -1 when absent
    int nNamePos = -1; // the keyword as typed within ProductName; -1 when absent
    int nNameLen = 0;  // characters of ProductName

    CString& operator[](Text text) { return texts[text]; }
    const CString& operator[](Text text) const { return texts[text]; }
};

// The three keys of a row for a cleaned keyword.
void SetProductRowKeys(ProductRow& row, const CString& cleanedKeyword);
// Cleans the keyword, fills the keys and reorders rows in place; a keyword that cleans to
// nothing leaves the order.
void SortProductRowsByKeyword(ProductRow* rows, int count, CString keyword);

// The product page's static texts in red on their parent's background.
void ColourProductStaticTexts(QWidget* page);
// Runs one read of a product's stock figures; a database error is shown under the caption
// "货品" and ends the read. False when it failed.
bool ReadProductStock(const std::function<void()>& read, QWidget* parent = nullptr);
