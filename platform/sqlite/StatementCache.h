#pragma once

// Prepared statements of one connection kept for the next use of the same SQL text.
// Internal to the wrapper; callers see only CppSQLite3DB.

#include <sqlite3.h>

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace cppsqlite3_detail {

class StatementCache;

// Owns one prepared statement; shared by a CppSQLite3Statement and the query it runs, so
// either may go first. The last holder of a statement taken from a cache hands it back.
struct StatementHandle {
    explicit StatementHandle(sqlite3_stmt* statement) : stmt(statement) {}
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    // sqlite3_finalize and sqlite3_reset repeat the error of the last step, which was
    // already thrown.
    ~StatementHandle();

    sqlite3_stmt* stmt;
    // Counts the runs of a CppSQLite3Statement, so that a query of an earlier run neither
    // reads nor rewinds a later one.
    unsigned long long run = 0;
    // The cache of the connection; expired once the connection is closed.
    std::weak_ptr<StatementCache> cache;
    // The cache's slot of the statement's text, 0 when there was none: the statement goes
    // back to it.
    unsigned long long slot = 0;
    // Without a slot, the text under which the cache takes the statement back, as the
    // caller gave it (a hit then needs no conversion); empty for one it must not keep.
    std::u16string sql;
    // The cache's schema generation when the statement was prepared or taken.
    unsigned long long generation = 0;
    // The statement may change what other statements compile to (DDL, rollback).
    bool changesSchema = false;
};

// Statements by SQL text: one slot per text, the least recently used dropped beyond the
// capacity, each holding at most one idle statement. Every idle statement is reset with its
// bindings cleared, so it holds no lock and no value. A statement being stepped is never
// idle: it comes back only when its last holder lets go, and a second use of the same text
// meanwhile prepares a statement of its own. A slot stays while its statement is out, so
// taking and giving back move it and allocate nothing.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : m_capacity(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { close(); }

    // Takes the idle statement of the text out of the cache, nullptr when there is none.
    // *generation receives the schema generation a statement prepared now belongs to, and
    // *slot the text's slot (0 when the text has none).
    sqlite3_stmt* take(std::u16string_view sql, unsigned long long* generation,
                       unsigned long long* slot);
    // Resets the statement and keeps it in its slot, or under its text when it had none;
    // finalizes it when the cache is closed, the schema changed since it was prepared, the
    // slot is gone, or another statement of the text is idle.
    void give(unsigned long long slot, std::u16string sql, sqlite3_stmt* stmt,
              unsigned long long generation) noexcept;
    // After DDL or a rollback, statements prepared before may compile differently now
    // (or not at all): drop them, so that the next use prepares and fails as a first
    // use would.
    void schemaChanged() noexcept;
    // Finalizes every idle statement and takes no more back.
    void close() noexcept;

private:
    struct Slot {
        std::u16string sql;
        sqlite3_stmt* idle = nullptr;
        unsigned long long id = 0;
    };
    using Slots = std::list<Slot>;

    // Keeps the statement in the slot: the most recently used one now.
    void keep(Slots::iterator slot, sqlite3_stmt* stmt) noexcept;
    void drop(Slots::iterator slot) noexcept;
    void finalizeAll() noexcept;

    std::mutex m_mutex;
    std::size_t m_capacity;
    unsigned long long m_generation = 0;
    bool m_closed = false;
    unsigned long long m_lastSlot = 0;
    Slots m_slots; // most recently used first
    // Keys view the texts of m_slots.
    std::unordered_map<std::u16string_view, Slots::iterator> m_index;
    std::unordered_map<unsigned long long, Slots::iterator> m_byID;
};

// True when the first statement of the UTF-8 text is one after which a cached statement may
// no longer compile as it did: CREATE, DROP, ALTER, ATTACH, DETACH, VACUUM or ROLLBACK.
bool ChangesSchema(std::string_view sql);

// Tells the statement's cache after a step of a statement that may have changed the schema.
void NoteStep(const StatementHandle& handle) noexcept;

} // namespace cppsqlite3_detail
