// CProfitRptDlg: the four grid layouts (summary or ledger, by partner or by product) and
// their fills, the same on the visible and on the export grid.

#include "ProfitRptDlg.h"

#include "CppSQLite3.h"
#include "PageContext.h"
#include "ReportFrame.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <algorithm>

namespace {

// Holds the four grid layouts as data and turns query results into grid text. SetupGrid picks a
// layout from the ledger mode and view kind, writes headers, widths and the total row and has
// SetColumnTypes type the cells; FillSummary or FillLedger then walks the query once, with lines
// from row 2 on and the sums in row 1. The fills write by fixed column numbers, so a column moved
// in a layout has to move in its fill too. The counters they set, m_nGridRows and m_nDataRows,
// drive the page layout and the chart.
constexpr double kLimit = 999999999999.0;
// A COLORREF keeps red in its lowest byte and blue in its third, so 0xA50000 is a dark blue and
// the 255 below is pure red.
constexpr COLORREF kGroupText = 0xA50000;
constexpr COLORREF kGroupBack = 0xFFFFFF;
constexpr COLORREF kRed = 255;

// The index in Layout::columns is the grid column number, 0 being the row number column. The name
// column carries -1 in place of a share of the width.
struct Column {
    const char16_t* header;
    double ratio;       // with product codes
    double ratioNoCode; // without
};

// SetColumnTypes maps each kind to a cell type. Money, counts and prices take their decimals from
// the page context; rates have two fixed ones.
enum ColumnKind { KindText, KindMoney, KindCount, KindPrice, KindRate };

// columns and kinds run in parallel and need the same length, and figures holds column numbers
// into both. A column inserted before the cost column means raising the numbers in figures by one,
// since the masking of the types goes by them.
struct Layout {
    std::vector<Column> columns;
    std::vector<ColumnKind> kinds;
    std::vector<int> figures; // the cost, profit and rate columns ("***" without 0100)
};

// Ledger mode 2 picks a ledger and any other value a summary; view kind 2 picks by product and any
// other value by partner, so the starting kind 0 gets a partner layout. The layouts are built on
// first use and live until the program ends, so the returned reference may be kept.
const Layout& LayoutOf(int ledgerMode, int viewKind) {
    static const Layout kPartnerSummary{
        {{u"行号", 0.06, 0.06},
         {u"往来单位名称", -1, -1},
         {u"折后金额", 0.16, 0.16},
         {u"成本金额", 0.16, 0.16},
         {u"利润金额", 0.16, 0.16},
         {u"利润率", 0.12, 0.12},
         {u"ID", 0, 0}},
        {KindText, KindText, KindMoney, KindMoney, KindMoney, KindRate, KindText},
        {3, 4, 5}};
    // FillSummary starts the sale at column 5 here and at column 2 by partner.
    static const Layout kProductSummary{{{u"行号", 0.06, 0.06},
                                         {u"货品代码", 0.08, 0},
                                         {u"品名规格", -1, -1},
                                         {u"单位", 0.06, 0.06},
                                         {u"数量", 0.12, 0.12},
                                         {u"折后金额", 0.13, 0.13},
                                         {u"成本金额", 0.13, 0.13},
                                         {u"利润金额", 0.13, 0.13},
                                         {u"利润率", 0.06, 0.06},
                                         {u"ID", 0, 0}},
                                        {KindText, KindText, KindText, KindText, KindCount,
                                         KindMoney, KindMoney, KindMoney, KindRate, KindText},
                                        {6, 7, 8}};
    // Without product codes the code column gives up its 0.08 and the three amount columns grow
    // from 0.12, 0.12 and 0.10 to 0.15 each. The last column has no header and a share of 0;
    // FillLedger puts the bill code there.
    static const Layout kPartnerLedger{{{u"行号", 0.06, 0.06},
                                        {u"日期", 0.08, 0.08},
                                        {u"货品代码", 0.08, 0},
                                        {u"品名规格", -1, -1},
                                        {u"单位", 0.05, 0.05},
                                        {u"数量", 0.10, 0.10},
                                        {u"折后单价", 0.08, 0.08},
                                        {u"折后金额", 0.12, 0.15},
                                        {u"成本金额", 0.12, 0.15},
                                        {u"利润金额", 0.10, 0.15},
                                        {u"利润率", 0.06, 0.06},
                                        {u"", 0, 0}},
                                       {KindText, KindText, KindText, KindText, KindText, KindCount,
                                        KindPrice, KindMoney, KindMoney, KindMoney, KindRate,
                                        KindText},
                                       {8, 9, 10}};
    // One column fewer stands before the quantity than by partner, so quantity to rate sit one
    // further left, at 4 to 9. The bill code stays in column 11.
    static const Layout kProductLedger{{{u"行号", 0.06, 0.06},
                                        {u"日期", 0.08, 0.08},
                                        {u"往来单位名称", -1, -1},
                                        {u"单位", 0.05, 0.05},
                                        {u"数量", 0.10, 0.10},
                                        {u"折后单价", 0.10, 0.10},
                                        {u"折后金额", 0.13, 0.13},
                                        {u"成本金额", 0.13, 0.13},
                                        {u"利润金额", 0.13, 0.13},
                                        {u"利润率", 0.06, 0.06},
                                        {u"货品代码", 0, 0},
                                        {u"", 0, 0}},
                                       {KindText, KindText, KindText, KindText, KindCount,
                                        KindPrice, KindMoney, KindMoney, KindMoney, KindRate,
                                        KindText, KindText},
                                       {7, 8, 9}};
    if (ledgerMode == 2) {
        return viewKind == 2 ? kProductLedger : kPartnerLedger;
    }
    return viewKind == 2 ? kProductSummary : kPartnerSummary;
}

} // namespace

// The fills add up the raw values and format the sum last, so the rounding of single lines does
// not build up in the totals.
CString CProfitRptDlg::Money(double value) const {
    return CUtil::FormatDecimal(value, m_context.m_nMoneyDecimal);
}

// Can be repeated on the same grid when the mode or view changes. SetColumnTypes, called at the
// end, reads m_nViewKind and not the argument, so viewKind has to equal it.
void CProfitRptDlg::SetupGrid(CSpreadGrid* grid, int viewKind) {
    // The highest column number, not the count: with column 0 there are 12 columns, hence the + 1
    // for the width ratios below.
    m_nMaxCols = 11;
    const Layout& layout = LayoutOf(m_nLedgerMode, viewKind);
    CUtil::InitGridStyle(grid, TRUE, TRUE);
    grid->SetMaxCols(m_nMaxCols);
    grid->SetRowHeaderAutoNumbers(false);
    // A short result still fills the page: 14 grid rows with 16 visible give 16, while 40 give 40.
    grid->SetMaxRows(std::max(m_nGridRows > 0 ? m_nGridRows : m_nVisibleRows, m_nVisibleRows));
    grid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    // Row 0 is the column header and row 1 the total row. LayoutGrid reckons the grid's height
    // with both at this height.
    grid->SetRowHeight(0, kReportHeaderHeight);
    grid->SetRowHeight(1, kReportHeaderHeight);
    grid->SetSelColor(kReportSelectedBack, kReportText);
    grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    std::vector<double> ratios;
    // Goes on past the end of a shorter layout: the columns it lacks get an empty header and ratio
    // 0. Otherwise the headers of a ledger would stay after the switch to a summary.
    for (int col = 0; col <= m_nMaxCols; ++col) {
        const bool has = col < static_cast<int>(layout.columns.size());
        grid->SetText(col, 0, CString(has ? layout.columns[col].header : u""));
        ratios.push_back(!has                    ? 0.0
                         : m_context.m_bProdCode ? layout.columns[col].ratio
                                                 : layout.columns[col].ratioNoCode);
    }
    // The width is the page's, not the grid's, so the export grid gets the same column widths. Of
    // it 16 pixels are kept back; the bar pieces at the right edge take 15.
    CUtil::ApplyColWidthRatios(grid, width() - 16, m_nMaxCols + 1, ratios.data(),
                               static_cast<int>(ratios.size()));
    grid->SetText(0, 1, CString(u"合计"));
    // The layouts join different cells of the total row, so an earlier span has to go first. The
    // product summary joins columns 1 to 3, up to the quantity, and the ledgers join 1 and 2.
    grid->RemoveCellSpan(1, 1);
    if (m_nLedgerMode == 1 && viewKind == 2) {
        grid->AddCellSpan(1, 1, 3, 1);
    } else if (m_nLedgerMode == 2) {
        grid->AddCellSpan(1, 1, 2, 1);
    }
    SetReportTotalRow(grid, 1);
    SetColumnTypes(grid);
}

// Sets the whole area to text first and then types column by column, so the columns beyond a
// shorter layout stay text.
void CProfitRptDlg::SetColumnTypes(CSpreadGrid* grid) {
    const Layout& layout = LayoutOf(m_nLedgerMode, m_nViewKind);
    const bool figures = ShowsFigures();
    const CSpreadCellType text = CSpreadCellType::StaticText();
    const CSpreadCellType right =
        CSpreadCellType::StaticText().SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->SetCellType(1, CSpreadGrid::AllRows, m_nMaxCols, CSpreadGrid::AllRows, text);
    for (int col = 1; col < static_cast<int>(layout.kinds.size()); ++col) {
        // Without the cost right the column holds "***", which is no number, so it gets a text
        // type, aligned to the right.
        const bool hidden =
            !figures && std::count(layout.figures.begin(), layout.figures.end(), col) > 0;
        CSpreadCellType type = text;
        switch (hidden ? KindText : layout.kinds[col]) {
        case KindMoney:
            type = CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit);
            break;
        case KindCount:
            type = CSpreadCellType::Number(m_context.m_nCountDecimal, -kLimit, kLimit);
            break;
        case KindPrice:
            type = CSpreadCellType::Number(m_context.m_nPriceDecimal, -kLimit, kLimit);
            break;
        case KindRate:
            type = CSpreadCellType::Percent(2, -kLimit, kLimit);
            break;
        case KindText:
            type = hidden ? right : text;
            break;
        }
        grid->SetCellType(col, CSpreadGrid::AllRows, type);
    }
    grid->SetLock(1, CSpreadGrid::AllRows, m_nMaxCols, CSpreadGrid::AllRows, true);
}

// Goes by the text in the cell, so it has to run after SetText. "***" has no leading minus and
// keeps its colour. SetColor takes both colours, so the background is read first and written back
// unchanged.
void CProfitRptDlg::MarkNegativeRed(CSpreadGrid* grid, int col, int row) {
    if (CUtil::GetCellText(grid, col, row).Left(1) == u"-") {
        COLORREF back = 0;
        COLORREF fore = 0;
        grid->GetColor(col, row, &back, &fore);
        grid->SetColor(col, row, back, kRed);
    }
}

// The size and the counters come from count before the query is looked at, so they are set for a
// null query too. With 40 results there are 40 data rows and 41 grid rows, the total row included.
void CProfitRptDlg::FillSummary(CSpreadGrid* grid, CppSQLite3Query& query, long count) {
    grid->SetMaxRows(std::max(static_cast<int>(count) + 1, m_nVisibleRows));
    m_nGridRows = static_cast<int>(count) + 1;
    m_nDataRows = static_cast<int>(count);
    if (query.isNull()) {
        return;
    }
    const bool figures = ShowsFigures();
    const CString stars = u"***";
    const bool product = m_nViewKind == 2;
    const int first = product ? 5 : 2; // sale, cost, profit, rate from here
    double sale = 0;
    double cost = 0;
    double profit = 0;
    double quantity = 0;
    int row = 1;
    for (; !query.eof(); query.nextRow()) {
        // Raised before use, so the first result lands in row 2, below the total row.
        ++row;
        // count is handed in apart from the query; should more rows come than it says, the grid
        // grows one by one.
        if (row > grid->GetMaxRows()) {
            grid->SetMaxRows(row);
        }
        m_bHasData = true;
        if (product) {
            grid->SetText(1, row, CString(query.getStringField(u"ProductCode")));
            grid->SetText(2, row, CString(query.getStringField(u"ProductName")));
            grid->SetText(3, row, CString(query.getStringField(u"UnitName")));
            grid->SetText(4, row, CString(query.getStringField(u"OutCount")));
            quantity += query.getFloatField(u"OutCount", 0.0);
        } else {
            grid->SetText(1, row, CString(query.getStringField(u"CompanyName")));
        }
        // A NULL amount reads as 0.0: it shows as zero and leaves the sums unchanged.
        const double rowSale = query.getFloatField(u"SaleAmount", 0.0);
        const double rowCost = query.getFloatField(u"CostAmount", 0.0);
        const double rowProfit = query.getFloatField(u"Profit", 0.0);
        sale += rowSale;
        cost += rowCost;
        profit += rowProfit;
        grid->SetText(first, row, Money(rowSale));
        grid->SetText(first + 1, row, figures ? Money(rowCost) : stars);
        grid->SetText(first + 2, row, figures ? Money(rowProfit) : stars);
        // The rate is shown as the query delivers it and is not added up, so the total row gets
        // none.
        grid->SetText(first + 3, row,
                      figures ? CString(query.getStringField(u"ProfitRate")) : stars);
        MarkNegativeRed(grid, first + 3, row);
    }
    if (product) {
        grid->SetText(4, 1, Money(quantity));
    }
    grid->SetText(first, 1, Money(sale));
    // The totals are masked like the lines, or the sum would give away what the lines hide.
    grid->SetText(first + 1, 1, figures ? Money(cost) : stars);
    grid->SetText(first + 2, 1, figures ? Money(profit) : stars);
}

// A line takes at most three rows, when it is a group of its own with header and subtotal, so 3 *
// count + 1 is the upper bound with the total row: 4 lines in 2 groups reserve 13 rows and use 9.
// Lines of one name have to come one after another; a name that returns later opens a second
// group. Returns TRUE when at least one line came.
BOOL CProfitRptDlg::FillLedger(CSpreadGrid* grid, CppSQLite3Query& query, long count) {
    grid->SetMaxRows(std::max(3 * static_cast<int>(count) + 1, m_nVisibleRows));
    m_nGridRows = 3 * static_cast<int>(count) + 1;
    m_nDataRows = 3 * static_cast<int>(count);
    if (query.isNull()) {
        return FALSE;
    }
    const bool figures = ShowsFigures();
    const CString stars = u"***";
    const bool product = m_nViewKind == 2;
    const CString& countFmt = m_context.m_strCountFmt;
    // Columns of the line: quantity, price, sale (then cost, profit, rate).
    const int qtyCol = product ? 4 : 5;
    const int saleCol = product ? 6 : 7;
    struct Sums {
        double quantity = 0;
        double sale = 0;
        double cost = 0;
        double profit = 0;
    };
    // group gathers the open group and subtotal adds it to grand, so the total row is the sum of
    // the subtotals.
    Sums group;
    Sums grand;
    // key alone cannot tell that no group is open, because an empty name is a valid key.
    bool open = false;
    CString key;
    bool any = false;
    int row = 2;
    // row is the next row to write; this makes sure it exists before colours, spans or text go
    // there.
    auto ensureRow = [&] {
        if (row > grid->GetMaxRows()) {
            grid->SetMaxRows(row);
        }
    };
    // The format comes from the page context and has to take exactly one double.
    auto quantityText = [&](double value) {
        CString text;
        text.Format(countFmt.GetString(), value);
        return text;
    };
    // Closes the open group at row and moves row on, so the next header lands below. The span from
    // column 2 reaches up to the quantity: columns 2 and 3 by product, 2 to 4 by partner.
    auto subtotal = [&] {
        ensureRow();
        grid->SetColorRange(0, row, m_nMaxCols, row, kReportTotalBack, kReportTotalText);
        grid->SetText(1, row, CString(u"小计"));
        grid->AddCellSpan(2, row, product ? 2 : 3, 1);
        grid->SetText(qtyCol, row, quantityText(group.quantity));
        grid->SetText(saleCol, row, Money(group.sale));
        grid->SetText(saleCol + 1, row, figures ? Money(group.cost) : stars);
        grid->SetText(saleCol + 2, row, figures ? Money(group.profit) : stars);
        grand.quantity += group.quantity;
        grand.sale += group.sale;
        grand.cost += group.cost;
        grand.profit += group.profit;
        group = Sums();
        open = false;
        ++row;
    };
    for (; !query.eof(); query.nextRow()) {
        any = true;
        // An empty name is a group of its own like any other name.
        const CString name =
            CString(query.getStringField(product ? u"ProductName" : u"CompanyName"));
        // Has to come before the header: it clears open, which lets the same line start the new
        // group.
        if (open && name != key) {
            subtotal();
        }
        if (!open) {
            ensureRow();
            grid->SetColorRange(0, row, m_nMaxCols, row, kGroupBack, kGroupText);
            grid->AddCellSpan(1, row, m_nMaxCols, 1);
            CString header;
            // The header shows the code of the group's first line.
            const CString code = CString(query.getStringField(u"ProductCode"));
            if (!product) {
                header.Format(u"往来单位名称：[%s]", name.GetString());
            } else if (m_context.m_bProdCode && !code.IsEmpty()) {
                header.Format(u"货品代码：[%s]   品名规格：[%s]", code.GetString(),
                              name.GetString());
            } else {
                header.Format(u"品名规格：[%s]", name.GetString());
            }
            grid->SetText(1, row, header);
            key = name;
            open = true;
            ++row;
        }
        ensureRow();
        const double quantity = query.getFloatField(u"OutCount", 0.0);
        const double sale = query.getFloatField(u"SaleAmount", 0.0);
        const double cost = query.getFloatField(u"CostAmount", 0.0);
        const double profit = query.getFloatField(u"Profit", 0.0);
        grid->SetText(1, row, CString(query.getStringField(u"BillDate")));
        if (product) {
            grid->SetText(2, row, CString(query.getStringField(u"CompanyName")));
            grid->SetText(3, row, CString(query.getStringField(u"UnitName")));
        } else {
            grid->SetText(2, row, CString(query.getStringField(u"ProductCode")));
            grid->SetText(3, row, CString(query.getStringField(u"ProductName")));
            grid->SetText(4, row, CString(query.getStringField(u"UnitName")));
        }
        grid->SetText(qtyCol, row, CString(query.getStringField(u"OutCount")));
        grid->SetText(qtyCol + 1, row, CString(query.getStringField(u"SalePrice")));
        grid->SetText(saleCol, row, Money(sale));
        grid->SetText(saleCol + 1, row, figures ? Money(cost) : stars);
        grid->SetText(saleCol + 2, row, figures ? Money(profit) : stars);
        grid->SetText(saleCol + 3, row,
                      figures ? CString(query.getStringField(u"ProfitRate")) : stars);
        MarkNegativeRed(grid, saleCol + 3, row);
        grid->SetText(11, row, CString(query.getStringField(u"BillCode")));
        group.quantity += quantity;
        group.sale += sale;
        group.cost += cost;
        group.profit += profit;
        ++row;
    }
    // No further name follows to close the last group. Without this its subtotal would be missing
    // and its amounts would not reach the total row.
    if (open) {
        subtotal();
    }
    grid->SetText(qtyCol, 1, quantityText(grand.quantity));
    grid->SetText(saleCol, 1, Money(grand.sale));
    // By product a total cost of 0 is not written and the cell keeps its content; the stars are
    // written in either case.
    if (!product || grand.cost != 0) {
        grid->SetText(saleCol + 1, 1, figures ? Money(grand.cost) : stars);
    } else if (!figures) {
        grid->SetText(saleCol + 1, 1, stars);
    }
    grid->SetText(saleCol + 2, 1, figures ? Money(grand.profit) : stars);
    // row stands one past the last row written. The unused rest is cut off, but not below the
    // visible rows: 9 used with 16 visible leave 16.
    const int used = row - 1;
    if (used < 3 * static_cast<int>(count) + 1) {
        grid->SetMaxRows(std::max(m_nVisibleRows, used));
    }
    return any ? TRUE : FALSE;
}
