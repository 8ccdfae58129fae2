/*
 * Draws one group of note types as a grid of icons and turns the mouse into a hover mark or an
 * open request. The list hands the records over through SetItems and keeps ownership. Painting,
 * hit testing and repainting on hover derive a place from the record's index, the icons per row
 * and the list's row height, so a change to one rectangle has to suit the others. Wheel turns and
 * clicks are passed to the list, which does the scrolling and opening.
 */
#include "PrintTemplateGroup.h"

#include "AppItem.h"
#include "ColorRef.h"
#include "MessageIds.h"
#include "PrintTemplateList.h"
#include "QtText.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "WindowMessage.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr COLORREF kUneditedBack = 0xFFF9F3;
constexpr COLORREF kHeadingColor = 0x383838;
constexpr COLORREF kBottomLine = 0xEFDFD2;
constexpr COLORREF kKeyColor = 0xFF00FF;
constexpr int kFirstIconLeft = 20;
constexpr int kFirstIconTop = 50;
constexpr int kIconPitch = 86;
// The hover picture reaches this far beyond the icon square.
constexpr int kHoverLeft = 16;
constexpr int kHoverTop = 10;
constexpr int kHoverBottom = 22;

} // namespace

CPrintTemplateGroup::CPrintTemplateGroup(CPrintTemplateList* list, QWidget* parent)
    : QWidget(parent), m_pParentList(list), m_strAppPath(m_tool.GetAppPath()) {
    setObjectName(QStringLiteral("CPrintTemplateGroup"));
    // Qt does not clear an opaque widget before a paint, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CPrintTemplateGroup::~CPrintTemplateGroup() = default;

// Drops the hover because its index belonged to the old records. It does not repaint; the caller
// asks for that. ClearItems passes an empty vector so that no pointer remains here when the
// records are deleted.
void CPrintTemplateGroup::SetItems(int kind, const std::vector<CAppItem*>& items) {
    m_nKind = kind;
    m_items = items;
    m_nHover = -1;
    unsetCursor();
}

void CPrintTemplateGroup::SetPerRow(int perRow) {
    // IconRect and CellRect divide by this value, so it stays at least 1.
    m_nPerRow = std::max(1, perRow);
}

CString CPrintTemplateGroup::HeadingText() const {
    return m_nKind == kEdited
               ? CString(u"你已经编辑过打印模板的功能，可以点击图标进行更改！")
               : CString(u"你对以下功能从未进行过打印模板设置，请点击图标进行打印模板设置！");
}

// Changes only the text on show; a click still sends the record's own FuncName.
CString CPrintTemplateGroup::Caption(const CAppItem& item) {
    if (item.FuncName == u"应收欠款") {
        return u"客户欠款";
    }
    if (item.FuncName == u"应付欠款") {
        return u"供应商欠款";
    }
    return item.FuncName;
}

// With 9 per row, record 10 lies in row 1, column 1: left 20 + 86 = 106 and, at a row height of
// 100, top 50 + 100 = 150.
QRect CPrintTemplateGroup::IconRect(int index) const {
    const int row = index / m_nPerRow;
    const int column = index % m_nPerRow;
    return QRect(kFirstIconLeft + column * kIconPitch,
                 kFirstIconTop + row * m_pParentList->m_nRowHeight, kIconSize, kIconSize);
}

// The 80 pixel cell reaches 16 pixels to either side of the icon and 32 below it, which takes in
// the caption. The pitch of 86 leaves 6 pixels between neighbours that hit nothing.
QRect CPrintTemplateGroup::CellRect(int index) const {
    const int row = index / m_nPerRow;
    const int column = index % m_nPerRow;
    return QRect(kLeftMargin + column * kIconPitch,
                 kFirstIconTop + row * m_pParentList->m_nRowHeight, kCellSize, kCellSize);
}

QRect CPrintTemplateGroup::HoverRect(int index) const {
    return IconRect(index).adjusted(-kHoverLeft, -kHoverTop, kHoverLeft, kHoverBottom);
}

int CPrintTemplateGroup::HitTest(const QPoint& point) const {
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        if (CellRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

void CPrintTemplateGroup::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QRect client = rect();
    dc.fillRect(client, Qt::white);
    if (m_items.empty()) {
        return;
    }
    if (m_nKind == kUnedited) {
        CCommonTool::FillGradient(dc, FALSE, client, kUneditedBack, kUneditedBack);
    }
    SetPerRow(m_pParentList->m_nColumns);

    const QRect heading(kLeftMargin, kTopMargin,
                        std::max(0, client.right() + 1 - kHeadingRightMargin - kLeftMargin),
                        kHeadingHeight);
    dc.setFont(SkinFontNormal());
    dc.setPen(ToQColor(kHeadingColor));
    const QString headingText =
        dc.fontMetrics().elidedText(QStringOf(HeadingText()), Qt::ElideRight, heading.width());
    dc.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, headingText);

    dc.setFont(SkinFont(12, 400));
    CSkinImageCache* cache = CSkinImageCache::GetInstance();
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        QRect icon = IconRect(i);
        if (i == m_nHover) {
            if (const QImage* hover = cache->GetBitmap(u"\\skin2\\list_item_bk.bmp")) {
                CCommonTool::DrawBitmapAlpha(dc, *hover, HoverRect(i), kKeyColor, 255);
            }
            icon.translate(1, 1);
        }
        if (const QImage* picture =
                cache->GetBitmap(CString(u"\\Skin2\\FunIcon\\") + m_items[i]->SmallIcon)) {
            CCommonTool::DrawBitmapAlpha(dc, *picture, icon, kKeyColor, 255);
        }
        const QRect square = IconRect(i);
        const QRect caption(square.left() - kIconInset, square.bottom() + 1 + 5,
                            square.width() + 2 * kIconInset, 25);
        dc.setPen(ToQColor(SKIN_TEXT_COLOR));
        DrawCaption(dc, caption, QStringOf(Caption(*m_items[i])));
    }
    if (m_nKind == kUnedited) {
        dc.setPen(ToQColor(kBottomLine));
        dc.drawLine(client.left(), client.bottom(), client.right(), client.bottom());
    }
}

void CPrintTemplateGroup::DrawCaption(QPainter& dc, const QRect& rect, const QString& text) {
    // A long name takes a smaller font rather than run into its neighbours.
    const int room = rect.width() + kCellGap - 2;
    // The room is 80 + 6 - 2 = 84 pixels within a pitch of 86. The size falls from 12 to 11, 10
    // and 9 until the text fits; at 9 a text still too long is drawn past its rectangle, as
    // TextDontClip allows.
    QFont font = SkinFont(12, 400);
    for (int pixels = 11; pixels >= 9 && QFontMetrics(font).horizontalAdvance(text) > room;
         --pixels) {
        font = SkinFont(pixels, 400);
    }
    dc.setFont(font);
    dc.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                text);
}

// Repaints just the squares that change: the one left, while m_nHover still names it, and the one
// entered.
void CPrintTemplateGroup::SetHover(int index) {
    if (index == m_nHover) {
        return;
    }
    if (m_nHover >= 0) {
        update(HoverRect(m_nHover));
    }
    m_nHover = index;
    if (m_nHover >= 0) {
        update(HoverRect(m_nHover));
    }
}

void CPrintTemplateGroup::mouseMoveEvent(QMouseEvent* event) {
    const int index = HitTest(event->position().toPoint());
    if (index >= 0) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    SetHover(index);
    QWidget::mouseMoveEvent(event);
}

void CPrintTemplateGroup::leaveEvent(QEvent* event) {
    SetHover(-1);
    QWidget::leaveEvent(event);
}

void CPrintTemplateGroup::wheelEvent(QWheelEvent* event) {
    // The list scrolls, wherever over it the wheel turns.
    m_pParentList->OnMouseWheel(event->angleDelta().y());
    // Accepted, or Qt would pass the event on to the list, whose wheelEvent would scroll a second
    // time.
    event->accept();
}

void CPrintTemplateGroup::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = HitTest(event->position().toPoint());
    if (index < 0) {
        return;
    }
    SetHover(index);
    const CAppItem& item = *m_items[index];
    // The texts go along instead of the record, because a rebuild deletes the records.
    PostMessageTexts(m_pParentList, WM_TEMPLATE_OPEN, item.FuncName, item.FuncURL);
}
