#include "StatementCache.h"

#include <new>

namespace cppsqlite3_detail {

StatementHandle::~StatementHandle() {
    if (!sql.empty()) {
        if (const std::shared_ptr<StatementCache> owner = cache.lock()) {
            owner->give(std::move(sql), stmt, generation);
            return;
        }
    }
    sqlite3_finalize(stmt);
}

sqlite3_stmt* StatementCache::take(std::u16string_view sql, unsigned long long* generation) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    *generation = m_generation;
    const auto found = m_index.find(sql);
    if (found == m_index.end()) {
        return nullptr;
    }
    const auto slot = found->second;
    m_slots.splice(m_slots.begin(), m_slots, slot);
    sqlite3_stmt* stmt = slot->idle;
    slot->idle = nullptr;
    return stmt;
}

void StatementCache::give(std::u16string sql, sqlite3_stmt* stmt,
                          unsigned long long generation) noexcept {
    // Reset before anything else: a statement left mid-way would hold its read lock.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_closed || generation != m_generation) {
        sqlite3_finalize(stmt);
        return;
    }
    const auto found = m_index.find(sql);
    if (found != m_index.end()) {
        const auto slot = found->second;
        if (slot->idle != nullptr) {
            // Another statement of the text is idle already: one is enough.
            sqlite3_finalize(stmt);
            return;
        }
        slot->idle = stmt;
        m_slots.splice(m_slots.begin(), m_slots, slot);
        return;
    }
    try {
        m_slots.push_front(Slot{std::move(sql), stmt});
        try {
            m_index.emplace(m_slots.front().sql, m_slots.begin());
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
        Slot& oldest = m_slots.back();
        m_index.erase(oldest.sql);
        sqlite3_finalize(oldest.idle); // a harmless no-op for a statement that is out
        m_slots.pop_back();
    }
}

void StatementCache::schemaChanged() noexcept {
    const std::lock_guard<std::mutex> lock(m_mutex);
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
