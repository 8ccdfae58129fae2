#include "UpdateVersion.h"

#include "AccountSetDB.h"

namespace lumaro_update {

const CString g_strBuiltinVersion(u"2.0.9.0");

int CompareVersion(const CString& first, const CString& second) {
    // Shorter texts, such as "2.0.9" or "", never compare.
    if (first.GetLength() < 7 || second.GetLength() < 7) {
        return -99;
    }
    return CAccountSetDB::CompareVersion(first, second);
}

int CompareScriptVersion(const CString& first, const CString& second) {
    return CAccountSetDB::CompareScriptVersion(first, second);
}

CString NormalizeScriptName(const CString& name) {
    return CAccountSetDB::NormalizeScriptName(name);
}

} // namespace lumaro_update
