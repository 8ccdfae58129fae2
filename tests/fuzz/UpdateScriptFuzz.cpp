// Fuzzes the update-script reader: the input is a script file (UTF-16LE lines, each the
// Base64 form of GBK SQL) run on an empty in-memory account set. Whatever the file holds,
// the reader answers with its result and never throws; a script it accepts has only
// Base64 lines. Also: the version comparison of script names is antisymmetric.

#include "AccountSetDB.h"
#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "ProgramFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The statements come from the input: they must not reach files (ATTACH, VACUUM INTO)
// nor run without end.
int Authorize(void*, int action, const char*, const char*, const char*, const char*) {
    return action == SQLITE_ATTACH || action == SQLITE_DETACH || action == SQLITE_PRAGMA
               ? SQLITE_DENY
               : SQLITE_OK;
}

int StopLongStatements(void* steps) {
    return ++*static_cast<int*>(steps) > 2000 ? 1 : 0;
}

void Confine(CppSQLite3DB& db, int* steps) {
    sqlite3* handle = db.handle();
    sqlite3_limit(handle, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_set_authorizer(handle, Authorize, nullptr);
    sqlite3_progress_handler(handle, 1000, StopLongStatements, steps);
}

// Every line, less a closing carriage return, is Base64 of whole padded groups.
bool OnlyBase64Lines(const std::uint8_t* data, std::size_t size) {
    const bool mark =
        size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    std::u16string text;
    for (std::size_t pos = mark ? 2 : 0; pos + 1 < size; pos += 2) {
        text += static_cast<char16_t>(data[pos] | (data[pos + 1] << 8));
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        end = end == std::u16string::npos ? text.size() : end;
        std::u16string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
        }
        std::size_t padding = 0;
        for (char16_t ch : line) {
            const bool alphabet = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
                                  (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'/';
            if (ch == u'=') {
                ++padding;
            } else if (!alphabet || padding > 0) {
                return false;
            }
        }
        if (line.size() % 4 != 0 || padding > 2) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The log of the reader goes to the program folder.
    SetProgramFolder(CString::FromUtf8(FuzzTempFolder()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzTempFolder() + "2.1.0.4.sql";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "temp file");
    Check(std::fwrite(data, 1, size, file) == size, "temp write");
    std::fclose(file);

    CppSQLite3DB db;
    CppSQLite3DB dbWeb;
    db.open(u":memory:");
    dbWeb.open(u":memory:");
    int steps = 0;
    Confine(db, &steps);
    CAccountSetDB accountSet(db, dbWeb, CString::FromUtf8(FuzzTempFolder()));
    CString error;
    const bool done = accountSet.ExecSrciptFile(CString::FromUtf8(path), error);
    Check(done == error.IsEmpty(), "a failure comes with its reason");
    Check(!done || OnlyBase64Lines(data, size), "a damaged line was accepted");

    // The first bytes as a script version against a few others.
    const CString version = CString::FromUtf8(
        std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 24)));
    for (const char16_t* other : {u"2.1.0.4", u"2.1.0.3.1", u"10", u"2.1"}) {
        const int ab = CAccountSetDB::CompareVersion(version, other);
        const int ba = CAccountSetDB::CompareVersion(other, version);
        Check(ab == -99 || ba == -99 || ab == -ba, "CompareVersion is antisymmetric");
        CAccountSetDB::NormalizeScriptName(version + u".sql");
    }
    return 0;
}
