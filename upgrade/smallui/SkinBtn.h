#pragma once

// A picture button of the small programs: four state pictures drawn in three slices with
// the key colour left out, and its text centred over them.

#include "SmallControlOptions.h"

#include <QImage>
#include <QPushButton>

namespace smallui {

// Sent to the parent when the pointer enters (wParam the button) and leaves the button.
constexpr UINT WM_SKINBTN_HOVER = 0x46C;
constexpr UINT WM_SKINBTN_LEAVE = 0x46D;

class CSkinBtn : public QPushButton {
    Q_OBJECT

public:
    enum State { Normal, Hover, Pressed, Disabled };

    explicit CSkinBtn(QWidget* parent = nullptr, ButtonOptions options = ButtonOptions());

    void SetWindowText(const CString& text);
    CString GetWindowText() const;
    // Paths appended to the program folder; an unreadable one leaves that state undrawn.
    void SetBitmaps(const CString& normal, const CString& hover, const CString& pressed,
                    const CString& disabled);
    void SetTextColors(COLORREF normal, COLORREF hover);
    void SetFontStyle(int weight, bool underline);
    void SetFontHeight(int pixels);
    // With false the button keeps the arrow; the hand cursor otherwise.
    void SetBtnCursor(bool handCursor);
    bool HasHandCursor() const { return m_bHandCursor; }
    State CurrentState() const;
    bool HasBitmap(State state) const { return !m_bitmaps[state].isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont ButtonFont() const;

    ButtonOptions m_options;
    QImage m_bitmaps[4];
    bool m_bHover = false;
    bool m_bHandCursor = true;
};

} // namespace smallui
