// CUtil: file matches, the resource-tree document of a user's permissions and registry
// default values.

#include "Util.h"

#include "CppSQLite3.h"
#include "ProgramFolder.h"
#include "SysBLL.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Calls found with the full path of every entry matching the pattern's last part (case
// folded, as the Windows file system matches); stops when found returns false.
void ForEachMatch(const CString& pattern, const std::function<bool(const std::string&)>& found) {
    std::string path = ResolveProgramPathUtf8(pattern);
    if (path.empty()) {
        return;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        return;
    }
    // "*.*" matches every name, also one without a full stop.
    if (name == "*.*") {
        name = "*";
    }
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") {
            continue;
        }
        if (fnmatch(name.c_str(), entryName.c_str(), FNM_CASEFOLD) == 0 &&
            !found(prefix + entryName)) {
            break;
        }
    }
    closedir(dir);
}

CString ResourceName(const char16_t* name) {
    CString text(name);
    text.Replace(u"/", u"和");
    return text;
}

} // namespace

BOOL CUtil::FileExists(const CString& pattern) {
    bool any = false;
    ForEachMatch(pattern, [&any](const std::string&) {
        any = true;
        return false;
    });
    return any ? TRUE : FALSE;
}

void CUtil::ListFiles(const CString& pattern, CStringArray& files) {
    ForEachMatch(pattern, [&files](const std::string& path) {
        files.Add(CString::FromUtf8(path));
        return true;
    });
}

CString CUtil::BuildResourceTreeXml(CppSQLite3DB& db, const CString& userName) {
    CString xml = u"<?xml version=\"1.0\" encoding=\"gb2312\" ?> \r\n<item>";
    CString currentCode;
    CString currentName;
    CString childLines;
    bool hasChildren = false;
    const auto closeGroup = [&]() {
        xml += u">\r\n";
        xml += childLines;
        xml.AppendFormat(u"  </%s>", currentName);
        childLines.Empty();
    };
    CSysBLL sys;
    for (CppSQLite3Query query = sys.GetUserRescNew(db, userName); !query.eof(); query.nextRow()) {
        const CString name = ResourceName(query.getStringField(u"ResName"));
        const CString code = query.getStringField(u"ResCode");
        const CString parent = query.getStringField(u"ParentResCode");
        const CString isOk = query.getStringField(u"IsOK");
        if (!parent.IsEmpty()) {
            if (!currentCode.IsEmpty() && currentCode == parent) {
                childLines.AppendFormat(u"\t\t<%s    value=\"%s\" id=\"%s\" />\r\n", name, isOk,
                                        code);
                hasChildren = true;
            }
            continue;
        }
        const bool closeChildless = !currentCode.IsEmpty() && !hasChildren;
        if (hasChildren) {
            closeGroup();
        }
        xml.AppendFormat(closeChildless ? u"/>\r\n  <%s\t\tvalue=\"%s\" id=\"%s\" "
                                        : u"\r\n  <%s\t\tvalue=\"%s\" id=\"%s\" ",
                         name, isOk, code);
        currentCode = code;
        currentName = name;
        hasChildren = false;
    }
    if (hasChildren) {
        closeGroup();
        xml += u"\r\n</item>\r\n";
    } else {
        xml += u"/>\r\n</item>\r\n";
    }
    return xml;
}

BOOL CUtil::ReadRegDefaultValue(HKEY root, const CString& subKey, CString& text) {
    // What a buffer of 1024 bytes holds: 511 UTF-16 characters and the terminator.
    constexpr int kMaxChars = 1024 / 2 - 1;
    CRegKey key;
    CString value;
    const bool read =
        key.Open(root, subKey) == ERROR_SUCCESS && key.QueryDefaultValue(value) == ERROR_SUCCESS;
    key.Close();
    if (!read) {
        text.Empty();
        return FALSE;
    }
    int length = std::min(value.GetLength(), kMaxChars);
    // A surrogate pair is kept whole or not at all.
    if (length > 0 && length < value.GetLength() && value[length - 1] >= 0xD800 &&
        value[length - 1] <= 0xDBFF) {
        --length;
    }
    text = value.Left(length);
    return TRUE;
}
