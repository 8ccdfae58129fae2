#pragma once

// The small programs' edit: its own text and background colours; as options one line,
// a grey hint while empty, and the number rules.

#include "SmallControlOptions.h"

#include <QPlainTextEdit>

namespace smallui {

class CSkinEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CSkinEdit(QWidget* parent = nullptr, EditOptions options = EditOptions());

    void SetNumberText(const CString& text);
    void SetWindowText(const CString& text) { SetNumberText(text); }
    CString GetWindowText() const;
    // Whether the grey hint is on show now.
    bool IsHintShown() const { return !placeholderText().isEmpty(); }

    // Whether a typed character passes the rules: text is the edit's text before it,
    // cursor the insertion point, selected whether it types over a selection.
    static bool AcceptsChar(const EditOptions& options, const CString& text, int cursor,
                            bool selected, char16_t ch);
    // A number text as the edit writes it when it loses the focus.
    static CString FormatNumber(const CString& text, int decimals);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void ApplyColours();
    void ShowHint(bool show);

    EditOptions m_options;
};

} // namespace smallui
