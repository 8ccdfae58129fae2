// Build step: writes the import templates into the template folder of the program folder:
// one .xlsx per import kind with the column titles in row 1 and every column formatted as
// text (so that codes and telephone numbers stay as typed), and for the bill-line kinds a
// .txt with the title line in UTF-16LE with byte-order mark.
//
// Usage: WriteImportTemplates <template folder>

#include "ImportKinds.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Joins a surrogate pair first, then writes one to four bytes by range. D83D DE00 becomes 0x10000
// + 0xF400 + 0x200 = 0x1F600 and then F0 9F 98 80; ++i takes the low half, so the loop does not
// meet it again.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // Splits into 4, 6 and 6 bits: 70B9 becomes E7 82 B9.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::vector<std::u16string> Split(const std::u16string& text) {
    // Starts with one empty part, so the result is never empty and WriteWorkbook can take size() -
    // 1. The text a,,b gives three parts with an empty middle one, and a comma cannot be part of a
    // title.
    std::vector<std::u16string> parts(1);
    for (const char16_t ch : text) {
        if (ch == u',') {
            parts.emplace_back();
        } else {
            parts.back() += ch;
        }
    }
    return parts;
}

// The library collects the workbook in memory; the file is written and the memory freed in
// workbook_close, whose result therefore decides the return value.
bool WriteWorkbook(const std::string& path, const ImportKindInfo& info) {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr) {
        return false;
    }
    // A fixed creation time keeps the build's files the same from build to build.
    lxw_doc_properties properties = {};
    properties.created = 1293840000; // 2011-01-01
    workbook_set_properties(book, &properties);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format* title = workbook_add_format(book);
    // A cell's own format replaces the column's, so the bold title needs the text format again.
    format_set_num_format(title, "@");
    format_set_bold(title);
    const std::vector<std::u16string> titles = Split(info.titles);
    const auto lastCol = static_cast<lxw_col_t>(titles.size() - 1);
    worksheet_set_column(sheet, 0, lastCol, 16, text);
    for (std::size_t col = 0; col < titles.size(); ++col) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), Utf8(titles[col]).c_str(),
                               title);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

bool WriteText(const std::string& path, const ImportKindInfo& info) {
    // Binary mode keeps the bytes as given; in text mode Windows would put a 0D before the 0A and
    // shift the byte pairs after it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::u16string line = std::u16string(info.titles) + u"\r\n";
    out.put(static_cast<char>(0xFF));
    out.put(static_cast<char>(0xFE));
    for (const char16_t ch : line) {
        // Low byte first, as the mark FF FE announces: 70B9 goes out as B9 70.
        out.put(static_cast<char>(ch & 0xFF));
        out.put(static_cast<char>(ch >> 8));
    }
    // A file that could not be opened is noticed here too, as writes to a failed stream do nothing
    // and leave it failed.
    return static_cast<bool>(out);
}

} // namespace

// Returns 2 for a wrong call, 1 at the first file that fails and 0 when done. Files written before
// a failure stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <template folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    for (int kind = kImportKindFirst; kind <= kImportKindLast; ++kind) {
        const ImportKindInfo* info = FindImportKind(kind);
        const std::string base = folder + Utf8(info->templateName);
        if (!WriteWorkbook(base + ".xlsx", *info)) {
            std::fprintf(stderr, "cannot write %s.xlsx\n", base.c_str());
            return 1;
        }
        if (info->hasTextTemplate && !WriteText(base + ".txt", *info)) {
            std::fprintf(stderr, "cannot write %s.txt\n", base.c_str());
            return 1;
        }
    }
    return 0;
}
