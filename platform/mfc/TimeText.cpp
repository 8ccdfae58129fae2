#include "TimeText.h"

#include <locale.h>
#include <string>

CString FormatTimeFields(const char16_t* format, const std::tm& fields) {
    if (!format || !*format) {
        return CString();
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const std::string narrow = Utf16ToUtf8(format);
    // strftime answers 0 both for a buffer too small and for an empty result; grow a few
    // times, then take the result as empty.
    std::string buffer(narrow.size() * 4 + 64, '\0');
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::size_t written =
            cLocale ? strftime_l(buffer.data(), buffer.size(), narrow.c_str(), &fields, cLocale)
                    : std::strftime(buffer.data(), buffer.size(), narrow.c_str(), &fields);
        if (written > 0) {
            buffer.resize(written);
            return CString::FromUtf8(buffer);
        }
        buffer.resize(buffer.size() * 4);
    }
    return CString();
}
