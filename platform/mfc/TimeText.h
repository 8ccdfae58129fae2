#pragma once

// strftime over UTF-16 formats, shared by the date types. Internal to this library.

#include "CString.h"

#include <ctime>

// Formats the broken-down time with the strftime conversions of the C locale (so names
// of days and months are the same whatever the process locale is).
CString FormatTimeFields(const char16_t* format, const std::tm& fields);
