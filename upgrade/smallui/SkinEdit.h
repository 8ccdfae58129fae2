#pragma once

// The small programs' multi-line edit: its own text and background colours.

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

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyColours();

    EditOptions m_options;
};

} // namespace smallui
