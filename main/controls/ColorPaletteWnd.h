#pragma once

// The palette window of CColorPaletteButton: 19 columns by 12 rows of colour cells over
// a strip with the current colour and its "#RRGGBB" text.

#include "ColorRef.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

class CColorPaletteButton;

class CColorPaletteWnd : public QWidget {
    Q_OBJECT

public:
    explicit CColorPaletteWnd(CColorPaletteButton* owner);
    ~CColorPaletteWnd() override;

    // Message 1025: the current and the starting colour.
    void SetColors(COLORREF colour);
    COLORREF CurrentColor() const { return m_current; }
    int HoveredCell() const;
    // The press that opened the palette, and the pointer's travel, in screen coordinates.
    void OnPress(const QPoint& screenPoint);
    void OnMove(const QPoint& screenPoint);
    void OnRelease(const QPoint& screenPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<CColorPaletteButton> m_owner;
    QPoint m_press;
    bool m_moved = false;
    COLORREF m_current = 0;
    COLORREF m_start = 0;
    QFont m_font;
};
