/*
 * Lists the single bill lines behind a summary figure, grouped by product with subtotals when the
 * key names no product. The container stores the key in m_strKey and calls RunDetail, which clears
 * the grid, splits the key into the filter members, runs the query and lets FillGrid write the
 * records. Title, export and print read those same members, so they describe the last run. The
 * type must be set before OnInitDialog, since texts, headers and cell types are chosen from it.
 * Clearing or growing the grid changes its rows, so ApplyHeaders has to follow.
 */
#include "BillRptDetailDlg.h"

#include "CStringArray.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateEdit>

#include <algorithm>

namespace {

constexpr double kLimit = 1e15;

// Takes edges instead of a size: 20, 5, 520, 29 becomes a widget 500 wide and 24 high. The clamp
// to 0 keeps a size from going negative when the edges cross.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

CBillRptDetailDlg::CBillRptDetailDlg(CPageContext& context, QWidget* parent)
    : CReportPage(context, parent) {
    CreateControls();
}

CBillRptDetailDlg::~CBillRptDetailDlg() = default;

void CBillRptDetailDlg::CreateControls() {
    m_btnTitle = new CSkinBtn(this);
    SetDlgCtrlID(m_btnTitle, 2182);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_btnReturn = Button(this, 2350, u"返回(&R)");
    m_btnPrint = Button(this, 2208, u"打印(&P)");
    m_btnPreview = Button(this, 1587, u"预览");
    m_btnExport = Button(this, 2351, u"导出(&E)");
    m_dtpFrom = new QDateEdit(this);
    SetDlgCtrlID(m_dtpFrom, 2352);
    m_lblTo = new CSkinLabel(this);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = new QDateEdit(this);
    SetDlgCtrlID(m_dtpTo, 2353);
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 2354);
}

bool CBillRptDetailDlg::OnInitDialog() {
    // Number of the last column, as column 0 holds the row numbers: 11 means twelve columns.
    // InitGrid sizes the grid by it, so it is set first.
    m_nColCount = HasCodes() ? 11 : 10;
    m_btnTitle->setText(QStringOf(TitleText()));
    InitSkin();
    InitGrid();
    connect(m_btnReturn, &QAbstractButton::clicked, this, [this] { OnReturn(); });
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { PrintReport(2); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { PrintReport(4); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnExport(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this,
            [this](int col, int row) { OnGridClick(col, row); });
    // A double click does the same as a click, because there is no further level to open from this
    // page.
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this,
            [this](int col, int row) { OnGridClick(col, row); });
    RelayToBalloons();
    LayoutControls();
    return true;
}

bool CBillRptDetailDlg::HasCodes() const {
    return m_context.m_bProdCode != FALSE;
}

// Sales amounts are never hidden; the right is asked for only when the type is not sale, and again
// on each call.
bool CBillRptDetailDlg::AmountsHidden() {
    return !IsSale() && !m_context.CheckRight(u"0100");
}

CString CBillRptDetailDlg::ReportName() const {
    return IsSale() ? u"销售统计报告" : u"进货统计报告";
}

// Empty filters are replaced by the words for "all". For a sale with no partner and product A the
// title reads 销售统计报告>>客户：“全部客户”按[A]展开明细表.
CString CBillRptDetailDlg::TitleText() const {
    const bool sale = IsSale();
    const CString partner =
        !m_strPartner.IsEmpty() ? m_strPartner : CString(sale ? u"全部客户" : u"全部供应商");
    const CString product = !m_strProduct.IsEmpty() ? m_strProduct : CString(u"全部货品");
    CString title;
    title.Format(u"%s>>%s：“%s”按[%s]展开明细表", ReportName(), sale ? u"客户" : u"供应商", partner,
                 product);
    return title;
}

CString CBillRptDetailDlg::ExportTitle() const {
    const CString name = ReportName() + u"明细";
    CString title;
    if (m_strPartner.IsEmpty()) {
        title.Format(u"%s-%s至%s", name, m_strFrom, m_strTo);
    } else {
        title.Format(u"%s-%s-%s至%s", name, m_strPartner, m_strFrom, m_strTo);
    }
    return title;
}

void CBillRptDetailDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_dtpFrom, m_dtpTo, m_lblTo}) {
        widget->setFont(font);
    }
    for (QDateEdit* picker : {m_dtpFrom, m_dtpTo}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
        picker->setEnabled(false);
    }
}

void CBillRptDetailDlg::InitGrid() {
    // The grid stays hidden while it is set up; LayoutControls shows it again at its end.
    m_pGrid->hide();
    CUtil::InitGridStyle(m_pGrid, FALSE, FALSE);
    m_pGrid->SetMaxCols(m_nColCount);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetHeaderAutoMerge(false);
    m_pGrid->SetRowHeaderAutoNumbers(false);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetSelColor(kReportSelectedBack, kReportText);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_pGrid->SetMaxRows(m_nVisibleRows);
    ApplyHeaders();
}

// Writes headers, cell types, locks and row numbers for the rows the grid has at this moment. It
// must run again whenever rows are added or cleared, or the new rows stay without numbers.
void CBillRptDetailDlg::ApplyHeaders() {
    const bool sale = IsSale();
    const bool hidden = AmountsHidden();
    m_pGrid->SetText(0, 0, CString(u"行号"));
    m_pGrid->SetText(1, 0, CString(u"单据日期"));
    m_pGrid->SetText(2, 0, CString(u"单据编号"));
    m_pGrid->SetText(3, 0, CString(sale ? u"客户" : u"供应商"));
    if (HasCodes()) {
        m_pGrid->SetText(ColCode(), 0, CString(u"货品代码"));
    }
    m_pGrid->SetText(ColName(), 0, CString(u"品名规格"));
    m_pGrid->SetText(ColUnit(), 0, CString(u"单位"));
    m_pGrid->SetText(ColCount(), 0, CString(u"数量"));
    m_pGrid->SetText(ColPrice(), 0, CString(u"单价"));
    m_pGrid->SetText(ColAmount(), 0, CString(u"金额"));
    m_pGrid->SetText(ColDiscount(), 0, CString(u"折扣金额"));
    m_pGrid->SetText(ColReal(), 0, CString(sale ? u"折后应收金额" : u"折后应付金额"));
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, ColUnit(), CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellType(ColCount(), CSpreadGrid::AllRows,
                         CSpreadCellType::Number(m_context.m_nCountDecimal, -kLimit, kLimit));
    // The mask "***" is not a number, so the columns from price to discounted amount become plain
    // text cells when amounts are hidden.
    if (hidden) {
        m_pGrid->SetCellType(ColPrice(), CSpreadGrid::AllRows, ColReal(), CSpreadGrid::AllRows,
                             CSpreadCellType::StaticText());
    } else {
        m_pGrid->SetCellType(ColPrice(), CSpreadGrid::AllRows,
                             CSpreadCellType::Currency(m_context.m_nPriceDecimal, -kLimit, kLimit));
        m_pGrid->SetCellType(ColAmount(), CSpreadGrid::AllRows, ColReal(), CSpreadGrid::AllRows,
                             CSpreadCellType::Currency(m_context.m_nMoneyDecimal, -kLimit, kLimit));
    }
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, m_nColCount, CSpreadGrid::AllRows, true);
    // Automatic row numbers are switched off in InitGrid, so column 0 is numbered by hand.
    for (int row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        CString number;
        number.Format(u"%d", row);
        m_pGrid->SetText(0, row, number);
    }
}

void CBillRptDetailDlg::ApplyColumnWidths() {
    // More rows than fit bring up the vertical scroll bar, so 16 px are kept free at the right
    // instead of 1.
    const int reserved = m_pGrid->GetMaxRows() > m_nVisibleRows ? 16 : 1;
    // The shares are listed from column 0 on. The -1 stands at the product name, index 5 with
    // codes and 4 without, so this list has to change together with the Col functions.
    if (HasCodes()) {
        CUtil::SetColWidthsByRatioEx(m_pGrid, m_nGridWidth, 12, 0.05, 0.08, 0.12, 0.1, 0.08, -1,
                                     0.05, 0.05, 0.05, 0.08, 0.08, 0.1, reserved);
    } else {
        CUtil::SetColWidthsByRatioEx(m_pGrid, m_nGridWidth, 11, 0.05, 0.08, 0.1, 0.1, -1, 0.05,
                                     0.05, 0.06, 0.08, 0.08, 0.1, reserved);
    }
}

// Texts, tags, spans and colours are cleared over the old row count before the grid shrinks to the
// visible rows. The remembered subtotal and highlight rows go too, since their numbers mean
// nothing for the next data.
void CBillRptDetailDlg::ClearGrid() {
    const int rows = m_pGrid->GetMaxRows();
    m_pGrid->ClearRange(1, 1, m_nColCount, rows,
                        CSpreadGrid::ClearText | CSpreadGrid::ClearTags | CSpreadGrid::ClearSpans);
    m_pGrid->SetColorRange(0, 1, m_nColCount, rows, kReportRowBack, kReportText);
    m_pGrid->SetColorRange(0, 1, 0, rows, CSpreadGrid::ColorNone, kReportText);
    m_subtotalRows.clear();
    m_nHighlightRow = 0;
    m_pGrid->SetMaxRows(m_nVisibleRows);
    ApplyHeaders();
}

void CBillRptDetailDlg::RunDetail() {
    ClearGrid();
    m_lRowCount = 0;
    ApplyColumnWidths();
    CStringArray pieces;
    // The key needs five pieces. The expand button of the summary sends "partner|||from|to", which
    // still gives five, with product and unit empty.
    if (CUtil::SplitString(m_strKey, u'|', pieces) < 5) {
        // No period and no partner: nothing of an earlier key stays in the title either.
        m_strPartner.Empty();
        m_strProduct.Empty();
        m_strUnit.Empty();
        m_strFrom.Empty();
        m_strTo.Empty();
        m_btnTitle->setText(QStringOf(ReportName()));
        return;
    }
    m_strPartner = pieces.GetAt(0);
    m_strProduct = pieces.GetAt(1);
    m_strUnit = pieces.GetAt(2);
    m_strFrom = pieces.GetAt(3);
    m_strTo = pieces.GetAt(4);
    SetPickerTime(m_dtpFrom, ReportTimeFromText(m_strFrom));
    SetPickerTime(m_dtpTo, ReportTimeFromText(m_strTo));
    m_btnTitle->setText(QStringOf(TitleText()));

    // Query and filling run inside one guarded call. The query gets m_lRowCount before FillGrid
    // reads it to size the grid, and a failure in either step leads to the clearing below.
    const bool done = RunReportCall(this, [this] {
        CppSQLite3Query query =
            m_stocks.QueryBillRptDetail(m_context.m_db, QueryType(), m_strPartner, m_strProduct,
                                        m_strUnit, m_strFrom, m_strTo, m_lRowCount);
        FillGrid(query);
    });
    if (!done) {
        ClearGrid();
        m_lRowCount = 0;
    }
    // FillGrid may have added rows, which need numbers, types and locks, and the scroll bar they
    // bring changes the width left for the columns.
    ApplyHeaders();
    ApplyColumnWidths();
}

// Doubles the row count rather than adding single rows: with 32 rows, a request for row 33 gives
// 64. Rows beyond the last record stay empty.
void CBillRptDetailDlg::EnsureRows(int row) {
    if (row > m_pGrid->GetMaxRows()) {
        m_pGrid->SetMaxRows(std::max(row, m_pGrid->GetMaxRows() * 2));
    }
}

CString CBillRptDetailDlg::Money(double value, bool hidden) const {
    return hidden ? CString(u"***") : CUtil::FormatDecimal(value, m_context.m_nMoneyDecimal);
}

void CBillRptDetailDlg::WriteSubtotal(int row, const Sums& sums) {
    const bool hidden = AmountsHidden();
    EnsureRows(row);
    m_pGrid->SetText(1, row, CString(u"小计"));
    // The label covers all columns before the count: with codes the count is column 7, so the span
    // is columns 1 to 6. The price cell stays empty, as a sum of prices has no meaning.
    m_pGrid->AddCellSpan(1, row, ColCount() - 1, 1);
    SetReportTotalRow(m_pGrid, row);
    m_pGrid->SetText(ColCount(), row, CUtil::FormatDecimal(sums.count, m_context.m_nCountDecimal));
    m_pGrid->SetText(ColAmount(), row, Money(sums.amount, hidden));
    // Discounts are summed as they come and shown with the sign turned. Subtracting from 0.0 keeps
    // a zero discount at 0, where a plain minus would give negative zero.
    m_pGrid->SetText(ColDiscount(), row, Money(0.0 - sums.discount, hidden));
    m_pGrid->SetText(ColReal(), row, Money(sums.real, hidden));
    // OnGridClick needs this list to give a subtotal row its look back after the highlight leaves
    // it.
    m_subtotalRows.push_back(row);
}

void CBillRptDetailDlg::FillGrid(CppSQLite3Query& query) {
    const bool hidden = AmountsHidden();
    const bool allProducts = m_strProduct.IsEmpty();
    Sums sums;
    CString previous;
    int row = 0;
    // A first guess that saves some growing: with 16 visible rows, 9 records or more start with 32
    // rows. EnsureRows covers whatever goes beyond that.
    if (m_lRowCount * 2 > m_nVisibleRows) {
        m_pGrid->SetMaxRows(m_nVisibleRows * 2);
    }
    for (; !query.eof(); query.nextRow()) {
        const CString name = query.getStringField(u"ProductName");
        // Closes the previous group before the next heading. At the first record row is still 0,
        // so no subtotal is written ahead of any data.
        if (allProducts && row > 1 && name != previous) {
            WriteSubtotal(++row, sums);
        }
        if (allProducts && (row == 0 || name != previous)) {
            EnsureRows(++row);
            m_pGrid->SetText(1, row, name);
            m_pGrid->AddCellSpan(1, row, 10, 1);
            // The sums start again only after the subtotal above has used them.
            sums = Sums();
        }
        EnsureRows(++row);
        m_pGrid->SetText(1, row, query.getStringField(u"BillDate"));
        m_pGrid->SetText(2, row, query.getStringField(u"BillCode"));
        m_pGrid->SetText(3, row, query.getStringField(u"CompanyName"));
        if (HasCodes()) {
            m_pGrid->SetText(ColCode(), row, query.getStringField(u"ProductCode"));
        }
        m_pGrid->SetText(ColName(), row, name);
        m_pGrid->SetText(ColUnit(), row, query.getStringField(u"UnitName"));
        const double count = query.getFloatField(u"ItemCount", 0.0);
        const double amount = query.getFloatField(u"ItemAmount", 0.0);
        const double discount = query.getFloatField(u"DiscountAmount", 0.0);
        const double real = query.getFloatField(u"RealAmount", 0.0);
        m_pGrid->SetText(ColCount(), row, CUtil::FormatDecimal(count, m_context.m_nCountDecimal));
        m_pGrid->SetText(ColPrice(), row,
                         hidden ? CString(u"***")
                                : CUtil::FormatDecimal(query.getFloatField(u"Price", 0.0),
                                                       m_context.m_nPriceDecimal));
        m_pGrid->SetText(ColAmount(), row, Money(amount, hidden));
        m_pGrid->SetText(ColDiscount(), row, Money(0.0 - discount, hidden));
        m_pGrid->SetText(ColReal(), row, Money(real, hidden));
        sums.count += count;
        sums.amount += amount;
        sums.discount += discount;
        sums.real += real;
        previous = name;
    }
    // The last group has no following name to close it, so its subtotal is written here. Without
    // records row is 0 and the grid stays empty.
    if (row > 0) {
        WriteSubtotal(++row, sums);
    }
}

void CBillRptDetailDlg::OnGridClick(int /*col*/, int row) {
    if (row < 1) {
        return;
    }
    m_pGrid->SetActiveCell(0, row);
    const int previous = m_nHighlightRow;
    m_nHighlightRow = HighlightReportRow(m_pGrid, previous, row, m_nColCount);
    // Taking the highlight off a row loses its subtotal look, so that is set again. A second click
    // on the same row is left out, as this would paint over the highlight.
    if (previous != m_nHighlightRow &&
        std::find(m_subtotalRows.begin(), m_subtotalRows.end(), previous) != m_subtotalRows.end()) {
        SetReportTotalRow(m_pGrid, previous);
    }
}

void CBillRptDetailDlg::OnReturn() {
    SendMessage(parentWidget(), WM_RPT_SWITCHPAGE, 2, 0);
}

// Action 2 comes from the print button and 4 from the preview button. ReportName falls back to the
// purchase name for any other type, so the type is checked here explicitly.
void CBillRptDetailDlg::PrintReport(int action) {
    if ((!IsSale() && !IsPurchase()) || AmountsHidden()) {
        return;
    }
    ReportPrintJob job;
    job.noteFile = IsSale() ? u"SaleBillRptDetail.ndf" : u"PurBillRptDetail.ndf";
    job.noteType = ReportName() + u"明细";
    job.caption = ReportName() + u"明细打印";
    job.action = action;
    // The rows to print are produced from the filter members of the last run, not read from the
    // grid.
    PrintReportJob(m_context, this, job, [this](long& count, CString&) {
        return m_stocks.InsertPrintBillRptDetail(m_context.m_db, QueryType(), m_strPartner,
                                                 m_strProduct, m_strUnit, m_strFrom, m_strTo,
                                                 count);
    });
}

void CBillRptDetailDlg::OnExport() {
    ExportReportGrid(m_pGrid, ExportTitle());
}

void CBillRptDetailDlg::resizeEvent(QResizeEvent* event) {
    CReportPage::resizeEvent(event);
    LayoutControls();
}

void CBillRptDetailDlg::LayoutControls() {
    if (m_pGrid == nullptr || isMinimized()) {
        return;
    }
    const int W = width();
    const int H = height();
    m_pGrid->hide();
    Place(m_btnTitle, 20, 5, 520, 29);
    // "至" keeps 2 px clear of either picker.
    Place(m_dtpTo, W - 98, 5, W - 10, 29);
    Place(m_lblTo, W - 112, 5, W - 100, 29);
    Place(m_dtpFrom, W - 202, 5, W - 114, 29);
    const bool printing = !AmountsHidden();
    m_btnPrint->setVisible(printing);
    m_btnPreview->setVisible(printing);
    Place(m_btnReturn, 10, 40, 94, 65);
    Place(m_btnPrint, 104, 40, 188, 65);
    // Starts at 188, exactly where the print button ends, so the two join into one split button.
    Place(m_btnPreview, 188, 40, 247, 65);
    Place(m_btnExport, 257, 40, 341, 65);
    const int room = H - m_nBottomMargin - m_nGridTop - kReportHeaderHeight;
    m_nVisibleRows = ReportVisibleRows(room, m_nMinRows, m_pGrid->GetMaxRows());
    // The grid only grows here and never drops rows, so a smaller window loses no data. The added
    // rows need their numbers and cell types at once.
    if (m_pGrid->GetMaxRows() < m_nVisibleRows) {
        m_pGrid->SetMaxRows(m_nVisibleRows);
        ApplyHeaders();
    }
    // The height is made of whole rows plus header and frame, so the last visible row is not cut.
    Place(m_pGrid, 0, m_nGridTop, W,
          m_nGridTop + m_nVisibleRows * kReportRowHeight + kReportHeaderHeight + kReportGridFrame);
    // ApplyColumnWidths shares out this width, so it is stored first.
    m_nGridWidth = W;
    ApplyColumnWidths();
    m_pGrid->show();
    update();
}
