#pragma once
// Every row of every table of a database as text, in a fixed order: two dumps are equal
// exactly when the databases hold the same rows.

#include "CppSQLite3.h"

#include <string>
#include <vector>

// The rows the query gives, one a line, each field followed by '|' ("<null>" for NULL).
inline std::string DumpRows(CppSQLite3DB& db, const CString& sql) {
    std::string dump;
    CppSQLite3Query rows = db.execQuery(sql);
    for (; !rows.eof(); rows.nextRow()) {
        for (int i = 0; i < rows.numFields(); ++i) {
            const char16_t* value = rows.fieldValue(i);
            dump += value == nullptr ? std::string("<null>") : CString(value).ToUtf8();
            dump += '|';
        }
        dump += '\n';
    }
    return dump;
}

inline std::string DumpDatabase(CppSQLite3DB& db) {
    std::string dump;
    std::vector<CString> tables;
    CppSQLite3Query names =
        db.execQuery(u"select name from sqlite_master where type='table' order by name");
    for (; !names.eof(); names.nextRow()) {
        tables.push_back(CString(names.getStringField(0)));
    }
    names.finalize();
    for (const CString& table : tables) {
        dump += "[" + table.ToUtf8() + "]\n";
        dump += DumpRows(db, u"select * from [" + table + u"] order by 1");
    }
    return dump;
}

inline std::string DumpDatabaseFile(const std::string& path) {
    CppSQLite3DB db;
    db.open(CString::FromUtf8(path));
    return DumpDatabase(db);
}
