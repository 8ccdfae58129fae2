#pragma once

// Number texts of the grid's number, currency and percent cells: what a user or a page may
// write into such a cell, and how its value is shown.

#include <QString>

class CSpreadNumberText {
public:
    // Reads "1,234.50", "￥1,234.50", "-12.", ".5" or "12.5%": thousands separators, currency
    // signs, blanks and one trailing "%" are ignored. False for an empty or malformed text.
    static bool Parse(const QString& text, double* value);

    // The value with `decimals` places, rounded half away from zero as the program's own
    // number formatting does, optionally grouped by thousands. "-0.00" becomes "0.00".
    static QString Format(double value, int decimals, bool thousands);
};
