#pragma once

// The bitmap check box (mode 0: a 13 by 13 glyph from the strip "\skin2\Graph_ChexBox.bmp",
// its state in the button) and radio box (mode 1: six alpha pictures
// "\skin2\radio_png\1.PNG".."6.PNG", its state in the object), with its text beside the
// glyph. Neither keeps a group: the page sets the chosen one and clears its partners.

#include "ColorRef.h"
#include "SkinBtn.h"

#include <QImage>
#include <QTimer>

class CGrapChexBox : public CSkinBtn {
    Q_OBJECT

public:
    explicit CGrapChexBox(int mode = 0, QWidget* parent = nullptr);
    explicit CGrapChexBox(QWidget* parent) : CGrapChexBox(0, parent) {}
    ~CGrapChexBox() override;

    int GetCheck() const;
    void SetCheck(int state);
    // Stores the state in the object in either mode; pages use it on radio boxes.
    void SetCheckState(int state);
    // NoBackground fills nothing, so the parent's picture shows behind glyph and text.
    static constexpr COLORREF NoBackground = 0xFFFFFFFF;
    CGrapChexBox& SetBkColor(COLORREF colour);
    // Repaints the first 20 pixels of the box (the glyph) through the parent.
    void InvalidateBox();
    void LoadImages();

    int Mode() const { return m_nMode; }
    bool IsBoxHover() const { return m_bBoxHover; }
    bool IsBoxPressed() const { return m_bBoxPressed; }
    // The look the next paint draws: strip cell x (mode 0) or picture number 1..6 (mode 1).
    int GlyphIndex() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void StartHoverTracking();
    void OnMouseHover();

    int m_nMode;
    int m_nCheck = 0;
    bool m_bBoxPressed = false;
    bool m_bBoxHover = false;
    bool m_bTracking = false;
    COLORREF m_crBack = RGB(255, 255, 255);
    QImage m_strip;
    QImage m_radio[6];
    QTimer m_hoverTimer; // the pointer has rested on the box
};
