#pragma once

// Workbooks for the import tests, written with libxlsxwriter, and read back with openpyxl.

#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

// One sheet; rows[0] goes into firstRow (from 1), cells from firstCol. A cell text starting
// with "#" is written as the number behind it.
inline bool WriteImportSheet(const std::string& path,
                             const std::vector<std::vector<std::string>>& rows, int firstRow = 1,
                             int firstCol = 1) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (book == nullptr) {
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& text = rows[r][c];
            const auto row = static_cast<lxw_row_t>(firstRow - 1 + r);
            const auto col = static_cast<lxw_col_t>(firstCol - 1 + c);
            if (!text.empty() && text[0] == '#') {
                worksheet_write_number(sheet, row, col, std::stod(text.substr(1)), nullptr);
            } else if (!text.empty()) {
                worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// The cells as openpyxl sees them, one "row\tcol\ttype\tformat\tvalue" line each; fails
// loudly when python3-openpyxl is missing.
inline std::string ReadWithOpenpyxl(const std::string& path) {
    const std::string command = "/usr/bin/python3 '" LUMARO_SOURCE_DIR
                                "/tests/main/print/read_xlsx.py' '" +
                                path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t read = 0;
        while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            out.append(buffer, read);
        }
        pclose(pipe);
    }
    return out;
}
