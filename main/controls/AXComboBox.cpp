/*
 * Draws a combo box by hand and replaces its drop-down with an own pop-up list. QComboBox calls
 * showPopup and hidePopup, which lead to DropDown unless the system list is kept; DropDown copies
 * the items into the list, and a press there comes back through Choose. Focus, pointer and pop-up
 * events pass a look to DrawState, and paintEvent draws from that stored state. For editable
 * combos AttachEdit hooks the line edit, so that typed text is completed from the items.
 */
#include "AXComboBox.h"

#include "ColorRef.h"
#include "SkinFonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr COLORREF kFieldColor = 0xF5F5F5;
constexpr COLORREF kPopupFrame = 0xFFDEA4;
// Frame colours of the normal, hot and dropped looks.
constexpr COLORREF kStateFrame[4] = {0, 0xB2B2B2, 0xE0A060, 0xC07830};

} // namespace

CInsideListBox::CInsideListBox(CAXComboBox* combo, QWidget* parent)
    : QListWidget(parent), m_combo(combo) {
    // Without tracking, move events come only while a button is held, and the selection could not
    // follow the pointer.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

void CInsideListBox::mouseMoveEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    if (row >= 0 && row != currentRow()) {
        setCurrentRow(row);
    }
    QListWidget::mouseMoveEvent(event);
}

void CInsideListBox::mousePressEvent(QMouseEvent* event) {
    const int row = indexAt(event->position().toPoint()).row();
    // The press is not passed to QListWidget; Choose commits it and closes the pop-up. A press
    // below the last item takes the current row, and the -1 of an empty list is ignored by Choose.
    m_combo->Choose(row >= 0 ? row : currentRow());
}

void CInsideListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (parentWidget() != nullptr) {
        parentWidget()->hide();
    }
}

CAXComboListBox::CAXComboListBox(CAXComboBox* combo)
    : QWidget(combo, Qt::Popup | Qt::FramelessWindowHint), m_list(new CInsideListBox(combo, this)) {
    m_list->setFont(SkinFont(12, 400));
}

void CAXComboListBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Starting at 2 and 3 px smaller, the list leaves the outermost pixel on each side free for
    // the frame line.
    m_list->setGeometry(2, 2, width() - 3, height() - 3);
}

void CAXComboListBox::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), ToQColor(0xC0C0C0));
    dc.setPen(ToQColor(kPopupFrame));
    dc.drawRect(0, 0, width() - 1, height() - 1);
}

CAXComboBox::CAXComboBox(QWidget* parent) : QComboBox(parent) {
    setFont(SkinFont(12, 400));
    m_popup = new CAXComboListBox(this);
    m_popup->hide();
}

CAXComboBox::~CAXComboBox() = default;

// Runs on focus and on painting, because the line edit exists only while the combo is editable.
// The property marks the edit itself, so the filter and the connection are made once per edit, and
// a new line edit is hooked again.
void CAXComboBox::AttachEdit() {
    QLineEdit* edit = lineEdit();
    if (edit == nullptr || edit->property("ax_attached").toBool()) {
        return;
    }
    edit->setProperty("ax_attached", true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ToQColor(kFieldColor));
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    edit->installEventFilter(this);
    // The item list completes the text itself.
    setCompleter(nullptr);
    connect(edit, &QLineEdit::textEdited, this, &CAXComboBox::OnTextEdited);
}

bool CAXComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key press comes before textEdited, so OnTextEdited knows that text was deleted.
        // Otherwise Backspace would remove the completed tail and the completion would put it
        // straight back.
        m_deleting = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    }
    return QComboBox::eventFilter(watched, event);
}

void CAXComboBox::OnTextEdited(const QString& text) {
    if (!m_autoComplete || m_deleting || text.isEmpty()) {
        return;
    }
    QLineEdit* edit = lineEdit();
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            edit->setText(itemText(i));
            // The added part is selected so that the next key replaces it: "ab" with the item
            // "Abacus" shows "Abacus" with 4 characters selected from position 2. setText does not
            // emit textEdited, so this does not call itself.
            edit->setSelection(static_cast<int>(text.size()),
                               static_cast<int>(itemText(i).size() - text.size()));
            return;
        }
    }
}

void CAXComboBox::DropDown(bool show) {
    if (!show) {
        m_popup->hide();
        return;
    }
    if (m_popup->isVisible()) {
        return;
    }
    CInsideListBox* list = m_popup->List();
    // Refilled at each opening, so changes to the combo's items show up the next time.
    list->clear();
    int selected = 0;
    for (int i = 0; i < count(); ++i) {
        auto* item = new QListWidgetItem(itemText(i), list);
        item->setSizeHint(QSize(0, ITEM_HEIGHT));
        if (itemText(i) == currentText()) {
            selected = i;
        }
    }
    if (count() > 0) {
        list->setCurrentRow(selected);
    }
    // An empty combo still gets the height of one row. With 30 items and a maximum of 10, the
    // pop-up is 10 * 18 + 4 = 184 px high, the 4 being room for the frame.
    const int visible = std::max(1, std::min(count(), maxVisibleItems()));
    const QPoint origin = mapToGlobal(QPoint(2, height() + 2));
    m_popup->setGeometry(origin.x(), origin.y(), width() - 4, visible * ITEM_HEIGHT + 4);
    m_popup->show();
    DrawState(STATE_DROPPED);
}

void CAXComboBox::Choose(int row) {
    // Hidden first, so that the focus handler run by setFocus finds no visible pop-up and draws
    // the normal look.
    m_popup->hide();
    if (row >= 0 && row < count()) {
        setCurrentIndex(row);
        // setCurrentIndex does not emit activated, which stands for a choice by the user, so it is
        // sent by hand, even if the same row was chosen again.
        emit activated(row);
    }
    setFocus();
    DrawState(STATE_NORMAL);
}

void CAXComboBox::showPopup() {
    if (m_keepSystemList) {
        QComboBox::showPopup();
        return;
    }
    DropDown(true);
}

void CAXComboBox::hidePopup() {
    if (m_keepSystemList) {
        QComboBox::hidePopup();
        return;
    }
    DropDown(false);
}

void CAXComboBox::DrawState(int state) {
    // The state is the index into kStateFrame, so it must be one of the State values 1 to 3.
    m_state = state;
    update();
}

void CAXComboBox::enterEvent(QEnterEvent* event) {
    if (m_tracking && !m_popup->isVisible()) {
        m_hot = true;
        DrawState(m_pressed ? STATE_DROPPED : STATE_HOT);
    }
    QComboBox::enterEvent(event);
}

void CAXComboBox::leaveEvent(QEvent* event) {
    m_hot = false;
    if (!m_popup->isVisible()) {
        DrawState(hasFocus() ? STATE_HOT : STATE_NORMAL);
    }
    QComboBox::leaveEvent(event);
}

void CAXComboBox::mousePressEvent(QMouseEvent* event) {
    QComboBox::mousePressEvent(event);
    if (m_tracking) {
        m_pressed = true;
    }
}

void CAXComboBox::mouseReleaseEvent(QMouseEvent* event) {
    QComboBox::mouseReleaseEvent(event);
    m_pressed = false;
}

void CAXComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    AttachEdit();
    DrawState(m_popup->isVisible() ? STATE_DROPPED : STATE_NORMAL);
}

void CAXComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Focus that went into the pop-up must not close it, or its list could not be used.
    if (!m_popup->isVisible() || !m_popup->isAncestorOf(QApplication::focusWidget())) {
        DropDown(false);
    }
    DrawState(STATE_NORMAL);
}

void CAXComboBox::paintEvent(QPaintEvent*) {
    // Also hooks the line edit of a combo that is shown but has not had the focus yet.
    AttachEdit();
    QPainter dc(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    dc.fillRect(rect(), ToQColor(kFieldColor));
    dc.setPen(ToQColor(kStateFrame[m_state]));
    dc.drawRect(r);
    // Drop button: a chevron in the frame colour, on a lighter face while hot or dropped.
    const QRect button(r.right() - 17, 1, 17, r.height() - 1);
    if (m_state != STATE_NORMAL) {
        dc.fillRect(button, ToQColor(m_state == STATE_HOT ? 0xFFF3E5 : 0xFFE3C8));
    }
    dc.setPen(QPen(ToQColor(0x84614A), 1));
    const int x = button.center().x();
    const int y = button.center().y();
    // Three stacked lines of 9, 7 and 5 px form the arrow.
    for (int i = 0; i < 3; ++i) {
        dc.drawLine(x - 4 + i, y - 2 + i, x + 4 - i, y - 2 + i);
    }
    // An editable combo's line edit paints the text itself. Here the right margin of 20 keeps the
    // text clear of the 17 px button.
    if (lineEdit() == nullptr) {
        dc.setPen(Qt::black);
        dc.setFont(font());
        dc.drawText(r.adjusted(4, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter, currentText());
    }
}
