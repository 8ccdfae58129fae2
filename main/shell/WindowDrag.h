#pragma once

// Moving and resizing a frameless window with the left button, done by the window itself:
// a press arms it, moves with the button still held past the drag distance follow the
// pointer, and the release (or any move without the button) ends it. A press whose release
// came before any move (a touchpad tap) never moves the window.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class CWindowDrag {
public:
    // The left button went down at the global point; edges empty moves the window, else
    // those edges of its frame follow the pointer. The smallest size bounds a resize.
    void Press(const QPoint& global, const QRect& frame, Qt::Edges edges, const QSize& smallest);
    // The pointer moved; leftHeld is the button state of that move. The new frame while
    // the drag runs, nothing otherwise.
    std::optional<QRect> Move(const QPoint& global, bool leftHeld, int dragDistance);
    // The left button came up: the drag is over.
    void Release();

    bool Armed() const { return m_bArmed; }
    bool Dragging() const { return m_bDragging; }

    // Whether the left button is down now as the display server sees it (events of a
    // press and its release may still be on their way); true where it cannot be asked.
    static bool LeftButtonDownNow();

private:
    QRect Follow(const QPoint& delta) const;

    bool m_bArmed = false;
    bool m_bDragging = false;
    QPoint m_ptPress;
    QRect m_rcStart;
    Qt::Edges m_edges;
    QSize m_szSmallest;
};
