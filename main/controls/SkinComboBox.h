#pragma once

// The flat combo box of the dialogs: a 1-pixel border in one colour, a white face, the
// selected text in the program's font, and a drop button drawn from a skin picture or as
// a small chevron. The drop-down list keeps the system look.

#include "CString.h"
#include "ColorRef.h"

#include <QComboBox>
#include <QImage>
#include <QPointer>

#include <utility>
#include <vector>

class QLineEdit;

class CSkinComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CSkinComboBox(QWidget* parent = nullptr);
    ~CSkinComboBox() override;

    // Appends to the item store and the list; returns the list index (the sorted position
    // in a sorted combo).
    int AddItem(const wchar_t* text, int value);
    int AddItem(const CString& text, int value);
    // Full paths; a picture that fails to load leaves the drawn chevron.
    void SetButtonBitmaps(const CString& picture, const CString& secondPicture, COLORREF border);
    void SetBorderColor(COLORREF border);
    // The face and text while disabled, for a list that must look switched off (by default
    // it is drawn as when enabled).
    void SetDisabledColors(COLORREF text, COLORREF face);
    // The combo-box sort style: items are inserted in text order.
    void SetSorted(bool sorted) { m_sorted = sorted; }

    COLORREF GetBorderColor() const { return m_border; }
    COLORREF GetTextColor() const { return m_textColor; }
    const std::vector<std::pair<int, CString>>& ItemStore() const { return m_items; }
    bool HasButtonPicture() const { return !m_button.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    void DrawFrameAndButton(QPainter& dc);
    void DrawSelectedText(QPainter& dc);

    QFont m_font;
    int m_buttonWidth = 20;
    std::vector<std::pair<int, CString>> m_items;
    QImage m_button;
    QImage m_buttonOn;
    COLORREF m_border = 0xB2B2B2;
    COLORREF m_textColor = 0x643728;
    // Until set, as when enabled.
    COLORREF m_disabledText = m_textColor;
    COLORREF m_disabledFace = 0xFFFFFF;
    bool m_sorted = false;
};
