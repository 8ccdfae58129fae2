#pragma once

// An edit field with a grey hint while it is empty that, given candidate strings, offers
// up to 10 matches in a pop-up list under it as the user types. The keys stay in the
// field: Up, Down, PgUp, PgDn, Home and End take a match, Enter and Esc close the list.
// Whole-text mode matches and replaces the whole text; word mode only the word at the
// caret, words ending at the separator characters.

#include "CString.h"
#include "SkinEdit.h"

class CAutoCompleteList;

class CAutoCompleteEdit : public CSkinEdit {
    Q_OBJECT

public:
    enum Mode { ModeWholeText = 1, ModeWord = 2 };

    explicit CAutoCompleteEdit(QWidget* parent = nullptr);
    ~CAutoCompleteEdit() override;

    // Stores the hint and makes the list window (hidden).
    void Init(const CString& hint);
    // Mode bits; 0x20 also makes the list match anywhere (for good).
    void SetOptions(int bits);
    void SetWordSeparators(const char16_t* separators, char16_t prefix);
    void AddEntry(const char16_t* text);
    void ClearEntries();
    // A key (Qt key code); TRUE when it was used. fromList: take the list's selection.
    BOOL HandleKey(int key, BOOL fromList);

    CAutoCompleteList* List() const { return m_list; }
    int ControlType() const { return m_nType; }
    int Mode() const { return m_nMode; }
    // A match is being put into the text (its change notice is not the user's typing).
    bool TakingMatch() const { return m_bUpdating; }

    // Word boundaries of text around position p.
    static int WordStart(const CString& text, int p, bool skipPrefix, const CString& separators,
                         char16_t prefix);
    static int WordEnd(const CString& text, int p, const CString& separators);
    static int PrefixBefore(const CString& text, int p, char16_t prefix);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextChanged();
    void NotifyParent(WPARAM what);
    bool ListShowing() const;

    CAutoCompleteList* m_list = nullptr;
    CString m_strSeparators;
    char16_t m_chPrefix = 0;
    int m_nMode = ModeWholeText;
    bool m_bUpdating = false;
    int m_nType = -1;
    CString m_strHint;
};
