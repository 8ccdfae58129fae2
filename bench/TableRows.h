#pragma once

// The rows of every table of an account set: a plain baseline must leave the same rows as
// the operation it is set beside, or the pair compares nothing.

#include "CString.h"
#include "CppSQLite3.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using TableRows = std::vector<std::pair<std::string, int>>;

// Rows of every table, and the rows changed since the connection opened.
inline TableRows RowsOf(CppSQLite3DB& db) {
    TableRows rows;
    std::vector<CString> tables;
    for (CppSQLite3Query query =
             db.execQuery(u"select name from sqlite_master where type='table' order by name");
         !query.eof(); query.nextRow()) {
        tables.push_back(query.getStringField(0));
    }
    for (const CString& table : tables) {
        rows.emplace_back(table.ToUtf8(),
                          db.execScalar(u"select count(*) from \"" + table + u"\""));
    }
    rows.emplace_back("(rows changed)", db.execScalar(u"select total_changes()"));
    return rows;
}

// Stops the run, with both counts of every table, when the plain side left other rows.
inline void AbortOnOtherRows(const TableRows& expected, const TableRows& actual, const char* what) {
    if (actual == expected) {
        return;
    }
    std::fprintf(stderr, "%s:\n", what);
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        std::fprintf(stderr, "  %-24s %8d %8d\n",
                     i < expected.size() ? expected[i].first.c_str() : actual[i].first.c_str(),
                     i < expected.size() ? expected[i].second : -1,
                     i < actual.size() ? actual[i].second : -1);
    }
    std::abort();
}
