// The designer side of CNote: selecting (also several objects), moving and resizing by mouse
// and keys, aligning and sizing alike, with undo and redo.

#include "Note.h"

#include "NoteBandDialog.h"
#include "NoteObjectDialog.h"
#include "NoteOverlayDialog.h"

#include "ProgramFolder.h"
#include "QtText.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The designer keeps objects in millimetres and does its hit tests in widget pixels, so the
// constants here come in both units; those ending in Mm are millimetres.
constexpr double kSheetMargin = 10.0;  // pixels around the sheet
constexpr double kGrip = 4.0;          // pixels a click may miss a line or a handle by
constexpr double kHandleSize = 7.0;    // pixels
constexpr double kDragThreshold = 3.0; // pixels before a press becomes a drag
constexpr double kKeyStepMm = 1.0;
constexpr std::size_t kMaxUndoSteps = 200;
// Pictures larger than this are not embedded: the template has to stay well below its limit.
constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;
constexpr double kPictureDpi = 96.0;
constexpr double kMmPerInch = 25.4;
constexpr long kToolLine = 1;
constexpr long kToolRect = 2;
constexpr long kToolText = 3;
// Sizes of an object drawn by a click, in millimetres.
constexpr double kClickLineMm = 30.0;
constexpr double kClickBoxWidthMm = 30.0;
constexpr double kClickRectHeightMm = 15.0;
constexpr double kClickTextHeightMm = 6.0;

// Projects the point onto the segment and measures to the nearest place on it. Despite its name,
// length holds the squared length, which is what the division for t needs. For the point (3,4) and
// a segment from (0,0) to (10,0), t is 30 / 100 = 0.3, the nearest place is (3,0) and the result
// 4.
double DistanceToSegment(QPointF point, QPointF from, QPointF to) {
    const QPointF along = to - from;
    const double length = QPointF::dotProduct(along, along);
    double t = 0.0;
    // A segment with both ends on one spot has no direction; t stays 0 and the distance is the one
    // to that spot, without a division by zero.
    if (length > 0.0) {
        t = std::clamp(QPointF::dotProduct(point - from, along) / length, 0.0, 1.0);
    }
    const QPointF nearest = from + along * t;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

// Compares the number of objects and their rectangles, nothing else. A change of text, font, band,
// table or overlay counts as "same" here, so code that changes one of those has to call
// EndStep(bool) with its own answer.
bool SameGeometry(const CNoteTemplate& a, const CNoteTemplate& b) {
    if (a.objects.size() != b.objects.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.objects.size(); ++i) {
        if (a.objects[i].rectMm != b.objects[i].rectMm) {
            return false;
        }
    }
    return true;
}

// The handles of an object drawn at rect (a line's rect keeps its direction).
std::vector<std::pair<CNoteHandle, QPointF>> Handles(const CNoteObject& object,
                                                     const QRectF& rect) {
    // A line's two handles are its start and its end, whichever way it runs. From (0,10) to (20,0)
    // the rect is 20 wide and -10 high, and normalizing it would put the handles on the other
    // diagonal.
    if (object.style.type == NOTE_TYPE_LINE) {
        return {{CNoteHandle::TopLeft, rect.topLeft()},
                {CNoteHandle::BottomRight, rect.bottomRight()}};
    }
    const QRectF normal = rect.normalized();
    return {{CNoteHandle::TopLeft, normal.topLeft()},
            {CNoteHandle::TopRight, normal.topRight()},
            {CNoteHandle::BottomLeft, normal.bottomLeft()},
            {CNoteHandle::BottomRight, normal.bottomRight()}};
}

// The 1 mm step of an arrow key; false for other keys.
bool ArrowStep(int key, QPointF& delta) {
    switch (key) {
    case Qt::Key_Left:
        delta = QPointF(-kKeyStepMm, 0);
        return true;
    case Qt::Key_Right:
        delta = QPointF(kKeyStepMm, 0);
        return true;
    case Qt::Key_Up:
        delta = QPointF(0, -kKeyStepMm);
        return true;
    case Qt::Key_Down:
        delta = QPointF(0, kKeyStepMm);
        return true;
    default:
        return false;
    }
}

} // namespace

// Works out where paper and bands lie in the widget, in pixels, with scale in pixels per
// millimetre. It is computed afresh at every call, so a resize or a change of the panel needs no
// cache to be refreshed.
CNote::CSheet CNote::Sheet() const {
    CSheet sheet;
    const CNotePageSetup setup = EffectiveSetup();
    const QSizeF paper = setup.paperMm;
    const int panel = FieldPanelWidth();
    // The tighter direction decides. With no panel, a widget of 820 x 1208 and paper of 210 x 297
    // mm, the width gives 800 / 210 = 3.81 and the height 1188 / 297 = 4, so 3.81 is taken. The
    // lower bound keeps the scale positive in a tiny widget, as mouse positions are divided by it.
    sheet.scale = std::max(0.01, std::min((width() - panel - 2 * kSheetMargin) / paper.width(),
                                          (height() - 2 * kSheetMargin) / paper.height()));
    sheet.paper = QRectF(panel + kSheetMargin, kSheetMargin, paper.width() * sheet.scale,
                         paper.height() * sheet.scale);
    const QPointF originMm(setup.marginsMm.left() + m_nOriginX, setup.marginsMm.top() + m_nOriginY);
    sheet.header = sheet.paper.topLeft() + originMm * sheet.scale;
    // The designer shows a full page of entries, so the footer follows the last row.
    const CNoteTable& table = m_template.table;
    // Counted from the header origin: a table starting at 20 mm with a heading of 8 mm and 10 rows
    // of 6 mm puts the footer at 88 mm. With an empty table the footer begins at the table's own
    // origin.
    double footerMm = table.originMm.y();
    if (!table.IsEmpty()) {
        const long rows = EffectiveEntriesPerPage(m_nEntriesPerPage, static_cast<int>(m_nPageKind));
        footerMm += table.headingHeightMm + rows * table.rowHeightMm;
    }
    sheet.footer = sheet.header + QPointF(0, footerMm * sheet.scale);
    return sheet;
}

// Object rectangles are relative to their band. Whoever converts between pixels and millimetres
// has to use this origin for both directions, or footer objects land in the header's place.
QPointF CNote::BandOrigin(const CSheet& sheet, const CNoteObject& object) const {
    return object.band == CNoteBand::Footer ? sheet.footer : sheet.header;
}

// The size keeps its sign, so a line drawn upwards or to the left comes back with a negative
// height or width; callers normalize where they need a proper rectangle. An invalid index or a
// designer without a template gives an empty rectangle.
QRectF CNote::ObjectRectInWidget(int index) const {
    if (!m_bLoaded || index < 0 || index >= static_cast<int>(m_template.objects.size())) {
        return QRectF();
    }
    const CSheet sheet = Sheet();
    const CNoteObject& object = m_template.objects[static_cast<std::size_t>(index)];
    const QRectF& mm = object.rectMm;
    return QRectF(BandOrigin(sheet, object) + mm.topLeft() * sheet.scale, mm.size() * sheet.scale);
}

QRectF CNote::TableRectInWidget() const {
    const CNoteTable& table = m_template.table;
    if (!m_bLoaded || table.IsEmpty()) {
        return QRectF();
    }
    const CSheet sheet = Sheet();
    // Gets the height back from the footer position instead of counting rows again, so the frame
    // ends exactly where the footer begins. With the footer at 88 mm and the table at 20 mm it is
    // 68 mm.
    const double heightMm = (sheet.footer - sheet.header).y() / sheet.scale - table.originMm.y();
    return QRectF(sheet.header + table.originMm * sheet.scale,
                  QSizeF(table.WidthMm(), heightMm) * sheet.scale);
}

// The part of the table that reacts to a press. The rows below it do not, so a rubber band can be
// started there.
QRectF CNote::TableGripInWidget() const {
    const QRectF whole = TableRectInWidget();
    if (whole.isEmpty()) {
        return QRectF();
    }
    // A table without a heading row is taken by a strip of 2 mm at its top.
    const double heightMm = std::max(2.0, m_template.table.headingHeightMm);
    return QRectF(whole.topLeft(), QSizeF(whole.width(), heightMm * Sheet().scale));
}

void CNote::SelectTable(bool selected) {
    if (m_bTableSelected != selected) {
        m_bTableSelected = selected;
        update();
    }
}

// Changes the template without opening an undo step or repainting; the callers, a mouse drag and
// the arrow keys, do both around it.
void CNote::MoveTable(QPointF deltaMm) {
    CNoteTable& table = m_template.table;
    table.originMm = QPointF(RoundNoteMm(table.originMm.x() + deltaMm.x()),
                             RoundNoteMm(table.originMm.y() + deltaMm.y()));
}

int CNote::ObjectAt(QPointF point) const {
    // Runs from the last object to the first, so where several overlap the one later in the list
    // is found.
    for (int i = static_cast<int>(m_template.objects.size()) - 1; i >= 0; --i) {
        const CNoteObject& object = m_template.objects[static_cast<std::size_t>(i)];
        const QRectF rect = ObjectRectInWidget(i);
        switch (object.style.type) {
        case NOTE_TYPE_LINE:
            // Measured against the line itself and not its rectangle, since a long diagonal would
            // otherwise catch clicks far away from it.
            if (DistanceToSegment(point, rect.topLeft(), rect.bottomRight()) <= kGrip) {
                return i;
            }
            break;
        case NOTE_TYPE_RECT: { // by its frame, so that what lies inside stays reachable
            const QRectF normal = rect.normalized();
            const QRectF outer = normal.adjusted(-kGrip, -kGrip, kGrip, kGrip);
            const QRectF inner = normal.adjusted(kGrip, kGrip, -kGrip, -kGrip);
            // For a frame from (100,100) to (200,150), a click at (102,125) lies between outer and
            // inner and hits, while (150,125) lies within inner and misses. A frame less than 8
            // pixels high or wide leaves no valid inner, and then the whole outer area counts.
            if (outer.contains(point) && !(inner.isValid() && inner.contains(point))) {
                return i;
            }
            break;
        }
        default:
            if (rect.normalized().adjusted(-2, -2, 2, 2).contains(point)) {
                return i;
            }
            break;
        }
    }
    return -1;
}

// Looks at selected objects alone, the one selected last first. *index is written just when a
// handle is found, so callers have to test the returned handle before using it. The indices in
// m_design must be valid here, which ChangeSelection sees to.
CNoteHandle CNote::HandleAt(QPointF point, int* index) const {
    for (auto it = m_design.rbegin(); it != m_design.rend(); ++it) {
        const CNoteObject& object = m_template.objects[static_cast<std::size_t>(*it)];
        for (const auto& [handle, at] : Handles(object, ObjectRectInWidget(*it))) {
            if (std::abs(point.x() - at.x()) <= kGrip && std::abs(point.y() - at.y()) <= kGrip) {
                *index = *it;
                return handle;
            }
        }
    }
    return CNoteHandle::None;
}

void CNote::PaintDesign(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor accent(0x1E, 0x78, 0xD7);
    for (int index : m_design) {
        const CNoteObject& object = m_template.objects[static_cast<std::size_t>(index)];
        const QRectF rect = ObjectRectInWidget(index);
        if (object.style.type != NOTE_TYPE_LINE) {
            painter.setPen(QPen(accent, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect.normalized());
        }
        painter.setPen(QPen(accent, 1));
        // The first selected object has filled handles and the others white ones, because Align
        // and SameSize take their measure from the first.
        painter.setBrush(index == m_design.front() ? accent : QColor(Qt::white));
        for (const auto& handle : Handles(object, rect)) {
            painter.drawRect(QRectF(handle.second.x() - kHandleSize / 2,
                                    handle.second.y() - kHandleSize / 2, kHandleSize, kHandleSize));
        }
    }
    // The small square at the top left corner marks the table as selected; HandleAt does not know
    // it, and the table cannot be resized with it.
    if (m_bTableSelected) {
        const QRectF table = TableRectInWidget();
        painter.setPen(QPen(accent, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(table.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(accent, 1));
        painter.setBrush(accent);
        painter.drawRect(QRectF(table.left() - kHandleSize / 2, table.top() - kHandleSize / 2,
                                kHandleSize, kHandleSize));
    }
    if (m_drag == Drag::Band && m_bDragStarted) {
        painter.setPen(QPen(accent, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(m_dragFrom, m_dragTo).normalized());
    }
    if (m_drag == Drag::Draw && m_bDragStarted) { // what the release will draw
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        if (m_nDrawTool == kToolLine) {
            painter.drawLine(m_dragFrom, m_dragTo);
        } else {
            painter.drawRect(QRectF(m_dragFrom, m_dragTo).normalized());
        }
    }
    painter.restore();
}

// Forgets selection, history and any drag under way, as their indices and snapshots belong to the
// template edited so far. Closing the open step makes a later EndStep do nothing instead of
// recording an outdated copy.
void CNote::ResetDesign() {
    const bool hadSelection = !m_design.empty();
    m_design.clear();
    m_bTableSelected = false;
    m_undo.clear();
    m_redo.clear();
    m_drag = Drag::None;
    m_bStepOpen = false;
    if (hadSelection) {
        EmitSelection();
    }
}

// Takes a copy of the whole template, so it has to come before the change. During a drag the copy
// stays open from press to release and also serves as the starting geometry for mouseMoveEvent.
void CNote::BeginStep() {
    m_stepStart = m_template;
    m_bStepOpen = true;
}

// For steps that move, resize, add or remove objects. A click without movement or an alignment
// that shifts nothing leaves the geometry equal and so no entry in the history.
void CNote::EndStep() {
    EndStep(!SameGeometry(m_stepStart, m_template));
}

void CNote::EndStep(bool changed) {
    // Without an open step m_stepStart may be outdated or already moved from, so nothing is
    // recorded.
    if (!m_bStepOpen) {
        return;
    }
    m_bStepOpen = false;
    // Returning before the redo list is cleared matters: an action that changed nothing must not
    // cost the user the steps that can still be redone.
    if (!changed) {
        return;
    }
    m_undo.push_back(std::move(m_stepStart));
    // The 201st step pushes out the oldest, which limits the memory taken by the full copies.
    if (m_undo.size() > kMaxUndoSteps) {
        m_undo.erase(m_undo.begin());
    }
    // The undone states followed from a template that has now taken another course, so they can no
    // longer be redone.
    m_redo.clear();
    NotifyUndo();
    update();
}

void CNote::NotifyUndo() {
    Notify(u"UndoRedoChange",
           QVariant::fromValue<qlonglong>(static_cast<qlonglong>(m_undo.size())));
}

void CNote::SetDesignSelection(std::vector<int> indices) {
    ChangeSelection(std::move(indices));
}

// The way by which the selection is set: it keeps the order, drops indices out of range and keeps
// the first of duplicates, so {2, 7, 2, 0} with five objects becomes {2, 0}. Painting, handles and
// dialogs index the objects with m_design unchecked and rely on this.
void CNote::ChangeSelection(std::vector<int> indices) {
    std::vector<int> kept;
    for (int index : indices) {
        if (index >= 0 && index < static_cast<int>(m_template.objects.size()) &&
            std::find(kept.begin(), kept.end(), index) == kept.end()) {
            kept.push_back(index);
        }
    }
    if (!kept.empty()) {
        SelectTable(false); // objects and the table are not selected together
    }
    // Listeners hear of real changes alone; since order counts in the comparison, a new first
    // object is one.
    if (kept == m_design) {
        return;
    }
    m_design = std::move(kept);
    EmitSelection();
    update();
}

// Fields are counted with the texts, rectangles and pictures as others. Two lines, a field and a
// rectangle are reported as 4, 0, 0, 2, 1, 1. It reads the objects through m_design, so the
// selection has to match the template when it is called.
void CNote::EmitSelection() {
    short lines = 0;
    short texts = 0;
    short others = 0;
    for (int index : m_design) {
        switch (m_template.objects[static_cast<std::size_t>(index)].style.type) {
        case NOTE_TYPE_LINE:
            ++lines;
            break;
        case NOTE_TYPE_TEXT:
        case NOTE_TYPE_FIELD:
            ++texts;
            break;
        default:
            ++others;
            break;
        }
    }
    emit OnSelectionChange(static_cast<short>(m_design.size()), 0, 0, lines, texts, others);
}

// Needs two objects, the first being the one whose edges the others follow. It is the object at
// the front of m_design, so the order of selecting decides the outcome.
void CNote::Align(long how) {
    if (m_design.size() < 2 || how < 1 || how > 4) {
        return;
    }
    BeginStep();
    AlignNoteObjects(m_template, m_design, how);
    EndStep();
}

void CNote::SameSize(long how) {
    if (m_design.size() < 2 || how < 1 || how > 3) {
        return;
    }
    BeginStep();
    SameSizeNoteObjects(m_template, m_design, how);
    EndStep();
}

bool CNote::Undo() {
    // Refused during a drag: the drag reads its starting geometry from m_stepStart by the indices
    // of the current template, and swapping the template beneath it would break that match.
    if (m_undo.empty() || m_drag != Drag::None) {
        return false;
    }
    // The current state goes to the other list before it is replaced. With A and B in the undo
    // list and C on screen, this leaves A to undo, B on screen and C to redo.
    m_redo.push_back(std::move(m_template));
    m_template = std::move(m_undo.back());
    m_undo.pop_back();
    ChangeSelection(m_design); // drops objects the step removed
    NotifyUndo();
    update();
    return true;
}

// The mirror of Undo. It pushes onto the undo list directly and not through EndStep, which would
// clear the remaining redo steps.
bool CNote::Redo() {
    if (m_redo.empty() || m_drag != Drag::None) {
        return false;
    }
    m_undo.push_back(std::move(m_template));
    m_template = std::move(m_redo.back());
    m_redo.pop_back();
    ChangeSelection(m_design);
    NotifyUndo();
    update();
    return true;
}

// Any value outside 1 to 3 becomes 0, which means selecting; a press then looks for handles and
// objects instead of drawing.
void CNote::SetDrawTool(long tool) {
    m_nDrawTool = tool >= kToolLine && tool <= kToolText ? tool : 0;
    setCursor(m_nDrawTool != 0 ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Takes both points in widget pixels and turns them into an object in the coordinates of its band.
// The band follows from where the drawing began, even when the drag ends in the other one.
void CNote::DrawObject(QPointF from, QPointF to, bool dragged) {
    const CSheet sheet = Sheet();
    CNoteObject object;
    // Below the top of the footer band it belongs to the footer.
    object.band = from.y() >= sheet.footer.y() ? CNoteBand::Footer : CNoteBand::Header;
    const QPointF origin = BandOrigin(sheet, object);
    // At 4 pixels per millimetre, a point 40 right of and 20 below the band origin becomes (10, 5)
    // mm. Both ends use the same origin, so the size does not depend on the band.
    const QPointF start = (from - origin) / sheet.scale;
    QPointF end = (to - origin) / sheet.scale;
    switch (m_nDrawTool) {
    case kToolLine:
        object.style.type = NOTE_TYPE_LINE;
        if (!dragged) {
            end = start + QPointF(kClickLineMm, 0);
        }
        break;
    case kToolRect:
        object.style.type = NOTE_TYPE_RECT;
        if (!dragged) {
            end = start + QPointF(kClickBoxWidthMm, kClickRectHeightMm);
        }
        break;
    default:
        object.style.type = NOTE_TYPE_TEXT;
        object.text = QStringLiteral("文本");
        if (!dragged) {
            end = start + QPointF(kClickBoxWidthMm, kClickTextHeightMm);
        }
        break;
    }
    QRectF rect(start, end);
    // A box dragged from (50,40) to (20,25) is turned into one at (20,25) of 30 x 15. A line keeps
    // the size -30 x -15, since the sign holds its direction, and may be flat.
    if (object.style.type != NOTE_TYPE_LINE) {
        rect = rect.normalized();
        rect.setWidth(std::max(NOTE_MIN_SIZE_MM, rect.width()));
        rect.setHeight(std::max(NOTE_MIN_SIZE_MM, rect.height()));
    }
    object.rectMm = QRectF(RoundNoteMm(rect.x()), RoundNoteMm(rect.y()), RoundNoteMm(rect.width()),
                           RoundNoteMm(rect.height()));
    BeginStep();
    m_template.objects.push_back(std::move(object));
    EndStep();
    // A tool draws one object and is then put down, so the next press selects again.
    SetDrawTool(0);
    ChangeSelection({static_cast<int>(m_template.objects.size()) - 1});
}

// Kind 0 edits the bands, 1 the selected objects and 2 the overlay; other values do nothing. The
// dialogs work on their own result, and the template is touched after they are accepted, so
// cancelling leaves neither a change nor an undo step.
void CNote::EditDialog(long kind) {
    if (!m_bLoaded) {
        return;
    }
    if (kind == 0 || kind == 2) {
        CNoteTemplate edited;
        if (kind == 0) {
            CNoteBandDialog dialog(m_template, this);
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            edited = dialog.Result();
        } else {
            CNoteOverlayDialog dialog(m_template.overlay, EffectiveSetup().PrintableMm().size(),
                                      this);
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            edited = m_template;
            edited.overlay = dialog.Result();
        }
        BeginStep();
        const QByteArray before = NoteTemplateToJson(m_template);
        m_template = std::move(edited);
        // The written form of the template is compared because SameGeometry would miss a changed
        // text, colour or overlay. Accepting a dialog without changing anything adds no step.
        EndStep(NoteTemplateToJson(m_template) != before);
        update();
        return;
    }
    if (kind != 1 || m_design.empty()) {
        return;
    }
    QStringList fields;
    // The first column of a row is the field's caption; rows without one are not offered.
    for (const QVariant& row : m_fieldList.toList()) {
        const QVariantList columns = row.toList();
        if (!columns.isEmpty() && !columns.front().toString().isEmpty()) {
            fields << columns.front().toString();
        }
    }
    const std::size_t first = static_cast<std::size_t>(m_design.front());
    CNoteObjectDialog dialog(m_template.objects[first], fields, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const CNoteObject edited = dialog.Result();
    BeginStep();
    const QByteArray before = NoteTemplateToJson(m_template);
    // The first object takes the dialog's result whole, the others just what suits their type.
    // With a field first and a text and a line after it, the text gets font, alignment and text
    // colour, while the line gets nothing but the print flag.
    for (int index : m_design) {
        CNoteObject& object = m_template.objects[static_cast<std::size_t>(index)];
        if (index == m_design.front()) {
            object = edited;
            continue;
        }
        const bool drawing =
            object.style.type == NOTE_TYPE_LINE || object.style.type == NOTE_TYPE_RECT;
        const bool writing =
            object.style.type == NOTE_TYPE_TEXT || object.style.type == NOTE_TYPE_FIELD;
        const bool editedWriting =
            edited.style.type == NOTE_TYPE_TEXT || edited.style.type == NOTE_TYPE_FIELD;
        if (writing && editedWriting) {
            object.font = edited.font;
            object.align = edited.align;
            object.style.textColor = edited.style.textColor;
        } else if (drawing && !editedWriting && edited.style.type != NOTE_TYPE_PICTURE) {
            object.style.lineColor = edited.style.lineColor;
        }
        object.style.printVisible = edited.style.printVisible;
    }
    EndStep(NoteTemplateToJson(m_template) != before);
    update();
}

// Reads a bmp or ico file, turns it into PNG and adds it at the origin of its band as one undoable
// step. Whatever fails before that returns FALSE with the template unchanged.
BOOL CNote::InsertPicture(const CString& path) {
    if (!m_bLoaded) {
        return FALSE;
    }
    const QString file = QStringOf(ResolveProgramPath(path));
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QStringLiteral("bmp") && suffix != QStringLiteral("ico")) {
        return FALSE;
    }
    QFile input(file);
    // The size is checked before reading, so a huge file is never loaded. Exactly 4 MB still
    // passes.
    if (!input.open(QIODevice::ReadOnly) || input.size() > kMaxPictureBytes) {
        return FALSE;
    }
    const QByteArray bytes = input.readAll();
    // The content decides, not the name: it has to read as the picture its name says.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, suffix.toLatin1());
    // Restricts the reader to the format named by the suffix. Otherwise it would try others, and a
    // file of another kind named .bmp would be accepted.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        return FALSE;
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) {
        return FALSE;
    }
    CNoteObject object;
    object.style.type = NOTE_TYPE_PICTURE;
    object.picture = png;
    const QSizeF area = EffectiveSetup().PrintableMm().size();
    // Pixels are taken at 96 to the inch whatever the file says: 960 pixels become 960 * 25.4 / 96
    // = 254 mm.
    QSizeF size(image.width() * kMmPerInch / kPictureDpi,
                image.height() * kMmPerInch / kPictureDpi);
    if (size.width() > area.width() || size.height() > area.height()) {
        size.scale(area, Qt::KeepAspectRatio); // a large picture fits the page
    }
    // The minimum is applied after rounding: a picture one pixel wide would measure 0.3 mm and is
    // raised to 1 mm, so that it can still be grabbed.
    object.rectMm = QRectF(0, 0, std::max(NOTE_MIN_SIZE_MM, RoundNoteMm(size.width())),
                           std::max(NOTE_MIN_SIZE_MM, RoundNoteMm(size.height())));
    BeginStep();
    m_template.objects.push_back(std::move(object));
    EndStep();
    ChangeSelection({static_cast<int>(m_template.objects.size()) - 1});
    return TRUE;
}

// Decides what the press starts, in this order: drawing, a handle, an object, the table, a rubber
// band. Move, Resize and Table open an undo step here that mouseReleaseEvent closes; Draw opens
// its own on release, and Band changes no template.
void CNote::mousePressEvent(QMouseEvent* event) {
    if (!m_bLoaded || event->button() != Qt::LeftButton || m_drag != Drag::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF point = event->position();
    const bool adding = (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    m_dragFrom = m_dragTo = point;
    m_bDragStarted = false;
    if (m_nDrawTool != 0) {
        m_drag = Drag::Draw;
        return;
    }
    int index = -1;
    // Handles come before objects, so a corner covered by another object can still be pulled. With
    // Ctrl or Shift they are skipped, or a click near a corner would resize instead of toggling.
    const CNoteHandle handle = adding ? CNoteHandle::None : HandleAt(point, &index);
    if (handle != CNoteHandle::None) {
        m_drag = Drag::Resize;
        m_dragHandle = handle;
        m_nDragObject = index;
        BeginStep();
        return;
    }
    index = ObjectAt(point);
    // Asked after the objects, so an object lying on the table's heading stays reachable.
    if (index < 0 && !adding && TableGripInWidget().contains(point)) {
        ChangeSelection({});
        SelectTable(true);
        m_drag = Drag::Table;
        BeginStep();
        return;
    }
    SelectTable(false);
    if (index >= 0) {
        std::vector<int> selection = m_design;
        const auto found = std::find(selection.begin(), selection.end(), index);
        // Toggling starts no drag, and m_drag stays None. An added object goes to the end, which
        // keeps the first one as the measure for aligning.
        if (adding) {
            if (found != selection.end()) {
                selection.erase(found);
            } else {
                selection.push_back(index);
            }
            ChangeSelection(std::move(selection));
            return;
        }
        // Pressing an object that is already selected leaves the selection as it is, so that
        // several can be dragged together; any other object replaces the selection.
        if (found == selection.end()) {
            ChangeSelection({index});
        }
        m_drag = Drag::Move;
        BeginStep();
        return;
    }
    if (!adding) {
        ChangeSelection({});
    }
    m_drag = Drag::Band;
}

void CNote::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag == Drag::None) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF point = event->position();
    m_dragTo = point;
    // A jitter of less than 3 pixels stays a click. Once passed, the threshold no longer counts,
    // so a drag can be brought back to where it began.
    if (!m_bDragStarted && (point - m_dragFrom).manhattanLength() < kDragThreshold) {
        return;
    }
    m_bDragStarted = true;
    const CSheet sheet = Sheet();
    if (m_drag == Drag::Move) {
        // Puts back the geometry from the press and then applies the whole distance, not the bit
        // since the last event. Positions are rounded to 0.1 mm, and many small moves would each
        // lose their fraction: at 4 pixels per millimetre one pixel is 0.25 mm.
        for (int index : m_design) {
            const auto i = static_cast<std::size_t>(index);
            m_template.objects[i].rectMm = m_stepStart.objects[i].rectMm;
        }
        MoveNoteObjects(m_template, m_design, (point - m_dragFrom) / sheet.scale);
    } else if (m_drag == Drag::Table) {
        m_template.table.originMm = m_stepStart.table.originMm;
        MoveTable((point - m_dragFrom) / sheet.scale);
    } else if (m_drag == Drag::Resize) {
        const auto i = static_cast<std::size_t>(m_nDragObject);
        CNoteObject& object = m_template.objects[i];
        // Starts from the rectangle at the press again, so a handle pulled past the limits and
        // back gives the same result as a direct drag.
        object.rectMm = m_stepStart.objects[i].rectMm;
        DragNoteHandle(object, m_dragHandle, (point - BandOrigin(sheet, object)) / sheet.scale);
    }
    update();
}

void CNote::mouseReleaseEvent(QMouseEvent* event) {
    if (m_drag == Drag::None || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = m_drag;
    // Cleared before the work below, while the kind of drag lives on in the local copy; signals
    // sent from there then find the designer idle, with Undo available.
    m_drag = Drag::None;
    if (drag == Drag::Draw) {
        DrawObject(m_dragFrom, event->position(), m_bDragStarted);
    } else if (drag == Drag::Band) {
        if (m_bDragStarted) {
            const QRectF band = QRectF(m_dragFrom, event->position()).normalized();
            const bool adding =
                (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
            // With Ctrl or Shift the objects met are added to the selection. One that is already
            // in it is listed twice here, and ChangeSelection drops the second.
            std::vector<int> selection = adding ? m_design : std::vector<int>();
            for (int i = 0; i < static_cast<int>(m_template.objects.size()); ++i) {
                // Flat lines have an empty rectangle: widen it to be met.
                const QRectF rect =
                    ObjectRectInWidget(i).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
                if (band.intersects(rect)) {
                    selection.push_back(i);
                }
            }
            ChangeSelection(std::move(selection));
        }
    } else if (drag == Drag::Table) {
        // Geometry of objects says nothing about the table, so its origin is compared here.
        EndStep(m_template.table.originMm != m_stepStart.table.originMm);
    } else {
        EndStep();
    }
    m_bDragStarted = false;
    update();
}

void CNote::mouseDoubleClickEvent(QMouseEvent* event) {
    // The press before it did the selecting; a second one would undo a Ctrl toggle.
    event->accept();
}

// Keys are left to the base class during a drag, because each change below opens a step of its own
// and would overwrite the copy the drag works from.
void CNote::keyPressEvent(QKeyEvent* event) {
    if (!m_bLoaded || m_drag != Drag::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape && m_nDrawTool != 0) {
        SetDrawTool(0);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        std::vector<int> all(m_template.objects.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(i);
        }
        ChangeSelection(std::move(all));
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        Undo();
        return;
    }
    if (event->matches(QKeySequence::Redo) ||
        (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        Redo();
        return;
    }
    if (m_design.empty() && m_bTableSelected && event->modifiers() == Qt::NoModifier) {
        QPointF delta;
        if (!ArrowStep(event->key(), delta)) {
            QWidget::keyPressEvent(event);
            return;
        }
        BeginStep();
        MoveTable(delta);
        // Recorded without comparing, since SameGeometry does not look at the table.
        EndStep(true);
        update();
        return;
    }
    if (m_design.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        BeginStep();
        std::vector<int> doomed = m_design;
        // Removes from the highest index down. With 1 and 3 selected, taking out 1 first would
        // move object 3 to place 2, and the wrong one would go next.
        std::sort(doomed.rbegin(), doomed.rend());
        for (int index : doomed) {
            m_template.objects.erase(m_template.objects.begin() + index);
        }
        // Emptied before EmitSelection, which would otherwise look up objects that are gone.
        m_design.clear();
        EmitSelection();
        EndStep();
        return;
    }
    QPointF delta;
    if (!ArrowStep(event->key(), delta)) {
        QWidget::keyPressEvent(event);
        return;
    }
    BeginStep();
    // With Shift the arrows change the size at the right and bottom, otherwise the position. Each
    // key press, repeats included, is an undo step of its own.
    if (event->modifiers() & Qt::ShiftModifier) {
        GrowNoteObjects(m_template, m_design, delta);
    } else {
        MoveNoteObjects(m_template, m_design, delta);
    }
    EndStep();
}
