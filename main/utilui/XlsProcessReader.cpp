/*
 * Reads one sheet of an .xls workbook with freexl in a forked child, so that a crash or a hang
 * there does not take the calling process down. The child sends the sheet's name, its cells and a
 * closing result through a pipe as tagged records. The parent gathers the bytes under a deadline
 * and a size limit, reaps the child and only then decodes them. An outcome is filled in only if
 * the pipe ended cleanly, the child was reaped without an error and the stream closes with a valid
 * result record; otherwise the caller gets a default one.
 */
#include "XlsProcessReader.h"

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

namespace {

// Records on the pipe: one tag byte, a 32-bit little-endian payload length, the payload.
// The result record comes last; a stream without it is a child that did not finish.
constexpr char kTagName = 'N';   // the sheet's name
constexpr char kTagText = 'T';   // row (u32), column (u16), UTF-8 text
constexpr char kTagNumber = 'D'; // row (u32), column (u16), 8 bytes of a double
constexpr char kTagResult = 'R'; // stage (u8), freexl status (i32)
// One tag byte and four length bytes.
constexpr std::size_t kRecordHeader = 5;
// Four bytes of row and two of column, so a number record has a payload of 6 + 8 = 14 bytes.
constexpr std::size_t kCellHeader = 6;

constexpr unsigned char kStageDone = 0;
constexpr unsigned char kStageOpenFailed = 1;
// The decoder refuses any stage above this one, so a stage added later must move that check as
// well.
constexpr unsigned char kStageSheetFailed = 2;

XlsChildHook g_childHook = nullptr;
XlsReadLimits g_limits;

// The low byte goes first: 258 is written as 02 01 00 00.
void AppendU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void AppendU16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

std::uint32_t ReadU32(const char* p) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // The cast to unsigned char is needed because a plain char may be signed; a byte of 0x80
        // or more would otherwise spread ones over the higher bits.
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    }
    return value;
}

unsigned short ReadU16(const char* p) {
    return static_cast<unsigned short>(static_cast<unsigned char>(p[0]) |
                                       (static_cast<unsigned char>(p[1]) << 8));
}

// The child's side of the pipe, buffered so that a sheet of many cells costs few writes.
class PipeWriter {
public:
    explicit PipeWriter(int fd) : m_fd(fd) {}

    // A null name is sent as an empty one.
    void Name(const char* name) { Record(kTagName, name == nullptr ? "" : name); }

    void Cell(unsigned row, unsigned short col, const FreeXL_CellValue& value) {
        std::string payload;
        AppendU32(payload, row);
        AppendU16(payload, col);
        switch (value.type) {
        case FREEXL_CELL_INT:
        case FREEXL_CELL_DOUBLE: {
            // Integers travel as doubles, which hold every 32-bit value exactly.
            const double number =
                value.type == FREEXL_CELL_INT ? value.value.int_value : value.value.double_value;
            char bytes[sizeof(double)];
            // The bytes keep the machine's own order. Both ends are the same program on the same
            // machine, so the decoder can copy them straight back.
            std::memcpy(bytes, &number, sizeof(bytes));
            payload.append(bytes, sizeof(bytes));
            Record(kTagNumber, payload);
            break;
        }
        // freexl delivers dates and times as text, so they share the text record. A null text
        // still gives a record, with nothing after the cell header.
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            if (value.value.text_value != nullptr) {
                payload += value.value.text_value;
            }
            Record(kTagText, payload);
            break;
        // Empty cells send nothing, so a position absent from the stream is a blank cell.
        default:
            break;
        }
    }

    // Must be the last call, because it also pushes out what is still buffered. It returns false
    // if any write since the start has failed.
    bool Result(unsigned char stage, int status) {
        std::string payload(1, static_cast<char>(stage));
        AppendU32(payload, static_cast<std::uint32_t>(status));
        Record(kTagResult, payload);
        return Flush();
    }

private:
    void Record(char tag, const std::string& payload) {
        m_buffer += tag;
        AppendU32(m_buffer, static_cast<std::uint32_t>(payload.size()));
        m_buffer += payload;
        // The return value can be dropped here because m_ok remembers a failure until Result
        // reports it.
        if (m_buffer.size() >= 64 * 1024) {
            Flush();
        }
    }

    // Writes until the buffer is empty, since a pipe may accept only part of it at a time. After a
    // failure nothing more is written, but the buffer is still cleared so that it does not grow
    // with the remaining cells.
    bool Flush() {
        std::size_t done = 0;
        while (m_ok && done < m_buffer.size()) {
            const ssize_t written = write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            m_ok = written > 0;
            done += m_ok ? static_cast<std::size_t>(written) : 0;
        }
        m_buffer.clear();
        return m_ok;
    }

    int m_fd;
    bool m_ok = true;
    std::string m_buffer;
};

// What the old in-process reader did, with the results going to the pipe.
bool ReadInChild(int fd, const char* path, int sheetIndex) {
    PipeWriter out(fd);
    const void* handle = nullptr;
    int status = freexl_open(path, &handle);
    if (status != FREEXL_OK) {
        // A failed open may still have left a handle to release.
        if (handle != nullptr) {
            freexl_close(handle);
        }
        return out.Result(kStageOpenFailed, status);
    }
    unsigned sheets = 0;
    const char* name = nullptr;
    unsigned rows = 0;
    unsigned short cols = 0;
    status = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    // The index counts from zero: with three sheets, 0 to 2 are valid.
    if (status == FREEXL_OK && (sheetIndex < 0 || static_cast<unsigned>(sheetIndex) >= sheets)) {
        status = FREEXL_BIFF_ILLEGAL_SHEET_INDEX;
    }
    // Each step runs only while status is still FREEXL_OK, so the first error is the one reported.
    if (status == FREEXL_OK) {
        status = freexl_get_worksheet_name(handle, static_cast<unsigned short>(sheetIndex), &name);
    }
    if (status == FREEXL_OK) {
        out.Name(name);
        status = freexl_select_active_worksheet(handle, static_cast<unsigned short>(sheetIndex));
    }
    if (status == FREEXL_OK) {
        status = freexl_worksheet_dimensions(handle, &rows, &cols);
    }
    for (unsigned row = 0; status == FREEXL_OK && row < rows; ++row) {
        for (unsigned short col = 0; status == FREEXL_OK && col < cols; ++col) {
            FreeXL_CellValue value;
            // An error at one cell ends both loops. The name and the cells already sent stay in
            // the stream, followed by a result that marks the sheet as failed.
            status = freexl_get_cell_value(handle, row, col, &value);
            if (status == FREEXL_OK) {
                out.Cell(row, col, value);
            }
        }
    }
    freexl_close(handle);
    // The return value tells whether the result was delivered, not whether the sheet could be
    // read.
    return out.Result(status == FREEXL_OK ? kStageDone : kStageSheetFailed, status);
}

// The inherited address space, so that the child's limit leaves it room to grow by the
// budget; 0 when it cannot be read (no limit then).
std::uint64_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    // The first field of statm is the total program size in pages; 50000 pages of 4096 bytes make
    // 204800000 bytes.
    if (!(statm >> pages)) {
        return 0;
    }
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Runs in the child before freexl: the parent's signal handlers and mask are not the
// child's business, a crash must not leave a core file, and the limits bound the damage.
void LimitChild(const XlsReadLimits& limits, std::uint64_t inherited) {
    // A forked child inherits the handlers, so without this a crash in freexl would run the
    // parent's code. The default action of SIGXCPU is also what lets the processor limit end the
    // child.
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU, SIGPIPE}) {
        signal(sig, SIG_DFL);
    }
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    if (inherited > 0 && limits.memoryBytes > 0) {
        // RLIMIT_AS counts the whole address space, including what came with the fork. With 800
        // MiB inherited and a budget of 512 MiB, the limit is 1312 MiB.
        const rlim_t bytes = static_cast<rlim_t>(inherited + limits.memoryBytes);
        const rlimit memory{bytes, bytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    if (limits.cpuSeconds > 0) {
        const rlim_t seconds = static_cast<rlim_t>(limits.cpuSeconds);
        // The soft limit raises SIGXCPU; the hard one, a second later, kills the process outright.
        const rlimit cpu{seconds, seconds + 1};
        setrlimit(RLIMIT_CPU, &cpu);
    }
}

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The result is never negative, which poll would take as waiting for ever, and the cap of 2^30
    // milliseconds, about twelve days, keeps it within an int.
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Everything the child writes until it closes the pipe; false on time-out, an oversized
// result or a read error.
bool ReadPipe(int fd, Clock::time_point deadline, std::size_t maxBytes, std::string& bytes) {
    char chunk[64 * 1024];
    for (;;) {
        // Worked out anew on each round, so a child that trickles out bytes cannot stretch the
        // deadline.
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, left);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // Zero bytes mean that the write end is closed, the only successful way out of this loop.
        if (got <= 0) {
            return got == 0;
        }
        // Checked before appending, so the collected bytes never exceed maxBytes; a result of
        // exactly that size is still accepted.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

// Waits for the child until the deadline, then kills it; the child is always reaped.
// True when it exited normally with code 0 (or was reaped by someone else: ECHILD).
bool ReapChild(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // A child ended by a signal did not exit normally and so counts as failed.
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            // With ECHILD the exit code is lost, so the caller relies on the stream's closing
            // result record alone.
            return errno == ECHILD;
        }
        if (done == 0 && MillisecondsLeft(deadline) == 0) {
            break;
        }
        if (done == 0) {
            usleep(1000);
        }
    }
    // SIGKILL cannot be caught or blocked, so the wait that follows may block without a deadline.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

} // namespace

XlsReadOutcome ReadXlsInChild(const std::string& path, int sheetIndex,
                              const XlsReadLimits& limits) {
    XlsReadOutcome outcome;
    int fds[2];
    // O_CLOEXEC keeps the pipe out of programs started by exec elsewhere in the process; one
    // holding the write end would delay the end of the stream.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return outcome;
    }
    // Measured before the fork, so the child does not have to read /proc itself.
    const std::uint64_t inherited = AddressSpaceInUse();
    const XlsChildHook hook = g_childHook;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return outcome;
    }
    if (pid == 0) {
        // The child: freexl and the pipe only, then _exit (no atexit handlers, no flushing
        // of the parent's buffers).
        close(fds[0]);
        LimitChild(limits, inherited);
        int code = 0;
        try {
            if (hook != nullptr) {
                hook();
            }
            // Exit code 0 means that the result record was written, even one that reports an
            // unreadable workbook; 2 means that the pipe failed.
            code = ReadInChild(fds[1], path.c_str(), sheetIndex) ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    // The parent has to drop its own copy of the write end, or read would never see the end of the
    // stream.
    close(fds[1]);
    // One deadline covers both reading and reaping; a limit of zero or less stands for 60 seconds.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::seconds(limits.wallSeconds > 0 ? limits.wallSeconds : 60);
    std::string bytes;
    const bool complete = ReadPipe(fds[0], deadline, limits.maxOutputBytes, bytes);
    close(fds[0]);
    if (!complete) {
        // Killed at once, so that ReapChild need not wait for a child whose output is already
        // given up.
        kill(pid, SIGKILL);
    }
    const bool exited = ReapChild(pid, deadline);
    if (complete && exited && DecodeXlsChildOutput(bytes, outcome)) {
        return outcome;
    }
    return XlsReadOutcome();
}

XlsReadLimits SetXlsReadLimits(const XlsReadLimits& limits) {
    const XlsReadLimits previous = g_limits;
    g_limits = limits;
    return previous;
}

XlsReadLimits GetXlsReadLimits() {
    // ReadXlsInChild works from its limits argument, so the stored value counts only when it is
    // passed there.
    return g_limits;
}

XlsChildHook SetXlsChildHook(XlsChildHook hook) {
    const XlsChildHook previous = g_childHook;
    g_childHook = hook;
    return previous;
}

// Decodes into a local result and moves it to outcome only at a valid closing record, so a false
// return leaves outcome untouched.
bool DecodeXlsChildOutput(const std::string& bytes, XlsReadOutcome& outcome) {
    XlsReadOutcome result;
    std::size_t pos = 0;
    // pos never passes the size, so the subtraction cannot wrap. A tail shorter than a header ends
    // the loop and fails.
    while (bytes.size() - pos >= kRecordHeader) {
        const char tag = bytes[pos];
        const std::size_t length = ReadU32(bytes.data() + pos + 1);
        pos += kRecordHeader;
        // The length is compared with what remains before pos moves on, so a false length cannot
        // lead past the end.
        if (length > bytes.size() - pos) {
            return false;
        }
        const char* payload = bytes.data() + pos;
        pos += length;
        if (tag == kTagName) {
            if (result.hasName) {
                return false;
            }
            result.hasName = true;
            result.sheetName.assign(payload, length);
        } else if (tag == kTagText || tag == kTagNumber) {
            // A text payload of exactly 6 bytes is an empty text; a number must have exactly 14.
            if (length < kCellHeader || (tag == kTagNumber && length != kCellHeader + 8)) {
                return false;
            }
            XlsCellRecord cell;
            cell.row = ReadU32(payload);
            cell.col = ReadU16(payload + 4);
            cell.isText = tag == kTagText;
            if (cell.isText) {
                cell.text.assign(payload + kCellHeader, length - kCellHeader);
            } else {
                std::memcpy(&cell.number, payload + kCellHeader, sizeof(double));
            }
            result.cells.push_back(std::move(cell));
        } else if (tag == kTagResult) {
            // A result payload is one stage byte and four status bytes. Any other length becomes
            // 0xFF, which the next check rejects together with bytes that follow the record.
            const unsigned char stage = length == 5 ? static_cast<unsigned char>(payload[0]) : 0xFF;
            if (pos != bytes.size() || stage > kStageSheetFailed) {
                return false;
            }
            result.stage = stage == kStageDone         ? XlsReadOutcome::Stage::Done
                           : stage == kStageOpenFailed ? XlsReadOutcome::Stage::OpenFailed
                                                       : XlsReadOutcome::Stage::SheetFailed;
            // The cast back to int restores a negative status that was sent as unsigned.
            result.status = static_cast<int>(ReadU32(payload + 1));
            outcome = std::move(result);
            return true;
        } else {
            return false;
        }
    }
    return false;
}
