/*
 * Backs a Qt table view with a spreadsheet grid whose data rows count from 1 and whose column 0
 * holds row headings, while column headings live in a small separate set of header rows. Texts sit
 * in the cells; looks are layered over cell, column and sheet, and a growing stamp decides which
 * setting wins when Resolve or TypeAt reads them. Text and look changes are reported through the
 * Notify methods, which hold back dataChanged while redraw is off until SetRedraw catches up.
 * Spans come from explicit requests plus runs of equal texts, worked out anew on request.
 */
#include "SpreadGridModel.h"

#include "SpreadNumberText.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// The text getters return references, so a missing cell needs an empty string that outlives the
// call.
const QString& EmptyText() {
    static const QString empty;
    return empty;
}

std::shared_ptr<const CSpreadCellType> DefaultDataType() {
    static const auto type = std::make_shared<const CSpreadCellType>();
    return type;
}

std::shared_ptr<const CSpreadCellType> HeaderType() {
    static const auto type = std::make_shared<const CSpreadCellType>(CSpreadCellType::StaticText());
    return type;
}

// The most recently stamped of up to three settings of one attribute.
template <typename T>
const SpreadAttr<T>* Latest(const SpreadAttr<T>* a, const SpreadAttr<T>* b,
                            const SpreadAttr<T>* c) {
    const SpreadAttr<T>* best = nullptr;
    for (const SpreadAttr<T>* attr : {a, b, c}) {
        // Unset attributes are skipped, and null comes back when no layer sets this one. On equal
        // stamps the earlier argument wins; callers pass cell, column and sheet in that order.
        if (attr && attr->IsSet() && (!best || attr->stamp > best->stamp)) {
            best = attr;
        }
    }
    return best;
}

// Sizes of the small caches in ApplyStyle and SharedType. They are searched linearly, so raising
// them makes each miss dearer.
constexpr size_t kRecentLooks = 4;
constexpr size_t kRememberedRestyles = 16;
constexpr size_t kRememberedTypes = 16;

// Bit for bit, so that -0 and 0 limits stay apart.
bool SameNumber(double a, double b) {
    // A NaN limit also matches itself here when the bits agree, which == would deny.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Ends are exclusive, so neighbours do not overlap: a span at column 1 with 2 columns covers 1 and
// 2, and for one at column 3 the test 3 < 1 + 2 fails.
bool Overlaps(const SpreadSpan& a, const SpreadSpan& b) {
    return a.col < b.col + b.cols && b.col < a.col + a.cols && a.row < b.row + b.rows &&
           b.row < a.row + a.rows;
}

} // namespace

CSpreadGridModel::CSpreadGridModel(QObject* parent) : QAbstractTableModel(parent) {
    // Per-column tables hold m_maxCols + 1 entries because column 0 is a real column; a grid
    // without data columns therefore still needs one entry.
    m_colStyles.resize(1);
    m_colMerge.resize(1, 0);
    for (Row& header : m_header) {
        ResizeRow(header);
    }
}

CSpreadGridModel::~CSpreadGridModel() = default;

int CSpreadGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows. Header rows are not
    // counted.
    return parent.isValid() ? 0 : MaxRows();
}

int CSpreadGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_maxCols + 1;
}

QVariant CSpreadGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return QVariant();
    }
    const int col = index.column();
    // Model rows count from 0 and grid rows from 1, while columns agree because column 0 is part
    // of the model. Model row 0, column 2 is grid cell column 2, row 1.
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(col, row);
    case Qt::EditRole:
        return ValueText(col, row);
    case Qt::ToolTipRole: {
        const QString& tip = Tip(col, row);
        // An invalid variant tells the view that there is no tooltip to show.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(TypeAt(col, row)->GetAlignment());
    case Qt::BackgroundRole:
        return Resolve(col, row).back;
    case Qt::ForegroundRole:
        return Resolve(col, row).fore;
    case Qt::FontRole:
        return Resolve(col, row).font;
    default:
        break;
    }
    return QVariant();
}

// Vertical headings come from column 0, falling back to the row number. Horizontal ones join the
// texts of the header rows in use.
QVariant CSpreadGridModel::headerData(int section, Qt::Orientation orientation,
                                      int role) const {
    if (role != Qt::DisplayRole || section < 0) {
        return QVariant();
    }
    if (orientation == Qt::Vertical) {
        if (section >= MaxRows()) {
            return QVariant();
        }
        const QString text = DisplayText(0, section + 1);
        return text.isEmpty() ? QString::number(section + 1) : text;
    }
    if (section > m_maxCols) {
        return QVariant();
    }
    QStringList texts;
    for (int index = 0; index < m_headerRows && index < kMaxHeaderRows; ++index) {
        const QString text = DisplayText(section, HeaderRowNumber(index)).trimmed();
        // Repeats are dropped, so a heading that fills both header rows reads once: "Qty" over
        // "Qty" gives "Qty", while "Price" over "Net" gives "Price Net".
        if (!text.isEmpty() && !texts.contains(text)) {
            texts.append(text);
        }
    }
    return texts.join(QLatin1Char(' '));
}

bool CSpreadGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const int col = index.column();
    const int row = index.row() + 1;
    SetRawText(col, row, value.toString());
    // SetRawText reports the change to views but does not emit textEdited, so this signal marks
    // edits that came in through the model interface. It fires even when the new text equals the
    // old.
    emit textEdited(col, row);
    return true;
}

Qt::ItemFlags CSpreadGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsEditableCell(index.column(), index.row() + 1)) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

// Keeps the contents of rows that remain; texts, notes and cell looks of removed rows are lost.
void CSpreadGridModel::SetMaxRows(int rows) {
    NoteLayoutChange();
    rows = std::max(rows, 0);
    const int old = MaxRows();
    if (rows == old) {
        return;
    }
    if (rows > old) {
        beginInsertRows(QModelIndex(), old, rows - 1);
        m_rows.resize(rows);
        // New rows need their cells before endInsertRows, since views may read them as soon as
        // that signal arrives.
        for (int r = old; r < rows; ++r) {
            ResizeRow(m_rows[r]);
        }
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, old - 1);
        m_rows.resize(rows);
        endRemoveRows();
        std::vector<SpreadSpan> kept;
        for (SpreadSpan span : m_dataSpans) {
            if (span.row > rows) {
                continue;
            }
            // Cuts a span at the new last row: with 5 rows left, a span of 3 from row 4 keeps 5 -
            // 4 + 1 = 2. One cut down to a single cell is dropped, because stored spans cover at
            // least two cells.
            span.rows = std::min(span.rows, rows - span.row + 1);
            if (span.rows > 1 || span.cols > 1) {
                kept.push_back(span);
            }
        }
        m_dataSpans = kept;
    }
    emit spansChanged();
}

// Column 0 is outside the count, so a value of 0 still leaves the heading column in place.
void CSpreadGridModel::SetMaxCols(int cols) {
    NoteLayoutChange();
    cols = std::max(cols, 0);
    const int old = m_maxCols;
    if (cols == old) {
        return;
    }
    if (cols > old) {
        beginInsertColumns(QModelIndex(), old + 1, cols);
    } else {
        beginRemoveColumns(QModelIndex(), cols + 1, old);
    }
    // columnCount reads m_maxCols, so it must change between the begin and end calls. The cells
    // and the per-column tables follow before the end call, because CellPtr and Resolve check only
    // against m_maxCols before indexing them.
    m_maxCols = cols;
    for (Row& row : m_rows) {
        ResizeRow(row);
    }
    for (Row& header : m_header) {
        ResizeRow(header);
    }
    m_colStyles.resize(cols + 1);
    m_colMerge.resize(cols + 1, 0);
    if (cols > old) {
        endInsertColumns();
    } else {
        endRemoveColumns();
    }
    // Data and header spans share the columns, so both lists are cut. With 4 columns left, a span
    // of 3 from column 3 keeps 4 - 3 + 1 = 2.
    auto clip = [cols](std::vector<SpreadSpan>& spans) {
        std::vector<SpreadSpan> kept;
        for (SpreadSpan span : spans) {
            if (span.col > cols) {
                continue;
            }
            span.cols = std::min(span.cols, cols - span.col + 1);
            if (span.rows > 1 || span.cols > 1) {
                kept.push_back(span);
            }
        }
        spans = kept;
    };
    clip(m_dataSpans);
    clip(m_headerSpans);
    emit spansChanged();
    emit headerChanged();
}

void CSpreadGridModel::SetHeaderRows(int rows) {
    NoteLayoutChange();
    rows = std::clamp(rows, 0, kMaxHeaderRows);
    if (rows == m_headerRows) {
        return;
    }
    // Only the number of header rows in use changes. The header cells stay stored, so their texts
    // show again when the count is raised.
    m_headerRows = rows;
    emit headerChanged();
}

// Maps a row number to an index into m_header, or -1 for anything that is not a header row. Most
// methods here use the sign of the result to tell headers from data.
int CSpreadGridModel::HeaderIndex(int row) {
    if (row == 0) {
        return 0;
    }
    if (row == kHeaderRow2) {
        return 1;
    }
    return -1;
}

// Column 0 counts as a data cell here; callers that must exclude the row headings test col < 1
// themselves.
bool CSpreadGridModel::IsDataCell(int col, int row) const {
    return col >= 0 && col <= m_maxCols && row >= 1 && row <= MaxRows();
}

bool CSpreadGridModel::IsCell(int col, int row) const {
    return col >= 0 && col <= m_maxCols &&
           (HeaderIndex(row) >= 0 || (row >= 1 && row <= MaxRows()));
}

// Single place where row numbers become storage. Header numbers are tried first, and null means
// that the row does not exist.
CSpreadGridModel::Row* CSpreadGridModel::RowPtr(int row) {
    const int header = HeaderIndex(row);
    if (header >= 0) {
        return &m_header[header];
    }
    if (row >= 1 && row <= MaxRows()) {
        return &m_rows[row - 1];
    }
    return nullptr;
}

const CSpreadGridModel::Row* CSpreadGridModel::RowPtr(int row) const {
    // The cast lets both versions share one lookup; nothing is changed, and the caller gets a
    // const pointer.
    return const_cast<CSpreadGridModel*>(this)->RowPtr(row);
}

// Returns null outside the grid, which the getters and setters use as their range check. The
// pointer goes stale once rows or columns are added or removed.
SpreadCell* CSpreadGridModel::CellPtr(int col, int row) {
    Row* r = RowPtr(row);
    if (!r || col < 0 || col > m_maxCols) {
        return nullptr;
    }
    return &r->cells[col];
}

const SpreadCell* CSpreadGridModel::CellPtr(int col, int row) const {
    return const_cast<CSpreadGridModel*>(this)->CellPtr(col, row);
}

void CSpreadGridModel::ResizeRow(Row& row) const {
    row.cells.resize(m_maxCols + 1);
}

// The reference points into the cell, so copy the text if the cell may change or move while it is
// in use.
const QString& CSpreadGridModel::RawText(int col, int row) const {
    const SpreadCell* cell = CellPtr(col, row);
    return cell ? cell->text : EmptyText();
}

void CSpreadGridModel::SetRawText(int col, int row, QString text) {
    SpreadCell* cell = CellPtr(col, row);
    // Setting the same text again returns early and so sends no signals.
    if (!cell || cell->text == text) {
        return;
    }
    cell->text = std::move(text);
    NotifyCell(col, row);
    // Merged runs depend on the texts, so one edit can move spans. With redraw off the signal is
    // left to SetRedraw, which emits it when redraw returns.
    if (m_redraw && HasMerges()) {
        emit spansChanged();
    }
}

QString CSpreadGridModel::ValueText(int col, int row) const {
    const QString& raw = RawText(col, row);
    // Row headings and header rows bypass the cell type and give their text as stored.
    if (col == 0 || HeaderIndex(row) >= 0) {
        return raw;
    }
    return TypeAt(col, row)->ValueText(raw);
}

QString CSpreadGridModel::DisplayText(int col, int row) const {
    const QString& raw = RawText(col, row);
    if (col == 0 || HeaderIndex(row) >= 0) {
        return raw;
    }
    return TypeAt(col, row)->DisplayText(raw);
}

const QString& CSpreadGridModel::Tag(int col, int row) const {
    const SpreadCell* cell = CellPtr(col, row);
    return cell && cell->notes ? cell->notes->tag : EmptyText();
}

void CSpreadGridModel::SetTag(int col, int row, const QString& tag) {
    if (SpreadCell* cell = CellPtr(col, row)) {
        if (!cell->notes) {
            // Notes are allocated on the first non-empty tag or tip, so cells without either carry
            // only a null pointer. Once allocated they stay, even if the tag is later emptied.
            if (tag.isEmpty()) {
                return;
            }
            cell->notes = std::make_unique<SpreadCellNotes>();
        }
        cell->notes->tag = tag;
    }
}

const QString& CSpreadGridModel::Tip(int col, int row) const {
    const SpreadCell* cell = CellPtr(col, row);
    return cell && cell->notes ? cell->notes->tip : EmptyText();
}

// Works like SetTag and shares its notes object. No signal is sent; data() reads the tip when
// asked for it.
void CSpreadGridModel::SetTip(int col, int row, const QString& tip) {
    if (SpreadCell* cell = CellPtr(col, row)) {
        if (!cell->notes) {
            if (tip.isEmpty()) {
                return;
            }
            cell->notes = std::make_unique<SpreadCellNotes>();
        }
        cell->notes->tip = tip;
    }
}

// Finds the last row with text in columns 1 and up by walking backwards. Blank rows above it still
// count, while row headings and looks do not: texts in rows 1 and 4 alone give 4.
int CSpreadGridModel::DataRowCount() const {
    for (int r = MaxRows(); r >= 1; --r) {
        const Row& row = m_rows[r - 1];
        for (int c = 1; c <= m_maxCols; ++c) {
            if (!row.cells[c].text.isEmpty()) {
                return r;
            }
        }
    }
    return 0;
}

void CSpreadGridModel::NormalizeColumns(int* col, int* col2) const {
    // With 6 columns, -1 becomes 1 to 6, a range of 4 to -1 becomes 4 to 6, and 5 to 2 becomes 2
    // to 5. When both ends lie past the last column, only the end is pulled in, so loops over the
    // result run empty.
    if (*col < 0) {
        *col = 1;
        *col2 = m_maxCols;
    }
    if (*col2 < 0) {
        *col2 = m_maxCols;
    }
    if (*col2 < *col) {
        std::swap(*col, *col2);
    }
    *col2 = std::min(*col2, m_maxCols);
}

void CSpreadGridModel::NormalizeRows(int* row, int* row2) const {
    // A negative row means all data rows unless it is a header number, so HeaderIndex has to be
    // asked before the sign is trusted.
    if (*row < 0 && HeaderIndex(*row) < 0) {
        *row = 1;
        *row2 = MaxRows();
    }
    if (HeaderIndex(*row) >= 0) {
        // A header row number addresses that header row alone.
        *row2 = *row;
        return;
    }
    if (*row2 < 0) {
        *row2 = MaxRows();
    }
    if (*row2 < *row) {
        std::swap(*row, *row2);
    }
    *row2 = std::min(*row2, MaxRows());
}

// A row of -1 sets the look of whole columns, or of the sheet if col is -1 too, by writing one
// style and leaving the cells alone. Other ranges give the cells new shared looks. Looks are
// immutable once shared, so a change swaps a cell's pointer instead of editing the object.
void CSpreadGridModel::ApplyStyle(int col, int row, int col2, int row2,
                                  const SpreadStyleChange& change) {
    // One stamp serves the whole call. If a cell is coloured at stamp 6 and its column at stamp 7,
    // Latest picks the column's colour, and a later cell setting would win again.
    const quint64 stamp = ++m_stamp;
    if (row == -1) {
        NoteLayoutChange();
        // Looks remembered from earlier calls would now rank below this setting.
        m_restyles.clear();
        m_nextRestyle = 0;
        if (col == -1) {
            change.ApplyTo(m_sheetStyle, stamp);
            NotifyAll();
            return;
        }
        NormalizeColumns(&col, &col2);
        for (int c = std::max(col, 0); c <= col2; ++c) {
            change.ApplyTo(m_colStyles[c], stamp);
        }
        NotifyRange(col, 1, col2, MaxRows());
        return;
    }
    NormalizeColumns(&col, &col2);
    NormalizeRows(&row, &row2);

    // Cells that shared a look before share the new one, so that a range costs one look per
    // distinct old look rather than one per cell. The old looks are held while the call runs:
    // their addresses are the keys.
    struct Made {
        std::shared_ptr<const SpreadStyle> old;
        std::shared_ptr<const SpreadStyle> fresh;
    };
    std::array<Made, kRecentLooks> recent;
    size_t recentCount = 0;
    size_t nextRecent = 0;
    std::unordered_map<const SpreadStyle*, Made> older;
    // Looks for a replacement in order of cost: the last few looks of this call, the rest of this
    // call, earlier calls, and then a new copy. Cells without a look share the null key, so a call
    // over 1000 plain cells makes at most one look; after the first cell, the other 999 stop at
    // the first loop.
    auto restyle = [&](SpreadCell& cell) {
        const SpreadStyle* old = cell.style.get();
        for (size_t i = 0; i < recentCount; ++i) {
            if (recent[i].old.get() == old) {
                cell.style = recent[i].fresh;
                return;
            }
        }
        std::shared_ptr<const SpreadStyle> fresh;
        if (auto found = older.find(old); found != older.end()) {
            fresh = found->second.fresh;
        } else {
            for (const Restyle& earlier : m_restyles) {
                // A reused look keeps the stamp of the call that made it. That still ranks
                // correctly because column and sheet changes made above empty m_restyles, so none
                // of them can have been stamped in between.
                if (earlier.old.get() == old && earlier.change.SameAs(change)) {
                    fresh = earlier.fresh;
                    break;
                }
            }
            if (!fresh) {
                auto made =
                    old ? std::make_shared<SpreadStyle>(*old) : std::make_shared<SpreadStyle>();
                change.ApplyTo(*made, stamp);
                fresh = std::move(made);
                // Holding the old look keeps its address from being reused by another one, which
                // would make a later pointer comparison match wrongly.
                Restyle remembered{cell.style, change, fresh};
                if (m_restyles.size() < kRememberedRestyles) {
                    m_restyles.push_back(std::move(remembered));
                } else {
                    m_restyles[m_nextRestyle] = std::move(remembered);
                    m_nextRestyle = (m_nextRestyle + 1) % kRememberedRestyles;
                }
            }
        }
        // Once the ring is full, nextRecent points at its oldest entry, which moves to the map. If
        // a look came back from the map earlier, emplace leaves the map's entry in place.
        if (recentCount == kRecentLooks) {
            Made& evicted = recent[nextRecent];
            // The key is read first because moving the entry out would leave its pointer null.
            const SpreadStyle* key = evicted.old.get();
            older.emplace(key, std::move(evicted));
        } else {
            ++recentCount;
        }
        // Saved before the cell lets go of its old look, since the cell may have been its last
        // other owner.
        recent[nextRecent] = Made{cell.style, fresh};
        nextRecent = (nextRecent + 1) % kRecentLooks;
        cell.style = std::move(fresh);
    };
    if (HeaderIndex(row) >= 0) {
        for (int c = std::max(col, 0); c <= col2; ++c) {
            restyle(*CellPtr(c, row));
        }
        emit headerChanged();
        return;
    }
    // Column 0 can be styled this way too; only the all-columns form of NormalizeColumns starts at
    // 1.
    for (int r = std::max(row, 1); r <= row2; ++r) {
        std::vector<SpreadCell>& cells = m_rows[r - 1].cells;
        for (int c = std::max(col, 0); c <= col2; ++c) {
            restyle(cells[c]);
        }
    }
    NotifyRange(col, row, col2, row2);
}

// Hands back a remembered type with equal settings so that many cells can share one object. The
// limits are compared separately by their bits.
std::shared_ptr<const CSpreadCellType> CSpreadGridModel::SharedType(const CSpreadCellType& type) {
    for (const auto& known : m_types) {
        if (*known == type && SameNumber(known->GetMin(), type.GetMin()) &&
            SameNumber(known->GetMax(), type.GetMax())) {
            return known;
        }
    }
    auto shared = std::make_shared<const CSpreadCellType>(type);
    if (m_types.size() < kRememberedTypes) {
        m_types.push_back(shared);
    } else {
        // Replaces the oldest slot. This drops only the list's own reference, so styles that hold
        // the type keep it alive.
        m_types[m_nextType] = shared;
        m_nextType = (m_nextType + 1) % kRememberedTypes;
    }
    return shared;
}

// Picks each attribute on its own, so a cell may take its colour from the column and its font from
// the sheet. Where no layer sets one, the defaults in m_look or the built-in types apply.
SpreadResolvedStyle CSpreadGridModel::Resolve(int col, int row) const {
    SpreadResolvedStyle resolved;
    const SpreadCell* cell = CellPtr(col, row);
    const bool header = HeaderIndex(row) >= 0;
    const bool data = !header && col >= 1;
    const SpreadStyle* cellStyle = cell ? cell->style.get() : nullptr;
    // Column settings reach the data rows, column 0 included, but not the header rows. Sheet
    // settings reach only data cells from column 1 on; the font below is the exception.
    const SpreadStyle* colStyle =
        (!header && col >= 0 && col <= m_maxCols) ? &m_colStyles[col] : nullptr;
    const SpreadStyle* sheet = data ? &m_sheetStyle : nullptr;

    auto pick = [&](auto member) {
        return Latest(cellStyle ? &(cellStyle->*member) : nullptr,
                      colStyle ? &(colStyle->*member) : nullptr,
                      sheet ? &(sheet->*member) : nullptr);
    };

    if (const auto* back = pick(&SpreadStyle::back)) {
        resolved.back = back->value;
        // Records that the colour was set by a layer, as distinct from a default that may have the
        // same value.
        resolved.backSet = true;
    } else {
        resolved.back = data ? m_look.cellBack : m_look.shadowBack;
    }
    if (const auto* fore = pick(&SpreadStyle::fore)) {
        resolved.fore = fore->value;
        resolved.foreSet = true;
    } else {
        resolved.fore = data ? m_look.cellFore : m_look.shadowText;
    }
    // The sheet's font is every cell's font, headers included, unless a cell or column has
    // its own.
    const auto* font = Latest(cellStyle ? &cellStyle->font : nullptr,
                              colStyle ? &colStyle->font : nullptr, &m_sheetStyle.font);
    resolved.font = font ? font->value : m_look.font;
    if (const auto* type = pick(&SpreadStyle::type)) {
        resolved.type = type->value;
    } else {
        resolved.type = data ? DefaultDataType() : HeaderType();
    }
    // Headings are static text whatever type a cell or column setting may ask for, in line with
    // TypeAt.
    if (!data) {
        resolved.type = HeaderType();
    }
    if (const auto* locked = pick(&SpreadStyle::locked)) {
        resolved.locked = locked->value;
    }
    // A member pointer cannot name one element of an array, so the borders are resolved without
    // pick. Edges rank separately and may come from different layers.
    for (int edge = 0; edge < kSpreadEdgeCount; ++edge) {
        const auto* line = Latest(cellStyle ? &cellStyle->border[edge] : nullptr,
                                  colStyle ? &colStyle->border[edge] : nullptr,
                                  sheet ? &sheet->border[edge] : nullptr);
        if (line) {
            resolved.border[edge] = line->value;
        }
    }
    return resolved;
}

// Gives the same type as Resolve without working out the other attributes, as text reads need
// nothing more. A change to how types rank must be made in both.
std::shared_ptr<const CSpreadCellType> CSpreadGridModel::TypeAt(int col, int row) const {
    if (col < 1 || HeaderIndex(row) >= 0) {
        return HeaderType();
    }
    const SpreadCell* cell = CellPtr(col, row);
    const SpreadStyle* cellStyle = cell ? cell->style.get() : nullptr;
    const SpreadStyle* colStyle = col <= m_maxCols ? &m_colStyles[col] : nullptr;
    const auto* type = Latest(cellStyle ? &cellStyle->type : nullptr,
                              colStyle ? &colStyle->type : nullptr, &m_sheetStyle.type);
    return type ? type->value : DefaultDataType();
}

bool CSpreadGridModel::IsEditableCell(int col, int row) const {
    // Operation mode 1 turns off editing for the whole grid, before any cell setting is looked at.
    if (col < 1 || !IsDataCell(col, row) || m_look.operationMode == 1) {
        return false;
    }
    const SpreadResolvedStyle style = Resolve(col, row);
    return style.type->IsEditable() && !style.locked;
}

// A new span replaces the stored spans that it overlaps, so those in one list stay disjoint.
// Asking for a single cell therefore just removes whatever covered it.
void CSpreadGridModel::AddSpan(int col, int row, int cols, int rows) {
    NoteLayoutChange();
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    const int header = HeaderIndex(row);
    if (header >= 0) {
        // Header spans store the index from HeaderIndex in their row field, not the row number.
        // With 6 columns, 4 from column 5 become 6 - 5 + 1 = 2. The height is limited by
        // kMaxHeaderRows, and HeaderBlocks later cuts it to the rows in use.
        SpreadSpan span{col, header, std::min(cols, m_maxCols - col + 1),
                        std::min(rows, kMaxHeaderRows - header)};
        if (col < 0 || col > m_maxCols) {
            return;
        }
        m_headerSpans.erase(std::remove_if(m_headerSpans.begin(), m_headerSpans.end(),
                                           [&](const SpreadSpan& s) { return Overlaps(s, span); }),
                            m_headerSpans.end());
        if (span.cols > 1 || span.rows > 1) {
            m_headerSpans.push_back(span);
        }
        emit headerChanged();
        return;
    }
    if (!IsDataCell(col, row)) {
        return;
    }
    SpreadSpan span{col, row, std::min(cols, m_maxCols - col + 1),
                    std::min(rows, MaxRows() - row + 1)};
    m_dataSpans.erase(std::remove_if(m_dataSpans.begin(), m_dataSpans.end(),
                                     [&](const SpreadSpan& s) { return Overlaps(s, span); }),
                      m_dataSpans.end());
    if (span.cols > 1 || span.rows > 1) {
        m_dataSpans.push_back(span);
    }
    emit spansChanged();
}

// Any cell inside a span will do, not just its first. Runs merged for equal texts are not stored,
// so they cannot be removed here.
void CSpreadGridModel::RemoveSpan(int col, int row) {
    NoteLayoutChange();
    const int header = HeaderIndex(row);
    if (header >= 0) {
        m_headerSpans.erase(
            std::remove_if(m_headerSpans.begin(), m_headerSpans.end(),
                           [&](const SpreadSpan& s) { return s.Contains(col, header); }),
            m_headerSpans.end());
        emit headerChanged();
        return;
    }
    m_dataSpans.erase(std::remove_if(m_dataSpans.begin(), m_dataSpans.end(),
                                     [&](const SpreadSpan& s) { return s.Contains(col, row); }),
                      m_dataSpans.end());
    emit spansChanged();
}

bool CSpreadGridModel::MergesEqual(const QString& a, const QString& b) const {
    // Empty cells do not merge with each other.
    return !a.isEmpty() && a == b;
}

// Appends runs of equal values to the explicit spans already in the list. Each candidate is added
// only if nothing there overlaps it, so explicit spans win over column runs, and those win over
// row runs.
void CSpreadGridModel::MergeRuns(std::vector<SpreadSpan>* spans) const {
    const int rows = MaxRows();
    auto free = [&](const SpreadSpan& run) {
        for (const SpreadSpan& s : *spans) {
            if (Overlaps(s, run)) {
                return false;
            }
        }
        return true;
    };
    // Equal cells down a column. A restricted column also breaks where the nearest merged
    // column on its left breaks.
    std::vector<int> leftRuns;
    std::vector<SpreadSpan> colRuns;
    for (int c = 0; c <= m_maxCols; ++c) {
        const int mode = m_colMerge[c];
        if (mode == 0) {
            continue;
        }
        // Gives each row the number of its run, for the next merged column to compare; index 0 is
        // unused. Values A, A, B give runs 0, 0, 1 and one span over rows 1 and 2.
        std::vector<int> runs(rows + 2, 0);
        int runId = 0;
        int start = 1;
        for (int r = 1; r <= rows; ++r) {
            runs[r] = runId;
            const bool last = r == rows;
            bool joins = !last && MergesEqual(ValueText(c, r), ValueText(c, r + 1));
            // Mode 2 is the restricted one. If the column to the left has runs 0, 0, 1, then X, X,
            // X here breaks after row 2, leaving rows 1 and 2 merged and row 3 alone.
            if (joins && mode == 2 && !leftRuns.empty() && leftRuns[r] != leftRuns[r + 1]) {
                joins = false;
            }
            if (!joins) {
                if (r > start) {
                    colRuns.push_back(SpreadSpan{c, start, 1, r - start + 1});
                }
                start = r + 1;
                ++runId;
            }
        }
        // Taken over whether or not the runs end up as spans, so an explicit span does not change
        // where the next column breaks.
        leftRuns = runs;
    }
    for (const SpreadSpan& run : colRuns) {
        if (free(run)) {
            spans->push_back(run);
        }
    }
    // Equal cells along a row; a restricted row also breaks where the row above breaks.
    for (const auto& [row, mode] : m_rowMerge) {
        // Entries may name rows beyond the present count, because shrinking the grid does not trim
        // the map.
        if (mode == 0 || row < 1 || row > rows) {
            continue;
        }
        int start = 1;
        for (int c = 1; c <= m_maxCols; ++c) {
            const bool last = c == m_maxCols;
            bool joins = !last && MergesEqual(ValueText(c, row), ValueText(c + 1, row));
            if (joins && mode == 2 && row > 1) {
                // Compares the values directly, so two empty cells above do not break the run,
                // although they would not merge themselves. Row 1 has no data row above and merges
                // freely.
                joins = ValueText(c, row - 1) == ValueText(c + 1, row - 1);
            }
            if (!joins) {
                if (c > start) {
                    SpreadSpan run{start, row, c - start + 1, 1};
                    if (free(run)) {
                        spans->push_back(run);
                    }
                }
                start = c + 1;
            }
        }
    }
}

// Nothing is cached: with merges on, each call compares the texts again, so the result always fits
// the current values.
std::vector<SpreadSpan> CSpreadGridModel::EffectiveDataSpans() const {
    std::vector<SpreadSpan> spans = m_dataSpans;
    if (HasMerges()) {
        MergeRuns(&spans);
    }
    return spans;
}

// Covers each header cell in use with exactly one block, single cells included. Explicit spans
// claim their cells first, and automatic merging then fills the rest row by row.
std::vector<SpreadSpan> CSpreadGridModel::HeaderBlocks() const {
    std::vector<SpreadSpan> blocks;
    const int cols = m_maxCols + 1;
    // Uses char because at() returns a reference to an element, which a vector of bool cannot
    // provide.
    std::vector<char> taken(static_cast<size_t>(kMaxHeaderRows * cols), 0);
    auto at = [&](int h, int c) -> char& { return taken[static_cast<size_t>(h * cols + c)]; };
    auto mark = [&](const SpreadSpan& block) {
        // There is no range check here. It relies on AddSpan and SetMaxCols keeping header spans
        // within the columns, and on the row cut below.
        for (int h = block.row; h < block.row + block.rows; ++h) {
            for (int c = block.col; c < block.col + block.cols; ++c) {
                at(h, c) = 1;
            }
        }
        blocks.push_back(block);
    };
    for (SpreadSpan span : m_headerSpans) {
        if (span.row >= m_headerRows) {
            continue;
        }
        span.rows = std::min(span.rows, m_headerRows - span.row);
        mark(span);
    }
    for (int h = 0; h < m_headerRows; ++h) {
        for (int c = 0; c < cols; ++c) {
            if (at(h, c)) {
                continue;
            }
            const QString& text = m_header[h].cells[c].text;
            int end = c;
            int depth = 1;
            if (m_look.headerAutoMerge && !text.isEmpty()) {
                // Grows to the right first and then down, but only by rows that match over the
                // full width. With A, A, B above A, A, C, the block at the first cell ends up 2
                // wide and 2 deep, and B and C stay single.
                while (end + 1 < cols && !at(h, end + 1) &&
                       m_header[h].cells[end + 1].text == text) {
                    ++end;
                }
                while (h + depth < m_headerRows) {
                    bool same = true;
                    for (int k = c; k <= end && same; ++k) {
                        same = !at(h + depth, k) && m_header[h + depth].cells[k].text == text;
                    }
                    if (!same) {
                        break;
                    }
                    ++depth;
                }
            }
            mark(SpreadSpan{c, h, end - c + 1, depth});
        }
    }
    return blocks;
}

// Answers for any cell of a span, not just its first, and span may be null if only the yes or no
// matters. The spans are worked out again on each call, so loops over many cells do better with
// EffectiveDataSpans.
bool CSpreadGridModel::SpanAt(int col, int row, SpreadSpan* span) const {
    const int header = HeaderIndex(row);
    if (header >= 0) {
        for (const SpreadSpan& block : HeaderBlocks()) {
            if (block.Contains(col, header) && (block.cols > 1 || block.rows > 1)) {
                if (span) {
                    *span = block;
                    // Blocks count header rows by index, while callers use row numbers, so the
                    // value is converted back.
                    span->row = HeaderRowNumber(block.row);
                }
                return true;
            }
        }
        return false;
    }
    for (const SpreadSpan& s : EffectiveDataSpans()) {
        if (s.Contains(col, row)) {
            if (span) {
                *span = s;
            }
            return true;
        }
    }
    return false;
}

void CSpreadGridModel::SetColMerge(int col, int mode) {
    NoteLayoutChange();
    if (col < 0) {
        // A negative column sets the mode for all columns, the row headings included.
        std::fill(m_colMerge.begin(), m_colMerge.end(), mode);
    } else if (col <= m_maxCols) {
        m_colMerge[col] = mode;
    }
    emit spansChanged();
}

void CSpreadGridModel::SetRowMerge(int row, int mode) {
    NoteLayoutChange();
    if (HeaderIndex(row) >= 0) {
        // Header rows have no modes of their own; either header number switches automatic merging
        // for the whole header.
        m_look.headerAutoMerge = mode != 0;
        emit headerChanged();
        return;
    }
    if (mode == 0) {
        // Mode 0 is erased rather than stored, because HasMerges takes any entry in the map as an
        // active merge.
        m_rowMerge.erase(row);
    } else {
        m_rowMerge[row] = mode;
    }
    emit spansChanged();
}

bool CSpreadGridModel::HasMerges() const {
    if (!m_rowMerge.empty()) {
        return true;
    }
    return std::any_of(m_colMerge.begin(), m_colMerge.end(), [](int mode) { return mode != 0; });
}

void CSpreadGridModel::InsertRows(int row, int count) {
    NoteLayoutChange();
    if (count <= 0) {
        return;
    }
    // One past the last row is allowed and appends.
    row = std::clamp(row, 1, MaxRows() + 1);
    // Model rows count from 0 with an inclusive end: 2 rows inserted at row 3 are model rows 2 to
    // 3.
    beginInsertRows(QModelIndex(), row - 1, row - 1 + count - 1);
    std::vector<Row> fresh(count);
    for (Row& r : fresh) {
        ResizeRow(r);
    }
    m_rows.insert(m_rows.begin() + (row - 1), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    endInsertRows();
    for (SpreadSpan& span : m_dataSpans) {
        // Spans at or below the insertion point move down, and one that the point cuts through
        // grows. For a span over rows 2 to 4, inserting 2 rows at row 3 makes it rows 2 to 6,
        // while inserting them at row 2 moves it to 4 to 6.
        if (span.row >= row) {
            span.row += count;
        } else if (span.row + span.rows - 1 >= row) {
            span.rows += count;
        }
    }
    emit spansChanged();
}

void CSpreadGridModel::DeleteRows(int row, int count) {
    NoteLayoutChange();
    if (row < 1 || row > MaxRows() || count <= 0) {
        return;
    }
    count = std::min(count, MaxRows() - row + 1);
    const int last = row + count - 1;
    beginRemoveRows(QModelIndex(), row - 1, last - 1);
    // The end iterator is exclusive, so the row numbered last, stored at last - 1, is still
    // erased.
    m_rows.erase(m_rows.begin() + (row - 1), m_rows.begin() + last);
    endRemoveRows();
    std::vector<SpreadSpan> kept;
    for (SpreadSpan span : m_dataSpans) {
        // A span goes with its first row, even if its lower rows remain.
        if (span.row >= row && span.row <= last) {
            continue;
        }
        if (span.row > last) {
            span.row -= count;
        } else {
            const int end = span.row + span.rows - 1;
            // Counts the deleted rows inside a span that starts above them: for rows 2 to 5 with 4
            // to 6 deleted, min(5, 6) - 4 + 1 = 2 go and 2 stay. The max with 0 covers spans that
            // end before the deletion.
            const int removed = std::max(0, std::min(end, last) - row + 1);
            span.rows -= removed;
        }
        if (span.rows > 1 || span.cols > 1) {
            kept.push_back(span);
        }
    }
    m_dataSpans = kept;
    emit spansChanged();
}

// The bits of what choose the parts to clear: 1 text, 2 tag and tip, 4 the cell's own look, 8
// spans. A value of 5 clears text and look. Column and sheet looks are untouched, so a cleared
// cell falls back to them.
void CSpreadGridModel::ClearRange(int col, int row, int col2, int row2, int what) {
    NormalizeColumns(&col, &col2);
    NormalizeRows(&row, &row2);
    col = std::max(col, 0);
    const bool header = HeaderIndex(row) >= 0;
    if (!header) {
        row = std::max(row, 1);
    }
    for (int r = row; r <= row2; ++r) {
        for (int c = col; c <= col2; ++c) {
            SpreadCell* cell = CellPtr(c, r);
            if (!cell) {
                continue;
            }
            if (what & 1) {
                cell->text.clear();
            }
            if (what & 2) {
                cell->notes.reset();
            }
            if (what & 4) {
                cell->style.reset();
            }
        }
    }
    if (what & 8) {
        // A span is removed if its first cell lies in the range; one that merely reaches in stays.
        // The row is passed separately because header spans store an index, whereas the range uses
        // row numbers.
        auto anchoredInside = [&](const SpreadSpan& s, int spanRow) {
            return s.col >= col && s.col <= col2 && spanRow >= row && spanRow <= row2;
        };
        if (header) {
            const int index = HeaderIndex(row);
            m_headerSpans.erase(std::remove_if(m_headerSpans.begin(), m_headerSpans.end(),
                                               [&](const SpreadSpan& s) {
                                                   return s.row == index && anchoredInside(s, row);
                                               }),
                                m_headerSpans.end());
        } else {
            m_dataSpans.erase(
                std::remove_if(m_dataSpans.begin(), m_dataSpans.end(),
                               [&](const SpreadSpan& s) { return anchoredInside(s, s.row); }),
                m_dataSpans.end());
        }
        emit spansChanged();
    }
    if (header) {
        emit headerChanged();
    } else {
        NotifyRange(col, row, col2, row2);
    }
    // Clearing text can break up merged runs. With redraw off, SetRedraw sends this signal later.
    if (HasMerges() && m_redraw) {
        emit spansChanged();
    }
}

// Carries text, notes and look of a block of data cells; with keep it copies them, otherwise the
// source is left blank. Spans stay where they are.
void CSpreadGridModel::MoveRange(int col, int row, int col2, int row2, int destCol, int destRow,
                                 bool keep) {
    NormalizeColumns(&col, &col2);
    NormalizeRows(&row, &row2);
    if (HeaderIndex(row) >= 0 || row < 1 || row2 < row || col2 < col) {
        return;
    }
    // A negative target column means the same columns as the source.
    if (destCol < 0) {
        destCol = col;
    }
    const int width = col2 - col + 1;
    const int height = row2 - row + 1;
    // The whole block is lifted out before anything is written, since source and target may
    // overlap and cells would otherwise be overwritten before they were read.
    std::vector<SpreadCell> block;
    block.reserve(static_cast<size_t>(width * height));
    for (int r = row; r <= row2; ++r) {
        for (int c = col; c <= col2; ++c) {
            SpreadCell& cell = *CellPtr(c, r);
            if (keep) {
                block.push_back(cell.Clone());
            } else {
                block.push_back(std::move(cell));
                cell = SpreadCell();
            }
        }
    }
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            SpreadCell* target = CellPtr(destCol + c, destRow + r);
            // Cells that would land outside the grid or in a header row are dropped. The block is
            // stored row by row, in the order in which it was read above.
            if (target && HeaderIndex(destRow + r) < 0) {
                *target = std::move(block[static_cast<size_t>(r * width + c)]);
            }
        }
    }
    NotifyAll();
    if (HasMerges()) {
        emit spansChanged();
    }
}

// Sorts rows 1 to DataRowCount by one column, so blank rows after the last text stay put. Looks
// and notes move with their cells, while column 0 and explicit spans keep their places.
void CSpreadGridModel::SortRows(int col, bool ascending) {
    const int count = DataRowCount();
    if (count < 2 || col < 1 || col > m_maxCols) {
        return;
    }
    struct Key {
        bool empty = true;
        bool numeric = false;
        double number = 0.0;
        QString text;
    };
    // Keys are read once per row, sparing the comparisons repeated type lookups and number
    // parsing.
    std::vector<Key> keys(count);
    for (int r = 1; r <= count; ++r) {
        Key& key = keys[r - 1];
        key.text = ValueText(col, r);
        key.empty = key.text.isEmpty();
        key.numeric = !key.empty && CSpreadNumberText::Parse(key.text, &key.number);
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Empty cells stay below the filled ones in both directions; numbers come before texts.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        if (ka.empty != kb.empty) {
            // Decided before the direction is applied, which is what keeps empties last both ways.
            return kb.empty;
        }
        if (ka.empty) {
            return false;
        }
        int cmp = 0;
        if (ka.numeric && kb.numeric) {
            cmp = ka.number < kb.number ? -1 : (ka.number > kb.number ? 1 : 0);
        } else if (ka.numeric != kb.numeric) {
            cmp = ka.numeric ? -1 : 1;
        } else {
            cmp = QString::localeAwareCompare(ka.text, kb.text);
        }
        // Descending flips cmp, so texts then come ahead of numbers. Equal keys give false in both
        // directions, and the stable sort keeps their old order.
        return ascending ? cmp < 0 : cmp > 0;
    });
    std::vector<std::vector<SpreadCell>> moved(count);
    for (int i = 0; i < count; ++i) {
        std::vector<SpreadCell>& cells = moved[i];
        cells.reserve(m_maxCols);
        // order[i] is the old index of the row that goes to place i: values 3, 1, 2 ascending give
        // 1, 2, 0. The cells pass through separate storage because writing straight into m_rows
        // would overwrite rows not yet read.
        Row& source = m_rows[order[i]];
        for (int c = 1; c <= m_maxCols; ++c) {
            cells.push_back(std::move(source.cells[c]));
        }
    }
    for (int i = 0; i < count; ++i) {
        Row& target = m_rows[i];
        for (int c = 1; c <= m_maxCols; ++c) {
            target.cells[c] = std::move(moved[i][c - 1]);
        }
    }
    NotifyAll();
    if (HasMerges()) {
        emit spansChanged();
    }
}

// A plain switch, not a counter: after two calls with false, a single true turns signals on again.
// The catch-up reports the whole grid once, however many cells changed.
void CSpreadGridModel::SetRedraw(bool redraw) {
    if (m_redraw == redraw) {
        return;
    }
    m_redraw = redraw;
    if (redraw) {
        // A fill of texts and looks alone needs no new layout.
        if (MaxRows() > 0) {
            emit dataChanged(index(0, 0), index(MaxRows() - 1, m_maxCols));
        }
        if (m_layoutPending) {
            // Cleared before the signal goes out, so that a change noted by a slot during it is
            // not wiped afterwards.
            m_layoutPending = false;
            emit headerChanged();
        }
        // Sent without a check because SetRawText and ClearRange hold their span signals back
        // while redraw is off.
        emit spansChanged();
    }
}

void CSpreadGridModel::NotifyCell(int col, int row) {
    if (!m_redraw) {
        // Header texts affect the layout, so they are noted for later. Data cells need no note, as
        // SetRedraw reports all of them anyway.
        if (HeaderIndex(row) >= 0) {
            NoteLayoutChange();
        }
        return;
    }
    if (HeaderIndex(row) >= 0) {
        emit headerChanged();
        return;
    }
    const QModelIndex cell = index(row - 1, col);
    emit dataChanged(cell, cell);
}

void CSpreadGridModel::NotifyRange(int col, int row, int col2, int row2) {
    // An empty grid must leave here, because std::clamp needs a lower bound no greater than the
    // upper, and 1 to 0 would break that.
    if (!m_redraw || MaxRows() == 0) {
        return;
    }
    col = std::clamp(col, 0, m_maxCols);
    // The start serves as the lower bound, so even a reversed range gives a valid one of at least
    // one cell.
    col2 = std::clamp(col2, col, m_maxCols);
    row = std::clamp(row, 1, MaxRows());
    row2 = std::clamp(row2, row, MaxRows());
    emit dataChanged(index(row - 1, col), index(row2 - 1, col2));
}

void CSpreadGridModel::NotifyAll() {
    if (!m_redraw) {
        NoteLayoutChange();
        return;
    }
    // Without rows there are no valid corner indexes to report, but the header may still have
    // changed.
    if (MaxRows() > 0) {
        emit dataChanged(index(0, 0), index(MaxRows() - 1, m_maxCols));
    }
    emit headerChanged();
}
