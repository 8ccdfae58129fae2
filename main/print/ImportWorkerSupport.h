#pragma once

// What the import workers share: reading and normalising the number columns, and the
// cleaning of every text before it reaches the business logic.

#include "CString.h"

class CImportRow;

namespace import_support {

// A cell as text cut to maxLength, cleaned with CSysBLL::GetSafeString.
CString CleanText(const CImportRow& row, int column, int maxLength);
// A number column: the cell's number ("%0.8lf"; an empty cell "0.00000000"), or, for a text
// cell that is no plain number such as "￥1,200", that text, so that the worker's own
// cleaning of money signs sees it.
CString NumberOrText(const CImportRow& row, int column);
// Removes every "," (also the full-width one the text cleaning makes of it) and a leading
// "￥" or "$".
void StripAmountSigns(CString& text);
// The text written again with the number format ("%.02f") when it is a number (CUtil::
// IsNumberText), else "0".
CString FormatNumberText(const CString& text, const CString& format);

} // namespace import_support
