#pragma once

// The control id of a window of a page, which the pickers report to the page so that it
// can tell its fields apart. 0 when none was given.

#include <QVariant>
#include <QWidget>

inline void SetDlgCtrlID(QWidget* widget, int id) {
    widget->setProperty("lumaro_ctrl_id", id);
}

inline int GetDlgCtrlID(const QWidget* widget) {
    return widget != nullptr ? widget->property("lumaro_ctrl_id").toInt() : 0;
}

// The direct child of parent with the control id; nullptr when none.
inline QWidget* FindDlgItem(const QWidget* parent, int id) {
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (GetDlgCtrlID(child) == id) {
            return child;
        }
    }
    return nullptr;
}
