/*
 * A line edit that filters typing down to a short decimal number. Keys, input-method text and the
 * context menu hand single characters to OnChar, where IsCharAllowed judges them against the text
 * left once the selection is gone. Text set by code through SetValueText does not pass these
 * rules. When the focus leaves, TidiedText completes or clears an unfinished number before the
 * base class handles the event.
 */
#include "NumberEdit.h"

#include "QtText.h"
#include "SkinFonts.h"
#include "TypedCharFilter.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace {

bool IsDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

} // namespace

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false); // A drop would bypass the rules.
    setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; border: none; "
                                 "padding: 0px 2px; }"));
}

CNumberEdit::~CNumberEdit() = default;

CNumberEdit* CNumberEdit::SetRefuseMinus(BOOL refuseMinus) {
    m_nRefuseMinus = refuseMinus;
    return this;
}

CNumberEdit* CNumberEdit::SetMaxDecimals(int decimals) {
    // Zero is allowed and makes CheckDot refuse the point.
    m_nMaxDecimals = std::max(0, decimals);
    return this;
}

CNumberEdit* CNumberEdit::SetMaxIntegerDigits(int digits) {
    m_nMaxIntegerDigits = std::max(1, digits);
    return this;
}

void CNumberEdit::SetValueText(const CString& text) {
    m_strText = text;
    const int dot = m_strText.Find(u'.');
    // "5." becomes "5.0", while a lone "." stays as it is.
    if (dot > 0 && dot == m_strText.GetLength() - 1) {
        m_strText += u"0";
    }
    setText(QStringOf(m_strText));
}

CString CNumberEdit::GetWindowText() const {
    return CStringOf(text());
}

bool CNumberEdit::CheckMinus(const CString& rest, char16_t ch, int s) const {
    if (ch != u'-') {
        return true;
    }
    // A minus goes only to the front, or into a field that is empty once the selection is gone.
    if (m_nRefuseMinus != 0 || (s != 0 && !rest.IsEmpty())) {
        return false;
    }
    return rest.IsEmpty() || rest[0] != u'-';
}

bool CNumberEdit::CheckDot(const CString& rest, char16_t ch) const {
    return ch != u'.' || (m_nMaxDecimals != 0 && rest.Find(u'.') < 0);
}

bool CNumberEdit::CheckCharAndDecimals(const CString& rest, char16_t ch, int s, int e) const {
    if (!IsDigit(ch) && ch != u'-' && ch != u'.') {
        return false;
    }
    const int dot = rest.Find(u'.');
    if (dot >= 0) {
        // "12.34" has its two decimals, so a digit after the point is refused but one before it
        // passes. Replacing a selection is let through, as one character for at least one cannot
        // add decimals.
        if (rest.GetLength() - dot - 1 >= m_nMaxDecimals && s > dot && s == e) {
            return false;
        }
    } else if (ch == u'.' && rest.GetLength() - s > m_nMaxDecimals) {
        // A new point turns everything after the caret into decimals: in "1234" it may go after
        // the 2 (two decimals) but not after the 1 (three).
        return false;
    }
    // Nothing may be typed in front of an existing minus.
    return !(rest.Find(u'-') >= 0 && s == 0);
}

bool CNumberEdit::CheckIntegerDigits(const CString& rest, char16_t ch, int s) const {
    if (ch == u'-' && s != 0) {
        return false;
    }
    // The whole length, sign and point included, is below the limit, so the integer part must be
    // too.
    if (rest.GetLength() < m_nMaxIntegerDigits) {
        return true;
    }
    const int dot = rest.Find(u'.');
    // k counts the characters before the point, less the minus: "-123456" gives 7, then 6.
    int k = dot >= 0 ? dot : rest.GetLength();
    if (dot >= 0 && ch == u'.') {
        return false;
    }
    if (rest.Find(u'-') >= 0) {
        --k;
        if (ch == u'-') {
            return false;
        }
    }
    if (k > m_nMaxIntegerDigits) {
        return false;
    }
    if (k == m_nMaxIntegerDigits) {
        // The integer part is full. With 6 digits, "123456" still takes a point, and "123456.7" a
        // digit after its point.
        return dot >= 0 ? (ch == u'-' || s > dot) : (ch == u'.' || ch == u'-');
    }
    return true;
}

bool CNumberEdit::IsCharAllowed(const CString& text, char16_t ch, int s, int e) const {
    // The rules look at the text as it is after the selection has gone.
    const CString rest = text.Left(s) + text.Mid(e);
    return CheckMinus(rest, ch, s) && CheckDot(rest, ch) && CheckCharAndDecimals(rest, ch, s, e) &&
           CheckIntegerDigits(rest, ch, s);
}

bool CNumberEdit::OnChar(char16_t ch) {
    if (ch == 0x3000) {
        insert(QStringLiteral(" "));
        return true;
    }
    if (ch >= 0xFF10 && ch <= 0xFF19) {
        // Full-width digits lie 0xFEE0 above the ASCII ones: 0xFF15 becomes 0x35, '5'.
        insert(QString(QChar(static_cast<char16_t>(ch - 0xFEE0))));
        return true;
    }
    // selectionStart() is -1 without a selection, so the caret stands in for both ends.
    const int s = hasSelectedText() ? selectionStart() : cursorPosition();
    const int e = hasSelectedText() ? selectionEnd() : s;
    m_strPrevious = GetWindowText();
    if (!IsCharAllowed(m_strPrevious, ch, s, e)) {
        return false;
    }
    insert(QString(QChar(ch)));
    m_strText = GetWindowText();
    return true;
}

void CNumberEdit::keyPressEvent(QKeyEvent* event) {
    // A character the filter takes ends here even if OnChar refuses it, so QLineEdit cannot insert
    // it after all.
    if (CTypedCharFilter::FeedKey(event, [this](char16_t ch) { OnChar(ch); })) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumberEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!CTypedCharFilter::FeedInputMethod(event, [this](char16_t ch) { OnChar(ch); })) {
        QLineEdit::inputMethodEvent(event);
    }
}

void CNumberEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CTypedCharFilter::ContextMenu(this, [this](char16_t ch) { OnChar(ch); });
    // popup() returns at once, so the menu has to outlive this call and delete itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CNumberEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // After the base, which places the caret for a mouse press.
    QTimer::singleShot(0, this, [this] { selectAll(); });
    selectAll();
}

CString CNumberEdit::TidiedText(const CString& text) const {
    CString value = text;
    // Empty text or a lone minus passes through "0" and is cleared below, leaving the field empty.
    // A typed "0" has no point, returns early and stays.
    if (value.IsEmpty() || value == u"-") {
        value = u"0";
    } else {
        const int dot = value.Find(u'.');
        if (dot < 0) {
            return value;
        }
        if (dot > 0) {
            const int after = value.GetLength() - dot - 1;
            if (after >= m_nMaxDecimals) {
                return value;
            }
            // With two decimals allowed, "12." becomes "12.0"; "12.5" is not padded.
            if (after == 0) {
                value += u"0";
            }
        }
    }
    if (value == u"0") {
        value.Empty();
    }
    const int dot = value.Find(u'.');
    if (dot > 0 && dot == value.GetLength() - 1) {
        value += u"0";
    }
    return value;
}

void CNumberEdit::focusOutEvent(QFocusEvent* event) {
    const CString tidied = TidiedText(GetWindowText());
    // Set only on a change, because setText() also discards the undo history.
    if (tidied != GetWindowText()) {
        SetValueText(tidied);
    }
    m_strText = GetWindowText();
    // Comes last, since the base emits editingFinished, whose receivers then read the tidied text.
    QLineEdit::focusOutEvent(event);
}
