#include "PPToolTip.h"

#include "MessageIds.h"
#include "Profile.h"
#include "QtText.h"
#include "ScreenOrigin.h"
#include "SkinFonts.h"
#include "WindowMessage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// Border 0xC8A08C and the white to 0xFFF5EB background, as colour references (BGR).
const QColor kBorder(0x8C, 0xA0, 0xC8);
const QColor kTop(0xFF, 0xFF, 0xFF);
const QColor kBottom(0xEB, 0xF5, 0xFF);
const QColor kText(0x3C, 0x3C, 0x3C);
const QColor kLink(0x00, 0x00, 0xFF);
// One pixel of border, then six of margin around the text.
constexpr int kInset = 7;
// Between the balloon's stem and the control it points at.
constexpr int kGap = 4;
// The stem: rows from its one-pixel tip to the balloon's edge, one pixel wider each side
// per row.
constexpr int kStem = 7;

using StemSide = CPPToolTip::StemSide;

bool StemIsVertical(StemSide side) {
    return side == StemSide::Top || side == StemSide::Bottom;
}

// A point given along the stem's edge and across from the tip (0) into the body, in the
// window's coordinates.
QPoint StemPoint(const CPPToolTip::BalloonPlace& place, int along, int across) {
    const int w = place.window.width();
    const int h = place.window.height();
    switch (place.stem) {
    case StemSide::Top:
        return QPoint(along, across);
    case StemSide::Bottom:
        return QPoint(along, h - 1 - across);
    case StemSide::Left:
        return QPoint(across, along);
    case StemSide::Right:
        return QPoint(w - 1 - across, along);
    case StemSide::None:
        break;
    }
    return QPoint(along, across);
}

// The balloon's shape: its body and the stem's rows.
QRegion BalloonRegion(const CPPToolTip::BalloonPlace& place) {
    QRegion region(place.Body());
    if (place.stem == StemSide::None) {
        return region;
    }
    for (int d = 0; d < kStem; ++d) {
        region +=
            QRect(StemPoint(place, place.stemAt - d, d), StemPoint(place, place.stemAt + d, d))
                .normalized();
    }
    return region;
}

QRect GlobalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// What a balloon at the point should leave readable: the control there, or within a grid
// or list the cell there rather than the whole view.
QRect PointedRect(QWidget* under, const QPoint& screenPoint) {
    auto* view = qobject_cast<QAbstractItemView*>(under->parentWidget());
    if (view != nullptr && view->viewport() == under) {
        const QModelIndex index = view->indexAt(under->mapFromGlobal(screenPoint));
        const QRect cell = view->visualRect(index).intersected(under->rect());
        if (index.isValid() && !cell.isEmpty()) {
            return QRect(under->mapToGlobal(cell.topLeft()), cell.size());
        }
    }
    return GlobalRect(under);
}

// A control a balloon should leave readable: a button, box or label with text, not a grid
// or panel.
bool IsSmallControl(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return (qobject_cast<const QAbstractButton*>(widget) != nullptr ||
            qobject_cast<const QComboBox*>(widget) != nullptr ||
            qobject_cast<const QLineEdit*>(widget) != nullptr ||
            (label != nullptr && !label->text().trimmed().isEmpty())) &&
           widget->height() <= 40;
}

// The rectangle moved as little as possible to lie inside the area.
QRect KeptInside(QRect rect, const QRect& area) {
    if (rect.right() > area.right()) {
        rect.moveRight(area.right());
    }
    if (rect.bottom() > area.bottom()) {
        rect.moveBottom(area.bottom());
    }
    if (rect.left() < area.left()) {
        rect.moveLeft(area.left());
    }
    if (rect.top() < area.top()) {
        rect.moveTop(area.top());
    }
    return rect;
}

CPPToolTip::TipHook& TipHookSlot() {
    static CPPToolTip::TipHook hook;
    return hook;
}

// The tips' HTML names a link's message in its msg attribute; the text layout knows href.
// Line ends and runs of blanks stay as written.
QString ToDocumentHtml(const CString& text) {
    QString html = QStringOf(text);
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(QRegularExpression(QStringLiteral("<a\\s+msg\\s*="),
                                    QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("<a href="));
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") + html + QStringLiteral("</div>");
}

// The control of the owner's window under the point, before any other window: another
// window that the window list names first (the main window behind a page) must not take the
// balloon away from the page. Null for the window's own background.
QWidget* ControlAt(QWidget* owner, const QPoint& screenPoint) {
    if (owner != nullptr && owner->window()->isVisible()) {
        QWidget* top = owner->window();
        const QPoint local = top->mapFromGlobal(screenPoint);
        if (top->rect().contains(local)) {
            return top->childAt(local);
        }
    }
    return QApplication::widgetAt(screenPoint);
}

// How far the owner's window lies from where Qt's native window says it is: a window manager
// that places a frameless page itself can leave that position at its frame's corner, so that
// mapToGlobal() points near the screen's top-left. Nothing where the two agree.
QPoint WindowShift(QWidget* owner) {
    if (owner == nullptr || !owner->window()->isVisible()) {
        return QPoint();
    }
    QWidget* top = owner->window();
    return ShownClientOrigin(top) - top->mapToGlobal(QPoint(0, 0));
}

// Whether the tip is written in HTML: a tag of the tips' markup anywhere in it (Qt's own
// guess looks only before the first line end, and the tips put their links below a
// heading line).
bool IsTipHtml(const CString& text) {
    const QString written = QStringOf(text);
    static const QRegularExpression tag(
        QStringLiteral("<\\s*/?\\s*(b|i|u|br|a|p|div|span|font)(\\s[^>]*)?/?>"),
        QRegularExpression::CaseInsensitiveOption);
    return Qt::mightBeRichText(written) || tag.match(written).hasMatch();
}

} // namespace

CPPToolTip::CPPToolTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_document(new QTextDocument(this)), m_notify(owner), m_notifyMessage(WM_TOOLTIP_LINK) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // An opaque window that paints every pixel itself: no alpha channel for an X server
    // without a compositor to show black, and no style sheet (the application's included)
    // between the balloon and its background.
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFont(SkinFont(12));
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(font());
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &CPPToolTip::HideHint);
}

CPPToolTip::~CPPToolTip() = default;

void CPPToolTip::SetNotifyWindow(QObject* target, UINT message) {
    m_notify = target;
    m_notifyMessage = message;
}

void CPPToolTip::ShowHint(const CString& text, const QPoint& screenPoint, int autoHideMs) {
    m_hideTimer.stop();
    m_text = text;
    if (IsTipHtml(text)) {
        m_document->setHtml(ToDocumentHtml(text));
    } else {
        CString plain = text;
        plain.Replace(u"\r\n", u"\n");
        m_document->setPlainText(QStringOf(plain));
    }
    // A reader reads the balloon as it is drawn.
    setAccessibleName(m_document->toPlainText().simplified());
    // The balloon's body for the text laid out that wide (-1: on its own lines).
    const auto bodyFor = [this](qreal textWidth) {
        m_document->setTextWidth(textWidth);
        const QSizeF content = m_document->size();
        return QSize(static_cast<int>(std::ceil(content.width())) + 2 * kInset,
                     static_cast<int>(std::ceil(content.height())) + 2 * kInset);
    };
    const QSize size = bodyFor(-1);
    const qreal natural = m_document->idealWidth();
    // The control pointed at, so that the balloon does not hide it.
    if (isVisible()) {
        hide();
    }
    // The point and the controls where they are shown (see WindowShift).
    const QPoint shift = WindowShift(parentWidget());
    const QPoint point = screenPoint + shift;
    QRect control;
    std::vector<QRect> others;
    // A window's own background is no control.
    if (QWidget* under = ControlAt(parentWidget(), screenPoint);
        under != nullptr && under != this && !under->isWindow()) {
        control = PointedRect(under, screenPoint).translated(shift);
        // The buttons and boxes beside it stay readable too where there is room.
        for (QWidget* other : under->window()->findChildren<QWidget*>()) {
            if (other != under && other->isVisible() && !other->isAncestorOf(under) &&
                !under->isAncestorOf(other) && IsSmallControl(other)) {
                others.push_back(GlobalRect(other).translated(shift));
            }
        }
    }
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen =
            parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    }
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    m_place = PlaceBalloon(size, point, control, available, others);
    // Where every side covers something, a narrower balloon of more lines may fit between:
    // one character narrower at a time, down to four a line.
    const qreal character = QFontMetricsF(font()).horizontalAdvance(QChar(0x6C49));
    for (qreal width = natural - character;
         !m_place.clear && !control.isEmpty() && width >= 4 * character; width -= character) {
        const QSize narrower = bodyFor(std::ceil(width));
        const BalloonPlace place = PlaceBalloon(narrower, point, control, available, others);
        if (place.clear) {
            m_place = place;
        }
    }
    if (!m_place.clear) {
        bodyFor(-1); // back on its own lines
    }
    setGeometry(m_place.window);
    setMask(BalloonRegion(m_place));
    show();
    raise();
    update();
    if (autoHideMs > 0) {
        m_hideTimer.start(autoHideMs);
    }
}

QPoint CPPToolTip::BalloonPlace::Tip() const {
    const QPoint corner = window.topLeft();
    return stem == StemSide::None ? corner : corner + StemPoint(*this, stemAt, 0);
}

QRect CPPToolTip::BalloonPlace::Body() const {
    QRect body(QPoint(0, 0), window.size());
    switch (stem) {
    case StemSide::Top:
        body.setTop(kStem);
        break;
    case StemSide::Bottom:
        body.setBottom(body.bottom() - kStem);
        break;
    case StemSide::Left:
        body.setLeft(kStem);
        break;
    case StemSide::Right:
        body.setRight(body.right() - kStem);
        break;
    case StemSide::None:
        break;
    }
    return body;
}

CPPToolTip::BalloonPlace CPPToolTip::PlaceBalloon(const QSize& body, const QPoint& point,
                                                  const QRect& control, const QRect& available,
                                                  const std::vector<QRect>& otherControls) {
    if (control.isEmpty()) {
        // Nothing to point at or keep clear: the balloon's corner at the point.
        const QRect atPoint(point, body);
        return BalloonPlace{available.isEmpty() ? atPoint : KeptInside(atPoint, available)};
    }
    const QRect& target = control;
    const QSize tall(body.width(), body.height() + kStem);
    const QSize wide(body.width() + kStem, body.height());
    const int middle = target.center().y() - body.height() / 2;
    // Below the control first, its stem near the point; then above; then right and left,
    // centred on it.
    const BalloonPlace candidates[] = {
        {QRect(QPoint(point.x() - 10, target.bottom() + 1 + kGap), tall), StemSide::Top},
        {QRect(QPoint(point.x() - 10, target.top() - kGap - tall.height()), tall),
         StemSide::Bottom},
        {QRect(QPoint(target.right() + 1 + kGap, middle), wide), StemSide::Left},
        {QRect(QPoint(target.left() - kGap - wide.width(), middle), wide), StemSide::Right},
    };
    // Kept inside the area, its stem turned to the control.
    const auto kept = [&](const BalloonPlace& candidate) {
        BalloonPlace place = candidate;
        if (!available.isEmpty()) {
            place.window = KeptInside(place.window, available);
        }
        const bool vertical = StemIsVertical(place.stem);
        const int length = vertical ? place.window.width() : place.window.height();
        const int aim =
            vertical ? std::clamp(point.x(), target.left(), target.right()) - place.window.left()
                     : target.center().y() - place.window.top();
        if (length < 2 * kStem + 3) {
            place.stem = StemSide::None;
        } else {
            place.stemAt = std::clamp(aim, kStem + 1, length - kStem - 2);
        }
        return place;
    };
    if (available.isEmpty()) {
        return kept(candidates[0]);
    }
    const auto coversAnother = [&otherControls](const QRect& rect) {
        return std::any_of(otherControls.begin(), otherControls.end(),
                           [&rect](const QRect& other) { return rect.intersects(other); });
    };
    for (const BalloonPlace& candidate : candidates) {
        const BalloonPlace place = kept(candidate);
        if (!place.window.intersects(target) && !coversAnother(place.window)) {
            return place;
        }
    }
    for (const BalloonPlace& candidate : candidates) {
        BalloonPlace place = kept(candidate);
        if (!place.window.intersects(target)) {
            place.clear = false;
            return place;
        }
    }
    BalloonPlace place = kept(candidates[0]);
    place.clear = false;
    return place;
}

void CPPToolTip::ShowHelpTooltip(const CString& text, const QPoint& screenPoint) {
    Record(text, screenPoint, CString(), true);
    ShowHint(text, screenPoint, m_autoHideMs);
}

BOOL CPPToolTip::ShowTip(const CString& key, const CString& text, const QPoint& screenPoint) {
    const bool shown = IsTipEnabled(key);
    Record(text, screenPoint, key, shown);
    if (shown) {
        ShowHint(text, screenPoint, m_autoHideMs);
    }
    return shown;
}

void CPPToolTip::HideHint() {
    m_hideTimer.stop();
    hide();
}

void CPPToolTip::RelayEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !isVisible()) {
        return;
    }
    for (QObject* walk = watched; walk != nullptr; walk = walk->parent()) {
        if (walk == this) {
            return; // a press on the balloon, its links included
        }
    }
    HideHint();
}

CString CPPToolTip::ShownText() const {
    return isVisible() ? m_text : CString();
}

BOOL CPPToolTip::IsTipEnabled(const CString& key) {
    if (key.IsEmpty()) {
        return TRUE;
    }
    return GetPrivateProfileInt(u"SHOWTOOLTIP", key, 1, u"\\AWMain.ini") == 1;
}

CPPToolTip::TipHook CPPToolTip::SetTipHook(TipHook hook) {
    TipHook previous = std::move(TipHookSlot());
    TipHookSlot() = std::move(hook);
    return previous;
}

void CPPToolTip::Record(const CString& text, const QPoint& point, const CString& key,
                        bool shown) const {
    if (const TipHook& hook = TipHookSlot()) {
        hook(TipRequest{text, point, key, shown});
    }
}

QString CPPToolTip::LinkAt(const QPoint& point) const {
    const QPoint origin = m_place.Body().topLeft() + QPoint(kInset, kInset);
    return m_document->documentLayout()->anchorAt(QPointF(point - origin));
}

void CPPToolTip::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QRect body = m_place.Body();
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, kTop);
    fill.setColorAt(1, kBottom);
    dc.fillRect(rect(), fill);
    dc.setPen(kBorder);
    if (m_place.stem == StemSide::None) {
        dc.drawRect(body.adjusted(0, 0, -1, -1));
    } else {
        // The body's edges, open where the stem stands, and the stem's two sides.
        const QPoint corners[] = {body.topLeft(), body.topRight(), body.bottomRight(),
                                  body.bottomLeft()};
        const int stemEdge = m_place.stem == StemSide::Top      ? 0
                             : m_place.stem == StemSide::Right  ? 1
                             : m_place.stem == StemSide::Bottom ? 2
                                                                : 3;
        for (int edge = 0; edge < 4; ++edge) {
            if (edge != stemEdge) {
                dc.drawLine(corners[edge], corners[(edge + 1) % 4]);
            }
        }
        const int last = StemIsVertical(m_place.stem) ? width() - 1 : height() - 1;
        dc.drawLine(StemPoint(m_place, 0, kStem),
                    StemPoint(m_place, m_place.stemAt - kStem, kStem));
        dc.drawLine(StemPoint(m_place, m_place.stemAt + kStem, kStem),
                    StemPoint(m_place, last, kStem));
        for (int d = 0; d < kStem; ++d) {
            dc.drawPoint(StemPoint(m_place, m_place.stemAt - d, d));
            dc.drawPoint(StemPoint(m_place, m_place.stemAt + d, d));
        }
    }
    dc.translate(body.topLeft() + QPoint(kInset, kInset));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, kText);
    context.palette.setColor(QPalette::Link, kLink);
    context.clip = QRectF(QPointF(0, 0), m_document->size());
    m_document->documentLayout()->draw(&dc, context);
}

void CPPToolTip::mouseMoveEvent(QMouseEvent* event) {
    setCursor(LinkAt(event->position().toPoint()).isEmpty() ? Qt::ArrowCursor
                                                            : Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void CPPToolTip::mouseReleaseEvent(QMouseEvent* event) {
    const QString link = LinkAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || link.isEmpty()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    HideHint();
    const CString message = CStringOf(link);
    // Guarded: the link's owner may go while the balloon is up.
    if (QObject* target = m_notify.data()) {
        SendMessage(target, m_notifyMessage, reinterpret_cast<WPARAM>(&message), 0);
    }
}
