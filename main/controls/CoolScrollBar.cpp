/*
 * Draws a vertical scroll bar from pieces of one skin picture while Qt keeps doing the scrolling.
 * A private style sets the sizes, and both painting and hit testing ask that style for the parts'
 * rectangles, so what is drawn matches what the mouse hits. The mouse handlers record the pressed
 * and the hot part, which StateOf turns into the picture column to draw. RelayScrollCodes lets an
 * owner that keeps its own position do the scrolling and feed the result back to the bar.
 */
#include "CoolScrollBar.h"

#include "SkinPaint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

// Button length, bar width and smallest thumb of the skin; the rest from Fusion, whose
// scroll bar is never transient.
class CoolStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion style created here.
    CoolStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) {
            return CCoolScrollBar::kBarSize;
        }
        if (metric == PM_ScrollBarSliderMin) {
            return CCoolScrollBar::kMinThumb;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ScrollBar_Transient) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle::SubControl ControlOf(CCoolScrollBar::Part part) {
    switch (part) {
    case CCoolScrollBar::LineUp:
        return QStyle::SC_ScrollBarSubLine;
    case CCoolScrollBar::LineDown:
        return QStyle::SC_ScrollBarAddLine;
    case CCoolScrollBar::PageUp:
        return QStyle::SC_ScrollBarSubPage;
    case CCoolScrollBar::PageDown:
        return QStyle::SC_ScrollBarAddPage;
    default:
        return QStyle::SC_ScrollBarSlider;
    }
}

} // namespace

CCoolScrollBar::CCoolScrollBar(QWidget* parent, const CString& picture)
    : QScrollBar(Qt::Vertical, parent), m_style(std::make_unique<CoolStyle>()) {
    // setStyle does not take ownership, so m_style keeps the style alive for the bar.
    setStyle(m_style.get());
    setMouseTracking(true);
    setFixedWidth(kBarSize);
    setSingleStep(1);
    setPageStep(1);
    // The picture's key colour (the thumb's rounded corners) lets the groove show through.
    m_picture = CSkinPaint::KeyOut(
        CSkinPaint::LoadImageAsBitmap(CSkinPaint::GetAppPath() + picture), SKIN_KEY_COLOR);
}

CCoolScrollBar::~CCoolScrollBar() {
    // Members are destroyed before the QScrollBar base, so the style is detached first; otherwise
    // the base would be left with a pointer to a deleted style.
    setStyle(nullptr);
}

// The state picks the column and the part the row, so a hot LineDown comes from (90, 16). The
// groove source is a single pixel row that is stretched over the target.
QRect CCoolScrollBar::PartSource(Part part, PartState state) {
    const int column = state == Normal ? 60 : state == Pressed ? 75 : 90;
    switch (part) {
    case LineUp:
        return QRect(column, 0, 15, 15);
    case LineDown:
        return QRect(column, 16, 15, 15);
    case PageUp:
    case PageDown:
        // The hot track is the pressed one.
        return QRect(state == Normal ? 60 : 75, 36, 15, 1);
    default:
        return ThumbSource(ThumbMiddle);
    }
}

// The two middle rows are also the first rows of the bottom piece, and they are stretched to the
// length the thumb needs.
QRect CCoolScrollBar::ThumbSource(ThumbPiece piece) {
    switch (piece) {
    case ThumbTop:
        return QRect(105, 0, 15, 7);
    case ThumbMiddle:
        return QRect(105, 7, 15, 2);
    default:
        return QRect(105, 7, 15, 7);
    }
}

// initStyleOption copies the current range, value and page step, so the rectangle is right only
// until one of them changes and is worked out afresh at each use.
QRect CCoolScrollBar::PartRect(Part part) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, ControlOf(part), this);
}

// Pressed wins over hot, and it lasts until the release even when the pointer leaves the part.
CCoolScrollBar::PartState CCoolScrollBar::StateOf(Part part) const {
    const QStyle::SubControl control = ControlOf(part);
    if (m_pressed == control) {
        return Pressed;
    }
    return m_hot == control ? Hot : Normal;
}

QStyle::SubControl CCoolScrollBar::HitPart(const QPoint& point) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, point, this);
}

void CCoolScrollBar::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(0xF0, 0xF3, 0xF7));
    // Without a picture the bar still works and shows just the plain background.
    if (m_picture.isNull()) {
        return;
    }
    const bool scrolls = isEnabled() && maximum() > minimum();
    for (Part part : {PageUp, PageDown, LineUp, LineDown}) {
        const QRect target = PartRect(part);
        if (!target.isEmpty()) {
            // A bar that cannot scroll ignores the mouse state and draws its parts as normal.
            const PartState state = scrolls ? StateOf(part) : Normal;
            dc.drawImage(target, m_picture, PartSource(part, state));
        }
    }
    if (!scrolls) {
        return; // a bar with nothing to scroll shows no thumb
    }
    const QRect thumb = PartRect(Thumb);
    const int middle = thumb.height() - 2 * kThumbCap;
    dc.drawImage(QRect(thumb.left(), thumb.top(), thumb.width(), kThumbCap), m_picture,
                 ThumbSource(ThumbTop));
    // A thumb no longer than its two caps has no middle, and the target height would be zero or
    // negative.
    if (middle > 0) {
        dc.drawImage(QRect(thumb.left(), thumb.top() + kThumbCap, thumb.width(), middle), m_picture,
                     ThumbSource(ThumbMiddle));
    }
    // bottom() is the last row inside the thumb, so the + 1 makes the cap end exactly on it.
    dc.drawImage(QRect(thumb.left(), thumb.bottom() + 1 - kThumbCap, thumb.width(), kThumbCap),
                 m_picture, ThumbSource(ThumbBottom));
}

void CCoolScrollBar::mousePressEvent(QMouseEvent* event) {
    // The hit test comes before the base handler, which may scroll at once and move the thumb
    // under the pointer.
    m_pressed = HitPart(event->position().toPoint());
    QScrollBar::mousePressEvent(event);
    update();
}

void CCoolScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    m_pressed = QStyle::SC_None;
    QScrollBar::mouseReleaseEvent(event);
    update();
}

void CCoolScrollBar::mouseMoveEvent(QMouseEvent* event) {
    const QStyle::SubControl hot = HitPart(event->position().toPoint());
    // Repaints only when the pointer enters another part, not at each move.
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
    QScrollBar::mouseMoveEvent(event);
}

void CCoolScrollBar::leaveEvent(QEvent* event) {
    m_hot = QStyle::SC_None;
    update();
    QScrollBar::leaveEvent(event);
}

// Reports line steps as codes 0 and 1, page steps as 2 and 3, and a thumb move as 5 with the new
// slider position. Both callbacks are stored in the connection, so whatever they refer to must
// live as long as the bar, and both must be callable. A second call adds a second connection, and
// each action would then be reported twice.
void CCoolScrollBar::RelayScrollCodes(std::function<void(int code, int thumb)> scroll,
                                      std::function<int()> position) {
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this, scroll = std::move(scroll), position = std::move(position)](int action) {
                switch (action) {
                case QAbstractSlider::SliderSingleStepSub:
                    scroll(0, 0);
                    break;
                case QAbstractSlider::SliderSingleStepAdd:
                    scroll(1, 0);
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    scroll(2, 0);
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    scroll(3, 0);
                    break;
                case QAbstractSlider::SliderMove:
                    scroll(5, sliderPosition());
                    break;
                // Other actions, such as a jump to either end, are not reported, and the line
                // after the switch takes the bar back to the owner's position.
                default:
                    break;
                }
                // The bar shows the list's position, whatever it would have made of the action.
                setSliderPosition(position());
            });
}
