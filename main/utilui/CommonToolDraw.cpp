// CCommonTool: skin pictures, gradients, window shapes, background copies and the window and
// page services. The picture loading and keyed drawing are CSkinPaint's, shared with the
// skinned controls.

#include "CommonTool.h"

#include "SkinPaint.h"
#include "UtilUiHooks.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace {

// One part of a skin picture and the place it is stretched to: source in picture pixels, target in
// the painter's coordinates.
struct Piece {
    QRect source;
    QRect target;
};

// The parent drawn without its children: what lies under a child window.
QImage ParentOwnDrawing(QWidget* parent, const QRect& area) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and whatever the parent does not paint has to stay
    // transparent.
    image.fill(Qt::transparent);
    // These flags replace render's default, which includes DrawChildren; with that, the child
    // asking for its background would be drawn into it.
    parent->render(&image, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    return image;
}

} // namespace

QImage CCommonTool::LoadImageAsBitmap(const CString& path) {
    return CSkinPaint::LoadImageAsBitmap(path);
}

QSize CCommonTool::GetBitmapSize(const QImage& bitmap) {
    return CSkinPaint::GetBitmapSize(bitmap);
}

void CCommonTool::DrawBitmapAlpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                  COLORREF key, int alpha) {
    CSkinPaint::DrawBitmapAlpha(dc, bitmap, dest, key, alpha);
}

void CCommonTool::DrawBitmapHorz3Alpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                       COLORREF key, int alpha, int capWidth) {
    CSkinPaint::DrawBitmapHorz3Alpha(dc, bitmap, dest, key, alpha, capWidth);
}

// The caps at top and bottom keep capHeight rows and stretch only sideways, while the middle takes
// up the rest. A picture of 30 rows with caps of 5, on a target 100 high, has 20 rows stretched to
// 90.
void CCommonTool::DrawBitmapVert3Alpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                       COLORREF key, int alpha, int capHeight) {
    if (bitmap.isNull() || dest.isEmpty()) {
        return;
    }
    const int width = bitmap.width();
    const int height = bitmap.height();
    const int top = dest.top();
    // QRect::bottom() is the last row inside, one less than this edge.
    const int bottom = dest.top() + dest.height();
    const int e = capHeight;
    const Piece pieces[] = {
        {QRect(0, 0, width, e), QRect(dest.left(), top, dest.width(), e)},
        {QRect(0, e, width, height - 2 * e),
         QRect(dest.left(), top + e, dest.width(), bottom - top - 2 * e)},
        {QRect(0, height - e, width, e), QRect(dest.left(), bottom - e, dest.width(), e)},
    };
    for (const Piece& piece : pieces) {
        // On a target 8 high with caps of 5 the middle comes to -2 rows and is left out; the
        // bottom cap, drawn after the top one, covers its last two rows.
        if (piece.source.height() > 0 && piece.target.height() > 0) {
            DrawBitmapAlpha(dc, bitmap.copy(piece.source), piece.target, key, alpha);
        }
    }
}

// Draws without a key colour. Corners keep their size and side pieces stretch along one axis. The
// result is TRUE even for a null bitmap, so it does not tell whether anything was drawn.
BOOL CCommonTool::DrawBitmapNineGrid(const QImage& bitmap, QPainter& dc, const QRect& dest,
                                     int leftWidth, int topHeight, int rightWidth, int bottomHeight,
                                     BOOL fillCentre) {
    if (bitmap.isNull()) {
        return TRUE;
    }
    const int w = bitmap.width();
    const int h = bitmap.height();
    const int cl = leftWidth;
    const int ct = topHeight;
    const int cr = rightWidth;
    const int cb = bottomHeight;
    const int l = dest.left();
    const int t = dest.top();
    const int r = dest.left() + dest.width();
    const int b = dest.top() + dest.height();
    // From (left, top, right, bottom), as the pieces are told.
    const auto box = [](int left, int top, int right, int bottom) {
        return QRect(left, top, right - left, bottom - top);
    };
    const Piece pieces[] = {
        {QRect(0, 0, cl, ct), box(l, t, l + cl, t + ct)},
        {QRect(w - cr, 0, cr, ct), box(r - cr, t, r, t + ct)},
        {QRect(w - cr, h - cb, cr, cb), box(r - cr, b - cb, r, b)},
        {QRect(0, h - cb, cl, cb), box(l, b - cb, l + cl, b)},
        {QRect(0, ct, cl, h - ct - cb), box(l, t + ct, l + cl, b - cb)},
        {QRect(cl, 0, w - cl - cr, ct), box(l + cl, t, r - cr, t + ct)},
        {QRect(w - cr, ct, cr, h - ct - cb), box(r - cr, t + ct, r, b - cb)},
        {QRect(cl, h - cb, w - cl - cr, cb), box(l + cl, b - cb, r - cr, b)},
        fillCentre
            ? Piece{QRect(cl, ct, w - cl - cr, h - ct - cb), box(l + cl, t + ct, r - cr, b - cb)}
            : Piece{QRect(0, ct, w, h - ct - cb), box(-1, t + ct, r + 1, b - 5)},
    };
    for (const Piece& piece : pieces) {
        // Margins may leave a piece without area: in a picture 20 wide with side widths of 10, the
        // top and bottom parts are 0 wide.
        if (!piece.source.isEmpty() && !piece.target.isEmpty()) {
            dc.drawImage(piece.target, bitmap, piece.source);
        }
    }
    return TRUE;
}

void CCommonTool::DrawBitmapStretched(QPainter& dc, int x, int y, int width, int height,
                                      const QImage& bitmap) {
    DrawBitmapPart(dc, x, y, width, height, bitmap, 0, 0, bitmap.width(), bitmap.height());
}

void CCommonTool::DrawBitmapPart(QPainter& dc, int x, int y, int width, int height,
                                 const QImage& bitmap, int xSrc, int ySrc, int widthSrc,
                                 int heightSrc) {
    CSkinPaint::DrawBitmapPart(dc, x, y, width, height, bitmap, xSrc, ySrc, widthSrc, heightSrc);
}

// Paints bands whose colour moves by 1/128 of the way from start to end. Band i ends at (i + 1) *
// length / 128, where the next one begins, so no gap is left: at a length of 256 each band is 2
// pixels.
void CCommonTool::FillGradient(QPainter& dc, BOOL vertical, const QRect& rect, COLORREF start,
                               COLORREF end) {
    if (rect.isEmpty()) {
        return;
    }
    const int w = rect.width();
    const int h = rect.height();
    QImage bands(w, h, QImage::Format_RGB32);
    bands.fill(Qt::black);
    {
        // The block ends this painter before bands is read by the drawImage below.
        QPainter painter(&bands);
        const auto channel = [](COLORREF from, COLORREF to, int shift, int i) {
            // A COLORREF has red in its low byte, so shifts 0, 8 and 16 give red, green and blue.
            const double a = (from >> shift) & 0xFF;
            const double z = (to >> shift) & 0xFF;
            return static_cast<int>(a + i * (z - a) / 128.0);
        };
        const int length = vertical ? h : w;
        int previous = 0;
        for (int i = 0; i <= 128; ++i) {
            // Widened so that the product cannot overflow. Band 127 already reaches length and
            // band 128 adds nothing inside the image, so the last visible colour is 127/128 of the
            // way: 253 for a channel going from 0 to 255.
            const int next = static_cast<int>(static_cast<long long>(i + 1) * length / 128);
            const QColor colour(channel(start, end, 0, i), channel(start, end, 8, i),
                                channel(start, end, 16, i));
            const QRect band = vertical ? QRect(0, previous, w, next - previous)
                                        : QRect(previous, 0, next - previous, h);
            if (!band.isEmpty()) {
                painter.fillRect(band, colour);
            }
            previous = next;
        }
    }
    dc.drawImage(rect.topLeft(), bands);
}

// The mask is made for the window's current size, so it has to be set again after a resize.
void CCommonTool::SetWindowRegionFromCorners(QWidget* window, const QImage& skin, COLORREF key,
                                             int cornerSize) {
    if (window == nullptr || skin.isNull()) {
        return;
    }
    const int n = cornerSize <= 0 ? 36 : cornerSize;
    const QRgb keyRgb = qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
    // The corners are those of the window; the skin may be larger than the window.
    const QImage drawn = skin.copy(0, 0, window->width(), window->height());
    window->setMask(CSkinPaint::CornerRegion(drawn, n, keyRgb));
}

void CCommonTool::CutTitleBandCorners(QWidget* window, const QImage& title, int titleHeight,
                                      COLORREF key) {
    if (window == nullptr || title.isNull() || window->width() <= 0 || window->height() <= 0) {
        return;
    }
    const int width = window->width();
    QImage drawing(window->size(), QImage::Format_RGB32);
    // White keeps the window body apart from the key colour, which therefore has to be a colour
    // other than white.
    drawing.fill(Qt::white);
    QPainter dc(&drawing);
    // Under the title the key colour, so that its keyed corners keep it for the cut.
    dc.fillRect(QRect(0, 0, width, titleHeight), ToQColor(key));
    CSkinPaint::DrawBitmapHorz3Alpha(dc, title, QRect(0, 0, width, titleHeight), key, 255, 4);
    // The painter has to end before the image is read for the mask.
    dc.end();
    SetWindowRegionFromCorners(window, drawing, key, 0);
}

QImage CCommonTool::CaptureParentBack(QWidget* child) {
    QWidget* parent = child != nullptr ? child->parentWidget() : nullptr;
    if (parent == nullptr) {
        return QImage();
    }
    return ParentOwnDrawing(parent, QRect(child->pos(), child->size()));
}

// Cuts the child's area out of a drawing of the whole parent; dc is only there to hand that
// drawing to CopyDCRect.
QImage CCommonTool::CaptureParentBackDC(QWidget* child) {
    QWidget* parent = child != nullptr ? child->parentWidget() : nullptr;
    if (parent == nullptr) {
        return QImage();
    }
    QImage whole = ParentOwnDrawing(parent, parent->rect());
    QPainter dc(&whole);
    return CopyDCRect(dc, child->geometry());
}

// rect is in the child's coordinates. The picture is taken 2 pixels below the mapped place: for a
// child at (10, 20) and a rect at (5, 5) it starts at (15, 27) in the parent.
QImage CCommonTool::CaptureParentBackRect(QWidget* child, const QRect& rect) {
    QWidget* parent = child != nullptr ? child->parentWidget() : nullptr;
    if (parent == nullptr) {
        return QImage();
    }
    const QPoint topLeft = child->mapTo(parent, rect.topLeft());
    return ParentOwnDrawing(parent, QRect(topLeft + QPoint(0, 2), rect.size()));
}

// Reads from the device behind the painter, so rect is in device coordinates and the painter's
// transform plays no part. A device of another kind gives a null image.
QImage CCommonTool::CopyDCRect(QPainter& dc, const QRect& rect) {
    QPaintDevice* device = dc.device();
    if (rect.isEmpty() || device == nullptr) {
        return QImage();
    }
    switch (device->devType()) {
    case QInternal::Image:
        return static_cast<QImage*>(device)->copy(rect);
    case QInternal::Pixmap:
        return static_cast<QPixmap*>(device)->copy(rect).toImage();
    case QInternal::Widget:
        // grab renders the widget and its children anew rather than reading what is on the screen.
        return static_cast<QWidget*>(device)->grab(rect).toImage();
    default:
        return QImage();
    }
}

// Returns while a fade is still running. Only AW_BLEND with a duration above 0 fades; otherwise
// the window is shown or hidden at once.
BOOL CCommonTool::AnimateWindowDyn(QWidget* window, DWORD durationMs, DWORD flags) {
    if (window == nullptr) {
        return FALSE;
    }
    const bool hide = (flags & AW_HIDE) != 0;
    if ((flags & AW_BLEND) == 0 || durationMs == 0) {
        window->setVisible(!hide);
        return TRUE;
    }
    auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
    // The upper limit also keeps the value within int, as QPropertyAnimation takes no negative
    // duration.
    fade->setDuration(static_cast<int>(std::min<DWORD>(durationMs, 60000)));
    fade->setStartValue(hide ? 1.0 : 0.0);
    fade->setEndValue(hide ? 0.0 : 1.0);
    if (hide) {
        QObject::connect(fade, &QPropertyAnimation::finished, window, [window]() {
            window->hide();
            // Opacity goes back to 1 once the window is hidden, or a later plain show would bring
            // it up fully transparent.
            window->setWindowOpacity(1.0);
        });
    } else {
        // Set before show, so that the window does not flash at full opacity first.
        window->setWindowOpacity(0.0);
        window->show();
    }
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return TRUE;
}

BOOL CCommonTool::OpenUrl(const CString& url) {
    return ShellOpen(url);
}
