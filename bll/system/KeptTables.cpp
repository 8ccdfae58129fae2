/*
 * Compares a derived table and its triggers with what sqlite_master holds, and removes them when
 * they do not agree. Both checks read through Present, which returns name and text pairs. Kept
 * compares names alone and only answers; DropWhenBroken compares texts as well and clears what is
 * left, so that the table can be created again and followed by the statements of CreateSteps.
 */
#include "KeptTables.h"

namespace kept_tables {

namespace {

// The names of ours in sqlite_master with their texts.
Triggers Present(CppSQLite3DB& db, const KeptTable& kept) {
    Triggers present;
    CppSQLite3Query query = db.execQuery(
        u"select name, ifnull(sql, '') from sqlite_master where (type='table' and name=?) or "
        u"(type='trigger' and name like ? escape '^')",
        CString(kept.table), CString(kept.triggerNames));
    for (; !query.eof(); query.nextRow()) {
        present.emplace_back(query.getStringField(0), query.getStringField(1));
    }
    return present;
}

} // namespace

std::vector<CString> CreateSteps(const CString& fill, const Triggers& triggers) {
    std::vector<CString> statements{fill};
    for (const auto& trigger : triggers) {
        statements.push_back(trigger.second);
    }
    return statements;
}

bool Kept(CppSQLite3DB& db, const KeptTable& kept) {
    // Names are enough here: the texts are checked when the account set opens.
    Triggers present;
    try {
        present = Present(db, kept);
    } catch (const CppSQLite3Exception&) {
        return false;
    }
    int found = 0;
    for (const auto& entry : present) {
        for (const auto& trigger : kept.triggers) {
            found += entry.first == trigger.first;
        }
        found += entry.first == kept.table;
    }
    // With three triggers the count must be 4, the table included; an extra trigger that merely
    // matches the pattern adds nothing here, while DropWhenBroken counts it as a mismatch.
    return found == static_cast<int>(kept.triggers.size()) + 1;
}

void DropWhenBroken(CppSQLite3DB& db, const KeptTable& kept) {
    const Triggers present = Present(db, kept);
    bool table = false;
    int intact = 0;
    for (const auto& entry : present) {
        table = table || entry.first == kept.table;
        for (const auto& trigger : kept.triggers) {
            intact += entry == trigger;
        }
    }
    // Without the table a trigger of ours would make every change of its rows fail.
    if (table && intact == static_cast<int>(kept.triggers.size()) &&
        present.size() == kept.triggers.size() + 1) {
        return;
    }
    // Triggers sitting on other tables would outlive DROP TABLE, so each goes by name, strays
    // matching the pattern included.
    for (const auto& entry : present) {
        if (entry.first != kept.table) {
            db.execDML(u"DROP TRIGGER IF EXISTS \"" + entry.first + u"\"");
        }
    }
    db.execDML(u"DROP TABLE IF EXISTS \"" + CString(kept.table) + u"\"");
}

} // namespace kept_tables
