// areagen: turns the committed region table (code, name, parent code, tab-separated) into
// the SQLite file area.lmr with its table net_tbcity (id, name, parent_id, type).
//
//   areagen area.txt <program folder>/area.lmr
//
// type is the level: 2 province (parent "1", the country), 3 city, 4 district. The file is
// written beside the target and renamed into place, so a failed run leaves no half file.

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// type is not read from the table: ReadRegions works it out as the parent's level plus one.
struct Region {
    std::string id;
    std::string name;
    std::string parentId;
    int type = 0;
};

// One pass in file order, so a parent's row must stand above its children's. The first bad row
// ends the whole run.
bool ReadRegions(const char* path, std::vector<Region>& regions) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "areagen: cannot read " << path << "\n";
        return false;
    }
    // The country needs no row of its own. With "1" at level 1, a province below it gets 2 and a
    // city below that 3. A row that reuses the code "1" counts as a duplicate.
    std::map<std::string, int> typeOf{{"1", 1}};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Region r;
        // A line that ends right after its second tab also fails, since the third getline then
        // extracts nothing.
        if (!std::getline(fields, r.id, '\t') || !std::getline(fields, r.name, '\t') ||
            !std::getline(fields, r.parentId, '\t') || r.id.empty() || r.name.empty()) {
            std::cerr << "areagen: " << path << ":" << lineNo << ": bad row\n";
            return false;
        }
        auto parent = typeOf.find(r.parentId);
        if (parent == typeOf.end() || typeOf.count(r.id)) {
            std::cerr << "areagen: " << path << ":" << lineNo << ": unknown parent or twice\n";
            return false;
        }
        r.type = parent->second + 1;
        typeOf[r.id] = r.type;
        regions.push_back(r);
    }
    return true;
}

bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "areagen: " << (error ? error : "?") << "\n";
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool WriteRegions(const std::string& path, const std::vector<Region>& regions) {
    // A .part file left by an earlier run could still hold the table, and CREATE TABLE would fail
    // on it.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::cerr << "areagen: cannot create " << path << "\n";
        sqlite3_close(db);
        return false;
    }
    // BEGIN puts all inserts into one transaction; without it SQLite would commit each row on its
    // own, which is far slower.
    bool ok = Exec(db, "CREATE TABLE net_tbcity([id] TEXT, [name] TEXT, [parent_id] TEXT, "
                       "[type] TEXT); BEGIN;");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO net_tbcity VALUES(?, ?, ?, ?)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < regions.size(); ++i) {
        const Region& r = regions[i];
        const std::string type = std::to_string(r.type);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the bindings do not depend on type,
        // which dies at the end of each round.
        sqlite3_bind_text(insert, 1, r.id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, r.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, r.parentId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, type.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A statement must be reset before it can be bound and stepped again.
        sqlite3_reset(insert);
    }
    if (!ok)
        std::cerr << "areagen: " << sqlite3_errmsg(db) << "\n";
    // An unfinalized statement would make sqlite3_close fail. On a null statement this does
    // nothing.
    sqlite3_finalize(insert);
    ok = ok && Exec(db, "COMMIT;");
    // Closing comes first in the expression, so the handle is released even when ok is already
    // false.
    ok = sqlite3_close(db) == SQLITE_OK && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: areagen area.txt area.lmr\n";
        return 2;
    }
    std::vector<Region> regions;
    if (!ReadRegions(argv[1], regions))
        return 1;
    const std::string target = argv[2];
    const std::string temp = target + ".part";
    if (!WriteRegions(temp, regions) || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        std::cerr << "areagen: " << target << " not written\n";
        return 1;
    }
    return 0;
}
