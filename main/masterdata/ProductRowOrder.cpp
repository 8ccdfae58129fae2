/*
 * Orders product rows for a keyword search and gives the product page two helpers, one for label
 * colours and one for guarded stock reads. The sort cleans the keyword once, stores match
 * positions and name length in each row, and then compares only those stored numbers.
 */
#include "ProductRowOrder.h"

#include "CppSQLite3.h"
#include "MsgBoxDlg.h"
#include "SkinLabel.h"
#include "SysBLL.h"

#include <QLabel>

#include <algorithm>
#include <tuple>

namespace {

// Smaller sorts first: the match group, the position inside it, the name length.
std::tuple<int, int, int> OrderKey(const ProductRow& row) {
    // The group is compared first: a name hit at 3 in a name of 8 gives {0, 3, 8} and sorts before
    // a code hit {1, 0, 2}.
    if (row.nNamePos > -1) {
        return {0, row.nNamePos, row.nNameLen};
    }
    if (row.nCodePos > -1) {
        return {1, row.nCodePos, row.nNameLen};
    }
    return {2, 0, row.nNameLen};
}

} // namespace

void SetProductRowKeys(ProductRow& row, const CString& cleanedKeyword) {
    const CString& name = row[ProductRow::ProductName];
    row.nNameLen = name.GetLength();
    if (cleanedKeyword.IsEmpty()) {
        row.nNamePos = -1;
        row.nCodePos = -1;
        return;
    }
    // Only the code is searched in capitals, so a typed "ab" finds the code "XAB" at 1.
    CString upper = cleanedKeyword;
    upper.MakeUpper();
    row.nNamePos = name.Find(cleanedKeyword);
    row.nCodePos = row[ProductRow::SearchCode].Find(upper);
}

void SortProductRowsByKeyword(ProductRow* rows, int count, CString keyword) {
    CSysBLL::GetSafeString(keyword);
    if (keyword.IsEmpty() || rows == nullptr || count < 2) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        SetProductRowKeys(rows[i], keyword);
    }
    std::stable_sort(rows, rows + count, [](const ProductRow& a, const ProductRow& b) {
        return OrderKey(a) < OrderKey(b);
    });
}

void ColourProductStaticTexts(QWidget* page) {
    if (page == nullptr) {
        return;
    }
    // The page's own texts only: the pickers it holds keep their colours.
    for (QLabel* label : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* skinned = qobject_cast<CSkinLabel*>(label)) {
            skinned->SetTextColor(0x0000FF); // the skinned label paints with its own colour
        }
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
        label->setPalette(palette);
        label->setAutoFillBackground(false);
    }
}

bool ReadProductStock(const std::function<void()>& read, QWidget* parent) {
    try {
        // Only a database exception is turned into false; another exception passes on to the
        // caller.
        read();
        return true;
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(u"货品", e.errorMessage(), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, parent);
        return false;
    }
}
