#include "RightTree.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kPictureSize = 13;

} // namespace

CRightTree::CRightTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setIconSize(QSize(kPictureSize, kPictureSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(false);
}

CRightTree::~CRightTree() = default;

void CRightTree::LoadStatePictures(const QImage& strip) {
    for (int i = 0; i < 3; ++i) {
        QPixmap picture(kPictureSize, kPictureSize);
        if (strip.width() >= (i + 1) * kPictureSize && strip.height() >= kPictureSize) {
            picture =
                QPixmap::fromImage(strip.copy(i * kPictureSize, 0, kPictureSize, kPictureSize));
            picture.setMask(picture.createMaskFromColor(Qt::white));
        } else {
            picture.fill(Qt::transparent);
        }
        m_states[i] = QIcon(picture);
    }
    // Items made before the pictures get theirs now.
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        SetState(*it, GetState(*it));
    }
}

int CRightTree::GetState(const QTreeWidgetItem* item) {
    return item != nullptr ? item->data(0, kStateRole).toInt() : StateNone;
}

void CRightTree::SetState(QTreeWidgetItem* item, int state) const {
    if (item == nullptr) {
        return;
    }
    const int index = state < StateNone || state > StateChecked ? StateNone : state;
    item->setData(0, kStateRole, index);
    item->setIcon(0, m_states[index]);
}

QRect CRightTree::StateRect(const QTreeWidgetItem* item) const {
    if (item == nullptr) {
        return QRect();
    }
    const QModelIndex index = indexFromItem(item, 0);
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.rect = visualRect(index);
    option.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.font = font();
    option.widget = this;
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

QTreeWidgetItem* CRightTree::StateItemAt(const QPoint& point) const {
    QTreeWidgetItem* item = itemAt(point);
    if (item == nullptr || GetState(item) == StateNone) {
        return nullptr;
    }
    // A pixel of slack around the small picture.
    return StateRect(item).adjusted(-1, -1, 1, 1).contains(point) ? item : nullptr;
}

void CRightTree::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (QTreeWidgetItem* item = StateItemAt(event->position().toPoint())) {
            event->accept();
            emit stateClicked(item);
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CRightTree::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click on a box is one more click on it.
    if (event->button() == Qt::LeftButton) {
        if (QTreeWidgetItem* item = StateItemAt(event->position().toPoint())) {
            event->accept();
            emit stateClicked(item);
            return;
        }
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CRightTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && currentItem() != nullptr &&
        GetState(currentItem()) != StateNone) {
        event->accept();
        emit stateClicked(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
