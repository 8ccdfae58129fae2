/*
 * Geometry for editing template objects by mouse, keys and alignment commands, in millimetres
 * rounded to tenths. The functions change the objects in place and skip indices that are out of
 * range; aligning and equal sizing take the first index as the reference and do nothing if that
 * one is invalid. Lines are treated apart throughout: their rectangle may have a negative width or
 * height, which holds their direction, while other objects are kept at a smallest size.
 */
#include "NoteDesign.h"

#include <algorithm>
#include <cmath>

namespace {

CNoteObject* ObjectAt(CNoteTemplate& note, int index) {
    if (index < 0 || index >= static_cast<int>(note.objects.size())) {
        return nullptr;
    }
    return &note.objects[static_cast<std::size_t>(index)];
}

bool IsLine(const CNoteObject& object) {
    return object.style.type == NOTE_TYPE_LINE;
}

QRectF Rounded(const QRectF& rect) {
    return QRectF(RoundNoteMm(rect.x()), RoundNoteMm(rect.y()), RoundNoteMm(rect.width()),
                  RoundNoteMm(rect.height()));
}

// A length of the same sign as the old one (a line keeps its direction).
double WithSign(double length, double old) {
    // With an old length of -3 and a new one of 5 the result is -5. An old length of 0 gives a
    // positive one.
    return old < 0 ? -std::abs(length) : std::abs(length);
}

} // namespace

double RoundNoteMm(double mm) {
    // Halves round away from zero: 12.34 becomes 12.3 and -0.25 becomes -0.3.
    return std::round(mm * 10.0) / 10.0;
}

void MoveNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, QPointF deltaMm) {
    for (int index : indices) {
        if (CNoteObject* object = ObjectAt(note, index)) {
            object->rectMm = Rounded(object->rectMm.translated(deltaMm));
        }
    }
}

void DragNoteHandle(CNoteObject& object, CNoteHandle handle, QPointF pointMm) {
    const QPointF point(RoundNoteMm(pointMm.x()), RoundNoteMm(pointMm.y()));
    QRectF& rect = object.rectMm;
    // A line has two ends, so the other two handles do nothing. Either end may pass the other,
    // which turns the width or height negative and must not be normalized away.
    if (IsLine(object)) {
        if (handle == CNoteHandle::TopLeft) {
            rect.setTopLeft(point);
        } else if (handle == CNoteHandle::BottomRight) {
            rect.setBottomRight(point);
        }
        return;
    }
    // The corner opposite the handle is the fixed one, and it can be named reliably only on a
    // normalized rectangle.
    const QRectF normal = rect.normalized();
    QPointF fixed;
    switch (handle) {
    case CNoteHandle::TopLeft:
        fixed = normal.bottomRight();
        break;
    case CNoteHandle::TopRight:
        fixed = normal.bottomLeft();
        break;
    case CNoteHandle::BottomLeft:
        fixed = normal.topRight();
        break;
    case CNoteHandle::BottomRight:
        fixed = normal.topLeft();
        break;
    case CNoteHandle::None:
        return;
    }
    // The moved corner stays on its side of the fixed one, at least the smallest size away.
    const bool left = handle == CNoteHandle::TopLeft || handle == CNoteHandle::BottomLeft;
    const bool top = handle == CNoteHandle::TopLeft || handle == CNoteHandle::TopRight;
    // With the right edge fixed at 10, dragging a left corner to 15 yields 10 minus
    // NOTE_MIN_SIZE_MM, so the object stops shrinking instead of flipping over.
    const double x = left ? std::min(point.x(), fixed.x() - NOTE_MIN_SIZE_MM)
                          : std::max(point.x(), fixed.x() + NOTE_MIN_SIZE_MM);
    const double y = top ? std::min(point.y(), fixed.y() - NOTE_MIN_SIZE_MM)
                         : std::max(point.y(), fixed.y() + NOTE_MIN_SIZE_MM);
    rect = Rounded(QRectF(QPointF(x, y), fixed).normalized());
}

void GrowNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, QPointF deltaMm) {
    for (int index : indices) {
        CNoteObject* object = ObjectAt(note, index);
        if (object == nullptr) {
            continue;
        }
        QRectF& rect = object->rectMm;
        if (IsLine(*object)) {
            // Moves the end point and leaves the start, so a line can shrink through zero and turn
            // round.
            rect.setBottomRight(rect.bottomRight() + deltaMm);
        } else {
            rect = rect.normalized();
            rect.setWidth(std::max(NOTE_MIN_SIZE_MM, rect.width() + deltaMm.x()));
            rect.setHeight(std::max(NOTE_MIN_SIZE_MM, rect.height() + deltaMm.y()));
        }
        rect = Rounded(rect);
    }
}

void AlignNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, long how) {
    if (indices.empty() || ObjectAt(note, indices.front()) == nullptr) {
        return;
    }
    const QRectF reference = ObjectAt(note, indices.front())->rectMm.normalized();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        CNoteObject* object = ObjectAt(note, indices[i]);
        if (object == nullptr) {
            continue;
        }
        // Edges are compared on normalized rectangles, but the move is applied to the stored one,
        // so a line keeps its direction. For how 1, a reference left of 10 and an object left of
        // 25 give a shift of -15.
        const QRectF normal = object->rectMm.normalized();
        QPointF delta;
        switch (how) {
        case 1:
            delta.setX(reference.left() - normal.left());
            break;
        case 2:
            delta.setX(reference.right() - normal.right());
            break;
        case 3:
            delta.setY(reference.top() - normal.top());
            break;
        case 4:
            delta.setY(reference.bottom() - normal.bottom());
            break;
        default:
            return;
        }
        object->rectMm = Rounded(object->rectMm.translated(delta));
    }
}

void SameSizeNoteObjects(CNoteTemplate& note, const std::vector<int>& indices, long how) {
    if (how < 1 || how > 3 || indices.empty() || ObjectAt(note, indices.front()) == nullptr) {
        return;
    }
    const QRectF reference = ObjectAt(note, indices.front())->rectMm.normalized();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        CNoteObject* object = ObjectAt(note, indices[i]);
        if (object == nullptr) {
            continue;
        }
        QRectF& rect = object->rectMm;
        // A line may take a length of 0 from a flat reference and so become exactly horizontal or
        // vertical; other objects stop at the smallest size.
        const double least = IsLine(*object) ? 0.0 : NOTE_MIN_SIZE_MM;
        if (how == 1 || how == 3) {
            // The stored top stays put and the sign is kept: a line of height -4 matched to a
            // reference of 10 gets -10 and still runs upwards.
            rect.setHeight(WithSign(std::max(least, reference.height()), rect.height()));
        }
        if (how == 2 || how == 3) {
            rect.setWidth(WithSign(std::max(least, reference.width()), rect.width()));
        }
        rect = Rounded(rect);
    }
}
