#pragma once

// Writes update scripts the way the program ships them: UTF-16 little-endian lines, each
// the Base64 form of GBK text.

#include "CString.h"
#include "CodePage.h"

#include <fstream>
#include <string>
#include <vector>

enum class ScriptMark {
    LittleEndian, // FF FE
    Swapped,      // FE FF, read as little-endian all the same
    None,
};

inline std::string EncodeBase64(const std::string& bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                               static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += alphabet[(value >> 6) & 63];
        out += alphabet[value & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += alphabet[(value >> 6) & 63];
        out += '=';
    }
    return out;
}

// One line of a script: the Base64 form of the text in GBK.
inline std::u16string ScriptLine(const std::u16string& sql) {
    const std::string base64 = EncodeBase64(CStringToGbk(CString(sql)));
    return std::u16string(base64.begin(), base64.end());
}

struct ScriptLayout {
    ScriptMark mark = ScriptMark::LittleEndian;
    bool crlf = true;
    bool finalLineEnd = true;
};

// Writes lines as they are (already encoded, or deliberately damaged).
inline void WriteRawScript(const std::string& path, const std::vector<std::u16string>& lines,
                           ScriptLayout layout = {}) {
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || layout.finalLineEnd) {
            text += layout.crlf ? u"\r\n" : u"\n";
        }
    }
    std::string bytes;
    if (layout.mark == ScriptMark::LittleEndian) {
        bytes += "\xFF\xFE";
    } else if (layout.mark == ScriptMark::Swapped) {
        bytes += "\xFE\xFF";
    }
    for (char16_t ch : text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Writes a script whose lines hold these SQL texts.
inline void WriteUpdateScript(const std::string& path, const std::vector<std::u16string>& sql,
                              ScriptLayout layout = {}) {
    std::vector<std::u16string> lines;
    for (const std::u16string& text : sql) {
        lines.push_back(ScriptLine(text));
    }
    WriteRawScript(path, lines, layout);
}
