#include "ExcelSheet.h"

#include "ProgramFolder.h"
#include "XlsProcessReader.h"
#include "XmlDoc.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// What the user is told of a file refused as hostile or one the reader failed on.
const char16_t* const kUnreadable = u"文件无法读取";

const CExcelSheet::Cell& EmptyCell() {
    static const CExcelSheet::Cell empty;
    return empty;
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

// Bounds of what one part may expand to: far above any import sheet, far below what a zip
// bomb claims. Sheets compress about 10:1; deflate reaches 1000:1 only on filler.
constexpr zip_uint64_t kMaxEntryBytes = 256ull * 1024 * 1024;
constexpr zip_uint64_t kRatioCheckedFrom = 1024 * 1024;
constexpr zip_uint64_t kMaxCompressionRatio = 250;

enum class EntryRead { Read, Missing, TooBig };

bool EntryTooBig(const zip_stat_t& stat) {
    if (stat.size > kMaxEntryBytes) {
        return true;
    }
    if (stat.size <= kRatioCheckedFrom) {
        return false;
    }
    const zip_uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
    return packed == 0 || stat.size / packed > kMaxCompressionRatio;
}

// The whole entry as UTF-16 text. The size the directory claims is checked before anything
// is allocated and the entry is read in chunks, never past that size.
EntryRead ReadEntry(zip_t* archive, const std::string& name, CString& text) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), ZIP_FL_NOCASE, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return EntryRead::Missing;
    }
    if (EntryTooBig(stat)) {
        return EntryRead::TooBig;
    }
    zip_file_t* file = zip_fopen(archive, name.c_str(), ZIP_FL_NOCASE);
    if (file == nullptr) {
        return EntryRead::Missing;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(stat.size));
    std::vector<char> chunk(64 * 1024);
    bool failed = false;
    for (;;) {
        const zip_int64_t read = zip_fread(file, chunk.data(), chunk.size());
        if (read <= 0) {
            failed = read < 0;
            break;
        }
        if (static_cast<zip_uint64_t>(read) > stat.size - bytes.size()) {
            failed = true; // more than the directory said
            break;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(read));
    }
    zip_fclose(file);
    if (failed || bytes.size() != stat.size) {
        return EntryRead::Missing;
    }
    text = CString::FromUtf8(bytes);
    return EntryRead::Read;
}

// The parts of one archive; remembers that one was refused for its size, which refuses the
// whole file.
struct PartReader {
    zip_t* archive = nullptr; // Not owned.
    bool tooBig = false;

    bool Read(const std::string& name, CString& text) {
        const EntryRead result = ReadEntry(archive, name, text);
        tooBig = tooBig || result == EntryRead::TooBig;
        return result == EntryRead::Read;
    }
};

// Parses the part and puts the cursor on its root, which attribute reads by position need.
void LoadPart(CXmlDoc& doc, const CString& text) {
    doc.SetText(text);
    doc.ResetPosition();
    doc.FindElement(nullptr);
}

// The last row and column of a worksheet (XFD1048576); a reference past them is no
// spreadsheet's, and taking it would make the sheet's size a loop of a billion columns.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

enum class CellRef { None, Cell, OutOfRange };

// Leading decimal digits as a number, kMaxRows + 1 when more than a row number; 0 for none.
int RowNumber(const CString& text, int from) {
    int number = 0;
    for (int i = from; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        number = std::min(number * 10 + (text[i] - u'0'), kMaxRows + 1);
    }
    return number;
}

// "BC12" to column 55 and row 12; None when it is no cell reference (row and col are then
// left as they were).
CellRef ParseCellRef(const CString& ref, int& row, int& col) {
    int i = 0;
    int column = 0;
    for (; i < ref.GetLength(); ++i) {
        const char16_t ch = ref[i];
        const bool upper = ch >= u'A' && ch <= u'Z';
        if (!upper && !(ch >= u'a' && ch <= u'z')) {
            break;
        }
        // Past kMaxCols the value only needs to stay there, not to grow.
        column = std::min(column * 26 + (ch - (upper ? u'A' : u'a') + 1), kMaxCols + 1);
    }
    if (i == 0 || i == ref.GetLength() || ref[i] < u'0' || ref[i] > u'9') {
        return CellRef::None;
    }
    const int number = RowNumber(ref, i);
    if (number == 0) {
        return CellRef::None;
    }
    if (column > kMaxCols || number > kMaxRows) {
        return CellRef::OutOfRange;
    }
    row = number;
    col = column;
    return CellRef::Cell;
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

// The sheet index of the workbook view's active tab; 0 when the workbook names none.
int ActiveTab(const CXmlDoc& workbook, int root) {
    const int views = workbook.FindNextElement(root, 0, u"bookViews");
    const int view = views != 0 ? workbook.FindNextElement(views, 0, u"workbookView") : 0;
    if (view == 0) {
        return 0;
    }
    const CString tab = workbook.GetAttributeAt(view, u"activeTab");
    return tab.IsEmpty() ? 0 : std::min(RowNumber(tab, 0), kMaxRows);
}

// The worksheet part of the sheetIndex-th sheet (CExcelSheet::ActiveSheet: the active
// one), through the workbook's relationships.
std::string SheetPart(PartReader& parts, int sheetIndex, CString& sheetName) {
    CString text;
    if (!parts.Read("xl/workbook.xml", text)) {
        return "xl/worksheets/sheet" + std::to_string(std::max(sheetIndex, 0) + 1) + ".xml";
    }
    CXmlDoc workbook;
    LoadPart(workbook, text);
    const int root = workbook.FindNextElement(0, 0, u"workbook");
    if (sheetIndex == CExcelSheet::ActiveSheet) {
        sheetIndex = ActiveTab(workbook, root);
    }
    const std::string fallback = "xl/worksheets/sheet" + std::to_string(sheetIndex + 1) + ".xml";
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
    if (id.IsEmpty() || !parts.Read("xl/_rels/workbook.xml.rels", relsText)) {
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
    bool read = false;
    // A hostile file must cost only itself: no exception (an allocation that fails on a
    // huge sheet) reaches the import dialog.
    try {
        const std::string file = ResolveProgramPathUtf8(path);
        switch (SniffKind(file)) {
        case FileKind::Xls:
            read = OpenXls(file, sheetIndex == ActiveSheet ? 0 : sheetIndex);
            break;
        case FileKind::Xlsx:
            read = OpenXlsx(file, sheetIndex);
            break;
        case FileKind::Unknown:
            m_error = u"不是Excel文件";
            break;
        }
    } catch (...) {
        read = false;
        m_error = kUnreadable;
    }
    if (!read) {
        m_cells.clear();
        m_rows = 0;
        m_cols = 0;
        m_firstRow = 0;
        m_firstCol = 0;
    }
    m_open = read;
    return read;
}

void CExcelSheet::Close() {
    m_cells.clear();
    m_rows = 0;
    m_cols = 0;
    m_firstRow = 0;
    m_firstCol = 0;
    m_open = false;
    m_name.Empty();
    m_error.Empty();
}

const CExcelSheet::Cell& CExcelSheet::GetCell(int row, int col) const {
    const auto found = m_cells.find({row, col});
    return found == m_cells.end() ? EmptyCell() : found->second;
}

void CExcelSheet::SetCell(int row, int col, Cell cell) {
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxCols || cell.kind == CellKind::Empty) {
        return;
    }
    m_firstRow = m_rows == 0 ? row : std::min(m_firstRow, row);
    m_firstCol = m_cols == 0 ? col : std::min(m_firstCol, col);
    m_rows = std::max(m_rows, row);
    m_cols = std::max(m_cols, col);
    m_cells[{row, col}] = std::move(cell);
}

// freexl runs in a child process: a fault of the library on a crafted file ends the child,
// and the user is told the file cannot be read.
bool CExcelSheet::OpenXls(const std::string& path, int sheetIndex) {
    const XlsReadOutcome outcome = ReadXlsInChild(path, sheetIndex, GetXlsReadLimits());
    if (outcome.hasName) {
        m_name = CString::FromUtf8(outcome.sheetName);
    }
    switch (outcome.stage) {
    case XlsReadOutcome::Stage::Fault:
        m_error = kUnreadable;
        return false;
    case XlsReadOutcome::Stage::OpenFailed:
        m_error.Format(u"无法读取Excel文件(%d)", outcome.status);
        return false;
    case XlsReadOutcome::Stage::SheetFailed:
        m_error.Format(u"无法读取Excel工作表(%d)", outcome.status);
        return false;
    case XlsReadOutcome::Stage::Done:
        break;
    }
    for (const XlsCellRecord& record : outcome.cells) {
        if (record.row >= static_cast<unsigned>(kMaxRows)) {
            continue;
        }
        Cell cell;
        cell.kind = record.isText ? CellKind::Text : CellKind::Number;
        cell.text = record.isText ? CString::FromUtf8(record.text) : CString();
        cell.number = record.isText ? 0.0 : record.number;
        SetCell(static_cast<int>(record.row) + 1, record.col + 1, std::move(cell));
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
    PartReader parts{archive.get()};
    std::vector<CString> shared;
    {
        CString text;
        if (parts.Read("xl/sharedStrings.xml", text)) {
            CXmlDoc strings;
            LoadPart(strings, text);
            text.Empty();
            const int root = strings.FindNextElement(0, 0, u"sst");
            for (int item = strings.FindNextElement(root, 0, u"si"); item != 0;
                 item = strings.FindNextElement(root, item, u"si")) {
                shared.push_back(StringItemText(strings, item));
            }
        }
    }
    const bool known = sheetIndex >= 0 || sheetIndex == ActiveSheet;
    const std::string part =
        !known || parts.tooBig ? std::string() : SheetPart(parts, sheetIndex, m_name);
    CString text;
    const bool sheetRead = !part.empty() && !parts.tooBig && parts.Read(part, text);
    if (parts.tooBig) {
        m_error = kUnreadable;
        return false;
    }
    if (!sheetRead) {
        m_error = u"Excel文件中没有这个工作表";
        return false;
    }
    CXmlDoc sheet;
    LoadPart(sheet, text);
    text.Empty();
    const int root = sheet.FindNextElement(0, 0, u"worksheet");
    const int data = sheet.FindNextElement(root, 0, u"sheetData");
    int rowNumber = 0;
    for (int row = sheet.FindNextElement(data, 0, u"row"); row != 0;
         row = sheet.FindNextElement(data, row, u"row")) {
        const CString rowAttr = sheet.GetAttributeAt(row, u"r");
        rowNumber = rowAttr.IsEmpty() ? rowNumber + 1 : RowNumber(rowAttr, 0);
        int colNumber = 0;
        for (int c = sheet.FindNextElement(row, 0, u"c"); c != 0;
             c = sheet.FindNextElement(row, c, u"c")) {
            int r = rowNumber;
            const CellRef ref = ParseCellRef(sheet.GetAttributeAt(c, u"r"), r, colNumber);
            // A cell without a reference follows the one before it.
            if (ref == CellRef::None) {
                ++colNumber;
            }
            if (ref == CellRef::OutOfRange || r > kMaxRows || colNumber > kMaxCols) {
                m_error = kUnreadable;
                return false;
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
                const long index = std::strtol(value.ToUtf8().c_str(), nullptr, 10);
                cell.kind = CellKind::Text;
                if (index >= 0 && static_cast<unsigned long>(index) < shared.size()) {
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
