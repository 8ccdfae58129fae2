/*
 * Draws a combo box into an off-screen image, first the frame and button, then the selected text,
 * and copies the result to the widget in one step. AddItem feeds two lists: the combo's own, in
 * sorted order if asked for, and m_items, which keeps value and text in order of arrival. The
 * popup is left to QComboBox, with a repaint of the closed part after it opens or closes.
 */
#include "SkinComboBox.h"

#include "QtText.h"
#include "RowHeightDelegate.h"
#include "SkinFonts.h"
#include "SkinPaint.h"

#include <QLineEdit>
#include <QPainter>

CSkinComboBox::CSkinComboBox(QWidget* parent) : QComboBox(parent), m_font(SkinFont(12, 400)) {
    setFont(m_font);
    // The drop list's rows fit the font, Chinese and Latin faces together.
    setItemDelegate(new CRowHeightDelegate(18, this));
}

CSkinComboBox::~CSkinComboBox() = default;

// Copies the text unit by unit into 16 bits each and hands it to the other overload; a null
// pointer gives an item with empty text.
int CSkinComboBox::AddItem(const wchar_t* text, int value) {
    CString item;
    for (const wchar_t* p = text; p != nullptr && *p != 0; ++p) {
        item += static_cast<char16_t>(*p);
    }
    return AddItem(item, value);
}

int CSkinComboBox::AddItem(const CString& text, int value) {
    // In a sorted combo the returned index does not address this store: after "b" and then "a",
    // "a" has index 0 in the list but is the second entry here.
    m_items.emplace_back(value, text);
    const QString shown = QStringOf(text);
    int index = count();
    if (m_sorted) {
        index = 0;
        // The scan relies on the entries already being in order, so sorting must be switched on
        // before the first item. With <= an equal text goes behind those already there. The
        // comparison is case-sensitive, so "B" comes before "a".
        while (index < count() && QString::compare(itemText(index), shown) <= 0) {
            ++index;
        }
    }
    insertItem(index, shown);
    return index;
}

void CSkinComboBox::SetButtonBitmaps(const CString& picture, const CString& secondPicture,
                                     COLORREF border) {
    m_button = CSkinPaint::LoadImageAsBitmap(picture);
    m_buttonOn = CSkinPaint::LoadImageAsBitmap(secondPicture);
    m_border = border;
    update();
}

void CSkinComboBox::SetDisabledColors(COLORREF text, COLORREF face) {
    m_disabledText = text;
    m_disabledFace = face;
    update();
}

void CSkinComboBox::SetBorderColor(COLORREF border) {
    m_border = border;
    update();
}

void CSkinComboBox::DrawFrameAndButton(QPainter& dc) {
    const int w = width();
    const int h = height();
    dc.setPen(ToQColor(m_border));
    dc.setBrush(Qt::NoBrush);
    // The outline of a rectangle covers one pixel more than its width and height, hence the -1.
    dc.drawRect(0, 0, w - 1, h - 1);
    if (!m_button.isNull()) {
        const int cx = m_button.width();
        const int cy = m_button.height();
        // Both corner points belong to the rectangle. In a box 100 wide a picture of 17 covers x
        // 81 to 97, leaving two columns free at the right.
        CSkinPaint::DrawBitmapAlpha(dc, m_button, QRect(QPoint(w - 2 - cx, 1), QPoint(w - 3, cy)),
                                    0xFF00FF, 255);
        return;
    }
    // The working rectangle is the client area less 2 pixels; the button its right 20.
    const QRect work(QPoint(2, 2), QPoint(w - 3, h - 3));
    // For a width of 100 the working area ends at x 97 and the button covers 78 to 97, which is 20
    // pixels.
    const QRect button(QPoint(work.right() - m_buttonWidth + 1, work.top()), work.bottomRight());
    dc.setPen(ToQColor(0xFFEFE7));
    dc.drawPoint(button.topLeft());
    dc.setPen(ToQColor(0xFFE7DE));
    dc.drawPoint(button.topRight());
    dc.setPen(ToQColor(0xFFE3DE));
    dc.drawPoint(button.bottomLeft());
    dc.setPen(ToQColor(0xF7E3DE));
    dc.drawPoint(button.bottomRight());
    dc.setPen(QPen(ToQColor(0x84614A), 1));
    const int x = w - 12;
    const int y = h / 2;
    // Three bent lines lie close together to give the chevron its thickness. At a size of 100 by
    // 24 the first runs from (84, 10) through (88, 14) to (93, 9).
    const QPoint lines[3][3] = {{{x - 4, y - 2}, {x, y + 2}, {x + 5, y - 3}},
                                {{x - 3, y - 2}, {x, y + 1}, {x + 4, y - 3}},
                                {{x - 3, y - 3}, {x, y}, {x + 4, y - 4}}};
    for (const auto& line : lines) {
        dc.drawPolyline(line, 3);
    }
}

void CSkinComboBox::DrawSelectedText(QPainter& dc) {
    // An editable combo shows its text in the line edit, so drawing it here would double it.
    if (lineEdit() != nullptr) {
        return;
    }
    dc.setFont(m_font);
    dc.setPen(ToQColor(isEnabled() ? m_textColor : m_disabledText));
    // The right edge stays clear of the drawn button: at a width of 100 the text ends at x 77 and
    // the button starts at 78.
    dc.drawText(QRect(QPoint(4, 3), QPoint(width() - 23, height() - 4)),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}

void CSkinComboBox::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(isEnabled() ? QColor(Qt::white) : ToQColor(m_disabledFace));
    QPainter dc(&buffer);
    DrawFrameAndButton(dc);
    DrawSelectedText(dc);
    // The painter must let go of the image before the image is drawn on the screen.
    dc.end();
    QPainter screen(this);
    screen.drawImage(0, 0, buffer);
}

void CSkinComboBox::showPopup() {
    QComboBox::showPopup();
    repaint();
}

void CSkinComboBox::hidePopup() {
    QComboBox::hidePopup();
    repaint();
}
