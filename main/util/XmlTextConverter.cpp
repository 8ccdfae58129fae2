/*
 * Turns text from one named encoding into another, with UTF-16 as the middle form between byte
 * encodings. The names become code pages, and Convert picks a route by the pair. Byte encodings go
 * through iconv when the table here names them and through the platform's code-page conversion
 * otherwise, while UTF-32 is coded and decoded by hand. A UTF-32 side works only with UTF-8 and
 * UTF-16; a pair without a route gives 0 units and empty output. The source is only pointed at, so
 * it must live until the last Convert.
 */
#include "XmlTextConverter.h"

#include "CodePage.h"
#include "XmlEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// An unknown name is no error: it becomes code page 0, which the iconv table lacks, so byte
// conversions hand it to the platform's conversion.
int ResolvedCodePage(const char16_t* name) {
    const int codePage = CodePageFromEncodingName(name);
    return codePage == kXmlCodePageNotFound ? 0 : codePage;
}

// Code pages of the encoding table that iconv knows under another name than CP<n>; the
// others go to the platform's code-page conversion.
const char* IconvName(int codePage) {
    struct Entry {
        int codePage;
        const char* name;
    };
    static constexpr Entry kNames[] = {
        {154, "PT154"},         {708, "ASMO-708"},       {1201, "UTF-16BE"},
        {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"}, {10017, "MACUKRAINIAN"},
        {10079, "MAC-IS"},      {12000, "UTF-32LE"},     {12001, "UTF-32BE"},
        {20000, "EUC-TW"},      {20127, "ASCII"},        {20866, "KOI8-R"},
        {20932, "EUC-JP"},      {21866, "KOI8-U"},       {28591, "ISO-8859-1"},
        {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},   {28594, "ISO-8859-4"},
        {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},   {28597, "ISO-8859-7"},
        {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},   {28603, "ISO-8859-13"},
        {28605, "ISO-8859-15"}, {38598, "ISO-8859-8"},   {50220, "ISO-2022-JP"},
        {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"},  {50225, "ISO-2022-KR"},
        {50227, "ISO-2022-CN"}, {51932, "EUC-JP"},       {51936, "EUC-CN"},
        {51949, "EUC-KR"},      {54936, "GB18030"},      {65000, "UTF-7"},
    };
    for (const Entry& entry : kNames) {
        if (entry.codePage == codePage) {
            return entry.name;
        }
    }
    return nullptr;
}

// Stateful encodings and UTF-8 have no default character to report.
bool AsksForLoss(int codePage) {
    // For these targets Convert passes no loss flag, so m_bLost stays false even when characters
    // were replaced.
    switch (codePage) {
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 52936:
    case 54936:
    case 65000:
    case 65001:
        return false;
    default:
        return !(codePage >= 57002 && codePage <= 57011);
    }
}

// Converts all of input; at a unit iconv refuses it writes the replacement and skips
// skip bytes. False when iconv does not know the pair.
bool RunIconv(const char* to, const char* from, std::string_view input, std::size_t skip,
              std::string_view replacement, std::string& out, bool* lost) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof(buffer);
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // errno has to be read before append, which may change it.
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buffer, sizeof(buffer) - outLeft);
        // E2BIG only means that the buffer is full: iconv has moved in and inLeft past what it
        // used, so the next pass goes on from there with an empty buffer.
        if (error == 0 || error == E2BIG) {
            continue;
        }
        if (lost) {
            *lost = true;
        }
        out.append(replacement);
        // A refusal uses up at least one byte, so the loop comes to an end; the minimum keeps an
        // incomplete last unit from taking inLeft below zero.
        const std::size_t count = std::min(skip, inLeft);
        in += count;
        inLeft -= count;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof(buffer);
    // Stateful targets such as ISO-2022-JP may need a closing sequence back to the initial state,
    // and this call writes it.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof(buffer) - outLeft);
    iconv_close(cd);
    return true;
}

std::string WideToBytes(int codePage, std::u16string_view text, bool* lost) {
    if (const char* name = IconvName(codePage)) {
        std::string out;
        const std::string_view input(reinterpret_cast<const char*>(text.data()),
                                     text.size() * sizeof(char16_t));
        // The units go in as they lie in memory, which is UTF-16LE on a little-endian machine.
        // Skipping 2 bytes passes over one whole unit, so the input stays aligned.
        RunIconv(name, "UTF-16LE", input, 2, "?", out, lost);
        return out;
    }
    return WideToMultiByte(static_cast<UINT>(codePage), text, lost);
}

std::u16string BytesToWide(int codePage, std::string_view bytes) {
    if (const char* name = IconvName(codePage)) {
        std::string out;
        // The replacement is U+FFFD, low byte first like the rest of the output. With a skip of
        // one byte, one bad multi-byte character may give several replacements.
        RunIconv("UTF-16LE", name, bytes, 1, std::string_view("\xFD\xFF", 2), out, nullptr);
        std::u16string wide(out.size() / 2, u'\0');
        for (std::size_t i = 0; i < wide.size(); ++i) {
            // The unsigned char casts keep bytes from 0x80 up from being sign-extended over the
            // other half: FD FF becomes 0xFFFD.
            wide[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                            (static_cast<unsigned char>(out[2 * i + 1]) << 8));
        }
        return wide;
    }
    return MultiByteToWide(static_cast<UINT>(codePage), bytes);
}

// For U+20AC the three-byte branch gives E2 (0xE0 | 2), 82 (0x80 | 2) and AC (0x80 | 0x2C). The
// range test comes first so that the last branch only sees values that four bytes can hold.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint > 0x10FFFF) {
        out += '?';
    } else if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200, give
// DE00.
void AppendUtf16(std::u16string& out, std::uint32_t codePoint) {
    if (codePoint > 0x10FFFF) {
        out += u'?';
    } else if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
        out += static_cast<char16_t>(codePoint);
    }
}

void AppendUtf32(std::string& out, std::uint32_t codePoint) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((codePoint >> shift) & 0xFF);
    }
}

// The document class's UTF-8 decoding: '?' for a bad sequence.
std::vector<std::uint32_t> DecodeUtf8(std::string_view bytes) {
    std::vector<std::uint32_t> points;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[pos++]);
        if (lead < 0x80) {
            points.push_back(lead);
            continue;
        }
        int continuation = 0;
        std::uint32_t value = 0;
        // The first clear bit from 0x20 down gives the count of bytes to follow. E2 has 0x20 set
        // and 0x10 clear, so two follow and value starts at 2; 82 and AC then take it to 0x82 and
        // 0x20AC.
        if (!(lead & 0x20)) {
            continuation = 1;
            value = lead & 0x1F;
        } else if (!(lead & 0x10)) {
            continuation = 2;
            value = lead & 0x0F;
        } else if (!(lead & 0x08)) {
            continuation = 3;
            value = lead & 0x07;
        } else {
            points.push_back(u'?');
            continue;
        }
        bool bad = false;
        for (int i = 0; i < continuation; ++i) {
            // pos stays on the byte that broke the sequence, which is then read as the next lead:
            // E2 41 gives '?' and then 'A'.
            if (pos >= bytes.size() || !(static_cast<unsigned char>(bytes[pos]) & 0x80)) {
                bad = true;
                break;
            }
            value = (value << 6) | (static_cast<unsigned char>(bytes[pos++]) & 0x3F);
        }
        points.push_back(bad ? u'?' : value);
    }
    return points;
}

std::vector<std::uint32_t> DecodeUtf16(std::u16string_view text) {
    std::vector<std::uint32_t> points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // For D83D DE00, 0x3D << 10 is 0xF400, and 0x200 and 0x10000 added to it give 0x1F600.
            // A surrogate at the end or before a zero unit has no partner and becomes '?'.
            if (i + 1 < text.size() && text[i + 1] != 0) {
                points.push_back(0x10000 + ((static_cast<std::uint32_t>(unit) & 0x3FF) << 10) +
                                 (static_cast<std::uint32_t>(text[i + 1]) & 0x3FF));
                ++i;
            } else {
                points.push_back(u'?');
            }
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

} // namespace

CXmlTextConverter::CXmlTextConverter(const char16_t* fromEncoding, const void* fromData,
                                     int fromLength)
    : m_strFromEncoding(fromEncoding ? fromEncoding : u""), m_pFrom(fromData),
      m_nFromLength(fromLength < 0 ? 0 : fromLength) {}

// Can be called again with another target, since the source fields are only read; the target name,
// loss flag and count are set afresh each time.
int CXmlTextConverter::Convert(const char16_t* toEncoding, std::u16string* wide,
                               std::string* bytes) {
    m_strToEncoding = toEncoding ? toEncoding : u"";
    m_bLost = false;
    const int from = ResolvedCodePage(m_strFromEncoding.GetString());
    const int to = ResolvedCodePage(m_strToEncoding.GetString());
    std::u16string wideOut;
    std::string bytesOut;
    int count = 0;
    // Of the routes below only WideToBytes gets this flag, so replacements made while decoding or
    // on the UTF-32 routes are not reported.
    bool* lost = AsksForLoss(to) ? &m_bLost : nullptr;
    const std::size_t fromLength = static_cast<std::size_t>(m_nFromLength);

    if (from == kXmlCodePageUtf32) {
        const unsigned char* data = static_cast<const unsigned char*>(m_pFrom);
        std::vector<std::uint32_t> points(fromLength);
        for (std::size_t i = 0; i < fromLength; ++i) {
            // memcpy, because the source need not be aligned for 32-bit reads; the units are taken
            // in the machine's byte order.
            std::memcpy(&points[i], data + 4 * i, 4);
        }
        if (to == kXmlCodePageUtf8) {
            for (const std::uint32_t point : points) {
                AppendUtf8(bytesOut, point);
            }
            count = static_cast<int>(bytesOut.size());
        } else if (to == kXmlCodePageUtf16) {
            for (const std::uint32_t point : points) {
                AppendUtf16(wideOut, point);
            }
            count = static_cast<int>(wideOut.size());
        }
    } else if (from == kXmlCodePageUtf16) {
        const std::u16string_view text(static_cast<const char16_t*>(m_pFrom), fromLength);
        if (to == kXmlCodePageUtf32) {
            const std::vector<std::uint32_t> points = DecodeUtf16(text);
            for (const std::uint32_t point : points) {
                AppendUtf32(bytesOut, point);
            }
            count = static_cast<int>(points.size());
        } else if (to == kXmlCodePageUtf16) {
            wideOut.assign(text);
            count = static_cast<int>(wideOut.size());
        } else {
            bytesOut = WideToBytes(to, text, lost);
            count = static_cast<int>(bytesOut.size());
        }
    } else {
        const std::string_view data(static_cast<const char*>(m_pFrom), fromLength);
        if (to == kXmlCodePageUtf16) {
            wideOut = BytesToWide(from, data);
            count = static_cast<int>(wideOut.size());
        } else if (to == kXmlCodePageUtf32) {
            if (from == kXmlCodePageUtf8) {
                const std::vector<std::uint32_t> points = DecodeUtf8(data);
                for (const std::uint32_t point : points) {
                    AppendUtf32(bytesOut, point);
                }
                count = static_cast<int>(points.size());
            }
        } else {
            // Also taken when both names give the same page, so the bytes are decoded and written
            // anew rather than copied.
            bytesOut = WideToBytes(to, BytesToWide(from, data), lost);
            count = static_cast<int>(bytesOut.size());
        }
    }
    // Either pointer may be null. A target that the route did not fill is still overwritten, and
    // ends up empty.
    if (wide) {
        *wide = std::move(wideOut);
    }
    if (bytes) {
        *bytes = std::move(bytesOut);
    }
    m_nToLength = count;
    return count;
}
