#include "WindowDrag.h"

#include "X11Display.h"

#include <algorithm>

#ifdef LUMARO_HAVE_X11
#include <X11/Xlib.h>
#endif

void CWindowDrag::Press(const QPoint& global, const QRect& frame, Qt::Edges edges,
                        const QSize& smallest) {
    m_bArmed = true;
    m_bDragging = false;
    m_ptPress = global;
    m_rcStart = frame;
    m_edges = edges;
    m_szSmallest = smallest;
}

std::optional<QRect> CWindowDrag::Move(const QPoint& global, bool leftHeld, int dragDistance) {
    if (!m_bArmed) {
        return std::nullopt;
    }
    if (!leftHeld) {
        // The release went elsewhere: never follow a pointer whose button is up.
        Release();
        return std::nullopt;
    }
    const QPoint delta = global - m_ptPress;
    if (!m_bDragging && delta.manhattanLength() < dragDistance) {
        return std::nullopt;
    }
    m_bDragging = true;
    return Follow(delta);
}

void CWindowDrag::Release() {
    m_bArmed = false;
    m_bDragging = false;
}

QRect CWindowDrag::Follow(const QPoint& delta) const {
    if (m_edges == Qt::Edges()) {
        return m_rcStart.translated(delta);
    }
    QRect frame = m_rcStart;
    const int minWidth = std::max(1, m_szSmallest.width());
    const int minHeight = std::max(1, m_szSmallest.height());
    if (m_edges & Qt::LeftEdge) {
        frame.setLeft(std::min(m_rcStart.left() + delta.x(), m_rcStart.right() + 1 - minWidth));
    }
    if (m_edges & Qt::RightEdge) {
        frame.setRight(std::max(m_rcStart.right() + delta.x(), m_rcStart.left() + minWidth - 1));
    }
    if (m_edges & Qt::TopEdge) {
        frame.setTop(std::min(m_rcStart.top() + delta.y(), m_rcStart.bottom() + 1 - minHeight));
    }
    if (m_edges & Qt::BottomEdge) {
        frame.setBottom(std::max(m_rcStart.bottom() + delta.y(), m_rcStart.top() + minHeight - 1));
    }
    return frame;
}

bool CWindowDrag::LeftButtonDownNow() {
#ifdef LUMARO_HAVE_X11
    Display* display = ApplicationX11Display();
    if (display == nullptr) {
        return true;
    }
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                       &mask)) {
        return true;
    }
    return (mask & Button1Mask) != 0;
#else
    return true;
#endif
}
