/*
 * Shows the vertical structure of a template as five numbers in millimetres and builds a changed
 * template from them on request. The constructor fills the boxes from its own copy of the
 * template, and Result applies their values to a fresh copy, so it can be called repeatedly
 * without adding up shifts. The footer has no stored distance; it is derived from the footer
 * objects and written back by moving them.
 */
#include "NoteBandDialog.h"

#include "NoteDesign.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

constexpr double kLargestMm = 2000.0;

} // namespace

CNoteBandDialog::CNoteBandDialog(const CNoteTemplate& note, QWidget* parent)
    : QDialog(parent), m_note(note) {
    setWindowTitle(QStringLiteral("页眉页脚"));
    auto* form = new QFormLayout;
    const CNoteTable& table = note.table;
    m_headerHeight = AddNumber("headerHeight", table.originMm.y(), 0.0);
    m_tableLeft = AddNumber("tableLeft", table.originMm.x(), 0.0);
    m_headingHeight = AddNumber("headingHeight", table.headingHeightMm, 0.0);
    m_rowHeight = AddNumber("rowHeight", table.rowHeightMm, 0.5);
    m_footerGap = AddNumber("footerGap", FooterGapMm(note), 0.0);
    form->addRow(QStringLiteral("页眉高度（毫米）："), m_headerHeight);
    form->addRow(QStringLiteral("表格左边距（毫米）："), m_tableLeft);
    form->addRow(QStringLiteral("表头行高（毫米）："), m_headingHeight);
    form->addRow(QStringLiteral("表格行高（毫米）："), m_rowHeight);
    form->addRow(QStringLiteral("页脚距表格（毫米）："), m_footerGap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    setLayout(form);
}

QDoubleSpinBox* CNoteBandDialog::AddNumber(const char* name, double value, double low) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(1);
    box->setSingleStep(1.0);
    // The range has to be set before the value: a QDoubleSpinBox starts with a maximum of 99.99
    // and would cut a value of 150 down to it.
    box->setRange(low, kLargestMm);
    box->setValue(value);
    return box;
}

double CNoteBandDialog::FooterGapMm(const CNoteTemplate& note) {
    double top = std::numeric_limits<double>::max();
    for (const CNoteObject& object : note.objects) {
        if (object.band == CNoteBand::Footer) {
            // Normalized because a line drawn upwards has a negative height, and its stored top
            // would then be its lower end.
            top = std::min(top, object.rectMm.normalized().top());
        }
    }
    return top == std::numeric_limits<double>::max() ? 0.0 : std::max(0.0, top);
}

CNoteTemplate CNoteBandDialog::Result() const {
    CNoteTemplate note = m_note;
    CNoteTable& table = note.table;
    table.originMm =
        QPointF(RoundNoteMm(m_tableLeft->value()), RoundNoteMm(m_headerHeight->value()));
    table.headingHeightMm = RoundNoteMm(m_headingHeight->value());
    table.rowHeightMm = std::max(0.5, RoundNoteMm(m_rowHeight->value()));
    // The footer moves by the difference to the old gap: 12.0 entered over 5.0 shifts each footer
    // object by 7.0, which keeps their spacing. An untouched box showing 5.0 for a gap of 5.04
    // gives -0.04, which rounds to zero and moves nothing.
    const double shift = RoundNoteMm(m_footerGap->value() - FooterGapMm(m_note));
    if (shift != 0.0) {
        for (CNoteObject& object : note.objects) {
            if (object.band == CNoteBand::Footer) {
                object.rectMm.translate(0, shift);
            }
        }
    }
    return note;
}
