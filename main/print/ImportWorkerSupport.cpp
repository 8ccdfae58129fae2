/*
 * Reads the import sheet's cells as cleaned texts or number texts, strips money signs and rewrites
 * amounts in one format, so that a worker can go from cell to stored value in that order.
 */
#include "ImportWorkerSupport.h"

#include "ImportFrame.h"
#include "SysBLL.h"
#include "Util.h"

namespace import_support {

CString CleanText(const CImportRow& row, int column, int maxLength) {
    CString text = row.Text(column, maxLength);
    CSysBLL::GetSafeString(text);
    return text;
}

CString NumberOrText(const CImportRow& row, int column) {
    CString number = row.Number(column);
    return number.IsEmpty() ? row.Text(column, 0) : number;
}

void StripAmountSigns(CString& text) {
    text.Remove(u',');
    text.Remove(u'\uFF0C');
    // Only one sign goes, after the commas: "￥1,200" becomes "1200".
    if (!text.IsEmpty() && (text[0] == u'\uFFE5' || text[0] == u'$')) {
        text = text.Mid(1);
    }
}

CString FormatNumberText(const CString& text, const CString& format) {
    if (!CUtil::IsNumberText(text)) {
        return u"0";
    }
    CString formatted;
    formatted.Format(format.GetString(), _tstof(text));
    return formatted;
}

} // namespace import_support
