/*
 * Shows the properties of one note object and builds the edited object on request. The constructor
 * fills the widgets from a copy of the object and disables those that do not suit its type. The
 * colour lives in a member of its own, because the button only displays it: ChooseColour changes
 * it and ShowColour repaints the button. Result starts from the copy and overwrites it with widget
 * values according to the type, so the caller's object is not changed by the dialog.
 */
#include "NoteObjectDialog.h"

#include "ColorRef.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Lines and rectangles carry no text: they take their colour from the line colour and have no use
// for the font.
bool IsDrawing(int type) {
    return type == NOTE_TYPE_LINE || type == NOTE_TYPE_RECT;
}

} // namespace

CNoteObjectDialog::CNoteObjectDialog(const CNoteObject& object, const QStringList& fields,
                                     QWidget* parent)
    : QDialog(parent), m_object(object) {
    setWindowTitle(QStringLiteral("对象属性"));
    const int type = object.style.type;
    m_colour = IsDrawing(type) ? object.style.lineColor : object.style.textColor;

    m_text = new QLineEdit(object.text, this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setMaxLength(500);
    // Widgets that do not suit the type are disabled rather than hidden, so the form keeps the
    // same rows for every object. These conditions go together with those in Result.
    m_text->setEnabled(type == NOTE_TYPE_TEXT);
    m_field = new QComboBox(this);
    m_field->setObjectName(QStringLiteral("field"));
    m_field->addItems(fields);
    // Without this the lookup below would find nothing and the box would show no field for an
    // object that has one.
    if (!object.field.isEmpty() && m_field->findText(object.field) < 0) {
        m_field->addItem(object.field); // a field the note type no longer offers stays
    }
    // Filling the box makes its first caption current by itself. When the object's field is empty
    // and not among the captions, findText gives -1, which clears that choice; Result then leaves
    // the field alone instead of assigning the first caption.
    m_field->setCurrentIndex(m_field->findText(object.field));
    m_field->setEnabled(type == NOTE_TYPE_FIELD);
    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("family"));
    m_family->setCurrentFont(QFont(object.font.family));
    // Read back from the box, not taken from the object: for a family that is not installed the
    // box may show another one. Result compares against this name to tell a user's choice from
    // such a substitute, so it must be read right after the font is set.
    m_shownFamily = m_family->currentFont().family();
    m_size = new QDoubleSpinBox(this);
    m_size->setObjectName(QStringLiteral("size"));
    // The box holds only values in this range with one decimal, so setValue brings other sizes to
    // the nearest one it can show: 10.26 becomes 10.3.
    m_size->setRange(4.0, 96.0);
    m_size->setDecimals(1);
    m_size->setValue(object.font.pointSize);
    m_bold = new QCheckBox(QStringLiteral("粗体"), this);
    m_bold->setObjectName(QStringLiteral("bold"));
    m_bold->setChecked(object.font.bold);
    for (QWidget* font : {static_cast<QWidget*>(m_family), static_cast<QWidget*>(m_size),
                          static_cast<QWidget*>(m_bold)}) {
        font->setEnabled(!IsDrawing(type) && type != NOTE_TYPE_PICTURE);
    }
    m_colourButton = new QPushButton(this);
    m_colourButton->setObjectName(QStringLiteral("colour"));
    m_colourButton->setEnabled(type != NOTE_TYPE_PICTURE);
    connect(m_colourButton, &QPushButton::clicked, this, &CNoteObjectDialog::ChooseColour);
    // Needs both the button and m_colour, so it comes after they are set.
    ShowColour();
    m_align = new QComboBox(this);
    m_align->setObjectName(QStringLiteral("align"));
    m_align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    // The rows stand in the order of the CNoteAlign values, and Result casts the row number back.
    // Reordering either one alone would swap alignments.
    m_align->setCurrentIndex(static_cast<int>(object.align));
    m_align->setEnabled(type == NOTE_TYPE_TEXT || type == NOTE_TYPE_FIELD);
    m_visible = new QCheckBox(QStringLiteral("打印"), this);
    m_visible->setObjectName(QStringLiteral("visible"));
    m_visible->setChecked(object.style.printVisible);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("文本："), m_text);
    form->addRow(QStringLiteral("字段："), m_field);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(m_family, 1);
    fontRow->addWidget(m_size);
    fontRow->addWidget(m_bold);
    form->addRow(QStringLiteral("字体："), fontRow);
    form->addRow(QStringLiteral("颜色："), m_colourButton);
    form->addRow(QStringLiteral("对齐："), m_align);
    form->addRow(QString(), m_visible);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CNoteObjectDialog::ChooseColour() {
    // A cancelled colour dialog returns an invalid colour, and the present one then stays.
    const QColor chosen =
        QColorDialog::getColor(ToQColor(m_colour), this, QStringLiteral("选择颜色"));
    if (chosen.isValid()) {
        m_colour = FromQColor(chosen);
        ShowColour();
    }
}

// Shows the colour as its hex name on a button painted in it. The label turns white on dark
// colours and black on light ones: #C00000 has a lightness of about 96, below 128, so its label is
// white.
void CNoteObjectDialog::ShowColour() {
    const QColor colour = ToQColor(m_colour);
    m_colourButton->setText(colour.name().toUpper());
    m_colourButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                      .arg(colour.name(), colour.lightness() < 128
                                                              ? QStringLiteral("white")
                                                              : QStringLiteral("black")));
}

// Can be called at any time, since it reads the widgets and changes nothing in the dialog.
// Properties that no widget shows, such as the object's position, come through from the copy.
CNoteObject CNoteObjectDialog::Result() const {
    CNoteObject object = m_object;
    const int type = object.style.type;
    if (type == NOTE_TYPE_TEXT) {
        object.text = m_text->text();
    }
    // An index of -1 means that no field was chosen, and the object's own caption is kept.
    if (type == NOTE_TYPE_FIELD && m_field->currentIndex() >= 0) {
        object.field = m_field->currentText();
    }
    if (!IsDrawing(type) && type != NOTE_TYPE_PICTURE) {
        // A family this system lacks is kept unless the user chose another.
        if (m_family->currentFont().family() != m_shownFamily) {
            object.font.family = m_family->currentFont().family();
        }
        object.font.pointSize = m_size->value();
        object.font.bold = m_bold->isChecked();
        object.style.textColor = m_colour;
    } else {
        object.style.lineColor = m_colour;
    }
    if (type == NOTE_TYPE_TEXT || type == NOTE_TYPE_FIELD) {
        object.align = static_cast<CNoteAlign>(m_align->currentIndex());
    }
    object.style.printVisible = m_visible->isChecked();
    return object;
}
