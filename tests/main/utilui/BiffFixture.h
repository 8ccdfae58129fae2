#pragma once

// A hand-made .xls (BIFF8 in a compound file) of one sheet: the smallest file freexl reads,
// so that .xls reading is tested without an outside program.

#include <cstring>
#include <string>

class CBiffFixture {
public:
    // Row 1: "00123" (text), 12.5, "商品"; rows 2 to 300: the row number in column 1, which
    // also makes the stream big enough for ordinary sectors.
    static std::string Build() {
        std::string globals;
        Record(globals, 0x0809, Bof(0x0005));
        Record(globals, 0x0042, U16(1200));
        std::string xf(20, '\0');
        Record(globals, 0x00E0, xf);
        std::string sst = U32(2) + U32(2) + Latin1String("00123") + WideString(u"商品");
        // The sheet's position is known once the globals are complete.
        const std::size_t boundSheetSize = 4 + 4 + 2 + 2 + 6; // header, pos, flags, name
        const std::size_t sstSize = 4 + sst.size();
        const std::size_t eofSize = 4;
        const std::size_t sheetPos = globals.size() + boundSheetSize + sstSize + eofSize;
        Record(globals, 0x0085,
               U32(static_cast<unsigned>(sheetPos)) + std::string("\x00\x00", 2) +
                   std::string("\x06\x00", 2) + "Sheet1");
        Record(globals, 0x00FC, sst);
        Record(globals, 0x000A, std::string());

        std::string sheet;
        Record(sheet, 0x0809, Bof(0x0010));
        Record(sheet, 0x0200, U32(0) + U32(300) + U16(0) + U16(3) + U16(0));
        Record(sheet, 0x00FD, U16(0) + U16(0) + U16(0) + U32(0));
        Record(sheet, 0x0203, U16(0) + U16(1) + U16(0) + Double(12.5));
        Record(sheet, 0x00FD, U16(0) + U16(2) + U16(0) + U32(1));
        for (unsigned row = 1; row < 300; ++row) {
            Record(sheet, 0x0203, U16(row) + U16(0) + U16(0) + Double(row + 1));
        }
        Record(sheet, 0x000A, std::string());
        return Container(globals + sheet);
    }

private:
    static std::string U16(unsigned value) {
        return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    }
    static std::string U32(unsigned value) { return U16(value & 0xFFFF) + U16(value >> 16); }
    static std::string Double(double value) {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &value, 8);
        return bytes;
    }
    static std::string Bof(unsigned type) {
        return U16(0x0600) + U16(type) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(0x0600);
    }
    static void Record(std::string& out, unsigned type, const std::string& data) {
        out += U16(type) + U16(static_cast<unsigned>(data.size())) + data;
    }
    static std::string Latin1String(const std::string& text) {
        return U16(static_cast<unsigned>(text.size())) + std::string(1, '\0') + text;
    }
    static std::string WideString(const std::u16string& text) {
        std::string out = U16(static_cast<unsigned>(text.size())) + std::string(1, '\x01');
        for (const char16_t ch : text) {
            out += U16(ch);
        }
        return out;
    }
    static std::string DirEntry(const std::u16string& name, int type, unsigned child,
                                unsigned start, unsigned size) {
        std::string entry;
        for (const char16_t ch : name) {
            entry += U16(ch);
        }
        entry.resize(64, '\0');
        entry += U16(static_cast<unsigned>(name.empty() ? 0 : (name.size() + 1) * 2));
        entry += std::string{static_cast<char>(type), static_cast<char>(type == 0 ? 0 : 1)};
        entry += U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(child);
        entry += std::string(16 + 4 + 16, '\0'); // class id, state, times
        entry += U32(start) + U32(size) + U32(0);
        return entry;
    }
    // The stream as the only one of a version 3 compound file: FAT in sector 0, the
    // directory in sector 1, the stream from sector 2.
    static std::string Container(const std::string& stream) {
        const unsigned sectors = static_cast<unsigned>((stream.size() + 511) / 512);
        std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        header += std::string(16, '\0') + U16(0x003E) + U16(0x0003) + U16(0xFFFE) + U16(9) +
                  U16(6) + std::string(6, '\0') + U32(0) + U32(1) + U32(1) + U32(0) + U32(4096) +
                  U32(0xFFFFFFFE) + U32(0) + U32(0xFFFFFFFE) + U32(0) + U32(0);
        while (header.size() < 512) {
            header += U32(0xFFFFFFFF);
        }
        std::string fat = U32(0xFFFFFFFD) + U32(0xFFFFFFFE);
        for (unsigned i = 0; i < sectors; ++i) {
            fat += U32(i + 1 == sectors ? 0xFFFFFFFE : 3 + i);
        }
        while (fat.size() < 512) {
            fat += U32(0xFFFFFFFF);
        }
        std::string directory =
            DirEntry(u"Root Entry", 5, 1, 0xFFFFFFFE, 0) +
            DirEntry(u"Workbook", 2, 0xFFFFFFFF, 2, static_cast<unsigned>(stream.size())) +
            DirEntry(u"", 0, 0xFFFFFFFF, 0, 0) + DirEntry(u"", 0, 0xFFFFFFFF, 0, 0);
        std::string body = stream;
        body.resize(sectors * 512, '\0');
        return header + fat + directory + body;
    }
};
