#pragma once

// The drop button of a date box with a calendar pop-up, drawn with the skin's arrow
// picture over the style's own. It lies on the box's button slot and lets every mouse
// event through to the box, which opens its calendar as before.

#include <QWidget>

class QDateTimeEdit;

class CSkinDateDrop : public QWidget {
    Q_OBJECT
public:
    // Draws the button of this box in the skin (once per box).
    static CSkinDateDrop* Attach(QDateTimeEdit* box);
    // From now on every date box with a calendar pop-up, as it is first shown.
    static void AttachToEveryDateBox();

    // The picture drawn for the box's state: normal, hovered or disabled.
    QString PicturePath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CSkinDateDrop(QDateTimeEdit* box);
    void Place();

    QDateTimeEdit* m_box;
    bool m_hot = false;
};
