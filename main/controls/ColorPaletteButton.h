#pragma once

// A push button showing a colour swatch. Pressing it drops down a palette of 228
// colours; releasing the mouse over a cell chooses that colour, and the parent gets
// WM_COMMAND (BN_CLICKED, lParam the button). One palette at a time.

#include "ColorRef.h"

#include <QPointer>
#include <QPushButton>

class CColorPaletteWnd;

class CColorPaletteButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int PALETTE_WIDTH = 191;
    static constexpr int PALETTE_HEIGHT = 150;

    explicit CColorPaletteButton(QWidget* parent = nullptr);
    ~CColorPaletteButton() override;

    COLORREF GetColor() const { return m_color; }
    // Stores the colour, posts WM_COMMAND to the parent and repaints.
    void SetColor(COLORREF colour);
    void SetDlgCtrlID(int id) { m_id = id; }
    int GetDlgCtrlID() const { return m_id; }

    BOOL ShowPalette();
    void ClosePalette();
    bool IsPaletteShown() const { return m_paletteShown; }
    CColorPaletteWnd* PaletteWindow() const { return m_palette; }

    // The colour of a palette cell (row * 19 + column), and the cell under a palette point
    // (-1 on the grid lines and outside the cells).
    static COLORREF CellColor(int cell);
    static int CellAt(int x, int y);
    // Top-left of the palette for a button's screen rectangle on a screen.
    static QPoint PalettePosition(const QRect& button, const QRect& screen);
    // The release from the palette: wParam the colour of WM_LBUTTONUP.
    void OnPaletteRelease(COLORREF colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    COLORREF m_color;
    int m_id = 0;
    QPointer<CColorPaletteWnd> m_palette;
    bool m_paletteShown = false;
};
