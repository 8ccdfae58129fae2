/*
 * Decides which folder the program works in, fills it from the installation when the two differ,
 * and turns business code paths into real ones. GetProgramFolder runs FindProgramFolder on first
 * use and keeps the answer; ResolveProgramPathUtf8 asks for it on each call, and the path tests
 * and CreateDirectoryTree go through that resolver. CopyResourceFolders, CopyTree and
 * CopyFileSafely work down from installation to single file and hand failures up as false. A tool
 * that wants its own folder must call SetProgramFolder before the first lookup, or the normal
 * choice runs first and may create and copy folders.
 */
#include "ProgramFolder.h"

#include "LumaroVersion.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Written into the user's folder after the resource folders of a version were copied.
const char* const kStampName = ".resource-version";

// Resource files the installation keeps beside the program rather than in a folder.
const char* const kResourceFiles[] = {
    "area.lmr", // the region tree of the delivery address pickers
};

// Guards both folders below. It is not recursive, and GetProgramFolder holds it while
// FindProgramFolder runs, so nothing reached from there may call GetProgramFolder,
// GetInstallFolder or a path resolver.
std::mutex g_folderMutex;
std::optional<CString> g_programFolder;
// Unset means the running executable's folder, which GetInstallFolder then works out anew on each
// call.
std::optional<CString> g_installFolder;

// The empty test comes first because back() needs a character. An empty folder becomes "/", so
// FindProgramFolder tests for an empty installation folder before it calls this.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// Works on the text alone: links are not followed and the folder need not exist.
// "/opt/a/../lumaro" becomes "/opt/lumaro/".
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(folder), error);
    if (error) {
        absolute = fs::path(folder);
    }
    return WithSlash(absolute.lexically_normal().string());
}

bool MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(fs::path(folder), error);
    // The folder test decides, not the return value of create_directories, which is also false
    // when the folder was already there.
    if (fs::is_directory(fs::path(folder))) {
        return true;
    }
    std::cerr << "[program folder] cannot create " << folder << ": " << error.message()
              << std::endl;
    return false;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return CString::FromUtf8(a).CompareNoCase(CString::FromUtf8(b).GetString()) == 0;
}

// Compares in lower case, so "AWMain.INI" counts too. The length test leaves out a file named just
// ".ini", which has four characters and nothing before the dot.
bool IsUserDataFile(const std::string& name) {
    const CString lower = CString::FromUtf8(name).MakeLower();
    return lower == u"data.lmr" || lower == u"web.info" ||
           (lower.GetLength() > 4 && lower.Right(4) == u".ini");
}

// A missing stamp reads as an empty text, which differs from a real version and so leads to a full
// copy. Trailing white space is dropped because WriteStamp ends the text with a newline.
std::string ReadStamp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}

// Copies through a temporary name so that an interrupted start never leaves half a file.
bool CopyFileSafely(const fs::path& source, const fs::path& target) {
    // The temporary file lies beside the target, so the rename stays on one file system and
    // replaces the old file in one step. The process id keeps two programs starting together from
    // writing to the same temporary file.
    fs::path temporary = target;
    temporary += ".copy-" + std::to_string(getpid());
    std::error_code error;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::rename(temporary, target, error);
    }
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        std::cerr << "[program folder] cannot copy " << source.string() << " to " << target.string()
                  << ": " << error.message() << std::endl;
        return false;
    }
    return true;
}

// Calls visit for each entry of a folder; false when the folder cannot be read, or when
// reading stops part-way (both reported). The error-code forms keep an I/O failure from
// escaping as an exception.
template <typename Visit> bool ForEachEntry(const fs::path& folder, Visit visit) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    // A failed increment also turns the iterator into the end, so the error, not the iterator,
    // tells a broken listing from a finished one.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        visit(*it);
    }
    if (error) {
        std::cerr << "[program folder] cannot read " << folder.string() << ": " << error.message()
                  << std::endl;
        return false;
    }
    return true;
}

// Merges source into target: files found only in target stay, and existing resource files are
// overwritten.
bool CopyTree(const fs::path& source, const fs::path& target) {
    std::error_code error;
    fs::create_directories(target, error);
    if (!fs::is_directory(target)) {
        std::cerr << "[program folder] cannot create " << target.string() << ": " << error.message()
                  << std::endl;
        return false;
    }
    bool ok = true;
    const bool listed = ForEachEntry(source, [&](const fs::directory_entry& entry) {
        const fs::path to = target / entry.path().filename();
        std::error_code statusError;
        const fs::file_status status = entry.status(statusError);
        if (fs::is_directory(status)) {
            // The call stands before "&& ok" so that the remaining entries are still copied after
            // a failure. The other way round, the first failure would skip every later copy.
            ok = CopyTree(entry.path(), to) && ok;
        } else if (fs::is_regular_file(status)) {
            // A settings file the user already has stays as it is, even when a new version
            // replaces the resources around it.
            if (IsUserDataFile(entry.path().filename().string()) && fs::exists(to, statusError)) {
                return;
            }
            ok = CopyFileSafely(entry.path(), to) && ok;
        }
    });
    return listed && ok;
}

// Written beside the stamp and renamed over it, so a reader finds either the old text or the whole
// new one. The inner block closes the stream before the rename.
bool WriteStamp(const fs::path& path, const std::string& version) {
    fs::path temporary = path;
    temporary += ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << version << '\n';
        if (!out.flush()) {
            std::cerr << "[program folder] cannot write " << temporary.string() << std::endl;
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        std::cerr << "[program folder] cannot write " << path.string() << std::endl;
        return false;
    }
    return true;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        // pw_dir points into buffer; returning a std::string copies the text before the buffer is
        // freed.
        return found->pw_dir;
    }
    return "/tmp";
}

// The existing entry of folder whose name equals name but for case; the first in byte
// order when several do.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..") {
            continue;
        }
        // readdir gives no fixed order, so the smallest name is chosen to get the same answer each
        // time: of "Skin2" and "skin2" it is "Skin2", as capitals sort first.
        if (EqualNoCase(candidate, name) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    closedir(dir);
    return best;
}

// lstat does not follow links, so a link whose target is gone still counts as an existing name.
bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

CString GetProgramFolder() {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    if (!g_programFolder) {
        g_programFolder = FindProgramFolder(GetExecutableFolder());
    }
    return *g_programFolder;
}

// The folder is remembered even when it could not be created; MakeFolder has then reported the
// reason.
void SetProgramFolder(const CString& folder) {
    const std::string absolute = AbsoluteFolder(folder.ToUtf8());
    MakeFolder(absolute);
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_programFolder = CString::FromUtf8(absolute);
}

// Failures to create or fill the folder are reported but do not change the choice: the same folder
// is returned.
CString FindProgramFolder(const CString& executableFolder) {
    const std::string install = executableFolder.ToUtf8();
    const char* home = std::getenv("LUMARO_HOME");
    if (home && *home) {
        const std::string folder = AbsoluteFolder(home);
        MakeFolder(folder);
        // A program folder away from an installation gets the installation's resource
        // folders (skin pictures, scripts, fonts) as the data folder does.
        std::error_code ignored;
        // Skin2 beside the executable is the sign of an installation; without it nothing is
        // copied. Both sides get a slash so that "/opt/lumaro" and "/opt/lumaro/" count as one
        // folder.
        if (!install.empty() && WithSlash(install) != WithSlash(folder) &&
            fs::is_directory(fs::path(install) / "Skin2", ignored)) {
            CopyResourceFolders(executableFolder, CString::FromUtf8(folder),
                                CString(LUMARO_VERSION_TEXT));
        }
        return CString::FromUtf8(folder);
    }
    if (!install.empty() && access(install.c_str(), W_OK) == 0) {
        return CString::FromUtf8(WithSlash(install));
    }
    const CString data = GetUserDataFolder();
    if (MakeFolder(data.ToUtf8()) && !install.empty()) {
        CopyResourceFolders(executableFolder, data, CString(LUMARO_VERSION_TEXT));
    }
    return data;
}

CString GetUserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative setting.
    std::string base =
        dataHome && dataHome[0] == '/' ? std::string(dataHome) : HomeFolder() + "/.local/share";
    return CString::FromUtf8(WithSlash(base) + "Lumaro/");
}

bool CopyResourceFolders(const CString& installFolder, const CString& dataFolder,
                         const CString& version) {
    const fs::path source(installFolder.ToUtf8());
    const fs::path target(dataFolder.ToUtf8());
    std::error_code error;
    // Compares the folders themselves rather than their spelling, so a link to the installation is
    // recognised and files are not copied onto themselves.
    if (fs::equivalent(source, target, error)) {
        return true;
    }
    const fs::path stamp = target / kStampName;
    const bool current = ReadStamp(stamp) == version.ToUtf8();
    bool ok = true;
    const bool listed = ForEachEntry(source, [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        std::error_code statusError;
        if (name.empty() || name[0] == '.' || !fs::is_directory(entry.status(statusError))) {
            return;
        }
        const fs::path to = target / name;
        // With a current stamp, a folder that is present is taken as complete without looking
        // inside, which keeps ordinary starts quick. With an old stamp each folder is gone through
        // again.
        if (current && fs::exists(to, statusError)) {
            return;
        }
        ok = CopyTree(entry.path(), to) && ok;
    });
    if (!listed) {
        return false;
    }
    for (const char* name : kResourceFiles) {
        const fs::path from = source / name;
        const fs::path to = target / name;
        std::error_code statusError;
        if (!fs::is_regular_file(from, statusError) || (current && fs::exists(to, statusError))) {
            continue;
        }
        ok = CopyFileSafely(from, to) && ok;
    }
    // A failed copy leaves the stamp old, so that the next start tries again.
    if (ok && !current) {
        ok = WriteStamp(stamp, version.ToUtf8());
    }
    return ok;
}

CString GetExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink adds no terminating zero and cuts a long path silently. A result that fills the
        // buffer may be cut, so the buffer doubles, from 4096 to 8192 and so on, until there is
        // room to spare.
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            std::cerr << "[program folder] cannot read /proc/self/exe" << std::endl;
            return CString();
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(length));
            // The executable was replaced while running (a rebuild, an upgrade).
            const std::string deleted = " (deleted)";
            // Linux adds this suffix to the link text. Without the cut, the path would name a file
            // that does not exist.
            if (path.size() > deleted.size() &&
                path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
                path.resize(path.size() - deleted.size());
            }
            return CString::FromUtf8(path);
        }
        buffer.resize(buffer.size() * 2);
    }
}

CString GetExecutableFolder() {
    const std::string path = GetExecutablePath().ToUtf8();
    // Keeps the slash: in "/opt/lumaro/main" it is at 11, and the first 12 characters give
    // "/opt/lumaro/". An unreadable path has no slash and gives an empty folder.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return CString();
    }
    return CString::FromUtf8(path.substr(0, slash + 1));
}

CString GetInstallFolder() {
    {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (g_installFolder) {
            return *g_installFolder;
        }
    }
    return GetExecutableFolder();
}

// Creates nothing on disk, unlike SetProgramFolder.
void SetInstallFolder(const CString& folder) {
    if (folder.IsEmpty()) {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        g_installFolder.reset();
        return;
    }
    const std::string absolute = AbsoluteFolder(folder.ToUtf8());
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_installFolder = CString::FromUtf8(absolute);
}

std::string ResolveProgramPathUtf8(const CString& path) {
    // Tested on the text as given, before "\" becomes "/". Afterwards "\Skin2", which is below the
    // program folder, would look the same as "/Skin2", which starts at the file system root.
    const std::u16string& text = path.str();
    // A leading "\" means the root of the program, as the business code writes it.
    const bool absolute = !text.empty() && text[0] == u'/';
    std::string given = path.ToUtf8();
    for (char& ch : given) {
        if (ch == '\\') {
            ch = '/';
        }
    }
    const bool trailing = !given.empty() && given.back() == '/';
    const std::string folder = GetProgramFolder().ToUtf8();

    std::string result;
    std::string rest;
    if (!absolute) {
        result = folder;
        rest = given;
    } else if (given.compare(0, folder.size(), folder) == 0) {
        result = folder;
        rest = given.substr(folder.size());
    } else if (given + "/" == folder) {
        return given;
    } else {
        result = "/";
        rest = given.substr(1);
    }
    if (rest.empty()) {
        return result;
    }

    bool missing = false;
    bool first = true;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue; // doubled separators
        }
        if (!first) {
            result += '/';
        }
        first = false;
        // Below a missing part nothing can be found, so the rest is added without searching. Dot
        // parts are kept for the system to interpret.
        if (missing || part == "." || part == "..") {
            result += part;
            continue;
        }
        // An exact match wins over one that differs in case, and saves reading the folder.
        if (Exists(result + part)) {
            result += part;
        } else if (const auto match = FindNoCase(result.empty() ? "/" : result, part)) {
            result += *match;
        } else {
            result += part;
            missing = true;
        }
    }
    if (trailing && result.back() != '/') {
        result += '/';
    }
    return result;
}

CString ResolveProgramPath(const CString& path) {
    return CString::FromUtf8(ResolveProgramPathUtf8(path));
}

// True for folders as well as files. stat follows links, so a link without a target counts as
// absent.
bool PathFileExists(const CString& path) {
    struct stat info {};
    return stat(ResolveProgramPathUtf8(path).c_str(), &info) == 0;
}

bool PathIsDirectory(const CString& path) {
    struct stat info {};
    return stat(ResolveProgramPathUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectoryTree(const CString& path) {
    const std::string resolved = ResolveProgramPathUtf8(path);
    std::error_code error;
    fs::create_directories(fs::path(resolved), error);
    // An existing folder is a success too, since only the final state is tested.
    return fs::is_directory(fs::path(resolved), error);
}
