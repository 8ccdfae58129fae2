/*
 * Keeps a record of children and edge values for each parent widget and places the children again
 * when the parent is resized. LayoutAttach finds or creates the record, which installs itself as
 * the parent's event filter; a resize event or LayoutApply then runs Apply, which turns the values
 * into rectangles with LayoutChildRect. Attaching moves nothing, so a layout needed before the
 * next resize takes a LayoutApply call.
 */
#include "LayoutAnchor.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

struct LayoutItem {
    // Turns null when the child is destroyed; Apply then skips the entry, which stays in the list
    // and in Count.
    QPointer<QWidget> child;
    int left;
    int top;
    int right;
    int bottom;
};

// One per parent: a child object of the parent named LAYOUT_PROPERTY, so that it is found
// only while it lives and goes with the parent.
class CLayoutRecord : public QObject {
public:
    explicit CLayoutRecord(QWidget* parent) : QObject(parent), m_parent(parent) {
        setObjectName(QLatin1String(LAYOUT_PROPERTY));
        parent->installEventFilter(this);
    }

    void Add(QWidget* child, int left, int top, int right, int bottom) {
        // A child added twice gets two entries, and the later one decides its place.
        m_items.push_back({child, left, top, right, bottom});
    }
    int Count() const { return static_cast<int>(m_items.size()); }

    void Apply() {
        if (m_parent == nullptr) {
            return;
        }
        const QRect client = m_parent->contentsRect();
        // Compute every place first, then move, so that no move sees a half-done layout.
        std::vector<std::pair<QWidget*, QRect>> moves;
        moves.reserve(m_items.size());
        for (const LayoutItem& item : m_items) {
            if (item.child != nullptr) {
                moves.emplace_back(item.child.data(), LayoutChildRect(client, item.left, item.top,
                                                                      item.right, item.bottom));
            }
        }
        for (const auto& [child, rect] : moves) {
            child->setGeometry(rect);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The parent handles its resize itself as before; the children follow.
        if (watched == m_parent && event->type() == QEvent::Resize) {
            // Qt has set the new size before it sends the event, so contentsRect() is already the
            // new one.
            Apply();
        }
        return false;
    }

private:
    QPointer<QWidget> m_parent;
    std::vector<LayoutItem> m_items;
};

CLayoutRecord* FindRecord(QWidget* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (QObject* child : parent->children()) {
        if (child->objectName() == QLatin1String(LAYOUT_PROPERTY)) {
            // The class has no Q_OBJECT, so qobject_cast cannot be used on it.
            return dynamic_cast<CLayoutRecord*>(child);
        }
    }
    return nullptr;
}

} // namespace

QRect LayoutChildRect(const QRect& client, int left, int top, int right, int bottom) {
    const int l = client.left();
    const int t = client.top();
    // Left plus width, since QRect::right() is one pixel less.
    const int r = client.left() + client.width();
    const int b = client.top() + client.height();
    // In a client of 400 by 300 at 0, 0 the values -90, 10, -10, 0 give x 310 to 390 and y 10 to
    // 300, a rectangle 80 wide and 290 high. Four zeros fill the client.
    const int x1 = left >= 0 ? l + left : r + left;
    const int y1 = top >= 0 ? t + top : b + top;
    const int x2 = right > 0 ? l + right : r + right;
    const int y2 = bottom > 0 ? t + bottom : b + bottom;
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

int LayoutAttach(QWidget* parent, QWidget* child, int left, int top, int right, int bottom) {
    if (parent == nullptr) {
        return 1;
    }
    CLayoutRecord* record = FindRecord(parent);
    if (record == nullptr) {
        record = new CLayoutRecord(parent);
    }
    record->Add(child, left, top, right, bottom);
    return 1;
}

int LayoutAttachBySize(QWidget* parent, QWidget* child, int x, int y, int width, int height) {
    // With a negative x, x + width must not exceed 0 if the child is to stay on the right edge:
    // -90 and 80 give right -10. The same holds for y and the bottom.
    return LayoutAttach(parent, child, x, y, x + width, y + height);
}

bool LayoutApply(QWidget* parent) {
    CLayoutRecord* record = FindRecord(parent);
    if (record == nullptr) {
        return false;
    }
    record->Apply();
    return true;
}

int LayoutItemCount(QWidget* parent) {
    CLayoutRecord* record = FindRecord(parent);
    return record != nullptr ? record->Count() : 0;
}
