// Hostile spreadsheets: zip entries that claim or expand to gigabytes, cell references past
// the last column and row, and .xls files on which freexl fails or its child process dies.
// Each is refused with a message; the process stays alive, reaps its children and keeps its
// memory; ordinary files still read.

#include "BiffFixture.h"
#include "ExcelSheet.h"
#include "ProgramFolderFixture.h"
#include "XlsProcessReader.h"

#include <zip.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds damaged or oversized spreadsheets in a temporary folder, opens them with CExcelSheet and
// expects a plain refusal that leaves no cells behind. The .xlsx cases come from ClaimingZip or
// WriteXlsx, the .xls cases from the bytes of CBiffFixture::Build. An .xls is read in a child
// process governed by limits and a hook that are global to the test process, so the fixture saves
// both before a test and puts them back after it. ExpectGoodXlsReads shows that an earlier failure
// has not spoiled later reads, and NoChildren that the child was waited for. The last test needs
// no child: it feeds hand-made records to DecodeXlsChildOutput.
const CString kUnreadable(u"文件无法读取");

// Low byte first, as zip fields are stored: U16(45) gives 2D 00. Bits above the sixteenth are
// dropped, and the result has two bytes even for 0, because the list constructor does not stop at
// a zero byte.
std::string U16(unsigned value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
// The low half goes first, so 0x04034B50 comes out as 50 4B 03 04, the "PK" signature of a local
// zip header.
std::string U32(std::uint32_t value) {
    return U16(value & 0xFFFF) + U16(value >> 16);
}
std::string U64(std::uint64_t value) {
    return U32(static_cast<std::uint32_t>(value)) + U32(static_cast<std::uint32_t>(value >> 32));
}

// A zip of one deflated entry whose directory claims claimedSize bytes; past 4 GB the size
// goes into a zip64 extra field. The data is an empty deflate block: nothing is behind the
// claim.
std::string ClaimingZip(const std::string& name, std::uint64_t claimedSize) {
    // 0xFFFFFFFF in the 32-bit field is itself the marker for "see the zip64 field", so that value
    // already needs the long form. A claim of 0xFFFFFFF0 still fits the short one.
    const bool zip64 = claimedSize >= 0xFFFFFFFFull;
    // Field id, payload length 8, then the real size: 12 bytes. It carries the uncompressed size
    // alone, since that is the one 32-bit field holding the marker; the compressed size stays 2.
    const std::string extra = zip64 ? U16(0x0001) + U16(8) + U64(claimedSize) : std::string();
    const std::uint32_t size32 = zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(claimedSize);
    // The length is passed because the second byte is zero; without it the string would end after
    // the first byte.
    const std::string data("\x03\x00", 2);
    const std::string version = U16(zip64 ? 45 : 20);
    // Flags, method 8 (deflate), time, date, checksum, both sizes and the lengths of name and
    // extra field. The local header and the directory hold this run in the same order, so they
    // share it. The checksum 0 is the right one for empty data, which leaves the claimed size as
    // the one false field.
    const std::string common = U16(0) + U16(8) + U16(0) + U16(0x21) + U32(0) +
                               U32(static_cast<std::uint32_t>(data.size())) + U32(size32) +
                               U16(static_cast<unsigned>(name.size())) +
                               U16(static_cast<unsigned>(extra.size()));
    const std::string local = U32(0x04034B50) + version + common + name + extra + data;
    // The zeros after the common part end with the offset of the local header, which is 0 because
    // the local header opens the file.
    const std::string central = U32(0x02014B50) + U16(0x031E) + version + common + U16(0) + U16(0) +
                                U16(0) + U32(0) + U32(0) + name + extra;
    // One entry, then the size of the directory and its offset. The offset equals local.size(),
    // since the directory follows the entry directly; anything inserted between the two has to be
    // counted here.
    const std::string end = U32(0x06054B50) + U16(0) + U16(0) + U16(1) + U16(1) +
                            U32(static_cast<std::uint32_t>(central.size())) +
                            U32(static_cast<std::uint32_t>(local.size())) + U16(0);
    return local + central + end;
}

// A workbook of one sheet (found by its default part name) with the given sheetData.
bool WriteXlsx(const std::string& path, const std::string& sheetData) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    const std::string xml = "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>";
    // The final 0 leaves the buffer in the caller's hands: libzip reads it during zip_close, so
    // xml has to live until then.
    zip_source_t* source = zip_source_buffer(archive, xml.data(), xml.size(), 0);
    zip_file_add(archive, "xl/worksheets/sheet1.xml", source, ZIP_FL_OVERWRITE);
    // Compression and writing happen here, so a path that cannot be written shows up in this
    // result.
    return zip_close(archive) == 0;
}

// An empty ref leaves out the r attribute, so the reader has to place the cell by its position in
// the row. The reference is written unchecked, which lets the tests pass impossible ones: ("XFE1",
// 1) gives <c r="XFE1"><v>1</v></c>.
std::string NumberCell(const std::string& ref, int value) {
    const std::string r = ref.empty() ? std::string() : " r=\"" + ref + "\"";
    return "<c" + r + "><v>" + std::to_string(value) + "</v></c>";
}

long PeakRssKilobytes() {
    // ru_maxrss is a high-water mark, in kilobytes on Linux. It never falls, so the difference of
    // two calls is the growth beyond the earlier peak. RUSAGE_SELF leaves child processes out.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// True when this process has no child left, reaped or not.
bool NoChildren() {
    // waitpid gives 0 while a child still runs and its id when one has ended unreaped; both make
    // this false. Just the error ECHILD means there is none. errno is cleared first so that an old
    // value cannot pass for it.
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

class ExcelSheetHostileTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_limits = GetXlsReadLimits();
        // Setting a hook returns the one before it, so this call both clears the hook and saves it
        // for TearDown.
        m_hook = SetXlsChildHook(nullptr);
        m_folder.write("good.xls", CBiffFixture::Build());
    }
    void TearDown() override {
        // googletest runs TearDown after a failed ASSERT too, so a test may change limits and hook
        // without cleaning up itself.
        SetXlsReadLimits(m_limits);
        SetXlsChildHook(m_hook);
    }

    std::string Path(const std::string& name) const { return m_folder.file(name); }

    // The fixture's .xls reads as it always has.
    void ExpectGoodXlsReads() {
        CExcelSheet sheet;
        // A failed ASSERT leaves this helper, not the test that called it; the caller's later
        // checks still run.
        ASSERT_TRUE(sheet.Open(CString(Path("good.xls")))) << sheet.GetLastError().ToUtf8();
        EXPECT_EQ(sheet.GetSheetName(), CString(u"Sheet1"));
        EXPECT_EQ(sheet.GetRowCount(), 300);
        EXPECT_EQ(sheet.GetColCount(), 3);
        EXPECT_EQ(sheet.GetCell(1, 1).text, CString(u"00123"));
        EXPECT_EQ(sheet.GetCell(1, 2).number, 12.5);
        EXPECT_EQ(sheet.GetCell(1, 3).text, CString(u"商品"));
        // A value in the last row shows that the whole result came back, not just its beginning.
        EXPECT_EQ(sheet.GetCell(300, 1).number, 300.0);
    }

    XlsReadLimits m_limits;
    XlsChildHook m_hook = nullptr;
};

TEST_F(ExcelSheetHostileTest, HostileXlsxIsRefusedWithinMemory) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> write;
    };
    // The size is captured by value, because the returned function runs long after this call has
    // ended. The stream is a temporary, so the file is flushed and closed before anyone opens it.
    const auto claiming = [](std::uint64_t size) {
        return [size](const std::string& path) {
            std::ofstream(path, std::ios::binary) << ClaimingZip("xl/worksheets/sheet1.xml", size);
            return true;
        };
    };
    const auto sheet = [](std::string data) {
        return [data](const std::string& path) { return WriteXlsx(path, data); };
    };
    std::string wideRow = "<row r=\"1\">";
    // The bound is inclusive, giving 16385 cells, one more than the last column XFD (16384). They
    // carry no references, so the reader can notice the excess just by counting positions.
    for (int col = 0; col <= 16384; ++col) {
        wideRow += NumberCell("", col);
    }
    wideRow += "</row>";
    // XFE is 24*676 + 6*26 + 5 = 16385, the first column too many. QCPYEVH is 5294967296, which
    // cut to 32 bits would be 1000000000. Row 4294967297 is 2^32 + 1 and would pass as row 1 if
    // cut the same way, so numbers have to be checked before they are narrowed.
    const std::vector<Case> cases = {
        {"zip64 entry claiming 2^63 bytes", claiming(0x7FFFFFFFFFFFFFFFull)},
        {"zip64 entry claiming 16 GB", claiming(16ull << 30)},
        {"entry claiming 4 GB", claiming(0xFFFFFFF0ull)},
        {"entry claiming 300 MB", claiming(300ull << 20)},
        // Valid XML of 40 MB of blanks: deflate packs it 1000:1.
        {"compression bomb",
         [](const std::string& path) {
             return WriteXlsx(path, "<row r=\"1\">" + NumberCell("A1", 1) + "</row>" +
                                        std::string(40u << 20, ' '));
         }},
        {"column past XFD", sheet("<row r=\"1\">" + NumberCell("XFE1", 1) + "</row>")},
        {"long column letters", sheet("<row r=\"1\">" + NumberCell("QCPYEVH1", 1) + "</row>")},
        {"forty column letters",
         sheet("<row r=\"1\">" + NumberCell(std::string(40, 'Z') + "1", 1) + "</row>")},
        {"row past 1048576", sheet("<row r=\"1\">" + NumberCell("A1048577", 1) + "</row>")},
        {"row digits past int",
         sheet("<row r=\"1\">" + NumberCell("B99999999999999999999", 1) + "</row>")},
        {"row attribute past the last row",
         sheet("<row r=\"4294967297\">" + NumberCell("", 1) + "</row>")},
        {"positional cells past XFD", sheet(wideRow)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(cases[i].write(Path("hostile" + std::to_string(i) + ".xlsx"))) << cases[i].name;
    }
    // Taken after all files are written, so the memory spent on building the 40 MB of blanks is
    // already part of this peak and is not charged to the reader.
    const long before = PeakRssKilobytes();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        CExcelSheet book;
        EXPECT_FALSE(book.Open(CString(Path("hostile" + std::to_string(i) + ".xlsx"))));
        EXPECT_EQ(book.GetLastError(), kUnreadable);
        EXPECT_FALSE(book.IsOpen());
        // Some files hold good cells before the bad one, such as the 16384 that fit in the wide
        // row. Those must be dropped too.
        EXPECT_EQ(book.GetColCount(), 0);
        EXPECT_EQ(book.GetRowCount(), 0);
    }
    // A sanity bound, not a measurement: a claimed size taken at its word costs gigabytes.
    EXPECT_LT(PeakRssKilobytes() - before, 64 * 1024);
}

TEST_F(ExcelSheetHostileTest, ReferencesUpToTheLastCellRead) {
    // The first row goes out of order on purpose. XFD1 comes first, then c1, whose small letter
    // still means column 3, then a cell without reference that belongs in column 4. Counting
    // therefore goes on from the cell before, not from the highest column seen.
    const std::string data = "<row r=\"1\">" + NumberCell("XFD1", 1) + NumberCell("c1", 2) +
                             NumberCell("", 3) + "</row>" + "<row r=\"1048576\">" +
                             NumberCell("A1048576", 4) + NumberCell("ZZ", 5) + "</row>";
    ASSERT_TRUE(WriteXlsx(Path("edges.xlsx"), data));
    CExcelSheet sheet;
    ASSERT_TRUE(sheet.Open(CString(Path("edges.xlsx")))) << sheet.GetLastError().ToUtf8();
    // A full grid of this size would have 17179869184 cells, while the file holds five.
    EXPECT_EQ(sheet.GetColCount(), 16384);
    EXPECT_EQ(sheet.GetRowCount(), 1048576);
    struct Case {
        int row;
        int col;
        double value;
    };
    const std::vector<Case> cases = {
        {1, 16384, 1},   {1, 3, 2},       {1, 4, 3}, // no reference: after the cell before it
        {1048576, 1, 4}, {1048576, 2, 5},            // "ZZ" is no reference
        {1, 1, 0},                                   // nothing was put into the first column
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.row) + "," + std::to_string(row.col));
        EXPECT_EQ(sheet.GetCell(row.row, row.col).number, row.value);
    }
}

TEST_F(ExcelSheetHostileTest, RowAfterTheLastRowIsRefused) {
    // The second row has no number of its own, so it follows the last one and becomes 1048577. The
    // refusal comes after a valid row has been read.
    ASSERT_TRUE(WriteXlsx(Path("after.xlsx"), "<row r=\"1048576\">" + NumberCell("A1048576", 1) +
                                                  "</row><row>" + NumberCell("", 2) + "</row>"));
    CExcelSheet sheet;
    EXPECT_FALSE(sheet.Open(CString(Path("after.xlsx"))));
    EXPECT_EQ(sheet.GetLastError(), kUnreadable);
}

TEST_F(ExcelSheetHostileTest, BrokenXlsIsRefusedAndTheNextReads) {
    const std::string good = CBiffFixture::Build();
    std::string garbledHeader = good;
    // Starts at 8 to keep the compound-file signature, so the file is still taken for an .xls and
    // the damage is met further in. The loop needs a fixture of at least 512 bytes, the next one
    // 1024.
    for (std::size_t i = 8; i < 512; ++i) {
        garbledHeader[i] = static_cast<char>(0xA5 ^ i);
    }
    std::string badFat = good;
    // Overwrites the 512 bytes after the header. Read as little-endian 32-bit entries they start
    // with 0xFCFDFEFF, a sector number far beyond the end of the file.
    for (std::size_t i = 512; i < 1024; ++i) {
        badFat[i] = static_cast<char>(0xFF - (i & 0x0F));
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"compound-file magic only", good.substr(0, 8)},
        {"header cut short", good.substr(0, 300)},
        {"garbled header", garbledHeader},
        {"garbled allocation table", badFat},
        {"stream cut in half", good.substr(0, good.size() / 2)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_folder.write("broken.xls", row.bytes);
        CExcelSheet sheet;
        EXPECT_FALSE(sheet.Open(CString(Path("broken.xls"))));
        // Any message will do here, while the other refusals in these tests must give kUnreadable.
        EXPECT_FALSE(sheet.GetLastError().IsEmpty());
        EXPECT_EQ(sheet.GetColCount(), 0);
        EXPECT_TRUE(NoChildren());
    }
    ExpectGoodXlsReads();
}

// The faults of the library are played by hooks run in the child in its place.
void AbortInChild() {
    std::abort();
}
void CrashInChild() {
    raise(SIGSEGV);
}
void HangInChild() {
    // pause returns when a signal handler has run, hence the loop. Sleeping uses no CPU time, so
    // just the wall-clock limit can end this child.
    for (;;) {
        pause();
    }
}
void SpinInChild() {
    // The volatile counter keeps the compiler from assuming that the loop ends and removing it. It
    // burns CPU time, so the CPU limit is the one to stop it.
    for (volatile unsigned long i = 0;; i = i + 1) {
    }
}
// With the memory limit in place the mapping fails and the child goes on to read the file.
void MapHalfAGigabyteInChild() {
    const std::size_t size = 512u << 20;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block != MAP_FAILED) {
        // Leaves with no result written, so a missing memory limit makes the read fail and the
        // test notices. The block is never touched, so even then it costs little real memory.
        _exit(7);
    }
}

TEST_F(ExcelSheetHostileTest, FaultOfTheChildCostsOnlyThatFile) {
    struct Case {
        const char* name;
        XlsChildHook hook;
        int cpuSeconds;
        int wallSeconds;
    };
    // The limits are paired so that one of them trips long before the other: the hang has 1 second
    // of wall time against 30 of CPU, the busy loop 1 of CPU against 60 of wall time.
    const std::vector<Case> cases = {
        {"abort", AbortInChild, 30, 60},
        {"segmentation fault", CrashInChild, 30, 60},
        {"hang past the wall-clock limit", HangInChild, 30, 1},
        {"busy past the CPU limit", SpinInChild, 1, 60},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        XlsReadLimits limits;
        limits.cpuSeconds = row.cpuSeconds;
        limits.wallSeconds = row.wallSeconds;
        SetXlsReadLimits(limits);
        SetXlsChildHook(row.hook);
        CExcelSheet sheet;
        // The file itself is the good one, so the refusal can come from the hook alone.
        EXPECT_FALSE(sheet.Open(CString(Path("good.xls"))));
        EXPECT_EQ(sheet.GetLastError(), kUnreadable);
        EXPECT_FALSE(sheet.IsOpen());
        EXPECT_EQ(sheet.GetRowCount(), 0);
        EXPECT_TRUE(NoChildren());
    }
    // Hook and limits go back to their defaults before the good read; otherwise the last case, the
    // busy loop, would run again.
    SetXlsChildHook(nullptr);
    SetXlsReadLimits(XlsReadLimits());
    ExpectGoodXlsReads();
    EXPECT_TRUE(NoChildren());
}

TEST_F(ExcelSheetHostileTest, ChildRunsUnderTheMemoryLimit) {
    XlsReadLimits limits;
    // 64 MB is far below the 512 MB the hook asks for, yet has to be enough for the child to read
    // good.xls. Raising it to the size of the mapping or beyond makes the hook end the child.
    limits.memoryBytes = 64u << 20;
    SetXlsReadLimits(limits);
    SetXlsChildHook(MapHalfAGigabyteInChild);
    ExpectGoodXlsReads();
}

TEST_F(ExcelSheetHostileTest, ChildResultOverTheOutputLimitIsRefused) {
    XlsReadLimits limits;
    // The child does its work without fault here; its answer for good.xls is longer than 1024
    // bytes, and a cut answer must not be taken for a short sheet.
    limits.maxOutputBytes = 1024;
    SetXlsReadLimits(limits);
    CExcelSheet sheet;
    EXPECT_FALSE(sheet.Open(CString(Path("good.xls"))));
    EXPECT_EQ(sheet.GetLastError(), kUnreadable);
    EXPECT_TRUE(NoChildren());
}

TEST_F(ExcelSheetHostileTest, ChildOutputDecoding) {
    // The form of a record: one tag byte, the payload length in four bytes with the low byte
    // first, then the payload.
    const auto record = [](char tag, const std::string& payload) {
        return std::string(1, tag) + U32(static_cast<std::uint32_t>(payload.size())) + payload;
    };
    double number = 2.5;
    std::string numberBytes(8, '\0');
    std::memcpy(numberBytes.data(), &number, 8);
    const std::string name = record('N', "表1");
    // The position comes before the content: four bytes of row, two of column, so this payload is
    // 4 + 2 + 3 = 9 bytes. A number record has 4 + 2 + 8 = 14.
    const std::string text = record('T', U32(4) + U16(2) + "abc");
    const std::string value = record('D', U32(0) + U16(0) + numberBytes);
    const std::string done = record('R', std::string(1, '\0') + U32(0));
    // The result record is a stage byte and a signed 32-bit status. 0xFFFFFFEC is -20 in two's
    // complement.
    const std::string sheetFailed = record('R', std::string(1, '\2') + U32(0xFFFFFFEC));

    XlsReadOutcome outcome;
    ASSERT_TRUE(DecodeXlsChildOutput(name + text + value + done, outcome));
    EXPECT_EQ(outcome.stage, XlsReadOutcome::Stage::Done);
    EXPECT_TRUE(outcome.hasName);
    EXPECT_EQ(outcome.sheetName, "表1");
    ASSERT_EQ(outcome.cells.size(), 2u);
    EXPECT_TRUE(outcome.cells[0].isText);
    EXPECT_EQ(outcome.cells[0].row, 4u);
    EXPECT_EQ(outcome.cells[0].col, 2u);
    EXPECT_EQ(outcome.cells[0].text, "abc");
    EXPECT_FALSE(outcome.cells[1].isText);
    EXPECT_EQ(outcome.cells[1].number, 2.5);
    // Decodes into the same outcome again, so the stage left by the first call has to be replaced.
    ASSERT_TRUE(DecodeXlsChildOutput(sheetFailed, outcome));
    EXPECT_EQ(outcome.stage, XlsReadOutcome::Stage::SheetFailed);
    EXPECT_EQ(outcome.status, -20);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string full = name + text + done;
    // In full, the result is the last record, so cutting two bytes breaks its status. name.size()
    // + 3 leaves three bytes of the next five-byte header. In the last case the length is
    // 4294967295; adding the five header bytes in 32 bits would wrap to 4 and look as if it
    // fitted.
    const std::vector<Case> refused = {
        {"nothing", std::string()},
        {"no result", name + text},
        {"cut inside a record", full.substr(0, full.size() - 2)},
        {"cut inside a header", full.substr(0, name.size() + 3)},
        {"data after the result", full + value},
        {"unknown tag", record('X', "") + done},
        {"two names", name + name + done},
        {"number of the wrong length", record('D', U32(0) + U16(0) + "1234") + done},
        {"text without its position", record('T', "ab") + done},
        {"unknown stage", record('R', std::string(1, '\7') + U32(0))},
        {"result of the wrong length", record('R', std::string(1, '\0'))},
        {"length past the end", std::string("T\xFF\xFF\xFF\xFF", 5) + done},
    };
    for (const Case& row : refused) {
        SCOPED_TRACE(row.name);
        XlsReadOutcome kept;
        // The marker 99 would be lost if the decoder filled the outcome as it went: in "data after
        // the result" a complete result has been read before the fault appears.
        kept.status = 99;
        EXPECT_FALSE(DecodeXlsChildOutput(row.bytes, kept));
        EXPECT_EQ(kept.status, 99); // untouched
    }
}

} // namespace
