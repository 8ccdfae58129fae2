/*
 * Keeps registry keys and their string values in an ini file through the profile functions. Open
 * or Create turns a root and sub-key into a section name, and that name is the whole state of an
 * open key: no file stays open, and each read or write works out the file name again. The public
 * value methods check the name and pass through SetEntry or QueryEntry, except DeleteValue, which
 * writes directly. Both roots share the one file.
 */
#include "Registry.h"

#include "Profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The value stands for an entry that was never written: ini files keep no empty marker.
constexpr const char16_t* kMissing = u"\x01missing\x01";

// Accepts only an absolute folder and otherwise returns an empty text, which ConfigFolder and
// StoreFile pass on so that Open and Create can refuse.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return std::string();
}

std::string ConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/Lumaro";
    }
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/Lumaro";
}

// Creates each level in turn: for "/home/u/.config" it tries "/home", "/home/u", then the whole
// path. The search starts at 1 to step over the root slash. Levels that already exist keep their
// own permissions.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Slashes are turned before trimming, so "/Software/Lumaro/" under the current user gives
// "HKEY_CURRENT_USER\Software\Lumaro". An empty sub-key means the root itself; an empty result
// means the key is refused.
CString SectionOf(HKEY root, LPCTSTR subKey) {
    CString section;
    if (root == HKEY_CURRENT_USER) {
        section = u"HKEY_CURRENT_USER";
    } else if (root == HKEY_LOCAL_MACHINE) {
        section = u"HKEY_LOCAL_MACHINE";
    } else {
        return CString();
    }
    CString path(subKey != nullptr ? subKey : u"");
    path.Replace(u"/", u"\\");
    path.Trim(u"\\");
    // "[" and "]" would end the section name in the file.
    if (path.Find(u'[') >= 0 || path.Find(u']') >= 0 || path.Find(u'\n') >= 0 ||
        path.Find(u'\r') >= 0) {
        return CString();
    }
    return path.IsEmpty() ? section : section + u"\\" + path;
}

// The entry of the default value.
constexpr const char16_t* kDefaultEntry = u"@";

// "=" would end the name within its line and a line break would split the entry. "@" is kept for
// the default value.
bool IsValidName(LPCTSTR name) {
    if (name == nullptr || name[0] == 0 || CString(name) == kDefaultEntry) {
        return false;
    }
    for (const char16_t* ch = name; *ch != 0; ++ch) {
        if (*ch == u'=' || *ch == u'\n' || *ch == u'\r' || *ch == u'[') {
            return false;
        }
    }
    return true;
}

} // namespace

CString CRegKey::StoreFile() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? CString() : CString::FromUtf8(folder + "/registry.ini");
}

LONG CRegKey::Open(HKEY root, LPCTSTR subKey) {
    // Closing first means that a failed Open leaves the key closed, not on its earlier section.
    Close();
    const CString section = SectionOf(root, subKey);
    const CString file = StoreFile();
    if (section.IsEmpty() || file.IsEmpty()) {
        return ERROR_INVALID_HANDLE;
    }
    // A section without entries is not kept by the file: a key exists with its values.
    std::vector<char16_t> names(4096);
    // A null key asks for the names of all entries. Only a length of zero matters here, so a list
    // cut at 4096 characters does no harm.
    const DWORD length = GetPrivateProfileString(section, nullptr, u"", names.data(),
                                                 static_cast<DWORD>(names.size()), file);
    if (length == 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    m_strSection = section;
    return ERROR_SUCCESS;
}

// Makes the folder but writes no entry, so Open still reports the key as not found until a first
// value is set.
LONG CRegKey::Create(HKEY root, LPCTSTR subKey) {
    Close();
    const CString section = SectionOf(root, subKey);
    if (section.IsEmpty()) {
        return ERROR_INVALID_HANDLE;
    }
    const std::string folder = ConfigFolder();
    if (folder.empty() || !MakeFolders(folder)) {
        return ERROR_ACCESS_DENIED;
    }
    m_strSection = section;
    return ERROR_SUCCESS;
}

void CRegKey::Close() {
    m_strSection.Empty();
}

LONG CRegKey::SetEntry(LPCTSTR entry, LPCTSTR value) {
    if (m_strSection.IsEmpty()) {
        return ERROR_INVALID_HANDLE;
    }
    // Both must be refused here: passed on, a null entry would remove the whole section and a null
    // value would remove the entry.
    if (entry == nullptr || value == nullptr) {
        return ERROR_ACCESS_DENIED;
    }
    const CString text(value);
    if (text.Find(u'\n') >= 0 || text.Find(u'\r') >= 0) {
        return ERROR_ACCESS_DENIED; // one line per entry
    }
    return WritePrivateProfileString(m_strSection, entry, text, StoreFile()) ? ERROR_SUCCESS
                                                                             : ERROR_ACCESS_DENIED;
}

LONG CRegKey::QueryEntry(LPCTSTR entry, CString& value) const {
    if (m_strSection.IsEmpty()) {
        return ERROR_INVALID_HANDLE;
    }
    if (entry == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The marker comes back only when the entry is absent, so a stored empty text still counts as
    // found. On failure the caller's value is left unchanged.
    const CString text = GetPrivateProfileString(m_strSection, entry, kMissing, StoreFile());
    if (text == kMissing) {
        return ERROR_FILE_NOT_FOUND;
    }
    value = text;
    return ERROR_SUCCESS;
}

LONG CRegKey::SetStringValue(LPCTSTR name, LPCTSTR value) {
    // A bad name becomes null so that SetEntry picks the error: invalid handle on a closed key,
    // access denied on an open one.
    return SetEntry(IsValidName(name) ? name : nullptr, value);
}

LONG CRegKey::QueryStringValue(LPCTSTR name, CString& value) const {
    return QueryEntry(IsValidName(name) ? name : nullptr, value);
}

LONG CRegKey::SetDefaultValue(LPCTSTR value) {
    // Goes straight to SetEntry because IsValidName refuses "@".
    return SetEntry(kDefaultEntry, value);
}

LONG CRegKey::QueryDefaultValue(CString& value) const {
    return QueryEntry(kDefaultEntry, value);
}

LONG CRegKey::DeleteValue(LPCTSTR name) {
    if (m_strSection.IsEmpty()) {
        return ERROR_INVALID_HANDLE;
    }
    // The name is checked before the write because a null name would remove the section with all
    // its values. The null value below removes just this entry.
    if (!IsValidName(name)) {
        return ERROR_FILE_NOT_FOUND;
    }
    return WritePrivateProfileString(m_strSection, name, nullptr, StoreFile())
               ? ERROR_SUCCESS
               : ERROR_FILE_NOT_FOUND;
}
