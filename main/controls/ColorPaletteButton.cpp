/*
 * Shows a colour swatch and manages the palette window that picks a new colour. A left press
 * creates and shows the palette, and because Qt keeps sending the mouse to the pressed button, the
 * moves and the release are forwarded to the palette in screen coordinates. The palette answers
 * through OnPaletteRelease, which closes it and, for a different colour, has SetColor store it and
 * notify the parent. The static methods hold the cell colours and geometry that the palette window
 * uses too.
 */
#include "ColorPaletteButton.h"

#include "ColorPaletteWnd.h"
#include "MessageIds.h"
#include "WindowMessage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Pens shared by the button and its palette.
const QColor kDarkShadow(0x40, 0x40, 0x40);

// Read from the application palette at each call, so painting follows a change of theme.
QColor ButtonFace() {
    return QPalette().color(QPalette::Button);
}

} // namespace

CColorPaletteButton::CColorPaletteButton(QWidget* parent)
    : QPushButton(parent), m_color(FromQColor(ButtonFace())) {}

CColorPaletteButton::~CColorPaletteButton() {
    ClosePalette();
}

// Column 0 is a grey ramp; the other 18 columns hold the 216 colours whose channels are multiples
// of 51. Cell 150 is row 7, column 17, so k is 16 and n is 108 + 96 + 1 = 205, giving RGB(255,
// 204, 51). An index out of range gives black.
COLORREF CColorPaletteButton::CellColor(int cell) {
    if (cell < 0 || cell >= 19 * 12) {
        return 0;
    }
    const int column = cell % 19;
    const int row = cell / 19;
    if (column == 0) {
        static const int kGreys[12] = {255, 232, 209, 186, 163, 140, 117, 94, 71, 48, 23, 0};
        return RGB(kGreys[row], kGreys[row], kGreys[row]);
    }
    const int k = column - 1;
    const int n = (row / 6) * 108 + k * 6 + row % 6;
    return RGB(51 * (n / 36), 51 * ((n / 6) % 6), 51 * (n % 6));
}

// Cells repeat every 10 pixels. Point (25, 13) is row 1, column 2, so cell 21, while (20, 13)
// gives -1.
int CColorPaletteButton::CellAt(int x, int y) {
    if (x < 0 || y < 0 || x >= 190 || y >= 120 || x % 10 == 0 || y % 10 == 0) {
        return -1;
    }
    return (y / 10) * 19 + x / 10;
}

QPoint CColorPaletteButton::PalettePosition(const QRect& button, const QRect& screen) {
    int left = button.left();
    // right() is the last column inside the screen, hence the + 1. On a screen of columns 0 to
    // 1919, a button at 1800 would need 1991, so the palette moves to 1920 - 191 = 1729. The left
    // edge is checked last and wins on a screen narrower than the palette.
    if (left + PALETTE_WIDTH > screen.right() + 1) {
        left = screen.right() + 1 - PALETTE_WIDTH;
    }
    if (left < screen.left()) {
        left = screen.left();
    }
    int top = button.bottom() + 1 - 1;
    if (top > screen.bottom() + 1 - PALETTE_HEIGHT) {
        top -= PALETTE_HEIGHT;
    }
    return QPoint(left, top);
}

// Notifies the parent even when the colour is unchanged; OnPaletteRelease filters that case out
// for the user's choices.
void CColorPaletteButton::SetColor(COLORREF colour) {
    m_color = colour;
    PostMessage(parentWidget(), WM_COMMAND,
                static_cast<WPARAM>((m_id & 0xFFFF) | (BN_CLICKED << 16)),
                reinterpret_cast<LPARAM>(this));
    update();
}

BOOL CColorPaletteButton::ShowPalette() {
    // Each opening gets a new window, placed once; a call while it is open only resets its colour.
    if (!m_paletteShown) {
        m_palette = new CColorPaletteWnd(this);
        const QRect global(mapToGlobal(QPoint(0, 0)), size());
        const QScreen* screen = this->screen();
        const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
        m_palette->move(PalettePosition(global, area));
    }
    m_palette->SetColors(m_color);
    m_palette->show();
    m_paletteShown = true;
    update();
    return TRUE;
}

void CColorPaletteButton::ClosePalette() {
    if (m_palette != nullptr) {
        m_palette->hide();
        // The palette calls in here from its own release handler, so deleting it at once would
        // destroy an object whose method is still running.
        m_palette->deleteLater();
    }
    m_palette = nullptr;
    m_paletteShown = false;
}

void CColorPaletteButton::OnPaletteRelease(COLORREF colour) {
    ClosePalette();
    if (colour == m_color) {
        update();
    } else {
        SetColor(colour);
    }
}

void CColorPaletteButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint screenPoint = event->globalPosition().toPoint();
    // ShowPalette comes first because it creates the window that records the press point.
    if (ShowPalette() && m_palette != nullptr) {
        m_palette->OnPress(screenPoint);
    }
    update();
}

// The press began on the button, so its moves and the release come here while the
// palette is open; they are the palette's.
void CColorPaletteButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_palette != nullptr) {
        m_palette->OnMove(event->globalPosition().toPoint());
    }
    QPushButton::mouseMoveEvent(event);
}

void CColorPaletteButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    if (m_palette != nullptr && event->button() == Qt::LeftButton) {
        m_palette->OnRelease(event->globalPosition().toPoint());
    }
}

void CColorPaletteButton::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    QRect r = rect();
    const QColor face = ButtonFace();
    dc.fillRect(r, face);
    if (!m_paletteShown) {
        dc.setPen(Qt::white);
        dc.drawLine(r.topLeft(), r.topRight());
        dc.drawLine(r.topLeft(), r.bottomLeft());
        dc.setPen(kDarkShadow);
        dc.drawLine(r.bottomLeft(), r.bottomRight());
        dc.drawLine(r.topRight(), r.bottomRight());
    }
    r.adjust(3, 3, -3, -3);
    dc.fillRect(r, ToQColor(m_color));
    // Moves the frame one pixel up and left of the swatch; the lines below leave out a notch at
    // the bottom right for the arrow.
    r.adjust(-1, -1, 0, 0);
    dc.setPen(kDarkShadow);
    dc.drawLine(r.right() - 1, r.top(), r.left(), r.top());
    dc.drawLine(r.left(), r.top(), r.left(), r.bottom());
    dc.setPen(Qt::white);
    dc.drawLine(r.left(), r.bottom(), r.right() - 6, r.bottom());
    dc.drawLine(r.right() - 6, r.bottom(), r.right() - 6, r.bottom() - 4);
    dc.drawLine(r.right() - 6, r.bottom() - 4, r.right(), r.bottom() - 4);
    dc.drawLine(r.right(), r.top(), r.right(), r.bottom() - 3);
    const QRect arrow(QPoint(r.right() - 5, r.bottom() - 3), QPoint(r.right(), r.bottom()));
    dc.fillRect(arrow, face);
    dc.setPen(Qt::black);
    // Rows of 5, 3 and 1 pixels make a triangle pointing down.
    dc.drawLine(arrow.left() + 1, arrow.top() + 1, arrow.right(), arrow.top() + 1);
    dc.drawLine(arrow.left() + 2, arrow.top() + 2, arrow.right() - 1, arrow.top() + 2);
    dc.drawLine(arrow.left() + 3, arrow.top() + 3, arrow.right() - 2, arrow.top() + 3);
}
