/*
 * Keeps a text field whose hint is put in as real text, whose typed characters are checked one by
 * one and whose own frame fades between two colours on hover. Keys, input methods and the context
 * menu pass their characters to OnChar, which clears the hint, applies the length and number rules
 * and inserts. Gaining the focus takes the hint out; losing it puts the hint back and completes a
 * number. UpdateLook derives the hint font and the palette from the text and the flags, so the
 * flags must be right before the text changes.
 */
#include "SkinEdit.h"

#include "MessageIds.h"
#include "QtText.h"
#include "TypedCharFilter.h"
#include "WindowTimer.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

namespace {

bool IsDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// Level 0 gives back and 255 gives fore. The arithmetic is signed so that a channel can also fall:
// from 200 to 100 at level 51 gives 200 - 20 = 180.
COLORREF Blend(COLORREF back, COLORREF fore, int level) {
    auto mix = [level](int b, int f) { return b + (f - b) * level / 255; };
    return RGB(mix(GetRValue(back), GetRValue(fore)), mix(GetGValue(back), GetGValue(fore)),
               mix(GetBValue(back), GetBValue(fore)));
}

// Takes 1 to 8 only, as the number less one is the table index; focusOutEvent checks the range
// before it calls.
const char16_t* DecimalFormat(int decimals) {
    static const char16_t* const formats[] = {u"%.1f", u"%.2f", u"%.3f", u"%.4f",
                                              u"%.5f", u"%.6f", u"%.7f", u"%.8f"};
    return formats[decimals - 1];
}

} // namespace

CSkinEdit::CSkinEdit(QWidget* parent) : CMessageWindow<QLineEdit>(parent) {
    setFrame(false);
    setTextMargins(3, 0, 3, 0);
    // Text set by the program raises this signal as well, so typed and set text get their look in
    // the same way.
    connect(this, &QLineEdit::textChanged, this, [this] { UpdateLook(); });
    UpdateLook();
}

CSkinEdit::~CSkinEdit() {
    if (m_nFadeTimer != 0) {
        KillTimer(this, m_nFadeTimer);
    }
}

CSkinEdit& CSkinEdit::SetMaxLength(int count) {
    // OnChar applies this limit, and it is not passed to QLineEdit, so a text set by the program
    // may be longer.
    m_nMaxLength = count;
    return *this;
}

CSkinEdit& CSkinEdit::SetNumeric(BOOL numeric, int decimals) {
    m_bNumeric = numeric != FALSE;
    // Eight places is the most that DecimalFormat has a format for.
    m_nDecimals = qBound(0, decimals, 8);
    // A drop would bypass the character rules.
    setAcceptDrops(!m_bNumeric);
    return *this;
}

// Puts the hint in place of the present text; an empty hint leaves everything as it is. In a
// numeric field the hint passes through SetNumberText and must itself be a number to appear.
void CSkinEdit::SetHintText(const CString& hint) {
    if (hint.IsEmpty()) {
        return;
    }
    m_strHint = hint;
    SetNumberText(hint);
    // A hint wider than the field shows its start, not its end.
    setCursorPosition(0);
    // Has to follow SetNumberText, because SetWindowText clears the flag; the look is then worked
    // out again with the flag set.
    m_bHintPutIn = true;
    UpdateLook();
}

void CSkinEdit::SetColors(COLORREF text, COLORREF background) {
    m_crText = text;
    // A background of 0 means that the present one is kept.
    if (background != 0) {
        m_crBack = background;
    }
    UpdateLook();
}

CSkinEdit& CSkinEdit::SetMultiLine() {
    m_bMultiLine = true;
    setAlignment((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    return *this;
}

void CSkinEdit::SetFrameColors(COLORREF normal, COLORREF hover, COLORREF disabled) {
    m_crFrameNormal = normal;
    m_crFrameHover = hover;
    m_crFrameDisabled = disabled;
    update();
}

void CSkinEdit::SetDisabledColors(COLORREF text, COLORREF background) {
    m_crDisabledText = text;
    m_crDisabledBack = background;
    UpdateLook();
}

void CSkinEdit::SetClientEdge(bool clientEdge) {
    m_bClientEdge = clientEdge;
    setFrame(!clientEdge);
    update();
}

void CSkinEdit::SetWindowText(const CString& text) {
    // Cleared first, since setText runs UpdateLook through textChanged and TextColor reads this
    // flag.
    m_bHintPutIn = false;
    setText(QStringOf(text));
}

// In a numeric field one character other than a digit, a point or a leading sign refuses the whole
// text, and the old one stays. An accepted text is completed at its ends: ".5" becomes "0.5" and
// "5." becomes "5.0".
void CSkinEdit::SetNumberText(const CString& text) {
    if (!m_bNumeric) {
        SetWindowText(text);
        return;
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        const bool sign = i == 0 && (ch == u'+' || ch == u'-');
        if (!IsDigit(ch) && !sign && ch != u'.') {
            return;
        }
    }
    CString value = text;
    if (value.GetLength() > 1 && value[0] == u'.') {
        value = CString(u"0") + value;
    }
    if (!value.IsEmpty() && value[value.GetLength() - 1] == u'.') {
        value += u"0";
    }
    SetWindowText(value);
}

CString CSkinEdit::GetWindowText() const {
    return CStringOf(text());
}

// Skips leading blanks and ignores what follows the number, so " 12.5 kg" gives 12.5. A text
// without digits, such as "-", gives 0.
double CSkinEdit::ParseNumber(const CString& text) {
    // The longest leading [+-]digits[.digits], read in the C locale.
    int end = 0;
    const int length = text.GetLength();
    while (end < length && (text[end] == u' ' || text[end] == u'\t')) {
        ++end;
    }
    const int start = end;
    if (end < length && (text[end] == u'+' || text[end] == u'-')) {
        ++end;
    }
    while (end < length && IsDigit(text[end])) {
        ++end;
    }
    if (end < length && text[end] == u'.') {
        ++end;
        while (end < length && IsDigit(text[end])) {
            ++end;
        }
    }
    bool ok = false;
    const double value = QStringOf(text.Mid(start, end - start)).toDouble(&ok);
    return ok ? value : 0.0;
}

double CSkinEdit::GetNumber() const {
    return ParseNumber(GetWindowText());
}

// Decides whether ch may go into text at the selection s to e, where s equals e for a bare cursor.
// It only judges and changes nothing; the caller inserts.
bool CSkinEdit::IsNumericCharAllowed(const CString& text, char16_t ch, int s, int e, int decimals,
                                     int maxLength) {
    if (ch == 8) {
        return true;
    }
    if (!IsDigit(ch) && ch != u'-' && ch != u'.') {
        return false;
    }
    const int dot = text.Find(u'.');
    const bool hasDot = dot >= 0;
    const bool hasMinus = text.Find(u'-') >= 0;
    // A minus may only go to the very start, and only if none stands there yet.
    if (ch == u'-' && ((s != 0 && !text.IsEmpty()) || (!text.IsEmpty() && text[0] == u'-'))) {
        return false;
    }
    if (ch == u'.' && (decimals == 0 || hasDot)) {
        return false;
    }
    // Integer digits: only with a maximum length; without one there is no limit.
    if (maxLength > 0) {
        // Decimals are reserved out of the maximum: 8 characters with 2 decimals leave 6 integer
        // digits, so "123456" takes a point at its end but no seventh digit.
        const int limit = maxLength - decimals;
        if (ch == u'-' && s != 0) {
            return false;
        }
        // A text shorter than the limit cannot hold that many integer digits, so the count is
        // skipped.
        if (text.GetLength() >= limit) {
            int n = hasDot ? dot : text.GetLength();
            if (hasMinus) {
                --n;
            }
            if ((ch == u'.' && hasDot) || (ch == u'-' && hasMinus) || n > limit) {
                return false;
            }
            if (n == limit) {
                // With a point present only an insertion at or before it would lengthen the
                // integer part; behind it the decimal rule further down applies.
                if (hasDot ? (ch != u'-' && s <= dot) : (ch != u'.' && ch != u'-')) {
                    return false;
                }
            }
        }
    }
    if (hasDot) {
        // With 2 decimals "1.25" has 4 - 1 - 1 = 2 places, so a cursor behind the point takes no
        // more. A selection is let through, since the new character replaces something.
        if (dot < s && s == e && text.GetLength() - dot - 1 >= decimals) {
            return false;
        }
    } else if (ch == u'.' && decimals < text.GetLength() - s) {
        // A new point turns the digits behind it into decimals. In "1234" with 2 decimals it is
        // refused after the 1, where 3 would follow, and accepted after the 2.
        return false;
    }
    if (hasMinus && s == 0) {
        return false;
    }
    return true;
}

bool CSkinEdit::OnChar(char16_t ch) {
    const CString before = GetWindowText();
    if (!m_strHint.IsEmpty() && before == m_strHint) {
        // Set before the text is emptied, because an empty text without this flag still counts as
        // the hint look.
        m_bEditing = true;
        SetWindowText(CString());
    }
    if (isReadOnly()) {
        return false;
    }
    // Read again, as the hint may just have been removed.
    const CString current = GetWindowText();
    const int s = hasSelectedText() ? selectionStart() : cursorPosition();
    const int e = hasSelectedText() ? selectionEnd() : s;
    // A full field still takes a character that replaces a selection; a point also gets past this
    // test and is left to the number rules if the field is numeric.
    if (m_nMaxLength > 0 && before.GetLength() >= m_nMaxLength && ch != u'.' && s == e) {
        return false;
    }
    bool admit = true;
    if (m_bNumeric) {
        admit = IsNumericCharAllowed(current, ch, s, e, m_nDecimals, m_nMaxLength);
        // IsNumericCharAllowed refuses every plus, so signs get a second test here: at the start
        // of "5" a plus gives "+5", while "-5" takes no further sign.
        if (!admit && (ch == u'+' || ch == u'-')) {
            const bool signed_ = current.Find(u'-') >= 0 || current.Find(u'+') >= 0;
            admit = !signed_ && (current.IsEmpty() || s != e || s == 0);
        }
    }
    if (admit) {
        insert(QString(QChar(ch)));
    }
    return admit;
}

// Characters go through OnChar. Of the keys the filter does not take, Backspace and Delete remove
// a shown hint as a whole, and the rest keep their usual QLineEdit effect.
void CSkinEdit::keyPressEvent(QKeyEvent* event) {
    if (CTypedCharFilter::FeedKey(event, [this](char16_t ch) { OnChar(ch); })) {
        event->accept();
        return;
    }
    if (!m_strHint.IsEmpty() && GetWindowText() == m_strHint && !isReadOnly() &&
        (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        m_bEditing = true;
        SetWindowText(CString());
        return;
    }
    CMessageWindow<QLineEdit>::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete) {
        repaint();
    }
}

void CSkinEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!CTypedCharFilter::FeedInputMethod(event, [this](char16_t ch) { OnChar(ch); })) {
        CMessageWindow<QLineEdit>::inputMethodEvent(event);
    }
}

void CSkinEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CTypedCharFilter::ContextMenu(this, [this](char16_t ch) { OnChar(ch); });
    // The menu opens without waiting for a choice, so it has to delete itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CSkinEdit::focusInEvent(QFocusEvent* event) {
    if (!m_strHint.IsEmpty() && GetWindowText() == m_strHint) {
        m_bEditing = true;
        SetWindowText(CString());
    }
    CMessageWindow<QLineEdit>::focusInEvent(event);
    UpdateLook();
}

void CSkinEdit::focusOutEvent(QFocusEvent* event) {
    // Falls before the hint is put back, or the hint would appear in the colour of ordinary text.
    m_bEditing = false;
    if (!m_strHint.IsEmpty() && GetWindowText().IsEmpty()) {
        SetNumberText(m_strHint);
        setCursorPosition(0);
        m_bHintPutIn = true;
    }
    // Completes what typing may leave unfinished: a lone sign or point and an empty text become
    // "0", ".5" becomes "0.5" and "5." becomes "5.0". With 2 decimals these then read "0.00",
    // "0.50" and "5.00"; with none they stay as they are.
    if (m_bNumeric) {
        CString value = GetWindowText();
        if (value == u"+" || value == u"-" || value == u".") {
            value = u"0";
        } else {
            if (value.GetLength() > 1 && value[0] == u'.') {
                value = CString(u"0") + value;
            }
            if (value.IsEmpty() || value[value.GetLength() - 1] == u'.') {
                value += u"0";
            }
        }
        if (m_nDecimals >= 1 && m_nDecimals <= 8) {
            value.Format(DecimalFormat(m_nDecimals), ParseNumber(value));
        }
        // Setting an equal text would still clear m_bHintPutIn, so it is left out.
        if (value != GetWindowText()) {
            SetWindowText(value);
        }
    }
    CMessageWindow<QLineEdit>::focusOutEvent(event);
    UpdateLook();
}

// m_bEditing stays set from the removal of the hint until the focus goes, so a field emptied while
// typing keeps its normal colours.
bool CSkinEdit::IsHintLook() const {
    const CString current = GetWindowText();
    return !m_bEditing && !m_strHint.IsEmpty() && (current.IsEmpty() || current == m_strHint);
}

COLORREF CSkinEdit::TextColor() const {
    // Tested before the enabled state, so a hint keeps its colour in a disabled field.
    if (IsHintLook()) {
        return HintColor;
    }
    if (!isEnabled()) {
        return m_crDisabledText;
    }
    return m_bHintPutIn ? m_crAltText : m_crText;
}

COLORREF CSkinEdit::FrameColor() const {
    if (!isEnabled()) {
        return m_crFrameDisabled;
    }
    // 0 and 255 are the resting levels, where the pointer flag alone decides; any level between
    // them belongs to a running fade and is mixed.
    if (m_nFadeLevel == 0 || m_nFadeLevel == 255) {
        return m_bTracking ? m_crFrameHover : m_crFrameNormal;
    }
    return Blend(m_crFrameNormal, m_crFrameHover, m_nFadeLevel);
}

void CSkinEdit::FitHintFont() {
    // setFont raises a font change, which would lead back here through changeEvent; the flag stops
    // that and also keeps the shrunken font from being taken for a new one of the page.
    if (m_bFittingHint) {
        return;
    }
    m_bFittingHint = true;
    const bool hint = IsHintLook() && !text().isEmpty();
    // Measuring starts from the unshrunk font each time, so the hint grows back when the field
    // gets wider.
    QFont wanted = m_bHintShrunk ? m_fontBeforeHint : font();
    if (hint) {
        // A hint wider than the field shows whole in a smaller size, down to 9 pixels.
        const QMargins margins = textMargins();
        // A contents width of 100 with margins of 3 and 3 leaves 90 pixels for the hint.
        const int room = contentsRect().width() - margins.left() - margins.right() - 4;
        int pixels = QFontInfo(wanted).pixelSize();
        QFont smaller = wanted;
        while (room > 0 && pixels > 9 && QFontMetrics(smaller).horizontalAdvance(text()) > room) {
            smaller.setPixelSize(--pixels);
        }
        if (smaller != wanted) {
            if (!m_bHintShrunk) {
                m_fontBeforeHint = font();
                m_bHintShrunk = true;
            }
            wanted = smaller;
        }
    }
    // The original font returns when the hint is gone or when it fits at full size again.
    if (!hint || wanted == m_fontBeforeHint) {
        if (m_bHintShrunk) {
            m_bHintShrunk = false;
            setFont(m_fontBeforeHint);
        }
    } else if (font() != wanted) {
        setFont(wanted);
    }
    m_bFittingHint = false;
}

void CSkinEdit::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QLineEdit>::resizeEvent(event);
    FitHintFont();
}

void CSkinEdit::UpdateLook() {
    FitHintFont();
    QPalette look = palette();
    const QColor text = ToQColor(TextColor());
    look.setColor(QPalette::Text, text);
    look.setColor(QPalette::Disabled, QPalette::Text, text);
    look.setColor(QPalette::Base, ToQColor(isEnabled() ? m_crBack : m_crDisabledBack));
    // Must follow the line above, which sets the base colour for all colour groups, the disabled
    // one included.
    look.setColor(QPalette::Disabled, QPalette::Base, ToQColor(m_crDisabledBack));
    setPalette(look);
    update();
}

void CSkinEdit::paintEvent(QPaintEvent* event) {
    CMessageWindow<QLineEdit>::paintEvent(event);
    if (!m_bClientEdge) {
        return;
    }
    QPainter dc(this);
    dc.setPen(ToQColor(FrameColor()));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Starts only if no fade is running; a running one turns round by itself, since OnTimer reads
// m_bTracking at each tick. The starting levels 1 and 254 avoid the end values, which mean rest.
void CSkinEdit::StartFade(int level) {
    if (m_nFadeTimer == 0) {
        m_nFadeLevel = level;
        m_nFadeTimer = SetTimer(this, FadeTimerId, 30);
    }
}

void CSkinEdit::enterEvent(QEnterEvent* event) {
    if (!m_bTracking) {
        m_bTracking = true;
        StartFade(1);
    }
    CMessageWindow<QLineEdit>::enterEvent(event);
}

void CSkinEdit::leaveEvent(QEvent* event) {
    m_bTracking = false;
    StartFade(254);
    CMessageWindow<QLineEdit>::leaveEvent(event);
}

void CSkinEdit::OnTimer(UINT_PTR id) {
    if (id != FadeTimerId) {
        CMessageWindow<QLineEdit>::OnTimer(id);
        return;
    }
    // From 1 the level needs 17 steps of 15 to reach 255, about half a second at 30 ms each. The
    // bounds make it land exactly on 0 or 255, which the test for the end needs.
    m_nFadeLevel = m_bTracking ? qMin(255, m_nFadeLevel + 15) : qMax(0, m_nFadeLevel - 15);
    update();
    if (m_nFadeLevel == 0 || m_nFadeLevel == 255) {
        KillTimer(this, FadeTimerId);
        // StartFade takes 0 to mean that no fade is running.
        m_nFadeTimer = 0;
    }
}

// Tells the parent first, in the parameter layout of a Windows wheel message, and then lets the
// field handle the event as usual.
void CSkinEdit::wheelEvent(QWheelEvent* event) {
    if (parentWidget() != nullptr) {
        const auto keys = static_cast<WPARAM>(event->modifiers() & Qt::ControlModifier ? 0x8 : 0) |
                          static_cast<WPARAM>(event->modifiers() & Qt::ShiftModifier ? 0x4 : 0);
        // The signed turn is cut to 16 bits for the high word: -120 becomes 0xFF88, and with
        // Control held the whole parameter is 0xFF880008.
        const auto delta = static_cast<WPARAM>(static_cast<quint16>(event->angleDelta().y()));
        // Only the low 16 bits of the field's address are sent, in the high word of the second
        // parameter.
        const auto handle = static_cast<LPARAM>(reinterpret_cast<quintptr>(this) & 0xFFFF);
        SendMessage(parentWidget(), WM_SKINEDIT_MOUSEWHEEL, keys | (delta << 16), handle << 16);
    }
    CMessageWindow<QLineEdit>::wheelEvent(event);
}

void CSkinEdit::changeEvent(QEvent* event) {
    CMessageWindow<QLineEdit>::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        UpdateLook();
    } else if (event->type() == QEvent::FontChange && !m_bFittingHint) {
        // The page set the field's font: a hint is fitted from that one.
        m_bHintShrunk = false;
        FitHintFont();
    }
}
