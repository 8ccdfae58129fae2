/*
 * Runs a month calendar that drops down under a field and fills in a date. ShowBelow remembers the
 * field, goes to the current month and shows the window; the arrow buttons then move m_date
 * through ChangeMonth, which renews the title and passes the date to the calendar control. A click
 * in the calendar arrives as a message in OnMessage, the today button as a Qt signal, and both end
 * in Choose, which writes the text and hides the window. Choose does not destroy the window, so
 * the same object can be shown again.
 */
#include "CalendarPopupDlg.h"

#include "DropDownPopup.h"
#include "LunarCalendarCtrl.h"
#include "MessageIds.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SystemTime.h"
#include "TaskbarHint.h"
#include "WebSettings.h"

#include <QBitmap>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

// Template 295: 145 by 98 dialog units of the System font (2 pixels per unit each way).
constexpr int kWidth = 290;
constexpr int kHeight = 196;
// Opened by F1.

} // namespace

CCalendarPopupDlg::CCalendarPopupDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_date(COleDateTime::GetCurrentTime()) {
    resize(kWidth, kHeight);
    KeepOffTaskbar(this);
    m_appPath = CSkinPaint::GetAppPath();
    LoadPopupFramePictures(m_frame);

    m_calendar = new CLunarCalendarCtrl(this);
    m_prev = new CSkinBtn(this);
    m_prev->SetBitmaps(m_appPath + u"\\Skin2\\activenote\\btn_prev_normal.bmp",
                       m_appPath + u"\\Skin2\\activenote\\btn_prev_press.bmp",
                       m_appPath + u"\\Skin2\\activenote\\btn_prev_press.bmp",
                       m_appPath + u"\\Skin2\\activenote\\btn_prev_normal.bmp");
    m_next = new CSkinBtn(this);
    m_next->SetBitmaps(m_appPath + u"\\Skin2\\activenote\\btn_next_normal.bmp",
                       m_appPath + u"\\Skin2\\activenote\\btn_next_press.bmp",
                       m_appPath + u"\\Skin2\\activenote\\btn_next_press.bmp",
                       m_appPath + u"\\Skin2\\activenote\\btn_next_normal.bmp");
    // Pointer-only steppers: a focused skin button draws hot, and the pop-up would open
    // with its previous-month button lit as if hovered.
    m_prev->setFocusPolicy(Qt::NoFocus);
    m_next->setFocusPolicy(Qt::NoFocus);
    m_title = new CSkinBitmapButton(this);
    m_today = new CSkinBtn(this);
    m_today->SetBtnCursor(nullptr);
    m_yearEdit = new QLineEdit(this);
    m_yearEdit->setFont(SkinFontNormal());
    m_monthEdit = new QLineEdit(this);
    m_yearLabel = new CSkinLabel(QStringLiteral("年"), this);
    m_monthLabel = new CSkinLabel(QStringLiteral("月"), this);
    // These four stay hidden but are still laid out, side by side over the title, and ChangeMonth
    // still writes the month label.
    for (QWidget* hidden :
         {static_cast<QWidget*>(m_yearEdit), static_cast<QWidget*>(m_monthEdit),
          static_cast<QWidget*>(m_yearLabel), static_cast<QWidget*>(m_monthLabel)}) {
        hidden->hide();
    }
    connect(m_prev, &QPushButton::clicked, this, [this] { ChangeMonth(MONTH_BACK); });
    connect(m_next, &QPushButton::clicked, this, [this] { ChangeMonth(MONTH_FORWARD); });
    connect(m_today, &QPushButton::clicked, this, [this] { ChooseToday(); });
    // LayoutControls dereferences each child, so it may run only after the last one has been
    // created.
    LayoutControls();
}

CCalendarPopupDlg::~CCalendarPopupDlg() = default;

// Month and day are padded to two digits, so 2024, 3, 5 gives 2024年03月05日.
CString CCalendarPopupDlg::DateText(int year, int month, int day) {
    CString text;
    text.Format(u"%d年%02d月%02d日", year, month, day);
    return text;
}

// Counts months from year 0 so that a step across a year end needs no special case. January 2024
// less one month is 24288 - 1 = 24287, which divides into year 2023 and remainder 11, so December.
// The day is cut to the length of the target month: 31 January 2024 plus one month is 29 February
// 2024. The time of day is kept.
COleDateTime CCalendarPopupDlg::AddMonths(const COleDateTime& date, int months) {
    int index = date.GetYear() * 12 + date.GetMonth() - 1 + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int days = CLunarCalendarCtrl::DaysInMonth(COleDateTime(year, month, 1, 0, 0, 0));
    return COleDateTime(year, month, std::min(date.GetDay(), days), date.GetHour(),
                        date.GetMinute(), date.GetSecond());
}

// A null anchor leaves the window where it is, and a later choice then only hides it.
void CCalendarPopupDlg::ShowBelow(QWidget* anchor) {
    m_anchor = anchor;
    if (anchor != nullptr) {
        // The mapped point lies one pixel beyond the anchor's last column and row, so subtracting
        // the width lines up the right edges. An anchor over columns 100 to 299 maps to 300, and a
        // 290-pixel window starts at 10 and also ends at 299.
        const QPoint bottomRight = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
        move(bottomRight.x() - width(), bottomRight.y());
    }
    // Comes before show() so that a window used earlier does not reappear on the month it was left
    // at.
    ChangeMonth(MONTH_TODAY);
    show();
}

// A step starts from the stored date, so a day that was cut stays cut: 31 January, 29 February,
// then 29 March in 2024. A direction other than back or forward returns to the current time.
void CCalendarPopupDlg::ChangeMonth(int direction) {
    if (direction == MONTH_BACK) {
        m_date = AddMonths(m_date, -1);
    } else if (direction == MONTH_FORWARD) {
        m_date = AddMonths(m_date, 1);
    } else {
        m_date = COleDateTime::GetCurrentTime();
    }
    CString title;
    title.Format(u"%d年%02d月", m_date.GetYear(), m_date.GetMonth());
    m_title->setText(QStringOf(title));
    m_monthLabel->setText(QStringOf(title));
    // Browsing leaves the today caption alone; it is renewed on a return to the current month.
    if (direction == MONTH_TODAY) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        CString today;
        today.Format(u"%d年%02d月%02d", static_cast<int>(now.wYear), static_cast<int>(now.wMonth),
                     static_cast<int>(now.wDay));
        m_today->setText(QStringOf(today));
    }
    m_calendar->SetDate(m_date);
    m_calendar->update();
}

// The anchor is a QPointer and reads as null once the field is destroyed, so a late choice cannot
// reach a dead widget.
void CCalendarPopupDlg::Choose(int year, int month, int day) {
    if (m_anchor != nullptr) {
        m_anchor->setProperty("text", QStringOf(DateText(year, month, day)));
    }
    hide();
}

void CCalendarPopupDlg::ChooseToday() {
    // The clock is read again at the click, so the date written does not depend on the month shown
    // or on the caption.
    SYSTEMTIME now;
    GetLocalTime(&now);
    Choose(now.wYear, now.wMonth, now.wDay);
}

LRESULT CCalendarPopupDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LUNARCAL_DAYCLICK) {
        // wParam carries the address of the clicked date, which must stay valid until this handler
        // returns; the three numbers are passed on by value.
        const SYSTEMTIME* solar = reinterpret_cast<const SYSTEMTIME*>(wParam);
        Choose(solar->wYear, solar->wMonth, solar->wDay);
        return 0;
    }
    if (message == WM_LUNARCAL_EMPTYCLICK) {
        ChooseToday();
        return 0;
    }
    return CMessageReceiver::OnMessage(message, wParam, lParam);
}

void CCalendarPopupDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // The portal's home page; its host is an installation setting.
        const CString home = CWebSettings::GetPortalHost() + u"/";
        if (!QDesktopServices::openUrl(QUrl(QString::fromStdU16String(home.str())))) {
            qWarning("[calendar] cannot open the portal home page");
        }
        event->accept();
        return;
    }
    // Esc does not close the pop-up: only a choice hides it.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Escape with reject(), so the key is accepted here and never reaches
        // it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CCalendarPopupDlg::LayoutControls() {
    const int w = width();
    const int h = height();
    const int half = w / 2;
    // QRect built from two points includes both corners. At width 290, half is 145: the previous
    // button takes columns 87 to 104, the title 105 to 184 and the next button 185 to 202, so they
    // touch without overlapping.
    m_prev->setGeometry(QRect(QPoint(half - 58, 1), QPoint(half - 41, 25)));
    const QRect title(QPoint(half - 40, 1), QPoint(half + 39, 25));
    m_title->setGeometry(title);
    const int quarter = title.width() / 4;
    m_yearEdit->setGeometry(title.left(), title.top(), quarter, title.height());
    m_yearLabel->setGeometry(title.left() + quarter, title.top(), quarter, title.height());
    m_monthEdit->setGeometry(title.left() + 2 * quarter, title.top(), quarter, title.height());
    m_monthLabel->setGeometry(title.left() + 3 * quarter, title.top(), quarter, title.height());
    m_next->setGeometry(QRect(QPoint(half + 40, 1), QPoint(half + 57, 25)));
    m_calendar->setGeometry(QRect(QPoint(2, 26), QPoint(w - 3, h - 31)));
    m_today->setGeometry(QRect(QPoint(2, h - 27), QPoint(w - 3, h - 3)));
}

void CCalendarPopupDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutControls();
}

void CCalendarPopupDlg::paintEvent(QPaintEvent*) {
    // The frame is composed off screen and copied in one go, which avoids showing a half-drawn
    // window.
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(palette().color(QPalette::Base));
    QPainter dc(&buffer);
    DrawPopupFrame(dc, rect(), m_frame);
    // Painting on the image has to end before the image serves as a source.
    dc.end();
    QPainter screen(this);
    screen.drawImage(0, 0, buffer);
}
