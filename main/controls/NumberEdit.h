#pragma once

// The numeric input field of the bill, master-data and cash pages: admits a number of at
// most 6 integer digits and 2 decimals (unless set otherwise) with an optional leading
// minus, takes full-width digits as ASCII digits, selects its text on focus and tidies it
// when the focus leaves.

#include "CString.h"
#include "WinTypes.h"

#include <QLineEdit>

class CNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* parent = nullptr);
    ~CNumberEdit() override;

    // Nonzero: the minus key is refused.
    CNumberEdit* SetRefuseMinus(BOOL refuseMinus);
    // The most decimals and integer digits a typed number may have (2 and 6 unless set).
    CNumberEdit* SetMaxDecimals(int decimals);
    CNumberEdit* SetMaxIntegerDigits(int digits);
    // A text ending in a '.' after its first character gets a "0".
    void SetValueText(const CString& text);
    CString GetWindowText() const;

    // One typed character through the rules; true when it went into the text.
    bool OnChar(char16_t ch);
    // The four rules for ch typed at selection s to e of text (before the typing).
    bool IsCharAllowed(const CString& text, char16_t ch, int s, int e) const;
    // What the field shows after the focus left with text.
    CString TidiedText(const CString& text) const;

    int GetMaxDecimals() const { return m_nMaxDecimals; }
    int GetMaxIntegerDigits() const { return m_nMaxIntegerDigits; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool CheckMinus(const CString& rest, char16_t ch, int s) const;
    bool CheckDot(const CString& rest, char16_t ch) const;
    bool CheckCharAndDecimals(const CString& rest, char16_t ch, int s, int e) const;
    bool CheckIntegerDigits(const CString& rest, char16_t ch, int s) const;

    CString m_strText = u"0";
    CString m_strPrevious;
    int m_nMaxDecimals = 2;
    int m_nMaxIntegerDigits = 6;
    int m_nRefuseMinus = 0;
};
