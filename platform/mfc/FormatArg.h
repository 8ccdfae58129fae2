/*
 * Records a value's kind next to the value itself, so that a formatter can test the kind before
 * reading a field. Overloads and type traits pick the kind at compile time. Texts are held as
 * borrowed pointers, so an argument must not outlive the string it was made from.
 */
#pragma once

// One argument of a printf-style format, captured with its type so that the
// formatting engine can check what each conversion takes.

#include <cstdint>
#include <string>
#include <type_traits>

// Only declared, because CString.h includes this header and needs FormatArg complete for its
// templates.
class CString;

struct FormatArg {
    enum class Kind { None, Signed, Unsigned, Floating, WideText, NarrowText, Pointer };

    Kind kind = Kind::None;
    // Integer kinds fill both i and u, so a reader can take the signed value or the bit pattern.
    // For other kinds both stay 0.
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0.0;
    const char16_t* wide = nullptr;
    const char* narrow = nullptr;
    const void* pointer = nullptr;

    // Kind None marks an empty slot; CString::Format ends its list with one, which also keeps the
    // array from having zero length when there are no arguments.
    FormatArg() = default;

    // Plain char is left out because it has its own constructor, which fills u differently.
    template <typename T, typename std::enable_if<std::is_integral<T>::value && std::is_signed<T>::value &&
                                                      !std::is_same<T, char>::value,
                                                  int>::type = 0>
    FormatArg(T value) : kind(Kind::Signed), i(value), u(static_cast<std::uint64_t>(value)) {}

    template <typename T, typename std::enable_if<std::is_integral<T>::value && std::is_unsigned<T>::value &&
                                                      !std::is_same<T, bool>::value,
                                                  int>::type = 0>
    FormatArg(T value) : kind(Kind::Unsigned), i(static_cast<std::int64_t>(value)), u(value) {}

    template <typename T, typename std::enable_if<std::is_enum<T>::value, int>::type = 0>
    FormatArg(T value) : FormatArg(static_cast<std::int64_t>(value)) {}

    FormatArg(bool value) : kind(Kind::Signed), i(value ? 1 : 0), u(value ? 1 : 0) {}
    // i keeps the char's own sign, while u holds the byte as 0 to 255.
    FormatArg(char value) : kind(Kind::Signed), i(value), u(static_cast<unsigned char>(value)) {}
    FormatArg(float value) : kind(Kind::Floating), d(value) {}
    FormatArg(double value) : kind(Kind::Floating), d(value) {}
    FormatArg(long double value) : kind(Kind::Floating), d(static_cast<double>(value)) {}
    FormatArg(const char16_t* value) : kind(Kind::WideText), wide(value) {}
    FormatArg(char16_t* value) : kind(Kind::WideText), wide(value) {}
    // Only the pointer is kept, so a reader that stops at the terminator also stops at an embedded
    // null.
    FormatArg(const std::u16string& value) : kind(Kind::WideText), wide(value.c_str()) {}
    FormatArg(const CString& value);
    FormatArg(const char* value) : kind(Kind::NarrowText), narrow(value) {}
    FormatArg(char* value) : kind(Kind::NarrowText), narrow(value) {}
    FormatArg(const std::string& value) : kind(Kind::NarrowText), narrow(value.c_str()) {}
    FormatArg(const void* value) : kind(Kind::Pointer), pointer(value) {}
    FormatArg(std::nullptr_t) : kind(Kind::Pointer), pointer(nullptr) {}
};
