// Loading and saving XML documents: byte-order marks, encoding detection, conversion.

#include "XmlFile.h"

#include "CodePage.h"
#include "ProgramFolder.h"
#include "XmlDoc.h"
#include "XmlEncoding.h"
#include "XmlTextConverter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Ties the bytes of a mark to the encoding name it implies, the document flag that remembers it,
// and the bytes per unit by which the file length is divided.
struct ByteOrderMark {
    const char* bytes;
    int length;
    const char16_t* encoding;
    int flag;
    int unitSize;
};

// The marks differ in their first byte, so one at most can match and their order does not matter.
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", 3, u"UTF-8", kXmlBomUtf8, 1},
    {"\xFF\xFE", 2, u"UTF-16LE", kXmlBomUtf16Le, 2},
    {"\xFE\xFF", 2, u"UTF-16BE", kXmlBomUtf16Be, 2},
};

constexpr int kBomFlags = kXmlBomUtf8 | kXmlBomUtf16Le | kXmlBomUtf16Be;
// How much of the start of a file is searched for a declared encoding.
constexpr int kDetectionBytes = 1024;

// Reads until the end of the file, since one read may return less than was asked for. A call
// interrupted by a signal is repeated; on another failure errno is left for the caller.
bool ReadAll(int fd, std::string& out) {
    char buffer[65536];
    while (true) {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            return true;
        }
        out.append(buffer, static_cast<std::size_t>(count));
    }
}

// A unique name beside the target, so that the target changes only by the rename.
std::string NewTempPath(const std::string& target) {
    // The process id keeps two processes apart and the counter two saves in one process, as in
    // "a.xml.~812-3".
    static std::atomic<unsigned> counter{0};
    return target + ".~" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

} // namespace

CXmlFile::CXmlFile(int flags) : m_nFlags(flags) {}

// A file that was being written and not closed with Close is dropped here, so the target keeps its
// old contents.
CXmlFile::~CXmlFile() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    Discard();
}

// The message is the first line of the system's text, left empty when that has 100 bytes or more.
// The code is recorded in either case.
void CXmlFile::RecordFileError(int code) {
    CString message;
    const char* text = std::strerror(code);
    if (text != nullptr) {
        std::string line(text);
        const std::size_t end = line.find_first_of("\r\n");
        if (end != std::string::npos) {
            line.resize(end);
        }
        if (line.size() < 100) {
            message = CString::FromUtf8(line);
        }
    }
    CXmlDoc::RecordResult(m_strResult, u"file_error", message.GetString(),
                          kXmlResultMessage | kXmlResultNumber, code, -1);
}

// Clearing the path makes a second call do nothing, and Close clears it after the rename for the
// same reason.
void CXmlFile::Discard() {
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

// The read flag decides the mode; without it the file is opened for writing. Reading takes in the
// whole file here, so ReadText works from memory.
bool CXmlFile::Open(CXmlTextArg path) {
    if (path.IsEmpty()) {
        RecordFileError(ENOENT);
        return false;
    }
    m_path = ResolveProgramPathUtf8(CString(path.Get()));
    if (m_nFlags & kXmlFileRead) {
        m_fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            RecordFileError(errno);
            return false;
        }
        struct stat info {};
        int error = 0;
        if (fstat(m_fd, &info) != 0) {
            error = errno;
        } else if (S_ISDIR(info.st_mode)) {
            // A directory can be opened for reading, so it is told apart here instead of by a
            // failing read.
            error = EISDIR;
        } else if (!ReadAll(m_fd, m_contents)) {
            error = errno;
        }
        // The code was kept in a local because close may change errno.
        if (error != 0) {
            RecordFileError(error);
            close(m_fd);
            m_fd = -1;
            return false;
        }
        m_nFileLength = static_cast<long long>(m_contents.size());
        m_nFilePos = 0;
        // The flags may still carry the mark of an earlier document; what this file starts with
        // decides instead.
        m_nFlags &= ~kBomFlags;
        const std::string head = m_contents.substr(0, kDetectionBytes);
        for (const ByteOrderMark& mark : kByteOrderMarks) {
            // A file shorter than the mark compares as unequal, so EF BB alone is no match.
            if (head.compare(0, static_cast<std::size_t>(mark.length), mark.bytes) == 0) {
                m_nFlags |= mark.flag;
                m_nUnitSize = mark.unitSize;
                m_strEncoding = mark.encoding;
                CXmlDoc::RecordResult(m_strResult, u"bom", nullptr, 0, -1, -1);
                m_nFilePos = mark.length;
                break;
            }
        }
        // Position 0 means that no mark was found. The head is decoded as UTF-8 just to look for
        // the declaration; the text itself is converted later, in ReadText.
        if (m_nFilePos == 0) {
            const CString detection(MultiByteToWide(CP_UTF8, head));
            m_strEncoding = FindDeclaredEncoding(detection.GetString(), detection.GetLength());
            // Markup that declares nothing counts as UTF-8. For other text the name stays empty,
            // which makes ReadText examine the bytes.
            if (m_strEncoding.IsEmpty() && !head.empty() && head[0] == '<') {
                m_strEncoding = u"UTF-8";
            }
        }
        return true;
    }

    // Writing goes to a new file beside the target.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_tempPath = NewTempPath(m_path);
        m_fd = open(m_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        // No file was created under this name, so Discard must not unlink it.
        m_tempPath.clear();
        RecordFileError(errno);
        return false;
    }
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (m_nFlags & mark.flag) {
            // After a failure here the destructor closes and removes the new file.
            if (!WriteBytes(std::string(mark.bytes, static_cast<std::size_t>(mark.length)))) {
                return false;
            }
            m_nUnitSize = mark.unitSize;
            m_strEncoding = mark.encoding;
            CXmlDoc::RecordResult(m_strResult, u"bom", nullptr, 0, -1, -1);
            break;
        }
    }
    return true;
}

// One write may take fewer bytes than given, so the rest is sent again from done. A failure sets
// m_writeFailed, which keeps Close from renaming a partial file over the target.
bool CXmlFile::WriteBytes(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = write(m_fd, bytes.data() + done, bytes.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_writeFailed = true;
            RecordFileError(errno);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    m_nFilePos += static_cast<long long>(bytes.size());
    return true;
}

// Takes what is left after the mark in one go. An empty file, or one with a mark alone, succeeds
// and leaves text untouched.
bool CXmlFile::ReadText(CString& text) {
    const long long toRead = m_nFileLength - m_nFilePos;
    if (toRead <= 0) {
        m_nUnits = 0;
        CXmlDoc::RecordResult(m_strResult, u"read", m_strEncoding.GetString(),
                              kXmlResultEncoding | kXmlResultLength, 0, -1);
        return true;
    }
    const std::string_view bytes(m_contents.data() + m_nFilePos, static_cast<std::size_t>(toRead));
    m_nFilePos = m_nFileLength;
    // Seven bytes after a UTF-16 mark make 7 / 2 = 3 units; the odd last byte is not read.
    m_nUnits = toRead / m_nUnitSize;
    CXmlDoc::RecordResult(m_strResult, u"read", m_strEncoding.GetString(),
                          kXmlResultEncoding | kXmlResultLength, static_cast<int>(m_nUnits), -1);

    if (m_nFlags & (kXmlBomUtf16Le | kXmlBomUtf16Be)) {
        const bool bigEndian = (m_nFlags & kXmlBomUtf16Be) != 0;
        std::u16string units;
        units.reserve(static_cast<std::size_t>(m_nUnits));
        int nulls = 0;
        for (long long i = 0; i < m_nUnits; ++i) {
            const unsigned char first = static_cast<unsigned char>(bytes[2 * i]);
            const unsigned char second = static_cast<unsigned char>(bytes[2 * i + 1]);
            // Built by shifts, so the byte order of the machine plays no part: 00 41 in big-endian
            // and 41 00 in little-endian both give U+0041.
            const char16_t unit = bigEndian ? static_cast<char16_t>((first << 8) | second)
                                            : static_cast<char16_t>(first | (second << 8));
            // Zero units are left out of the text, though the length recorded above includes them.
            if (unit == 0) {
                ++nulls;
            } else {
                units += unit;
            }
        }
        if (nulls > 0) {
            CXmlDoc::RecordResult(m_strResult, u"nulls_removed", nullptr, kXmlResultCount, nulls,
                                  -1);
        }
        if (bigEndian) {
            CXmlDoc::RecordResult(m_strResult, u"endian_swap", nullptr, 0, -1, -1);
        }
        text = CString(std::move(units));
        return true;
    }

    std::string data;
    data.reserve(bytes.size());
    int nulls = 0;
    // Zero bytes have to go before the UTF-8 check, which stops at the first one and would leave
    // the rest unexamined.
    for (const char byte : bytes) {
        if (byte == 0) {
            ++nulls;
        } else {
            data += byte;
        }
    }
    if (nulls > 0) {
        CXmlDoc::RecordResult(m_strResult, u"nulls_removed", nullptr, kXmlResultCount, nulls, -1);
    }
    if (m_strEncoding.IsEmpty()) {
        int multiByte = 0;
        bool failedAtEnd = false;
        // Plain ASCII passes as well and is named UTF-8. When the check fails the name stays empty
        // and is handed to the converter that way.
        if (CheckUtf8Bytes(reinterpret_cast<const unsigned char*>(data.data()),
                           static_cast<int>(data.size()), &multiByte, &failedAtEnd)) {
            m_strEncoding = u"UTF-8";
            CXmlDoc::RecordResult(m_strResult, u"read", m_strEncoding.GetString(),
                                  kXmlResultUpdate | kXmlResultEncoding, -1, -1);
        }
        CXmlDoc::RecordResult(m_strResult, u"utf8_detection", nullptr, 0, -1, -1);
    }
    CXmlTextConverter converter(m_strEncoding.GetString(), data.data(),
                                static_cast<int>(data.size()));
    std::u16string wide;
    const int count = converter.Convert(u"UTF-16", &wide, nullptr);
    CXmlDoc::RecordResult(m_strResult, u"converted_to", u"UTF-16",
                          kXmlResultEncoding | kXmlResultLength, count, -1);
    text = CString(std::move(wide));
    return true;
}

// A negative length means the whole text, and one beyond the end is cut to it. The bytes go to the
// temporary file, so the target changes at Close.
bool CXmlFile::WriteText(const CString& text, int length) {
    if (m_fd < 0) {
        return false;
    }
    const int units = length < 0 ? text.GetLength() : std::min(length, text.GetLength());
    // Success with nothing to convert: after Close the target is empty or holds its mark alone.
    if (units == 0) {
        m_nUnits = 0;
        CXmlDoc::RecordResult(m_strResult, u"write", m_strEncoding.GetString(),
                              kXmlResultEncoding | kXmlResultLength, 0, -1);
        return true;
    }
    const std::u16string_view source(text.GetString(), static_cast<std::size_t>(units));
    std::string bytes;
    long long written = 0;
    // Splits units into bytes by value: U+20AC becomes AC 20, or 20 AC when bigEndian is set.
    const auto appendUnits = [&bytes](std::u16string_view wide, bool bigEndian) {
        bytes.reserve(bytes.size() + wide.size() * 2);
        for (const char16_t unit : wide) {
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
    };
    if (m_nFlags & (kXmlBomUtf16Le | kXmlBomUtf16Be)) {
        const bool bigEndian = (m_nFlags & kXmlBomUtf16Be) != 0;
        appendUnits(source, bigEndian);
        if (bigEndian) {
            CXmlDoc::RecordResult(m_strResult, u"endian_swap", nullptr, 0, -1, -1);
        }
        written = units;
    } else {
        CXmlTextConverter converter(u"UTF-16", source.data(), units);
        std::u16string wide;
        const int count = converter.Convert(m_strEncoding.GetString(), &wide, &bytes);
        if (!wide.empty()) {
            // A text that declares UTF-16 without a mark is written as UTF-16LE units.
            appendUnits(wide, false);
        }
        CXmlDoc::RecordResult(m_strResult, u"converted_from", u"UTF-16",
                              kXmlResultEncoding | kXmlResultLength, units, -1);
        // Lost characters are put on record, but the save goes on.
        if (converter.m_bLost) {
            CXmlDoc::RecordResult(m_strResult, u"conversion_loss", nullptr, 0, -1, -1);
        }
        if (count == 0 || bytes.empty()) {
            // The encoding cannot be written here; the target stays as it was.
            m_writeFailed = true;
            RecordFileError(EILSEQ);
            return false;
        }
        written = count;
    }
    if (!WriteBytes(bytes)) {
        return false;
    }
    m_nUnits = written;
    CXmlDoc::RecordResult(m_strResult, u"write", m_strEncoding.GetString(),
                          kXmlResultEncoding | kXmlResultLength, static_cast<int>(written), -1);
    return true;
}

// The commit step of a write: the rename puts the finished file in the target's place in one step.
// Closing comes first, because an error can still show up there and must prevent the rename. A
// writer that skips this call loses its data to the destructor.
bool CXmlFile::Close() {
    bool ok = true;
    if (m_fd >= 0) {
        if (close(m_fd) != 0) {
            RecordFileError(errno);
            ok = false;
            m_writeFailed = true;
        }
        // Reset even when close failed, so that the descriptor is not closed twice.
        m_fd = -1;
    }
    if (m_nFlags & kXmlFileWrite) {
        if (!m_writeFailed && !m_tempPath.empty()) {
            if (rename(m_tempPath.c_str(), m_path.c_str()) == 0) {
                m_tempPath.clear();
            } else {
                RecordFileError(errno);
                ok = false;
            }
        }
        // Removes the new file after a failed write or rename; after a successful one the path is
        // already empty.
        Discard();
    }
    // With the mode flags gone, a second call has nothing left to do.
    m_nFlags &= ~(kXmlFileRead | kXmlFileWrite);
    return ok;
}

// The result is copied over before reading starts, so a failed open still leaves its error in the
// document.
bool CXmlDoc::LoadFile(CXmlTextArg path) {
    CXmlFile file(m_nDocFlags | kXmlFileRead);
    const bool opened = file.Open(path);
    m_strResult = file.m_strResult;
    // The old text goes even when the file cannot be opened, so a failed load leaves an empty
    // document.
    m_strDoc.Empty();
    bool read = false;
    if (opened) {
        CString text;
        read = file.ReadText(text);
        file.Close();
        m_strResult = file.m_strResult;
        // The mark flag found in the file is kept, so a later SaveFile writes the same mark.
        m_nDocFlags = file.m_nFlags & ~(kXmlFileRead | kXmlFileWrite);
        if (read) {
            m_strDoc = std::move(text);
        }
    }
    if (read) {
        return ParseDocument();
    }
    // Parsing the emptied text keeps the index from describing the old document; the load still
    // counts as failed.
    ParseDocument();
    return false;
}

bool CXmlDoc::SaveFile(CXmlTextArg path) {
    CXmlFile file(m_nDocFlags | kXmlFileWrite);
    const bool opened = file.Open(path);
    m_strResult = file.m_strResult;
    if (!opened) {
        return false;
    }
    // The name is already set when a mark was written. Otherwise the text's own declaration
    // decides, then UTF-8. An empty document needs no name, as WriteText converts nothing.
    if (file.m_strEncoding.IsEmpty() && !m_strDoc.IsEmpty()) {
        file.m_strEncoding = FindDeclaredEncoding(m_strDoc.GetString(), m_strDoc.GetLength());
        if (file.m_strEncoding.IsEmpty()) {
            file.m_strEncoding = u"UTF-8";
        }
    }
    const bool written = file.WriteText(m_strDoc);
    // Called even when writing failed, since it removes the temporary file; a save succeeds when
    // both steps do.
    const bool closed = file.Close();
    m_strResult = file.m_strResult;
    m_nDocFlags = file.m_nFlags & ~(kXmlFileRead | kXmlFileWrite);
    return written && closed;
}
