#include "WndSkin.h"

#include "SkinPaint.h"

#include "MessageIds.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kCornerSize = 36;
constexpr int kTitleMaxChars = 128;
constexpr COLORREF kTitleColor = RGB(0x59, 0x59, 0x59);

} // namespace

CWndSkin::CWndSkin(QWidget* window, bool dialog, bool noClose)
    : QObject(window), m_window(window), m_bDialog(dialog), m_bNoClose(noClose),
      m_bChild(!window->isWindow()) {
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    m_windowImage = cache->GetImage(CString(u"\\skin2\\standard\\windowbk.bmp"));
    m_closeNormal = cache->GetImage(CString(u"\\skin2\\standard\\close_normal.bmp"));
    m_closeOver = cache->GetImage(CString(u"\\skin2\\standard\\close_over.bmp"));
    m_closeDown = cache->GetImage(CString(u"\\skin2\\standard\\close_down.bmp"));
    window->setMouseTracking(true);
    window->installEventFilter(this);
    window->update();
}

CWndSkin::~CWndSkin() {
    // While the window itself is destroyed the guard is already cleared.
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->setProperty(SKIN_PROPERTY, QVariant());
    }
}

bool CWndSkin::CloseEnabled() const {
    return !m_bChild && !m_bNoClose && m_closeNormal->GetHBitmap() != nullptr &&
           m_closeOver->GetHBitmap() != nullptr && m_closeDown->GetHBitmap() != nullptr;
}

QRect CWndSkin::CloseRect() const {
    if (!CloseEnabled()) {
        return QRect();
    }
    // The close picture's size, flush with the top-right corner.
    const QSize size(m_closeNormal->GetWidth(), m_closeNormal->GetHeight());
    return QRect(QPoint(m_window->width() - size.width(), 0), size);
}

void CWndSkin::InvalidateClose() {
    const QRect closeRect = CloseRect();
    if (!closeRect.isEmpty()) {
        m_window->update(closeRect);
    }
}

void CWndSkin::DrawFrame(QPainter& dc, const QRect& client) {
    const int right = client.left() + client.width();
    const int bottom = client.top() + client.height();
    m_windowImage->DrawNineGridOpaque(&dc, client.left(), client.top(), right, bottom, 25, 40, 10,
                                      50);

    const QFont titleFont = SkinFont(12, 700);
    dc.setFont(titleFont);
    dc.setPen(ToQColor(kTitleColor));
    dc.setBackgroundMode(Qt::TransparentMode);
    const QRect titleRect(QPoint(client.left() + 30, client.top() + 5),
                          QPoint(right - 45 - 1, client.top() + 25 - 1));
    const QString title = m_window->windowTitle().left(kTitleMaxChars);
    dc.drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, qMax(0, titleRect.width())));

    const QRect closeRect = CloseRect();
    if (!closeRect.isEmpty()) {
        CSkinImage* picture = m_closeNormal;
        if (m_bCloseHover) {
            picture = m_bClosePressed ? m_closeDown : m_closeOver;
        }
        picture->DrawTransparentAt(&dc, closeRect.left(), closeRect.top());
    }

    SendMessage(m_window, WM_SKIN_PAINTCONTENT, reinterpret_cast<WPARAM>(&dc),
                reinterpret_cast<LPARAM>(&client));
}

void CWndSkin::SetRegionFromCorners(const QImage& drawn) {
    const QRegion region = CSkinPaint::CornerRegion(drawn, kCornerSize, qRgb(255, 0, 255));
    m_window->setMask(region);
}

void CWndSkin::OnPaint() {
    const QRect client = m_window->rect();
    if (client.isEmpty()) {
        return;
    }
    // One buffer per paint: the frame, then the window's own content, then one copy.
    QImage buffer(client.size(), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    {
        QPainter dc(&buffer);
        DrawFrame(dc, client);
    }
    if (m_window->size() != m_lastSize) {
        m_lastSize = m_window->size();
        if (!m_bChild) {
            SetRegionFromCorners(buffer);
        }
    }
    QPainter windowDc(m_window);
    windowDc.drawImage(0, 0, buffer);
}

void CWndSkin::OnMouseMove(const QPoint& point, const QPoint& global, Qt::MouseButtons buttons) {
    if (m_bDragging) {
        if (buttons & Qt::LeftButton) {
            m_window->move(global - m_dragOffset);
        } else {
            m_bDragging = false;
        }
    }
    m_bTracking = true;
    const bool hover = CloseRect().contains(point);
    if (hover != m_bCloseHover) {
        m_bCloseHover = hover;
        InvalidateClose();
    }
}

void CWndSkin::OnMouseLeave() {
    m_bTracking = false;
    m_bClosePressed = false;
    if (m_bCloseHover) {
        m_bCloseHover = false;
        InvalidateClose();
    }
}

void CWndSkin::OnLButtonDown(const QPoint& point, const QPoint& global) {
    if (m_bCloseHover) {
        m_bClosePressed = true;
        InvalidateClose();
    }
    if (!CloseRect().contains(point) && point.y() < CaptionHeight) {
        QWindow* handle = m_window->windowHandle();
        if (handle == nullptr || !handle->startSystemMove()) {
            m_bDragging = true;
            m_dragOffset = global - m_window->pos();
        }
    }
}

void CWndSkin::OnLButtonUp() {
    m_bDragging = false;
    if (!m_bClosePressed) {
        return;
    }
    m_bClosePressed = false;
    if (!m_bCloseHover || !CloseEnabled()) {
        return;
    }
    InvalidateClose();
    PostMessage(m_window->parentWidget(), WM_SKIN_CLOSED, 0, 0);
    if (m_bDialog) {
        if (auto* dialog = qobject_cast<QDialog*>(m_window.data())) {
            dialog->reject();
            return;
        }
    }
    m_window->close();
}

bool CWndSkin::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Paint:
        OnPaint();
        return true;
    case QEvent::Resize:
        m_window->update();
        break;
    case QEvent::WindowTitleChange:
        m_window->update(QRect(0, 0, m_window->width(), CaptionHeight));
        break;
    default:
        break;
    }
    if (m_bChild) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        OnMouseMove(mouse->position().toPoint(), mouse->globalPosition().toPoint(),
                    mouse->buttons());
        break;
    }
    case QEvent::Leave:
        OnMouseLeave();
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnMouseMove(mouse->position().toPoint(), mouse->globalPosition().toPoint(),
                        mouse->buttons());
            OnLButtonDown(mouse->position().toPoint(), mouse->globalPosition().toPoint());
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            OnMouseMove(mouse->position().toPoint(), mouse->globalPosition().toPoint(),
                        mouse->buttons());
            OnLButtonUp();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

int AttachWindowSkin(QWidget* window, BOOL dialog, BOOL noClose) {
    if (window == nullptr || GetWindowSkin(window) != nullptr) {
        return 0;
    }
    if (window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint)) {
        // The frame draws caption and border itself.
        const bool visible = window->isVisible();
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        if (visible) {
            window->show();
        }
    }
    auto* skin = new CWndSkin(window, dialog != FALSE, noClose != FALSE);
    window->setProperty(SKIN_PROPERTY, QVariant::fromValue(static_cast<QObject*>(skin)));
    return 1;
}

CWndSkin* GetWindowSkin(QWidget* window) {
    if (window == nullptr) {
        return nullptr;
    }
    return qobject_cast<CWndSkin*>(window->property(SKIN_PROPERTY).value<QObject*>());
}
