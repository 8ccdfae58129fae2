// CStockRptDlg: the chart, print and preview, the export and the product quick-pick.

#include "StockRptDlg.h"

#include "GrapRadioBox.h"
#include "MSChart.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "ProdSelectDlg.h"
#include "ProdTypeTreeDlg.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "StockRptShared.h"
#include "SysBLL.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>

// Draws at most topN products and never more than m_nChartRows, so that count must be current
// before the call: with topN 10 and 3 countable rows, n is 3. A valid chart supplies rows that
// were already read; with none, or one that is not valid, the method runs the ranking query
// itself. With n at 0 the chart is hidden and no query runs.
void CStockRptDlg::DrawChart(int topN, int type, const ChartRead* chart) {
    const int n = std::min(topN, m_nChartRows);
    if (n <= 0) {
        m_chart->hide();
        return;
    }
    m_chart->show();
    const CString keyword = QueryKeyword();
    const CString typeName = QueryTypeName();
    // One pair of texts per product. Element 1 is the value, which the loop below parses and
    // rewrites. The array has exactly n pairs, so the same n must go to the reading call and to
    // ShowReportChart.
    auto pairs = std::make_unique<CString[][2]>(static_cast<size_t>(n));
    CString error;
    int result = -1;
    bool done = true;
    if (chart != nullptr && chart->valid) {
        result = CStocksBLL::GetCostChartData(chart->rows, n, pairs.get());
    } else {
        // Qt stacks override cursors, so this one needs its restore below on success and failure
        // alike. Nothing may return between the two.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        done = RunReportCall(this, [&] {
            result = m_stocks.GetCostChartData(m_context.m_db, n, m_pPeriod->FromText(),
                                               m_pPeriod->ToText(), keyword, pairs.get(), error,
                                               typeName);
        });
        QGuiApplication::restoreOverrideCursor();
    }
    if (!done || result < 0) {
        // Hiding the chart keeps an older ranking from standing beside new figures. When done is
        // false, RunReportCall has already told the failure, so only an error text from a
        // completed call is shown here, and not if m_bCostingTold is set.
        m_chart->hide();
        // A costing that could not run is the user's to know; no products is no error.
        if (done && !error.IsEmpty() && !m_bCostingTold) {
            ShowMsgBox(u"提示", error.GetString(), 48, 0, this);
        }
        return;
    }
    // The values as the money format shows them.
    for (int i = 0; i < n; ++i) {
        // The text becomes a number and then text again, which gives every value the same
        // decimals: with a two-decimal format "12.5" turns into "12.50".
        const double value = _wtof(pairs[i][1]);
        pairs[i][1].Format(m_context.m_strMoneyFmt.GetString(), value);
    }
    ShowReportChart(m_chart, pairs.get(), n, type, m_context.m_nMoneyDecimal);
}

// Sets the upper limit that DrawChart puts on its ranking. Only rows whose closing amount is not
// negative count: amounts of 120, 0 and -5 give 2. A failed read gives 0, which makes the next
// DrawChart hide the chart.
void CStockRptDlg::CountChartRows() {
    CSysBLL::GetSafeString(m_strKeyword);
    const CString keyword = QueryKeyword();
    const CString typeName = QueryTypeName();
    int rows = 0;
    const bool done = RunReportCall(this, [&] {
        long count = 0;
        CppSQLite3Query query = m_stocks.GetStocks(m_context.m_db, keyword, m_pPeriod->FromText(),
                                                   m_pPeriod->ToText(), count, typeName, {});
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            // A NULL amount reads as 0.0 and is therefore counted.
            rows += query.getFloatField(u"LastAmount", 0.0) >= 0 ? 1 : 0;
        }
    });
    m_nChartRows = done ? rows : 0;
}

// Copies the row the query stands on without moving it. The braces fill CostChartRow by position,
// so the order here must follow the order of its members.
CStocksBLL::CostChartRow CStockRptDlg::ChartRowOf(CppSQLite3Query& query) {
    return {query.getStringField(u"ProductName"), query.getFloatField(u"ChartPreAmount", 0.0),
            query.getFloatField(u"InAmount", 0.0), query.getFloatField(u"OutAmount", 0.0),
            query.getFloatField(u"ChartAmount", 0.0)};
}

// Refreshes both the row limit and the chart, if possible from a single read. When costings are
// outstanding the rows of that read are ignored, and CountChartRows and DrawChart each query for
// themselves.
void CStockRptDlg::RedrawChart() {
    CSysBLL::GetSafeString(m_strKeyword);
    const CString keyword = QueryKeyword();
    const CString typeName = QueryTypeName();
    ChartRead chart;
    bool uncalculated = true;
    int rows = 0;
    // The rows CountChartRows counts (listed without the row filter, of no negative closing
    // value) and the rows the ranking ranks, from the same read.
    const bool done = RunReportCall(this, [&] {
        CppSQLite3Query query =
            m_stocks.GetStocksWithChart(m_context.m_db, keyword, m_pPeriod->FromText(),
                                        m_pPeriod->ToText(), typeName, {}, uncalculated);
        for (; !uncalculated && !query.eof(); query.nextRow()) {
            // The two flags are tested separately, because a row may be listed without being
            // ranked or ranked without being listed. Only the first test feeds the limit, and only
            // the second feeds the chart.
            if (query.getIntField(u"Listed", 0) == 1 &&
                query.getFloatField(u"LastAmount", 0.0) >= 0) {
                ++rows;
            }
            if (query.getIntField(u"ChartRanked", 0) == 1) {
                chart.rows.push_back(ChartRowOf(query));
            }
        }
    });
    if (done && uncalculated) {
        // Rows wait for their costing, which the ranking read runs first.
        CountChartRows();
        // Without the third argument DrawChart takes the path that queries the ranking.
        DrawChart(m_nTopN, ChartType());
        return;
    }
    chart.valid = done;
    // Must be set before DrawChart, which limits n by it. After a failed read it is 0, so
    // DrawChart hides the chart and does not fall back to a second query.
    m_nChartRows = done ? rows : 0;
    DrawChart(m_nTopN, ChartType(), &chart);
}

// The flag changes before the redraw, because RedrawChart asks ChartType() while it runs.
// Switching the kind of chart reads the figures again, and the two radio marks are set last.
void CStockRptDlg::OnBarChart() {
    m_bPie = false;
    RedrawChart();
    m_radBar->SetCheckState(1);
    m_radPie->SetCheckState(0);
}

void CStockRptDlg::OnPieChart() {
    m_bPie = true;
    RedrawChart();
    m_radPie->SetCheckState(1);
    m_radBar->SetCheckState(0);
}

void CStockRptDlg::OnPrint() {
    if (m_pTypeTree != nullptr) {
        m_pTypeTree->hide();
    }
    // The action code travels unchanged through job.action to the print dialog: 2 from here, 4
    // from OnPreview.
    PrintReport(2);
}

void CStockRptDlg::OnPreview() {
    PrintReport(4);
}

// Prints what the controls say now, not what the grid last showed: ReadControls runs first, and
// the keyword, type, row filter and period are then taken once into locals that the staging uses.
void CStockRptDlg::PrintReport(int action) {
    ReadControls();
    CSysBLL::GetSafeString(m_strKeyword);
    const CString keyword = QueryKeyword();
    const CString typeName = QueryTypeName();
    const CStocksBLL::StockRowFilter filter = RowFilter();
    const CString from = m_pPeriod->FromText();
    const CString to = m_pPeriod->ToText();
    ReportPrintJob job;
    job.noteFile = u"CostList.ndf";
    job.noteType = u"库存统计报告";
    job.caption = u"库存统计报告打印";
    job.action = action;
    // The staging counts one entry beyond the last product (its sums).
    const auto staging = [&](long& count) {
        return m_stocks.InsertPrintDataByInfo(m_context.m_db, keyword, from, to, job.noteType, 1,
                                              count, typeName, filter);
    };
    // The printout hides the amounts the grid hides.
    if (ShowsAmounts()) {
        PrintStockJob(m_context, this, job, 1, staging);
    } else {
        // The four sums are listed beside the row amounts, or the totals would still show what the
        // rows hide.
        PrintStockJob(m_context, this, job, 1, staging,
                      {u"PreAmount", u"InAmount", u"OutAmount", u"LastAmount", u"SumPreAmount",
                       u"SumInAmount", u"SumOutAmount", u"SumLastAmount"});
    }
}

void CStockRptDlg::OnExport() {
    // The filters the page read last, not necessarily those of the last run.
    FillGrid(m_pExportGrid, true);
    ExportReportGrid(m_pExportGrid, u"库存账单");
    // The export grid holds its rows only for the export, so the clearing has to stay after
    // ExportReportGrid.
    ClearData(m_pExportGrid, kExportLastCol);
}

// Opens the product pick under the edit box. A drop caused by typing starts from the typed
// keyword, any other drop from an empty one. The pick window is made on first use and kept for
// later drops.
void CStockRptDlg::OnProductDrop(bool typed) {
    ReadControls();
    if (m_pProdSelect == nullptr) {
        m_pProdSelect = new CProdSelectDlg(this);
    }
    if (m_pTypeTree != nullptr) {
        m_pTypeTree->hide();
    }
    CString keyword = typed ? m_strKeyword : CString();
    keyword.TrimLeft();
    // The caption for all products is not a name to search for, so it becomes an empty keyword.
    if (keyword == u"全部货品") {
        keyword.Empty();
    }
    m_pProdSelect->ShowForEdit(keyword, m_editProduct, &m_context, QueryTypeName(), FALSE);
    m_editProduct->setFocus();
}

// Takes over the picked product: "Tea,Tea,box,3~" leaves "Tea". A null result changes nothing, and
// the report is not rerun from here.
void CStockRptDlg::OnProductsPicked(const CString* result) {
    if (result == nullptr) {
        return;
    }
    // "name,name,unit,0~" per row: the first row's name is the keyword.
    CString name = *result;
    const int end = name.FindOneOf(u",~");
    // With neither separator present the whole text is taken as the name.
    if (end >= 0) {
        name = name.Left(end);
    }
    m_editProduct->setText(QStringOf(name));
    m_editProduct->setFocus();
    // With the name selected, the next typed character replaces it.
    m_editProduct->selectAll();
    m_strKeyword = name;
}

void CStockRptDlg::HideProductPick() {
    if (m_pProdSelect != nullptr) {
        m_pProdSelect->hide();
    }
}
