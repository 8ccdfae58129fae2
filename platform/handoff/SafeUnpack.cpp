/*
 * Unpacks an archive into a folder in two phases: StageArchive writes the entries to a staging
 * folder, then CommitStaged renames them into place. A first pass over the headers refuses many
 * archives before anything is written. Links are judged only once the whole archive is staged,
 * against a merged view of the new files over the existing ones. Staged carries the staging path,
 * the real target and the ordered item list between the phases. A commit that fails halfway undoes
 * its moves in reverse before the staging folder, which holds the replaced files, is deleted.
 */
#include "SafeUnpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace safe_unpack {

namespace {

// Links followed while resolving one path, as the kernel allows.
constexpr int kMaxLinkHops = 40;

// Lets the early returns below free the reader without a call of their own.
struct ArchiveCloser {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

// Null on failure, with the reason in why. The error text belongs to the reader, so it is copied
// before the return frees it. Compression and format are detected from the content, not from the
// file name.
Archive OpenArchive(const std::string& path, std::string& why) {
    Archive reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        const char* error = archive_error_string(reader.get());
        why = std::string("archive cannot be opened: ") + (error ? error : "");
        return nullptr;
    }
    return reader;
}

std::string ArchiveError(archive* reader, const char* what) {
    const char* error = archive_error_string(reader);
    return std::string(what) + (error ? std::string(": ") + error : std::string());
}

// The lambda takes an unsigned char because tolower is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// Empty pieces are kept: "a//b" gives "a", "" and "b", and "" gives one empty piece. The result
// therefore has at least one element, and callers may use front, back and pop_back on it
// unchecked.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        pieces.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) {
            return pieces;
        }
        start = slash + 1;
    }
}

// The entry's path as pieces inside the folder ("" and "." dropped, so "./a" is "a" and
// "./" is the folder itself); false when it is absolute, holds "\" or "..".
bool InsidePieces(const std::string& path, std::vector<std::string>& pieces) {
    pieces.clear();
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    for (const std::string& piece : Split(path)) {
        if (piece == "..") {
            return false;
        }
        if (!piece.empty() && piece != ".") {
            pieces.push_back(piece);
        }
    }
    // True does not promise a piece: "./" passes and leaves the list empty, so callers that need a
    // name test for that themselves.
    return true;
}

// Joins the first count pieces, or all of them when there are fewer: "a", "b", "c" with count 2
// gives "a/b".
std::string Join(const std::vector<std::string>& pieces, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count && i < pieces.size(); ++i) {
        if (!path.empty()) {
            path += '/';
        }
        path += pieces[i];
    }
    return path;
}

std::string Join(const std::vector<std::string>& pieces) {
    return Join(pieces, pieces.size());
}

// An empty relative path names the folder itself, without a trailing slash.
std::string Under(const std::string& folder, const std::string& relative) {
    return relative.empty() ? folder : folder + "/" + relative;
}

// Looks at the entry itself and does not follow a final link, which is what lets the callers tell
// a link from the file or folder behind it. The info counts only when the result is true.
bool Lstat(const std::string& path, struct stat& info) {
    return lstat(path.c_str(), &info) == 0;
}

// The character after the root must be a slash, otherwise "/srv/shop2" would pass as being under
// "/srv/shop". A root of "/" already ends in one. Both paths have to be resolved beforehand, as
// this compares text only.
bool IsUnder(const std::string& path, const std::string& root) {
    return path == root || (StartsWith(path, root) && path.size() > root.size() &&
                            (root.back() == '/' || path[root.size()] == '/'));
}

// Empty when the path cannot be resolved, for instance because it does not exist yet.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The entry the merged tree (the staged files over the target's) has at a relative path
// whose folders are all real folders of that tree.
class MergedView {
public:
    MergedView(std::string staged, std::string target)
        : m_staged(std::move(staged)), m_target(std::move(target)) {}

    // False when nothing is there.
    bool Find(const std::vector<std::string>& pieces, struct stat& info, std::string& where) const {
        // Staged entries normally hide the target's, but for a name IsShopFile accepts the order
        // is reversed, because CommitStaged leaves such a file alone when it exists. The two must
        // agree, or links would be judged against a tree that the commit does not produce.
        const std::string relative = Join(pieces);
        const bool keepsTargets = !pieces.empty() && IsShopFile(pieces.back());
        const std::string target = Under(m_target, relative);
        if (keepsTargets && Lstat(target, info)) {
            where = target; // the shop's file stays as it is
            return true;
        }
        const std::string staged = Under(m_staged, relative);
        if (Lstat(staged, info)) {
            where = staged;
            return true;
        }
        if (Lstat(target, info)) {
            where = target;
            return true;
        }
        return false;
    }

    // Follows the link text from the folder at, piece by piece, through every link of the
    // merged tree. False when the path leaves the folder, is absolute or loops; resolved
    // gets the final pieces (which need not exist).
    bool Resolve(std::vector<std::string> at, const std::string& text, bool followLast,
                 std::vector<std::string>& resolved) const {
        if (text.empty() || text[0] == '/') {
            return false;
        }
        std::deque<std::string> pending;
        for (const std::string& piece : Split(text)) {
            pending.push_back(piece);
        }
        int hops = 0;
        while (!pending.empty()) {
            const std::string piece = pending.front();
            pending.pop_front();
            if (piece.empty() || piece == ".") {
                continue;
            }
            // By now the links before this piece have been replaced by what they lead to, so
            // dropping the last piece gives the real parent. With nothing left to drop, the path
            // would climb out of the folder.
            if (piece == "..") {
                if (at.empty()) {
                    return false;
                }
                at.pop_back();
                continue;
            }
            at.push_back(piece);
            if (pending.empty() && !followLast) {
                break;
            }
            struct stat info {};
            std::string where;
            // A missing entry, a file or a folder simply stays as a piece of the path; only a link
            // needs expanding.
            if (!Find(at, info, where) || !S_ISLNK(info.st_mode)) {
                continue;
            }
            // Two links that point at each other would otherwise keep refilling pending for ever;
            // the 41st link ends the walk.
            if (++hops > kMaxLinkHops) {
                return false;
            }
            char buffer[PATH_MAX];
            const ssize_t length = readlink(where.c_str(), buffer, sizeof buffer - 1);
            if (length <= 0 || buffer[0] == '/') {
                return false;
            }
            // The link's text counts from the folder holding it, so its own name goes and its
            // pieces are put before the rest. With "a/b" linking to "../c/d" and "e" still
            // pending, at shrinks to "a", pending becomes "..", "c", "d", "e", and the result is
            // "c/d/e".
            at.pop_back();
            const std::vector<std::string> inner = Split(std::string(buffer, length));
            pending.insert(pending.begin(), inner.begin(), inner.end());
        }
        resolved = at;
        return true;
    }

private:
    std::string m_staged;
    std::string m_target;
};

// Judges an entry by its header alone, so that CheckHeaders can use it before anything is written
// and Stager again while unpacking. On success pieces holds the cleaned path that Place works
// with; it is empty for the folder itself.
bool CheckEntryHeader(archive_entry* entry, const Limits& limits, std::vector<std::string>& pieces,
                      std::string& why) {
    const char* name = archive_entry_pathname(entry);
    const std::string path = name ? name : "";
    if (!InsidePieces(path, pieces)) {
        why = "entry outside the folder: " + path;
        return false;
    }
    const char* hardlink = archive_entry_hardlink(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (pieces.empty()) {
        if (hardlink == nullptr && type == AE_IFDIR) {
            return true; // "./": the folder itself
        }
        why = "entry without a name: " + path;
        return false;
    }
    // Folders on the way are tested as well as the last name, so "data.lmr-x/a" is refused just
    // like "a/data.lmr-x".
    for (const std::string& piece : pieces) {
        if (IsShopCompanion(piece)) {
            why = "entry over a file of the shop's data: " + path;
            return false;
        }
    }
    // Tested before the file type, and accepted here on its name alone. Whether that name leads to
    // an unpacked file is decided in PlaceHardLink.
    if (hardlink != nullptr) {
        std::vector<std::string> linked;
        if (!InsidePieces(hardlink, linked) || linked.empty()) {
            why = "hard link out of the folder: " + path;
            return false;
        }
        return true;
    }
    // A relative text with ".." is let through at this point: where it leads depends on other
    // links, some of which may come later in the archive. CheckLinks resolves it at the end.
    if (type == AE_IFLNK) {
        const char* target = archive_entry_symlink(entry);
        if (target == nullptr || *target == '\0' || *target == '/') {
            why = "link out of the folder: " + path;
            return false;
        }
    } else if (type != AE_IFREG && type != AE_IFDIR) {
        why = "entry of another kind: " + path;
        return false;
    }
    // The sign is tested before the cast, which would turn a negative size into a huge one. A
    // header may also leave the size out, so WriteData counts the real bytes against the same
    // limit.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0 &&
        static_cast<std::uint64_t>(archive_entry_size(entry)) > limits.maxEntryBytes) {
        why = "entry too large: " + path;
        return false;
    }
    return true;
}

class Stager {
public:
    Stager(const Limits& limits, Staged& staged, std::string& why)
        : m_limits(limits), m_staged(staged), m_why(why) {}

    bool Run(archive* reader) {
        m_root = m_staged.staging + "/new";
        if (mkdir(m_root.c_str(), 0755) != 0) {
            m_why = "staging folder cannot be made";
            return false;
        }
        archive_entry* entry = nullptr;
        int result = ARCHIVE_OK;
        std::size_t count = 0;
        std::vector<std::string> pieces;
        while ((result = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
            // Counted before the entry is looked at: with maxEntries at 3, the fourth header ends
            // the run, whatever it holds.
            if (++count > m_limits.maxEntries) {
                m_why = "too many entries";
                return false;
            }
            if (!CheckEntryHeader(entry, m_limits, pieces, m_why) ||
                !Place(reader, entry, pieces)) {
                return false;
            }
        }
        // Only a clean end of the archive counts as success; a libarchive warning also leaves the
        // loop and is refused.
        if (result != ARCHIVE_EOF) {
            m_why = ArchiveError(reader, "archive unreadable");
            return false;
        }
        // Has to wait for the last entry, since a later one can change where an earlier link
        // leads.
        return CheckLinks();
    }

private:
    // A path that occurs twice keeps its first position and takes the kind of the later entry. The
    // position matters because folders are recorded before their contents, and CommitStaged makes
    // them in that order.
    void Record(const std::string& path, Staged::Item::Kind kind) {
        const auto found = m_index.find(path);
        if (found == m_index.end()) {
            m_index[path] = m_staged.items.size();
            m_staged.items.push_back({path, kind});
        } else {
            m_staged.items[found->second].kind = kind;
        }
    }

    // Makes the entry's folders in the staging folder; a piece that is already there as a
    // file or a link refuses the archive (nothing is written through a link).
    bool MakeFolders(const std::vector<std::string>& pieces, std::size_t count) {
        // Goes from the outermost folder inwards: for the file "a/b/c.txt" the count is 2, and "a"
        // and then "a/b" are made. Folders already staged are passed over, so each is recorded
        // once.
        for (std::size_t i = 1; i <= count; ++i) {
            const std::string relative = Join(pieces, i);
            const std::string path = Under(m_root, relative);
            struct stat info {};
            if (Lstat(path, info)) {
                if (!S_ISDIR(info.st_mode)) {
                    m_why = "entry through a link or a file: " + Join(pieces);
                    return false;
                }
                continue;
            }
            if (mkdir(path.c_str(), 0755) != 0) {
                m_why = "folder cannot be made: " + relative;
                return false;
            }
            Record(relative, Staged::Item::Folder);
        }
        return true;
    }

    // The place of a file or link: no folder may be there already.
    bool FreePlace(const std::string& path, const std::string& relative) {
        struct stat info {};
        if (Lstat(path, info) && S_ISDIR(info.st_mode)) {
            m_why = "entry over a folder: " + relative;
            return false;
        }
        return true;
    }

    // Files and links are built under a temporary name and renamed over the final one. The rename
    // replaces an earlier entry of the same path as a whole; if that was a link, the link itself
    // goes and the file behind it is not touched.
    bool Place(archive* reader, archive_entry* entry, const std::vector<std::string>& pieces) {
        if (pieces.empty()) {
            return true;
        }
        const char* hardlink = archive_entry_hardlink(entry);
        const mode_t type = archive_entry_filetype(entry);
        const bool isFolder = hardlink == nullptr && type == AE_IFDIR;
        if (!MakeFolders(pieces, isFolder ? pieces.size() : pieces.size() - 1)) {
            return false;
        }
        if (isFolder) {
            return true;
        }
        const std::string relative = Join(pieces);
        const std::string path = Under(m_root, relative);
        if (!FreePlace(path, relative)) {
            return false;
        }
        const std::string temp = path + ".~staged";
        // A leftover under this name would make the exclusive open, symlink and link below fail.
        unlink(temp.c_str());
        if (hardlink != nullptr) {
            return PlaceHardLink(hardlink, path, temp, relative);
        }
        if (type == AE_IFLNK) {
            if (symlink(archive_entry_symlink(entry), temp.c_str()) != 0 ||
                rename(temp.c_str(), path.c_str()) != 0) {
                unlink(temp.c_str());
                m_why = "link cannot be made: " + relative;
                return false;
            }
            Record(relative, Staged::Item::Link);
            return true;
        }
        if (!WriteData(reader, entry, temp, relative)) {
            unlink(temp.c_str());
            return false;
        }
        if (rename(temp.c_str(), path.c_str()) != 0) {
            unlink(temp.c_str());
            m_why = "file cannot be written: " + relative;
            return false;
        }
        Record(relative, Staged::Item::File);
        return true;
    }

    // A hard link may only name a file this archive has already unpacked, found by its
    // real path through the links unpacked so far.
    bool PlaceHardLink(const std::string& name, const std::string& path, const std::string& temp,
                       const std::string& relative) {
        std::vector<std::string> pieces;
        InsidePieces(name, pieces);
        // Giving the staging folder as both sides keeps the target's files out of the lookup, so a
        // hard link cannot pick up a file that was there before.
        const MergedView stagedOnly(m_root, m_root);
        std::vector<std::string> resolved;
        struct stat info {};
        std::string where;
        if (!stagedOnly.Resolve({}, Join(pieces), true, resolved) ||
            !stagedOnly.Find(resolved, info, where) || !S_ISREG(info.st_mode)) {
            m_why = "hard link out of the folder: " + relative;
            return false;
        }
        // Uses the path Find returned, not the name from the archive, so the link is made to the
        // resolved regular file.
        if (link(where.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
            unlink(temp.c_str());
            m_why = "link cannot be made: " + relative;
            return false;
        }
        Record(relative, Staged::Item::File);
        return true;
    }

    // Writes one entry's data to a new file. On false the caller removes the file; the descriptor
    // is closed here on every way out.
    bool WriteData(archive* reader, archive_entry* entry, const std::string& temp,
                   const std::string& relative) {
        const int fd =
            open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_why = "file cannot be written: " + relative;
            return false;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        std::uint64_t end = 0;
        bool ok = true;
        int result = ARCHIVE_OK;
        while ((result = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
            // The furthest byte reached, gaps included: a block of 50 bytes at offset 100 gives
            // 150. Blocks of a sparse file leave gaps between them, so the bytes written would not
            // tell the file's length.
            end = std::max(end, static_cast<std::uint64_t>(offset) + size);
            m_total += size;
            if (offset < 0 || end > m_limits.maxEntryBytes || m_total > m_limits.maxTotalBytes) {
                m_why = "entry too large: " + relative;
                close(fd);
                return false;
            }
            if (lseek(fd, offset, SEEK_SET) < 0) {
                ok = false;
                break;
            }
            const char* data = static_cast<const char*>(block);
            // write may take only part of the block, so the rest is offered again; an interrupted
            // call is repeated without moving on.
            while (size > 0) {
                const ssize_t written = write(fd, data, size);
                if (written < 0 && errno == EINTR) {
                    continue;
                }
                if (written <= 0) {
                    ok = false;
                    break;
                }
                data += written;
                size -= static_cast<size_t>(written);
            }
            if (!ok) {
                break;
            }
        }
        // After a failed seek or write, result is still ARCHIVE_OK and ok is false. Testing ok
        // keeps that failure out of this branch, so it is reported below as a write error and not
        // as damage.
        if (result != ARCHIVE_EOF && ok) {
            // A damaged entry: its checksum or its compressed data.
            m_why = ArchiveError(reader, "entry damaged") + ": " + relative;
            close(fd);
            return false;
        }
        // A sparse file may end in a gap that no block covers. With a size of 4096 and the last
        // block ending at 1000, the file is extended to 4096 and the added part reads as zeros.
        if (ok && archive_entry_size_is_set(entry) &&
            static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(entry), 0)) > end) {
            ok = ftruncate(fd, archive_entry_size(entry)) == 0;
        }
        // The mask drops the set-user-ID, set-group-ID and sticky bits. In this and the next two
        // lines the call stands before "&& ok", so that it runs even after an earlier failure and
        // the descriptor is closed.
        ok = fchmod(fd, archive_entry_perm(entry) & 0777) == 0 && ok;
        ok = fsync(fd) == 0 && ok;
        ok = close(fd) == 0 && ok;
        if (!ok) {
            m_why = "file cannot be written: " + relative;
        }
        return ok;
    }

    // Every link, with all entries unpacked, must resolve inside the folder; so must each
    // folder of every path an entry was written to.
    bool CheckLinks() const {
        // The tree as it will be after the commit: a link may lead to a file that only the target
        // has, or pass through one of the target's own links.
        const MergedView view(m_root, m_staged.target);
        for (const Staged::Item& item : m_staged.items) {
            if (item.kind != Staged::Item::Link) {
                continue;
            }
            const std::string path = Under(m_root, item.path);
            char buffer[PATH_MAX];
            const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
            std::vector<std::string> at = Split(item.path);
            // Link texts count from the link's folder. For "a/b/l" the walk starts at "a/b":
            // "../x" ends at "a/x", while "../../../x" is refused at the third "..".
            at.pop_back();
            std::vector<std::string> resolved;
            if (length <= 0 || !view.Resolve(at, std::string(buffer, length), true, resolved)) {
                m_why = "link out of the folder: " + item.path;
                return false;
            }
        }
        return true;
    }

    const Limits& m_limits;
    Staged& m_staged;
    std::string& m_why;
    std::string m_root;
    // Data bytes of all entries so far, held against maxTotalBytes.
    std::uint64_t m_total = 0;
    // Where each recorded path stands in m_staged.items.
    std::map<std::string, std::size_t> m_index;
};

// The staging folder: beside the target on the same file system, so that the files move
// by renaming; inside it when the parent is elsewhere or not writable.
std::string MakeStagingFolder(const std::string& target) {
    const std::filesystem::path folder(target);
    const std::string name = folder.filename().string();
    struct stat targetInfo {};
    struct stat parentInfo {};
    const std::string parent = folder.parent_path().string();
    std::string pattern;
    // For "/srv/shop" this gives "/srv/.shop.staging-" and otherwise "/srv/shop/.staging-", each
    // followed by six characters that mkdtemp picks. The devices are compared because rename does
    // not work across file systems.
    if (Lstat(target, targetInfo) && Lstat(parent, parentInfo) &&
        targetInfo.st_dev == parentInfo.st_dev && access(parent.c_str(), W_OK) == 0) {
        pattern = parent + "/." + name + ".staging-XXXXXX";
    } else {
        pattern = target + "/.staging-XXXXXX";
    }
    // mkdtemp writes the chosen name into its argument, so it needs a writable copy with a closing
    // zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

// One finished step of a commit, with what Undo needs to take it back.
struct Move {
    std::string target;
    std::string kept;    // the file it replaced, moved aside; "" when there was none
    bool folder = false; // a folder made
};

// Runs backwards so that a new folder is emptied before rmdir, which removes only empty folders.
// The kept files lie in the staging folder, so this has to come before DiscardStaged.
void Undo(const std::vector<Move>& moves) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (it->folder) {
            rmdir(it->target.c_str());
            continue;
        }
        unlink(it->target.c_str());
        if (!it->kept.empty()) {
            rename(it->kept.c_str(), it->target.c_str());
        }
    }
}

} // namespace

// Matches the last name of a path in any letter case. The length test asks for something before
// the extension: "a.ini" matches, a file called just ".ini" does not.
bool IsShopFile(const std::string& name) {
    const std::string lower = Lower(name);
    return lower == "data.lmr" || lower == "web.info" ||
           (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ini") == 0);
}

bool IsShopCompanion(const std::string& name) {
    const std::string lower = Lower(name);
    return StartsWith(lower, "data.lmr-") || StartsWith(lower, "web.info-");
}

// A dry run over the headers that writes nothing. Sizes are judged only as far as the headers
// state them; the total is counted during unpacking.
bool CheckHeaders(const std::string& archivePath, const Limits& limits, std::string& why) {
    Archive reader = OpenArchive(archivePath, why);
    if (!reader) {
        return false;
    }
    archive_entry* entry = nullptr;
    int result = ARCHIVE_OK;
    std::size_t count = 0;
    std::vector<std::string> pieces;
    while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (++count > limits.maxEntries) {
            why = "too many entries";
            return false;
        }
        if (!CheckEntryHeader(entry, limits, pieces, why)) {
            return false;
        }
    }
    if (result != ARCHIVE_EOF) {
        why = ArchiveError(reader.get(), "archive unreadable");
        return false;
    }
    return true;
}

bool StageArchive(const std::string& archivePath, const std::string& folder, const Limits& limits,
                  Staged& staged, std::string& why) {
    // Drops whatever an earlier use left in the object, so after a failure staging is empty and
    // CommitStaged refuses it.
    staged = Staged();
    if (!CheckHeaders(archivePath, limits, why)) {
        return false;
    }
    // Resolved once here, because CommitStaged compares it with resolved parent folders; an
    // unresolved link in it would make every comparison fail.
    staged.target = RealPath(folder);
    if (staged.target.empty()) {
        why = "folder missing: " + folder;
        return false;
    }
    // The reader only moves forward, so the second pass needs a new one.
    Archive reader = OpenArchive(archivePath, why);
    if (!reader) {
        return false;
    }
    staged.staging = MakeStagingFolder(staged.target);
    if (staged.staging.empty()) {
        why = "staging folder cannot be made beside " + staged.target;
        return false;
    }
    if (!Stager(limits, staged, why).Run(reader.get())) {
        DiscardStaged(staged);
        return false;
    }
    return true;
}

bool CommitStaged(Staged& staged, std::vector<std::string>* placed, std::string& why) {
    if (staged.staging.empty()) {
        why = "nothing staged";
        return false;
    }
    const std::string root = staged.staging + "/new";
    const std::string stagingName = std::filesystem::path(staged.staging).filename().string();
    // First every place is checked, so that a refusal moves nothing.
    std::vector<const Staged::Item*> todo;
    for (const Staged::Item& item : staged.items) {
        const std::vector<std::string> pieces = Split(item.path);
        // When the staging folder lies inside the target, an entry of the same name would land in
        // the folder being moved from.
        if (pieces.front() == stagingName) {
            why = "entry over the staging folder: " + item.path;
            DiscardStaged(staged);
            return false;
        }
        const std::string target = Under(staged.target, item.path);
        const std::string parent = std::filesystem::path(target).parent_path().string();
        const std::string realParent = RealPath(parent);
        // Catches a link already in the target that leads elsewhere, since realpath follows it.
        // The result is empty for a parent that does not exist yet; a folder item earlier in the
        // list makes it in the second pass.
        if (!realParent.empty() && !IsUnder(realParent, staged.target)) {
            why = "folder leads out of the folder: " + item.path;
            DiscardStaged(staged);
            return false;
        }
        struct stat info {};
        const bool exists = Lstat(target, info);
        if (item.kind == Staged::Item::Folder) {
            if (exists && !S_ISDIR(info.st_mode)) {
                why = "folder over a file or a link: " + item.path;
                DiscardStaged(staged);
                return false;
            }
            todo.push_back(&item);
            continue;
        }
        if (exists && S_ISDIR(info.st_mode)) {
            why = "file over a folder: " + item.path;
            DiscardStaged(staged);
            return false;
        }
        if (exists && IsShopFile(pieces.back())) {
            // Only an existing file is kept; when the target has none, the archive's copy is
            // placed like any other.
            continue; // the shop's file stays
        }
        todo.push_back(&item);
    }
    const std::string kept = staged.staging + "/old";
    mkdir(kept.c_str(), 0700);
    std::vector<Move> moves;
    std::vector<std::string> written;
    for (const Staged::Item* item : todo) {
        const std::string target = Under(staged.target, item->path);
        struct stat info {};
        const bool exists = Lstat(target, info);
        if (item->kind == Staged::Item::Folder) {
            if (exists) {
                continue;
            }
            if (mkdir(target.c_str(), 0755) != 0) {
                why = "folder cannot be made: " + item->path;
                Undo(moves);
                DiscardStaged(staged);
                return false;
            }
            moves.push_back({target, std::string(), true});
            continue;
        }
        Move move{target, std::string(), false};
        if (exists) {
            // The number of finished moves serves as the name: it grows with each step, so two
            // replaced files with the same name in different folders do not collide.
            move.kept = kept + "/" + std::to_string(moves.size());
            if (rename(target.c_str(), move.kept.c_str()) != 0) {
                why = "file cannot be replaced: " + item->path;
                Undo(moves);
                DiscardStaged(staged);
                return false;
            }
        }
        if (rename(Under(root, item->path).c_str(), target.c_str()) != 0) {
            // This step is not in moves yet, so Undo would not know of it; the old file is put
            // back by hand first.
            if (!move.kept.empty()) {
                rename(move.kept.c_str(), target.c_str());
            }
            why = "file cannot be moved into place: " + item->path;
            Undo(moves);
            DiscardStaged(staged);
            return false;
        }
        moves.push_back(move);
        written.push_back(item->path);
    }
    // Also deletes the replaced files, so from here on the commit cannot be undone.
    DiscardStaged(staged);
    // Lists the files and links put in place, without new folders or kept files. A failed commit
    // leaves the caller's list as it was.
    if (placed != nullptr) {
        *placed = written;
    }
    return true;
}

// Clearing the path makes a second call do nothing. Errors while deleting are ignored, so a
// remainder may stay on disk without changing the caller's result.
void DiscardStaged(Staged& staged) {
    if (!staged.staging.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(staged.staging, ignored);
        staged.staging.clear();
    }
}

// Needs no cleanup of its own, as both steps discard the staging folder when they fail.
bool UnpackArchiveInto(const std::string& archivePath, const std::string& folder,
                       const Limits& limits, std::vector<std::string>* placed, std::string& why) {
    Staged staged;
    return StageArchive(archivePath, folder, limits, staged, why) &&
           CommitStaged(staged, placed, why);
}

} // namespace safe_unpack
