/*
 * Reads the app catalogue and shows the apps the user has the right to as tiles in one column.
 * FillList makes an item and a tile per app and PlaceTiles stacks them; the scroll bar and the
 * wheel both end in OnVScroll, which moves the tiles themselves. Positions count tiles, not
 * pixels, and m_nPos stays between 0 and m_nMaxPos. Resizes have no effect until OnInitDialog has
 * made the bar.
 */
#include "AppListDlg.h"

#include "AppItem.h"
#include "AppItemDlg.h"
#include "CoolScrollBar.h"
#include "CppSQLite3.h"
#include "LogLine.h"
#include "PageContext.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

CAppListDlg::CAppListDlg(CPageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    // Qt does not erase the background with this set, so paintEvent has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("CAppListDlg"));
    setFocusPolicy(Qt::ClickFocus);
}

CAppListDlg::~CAppListDlg() {
    ClearList();
}

void CAppListDlg::OnInitDialog() {
    m_scrollBar = new CCoolScrollBar(this);
    m_scrollBar->setRange(0, 0);
    m_scrollBar->RelayScrollCodes([this](int code, int thumb) { OnVScroll(code, thumb); },
                                  [this] { return m_nPos; });
    // Set only once the bar exists, since resizeEvent uses m_scrollBar without testing it. The
    // call at the end gives the bar its place; resizeEvent does not read its event, so null will
    // do.
    m_bInitialised = true;
    FillList();
    resizeEvent(nullptr);
}

QRect CAppListDlg::ClientRect() const {
    return QRect(0, 0, std::max(0, width() - CCoolScrollBar::kBarSize), height());
}

// Ten tiles in 400 px: 870 - 400 = 470, and 470 / 87 = 5 with 35 left, so 6. Without the rounding
// up the last 35 px could not be reached.
int CAppListDlg::LargestPosition(int tiles, int clientHeight) {
    const int rest = tiles * kItemHeight - clientHeight;
    if (rest <= 0) {
        return 0;
    }
    return rest / kScrollStep + (rest % kScrollStep > 0 ? 1 : 0);
}

void CAppListDlg::SetFilter(const CString& category, const CString& keyword) {
    m_strCategory = category;
    m_strKeyword = keyword;
    if (category == m_strLastCategory && keyword == m_strLastKeyword) {
        return;
    }
    m_strLastCategory = category;
    m_strLastKeyword = keyword;
    FillList();
}

void CAppListDlg::ClearList() {
    // A tile may be refilled away from inside its own button's click (its open button
    // reaches the router, which selects the category again): it goes once that returns.
    for (CAppItemDlg* tile : m_tiles) {
        tile->hide();
        // The items are deleted below, while the tiles live on until the event loop runs, so each
        // tile has to let go of its item first.
        tile->SetItem(nullptr);
        tile->deleteLater();
    }
    m_tiles.clear();
    for (CAppItem* item : m_items) {
        delete item;
    }
    m_items.clear();
}

void CAppListDlg::FillList() {
    ClearList();
    ++m_nFills;
    try {
        CppSQLite3Query query =
            m_context.m_sysBll.GetFuncList(m_context.m_db, m_strCategory, m_strKeyword, true);
        while (!query.eof()) {
            auto* item = new CAppItem;
            item->ReadFuncRecord(query);
            // Advanced before the rights test: otherwise the continue for a refused app would read
            // the same row for ever.
            query.nextRow();
            if (!m_context.CheckRight(item->ResCode)) {
                delete item;
                continue;
            }
            // Counts only the apps shown, so the index is also that of the tile in m_tiles.
            item->m_nIndex = static_cast<int>(m_items.size());
            m_items.push_back(item);
            auto* tile = new CAppItemDlg(m_context, this);
            tile->OnInitDialog();
            tile->SetItem(item);
            tile->UpdateButtons();
            m_tiles.push_back(tile);
        }
        query.finalize();
    } catch (const CppSQLite3Exception& e) {
        // An unreadable catalogue shows as an empty list.
        WriteLogFormat(u"CAppListDlg::FillList() %s", e.errorMessage());
        ClearList();
    }
    if (m_scrollBar != nullptr) {
        // The new tiles were made after the bar and would lie above it.
        m_scrollBar->raise();
    }
    PlaceTiles();
}

// Goes back to the top each time, so a resize also loses the scroll position.
void CAppListDlg::PlaceTiles() {
    const QRect client = ClientRect();
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setGeometry(1, kItemHeight * static_cast<int>(i), client.width() - 1,
                                kItemHeight);
        m_tiles[i]->show();
    }
    m_nPos = 0;
    m_nMaxPos = LargestPosition(static_cast<int>(m_tiles.size()), client.height());
    UpdateScrollBar();
}

void CAppListDlg::UpdateScrollBar() {
    if (m_scrollBar == nullptr) {
        return;
    }
    // The list already has this position; the bar must not signal it as a new one.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, m_nMaxPos);
    m_scrollBar->setPageStep(1);
    m_scrollBar->setValue(m_nPos);
    // Nothing to scroll: shown disabled rather than hidden.
    m_scrollBar->setEnabled(m_nMaxPos > 0);
    m_scrollBar->update();
}

void CAppListDlg::ScrollContent(int dy) {
    for (CAppItemDlg* tile : m_tiles) {
        tile->move(tile->x(), tile->y() + dy);
    }
}

void CAppListDlg::OnVScroll(int code, int thumbPosition) {
    int position = m_nPos;
    switch (code) {
    case LineUp:
    case PageUp:
        if (m_nPos <= 0) {
            m_nPos = 0;
            UpdateScrollBar();
            return;
        }
        position = m_nPos - 1;
        break;
    case LineDown:
    case PageDown:
        if (m_nPos >= m_nMaxPos) {
            m_nPos = m_nMaxPos;
            UpdateScrollBar();
            return;
        }
        position = m_nPos + 1;
        break;
    case ThumbTrack:
    case ThumbPosition:
        position = std::clamp(thumbPosition, 0, m_nMaxPos);
        break;
    default:
        return;
    }
    // From position 2 to 5 this is (2 - 5) * 87 = -261, so the tiles move up by three. It needs
    // the old m_nPos, which is set afterwards.
    ScrollContent((m_nPos - position) * kScrollStep);
    m_nPos = std::clamp(position, 0, m_nMaxPos);
    UpdateScrollBar();
}

// One tile per event, however large the turn; a delta of 0 counts as down. The event is accepted
// at both ends too, so it does not pass to the parent.
void CAppListDlg::wheelEvent(QWheelEvent* event) {
    event->accept();
    const bool down = event->angleDelta().y() <= 0;
    if (down ? m_nPos >= m_nMaxPos : m_nPos <= 0) {
        return;
    }
    OnVScroll(down ? LineDown : LineUp, 0);
}

void CAppListDlg::resizeEvent(QResizeEvent*) {
    if (!m_bInitialised || isMinimized()) {
        return;
    }
    m_scrollBar->setGeometry(width() - CCoolScrollBar::kBarSize, 0, CCoolScrollBar::kBarSize,
                             height());
    PlaceTiles();
}

void CAppListDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
}

void CAppListDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
