#pragma once

// The program's edit field: a 1-pixel frame that fades to the hover colour while the
// pointer is over it, a grey hint text while it is empty and unfocused, and a number mode
// that admits only a well-formed signed decimal number and writes it with a fixed number
// of decimals when the focus leaves.

#include "CString.h"
#include "ColorRef.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QFont>
#include <QLineEdit>

class CSkinEdit : public CMessageWindow<QLineEdit> {
    Q_OBJECT

public:
    explicit CSkinEdit(QWidget* parent = nullptr);
    ~CSkinEdit() override;

    // Characters the filter admits; 0 no limit.
    CSkinEdit& SetMaxLength(int count);
    // Decimals above 8 become 8.
    CSkinEdit& SetNumeric(BOOL numeric, int decimals);
    // Empty ignored; else the hint is put in as the text.
    void SetHintText(const CString& hint);
    // A background of 0 keeps the old one.
    void SetColors(COLORREF text, COLORREF background);
    // The text and background while disabled, for a field that must look switched off (the
    // defaults draw it as when enabled).
    void SetDisabledColors(COLORREF text, COLORREF background);
    // Turns off the vertical centring.
    CSkinEdit& SetMultiLine();
    // Numeric: only digits, a leading sign and '.' are taken; ".5" becomes "0.5" and "5."
    // becomes "5.0". Otherwise the text as it is.
    void SetNumberText(const CString& text);
    double GetNumber() const;
    CString GetWindowText() const;
    // The frame is drawn only with the client edge (on by default).
    void SetClientEdge(bool clientEdge);

    // One typed character through the rules; true when it went into the text.
    bool OnChar(char16_t ch);
    // The number rules for ch typed into text with the selection s to e.
    static bool IsNumericCharAllowed(const CString& text, char16_t ch, int s, int e, int decimals,
                                     int maxLength);
    // The leading number of a text, as wcstod reads it (0 when none).
    static double ParseNumber(const CString& text);

    bool IsNumeric() const { return m_bNumeric; }
    int GetDecimals() const { return m_nDecimals; }
    int GetMaxLength() const { return m_nMaxLength; }
    const CString& GetHintText() const { return m_strHint; }
    bool IsHintLook() const;
    int FadeLevel() const { return m_nFadeLevel; }
    bool IsFading() const { return m_nFadeTimer != 0; }
    COLORREF FrameColor() const;
    COLORREF TextColor() const;

    static constexpr UINT_PTR FadeTimerId = 10000;
    static constexpr COLORREF HintColor = RGB(0xB4, 0xB4, 0xB4);

protected:
    void OnTimer(UINT_PTR id) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void SetFrameColors(COLORREF normal, COLORREF hover, COLORREF disabled);
    // The text the control itself sets; clears the hint-put-in flag.
    void SetWindowText(const CString& text);
    void UpdateLook();

private:
    void StartFade(int level);
    // The hint shown in a size that fits the field; the field's own font again otherwise.
    void FitHintFont();

    int m_nMaxLength = 0;
    int m_nDecimals = 2;
    bool m_bNumeric = false;
    COLORREF m_crText = RGB(0x3C, 0x3C, 0x3C);
    COLORREF m_crBack = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_crDisabledBack = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_crAltText = RGB(0x3C, 0x3C, 0x3C);
    COLORREF m_crDisabledText = m_crAltText; // until set, as the text put in for the hint
    bool m_bTracking = false;
    UINT_PTR m_nFadeTimer = 0;
    int m_nFadeLevel = 0;
    CString m_strHint;
    bool m_bHintPutIn = false;
    bool m_bEditing = false;
    COLORREF m_crFrameNormal = RGB(0xB2, 0xB2, 0xB2);
    COLORREF m_crFrameHover = RGB(0xFF, 0xC7, 0x57);
    COLORREF m_crFrameDisabled = RGB(0xB2, 0xB2, 0xB2);
    bool m_bMultiLine = false;
    bool m_bClientEdge = true;
    QFont m_fontBeforeHint; // the field's font while a fitted hint shows
    bool m_bHintShrunk = false;
    bool m_bFittingHint = false;
};
