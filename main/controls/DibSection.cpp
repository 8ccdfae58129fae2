/*
 * Builds a bitmap as one block of header, palette and pixel rows, and turns it into a QImage for
 * drawing. Create lays out the block and sets the size fields from which the other methods compute
 * their offsets; before it succeeds, or after Free, those methods find an empty block and do
 * nothing or return null. Palette entries and pixels are changed in place, and Draw converts the
 * current contents.
 */
#include "DibSection.h"

#include <QPainter>

#include <cstring>
#include <new>

namespace {

// Writes the low byte first whatever the byte order of the machine: 0x128 becomes 28 01 00 00.
void PutLe32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

CDibSection::CDibSection() {
    Free();
}

CDibSection::~CDibSection() {
    Free();
}

// Pointers handed out by Create, GetBits or GetBlock are invalid after this. The sizes go to zero
// together with the block, so the getters match the empty state.
void CDibSection::Free() {
    m_section = QImage();
    m_block.clear();
    m_block.shrink_to_fit();
    m_width = m_height = m_bitsPerPixel = m_lineWidth = m_paletteEntries = 0;
}

uint8_t* CDibSection::Create(int width, int height, int bitsPerPixel) {
    Free();
    if (width <= 0 || height <= 0 ||
        (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)) {
        return nullptr;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) /
    // 32 * 4 = 16 bytes, one of them padding. The wide type keeps the product from overflowing an
    // int.
    const long long line = ((static_cast<long long>(width) * bitsPerPixel + 31) / 32) * 4;
    const int entries = bitsPerPixel == 1   ? 2
                        : bitsPerPixel == 4 ? 16
                        : bitsPerPixel == 8 ? 256
                                            : 0;
    // The limit keeps the int results of GetSize and GetImageSize in range. A 10 x 10 image of 8
    // bits takes 40 + 1024 + 12 * 10 = 1184 bytes.
    const long long total = HEADER_SIZE + entries * 4 + line * height;
    if (total > 0x7FFFFFFF) {
        return nullptr;
    }
    try {
        // The zero fill also supplies the header fields not written below and makes the palette
        // black.
        m_block.assign(static_cast<size_t>(total), 0);
    } catch (const std::bad_alloc&) {
        m_block.clear();
        return nullptr;
    }
    // The fields are set only once the block exists, so a failed Create leaves the object empty;
    // GetImageSize below already needs them.
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_lineWidth = static_cast<int>(line);
    m_paletteEntries = entries;
    uint8_t* header = m_block.data();
    PutLe32(header, HEADER_SIZE);
    PutLe32(header + 4, static_cast<uint32_t>(width));
    PutLe32(header + 8, static_cast<uint32_t>(height));
    header[12] = 1; // planes
    header[14] = static_cast<uint8_t>(bitsPerPixel);
    PutLe32(header + 20, static_cast<uint32_t>(GetImageSize()));
    return header;
}

int CDibSection::GetSize() const {
    return HEADER_SIZE + GetImageSize() + GetPaletteSize();
}

// A 24-bit image has no palette and this address is then its first pixel, so callers check
// m_paletteEntries before writing.
uint8_t* CDibSection::Palette() {
    return m_block.empty() ? nullptr : m_block.data() + HEADER_SIZE;
}

uint8_t* CDibSection::GetBits() {
    return m_block.empty() ? nullptr : m_block.data() + HEADER_SIZE + GetPaletteSize();
}

// Changes the entries in place, so repeated calls add up. At 25 percent, a channel of 200 moves
// towards 100 as (200 * 75 + 100 * 25) / 100 = 175.
void CDibSection::BlendPalette(COLORREF colour, int percent) {
    if (m_block.empty() || m_paletteEntries == 0) {
        return;
    }
    percent = std::max(0, std::min(percent, 100));
    const int target[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    uint8_t* entry = Palette();
    for (int i = 0; i < m_paletteEntries; ++i, entry += 4) {
        for (int c = 0; c < 3; ++c) {
            entry[c] =
                static_cast<uint8_t>((entry[c] * (100 - percent) + target[c] * percent) / 100);
        }
    }
}

// Fills bytes, not pixels: in a 4-bit image 0x11 sets both pixels of each byte to index 1.
void CDibSection::Clear(uint8_t value) {
    if (!m_block.empty()) {
        std::memset(GetBits(), value, static_cast<size_t>(GetImageSize()));
    }
}

void CDibSection::SetPixelIndex(int x, int y, uint8_t index) {
    if (m_block.empty() || m_paletteEntries == 0 || x < 0 || y < 0 || x >= m_width ||
        y >= m_height) {
        return;
    }
    // One byte per pixel, as 8-bit images have it.
    GetBits()[static_cast<size_t>(m_height - y - 1) * m_lineWidth + x] = index;
}

void CDibSection::SetPaletteIndex(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (m_block.empty() || index < 0 || index >= m_paletteEntries) {
        return;
    }
    uint8_t* entry = Palette() + index * 4;
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = 0;
}

QImage CDibSection::ToImage() const {
    if (m_block.empty()) {
        return QImage();
    }
    const uint8_t* palette = m_block.data() + HEADER_SIZE;
    const uint8_t* bits = palette + GetPaletteSize();
    QImage image(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y) {
        // Rows are stored bottom first: at a height of 10, y 0 is read from row 9.
        const uint8_t* row = bits + static_cast<size_t>(m_height - y - 1) * m_lineWidth;
        for (int x = 0; x < m_width; ++x) {
            int index = 0;
            if (m_bitsPerPixel == 24) {
                image.setPixel(x, y, qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]));
                continue;
            }
            if (m_bitsPerPixel == 8) {
                index = row[x];
            } else if (m_bitsPerPixel == 4) {
                // The left pixel sits in the high half: 0x3A holds index 3, then 10.
                index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
            } else {
                // The leftmost pixel is the highest bit: x 10 is bit 5 of byte 1.
                index = (row[x / 8] >> (7 - x % 8)) & 1;
            }
            const uint8_t* entry = palette + index * 4;
            image.setPixel(x, y, qRgb(entry[2], entry[1], entry[0]));
        }
    }
    return image;
}

void CDibSection::Draw(QPainter& dc, int x, int y) {
    if (m_block.empty()) {
        return;
    }
    // Converted anew on each call, so changes to pixels or palette show at the next Draw.
    m_section = ToImage();
    if (m_section.isNull()) {
        return;
    }
    dc.drawImage(x, y, m_section);
}
