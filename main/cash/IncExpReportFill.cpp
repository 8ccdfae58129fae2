// CIncExpReportDlg: the queries of both levels, the chart, drill-down, print and export.

#include "IncExpReportDlg.h"

#include "DialogRunner.h"
#include "MSChart.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "ProjectSelectDlg.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateTimeEdit>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

namespace {

const char16_t* const kCaption = u"收支统计报告";
const char16_t* const kIncome = u"收入";
// Bounds the currency cells on both sides of zero in InitCellTypes.
constexpr double kMoneyLimit = 1e15;
constexpr COLORREF kGroupBack = 0xFFFFFF;
// A COLORREF keeps red in its low byte and blue in its high one, so this value is blue, not red.
constexpr COLORREF kGroupText = 0xFF0000;
constexpr COLORREF kSubtotalBack = 0xF0F0F0;
constexpr COLORREF kSubtotalText = 0xA50000;
constexpr COLORREF kButtonText = 0x6F5033;

// One entry of the detail list as the grid shows it.
struct DetailRow {
    CString date;
    CString code;
    CString desp;
    CString partner;
    CString item;
    CString kind;
    CString type;
    CString id;
    // Holds the income or the expense figure of the entry, whichever its type selects in
    // FillDetail.
    double amount = 0;
};

// Shows the wait cursor for the length of a scope. Qt keeps override cursors on a stack, so one
// set needs exactly one restore; a copy would restore twice, hence the deleted copy operations.
class CWaitCursor {
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

} // namespace

// Also the rounding step of the page: sums pass through this text and come back by _wtof. That
// function stops at the first character that is not part of a number, so the format must not group
// thousands; "1,234.50" would be read back as 1.
CString CIncExpReportDlg::MoneyText(double value) const {
    CString text;
    text.Format(m_context.m_strMoneyFmt, value);
    return text;
}

CString CIncExpReportDlg::CellText(int col, int row) const {
    return CStringOf(m_pGrid->GetText(col, row));
}

// An empty error text still gives a message, the general one, so a failure without details does
// not go unnoticed.
void CIncExpReportDlg::ShowFailure(const CString& error) {
    const CString text = error.IsEmpty() ? CString(u"操作失败!") : error;
    ShowMsgBox(kCaption, text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
}

// Depends on m_nLevel, so the level must be set before the call. FillReport runs it for each
// query, because its clearing starts at row 1 and would leave the other level's headings in row 0.
void CIncExpReportDlg::InitGridHeader() {
    CSpreadGrid* grid = m_pGrid;
    // Row selection and the look of the totals row.
    CUtil::InitGridStyle(grid, FALSE, TRUE);
    grid->SetMaxCols(kLastCol);
    grid->SetColHeaderRows(1);
    grid->SetOperationMode(CSpreadGrid::OperationRow);
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    grid->SetHeaderAutoMerge(false);
    grid->SetRowHeaderAutoNumbers(false);
    grid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    grid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    // Indexed by column number from 0 to kLastCol, so both lists need eleven entries in the order
    // of the column enums.
    static const char16_t* const kSummary[] = {
        u"行号", u"收支项目", u"收入", u"支出", u"结余", u"AccType", u"", u"", u"", u"", u"操作"};
    static const char16_t* const kDetail[] = {
        u"行号", u"业务日期",    u"业务编号",    u"摘要",      u"往来单位", u"收支项目",
        u"金额", u"ProjectType", u"AccountType", u"AccountID", u""};
    const char16_t* const* headers = m_nLevel == 1 ? kSummary : kDetail;
    for (int col = 0; col <= kLastCol; ++col) {
        grid->SetText(col, 0, CString(headers[col]));
    }
    // The general height goes first; rows 0 and 1 then take the taller one. In the other order the
    // general height would overwrite it.
    grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    grid->SetRowHeight(0, kHeaderHeight);
    grid->SetRowHeight(1, kHeaderHeight);
    grid->SetText(0, 1, CString(u"合计"));
    // The lower bound keeps the ratios from being applied to a zero or very small page width.
    const int W = std::max(width(), 200);
    if (m_nLevel == 1) {
        // One ratio per column, 0 to 10. Columns with ratio 0 are still filled: ShowDetail reads
        // the entry type back from ColAccType.
        CUtil::SetColWidthsByRatio(grid, W, 11, 0.06, -1, 0.15, 0.15, 0, 0, 0, 0, 0, 0, 0.06);
    } else {
        CUtil::SetColWidthsByRatio(grid, W, 11, 0.06, 0.10, 0.12, 0.15, -1, 0.15, 0.20, 0, 0, 0, 0);
    }
}

void CIncExpReportDlg::InitCellTypes() {
    CSpreadGrid* grid = m_pGrid;
    const CSpreadCellType money =
        CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kMoneyLimit, kMoneyLimit, true);
    // Plain text for the whole grid comes first, and the money columns are then set over it;
    // swapping the two would lose the currency type.
    grid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    if (m_nLevel == 1) {
        grid->SetCellType(ColIn, CSpreadGrid::AllRows, ColBalance, CSpreadGrid::AllRows, money);
    } else {
        grid->SetCellType(ColAmount, CSpreadGrid::AllRows, money);
        // The totals row has figures from ColAmount (6) on, so the five columns before it are
        // joined into one cell.
        grid->AddCellSpan(1, 1, 5, 1);
    }
    grid->SetCellFont(CSpreadGrid::AllCols, 1, SkinFont(12, 700));
}

// Row 1 is the totals row, so row 2 shows number 1. The loop runs to the grid's row limit, blank
// filler rows included, and therefore has to be repeated whenever that limit grows.
void CIncExpReportDlg::NumberRows() {
    m_pGrid->SetText(0, 1, CString(u"合计"));
    for (int row = 2; row <= m_pGrid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row - 1);
        m_pGrid->SetText(0, row, number);
    }
}

void CIncExpReportDlg::EnableOutputs(bool enable) {
    for (QWidget* button : std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport}) {
        button->setEnabled(enable);
    }
}

// Copies the controls into the members before querying. DrawChart and PrintReport use the stored
// dates, so they cover the period of the last run even when the date fields have been changed
// since.
void CIncExpReportDlg::OnStatistics() {
    m_bStatisticsRun = true;
    HidePopups();
    m_tmFrom = CTime(m_dtpFrom->date().year(), m_dtpFrom->date().month(), m_dtpFrom->date().day(),
                     0, 0, 0);
    m_tmTo = CTime(m_dtpTo->date().year(), m_dtpTo->date().month(), m_dtpTo->date().day(), 0, 0, 0);
    m_strType = m_editType->GetWindowText();
    m_strItem = m_editItem->GetWindowText();
    // The grid is hidden while it is refilled. It comes back if it was visible before or if the
    // page is in grid view; the second case covers OnBack, which hides the grid itself before
    // calling here.
    const bool shown = m_pGrid->isVisible();
    m_pGrid->hide();
    FillReport(TypeFilter(), ItemFilter(), m_sys.CTime2CString(m_tmFrom),
               m_sys.CTime2CString(m_tmTo));
    if (shown || !m_bChartView) {
        m_pGrid->show();
    }
}

void CIncExpReportDlg::FillReport(CString type, CString item, const CString& from,
                                  const CString& to) {
    CSpreadGrid* grid = m_pGrid;
    // Repainting stays off until the rows are complete. Database exceptions are caught below, so a
    // failed query also reaches the line that turns it on again.
    grid->SetRedraw(false);
    grid->ClearRange(1, 1, kLastCol, grid->GetMaxRows(), CSpreadGrid::ClearAll);
    // Has to go together with the rows it describes; otherwise HighlightRow would paint old group
    // colours on ordinary rows.
    m_rowLooks.clear();
    InitGridHeader();
    InitCellTypes();
    m_strErr.Empty();
    long count = 0;
    bool read = true;
    try {
        if (m_nLevel == 1) {
            CppSQLite3Query query =
                m_acc.GetAccReportList(m_context.m_db, type, item, from, to, count, m_strErr);
            // A null query means the read failed, which is different from a query without records;
            // that one is valid and gives an empty report.
            read = !query.isNull();
            // One row more for the totals. With 3 items that is 4 rows, and with 16 visible rows
            // the grid still gets 16, the rest blank.
            m_nGridRows = static_cast<int>(count) + 1;
            m_lResultCount = count;
            m_lSummaryCount = count;
            grid->SetMaxRows(std::max(m_nGridRows, m_nVisibleRows));
            NumberRows();
            if (read) {
                FillSummary(query);
            }
        } else {
            // A drill-down shows the item's own entries, not those of every item whose name
            // contains it.
            CppSQLite3Query query = m_acc.GetAccReportDetailList(m_context.m_db, type, item, from,
                                                                 to, count, m_strErr, true);
            read = !query.isNull();
            // The largest size grouping can need: if every entry is its own group, it takes a
            // header, the entry and a subtotal. 4 entries reserve 13 rows including the totals;
            // FillDetail cuts off what is not used.
            m_nGridRows = static_cast<int>(m_nGroupFlag ? 3 * count + 1 : count + 1);
            m_lResultCount = count;
            grid->SetMaxRows(std::max(m_nGridRows, m_nVisibleRows));
            NumberRows();
            if (read) {
                FillDetail(query);
            }
        }
    } catch (const CppSQLite3Exception& e) {
        m_strErr = e.errorMessage();
        read = false;
    }
    // Removes rows written before the failure. The zero count disables print, preview and export
    // below, and a last row of 1 sends the cursor to the totals row.
    if (!read) {
        grid->ClearRange(1, 2, kLastCol, grid->GetMaxRows());
        m_lResultCount = 0;
        m_nLastWritten = 1;
    }
    // Painting is on again before ShowFailure, so the grid behind the message can already show its
    // cleared state.
    grid->SetRedraw(true);
    if (!read) {
        // A report that could not be read is said so, not shown as an empty one.
        const CString error = m_strErr;
        m_strErr.Empty();
        ShowFailure(error);
    }
    // Back to the row drilled down from, or the last one written.
    int row = 1;
    // A remembered row of 0 meets neither condition and leaves the cursor on row 1. With 5 as the
    // last written row, a remembered 7 becomes 5.
    if (m_nRememberedRow >= 1 && m_nRememberedRow <= m_nLastWritten) {
        row = m_nRememberedRow;
    } else if (m_nRememberedRow > m_nLastWritten) {
        row = m_nLastWritten;
    }
    grid->SetActiveCell(1, row);
    EnableOutputs(m_lResultCount >= 1);
    ShowScrollPieces(!m_bChartView && grid->GetMaxRows() <= m_nVisibleRows);
    // Works on the active cell, so it must follow SetActiveCell above.
    HighlightRow();
    grid->setFocus();
}

// Writes one row per record and the totals in row 1. The balance runs on from row to row, so it
// depends on the order in which the query delivers the items.
void CIncExpReportDlg::FillSummary(CppSQLite3Query& query) {
    CSpreadGrid* grid = m_pGrid;
    const QColor white = CSpreadGrid::ColorFromRef(0xFFFFFF);
    const CSpreadCellType detailButton =
        CSpreadCellType::Button(QStringLiteral("明细"))
            .SetButtonColors(CSpreadGrid::ColorFromRef(kButtonText), white, white, white, white);
    double totalIn = 0;
    double totalOut = 0;
    double balance = 0;
    int row = 2;
    for (; !query.eof(); query.nextRow(), ++row) {
        if (row > grid->GetMaxRows()) {
            grid->SetMaxRows(row); // rows posted since the count
            NumberRows();
        }
        // The totals add the amounts as shown.
        const CString in = MoneyText(query.getFloatField(u"InAmount", 0.0));
        const CString out = MoneyText(query.getFloatField(u"OutAmount", 0.0));
        totalIn = _wtof(MoneyText(totalIn + _wtof(in)));
        totalOut = _wtof(MoneyText(totalOut + _wtof(out)));
        // With 100 income in the first row and 30 expense in the second, the rows show 100 and 70,
        // and the totals row repeats the last value, 70.
        balance = _wtof(MoneyText(balance + _wtof(in) - _wtof(out)));
        grid->SetText(ColItem, row, CString(query.getStringField(u"ProjectName")));
        grid->SetText(ColIn, row, in);
        grid->SetText(ColOut, row, out);
        grid->SetText(ColBalance, row, MoneyText(balance));
        grid->SetText(ColAccType, row, CString(query.getStringField(u"AccountType")));
        grid->SetCellType(ColDetail, row, detailButton);
    }
    // Releases the statement before DrawChart starts a query of its own.
    query.finalize();
    // The loop leaves row one past the last record; without records it is still 2, which gives 1,
    // the totals row.
    m_nLastWritten = row - 1;
    grid->SetText(ColIn, 1, MoneyText(totalIn));
    grid->SetText(ColOut, 1, MoneyText(totalOut));
    grid->SetText(ColBalance, 1, MoneyText(balance));
    if (m_bChartView) {
        DrawChart(m_nTopCount, m_nChartKind == 1 ? CMSChart::ChartTypePie : CMSChart::ChartTypeBar);
    }
}

// Reads the whole result into memory first, because grouping has to sort the entries and compare
// each with its neighbours.
void CIncExpReportDlg::FillDetail(CppSQLite3Query& query) {
    CSpreadGrid* grid = m_pGrid;
    std::vector<DetailRow> rows;
    for (; !query.eof(); query.nextRow()) {
        DetailRow entry;
        entry.date = query.getStringField(u"AccountDate");
        entry.code = query.getStringField(u"BillCode");
        entry.desp = query.getStringField(u"AccountDesp");
        entry.partner = query.getStringField(u"CompanyName");
        entry.item = query.getStringField(u"ProjectName");
        entry.kind = query.getStringField(u"ProjectType");
        entry.type = query.getStringField(u"AccountType");
        entry.id = query.getStringField(u"AccountID");
        // Types other than 收入 are read from OutAmount.
        entry.amount = query.getFloatField(entry.type == kIncome ? u"InAmount" : u"OutAmount", 0.0);
        rows.push_back(entry);
    }
    query.finalize();
    if (m_nGroupFlag) {
        // Each item one group with one true subtotal: by type (收入 first) and item, the
        // list's own order within.
        std::stable_sort(rows.begin(), rows.end(), [](const DetailRow& a, const DetailRow& b) {
            // The operands are swapped for descending order: 收 (U+6536) has a higher code than 支
            // (U+652F), so income comes before expense.
            if (a.type != b.type) {
                return b.type.str() < a.type.str();
            }
            return a.item.str() < b.item.str();
        });
    }
    // Counts the entries actually read, with the same worst case of three rows per entry as in
    // FillReport.
    const int needed = static_cast<int>(m_nGroupFlag ? 3 * rows.size() + 1 : rows.size() + 1);
    if (needed > grid->GetMaxRows()) {
        grid->SetMaxRows(needed); // rows posted since the count
        NumberRows();
    }
    auto writeEntry = [this, grid](int row, const DetailRow& entry) {
        grid->SetText(ColDate, row, entry.date);
        grid->SetText(ColCode, row, entry.code);
        grid->SetText(ColDesp, row, entry.desp);
        grid->SetText(ColPartner, row, entry.partner);
        grid->SetText(ColProject, row, entry.item);
        grid->SetText(ColAmount, row, MoneyText(entry.amount));
        grid->SetText(ColKind, row, entry.kind);
        grid->SetText(ColType, row, entry.type);
        grid->SetText(ColID, row, entry.id);
    };
    // Besides colouring the row, this records its colours, from which HighlightRow restores them
    // when the highlight moves on.
    auto rowLook = [this, grid](int row, COLORREF back, COLORREF text) {
        CUtil::SetRowFontColor(grid, row, back, text);
        grid->SetCellFont(CSpreadGrid::AllCols, row, SkinFont(13, 700));
        m_rowLooks[row] = {back, text};
    };
    double total = 0;
    int row = 2;
    if (!m_nGroupFlag) {
        for (const DetailRow& entry : rows) {
            writeEntry(row++, entry);
            // Entry and sum are both rounded through the money format, so the total agrees with
            // adding up the figures on screen.
            total = _wtof(MoneyText(total + _wtof(MoneyText(entry.amount))));
        }
    } else {
        double groupSum = 0;
        // Entries of 10 and 5 for item A and 7 for item B give: row 2 header A, rows 3 and 4
        // entries, row 5 subtotal 15, row 6 header B, row 7 entry, row 8 subtotal 7. The total is
        // 22.
        for (size_t i = 0; i < rows.size(); ++i) {
            const DetailRow& entry = rows[i];
            // Comparing with the previous entry is enough because the sort has put equal type and
            // item together. The type counts too, so an item found under both types forms two
            // groups.
            const bool first =
                i == 0 || rows[i - 1].item != entry.item || rows[i - 1].type != entry.type;
            if (first) {
                grid->SetText(ColDate, row, entry.item);
                grid->AddCellSpan(1, row, kLastCol, 1);
                rowLook(row, kGroupBack, kGroupText);
                ++row;
                groupSum = 0;
            }
            writeEntry(row++, entry);
            const double shown = _wtof(MoneyText(entry.amount));
            groupSum = _wtof(MoneyText(groupSum + shown));
            total = _wtof(MoneyText(total + shown));
            const bool last = i + 1 == rows.size() || rows[i + 1].item != entry.item ||
                              rows[i + 1].type != entry.type;
            if (last) {
                grid->SetText(ColDate, row, CString(u"小计"));
                // Spans the five columns up to ColProject and leaves ColAmount free for the sum.
                grid->AddCellSpan(1, row, 5, 1);
                grid->SetText(ColAmount, row, MoneyText(groupSum));
                rowLook(row, kSubtotalBack, kSubtotalText);
                ++row;
            }
        }
        if (row - 1 > m_nVisibleRows) {
            grid->SetMaxRows(row - 1);
        }
    }
    m_nLastWritten = row - 1;
    m_nGridRows = m_nLastWritten;
    // Covers the short list that the cut above passes over. 7 entries of one item reserve 22 rows
    // but end at row 10; with 16 visible rows the grid shrinks to 16.
    if (m_nGroupFlag && grid->GetMaxRows() > std::max(m_nLastWritten, m_nVisibleRows)) {
        grid->SetMaxRows(std::max(m_nLastWritten, m_nVisibleRows));
    }
    grid->SetText(ColAmount, 1, MoneyText(total));
}

void CIncExpReportDlg::DrawChart(int topCount, int chartType) {
    // A top count of 5 with 3 items in the last summary asks for 3. With no items the chart is
    // hidden without a query.
    int count = std::min<long>(topCount, m_lSummaryCount);
    if (count <= 0) {
        m_nChartItems = 0;
        m_chart->hide();
        return;
    }
    std::vector<std::array<CString, 2>> pairs;
    CString error;
    int found = 0;
    {
        // The block ends before the result is checked, so the normal cursor is back when
        // ShowFailure opens its message.
        CWaitCursor wait;
        try {
            found = m_acc.GetAccReportChartData(m_context.m_db, count, TypeFilter(), ItemFilter(),
                                                m_sys.CTime2CString(m_tmFrom),
                                                m_sys.CTime2CString(m_tmTo), pairs, error);
        } catch (const CppSQLite3Exception& e) {
            error = e.errorMessage();
            found = -1;
        }
    }
    // A negative result stands for failure, whether returned by the call or set in the handler;
    // zero is a valid, empty answer.
    if (found < 0) {
        m_nChartItems = 0;
        m_chart->hide();
        ShowFailure(error);
        return;
    }
    // The query may find fewer items than asked for, and the loop below also stops at the pairs
    // really delivered.
    count = std::min(count, found);
    std::vector<CMSChart::DataPoint> points;
    for (int i = 0; i < count && i < static_cast<int>(pairs.size()); ++i) {
        // The amount as the money format shows it.
        points.push_back({pairs[i][0], _wtof(MoneyText(_wtof(pairs[i][1])))});
    }
    m_nChartItems = static_cast<int>(points.size());
    if (points.empty()) {
        m_chart->hide();
        return;
    }
    m_chart->SetChartData(points);
    m_chart->SetChartType(chartType);
    m_chart->SetTitleText(TypeFilter() == kIncome ? u"收入项目统计图" : u"支出项目统计图");
    m_chart->SetCategoryAxisTitle(u"项目");
    m_chart->SetFootnoteText(CString());
    m_chart->SetLabelDecimals(m_context.m_nMoneyDecimal);
    m_chart->Refresh();
    m_chart->show();
    m_chart->update();
}

// HighlightRow leaves column 0 active, so the column is raised to 1 to place the tip at a data
// cell. The position is converted to screen coordinates.
void CIncExpReportDlg::ShowRowTip(const CString& text) {
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    const QRect cell = m_pGrid->GetCellRect(std::max(col, 1), std::max(row, 1));
    const QPoint grid = m_pGrid->mapToGlobal(QPoint(0, 0));
    // The tip's own time is 2000 ms.
    m_tipHint->ShowHelpTooltip(text,
                               QPoint(grid.x() + cell.left() + 20, grid.y() + cell.bottom() - 10));
}

// Drills down by putting the row's type and item into the filter fields, switching to level 2 and
// running the ordinary query again.
void CIncExpReportDlg::ShowDetail() {
    if (m_nLevel != 1) {
        return;
    }
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    // The heading row is ignored silently, while having no active row brings the hint.
    if (row == 0) {
        return;
    }
    if (row < 0) {
        ShowRowTip(u"请选择一条有效数据！");
        return;
    }
    m_nRememberedRow = row;
    // Both texts must be taken now, since the query below clears the grid.
    const CString type = CellText(ColAccType, row);
    const CString item = CellText(ColItem, row);
    // Catches the blank filler rows and the totals row, whose item cell is empty.
    if (item.IsEmpty() || item == u"合计") {
        ShowRowTip(u"请选择一条有效数据！");
        return;
    }
    m_editType->setText(QStringOf(type));
    m_editItem->setText(QStringOf(item));
    // Must precede OnStatistics, because the headings, the cell types and the choice of query
    // follow the level.
    m_nLevel = 2;
    m_btnChartMode->hide();
    m_btnGridMode->hide();
    m_btnTitle->setText(QStringLiteral("收支统计报告明细"));
    m_nGridRows = 0;
    // The remembered row belongs to the summary. It is set to 0 during the detail query so that
    // the new list starts at row 1, and put back afterwards so that OnBack returns to the item
    // left.
    const int remembered = m_nRememberedRow;
    m_nRememberedRow = 0;
    OnStatistics();
    m_nRememberedRow = remembered;
    m_btnBack->show();
    // The toolbar start moves right while the back button is shown; LayoutControls has to run
    // after the change.
    m_nToolbarStart = 80;
    LayoutControls(!m_bChartView);
}

// Returns to the summary with both filters reset to everything, whatever they were before the
// drill-down. The remembered row is left alone, and FillReport uses it to select the item again.
void CIncExpReportDlg::OnBack() {
    m_btnTitle->setText(QStringLiteral("收支统计报告"));
    m_nLevel = 1;
    m_editType->setText(QStringLiteral("全部"));
    m_editItem->setText(QStringOf(CString(CProjectSelectDlg::kAllRow)));
    m_pGrid->hide();
    InitGridHeader();
    InitCellTypes();
    OnStatistics();
    OnTypeTextChanged();
    m_btnBack->hide();
    m_nToolbarStart = 10;
    LayoutControls(!m_bChartView);
}

void CIncExpReportDlg::HighlightRow() {
    int col = 0;
    int row = 0;
    m_pGrid->GetActiveCell(&col, &row);
    // Column 0 counts as nothing to do. This method ends by making column 0 active, so a caller
    // that wants a row highlighted selects a cell in column 1 or beyond first, as FillReport does.
    if (col <= 0 || row <= 0) {
        return;
    }
    const int last = m_pGrid->GetMaxRows();
    // The row left gets back its own look; group headers and subtotals keep theirs.
    if (m_nHighlighted >= 1 && m_nHighlighted <= last) {
        const auto look = m_rowLooks.find(m_nHighlighted);
        if (look != m_rowLooks.end()) {
            m_pGrid->SetColorRange(1, m_nHighlighted, kLastCol, m_nHighlighted, look->second.first,
                                   look->second.second);
        } else {
            m_pGrid->SetColorRange(1, m_nHighlighted, kLastCol, m_nHighlighted, m_clrRowBack,
                                   m_clrRowText);
        }
    }
    m_nHighlighted = row;
    m_pGrid->SetColorRange(1, row, kLastCol, row, m_clrSelBack, m_clrSelText);
    m_pGrid->SetActiveCell(0, row);
}

CString CIncExpReportDlg::ExportTitle() const {
    if (m_nLevel == 1) {
        return u"收支统计表";
    }
    // For the item 工资 the title is 收支统计_工资_明细表.
    return u"收支统计_" + m_editItem->GetWindowText() + u"_明细表";
}

void CIncExpReportDlg::OnExport() {
    // Takes the rows from the grid as filled, whereas PrintReport has its data put together anew
    // from the filters.
    CUtil::ExportGridToExcel(m_pGrid, ExportTitle());
}

// Works in two steps: the report's rows are stored in the database as print data, then the print
// dialog is run with a request that names the matching form for the level.
void CIncExpReportDlg::PrintReport(int action) {
    const CString type = TypeFilter();
    const CString item = ItemFilter();
    const CString from = m_sys.CTime2CString(m_tmFrom);
    const CString to = m_sys.CTime2CString(m_tmTo);
    const bool summary = m_nLevel == 1;
    long count = 0;
    CString error;
    try {
        if (summary) {
            m_acc.InsertAccReportPrintData(m_context.m_db, type, item, from, to, m_nPrintCopies,
                                           u"收支统计报告", count, error);
        } else {
            m_acc.InsertAccItemReportPrintData(m_context.m_db, type, item, from, to, m_nPrintCopies,
                                               u"收支统计明细", count, error, true);
        }
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
    }
    if (!error.IsEmpty()) {
        // A staging that failed part-way would print an empty report as if it were one.
        m_sys.DeletePrintData(m_context.m_db);
        ShowFailure(error);
        return;
    }
    // Nothing was stored for printing, so no dialog opens.
    if (count < 1) {
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = m_nPrintCopies;
    request.m_strNoteType = summary ? u"收支统计报告" : u"收支统计明细";
    request.m_strNoteFile = summary ? u"AccReportBill.ndf" : u"AccReportItemBill.ndf";
    request.m_strCaption = summary ? u"收支统计报告" : u"收支统计明细打印";
    request.m_nAction = action;
    CDialogRunner::Current().RunNotePrint(m_context, request);
    // Keeps the number of copies from the dialog for the next print.
    m_nPrintCopies = request.m_nCopies;
}

// Going back to the grid shows the rows already there without a query; going to the chart runs the
// report again.
void CIncExpReportDlg::ToggleView() {
    if (m_bChartView) {
        m_bChartView = FALSE;
        m_chart->hide();
        LayoutControls(TRUE);
        m_pGrid->show();
        ShowScrollPieces(m_pGrid->GetMaxRows() <= m_nVisibleRows);
        return;
    }
    // The flag must be set and the grid hidden before OnStatistics: FillSummary draws the chart
    // just when the flag is set, and OnStatistics brings back a grid that was still visible.
    m_bChartView = TRUE;
    m_pGrid->hide();
    LayoutControls(FALSE);
    OnStatistics();
    ShowScrollPieces(false);
}
