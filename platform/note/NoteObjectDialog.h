#pragma once

// The object properties of the designer: the text of fixed text, the field of data text, the
// font, the colour, the alignment and whether the object prints. It edits a copy; the
// control applies it to every selected object on OK.

#include "NoteTemplate.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;

class CNoteObjectDialog : public QDialog {
    Q_OBJECT

public:
    // fields: the captions the host offers for data text.
    CNoteObjectDialog(const CNoteObject& object, const QStringList& fields,
                      QWidget* parent = nullptr);

    // The object as edited.
    CNoteObject Result() const;

private:
    void ChooseColour();
    void ShowColour();

    CNoteObject m_object;
    COLORREF m_colour = 0;
    QString m_shownFamily; // the family the font box showed at first
    QLineEdit* m_text = nullptr;
    QComboBox* m_field = nullptr;
    QFontComboBox* m_family = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QPushButton* m_colourButton = nullptr;
    QComboBox* m_align = nullptr;
    QCheckBox* m_visible = nullptr;
};
