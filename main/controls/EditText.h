#pragma once

// Text crossing between the controls' CString interface and Qt.

#include "CString.h"

#include <QString>

inline QString QStringOf(const CString& text) {
    return QString::fromStdU16String(text.str());
}

inline CString CStringOf(const QString& text) {
    return CString(text.toStdU16String());
}
