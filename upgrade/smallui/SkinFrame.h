#pragma once

// The frame of the small programs' windows, painted into an off-screen image: the fill
// colour, the background picture as a nine-slice frame, the title, and the window shape
// cut from the key-coloured pixels of its corners.

#include "SmallControlOptions.h"

#include <QImage>

class QWidget;

namespace smallui {

class CSkinFrame {
public:
    explicit CSkinFrame(FrameOptions options = FrameOptions());

    // Loads the background picture (a missing one leaves the plain fill).
    void LoadBackground();
    bool HasBackground() const { return !m_background.isNull(); }
    // The window's whole frame as an image of its size; the title only when not empty.
    QImage Paint(const QWidget& window, const CString& title) const;
    // The window's shape from the painted image (rectangular without a picture).
    void CutShape(QWidget& window, const QImage& painted) const;

private:
    FrameOptions m_options;
    QImage m_background;
};

// Mixes window dragging into a small program's window: a left press on the body moves it.
class CWindowDrag {
public:
    void Press(QWidget& window, const QPoint& globalPos);
    void Move(QWidget& window, const QPoint& globalPos);
    void Release();

private:
    bool m_dragging = false;
    QPoint m_offset;
};

} // namespace smallui
