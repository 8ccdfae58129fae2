/*
 * Draws a check box or radio box from pictures and keeps its own hover and pressed look. Entering
 * or moving the pointer starts a short timer; when it runs out the hover flag is set, a left press
 * then adds the pressed flag, and leaving clears both. These changes repaint the glyph area
 * through InvalidateBox, and paintEvent asks GlyphIndex which picture to draw. GetCheck reads the
 * button's state in mode 0 and m_nCheck in mode 1.
 */
#include "GrapChexBox.h"

#include "AccessibleNames.h"

#include "SkinFonts.h"
#include "SkinPaint.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kGlyph = 13;
constexpr int kBoxWidth = 20;
constexpr int kHoverMs = 10;

} // namespace

CGrapChexBox::CGrapChexBox(int mode, QWidget* parent) : CSkinBtn(parent), m_nMode(mode) {
    setFont(SkinFont(12, 400));
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CGrapChexBox::OnMouseHover);
    LoadImages();
}

CGrapChexBox::~CGrapChexBox() = default;

void CGrapChexBox::LoadImages() {
    const CString folder = CSkinPaint::GetAppPath();
    m_strip = QImage();
    if (m_nMode == 0) {
        m_strip = CSkinPaint::LoadImageAsBitmap(folder + u"\\skin2\\Graph_ChexBox.bmp");
        return;
    }
    for (int i = 1; i <= 6; ++i) {
        CString name;
        name.Format(u"%d.PNG", i);
        // 1.PNG goes to index 0, so paintEvent lowers GlyphIndex's 1 to 6 by one.
        m_radio[i - 1] = CSkinPaint::LoadImageAsBitmap(folder + u"\\skin2\\radio_png\\" + name);
    }
}

int CGrapChexBox::GetCheck() const {
    return m_nMode == 1 ? m_nCheck : CSkinBtn::GetCheck();
}

void CGrapChexBox::SetCheck(int state) {
    if (m_nMode == 0) {
        CSkinBtn::SetCheck(state);
        return;
    }
    // This state bypasses the button, so the repaint and the accessibility notice are made here.
    m_nCheck = state;
    InvalidateBox();
    NotifyAccessibleCheck(this);
}

void CGrapChexBox::SetCheckState(int state) {
    m_nCheck = state;
    InvalidateBox();
    NotifyAccessibleCheck(this);
}

CGrapChexBox& CGrapChexBox::SetBkColor(COLORREF colour) {
    m_crBack = colour;
    update();
    return *this;
}

void CGrapChexBox::InvalidateBox() {
    QWidget* parent = parentWidget();
    if (parent == nullptr) {
        update(QRect(0, 0, qMin(kBoxWidth, width()), height()));
        return;
    }
    // geometry() is in the parent's coordinates, as parent->update needs; going through the parent
    // also redraws what lies behind a box without background.
    QRect box = geometry();
    box.setWidth(qMin(kBoxWidth, box.width()));
    parent->update(box);
}

int CGrapChexBox::GlyphIndex() const {
    const bool checked = GetCheck() != 0;
    if (m_nMode == 0) {
        // x in the strip: 0 plain, 13 pressed, 39 checked, 52 checked and pressed; hover does not
        // change it.
        return (checked ? 39 : 0) + (m_bBoxPressed ? kGlyph : 0);
    }
    // Pressed goes before hover: unchecked gives 1 for hover, 2 for pressed and 3 for idle, and
    // checked gives 4, 5 and 6 in the same order.
    const int index = (checked ? 3 : 0) + (m_bBoxPressed ? 1 : m_bBoxHover ? 0 : 2);
    return index + 1;
}

void CGrapChexBox::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QRect item = rect();
    if (m_crBack != NoBackground) {
        dc.fillRect(item, ToQColor(m_crBack));
    }
    if (m_nMode == 0) {
        CSkinPaint::DrawBitmapPart(dc, item.left(), item.top(), kGlyph, kGlyph, m_strip,
                                   GlyphIndex(), 0, kGlyph, kGlyph);
    } else {
        const QImage& picture = m_radio[GlyphIndex() - 1];
        if (!picture.isNull()) {
            dc.drawImage(QRect(0, 0, kGlyph, kGlyph), picture);
        }
    }
    // From x = 20 at the top, unclipped and not centred.
    dc.setFont(font());
    dc.setPen(ToQColor(isEnabled() ? RGB(0, 0, 0) : SKIN_DISABLED_TEXT_COLOR));
    dc.drawText(QPoint(kBoxWidth, QFontMetrics(font()).ascent()), text());
}

void CGrapChexBox::StartHoverTracking() {
    if (!m_bTracking) {
        m_bTracking = true;
        m_hoverTimer.start();
    } else if (!m_bBoxHover) {
        // The pointer has not rested yet: the wait starts again.
        m_hoverTimer.start();
    }
}

void CGrapChexBox::OnMouseHover() {
    if (!m_bBoxHover) {
        m_bBoxHover = true;
        InvalidateBox();
    }
}

void CGrapChexBox::enterEvent(QEnterEvent* event) {
    StartHoverTracking();
    CSkinBtn::enterEvent(event);
}

void CGrapChexBox::mouseMoveEvent(QMouseEvent* event) {
    StartHoverTracking();
    CSkinBtn::mouseMoveEvent(event);
}

void CGrapChexBox::leaveEvent(QEvent* event) {
    // Without the stop a late timeout would set the hover flag after the pointer has gone.
    m_hoverTimer.stop();
    m_bBoxPressed = false;
    m_bBoxHover = false;
    m_bTracking = false;
    InvalidateBox();
    CSkinBtn::leaveEvent(event);
}

void CGrapChexBox::mousePressEvent(QMouseEvent* event) {
    // The pressed look needs the hover flag; a press before the pointer has rested still reaches
    // the button below.
    if (event->button() == Qt::LeftButton && m_bBoxHover) {
        m_bBoxPressed = true;
    }
    InvalidateBox();
    CSkinBtn::mousePressEvent(event);
}

void CGrapChexBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_bBoxPressed = false;
    }
    InvalidateBox();
    CSkinBtn::mouseReleaseEvent(event);
}
