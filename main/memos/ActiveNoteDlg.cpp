/*
 * Runs the memo page around one current moment: it loads memo rows from the database for a month,
 * a day, the due set or one id, and shows them in one of two child views. A step in the navigator
 * rewrites the year and month captions, ReadNavigator turns the captions back into the current
 * moment, and a Load method passes its query to LoadRows, which rebuilds the records and day texts
 * before a view is shown. The views answer through messages handled in OnMessage, and the list
 * view also writes the current moment through a pointer. OnInitDialog has to run first, as it
 * creates the lists and views.
 */
#include "ActiveNoteDlg.h"

#include "ActiveNoteCalendarDlg.h"
#include "ActiveNoteListDlg.h"
#include "AddActiveNoteDlg.h"
#include "COleDateTime.h"
#include "DropListDlg.h"
#include "LayoutAnchor.h"
#include "LogLine.h"
#include "MemoClock.h"
#include "MessageBox.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "WndSkin.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kToolbarHeight = 44;

// "yyyy-mm-dd hh:mm" with a real date and clock time.
bool IsMemoTimeText(const CString& text) {
    // The length is settled first, so the fixed positions read below all exist.
    if (text.GetLength() != 16) {
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        const char16_t ch = text[i];
        const bool separator = i == 4 || i == 7 || i == 10 || i == 13;
        if (separator) {
            const char16_t wanted = i == 10 ? u' ' : (i == 13 ? u':' : u'-');
            if (ch != wanted) {
                return false;
            }
        } else if (ch < u'0' || ch > u'9') {
            return false;
        }
    }
    // Plain subtraction is enough here because the loop above has let only digits through. For
    // "2024-03-08 09:00", number(5, 2) gives 3 and number(11, 2) gives 9.
    const auto number = [&text](int first, int count) {
        int value = 0;
        for (int i = first; i < first + count; ++i) {
            value = value * 10 + (text[i] - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 1970 || month < 1 || month > 12 || day < 1 || number(11, 2) > 23 ||
        number(14, 2) > 59) {
        return false;
    }
    // "2023-02-29 10:00" fails here, since that February has 28 days. LoadRows relies on this
    // check when it uses the day, less one, as an index into its 31 day slots.
    return day <= CActiveNoteListDlg::DaysInMonth(year, month);
}

// Stops at the first character that is not a digit, so "2024年" gives 2024 and "3月" gives 3. A text
// that is empty or starts with something else gives 0. ReadNavigator uses it to get numbers back
// out of the button captions.
int LeadingNumber(const CString& text) {
    int value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

// The caller takes ownership. The page keeps the items in m_arrYears and m_arrMonths and deletes
// them in its destructor.
CPickItem* NewItem(int value, const CString& text) {
    auto* item = new CPickItem;
    item->m_nID = value;
    item->m_strText = text;
    return item;
}

// The pressed picture serves for the second state as well, and the normal one for the last, so an
// arrow needs just two files.
CSkinBtn* NewArrow(QWidget* parent, bool previous) {
    auto* button = new CSkinBtn(parent);
    if (previous) {
        button->SetBitmaps(u"\\Skin2\\activenote\\btn_prev_normal.bmp",
                           u"\\Skin2\\activenote\\btn_prev_press.bmp",
                           u"\\Skin2\\activenote\\btn_prev_press.bmp",
                           u"\\Skin2\\activenote\\btn_prev_normal.bmp");
    } else {
        button->SetBitmaps(u"\\Skin2\\activenote\\btn_next_normal.bmp",
                           u"\\Skin2\\activenote\\btn_next_press.bmp",
                           u"\\Skin2\\activenote\\btn_next_press.bmp",
                           u"\\Skin2\\activenote\\btn_next_normal.bmp");
    }
    return button;
}

// The offset is passed on negated: 15 for the year and 33 for the month become horizontal text
// offsets of -15 and -33.
CSkinBtn* NewDropButton(QWidget* parent, int textOffset) {
    auto* button = new CSkinBtn(parent);
    button->SetBitmaps(
        u"\\Skin2\\activenote\\btn_down_normal.bmp", u"\\Skin2\\activenote\\btn_down_press.bmp",
        u"\\Skin2\\activenote\\btn_down_press.bmp", u"\\Skin2\\activenote\\btn_down_normal.bmp");
    button->SetTextOffset(-textOffset, 0);
    return button;
}

// Returns -1 when no item has the value. ShowNavigator turns that into row 0, while StepYear and
// StepMonth take it as being outside the year list and stop.
int RowOfValue(const std::vector<CPickItem*>& items, int value) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->m_nID == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// Builds just the buttons and their connections. The drop lists and views wait for OnInitDialog,
// because the year range and the first load depend on the fields the opener sets after
// construction.
CActiveNoteDlg::CActiveNoteDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_tmCurrent(MemoNow()), m_context(context) {
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_btnAdd = new CSkinBitmapButton(QStringLiteral("添加备忘"), this);
    m_btnPrevYear = NewArrow(this, true);
    m_btnYear = NewDropButton(this, 15);
    m_btnNextYear = NewArrow(this, false);
    m_btnPrevMonth = NewArrow(this, true);
    m_btnMonth = NewDropButton(this, 33);
    m_btnNextMonth = NewArrow(this, false);
    m_btnCalendarMode = new CSkinBtn(this);
    m_btnCalendarMode->SetBitmaps(
        u"\\Skin2\\chartmode\\chartmode_normal.bmp", u"\\Skin2\\chartmode\\chartmode_on.bmp",
        u"\\Skin2\\chartmode\\chartmode_press.bmp", u"\\Skin2\\chartmode\\chartmode_disable.bmp");
    m_btnListMode = new CSkinBtn(this);
    m_btnListMode->SetBitmaps(
        u"\\Skin2\\chartmode\\gridmode_normal.bmp", u"\\Skin2\\chartmode\\gridmode_on.bmp",
        u"\\Skin2\\chartmode\\gridmode_press.bmp", u"\\Skin2\\chartmode\\gridmode_disable.bmp");
    m_btnClose = new CSkinBtn(this);
    m_btnClose->SetBitmaps(
        u"\\skin2\\standard\\close_normal.bmp", u"\\skin2\\standard\\close_over.bmp",
        u"\\skin2\\standard\\close_down.bmp", u"\\skin2\\standard\\close_normal.bmp");
    // In a QDialog, push buttons are auto-default, so Enter could click one that the user did not
    // choose. Switching that off leaves Enter to eventFilter, which clicks the button that has the
    // focus.
    for (QPushButton* button : std::initializer_list<QPushButton*>{
             m_btnAdd, m_btnPrevYear, m_btnYear, m_btnNextYear, m_btnPrevMonth, m_btnMonth,
             m_btnNextMonth, m_btnCalendarMode, m_btnListMode, m_btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    connect(m_btnAdd, &QPushButton::clicked, this, &CActiveNoteDlg::OnAdd);
    connect(m_btnPrevYear, &QPushButton::clicked, this, [this]() { StepYear(-1); });
    connect(m_btnNextYear, &QPushButton::clicked, this, [this]() { StepYear(1); });
    connect(m_btnPrevMonth, &QPushButton::clicked, this, [this]() { StepMonth(-1); });
    connect(m_btnNextMonth, &QPushButton::clicked, this, [this]() { StepMonth(1); });
    connect(m_btnYear, &QPushButton::clicked, this, [this]() {
        // The list is null until OnInitDialog has run.
        if (m_pYearList != nullptr) {
            m_pYearList->ShowBelow(m_btnYear, true);
        }
    });
    connect(m_btnMonth, &QPushButton::clicked, this, [this]() {
        if (m_pMonthList != nullptr) {
            m_pMonthList->ShowBelow(m_btnMonth, true);
        }
    });
    connect(m_btnCalendarMode, &QPushButton::clicked, this, &CActiveNoteDlg::OnCalendarMode);
    connect(m_btnListMode, &QPushButton::clicked, this, &CActiveNoteDlg::OnListMode);
    connect(m_btnClose, &QPushButton::clicked, this, &CActiveNoteDlg::OnClose);
    // One slot per possible day, whatever the month; LoadRows writes them by index and does not
    // resize.
    m_arrDayTexts.SetSize(31);
}

// The drop lists go before the items they were given. Both are children of the dialog, and
// deleting a child first takes it off its parent, so Qt does not delete it a second time.
CActiveNoteDlg::~CActiveNoteDlg() {
    FreeRecords();
    delete m_pYearList;
    delete m_pMonthList;
    for (std::vector<CPickItem*>* items : {&m_arrYears, &m_arrMonths}) {
        for (CPickItem* item : *items) {
            delete item;
        }
        items->clear();
    }
}

// Asks isHidden rather than isVisible, because a child counts as not visible while the page itself
// is not on screen, even if it is the chosen view.
bool CActiveNoteDlg::IsCalendarShown() const {
    return m_pCalendarView != nullptr && !m_pCalendarView->isHidden();
}

// The result is IDCANCEL however the page was ended; the work of closing is done in OnClose.
int CActiveNoteDlg::DoModal() {
    OnInitDialog();
    exec();
    return IDCANCEL;
}

void CActiveNoteDlg::OnInitDialog() {
    // A second call, for example DoModal after the opener has already initialised the page, must
    // not create the lists and views again.
    if (m_bInitialised) {
        return;
    }
    m_bInitialised = true;
    // Kept before anything is loaded, since LoadOne and the list view may move m_tmCurrent later.
    m_tmOpened = m_tmCurrent;
    setWindowTitle(QStringLiteral("Lumaro-备忘录"));
    const int year = m_tmCurrent.GetYear();
    const int month = m_tmCurrent.GetMonth();
    CString text;
    // Ten years around the opening year: 2024 gives 2019 to 2028. StepYear and StepMonth stay
    // within this range.
    for (int y = year - 5; y <= year + 4; ++y) {
        text.Format(u"%d年", y);
        m_arrYears.push_back(NewItem(y, text));
    }
    for (int m = 1; m <= 12; ++m) {
        text.Format(u"%d月", m);
        m_arrMonths.push_back(NewItem(m, text));
    }
    m_pYearList = new CDropListDlg(this);
    m_pMonthList = new CDropListDlg(this);
    // Needs both the items and the drop lists, so it comes after them.
    ShowNavigator(year, month);
    m_pYearList->ShowBelow(m_btnYear, false);
    m_pMonthList->ShowBelow(m_btnMonth, false);

    m_pListView = new CActiveNoteListDlg(this);
    // From here on the list view writes the chosen day straight into m_tmCurrent. The pointer
    // stays good because the view is a child of this page.
    m_pListView->SetPageMoment(&m_tmCurrent);
    m_pListView->hide();
    m_pCalendarView = new CActiveNoteCalendarDlg(this);
    m_pCalendarView->hide();
    AttachWindowSkin(this, TRUE, TRUE);
    PlaceControls();

    // Calendar mode loads its month through OnCalendarMode. In list mode the records are loaded
    // first, and LoadOne may move m_tmCurrent to the memo's own time, so ShowList must read it
    // afterwards.
    if (m_bCalendarMode == 1) {
        OnCalendarMode();
    } else {
        if (m_nOpenMode == 3) {
            LoadOne();
        } else if (m_nOpenMode == 4) {
            LoadDue();
        }
        SetModeButtons(false);
        ShowList(m_tmCurrent);
    }
}

// Writes the captions and the selected list rows, but not m_tmCurrent; ReadNavigator has to follow
// for the page to move. A year outside the list still gets its caption, with row 0 selected.
void CActiveNoteDlg::ShowNavigator(int year, int month) {
    CString text;
    text.Format(u"%d年", year);
    m_btnYear->setText(QStringOf(text));
    text.Format(u"%d月", month);
    m_btnMonth->setText(QStringOf(text));
    m_pYearList->SetItems(m_arrYears, std::max(0, RowOfValue(m_arrYears, year)));
    m_pMonthList->SetItems(m_arrMonths, std::max(0, RowOfValue(m_arrMonths, month)));
}

// The captions are the source for the year and month, while day, hour and minute come from
// m_tmCurrent. A shortened day is kept: January 31 becomes February 29 in 2024, and a further step
// to March stays on the 29th.
void CActiveNoteDlg::ReadNavigator() {
    const int year = LeadingNumber(CStringOf(m_btnYear->text()));
    const int month = LeadingNumber(CStringOf(m_btnMonth->text()));
    // A day the month lacks becomes its last day: the 31st in April is the 30th.
    const int days = CActiveNoteListDlg::DaysInMonth(CTime(year, month, 1, 12, 0, 0));
    const int day = std::min(m_tmCurrent.GetDay(), days);
    CString text;
    text.Format(u"%d-%02d-%02d %d:%02d", year, month, day, m_tmCurrent.GetHour(),
                m_tmCurrent.GetMinute());
    m_tmCurrent = m_sysBll.CString2LongCTime(text);
}

// The captions are read first, so that the step starts from the year on show.
void CActiveNoteDlg::StepYear(int step) {
    ReadNavigator();
    // The steps wrap within the year list: before its first year comes its last.
    const int row = RowOfValue(m_arrYears, m_tmCurrent.GetYear());
    const int count = static_cast<int>(m_arrYears.size());
    if (row < 0 || count == 0) {
        return;
    }
    // Adding count before the second remainder keeps the row from going negative. With ten years,
    // row 0 and step -1 give (-1 + 10) % 10 = 9, and row 9 with step 1 gives 0.
    const int year = m_arrYears[static_cast<size_t>(((row + step) % count + count) % count)]->m_nID;
    ShowNavigator(year, m_tmCurrent.GetMonth());
    OnListChosen();
}

// December 2024 and step 1 give January 2025; January 2024 and step -1 give December 2023. The
// carry handles one month at a time, so step is meant to be 1 or -1.
void CActiveNoteDlg::StepMonth(int step) {
    ReadNavigator();
    int year = m_tmCurrent.GetYear();
    int month = m_tmCurrent.GetMonth() + step;
    // The month steps carry into the year; past the ends of the year list it stays.
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    // Leaves before ShowNavigator, so captions, records and view stay as they were.
    if (RowOfValue(m_arrYears, year) < 0) {
        return;
    }
    ShowNavigator(year, month);
    OnListChosen();
}

// Common end of the year and month steps and of a choice in a drop list. The order matters:
// LoadMonth queries by the moment that ReadNavigator has just set, and RefreshView shows what
// LoadMonth has read.
void CActiveNoteDlg::OnListChosen() {
    ReadNavigator();
    LoadMonth();
    RefreshView(true);
}

void CActiveNoteDlg::RefreshView(bool resetMonth) {
    if (IsCalendarShown()) {
        ShowCalendar();
    } else {
        if (resetMonth) {
            m_pListView->ResetWholeMonth();
        }
        ShowList(m_tmCurrent);
    }
}

void CActiveNoteDlg::ShowCalendar() {
    const COleDateTime month(m_tmCurrent.GetYear(), m_tmCurrent.GetMonth(), m_tmCurrent.GetDay(),
                             m_tmCurrent.GetHour(), m_tmCurrent.GetMinute(), 0);
    m_pCalendarView->ShowMonth(month, m_arrDayTexts);
    m_pListView->hide();
}

// The moment comes by value on purpose of safety in the order of writes: ShowMemos sets
// m_tmCurrent through the list view's pointer while this copy stays unchanged. Showing a list
// therefore also moves the page to that day.
void CActiveNoteDlg::ShowList(CTime moment) {
    m_pListView->ShowMemos(moment, m_arrRecords);
    m_pCalendarView->hide();
}

// The button of the mode on show is disabled, so just the other mode can be chosen.
void CActiveNoteDlg::SetModeButtons(bool calendar) {
    m_btnCalendarMode->setEnabled(!calendar);
    m_btnListMode->setEnabled(calendar);
}

// Reloads the whole month, because the records may hold a single day after OnShowDay, and the
// calendar needs a text for each day.
void CActiveNoteDlg::OnCalendarMode() {
    SetModeButtons(true);
    ReadNavigator();
    LoadMonth();
    ShowCalendar();
}

void CActiveNoteDlg::OnListMode() {
    SetModeButtons(false);
    ReadNavigator();
    LoadMonth();
    ShowList(m_tmCurrent);
}

void CActiveNoteDlg::FreeRecords() {
    for (CAcctiveNoteInfo* record : m_arrRecords) {
        delete record;
    }
    m_arrRecords.clear();
}

// Takes over the rows of an open query: it replaces the records, rebuilds the 31 day texts and
// finalizes the query. If reading throws, the error is logged and the rows read until then stay.
void CActiveNoteDlg::LoadRows(CppSQLite3Query& query) {
    // The views keep pointers to the old records until they are shown again.
    std::vector<CAcctiveNoteInfo*> old;
    old.swap(m_arrRecords);
    for (int i = 0; i < 31; ++i) {
        m_arrDayTexts.SetAt(i, CString());
    }
    // The count starts at 1 and stands for the first memo, whose content goes into the day text.
    // Three memos with content on one day take it through 1, 2 and 3, and the text ends as
    // "3条备忘录".
    int counts[31];
    std::fill(std::begin(counts), std::end(counts), 1);
    try {
        // The columns are looked up once; a month may hold thousands of memos.
        enum {
            ID,
            AHEAD,
            TYPE,
            FREQUENCY,
            ACTIVE,
            CANCEL,
            LOST,
            READ,
            WEEKDAY,
            CONTENT,
            TIME,
            USER
        };
        // The names must stay in the order of the enum above, as both index the same field array.
        const char16_t* const names[] = {u"ActiveNoteID",  u"Aheadtime",      u"ActiveNoteType",
                                         u"Frequency",     u"IsActive",       u"IsCancel",
                                         u"IsLost",        u"IsRead",         u"WeekDay",
                                         u"ActiveContent", u"ActiveNoteTime", u"UserName"};
        int field[12] = {};
        // With no row there is nothing to read, and the indexes stay 0 without being used.
        if (!query.eof()) {
            for (int i = 0; i < 12; ++i) {
                field[i] = query.fieldIndex(names[i]);
            }
        }
        for (; !query.eof(); query.nextRow()) {
            auto* info = new CAcctiveNoteInfo;
            info->ActiveNoteID = query.getIntField(field[ID]);
            info->Aheadtime = query.getIntField(field[AHEAD]);
            info->ActiveNoteType = query.getIntField(field[TYPE]);
            info->Frequency = query.getIntField(field[FREQUENCY]);
            info->IsActive = query.getIntField(field[ACTIVE]);
            info->IsCancel = query.getIntField(field[CANCEL]);
            info->IsLost = query.getIntField(field[LOST]);
            info->IsRead = query.getIntField(field[READ]);
            info->WeekDay = query.getIntField(field[WEEKDAY]);
            info->ActiveContent = query.getStringField(field[CONTENT]);
            info->ActiveNoteTime = query.getStringField(field[TIME]);
            info->UserName = query.getStringField(field[USER]);
            // A time not of the memo form would show the memo at a time it does not hold.
            if (!IsMemoTimeText(info->ActiveNoteTime)) {
                WriteLogFormat(u"CActiveNoteDlg: 备忘时间无效, ID%d: %s", info->ActiveNoteID,
                               info->ActiveNoteTime);
                delete info;
                continue;
            }
            m_arrRecords.push_back(info);
            // When the page was opened for one memo, it moves to that memo's time, so the list
            // opens on its day. The flag lets OnClose mark the memo read only if it was really
            // found.
            if (m_nOpenMode == 3 && m_bCalendarMode == 0 && info->ActiveNoteID == m_nReminderID) {
                m_tmCurrent = m_sysBll.CString2LongCTime(info->ActiveNoteTime);
                m_bReminderFound = true;
            }
            // Characters 8 and 9 are the day; IsMemoTimeText has ensured that it is 1 to 31.
            const int day = LeadingNumber(info->ActiveNoteTime.Mid(8, 2));
            CString& dayText = m_arrDayTexts.ElementAt(day - 1);
            // A day of one memo shows its content, a day of more their count, written once
            // the day's memos are read.
            if (counts[day - 1] > 1) {
                ++counts[day - 1];
            } else if (dayText.IsEmpty()) {
                dayText = info->ActiveContent;
            } else {
                ++counts[day - 1];
            }
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CActiveNoteDlg: 读取备忘失败: %s", e.errorMessage());
    }
    // Runs after the error handler too, so days read before a failure still show their counts.
    for (int i = 0; i < 31; ++i) {
        if (counts[i] > 1) {
            m_arrDayTexts.ElementAt(i).Format(u"%d条备忘录", counts[i]);
        }
    }
    query.finalize();
    // The list view only counts the old records until it is shown again.
    for (CAcctiveNoteInfo* record : old) {
        delete record;
    }
}

// The month is taken from m_tmCurrent, so callers have to bring that up to date first, through
// ReadNavigator or the list view's pointer.
void CActiveNoteDlg::LoadMonth() {
    long count = 0;
    CppSQLite3Query query = m_sysBll.GetCurMonthActiveNotes(
        m_context.m_db, m_sysBll.LongCTime2CString(m_tmCurrent), m_context.m_strUserName, count);
    LoadRows(query);
}

// Queries by its own argument and leaves m_tmCurrent alone; the ShowList that follows moves the
// page. The day texts then cover this one day, until the next LoadMonth.
void CActiveNoteDlg::LoadDay(CTime moment) {
    long count = 0;
    CppSQLite3Query query = m_sysBll.GetActiveNotesByDate(
        m_context.m_db, m_sysBll.LongCTime2CString(moment), m_context.m_strUserName, count);
    LoadRows(query);
}

void CActiveNoteDlg::LoadDue() {
    CppSQLite3Query query =
        m_sysBll.GetActiveNotes(m_context.m_db, m_context.m_strUserName, m_tmCurrent);
    LoadRows(query);
}

// The flag is cleared first and set again in LoadRows if the row is there and its time has the
// right form.
void CActiveNoteDlg::LoadOne() {
    m_bReminderFound = false;
    CppSQLite3Query query = m_sysBll.GetActiveNoteByID(m_context.m_db, m_nReminderID);
    LoadRows(query);
}

bool CActiveNoteDlg::RunAddDialog(const CAcctiveNoteInfo& info) {
    CAddActiveNoteDlg dialog(m_context, this);
    dialog.m_info = info;
    return dialog.DoModal() == IDOK;
}

void CActiveNoteDlg::OnAdd() {
    // Defaults for a new memo at the current moment: id 0 as it has no row yet, reminder off, and
    // a lead time of 5.
    CAcctiveNoteInfo info;
    info.ActiveNoteID = 0;
    info.ActiveNoteTime = m_sysBll.LongCTime2CString(m_tmCurrent);
    info.IsActive = 0;
    info.Aheadtime = 5;
    info.Frequency = 0;
    info.WeekDay = m_tmCurrent.GetDayOfWeek();
    info.UserName = m_context.m_strUserName;
    // On cancel nothing has changed, so neither the records nor the view are touched.
    if (RunAddDialog(info)) {
        LoadMonth();
        RefreshView(false);
    }
}

// For a whole month, LoadMonth goes by m_tmCurrent, which the list view has set to day 1 before it
// sent the message. For a single day the passed time is used, and ShowList then makes it the
// current moment.
void CActiveNoteDlg::OnShowDay(const CString& moment, LPARAM wholeMonth) {
    SetModeButtons(false);
    const CTime time = m_sysBll.CString2LongCTime(moment);
    if (wholeMonth == 1) {
        LoadMonth();
    } else {
        LoadDay(time);
    }
    ShowList(time);
}

// Reads the memo again by its id instead of using the record in memory, so the dialog starts from
// what the database holds now. A memo that is gone or cannot be read opens no dialog.
void CActiveNoteDlg::EditMemo(int id) {
    CAcctiveNoteInfo info;
    bool found = false;
    CppSQLite3Query query = m_sysBll.GetActiveNoteByID(m_context.m_db, id);
    try {
        if (!query.eof()) {
            found = true;
            info.ActiveNoteID = query.getIntField(u"ActiveNoteID");
            info.Aheadtime = query.getIntField(u"Aheadtime");
            info.ActiveNoteType = query.getIntField(u"ActiveNoteType");
            info.Frequency = query.getIntField(u"Frequency");
            info.IsActive = query.getIntField(u"IsActive");
            info.IsCancel = query.getIntField(u"IsCancel");
            info.IsLost = query.getIntField(u"IsLost");
            info.IsRead = query.getIntField(u"IsRead");
            info.WeekDay = query.getIntField(u"WeekDay");
            info.ActiveContent = query.getStringField(u"ActiveContent");
            info.ActiveNoteTime = query.getStringField(u"ActiveNoteTime");
            info.UserName = query.getStringField(u"UserName");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CActiveNoteDlg: 读取备忘失败: %s", e.errorMessage());
        found = false;
    }
    // Finalized before the dialog runs, so that no query stays open while the user edits.
    query.finalize();
    if (found && RunAddDialog(info)) {
        LoadDay(m_tmCurrent);
    }
}

// Action 0 changes the reminder's cancel state, 1 deletes and 2 edits; these are the numbers the
// list view's SendAction passes. A negative result from the database call is reported and the
// records are not reloaded.
void CActiveNoteDlg::OnAction(WPARAM action, int id) {
    switch (action) {
    case 0:
        if (m_sysBll.UpdateIsCancelActiveNote(m_context.m_db, id) >= 0) {
            LoadDay(m_tmCurrent);
        } else {
            ShowMsgBox(u"提示", u"更改备忘提醒失败！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK,
                       this);
        }
        break;
    case 1:
        if (m_sysBll.DeleteActiveNote(m_context.m_db, id) >= 0) {
            LoadDay(m_tmCurrent);
        } else {
            ShowMsgBox(u"提示", u"删除备忘失败！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
        }
        break;
    case 2:
        EditMemo(id);
        break;
    default:
        break;
    }
    // Runs after a failure as well. LoadRows may have deleted the records the list view still
    // points to, and this hands it the new ones.
    ShowList(m_tmCurrent);
}

// For the add and show-day messages, wParam carries a moment text and may be 0: an add then uses
// the current moment, and a show-day does nothing. Messages dealt with here return 1.
LRESULT CActiveNoteDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEMO_ADD:
        if (wParam != 0) {
            m_tmCurrent = m_sysBll.CString2LongCTime(MessageText(wParam));
        }
        OnAdd();
        return 1;
    case WM_MEMO_SHOWDAY:
        if (wParam != 0) {
            const CString moment = MessageText(wParam);
            OnShowDay(moment, lParam);
        }
        return 1;
    case WM_MEMO_ACTION:
        OnAction(wParam, static_cast<int>(lParam));
        return 1;
    case WM_DROPLIST_CHOSEN:
        OnListChosen();
        return 1;
    default:
        return CMessageWindow<QDialog>::OnMessage(message, wParam, lParam);
    }
}

// The flag makes a second call do nothing, so the memos are marked read and a failure is reported
// once. A failed marking does not keep the page open.
void CActiveNoteDlg::OnClose() {
    if (m_bClosed) {
        return;
    }
    m_bClosed = true;
    if (m_bCalendarMode == 0) {
        int result = 0;
        if (m_nOpenMode == 3 && m_bReminderFound) {
            result = m_sysBll.ReadActiveNoteByID(m_context.m_db, m_nReminderID);
        } else if (m_nOpenMode == 4) {
            // The memos due at the moment of opening, whatever month is shown now.
            result =
                m_sysBll.ReadAllActiveNote(m_context.m_db, m_tmOpened, m_context.m_strUserName);
        }
        if (result < 0) {
            ShowMsgBox(u"提示", u"备忘提醒未能标为已读！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK,
                       this);
        }
    }
    // Has to come before close(): QDialog answers a close event by calling reject(), and ignores
    // the event if it is still visible afterwards. As reject() does nothing here, a visible page
    // would stay open.
    hide();
    if (isModal()) {
        done(QDialog::Rejected);
    } else {
        close(); // the router's page goes with its window
    }
}

void CActiveNoteDlg::reject() {
    // Esc does nothing; the close button ends the page.
}

// Sees the keys of the page's buttons before they do. Escape is dropped, and Enter clicks the
// focused button if it is enabled, except the close button. Returning true keeps the key from
// going on to the dialog.
bool CActiveNoteDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched != m_btnClose) {
                if (auto* button = qobject_cast<QPushButton*>(watched)) {
                    if (button->isEnabled()) {
                        button->click();
                    }
                }
            }
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

// Covers keys that reach the page itself; QDialog would otherwise take Escape as a reject and
// Enter as a click on a default button.
void CActiveNoteDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

// Needs the two views, so OnInitDialog calls it after creating them. LayoutApply comes last, when
// each control has its anchors.
void CActiveNoteDlg::PlaceControls() {
    LayoutAttachBySize(this, m_btnAdd, 12, 36, 80, 26);
    LayoutAttachBySize(this, m_btnPrevYear, 110, 38, 20, 22);
    LayoutAttachBySize(this, m_btnYear, 132, 38, 80, 22);
    LayoutAttachBySize(this, m_btnNextYear, 214, 38, 20, 22);
    LayoutAttachBySize(this, m_btnPrevMonth, 250, 38, 20, 22);
    LayoutAttachBySize(this, m_btnMonth, 272, 38, 80, 22);
    LayoutAttachBySize(this, m_btnNextMonth, 354, 38, 20, 22);
    LayoutAttach(this, m_btnCalendarMode, -90, 38, -60, 60);
    LayoutAttach(this, m_btnListMode, -56, 38, -26, 60);
    LayoutAttachBySize(this, m_btnClose, -40, 2, 38, 24);
    // Both views take the same place, as one is shown at a time. Their top is 36 + 44 - 12 = 68,
    // below the add button, which ends at 62.
    LayoutAttach(this, m_pListView, 8, 36 + kToolbarHeight - 12, -8, -3);
    LayoutAttach(this, m_pCalendarView, 8, 36 + kToolbarHeight - 12, -8, -3);
    LayoutApply(this);
}

void CActiveNoteDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
}
