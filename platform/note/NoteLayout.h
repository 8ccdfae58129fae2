#pragma once

// The layout of a note: records (copies) one after the other, each with its entries in the
// table rows of as many pages as they need. Painting, preview, PDF and tests all work on
// the resulting pages of placed items.

#include "NotePageSetup.h"
#include "NoteTemplate.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct CNotePlaced {
    enum class Kind { Line, Rect, Text, Picture };
    Kind kind = Kind::Text;
    int type = NOTE_TYPE_TEXT; // the template object type it came from
    // Millimetres from the top left corner of the printable area; a line runs from the top
    // left to the bottom right corner.
    QRectF rectMm;
    double lineWidthMm = 0.0;
    COLORREF color = 0; // line or text colour
    QString text;
    QString field; // data text: the caption it was asked by
    CNoteAlign align = CNoteAlign::Left;
    CNoteFont font;
    QByteArray picture;
};

struct CNotePage {
    int record = 1;       // 1, 2, ...
    int pageOfRecord = 1; // 1, 2, ... within the record
    std::vector<CNotePlaced> items;

    // The texts of the page in placing order; empty texts are left out.
    QStringList Texts() const;
};

struct CNoteDocument {
    CNotePageSetup setup;
    std::vector<CNotePage> pages;
    // False when the content of a full page reaches beyond the printable area.
    bool fits = true;
};

// Answers a field: its caption, the record (1, 2, ...) and the entry (-1 for the fields of
// the note, 1, 2, ... for those of an entry). A value left empty prints empty.
using NoteValueSource = std::function<QString(const QString& caption, long record, long entry)>;

struct CNoteLayoutInput {
    const CNoteTemplate* note = nullptr;
    CNotePageSetup setup;
    int pageKind = NOTE_PAGEKIND_VOUCHER;
    long recordCount = 1;
    std::vector<long> entryCounts; // per record, from record 1; missing records have none
    long entriesPerPage = 0;       // below 1: the page kind's default
    bool skipBlankRows = false;
    QPointF originMm;
    NoteValueSource value;
};

CNoteDocument LayoutNote(const CNoteLayoutInput& input);

// Rows of the table on each page: the setup's number, or the page kind's default.
long EffectiveEntriesPerPage(long entriesPerPage, int pageKind);
