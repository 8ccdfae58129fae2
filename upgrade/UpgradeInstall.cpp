/*
 * Turns names from outside into plain file names, moves a package together with its signature, and
 * looks up processes through /proc. A move is a rename where possible and falls back to a copy
 * through a temporary file when source and target lie on different file systems. The process
 * search accepts only a live process, which it checks with the same state test that callers can
 * poll while waiting for an end. No state is kept between calls.
 */
#include "UpgradeInstall.h"

#include "UpgradeHandOff.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace upgrade_install {

namespace {

// Beside the target, so the final rename stays within one file system; the process id keeps two
// running programs from sharing a temporary file.
std::string TempBeside(const std::string& target) {
    return target + ".~upgrade" + std::to_string(getpid());
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    const std::string temp = TempBeside(to);
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!in || !out) {
            return false;
        }
        out << in.rdbuf();
        out.flush();
        // Inserting nothing also sets the stream's fail state, so an empty source ends here.
        if (!out) {
            unlink(temp.c_str());
            return false;
        }
    }
    // The target is replaced only once the copy is complete, and the source is removed last, so a
    // failure before this point leaves both as they were.
    if (rename(temp.c_str(), to.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return unlink(from.c_str()) == 0;
}

bool MoveFile(const std::string& from, const std::string& to) {
    // Nothing to move, but a missing file must still report failure.
    if (from == to) {
        return access(from.c_str(), F_OK) == 0;
    }
    if (rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    // Other rename errors, such as a missing source, would not be cured by copying.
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
    // A four-character name such as "a.sh" gets the version at its start. A version containing a
    // slash makes the check below fail, since PlainFileName would shorten the result.
    kept.Insert(name.GetLength() > 4 ? name.GetLength() - 4 : 0, version);
    return PlainFileName(kept) == kept ? kept : CString();
}

bool MoveWithSignature(const std::string& from, const std::string& to, std::string& why) {
    if (!MoveFile(from, to)) {
        why = "archive cannot be moved";
        return false;
    }
    // When this fails, the archive already lies at its target.
    if (!MoveFile(upgrade_handoff::SignatureFileOf(from), upgrade_handoff::SignatureFileOf(to))) {
        why = "signature cannot be moved";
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
        // Entries such as "self" are not wholly digits and drop out here.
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
        // Linux appends this to the link of a running program whose file was removed or replaced;
        // without the cut its name would no longer match.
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
            // The exe link holds a resolved path, so a folder reached through a symbolic link must
            // be resolved too. The match is exact: a program in a subfolder does not count.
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
    // The name may itself contain brackets: in "12 (a) b) S 1" the last one is at 8 and the state
    // S at 10. A line too short to hold a state counts as ended.
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' ||
           line[close + 2] == 'X';
}

} // namespace upgrade_install
