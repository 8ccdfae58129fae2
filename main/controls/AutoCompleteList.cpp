/*
 * Keeps the candidate entries, filters them into a short list of matches and shows those in a
 * pop-up under the edit. FindString rebuilds the matches and places the window; after that, keys
 * passed on by the edit, the mouse and the wheel move m_nSelection and m_nTopIndex, which painting
 * and hit testing both read. Both are indexes into the matches, not into the entries. A click is
 * reported to the edit, which then fetches the text with GetString. Hiding resets the selection
 * and the scroll position.
 */
#include "AutoCompleteList.h"

#include "MessageIds.h"
#include "WindowTimer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr int kBorder = 1;
constexpr int kListId = 1000;
constexpr int kClickPauseMs = 500;

} // namespace

CAutoCompleteList::CAutoCompleteList(QWidget* parent) : CDropDownPopup(parent) {
    m_scroll = new QScrollBar(Qt::Vertical, this);
    // The bar must not take the focus, since typing goes on in the edit.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        // SetTopIndex stores the new top before it moves the bar, so its own change ends here;
        // only other changes, such as dragging the bar, go on.
        if (value != m_nTopIndex) {
            m_nTopIndex = value;
            update();
        }
    });
    m_grip = new QSizeGrip(this);
    m_grip->resize(14, 14);
}

CAutoCompleteList::~CAutoCompleteList() = default;

void CAutoCompleteList::Init(QWidget* edit) {
    m_edit = edit;
    WatchAnchor(edit);
    m_nTopIndex = 0;
    LayoutScrollBar();
    UpdateScrollInfo();
}

void CAutoCompleteList::AddSearchString(const CString& text) {
    m_entries.push_back(text);
}

void CAutoCompleteList::RemoveAll() {
    m_entries.clear();
    // The matches are copies of entry text, so they have to be emptied separately.
    m_matches.clear();
}

// The search begins after start, so -1 covers all entries. The result is -1 when there is no edit
// or no text to look for, and 1 otherwise, even when nothing matched and the list was hidden. Both
// sides are put in upper case, so case does not matter.
int CAutoCompleteList::FindString(int start, const CString& text) {
    if (m_edit.isNull() || static_cast<int>(m_entries.size()) < start || text.IsEmpty()) {
        hide();
        return -1;
    }
    const int before = static_cast<int>(m_matches.size());
    m_matches.clear();
    CString wanted = text;
    wanted.MakeUpper();
    for (int i = start + 1; i < static_cast<int>(m_entries.size()); ++i) {
        const CString& entry = m_entries[static_cast<size_t>(i)];
        CString key = m_chPrefix != 0 ? CString(m_chPrefix) + entry : entry;
        key.MakeUpper();
        if (IsMatchAnywhere()) {
            // "search|shown|rest": the search part is the text before the second '|'.
            const int first = key.Find(u'|');
            const int second = first >= 0 ? key.Find(u'|', first + 1) : -1;
            // Without a prefix, "zs|Zhang San|01" has its bars at 2 and 12: the typed text may be
            // found anywhere in "zs|Zhang San", and the 9 characters from index 3, "Zhang San",
            // become the match. An entry with fewer than two bars cannot match in this mode.
            if (second >= 0 && key.Left(second).Find(wanted) >= 0) {
                m_matches.push_back(entry.Mid(first + 1, second - first - 1));
            }
        } else if (key.Left(wanted.GetLength()) == wanted) {
            m_matches.push_back(entry);
        }
        if (static_cast<int>(m_matches.size()) >= MaxMatches) {
            break;
        }
    }
    const int count = static_cast<int>(m_matches.size());
    if (count == 0) {
        hide();
        return 1;
    }
    const int rows = qMin(count, MaxMatches);
    QSize size(m_edit->width(), rows * RowHeight + 2 * kBorder);
    // A size the user has dragged wins over the one worked out from the number of matches.
    if (!m_rememberedSize.isEmpty()) {
        size = m_rememberedSize;
    }
    // Keeps resizeEvent from taking the resize done by this placing for one made by the user.
    m_bPlacing = true;
    ShowUnder(m_edit, ScreenRectOf(m_edit), size.width(), size.height(), size.height());
    m_bPlacing = false;
    LayoutScrollBar();
    UpdateScrollInfo();
    update();
    // A changed number of matches drops the selection; with the same number the index is kept.
    if (count != before) {
        m_nSelection = -1;
    }
    return 1;
}

CString CAutoCompleteList::GetString() const {
    const int count = static_cast<int>(m_matches.size());
    if (count == 0) {
        return CString(u"");
    }
    // With nothing selected the first match counts as chosen.
    const int index = (m_nSelection < 0 || m_nSelection >= count) ? 0 : m_nSelection;
    return m_matches[static_cast<size_t>(index)];
}

// Single steps wrap round, page steps stop at the ends. With 5 matches, Down from 4 gives 5 and so
// 0, and Up from 0 gives -1 and so 4. From no selection (-1), Down takes the first match and Up
// the last.
CString CAutoCompleteList::GetNextString(int key) {
    const int count = static_cast<int>(m_matches.size());
    const int visible = m_nVisibleRows;
    int selection = m_nSelection;
    switch (key) {
    case Qt::Key_PageUp:
        selection = qMax(0, selection - visible);
        break;
    case Qt::Key_Home:
        selection = 0;
        break;
    case Qt::Key_PageDown:
        selection += visible;
        if (selection >= count - 1) {
            selection = count - 1;
        }
        break;
    case Qt::Key_End:
        selection = count - 1;
        break;
    case Qt::Key_Up:
        --selection;
        break;
    case Qt::Key_Down:
        ++selection;
        break;
    default:
        break;
    }
    if (selection < 0) {
        selection = count - 1;
    } else if (selection >= count) {
        selection = 0;
    }
    m_nSelection = selection;
    EnsureVisible(selection);
    update();
    return GetString();
}

BOOL CAutoCompleteList::SelectItem(int index) {
    // -1 does not clear the selection; it only scrolls to the current one and repaints.
    if (index == -1) {
        EnsureVisible(m_nSelection);
        update();
        return FALSE;
    }
    if (index < 0 || index >= static_cast<int>(m_matches.size())) {
        return FALSE;
    }
    m_nSelection = index;
    EnsureVisible(index);
    update();
    return TRUE;
}

bool CAutoCompleteList::EnsureVisible(int index) {
    if (index < 0 || (m_nTopIndex <= index && index < m_nTopIndex + m_nVisibleRows)) {
        return false;
    }
    const int count = static_cast<int>(m_matches.size());
    int top = m_nTopIndex;
    if (index >= top + m_nVisibleRows) {
        // Scrolls just far enough to make the row the last visible one: with 10 matches, 4 visible
        // rows and top 0, index 6 gives top 3, showing 3 to 6.
        top = qMin(index - m_nVisibleRows + 1, qMax(0, count - m_nVisibleRows));
    } else {
        top = qMax(0, index);
    }
    SetTopIndex(top);
    return true;
}

void CAutoCompleteList::SetTopIndex(int top) {
    m_nTopIndex = top;
    m_scroll->setValue(top);
    update();
}

void CAutoCompleteList::UpdateScrollInfo() {
    const int count = static_cast<int>(m_matches.size());
    if (count == 0) {
        return;
    }
    // At least one row counts as visible, however small the window is dragged.
    m_nVisibleRows = qMax(1, (height() - 2 * kBorder) / RowHeight);
    m_scroll->setRange(0, qMax(0, count - m_nVisibleRows));
    m_scroll->setPageStep(m_nVisibleRows);
    m_scroll->setVisible(count - 1 >= m_nVisibleRows);
    // After the window grew or the matches became fewer, the top moves back so that no empty rows
    // show below the last match.
    if (m_nTopIndex + m_nVisibleRows > count) {
        m_nTopIndex = qMax(0, count - m_nVisibleRows);
    }
    m_scroll->setValue(m_nTopIndex);
}

void CAutoCompleteList::LayoutScrollBar() {
    const int barWidth = m_scroll->sizeHint().width();
    const int gripSize = m_grip->width();
    // The bar ends above the size grip, which sits in the bottom right corner.
    m_scroll->setGeometry(width() - kBorder - barWidth, kBorder, barWidth,
                          height() - 2 * kBorder - gripSize);
    m_grip->move(width() - kBorder - gripSize, height() - kBorder - gripSize);
    m_grip->raise();
}

QRect CAutoCompleteList::ParentRect() const {
    if (m_edit.isNull()) {
        return QRect();
    }
    const QWidget* parent =
        m_edit->parentWidget() != nullptr ? m_edit->parentWidget() : m_edit.data();
    return ScreenRectOf(parent);
}

// Also selects the row it finds, so callers that need the old selection must read it first. A miss
// leaves the selection alone.
int CAutoCompleteList::HitTest(const QPoint& point) {
    const int right = width() - kBorder - (m_scroll->isVisible() ? m_scroll->width() : 0);
    if (point.x() < 2 || point.x() >= right || point.y() < kBorder) {
        return -1;
    }
    const int index = m_nTopIndex + (point.y() - kBorder) / RowHeight;
    if (index >= static_cast<int>(m_matches.size()) || index >= m_nTopIndex + m_nVisibleRows) {
        return -1;
    }
    m_nSelection = index;
    return index;
}

bool CAutoCompleteList::OnAnchorKey(int /*key*/) {
    return false; // The edit moves the selection itself.
}

void CAutoCompleteList::OnAnchorWheel(int delta) {
    const int count = static_cast<int>(m_matches.size());
    // A usual wheel notch is 120 and scrolls 3 rows; a positive delta goes up, so 240 at top 10
    // gives 4.
    const int top = qBound(0, m_nTopIndex - delta / 120 * 3, qMax(0, count - m_nVisibleRows));
    if (top != m_nTopIndex) {
        SetTopIndex(top);
    }
}

void CAutoCompleteList::wheelEvent(QWheelEvent* event) {
    OnAnchorWheel(event->angleDelta().y());
    event->accept();
}

void CAutoCompleteList::OnTimer(UINT_PTR id) {
    // The rectangle saved on showing is compared at each tick, as the list would otherwise stay
    // behind at its old place.
    if (id == WatchTimerId && ParentRect() != m_savedParentRect) {
        hide(); // The dialog moved or changed its size.
    }
}

void CAutoCompleteList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        hide();
        return;
    }
    const int index = HitTest(event->position().toPoint());
    if (index < 0) {
        return;
    }
    EnsureVisible(index);
    m_nSelection = index;
    repaint();
    // Must come before the list hides: the edit takes a match only while the list is showing, and
    // hideEvent clears the selection it would read.
    SendMessage(m_edit.data(), WM_AUTOCOMPLETE_NOTIFY, AUTOCOMPLETE_MATCH_TAKEN, kListId);
    // The chosen match stays highlighted a moment before the list goes.
    QTimer::singleShot(kClickPauseMs, this, [this] { hide(); });
}

void CAutoCompleteList::mouseMoveEvent(QMouseEvent* event) {
    // Read before HitTest, which overwrites m_nSelection.
    const int previous = m_nSelection;
    if (HitTest(event->position().toPoint()) >= 0 && m_nSelection != previous) {
        update();
    }
}

void CAutoCompleteList::resizeEvent(QResizeEvent* event) {
    CDropDownPopup::resizeEvent(event);
    LayoutScrollBar();
    UpdateScrollInfo();
    if (!m_bPlacing && isVisible()) {
        m_rememberedSize = size(); // Sized by the user through the grip.
    }
}

void CAutoCompleteList::showEvent(QShowEvent* event) {
    SetTimer(this, WatchTimerId, 200);
    m_savedParentRect = ParentRect();
    CDropDownPopup::showEvent(event);
}

void CAutoCompleteList::hideEvent(QHideEvent* event) {
    KillTimer(this, WatchTimerId);
    // The next showing starts at the first row with nothing selected.
    m_nSelection = -1;
    m_nTopIndex = 0;
    CDropDownPopup::hideEvent(event);
}

void CAutoCompleteList::paintEvent(QPaintEvent* /*event*/) {
    QImage buffer(size(), QImage::Format_RGB32);
    const QPalette& look = palette();
    {
        QPainter dc(&buffer);
        dc.fillRect(buffer.rect(), look.color(QPalette::Base));
        dc.setPen(look.color(QPalette::Text));
        dc.drawRect(buffer.rect().adjusted(0, 0, -1, -1));
        dc.setFont(font());
        // The same right edge as in HitTest; the two must agree, or clicks and painted rows would
        // differ.
        const int right = width() - kBorder - (m_scroll->isVisible() ? m_scroll->width() : 0);
        const int count = static_cast<int>(m_matches.size());
        for (int index = m_nTopIndex; index < count && index < m_nTopIndex + m_nVisibleRows;
             ++index) {
            const int top = kBorder + (index - m_nTopIndex) * RowHeight;
            QRect row(kBorder + 5, top, right - kBorder - 5, RowHeight);
            dc.setPen(look.color(QPalette::Text));
            if (index == m_nSelection) {
                // The highlight fills the row from the border, then the text is set in at 3, while
                // the other rows start theirs at 6.
                row.setLeft(kBorder);
                dc.fillRect(row, look.color(QPalette::Highlight));
                dc.setPen(look.color(QPalette::HighlightedText));
                row.setLeft(kBorder + 2);
            }
            CString shown = m_matches[static_cast<size_t>(index)];
            // The prefix is only drawn here; GetString returns the match without it, because the
            // edit keeps the one already typed.
            if (m_chPrefix != 0) {
                shown = CString(m_chPrefix) + shown;
            }
            const QString text = QString::fromStdU16String(shown.str());
            dc.drawText(row, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                        dc.fontMetrics().elidedText(text, Qt::ElideRight, row.width()));
        }
    }
    QPainter(this).drawImage(0, 0, buffer);
}
