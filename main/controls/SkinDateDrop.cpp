/*
 * Lays a small child widget over the drop-button slot of a date box and paints the skin's arrow
 * there. An application-wide filter catches the polish event of a date box and attaches the child,
 * which then filters the events of its own box to follow size, visibility, hover and enabled
 * state. As the child lets the mouse through, its hover look is worked out from the hover events
 * of the box.
 */
#include "SkinDateDrop.h"

#include "QtText.h"
#include "SkinImage.h"
#include "SkinImageCache.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Sees every widget polished and gives the date boxes among them their skinned button.
class CDateBoxWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* box = qobject_cast<QDateTimeEdit*>(watched)) {
                CSkinDateDrop::Attach(box);
            }
        }
        // The event is only observed, so the widget still gets polished.
        return false;
    }
};

} // namespace

// The box is also the parent, so the child is deleted with it and m_box stays valid for the
// child's whole life.
CSkinDateDrop::CSkinDateDrop(QDateTimeEdit* box) : QWidget(box), m_box(box) {
    setObjectName(QStringLiteral("skinDateDrop"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    box->installEventFilter(this);
    // Without this attribute Qt need not send the box the hover events on which eventFilter
    // depends.
    box->setAttribute(Qt::WA_Hover);
    Place();
}

CSkinDateDrop* CSkinDateDrop::Attach(QDateTimeEdit* box) {
    if (box == nullptr) {
        return nullptr;
    }
    // A box can be polished more than once or attached by hand as well; the child found here keeps
    // it to one button per box.
    if (auto* drop = box->findChild<CSkinDateDrop*>(QString(), Qt::FindDirectChildrenOnly)) {
        return drop;
    }
    auto* drop = new CSkinDateDrop(box);
    // If the calendar pop-up is switched later, the visibility follows at the next resize, show,
    // layout or style event of the box.
    drop->setVisible(box->calendarPopup());
    return drop;
}

// Needs the application object to exist, as the watcher is its child and filters through it.
// Further calls do nothing. Boxes polished before the first call are not picked up.
void CSkinDateDrop::AttachToEveryDateBox() {
    static CDateBoxWatcher* watcher = nullptr;
    if (watcher == nullptr) {
        watcher = new CDateBoxWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
}

QString CSkinDateDrop::PicturePath() const {
    // Disabled is tested first, so a hover flag still set does not matter.
    if (!m_box->isEnabled()) {
        return QStringLiteral("\\Skin2\\datedrop_disable.bmp");
    }
    return m_hot ? QStringLiteral("\\Skin2\\datedrop_on.bmp")
                 : QStringLiteral("\\Skin2\\datedrop_normal.bmp");
}

void CSkinDateDrop::Place() {
    // The slot right of the box's text field, inside its one-pixel frame.
    const auto* field = m_box->findChild<QLineEdit*>();
    // With a box 120 wide and a text field ending at x 103, the slot starts at 104 and is 120 - 1
    // - 104 = 15 wide. Without a field it starts at 105.
    const int left = field != nullptr ? field->geometry().right() + 1 : m_box->width() - 15;
    setGeometry(left, 1, std::max(0, m_box->width() - 1 - left), std::max(0, m_box->height() - 2));
    // The text field is a sibling in the same box, and the button has to stay above it.
    raise();
}

bool CSkinDateDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::StyleChange:
            Place();
            setVisible(m_box->calendarPopup());
            break;
        case QEvent::HoverMove:
        case QEvent::HoverEnter: {
            // The position is relative to the box, and so is the geometry of its child, so the two
            // compare without mapping.
            const QPoint at = static_cast<QHoverEvent*>(event)->position().toPoint();
            const bool hot = geometry().contains(at);
            if (hot != m_hot) {
                m_hot = hot;
                update();
            }
            break;
        }
        case QEvent::HoverLeave:
        case QEvent::Leave:
            if (m_hot) {
                m_hot = false;
                update();
            }
            break;
        case QEvent::EnabledChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSkinDateDrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Covers the arrow drawn by the style, so a picture that cannot be had leaves a plain slot.
    painter.fillRect(rect(), m_box->isEnabled() ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    CSkinImage* picture = CSkinImageCache::GetInstance()->GetImage(CStringOf(PicturePath()));
    if (picture == nullptr || picture->GetWidth() <= 0) {
        return;
    }
    // At its own size, centred, its key colour left out; a narrower slot shows its middle.
    painter.setClipRect(rect());
    picture->DrawTransparentAt(&painter, (width() - picture->GetWidth()) / 2,
                               (height() - picture->GetHeight()) / 2);
}
