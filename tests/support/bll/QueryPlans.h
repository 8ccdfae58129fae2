#pragma once

// The statements a connection runs, recorded with their bound values, and their query plans:
// the checks that a step finds its rows through indexes.

#include "CppSQLite3.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

// The tables that grow with every bill, entry or ledger row.
inline const std::set<std::string>& HistoryTables() {
    static const std::set<std::string> tables = {
        "Account",       "AccountMonth", "Stocks",       "SaleBills",
        "SaleBillItems", "PurBills",     "PurBillItems",
    };
    return tables;
}

// Every statement the connection runs while it lives, with its bound values.
class StatementRecorder {
public:
    explicit StatementRecorder(CppSQLite3DB& db) : m_db(db) {
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &StatementRecorder::OnStatement, this);
    }
    ~StatementRecorder() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    const std::vector<std::string>& statements() const { return m_statements; }

private:
    static int OnStatement(unsigned, void* context, void* statement, void* text) {
        // Trigger programs come as "-- ..." comments; their statements are not the step's.
        if (static_cast<const char*>(text)[0] == '-') {
            return 0;
        }
        auto* self = static_cast<StatementRecorder*>(context);
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (expanded != nullptr) {
            self->m_statements.emplace_back(expanded);
            sqlite3_free(expanded);
        }
        return 0;
    }

    CppSQLite3DB& m_db;
    std::vector<std::string> m_statements;
};

// The plan lines of the statement ("SEARCH x USING INDEX ...", one a line).
inline std::vector<std::string> PlanOf(CppSQLite3DB& db, const std::string& sql) {
    std::vector<std::string> lines;
    sqlite3_stmt* plan = nullptr;
    const std::string text = "EXPLAIN QUERY PLAN " + sql;
    if (sqlite3_prepare_v2(db.handle(), text.c_str(), -1, &plan, nullptr) != SQLITE_OK) {
        lines.push_back(std::string("(not planned: ") + sqlite3_errmsg(db.handle()) + ")");
        return lines;
    }
    while (sqlite3_step(plan) == SQLITE_ROW) {
        lines.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    }
    sqlite3_finalize(plan);
    return lines;
}

// The name is a history table, or an alias the statement gives one.
inline bool NamesHistoryTable(const std::string& sql, const std::string& name) {
    if (HistoryTables().count(name) != 0) {
        return true;
    }
    for (const std::string& table : HistoryTables()) {
        const std::regex alias("\\b" + table + "\\s+(as\\s+)?" + name + "\\b", std::regex::icase);
        if (std::regex_search(sql, alias)) {
            return true;
        }
    }
    return false;
}

// The plan lines of the statement that read a history table whole ("SCAN Account",
// "SCAN s USING INDEX ..."), and those of a statement that could not be planned.
inline std::vector<std::string> FullScans(CppSQLite3DB& db, const std::string& sql) {
    static const std::regex scan(R"(^SCAN (\w+))");
    std::vector<std::string> scans;
    for (const std::string& line : PlanOf(db, sql)) {
        std::smatch match;
        if (line.rfind("(not planned", 0) == 0 ||
            (std::regex_search(line, match, scan) && NamesHistoryTable(sql, match[1].str()))) {
            scans.push_back(line);
        }
    }
    return scans;
}

// The plan lines of the statements, one a line; each line that reads a history table whole
// fails the test, with its statement.
inline std::string PlansWithoutFullScans(CppSQLite3DB& db,
                                         const std::vector<std::string>& statements) {
    std::string plans;
    for (const std::string& sql : statements) {
        for (const std::string& scan : FullScans(db, sql)) {
            ADD_FAILURE() << scan << "\n  in: " << sql;
        }
        for (const std::string& line : PlanOf(db, sql)) {
            plans += line + "\n";
        }
    }
    return plans;
}
