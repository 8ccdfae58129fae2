#pragma once

// What every report page shares beyond its own queries: the period bounds and their
// clamping, the grid's visible rows, total rows and row highlight, the guard around a
// business-logic call, print staging with the print dialog, grid export and the chart
// rows. Pages call these from their handlers; none of them keeps state.

#include "CString.h"
#include "CTime.h"
#include "WinTypes.h"

#include <functional>

class CMSChart;
class CPageContext;
class CSpreadGrid;
class QDateTimeEdit;
class QWidget;

// Colours of report grids.
constexpr COLORREF kReportText = 0x3C3C3C;
constexpr COLORREF kReportRowBack = 0xFFFFFF;
constexpr COLORREF kReportSelectedBack = 0xFFEBE1;
constexpr COLORREF kReportTotalBack = 0xF0F0F0;
constexpr COLORREF kReportTotalText = 0xA50000;
constexpr int kReportHeaderHeight = 26;
constexpr int kReportRowHeight = 23;
// The grid's own frame, above and below its rows.
constexpr int kReportGridFrame = 2;

// The period bounds of one page and which bound gives way when from passes to.
struct ReportDateRule {
    enum GiveWay {
        OtherBoundMoves,    // a from after to moves to up; a to before from moves from down
        ChangedBoundReturns // the changed bound is set back to the other one
    };
    int firstYear = 2000; // a time with a year below it becomes `below`
    CTime below;
    int lastYear = 0; // a time with a year above it becomes `above`; 0: no upper bound
    CTime above;
    bool emptyIsNow = false; // an empty time becomes now; else it becomes `below`
    GiveWay giveWay = OtherBoundMoves;

    // The sales and purchase statistics: 2000-01-01 up to 2099-12-31, the other bound moves.
    static ReportDateRule BillStatistics();
    // Most other report pages: a year below 2000 becomes 1999-12-31, an empty time now, and
    // the changed bound returns to the other one.
    static ReportDateRule Common();
};

// Clamps the changed time to the rule's bounds and keeps from <= to the rule's way.
void ClampReportPeriod(const ReportDateRule& rule, bool fromChanged, CTime& from, CTime& to);

// "year-month-day" to 00:00:00 local time without the 2038 limit of CSysBLL's helper
// (years kept within 2000..2099, the pickers' range); what cannot be read is today.
CTime ReportTimeFromText(const CString& text);
// "%Y-%m-%d".
CString ReportTimeText(CTime time);
// A picker's date at 00:00:00 local time; an empty time when it lies before 1970.
CTime PickerTime(const QDateTimeEdit* picker);
void SetPickerTime(QDateTimeEdit* picker, CTime time);

// Visible grid rows for the room left (height less top, margin and header allowance):
// room / 23 + 1, at least minRows; one more when that is still below the grid's rows.
int ReportVisibleRows(int room, int minRows, int gridRows);

// A drop button in its place: the arrow picture at its own size, centred (stretched, its
// caps would look like two arrows).
void PlaceDropButton(QWidget* button, int left, int top, int right, int bottom);

// A total or subtotal row: background 0xF0F0F0 and text 0xA50000 over the whole row.
void SetReportTotalRow(CSpreadGrid* grid, int row);
// Gives the previously highlighted row its normal colours and the row the selected ones
// over columns 1..lastCol; returns the row, now the highlighted one. Rows below 1 and
// beyond the grid leave the highlight as it was.
int HighlightReportRow(CSpreadGrid* grid, int previous, int row, int lastCol);

// Runs a business-logic call of a page. A database exception out of it is caught here,
// logged and shown in the message box under the page; false then, and the page shows an
// empty result.
bool RunReportCall(QWidget* page, const std::function<void()>& call);

// What a page hands the print dialog for one report.
struct ReportPrintJob {
    CString noteFile;
    CString noteType;
    CString caption;
    int action = 2; // 2 print, 4 preview
};
// Runs the staging (its result, the entries through count, a failure's text through
// error), then, when it staged entries, the print dialog through the dialog runner. A
// failed staging shows its text (or, when it gave none, a text of ours) and opens nothing.
// TRUE when the dialog ran.
using ReportStaging = std::function<int(long& count, CString& error)>;
BOOL PrintReportJob(CPageContext& context, QWidget* page, const ReportPrintJob& job,
                    const ReportStaging& staging);

// The grid's visible cells into an .xlsx file proposed as "<title>_<time stamp>.xlsx".
BOOL ExportReportGrid(CSpreadGrid* grid, const CString& title);

// Chart rows as the chart queries give them, (label, value as text) pairs: the first count
// rows with a label go to the chart, with its type and the money decimals, and it redraws.
void ShowReportChart(CMSChart* chart, const CString (*pairs)[2], int count, int type,
                     int moneyDecimals);
