#pragma once

// Static helpers of the pages: grid look and cell texts, number and money texts, text
// helpers, Excel export and cell reading, JSON replies, e-mail check, file helpers and the
// resource-tree document of a user's permissions. The grid and Excel members work on Qt
// and spreadsheet libraries and are built in lumaro_utilui; this header names their types
// only.

#include "CString.h"
#include "CStringArray.h"
#include "Registry.h"
#include "WinTypes.h"

#include <json/value.h>

#include <utility>
#include <vector>

class CExcelRange;
class CExcelSheet;
class CSpreadGrid;
class CppSQLite3DB;
class CppSQLite3Query;

class CUtil {
public:
    // Grid helpers (lumaro_utilui). A null grid makes each of them do nothing.
    // The common look: pointers, colours, tips and the shared 宋体 font; without the first
    // flag whole rows are selected; the header-row flag gives row 1 a semibold header look.
    static void InitGridStyle(CSpreadGrid* grid, BOOL first, BOOL headerRow);
    // Column i (0 the row-header column) gets ratio i of the total width less 16 pixels
    // (room for the scroll bar); a ratio of exactly 0 also stops the user resizing it; the
    // last negative ratio (above column 0) takes what is left. Ratios may be written as
    // ints or doubles: SetColWidthsByRatio(grid, 416, 4, 0, 0.25, 0.25, -1).
    template <typename... Ratios>
    static void SetColWidthsByRatio(CSpreadGrid* grid, int totalWidth, int count,
                                    Ratios... ratios) {
        const double list[sizeof...(Ratios) + 1] = {static_cast<double>(ratios)..., 0.0};
        ApplyColWidthRatios(grid, totalWidth - 16, count, list,
                            static_cast<int>(sizeof...(Ratios)));
    }
    // The same over the total width less the reserved width, which is the last argument:
    // SetColWidthsByRatioEx(grid, 500, 3, 0, 0.5, -1, 20).
    template <typename... Args>
    static void SetColWidthsByRatioEx(CSpreadGrid* grid, int totalWidth, int count,
                                      Args... ratiosThenReserved) {
        static_assert(sizeof...(Args) >= 1, "the reserved width is the last argument");
        const double list[] = {static_cast<double>(ratiosThenReserved)...};
        const int ratioCount = static_cast<int>(sizeof...(Args)) - 1;
        ApplyColWidthRatios(grid, totalWidth - static_cast<int>(list[ratioCount]), count, list,
                            ratioCount);
    }
    // The same with the ratios in an array of count values and the width to share.
    static void ApplyColWidthRatios(CSpreadGrid* grid, int width, int count, const double* ratios,
                                    int ratioCount);
    // The cell's text (or tag) without trailing spaces, tabs and line ends.
    static CString GetCellText(CSpreadGrid* grid, int col, int row);
    static CString GetCellTag(CSpreadGrid* grid, int col, int row);
    // Background and text colour of the whole row, or of one cell.
    static void SetRowFontColor(CSpreadGrid* grid, int row, COLORREF back, COLORREF fore);
    static void SetCellFontColor(CSpreadGrid* grid, int col, int row, COLORREF back, COLORREF fore);

    // Number and money texts.
    // "%0.<places>f" of the value.
    static CString FormatDecimal(double value, int decimalPlaces);
    // Removes every ",", "$" and "￥" in place.
    static void StripMoneyChars(CString& text);
    // The value after the money signs are removed, as the C runtime reads a leading number
    // (nothing readable gives 0.0). Always TRUE.
    static BOOL ParseMoneyText(CString& text, double* value);
    // An optional "-" followed by ASCII digits and at most one full stop; "" is not.
    static BOOL IsNumberText(const CString& text);

    // Text helpers.
    // Empties pieces and cuts text at every separator; the rest after the last separator
    // is always added, so "" gives one empty piece. Returns the number of pieces.
    static int SplitString(const CString& text, char16_t separator, CStringArray& pieces);
    // Orders search rows ("~"-joined fields) by the integer fields a, b and c: rows with a
    // match in field a first by its position, then matches in field b, shorter field c
    // first on a tie. Returns the row count.
    static int SortRowsByKeys(CStringArray& rows, int keyA, int keyB, int keyC);
    // The three keys of one row, for the record form below.
    struct SortKeys {
        long a = -1;
        long b = -1;
        long c = 0;
    };
    // The rule of SortRowsByKeys: whether the row with keys before and the row after it
    // change places.
    static bool IsExchangedByKeys(const SortKeys& before, const SortKeys& after);
    // The same order over records; keysOf(row) gives a row's SortKeys. Returns the count.
    template <class Row, class KeysOf>
    static int SortRecordsByKeys(std::vector<Row>& rows, KeysOf keysOf) {
        const int count = static_cast<int>(rows.size());
        for (int i = 0; i < count; ++i) {
            for (int j = i - 1; j >= 0; --j) {
                if (IsExchangedByKeys(keysOf(rows[j]), keysOf(rows[j + 1]))) {
                    std::swap(rows[j], rows[j + 1]);
                }
            }
        }
        return count;
    }
    // U+3000 becomes a space, U+FF01..U+FF5E the ASCII characters 0x21..0x7E.
    static CString ToHalfWidth(const CString& text);
    // Every \uXXXX replaced by its character; the runs between are OEM bytes read as UTF-8.
    static CString DecodeUnicodeEscapes(const CString& text);
    // The first length characters as hexadecimal digits; other characters count as 0.
    static int HexToInt(const char16_t* text, int length);

    // Excel (lumaro_utilui). Files are written as .xlsx; the save dialog, the message box
    // and the desktop's opening of the file can be replaced for tests (UtilUiHooks.h).
    // Query rows under the header captions: format "-1" writes the field as text, a number
    // of decimals as a number shown with them. 1 written and opened, 0 written but not
    // opened (or not written), -1 cancelled.
    static int ExportRowsToExcelFile(const CString& title, CppSQLite3Query query,
                                     const CString& headers, const CString& fields,
                                     const CString& formats);
    // "|"-joined rows, every cell as text. -1 also for an empty list.
    static int ExportListToExcel(const CString& title, const CString& headers,
                                 const CStringArray& rows);
    // The visible cells of the grid with its header rows and spans. TRUE when written.
    static BOOL ExportGridToExcel(CSpreadGrid* grid, const CString& title);
    // The cell (row and column from 1) of an open sheet as text (cut to maxLength when
    // that is above 0), or without the flag as "%0.8lf" of its number; "" when the cell
    // cannot be read so. The range is left on the cell read.
    static CString GetExcelCellText(const CExcelSheet& sheet, CExcelRange& range, int row, int col,
                                    int maxLength, BOOL asText);
    static CString GetExcelCellText50(const CExcelSheet& sheet, CExcelRange& range, int row,
                                      int col, BOOL asText);

    // Parses a JSON reply from its UTF-8 text, so that no character is lost; the null value
    // for an empty text or one that is not JSON (logged, without the text). Strings hold
    // UTF-8 (CString::FromUtf8 reads them back).
    static Json::Value ParseJsonData(const CString& text);

    // At least 5 characters, a letter or digit first, only e-mail characters, one "@" with
    // 1 to 3 full stops after it, no "@." or ".@" and no full stop at the end.
    static BOOL IsValidEmail(const CString& text);
    // ASCII letter, digit, "-", ".", "@" or "_".
    static BOOL IsEmailChar(char16_t ch);
    // The default value of the registry key below the root: TRUE with the text, cut to what
    // a 1024-byte buffer holds (511 UTF-16 characters and the terminator); FALSE with the text
    // emptied when the key or its default value is missing.
    static BOOL ReadRegDefaultValue(HKEY root, const CString& subKey, CString& text);
    // Whether a file matches the path or wildcard pattern (* and ? in the last part).
    static BOOL FileExists(const CString& pattern);
    // Appends the full path of every match of the pattern (the array is not emptied).
    static void ListFiles(const CString& pattern, CStringArray& files);

    // The resource-tree XML (encoding gb2312) of the user's resources in the account set:
    // one element per top-level resource, its children inside, value IsOK and id ResCode.
    static CString BuildResourceTreeXml(CppSQLite3DB& db, const CString& userName);
};
