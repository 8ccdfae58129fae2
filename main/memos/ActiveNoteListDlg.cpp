/*
 * Shows memos as grid rows under a strip of day buttons and reports the user's choices to its
 * parent page. A day choice goes through SelectDay, which updates the button looks and writes the
 * page's current moment, and then TellDay, which sends the moment as a message; the page loads the
 * records and comes back through ShowMemos, which fills the grid. Buttons in a row send the memo's
 * id with an action number, so the view changes no memo itself. The records belong to the page,
 * and the pointers here are good until it loads others.
 */
#include "ActiveNoteListDlg.h"

#include "MemoClock.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kRowHeight = 23;
constexpr int kHeaderHeight = 26;
constexpr int kDayWidth = 20;
constexpr int kBarWidth = 15;
constexpr int kBarCap = 17;
constexpr int kGridFrame = 1; // the grid's own frame on each side

const char16_t* const kPress = u"\\Skin2\\activenote\\btn_press.bmp";
const char16_t* const kMonthPress = u"\\Skin2\\activenote\\btn_allmonth_press.bmp";

// Converts the caption from UTF-16 for the grid's button cell type.
CSpreadCellType ButtonType(const char16_t* caption) {
    return CSpreadCellType::Button(QString::fromUtf16(caption));
}

} // namespace

// Creates the buttons, the grid and their connections, with the current time as a first moment.
// ShowMemos sets the real moment and records.
CActiveNoteListDlg::CActiveNoteListDlg(QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_tmMoment(MemoNow()) {
    setFont(SkinFontNormal());
    CString text;
    for (int day = 1; day <= 31; ++day) {
        auto* button = new CSkinBtn(this);
        text.Format(u"%d", day);
        button->setText(QStringOf(text));
        button->setFocusPolicy(Qt::StrongFocus);
        button->installEventFilter(this);
        // The day is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(button, &QPushButton::clicked, this, [this, day]() { OnDay(day); });
        m_btnDays[day - 1] = button;
        m_looks[day - 1] = LookNormal;
    }
    m_btnMonth = new CSkinBtn(this);
    m_btnMonth->setText(QStringLiteral("整月"));
    m_btnPrev = new CSkinBtn(this);
    m_btnPrev->setText(QStringLiteral("前一天"));
    m_btnNext = new CSkinBtn(this);
    m_btnNext->setText(QStringLiteral("后一天"));
    for (CSkinBtn* button : {m_btnMonth, m_btnPrev, m_btnNext}) {
        button->installEventFilter(this);
    }
    connect(m_btnMonth, &QPushButton::clicked, this, &CActiveNoteListDlg::OnWholeMonth);
    connect(m_btnPrev, &QPushButton::clicked, this, &CActiveNoteListDlg::OnPrevDay);
    connect(m_btnNext, &QPushButton::clicked, this, &CActiveNoteListDlg::OnNextDay);
    // The two day steps are push buttons with their words, as the day buttons are.
    for (CSkinBtn* button : {m_btnPrev, m_btnNext}) {
        button->SetBitmaps(
            u"\\Skin2\\activenote\\btn_normal.bmp", u"\\Skin2\\activenote\\btn_on.bmp",
            u"\\Skin2\\activenote\\btn_press.bmp", u"\\Skin2\\activenote\\btn_disable.bmp");
    }
    const char16_t* const bars[3] = {u"\\Skin2\\verbar\\verbar_up.bmp",
                                     u"\\Skin2\\verbar\\verbar.bmp",
                                     u"\\Skin2\\verbar\\verbar_down.bmp"};
    // These three form the picture of a scroll bar beside the grid. They have the same picture in
    // each state and take no focus, so they do not get into the tab order.
    for (int i = 0; i < 3; ++i) {
        m_bars[i] = new CSkinBtn(this);
        m_bars[i]->SetBitmaps(bars[i], bars[i], bars[i], bars[i]);
        m_bars[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_grid = new CSpreadGrid(this);
    m_grid->installEventFilter(this);
    // Set up before the signals are connected, so that the first changes to the grid do not reach
    // the handlers.
    InitGrid();
    connect(m_grid, &CSpreadGrid::buttonClicked, this, &CActiveNoteListDlg::OnGridButton);
    connect(m_grid, &CSpreadGrid::doubleClicked, this, &CActiveNoteListDlg::OnGridDoubleClick);
    connect(m_grid, &CSpreadGrid::activeCellChanged, this, [this](int, int) { Highlight(); });
    connect(m_grid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) {
                if (key != Qt::Key_Up && key != Qt::Key_Down) {
                    return;
                }
                // Up and Down wrap between the first and the last row.
                const int rows = m_grid->GetMaxRows();
                int row = m_grid->GetActiveRow();
                // With 13 rows, Down on row 13 goes to row 1 and Up on row 1 goes to row 13. Empty
                // rows count too, since the range is the grid's row count and not the number of
                // memos.
                row =
                    key == Qt::Key_Down ? (row >= rows ? 1 : row + 1) : (row <= 1 ? rows : row - 1);
                m_grid->SetActiveCell(std::max(1, m_grid->GetActiveCol()), row);
                Highlight();
                *handled = true;
            });
    // The looks are already stored as normal, but no pictures are set yet. While m_bLooksSet is
    // false, SetDayLook does not take its early return, so this loop really loads them.
    for (int day = 1; day <= 31; ++day) {
        SetDayLook(day, LookNormal);
    }
    m_bLooksSet = true;
    m_btnMonth->SetBitmaps(kMonthPress, kMonthPress, kMonthPress, kMonthPress);
    MarkToday();
    resize(580, 360);
}

// Drops just the pointers; the page owns the records and deletes them. By now they may already be
// gone, so they must not be read here.
CActiveNoteListDlg::~CActiveNoteListDlg() {
    m_records.clear();
}

// Row 0 holds the headers and column 0 the row numbers. Cells start as static text, and FillGrid
// turns those that need it into buttons.
void CActiveNoteListDlg::InitGrid() {
    CUtil::InitGridStyle(m_grid, FALSE, FALSE);
    m_grid->SetMaxCols(MaxCols);
    m_grid->SetMaxRows(VisibleRows);
    const char16_t* const headers[] = {u"行号", u"日期", u"内容", u"提醒",
                                       u"",     u"操作", u"",     u"ID"};
    for (int col = 0; col <= MaxCols; ++col) {
        m_grid->SetText(col, 0, CString(headers[col]));
        m_grid->SetUserResizeCol(col, false);
    }
    // Each of the two headings covers two columns: the reminder time with its button, and the
    // delete and change buttons. That is why the texts of columns 4 and 6 are empty.
    m_grid->AddCellSpan(3, 0, 2, 1);
    m_grid->AddCellSpan(5, 0, 2, 1);
    m_grid->SetRowHeight(0, kHeaderHeight);
    m_grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_grid->SetCellType(1, CSpreadGrid::AllRows, MaxCols, CSpreadGrid::AllRows,
                        CSpreadCellType::StaticText());
}

int CActiveNoteListDlg::DaysInMonth(CTime moment) {
    return DaysInMonth(moment.GetYear(), moment.GetMonth());
}

// The century rule matters: 2000 is a leap year and 1900 is not. A month outside 1 to 12 gives 31,
// so callers that need a real month have to check it themselves.
int CActiveNoteListDlg::DaysInMonth(int year, int month) {
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
}

// An expired memo says so even if its reminder is on, as that test comes first. A cancelled
// reminder still shows its time; only its button differs.
CString CActiveNoteListDlg::ReminderText(const CAcctiveNoteInfo& info) {
    if (info.IsLost != 0) {
        return u"已过期";
    }
    if (info.IsActive != 1) {
        return u"不提醒";
    }
    // The clock time of the memo less the lead time, round the day (00:10 less 30 minutes
    // is 23:40); the page's memos all have the "yyyy-mm-dd hh:mm" form.
    const CString& time = info.ActiveNoteTime;
    const int length = time.GetLength();
    int minutes = 0;
    if (length >= 5) {
        // Digits are counted from the end of the text, where "hh:mm" stands, so the date in front
        // does not matter. A text shorter than five characters leaves the time at 0:00.
        const auto digit = [&time](int at) { return time[at] - u'0'; };
        minutes = (digit(length - 5) * 10 + digit(length - 4)) * 60 + digit(length - 2) * 10 +
                  digit(length - 1);
    }
    // The remainder of a negative number is negative in C++, hence the added day. A memo at 09:00
    // with a lead of 5 gives 540 - 5 = 535, shown as 8:55.
    minutes = ((minutes - info.Aheadtime) % 1440 + 1440) % 1440;
    CString text;
    text.Format(u"%d:%02d", minutes / 60, minutes % 60);
    return text;
}

bool CActiveNoteListDlg::IsCurrentMonth() const {
    const CTime now = MemoNow();
    return now.GetYear() == m_tmMoment.GetYear() && now.GetMonth() == m_tmMoment.GetMonth();
}

// Days outside 1 to 31 are ignored, which also protects the two arrays.
void CActiveNoteListDlg::SetDayLook(int day, DayLook look) {
    if (day < 1 || day > 31) {
        return;
    }
    CSkinBtn* button = m_btnDays[day - 1];
    if (m_looks[day - 1] == look && m_bLooksSet) {
        return; // the pictures are read from their files on every set
    }
    m_looks[day - 1] = look;
    switch (look) {
    case LookSelected:
        button->SetBitmaps(kPress, kPress, kPress, kPress);
        break;
    case LookToday:
        button->SetBitmaps(u"\\Skin2\\activenote\\btn_today_normal.bmp",
                           u"\\Skin2\\activenote\\btn_today_on.bmp",
                           u"\\Skin2\\activenote\\btn_today_press.bmp",
                           u"\\Skin2\\activenote\\btn_today_disable.bmp");
        break;
    default:
        button->SetBitmaps(u"\\Skin2\\activenote\\btn_normal.bmp",
                           u"\\Skin2\\activenote\\btn_on.bmp", kPress,
                           u"\\Skin2\\activenote\\btn_disable.bmp");
        break;
    }
    button->update();
}

// Reads the clock again on each call, so the mark moves on when the date changes while the page is
// open. The current month is judged by m_tmMoment, which must be set before.
void CActiveNoteListDlg::MarkToday() {
    m_nToday = MemoNow().GetDay();
    // Today's mark belongs to the current month only; another month shows that day plain.
    for (int day = 1; day <= 31; ++day) {
        // A day that loses the mark goes back to selected if it is the chosen one. With the mark
        // on the 8th and a change to another month, the 8th turns plain or selected.
        if (m_looks[day - 1] == LookToday && (day != m_nToday || !IsCurrentMonth())) {
            SetDayLook(day, day == m_nSelectedDay ? LookSelected : LookNormal);
        }
    }
    if (IsCurrentMonth()) {
        // Set last, so today's look wins over the selected look when today is the chosen day.
        SetDayLook(m_nToday, LookToday);
    }
}

void CActiveNoteListDlg::ResetWholeMonth() {
    // "整月" shows its pressed picture in every state from the start; this repaints it.
    m_bMonthPressed = true;
    m_btnMonth->update();
}

// Returns the moment text that TellDay sends: the year, month and clock time of m_tmMoment with
// the given day. It leaves m_tmMoment as it is; ShowMemos changes that when the page answers.
CString CActiveNoteListDlg::SelectDay(int day) {
    ResetWholeMonth();
    const int previous = m_nSelectedDay == 0 ? 1 : m_nSelectedDay;
    // The old day is cleared before the new one is marked, so choosing the same day again leaves
    // it selected.
    SetDayLook(previous, LookNormal);
    SetDayLook(day, LookSelected);
    m_nSelectedDay = day;
    CString text;
    text.Format(u"%d-%02d-%02d %d:%02d", m_tmMoment.GetYear(), m_tmMoment.GetMonth(), day,
                m_tmMoment.GetHour(), m_tmMoment.GetMinute());
    // Comes after m_nSelectedDay is stored, because MarkToday reads it.
    MarkToday();
    // Written before the message goes out, since the page loads a whole month by its own current
    // moment. Without a pointer only the returned text carries the choice.
    if (m_pPageMoment != nullptr) {
        *m_pPageMoment = m_sysBll.CString2LongCTime(text);
    }
    return text;
}

void CActiveNoteListDlg::TellDay(const CString& text, LPARAM wholeMonth) {
    // The text is this call's own copy; the page copies what it keeps.
    const CString moment = text;
    // The message carries the address of a local variable, so it has to be sent and handled before
    // this returns; a posted message would find the text gone.
    SendMessage(parentWidget(), WM_MEMO_SHOWDAY, reinterpret_cast<WPARAM>(&moment), wholeMonth);
}

void CActiveNoteListDlg::OnDay(int day) {
    TellDay(SelectDay(day), 0);
}

// Stops at day 1 and does not go into the month before.
void CActiveNoteListDlg::OnPrevDay() {
    TellDay(SelectDay(std::max(1, m_nSelectedDay - 1)), 0);
}

// Stops at the month's last day: April 30 stays April 30.
void CActiveNoteListDlg::OnNextDay() {
    TellDay(SelectDay(std::min(DaysInMonth(m_tmMoment), std::max(1, m_nSelectedDay + 1))), 0);
}

// Clears the day marks, keeps today's, and then selects day 1 with the whole-month flag set to 1.
// From March 15 the page is moved to March 1 and asked for all of March.
void CActiveNoteListDlg::OnWholeMonth() {
    m_nSelectedDay = 0;
    for (int day = 1; day <= 31; ++day) {
        if (m_looks[day - 1] != LookToday) {
            SetDayLook(day, LookNormal);
        }
    }
    ResetWholeMonth();
    TellDay(SelectDay(1), 1);
}

// The page's way in after each load. It copies the pointers, not the memos, and shows the view
// itself; the page hides the calendar.
void CActiveNoteListDlg::ShowMemos(CTime moment, const std::vector<CAcctiveNoteInfo*>& records) {
    // Must come before SelectDay, which takes the year, month and clock time from it and writes
    // the result into the page's moment.
    m_tmMoment = moment;
    SelectDay(moment.GetDay());
    m_records = records;
    FillGrid();
    const int days = DaysInMonth(moment);
    for (int day = 1; day <= 31; ++day) {
        // In April the button for the 31st is hidden; it comes back with the next month of 31
        // days.
        m_btnDays[day - 1]->setVisible(day <= days);
    }
    show();
}

// Rebuilds the rows with redrawing off, so that the steps in between do not show. The row count
// grows when needed and is not reduced, so empty rows may follow the memos.
void CActiveNoteListDlg::FillGrid() {
    m_grid->SetRedraw(false);
    const int count = static_cast<int>(m_records.size());
    // Only the rows filled last time hold texts and buttons; those past the new rows turn
    // back into static text, the others are typed below.
    if (m_nFilledRows > 0) {
        // Going from 10 memos to 4 clears the texts of rows 1 to 10 and turns columns 4 to 6 of
        // rows 5 to 10 back into static text, so no button is left without a memo.
        m_grid->ClearRange(1, 1, MaxCols, m_nFilledRows, CSpreadGrid::ClearText);
        if (m_nFilledRows > count) {
            m_grid->SetCellType(4, count + 1, 6, m_nFilledRows, CSpreadCellType::StaticText());
        }
    }
    m_nFilledRows = count;
    // Static, so the types are built once, and so that the code below can tell them apart by
    // address.
    static const CSpreadCellType cancel = ButtonType(u"取消");
    static const CSpreadCellType restore = ButtonType(u"恢复");
    static const CSpreadCellType remove = ButtonType(u"删除");
    static const CSpreadCellType change = ButtonType(u"修改");
    static const CSpreadCellType plain = CSpreadCellType::StaticText();
    static const QString cancelText = QStringLiteral("取消");
    static const QString restoreText = QStringLiteral("恢复");
    static const QString removeText = QStringLiteral("删除");
    static const QString changeText = QStringLiteral("修改");
    if (count > m_grid->GetMaxRows()) {
        m_grid->SetMaxRows(count);
        m_grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
        m_grid->SetRowHeight(0, kHeaderHeight);
    }
    if (count > 0) {
        m_grid->SetCellType(5, 1, 5, count, remove);
        m_grid->SetCellType(6, 1, 6, count, change);
    }
    // Column 4 in runs of rows of one type: a reminder's cancel or restore button, or text.
    const auto reminderType = [](const CAcctiveNoteInfo& info) {
        if (info.IsLost != 0 || info.IsActive != 1) {
            return &plain;
        }
        return info.IsCancel == 0 ? &cancel : &restore;
    };
    int runStart = 1;
    for (int i = 0; i < count; ++i) {
        const CAcctiveNoteInfo& info = *m_records[static_cast<size_t>(i)];
        const int row = i + 1;
        const CSpreadCellType* type = reminderType(info);
        // The end test comes first, so the record after the last is not read. Types cancel,
        // cancel, plain make two calls, one for rows 1 to 2 and one for row 3.
        if (i + 1 == count || reminderType(*m_records[static_cast<size_t>(i + 1)]) != type) {
            m_grid->SetCellType(4, runStart, 4, row, *type);
            runStart = row + 1;
        }
        m_grid->SetText(1, row, info.ActiveNoteTime);
        m_grid->SetText(2, row, info.ActiveContent);
        m_grid->SetText(3, row, ReminderText(info));
        // A plain cell keeps the empty text from the clearing above, and OnGridButton takes an
        // empty text as no button.
        if (type != &plain) {
            m_grid->SetText(4, row, type == &cancel ? cancelText : restoreText);
        }
        m_grid->SetText(5, row, removeText);
        m_grid->SetText(6, row, changeText);
        // The id is what SendAction reads back; PlaceControls gives this column a ratio of 0.
        m_grid->SetText(7, row, QString::number(info.ActiveNoteID));
    }
    m_grid->SetRedraw(true);
    if (m_grid->GetActiveRow() < 1 || m_grid->GetActiveRow() > m_grid->GetMaxRows()) {
        m_grid->SetActiveCell(1, 1);
    }
    Highlight();
    m_grid->setFocus();
}

// Resets the colours of all rows first, so the row that was active before needs no separate
// treatment. An active row outside the grid leaves no row highlighted.
void CActiveNoteListDlg::Highlight() {
    const int rows = m_grid->GetMaxRows();
    m_grid->SetColorRange(1, 1, MaxCols, rows, NormalBack, RowText);
    const int row = m_grid->GetActiveRow();
    if (row >= 1 && row <= rows) {
        m_grid->SetColorRange(1, row, MaxCols, row, HighlightBack, RowText);
        m_nHighlightRow = row;
    }
}

// The page answers during SendMessage, by reloading and filling this grid again, so the row may
// hold another memo afterwards and callers should not use it further.
void CActiveNoteListDlg::SendAction(WPARAM action, int row) {
    if (row < 1 || row > static_cast<int>(m_records.size())) {
        return; // an empty row holds no memo
    }
    const int id = m_grid->GetText(7, row).toInt();
    SendMessage(parentWidget(), WM_MEMO_ACTION, action, static_cast<LPARAM>(id));
}

// Selects the clicked row first, so the highlight shows which memo a question or dialog is about.
// Column 4 sends action 0, column 5 sends 1 after the user confirms, and column 6 sends 2.
void CActiveNoteListDlg::OnGridButton(int col, int row) {
    m_grid->SetActiveCell(0, row);
    if (row < 1 || row > static_cast<int>(m_records.size())) {
        return;
    }
    if (col == 4 && !m_grid->GetText(4, row).isEmpty()) {
        SendAction(0, row);
    } else if (col == 5) {
        if (ShowMsgBox(u"", u"您确定要删除吗？", MSGBOX_ICON_QUESTION, 3, this) ==
            MSGBOX_RESULT_OK) {
            SendAction(1, row);
        } else {
            m_grid->SetActiveCell(0, row);
        }
    } else if (col == 6) {
        SendAction(2, row);
    }
}

// A double click on a memo opens it for editing, like the button in column 6. The row number
// column is left out, and SendAction turns away the header row and empty rows.
void CActiveNoteListDlg::OnGridDoubleClick(int col, int row) {
    m_grid->SetActiveCell(0, row);
    if (col > 0) {
        SendAction(2, row);
    }
}

LRESULT CActiveNoteListDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEMO_RESETMONTH) {
        ResetWholeMonth();
        return 1;
    }
    return CMessageWindow<QWidget>::OnMessage(message, wParam, lParam);
}

// Enter clicks the focused button and goes no further. On the grid it is not a button, so the key
// passes on to the base class.
bool CActiveNoteListDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* button = qobject_cast<CSkinBtn*>(watched)) {
                button->click();
                return true;
            }
        }
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

// Stops Escape and Enter from passing on to the parent page.
void CActiveNoteListDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        return;
    }
    CMessageWindow<QWidget>::keyPressEvent(event);
}

// Lays out the strip, the day steps, the grid and the bar pictures from the current size;
// resizeEvent calls it on each change.
void CActiveNoteListDlg::PlaceControls() {
    const int w = width();
    m_btnMonth->setGeometry(5, 8, 40, 22);
    for (int day = 1; day <= 31; ++day) {
        // The buttons stand 17 apart: day 1 starts at 48 and day 31 at 558, ending at 575.
        m_btnDays[day - 1]->setGeometry(48 + (day - 1) * (kDayWidth - 3), 8, kDayWidth - 3, 22);
    }
    m_btnNext->setGeometry(w - 75, 38, 60, 22);
    m_btnPrev->setGeometry(w - 140, 38, 60, 22);
    const int gridTop = 74;
    // Whole rows only, so that no row shows cut at the bottom.
    const int rows = std::max(1, (height() - gridTop - 6 - kHeaderHeight - 2) / kRowHeight);
    // At a height of 360 there is room for (360 - 74 - 6 - 26 - 2) / 23 = 10 rows, so the grid is
    // 26 + 230 + 2 = 258 high.
    const int gridHeight = kHeaderHeight + rows * kRowHeight + 2;
    const int gridWidth = std::max(0, w - 15);
    m_grid->setGeometry(0, gridTop, gridWidth, gridHeight);
    // The date column keeps room for a whole moment text in a narrow window.
    const int dateWidth = QFontMetrics(m_grid->GetDefaultFont())
                              .horizontalAdvance(QStringLiteral("2024-03-08 09:00")) +
                          10;
    const double dateRatio = std::max(0.15, gridWidth > 0 ? double(dateWidth) / gridWidth : 0);
    // The button columns keep room for a two-character label inside the button's frame.
    const int buttonWidth =
        QFontMetrics(m_grid->GetDefaultFont()).horizontalAdvance(QStringLiteral("删除")) + 14;
    const double buttonRatio = std::max(0.05, gridWidth > 0 ? double(buttonWidth) / gridWidth : 0);
    // Within the grid's frame: a column past it would bring a horizontal scroll bar over
    // the last row.
    CUtil::SetColWidthsByRatio(m_grid, gridWidth - 2 * kGridFrame, 8, 0.07, dateRatio, -1, 0.08,
                               buttonRatio, buttonRatio, buttonRatio, 0);
    const int left = gridWidth;
    m_bars[0]->setGeometry(left, gridTop, kBarWidth, kBarCap);
    // The middle picture fills what the two caps leave, and its height does not go below 0.
    m_bars[1]->setGeometry(left, gridTop + kBarCap, kBarWidth,
                           std::max(0, gridHeight - 2 * kBarCap));
    m_bars[2]->setGeometry(left, gridTop + gridHeight - kBarCap, kBarWidth, kBarCap);
}

void CActiveNoteListDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QWidget>::resizeEvent(event);
    PlaceControls();
}

void CActiveNoteListDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    dc.setPen(QColor(0xB2, 0xB2, 0xB2));
    // Separates the day strip from the grid and ends where the grid does, 15 short of the right
    // edge.
    dc.drawLine(0, 69, std::max(0, width() - 15), 69);
}
