/*
 * Draws the strip and turns mouse input into tab changes. Painting places the home and tab
 * rectangles, and hit testing, the close box and the accessible items then work from those stored
 * rectangles, so a new tab cannot be hit before the next paint. Mouse handlers first refresh the
 * hot state through UpdateHot, then activate, close or open the overflow menu. A null m_pCurrent
 * means that the home tab is showing. The order of m_tabs is both the display order and what
 * decides which tabs fall into the overflow menu.
 */
#include "MainTabBar.h"

#include "AccessibleNames.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinMenuManager.h"
#include "SkinPaint.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kHomeWidth = 82;
constexpr int kCloseSize = 9;

CSkinImage* Picture(const char16_t* name) {
    return CSkinImageCache::GetInstance()->GetImage(CString(u"\\skin2\\maintab\\") + name);
}

// The tab pictures are rounded with the key colour along their top edge too, so the whole
// stretched result is keyed, not only its corners.
void DrawTab(QPainter& dc, CSkinImage* image, const QRect& rect) {
    // A missing picture or an empty rectangle draws nothing; an image of empty size could not be
    // painted on.
    if (image == nullptr || image->GetWidth() <= 0 || rect.isEmpty()) {
        return;
    }
    QImage part(rect.size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before KeyOut reads the finished image.
        QPainter painter(&part);
        image->DrawNineGridOpaque(&painter, 0, 0, rect.width(), rect.height(), 20, 18, 20, 5);
    }
    dc.drawImage(rect.topLeft(), CSkinPaint::KeyOut(part, SKIN_KEY_COLOR));
}

} // namespace

CMainTabBar::CMainTabBar(QWidget* parent) : CMessageWindow<QWidget>(parent) {
    m_fontBold = SkinFont(12, 700);
    m_fontNormal = SkinFont(12, 400);
    // Without tracking, Qt reports moves only while a button is down, and the hover pictures would
    // not change.
    setMouseTracking(true);
    // Qt then does not erase the background first, so paintEvent has to cover the whole widget,
    // which it does with one full-size image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("LMR.CMainTabCtrl"));
    // The list is built anew on each call from the current tabs, with the rectangles of the last
    // painting.
    SetAccessibleItems(this, QAccessible::PageTab, [this] {
        std::vector<AccessibleItem> items{{QStringLiteral("首页"), m_rcHome, !m_pCurrent}};
        // Tabs past the visible slots are not drawn; the arrow lists them.
        for (int i = 0; i < TabCount() && i < m_nVisibleSlots; ++i) {
            items.push_back({QStringOf(m_tabs[i]->name), m_tabs[i]->rect, m_tabs[i] == m_pCurrent});
        }
        if (HiddenCount() > 0) {
            items.push_back({QStringLiteral("更多标签"), OverflowRect()});
        }
        return items;
    });
}

// Tabs still open at the end take their pages with them; a page closed earlier has already left
// the list.
CMainTabBar::~CMainTabBar() {
    for (TabRecord* record : m_tabs) {
        delete record->page;
        delete record;
    }
}

BOOL CMainTabBar::Create(const QRect& rect, QWidget* parent, int id) {
    setParent(parent);
    setObjectName(QString::number(id));
    setGeometry(rect);
    // setParent hides a widget, so it has to be shown again explicitly.
    show();
    return TRUE;
}

int CMainTabBar::AddTab(CString name, CString iconPath, QWidget* page, int flag) {
    if (page == nullptr) {
        return 0;
    }
    // Names are the key for ActivateTab and FindTabWindow, so they must stay unique. For a
    // duplicate, the page passed in is not taken over and remains the caller's.
    if (std::any_of(m_tabs.begin(), m_tabs.end(), [&](TabRecord* r) { return r->name == name; })) {
        ActivateTab(name);
        return 0;
    }
    auto* record = new TabRecord;
    record->name = name;
    record->iconPath = iconPath;
    record->page = page;
    record->flag = flag;
    record->previous = m_pCurrent;
    // A new tab goes to the front, which pushes the last visible one into the overflow menu when
    // the slots are full.
    m_tabs.insert(m_tabs.begin(), record);
    update();
    return 1;
}

void CMainTabBar::ActivateTab(CString name) {
    const auto found =
        std::find_if(m_tabs.begin(), m_tabs.end(), [&](TabRecord* r) { return r->name == name; });
    if (found == m_tabs.end()) {
        return;
    }
    TabRecord* record = *found;
    // Counted from 1 to compare with the slot count. With 8 slots the tab at index 7 has position
    // 8 and stays where it is, while index 8 has position 9 and moves to the front, where it can
    // be seen.
    const int position = static_cast<int>(found - m_tabs.begin()) + 1;
    if (position > m_nVisibleSlots) {
        m_tabs.erase(found);
        m_tabs.insert(m_tabs.begin(), record);
    }
    MakeCurrent(record);
    if (record->page != nullptr) {
        // Sent after MakeCurrent, so the page is already visible when it handles the message.
        SendMessage(record->page, WM_TAB_ACTIVATED, 0, 0);
    }
}

QWidget* CMainTabBar::FindTabWindow(CString name) const {
    for (TabRecord* record : m_tabs) {
        if (record->name == name) {
            return record->page;
        }
    }
    return nullptr;
}

QWidget* CMainTabBar::GetActiveTabWindow() const {
    return m_pCurrent != nullptr ? m_pCurrent->page : nullptr;
}

int CMainTabBar::HiddenCount() const {
    return std::max(0, TabCount() - m_nVisibleSlots);
}

TabRecord* CMainTabBar::TabAt(int position) const {
    if (position < 0 || position >= TabCount()) {
        return nullptr;
    }
    return m_tabs[static_cast<size_t>(position)];
}

std::vector<CString> CMainTabBar::TabNames() const {
    std::vector<CString> names;
    for (TabRecord* record : m_tabs) {
        names.push_back(record->name);
    }
    return names;
}

// Compares the pointer with the list and never reads through it, so it can be asked about a record
// that has been deleted since its message was posted.
bool CMainTabBar::Contains(const TabRecord* record) const {
    return record != nullptr && IndexOf(record) >= 0;
}

int CMainTabBar::IndexOf(const TabRecord* record) const {
    const auto found = std::find(m_tabs.begin(), m_tabs.end(), record);
    return found == m_tabs.end() ? -1 : static_cast<int>(found - m_tabs.begin());
}

QRect CMainTabBar::OverflowRect() const {
    // The arrow is 22 by 23 pixels, 3 from the right edge and centred vertically. In a bar 1000
    // wide it covers x 975 to 996.
    return QRect(width() - 3 - 22, (height() - 23) / 2, 22, 23);
}

QRect CMainTabBar::CloseBoxRect(const TabRecord& record) const {
    // QRect::right() is the last column inside, hence the + 1. A tab at x 81 with width 107 ends
    // at column 187, so its box starts at 188 - 15 = 173 and covers 173 to 181.
    return QRect(record.rect.right() + 1 - 15, record.rect.top() + (record.rect.height() - 9) / 2,
                 kCloseSize, kCloseSize);
}

void CMainTabBar::MakeCurrent(TabRecord* record) {
    TabRecord* old = m_pCurrent;
    // Activating the current tab again must not change its link, or the tab would become its own
    // predecessor and closing it could not lead back. Coming from the home tab, the link becomes
    // null.
    if (record != old) {
        record->previous = old;
    }
    m_pCurrent = record;
    if (old != nullptr && old != record && old->page != nullptr) {
        old->page->hide();
    }
    if (record->page != nullptr) {
        record->page->show();
    }
    NotifyActivated();
    update();
}

void CMainTabBar::NotifyActivated() {
    if (parentWidget() != nullptr) {
        // Posted, so the parent handles it after the current change is complete. The record may be
        // closed by then, which Contains can tell. A null wParam stands for the home tab.
        PostMessage(parentWidget(), WM_TAB_ACTIVATED, reinterpret_cast<WPARAM>(m_pCurrent), 0);
    }
}

void CMainTabBar::ShowHome() {
    if (parentWidget() != nullptr) {
        // Sent before m_pCurrent is cleared, so the parent learns which tab is being left. It is
        // null when the home tab was already showing.
        SendMessage(parentWidget(), WM_TAB_HIDDEN, reinterpret_cast<WPARAM>(m_pCurrent), 0);
    }
    m_pCurrent = nullptr;
    update();
}

// Closing the current tab returns to the tab that was current before it, or to the home tab when
// there is none. Closing another tab leaves the current one as it is.
void CMainTabBar::CloseTab(TabRecord* record) {
    const int index = IndexOf(record);
    if (index < 0) {
        return;
    }
    // Links to the record are cleared before it is deleted, otherwise a later close could make a
    // deleted tab current.
    for (TabRecord* other : m_tabs) {
        if (other->previous == record) {
            other->previous = nullptr;
        }
    }
    if (record == m_pCurrent) {
        TabRecord* previous = record->previous;
        m_pCurrent = (previous == nullptr || previous == record) ? nullptr : previous;
        if (m_pCurrent != nullptr && m_pCurrent->page != nullptr) {
            m_pCurrent->page->show();
        }
    }
    if (parentWidget() != nullptr) {
        // Sent and not posted: the record is deleted below, so the parent has to take over the
        // page while the record still exists. Without a parent the page is deleted here.
        SendMessage(parentWidget(), WM_TAB_CLOSED, reinterpret_cast<WPARAM>(record), 0);
    } else {
        delete record->page;
    }
    // The hot pointer would otherwise point to the deleted record at the next mouse move or paint.
    if (m_pHot == record) {
        m_pHot = nullptr;
    }
    m_tabs.erase(m_tabs.begin() + index);
    delete record;
    NotifyActivated();
    update();
}

void CMainTabBar::OnOverflowCommand(int position) {
    TabRecord* record = TabAt(position);
    if (record == nullptr) {
        return;
    }
    // A position within the visible slots needs no reordering and is handled like a click on the
    // tab.
    if (position < m_nVisibleSlots) {
        ActivateTab(record->name);
        return;
    }
    m_tabs.erase(m_tabs.begin() + position);
    m_tabs.insert(m_tabs.begin(), record);
    MakeCurrent(record);
}

TabRecord* CMainTabBar::TabUnder(const QPoint& point) const {
    TabRecord* under = nullptr;
    // Only drawn tabs count, since tabs further back can still hold rectangles from an earlier
    // painting. At least one is tested because painting draws the first tab even with no slot.
    const int shown = std::min(TabCount(), std::max(1, m_nVisibleSlots));
    for (int i = 0; i < shown; ++i) {
        if (m_tabs[static_cast<size_t>(i)]->rect.contains(point)) {
            // Neighbouring tabs share one pixel column, and the search goes on after a hit, so the
            // right-hand tab wins. With tabs at 81 to 187 and 187 to 293, x 187 belongs to the
            // second.
            under = m_tabs[static_cast<size_t>(i)];
        }
    }
    return under;
}

void CMainTabBar::resizeEvent(QResizeEvent* event) {
    // The number of whole tabs that fit beside the fixed parts. A width of 1000 gives 896 / 107 =
    // 8, a width of 150 gives 0. Integer division rounds towards zero, so a very narrow bar does
    // not give a negative count.
    m_nVisibleSlots = (width() - 104) / kTabWidth;
    CMessageWindow<QWidget>::resizeEvent(event);
}

void CMainTabBar::paintEvent(QPaintEvent*) {
    // Everything is drawn into this image and copied to the screen in one step, which avoids
    // flicker.
    QImage memory(size(), QImage::Format_RGB32);
    memory.fill(Qt::white);
    {
        QPainter dc(&memory);
        const QRect client = rect();
        if (CSkinImage* back = Picture(u"tab_back.bmp"); back != nullptr && back->GetWidth() > 0) {
            back->DrawNineGrid(&dc, 0, 0, client.width(), client.height(), 5, 26, 5, 1);
        }
        m_rcHome = QRect(0, 0, kHomeWidth, client.height());
        DrawTab(dc, Picture(m_pCurrent == nullptr ? u"tab_item_down.bmp" : u"tab_item_normal.bmp"),
                m_rcHome);
        int textLeft = 8;
        if (CSkinImage* logo = Picture(u"tab_home_logo.bmp");
            logo != nullptr && logo->GetWidth() > 0) {
            logo->DrawTransparentAt(&dc, 8, (client.height() - logo->GetHeight()) / 2);
            textLeft = logo->GetWidth() + 13;
        }
        dc.setFont(m_fontBold);
        dc.setPen(QColor(0x37, 0x37, 0x37));
        dc.drawText(QRect(textLeft, 0, kHomeWidth - textLeft, client.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("首页"));

        dc.setFont(m_fontNormal);
        // One pixel less than the home tab's width, so the first tab covers its last column and
        // the borders fall together.
        int left = 81;
        int drawn = 0;
        for (TabRecord* record : m_tabs) {
            record->rect = QRect(left, 0, kTabWidth, client.height());
            const char16_t* picture = u"tab_item_normal.bmp";
            if (record == m_pCurrent || (record == m_pHot && m_bPressed)) {
                picture = u"tab_item_down.bmp";
            } else if (record == m_pHot) {
                picture = u"tab_item_over.bmp";
            }
            DrawTab(dc, Picture(picture), record->rect);
            dc.setPen(QColor(0x3C, 0x3C, 0x3C));
            // The text ends 15 pixels before the tab's right edge, just left of the close box. The
            // space is kept on tabs without a box too, so the text does not shift when a tab
            // becomes current.
            const QRect textRect = record->rect.adjusted(5, 0, -15, 0);
            dc.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                        dc.fontMetrics().elidedText(QStringOf(record->name), Qt::ElideRight,
                                                    textRect.width()));
            if (record == m_pCurrent) {
                CSkinImage* box = Picture(record->closeHot ? u"tab_item_close_over.bmp"
                                                           : u"tab_item_close_normal.bmp");
                if (box != nullptr && box->GetWidth() > 0) {
                    const QRect square = CloseBoxRect(*record);
                    box->DrawTransparent(&dc, square.left(), square.top(), square.width(),
                                         square.height(), 0, 0);
                }
            }
            left += kTabWidth - 1;
            // Tested after drawing, so one tab appears even when there are no slots. TabUnder
            // allows for the same case.
            if (++drawn >= m_nVisibleSlots) {
                break;
            }
        }
        if (HiddenCount() > 0) {
            const QRect box = OverflowRect();
            const char16_t* picture = !m_bOverflowHot ? u"tab_arrow_normal.bmp"
                                      : m_bPressed    ? u"tab_arrow_down.bmp"
                                                      : u"tab_arrow_over.bmp";
            if (CSkinImage* arrow = Picture(picture); arrow != nullptr && arrow->GetWidth() > 0) {
                arrow->DrawTransparent(&dc, box.left(), box.top(), box.width(), box.height(), 0, 0);
            }
            // The number of hidden tabs beside the arrow, where the tabs leave room for it.
            const QString count = QString::number(HiddenCount());
            // Here left is the last column of the last drawn tab. With 8 tabs it is 81 + 8 * 106 =
            // 929. A bar 1000 wide leaves x 931 to 973 for the number; one 960 wide has 8 slots
            // too but leaves only 3 pixels, so the number is dropped.
            const QRect beside(QPoint(left + 2, box.top()), QPoint(box.left() - 2, box.bottom()));
            if (beside.width() >= dc.fontMetrics().horizontalAdvance(count)) {
                dc.setPen(QColor(0x3C, 0x3C, 0x3C));
                dc.drawText(beside, Qt::AlignRight | Qt::AlignVCenter, count);
            }
        }
    }
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

void CMainTabBar::UpdateHot(const QPoint& point) {
    bool changed = false;
    TabRecord* hot = TabUnder(point);
    if (hot != m_pHot) {
        if (m_pHot != nullptr) {
            // The flag lives in the record, so it is cleared on the old tab before the pointer
            // moves on; otherwise the tab would keep its highlighted close box.
            m_pHot->closeHot = false;
        }
        m_pHot = hot;
        changed = true;
    }
    if (m_pHot != nullptr) {
        const bool closeHot = CloseBoxRect(*m_pHot).contains(point);
        changed = changed || closeHot != m_pHot->closeHot;
        m_pHot->closeHot = closeHot;
    }
    const bool overflowHot = HiddenCount() > 0 && OverflowRect().contains(point);
    const bool homeHot = m_rcHome.contains(point);
    changed = changed || overflowHot != m_bOverflowHot || homeHot != m_bHomeHot;
    m_bOverflowHot = overflowHot;
    m_bHomeHot = homeHot;
    // Moves within the same area change nothing and cause no repaint.
    if (changed) {
        update();
    }
}

void CMainTabBar::mouseMoveEvent(QMouseEvent* event) {
    UpdateHot(event->position().toPoint());
}

void CMainTabBar::leaveEvent(QEvent*) {
    if (m_pHot != nullptr) {
        m_pHot->closeHot = false;
    }
    m_bOverflowHot = false;
    m_bPressed = false;
    m_pHot = nullptr;
    update();
}

void CMainTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The tabs may have changed under a resting pointer since the last move, so the hot state is
    // worked out again before it is used.
    UpdateHot(event->position().toPoint());
    if (m_pHot != nullptr || m_bOverflowHot) {
        m_bPressed = true;
        update();
    }
}

void CMainTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_bPressed = false;
    const QPoint point = event->position().toPoint();
    UpdateHot(point);
    // The arrow is tested first and the home tab before the others, so in the column that home
    // shares with the first tab a click goes to home.
    if (HiddenCount() > 0 && OverflowRect().contains(point)) {
        ShowOverflowMenu();
    } else if (m_rcHome.contains(point)) {
        ShowHome();
    } else if (TabRecord* under = TabUnder(point); under != nullptr && under == m_pHot) {
        // The close box works only on the current tab, the one it is drawn on. A click at the same
        // place on another tab activates that tab.
        if (under == m_pCurrent && under->closeHot) {
            CloseTab(under);
            // The record is deleted now and must not be used again; CloseTab has already asked for
            // a repaint.
            return;
        }
        if (under != m_pCurrent) {
            ActivateTab(under->name);
        }
    }
    update();
}

void CMainTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
    m_bPressed = false;
    const QPoint point = event->position().toPoint();
    if (m_bOverflowHot) {
        return;
    }
    if (m_rcHome.contains(point)) {
        ShowHome();
    } else if (TabRecord* under = TabUnder(point); under != nullptr) {
        // A double click anywhere on a tab closes it, not only on its close box.
        CloseTab(under);
    }
}

void CMainTabBar::ShowOverflowMenu() {
    QMenu menu(this);
    for (int i = m_nVisibleSlots; i < TabCount(); ++i) {
        QAction* action = menu.addAction(QStringOf(m_tabs[static_cast<size_t>(i)]->name));
        // The command carries the index in m_tabs. With 8 slots and 10 tabs the entries are 2008
        // and 2009, and choosing the second calls OnOverflowCommand(9).
        action->setData(kOverflowCommand + i);
    }
    CSkinMenuManager* skin = CSkinMenuManager::GetInstance();
    skin->Enable(TRUE, &menu, this);
    // Blocks in its own event loop until the menu closes and returns null when nothing was chosen.
    QAction* chosen = menu.exec(mapToGlobal(OverflowRect().topLeft() + QPoint(10, 10)));
    // Switched off while the menu still exists, as it is destroyed at the end of this method.
    skin->Enable(FALSE, &menu, this);
    if (chosen != nullptr) {
        const int command = chosen->data().toInt();
        if (command >= kOverflowCommand && command <= kOverflowCommand + 1000) {
            OnOverflowCommand(command - kOverflowCommand);
        }
    }
}
