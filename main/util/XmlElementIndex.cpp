/*
 * Stores element records in blocks addressed by position; the last block may be shorter than the
 * rest and is the one that grows. Growth copies that block into a larger array, so a position
 * stays valid, but a reference to a record in it does not.
 */
#include "XmlElementIndex.h"

#include <algorithm>

CXmlElementIndex::CXmlElementIndex() {
    Reserve(1);
}

int CXmlElementIndex::GetCapacity() const {
    if (m_blocks.empty()) {
        return 0;
    }
    return static_cast<int>(m_blocks.size() - 1) * kBlockSize + m_lastBlockSize;
}

void CXmlElementIndex::Reserve(int capacity) {
    if (capacity <= GetCapacity()) {
        return;
    }
    const int lastBlock = m_blocks.empty() ? -1 : static_cast<int>(m_blocks.size()) - 1;
    // The end of the block after the last one in use.
    const long long limit = static_cast<long long>(lastBlock + 2) * kBlockSize;
    // From capacity 1, a request for 200,000 is cut to 131,072: block 0 is filled up to 65,536
    // records and block 1 gets the other 65,536.
    capacity = static_cast<int>(std::min<long long>(capacity, limit));
    if (m_blocks.empty()) {
        m_blocks.reserve(4);
        m_blocks.emplace_back();
        m_lastBlockSize = 0;
        ResizeLastBlock(std::min(capacity, kBlockSize));
        if (capacity <= kBlockSize) {
            return;
        }
    } else if (capacity <= (lastBlock + 1) * kBlockSize) {
        ResizeLastBlock(capacity - lastBlock * kBlockSize);
        return;
    } else {
        ResizeLastBlock(kBlockSize);
    }
    // A new block for the rest.
    if (m_blocks.size() == m_blocks.capacity()) {
        m_blocks.reserve(2 * m_blocks.size() + 4);
    }
    m_blocks.emplace_back();
    m_lastBlockSize = 0;
    ResizeLastBlock(capacity - static_cast<int>(m_blocks.size() - 1) * kBlockSize);
}

// count is the position about to be used, so room is made for count + 1. Half of a small capacity
// can round to nothing: 1 + 1 / 2 is still 1.
void CXmlElementIndex::GrowFor(int count) {
    const int capacity = GetCapacity();
    if (count < capacity) {
        return;
    }
    Reserve(std::max(count + 1, capacity + capacity / 2));
}

void CXmlElementIndex::Release() {
    m_blocks.clear();
    m_lastBlockSize = 0;
}

void CXmlElementIndex::ResizeLastBlock(int size) {
    if (size <= m_lastBlockSize) {
        return;
    }
    std::unique_ptr<XmlElementRecord[]> block(new XmlElementRecord[static_cast<std::size_t>(size)]);
    if (m_blocks.back()) {
        std::copy(m_blocks.back().get(), m_blocks.back().get() + m_lastBlockSize, block.get());
    }
    m_blocks.back() = std::move(block);
    m_lastBlockSize = size;
}
