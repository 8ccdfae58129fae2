#pragma once

// The migration tool's tests: small account sets written by the test, the main program's
// stand-in file with its version, and the files of a program folder read back.

#include "CString.h"
#include "CppSQLite3.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The version our stand-in main program file carries.
inline const char* kStandInMainVersion = "2.1.0.5";

// A file named like the main program that carries a file version, as ours do.
inline void WriteStandInMainProgram(const std::filesystem::path& folder,
                                    const std::string& version = kStandInMainVersion) {
    std::ofstream out(folder / "LumaroMain", std::ios::binary);
    out << "\x7f"
           "ELF padding LumaroFileVersion="
        << version << ";" << std::string(64, '\0');
}

// An account set of that version and industry, with a table of its own rows.
inline void WriteAccountSet(const std::string& path, const CString& version,
                            const CString& industry = u"零售", bool withRow = true) {
    std::filesystem::remove(path);
    CppSQLite3DB db;
    db.open(CString::FromUtf8(path));
    db.execDML(u"CREATE TABLE SystemInfo (Version TEXT, Industry TEXT)");
    if (withRow) {
        db.execDML(u"INSERT INTO SystemInfo (Version, Industry) VALUES (?, ?)", version, industry);
    }
    db.execDML(u"CREATE TABLE ran (name TEXT)");
    db.execDML(u"CREATE TABLE Goods (Name TEXT)");
    db.execDML(u"INSERT INTO Goods (Name) VALUES ('旧货品')");
    db.close();
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One text of a query's first row, "" without rows.
inline std::string QueryText(const std::string& path, const CString& sql) {
    CppSQLite3DB db;
    db.open(CString::FromUtf8(path));
    CppSQLite3Query query = db.execQuery(sql);
    std::string text = query.eof() ? std::string() : CString(query.getStringField(0)).ToUtf8();
    query.finalize();
    db.close();
    return text;
}
