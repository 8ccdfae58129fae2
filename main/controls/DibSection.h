#pragma once

// A device-independent bitmap in one memory block (a 40-byte BITMAPINFOHEADER, the
// palette and the pixel rows, bottom row first) that can be filled pixel by pixel,
// tinted through its palette and drawn.

#include "ColorRef.h"

#include <QImage>

#include <cstdint>
#include <vector>

class QPainter;

class CDibSection {
public:
    static constexpr int HEADER_SIZE = 40;

    CDibSection();
    virtual ~CDibSection();
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;

    // Null when the block cannot be allocated (or for a negative or zero size).
    uint8_t* Create(int width, int height, int bitsPerPixel);
    void Free();
    int GetSize() const;
    int GetPaletteSize() const { return m_paletteEntries * 4; }
    int GetPaletteEntries() const { return m_paletteEntries; }
    int GetLineWidth() const { return m_lineWidth; }
    int GetImageSize() const { return m_lineWidth * m_height; }
    uint8_t* GetBits();
    const uint8_t* GetBlock() const { return m_block.empty() ? nullptr : m_block.data(); }
    // Percent over 100 counts as 100.
    void BlendPalette(COLORREF colour, int percent);
    void Clear(uint8_t value);
    // Palette images only; y counts from the top.
    void SetPixelIndex(int x, int y, uint8_t index);
    void SetPaletteIndex(int index, uint8_t red, uint8_t green, uint8_t blue);
    // Copies the image to (x, y); nothing without a block.
    void Draw(QPainter& dc, int x, int y);
    // The image as drawn.
    QImage ToImage() const;

private:
    uint8_t* Palette();

    std::vector<uint8_t> m_block;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_lineWidth = 0;
    int m_paletteEntries = 0;
    QImage m_section; // Made on the first Draw, kept until Free.
};
