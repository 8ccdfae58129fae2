/*
 * Wraps a std::vector of CString behind int indexes and counts. Element access is range-checked,
 * while inserting and removing rely on the caller's indexes.
 */
#pragma once

#include "CString.h"

#include <vector>

// Array of texts with the MFC CStringArray interface.
class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    void SetSize(int size) { m_items.resize(static_cast<std::size_t>(size < 0 ? 0 : size)); }

    // A bad index throws std::out_of_range. A negative one is caught too, since the cast makes it
    // a huge unsigned value.
    const CString& GetAt(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    CString& ElementAt(int index) { return m_items.at(static_cast<std::size_t>(index)); }
    void SetAt(int index, const CString& value) { m_items.at(static_cast<std::size_t>(index)) = value; }
    const CString& operator[](int index) const { return GetAt(index); }
    CString& operator[](int index) { return ElementAt(index); }

    // Returns the index of the new element.
    int Add(const CString& value) {
        m_items.push_back(value);
        return GetUpperBound();
    }
    void Append(const CStringArray& other) {
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    }
    void Copy(const CStringArray& other) { m_items = other.m_items; }
    // An index past the end first grows the array with empty texts: with 2 elements, InsertAt(5,
    // x) leaves 2 to 4 empty and puts x at 5. The index must not be negative.
    void InsertAt(int index, const CString& value, int count = 1) {
        if (index > GetSize()) {
            m_items.resize(static_cast<std::size_t>(index));
        }
        m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), value);
    }
    // The range from index to index + count must lie inside the array, because erase does not
    // check it.
    void RemoveAt(int index, int count = 1) {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void RemoveAll() { m_items.clear(); }

    std::vector<CString>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CString>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<CString> m_items;
};
