/*
 * Offers a short list of choices under a field and writes the chosen row into it, along with a
 * start and end date for the pickers, if given. ShowBelow stores the anchor and pickers, fills the
 * list and places the window. Clicks, Up, Down and Enter then lead to ApplyRow, which works out
 * the dates and calls ApplyChoice. ApplyChoice forgets the anchor and pickers, so the next choice
 * needs a new ShowBelow. Up and Down step from m_nHighlighted, while Enter goes by the list's own
 * selection.
 */
#include "DatePeriodDlg.h"

#include "ControlId.h"
#include "MessageIds.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "QtText.h"

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QPainter>

namespace {

// The list leaves two pixels of the frame free on each side.
constexpr int kListInset = 4;

struct ChoiceList {
    std::vector<const char16_t*> rows;
    int highlight;
    int columnWidth;
    int extraWidth;
};

// The lists stand in the order of ChoiceType, which indexes them directly; a type outside 0 to 4
// gets the period list.
const ChoiceList& Choices(int type) {
    static const ChoiceList lists[] = {
        {{u"今日", u"本月", u"本年", u"自定义"}, 3, 65, 15},
        {{u"5", u"10", u"15", u"20"}, 0, 35, 0},
        {{u"按往来单位", u"按货品"}, 0, 75, 0},
        {{u"全部", u"收入", u"支出"}, 0, 40, 0},
        {{u"收入", u"支出"}, 0, 40, 0},
    };
    return lists[type >= 0 && type <= 4 ? type : 0];
}

QDate DateOf(CTime time) {
    return QDate(time.GetYear(), time.GetMonth(), time.GetDay());
}

// Midnight of a "%Y-%m-%d" day, local time.
CTime DayStart(const CString& date) {
    // The parts are cut at fixed positions: "2024-03-07" gives 2024, 3 and 7, so month and day
    // need their leading zeros.
    return CTime(_ttoi(date.Left(4)), _ttoi(date.Mid(5, 2)), _ttoi(date.Mid(8, 2)), 0, 0, 0);
}

} // namespace

CDatePeriodDlg::CDatePeriodDlg(QWidget* parent)
    : CDropDownPopup(parent), m_list(new CPickerList(1, RowHeight, this)) {
    LoadFramePictures();
    m_list->setColumnWidth(0, 60);
    // The choices fill the pop-up's width: no white band beside them.
    m_list->horizontalHeader()->setStretchLastSection(true);
    auto apply = [this](int row, int) {
        m_nHighlighted = row;
        ApplyRow(row);
    };
    connect(m_list, &QTableWidget::cellClicked, this, apply);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, apply);
    resize(110, PopupHeight);
}

CDatePeriodDlg::~CDatePeriodDlg() = default;

void CDatePeriodDlg::SetClock(std::function<CString()> today) {
    m_today = std::move(today);
}

CString CDatePeriodDlg::Today() const {
    return m_today ? m_today() : CTime::GetCurrentTime().Format(u"%Y-%m-%d");
}

// The end is today in every case. For "2024-03-15", row 1 keeps "2024-03-" and starts on
// 2024-03-01, row 2 keeps "2024-" and starts on 2024-01-01, and any other row, -1 included, starts
// 30 days back, on 2024-02-14.
void CDatePeriodDlg::PeriodDates(int row, const CString& today, CTime& start, CTime& end) {
    end = DayStart(today);
    switch (row) {
    case 0:
        start = end;
        break;
    case 1:
        start = DayStart(today.Left(8) + u"01");
        break;
    case 2:
        start = DayStart(today.Left(5) + u"01-01");
        break;
    default:
        start = end - CTimeSpan(30 * 86400);
        break;
    }
}

void CDatePeriodDlg::FillChoices(int type) {
    const ChoiceList& choices = Choices(type);
    m_list->clearContents();
    m_nRowCount = static_cast<int>(choices.rows.size());
    m_list->setRowCount(m_nRowCount);
    for (int row = 0; row < m_nRowCount; ++row) {
        m_list->SetCellText(row, 0, QStringOf(choices.rows[static_cast<size_t>(row)]));
    }
    m_nHighlighted = choices.highlight;
    // Row 0 is shown selected even where the highlight starts elsewhere.
    m_list->MarkRow(0);
}

CString CDatePeriodDlg::ShowBelow(QWidget* anchor, QDateTimeEdit* fromPicker,
                                  QDateTimeEdit* toPicker, QWidget* mainWindow, int type) {
    if (anchor == nullptr || mainWindow == nullptr) {
        return CString(u"");
    }
    WatchAnchor(anchor);
    m_fromPicker = fromPicker;
    m_toPicker = toPicker;
    m_nType = type;
    FillChoices(type);
    const ChoiceList& choices = Choices(type);
    m_list->setColumnWidth(0, choices.columnWidth);
    const QRect anchorRect = ScreenRectOf(anchor);
    // The height depends on m_nRowCount, so FillChoices has to come first. For type 0 an anchor
    // 100 pixels wide gives a width of 100 + 15 + 18 = 133.
    const int height = FittedHeight(m_nRowCount);
    ShowUnder(anchor, anchorRect, anchorRect.width() + choices.extraWidth + 18, height, height);
    return CString(u"");
}

// Four rows give 4 * 19 + 4 = 80; five would need 99 and are held at 93; zero rows count as one
// and give 23.
int CDatePeriodDlg::FittedHeight(int rows) {
    return qMin(PopupHeight, qMax(rows, 1) * RowHeight + kListInset);
}

// The dates follow from the row number whatever the list type, so pickers that must keep their
// dates have to be passed to ShowBelow as null. A negative row gives an empty text, on which
// ApplyChoice only hides the pop-up.
void CDatePeriodDlg::ApplyRow(int row) {
    const CString text = row >= 0 ? CStringOf(m_list->CellText(row, 0)) : CString();
    CTime start;
    CTime end;
    PeriodDates(row, Today(), start, end);
    ApplyChoice(text, start, end);
}

void CDatePeriodDlg::ApplyChoice(const CString& text, CTime start, CTime end) {
    if (text.IsEmpty() || CPopupHost::MainWindow() == nullptr) {
        hide();
        return;
    }
    // Null once a choice has been applied or the anchor was destroyed; there is then no field to
    // write to.
    QWidget* anchor = AnchorWidget();
    if (anchor == nullptr) {
        return;
    }
    if (m_fromPicker != nullptr) {
        m_fromPicker->setDate(DateOf(start));
    }
    if (m_toPicker != nullptr) {
        m_toPicker->setDate(DateOf(end));
    }
    // Pickers and text are set before the message, so that a handler reading them finds the new
    // choice.
    SetAnchorText(anchor, text);
    SendMessage(anchor->parentWidget(), WM_PICKER_CHOSEN, 0, GetDlgCtrlID(anchor));
    anchor->setFocus();
    WatchAnchor(nullptr);
    m_fromPicker = nullptr;
    m_toPicker = nullptr;
    hide();
}

void CDatePeriodDlg::ReturnSelection() {
    int last = -1;
    for (int row = 0; row < m_nRowCount; ++row) {
        const QTableWidgetItem* cell = m_list->item(row, 0);
        if (cell != nullptr && cell->isSelected()) {
            last = row;
        }
    }
    if (last >= 0 && !m_list->CellText(last, 0).isEmpty()) {
        ApplyRow(last);
    }
}

// A direction of 1 or more steps down, anything less steps up.
void CDatePeriodDlg::MoveSelection(int direction) {
    m_list->clearSelection();
    if (m_nRowCount == 0) {
        return;
    }
    m_nHighlighted = CPickerList::StepRow(m_nHighlighted, m_nRowCount, direction >= 1);
    m_list->MarkRow(m_nHighlighted);
    ApplyRow(m_nHighlighted);
}

bool CDatePeriodDlg::OnAnchorKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnSelection();
        hide();
        return true;
    case Qt::Key_Down:
        MoveSelection(1);
        return true;
    case Qt::Key_Up:
        MoveSelection(0);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // The focus may still move on; leaving the field closes the list.
    default:
        return true; // Every other key, Esc included, does nothing while the list shows.
    }
}

QAbstractScrollArea* CDatePeriodDlg::ScrollArea() const {
    return m_list;
}

void CDatePeriodDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    PaintFrame(dc, palette().color(QPalette::Base));
}

void CDatePeriodDlg::resizeEvent(QResizeEvent* event) {
    CDropDownPopup::resizeEvent(event);
    // The corner points are inclusive: at a width of 110 the list covers x 2 to 107, which leaves
    // two pixels free on each side.
    m_list->setGeometry(QRect(QPoint(2, 2), QPoint(width() - 3, height() - 3)));
}
