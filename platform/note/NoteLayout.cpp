/*
 * Turns a note template into pages of placed items, measured in millimetres. LayoutNote hands its
 * input to a CLayout, whose Run walks the records, works out how many pages each one needs and
 * calls LayoutPage for each page. A page is placed as header objects, then the table, then footer
 * objects, and the footer's position depends on how many rows the table shows. Text for fields and
 * cells comes from the input's value callback, which may be unset. The fit test runs once, on a
 * page with all its rows, and does not depend on the records.
 */
#include "NoteLayout.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Slack for floating-point sums: on an area 190 mm wide, a right edge at 190.004 still fits and
// one at 190.02 does not.
constexpr double kFitToleranceMm = 0.01;
// A record never lays out more pages than this, whatever its entry count claims.
constexpr long kMaxPagesPerRecord = 100000;

// Collects the furthest right and bottom edges seen. Both start at zero, so with nothing added the
// extent is a point at the origin.
struct CExtent {
    double right = 0.0;
    double bottom = 0.0;
    void Add(const QRectF& rect) {
        // A line drawn backwards has a negative width or height, and its right() would then be the
        // smaller edge. From x 50 with width -20, right() gives 30 until normalized() makes it 50.
        const QRectF normal = rect.normalized();
        right = std::max(right, normal.right());
        bottom = std::max(bottom, normal.bottom());
    }
};

// Copies an object into a placed item moved by offset. It fills in only what the kind needs: a
// field gets its caption here, and PlaceObject adds the answer afterwards.
CNotePlaced Place(const CNoteObject& object, const QPointF& offset) {
    CNotePlaced placed;
    placed.type = object.style.type;
    placed.rectMm = object.rectMm.translated(offset);
    placed.lineWidthMm = object.lineWidthMm;
    placed.align = object.align;
    placed.font = object.font;
    switch (object.style.type) {
    case NOTE_TYPE_LINE:
        placed.kind = CNotePlaced::Kind::Line;
        placed.color = object.style.lineColor;
        break;
    case NOTE_TYPE_RECT:
        placed.kind = CNotePlaced::Kind::Rect;
        placed.color = object.style.lineColor;
        break;
    case NOTE_TYPE_PICTURE:
        placed.kind = CNotePlaced::Kind::Picture;
        placed.picture = object.picture;
        break;
    case NOTE_TYPE_FIELD:
        placed.kind = CNotePlaced::Kind::Text;
        placed.color = object.style.textColor;
        placed.field = object.field;
        break;
    // Fixed text, and also the fallback for a type that has no case above.
    default:
        placed.kind = CNotePlaced::Kind::Text;
        placed.color = object.style.textColor;
        placed.text = object.text;
        break;
    }
    return placed;
}

// Makes a table rule as a line item. A horizontal rule is a rectangle of zero height and a
// vertical one of zero width, so from should be the left or upper end.
CNotePlaced Rule(const QPointF& from, const QPointF& to, const CNoteTable& table) {
    CNotePlaced rule;
    rule.kind = CNotePlaced::Kind::Line;
    rule.type = NOTE_TYPE_LINE;
    rule.rectMm = QRectF(from, to);
    rule.lineWidthMm = table.lineWidthMm;
    rule.color = table.rules.lineColor;
    return rule;
}

// Lays out one document. It holds references to the input and its template, so both must outlive
// it, and the template pointer must not be null; LayoutNote checks that first.
class CLayout {
public:
    explicit CLayout(const CNoteLayoutInput& input)
        : m_input(input), m_note(*input.note),
          m_perPage(EffectiveEntriesPerPage(input.entriesPerPage, input.pageKind)) {}

    CNoteDocument Run() {
        CNoteDocument document;
        document.setup = m_input.setup;
        document.fits = Fits();
        for (long record = 1; record <= std::max(0L, m_input.recordCount); ++record) {
            const long entries = EntriesOf(record);
            // Rounds up to whole pages: with 18 rows a page, 18 entries give (18 + 17) / 18 = 1
            // page and 19 give 36 / 18 = 2. No entries give 0, which the clamp raises to 1, so an
            // empty record still prints its header, table and footer.
            const long pages =
                std::clamp((entries + m_perPage - 1) / m_perPage, 1L, kMaxPagesPerRecord);
            for (long page = 0; page < pages; ++page) {
                document.pages.push_back(LayoutPage(record, page, entries));
            }
        }
        return document;
    }

private:
    // Records count from 1 and the vector from 0. A record past the end of the vector, or one with
    // a negative count, has no entries.
    long EntriesOf(long record) const {
        const auto index = static_cast<std::size_t>(record - 1);
        return index < m_input.entryCounts.size() ? std::max(0L, m_input.entryCounts[index]) : 0;
    }

    // Lower edge of the table for a number of rows, before the input's origin is added. With the
    // table at y 30, a heading of 8 and 18 rows of 6 it is 30 + 8 + 108 = 146. Without a table it
    // is the table's own y, so footer objects still have a place to start from.
    double TableBottom(long rows) const {
        const CNoteTable& table = m_note.table;
        if (table.IsEmpty()) {
            return table.originMm.y();
        }
        return table.originMm.y() + table.headingHeightMm + rows * table.rowHeightMm;
    }

    // Checked on a full page: the most the template can need.
    bool Fits() const {
        CExtent extent;
        const double footerTop = TableBottom(m_perPage);
        for (const CNoteObject& object : m_note.objects) {
            // Footer objects are positioned relative to the table's lower edge, so they are moved
            // down here just as LayoutPage does; header objects count from the page origin. The
            // two must stay in step or the fit test measures another page than the one laid out.
            extent.Add(
                object.rectMm.translated(0, object.band == CNoteBand::Footer ? footerTop : 0));
        }
        if (!m_note.table.IsEmpty()) {
            extent.Add(
                QRectF(m_note.table.originMm,
                       QPointF(m_note.table.originMm.x() + m_note.table.WidthMm(), footerTop)));
        }
        const QSizeF area = m_input.setup.PrintableMm().size();
        // The objects were measured without the input's origin, so it is added here once for both
        // axes.
        return extent.right + m_input.originMm.x() <= area.width() + kFitToleranceMm &&
               extent.bottom + m_input.originMm.y() <= area.height() + kFitToleranceMm;
    }

    // Asks the host for a text. An entry of -1 means a field of the note itself, whose answer is
    // remembered per record; answers for table cells are passed through without being kept.
    QString Value(const QString& caption, long record, long entry) {
        if (!m_input.value) {
            return QString();
        }
        if (entry >= 0) {
            return m_input.value(caption, record, entry);
        }
        // The note's fields repeat on every page of a record; they are asked once.
        const QString key = caption + QChar(0) + QString::number(record);
        const auto found = m_noteFields.constFind(key);
        if (found != m_noteFields.constEnd()) {
            return *found;
        }
        const QString value = m_input.value(caption, record, entry);
        m_noteFields.insert(key, value);
        return value;
    }

    CNotePage LayoutPage(long record, long page, long entries) {
        CNotePage result;
        result.record = static_cast<int>(record);
        result.pageOfRecord = static_cast<int>(page + 1);
        // With 18 rows a page and 19 entries, the first page starts at entry 1 and fills 18 rows;
        // the second starts at entry 19 and fills 19 - 19 + 1 = 1.
        const long first = page * m_perPage + 1; // entry of the first row
        const long filled = std::clamp(entries - first + 1, 0L, m_perPage);
        // With blank rows skipped, the table ends after its last entry and the footer moves up
        // with it; otherwise every page keeps its full number of rows.
        const long rows = m_input.skipBlankRows ? filled : m_perPage;
        const QPointF origin = m_input.originMm;
        const QPointF footer = origin + QPointF(0, TableBottom(rows));

        for (const CNoteObject& object : m_note.objects) {
            if (object.band == CNoteBand::Header) {
                PlaceObject(result, object, origin, record);
            }
        }
        // Items are stored in placing order, which is also the order Texts returns: header, column
        // headings, cells row by row, footer.
        PlaceTable(result, record, first, filled, rows);
        for (const CNoteObject& object : m_note.objects) {
            if (object.band == CNoteBand::Footer) {
                PlaceObject(result, object, footer, record);
            }
        }
        return result;
    }

    void PlaceObject(CNotePage& page, const CNoteObject& object, const QPointF& offset,
                     long record) {
        if (!object.style.printVisible) {
            return;
        }
        CNotePlaced placed = Place(object, offset);
        if (object.style.type == NOTE_TYPE_FIELD) {
            placed.text = Value(object.field, record, -1);
        }
        page.items.push_back(std::move(placed));
    }

    // Places headings, cells and rules, each group under its own visibility flag. Hidden headings
    // still take up their height, because bodyTop is worked out from the height alone.
    void PlaceTable(CNotePage& page, long record, long first, long filled, long rows) {
        const CNoteTable& table = m_note.table;
        if (table.IsEmpty()) {
            return;
        }
        const QPointF origin = table.originMm + m_input.originMm;
        const double width = table.WidthMm();
        const double bodyTop = origin.y() + table.headingHeightMm;
        const double bottom = bodyTop + rows * table.rowHeightMm;

        if (table.headings.printVisible && table.headingHeightMm > 0) {
            double x = origin.x();
            for (const CNoteColumn& column : table.columns) {
                CNotePlaced heading;
                heading.kind = CNotePlaced::Kind::Text;
                heading.type = NOTE_TYPE_TEXT;
                heading.rectMm = QRectF(x, origin.y(), column.widthMm, table.headingHeightMm);
                heading.text = column.heading;
                heading.align = CNoteAlign::Center;
                heading.font = table.headingFont;
                heading.color = table.headings.textColor;
                page.items.push_back(heading);
                x += column.widthMm;
            }
        }
        if (table.cells.printVisible) {
            // Cells exist only for rows with an entry, while the rules below run over all rows, so
            // blank rows appear as empty boxes.
            for (long row = 0; row < filled; ++row) {
                double x = origin.x();
                const double top = bodyTop + row * table.rowHeightMm;
                for (const CNoteColumn& column : table.columns) {
                    CNotePlaced cell;
                    cell.kind = CNotePlaced::Kind::Text;
                    cell.type = NOTE_TYPE_FIELD;
                    cell.rectMm = QRectF(x, top, column.widthMm, table.rowHeightMm);
                    cell.field = column.field;
                    if (!column.field.isEmpty()) {
                        // The entry number runs on across pages: row 0 of a second page with 18
                        // rows a page asks for entry 19.
                        cell.text = Value(column.field, record, first + row);
                    }
                    cell.align = column.align;
                    cell.font = table.cellFont;
                    cell.color = table.cells.textColor;
                    page.items.push_back(cell);
                    x += column.widthMm;
                }
            }
        }
        if (table.rules.printVisible) {
            const double top = table.headingHeightMm > 0 ? origin.y() : bodyTop;
            page.items.push_back(Rule({origin.x(), top}, {origin.x() + width, top}, table));
            if (table.headingHeightMm > 0) {
                page.items.push_back(
                    Rule({origin.x(), bodyTop}, {origin.x() + width, bodyTop}, table));
            }
            // Starts at 1 because the line above the first row is already placed. The last one, at
            // row == rows, closes the table at the same height as bottom.
            for (long row = 1; row <= rows; ++row) {
                const double y = bodyTop + row * table.rowHeightMm;
                page.items.push_back(Rule({origin.x(), y}, {origin.x() + width, y}, table));
            }
            double x = origin.x();
            page.items.push_back(Rule({x, top}, {x, bottom}, table));
            // One vertical rule stands at the left edge and one after each column, so three
            // columns get four.
            for (const CNoteColumn& column : table.columns) {
                x += column.widthMm;
                page.items.push_back(Rule({x, top}, {x, bottom}, table));
            }
        }
    }

    const CNoteLayoutInput& m_input;
    const CNoteTemplate& m_note;
    // Divides the entry count in Run, so it must be at least 1. EffectiveEntriesPerPage ensures
    // that by replacing smaller numbers with a default of 18 or 30.
    const long m_perPage;
    QHash<QString, QString> m_noteFields;
};

} // namespace

QStringList CNotePage::Texts() const {
    QStringList texts;
    for (const CNotePlaced& item : items) {
        if (item.kind == CNotePlaced::Kind::Text && !item.text.isEmpty()) {
            texts << item.text;
        }
    }
    return texts;
}

long EffectiveEntriesPerPage(long entriesPerPage, int pageKind) {
    return entriesPerPage >= 1 ? entriesPerPage : NoteDefaultEntriesPerPage(pageKind);
}

// Without a template the result has the setup but no pages, and fits keeps its default of true.
CNoteDocument LayoutNote(const CNoteLayoutInput& input) {
    if (input.note == nullptr) {
        CNoteDocument empty;
        empty.setup = input.setup;
        return empty;
    }
    return CLayout(input).Run();
}
