#pragma once

// A note template (.ndf file): the page kind, the objects of the header band (placed from
// the top of the page) and of the footer band (placed from the bottom of the entry table on
// each page), and one entry table whose rows repeat per entry. Positions and sizes are in
// millimetres. The file is versioned UTF-8 JSON; docs/ndf-format.md describes it.

#include "WinTypes.h"

#include <QByteArray>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// Object types, as the print dialog selects objects by "Type".
constexpr int NOTE_TYPE_LINE = 3;    // lines and the rules of the entry table
constexpr int NOTE_TYPE_TEXT = 4;    // fixed text and the table headings
constexpr int NOTE_TYPE_RECT = 5;    // rectangles
constexpr int NOTE_TYPE_PICTURE = 6; // embedded pictures
constexpr int NOTE_TYPE_FIELD = 8;   // data text: the value of a field, by its caption

// The one format version this build reads and writes.
constexpr int NDF_VERSION = 1;
// Larger files are no template of ours; they are refused unread.
constexpr qint64 NDF_MAX_FILE_BYTES = 16 * 1024 * 1024;

enum class CNoteBand { Header, Footer };
enum class CNoteAlign { Left, Center, Right };

struct CNoteFont {
    QString family = QStringLiteral("宋体");
    double pointSize = 10.5;
    bool bold = false;
};

// The attributes that SelectObjects looks at and SetObjectAttribute changes.
struct CNoteStyle {
    int type = NOTE_TYPE_TEXT;
    int layer = 0;
    COLORREF lineColor = 0;
    COLORREF textColor = 0;
    bool printVisible = true;
};

struct CNoteObject {
    CNoteStyle style;
    CNoteBand band = CNoteBand::Header;
    // A line runs from the rectangle's top left to its bottom right corner.
    QRectF rectMm;
    double lineWidthMm = 0.3;
    QString text;  // fixed text
    QString field; // data text: the caption of its field
    CNoteAlign align = CNoteAlign::Left;
    CNoteFont font;
    QByteArray picture; // PNG or BMP bytes
};

struct CNoteColumn {
    QString heading;
    QString field;
    double widthMm = 20.0;
    CNoteAlign align = CNoteAlign::Left;
};

struct CNoteTable {
    QPointF originMm{10.0, 40.0}; // top left corner of the heading row on the page
    double headingHeightMm = 7.0;
    double rowHeightMm = 6.0;
    double lineWidthMm = 0.3;
    CNoteFont headingFont;
    CNoteFont cellFont;
    std::vector<CNoteColumn> columns;
    // The rules, the headings and the cells answer the selection as objects of their type.
    CNoteStyle rules{NOTE_TYPE_LINE};
    CNoteStyle headings{NOTE_TYPE_TEXT};
    CNoteStyle cells{NOTE_TYPE_FIELD};

    bool IsEmpty() const { return columns.empty(); }
    double WidthMm() const;
};

// The overlay print: a picture of the pre-printed form, shown under the objects while
// designing so that they can be placed on its boxes; it is never printed.
struct CNoteOverlay {
    QByteArray picture; // PNG bytes; empty: no overlay
    QRectF rectMm;      // from the top left corner of the printable area

    bool IsEmpty() const { return picture.isEmpty(); }
};

// The paper a template is made for (a receipt roll, say): the default of its prints in
// place of its page kind's paper. Empty: the page kind's.
struct CNotePaper {
    QSizeF sizeMm;       // width across, height down
    QMarginsF marginsMm; // left, top, right, bottom

    bool IsEmpty() const { return sizeMm.isEmpty(); }
};

struct CNoteTemplate {
    int pageKind = 2;
    CNotePaper paper;
    std::vector<CNoteObject> objects;
    CNoteTable table;
    CNoteOverlay overlay;
};

// The JSON text of a template.
QByteArray NoteTemplateToJson(const CNoteTemplate& note);
// False with the reason when the text is no template of this version; note is untouched.
bool NoteTemplateFromJson(const QByteArray& json, CNoteTemplate& note, QString* error = nullptr);

// Reads a file; false with the reason (missing, too large, damaged, another version).
bool LoadNoteTemplate(const QString& path, CNoteTemplate& note, QString* error = nullptr);
// Writes the whole file or nothing: a failed save leaves an existing file as it was.
// Creates the folder when missing.
bool SaveNoteTemplate(const QString& path, const CNoteTemplate& note, QString* error = nullptr);
