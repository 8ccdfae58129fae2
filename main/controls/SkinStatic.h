#pragma once

// A static text painted in one buffer: a solid background and the text in a chosen colour
// and font, single line, vertically centred, aligned as the label's alignment says.

#include "ColorRef.h"
#include "WinTypes.h"

#include <QLabel>

class CSkinStatic : public QLabel {
    Q_OBJECT

public:
    explicit CSkinStatic(QWidget* parent = nullptr);
    CSkinStatic(const QString& text, QWidget* parent);

    CSkinStatic& SetTextColor(COLORREF colour);
    CSkinStatic& SetBkColor(COLORREF colour);
    // Not owned; null returns to the static's own font.
    void SetFont(const QFont* font, BOOL redraw = TRUE);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QFont* m_pFont = nullptr;
    COLORREF m_crBack = RGB(255, 255, 255); // the system window colour
    COLORREF m_crText = RGB(0, 0, 0);
};
