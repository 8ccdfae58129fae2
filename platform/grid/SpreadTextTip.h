#pragma once

// The small tip window that shows a cell's full text or its own tip.

#include <QLabel>

class CSpreadTextTip : public QLabel {
    Q_OBJECT

public:
    explicit CSpreadTextTip(QWidget* parent);

    void SetColors(const QColor& back, const QColor& fore);
    void ShowText(const QString& text, const QPoint& globalPos);
};
