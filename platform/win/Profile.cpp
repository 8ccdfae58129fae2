/*
 * Reads and writes ini files through functions shaped like the Windows private-profile calls. A
 * read resolves the path, loads the whole file into lines of UTF-16 text and parses each line
 * afresh as it searches. A write loads the same way, edits the list of lines and saves the whole
 * list, so comments and unknown lines survive an update. Nothing is kept between calls except one
 * process-wide mutex, which must be held from the load until the save is done. That mutex is not
 * recursive, so code running under it must not call the public functions here.
 */
#include "Profile.h"

#include "CodePage.h"
#include "ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// One lock for every ini file of the process: reads never see a half-done update.
std::mutex g_profileMutex;

// Save looks only for Utf8Bom. A file read as Utf16Le or Gbk is therefore written back as UTF-8
// without a BOM, and the next load sees it as Utf8.
enum class Encoding { Utf8, Utf8Bom, Utf16Le, Gbk };

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. 0x1A
// is the old end-of-file mark of DOS text files, so a last line holding only that mark counts as
// blank.
bool IsBlank(char16_t ch) {
    return ch == u' ' || (ch >= u'\t' && ch <= u'\r') || ch == 0x1A;
}

// Text made up only of blanks gives an empty string: first runs up to last, and the second loop
// then has nothing to do.
std::u16string Trim(std::u16string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return std::u16string(text.substr(first, last - first));
}

bool SameName(const std::u16string& a, const std::u16string& b) {
    return CString(a).CompareNoCase(b.c_str()) == 0;
}

// One line of the file as the reader sees it.
struct Line {
    // Blank is the default kind, so a line is blank until ParseLine finds something in it. Code
    // that looks for keys must test for Entry, because a section line fills in name as well.
    enum class Kind { Blank, Comment, Section, Entry };
    Kind kind = Kind::Blank;
    std::u16string name;  // section or key name, trimmed
    std::u16string value; // entry value, trimmed, quotes kept
    // Tells "key" from "key=". The first has no value and a read gives the default; the second has
    // an empty value and a string read gives the empty string.
    bool hasValue = false;
};

// Sorts a line by its first non-blank character. A semicolon starts a comment only there: "a = 1 ;
// x" is an entry whose value is "1 ; x".
Line ParseLine(const std::u16string& text) {
    Line line;
    const std::u16string trimmed = Trim(text);
    if (trimmed.empty()) {
        return line;
    }
    if (trimmed[0] == u';') {
        line.kind = Line::Kind::Comment;
        return line;
    }
    if (trimmed[0] == u'[') {
        line.kind = Line::Kind::Section;
        const std::size_t close = trimmed.find(u']');
        // With a closing bracket the name is what lies between, and text after it is ignored: in
        // "[ App ] x" the bracket is at index 6, so 5 characters from index 1 give " App ",
        // trimmed to "App". Without one, the rest of the line is the name.
        line.name = Trim(std::u16string_view(trimmed).substr(
            1, close == std::u16string::npos ? std::u16string::npos : close - 1));
        return line;
    }
    line.kind = Line::Kind::Entry;
    const std::size_t equal = trimmed.find(u'=');
    if (equal == std::u16string::npos) {
        line.name = trimmed;
        return line;
    }
    // The first equals sign splits the line, so "a=b=c" is key "a" with value "b=c". This is why a
    // key holding "=" is refused on writing while a value may hold it.
    line.name = Trim(std::u16string_view(trimmed).substr(0, equal));
    line.value = Trim(std::u16string_view(trimmed).substr(equal + 1));
    line.hasValue = true;
    return line;
}

// A value in matching single or double quotes loses them.
std::u16string Unquote(const std::u16string& value) {
    // The size test keeps a lone quote character from being taken as both ends of a pair. One pair
    // is removed per call, which QuoteForWrite relies on.
    if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The file as lines without their endings, plus what Save needs to write it back. The defaults
// describe a file that does not exist yet; mode is used only when exists is set.
struct IniFile {
    std::vector<std::u16string> lines;
    std::u16string newline = u"\n";
    Encoding encoding = Encoding::Utf8;
    bool exists = false;
    mode_t mode = 0;
};

// Gives the file's bytes, or nothing when it is missing, is not a regular file or cannot be read.
// Only a failure while reading is logged; a missing file is an ordinary case.
std::optional<std::string> ReadBytes(const std::string& path, mode_t* mode) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // The check is made on the open descriptor, so it concerns the very file that is read next. It
    // turns away directories, which open read-only without an error.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    if (mode) {
        *mode = info.st_mode & 07777;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof(buffer));
        // A signal can interrupt the read before any data arrives; that is no failure, and the
        // read is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            std::cerr << "[profile] cannot read " << path << ": " << std::strerror(errno)
                      << std::endl;
            close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return bytes;
}

// Files are UTF-8 (a BOM is kept). A UTF-16LE file with BOM is read too, and so is an
// ANSI (GBK) file: that is what the Windows functions wrote without a BOM.
std::u16string Decode(const std::string& bytes, Encoding& encoding) {
    // The BOMs are tested first and cut off, so they do not become part of the first line, where
    // one would hide a leading "[".
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        encoding = Encoding::Utf8Bom;
        return MultiByteToWide(CP_UTF8, std::string_view(bytes).substr(3));
    }
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
        encoding = Encoding::Utf16Le;
        return MultiByteToWide(CP_UTF16LE, std::string_view(bytes).substr(2));
    }
    bool lost = false;
    // UTF-8 is tried before GBK because its rules are much stricter: many UTF-8 texts would also
    // pass as GBK. The bytes D6 D0 are not valid UTF-8, so they set lost and are then read as one
    // GBK character. Plain ASCII stays Utf8.
    std::u16string text = MultiByteToWide(CP_UTF8, bytes, &lost);
    encoding = Encoding::Utf8;
    if (lost) {
        bool gbkLost = false;
        std::u16string gbk = MultiByteToWide(CP_GBK, bytes, &gbkLost);
        if (!gbkLost) {
            encoding = Encoding::Gbk;
            return gbk;
        }
    }
    return text;
}

IniFile Load(const std::string& path) {
    IniFile file;
    const std::optional<std::string> bytes = ReadBytes(path, &file.mode);
    if (!bytes) {
        return file;
    }
    file.exists = true;
    const std::u16string text = Decode(*bytes, file.encoding);
    std::size_t start = 0;
    // Text ending in a line feed adds no empty line after it: for "a\n" start becomes 2, the size,
    // and the loop ends. Without a final line feed the rest still counts as a line.
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        const bool last = end == std::u16string::npos;
        if (last) {
            end = text.size();
        }
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
            // One line ending in CR LF is enough to make Save use CR LF for the whole file, so
            // mixed endings become uniform on the next write.
            file.newline = u"\r\n";
        }
        file.lines.push_back(std::move(line));
        start = end + 1;
    }
    return file;
}

// Writes a temporary file beside the target and renames it over the target, so that
// a crash leaves either the old or the new file.
bool Save(const std::string& path, const IniFile& file) {
    std::u16string text;
    // The line ending follows the last line too, so a saved file with lines ends in a newline even
    // if the loaded one did not.
    for (const std::u16string& line : file.lines) {
        text += line;
        text += file.newline;
    }
    std::string bytes = file.encoding == Encoding::Utf8Bom ? "\xEF\xBB\xBF" : "";
    bytes += WideToMultiByte(CP_UTF8, text);

    // A symbolic link stays a link: the file it points to is replaced.
    std::string target = path;
    // realpath fails for a file that does not exist yet, and the given path is then used. The
    // buffer it returns comes from malloc, hence the free.
    if (char* real = realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    // The rename below could replace a read-only file; Windows refuses to write it.
    if (file.exists && access(target.c_str(), W_OK) != 0) {
        std::cerr << "[profile] cannot write " << path << ": " << std::strerror(errno) << std::endl;
        return false;
    }
    // The temporary file must lie in the target's folder, since rename does not work across file
    // systems. For "/a.ini" the folder is empty and the name below becomes "/.a.ini.tmp" plus a
    // number, still in the root; without a slash the folder is ".".
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/." + name + ".tmp" + std::to_string(random());
        // O_EXCL makes the open fail if the name is taken, so an existing file is not overwritten.
        // Only that failure leads to another random name, up to 100 tries; other errors end the
        // loop at once.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        std::cerr << "[profile] cannot write " << path << ": " << std::strerror(errno) << std::endl;
        return false;
    }
    // An existing file's permission bits are carried over to its replacement. A new file keeps
    // what the umask leaves of 0666. From here on error holds the first failure, and each later
    // step but close is skipped once it is set.
    int error = file.exists && fchmod(fd, file.mode) != 0 ? errno : 0;
    std::size_t written = 0;
    while (error == 0 && written < bytes.size()) {
        const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A write that takes no bytes without an error counts as an I/O error; otherwise the
            // loop could run forever.
            error = count < 0 ? errno : EIO;
        } else {
            written += static_cast<std::size_t>(count);
        }
    }
    // The data must reach the disk before the rename. In the other order a crash could leave the
    // new name on a file whose contents were not yet stored.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        std::cerr << "[profile] cannot write " << path << ": " << std::strerror(error) << std::endl;
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

struct SectionRange {
    std::size_t header; // index of the "[name]" line
    std::size_t end;    // one past the last line of the section
};

// Collects each section of that name, ignoring case, as ranges in file order that do not overlap.
// A header of whatever name closes the open range: for the lines "[A]", "x=1", "[B]", "[a]" a
// search for "A" gives 0 to 2 and 3 to 4. Lines before the first header belong to no section.
std::vector<SectionRange> FindSections(const IniFile& file, const std::u16string& section) {
    std::vector<SectionRange> found;
    std::optional<std::size_t> open;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const Line line = ParseLine(file.lines[i]);
        if (line.kind != Line::Kind::Section) {
            continue;
        }
        if (open) {
            found.push_back({*open, i});
            open.reset();
        }
        if (SameName(line.name, section)) {
            open = i;
        }
    }
    if (open) {
        found.push_back({*open, file.lines.size()});
    }
    return found;
}

// Windows reads the first section of the name and, in it, the first entry of the key.
std::optional<Line> FindEntry(const IniFile& file, const std::u16string& section,
                              const std::u16string& key) {
    const std::vector<SectionRange> sections = FindSections(file, section);
    if (sections.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = sections[0].header + 1; i < sections[0].end; ++i) {
        Line line = ParseLine(file.lines[i]);
        if (line.kind == Line::Kind::Entry && SameName(line.name, key)) {
            return line;
        }
    }
    return std::nullopt;
}

// Repeated sections are listed as often as they occur.
std::vector<std::u16string> SectionNames(const IniFile& file) {
    std::vector<std::u16string> names;
    for (const std::u16string& text : file.lines) {
        const Line line = ParseLine(text);
        if (line.kind == Line::Kind::Section) {
            names.push_back(line.name);
        }
    }
    return names;
}

// Looks only in the first section of the name, as FindEntry does. Keys without an equals sign are
// listed too, though reading them gives the default.
std::vector<std::u16string> KeyNames(const IniFile& file, const std::u16string& section) {
    std::vector<std::u16string> names;
    const std::vector<SectionRange> sections = FindSections(file, section);
    if (sections.empty()) {
        return names;
    }
    for (std::size_t i = sections[0].header + 1; i < sections[0].end; ++i) {
        const Line line = ParseLine(file.lines[i]);
        if (line.kind == Line::Kind::Entry) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::u16string JoinNames(const std::vector<std::u16string>& names) {
    std::u16string list;
    for (const std::u16string& name : names) {
        list += name;
        list += u'\0';
    }
    return list;
}

// What GetPrivateProfileString gives: the value, the default, or (with a null section
// or key) the names, each ended by a zero.
std::u16string ReadProfile(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPCTSTR fileName,
                           bool& isList) {
    // Set before the early returns, because the caller chooses the buffer layout by it even when
    // there is no file name.
    isList = !section || !key;
    std::u16string fallback = defaultValue ? std::u16string(defaultValue) : std::u16string();
    // Windows drops the trailing blanks of the default.
    while (!fallback.empty() && fallback.back() == u' ') {
        fallback.pop_back();
    }
    if (!fileName) {
        return isList ? std::u16string() : fallback;
    }
    const std::string path = ResolveProgramPathUtf8(CString(fileName));
    std::lock_guard<std::mutex> lock(g_profileMutex);
    const IniFile file = Load(path);
    // The section is tested before the key, so a null section lists the sections even when a key
    // is given. A missing file has no lines and gives an empty list here, or the default further
    // down.
    if (!section) {
        return JoinNames(SectionNames(file));
    }
    if (!key) {
        return JoinNames(KeyNames(file, Trim(section)));
    }
    const std::optional<Line> entry = FindEntry(file, Trim(section), Trim(key));
    if (!entry || !entry->hasValue) {
        return fallback;
    }
    return Unquote(entry->value);
}

bool HasLineBreak(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// Values that would not read back the same are written in double quotes.
std::u16string QuoteForWrite(const std::u16string& value) {
    // Reading trims the value and then removes one pair of quotes, so both cases need an outer
    // pair. A value with a leading space would lose it, and "x" with its own quotes would lose
    // those; written as ""x"" it comes back as "x", quotes included.
    const bool padded = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    if (padded || Unquote(value) != value) {
        return u"\"" + value + u"\"";
    }
    return value;
}

// Index after the last non-blank line of the section: new keys go there.
std::size_t InsertionPoint(const IniFile& file, const SectionRange& range) {
    std::size_t at = range.header + 1;
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (ParseLine(file.lines[i]).kind != Line::Kind::Blank) {
            at = i + 1;
        }
    }
    return at;
}

} // namespace

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer,
                              DWORD size, LPCTSTR fileName) {
    bool isList = false;
    const std::u16string text = ReadProfile(section, key, defaultValue, fileName, isList);
    if (!buffer || size == 0) {
        return 0;
    }
    if (!isList) {
        // One place is kept for the ending zero, and the returned count leaves it out: "hello"
        // into a buffer of 4 stores "hel" and returns 3.
        const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
        std::char_traits<char16_t>::copy(buffer, text.data(), count);
        buffer[count] = u'\0';
        return static_cast<DWORD>(count);
    }
    // A list ends with a second zero; one that does not fit is cut and gives size - 2.
    if (text.size() + 1 <= size) {
        std::char_traits<char16_t>::copy(buffer, text.data(), text.size());
        buffer[text.size()] = u'\0';
        // JoinNames already ends each name with a zero, so the zero added above is the second one.
        // An empty list has no such zero and needs this one to end in two.
        if (text.empty() && size >= 2) {
            buffer[1] = u'\0';
        }
        return static_cast<DWORD>(text.size());
    }
    if (size < 2) {
        buffer[0] = u'\0';
        return 0;
    }
    // The names "a" and "bc" make 5 characters with their zeros and need a size of 6. With a size
    // of 5, three characters are copied ("a", zero, "b"), two zeros follow and 3 is returned.
    std::char_traits<char16_t>::copy(buffer, text.data(), size - 2);
    buffer[size - 2] = u'\0';
    buffer[size - 1] = u'\0';
    return size - 2;
}

CString GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue,
                                LPCTSTR fileName) {
    bool isList = false;
    return CString(ReadProfile(section, key, defaultValue, fileName, isList));
}

// The default is returned for a missing key, a key without a value and an empty value. Text that
// holds no number is not missing: "abc" gives 0.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, int defaultValue, LPCTSTR fileName) {
    bool isList = false;
    const std::u16string text =
        section && key ? ReadProfile(section, key, nullptr, fileName, isList) : u"";
    if (text.empty()) {
        return static_cast<UINT>(defaultValue);
    }
    // As Windows converts: leading blanks, a sign, "0x", "0o" or "0b" for other bases,
    // then digits up to the first that does not belong; wraps at 32 bits.
    std::size_t i = 0;
    while (i < text.size() && text[i] <= u' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    unsigned base = 10;
    // A leading zero alone does not change the base, so "010" is 10, while "0x1F" is 31. The sign
    // is taken before the prefix, so "-0x10" is read as well.
    if (i + 1 < text.size() && text[i] == u'0') {
        const char16_t prefix = text[i + 1];
        if (prefix == u'x' || prefix == u'X') {
            base = 16;
        } else if (prefix == u'o' || prefix == u'O') {
            base = 8;
        } else if (prefix == u'b' || prefix == u'B') {
            base = 2;
        }
        if (base != 10) {
            i += 2;
        }
    }
    std::uint32_t result = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text[i];
        unsigned digit = 0;
        if (ch >= u'0' && ch <= u'9') {
            digit = ch - u'0';
        } else if (ch >= u'a' && ch <= u'f') {
            digit = ch - u'a' + 10;
        } else if (ch >= u'A' && ch <= u'F') {
            digit = ch - u'A' + 10;
        } else {
            break;
        }
        // Letters count as digits up to f, and this test ends the number where the base does not
        // have them: "12ab" gives 12 in base 10, and "0b102" gives 2.
        if (digit >= base) {
            break;
        }
        result = result * base + digit;
    }
    // Negation is done in unsigned arithmetic, where wrapping is well defined: "-5" gives
    // 4294967291, which is -5 once the caller converts it to a 32-bit int.
    return negative ? static_cast<UINT>(0u - result) : static_cast<UINT>(result);
}

// A null key deletes the section, a null value deletes the key, and otherwise the value is set.
// Names are checked before the file is loaded, so a refused call leaves it untouched.
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName) {
    if (!section) {
        // All null is the documented "flush the cache"; there is no cache.
        return !key && !value && fileName ? TRUE : FALSE;
    }
    if (!fileName) {
        return FALSE;
    }
    const std::u16string sectionName = Trim(section);
    const std::u16string keyName = key ? Trim(key) : std::u16string();
    const std::u16string text = value ? std::u16string(value) : std::u16string();
    // A name or value that would break the line structure would change other entries.
    if (HasLineBreak(sectionName) || sectionName.find(u']') != std::u16string::npos ||
        (key &&
         (keyName.empty() || HasLineBreak(keyName) || keyName.find(u'=') != std::u16string::npos ||
          keyName[0] == u'[' || keyName[0] == u';')) ||
        HasLineBreak(text)) {
        std::cerr << "[profile] refused to write a name or value with a line break or "
                     "separator"
                  << std::endl;
        return FALSE;
    }

    const std::string path = ResolveProgramPathUtf8(CString(fileName));
    // Held through Load, the edit and Save. If it were released in between, two threads could load
    // the same state and the later save would drop the other's change.
    std::lock_guard<std::mutex> lock(g_profileMutex);
    IniFile file = Load(path);
    std::vector<SectionRange> sections = FindSections(file, sectionName);

    if (!key) {
        // Deleting what is not there succeeds without a save, so it does not create a file.
        if (sections.empty()) {
            return TRUE;
        }
        // Ranges are erased from the last to the first, because erasing lines shifts the indexes
        // of those after them. Each section of the name goes; if only the first went, reads would
        // then find the next one.
        for (auto range = sections.rbegin(); range != sections.rend(); ++range) {
            file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                             file.lines.begin() + static_cast<std::ptrdiff_t>(range->end));
        }
        return Save(path, file) ? TRUE : FALSE;
    }

    if (!value) {
        bool changed = false;
        for (auto range = sections.rbegin(); range != sections.rend(); ++range) {
            // Runs from the last line of the section down to the one after the header, so that an
            // erase does not move lines still to be checked. Duplicates of the key go as well, or
            // a later one could become the value that is read.
            for (std::size_t i = range->end; i-- > range->header + 1;) {
                const Line line = ParseLine(file.lines[i]);
                if (line.kind == Line::Kind::Entry && SameName(line.name, keyName)) {
                    file.lines.erase(file.lines.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                }
            }
        }
        return !changed || Save(path, file) ? TRUE : FALSE;
    }

    const std::u16string written = QuoteForWrite(text);
    if (sections.empty()) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!file.lines.empty() && !Trim(file.lines.back()).empty()) {
            file.lines.emplace_back();
        }
        file.lines.push_back(u"[" + sectionName + u"]");
        file.lines.push_back(keyName + u"=" + written);
        return Save(path, file) ? TRUE : FALSE;
    }
    // Only the first section and its first matching entry are changed, the same ones FindEntry
    // reads, so a read after the write finds the new value. Later duplicates stay as they are.
    const SectionRange& range = sections[0];
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const Line line = ParseLine(file.lines[i]);
        if (line.kind == Line::Kind::Entry && SameName(line.name, keyName)) {
            // The key keeps the spelling it has in the file.
            file.lines[i] = line.name + u"=" + written;
            return Save(path, file) ? TRUE : FALSE;
        }
    }
    file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(InsertionPoint(file, range)),
                      keyName + u"=" + written);
    return Save(path, file) ? TRUE : FALSE;
}
