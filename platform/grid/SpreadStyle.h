#pragma once

// What a cell, a column or the whole sheet says about a cell's look. Every attribute carries
// the stamp of the call that set it: the most recent of cell, column and sheet wins, so that
// colouring a column after a cell overrides the cell, and the other way round, as pages that
// re-colour rows and columns in turn expect.

#include "SpreadCellType.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <optional>

template <typename T> struct SpreadAttr {
    T value{};
    quint64 stamp = 0;
    bool IsSet() const { return stamp != 0; }
    void Set(const T& newValue, quint64 newStamp) {
        value = newValue;
        stamp = newStamp;
    }
};

struct SpreadBorderLine {
    int style = 0; // CSpreadGrid::BorderStyle
    QColor color;
    bool operator==(const SpreadBorderLine& other) const {
        return style == other.style && color == other.color;
    }
};

// Edges in the order of CSpreadGrid::BorderEdge bits: left, top, right, bottom.
constexpr int kSpreadEdgeCount = 4;

struct SpreadStyle {
    SpreadAttr<QColor> back;
    SpreadAttr<QColor> fore;
    SpreadAttr<QFont> font;
    SpreadAttr<std::shared_ptr<const CSpreadCellType>> type;
    SpreadAttr<bool> locked;
    SpreadAttr<SpreadBorderLine> border[kSpreadEdgeCount];
};

// What one style call sets; whatever it leaves empty stays as it was.
struct SpreadStyleChange {
    QColor back; // invalid: left alone
    QColor fore;
    std::optional<QFont> font;
    std::shared_ptr<const CSpreadCellType> type;
    std::optional<bool> locked;
    int borderEdges = 0; // CSpreadGrid::BorderEdge bits
    SpreadBorderLine border;

    void ApplyTo(SpreadStyle& style, quint64 stamp) const {
        if (back.isValid()) {
            style.back.Set(back, stamp);
        }
        if (fore.isValid()) {
            style.fore.Set(fore, stamp);
        }
        if (font) {
            style.font.Set(*font, stamp);
        }
        if (type) {
            style.type.Set(type, stamp);
        }
        if (locked) {
            style.locked.Set(*locked, stamp);
        }
        for (int edge = 0; edge < kSpreadEdgeCount; ++edge) {
            if (borderEdges & (1 << edge)) {
                style.border[edge].Set(border, stamp);
            }
        }
    }
    // Whether two calls set the very same values (a font only when it is the same object).
    bool SameAs(const SpreadStyleChange& other) const {
        return back == other.back && fore == other.fore &&
               font.has_value() == other.font.has_value() &&
               (!font || font->isCopyOf(*other.font)) && type == other.type &&
               locked == other.locked && borderEdges == other.borderEdges &&
               (borderEdges == 0 || border == other.border);
    }
};

// The hidden texts a few cells carry.
struct SpreadCellNotes {
    QString tag;
    QString tip;
};

// A cell's own look is shared with every cell that was styled by the same calls (a page
// colours ten thousand rows at once); it is never changed in place, only replaced. Tags and
// tips live apart, so that the cells of a long list stay small.
struct SpreadCell {
    QString text;
    std::shared_ptr<const SpreadStyle> style;
    std::unique_ptr<SpreadCellNotes> notes;

    SpreadCell() = default;
    SpreadCell(SpreadCell&&) = default;
    SpreadCell& operator=(SpreadCell&&) = default;
    SpreadCell Clone() const {
        SpreadCell copy;
        copy.text = text;
        copy.style = style;
        if (notes) {
            copy.notes = std::make_unique<SpreadCellNotes>(*notes);
        }
        return copy;
    }
};

// A cell's look after the cell, column and sheet settings are weighed.
struct SpreadResolvedStyle {
    QColor back;
    bool backSet = false;
    QColor fore;
    bool foreSet = false;
    QFont font;
    std::shared_ptr<const CSpreadCellType> type;
    bool locked = false;
    SpreadBorderLine border[kSpreadEdgeCount];
};

// A block of cells drawn as one: anchor column and row, and how many columns and rows.
struct SpreadSpan {
    int col = 0;
    int row = 0;
    int cols = 1;
    int rows = 1;
    bool Contains(int c, int r) const {
        return c >= col && c < col + cols && r >= row && r < row + rows;
    }
    bool operator==(const SpreadSpan& other) const {
        return col == other.col && row == other.row && cols == other.cols && rows == other.rows;
    }
};
