#pragma once

// The simple skinned push button: five cached pictures (normal, hot, pressed, disabled,
// focused) drawn as a nine-grid with 10-pixel borders and the text centred; by default
// the login-button pictures. Two side by side form the split print button.

#include "ColorRef.h"
#include "WinTypes.h"

#include <QPushButton>

class CSkinImage;

class CSkinBitmapButton : public QPushButton {
    Q_OBJECT

public:
    enum State {
        StateNormal = 0,
        StateHot = 1,
        StatePressed = 2,
        StateDisabled = 3,
        StateFocused = 4
    };

    explicit CSkinBitmapButton(QWidget* parent = nullptr);
    CSkinBitmapButton(const QString& text, QWidget* parent);
    ~CSkinBitmapButton() override;

    // 0 the left half of the print button, 1 the right half.
    void UsePrintSplitBitmaps(BOOL right);

    State CurrentState() const;
    bool IsHover() const { return m_bHover; }
    bool IsPressed() const { return m_bPressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetPictures(const char16_t* normal, const char16_t* hot, const char16_t* pressed,
                     const char16_t* disabled, const char16_t* focused);

    bool m_bHover = false;
    bool m_bPressed = false;
    CSkinImage* m_images[5] = {}; // Not owned: the image cache's.
    COLORREF m_textColors[5];
};
