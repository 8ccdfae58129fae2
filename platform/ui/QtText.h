#pragma once

// The one boundary of text between the CString interfaces and Qt: both hold UTF-16, so
// the units pass through unchanged.

#include "CString.h"

#include <QString>

inline QString QStringOf(const CString& text) {
    return QString::fromStdU16String(text.str());
}

inline CString CStringOf(const QString& text) {
    return CString(text.toStdU16String());
}
