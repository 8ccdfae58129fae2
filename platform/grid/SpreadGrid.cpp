/*
 * Ties the model, view, headers, delegate, selection and text tip into one control and gives pages
 * a single interface to it. Column 0 is the row header and data rows count from 1 here, while the
 * Qt indexes count rows from 0, hence the "row - 1" throughout. While a cell is edited its newest
 * text is in m_editor, so text readers look there first, and calls that shift or reorder rows
 * commit it first. User and page moves share MoveActiveCell, which may be refused or redirected by
 * the page. View, header and editor report their events to this class, which passes them on as
 * signals.
 */
#include "SpreadGrid.h"

#include "QtText.h"
#include "SpreadGridDelegate.h"
#include "SpreadGridModel.h"
#include "SpreadGridView.h"
#include "SpreadHeaderView.h"
#include "SpreadNumberText.h"
#include "SpreadSelectionModel.h"
#include "SpreadTextTip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

CSpreadGrid::CSpreadGrid(QWidget* parent) : QWidget(parent) {
    m_model = new CSpreadGridModel(this);
    m_view = new CSpreadGridView(this);
    m_view->setModel(m_model);
    // setModel gave the view a selection model of its own, and replacing that does not delete it,
    // so it is remembered here and deleted after the exchange.
    QItemSelectionModel* defaultSelection = m_view->selectionModel();
    m_selection = new CSpreadSelectionModel(this, m_model, m_view);
    m_view->setSelectionModel(m_selection);
    delete defaultSelection;
    m_header = new CSpreadHeaderView(this, m_model, m_view);
    m_view->setHorizontalHeader(m_header);
    m_header->setFixedHeight(m_header->TotalHeight());
    m_delegate = new CSpreadGridDelegate(this, m_model, m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setFont(m_model->Look().font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    m_tip = new CSpreadTextTip(this);
    m_tip->hide();
    m_tipTimer = new QTimer(this);
    m_tipTimer->setSingleShot(true);
    connect(m_tipTimer, &QTimer::timeout, this, &CSpreadGrid::ShowTipNow);
    m_spanTimer = new QTimer(this);
    m_spanTimer->setSingleShot(true);
    // An interval of 0 fires when the event loop is next reached, so a run of span changes in one
    // call costs a single FlushSpans.
    m_spanTimer->setInterval(0);
    connect(m_spanTimer, &QTimer::timeout, this, [this]() { FlushSpans(); });

    connect(m_model, &CSpreadGridModel::headerChanged, this, [this]() {
        // The view is null once the destructor has begun, and the header goes with it.
        if (!m_view) {
            return;
        }
        // The merged header blocks are cached, so they are dropped before the height is taken and
        // the view laid out again.
        m_header->InvalidateBlocks();
        m_header->setFixedHeight(m_header->TotalHeight());
        m_header->setVisible(m_model->HeaderRows() > 0);
        m_view->RefreshGeometry();
    });
    connect(m_model, &CSpreadGridModel::spansChanged, this, &CSpreadGrid::ScheduleSpans);
    ApplyStyleSheet();
}

CSpreadGrid::~CSpreadGrid() {
    // The view, its editor and its delegate go first: their last calls still read the model,
    // which as the first child would otherwise be destroyed before them.
    m_tipTimer->stop();
    m_spanTimer->stop();
    CSpreadGridView* view = m_view;
    // The members are cleared before the delete because closing the view can call back into this
    // object; EditorClosed, FlushSpans and UpdateRow return at once when m_view is null.
    m_view = nullptr;
    m_header = nullptr;
    m_delegate = nullptr;
    m_selection = nullptr;
    delete view;
}

// ---------------------------------------------------------------------------------------
// Size

void CSpreadGrid::SetMaxRows(int rows) {
    rows = std::max(rows, 0);
    // An editor below the new last row is committed while its row still exists.
    if (m_editor && m_editRow > rows) {
        CommitAndCloseEditor();
    }
    m_model->SetMaxRows(rows);
    // With no rows there is no valid active row, and std::clamp needs a lower bound not above the
    // upper one, so the active cell is left alone; GetActiveRow then reports 0.
    if (rows > 0) {
        m_model->SetActive(m_model->ActiveCol(), std::clamp(m_model->ActiveRow(), 1, rows));
        SyncCurrentIndex();
    }
}

int CSpreadGrid::GetMaxRows() const {
    return m_model->MaxRows();
}

void CSpreadGrid::SetMaxCols(int cols) {
    cols = std::max(cols, 0);
    if (m_editor && m_editCol > cols) {
        CommitAndCloseEditor();
    }
    m_model->SetMaxCols(cols);
    // Unlike rows, columns start at 0, so the range is valid even with no data columns.
    m_model->SetActive(std::clamp(m_model->ActiveCol(), 0, cols), m_model->ActiveRow());
    SyncCurrentIndex();
}

int CSpreadGrid::GetMaxCols() const {
    return m_model->MaxCols();
}

void CSpreadGrid::SetColHeaderRows(int rows) {
    m_model->SetHeaderRows(rows);
}

int CSpreadGrid::GetColHeaderRows() const {
    return m_model->HeaderRows();
}

int CSpreadGrid::GetDataRowCount() const {
    return m_model->DataRowCount();
}

// ---------------------------------------------------------------------------------------
// Texts

void CSpreadGrid::SetText(int col, int row, QString text) {
    // Writing outside the sheet does nothing and does not enlarge it.
    if (!m_model->IsCell(col, row)) {
        return;
    }
    m_model->SetRawText(col, row, std::move(text));
    // The editor gets the text as the cell's type reads it, not as it was passed.
    // QLineEdit::setText does not emit textEdited, so a write by the page sends no editChange.
    if (m_editor && col == m_editCol && row == m_editRow) {
        // The page writes into the cell being edited: the editor shows it and keeps it.
        m_editor->setText(m_model->ValueText(col, row));
    }
}

namespace {

// What QStringOf makes of a UTF-16 text, without the decoder's pass over it when the text
// opens with no byte-order mark (the only thing the decoder acts on): a list fill writes
// ten thousand rows of them.
QString TextOfUtf16(const char16_t* text, qsizetype size) {
    if (size > 0 && (text[0] == u'\uFEFF' || text[0] == u'\uFFFE')) {
        return QString::fromUtf16(text, size);
    }
    // QChar holds one UTF-16 unit, the same size as char16_t, and this constructor copies the
    // text, so the source may go afterwards.
    return QString(reinterpret_cast<const QChar*>(text), size);
}

} // namespace

void CSpreadGrid::SetText(int col, int row, const CString& text) {
    SetText(col, row, TextOfUtf16(text.str().data(), static_cast<qsizetype>(text.str().size())));
}

void CSpreadGrid::SetText(int col, int row, const char16_t* text) {
    // The length count below would read through a null pointer, so null is taken as empty text.
    if (text == nullptr) {
        SetText(col, row, QString());
        return;
    }
    SetText(col, row,
            TextOfUtf16(text, static_cast<qsizetype>(std::char_traits<char16_t>::length(text))));
}

void CSpreadGrid::SetText(int col, int row, const char* utf8) {
    SetText(col, row, QString::fromUtf8(utf8 ? utf8 : ""));
}

QString CSpreadGrid::GetText(int col, int row) const {
    // The typed text is passed through the cell's type just as stored text would be, so a page
    // reads the value the cell would have if the edit were committed now.
    if (m_editor && col == m_editCol && row == m_editRow) {
        return m_model->TypeAt(col, row)->ValueText(m_editor->text());
    }
    return m_model->ValueText(col, row);
}

CString CSpreadGrid::GetData(int col, int row) const {
    return ToCString(GetText(col, row));
}

QString CSpreadGrid::GetDisplayText(int col, int row) const {
    if (m_editor && col == m_editCol && row == m_editRow) {
        return m_model->TypeAt(col, row)->DisplayText(m_editor->text());
    }
    return m_model->DisplayText(col, row);
}

bool CSpreadGrid::GetFloat(int col, int row, double* value) const {
    const QString raw = (m_editor && col == m_editCol && row == m_editRow)
                            ? m_editor->text()
                            : m_model->RawText(col, row);
    const auto type = m_model->TypeAt(col, row);
    // Numeric types hold the number within their range; in other cells the text is parsed as it
    // stands, with no limit.
    if (type->IsNumeric()) {
        return type->NumericValue(raw, value);
    }
    return CSpreadNumberText::Parse(raw, value);
}

void CSpreadGrid::SetFloat(int col, int row, double value) {
    // Fifteen significant digits keep a decimal amount as it was written and drop the binary
    // remainder: 0.1 + 0.2 is stored as "0.3".
    SetText(col, row, QString::number(value, 'g', 15));
}

bool CSpreadGrid::GetInteger(int col, int row, long* value) const {
    double number = 0.0;
    if (!GetFloat(col, row, &number)) {
        return false;
    }
    // The cast cuts towards zero and does not round: 2.9 gives 2 and -2.9 gives -2.
    if (value) {
        *value = static_cast<long>(number);
    }
    return true;
}

void CSpreadGrid::SetCellTag(int col, int row, const QString& tag) {
    m_model->SetTag(col, row, tag);
}

void CSpreadGrid::SetCellTag(int col, int row, const CString& tag) {
    m_model->SetTag(col, row, QStringOf(tag));
}

void CSpreadGrid::SetCellTag(int col, int row, const char* utf8) {
    m_model->SetTag(col, row, QString::fromUtf8(utf8 ? utf8 : ""));
}

QString CSpreadGrid::GetCellTag(int col, int row) const {
    return m_model->Tag(col, row);
}

void CSpreadGrid::SetCellTip(int col, int row, const QString& tip) {
    m_model->SetTip(col, row, tip);
}

QString CSpreadGrid::GetCellTip(int col, int row) const {
    return m_model->Tip(col, row);
}

// ---------------------------------------------------------------------------------------
// Types, colours, fonts, borders

namespace {

// Whether (c, r) lies in a range given the way the grid's range calls take it.
bool RangeContains(int col, int row, int col2, int row2, int c, int r) {
    // A header row number names that one row, and row2 is then ignored. Other negative rows mean
    // all rows, and a negative column means all columns. The corners may come in either order, so
    // rows 5 to 2 contain row 3.
    if (CSpreadGridModel::HeaderIndex(row) >= 0) {
        if (r != row) {
            return false;
        }
    } else if (row >= 0) {
        if (row2 < 0) {
            row2 = r;
        }
        if (r < std::min(row, row2) || r > std::max(row, row2)) {
            return false;
        }
    }
    if (col >= 0) {
        if (col2 < 0) {
            col2 = c;
        }
        return c >= std::min(col, col2) && c <= std::max(col, col2);
    }
    return true;
}

} // namespace

void CSpreadGrid::SetCellType(int col, int row, const CSpreadCellType& type) {
    SetCellType(col, row, col, row, type);
}

void CSpreadGrid::SetCellType(int col, int row, int col2, int row2, const CSpreadCellType& type) {
    // The edit is closed before the new type is set, so the typed text is compared and committed
    // under the old one.
    if (m_editor && RangeContains(col, row, col2, row2, m_editCol, m_editRow)) {
        CommitAndCloseEditor();
    }
    SpreadStyleChange change;
    change.type = m_model->SharedType(type);
    m_model->ApplyStyle(col, row, col2, row2, change);
}

CSpreadCellType CSpreadGrid::GetCellType(int col, int row) const {
    return *m_model->TypeAt(col, row);
}

void CSpreadGrid::SetLock(int col, int row, bool locked) {
    SetLock(col, row, col, row, locked);
}

void CSpreadGrid::SetLock(int col, int row, int col2, int row2, bool locked) {
    // Only locking ends an edit in the range; unlocking leaves it open.
    if (locked && m_editor && RangeContains(col, row, col2, row2, m_editCol, m_editRow)) {
        CommitAndCloseEditor();
    }
    SpreadStyleChange change;
    change.locked = locked;
    m_model->ApplyStyle(col, row, col2, row2, change);
}

bool CSpreadGrid::GetLock(int col, int row) const {
    return m_model->Resolve(col, row).locked;
}

void CSpreadGrid::SetColor(int col, int row, COLORREF back, COLORREF fore) {
    SetColorRange(col, row, col, row, ColorFromRef(back), ColorFromRef(fore));
}

void CSpreadGrid::SetColor(int col, int row, const QColor& back, const QColor& fore) {
    SetColorRange(col, row, col, row, back, fore);
}

void CSpreadGrid::SetColorRange(int col, int row, int col2, int row2, COLORREF back,
                                COLORREF fore) {
    SetColorRange(col, row, col2, row2, ColorFromRef(back), ColorFromRef(fore));
}

void CSpreadGrid::SetColorRange(int col, int row, int col2, int row2, const QColor& back,
                                const QColor& fore) {
    // ColorNone has become an invalid colour by now; with both invalid there is nothing to apply.
    // One valid colour is enough to go on.
    if (!back.isValid() && !fore.isValid()) {
        return;
    }
    SpreadStyleChange change;
    change.back = back;
    change.fore = fore;
    m_model->ApplyStyle(col, row, col2, row2, change);
}

void CSpreadGrid::GetColor(int col, int row, COLORREF* back, COLORREF* fore) const {
    const SpreadResolvedStyle style = m_model->Resolve(col, row);
    if (back) {
        *back = ColorToRef(style.back);
    }
    if (fore) {
        *fore = ColorToRef(style.fore);
    }
}

QColor CSpreadGrid::GetBackColor(int col, int row) const {
    return m_model->Resolve(col, row).back;
}

QColor CSpreadGrid::GetForeColor(int col, int row) const {
    return m_model->Resolve(col, row).fore;
}

void CSpreadGrid::SetCellFont(int col, int row, const QFont& font) {
    SetCellFont(col, row, col, row, font);
}

void CSpreadGrid::SetCellFont(int col, int row, int col2, int row2, const QFont& font) {
    SpreadStyleChange change;
    change.font = font;
    m_model->ApplyStyle(col, row, col2, row2, change);
}

QFont CSpreadGrid::GetCellFont(int col, int row) const {
    return m_model->Resolve(col, row).font;
}

void CSpreadGrid::SetCellBorder(int col, int row, int col2, int row2, int edges, BorderStyle style,
                                COLORREF color) {
    SpreadStyleChange change;
    // Bits outside BorderAll are dropped before the edges reach the model.
    change.borderEdges = edges & BorderAll;
    change.border = SpreadBorderLine{style, ColorFromRef(color)};
    m_model->ApplyStyle(col, row, col2, row2, change);
}

// ---------------------------------------------------------------------------------------
// Sheet look

void CSpreadGrid::SetShadowColor(COLORREF back, COLORREF text, COLORREF dark, COLORREF light) {
    // Look() hands out the model's own record, so writing to it signals nothing; NotifyAll at the
    // end makes the new colours known in one go.
    SpreadLook& look = m_model->Look();
    look.shadowBack = ColorFromRef(back);
    look.shadowText = ColorFromRef(text);
    look.shadowDark = ColorFromRef(dark);
    look.shadowLight = ColorFromRef(light);
    m_model->NotifyAll();
}

void CSpreadGrid::SetSelColor(COLORREF back, COLORREF fore) {
    m_model->Look().selBack = ColorFromRef(back);
    m_model->Look().selFore = ColorFromRef(fore);
    m_model->NotifyAll();
}

void CSpreadGrid::SetGrayAreaColor(COLORREF back, COLORREF fore) {
    m_model->Look().grayBack = ColorFromRef(back);
    m_model->Look().grayFore = ColorFromRef(fore);
    // The gray back colour is also the table background in the style sheet, so that has to be
    // built again too.
    ApplyStyleSheet();
    m_model->NotifyAll();
}

void CSpreadGrid::SetGridColor(COLORREF color) {
    m_model->Look().gridColor = ColorFromRef(color);
    m_model->NotifyAll();
}

void CSpreadGrid::SetGridLines(bool horizontal, bool vertical) {
    m_model->Look().horizontalLines = horizontal;
    m_model->Look().verticalLines = vertical;
    m_model->NotifyAll();
}

void CSpreadGrid::SetScrollBarColors(COLORREF track, COLORREF face) {
    m_model->NoteLayoutChange();
    m_scrollTrack = ColorFromRef(track);
    m_scrollFace = ColorFromRef(face);
    ApplyStyleSheet();
}

void CSpreadGrid::SetDefaultFont(const QFont& font) {
    m_model->Look().font = font;
    m_view->setFont(font);
    m_model->NotifyAll();
}

QFont CSpreadGrid::GetDefaultFont() const {
    return m_model->Look().font;
}

void CSpreadGrid::SetRowHeaderAutoNumbers(bool numbers) {
    m_model->Look().rowAutoNumbers = numbers;
    m_model->NotifyAll();
}

void CSpreadGrid::SetCursorShape(CursorKind kind, Qt::CursorShape shape) {
    // Only the column header's cursor is set here. The other shapes are stored, and ViewMouseMoved
    // picks them up on the next mouse move over the cells.
    m_model->NoteLayoutChange();
    SpreadLook& look = m_model->Look();
    switch (kind) {
    case CursorDefault:
        look.cursorDefault = shape;
        break;
    case CursorButton:
        look.cursorButton = shape;
        break;
    case CursorColHeader:
        look.cursorColHeader = shape;
        m_header->setCursor(shape);
        break;
    case CursorRowHeader:
        look.cursorRowHeader = shape;
        break;
    }
}

void CSpreadGrid::SetTextTip(bool enabled, int delayMs, COLORREF back, COLORREF fore) {
    m_model->NoteLayoutChange();
    SpreadLook& look = m_model->Look();
    look.textTips = enabled;
    look.tipDelay = std::max(delayMs, 0);
    look.tipBack = ColorFromRef(back);
    look.tipFore = ColorFromRef(fore);
    m_tip->SetColors(look.tipBack, look.tipFore);
}

void CSpreadGrid::SetOperationMode(OperationMode mode) {
    // Switching to read-only keeps what was typed so far: the editor is committed, not dropped.
    if (mode == OperationReadOnly && m_editor) {
        CommitAndCloseEditor();
    }
    m_model->Look().operationMode = mode;
    m_model->NotifyAll();
}

CSpreadGrid::OperationMode CSpreadGrid::GetOperationMode() const {
    return static_cast<OperationMode>(m_model->Look().operationMode);
}

void CSpreadGrid::SetScrollBarPolicy(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical) {
    m_model->NoteLayoutChange();
    m_view->setHorizontalScrollBarPolicy(horizontal);
    m_view->setVerticalScrollBarPolicy(vertical);
}

void CSpreadGrid::SetBorderVisible(bool visible) {
    m_model->NoteLayoutChange();
    m_borderVisible = visible;
    ApplyStyleSheet();
}

void CSpreadGrid::ApplyStyleSheet() {
    m_model->NoteLayoutChange();
    // Each sheet polishes the view and its bars again: until the grid is polished itself
    // (shown, or sized by a layout), only the last one is set.
    m_sheetPending = true;
    if (testAttribute(Qt::WA_WState_Polished)) {
        FlushStyleSheet();
    }
}

bool CSpreadGrid::event(QEvent* event) {
    // The grid is polished before its children: they meet the sheet on their first polish.
    if (event->type() == QEvent::Polish) {
        FlushStyleSheet();
    }
    return QWidget::event(event);
}

void CSpreadGrid::FlushStyleSheet() {
    // Both ApplyStyleSheet and the polish event come here; the flag lets a request through once,
    // so a polish without a new request does nothing.
    if (!m_sheetPending || !m_view) {
        return;
    }
    m_sheetPending = false;
    const SpreadLook& look = m_model->Look();
    const QString track = m_scrollTrack.name();
    const QString face = m_scrollFace.name();
    const QString hover = m_scrollFace.darker(115).name();
    QString sheet =
        QStringLiteral("QTableView { background: %1; border: %2; }")
            .arg(look.grayBack.name(),
                 m_borderVisible ? QStringLiteral("1px solid #B2B2B2") : QStringLiteral("none"));
    sheet += QStringLiteral(
                 "QScrollBar:vertical { background: %1; width: 16px; margin: 0; border: none; }"
                 "QScrollBar:horizontal { background: %1; height: 16px; margin: 0; border: none; }"
                 "QScrollBar::handle:vertical { background: %2; min-height: 24px; "
                 "border-radius: 4px; margin: 2px 4px; }"
                 "QScrollBar::handle:horizontal { background: %2; min-width: 24px; "
                 "border-radius: 4px; margin: 4px 2px; }"
                 "QScrollBar::handle:hover { background: %3; }"
                 "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                 "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                 .arg(track, face, hover);
    // A new sheet polishes the view and its bars again; the same one changes nothing.
    if (sheet != m_view->styleSheet()) {
        m_view->setStyleSheet(sheet);
    }
}

// ---------------------------------------------------------------------------------------
// Geometry

void CSpreadGrid::SetColWidth(int col, int pixels) {
    m_model->NoteLayoutChange();
    int first = col;
    int last = col;
    // A negative column means all data columns and leaves the row header, column 0, as it is. The
    // default section size is set as well, so columns added later get the same width.
    if (col < 0) {
        first = 1;
        last = m_model->MaxCols();
        if (pixels > 0) {
            m_header->setDefaultSectionSize(pixels);
        }
    }
    for (int c = first; c <= last && c <= m_model->MaxCols(); ++c) {
        // A width of 0 or less hides the column, and GetColWidth then reports 0; a positive width
        // also brings a hidden column back.
        if (pixels <= 0) {
            m_view->setColumnHidden(c, true);
        } else {
            m_view->setColumnHidden(c, false);
            m_header->resizeSection(c, pixels);
        }
    }
}

int CSpreadGrid::GetColWidth(int col) const {
    if (col < 0 || col > m_model->MaxCols() || m_view->isColumnHidden(col)) {
        return 0;
    }
    return m_header->sectionSize(col);
}

bool CSpreadGrid::IsColHidden(int col) const {
    return col < 0 || col > m_model->MaxCols() || m_view->isColumnHidden(col);
}

void CSpreadGrid::SetUserResizeCol(int col, bool allow) {
    m_model->NoteLayoutChange();
    // Here a negative column takes in the row header too, unlike in SetColWidth.
    const int first = col < 0 ? 0 : col;
    const int last = col < 0 ? m_model->MaxCols() : col;
    for (int c = first; c <= last && c <= m_model->MaxCols(); ++c) {
        m_header->setSectionResizeMode(c, allow ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
}

void CSpreadGrid::SetRowHeight(int row, int pixels) {
    m_model->NoteLayoutChange();
    // Header row numbers are tested first, because they would otherwise be caught by the test for
    // a negative row, which stands for all data rows.
    const int header = CSpreadGridModel::HeaderIndex(row);
    if (header >= 0) {
        m_header->SetRowHeight(header, pixels);
        m_view->RefreshGeometry();
        return;
    }
    QHeaderView* rows = m_view->verticalHeader();
    if (row < 0) {
        if (pixels > 0) {
            rows->setDefaultSectionSize(pixels);
            for (int r = 0; r < m_model->MaxRows(); ++r) {
                // Only rows whose height differs are resized, and hidden rows are passed over so
                // that they stay hidden. A height of 0 or less for all rows changes nothing.
                if (rows->sectionSize(r) != pixels && !rows->isSectionHidden(r)) {
                    rows->resizeSection(r, pixels);
                }
            }
        }
        return;
    }
    if (row > m_model->MaxRows()) {
        return;
    }
    if (pixels <= 0) {
        m_view->setRowHidden(row - 1, true);
    } else {
        m_view->setRowHidden(row - 1, false);
        m_view->setRowHeight(row - 1, pixels);
    }
}

int CSpreadGrid::GetRowHeight(int row) const {
    const int header = CSpreadGridModel::HeaderIndex(row);
    if (header >= 0) {
        // A header row beyond those in use has no height; the header view is not asked about it.
        return header < m_model->HeaderRows() ? m_header->RowHeight(header) : 0;
    }
    if (row < 1 || row > m_model->MaxRows() || m_view->isRowHidden(row - 1)) {
        return 0;
    }
    return m_view->rowHeight(row - 1);
}

QRect CSpreadGrid::GetCellRect(int col, int row) const {
    const int header = CSpreadGridModel::HeaderIndex(row);
    if (header >= 0) {
        if (header >= m_model->HeaderRows()) {
            return QRect();
        }
        // Header cells can be merged, so the answer is the rectangle of the whole block the cell
        // lies in, moved from the header's viewport into this widget's coordinates.
        for (const SpreadSpan& block : m_header->Blocks()) {
            if (block.Contains(col, header)) {
                const QRect rect = m_header->BlockRect(block);
                return rect.isValid()
                           ? rect.translated(m_header->viewport()->mapTo(this, QPoint(0, 0)))
                           : QRect();
            }
        }
        return QRect();
    }
    if (!m_model->IsDataCell(col, row)) {
        return QRect();
    }
    // The view's rectangles depend on the spans it has been given, so changes still waiting for
    // the timer are passed on first.
    FlushSpans();
    const QRect rect = m_view->visualRect(m_model->index(row - 1, col));
    if (!rect.isValid()) {
        return QRect();
    }
    return rect.translated(m_view->viewport()->mapTo(this, QPoint(0, 0)));
}

QRect CSpreadGrid::GetCellScreenRect(int col, int row) const {
    const QRect rect = GetCellRect(col, row);
    return rect.isValid() ? rect.translated(mapToGlobal(QPoint(0, 0))) : QRect();
}

bool CSpreadGrid::GetCellFromPoint(const QPoint& point, int* col, int* row) const {
    if (m_header->isVisible()) {
        const QPoint inHeader = m_header->viewport()->mapFrom(this, point);
        // A point in the header area is decided here alone: when no header cell is there the
        // answer is false, and the data cells beneath are not tried.
        if (m_header->viewport()->rect().contains(inHeader)) {
            int c = 0;
            int index = 0;
            if (!m_header->CellAt(inHeader, &c, &index)) {
                return false;
            }
            if (col) {
                *col = c;
            }
            if (row) {
                *row = CSpreadGridModel::HeaderRowNumber(index);
            }
            return true;
        }
    }
    // Spans have to be current, because a point inside a span is reported as the span's top left
    // cell.
    FlushSpans();
    const QModelIndex index = m_view->indexAt(m_view->viewport()->mapFrom(this, point));
    if (!index.isValid()) {
        return false;
    }
    if (col) {
        *col = index.column();
    }
    if (row) {
        *row = index.row() + 1;
    }
    return true;
}

void CSpreadGrid::SetTopRow(int row) {
    if (row >= 1 && row <= m_model->MaxRows()) {
        m_view->verticalScrollBar()->setValue(row - 1);
    }
}

int CSpreadGrid::GetTopRow() const {
    // rowAt gives -1 when no row is at the top of the viewport, as in an empty sheet; the result
    // is then 0, which is no data row.
    const int row = m_view->rowAt(0);
    return row < 0 ? 0 : row + 1;
}

void CSpreadGrid::ShowCell(int col, int row) {
    if (m_model->IsDataCell(col, row)) {
        m_view->scrollTo(m_model->index(row - 1, col), QAbstractItemView::EnsureVisible);
    }
}

// ---------------------------------------------------------------------------------------
// Spans and merges

void CSpreadGrid::AddCellSpan(int col, int row, int numCols, int numRows) {
    m_model->AddSpan(col, row, numCols, numRows);
}

void CSpreadGrid::RemoveCellSpan(int col, int row) {
    m_model->RemoveSpan(col, row);
}

bool CSpreadGrid::GetCellSpan(int col, int row, int* anchorCol, int* anchorRow, int* numCols,
                              int* numRows) const {
    SpreadSpan span;
    if (!m_model->SpanAt(col, row, &span)) {
        return false;
    }
    if (anchorCol) {
        *anchorCol = span.col;
    }
    if (anchorRow) {
        *anchorRow = span.row;
    }
    if (numCols) {
        *numCols = span.cols;
    }
    if (numRows) {
        *numRows = span.rows;
    }
    return true;
}

void CSpreadGrid::SetHeaderAutoMerge(bool merge) {
    m_model->NoteLayoutChange();
    m_model->Look().headerAutoMerge = merge;
    m_header->InvalidateBlocks();
}

void CSpreadGrid::SetColMerge(int col, MergeMode mode) {
    m_model->SetColMerge(col, mode);
}

void CSpreadGrid::SetRowMerge(int row, MergeMode mode) {
    m_model->SetRowMerge(row, mode);
    // The row may be a header row, whose merge mode decides how the cached blocks are formed.
    m_header->InvalidateBlocks();
}

void CSpreadGrid::ScheduleSpans() {
    // The flag is raised even with redraw off, but the timer is not started then. The work stays
    // pending until FlushSpans is called with redraw on.
    m_spansPending = true;
    if (m_model->IsRedraw()) {
        m_spanTimer->start();
    }
}

void CSpreadGrid::FlushSpans() const {
    // Called by the timer and by the readers of geometry; it costs next to nothing when no change
    // is waiting.
    if (!m_view || !m_spansPending || !m_model->IsRedraw()) {
        return;
    }
    m_spansPending = false;
    m_view->SetSpans(m_model->EffectiveDataSpans());
}

// ---------------------------------------------------------------------------------------
// Active cell

bool CSpreadGrid::MoveActiveCell(int col, int row, bool byUser) {
    // Limits the target to the sheet, closes the editor, asks the page through leaveCell and then
    // moves. The result is false when the sheet is empty or the page cancelled, and true
    // otherwise, also when the cell was already active.
    const int rows = m_model->MaxRows();
    if (rows == 0) {
        return false;
    }
    col = std::clamp(col, 0, m_model->MaxCols());
    row = std::clamp(row, 1, rows);
    // The inner call only notes its target and returns true, so leaveCell is not sent again from
    // within itself. The outer call does the move: leaving for row 3 while the handler calls
    // SetActiveCell(1, 5) ends in column 1, row 5.
    if (m_inLeaveCell) {
        // A move asked for while the page handles the cell being left: it goes there instead.
        m_leaveRedirected = true;
        m_redirectCol = col;
        m_redirectRow = row;
        return true;
    }
    const int oldCol = m_model->ActiveCol();
    const int oldRow = m_model->ActiveRow();
    // Staying in place sends no signal and leaves an open editor alone, but the view's current
    // index is still matched to the model.
    if (col == oldCol && row == oldRow) {
        SyncCurrentIndex();
        return true;
    }
    // Committed before leaveCell goes out, so the handler finds the final text in the model.
    CommitAndCloseEditor();
    bool cancel = false;
    m_inLeaveCell = true;
    m_leaveRedirected = false;
    emit leaveCell(oldCol, oldRow, col, row, &cancel);
    m_inLeaveCell = false;
    // A new target from the handler outweighs its cancel flag.
    if (m_leaveRedirected) {
        col = m_redirectCol;
        row = m_redirectRow;
        cancel = false;
    }
    // The handler may have removed rows. An empty sheet ends the move, and otherwise the target is
    // limited once more below against the size the sheet has now.
    if (m_model->MaxRows() == 0) {
        return false;
    }
    if (cancel) {
        // The view may already be on the cell the user asked for, so its current index is set back
        // to the cell that stays active.
        SyncCurrentIndex();
        return false;
    }
    col = std::clamp(col, 0, m_model->MaxCols());
    row = std::clamp(row, 1, m_model->MaxRows());
    m_model->SetActive(col, row);
    SyncCurrentIndex();
    UpdateRow(oldRow);
    UpdateRow(row);
    // A move by the page itself through SetActiveCell does not send this signal, though leaveCell
    // is sent for both.
    if (byUser) {
        emit activeCellChanged(col, row);
    }
    // Opening the editor comes last, because SetEditMode works on the active cell the model holds
    // by then.
    if (m_editPermanent && m_model->IsEditableCell(col, row)) {
        SetEditMode(true);
    }
    return true;
}

void CSpreadGrid::SyncCurrentIndex() {
    if (!m_view || m_model->MaxRows() == 0) {
        return;
    }
    const QModelIndex index = m_model->index(m_model->ActiveRow() - 1, m_model->ActiveCol());
    // The model's active cell decides and the view's current index follows; nothing is set when
    // the two already agree.
    if (m_view->currentIndex() != index) {
        m_selection->SetCurrentDirect(index);
    }
}

void CSpreadGrid::UpdateRow(int row) {
    if (!m_view || row < 1 || row > m_model->MaxRows()) {
        return;
    }
    const int y = m_view->rowViewportPosition(row - 1);
    int height = m_view->rowHeight(row - 1);
    FlushSpans();
    // A span reaching below the row is part of the row's selection look.
    for (int c = 0; c <= m_model->MaxCols(); ++c) {
        // The repainted height reaches to the lowest bottom edge in the row. With the row at y =
        // 40 and a span ending at pixel 99, it is 99 - 40 + 1 = 60.
        height = std::max(height, m_view->visualRect(m_model->index(row - 1, c)).bottom() - y + 1);
    }
    m_view->viewport()->update(QRect(0, y, m_view->viewport()->width(), height));
}

void CSpreadGrid::SetActiveCell(int col, int row) {
    MoveActiveCell(col, row, false);
}

void CSpreadGrid::GetActiveCell(int* col, int* row) const {
    if (col) {
        *col = GetActiveCol();
    }
    if (row) {
        *row = GetActiveRow();
    }
}

int CSpreadGrid::GetActiveCol() const {
    return m_model->ActiveCol();
}

int CSpreadGrid::GetActiveRow() const {
    // The model may still hold an old row number when the sheet is empty, so 0 is reported
    // instead.
    return m_model->MaxRows() == 0 ? 0 : m_model->ActiveRow();
}

// ---------------------------------------------------------------------------------------
// Editing

bool CSpreadGrid::IsEditing() const {
    return !m_editor.isNull();
}

QString CSpreadGrid::GetEditText() const {
    return m_editor ? m_editor->text() : QString();
}

void CSpreadGrid::SetEditMode(bool on, bool selectAll) {
    if (!on) {
        CommitAndCloseEditor();
        return;
    }
    const int col = m_model->ActiveCol();
    const int row = GetActiveRow();
    if (!m_editor) {
        // Asking for an editor on a cell that cannot be edited is ignored, so callers need not
        // check first; IsEditing tells whether one is open.
        if (!m_model->IsEditableCell(col, row)) {
            return;
        }
        SyncCurrentIndex();
        m_view->OpenEditor(m_model->index(row - 1, col));
    }
    // m_editor is filled by EditorCreated and not by this method, so it is tested again after the
    // attempt to open.
    if (m_editor) {
        if (selectAll) {
            m_editor->selectAll();
        } else {
            m_editor->end(false);
        }
    }
}

void CSpreadGrid::SetEditModePermanent(bool permanent) {
    // Opens nothing by itself; it takes effect the next time MoveActiveCell reaches an editable
    // cell.
    m_editPermanent = permanent;
}

namespace {

std::function<void(int col, int row)>& RefusalHook() {
    // A static inside the function makes one hook for all grids. Until one is set it is empty, and
    // a refused key beeps.
    static std::function<void(int col, int row)> hook;
    return hook;
}

} // namespace

void CSpreadGrid::SetRefusalHook(std::function<void(int col, int row)> hook) {
    RefusalHook() = std::move(hook);
}

void CSpreadGrid::CommitAndCloseEditor() {
    if (!m_editor) {
        return;
    }
    QLineEdit* editor = m_editor;
    const QString text = editor->text();
    // Compared with the value the editor started from, not with the raw text. A raw "1.239" under
    // two decimals opens as its rounded form, and closing the editor unchanged must not overwrite
    // the stored digits with that.
    if (text != m_model->ValueText(m_editCol, m_editRow)) {
        m_model->SetRawText(m_editCol, m_editRow, text);
    }
    m_view->CloseEditorNow(editor);
}

void CSpreadGrid::EditorCreated(QLineEdit* editor, int col, int row) {
    m_editor = editor;
    m_editCol = col;
    m_editRow = row;
    // Kept so that EditorClosed can tell whether the value was changed.
    m_editOriginal = m_model->ValueText(col, row);
    // textEdited comes only from the user's typing, so editChange is not sent for texts the page
    // sets. The cell is captured by value and stays right for this editor.
    connect(editor, &QLineEdit::textEdited, this,
            [this, col, row](const QString& text) { emit editChange(col, row, text); });
    // A refused key never passes unseen.
    connect(editor, &QLineEdit::inputRejected, this, [col, row]() {
        if (RefusalHook()) {
            RefusalHook()(col, row);
        } else {
            QApplication::beep();
        }
    });
}

void CSpreadGrid::EditorOpened() {
    emit editModeChanged(m_editCol, m_editRow, true, false);
}

void CSpreadGrid::EditorClosed(QWidget* editor) {
    // Reports about an editor that is no longer the current one are ignored, so the end of an edit
    // is signalled once.
    if (!m_view || !editor || editor != m_editor.data()) {
        return;
    }
    const int col = m_editCol;
    const int row = m_editRow;
    // Cleared before the signal, so a handler reads the text from the model, sees IsEditing as
    // false and may open another editor.
    m_editor = nullptr;
    // Values are compared, not key strokes: a text typed and then restored counts as unchanged.
    const bool changed = m_model->ValueText(col, row) != m_editOriginal;
    emit editModeChanged(col, row, false, changed);
}

// ---------------------------------------------------------------------------------------
// Keys

bool CSpreadGrid::OfferViewKey(QKeyEvent* event) {
    // A key puts away the tip and also stops one that is still due.
    m_tipTimer->stop();
    m_tip->hide();
    bool handled = false;
    emit keyPressed(event->key(), event->modifiers(), &handled);
    return handled;
}

bool CSpreadGrid::OfferEditorKey(QKeyEvent* event) {
    // The handler may close the editor. The guarded pointer turns null if the editor is destroyed,
    // and the comparison with m_editor also notices one that was closed or replaced but still
    // exists.
    const QPointer<QLineEdit> editor = m_editor;
    bool handled = false;
    emit keyPressed(event->key(), event->modifiers(), &handled);
    // A handler that ended the edit took the key with it.
    return handled || editor.isNull() || editor != m_editor;
}

void CSpreadGrid::ForwardKeyToView(QKeyEvent* event) {
    // A counter and not a flag, so nested forwarding keeps it above 0 until the outermost call
    // ends. ViewKeyReleased sends no keyUp meanwhile.
    ++m_inViewKey;
    event->accept();
    m_view->HandleKey(event);
    --m_inViewKey;
}

void CSpreadGrid::ViewKeyReleased(QKeyEvent* event) {
    // A key held down yields repeated release events; only the real release is reported.
    if (event->isAutoRepeat() || m_inViewKey > 0) {
        return;
    }
    const int col = m_model->ActiveCol();
    const int row = GetActiveRow();
    emit keyUp(event->key(), event->modifiers(), col, row, GetText(col, row));
}

void CSpreadGrid::EditorKeyReleased(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        return;
    }
    // The key may already have ended the edit by the time it is released; the active cell is
    // reported then.
    const int col = m_editor ? m_editCol : m_model->ActiveCol();
    const int row = m_editor ? m_editRow : GetActiveRow();
    const QString text = m_editor ? m_editor->text() : GetText(col, row);
    emit keyUp(event->key(), event->modifiers(), col, row, text);
}

// ---------------------------------------------------------------------------------------
// Mouse

void CSpreadGrid::ViewMousePressed(QMouseEvent* event, int col, int row) {
    m_tipTimer->stop();
    m_tip->hide();
    if (col < 0) {
        return;
    }
    // The right button is reported on the press and leaves no press state behind, so its release
    // sends nothing.
    if (event->button() == Qt::RightButton) {
        emit rightClicked(col, row, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_pressCol = col;
    m_pressRow = row;
    // Decided at the press and remembered for the release. The row header, locked cells and a
    // read-only grid do not react, though clicked is still sent for them.
    m_pressClickable = col >= 1 && m_model->TypeAt(col, row)->IsClickable() &&
                       !m_model->Resolve(col, row).locked &&
                       m_model->Look().operationMode != OperationReadOnly;
    // Only buttons get a pressed look; a tick box changes on the release.
    if (m_pressClickable && m_model->TypeAt(col, row)->GetKind() == CSpreadCellType::Kind::Button) {
        m_model->SetPressed(col, row);
        UpdateRow(row);
    }
}

void CSpreadGrid::ViewMouseReleased(QMouseEvent* event, int col, int row) {
    // A negative press column means this release has no press to go with it, for example after a
    // double click or a press outside the cells.
    if (event->button() != Qt::LeftButton || m_pressCol < 0) {
        return;
    }
    // The press is copied and cleared before any signal, so a handler that leads to further mouse
    // events starts without the old press.
    const int pressCol = m_pressCol;
    const int pressRow = m_pressRow;
    const bool clickable = m_pressClickable;
    m_pressCol = -1;
    m_pressRow = -1;
    m_pressClickable = false;
    // The pressed look is taken off before the cells are compared, so it also goes when the mouse
    // is released elsewhere.
    if (m_model->PressedCol() >= 0) {
        const int pressedRow = m_model->PressedRow();
        m_model->SetPressed(-1, -1);
        UpdateRow(pressedRow);
    }
    // Dragging to another cell before letting go cancels the click.
    if (col != pressCol || row != pressRow) {
        return;
    }
    emit clicked(col, row);
    if (clickable) {
        ActivateClickable(col, row);
    }
}

void CSpreadGrid::ViewDoubleClicked(int col, int row) {
    // Forgetting the press keeps the release that ends the double click from sending another
    // clicked.
    m_pressCol = -1;
    m_pressRow = -1;
    m_pressClickable = false;
    emit doubleClicked(col, row);
}

void CSpreadGrid::ActivateClickable(int col, int row) {
    const auto type = m_model->TypeAt(col, row);
    if (type->GetKind() == CSpreadCellType::Kind::CheckBox) {
        const bool checked = type->IsChecked(m_model->RawText(col, row));
        // The new state is written before buttonClicked, so its handlers read the box as it is
        // after the click. The clicked signal went out earlier, when the old state still stood.
        SetText(col, row, checked ? QStringLiteral("0") : QStringLiteral("1"));
    }
    emit buttonClicked(col, row);
}

void CSpreadGrid::ViewMouseMoved(const QPoint& viewportPos) {
    const QModelIndex index = m_view->indexAt(viewportPos);
    const int col = index.isValid() ? index.column() : -1;
    const int row = index.isValid() ? index.row() + 1 : -1;
    const SpreadLook& look = m_model->Look();
    Qt::CursorShape shape = look.cursorDefault;
    if (col == 0) {
        shape = look.cursorRowHeader;
    } else if (col > 0 && m_model->TypeAt(col, row)->IsClickable()) {
        shape = look.cursorButton;
    }
    // Set only when it differs, since this runs on each mouse move.
    if (m_view->viewport()->cursor().shape() != shape) {
        m_view->viewport()->setCursor(shape);
    }
    // The delay starts again only when the mouse reaches another cell. Moves within a cell just
    // update m_tipPos, so the tip opens where the mouse was last seen.
    if (col != m_tipCol || row != m_tipRow) {
        m_tip->hide();
        m_tipCol = col;
        m_tipRow = row;
        if (col >= 0) {
            m_tipTimer->start(look.tipDelay);
        } else {
            m_tipTimer->stop();
        }
    }
    m_tipPos = m_view->viewport()->mapToGlobal(viewportPos);
}

void CSpreadGrid::ViewLeft() {
    m_tipTimer->stop();
    m_tip->hide();
    m_tipCol = -1;
    m_tipRow = -1;
}

void CSpreadGrid::ShowTipNow() {
    // During the delay the sheet may have shrunk or the grid may have been hidden, so the noted
    // cell is checked again.
    if (!m_model->IsDataCell(m_tipCol, m_tipRow) || !isVisible()) {
        return;
    }
    QString text = m_model->Tip(m_tipCol, m_tipRow);
    // A tip set for the cell comes first and shows even with text tips off. Otherwise the cell's
    // own text is shown, but only when it is wider than the cell less the margin on both sides.
    if (text.isEmpty() && m_model->Look().textTips) {
        const QString shown = m_model->DisplayText(m_tipCol, m_tipRow);
        const QRect rect = GetCellRect(m_tipCol, m_tipRow);
        const QFontMetrics metrics(m_model->Resolve(m_tipCol, m_tipRow).font);
        if (!shown.isEmpty() && metrics.horizontalAdvance(shown) >
                                    rect.width() - 2 * CSpreadGridDelegate::kTextMargin) {
            text = shown;
        }
    }
    if (!text.isEmpty()) {
        m_tip->ShowText(text, m_tipPos + QPoint(8, 18));
    }
}

void CSpreadGrid::HeaderClicked(int col, int headerIndex) {
    SpreadLook& look = m_model->Look();
    if (look.userSort && col >= 1) {
        // Worked out before SortByColumn overwrites the indicator. A click on a new column sorts
        // upwards, the next one on it downwards, then upwards again.
        const bool ascending =
            !(look.sortCol == col && look.sortIndicator == SortIndicatorAscending);
        SortByColumn(col, ascending);
        // Sent only for a sort from the header; a page that calls SortByColumn itself does not get
        // it.
        emit userSorted(col, ascending);
    }
    emit clicked(col, CSpreadGridModel::HeaderRowNumber(headerIndex));
}

void CSpreadGrid::HeaderDoubleClicked(int col, int headerIndex) {
    emit doubleClicked(col, CSpreadGridModel::HeaderRowNumber(headerIndex));
}

void CSpreadGrid::HeaderRightClicked(int col, int headerIndex, const QPoint& globalPos) {
    emit rightClicked(col, CSpreadGridModel::HeaderRowNumber(headerIndex), globalPos);
}

// ---------------------------------------------------------------------------------------
// Ranges

void CSpreadGrid::ClearRange(int col, int row, int col2, int row2, int what) {
    // Only clearing the text ends an edit in the range; with other flags alone the editor stays
    // open.
    if (m_editor && (what & ClearText) &&
        RangeContains(col, row, col2, row2, m_editCol, m_editRow)) {
        // The edit of a cleared cell is dropped, not written back over the cleared text.
        QLineEdit* editor = m_editor;
        m_view->CloseEditorNow(editor);
    }
    m_model->ClearRange(col, row, col2, row2, what);
}

void CSpreadGrid::InsertRows(int row, int count) {
    // m_editRow is a plain number that would not move with its row, so the edit is written back
    // before the rows shift.
    CommitAndCloseEditor();
    m_model->InsertRows(row, count);
    SyncCurrentIndex();
}

void CSpreadGrid::DeleteRows(int row, int count) {
    CommitAndCloseEditor();
    m_model->DeleteRows(row, count);
    if (m_model->MaxRows() > 0) {
        // The active row may have been among those removed, so it is brought back within the rows
        // that are left.
        m_model->SetActive(m_model->ActiveCol(),
                           std::clamp(m_model->ActiveRow(), 1, m_model->MaxRows()));
        SyncCurrentIndex();
    }
}

void CSpreadGrid::MoveRange(int col, int row, int col2, int row2, int destCol, int destRow) {
    CommitAndCloseEditor();
    m_model->MoveRange(col, row, col2, row2, destCol, destRow, false);
}

void CSpreadGrid::CopyRange(int col, int row, int col2, int row2, int destCol, int destRow) {
    CommitAndCloseEditor();
    // The last argument alone tells a copy from a move.
    m_model->MoveRange(col, row, col2, row2, destCol, destRow, true);
}

// ---------------------------------------------------------------------------------------
// Sorting

void CSpreadGrid::SetUserColAction(UserColAction action) {
    m_model->NoteLayoutChange();
    m_model->Look().userSort = action == UserColActionSort;
}

void CSpreadGrid::SetColUserSortIndicator(int col, SortIndicator indicator) {
    m_model->NoteLayoutChange();
    SpreadLook& look = m_model->Look();
    // There is one indicator for the whole sheet: giving it to a column takes it from the one
    // before. This only marks the column and sorts nothing.
    look.sortCol = col;
    look.sortIndicator = indicator;
    m_header->viewport()->update();
}

CSpreadGrid::SortIndicator CSpreadGrid::GetColUserSortIndicator(int col) const {
    const SpreadLook& look = m_model->Look();
    return col == look.sortCol ? static_cast<SortIndicator>(look.sortIndicator) : SortIndicatorNone;
}

void CSpreadGrid::SortByColumn(int col, bool ascending) {
    // Committed first so that the typed value takes part in the sort and is not written to
    // whichever row ends up in its place.
    CommitAndCloseEditor();
    m_model->SortRows(col, ascending);
    SetColUserSortIndicator(col, ascending ? SortIndicatorAscending : SortIndicatorDescending);
}

void CSpreadGrid::SetRedraw(bool redraw) {
    m_model->SetRedraw(redraw);
    // Switching redraw on drops the cached header blocks and repaints the cells, as changes may
    // have gathered in the meantime.
    if (redraw) {
        m_header->InvalidateBlocks();
        m_view->viewport()->update();
    }
}

// ---------------------------------------------------------------------------------------
// Conversions

QColor CSpreadGrid::ColorFromRef(COLORREF color) {
    // ColorNone and an invalid QColor stand for each other in both directions, so "no colour"
    // survives the round trip.
    if (color == ColorNone) {
        return QColor();
    }
    // A COLORREF keeps red in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green
    // 128 and blue 255.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

COLORREF CSpreadGrid::ColorToRef(const QColor& color) {
    if (!color.isValid()) {
        return ColorNone;
    }
    // Only the three colour bytes are carried over; an alpha value is lost.
    return static_cast<COLORREF>(color.red()) | (static_cast<COLORREF>(color.green()) << 8) |
           (static_cast<COLORREF>(color.blue()) << 16);
}

CString CSpreadGrid::ToCString(const QString& text) {
    return CStringOf(text);
}

int CSpreadGrid::ToVirtualKey(int qtKey) {
    // Translates Qt keys into Windows virtual-key codes. Letters and digits share their ASCII
    // codes and the function keys run on from 0x70, so C gives 0x43 and F5 gives 0x74.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return 0x41 + (qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return 0x30 + (qtKey - Qt::Key_0);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        return 0x70 + (qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, while Windows has one code for both, so a caller
    // has to tell them apart by the modifiers.
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    // The main Enter key and the one on the keypad give the same code.
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        break;
    }
    // Keys without an entry give 0, which is no virtual-key code.
    return 0;
}
