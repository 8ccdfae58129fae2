/*
 * Loads the note types in two queries, shows them as two stacked groups and opens the template of
 * the one clicked. OnInitDialog creates the groups and the bar and starts the first Rebuild, so it
 * has to run before anything can be shown. Rebuild replaces the records, and Layout turns their
 * counts and the widget's size into columns, group heights and a scroll range. Wheel, bar and
 * Layout share m_nScrollPos; the unedited group stands at minus that value with the edited one
 * below it. A saved edit leads back to Rebuild.
 */
#include "PrintTemplateList.h"

#include "AppItem.h"
#include "CoolScrollBar.h"
#include "CppSQLite3.h"
#include "DialogRunner.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "NotePrintDlg.h"
#include "PageContext.h"
#include "PrintTemplateGroup.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// One NoteType row as a record of the centre: the code as number and text, the template
// file (in FuncURL, what the icon opens), the note type and its two icons.
CAppItem* ReadNoteRecord(const CppSQLite3Query& query) {
    auto* item = new CAppItem;
    item->FuncCode = query.getStringField(u"FCode");
    // An empty code gives 0, and so does one in which atoi finds no number.
    item->ID = item->FuncCode.IsEmpty() ? 0 : std::atoi(item->FuncCode.ToUtf8().c_str());
    item->FuncURL = query.getStringField(u"FNoteFileName");
    item->FuncName = query.getStringField(u"FNoteTypeName");
    item->SmallIcon = query.getStringField(u"FSmallIcon");
    item->BigIcon = query.getStringField(u"FBigIcon");
    return item;
}

} // namespace

CPrintTemplateList::CPrintTemplateList(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context), m_strAppPath(m_tool.GetAppPath()) {
    setObjectName(QStringLiteral("CPrintTemplateList"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

CPrintTemplateList::~CPrintTemplateList() {
    // The groups are child widgets and still alive here, as the QWidget destructor deletes them
    // later, so ClearItems can reach them.
    ClearItems();
}

void CPrintTemplateList::OnInitDialog() {
    m_pUneditedGroup = new CPrintTemplateGroup(this, this);
    m_pEditedGroup = new CPrintTemplateGroup(this, this);
    m_scrollBar = new CCoolScrollBar(this, u"\\Skin2\\coolsb.bmp");
    m_scrollBar->setRange(0, 0);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(m_nScrollPage);
    m_scrollBar->hide();
    m_scrollBar->RelayScrollCodes([this](int code, int thumb) { OnVScroll(code, thumb); },
                                  [this] { return m_nScrollPos; });
    // Set once groups and bar exist and before Rebuild, which otherwise returns without laying
    // anything out.
    m_bInitialised = true;
    Rebuild();
}

void CPrintTemplateList::ClearItems() {
    if (m_pUneditedGroup != nullptr) {
        // The groups hold the same raw pointers, so they let go before the records are deleted.
        // Both groups are created together, so one null test serves for the two.
        m_pUneditedGroup->SetItems(CPrintTemplateGroup::kUnedited, {});
        m_pEditedGroup->SetItems(CPrintTemplateGroup::kEdited, {});
    }
    for (CAppItem* item : m_uneditedItems) {
        delete item;
    }
    for (CAppItem* item : m_editedItems) {
        delete item;
    }
    m_uneditedItems.clear();
    m_editedItems.clear();
}

// The records are read first, then shared with the groups. The two queries run in separate passes
// through the try: an exception in one keeps the rows read so far and lets the other run. The
// scroll position is left alone here and clamped in Layout.
void CPrintTemplateList::Rebuild() {
    ClearItems();
    for (int edited : {0, 1}) {
        std::vector<CAppItem*>& items = edited == 0 ? m_uneditedItems : m_editedItems;
        try {
            CppSQLite3Query query = m_sysBll.GetNoteInfo(m_context.m_db, edited);
            // A failing query (told in the log) leaves the group empty.
            while (!query.isNull() && !query.eof()) {
                items.push_back(ReadNoteRecord(query));
                query.nextRow();
            }
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CPrintTemplateList::Rebuild() %s", e.errorMessage());
        }
    }
    if (!m_bInitialised) {
        return;
    }
    m_pUneditedGroup->SetItems(CPrintTemplateGroup::kUnedited, m_uneditedItems);
    m_pEditedGroup->SetItems(CPrintTemplateGroup::kEdited, m_editedItems);
    m_pUneditedGroup->show();
    m_pEditedGroup->show();
    Layout();
    m_pUneditedGroup->update();
    m_pEditedGroup->update();
}

int CPrintTemplateList::ColumnsFor(int clientWidth) {
    return std::max(1, clientWidth / kColumnWidth);
}

// Rounds the rows up: 10 records in 9 columns give (10 + 8) / 9 = 2 rows, and 2 * 100 + 50 = 250
// pixels. Needs at least 1 column, which ColumnsFor ensures.
int CPrintTemplateList::GroupHeight(int records, int columns, int rowHeight) {
    if (records <= 0) {
        return 0;
    }
    const int rows = (records + columns - 1) / columns;
    return rows * rowHeight + kGroupExtra;
}

// Asks isHidden rather than isVisible, since a bar set to show still counts as not visible until
// its parents are on screen.
QRect CPrintTemplateList::ClientRect() const {
    const int bar =
        m_scrollBar != nullptr && !m_scrollBar->isHidden() ? CCoolScrollBar::kBarSize : 0;
    return QRect(0, 0, std::max(0, width() - bar), height());
}

void CPrintTemplateList::Layout() {
    if (!m_bInitialised) {
        return;
    }
    const auto place = [this](int clientWidth) {
        m_nColumns = ColumnsFor(clientWidth);
        const int unedited =
            GroupHeight(static_cast<int>(m_uneditedItems.size()), m_nColumns, m_nRowHeight);
        const int edited =
            GroupHeight(static_cast<int>(m_editedItems.size()), m_nColumns, m_nRowHeight);
        return std::make_pair(unedited, edited);
    };
    // The first try is without the bar. Heights of 250 and 150 in a view of 390 give a range of
    // 400 - 390 + 25 = 35. The bar then narrows the view, which may cost a column and add rows, so
    // everything is worked out again; fewer columns never lower the height, so the bar stays
    // needed.
    auto heights = place(width());
    m_nScrollMax = std::max(0, heights.first + heights.second - height() + kScrollSpare);
    if (m_nScrollMax > 0) {
        // The bar takes its width from the icons.
        heights = place(std::max(0, width() - CCoolScrollBar::kBarSize));
        m_nScrollMax = std::max(0, heights.first + heights.second - height() + kScrollSpare);
    }
    m_scrollBar->setVisible(m_nScrollMax > 0);
    m_scrollBar->setGeometry(width() - CCoolScrollBar::kBarSize, 0, CCoolScrollBar::kBarSize,
                             height());
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nScrollMax);
    // A page step keeps one line in view: a height of 400 moves 375 pixels, and a tiny view still
    // moves 25.
    m_nScrollPage = std::max(kLineStep, height() - kLineStep);
    // ClientRect depends on whether the bar is shown, so setVisible has to come first.
    const int clientWidth = ClientRect().width();
    m_pUneditedGroup->SetPerRow(m_nColumns);
    m_pEditedGroup->SetPerRow(m_nColumns);
    m_pUneditedGroup->setGeometry(0, -m_nScrollPos, clientWidth, heights.first);
    m_pEditedGroup->setGeometry(0, heights.first - m_nScrollPos, clientWidth, heights.second);
    m_scrollBar->raise();
    UpdateScrollBar();
}

void CPrintTemplateList::UpdateScrollBar() {
    // Without the blocker the new range and value would go out as signals, as if the user had
    // scrolled.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, m_nScrollMax);
    m_scrollBar->setPageStep(m_nScrollPage);
    m_scrollBar->setValue(m_nScrollPos);
    m_scrollBar->update();
}

void CPrintTemplateList::ScrollTo(int position) {
    position = std::clamp(position, 0, m_nScrollMax);
    // From 100 to 125 dy is -25 and both groups move up. The bar is refreshed even for a dy of 0,
    // so that it shows the clamped position.
    const int dy = m_nScrollPos - position;
    m_nScrollPos = position;
    if (dy != 0) {
        for (CPrintTemplateGroup* group : {m_pUneditedGroup, m_pEditedGroup}) {
            group->move(group->x(), group->y() + dy);
        }
    }
    UpdateScrollBar();
}

void CPrintTemplateList::OnVScroll(int code, int thumbPosition) {
    switch (code) {
    case LineUp:
        ScrollTo(m_nScrollPos - kLineStep);
        break;
    case LineDown:
        ScrollTo(m_nScrollPos + kLineStep);
        break;
    case PageUp:
        ScrollTo(m_nScrollPos - m_nScrollPage);
        break;
    case PageDown:
        ScrollTo(m_nScrollPos + m_nScrollPage);
        break;
    case ThumbTrack:
    case ThumbPosition:
        ScrollTo(thumbPosition);
        break;
    default:
        break;
    }
}

void CPrintTemplateList::OpenTemplate(const CString& noteType, const CString& noteFile) {
    NotePrintRequest request;
    request.m_nEntryCount = 1;
    request.m_nCopies = 1;
    request.m_strNoteType = noteType;
    request.m_strNoteFile = noteFile;
    request.m_strCaption = noteType + u"打印模板编辑";
    request.m_nAction = NOTEPRINT_DESIGN;
    request.m_bUseSampleData = 1;
    CDialogRunner::Current().RunNotePrint(m_context, request);
    if (request.m_bTemplateSaved == 1) {
        Rebuild();
    }
}

LRESULT CPrintTemplateList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TEMPLATE_OPEN:
        if (wParam != 0 && lParam != 0) {
            // Copies: the texts live in the message, which ends before the dialog does.
            const CString noteType = MessageText(wParam);
            const CString noteFile = MessageText(lParam);
            OpenTemplate(noteType, noteFile);
        }
        return 0;
    case WM_TEMPLATE_REBUILD:
        Rebuild();
        return 0;
    default:
        return 0;
    }
}

void CPrintTemplateList::resizeEvent(QResizeEvent*) {
    if (isMinimized()) {
        return;
    }
    Layout();
}

void CPrintTemplateList::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
}

// The rest carries what is too small for a pixel. One notch of -120 gives 120 * 50 / 120 = 50
// pixels and leaves nothing. Three deltas of -1 add up to 3 units: 150 / 120 = 1 pixel, which uses
// 120 / 50 = 2 units and leaves 1.
void CPrintTemplateList::OnMouseWheel(int delta) {
    const int units = m_nWheelRest - delta;
    const int pixels = units * kWheelStep / 120;
    m_nWheelRest = units - pixels * 120 / kWheelStep;
    if (pixels != 0) {
        ScrollTo(m_nScrollPos + pixels);
    }
}

void CPrintTemplateList::wheelEvent(QWheelEvent* event) {
    event->accept();
    OnMouseWheel(event->angleDelta().y());
}

void CPrintTemplateList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
