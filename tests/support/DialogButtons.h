#pragma once
// A dialog's OK or Cancel pressed as the user presses it: a mouse click at the button of its
// button box. False when the dialog shows no such button.

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

inline bool PressDialogButton(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QPushButton* button = box != nullptr ? box->button(which) : nullptr;
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}
