#pragma once

// Reads one worksheet of an .xls file with freexl in a short-lived child process under
// memory, CPU and wall-clock limits, so that a fault of the library on a crafted file costs
// only that file. The child sends its result back over a pipe as length-prefixed records.
// No Qt: the child runs freexl and writes to the pipe, nothing else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct XlsCellRecord {
    unsigned row = 0; // from 0, as freexl counts
    unsigned short col = 0;
    bool isText = false;
    double number = 0.0;
    std::string text; // UTF-8
};

struct XlsReadOutcome {
    enum class Stage {
        Done,        // every cell read
        OpenFailed,  // freexl_open refused the file; status is its code
        SheetFailed, // the sheet could not be selected or read; status is freexl's code
        Fault,       // the child crashed, ran out of a limit or sent no complete result
    };
    Stage stage = Stage::Fault;
    int status = 0;
    bool hasName = false;
    std::string sheetName; // UTF-8
    std::vector<XlsCellRecord> cells;
};

struct XlsReadLimits {
    // Address space the child may add to what it inherits.
    std::uint64_t memoryBytes = 1024ull * 1024 * 1024;
    int cpuSeconds = 30;
    int wallSeconds = 60;
    // The most the parent takes from the pipe; a bigger result counts as a fault.
    std::size_t maxOutputBytes = 256u * 1024 * 1024;
};

XlsReadOutcome ReadXlsInChild(const std::string& path, int sheetIndex, const XlsReadLimits& limits);

// The limits CExcelSheet uses; returns the previous ones (tests lower them).
XlsReadLimits SetXlsReadLimits(const XlsReadLimits& limits);
XlsReadLimits GetXlsReadLimits();

// Decodes what a child wrote; false when it is not one complete, well-formed result.
bool DecodeXlsChildOutput(const std::string& bytes, XlsReadOutcome& outcome);

// Tests only: a function the child runs before freexl (to make it crash, hang or allocate).
using XlsChildHook = void (*)();
XlsChildHook SetXlsChildHook(XlsChildHook hook);
