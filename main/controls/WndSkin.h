#pragma once

// The program's window frame on an existing window: a nine-grid window picture, the bold
// title from the window text, a close button at the top right, corners cut out by the
// key colour and dragging by the top 30 pixels. The window draws its own content into
// the frame's buffer when it receives WM_SKIN_PAINTCONTENT (wParam the QPainter*,
// lParam the const QRect* of the client area). A child window gets the picture and the
// title only.

#include "WinTypes.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class CSkinImage;
class QPainter;
class QWidget;

class CWndSkin : public QObject {
    Q_OBJECT

public:
    // Lives as a child of the window and goes with it.
    CWndSkin(QWidget* window, bool dialog, bool noClose);
    ~CWndSkin() override;

    // Empty when the window shows no close button.
    QRect CloseRect() const;
    bool IsCloseHover() const { return m_bCloseHover; }
    bool IsClosePressed() const { return m_bClosePressed; }
    bool IsChild() const { return m_bChild; }
    static constexpr int CaptionHeight = 30;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPaint();
    void DrawFrame(QPainter& dc, const QRect& client);
    void SetRegionFromCorners(const QImage& drawn);
    bool CloseEnabled() const;
    void InvalidateClose();
    void OnMouseMove(const QPoint& point, const QPoint& global, Qt::MouseButtons buttons);
    void OnMouseLeave();
    void OnLButtonDown(const QPoint& point, const QPoint& global);
    void OnLButtonUp();

    QPointer<QWidget> m_window;
    bool m_bDialog;
    bool m_bNoClose;
    bool m_bChild;
    QSize m_lastSize;
    CSkinImage* m_windowImage; // Pictures of the cache, not owned.
    CSkinImage* m_closeNormal;
    CSkinImage* m_closeOver;
    CSkinImage* m_closeDown;
    bool m_bTracking = false;
    bool m_bClosePressed = false;
    bool m_bCloseHover = false;
    // Moving by hand where the window system offers no move of its own.
    bool m_bDragging = false;
    QPoint m_dragOffset;
};

// The property under which a skinned window keeps its frame skin.
constexpr const char* SKIN_PROPERTY = "skin_proc";

// 0 when the window already has a frame skin (nothing changes), else 1.
int AttachWindowSkin(QWidget* window, BOOL dialog, BOOL noClose);
// The frame skin of a window, or null.
CWndSkin* GetWindowSkin(QWidget* window);
