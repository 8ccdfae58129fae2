#pragma once

// A written workbook read back by another reader than ours (python3-openpyxl through
// tests/main/print/read_xlsx.py): each cell's type ("n" number, "s" text), number format and
// value as openpyxl gives them. Needs LUMARO_SOURCE_DIR.

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>

struct XlsxCell {
    std::string type;
    std::string format;
    std::string value;
};

// By (row, column), both from 1; the whole output under (0, 0) when a line does not parse.
inline std::map<std::pair<int, int>, XlsxCell> ReadXlsxCells(const std::string& path) {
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
    std::map<std::pair<int, int>, XlsxCell> cells;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string row, col;
        XlsxCell cell;
        if (!std::getline(fields, row, '\t') || !std::getline(fields, col, '\t') ||
            !std::getline(fields, cell.type, '\t') || !std::getline(fields, cell.format, '\t') ||
            !std::getline(fields, cell.value)) {
            cells[{0, 0}] = XlsxCell{"error", "", out};
            return cells;
        }
        cells[{std::stoi(row), std::stoi(col)}] = cell;
    }
    return cells;
}
