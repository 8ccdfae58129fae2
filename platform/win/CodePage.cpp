#include "CodePage.h"

#include "Utf.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

using utf::AppendUtf16;
using utf::IsHighSurrogate;
using utf::IsLowSurrogate;
using utf::kReplacement;
using utf::SetLost;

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
        return Utf16ToUtf8(text, lost);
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
        return Utf8ToUtf16(bytes, lost);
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
