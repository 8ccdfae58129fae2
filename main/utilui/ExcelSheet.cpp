#include "ExcelSheet.h"

#include "ProgramFolder.h"
#include "XmlDoc.h"

#include <freexl.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

const CExcelSheet::Cell& EmptyCell() {
    static const CExcelSheet::Cell empty;
    return empty;
}

CString Utf8(const char* text) {
    return text == nullptr ? CString() : CString::FromUtf8(text);
}

// The first bytes tell the kind: a zip archive is .xlsx, an OLE2 compound file .xls.
enum class FileKind { Unknown, Xls, Xlsx };

FileKind SniffKind(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof(head));
    if (in.gcount() >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) {
        return FileKind::Xlsx;
    }
    static const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (in.gcount() == 8 && std::equal(head, head + 8, ole)) {
        return FileKind::Xls;
    }
    return FileKind::Unknown;
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// The whole entry as UTF-16 text; false when it is missing or unreadable.
bool ReadEntry(zip_t* archive, const std::string& name, CString& text) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), ZIP_FL_NOCASE, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return false;
    }
    zip_file_t* file = zip_fopen(archive, name.c_str(), ZIP_FL_NOCASE);
    if (file == nullptr) {
        return false;
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        return false;
    }
    text = CString::FromUtf8(bytes);
    return true;
}

// Parses the part and puts the cursor on its root, which attribute reads by position need.
void LoadPart(CXmlDoc& doc, const CString& text) {
    doc.SetText(text);
    doc.ResetPosition();
    doc.FindElement(nullptr);
}

// "BC12" to column 55 and row 12; false when it is no cell reference.
bool ParseCellRef(const CString& ref, int& row, int& col) {
    int i = 0;
    col = 0;
    while (i < ref.GetLength()) {
        const char16_t ch = ref[i];
        if (ch >= u'A' && ch <= u'Z') {
            col = col * 26 + (ch - u'A' + 1);
        } else if (ch >= u'a' && ch <= u'z') {
            col = col * 26 + (ch - u'a' + 1);
        } else {
            break;
        }
        ++i;
    }
    row = std::atoi(ref.Mid(i).ToUtf8().c_str());
    return col > 0 && row > 0;
}

// The text of a shared string or inline string element: its t child, or the t of every
// rich-text run (phonetic runs left out).
CString StringItemText(const CXmlDoc& doc, int item) {
    const int plain = doc.FindNextElement(item, 0, u"t");
    if (plain != 0) {
        return doc.GetTextAt(plain);
    }
    CString text;
    for (int run = doc.FindNextElement(item, 0, u"r"); run != 0;
         run = doc.FindNextElement(item, run, u"r")) {
        const int t = doc.FindNextElement(run, 0, u"t");
        if (t != 0) {
            text += doc.GetTextAt(t);
        }
    }
    return text;
}

// The worksheet part of the sheetIndex-th sheet, through the workbook's relationships.
std::string SheetPart(zip_t* archive, int sheetIndex, CString& sheetName) {
    const std::string fallback = "xl/worksheets/sheet" + std::to_string(sheetIndex + 1) + ".xml";
    CString text;
    if (!ReadEntry(archive, "xl/workbook.xml", text)) {
        return fallback;
    }
    CXmlDoc workbook;
    LoadPart(workbook, text);
    const int root = workbook.FindNextElement(0, 0, u"workbook");
    const int sheets = workbook.FindNextElement(root, 0, u"sheets");
    int sheet = 0;
    for (int i = 0; sheets != 0 && i <= sheetIndex; ++i) {
        sheet = workbook.FindNextElement(sheets, sheet, u"sheet");
        if (sheet == 0) {
            return std::string();
        }
    }
    if (sheet == 0) {
        return fallback;
    }
    sheetName = workbook.GetAttributeAt(sheet, u"name");
    const CString id = workbook.GetAttributeAt(sheet, u"r:id");
    CString relsText;
    if (id.IsEmpty() || !ReadEntry(archive, "xl/_rels/workbook.xml.rels", relsText)) {
        return fallback;
    }
    CXmlDoc rels;
    LoadPart(rels, relsText);
    const int relRoot = rels.FindNextElement(0, 0, u"Relationships");
    for (int rel = rels.FindNextElement(relRoot, 0, u"Relationship"); rel != 0;
         rel = rels.FindNextElement(relRoot, rel, u"Relationship")) {
        if (rels.GetAttributeAt(rel, u"Id") != id) {
            continue;
        }
        const std::string target = rels.GetAttributeAt(rel, u"Target").ToUtf8();
        if (target.empty()) {
            return fallback;
        }
        return target[0] == '/' ? target.substr(1) : "xl/" + target;
    }
    return fallback;
}

} // namespace

bool CExcelSheet::Open(const CString& path, int sheetIndex) {
    Close();
    const std::string file = ResolveProgramPathUtf8(path);
    bool read = false;
    switch (SniffKind(file)) {
    case FileKind::Xls:
        read = OpenXls(file, sheetIndex);
        break;
    case FileKind::Xlsx:
        read = OpenXlsx(file, sheetIndex);
        break;
    case FileKind::Unknown:
        m_error = u"不是Excel文件";
        break;
    }
    if (!read) {
        m_cells.clear();
        m_rows = 0;
        m_cols = 0;
    }
    m_open = read;
    return read;
}

void CExcelSheet::Close() {
    m_cells.clear();
    m_rows = 0;
    m_cols = 0;
    m_open = false;
    m_name.Empty();
    m_error.Empty();
}

const CExcelSheet::Cell& CExcelSheet::GetCell(int row, int col) const {
    const auto found = m_cells.find({row, col});
    return found == m_cells.end() ? EmptyCell() : found->second;
}

void CExcelSheet::SetCell(int row, int col, Cell cell) {
    if (row < 1 || col < 1 || cell.kind == CellKind::Empty) {
        return;
    }
    m_rows = std::max(m_rows, row);
    m_cols = std::max(m_cols, col);
    m_cells[{row, col}] = std::move(cell);
}

bool CExcelSheet::OpenXls(const std::string& path, int sheetIndex) {
    const void* handle = nullptr;
    int status = freexl_open(path.c_str(), &handle);
    if (status != FREEXL_OK) {
        m_error.Format(u"无法读取Excel文件(%d)", status);
        if (handle != nullptr) {
            freexl_close(handle);
        }
        return false;
    }
    unsigned sheets = 0;
    const char* name = nullptr;
    unsigned rows = 0;
    unsigned short cols = 0;
    status = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (status == FREEXL_OK && (sheetIndex < 0 || static_cast<unsigned>(sheetIndex) >= sheets)) {
        status = FREEXL_BIFF_ILLEGAL_SHEET_INDEX;
    }
    if (status == FREEXL_OK) {
        status = freexl_get_worksheet_name(handle, static_cast<unsigned short>(sheetIndex), &name);
    }
    if (status == FREEXL_OK) {
        m_name = Utf8(name);
        status = freexl_select_active_worksheet(handle, static_cast<unsigned short>(sheetIndex));
    }
    if (status == FREEXL_OK) {
        status = freexl_worksheet_dimensions(handle, &rows, &cols);
    }
    for (unsigned row = 0; status == FREEXL_OK && row < rows; ++row) {
        for (unsigned short col = 0; status == FREEXL_OK && col < cols; ++col) {
            FreeXL_CellValue value;
            status = freexl_get_cell_value(handle, row, col, &value);
            if (status != FREEXL_OK) {
                break;
            }
            Cell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.kind = CellKind::Number;
                cell.number = value.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.kind = CellKind::Number;
                cell.number = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.kind = CellKind::Text;
                cell.text = Utf8(value.value.text_value);
                break;
            default:
                break;
            }
            SetCell(static_cast<int>(row) + 1, col + 1, std::move(cell));
        }
    }
    freexl_close(handle);
    if (status != FREEXL_OK) {
        m_error.Format(u"无法读取Excel工作表(%d)", status);
        return false;
    }
    return true;
}

bool CExcelSheet::OpenXlsx(const std::string& path, int sheetIndex) {
    int error = 0;
    ZipHandle archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive) {
        m_error.Format(u"无法打开Excel文件(%d)", error);
        return false;
    }
    std::vector<CString> shared;
    CString text;
    if (ReadEntry(archive.get(), "xl/sharedStrings.xml", text)) {
        CXmlDoc strings;
        LoadPart(strings, text);
        const int root = strings.FindNextElement(0, 0, u"sst");
        for (int item = strings.FindNextElement(root, 0, u"si"); item != 0;
             item = strings.FindNextElement(root, item, u"si")) {
            shared.push_back(StringItemText(strings, item));
        }
    }
    const std::string part =
        sheetIndex < 0 ? std::string() : SheetPart(archive.get(), sheetIndex, m_name);
    if (part.empty() || !ReadEntry(archive.get(), part, text)) {
        m_error = u"Excel文件中没有这个工作表";
        return false;
    }
    CXmlDoc sheet;
    LoadPart(sheet, text);
    const int root = sheet.FindNextElement(0, 0, u"worksheet");
    const int data = sheet.FindNextElement(root, 0, u"sheetData");
    int rowNumber = 0;
    for (int row = sheet.FindNextElement(data, 0, u"row"); row != 0;
         row = sheet.FindNextElement(data, row, u"row")) {
        const CString rowAttr = sheet.GetAttributeAt(row, u"r");
        rowNumber = rowAttr.IsEmpty() ? rowNumber + 1 : std::atoi(rowAttr.ToUtf8().c_str());
        int colNumber = 0;
        for (int c = sheet.FindNextElement(row, 0, u"c"); c != 0;
             c = sheet.FindNextElement(row, c, u"c")) {
            int r = rowNumber;
            if (!ParseCellRef(sheet.GetAttributeAt(c, u"r"), r, colNumber)) {
                ++colNumber;
                r = rowNumber;
            }
            const CString type = sheet.GetAttributeAt(c, u"t");
            const int v = sheet.FindNextElement(c, 0, u"v");
            const CString value = v != 0 ? sheet.GetTextAt(v) : CString();
            Cell cell;
            if (type == u"inlineStr") {
                const int is = sheet.FindNextElement(c, 0, u"is");
                cell.kind = CellKind::Text;
                cell.text = is != 0 ? StringItemText(sheet, is) : CString();
            } else if (v == 0) {
                continue;
            } else if (type == u"s") {
                const int index = std::atoi(value.ToUtf8().c_str());
                cell.kind = CellKind::Text;
                if (index >= 0 && index < static_cast<int>(shared.size())) {
                    cell.text = shared[static_cast<std::size_t>(index)];
                }
            } else if (type == u"str") {
                cell.kind = CellKind::Text;
                cell.text = value;
            } else if (type == u"b") {
                cell.kind = CellKind::Boolean;
                cell.number = value == u"1" ? 1.0 : 0.0;
            } else if (type == u"e") {
                cell.kind = CellKind::Error;
                cell.text = value;
            } else {
                cell.kind = CellKind::Number;
                cell.number = std::strtod(value.ToUtf8().c_str(), nullptr);
            }
            SetCell(r, colNumber, std::move(cell));
        }
    }
    return true;
}

bool CExcelRange::SelectCell(int row, int col) {
    if (m_sheet == nullptr || row < 1 || col < 1) {
        return false;
    }
    m_row = row;
    m_col = col;
    return true;
}

const CExcelSheet::Cell& CExcelRange::GetValue() const {
    return m_sheet == nullptr ? EmptyCell() : m_sheet->GetCell(m_row, m_col);
}
