/*
 * Packs and unpacks colours by moving each channel through its own byte; alpha is not carried, so
 * ToQColor gives an opaque colour.
 */
#pragma once

// Colours as the windows code writes them: COLORREF (WinTypes.h) is 0x00BBGGRR.

#include "WinTypes.h"

#include <QColor>

// RGB(0x12, 0x34, 0x56) gives 0x00563412; the masks stop a channel above 255 from spilling into
// its neighbour.
constexpr COLORREF RGB(int red, int green, int blue) {
    return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF colour) {
    return static_cast<int>(colour & 0xFF);
}
constexpr int GetGValue(COLORREF colour) {
    return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF colour) {
    return static_cast<int>((colour >> 16) & 0xFF);
}

inline QColor ToQColor(COLORREF colour) {
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
inline COLORREF FromQColor(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}
