/*
 * Keeps a connection's idle prepared statements by SQL text, so that a repeated text need not be
 * compiled again. A statement leaves through take() and comes back through give() when the last
 * holder of its StatementHandle lets go. The list holds the slots in order of use, and two maps
 * find them by text and by id; one mutex guards all three. A generation number, raised by
 * NoteStep() through schemaChanged(), keeps out statements prepared before a schema change.
 */
#include "StatementCache.h"

#include <iterator>
#include <new>

namespace cppsqlite3_detail {

StatementHandle::~StatementHandle() {
    // No slot and no text marks a statement the cache must not keep; it is finalized below, as is
    // one whose cache is already gone.
    if (slot != 0 || !sql.empty()) {
        if (const std::shared_ptr<StatementCache> owner = cache.lock()) {
            owner->give(slot, std::move(sql), stmt, generation);
            return;
        }
    }
    sqlite3_finalize(stmt);
}

sqlite3_stmt* StatementCache::take(std::u16string_view sql, unsigned long long* generation,
                                   unsigned long long* slotID) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    *generation = m_generation;
    *slotID = 0;
    const auto found = m_index.find(sql);
    if (found == m_index.end()) {
        return nullptr;
    }
    const auto slot = found->second;
    // Splicing relinks the list node without moving the slot, so the iterators in both maps and
    // the text view used as key stay valid.
    m_slots.splice(m_slots.begin(), m_slots, slot);
    *slotID = slot->id;
    // May be null while the statement is out; the caller still gets the slot's id, so a statement
    // it prepares itself can return there.
    sqlite3_stmt* stmt = slot->idle;
    slot->idle = nullptr;
    return stmt;
}

void StatementCache::give(unsigned long long slotID, std::u16string sql, sqlite3_stmt* stmt,
                          unsigned long long generation) noexcept {
    // Reset before anything else: a statement left mid-way would hold its read lock.
    sqlite3_reset(stmt);
    // sqlite3_reset keeps bound values, so without this the next user would inherit them.
    sqlite3_clear_bindings(stmt);
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A statement taken at generation 3 and returned after a schema change made it 4 ends here.
    if (m_closed || generation != m_generation) {
        sqlite3_finalize(stmt);
        return;
    }
    if (slotID != 0) {
        const auto found = m_byID.find(slotID);
        if (found == m_byID.end()) {
            // The slot was dropped while the statement was out.
            sqlite3_finalize(stmt);
        } else {
            keep(found->second, stmt);
        }
        return;
    }
    // Two statements of a new text can be out at once, both without a slot: the first one back
    // creates it, the second finds it here.
    const auto found = m_index.find(sql);
    if (found != m_index.end()) {
        keep(found->second, stmt);
        return;
    }
    try {
        m_slots.push_front(Slot{std::move(sql), stmt, ++m_lastSlot});
        try {
            // The key must view the text inside the list node, since sql has been moved from and
            // ends with this call.
            m_index.emplace(m_slots.front().sql, m_slots.begin());
            try {
                m_byID.emplace(m_lastSlot, m_slots.begin());
            } catch (const std::bad_alloc&) {
                m_index.erase(m_slots.front().sql);
                throw;
            }
        } catch (const std::bad_alloc&) {
            m_slots.pop_front();
            throw;
        }
    } catch (const std::bad_alloc&) {
        // Not keeping a statement is always correct.
        sqlite3_finalize(stmt);
        return;
    }
    if (m_slots.size() > m_capacity) {
        drop(std::prev(m_slots.end()));
    }
}

void StatementCache::keep(Slots::iterator slot, sqlite3_stmt* stmt) noexcept {
    if (slot->idle != nullptr) {
        // Another statement of the text is idle already: one is enough.
        sqlite3_finalize(stmt);
        return;
    }
    slot->idle = stmt;
    m_slots.splice(m_slots.begin(), m_slots, slot);
}

void StatementCache::drop(Slots::iterator slot) noexcept {
    // The index goes first because its key views the text that erasing the slot destroys.
    m_index.erase(slot->sql);
    m_byID.erase(slot->id);
    sqlite3_finalize(slot->idle); // a harmless no-op for a statement that is out
    m_slots.erase(slot);
}

void StatementCache::schemaChanged() noexcept {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Slot ids are not restarted here, so an id from before the change cannot match a later slot.
    ++m_generation;
    finalizeAll();
}

void StatementCache::close() noexcept {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    finalizeAll();
}

void StatementCache::finalizeAll() noexcept {
    m_index.clear();
    m_byID.clear();
    for (const Slot& slot : m_slots) {
        sqlite3_finalize(slot.idle);
    }
    m_slots.clear();
}

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Skips white space and comments before the first keyword.
std::size_t keywordStart(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            const std::size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (sql.compare(i, 2, "/*") == 0) {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

} // namespace

bool ChangesSchema(std::string_view sql) {
    std::size_t i = keywordStart(sql);
    std::string keyword;
    for (; i < sql.size(); ++i) {
        const char c = lowerAscii(sql[i]);
        if (c < 'a' || c > 'z') {
            break;
        }
        keyword += c;
    }
    for (const char* schemaKeyword :
         {"create", "drop", "alter", "attach", "detach", "vacuum", "rollback"}) {
        if (keyword == schemaKeyword) {
            return true;
        }
    }
    return false;
}

void NoteStep(const StatementHandle& handle) noexcept {
    if (!handle.changesSchema) {
        return;
    }
    if (const std::shared_ptr<StatementCache> owner = handle.cache.lock()) {
        owner->schemaChanged();
    }
}

} // namespace cppsqlite3_detail
