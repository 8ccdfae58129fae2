#pragma once

// The migration tool's tests: small account sets written by the test, the main program's
// stand-in file with its version, and the files of a program folder read back.

#include "AccountSetDB.h"
#include "CString.h"
#include "CppSQLite3.h"
#include "TempFolder.h"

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

// A new account set as the main program makes it, made once per test program in a folder
// of its own; its path.
inline const std::string& NewAccountSetTemplate() {
    static TempFolder folder;
    static const std::string path = [] {
        CppSQLite3DB db;
        CppSQLite3DB dbWeb;
        CAccountSetDB accountSet(db, dbWeb, CString(folder.str()));
        CString error;
        const bool opened = accountSet.OpenDataBase(error);
        db.close();
        dbWeb.close();
        return opened ? folder.file("data.lmr") : std::string();
    }();
    return path;
}

// An account set of that version and industry, with a table of its own rows (and the
// table "ran" that test scripts write into).
inline void WriteAccountSet(const std::string& path, const CString& version,
                            const CString& industry = u"零售", bool withRow = true) {
    std::filesystem::remove(path);
    std::filesystem::copy_file(NewAccountSetTemplate(), path);
    CppSQLite3DB db;
    db.open(CString::FromUtf8(path));
    db.execDML(u"UPDATE SystemInfo SET Version = ?, Industry = ?", version, industry);
    if (!withRow) {
        db.execDML(u"DELETE FROM SystemInfo");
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
