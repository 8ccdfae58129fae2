/*
 * Draws a titled column of text links, as many as fit, and offers the rest in a popup menu behind
 * "更多". paintEvent decides the split: it records each drawn link's rectangle, the number drawn and
 * the rectangle of "更多". The mouse handlers, the menu and the accessibility list work from that
 * last painting. A chosen link goes to the parent as a posted message. The stock warning count
 * comes from the host and is shown behind one particular link.
 */
#include "HomeReportWnd.h"

#include "AccessibleNames.h"
#include "CppSQLite3.h"
#include "HomeHost.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinMenuManager.h"
#include "SkinPaint.h"
#include "WindowMessage.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

const char16_t* const kHoverBack = u"\\skin2\\item.bk.bmp";
const char16_t* const kWarningLink = u"库存预警报告";
constexpr int kRowHeight = 20;
constexpr int kFirstRowTop = 30;
constexpr int kLinkLeft = 28;

} // namespace

CHomeReportWnd::CHomeReportWnd(CHomeHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_fontTitle(SkinFont(13, 700)), m_fontLink(SkinFont(12)),
      m_fontMore(SkinFont(12, 400, true)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_nWarningCount = ReadWarningCount();
    SetAccessibleItems(this, QAccessible::Link, [this] {
        std::vector<AccessibleItem> items;
        for (const HomeLink& link : m_items) {
            items.push_back({QStringOf(link.name), link.rect});
        }
        if (!m_rcMore.isEmpty()) {
            items.push_back({QStringLiteral("更多"), m_rcMore});
        }
        return items;
    });
}

CHomeReportWnd::~CHomeReportWnd() = default;

BOOL CHomeReportWnd::Create(const CString& title, const QRect& rect, QWidget* parent, int id) {
    m_strTitle = title;
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    setObjectName(QStringLiteral("CHomeReportWnd"));
    setWindowTitle(QStringLiteral("CHomeReportWnd"));
    setProperty("controlId", id);
    setGeometry(rect);
    show();
    return TRUE;
}

void CHomeReportWnd::SetLogo(const CString& skinPath) {
    m_strLogo = skinPath;
    update();
}

void CHomeReportWnd::AddItem(const CString& name) {
    m_items.push_back(HomeLink{name, QRect()});
    update();
}

// On a database error the old count is returned, so RefreshWarningCount sees no change and the
// last known number stays on screen. Other exceptions pass through.
int CHomeReportWnd::ReadWarningCount() {
    try {
        return m_host.GetStockWarningCount();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CHomeReportWnd::RefreshWarningCount() %s", e.errorMessage());
        return m_nWarningCount;
    }
}

void CHomeReportWnd::RefreshWarningCount() {
    const int count = ReadWarningCount();
    if (count != m_nWarningCount) {
        m_nWarningCount = count;
        update();
    }
}

void CHomeReportWnd::paintEvent(QPaintEvent*) {
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    QPainter dc(&buffer);
    const int B = height();
    const int R = width();

    QPen dotted(QColor(201, 201, 201));
    dotted.setStyle(Qt::DotLine);
    dc.setPen(dotted);
    dc.drawLine(1, 5, 1, B - 5);

    if (!m_strLogo.IsEmpty()) {
        if (const QImage* logo = CSkinImageCache::GetInstance()->GetBitmap(m_strLogo)) {
            CSkinPaint::DrawBitmapAlpha(dc, *logo, QRect(QPoint(11, 11), logo->size()),
                                        SKIN_KEY_COLOR, 255);
        }
    }
    dc.setPen(QColor(80, 80, 80));
    dc.setFont(m_fontTitle);
    dc.drawText(QRect(QPoint(28, 10), QPoint(99, 27)), Qt::AlignLeft | Qt::AlignVCenter,
                QStringOf(m_strTitle));

    dc.setFont(m_fontLink);
    const QFontMetrics metrics(m_fontLink);
    // Cleared first so that links which no longer fit keep no rectangle from an earlier, taller
    // painting.
    for (HomeLink& item : m_items) {
        item.rect = QRect();
    }
    m_rcMore = QRect();
    m_nDrawn = 0;
    int top = kFirstRowTop;
    const int count = static_cast<int>(m_items.size());
    for (int i = 0; i < count; ++i) {
        // Stops once a row would start within 40 pixels of the bottom, but draws the first link
        // regardless, and also a last single one, which would otherwise need a menu of one. At
        // height 222 the limit is 182: with ten links, i = 8 reaches 190 with two left, so eight
        // are drawn. At height 135 with five links, i = 4 is at 110, past 95, but is the last and
        // is drawn.
        if (i > 0 && top >= B - 40 && count - i > 1) {
            m_rcMore = QRect(QPoint(R - 35, B - 26), QPoint(R - 6, B - 11));
            dc.setFont(m_fontMore);
            dc.setPen(m_bOverMore ? QColor(129, 0, 64) : QColor(0, 0, 255));
            dc.drawText(m_rcMore, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        QStringLiteral("更多"));
            break;
        }
        HomeLink& item = m_items[i];
        const QString name = QStringOf(item.name);
        // Only as wide as the text, so clicks beside the name miss, although the hover bar is
        // wider.
        item.rect = QRect(kLinkLeft, top, metrics.horizontalAdvance(name), kRowHeight);
        if (i == m_nHover) {
            CSkinImageCache::GetInstance()
                ->GetImage(kHoverBack)
                ->DrawNineGrid(&dc, 10, top, R - 10, top + kRowHeight, 10, 10, 10, 10);
        }
        // Set again for each row, since the warning count may have left the pen red.
        dc.setPen(Qt::black);
        dc.drawText(item.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        // Matched by its text, so the name added in CHomePanelDlg and kWarningLink have to stay
        // equal. The count lies right of item.rect and isn't clickable.
        if (m_nWarningCount > 0 && item.name == kWarningLink) {
            dc.setPen(QColor(255, 0, 0));
            dc.drawText(QRect(item.rect.right() + 1, top, 60, kRowHeight),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        QStringLiteral("(%1)").arg(m_nWarningCount));
        }
        ++m_nDrawn;
        top += kRowHeight;
    }
    dc.end();
    QPainter(this).drawImage(0, 0, buffer);
}

int CHomeReportWnd::LinkAt(const QPoint& point) const {
    for (int i = 0; i < m_nDrawn && i < static_cast<int>(m_items.size()); ++i) {
        if (m_items[i].rect.contains(point)) {
            return i;
        }
    }
    return -1;
}

void CHomeReportWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool overMore = m_rcMore.contains(point);
    const int hover = LinkAt(point);
    if (overMore != m_bOverMore || hover != m_nHover) {
        m_bOverMore = overMore;
        m_nHover = hover;
        update();
    }
    if (m_bOverMore || m_nHover >= 0) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void CHomeReportWnd::leaveEvent(QEvent*) {
    m_bOverMore = false;
    m_nHover = -1;
    unsetCursor();
    update();
}

void CHomeReportWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (m_rcMore.contains(point)) {
        ShowMoreMenu();
        return;
    }
    const int link = LinkAt(point);
    if (link >= 0) {
        PostLink(m_items[link].name);
    }
}

void CHomeReportWnd::ShowMoreMenu() {
    QMenu menu(this);
    for (int i = m_nDrawn; i < static_cast<int>(m_items.size()); ++i) {
        // Ids count from the first link that was not drawn; links that would pass kLastMenuId are
        // left out of the menu.
        const int id = kFirstMenuId + (i - m_nDrawn);
        if (id > kLastMenuId) {
            break;
        }
        QAction* action = menu.addAction(QStringOf(m_items[i].name));
        action->setData(id);
    }
    const QPoint at = mapToGlobal(m_rcMore.bottomLeft() + QPoint(0, 1));
    QAction* chosen = nullptr;
    // When set, m_menuRunner takes the place of exec and of the skin calls around it, and returns
    // the chosen action.
    if (m_menuRunner) {
        chosen = m_menuRunner(menu, at);
    } else {
        CSkinMenuManager::GetInstance()->Enable(TRUE, &menu, this);
        chosen = menu.exec(at);
        CSkinMenuManager::GetInstance()->Enable(FALSE, &menu, this);
    }
    if (chosen == nullptr) {
        return;
    }
    // Turns the id back into a list index. With eight links drawn, the second entry has
    // kFirstMenuId + 1 and gives 8 + 1 = 9, the tenth link.
    const int index = m_nDrawn + chosen->data().toInt() - kFirstMenuId;
    if (index >= m_nDrawn && index < static_cast<int>(m_items.size())) {
        PostLink(m_items[index].name);
    }
}

// Needs a parent that handles WM_HOME_OPENPAGE_LINK; on the home page that is CHomePanelDlg, whose
// OnMessage takes it up.
void CHomeReportWnd::PostLink(const CString& name) {
    // The name travels by value: the record may be gone when the message arrives.
    PostMessageText(parentWidget(), WM_HOME_OPENPAGE_LINK, 0, name);
}
