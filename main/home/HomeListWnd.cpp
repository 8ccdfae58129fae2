/*
 * Draws five icon shortcuts in three columns, joins them with arrows and turns a click on one into
 * a message to the parent. SetMode fills the key-ordered map, and ItemRects turns that map and a
 * client size into rectangles. Painting, hit testing and the accessibility list all go through
 * ItemRects, so they agree even before the first paint. Mouse moves keep the hovered key, whose
 * change triggers a repaint, while press and release compare keys to decide whether a click took
 * place.
 */
#include "HomeListWnd.h"

#include "AccessibleNames.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "WindowMessage.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const char16_t* const kHoverBack = u"\\skin2\\list_item_bk.bmp";
const char16_t* const kArrowRight = u"\\skin2\\horiz_right.bmp";
const char16_t* const kArrowDownRight = u"\\skin2\\right_bottom.bmp";
const char16_t* const kArrowUpRight = u"\\skin2\\right_top.bmp";

const QImage* Picture(const char16_t* path) {
    return CSkinImageCache::GetInstance()->GetBitmap(path);
}

} // namespace

CHomeListWnd::CHomeListWnd(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt delivers moves only while a button is down, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    SetAccessibleItems(this, QAccessible::Button, [this] {
        std::vector<AccessibleItem> items;
        // Worked out afresh, because the rect stored in an item is filled only by painting.
        const std::map<int, QRect> rects = ItemRects(size());
        for (const auto& [key, item] : m_items) {
            auto rect = rects.find(key);
            items.push_back({QStringOf(item.name), rect == rects.end() ? QRect() : rect->second});
        }
        return items;
    });
}

CHomeListWnd::~CHomeListWnd() = default;

BOOL CHomeListWnd::Create(const QRect& rect, QWidget* parent, int id) {
    if (parent != nullptr && parentWidget() != parent) {
        // setParent hides the widget and resets its position, so the geometry and show() have to
        // follow it.
        setParent(parent);
    }
    setObjectName(QStringLiteral("CHomeListWnd"));
    setWindowTitle(QStringLiteral("CHomeListWnd"));
    setProperty("controlId", id);
    setGeometry(rect);
    show();
    return TRUE;
}

void CHomeListWnd::SetMode(int mode) {
    if (mode == m_nMode) {
        return;
    }
    m_nMode = mode;
    if (mode == 1) {
        SetItem(0, u"销售单", u"\\skin2\\FunIcon\\F1030_B.bmp");
        SetItem(1, u"收款单", u"\\skin2\\FunIcon\\F1100_B.bmp");
        SetItem(2, u"资金流水", u"\\skin2\\FunIcon\\F1010_B.bmp");
        SetItem(3, u"进货单", u"\\skin2\\FunIcon\\F1040_B.bmp");
        SetItem(4, u"付款单", u"\\skin2\\FunIcon\\F1110_B.bmp");
        // The arrow offsets in paintEvent are fixed numbers that fit these gaps; change both
        // together.
        m_nGapH = 100;
        m_nGapV = -10;
    }
    update();
}

// Adds the key or overwrites its name and icon, without a repaint of its own. The key also decides
// the place, since ItemRects walks the map in key order.
void CHomeListWnd::SetItem(int key, const CString& name, const CString& iconPath) {
    HomeShortcut& item = m_items[key];
    item.name = name;
    item.iconPath = iconPath;
}

bool CHomeListWnd::HasArrows() const {
    return Picture(kArrowRight) != nullptr && Picture(kArrowDownRight) != nullptr &&
           Picture(kArrowUpRight) != nullptr;
}

// Centres a block of three by three 90-pixel cells with two gaps each way. At 600 by 400 in mode 1
// this gives x = (600 - 270 - 200) / 2 = 65 and y = (400 - 270 + 20) / 2 = 75. A client smaller
// than the block gives negative values.
QPoint CHomeListWnd::StartPoint(const QSize& client) const {
    const int x0 = (client.width() - 3 * 90 - 2 * m_nGapH) / 2;
    const int y0 = (client.height() - 3 * 90 - 2 * m_nGapV) / 2;
    return QPoint(x0, y0);
}

std::map<int, QRect> CHomeListWnd::ItemRects(const QSize& client) const {
    std::map<int, QRect> rects;
    const QPoint start = StartPoint(client);
    QPoint at = start;
    for (const auto& [key, item] : m_items) {
        rects[key] = QRect(at, QSize(m_nItemWidth, m_nItemHeight));
        // Key 1 steps right and down, so key 2 lands half way between two rows; after key 2 a new
        // row starts at the left. From (65, 75) in mode 1 the five land at (65, 75), (255, 75),
        // (445, 155), (65, 235) and (255, 235).
        if (key == 1) {
            at += QPoint(m_nItemWidth + m_nGapH, m_nItemHeight + m_nGapV);
        } else if (key == 2) {
            at = QPoint(start.x(), at.y() + m_nItemHeight + m_nGapV);
        } else {
            at.rx() += m_nItemWidth + m_nGapH;
        }
    }
    return rects;
}

void CHomeListWnd::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    // The widget is marked opaque, so Qt clears nothing and this fill has to cover the whole
    // client.
    buffer.fill(Qt::white);
    QPainter dc(&buffer);
    const QPoint start = StartPoint(size());
    if (HasArrows()) {
        auto arrow = [&dc](const char16_t* path, int x, int y) {
            const QImage* picture = Picture(path);
            CSkinPaint::DrawBitmapAlpha(dc, *picture, QRect(QPoint(x, y), picture->size()),
                                        SKIN_KEY_COLOR, 255);
        };
        arrow(kArrowRight, start.x() + 110, start.y() + 25);
        arrow(kArrowRight, start.x() + 110, start.y() + 190);
        arrow(kArrowDownRight, start.x() + 290, start.y() + 30);
        arrow(kArrowUpRight, start.x() + 290, start.y() + 155);
    }
    const std::map<int, QRect> rects = ItemRects(size());
    for (auto& [key, item] : m_items) {
        item.rect = rects.at(key);
        DrawItem(dc, item, key == m_nHover);
    }
    dc.end();
    QPainter(this).drawImage(0, 0, buffer);
}

void CHomeListWnd::DrawItem(QPainter& dc, const HomeShortcut& item, bool hover) {
    QRect rect = item.rect;
    if (hover) {
        CSkinImage* back = CSkinImageCache::GetInstance()->GetImage(kHoverBack);
        back->DrawNineGrid(&dc, rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, 10,
                           10, 10, 10);
        rect.translate(2, 2);
    }
    const QImage* icon = CSkinImageCache::GetInstance()->GetBitmap(item.iconPath);
    // Without an icon the name gets all the height from here down; with one it starts right under
    // the picture.
    int textTop = rect.top() + 10;
    if (icon != nullptr) {
        const QRect place(rect.left() + (rect.width() - icon->width()) / 2, rect.top() + 10,
                          icon->width(), icon->height());
        CSkinPaint::DrawBitmapAlpha(dc, *icon, place, SKIN_KEY_COLOR, 255);
        textTop = place.bottom() + 1;
    }
    dc.setFont(SkinFont(12));
    dc.setPen(Qt::black);
    const QRect text(QPoint(rect.left(), textTop), rect.bottomRight());
    const QString name =
        dc.fontMetrics().elidedText(QStringOf(item.name), Qt::ElideRight, text.width());
    dc.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

int CHomeListWnd::ItemAt(const QPoint& point) const {
    for (const auto& [key, rect] : ItemRects(size())) {
        if (rect.contains(point)) {
            return key;
        }
    }
    return -1;
}

void CHomeListWnd::mouseMoveEvent(QMouseEvent* event) {
    const int hover = ItemAt(event->position().toPoint());
    if (hover != m_nHover) {
        m_nHover = hover;
        update();
    }
    if (m_nHover >= 0) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void CHomeListWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_nPressed = ItemAt(event->position().toPoint());
    }
}

void CHomeListWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int released = ItemAt(event->position().toPoint());
    const int pressed = m_nPressed;
    m_nPressed = -1;
    // Two misses are equal too, both -1; the first test keeps them from m_items.at, which throws
    // for a missing key.
    if (released >= 0 && released == pressed) {
        // The name travels by value: the record may be gone when the message arrives.
        PostMessageText(parentWidget(), WM_HOME_OPENPAGE_SHORTCUT, 0, m_items.at(released).name);
    }
}

void CHomeListWnd::leaveEvent(QEvent*) {
    m_nPressed = -1;
    m_nHover = -1;
    unsetCursor();
    update();
}
