/*
 * Stages bill lines from two sources into the same table. For a workbook, the import frame calls
 * ImportRow once per row and owns the transaction. For a text file, ImportBillLinesFromText reads
 * and cuts the whole file first, then runs its own transaction and batches. Both require a name,
 * and both pass the price through PriceText, so a line is staged alike whichever way it came.
 */
#include "ImportBillLineWorkers.h"

#include "BillLineStaging.h"
#include "CodePage.h"
#include "CppSQLite3.h"
#include "ImportTransaction.h"
#include "ImportWorkerSupport.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SysBLL.h"
#include "Util.h"

#include <fstream>
#include <iterator>
#include <string>

using namespace import_support;

namespace {

const char16_t* const kCodeTitle = u"货品代码";
const char16_t* const kNameTitle = u"品名规格(必填)";

// Cuts wide text into lines at "\n", dropping a "\r" before it; a last line without a line
// break counts, an empty rest after the last break does not.
void SplitLines(const std::u16string& text, std::vector<CString>& lines) {
    // An empty line in the middle is kept as an empty string. "a\r\n\r\nb" gives "a", "" and "b";
    // the caller drops the empty one by its field count.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        const bool last = end == std::u16string::npos;
        if (last) {
            end = text.size();
        }
        std::size_t length = end - start;
        if (length > 0 && text[start + length - 1] == u'\r') {
            --length;
        }
        lines.push_back(CString(text.substr(start, length)));
        start = end + 1;
    }
}

std::u16string Utf16(const std::string& bytes, std::size_t from, bool bigEndian) {
    std::u16string text;
    text.reserve((bytes.size() - from) / 2);
    // Takes whole pairs only, so an odd last byte is dropped. The bytes 41 00 give U+0041 in
    // little-endian order, 00 41 the same in big-endian order. The caller must pass a start within
    // the bytes, or the size computed above would wrap around.
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return text;
}

} // namespace

bool ReadBillLineText(const CString& path, std::vector<CString>& lines) {
    lines.clear();
    // Binary mode keeps the bytes as stored; a translation of line ends could shift the byte pairs
    // of UTF-16 text.
    std::ifstream in(ResolveProgramPathUtf8(path), std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return false;
    }
    // Files shorter than two bytes have no mark and take the code page path; an empty file
    // succeeds with no lines.
    const bool littleMark = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                            static_cast<unsigned char>(bytes[1]) == 0xFE;
    const bool bigMark = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
                         static_cast<unsigned char>(bytes[1]) == 0xFF;
    // The code page is converted here: the process locale stays as it is.
    SplitLines(littleMark || bigMark ? Utf16(bytes, 2, bigMark) : GbkToCString(bytes).str(), lines);
    return true;
}

CImportBillLines::CImportBillLines(CPageContext& context)
    : m_context(context), m_staging(std::make_unique<CBillLineStaging>(context.m_db)) {}

CImportBillLines::~CImportBillLines() = default;

CString CImportBillLines::PriceText(CString text, const CString& priceFormat) {
    // The currency sign has to go first, or a price such as "￥2.5" would not count as a number.
    text.Remove(u'\uFFE5');
    return FormatNumberText(text, priceFormat);
}

ImportRowResult CImportBillLines::ImportRow(const CImportRow& row, CString& /*failedRow*/) {
    const CString name = CleanText(row, 2, 300);
    const CString code = CleanText(row, 1, 30);
    const CString count = CleanText(row, 3, 30);
    const CString price = CleanText(row, 4, 30);
    // Decided before the staging table is touched: a row without a name writes nothing and is
    // counted as invalid by the frame.
    if (name.IsEmpty()) {
        return ImportRowResult::Invalid;
    }
    if (!m_tableReady) {
        // The bill form prepares the table; an import started elsewhere still has one.
        m_staging->Ensure();
        // Set only after Ensure returns, so the table is prepared once per worker, at its first
        // row with a name.
        m_tableReady = true;
    }
    m_staging->Append(code, name, count, PriceText(price, m_context.m_strPriceFmt));
    return ImportRowResult::Added;
}

int ImportBillLinesFromText(CPageContext& context, const CString& path, QWidget* parent) {
    std::vector<CString> lines;
    auto failed = [parent]() {
        ShowMsgBox(u"提示", u"导入货品资料失败，请重试！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK,
                   parent);
    };
    if (!ReadBillLineText(path, lines)) {
        failed();
        return 1;
    }
    // Declared outside the try block so that the handler can still roll back the open batch.
    CImportTransaction transaction(context.m_db);
    CBillLineStaging staging(context.m_db);
    try {
        transaction.Begin();
        staging.Ensure();
        int sinceCommit = 0;
        CStringArray fields;
        for (const CString& line : lines) {
            CUtil::SplitString(CUtil::ToHalfWidth(line), u',', fields);
            CString code;
            CString name;
            CString count;
            CString price;
            // The field count alone decides the form: "A01,Tea,3,2.5" has a code, while
            // "Tea,3,2.5" leaves it empty.
            if (fields.GetSize() == 4) {
                code = fields[0];
                name = fields[1];
                count = fields[2];
                price = fields[3];
            } else if (fields.GetSize() == 3) {
                name = fields[0];
                count = fields[1];
                price = fields[2];
            } else {
                // A name alone (or an empty line) is no bill line; nor are other counts.
                continue;
            }
            for (CString* value : {&code, &name, &count, &price}) {
                CSysBLL::GetSafeString(*value);
            }
            // Titles are recognised by content, not position, so they are skipped on whichever
            // line they stand. The name is compared too because the three-field form has no code
            // title. The constant has half-width brackets, matching a line already converted to
            // half width.
            if (code == kCodeTitle || name == kNameTitle) {
                continue;
            }
            // Checked before a line is staged, so a commit is always followed by a new transaction
            // for the lines still to come. The test is "greater than": with a limit of 5000, the
            // commit comes after 5001 staged lines. Lines without a name do not count.
            if (sinceCommit > CImportFrame::BatchRows) {
                transaction.Commit();
                transaction.Begin();
                sinceCommit = 0;
            }
            if (name.IsEmpty()) {
                continue;
            }
            staging.Append(code, name, count,
                           CImportBillLines::PriceText(price, context.m_strPriceFmt));
            ++sinceCommit;
        }
        // Stores the last, partly filled batch; a file without usable lines also ends here, with
        // nothing staged.
        transaction.Commit();
    } catch (...) {
        // Nothing may leave the button handler; the open batch is undone.
        transaction.Rollback();
        failed();
    }
    return 1;
}
