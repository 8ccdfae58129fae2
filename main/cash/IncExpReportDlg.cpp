/*
 * Builds the income and expense report page and turns clicks, keys, focus changes and pop-up
 * choices into new filter values or a run of OnStatistics. The constructor only creates the
 * controls; OnInitDialog must follow, and it fills them, connects the signals and ends with a
 * first run. Pop-ups are made on first use and report back through WM_PICKER_CHOSEN: a new type or
 * top count runs the statistics at once, while an item or period is only stored until the next
 * run. m_bOpeningPicker and m_bWritingDates keep the page from reacting to the focus and date
 * changes it causes itself. m_nLevel and m_bChartView decide which controls and lists are offered.
 */
#include "IncExpReportDlg.h"

#include "CashControls.h"
#include "ControlId.h"
#include "DatePeriodDlg.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PopupHost.h"
#include "Profile.h"
#include "ProjectSelectDlg.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

QDate DateOf(CTime time) {
    return QDate(time.GetYear(), time.GetMonth(), time.GetDay());
}

// A picker's date at 00:00:00; an empty time before 1970.
CTime TimeOf(const QDateTimeEdit* picker) {
    const QDate date = picker->date();
    if (!date.isValid() || date.year() < 1970) {
        return CTime();
    }
    return CTime(date.year(), date.month(), date.day(), 0, 0, 0);
}

// Zero seconds counts as empty too, which catches the default CTime that TimeOf returns for an
// invalid date or a year before 1970.
bool IsEmptyTime(CTime time) {
    return !time.IsValid() || time.GetTime() <= 0;
}

} // namespace

CIncExpReportDlg::CIncExpReportDlg(CPageContext& context, QWidget* parent)
    : CFunctionPage(u"收支统计报告", parent), m_tmFrom(CTime::GetCurrentTime()),
      m_tmTo(CTime::GetCurrentTime()), m_context(context) {
    CreateControls();
}

CIncExpReportDlg::~CIncExpReportDlg() {
    // The tip is a child of the page and is deleted only later, by the base class, so it can still
    // be used here.
    m_tipHint->HideHint();
}

void CIncExpReportDlg::CreateControls() {
    // Qt no longer clears the background before painting, so the page's painting must cover its
    // whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto skinButton = [this](int id, const char16_t* text) {
        return CashSkinButton(this, id, text);
    };
    auto button = [this](int id, const char16_t* text) { return CashButton(this, id, text); };
    auto box = [this](int id) {
        CSkinEdit* control = CashEdit(this, id);
        // Read-only: the text changes only through the pop-ups or the page's own setText calls, so
        // the filters can take it as it stands.
        control->setReadOnly(true);
        return control;
    };
    auto label = [this](int id, const char16_t* text) { return CashLabel(this, id, text); };
    // Any date: the page's own rules bound it.
    auto picker = [this](int id) {
        return CashDatePicker(this, id, QDate(1900, 1, 1), QDate(2999, 12, 31));
    };
    m_btnTitle = skinButton(1192, u"收支统计报告");
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    // The ids of the four boxes (1915, 1917, 1919, 1930) come back in lParam of WM_PICKER_CHOSEN.
    // Each must stay unique on the page, or OnMessage takes one choice for another.
    m_editType = box(1915);
    m_btnType = skinButton(1916, u"");
    m_editItem = box(1917);
    m_btnItem = skinButton(1918, u"");
    m_editPeriod = box(1919);
    m_btnPeriod = skinButton(1920, u"");
    m_dtpFrom = picker(1921);
    m_lblTo = label(1922, u"至");
    m_dtpTo = picker(1923);
    m_btnQuery = button(1929, u"统计(&S)");
    m_btnBack = button(1914, u"返回(&R)");
    m_btnExport = button(1927, u"导出(&E)");
    m_btnPrint = button(1925, u"打印(&P)");
    m_btnPreview = button(1926, u"预览");
    m_btnChartMode = skinButton(1928, u"");
    m_btnGridMode = skinButton(1530, u"");
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 1924);
    m_chart = new CMSChart(this);
    SetDlgCtrlID(m_chart, 1445);
    m_chart->hide();
    m_radBar = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radBar, 1544);
    m_radBar->setText(QStringLiteral("柱状图"));
    m_radPie = new CGrapRadioBox(this);
    SetDlgCtrlID(m_radPie, 1633);
    m_radPie->setText(QStringLiteral("饼图"));
    m_lblTopBefore = label(1932, u"金额前");
    m_editTopCount = box(1930);
    m_btnTopCount = skinButton(1931, u"");
    m_lblTopAfter = label(1933, u"名项目");
    m_btnBarUp = skinButton(2189, u"");
    m_btnBar = skinButton(2190, u"");
    m_btnBarDown = skinButton(2191, u"");
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setFocusPolicy(Qt::NoFocus);
    }
    m_tipHint = new CPPToolTip(this);
}

bool CIncExpReportDlg::OnInitDialog() {
    InitSkin();
    m_btnBack->hide();
    InitGridHeader();
    InitCellTypes();
    m_editPeriod->setText(QStringLiteral("本月"));
    // Keeps the year and month and sets the day to the first: "2024-05-17" is cut to "2024-05-"
    // and becomes "2024-05-01".
    m_tmFrom = m_sys.CString2CTime(m_sys.GetTimeNowShort().Left(8) + u"01");
    m_tmTo = CTime::GetCurrentTime();
    {
        const QSignalBlocker fromBlock(m_dtpFrom);
        const QSignalBlocker toBlock(m_dtpTo);
        m_dtpFrom->setDate(DateOf(m_tmFrom));
        m_dtpTo->setDate(DateOf(m_tmTo));
    }
    m_editTopCount->setText(QStringLiteral("5"));
    m_radBar->SetBkColor(0xFFFFFF);
    m_radPie->SetBkColor(0xFFFFFF);
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
    m_tipHint->SetAutoHideTime(2000);
    // m_strType and m_strItem may be set before this call; they then become the starting filters.
    m_editType->setText(QStringOf(m_strType));
    m_editItem->setText(QStringOf(m_strItem));
    EnableOutputs(false);
    // Connected only after the texts and dates are set, so filling the controls starts no handler.
    // OnTypeTextChanged is therefore called by hand next, to bring m_strType and the view buttons
    // in line with the box.
    ConnectControls();
    OnTypeTextChanged();
    LayoutControls(TRUE);
    LoadGroupSetting();
    // Journal entries and bills paid change the income and expense figures.
    WatchFigures(m_context, CPageContext::FiguresAccounts);
    return true;
}

void CIncExpReportDlg::RefreshFigures() {
    // Other pages' changes repeat a run but never start the first one.
    if (m_bStatisticsRun) {
        OnStatistics();
    }
}

void CIncExpReportDlg::ConnectControls() {
    connect(m_btnQuery, &QPushButton::clicked, this, [this] { OnStatistics(); });
    connect(m_btnBack, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(m_btnExport, &QPushButton::clicked, this, [this] { OnExport(); });
    // PreTranslateKey passes the same numbers for Enter on these buttons, 2 for print and 4 for
    // preview; keep the two places in step.
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { PrintReport(2); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { PrintReport(4); });
    connect(m_btnChartMode, &QPushButton::clicked, this, [this] { ToggleView(); });
    connect(m_btnGridMode, &QPushButton::clicked, this, [this] { ToggleView(); });
    connect(m_radBar, &QPushButton::clicked, this, [this] { OnChartKind(0); });
    connect(m_radPie, &QPushButton::clicked, this, [this] { OnChartKind(1); });
    connect(m_btnType, &QPushButton::clicked, this, [this] { OnTypeDrop(); });
    connect(m_btnItem, &QPushButton::clicked, this, [this] { OnItemDrop(); });
    connect(m_btnPeriod, &QPushButton::clicked, this, [this] { OnPeriodDrop(); });
    connect(m_btnTopCount, &QPushButton::clicked, this, [this] { OnTopCountDrop(); });
    connect(m_editType, &QLineEdit::textChanged, this, [this] { OnTypeTextChanged(); });
    connect(m_dtpFrom, &QDateTimeEdit::dateChanged, this, [this] { OnFromDateChanged(); });
    connect(m_dtpTo, &QDateTimeEdit::dateChanged, this, [this] { OnToDateChanged(); });
    connect(m_pGrid, &CSpreadGrid::activeCellChanged, this, [this](int, int) { HighlightRow(); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, [this](int, int) { ShowDetail(); });
    connect(m_pGrid, &CSpreadGrid::buttonClicked, this, [this](int col, int row) {
        m_pGrid->SetActiveCell(col, row);
        if (col == ColDetail && row > 0 && m_nLevel == 1) {
            ShowDetail();
        }
        // The level is read again because ShowDetail may have run in between. Only a page still at
        // level 1 has its active cell moved to column 0, off the button column.
        if (m_nLevel == 1) {
            m_pGrid->SetActiveCell(0, row);
        }
    });
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this,
            [this](int, int) { m_tipHint->HideHint(); });
    // Up and Down are marked handled because MoveGridRow has already moved the row; the grid's own
    // step would come on top. Escape and Enter are swallowed without any action.
    connect(m_pGrid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) {
                if (key == Qt::Key_Down || key == Qt::Key_Up) {
                    m_tipHint->HideHint();
                    MoveGridRow(key == Qt::Key_Down);
                    *handled = true;
                } else if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                    *handled = true;
                }
            });
    // Keys reach the page before the control that has the focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        // Covers the children that exist now, at any depth, including the inner widgets of the
        // grid and date pickers. The pop-ups are created later and do not get the filter.
        child->installEventFilter(this);
    }
}

// An empty string stands for no restriction; the word shown in the box must not be used as a type.
// ItemFilter does the same with the picker's row for all items.
CString CIncExpReportDlg::TypeFilter() const {
    CString type = m_editType->GetWindowText();
    return type == u"全部" ? CString() : type;
}

CString CIncExpReportDlg::ItemFilter() const {
    CString item = m_editItem->GetWindowText();
    return item == CProjectSelectDlg::kAllRow ? CString() : item;
}

// Runs the statistics whatever the setting holds. OnInitDialog and the type choice in OnMessage
// rely on this and make no run of their own.
void CIncExpReportDlg::LoadGroupSetting() {
    const CString value =
        GetPrivateProfileString(u"QUERYALLACC", u"SHOWACCGROUPDATA", u"0", u"\\AWMain.ini");
    if (value == u"1") {
        m_nGroupFlag = 1; // once on, it stays on while the page lives
    }
    OnStatistics();
}

void CIncExpReportDlg::OnTypeTextChanged() {
    // Stored as shown, so "全部" stays "全部" here; TypeFilter is what turns it into an empty filter.
    m_strType = m_editType->GetWindowText();
    if (m_nLevel != 1) {
        return;
    }
    // At level 1 the switch between grid and chart needs one definite type, so it disappears for
    // "全部" and for an empty box.
    const bool shown = m_strType != u"全部" && !m_strType.IsEmpty();
    m_btnChartMode->setVisible(shown);
    m_btnGridMode->setVisible(shown);
}

void CIncExpReportDlg::HidePopups() {
    for (QWidget* popup :
         std::initializer_list<QWidget*>{m_pListPicker, m_pPeriodPicker, m_pItemPicker}) {
        // Each pointer stays null until its drop-down is first opened.
        if (popup != nullptr) {
            popup->hide();
        }
    }
}

void CIncExpReportDlg::OnTypeDrop() {
    if (m_pListPicker == nullptr) {
        m_pListPicker = new CDatePeriodDlg(this);
    }
    // The list with the "all" entry is used only for the grid at level 1. In the chart or at
    // another level a single type has to be chosen.
    const int list = m_nLevel == 1 && !m_bChartView ? CDatePeriodDlg::TypeIncomeExpenseAll
                                                    : CDatePeriodDlg::TypeIncomeExpense;
    // setFocus delivers FocusIn at once, and eventFilter would answer it by queuing a second
    // opening. The flag must therefore be set before the focus moves and cleared after the pop-up
    // shows; the other three drop-downs do the same.
    m_bOpeningPicker = TRUE;
    m_editType->setFocus(); // its keys drive the pop-up
    m_pListPicker->ShowBelow(m_editType, nullptr, nullptr, CPopupHost::MainWindow(), list);
    m_bOpeningPicker = FALSE;
}

void CIncExpReportDlg::OnItemDrop() {
    if (m_pListPicker != nullptr) {
        m_pListPicker->hide();
    }
    if (m_pItemPicker == nullptr) {
        m_pItemPicker = new CProjectSelectDlg(this, m_context, TRUE);
    }
    m_bOpeningPicker = TRUE;
    m_editItem->setFocus(); // its keys drive the pop-up
    // The current type goes along so that the pop-up can limit its items to it; "全部" is passed as
    // an empty string.
    m_pItemPicker->ShowBelow(m_editItem, CString(), TypeFilter(), 0, TRUE);
    m_bOpeningPicker = FALSE;
}

void CIncExpReportDlg::OnPeriodDrop() {
    if (m_pPeriodPicker == nullptr) {
        m_pPeriodPicker = new CDatePeriodDlg(this);
    }
    m_bOpeningPicker = TRUE;
    m_editPeriod->setFocus(); // its keys drive the pop-up
    // The pop-up gets both date pickers and writes to them directly. The date handlers ignore
    // these changes while it is visible, and OnMessage reads the dates after the choice.
    m_pPeriodPicker->ShowBelow(m_editPeriod, m_dtpFrom, m_dtpTo, CPopupHost::MainWindow(),
                               CDatePeriodDlg::TypePeriod);
    m_bOpeningPicker = FALSE;
}

void CIncExpReportDlg::OnTopCountDrop() {
    // The same pop-up object serves the type box and the top count box; the anchor passed to
    // ShowBelow tells them apart, and its id comes back in OnMessage.
    if (m_pListPicker == nullptr) {
        m_pListPicker = new CDatePeriodDlg(this);
    }
    m_bOpeningPicker = TRUE;
    m_editTopCount->setFocus(); // its keys drive the pop-up
    m_pListPicker->ShowBelow(m_editTopCount, nullptr, nullptr, CPopupHost::MainWindow(),
                             CDatePeriodDlg::TypeCount);
    m_bOpeningPicker = FALSE;
}

void CIncExpReportDlg::OnFromDateChanged() {
    // The period pop-up sets both dates and then its own name; our writes are no change.
    if (m_bWritingDates || (m_pPeriodPicker != nullptr && m_pPeriodPicker->isVisible())) {
        return;
    }
    m_tmFrom = TimeOf(m_dtpFrom);
    m_tmTo = TimeOf(m_dtpTo);
    // The order of the corrections matters. A date in 1965 is empty after TimeOf and becomes
    // today; one in 1985 passes this test and is raised to 1999-12-31 by the next. The limit by
    // the end date comes last, so it holds for the replaced values too.
    if (IsEmptyTime(m_tmFrom)) {
        m_tmFrom = CTime::GetCurrentTime();
    }
    if (m_tmFrom.GetYear() < 2000) {
        m_tmFrom = m_sys.CString2CTime(u"1999-12-31 00:00:00");
    }
    // An empty end date is left out of the comparison, otherwise it would count as earlier and
    // pull the start date down to empty.
    if (!IsEmptyTime(m_tmTo) && m_tmFrom > m_tmTo) {
        m_tmFrom = m_tmTo;
    }
    // setDate emits dateChanged when the corrected date differs from the one shown, which would
    // enter this handler again. The figures are not recalculated here; that waits for the next
    // run.
    m_bWritingDates = TRUE;
    m_dtpFrom->setDate(DateOf(m_tmFrom));
    m_editPeriod->setText(QStringLiteral("自定义"));
    m_bWritingDates = FALSE;
    repaint();
}

void CIncExpReportDlg::OnToDateChanged() {
    if (m_bWritingDates || (m_pPeriodPicker != nullptr && m_pPeriodPicker->isVisible())) {
        return;
    }
    m_tmFrom = TimeOf(m_dtpFrom);
    m_tmTo = TimeOf(m_dtpTo);
    if (IsEmptyTime(m_tmTo)) {
        m_tmTo = CTime::GetCurrentTime();
    }
    // The edited end gives way, not the start: with a start of 2024-05-10, an end of 2024-05-03 is
    // set back to 2024-05-10. An empty start is never later, so it changes nothing.
    if (m_tmTo < m_tmFrom) {
        m_tmTo = m_tmFrom;
    }
    m_bWritingDates = TRUE;
    m_dtpTo->setDate(DateOf(m_tmTo));
    m_editPeriod->setText(QStringLiteral("自定义"));
    m_bWritingDates = FALSE;
    repaint();
}

void CIncExpReportDlg::OnChartKind(int kind) {
    // Set before the run so that OnStatistics already sees the new kind, 0 for bars and 1 for the
    // pie. The page sets both radio boxes itself, so exactly one of them is checked afterwards.
    m_nChartKind = kind;
    OnStatistics();
    m_radBar->SetCheckState(kind == 0 ? 1 : 0);
    m_radPie->SetCheckState(kind == 1 ? 1 : 0);
    ShowScrollPieces(false);
}

bool CIncExpReportDlg::IsInGrid(const QWidget* widget) const {
    // Climbs the parents because focus and keys can belong to a widget inside the grid and not to
    // the grid itself.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == m_pGrid) {
            return true;
        }
    }
    return false;
}

void CIncExpReportDlg::MoveGridRow(bool down) {
    const int last = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow();
    if (down) {
        // Wraps at both ends: with 17 rows, Down on row 17 goes to 1 and Up on row 1 goes to 17.
        // Up from row 0 also goes to the last row.
        row = row >= last ? 1 : row + 1;
    } else {
        row = row <= 1 ? last : row - 1;
    }
    m_pGrid->SetActiveCell(1, row);
    m_pGrid->ShowCell(1, row);
    HighlightRow();
}

// Returns true when the key is used up and must not reach the control. Escape is always used up,
// so it cannot close or leave the page.
bool CIncExpReportDlg::PreTranslateKey(QWidget* target, int key) {
    if (key == Qt::Key_Escape) {
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return false;
    }
    // Has to come before the button tests: with a pop-up open, Enter belongs to its choice and
    // must not start a button's action.
    for (QWidget* popup :
         std::initializer_list<QWidget*>{m_pListPicker, m_pPeriodPicker, m_pItemPicker}) {
        if (popup != nullptr && popup->isVisible()) {
            return false; // the pop-up takes its anchor's Enter
        }
    }
    if (target == m_btnType) {
        OnTypeDrop();
    } else if (target == m_btnItem) {
        OnItemDrop();
    } else if (target == m_btnPeriod) {
        OnPeriodDrop();
    } else if (target == m_btnTopCount) {
        OnTopCountDrop();
    } else if (target == m_btnQuery) {
        OnStatistics();
    } else if (target == m_btnPrint) {
        PrintReport(2);
    } else if (target == m_btnPreview) {
        PrintReport(4);
    } else if (target == m_btnExport) {
        OnExport();
    } else if (target == m_btnChartMode || target == m_btnGridMode) {
        ToggleView();
    }
    // Enter is used up even on a control that has no action here, such as a date picker.
    return true;
}

bool CIncExpReportDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Keys inside the grid are left to the grid, whose keyPressed signal is handled in
        // ConnectControls.
        if (widget != nullptr && !IsInGrid(widget) &&
            PreTranslateKey(widget, static_cast<QKeyEvent*>(event)->key())) {
            m_tipHint->HideHint();
            return true;
        }
        break;
    // A focus that returns because a pop-up closed has PopupFocusReason; reacting to it would open
    // the drop-down again right after a choice.
    case QEvent::FocusIn: {
        // The read-only boxes open their drop-down when the focus comes to them.
        if (m_bOpeningPicker ||
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
            break;
        }
        auto opening = [](QWidget* popup) { return popup != nullptr && popup->isVisible(); };
        if (opening(m_pListPicker) || opening(m_pPeriodPicker) || opening(m_pItemPicker)) {
            break;
        }
        if (watched == m_editType) {
            // Queued, so the pop-up opens after the focus change is complete and not in the middle
            // of its delivery. With the page as context, the call is dropped if the page is
            // destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { OnTypeDrop(); }, Qt::QueuedConnection);
        } else if (watched == m_editItem) {
            QMetaObject::invokeMethod(
                this, [this] { OnItemDrop(); }, Qt::QueuedConnection);
        } else if (watched == m_editPeriod) {
            QMetaObject::invokeMethod(
                this, [this] { OnPeriodDrop(); }, Qt::QueuedConnection);
        } else if (watched == m_editTopCount) {
            QMetaObject::invokeMethod(
                this, [this] { OnTopCountDrop(); }, Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_tipHint->HideHint();
        break;
    default:
        break;
    }
    return CFunctionPage::eventFilter(watched, event);
}

void CIncExpReportDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_tipHint->HideHint();
    // Only a release on the page itself closes the pop-ups; a release on a child control passes
    // through eventFilter, which hides just the hint.
    HidePopups();
    CFunctionPage::mouseReleaseEvent(event);
}

LRESULT CIncExpReportDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PICKER_CHOSEN) {
        return CFunctionPage::OnMessage(message, wParam, lParam);
    }
    // lParam holds the id of the box the pop-up was opened for.
    if (lParam == GetDlgCtrlID(m_editType)) {
        // Called directly because choosing the type already shown changes no text and so emits no
        // textChanged.
        OnTypeTextChanged();
        LoadGroupSetting();
    } else if (lParam == GetDlgCtrlID(m_editTopCount)) {
        const CString count = m_editTopCount->GetWindowText();
        if (!count.IsEmpty()) {
            // _wtoi reads the leading digits, so "5" gives 5 and a text without digits gives 0. An
            // empty box keeps the previous count.
            m_nTopCount = _wtoi(count);
            OnStatistics();
            ShowScrollPieces(false);
        }
    } else if (lParam == GetDlgCtrlID(m_editItem)) {
        m_strItem = m_editItem->GetWindowText();
    } else if (lParam == GetDlgCtrlID(m_editPeriod)) {
        // The date handlers skipped the pop-up's changes, so both times are taken over here, each
        // at 00:00:00.
        m_tmFrom = TimeOf(m_dtpFrom);
        m_tmTo = TimeOf(m_dtpTo);
    }
    return 0;
}
