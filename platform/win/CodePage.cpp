#include "CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

constexpr char16_t kReplacement = u'\xFFFD';

bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void SetLost(bool* lost) {
    if (lost) {
        *lost = true;
    }
}

// char16_t text in memory, as iconv names it.
const char* NativeUtf16() {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return "UTF-16BE";
#else
    return "UTF-16LE";
#endif
}

// The iconv name of a code page; ANSI and OEM are GBK. glibc's GBK maps 0x80 to the
// Euro sign as Windows' code page 936 does.
std::string IconvName(UINT codePage) {
    if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_GBK) {
        return "GBK";
    }
    return "CP" + std::to_string(codePage);
}

// One descriptor per call keeps conversions thread-safe without a lock.
class IconvHandle {
public:
    IconvHandle(const std::string& to, const std::string& from)
        : m_cd(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvHandle() {
        if (IsValid()) {
            iconv_close(m_cd);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool IsValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, std::uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Calls f(codePoint, valid) for each code point; an unpaired surrogate is invalid.
template <typename F> void ForEachCodePoint(std::u16string_view text, F f) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            f(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u), true);
            ++i;
        } else {
            f(unit, !IsHighSurrogate(unit) && !IsLowSurrogate(unit));
        }
    }
}

std::string WideToUtf8(std::u16string_view text, bool* lost) {
    std::string out;
    out.reserve(text.size() * 3);
    ForEachCodePoint(text, [&](std::uint32_t cp, bool valid) {
        if (!valid) {
            SetLost(lost);
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    });
    return out;
}

std::string WideToUtf16Le(std::u16string_view text, bool* lost) {
    std::string out;
    out.reserve(text.size() * 2);
    const auto put = [&out](std::uint32_t unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    ForEachCodePoint(text, [&](std::uint32_t cp, bool valid) {
        if (!valid) {
            SetLost(lost);
            cp = kReplacement;
        }
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    });
    return out;
}

// Decodes UTF-8; each maximal invalid subsequence becomes one U+FFFD. Overlong forms,
// encoded surrogates and values past U+10FFFF are invalid.
std::u16string Utf8ToWide(std::string_view bytes, bool* lost) {
    std::u16string out;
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
        i += used;
        if (!valid) {
            SetLost(lost);
            out += kReplacement;
            continue;
        }
        AppendUtf16(out, cp);
    }
    return out;
}

std::u16string Utf16LeToWide(std::string_view bytes, bool* lost) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    std::u16string out;
    out.reserve(units.size() + 1);
    ForEachCodePoint(units, [&](std::uint32_t cp, bool valid) {
        if (!valid) {
            SetLost(lost);
            cp = kReplacement;
        }
        AppendUtf16(out, cp);
    });
    if (bytes.size() % 2 != 0) {
        SetLost(lost);
        out += kReplacement;
    }
    return out;
}

// Bytes to skip at a unit iconv refused. A surrogate pair is one wide unit; in GBK a
// lead byte with a byte of the trail range is one unmapped character, as Windows
// counts it.
std::size_t SkipWide(const char* in, std::size_t left) {
    if (left >= 4) {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        std::memcpy(&first, in, 2);
        std::memcpy(&second, in + 2, 2);
        if (IsHighSurrogate(first) && IsLowSurrogate(second)) {
            return 4;
        }
    }
    return 2;
}

std::size_t SkipGbk(const char* in, std::size_t left) {
    const unsigned char lead = static_cast<unsigned char>(in[0]);
    if (left >= 2 && lead >= 0x81 && lead <= 0xFE) {
        const unsigned char trail = static_cast<unsigned char>(in[1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
            return 2;
        }
    }
    return 1;
}

std::size_t SkipByte(const char*, std::size_t) {
    return 1;
}

// Runs iconv over the whole input. At input that cannot be converted (or is cut short
// at the end) it emits the replacement and skips what skip() says, so bad input always
// makes progress.
template <typename Output>
void Convert(iconv_t cd, std::string_view input, std::size_t (*skip)(const char*, std::size_t),
             const Output& replacement, Output& out, bool* lost) {
    using Unit = typename Output::value_type;
    alignas(char16_t) char buffer[4096];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof(buffer);
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        const std::size_t produced = sizeof(buffer) - outLeft;
        out.append(reinterpret_cast<const Unit*>(buffer), produced / sizeof(Unit));
        if (error == 0 || error == E2BIG) {
            continue;
        }
        SetLost(lost);
        out += replacement;
        const std::size_t count = std::min(skip(in, inLeft), inLeft);
        in += count;
        inLeft -= count;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof(buffer);
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(reinterpret_cast<const Unit*>(buffer), (sizeof(buffer) - outLeft) / sizeof(Unit));
}

} // namespace

std::string WideToMultiByte(UINT codePage, std::u16string_view text, bool* lost) {
    if (codePage == CP_UTF8) {
        return WideToUtf8(text, lost);
    }
    if (codePage == CP_UTF16LE) {
        return WideToUtf16Le(text, lost);
    }
    std::string out;
    if (text.empty()) {
        return out;
    }
    IconvHandle cd(IconvName(codePage), NativeUtf16());
    if (!cd.IsValid()) {
        // A code page iconv does not know converts nothing.
        SetLost(lost);
        return out;
    }
    const std::string_view input(reinterpret_cast<const char*>(text.data()),
                                 text.size() * sizeof(char16_t));
    Convert(cd.Get(), input, SkipWide, std::string("?"), out, lost);
    return out;
}

std::u16string MultiByteToWide(UINT codePage, std::string_view bytes, bool* lost) {
    if (codePage == CP_UTF8) {
        return Utf8ToWide(bytes, lost);
    }
    if (codePage == CP_UTF16LE) {
        return Utf16LeToWide(bytes, lost);
    }
    std::u16string out;
    if (bytes.empty()) {
        return out;
    }
    IconvHandle cd(NativeUtf16(), IconvName(codePage));
    if (!cd.IsValid()) {
        SetLost(lost);
        return out;
    }
    const bool gbk = IconvName(codePage) == "GBK";
    Convert(cd.Get(), bytes, gbk ? SkipGbk : SkipByte, std::u16string(1, kReplacement), out, lost);
    return out;
}
