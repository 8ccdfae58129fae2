#pragma once

// The hint balloon of the user dialogs: a small frameless tip beside the box concerned,
// hidden again after its auto-hide time or on the next hint.

#include "CString.h"

#include <QLabel>
#include <QTimer>

class CHintBalloon : public QLabel {
    Q_OBJECT
public:
    explicit CHintBalloon(QWidget* owner);
    ~CHintBalloon() override;

    // At a point in screen coordinates; autoHideMs 0 keeps it until hidden.
    void ShowHint(const CString& text, const QPoint& screenPoint, int autoHideMs = 0);
    void HideHint();
    // The text of the hint now shown; empty when none is shown.
    CString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_hideTimer;
};
