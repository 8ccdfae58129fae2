// CProfitRptDlg: skins, the layout, list and chart mode, the chart, print, export and the
// run hint.

#include "ProfitRptDlg.h"

#include "DialogRunner.h"
#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PrintData.h"
#include "ProductsBLL.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"

#include <QDateEdit>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Places the controls, switches between list and chart, and feeds the chart, the print dialog and
// the export. LayoutPage positions the controls from the page size, shows buttons by right and
// mode and ends in LayoutGrid, which sets m_nVisibleRows before SetupGrid reads it. Chart, print
// and export each read the period pickers and the search text anew, so they follow the present
// inputs and not what the grid shows. Results fetched through RunReportCall start at a failure
// value, so a call that did not finish counts as no result.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

void CProfitRptDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    for (CSkinBtn* button : {m_btnView, m_btnType, m_btnSearch, m_btnPeriod, m_btnTopN}) {
        button->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                           u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    m_btnChartMode->SetBitmaps(
        u"\\Skin2\\chartmode\\chartmode_normal.bmp", u"\\Skin2\\chartmode\\chartmode_on.bmp",
        u"\\Skin2\\chartmode\\chartmode_press.bmp", u"\\Skin2\\chartmode\\chartmode_disable.bmp");
    m_btnListMode->SetBitmaps(
        u"\\Skin2\\chartmode\\gridmode_normal.bmp", u"\\Skin2\\chartmode\\gridmode_on.bmp",
        u"\\Skin2\\chartmode\\gridmode_press.bmp", u"\\Skin2\\chartmode\\gridmode_disable.bmp");
    // These three draw the picture of a scroll bar: one bitmap serves all four button states, and
    // without a focus policy a click on them leaves the focus where it is.
    const std::pair<CSkinBtn*, const char16_t*> pieces[] = {
        {m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp"},
        {m_btnBar, u"\\Skin2\\verbar\\verbar.bmp"},
        {m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp"},
    };
    for (const auto& [piece, picture] : pieces) {
        piece->SetBitmaps(picture, picture, picture, picture);
        piece->SetBtnCursor(nullptr);
        piece->setFocusPolicy(Qt::NoFocus);
    }
    // LayoutPage puts print and preview edge to edge, so they wear the two halves of one split
    // button.
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    for (CSkinEdit* edit : {m_editPeriod, m_editTopN}) {
        edit->setTextMargins(0, 0, 0, 0);
    }
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_editView, m_editType, m_editSearch, m_editPeriod, m_editTopN, m_dtpFrom, m_dtpTo,
             m_lblTo, m_radBar, m_radPie, m_lblTopBefore, m_lblTopAfter, m_lblMode}) {
        widget->setFont(font);
    }
}

void CProfitRptDlg::resizeEvent(QResizeEvent* event) {
    CReportPage::resizeEvent(event);
    // A resize can arrive before m_pPeriod is set, and a minimised page has no useful size to lay
    // out.
    if (m_pPeriod == nullptr || isMinimized()) {
        return;
    }
    LayoutPage();
    if (isVisible()) {
        ShowRunHint();
    }
}

// The top row hangs on the right edge and moves as one block: at a width of 1000 the start date
// runs from 727 to 816, "至" from 818 to 830 and the end date from 832 to 921.
void CProfitRptDlg::LayoutPage() {
    if (m_pPeriod == nullptr) {
        return;
    }
    const int W = width();
    Place(m_btnTitle, 20, 3, 120, 27);
    Place(m_btnStat, W - 69, 3, W - 9, 27);
    // "至" keeps 2 px clear of either picker.
    Place(m_dtpTo, W - 168, 3, W - 79, 27);
    Place(m_lblTo, W - 182, 3, W - 170, 27);
    Place(m_dtpFrom, W - 273, 3, W - 184, 27);
    PlaceDropButton(m_btnPeriod, W - 299, 3, W - 274, 27);
    Place(m_editPeriod, W - 349, 3, W - 299, 27);
    PlaceDropButton(m_btnSearch, W - 384, 3, W - 359, 27);
    Place(m_editSearch, W - 484, 3, W - 384, 27);
    PlaceDropButton(m_btnType, W - 519, 3, W - 494, 27);
    Place(m_editType, W - 582, 3, W - 519, 27);
    PlaceDropButton(m_btnView, W - 617, 3, W - 592, 27);
    Place(m_editView, W - 690, 3, W - 617, 27);

    // Button row: each slot only for its right.
    int x = 5;
    // x is the right edge of the last slot taken, so a missing right closes the gap. With 0901
    // export runs from 87 to 152 and print from 162 to 222; without it they move to 15 to 80 and
    // 90 to 150.
    if (m_context.CheckRight(u"0901")) {
        Place(m_btnLedger, 5, 38, 77, 63);
        Place(m_btnReturn, 5, 38, 77, 63);
        // Both buttons lie in the same slot, and the mode decides which one shows.
        m_btnLedger->setVisible(m_nLedgerMode == 1);
        m_btnReturn->setVisible(m_nLedgerMode == 2);
        x = 77;
    } else {
        m_btnLedger->hide();
        m_btnReturn->hide();
    }
    const bool exportRight = m_context.CheckRight(u"0902");
    if (exportRight) {
        Place(m_btnExport, x + 10, 38, x + 75, 63);
        x += 75;
    }
    m_btnExport->setVisible(exportRight);
    const bool printRight = m_context.CheckRight(u"0903");
    if (printRight) {
        Place(m_btnPrint, x + 10, 38, x + 70, 63);
        Place(m_btnPreview, x + 70, 38, x + 110, 63);
    }
    m_btnPrint->setVisible(printRight);
    m_btnPreview->setVisible(printRight);
    Place(m_btnListMode, W - 37, 38, W - 10, 62);
    Place(m_btnChartMode, W - 65, 38, W - 37, 62);
    Place(m_lblMode, W - 135, 38, W - 75, 62);
    m_btnChartMode->setVisible(m_nLedgerMode == 1);
    m_btnListMode->setVisible(m_nLedgerMode == 1);

    // The chart area, visible only while the list is hidden.
    Place(m_lblTopAfter, W - 80, 72, W - 20, 97);
    PlaceDropButton(m_btnTopN, W - 107, 72, W - 82, 97);
    Place(m_editTopN, W - 132, 72, W - 107, 97);
    Place(m_lblTopBefore, W - 174, 72, W - 134, 97);
    Place(m_radPie, W - 229, 78, W - 184, 101);
    Place(m_radBar, W - 299, 78, W - 234, 101);
    Place(m_chart, 5, 105, W - 20, height() - 40);
    // A ledger has no chart, whatever the flag says.
    const bool chart = m_bChartShown && m_nLedgerMode == 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_lblTopAfter, m_btnTopN, m_editTopN,
                                                           m_lblTopBefore, m_radPie, m_radBar}) {
        widget->setVisible(chart);
    }
    // The chart is hidden here but not shown: DrawChart decides that by whether there is data.
    if (!chart) {
        m_chart->hide();
    }
    // Each button leads to the other mode, so the one for the present mode is off.
    m_btnChartMode->setEnabled(!chart);
    m_btnListMode->setEnabled(chart);
    LayoutGrid(!chart);
    update();
}

// Works out how many rows fit, sizes the grid to them and sets its layout up again. The visible
// rows are counted from the total row on, without the column header, and are at least 16.
void CProfitRptDlg::LayoutGrid(bool listShown) {
    const int W = width();
    // A page height of 742 leaves 600 pixels after the three deductions; these are divided by the
    // row height, rounded down, and one row is added.
    int visible = std::max((height() - 20 - 70 - 52) / kReportRowHeight + 1, 16);
    // With more rows than fit, one more is counted in; the minimum of 16 is not raised.
    if (visible < m_pGrid->GetMaxRows() && visible > 16) {
        ++visible;
    }
    // Works once: the first layout after a view change clears the flag, and above the minimum it
    // adds a row.
    if (m_bViewChanged) {
        m_bViewChanged = false;
        if (visible > 16) {
            ++visible;
        }
    }
    m_nVisibleRows = visible;
    m_pGrid->SetMaxRows(std::max(m_nVisibleRows, m_nGridRows));
    // Rows 0 and 1 have the header height and the others the row height, so 16 visible rows make 2
    // header heights and 15 row heights.
    const int gridHeight =
        listShown ? 2 * kReportHeaderHeight + kReportRowHeight * (m_nVisibleRows - 1) : 0;
    Place(m_pGrid, 0, m_nGridTop, W, m_nGridTop + gridHeight);
    // Has to follow the new m_nVisibleRows, which SetupGrid takes as the least number of rows.
    SetupGrid(m_pGrid, m_nViewKind);
    NumberRows(m_pGrid);
    const int bottom = m_nGridTop + gridHeight;
    // The arrows take 18 pixels each and the bar the space between. With the list hidden the grid
    // height is 0, and Place turns the bar's negative height into 0.
    Place(m_btnBarUp, W - 15, m_nGridTop, W, m_nGridTop + 18);
    Place(m_btnBar, W - 15, m_nGridTop + 18, W, bottom - 18);
    Place(m_btnBarDown, W - 15, bottom - 18, W, bottom);
    m_pGrid->setVisible(listShown);
    // The grid shows its own scroll bar when needed, so the pieces fill that strip while the rows
    // all fit.
    ShowBarPieces(listShown && m_pGrid->GetMaxRows() <= m_nVisibleRows);
}

// The pieces lie over the right edge of the grid, so they are raised above it.
void CProfitRptDlg::ShowBarPieces(bool show) {
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(show);
        piece->raise();
    }
}

// The flags come first because LayoutPage reads them, and EnableOutput comes last because it looks
// at m_bHasData after the run. Going back to the list runs no query. The ledger button is off
// while the chart shows, and print and export are for the list.
void CProfitRptDlg::ToggleChart(bool chart) {
    HidePopups();
    m_btnLedger->setEnabled(!chart);
    m_bChartShown = chart;
    m_bChartMode = chart;
    LayoutPage();
    if (chart) {
        m_strNameFilter = CStringOf(m_editSearch->text());
        RunQuery();
    }
    m_lblMode->setText(chart ? QStringLiteral("图形模式") : QStringLiteral("列表模式"));
    m_context.PostRedrawControl(this, m_lblMode);
    EnableOutput(!chart && m_bHasData);
}

// The type is set before the run so that the new chart is drawn with it. The bar pieces belong to
// the list, so they are hidden once the run is over.
void CProfitRptDlg::OnBarChart() {
    m_nChartType = 0;
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
    m_strNameFilter = CStringOf(m_editSearch->text());
    RunQuery();
    ShowBarPieces(false);
}

void CProfitRptDlg::OnPieChart() {
    m_nChartType = 1;
    m_radBar->SetCheckState(0);
    m_radPie->SetCheckState(1);
    m_strNameFilter = CStringOf(m_editSearch->text());
    RunQuery();
    ShowBarPieces(false);
}

// Draws at most as many entries as the last run counted: a top 5 with 3 data rows asks for 3. With
// nothing to draw the chart is hidden, so no earlier picture stays up.
void CProfitRptDlg::DrawChart(int topN, int type) {
    const int n = std::min(topN, m_nDataRows);
    if (n <= 0) {
        m_chart->hide();
        return;
    }
    // The calls below take an array of string pairs. The vector keeps its pairs in one block,
    // which raw views as such an array, so it must not change size while raw is in use.
    std::vector<std::array<CString, 2>> pairs(static_cast<size_t>(n));
    int result = -1;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Comes before FromText and ToText, so that the period is the one now in the date fields.
        m_pPeriod->ReadPickers();
        m_strNameFilter = CStringOf(m_editSearch->text());
        const CString name = QueryName();
        CString error;
        auto* raw = reinterpret_cast<CString(*)[2]>(pairs.data());
        RunReportCall(this, [&] {
            // The product chart shows the category the list shows.
            result = m_nViewKind == 1
                         ? m_stocks.GetCustProfitChartData(m_context.m_db, n, m_pPeriod->FromText(),
                                                           m_pPeriod->ToText(), name, raw, error,
                                                           CString())
                         : m_stocks.GetProdProfitChartData(m_context.m_db, n, m_pPeriod->FromText(),
                                                           m_pPeriod->ToText(), name, raw, error,
                                                           QueryCategory());
        });
        QGuiApplication::restoreOverrideCursor();
    }
    // The result is the number of pairs filled, held to n so that nothing past the vector is read:
    // 3 of 5 draws 3. The -1 of a call that did not finish hides the chart.
    const int k = std::min(result, n);
    if (k <= 0) {
        m_chart->hide();
        return;
    }
    const bool partner = m_nViewKind == 1;
    m_chart->SetCategoryAxisTitle(partner ? CString(u"客户") : CString(u"货品"));
    m_chart->SetTitleText(partner ? CString(u"客户利润统计图") : CString(u"货品利润统计图"));
    m_chart->SetFootnoteText(CString());
    ShowReportChart(m_chart, reinterpret_cast<const CString(*)[2]>(pairs.data()), k, type,
                    m_context.m_nMoneyDecimal);
}

// The members point to string literals, which live as long as the program, so the struct can be
// copied freely. PrintReport uses one noteType for the print data, the masking and the print
// request.
CProfitRptDlg::ViewPrint CProfitRptDlg::PrintOfView() const {
    if (m_nLedgerMode == 2) {
        return m_nViewKind == 1
                   ? ViewPrint{u"客户利润明细", u"CustProfitItemBill.ndf", u"客户利润明细打印"}
                   : ViewPrint{u"货品利润明细", u"ProdProfitItemBill.ndf", u"货品利润明细打印"};
    }
    return m_nViewKind == 1
               ? ViewPrint{u"客户利润报告", u"CustProfitBill.ndf", u"客户利润报告打印"}
               : ViewPrint{u"货品利润报告", u"ProdProfitBill.ndf", u"货品利润报告打印"};
}

// Works in three steps: the query's rows are inserted as print data, the cost figures are masked
// when the user lacks the right, and the print dialog opens on the result. action goes through to
// the dialog unchanged.
void CProfitRptDlg::PrintReport(int action) {
    m_pPeriod->ReadPickers();
    m_strNameFilter = CStringOf(m_editSearch->text());
    const CString name = QueryName();
    const CString category = m_nViewKind == 2 ? QueryCategory() : CString();
    const CString from = m_pPeriod->FromText();
    const CString to = m_pPeriod->ToText();
    const ViewPrint view = PrintOfView();
    long count = 0;
    CString error;
    int result = -1;
    const bool done = RunReportCall(this, [&] {
        if (m_nLedgerMode == 2) {
            result = m_stocks.InsertItemProfitPrintData(m_context.m_db, name, from, to, m_nViewKind,
                                                        m_nPrintSetting, count, error, category);
        } else if (m_nViewKind == 1) {
            result = m_stocks.InsertCustProfitPrintData(
                m_context.m_db, name, from, to, m_nPrintSetting, view.noteType, count, error);
        } else {
            result =
                m_stocks.InsertProdProfitPrintData(m_context.m_db, name, from, to, m_nPrintSetting,
                                                   view.noteType, count, error, category);
        }
    });
    // An empty result opens no dialog, just like a failed call.
    if (!done || result < 0 || count <= 0) {
        return;
    }
    // The printout hides what the grid hides from a user without the cost right.
    if (!ShowsFigures() && !RunReportCall(this, [&] {
            // Works on the print data inserted above, so it has to run before the dialog opens.
            // When it fails, the return below keeps the unmasked figures from being printed.
            CPrintData::HideKeywords(
                m_context.m_db, view.noteType,
                {u"CostAmount", u"Profit", u"ProfitRate", u"SumCostAmount", u"SumProfit"});
        })) {
        return;
    }
    NotePrintRequest request;
    request.m_nEntryCount = static_cast<int>(count);
    request.m_nCopies = m_nPrintSetting;
    request.m_strNoteFile = view.noteFile;
    request.m_strNoteType = view.noteType;
    request.m_nAction = action;
    request.m_strCaption = view.caption;
    CDialogRunner::Current().RunNotePrint(m_context, request);
    // The dialog hands back the setting the user chose.
    m_nPrintSetting = request.m_nCopies;
}

// Fills the second grid through the same setup and query as the visible one, so the file gets the
// same columns and the same "***", while the list on the page stays as it is.
void CProfitRptDlg::OnExport() {
    m_pPeriod->ReadPickers();
    m_strNameFilter = CStringOf(m_editSearch->text());
    const int gridRows = m_nGridRows;
    const int dataRows = m_nDataRows;
    const bool hasData = m_bHasData;
    ClearGrid(m_pExportGrid);
    SetupGrid(m_pExportGrid, m_nViewKind);
    // The fills write the row counters and the data flag whichever grid they get, hence the copies
    // taken above. Without them the next layout would size the visible grid by the export's rows.
    QueryInto(m_pExportGrid);
    // The visible grid's counters stay as its run left them.
    m_nGridRows = gridRows;
    m_nDataRows = dataRows;
    m_bHasData = hasData;
    ExportReportGrid(m_pExportGrid, PrintOfView().noteType);
    ClearGrid(m_pExportGrid);
}

// Hints that the report can be run, as long as no data is shown and the database has local data to
// report on.
void CProfitRptDlg::ShowRunHint() {
    if (RunTip() == nullptr || m_bHasData) {
        return;
    }
    // Stays false when the call fails, so no hint appears then.
    bool local = false;
    RunReportCall(this, [&] { local = CProductsBLL().HaveLocalData(m_context.m_db); });
    if (local) {
        RunTip()->ShowHint(u"请点击统计利润报表！\r\n", m_btnStat->mapToGlobal(QPoint(10, 10)),
                           5000);
    }
}
