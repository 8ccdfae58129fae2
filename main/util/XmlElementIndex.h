#pragma once

// The element index of an XML document: one record per element, pointing into the
// document text by offsets. Records live in blocks of 65,536 so that growing the index
// never moves a full block and positions stay valid.

#include <cstdint>
#include <memory>
#include <vector>

// Bits of XmlElementRecord::levelFlags above the level.
constexpr std::uint32_t kXmlFlagFirstChild = 1u << 19;
constexpr std::uint32_t kXmlFlagUnended = 1u << 20;
constexpr std::uint32_t kXmlFlagErrorInside = 1u << 21;
// On record 0 only.
constexpr std::uint32_t kXmlFlagNotWellFormed = 1u << 23;

// Packed limits of a record.
constexpr int kXmlMaxStartTagLength = (1 << 22) - 1;
constexpr int kXmlMaxEndTagLength = (1 << 10) - 1;
constexpr int kXmlMaxLevel = 0xFFFF;

struct XmlElementRecord {
    // Offset of the '<' of the start tag.
    std::int32_t start = 0;
    // Up to the end of the end tag, or of the start tag when there is no end tag.
    std::int32_t length = 0;
    // Start-tag length in the low 22 bits, end-tag length in the high 10 bits.
    std::uint32_t tagLengths = 0;
    // Level in the low 16 bits, flags above.
    std::uint32_t levelFlags = 0;
    std::int32_t parent = 0;
    std::int32_t firstChild = 0;
    std::int32_t nextSibling = 0;
    // The first child's field holds the last child of the parent.
    std::int32_t prevSibling = 0;

    int StartTagLength() const { return static_cast<int>(tagLengths & 0x3FFFFFu); }
    int EndTagLength() const { return static_cast<int>(tagLengths >> 22); }
    void SetStartTagLength(int length) {
        tagLengths = (tagLengths & ~0x3FFFFFu) | (static_cast<std::uint32_t>(length) & 0x3FFFFFu);
    }
    void SetEndTagLength(int length) {
        tagLengths = (tagLengths & 0x3FFFFFu) | (static_cast<std::uint32_t>(length) << 22);
    }
    int Level() const { return static_cast<int>(levelFlags & 0xFFFFu); }
    void SetLevel(int level) {
        levelFlags = (levelFlags & ~0xFFFFu) | (static_cast<std::uint32_t>(level) & 0xFFFFu);
    }
    bool HasFlag(std::uint32_t flag) const { return (levelFlags & flag) != 0; }
    void SetFlag(std::uint32_t flag) { levelFlags |= flag; }
    void ClearFlag(std::uint32_t flag) { levelFlags &= ~flag; }
    bool IsEmptyElement() const { return StartTagLength() == length; }
};

class CXmlElementIndex {
public:
    static constexpr int kBlockSize = 65536;

    CXmlElementIndex();

    XmlElementRecord& operator[](int position) {
        return m_blocks[static_cast<std::size_t>(position / kBlockSize)][position % kBlockSize];
    }
    const XmlElementRecord& operator[](int position) const {
        return m_blocks[static_cast<std::size_t>(position / kBlockSize)][position % kBlockSize];
    }

    int GetCapacity() const;
    // Makes room for at least capacity records, but never past the end of the block after
    // the last one in use. Only the last block is copied.
    void Reserve(int capacity);
    // Grows by half when the count has reached the capacity.
    void GrowFor(int count);
    // Frees every block.
    void Release();

private:
    void ResizeLastBlock(int size);

    std::vector<std::unique_ptr<XmlElementRecord[]>> m_blocks;
    int m_lastBlockSize = 0;
};
