#include "UpgradeInstall.h"

#include "UpgradeHandOff.h"

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace upgrade_install {

namespace {

struct ArchiveCloser {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

Archive OpenArchive(const std::string& path, std::string& why) {
    Archive reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        why = std::string("archive cannot be opened: ") + archive_error_string(reader.get());
        return nullptr;
    }
    return reader;
}

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        pieces.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return pieces;
}

// The entry's path as pieces inside the folder; false when it leaves the folder or is
// empty. Pieces "" and "." are dropped.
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
    return !pieces.empty();
}

// A link at the entry's place pointing at target stays inside the folder.
bool LinkStaysInside(const std::vector<std::string>& entry, const std::string& target) {
    if (target.empty() || target[0] == '/') {
        return false;
    }
    std::vector<std::string> place(entry.begin(), entry.end() - 1);
    for (const std::string& piece : Split(target)) {
        if (piece.empty() || piece == ".") {
            continue;
        }
        if (piece == "..") {
            if (place.empty()) {
                return false;
            }
            place.pop_back();
        } else {
            place.push_back(piece);
        }
    }
    return true;
}

std::string Join(const std::string& folder, const std::vector<std::string>& pieces,
                 std::size_t count) {
    std::string path = folder;
    for (std::size_t i = 0; i < count; ++i) {
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
        path += pieces[i];
    }
    return path;
}

bool CheckEntries(const std::string& archivePath, std::string& why) {
    Archive reader = OpenArchive(archivePath, why);
    if (!reader) {
        return false;
    }
    archive_entry* entry = nullptr;
    int result = ARCHIVE_OK;
    std::vector<std::string> pieces;
    while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const char* name = archive_entry_pathname(entry);
        const std::string path = name ? name : "";
        if (!InsidePieces(path, pieces)) {
            why = "entry outside the folder: " + path;
            return false;
        }
        const char* hardlink = archive_entry_hardlink(entry);
        if (hardlink != nullptr) {
            std::vector<std::string> target;
            if (!InsidePieces(hardlink, target)) {
                why = "hard link out of the folder: " + path;
                return false;
            }
            continue;
        }
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            const char* target = archive_entry_symlink(entry);
            if (target == nullptr || !LinkStaysInside(pieces, target)) {
                why = "link out of the folder: " + path;
                return false;
            }
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            why = "entry of another kind: " + path;
            return false;
        }
    }
    if (result != ARCHIVE_EOF) {
        why = std::string("archive unreadable: ") + archive_error_string(reader.get());
        return false;
    }
    return true;
}

bool IsUnder(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// Creates the entry's parent folders; false when one is no folder or leads out of root.
bool MakeParents(const std::string& folder, const std::string& realRoot,
                 const std::vector<std::string>& pieces, std::size_t count, std::string& why) {
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string path = Join(folder, pieces, i);
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            why = "folder cannot be made: " + path;
            return false;
        }
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) == nullptr || !IsUnder(resolved, realRoot)) {
            why = "folder leads out of the program folder: " + path;
            return false;
        }
    }
    return true;
}

// The shop's own files: a package brings them only where they are missing.
bool IsUserDataFile(const std::string& name) {
    const CString lower = CString::FromUtf8(name).MakeLower();
    return lower == u"data.lmr" || lower == u"web.info" ||
           (lower.GetLength() > 4 && lower.Right(4) == u".ini");
}

std::string TempBeside(const std::string& target) {
    return target + ".~upgrade" + std::to_string(getpid());
}

bool WriteFileEntry(archive* reader, const std::string& target, mode_t mode, std::string& why) {
    const std::string temp = TempBeside(target);
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "file cannot be written: " + target;
        return false;
    }
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    bool ok = true;
    int result = ARCHIVE_OK;
    while ((result = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
        if (lseek(fd, offset, SEEK_SET) < 0) {
            ok = false;
            break;
        }
        const char* data = static_cast<const char*>(block);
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
    ok = ok && result == ARCHIVE_EOF;
    ok = fchmod(fd, mode & 0777) == 0 && ok;
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        why = "file cannot be written: " + target;
        return false;
    }
    return true;
}

bool PlaceLink(const std::string& target, const std::string& linkTo, bool hard, std::string& why) {
    const std::string temp = TempBeside(target);
    unlink(temp.c_str());
    const int made =
        hard ? link(linkTo.c_str(), temp.c_str()) : symlink(linkTo.c_str(), temp.c_str());
    if (made != 0 || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        why = "link cannot be made: " + target;
        return false;
    }
    return true;
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    const std::string temp = TempBeside(to);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!in || !out) {
            return false;
        }
        out << in.rdbuf();
        out.flush();
        if (!out) {
            unlink(temp.c_str());
            return false;
        }
    }
    if (rename(temp.c_str(), to.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return unlink(from.c_str()) == 0;
}

bool MoveFile(const std::string& from, const std::string& to) {
    if (from == to) {
        return access(from.c_str(), F_OK) == 0;
    }
    if (rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    return errno == EXDEV && CopyFile(from, to);
}

} // namespace

CString PlainFileName(const CString& name) {
    int cut = -1;
    for (int i = 0; i < name.GetLength(); ++i) {
        if (name[i] == u'/' || name[i] == u'\\') {
            cut = i;
        }
    }
    const CString plain = name.Mid(cut + 1);
    if (plain.IsEmpty() || plain == u"." || plain == u"..") {
        return CString();
    }
    return plain;
}

CString KeptFileName(const CString& name, const CString& version) {
    CString kept = name;
    kept.Insert(name.GetLength() > 4 ? name.GetLength() - 4 : 0, version);
    return PlainFileName(kept) == kept ? kept : CString();
}

bool CheckArchive(const std::string& archivePath, std::string& why) {
    return CheckEntries(archivePath, why);
}

bool MoveWithSignature(const std::string& from, const std::string& to, std::string& why) {
    if (!MoveFile(from, to)) {
        why = "archive cannot be moved";
        return false;
    }
    if (!MoveFile(upgrade_handoff::SignatureFileOf(from), upgrade_handoff::SignatureFileOf(to))) {
        why = "signature cannot be moved";
        return false;
    }
    return true;
}

bool UnpackArchiveOver(const std::string& archivePath, const std::string& folder,
                       std::string& why) {
    if (!CheckEntries(archivePath, why)) {
        return false;
    }
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) == nullptr) {
        why = "program folder missing";
        return false;
    }
    const std::string root = resolved;
    Archive reader = OpenArchive(archivePath, why);
    if (!reader) {
        return false;
    }
    archive_entry* entry = nullptr;
    int result = ARCHIVE_OK;
    std::vector<std::string> pieces;
    while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        InsidePieces(archive_entry_pathname(entry), pieces);
        const mode_t type = archive_entry_filetype(entry);
        const char* hardlink = archive_entry_hardlink(entry);
        const bool isFolder = hardlink == nullptr && type == AE_IFDIR;
        if (!MakeParents(folder, root, pieces, isFolder ? pieces.size() : pieces.size() - 1, why)) {
            return false;
        }
        if (isFolder) {
            continue;
        }
        const std::string target = Join(folder, pieces, pieces.size());
        struct stat existing {};
        if (IsUserDataFile(pieces.back()) && lstat(target.c_str(), &existing) == 0) {
            continue;
        }
        bool placed = false;
        if (hardlink != nullptr) {
            std::vector<std::string> linked;
            InsidePieces(hardlink, linked);
            placed = PlaceLink(target, Join(folder, linked, linked.size()), true, why);
        } else if (type == AE_IFLNK) {
            placed = PlaceLink(target, archive_entry_symlink(entry), false, why);
        } else {
            placed = WriteFileEntry(reader.get(), target, archive_entry_perm(entry), why);
        }
        if (!placed) {
            return false;
        }
    }
    if (result != ARCHIVE_EOF) {
        why = std::string("archive unreadable: ") + archive_error_string(reader.get());
        return false;
    }
    return true;
}

pid_t FindProcessByName(const std::string& name, const std::vector<std::string>& folders) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return 0;
    }
    std::vector<pid_t> pids;
    while (dirent* item = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(item->d_name, &end, 10);
        if (pid > 0 && end != nullptr && *end == '\0' && pid != getpid()) {
            pids.push_back(static_cast<pid_t>(pid));
        }
    }
    closedir(proc);
    std::sort(pids.begin(), pids.end());
    for (const pid_t pid : pids) {
        char target[PATH_MAX];
        const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
        const ssize_t length = readlink(exe.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            continue;
        }
        std::string path(target, static_cast<std::size_t>(length));
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() &&
            path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
            path.resize(path.size() - deleted.size());
        }
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path.substr(slash + 1) != name) {
            continue;
        }
        // Only this user's programs of this installation.
        struct stat owner {};
        if (stat(("/proc/" + std::to_string(pid)).c_str(), &owner) != 0 ||
            owner.st_uid != getuid()) {
            continue;
        }
        bool inFolder = folders.empty();
        for (const std::string& folder : folders) {
            char resolved[PATH_MAX];
            if (realpath(folder.c_str(), resolved) != nullptr &&
                path.substr(0, slash) == std::string(resolved)) {
                inFolder = true;
            }
        }
        if (inFolder && !ProcessEnded(pid)) {
            return pid;
        }
    }
    return 0;
}

bool ProcessEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) {
        return true;
    }
    // "pid (name) S ...": the state follows the last ")".
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' ||
           line[close + 2] == 'X';
}

} // namespace upgrade_install
