#pragma once

// The header and footer of a template: how tall the header band is (the top of the entry
// table), where the table starts on the left, the heights of its heading and its rows, and
// how far below the table the footer band begins. It edits a copy; the control applies it
// as one step.

#include "NoteTemplate.h"

#include <QDialog>

class QDoubleSpinBox;

class CNoteBandDialog : public QDialog {
    Q_OBJECT

public:
    explicit CNoteBandDialog(const CNoteTemplate& note, QWidget* parent = nullptr);

    // The template as edited: the table moved and sized, the footer objects moved together.
    CNoteTemplate Result() const;
    // The top of the highest footer object below the table; 0 without footer objects.
    static double FooterGapMm(const CNoteTemplate& note);

private:
    QDoubleSpinBox* AddNumber(const char* name, double value, double low);

    CNoteTemplate m_note;
    QDoubleSpinBox* m_headerHeight = nullptr;
    QDoubleSpinBox* m_tableLeft = nullptr;
    QDoubleSpinBox* m_headingHeight = nullptr;
    QDoubleSpinBox* m_rowHeight = nullptr;
    QDoubleSpinBox* m_footerGap = nullptr;
};
