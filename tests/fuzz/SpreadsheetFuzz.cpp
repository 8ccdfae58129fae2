// Fuzzes the spreadsheet reader. The first byte chooses what the rest is: 0 an .xlsx file,
// 1 an .xls file (read by freexl in the child process), 2 what such a child writes to its
// pipe. A file is read or refused with a message, and a sheet read stays inside the last
// column and row of a worksheet. A fault of freexl in the child (Debian's freexl reads past
// a stack buffer under AddressSanitizer) is what the child is for: the child is kept quiet
// and leaves without libFuzzer's crash report, and the parent's invariants are checked.

#include "ExcelSheet.h"
#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "XlsProcessReader.h"

#include <sanitizer/common_interface_defs.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

void QuietChild() {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
    __sanitizer_set_death_callback([] { _exit(101); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A child that runs away is a finding of its own; the fuzzer should not wait a minute.
    XlsReadLimits limits;
    limits.cpuSeconds = 5;
    limits.wallSeconds = 10;
    SetXlsReadLimits(limits);
    SetXlsChildHook(QuietChild);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int mode = data[0] % 3;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (mode == 2) {
        XlsReadOutcome outcome;
        if (DecodeXlsChildOutput(body, outcome)) {
            Check(outcome.stage != XlsReadOutcome::Stage::Fault, "decoded a fault");
        }
        return 0;
    }
    const std::string path = FuzzTempFolder() + (mode == 0 ? "input.xlsx" : "input.xls");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << body;
    }
    CExcelSheet sheet;
    const bool read = sheet.Open(CString::FromUtf8(path));
    Check(read == sheet.IsOpen(), "open state");
    Check(read || !sheet.GetLastError().IsEmpty(), "refused without a message");
    Check(read || (sheet.GetRowCount() == 0 && sheet.GetColCount() == 0), "cells of a refusal");
    Check(sheet.GetRowCount() >= 0 && sheet.GetRowCount() <= 1048576, "row past the last");
    Check(sheet.GetColCount() >= 0 && sheet.GetColCount() <= 16384, "column past XFD");
    if (read && sheet.GetRowCount() > 0) {
        const CExcelSheet::Cell& last = sheet.GetCell(sheet.GetRowCount(), 1);
        Check(last.kind != CExcelSheet::CellKind::Empty || last.text.IsEmpty(), "empty cell");
    }
    std::remove(path.c_str());
    return 0;
}
