#pragma once

// A self-painted edit without a character filter, used as a display field: white
// client area, black text in its own 宋体 12.

#include <QLineEdit>

class CSkinFrameEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CSkinFrameEdit(QWidget* parent = nullptr);
    ~CSkinFrameEdit() override;
};
