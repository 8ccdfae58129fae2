#pragma once

// The check-box tree of the permissions page: one item per function of the table of
// rights with its actions below, each showing a state picture (1 an empty box, 2 a box
// with a tick). The tree never changes a box itself: a click or Space on a box is handed
// to the page as stateClicked, and the page decides the new states.

#include <QIcon>
#include <QTreeWidget>

class CRightTree : public QTreeWidget {
    Q_OBJECT
public:
    enum State { StateNone = 0, StateUnchecked = 1, StateChecked = 2 };

    explicit CRightTree(QWidget* parent = nullptr);
    ~CRightTree() override;

    // The three pictures of the strip (13 by 13 each, white as the mask).
    void LoadStatePictures(const QImage& strip);

    static int GetState(const QTreeWidgetItem* item);
    void SetState(QTreeWidgetItem* item, int state) const;
    // Where the item's state picture stands in the viewport; a click there is a click on
    // its box.
    QRect StateRect(const QTreeWidgetItem* item) const;

signals:
    void stateClicked(QTreeWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* StateItemAt(const QPoint& point) const;

    QIcon m_states[3];
};
