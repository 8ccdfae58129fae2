/*
 * Runs a modal form that edits one memo record, m_info, and stores it through m_sysBll. DoModal
 * loads the record into the controls and then blocks in exec. While the form is open, the texts on
 * the buttons and boxes are the working data, and a choice from a list or the check box does not
 * touch m_info. OnSave parses those texts back into m_info, and both ways out go through Finish,
 * which frees the pop-ups and list items before it ends the modal loop. The key and mouse handlers
 * route Enter to the focused control, swallow Esc and put the calendar away.
 */
#include "AddActiveNoteDlg.h"

#include "CalendarPopupDlg.h"
#include "DropListDlg.h"
#include "LayoutAnchor.h"
#include "MemoClock.h"
#include "MessageBox.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "WndSkin.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

constexpr int kHintMs = 3000;

struct Choice {
    const char16_t* text;
    int value;
};

// The values are minutes and go into m_info.Aheadtime. The texts must stay distinct, because
// OnSave finds the value again by its text. Row order matters too: this list opens on row 1,
// "五分钟".
constexpr Choice kAheads[] = {{u"零分钟", 0},    {u"五分钟", 5},   {u"十分钟", 10},
                              {u"十五分钟", 15}, {u"半小时", 30},  {u"一小时", 60},
                              {u"二小时", 120},  {u"三小时", 180}, {u"五小时", 300}};
// The numbers are what m_info.Frequency stores, so changing one changes the meaning of memos
// already saved with it.
constexpr Choice kFrequencies[] = {
    {u"只提醒一次", 0}, {u"每天提醒一次", 1}, {u"每周提醒一次", 2}, {u"每月提醒一次", 3}};

// The caller owns the new item; the items made by BuildLists are deleted in FreeLists.
CPickItem* NewItem(int value, const CString& text) {
    auto* item = new CPickItem;
    item->m_nID = value;
    item->m_strText = text;
    return item;
}

// A value not in the list gives row 0, so a list can still open with a valid row.
int RowOfValue(const std::vector<CPickItem*>& items, int value) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->m_nID == value) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Turns a shown text back into its item. Null means that no item has this text, as with an empty
// box, and OnSave then leaves the field as it was.
const CPickItem* ItemOfText(const std::vector<CPickItem*>& items, const CString& text) {
    for (const CPickItem* item : items) {
        if (item->m_strText == text) {
            return item;
        }
    }
    return nullptr;
}

// The leading number of a text such as "9时"; 0 when there is none.
int LeadingNumber(const CString& text) {
    int value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t ch = text[i];
        if (ch < u'0' || ch > u'9') {
            break;
        }
        // "12分" runs 1, then 1 * 10 + 2 = 12, and stops at "分".
        value = value * 10 + (ch - u'0');
    }
    return value;
}

} // namespace

CAddActiveNoteDlg::CAddActiveNoteDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblTime = new CSkinLabel(QStringLiteral("时间："), this);
    m_btnDate = new CSkinBtn(this);
    m_btnHour = new CSkinBtn(this);
    m_btnMinute = new CSkinBtn(this);
    m_lblContent = new CSkinLabel(QStringLiteral("内容："), this);
    m_editContent = new QPlainTextEdit(this);
    m_editContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editContent->setTabChangesFocus(true);
    m_chkRemind = new CSkinBtn(this);
    m_chkRemind->setText(QStringLiteral("提醒我"));
    m_lblAhead = new CSkinLabel(QStringLiteral("提前"), this);
    m_editAhead = new CSkinEdit(this);
    m_editAhead->setReadOnly(true);
    m_btnAheadArrow = new CSkinBtn(this);
    m_lblFrequency = new CSkinLabel(QStringLiteral("频率："), this);
    m_editFrequency = new CSkinEdit(this);
    m_editFrequency->setReadOnly(true);
    m_btnFrequencyArrow = new CSkinBtn(this);
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存(&S)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    m_btnClose = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    for (QPushButton* button : std::initializer_list<QPushButton*>{
             m_btnDate, m_btnHour, m_btnMinute, m_chkRemind, m_btnAheadArrow, m_btnFrequencyArrow,
             m_btnSave, m_btnCancel, m_btnClose}) {
        // Without this, QDialog would let Enter press a default button of its own choice. Here
        // Enter is decided by OnEnter alone.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    for (QWidget* box :
         std::initializer_list<QWidget*>{m_editContent, m_editAhead, m_editFrequency}) {
        box->installEventFilter(this);
    }
    // The text is cut at its limit however it comes in (typed or pasted).
    connect(m_editContent, &QPlainTextEdit::textChanged, this, [this]() {
        const QString text = m_editContent->toPlainText();
        if (text.size() > MaxContent) {
            // setPlainText raises textChanged again, so this handler is re-entered once. The text
            // is then exactly MaxContent long, the test fails and the recursion ends. The cursor
            // has to be moved because setPlainText puts it back at the start.
            m_editContent->setPlainText(text.left(MaxContent));
            m_editContent->moveCursor(QTextCursor::End);
        }
    });
    connect(m_btnDate, &QPushButton::clicked, this, [this]() {
        // The calendar exists only from OnInitDialog until Finish.
        if (m_calendar != nullptr) {
            m_calendar->ShowBelow(m_btnDate);
        }
    });
    connect(m_btnHour, &QPushButton::clicked, this, [this]() { ShowList(m_dropHour, m_btnHour); });
    connect(m_btnMinute, &QPushButton::clicked, this,
            [this]() { ShowList(m_dropMinute, m_btnMinute); });
    connect(m_btnAheadArrow, &QPushButton::clicked, this,
            [this]() { ShowList(m_dropAhead, m_editAhead); });
    connect(m_btnFrequencyArrow, &QPushButton::clicked, this,
            [this]() { ShowList(m_dropFrequency, m_editFrequency); });
    connect(m_chkRemind, &QPushButton::clicked, this, [this]() {
        HideCalendar();
        m_chkRemind->ToggleCheck();
        // Read after the toggle, so the controls follow the new state.
        ShowReminderControls(m_chkRemind->GetCheck() == 1);
    });
    connect(m_btnSave, &QPushButton::clicked, this, &CAddActiveNoteDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAddActiveNoteDlg::OnCancel);
    connect(m_btnClose, &QPushButton::clicked, this, &CAddActiveNoteDlg::OnCancel);
}

// The list items are plain objects without a Qt parent, so they must be freed here. After Finish
// the lists are already empty and the pointers null, which makes this second call do nothing.
CAddActiveNoteDlg::~CAddActiveNoteDlg() {
    FreeLists();
}

// The check box itself is left out: it has to stay visible so that the reminder can be switched on
// again.
std::vector<QWidget*> CAddActiveNoteDlg::ReminderControls() const {
    return {m_lblAhead,     m_editAhead,     m_btnAheadArrow,
            m_lblFrequency, m_editFrequency, m_btnFrequencyArrow};
}

// m_info must be filled before the call, since OnInitDialog reads it. After IDOK it holds the
// saved values. Any result of exec other than Accepted becomes IDCANCEL.
int CAddActiveNoteDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Runs at each DoModal, so everything here must bear repeating. Steps that may happen only once
// are guarded by m_bInitialised.
void CAddActiveNoteDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Lumaro－添加备忘录"));
    m_btnClose->SetBitmaps(
        u"\\skin2\\standard\\close_normal.bmp", u"\\skin2\\standard\\close_over.bmp",
        u"\\skin2\\standard\\close_down.bmp", u"\\Skin2\\standard\\close_normal.bmp");
    m_btnDate->SetBitmaps(
        u"\\Skin2\\activenote\\btn_date_normal.bmp", u"\\Skin2\\activenote\\btn_date_on.bmp",
        u"\\Skin2\\activenote\\btn_date_on.bmp", u"\\Skin2\\activenote\\btn_date_normal.bmp");
    for (CSkinBtn* button : {m_btnHour, m_btnMinute}) {
        button->SetBitmaps(
            u"\\Skin2\\activenote\\btn_time_normal.bmp", u"\\Skin2\\activenote\\btn_time_on.bmp",
            u"\\Skin2\\activenote\\btn_time_on.bmp", u"\\Skin2\\activenote\\btn_time_normal.bmp");
        button->SetTextOffset(-15, 0);
        button->SetEdgeWidth(20);
    }
    m_btnDate->SetTextOffset(-20, 0);
    m_btnDate->SetEdgeWidth(20);
    for (CSkinBtn* arrow : {m_btnAheadArrow, m_btnFrequencyArrow}) {
        arrow->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                          u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    m_chkRemind->SetCheckBitmaps(u"\\Skin2\\checkbox2a.bmp", u"\\Skin2\\checkbox2b.bmp",
                                 u"\\Skin2\\checkbox1a.bmp", u"\\Skin2\\checkbox1b.bmp", 0);
    for (QWidget* box :
         std::initializer_list<QWidget*>{m_editContent, m_editAhead, m_editFrequency}) {
        box->setFont(SkinFontNormal());
    }
    m_editContent->setPlainText(QStringOf(m_info.ActiveContent).left(MaxContent));

    // Only 1 counts as active; any other value shows the box unchecked and hides the reminder
    // controls.
    m_chkRemind->SetCheck(m_info.IsActive == 1 ? 1 : 0);
    ShowReminderControls(m_info.IsActive == 1);

    const CString& time = m_info.ActiveNoteTime;
    const CTime date = time.IsEmpty() ? MemoNow() : m_sysBll.CString2CTime(time);
    CString text;
    text.Format(u"%d年%02d月%02d日", date.GetYear(), date.GetMonth(), date.GetDay());
    m_btnDate->setText(QStringOf(text));
    // Hour and minute are cut from the end of the text, so the date in front does not matter:
    // "2024-03-05 14:07" yields "14" and "07", that is 14 and 7. A text too short for a part gives
    // 0, so an empty time shows "0时" and "0分" beside the date from MemoNow().
    const int length = time.GetLength();
    const int hour = length >= 5 ? LeadingNumber(time.Mid(length - 5, 2)) : 0;
    int minute = length >= 2 ? LeadingNumber(time.Right(2)) : 0;
    // Only whole five minutes can be chosen: a minute between them goes up to the next.
    if (minute % 5 != 0) {
        // For 7 the remainder is 2, so 3 is added and 10 is shown.
        minute += 5 - minute % 5;
    }
    // 57 has become 60 here, which would belong to the next hour. It falls back to 55, the last
    // entry of the minute list, and the hour stays unchanged.
    if (minute > 59) {
        minute = 55;
    }
    text.Format(u"%d时", hour);
    m_btnHour->setText(QStringOf(text));
    text.Format(u"%d分", minute);
    m_btnMinute->setText(QStringOf(text));

    // Must come before the lookups below, which search the items it creates.
    BuildLists();
    const CPickItem* ahead = nullptr;
    for (const CPickItem* item : m_aheads) {
        if (item->m_nID == m_info.Aheadtime) {
            ahead = item;
        }
    }
    // A stored value that is not offered leaves the box empty. OnSave then finds no item for the
    // text and keeps the stored value.
    m_editAhead->setText(ahead != nullptr ? QStringOf(ahead->m_strText) : QString());
    const CPickItem* frequency = nullptr;
    for (const CPickItem* item : m_frequencies) {
        if (item->m_nID == m_info.Frequency) {
            frequency = item;
        }
    }
    m_editFrequency->setText(frequency != nullptr ? QStringOf(frequency->m_strText) : QString());

    // Finish deletes the calendar and nulls the pointer, so a further DoModal creates a new one.
    if (m_calendar == nullptr) {
        m_calendar = new CCalendarPopupDlg(this);
        m_calendar->hide();
    }
    m_balloon->SetAutoHideTime(kHintMs);
    // The skin and the layout entries belong to the window, which outlives one DoModal; they are
    // attached once, while LayoutApply runs each time.
    if (!m_bInitialised) {
        m_bInitialised = true;
        AttachWindowSkin(this, TRUE, TRUE);
        LayoutAttachBySize(this, m_btnClose, -40, 2, 38, 24);
        LayoutAttachBySize(this, m_lblTime, 20, 44, 45, 24);
        LayoutAttachBySize(this, m_btnDate, 65, 42, 140, 26);
        LayoutAttachBySize(this, m_btnHour, 215, 42, 70, 26);
        LayoutAttachBySize(this, m_btnMinute, 295, 42, 70, 26);
        LayoutAttachBySize(this, m_lblContent, 20, 80, 45, 24);
        LayoutAttach(this, m_editContent, 65, 80, -20, -110);
        LayoutAttach(this, m_chkRemind, 65, -100, 140, -80);
        LayoutAttach(this, m_lblAhead, 145, -100, 175, -80);
        LayoutAttach(this, m_editAhead, 178, -102, 250, -78);
        LayoutAttach(this, m_btnAheadArrow, 250, -102, 270, -78);
        LayoutAttach(this, m_lblFrequency, 145, -72, 185, -52);
        LayoutAttach(this, m_editFrequency, 188, -74, 280, -50);
        LayoutAttach(this, m_btnFrequencyArrow, 280, -74, 300, -50);
        LayoutAttach(this, m_btnSave, -180, -40, -105, -14);
        LayoutAttach(this, m_btnCancel, -95, -40, -20, -14);
    }
    LayoutApply(this);
    m_editContent->setFocus();
}

// Starts by freeing the former lists and items, so calling it again leaks nothing.
void CAddActiveNoteDlg::BuildLists() {
    FreeLists();
    CString text;
    for (int hour = 0; hour < 24; ++hour) {
        text.Format(u"%d时", hour);
        m_hours.push_back(NewItem(hour, text));
    }
    for (int minute = 0; minute < 60; minute += 5) {
        text.Format(u"%d分", minute);
        m_minutes.push_back(NewItem(minute, text));
    }
    for (const Choice& choice : kAheads) {
        m_aheads.push_back(NewItem(choice.value, choice.text));
    }
    for (const Choice& choice : kFrequencies) {
        m_frequencies.push_back(NewItem(choice.value, choice.text));
    }
    m_dropHour = new CDropListDlg(this);
    m_dropMinute = new CDropListDlg(this);
    m_dropAhead = new CDropListDlg(this);
    m_dropFrequency = new CDropListDlg(this);
    m_dropHour->SetItems(m_hours, 0);
    m_dropMinute->SetItems(m_minutes, 0);
    m_dropAhead->SetItems(m_aheads, 1);
    m_dropFrequency->SetItems(m_frequencies, 0);
}

// The drop lists are deleted before the items they were given, so no list is left holding freed
// items. Nulling the pointers makes repeated calls harmless and lets ShowList see that there is
// nothing to open.
void CAddActiveNoteDlg::FreeLists() {
    for (CDropListDlg** list : {&m_dropHour, &m_dropMinute, &m_dropAhead, &m_dropFrequency}) {
        delete *list;
        *list = nullptr;
    }
    for (std::vector<CPickItem*>* items : {&m_hours, &m_minutes, &m_aheads, &m_frequencies}) {
        for (CPickItem* item : *items) {
            delete item;
        }
        items->clear();
    }
}

// Hiding does not clear the boxes: their values are still saved when the reminder is off, and they
// reappear when it is switched on.
void CAddActiveNoteDlg::ShowReminderControls(bool show) {
    for (QWidget* control : ReminderControls()) {
        control->setVisible(show);
    }
}

void CAddActiveNoteDlg::HideCalendar() {
    if (m_calendar != nullptr) {
        m_calendar->hide();
    }
}

void CAddActiveNoteDlg::ShowList(CDropListDlg* list, QWidget* anchor) {
    HideCalendar();
    if (list == nullptr) {
        return;
    }
    // The hour and minute lists open on the value shown.
    if (list == m_dropHour) {
        list->SetItems(m_hours, RowOfValue(m_hours, LeadingNumber(CStringOf(m_btnHour->text()))));
    } else if (list == m_dropMinute) {
        list->SetItems(m_minutes,
                       RowOfValue(m_minutes, LeadingNumber(CStringOf(m_btnMinute->text()))));
    } else if (list == m_dropAhead) {
        // The other two lists open on a fixed row, whatever their box shows: "五分钟" here and
        // "只提醒一次" below.
        list->SetItems(m_aheads, 1);
    } else {
        list->SetItems(m_frequencies, 0);
    }
    list->ShowBelow(anchor, true);
}

// Nothing is stored on a choice, because OnSave reads the texts of the anchors. Other messages go
// on to the base class.
LRESULT CAddActiveNoteDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DROPLIST_CHOSEN) {
        return 1; // the list has written its text into the anchor
    }
    return CMessageWindow<QDialog>::OnMessage(message, wParam, lParam);
}

void CAddActiveNoteDlg::OnSave() {
    HideCalendar();
    m_info.ActiveContent = CStringOf(m_editContent->toPlainText());
    if (m_info.ActiveContent.IsEmpty()) {
        m_balloon->ShowHelpTooltip(u"请填写备忘内容！", m_editContent->mapToGlobal(QPoint(20, 10)));
        m_editContent->setFocus();
        return;
    }
    // Undoes the button's display format: "2024年03月05日" becomes "2024-03-05". With 14 and 5 the
    // result is "2024-03-05 14:05", whose last five characters are what OnInitDialog cuts apart on
    // the next load.
    CString date = CStringOf(m_btnDate->text());
    date.Replace(u"年", u"-");
    date.Replace(u"月", u"-");
    date.Replace(u"日", u"");
    const int hour = LeadingNumber(CStringOf(m_btnHour->text()));
    const int minute = LeadingNumber(CStringOf(m_btnMinute->text()));
    m_info.ActiveNoteTime.Format(u"%s %02d:%02d", date.GetString(), hour, minute);
    if (const CPickItem* ahead = ItemOfText(m_aheads, CStringOf(m_editAhead->text()))) {
        m_info.Aheadtime = ahead->m_nID;
    }
    if (const CPickItem* often = ItemOfText(m_frequencies, CStringOf(m_editFrequency->text()))) {
        m_info.Frequency = often->m_nID;
    }
    m_info.UserName = m_context.m_strUserName;
    // Derived from the time text built above, so it must follow that step.
    m_info.WeekDay = m_sysBll.CString2CTime(m_info.ActiveNoteTime).GetDayOfWeek();
    m_info.IsActive = m_chkRemind->GetCheck() == 1 ? 1 : 0;
    CString error;
    // The store answers the rows written; only a negative answer is a failure.
    if (m_sysBll.SaveActiveNote(m_context.m_db, m_info, error) < 0) {
        ShowMsgBox(error, error, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
        // The dialog stays open with its lists and calendar intact, and the user can try again.
        return;
    }
    Finish(QDialog::Accepted);
}

void CAddActiveNoteDlg::OnCancel() {
    Finish(QDialog::Rejected);
}

// Calls done() directly, because reject() is overridden to do nothing and would leave exec
// running.
void CAddActiveNoteDlg::Finish(int result) {
    HideCalendar();
    m_balloon->HideHint();
    delete m_calendar;
    m_calendar = nullptr;
    FreeLists();
    done(result);
}

// QDialog also calls reject() when the window is asked to close, so such a request is ignored as
// well.
void CAddActiveNoteDlg::reject() {
    // Esc never closes the dialog; the buttons end it.
}

// The check box and the text boxes have no branch, so Enter does nothing on them. A null focus
// matches nothing either.
void CAddActiveNoteDlg::OnEnter(QObject* focused) {
    if (focused == m_btnClose || focused == m_btnCancel) {
        OnCancel();
    } else if (focused == m_btnSave) {
        OnSave();
    } else if (focused == m_btnDate || focused == m_btnHour || focused == m_btnMinute ||
               focused == m_btnAheadArrow || focused == m_btnFrequencyArrow) {
        static_cast<QPushButton*>(focused)->click();
    }
}

// Sees events of the watched buttons and boxes before they do. Returning true for Enter and Esc
// keeps those keys from the control, so Enter adds no line break in the memo text and does not
// press a button twice.
bool CAddActiveNoteDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnEnter(watched);
            return true;
        }
        if (key == Qt::Key_Escape) {
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == m_editContent) {
            HideCalendar();
        } else if (watched == m_editAhead) {
            // Focus moves on to the arrow before the list opens. If the read-only box kept it,
            // focus coming back to the box later would open the list again.
            m_btnAheadArrow->setFocus();
            ShowList(m_dropAhead, m_editAhead);
        } else if (watched == m_editFrequency) {
            m_btnFrequencyArrow->setFocus();
            ShowList(m_dropFrequency, m_editFrequency);
        }
    } else if (event->type() == QEvent::MouseButtonPress && watched != m_btnDate &&
               qobject_cast<QPushButton*>(watched) != nullptr) {
        // The date button is excepted because its own click shows the calendar; hiding it on the
        // press would only make it flicker.
        HideCalendar();
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

// Reached when the focus is on none of the watched controls, since the filter consumes these keys
// there. Not passing Esc on also keeps it from QDialog's own handling.
void CAddActiveNoteDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        OnEnter(focusWidget());
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

// Covers presses on the dialog's own surface; presses on the buttons are handled in eventFilter.
void CAddActiveNoteDlg::mousePressEvent(QMouseEvent* event) {
    HideCalendar();
    CMessageWindow<QDialog>::mousePressEvent(event);
}
