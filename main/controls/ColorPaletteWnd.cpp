/*
 * Tracks the mouse over a grid of colours and reports the one chosen to the owning button.
 * SetColors sets the colour to fall back on, OnPress the point where the drag began; OnMove then
 * previews the colour under the pointer and OnRelease hands the preview to the owner. Mouse events
 * reach these methods from the button during a drag and from this window's own handlers otherwise.
 */
#include "ColorPaletteWnd.h"

#include "ColorPaletteButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The hovered cell survives from one opening to the next.
int g_hoveredCell = -1;

} // namespace

CColorPaletteWnd::CColorPaletteWnd(CColorPaletteButton* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_owner(owner) {
    setWindowTitle(QStringLiteral("Palatte"));
    setFixedSize(CColorPaletteButton::PALETTE_WIDTH, CColorPaletteButton::PALETTE_HEIGHT);
    // Without tracking, Qt would report moves only while a button is held.
    setMouseTracking(true);
    m_font.setPixelSize(12);
    m_current = m_start = FromQColor(QPalette().color(QPalette::Button));
}

CColorPaletteWnd::~CColorPaletteWnd() = default;

int CColorPaletteWnd::HoveredCell() const {
    return g_hoveredCell;
}

void CColorPaletteWnd::SetColors(COLORREF colour) {
    m_current = m_start = colour;
    update();
}

void CColorPaletteWnd::OnPress(const QPoint& screenPoint) {
    m_press = screenPoint;
    m_moved = false;
    update();
}

void CColorPaletteWnd::OnMove(const QPoint& screenPoint) {
    // A move that has not left the press point does not count as a drag.
    if (screenPoint == m_press) {
        return;
    }
    m_moved = true;
    const QPoint local = mapFromGlobal(screenPoint);
    if (local.x() >= 0 && local.x() < width() && local.y() >= 0 && local.y() < 120) {
        const int cell = CColorPaletteButton::CellAt(local.x(), local.y());
        if (cell != g_hoveredCell) {
            g_hoveredCell = cell;
            // Between cells the last preview stays, so a release there still picks that colour.
            if (cell >= 0) {
                m_current = CColorPaletteButton::CellColor(cell);
            }
        }
    } else {
        // Off the cells the preview returns to the starting colour, so a release there changes
        // nothing.
        m_current = m_start;
        if (!rect().contains(local)) {
            g_hoveredCell = -1;
        }
    }
    update();
}

void CColorPaletteWnd::OnRelease(const QPoint& screenPoint) {
    // A click without movement also reports, with the starting colour, which makes the owner close
    // the palette.
    if ((m_moved || screenPoint == m_press) && m_owner != nullptr) {
        m_owner->OnPaletteRelease(m_current);
    }
}

void CColorPaletteWnd::mouseMoveEvent(QMouseEvent* event) {
    OnMove(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CColorPaletteWnd::mouseReleaseEvent(QMouseEvent* event) {
    OnRelease(event->globalPosition().toPoint());
}

void CColorPaletteWnd::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    for (int cell = 0; cell < 19 * 12; ++cell) {
        const int x = (cell % 19) * 10;
        const int y = (cell / 19) * 10;
        dc.fillRect(x, y, 9, 9, ToQColor(CColorPaletteButton::CellColor(cell)));
    }
    dc.setPen(Qt::black);
    for (int l = 0; l <= 17; ++l) {
        dc.drawLine(10 * l + 9, 0, 10 * l + 9, 119);
    }
    for (int l = 0; l <= 11; ++l) {
        dc.drawLine(0, 10 * l + 9, 189, 10 * l + 9);
    }
    dc.fillRect(0, 120, width(), 30, Qt::lightGray);
    dc.drawRect(4, 124, 37, 20);
    dc.fillRect(QRect(QPoint(5, 125), QPoint(40, 143)), ToQColor(m_current));
    dc.setFont(m_font);
    // drawText takes the baseline, so adding the ascent puts the top of the text at 127.
    dc.drawText(80, 127 + QFontMetrics(m_font).ascent(),
                QString::asprintf("#%02X%02X%02X", GetRValue(m_current), GetGValue(m_current),
                                  GetBValue(m_current)));
    if (g_hoveredCell >= 0) {
        const int x = (g_hoveredCell % 19) * 10;
        const int y = (g_hoveredCell / 19) * 10;
        dc.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The outline lies on the surrounding grid lines: cell 21 is drawn from (19, 9) to (29,
        // 19).
        dc.drawRect(x - 1, y - 1, 10, 10);
    }
}
