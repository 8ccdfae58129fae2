// CStockWarningDlg: controls, the list, the filter menu, row highlight, print and export,
// the layout and the painting.

#include "StockWarningDlg.h"

#include "FiguresWatch.h"

#include "CommonTool.h"
#include "ControlId.h"
#include "CppSQLite3.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "PrintData.h"
#include "ProductsBLL.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinMenuManager.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

// First and last command that OnMessage takes as a status filter, both included.
constexpr UINT kFilterAll = 2000;
constexpr UINT kFilterLast = 2003;
constexpr COLORREF kPageBack = 0xFAFAFA;
constexpr COLORREF kLine = 0xB2B2B2;
// The buttons and the status box lie above this line and the grid starts on it. paintEvent draws
// the separator one pixel higher, at 79.
constexpr int kGridTop = 80;

// Besides being the title, this text is the note type the warning rows are staged under, the name
// given to the export and the one given to the figures watch. A change of wording reaches all of
// these.
const char16_t* const kTitle = u"库存预警报告";

// Takes edges, not sizes: left 20 and right 120 give a width of 100. In a very small window the
// bottom edge can lie above the top one, and the size is then held at 0.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Gives two decimals whatever the count format is, so 7.5 becomes "7.50". The number cells have
// their own decimals from m_nCountDecimal.
CString Number(double value) {
    CString text;
    text.Format(u"%.02lf", value);
    return text;
}

} // namespace

void (*CStockWarningDlg::s_menuShown)(QMenu* menu) = nullptr;

// Builds the controls and their looks only. InitSkin uses the pointers CreateControls sets, so the
// order matters; the rows and the signal connections come with OnInitDialog.
CStockWarningDlg::CStockWarningDlg(CPageContext& context, QWidget* parent)
    : CReportPage(context, parent) {
    m_nGridTop = kGridTop;
    m_bmpLine = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\bgline.bmp"));
    CreateControls();
    InitSkin();
}

CStockWarningDlg::~CStockWarningDlg() = default;

void CStockWarningDlg::CreateControls() {
    m_btnTitle = Control<CSkinBtn>(this, 2426);
    // The title is a button used as a caption, so it stays out of the keyboard focus.
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_btnTitle->setText(QStringLiteral("货品库存预警表"));
    m_lblStatus = Control<CSkinLabel>(this, 2494);
    m_lblStatus->setText(QStringLiteral("状态"));
    m_editStatus = Control<CSkinEdit>(this, 2495);
    // The box only displays the filter. Its text changes with a choice from the status menu, never
    // by typing.
    m_editStatus->setReadOnly(true);
    m_btnStatus = Control<CSkinBtn>(this, 2496);
    m_btnRefresh = Button(this, 1192, u"刷新(&R)");
    m_btnExport = Button(this, 1909, u"导 出(&E)");
    m_btnPrint = Button(this, 2429, u"打印(&P)");
    m_btnPreview = Button(this, 2428, u"预览");
    m_pGrid = Control<CSpreadGrid>(this, 2408);
    m_btnBarUp = Control<CSkinBtn>(this, 2409);
    m_btnBar = Control<CSkinBtn>(this, 1530);
    m_btnBarDown = Control<CSkinBtn>(this, 1587);
}

void CStockWarningDlg::InitSkin() {
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(kReportText, kReportText);
    m_btnTitle->SetBtnCursor(nullptr);
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    const std::pair<CSkinBtn*, const char16_t*> pieces[] = {
        {m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp"},
        {m_btnBar, u"\\Skin2\\verbar\\verbar.bmp"},
        {m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp"},
    };
    for (const auto& [piece, picture] : pieces) {
        // Drawn pieces only: a click does nothing.
        piece->SetBitmaps(picture, picture, picture, picture);
        piece->SetBtnCursor(nullptr);
        piece->setFocusPolicy(Qt::NoFocus);
    }
}

// Finishes the page once the controls exist. InitGrid already reads the first list, and it does so
// with m_nStatusFilter at 0, which is what the text 全部 below stands for.
bool CStockWarningDlg::OnInitDialog() {
    m_btnStatus->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                            u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    m_btnTitle->setText(QStringOf(CString(kTitle)));
    for (QWidget* widget : std::initializer_list<QWidget*>{m_editStatus, m_lblStatus}) {
        widget->setFont(SkinFontNormal());
    }
    InitGrid();
    m_editStatus->setText(QStringLiteral("全部"));

    connect(m_btnRefresh, &QAbstractButton::clicked, this, [this] { OnButtonRefresh(); });
    connect(m_btnStatus, &QAbstractButton::clicked, this, [this] { OnButtonStatusMenu(); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnButtonExport(); });
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { OnButtonPrint(); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { OnButtonPreview(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this, [this](int, int) { OnGridClick(); });
    RelayToBalloons();
    // Postings and imports change the stock the warnings compare.
    new CFiguresWatch(m_context, this, kTitle, CPageContext::FiguresStock, [this] { Refresh(); });
    return true;
}

// Sets up columns, cell types and sorting, then fills the list. The grid is hidden meanwhile and
// LayoutControls shows it again.
void CStockWarningDlg::InitGrid() {
    m_pGrid->hide();
    CUtil::InitGridStyle(m_pGrid, TRUE, FALSE);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetMaxRows(m_nRowCount);
    // The 行号 column numbers the rows shown, also after a sort.
    m_pGrid->SetRowHeaderAutoNumbers(true);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kReportRowHeight);
    m_pGrid->SetRowHeight(0, kReportHeaderHeight);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    // One caption for each column from 0 to kLastCol. Another column needs a higher kLastCol, a
    // caption here and a further ratio in both width lists of LayoutControls.
    const char16_t* const headers[] = {u"行号",     u"货品代码", u"品名规格",
                                       u"单位",     u"最高存量", u"最低存量",
                                       u"当前存量", u"状态",     u"超出/短缺库存数量"};
    for (int col = 0; col <= kLastCol; ++col) {
        m_pGrid->SetText(col, 0, CString(headers[col]));
    }
    // Gives all data columns plain text first. The number columns and the centred status column
    // override it afterwards, so this call must stay ahead of them.
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    const CSpreadCellType number =
        CSpreadCellType::Number(m_context.m_nCountDecimal, -100000000.0, 10000000000.0);
    for (int col : {4, 5, 6, 8}) {
        m_pGrid->SetCellType(col, CSpreadGrid::AllRows, number);
    }
    m_pGrid->SetCellType(7, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText().SetAlignment(Qt::AlignCenter));
    m_pGrid->SetLock(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows, true);
    m_pGrid->SetUserColAction(CSpreadGrid::UserColActionSort);
    m_pGrid->SetColUserSortIndicator(1, CSpreadGrid::SortIndicatorAscending);
    FillGrid();
}

// Starts at column 0, so the row number takes the colours of its row.
void CStockWarningDlg::SetRowColors(int row, COLORREF back, COLORREF fore) {
    m_pGrid->SetColorRange(0, row, kLastCol, row, back, fore);
}

// The layout runs as well as the read because it checks the print and export rights and the
// product code switch, so a refresh also picks up changes to those.
void CStockWarningDlg::Refresh() {
    LayoutControls();
    FillGrid();
}

// Reads the warnings under the current filter into the grid. m_nRowCount only ever grows: 20
// warnings raise it from 16 to 20, and a later list of 5 leaves it at 20 with blank rows below.
void CStockWarningDlg::FillGrid() {
    // Goes up to the grid's own row count, since LayoutControls may have added rows beyond
    // m_nRowCount to fill the window. Only the text is cleared; colours stay until a row is
    // coloured again.
    m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows(), CSpreadGrid::ClearText);
    CString error;
    int row = 0;
    const bool done = RunReportCall(this, [&] {
        CppSQLite3Query query =
            CProductsBLL().GetCustProductForWaring(m_context.m_db, error, m_nStatusFilter);
        // Without a result the row count stays 0 and the list stays empty. Any error text is shown
        // after the call.
        if (query.isNull()) {
            return;
        }
        for (; !query.eof(); query.nextRow()) {
            ++row;
            // The grid must have the row before its cells are written.
            if (row > m_nRowCount) {
                m_pGrid->SetMaxRows(row);
                m_nRowCount = row;
            }
            m_pGrid->SetText(1, row, CString(query.getStringField(u"ProductCode")));
            m_pGrid->SetText(2, row, CString(query.getStringField(u"ProductName")));
            m_pGrid->SetText(3, row, CString(query.getStringField(u"UnitName")));
            const double high = query.getFloatField(u"HighLimit", 0.0);
            const double low = query.getFloatField(u"LowLimit", 0.0);
            const double stock = query.getFloatField(u"CurStock", 0.0);
            m_pGrid->SetText(4, row, Number(high));
            m_pGrid->SetText(5, row, Number(low));
            m_pGrid->SetText(6, row, Number(stock));
            CString status;
            double difference = 0;
            // Stock equal to a limit is within it. With limits 100 and 10, a stock of 130 shows 超
            // and 30.00, a stock of 4 shows 短 and 6.00, and a stock of 100 shows no status and
            // 0.00. A NULL limit reads as 0.
            if (stock > high) {
                status = u"超";
                difference = stock - high;
                SetRowColors(row, m_clrNormalBk, m_clrOver);
            } else if (stock < low) {
                status = u"短";
                difference = low - stock;
                SetRowColors(row, m_clrNormalBk, m_clrShort);
            } else {
                // A row that a longer list coloured must not look like a warning now.
                SetRowColors(row, m_clrNormalBk, kReportText);
            }
            m_pGrid->SetText(7, row, status);
            m_pGrid->SetText(8, row, Number(difference));
        }
    });
    // The query's own failure text; an exception was told by the frame already.
    if (done && !error.IsEmpty()) {
        ShowMsgBox(u"提示", error.GetString(), 48, 0, this);
    }
    // Counts the rows written by this read, also when it broke off part way, and not the blank
    // rows of the grid.
    m_btnExport->setEnabled(row > 0);
}

// Shows the filter menu and waits for the choice. Each entry carries its command number as data,
// and closing the menu without a choice leaves the filter and the list as they are.
void CStockWarningDlg::OnButtonStatusMenu() {
    QMenu menu(this);
    const std::pair<UINT, const char16_t*> items[] = {
        {kFilterAll, u"全部"}, {kFilterAll + 1, u"超出"}, {kFilterAll + 2, u"短缺"}};
    for (const auto& [command, text] : items) {
        menu.addAction(QStringOf(CString(text)))->setData(command);
    }
    CSkinMenuManager* skin = CSkinMenuManager::GetInstance();
    skin->Enable(TRUE, &menu, this);
    if (s_menuShown != nullptr) {
        s_menuShown(&menu);
    }
    const QRect drop = m_btnStatus->geometry();
    // The status box is 80 wide and ends where the arrow button begins, so the menu lines up with
    // the left edge of the box. QRect::bottom() is the last pixel inside, hence the 1 to get below
    // the button.
    QAction* chosen = menu.exec(mapToGlobal(QPoint(drop.left() - 80, drop.bottom() + 1)));
    // The skin is taken off while the menu still exists, and before the chosen command starts a
    // new read.
    skin->Enable(FALSE, &menu, this);
    if (chosen != nullptr) {
        // The choice goes through OnMessage, so the menu and any other sender of the command end
        // in the same OnStatusFilter.
        SendMessage(this, WM_COMMAND, chosen->data().toUInt(), 0);
    }
}

// Command 2002 gives filter 2 and the text 短缺. The filter has to be stored before Refresh, because
// FillGrid reads it; later printing uses the same value.
void CStockWarningDlg::OnStatusFilter(UINT command) {
    m_nStatusFilter = static_cast<int>(command - kFilterAll);
    m_editStatus->SetNumberText(m_nStatusFilter == 1   ? CString(u"超出")
                                : m_nStatusFilter == 2 ? CString(u"短缺")
                                                       : CString(u"全部"));
    Refresh();
}

LRESULT CStockWarningDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // In a WM_COMMAND the low 16 bits hold the command and the high ones may hold a notification
    // code, which must not spoil the comparison.
    const UINT command = static_cast<UINT>(wParam & 0xFFFF);
    if (message == WM_COMMAND && command >= kFilterAll && command <= kFilterLast) {
        OnStatusFilter(command);
        return 0;
    }
    return CReportPage::OnMessage(message, wParam, lParam);
}

bool CStockWarningDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton*>(watched) != nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            HideBalloons();
            const QObject* const runs[] = {m_btnExport, m_btnPrint, m_btnPreview, m_btnRefresh};
            if (std::find(std::begin(runs), std::end(runs), watched) != std::end(runs)) {
                // click() goes through the same signal as the mouse and does nothing on a disabled
                // button, so Enter cannot export an empty list.
                static_cast<QAbstractButton*>(watched)->click();
            }
            // The key ends here for the remaining buttons too, so Enter on the status arrow does
            // not open the menu.
            return true;
        }
    }
    return CReportPage::eventFilter(watched, event);
}

// Highlights the clicked row and gives the others their normal look by colouring all rows anew, so
// the previous selection need not be remembered. A row outside the list leaves the colours alone.
LRESULT CStockWarningDlg::OnGridClick() {
    const int row = m_pGrid->GetActiveRow();
    if (row < 1 || row > m_nRowCount) {
        return -1;
    }
    // The colour follows the status text now in the row, not a remembered row number, so it stays
    // right after the user sorts the list.
    auto colourOf = [this](int i) -> COLORREF {
        const CString status = CUtil::GetCellText(m_pGrid, 7, i);
        return status == u"超" ? m_clrOver : status == u"短" ? m_clrShort : kReportText;
    };
    for (int i = 1; i <= m_nRowCount; ++i) {
        const CString status = CUtil::GetCellText(m_pGrid, 7, i);
        if (i == row) {
            // Only rows with a status get the selection background. Rows within their limits and
            // blank filler rows keep the normal one when clicked.
            if (!status.IsEmpty()) {
                SetRowColors(i, m_clrSelectBk, colourOf(i));
            } else {
                SetRowColors(i, m_clrNormalBk, kReportText);
            }
        } else {
            SetRowColors(i, m_clrNormalBk, colourOf(i));
        }
    }
    return 0;
}

// Stages the rows by the current filter instead of taking them from the grid. The filter is handed
// over when the staging runs, so the last choice made counts.
void CStockWarningDlg::PrintWarning(int action) {
    ReportPrintJob job;
    job.noteFile = u"StockWarning.ndf";
    job.noteType = kTitle;
    job.caption = u"库存预警报告打印";
    job.action = action;
    PrintReportJob(m_context, this, job, [&](long& count, CString& error) {
        return CPrintData().InsertStockWarningPrintData(m_context.m_db, count, job.noteType, error,
                                                        m_nStatusFilter);
    });
}

// Unlike printing, the export works on the visible grid, which holds the rows of the last fill.
void CStockWarningDlg::OnButtonExport() {
    ExportReportGrid(m_pGrid, kTitle);
}

void CStockWarningDlg::resizeEvent(QResizeEvent* event) {
    CReportPage::resizeEvent(event);
    LayoutControls();
}

// Places everything from the current window size and the user's rights. The grid is hidden at the
// start and shown at the end, so the steps between are not seen one by one.
void CStockWarningDlg::LayoutControls() {
    if (m_pGrid == nullptr || isMinimized()) {
        return;
    }
    m_pGrid->hide();
    const int R = width();
    const int H = height();
    Place(m_btnTitle, 20, 5, 120, 29);
    Place(m_btnRefresh, R - 100, 5, R - 20, 29);
    // The status group is laid out from right to left, with x as its moving right edge. At a width
    // of 800 the refresh button takes 700 to 780, the arrow 665 to 690, the box 585 to 665 and the
    // label 550 to 580.
    int x = R - 110;
    PlaceDropButton(m_btnStatus, x - 25, 5, x, 29);
    x -= 25;
    Place(m_editStatus, x - 80, 5, x, 29);
    x -= 85;
    Place(m_lblStatus, x - 30, 5, x, 29);

    const bool exportRight = m_context.CheckRight(u"2102");
    const bool printRight = m_context.CheckRight(u"2101");
    Place(m_btnExport, 5, 47, 83, 70);
    m_btnExport->setVisible(exportRight);
    // Without the export right the print button moves into the gap: it starts at 15 instead of 93.
    // The preview button follows directly where print ends.
    const int printLeft = (exportRight ? 83 : 5) + 10;
    Place(m_btnPrint, printLeft, 47, printLeft + 60, 70);
    Place(m_btnPreview, printLeft + 60, 47, printLeft + 110, 70);
    m_btnPrint->setVisible(printRight);
    m_btnPreview->setVisible(printRight);

    const int bottom = H - 15;
    Place(m_pGrid, 0, kGridTop, R, bottom);
    const int visible = (bottom - kGridTop - kReportHeaderHeight) / kReportRowHeight;
    Place(m_btnBarUp, R - 15, kGridTop, R, kGridTop + 18);
    Place(m_btnBar, R - 15, kGridTop + 18, R, H - 35);
    Place(m_btnBarDown, R - 15, H - 35, R, H - 17);

    // The product-code switch of the account set, as the other pages read it.
    m_bShowProdCode = m_context.m_bProdCode ? 1 : 0;
    // The second ratio belongs to the product code column and is 0 when the switch is off.
    // FillGrid writes the codes either way, so the column needs no new read when it comes back.
    if (m_bShowProdCode) {
        CUtil::SetColWidthsByRatio(m_pGrid, R, 9, 0.06, 0.12, -1, 0.08, 0.13, 0.13, 0.13, 0.06,
                                   0.13);
    } else {
        CUtil::SetColWidthsByRatio(m_pGrid, R, 9, 0.06, 0, -1, 0.08, 0.14, 0.14, 0.14, 0.14, 0.14);
    }
    // A tall window gets blank rows down to its bottom edge. The count never falls below
    // m_nRowCount, or listed rows would be cut off when the window shrinks.
    m_pGrid->SetMaxRows(std::max(m_nRowCount, visible));
    m_pGrid->show();
    // The drawn pieces stand over the grid's right strip.
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->show();
        piece->raise();
    }
    update();
}

// Paints from back to front: the page colour, the line picture, the title picture, then the two
// separators. A picture that could not be loaded is left out.
void CStockWarningDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), CSpreadGrid::ColorFromRef(kPageBack));
    if (!m_bmpLine.isNull()) {
        // The picture is stretched to the page width and keeps its own height.
        dc.drawImage(QRect(0, 0, width(), m_bmpLine.height()), m_bmpLine);
    }
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, width(), 33), 0xFF00FF, 255,
                                          4);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    dc.drawLine(0, kGridTop - 1, width(), kGridTop - 1);
    dc.drawLine(0, height() - 17, width(), height() - 17);
}
