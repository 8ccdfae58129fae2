#pragma once

// The general skinned push button: one picture per state (normal, hot, pressed,
// disabled) drawn in three slices, an optional icon at its left, its text in the shared
// font and colours, and enter and leave notices to its parent. It also serves as a
// two-state check button whose glyph is the icon picture; a click never toggles it by
// itself, the page does in its click handler.

#include "CString.h"
#include "ColorRef.h"
#include "WinTypes.h"

#include <QCursor>
#include <QImage>
#include <QPushButton>
#include <QTimer>

class CSkinBtn : public QPushButton {
    Q_OBJECT

public:
    enum State { StateNormal = 0, StateHot = 1, StatePressed = 2, StateDisabled = 3 };

    explicit CSkinBtn(QWidget* parent = nullptr);
    ~CSkinBtn() override;

    // Full paths; a picture that fails to load leaves its state without one. No repaint.
    void SetBitmaps(const CString& normal, const CString& hot, const CString& pressed,
                    const CString& disabled);
    // The position is taken when both numbers are positive; the icon is always centred
    // vertically.
    void SetIconBitmaps(const CString& icon, const CString& hotIcon, int left, int top);
    void SetTextColors(COLORREF normal, COLORREF hot);
    void SetTextOffset(int x, int y);
    // Used by the next paint; weight 0 keeps the font's own.
    void SetFontStyle(int weight, BOOL underline);
    CSkinBtn& SetFontHeight(int height);
    // The width of the end caps kept unstretched when the state picture is drawn in three
    // slices (10 unless set); negative widths count as 0.
    CSkinBtn& SetEdgeWidth(int width);
    CSkinBtn& SetTextLeftAlign(BOOL left);
    CSkinBtn& SetTextAlignRight(BOOL right);
    void SetToolTipText(const CString& text);
    // Null: the normal arrow. Returns whether a cursor is now set.
    BOOL SetBtnCursor(const QCursor* cursor);
    // Turns the button into a check button; the glyph is loaded as the icon at (1, 5).
    void SetCheckBitmaps(const CString& checkedNormal, const CString& checkedHot,
                         const CString& uncheckedNormal, const CString& uncheckedHot,
                         int initialState);
    void ToggleCheck();
    void SetCheck(int state);
    int GetCheck() const { return m_nCheck; }
    bool IsCheckStyle() const { return m_checkStyle; }
    // Off: the button paints as a plain push button.
    void SetOwnerDraw(BOOL ownerDraw);

    COLORREF GetNormalTextColor() const { return m_crNormal; }
    COLORREF GetHotTextColor() const { return m_crHot; }
    COLORREF GetDisabledTextColor() const { return m_crDisabled; }

    // Null image when the file is no picture.
    static QImage LoadBitmapFile(const CString& path);

    // The picture of a state; null when it has none.
    const QImage& StateBitmap(State state) const { return m_stateBitmaps[state]; }
    int CapWidth() const { return m_capWidth; }

    // The state the next paint draws.
    State CurrentState() const;
    bool IsHover() const { return m_bHover; }
    // How often a hovered button looks whether the pointer is still over it.
    static constexpr int kHoverWatchMs = 250;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    void PaintButton(QPainter& dc);
    void DrawStateBitmap(QPainter& dc, const QImage& bitmap, const QRect& rect, COLORREF key);
    QFont TextFont() const;
    void BeginHover();
    void EndHover();
    // Ends a hover the pointer has left without a leave notice.
    void EndHoverUnlessPointed();

private:
    void LoadCheckGlyph(int state);

    CString m_checkPaths[4]; // checked normal, checked hot, unchecked normal, unchecked hot
    QImage m_stateBitmaps[4];
    QImage m_icon;
    QImage m_hotIcon;
    bool m_checkStyle = false;
    bool m_leftAlign = false;
    bool m_rightAlign = false;
    bool m_ownerDraw = true;
    int m_capWidth = 10;
    COLORREF m_crNormal = RGB(0x3C, 0x3C, 0x3C);
    COLORREF m_crHot = 0x643728;
    COLORREF m_crDisabled = RGB(0xBE, 0xBE, 0xBE);
    bool m_bHover = false;
    // While hovered: looks now and then whether the pointer is still there (a window that
    // moves or a dialog that opens takes the leave notice away).
    QTimer* m_hoverWatch = nullptr;
    bool m_bTracking = true;
    int m_textOffsetX = 0;
    int m_textOffsetY = 0;
    int m_iconLeft = 2;
    int m_iconTop = 2;
    bool m_underline = false;
    int m_fontWeight = 0;
    int m_fontHeight = 0;
    int m_nCheck = 0;
};
