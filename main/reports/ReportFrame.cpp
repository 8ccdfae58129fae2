/*
 * Does the work report pages share without keeping state: what a page must remember, such as its
 * period or highlighted row, is passed in and comes back by reference or return value. PickerTime,
 * ClampReportPeriod and SetPickerTime form a round trip from a picker through the date rule and
 * back. RunReportCall turns a database exception into a log entry, a message and false.
 * PrintReportJob builds on it and opens the print dialog only after a staging that succeeded with
 * at least one entry.
 */
#include "ReportFrame.h"

#include "BillEditDlg.h"
#include "CppSQLite3.h"
#include "DialogRunner.h"
#include "MSChart.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "SkinImageCache.h"
#include "SpreadGrid.h"
#include "SuperLog.h"
#include "Util.h"

#include <QDate>
#include <QDateTimeEdit>

#include <algorithm>
#include <vector>

namespace {

CTime Day(int year, int month, int day) {
    return CTime(year, month, day, 0, 0, 0);
}

// The bound an out-of-range or empty time becomes; the time itself when it is in range.
CTime Bounded(const ReportDateRule& rule, CTime time) {
    // This test comes first so that no year is read from an empty or invalid time.
    if (time.GetTime() == 0 || !time.IsValid()) {
        // Now carries the time of day, so an emptied from can lie after a to of today 00:00;
        // ClampReportPeriod then settles the order.
        return rule.emptyIsNow ? CTime::GetCurrentTime() : rule.below;
    }
    if (time.GetYear() < rule.firstYear) {
        return rule.below;
    }
    if (rule.lastYear > 0 && time.GetYear() > rule.lastYear) {
        return rule.above;
    }
    return time;
}

} // namespace

ReportDateRule ReportDateRule::BillStatistics() {
    ReportDateRule rule;
    rule.firstYear = 2000;
    rule.below = Day(2000, 1, 1);
    rule.lastYear = 2100;
    rule.above = Day(2099, 12, 31);
    rule.emptyIsNow = false;
    rule.giveWay = OtherBoundMoves;
    return rule;
}

ReportDateRule ReportDateRule::Common() {
    ReportDateRule rule;
    rule.firstYear = 2000;
    // This bound itself lies below firstYear, so clamping it again gives the same day.
    rule.below = Day(1999, 12, 31);
    // With no upper year Bounded does not reach its upper branch, which is why above stays unset.
    rule.lastYear = 0;
    rule.emptyIsNow = true;
    rule.giveWay = ChangedBoundReturns;
    return rule;
}

void ClampReportPeriod(const ReportDateRule& rule, bool fromChanged, CTime& from, CTime& to) {
    CTime& changed = fromChanged ? from : to;
    // The reference writes straight into the caller's variable. Only the changed bound is checked
    // against the rule; the other is taken as it comes.
    changed = Bounded(rule, changed);
    if (from <= to) {
        return;
    }
    // Either the other bound follows the changed one or the changed one goes back.
    const bool otherMoves = rule.giveWay == ReportDateRule::OtherBoundMoves;
    // With from changed to May 10 and to at May 3, OtherBoundMoves gives May 10 for both and
    // ChangedBoundReturns gives May 3 for both. With to changed to May 3 and from at May 10, the
    // results are May 3 and May 10.
    if (fromChanged == otherMoves) {
        to = from;
    } else {
        from = to;
    }
}

CTime ReportTimeFromText(const CString& text) {
    return CBillEditDlg::BillDateFromText(text);
}

CString ReportTimeText(CTime time) {
    CString text;
    if (!time.IsValid()) {
        return text;
    }
    text.Format(u"%d-%02d-%02d", time.GetYear(), time.GetMonth(), time.GetDay());
    return text;
}

CTime PickerTime(const QDateTimeEdit* picker) {
    const QDate date = picker->date();
    if (!date.isValid() || date.year() < 1970) {
        return CTime();
    }
    return Day(date.year(), date.month(), date.day());
}

void SetPickerTime(QDateTimeEdit* picker, CTime time) {
    if (!time.IsValid()) {
        return;
    }
    picker->setDate(QDate(time.GetYear(), time.GetMonth(), time.GetDay()));
}

int ReportVisibleRows(int room, int minRows, int gridRows) {
    // Integer division drops a partly visible row and the 1 adds it back. Room 230 with minRows 5
    // gives 11 rows; a grid of 20 rows makes it 12, a grid of 11 leaves it at 11.
    int rows = std::max(room / kReportRowHeight + 1, minRows);
    if (rows < gridRows && rows > minRows) {
        ++rows;
    }
    return rows;
}

void PlaceDropButton(QWidget* button, int left, int top, int right, int bottom) {
    const QImage* picture =
        CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\droparrow_normal.bmp");
    // Without a usable picture, or with one at least as wide as the slot, the button fills the
    // slot, and a negative size becomes 0.
    if (picture == nullptr || picture->isNull() || picture->width() >= right - left) {
        button->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
        return;
    }
    // A picture 8 wide in a slot from 100 to 120 starts at 106. One taller than the slot starts at
    // its top and is cut to its height.
    const int x = left + (right - left - picture->width()) / 2;
    const int y = top + std::max(0, (bottom - top - picture->height()) / 2);
    button->setGeometry(x, y, picture->width(), std::min(picture->height(), bottom - top));
}

void SetReportTotalRow(CSpreadGrid* grid, int row) {
    CUtil::SetRowFontColor(grid, row, kReportTotalBack, kReportTotalText);
}

int HighlightReportRow(CSpreadGrid* grid, int previous, int row, int lastCol) {
    if (grid == nullptr || row < 1 || row > grid->GetMaxRows()) {
        return previous;
    }
    // The earlier row is checked again because the grid may have shrunk since. It is repainted
    // first, so a row highlighted twice ends in the selected colours.
    if (previous >= 1 && previous <= grid->GetMaxRows()) {
        grid->SetColorRange(1, previous, lastCol, previous, kReportRowBack, kReportText);
    }
    grid->SetColorRange(1, row, lastCol, row, kReportSelectedBack, kReportText);
    return row;
}

bool RunReportCall(QWidget* page, const std::function<void()>& call) {
    try {
        // Only CppSQLite3Exception is caught here; other exceptions pass on to the caller.
        call();
        return true;
    } catch (const CppSQLite3Exception& e) {
        CString line;
        line.Format(u"报表查询失败 %d,%s", e.errorCode(), e.errorMessage());
        CSuperLog::WriteLog(line, enLogLevelError, true);
        CString text;
        text.Format(u"统计失败！\r\n%s", e.errorMessage());
        ShowMsgBox(u"提示", text.GetString(), 48, 0, page);
    }
    return false;
}

BOOL PrintReportJob(CPageContext& context, QWidget* page, const ReportPrintJob& job,
                    const ReportStaging& staging) {
    long count = 0;
    CString error;
    int result = -1;
    if (!RunReportCall(page, [&] { result = staging(count, error); })) {
        return FALSE;
    }
    // Failure is judged by the result alone, unlike in RunDebtPrint, which goes by the text.
    if (result < 0) {
        const CString text = error.IsEmpty() ? CString(u"打印数据准备失败！") : error;
        ShowMsgBox(u"提示", text.GetString(), 48, 0, page);
        return FALSE;
    }
    if (count <= 0) {
        return FALSE;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = 1;
    request.m_strNoteFile = job.noteFile;
    request.m_strNoteType = job.noteType;
    request.m_nAction = job.action;
    request.m_strCaption = job.caption;
    CDialogRunner::Current().RunNotePrint(context, request);
    return TRUE;
}

BOOL ExportReportGrid(CSpreadGrid* grid, const CString& title) {
    return CUtil::ExportGridToExcel(grid, title);
}

void ShowReportChart(CMSChart* chart, const CString (*pairs)[2], int count, int type,
                     int moneyDecimals) {
    if (chart == nullptr) {
        return;
    }
    std::vector<CMSChart::DataPoint> rows;
    for (int i = 0; i < count; ++i) {
        // Rows without a label are skipped, not counted as the end: labels A, empty, C with count
        // 3 give two points. The caller's array must hold count rows.
        if (pairs[i][0].IsEmpty()) {
            continue;
        }
        rows.push_back({pairs[i][0], _wtof(pairs[i][1])});
    }
    chart->SetChartData(rows);
    chart->SetChartType(type);
    chart->SetLabelDecimals(moneyDecimals);
    chart->Refresh();
    chart->show();
}
