/*
 * Feeds the typed text to a pop-up list of matches and writes the taken match back into the field.
 * A text change searches for the whole text or for the word at the caret. A movement key, or a
 * click that the list reports through WM_AUTOCOMPLETE_NOTIFY, goes through HandleKey, which
 * replaces that same text. Init has to come before the entries and options: entries added earlier
 * are dropped, and list settings made earlier do not reach the list.
 */
#include "AutoCompleteEdit.h"

#include "AutoCompleteList.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinFonts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>

CAutoCompleteEdit::CAutoCompleteEdit(QWidget* parent) : CSkinEdit(parent) {
    // This frame keeps one colour; the text is black on white.
    SetFrameColors(RGB(0xB2, 0xB2, 0xB2), RGB(0xB2, 0xB2, 0xB2), RGB(0xB2, 0xB2, 0xB2));
    SetColors(RGB(0, 0, 0), RGB(0xFF, 0xFF, 0xFF));
    connect(this, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

CAutoCompleteEdit::~CAutoCompleteEdit() {
    // Still null when Init never ran, which delete allows.
    delete m_list;
}

void CAutoCompleteEdit::Init(const CString& hint) {
    m_strHint = hint;
    QPalette look = palette();
    look.setColor(QPalette::PlaceholderText, ToQColor(HintColor));
    setPalette(look);
    setPlaceholderText(QStringOf(hint));
    // A repeated Init changes the hint but keeps the list and its entries.
    if (m_list == nullptr) {
        m_list = new CAutoCompleteList(this);
        m_list->setFont(font());
    }
    // Leaving -1 marks the field as ready, and AddEntry, ClearEntries and OnTextChanged rely on
    // that before they use m_list. An edit inside a combo box gets 2, any other 1, so the parent
    // must be set by now.
    m_nType = qobject_cast<QComboBox*>(parentWidget()) != nullptr ? 2 : 1;
    m_list->Init(this);
}

void CAutoCompleteEdit::SetOptions(int bits) {
    m_nMode = bits;
    if ((bits & CAutoCompleteList::MatchAnywhere) != 0 && m_list != nullptr) {
        m_list->SetMatchAnywhere();
    }
}

void CAutoCompleteEdit::SetWordSeparators(const char16_t* separators, char16_t prefix) {
    m_strSeparators = separators != nullptr ? CString(separators) : CString();
    m_chPrefix = prefix;
    if (m_list != nullptr) {
        m_list->SetPrefixChar(prefix);
    }
    SetOptions(ModeWord);
}

void CAutoCompleteEdit::AddEntry(const char16_t* text) {
    if (m_nType != -1 && text != nullptr) {
        m_list->AddSearchString(text);
    }
}

void CAutoCompleteEdit::ClearEntries() {
    if (m_nType != -1) {
        m_list->RemoveAll();
    }
}

// Walks left from p until a separator or the prefix ends the word. In "ab;cd" with ';' as
// separator, p = 4 gives 3. With the caret at 0 the callers pass -1, the loop does not run and the
// result is 0.
int CAutoCompleteEdit::WordStart(const CString& text, int p, bool skipPrefix,
                                 const CString& separators, char16_t prefix) {
    const int length = text.GetLength();
    if (p >= length && length != 1) {
        p = length - 1;
    }
    for (int i = p; i >= 0; --i) {
        if (i >= length) {
            continue;
        }
        if (prefix != 0 && text[i] == prefix) {
            return skipPrefix ? i + 1 : i;
        }
        if (separators.Find(text[i]) >= 0) {
            return i + 1;
        }
    }
    return 0;
}

// The result is the index of the separator itself, so end - start is the word's length: "ab;cd;ef"
// from 3 gives 5.
int CAutoCompleteEdit::WordEnd(const CString& text, int p, const CString& separators) {
    for (int i = qMax(0, p); i < text.GetLength(); ++i) {
        if (separators.Find(text[i]) >= 0) {
            return i;
        }
    }
    return text.GetLength();
}

int CAutoCompleteEdit::PrefixBefore(const CString& text, int p, char16_t prefix) {
    const int length = text.GetLength();
    if (prefix == 0 || length == 1) {
        return 0;
    }
    if (p >= length) {
        p = length - 1;
    }
    for (int i = qMin(p, length - 1); i >= 0; --i) {
        if (text[i] == prefix) {
            return 1;
        }
    }
    return 0;
}

bool CAutoCompleteEdit::ListShowing() const {
    return m_list != nullptr && m_list->isVisible();
}

void CAutoCompleteEdit::NotifyParent(WPARAM what) {
    SendMessage(parentWidget(), WM_AUTOCOMPLETE_NOTIFY, what, GetDlgCtrlID(this));
}

void CAutoCompleteEdit::OnTextChanged() {
    if (m_nType == -1) {
        return;
    }
    const CString text = GetWindowText();
    // While HandleKey puts in a match no search runs, as it would replace the matches being
    // stepped through. The parent is still told.
    if (!m_bUpdating) {
        if ((m_nMode & ModeWholeText) != 0) {
            m_list->FindString(-1, text);
        } else if ((m_nMode & ModeWord) != 0) {
            const int caret = cursorPosition();
            // The prefix stays in the searched word because the list puts it before its entries
            // when it compares.
            const int start = WordStart(text, caret - 1, false, m_strSeparators, m_chPrefix);
            const int end = WordEnd(text, caret, m_strSeparators);
            m_list->FindString(-1, text.Mid(start, end - start));
        }
    }
    NotifyParent(AUTOCOMPLETE_TEXT_CHANGED);
}

BOOL CAutoCompleteEdit::HandleKey(int key, BOOL fromList) {
    // These keys give TRUE even when no list is showing, which is why keyPressEvent checks
    // ListShowing first.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        if (m_list != nullptr) {
            m_list->hide();
        }
        return TRUE;
    }
    const bool moveKey = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                         key == Qt::Key_Home || key == Qt::Key_Up || key == Qt::Key_Down;
    if (!moveKey || !ListShowing()) {
        return FALSE;
    }
    m_bUpdating = true;
    if ((m_nMode & ModeWholeText) != 0) {
        const CString chosen = fromList ? m_list->GetString() : m_list->GetNextString(key);
        m_list->SelectItem(-1);
        SetNumberText(chosen);
        setCursorPosition(chosen.GetLength());
        setModified(true);
        NotifyParent(AUTOCOMPLETE_MATCH_TAKEN);
    } else {
        const CString text = GetWindowText();
        const int caret = cursorPosition();
        // Here the prefix is skipped, so it stays in the text to the left. With '@' as prefix and
        // a blank as separator, "hi @bo" with the caret at 6 has start 4, and taking "bob" gives
        // "hi @bob".
        int start = WordStart(text, caret - 1, true, m_strSeparators, m_chPrefix);
        const int end = WordEnd(text, caret, m_strSeparators);
        const CString chosen = fromList ? m_list->GetString() : m_list->GetNextString(key);
        CString result = text.Left(start) + chosen;
        m_list->SelectItem(-1);
        result += text.Mid(end);
        int length = m_list->GetString().GetLength();
        SetNumberText(result);
        NotifyParent(AUTOCOMPLETE_MATCH_TAKEN);
        const int prefix = PrefixBefore(text, caret - 1, m_chPrefix);
        // Widens the selection to take in the prefix: in "hi @bob" start 4 and length 3 become 3
        // and 4.
        start -= prefix;
        length += prefix;
        setModified(true);
        if (m_nType == 2) {
            setSelection(start, length);
        } else {
            setCursorPosition(result.GetLength());
        }
    }
    m_bUpdating = false;
    return TRUE;
}

LRESULT CAutoCompleteEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_AUTOCOMPLETE_NOTIFY) {
        if (wParam == AUTOCOMPLETE_MATCH_TAKEN) {
            // The key only has to pass the movement test; with fromList set, the selection is
            // taken as it stands and not stepped. The list must still be showing, or HandleKey
            // does nothing.
            HandleKey(Qt::Key_Down, TRUE);
        }
        return 0;
    }
    return CSkinEdit::OnMessage(message, wParam, lParam);
}

void CAutoCompleteEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool closeKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    // Enter and Esc close a showing list and go no further; else the dialog gets them.
    if ((!closeKey || ListShowing()) && HandleKey(key, FALSE)) {
        event->accept();
        return;
    }
    CSkinEdit::keyPressEvent(event);
}

void CAutoCompleteEdit::focusOutEvent(QFocusEvent* event) {
    // A lost activation (perhaps to the list itself) is judged by the list.
    if (m_list != nullptr && event->reason() != Qt::ActiveWindowFocusReason) {
        m_list->hide();
    }
    CSkinEdit::focusOutEvent(event);
    update();
}
