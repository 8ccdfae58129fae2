#include "CString.h"

// Placeholder until the formatting engine lands: copies the format.
std::u16string CString::FormatText(const char16_t* format, const FormatArg*, int) {
    return format ? std::u16string(format) : std::u16string();
}
