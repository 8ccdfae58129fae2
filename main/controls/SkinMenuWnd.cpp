#include "SkinMenuWnd.h"

#include "SkinMenuManager.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>

namespace {

// Copies a source band of the picture into the destination band, unscaled, repeating it
// as often as needed; the last copy is cut to what remains.
void TileBand(QPainter& dc, const QImage& picture, const QRect& dest, const QRect& tile,
              bool horizontal) {
    if (tile.width() <= 0 || tile.height() <= 0 || dest.width() <= 0 || dest.height() <= 0) {
        return;
    }
    if (horizontal) {
        for (int x = dest.left(); x <= dest.right(); x += tile.width()) {
            const int w = std::min(tile.width(), dest.right() + 1 - x);
            dc.drawImage(QRect(x, dest.top(), w, dest.height()), picture,
                         QRect(tile.left(), tile.top(), w, dest.height()));
        }
    } else {
        for (int y = dest.top(); y <= dest.bottom(); y += tile.height()) {
            const int h = std::min(tile.height(), dest.bottom() + 1 - y);
            dc.drawImage(QRect(dest.left(), y, dest.width(), h), picture,
                         QRect(tile.left(), tile.top(), dest.width(), h));
        }
    }
}

} // namespace

CSkinMenuWnd::CSkinMenuWnd(QMenu* menu) : m_menu(menu) {
    menu->setProperty(PROPERTY, QVariant::fromValue(static_cast<void*>(this)));
    menu->installEventFilter(this);
}

CSkinMenuWnd::~CSkinMenuWnd() {
    if (m_menu != nullptr) {
        m_menu->removeEventFilter(this);
        m_menu->setProperty(PROPERTY, QVariant());
        m_menu->clearMask();
        m_menu->setWindowOpacity(1.0);
    }
}

CSkinMenuWnd* CSkinMenuWnd::FromMenu(const QMenu* menu) {
    if (menu == nullptr) {
        return nullptr;
    }
    return static_cast<CSkinMenuWnd*>(menu->property(PROPERTY).value<void*>());
}

void CSkinMenuWnd::ApplySettingsColours() {
    m_keyColor = m_settings.keyColor;
}

void CSkinMenuWnd::OnCreate() {
    if (m_menu != nullptr) {
        m_menu->setWindowOpacity(m_settings.alpha / 255.0);
    }
}

void CSkinMenuWnd::OnSize() {
    MakeFrameBitmap();
    UpdateRegion();
}

QRect CSkinMenuWnd::ClientRect() const {
    if (m_menu == nullptr) {
        return QRect();
    }
    const SkinEdges& b = m_settings.borders;
    const QRect window = m_menu->rect();
    return QRect(QPoint(window.left() + b.left, window.top() + b.top + m_settings.extraTopMargin),
                 QPoint(window.right() - b.right, window.bottom() - b.bottom));
}

void CSkinMenuWnd::MakeFrameBitmap() {
    m_frame = QImage();
    if (m_menu == nullptr || m_menu->width() <= 0 || m_menu->height() <= 0) {
        return;
    }
    const int w = m_menu->width();
    const int h = m_menu->height();
    m_frame = QImage(w, h, QImage::Format_RGB32);
    m_frame.fill(m_fill);
    const QImage* picture = CSkinMenuManager::GetInstance()->Background();
    if (picture == nullptr || picture->isNull()) {
        DrawOutline();
        return;
    }
    const int bw = picture->width();
    const int bh = picture->height();
    const SkinEdges& b = m_settings.borders;
    const SkinEdges& c = m_settings.corners;
    QPainter dc(&m_frame);
    TileBand(dc, *picture, QRect(0, c.top, b.left, h - c.top - c.bottom),
             QRect(0, c.top, b.left, bh - c.top - c.bottom), false);
    TileBand(dc, *picture, QRect(w - b.right, c.top, b.right, h - c.top - c.bottom),
             QRect(bw - b.right, c.top, b.right, bh - c.top - c.bottom), false);
    TileBand(dc, *picture, QRect(c.left, 0, w - c.left - c.right, b.top),
             QRect(c.left, 0, bw - c.left - c.right, b.top), true);
    TileBand(dc, *picture, QRect(c.left, h - b.bottom, w - c.left - c.right, b.bottom),
             QRect(c.left, bh - b.bottom, bw - c.left - c.right, b.bottom), true);
    dc.drawImage(QPoint(0, 0), *picture, QRect(0, 0, c.left, c.top));
    dc.drawImage(QPoint(w - c.right, 0), *picture, QRect(bw - c.right, 0, c.right, c.top));
    dc.drawImage(QPoint(0, h - c.bottom), *picture, QRect(0, bh - c.bottom, c.left, c.bottom));
    dc.drawImage(QPoint(w - c.right, h - c.bottom), *picture,
                 QRect(bw - c.right, bh - c.bottom, c.right, c.bottom));
    dc.end();
    DrawOutline();
}

void CSkinMenuWnd::DrawOutline() {
    // The skin's pictures have no edge line: a pale menu over a pale window needs one. The
    // picture's keyed corners stay keyed, so that they still cut the window.
    const QRgb line = qRgb(0x8C, 0x9C, 0xB4);
    const QRgb key = qRgb(GetRValue(m_settings.keyColor), GetGValue(m_settings.keyColor),
                          GetBValue(m_settings.keyColor));
    const int w = m_frame.width();
    const int h = m_frame.height();
    const auto paint = [&](int x, int y) {
        if ((m_frame.pixel(x, y) & 0xFFFFFF) != (key & 0xFFFFFF)) {
            m_frame.setPixel(x, y, line);
        }
    };
    for (int x = 0; x < w; ++x) {
        paint(x, 0);
        paint(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        paint(0, y);
        paint(w - 1, y);
    }
}

void CSkinMenuWnd::UpdateRegion() {
    if (m_menu == nullptr) {
        return;
    }
    const QImage* picture = CSkinMenuManager::GetInstance()->Background();
    if (picture == nullptr || picture->isNull() || m_frame.isNull()) {
        m_menu->clearMask();
        return;
    }
    const int w = m_frame.width();
    const int h = m_frame.height();
    const SkinEdges& b = m_settings.borders;
    const QRgb key = ToQColor(m_keyColor).rgb() & 0xFFFFFF;
    QRegion region(0, 0, w, h);
    bool keyed = false;
    // Only the border bands are scanned; runs of key pixels leave the region together.
    auto cutRun = [&](int y, int from, int to) {
        int start = -1;
        for (int x = std::max(from, 0); x <= std::min(to, w - 1) + 1; ++x) {
            const bool key_pixel =
                x <= std::min(to, w - 1) && (m_frame.pixel(x, y) & 0xFFFFFF) == key;
            if (key_pixel && start < 0) {
                start = x;
            } else if (!key_pixel && start >= 0) {
                region -= QRegion(start, y, x - start, 1);
                keyed = true;
                start = -1;
            }
        }
    };
    for (int y = 0; y < h; ++y) {
        if (y <= b.top || y >= h - b.bottom) {
            cutRun(y, 0, w - 1);
        } else {
            cutRun(y, 0, b.left);
            cutRun(y, w - b.right, w - 1);
        }
    }
    if (keyed) {
        m_menu->setMask(region);
    } else {
        m_menu->clearMask();
    }
    m_menu->update();
}

void CSkinMenuWnd::PaintBackground(QPainter& dc) {
    const QRect client = ClientRect();
    if (client.width() <= 0 || client.height() <= 0) {
        return;
    }
    m_background = QImage(client.size(), QImage::Format_RGB32);
    m_background.fill(m_fill);
    const QImage* picture = CSkinMenuManager::GetInstance()->Background();
    if (picture != nullptr && !picture->isNull()) {
        const SkinEdges& b = m_settings.borders;
        const QRect inner(QPoint(b.left, b.top + m_settings.extraTopMargin),
                          QPoint(picture->width() - b.right - 1, picture->height() - b.bottom - 1));
        const QImage interior = picture->copy(inner);
        const SkinEdges& m = m_settings.itemMargins;
        QPainter buffer(&m_background);
        const int w = client.width();
        const int h = client.height();
        const int sw = interior.width();
        const int sh = interior.height();
        const int xs[4] = {0, m.left, w - m.right, w};
        const int ys[4] = {0, m.top, h - m.bottom, h};
        const int sx[4] = {0, m.left, sw - m.right, sw};
        const int sy[4] = {0, m.top, sh - m.bottom, sh};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QRect target(QPoint(xs[column], ys[row]),
                                   QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
                const QRect source(QPoint(sx[column], sy[row]),
                                   QPoint(sx[column + 1] - 1, sy[row + 1] - 1));
                if (target.isValid() && source.isValid()) {
                    buffer.drawImage(target, interior, source);
                }
            }
        }
    }
    dc.drawImage(client.topLeft(), m_background);
}

void CSkinMenuWnd::DrawFrame(QPainter& dc) {
    if (m_frame.isNull()) {
        MakeFrameBitmap();
    }
    if (m_frame.isNull()) {
        return;
    }
    dc.save();
    QRegion outside(m_frame.rect());
    dc.setClipRegion(outside.subtracted(QRegion(ClientRect())));
    dc.drawImage(0, 0, m_frame);
    dc.restore();
}

bool CSkinMenuWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_menu) {
        if (event->type() == QEvent::Show) {
            OnCreate();
            OnSize();
        } else if (event->type() == QEvent::Resize) {
            OnSize();
        }
    }
    return QObject::eventFilter(watched, event);
}
