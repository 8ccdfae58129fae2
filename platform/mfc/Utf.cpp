/*
 * Converts text between UTF-16 and UTF-8, replacing what is malformed instead of failing. Both
 * directions go through a code point: one joins surrogate pairs and writes bytes, the other checks
 * byte sequences and appends units. The lost flag is only ever raised here, so a caller has to
 * clear it first and can then share it across several conversions.
 */
#include "Utf.h"

namespace {

using utf::IsHighSurrogate;
using utf::IsLowSurrogate;
using utf::kReplacement;
using utf::SetLost;

} // namespace

// Does no checking: out needs room for four bytes, and a surrogate passed in would be encoded as
// three bytes, so callers replace those first.
char* utf::PutUtf8(char* out, std::uint32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void utf::AppendUtf8(std::string& out, std::uint32_t cp) {
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(PutUtf8(bytes, cp) - bytes));
}

void utf::AppendUtf16(std::u16string& out, std::uint32_t cp) {
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, whose top ten bits give 0xD83D and low ten bits 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// An unpaired surrogate becomes U+FFFD. Written straight into a buffer of the largest size
// the text can take (three bytes a unit; a pair's four bytes come from two units).
std::string Utf16ToUtf8(std::u16string_view text, bool* lost) {
    std::string out;
    Utf16ToUtf8(text, out, lost);
    return out;
}

// The text must not view out itself, since out is resized before the text is read.
void Utf16ToUtf8(std::u16string_view text, std::string& out, bool* lost) {
    out.resize(text.size() * 3);
    char* p = out.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        if (cp < 0x80) {
            *p++ = static_cast<char>(cp);
            continue;
        }
        if (IsHighSurrogate(cp) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            SetLost(lost);
            cp = kReplacement;
        }
        p = utf::PutUtf8(p, cp);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Decodes UTF-8; each maximal invalid subsequence becomes one U+FFFD. Overlong forms,
// encoded surrogates and values past U+10FFFF are invalid.
std::u16string Utf8ToUtf16(std::string_view bytes, bool* lost) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        // Bounds for the first continuation byte only. E0 and F0 raise the lower one to shut out
        // overlong forms, ED lowers the upper one to shut out surrogates, and F4 lowers it to stop
        // at U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            SetLost(lost);
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t used = 1;
        bool valid = true;
        for (std::size_t k = 0; k < extra; ++k) {
            if (i + used >= bytes.size()) {
                valid = false;
                break;
            }
            const unsigned char next = static_cast<unsigned char>(bytes[i + used]);
            const unsigned char min = k == 0 ? low : 0x80;
            const unsigned char max = k == 0 ? high : 0xBF;
            if (next < min || next > max) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
            ++used;
        }
        // A byte that broke the sequence is not counted, so it is read again as a lead: E2 82 41
        // gives one U+FFFD and then the letter A.
        i += used;
        if (!valid) {
            SetLost(lost);
            out += kReplacement;
            continue;
        }
        utf::AppendUtf16(out, cp);
    }
    return out;
}
