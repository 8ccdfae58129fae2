// CBillEditDlg: placing and drawing the controls, the line highlight and the row menu.

#include "BillEditDlg.h"

#include "CommonTool.h"
#include "GrapRadioBox.h"
#include "MessageIds.h"
#include "NumberEdit.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SkinMenuManager.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Sets up the look of the bill form, lays its controls out against the window's edges and paints
// what lies behind them. InitSkin loads the title picture that resizing and painting use later. A
// resize runs LayoutControls, which fits the line grid to the window height, stores the grid width
// and then has SetColumnWidths divide it. HighlightRow moves the row colour, the ellipsis parts
// and the underlines from the last highlighted line to the active one. The row menu hands its
// choice on as WM_COMMAND.
constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kButtonText = 0x878A80;
// The same value in either byte order, so it reads as magenta both as COLORREF and as RGB.
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
// Inclusive: the highlight loop runs from column 0 to this one, so a column added beyond it would
// stay unpainted.
constexpr int kLastColoredCol = 19;
const char16_t* const kEllipsis = u"…";

// Takes edges, not a size. In a narrow window the edges can cross: at W = 480 the memo field runs
// from 65 to 40, and the clamp makes its width 0 instead of negative.
void Place(QWidget* widget, int left, int top, int right, int bottom) {
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// The arrow pictures are narrower than their place: drawn at their own size, centred, they
// show one arrow instead of two stretched caps.
void PlaceDropArrow(QWidget* button, int left, int top, int right, int bottom) {
    const QImage* picture =
        CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\droparrow_normal.bmp");
    // Without a picture, or with one as wide as the slot, the button fills the whole slot.
    if (picture == nullptr || picture->isNull() || picture->width() >= right - left) {
        Place(button, left, top, right, bottom);
        return;
    }
    // An 11 pixel picture in a 25 pixel slot starts 7 pixels in. A picture taller than the slot
    // starts at its top and is cut to its height.
    const int x = left + (right - left - picture->width()) / 2;
    const int y = top + std::max(0, (bottom - top - picture->height()) / 2);
    button->setGeometry(x, y, picture->width(), std::min(picture->height(), bottom - top));
}

QColor Colour(COLORREF colour) {
    return CSpreadGrid::ColorFromRef(colour);
}

// The middle of a bar picture is its face, its left edge the track around it.
void StyleScrollBar(CSpreadGrid* grid) {
    const QImage bar =
        CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\verbar\\verbar.bmp"));
    // Too narrow to tell face from track, or not loaded: the grid keeps the colours it has.
    if (bar.isNull() || bar.width() < 3) {
        return;
    }
    const QColor face = bar.pixelColor(bar.width() / 2, bar.height() / 2);
    const QColor track = bar.pixelColor(0, bar.height() / 2);
    grid->SetScrollBarColors(CSpreadGrid::ColorToRef(track), CSpreadGrid::ColorToRef(face));
}

} // namespace

// Needs the controls to exist already, because they are used here without a null check.
void CBillEditDlg::InitSkin() {
    m_bmpTitle = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_lblMemo, m_dtpBillDate, m_editPartner, m_editMemo, m_editDiscountAmount,
             m_editDiscountRate, m_editPaid, m_editAccount, m_stcBillCode}) {
        widget->setFont(font);
    }
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
    m_btnPayFull->UsePrintSplitBitmaps(FALSE);
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetBtnCursor(nullptr);
    StyleScrollBar(m_pGridLines);
    for (CSkinBtn* button : {m_btnPartner, m_btnAccount}) {
        button->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                           u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    m_btnPayFull->setText(IsSale() ? QStringLiteral("本次收款") : QStringLiteral("本次付款"));
    m_editPartner->SetMaxLength(50);
    m_editMemo->SetMaxLength(250);
    // Returns carry negative totals, so the two money fields take a minus; the rate never.
    m_editDiscountAmount->SetRefuseMinus(FALSE);
    m_editPaid->SetRefuseMinus(FALSE);
    m_editDiscountRate->SetRefuseMinus(TRUE);
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    m_editDiscountAmount->SetMaxIntegerDigits(12)->SetMaxDecimals(moneyDecimals);
    m_editPaid->SetMaxIntegerDigits(12)->SetMaxDecimals(moneyDecimals);
    // Three integer digits leave room for a rate of 100; the decimals follow the money setting, as
    // in the two money fields.
    m_editDiscountRate->SetMaxIntegerDigits(3)->SetMaxDecimals(moneyDecimals);
    // The skinned frame of the three number fields.
    for (CNumberEdit* edit : {m_editDiscountAmount, m_editDiscountRate, m_editPaid}) {
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid "
                                           "#B2B2B2; padding: 0px 2px; }"));
    }
}

void CBillEditDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QWidget>::resizeEvent(event);
    LayoutControls();
    // The title picture's key-coloured corners are cut out of the page.
    CCommonTool::CutTitleBandCorners(this, m_bmpTitle, kTitleHeight, kKey);
}

void CBillEditDlg::LayoutControls() {
    // A resize can arrive before the controls are created or the column numbers assigned; a zero
    // amount column counts as not assigned yet. A minimised window keeps its last layout.
    if (m_btnPartner == nullptr || isMinimized() || m_nColAmount == 0) {
        return;
    }
    const int W = width();
    const int H = height();
    // Both grids stay hidden while their rows, sizes and columns change. There must be no return
    // between here and the two show() calls below, or they would stay hidden.
    m_pGridLines->hide();
    m_pGridTotal->hide();
    Place(m_btnTitle, 20, 5, 120, 29);
    Place(m_lblBillCode, W - 200, 5, W - 130, 29);
    Place(m_stcBillCode, W - 129, 5, W - 29, 29);
    m_radNormal->setGeometry(20, 49, 80, 18);
    m_radReturn->setGeometry(105, 49, 80, 18);
    Place(m_lblDate, W - 200, 44, W - 130, 68);
    Place(m_dtpBillDate, W - 129, 44, W - 19, 68);
    Place(m_lblPartner, W - 561, 44, W - 486, 68);
    Place(m_editPartner, W - 483, 44, W - 240, 68);
    PlaceDropArrow(m_btnPartner, W - 240, 44, W - 215, 68);

    // The division drops a partial row: 260 free pixels with rows of 25 would give 10 lines. In a
    // low window m_nMinRows wins, even if the grid then reaches into the fields below.
    m_nVisibleRows = std::max((H - 130 - kGridTop - kHeaderHeight) / kRowHeight, m_nMinRows);
    // The row count is raised here but not lowered, so making the window smaller does not cut off
    // lines that are already filled in.
    if (m_nVisibleRows >= m_pGridLines->GetMaxRows()) {
        m_pGridLines->SetMaxRows(m_nVisibleRows);
    }
    const int gridBottom = kGridTop + kHeaderHeight + kRowHeight * m_nVisibleRows;
    Place(m_pGridLines, 0, kGridTop, W, gridBottom);
    Place(m_pGridTotal, 0, gridBottom, W, gridBottom + kFooterHeight);
    // Must be set before SetColumnWidths, which divides this width among the columns.
    m_nGridWidth = W;

    Place(m_lblMemo, 5, H - 95, 65, H - 70);
    Place(m_editMemo, 65, H - 95, W - 440, H - 40);
    Place(m_lblDiscountAmount, W - 400, H - 95, W - 315, H - 70);
    Place(m_editDiscountAmount, W - 315, H - 95, W - 210, H - 70);
    Place(m_lblDiscountRate, W - 195, H - 95, W - 135, H - 70);
    Place(m_editDiscountRate, W - 135, H - 95, W - 26, H - 70);
    Place(m_lblPercent, W - 24, H - 95, W - 4, H - 70);
    Place(m_btnPayFull, W - 400, H - 64, W - 315, H - 40);
    Place(m_editPaid, W - 316, H - 64, W - 211, H - 40);
    Place(m_lblAccount, W - 196, H - 64, W - 136, H - 40);
    Place(m_editAccount, W - 136, H - 64, W - 36, H - 40);
    PlaceDropArrow(m_btnAccount, W - 36, H - 64, W - 11, H - 40);
    Place(m_btnHistory, 5, H - 25, 125, H);
    Place(m_btnImport, 135, H - 25, 215, H);

    // The kind of bill selects the set of right codes. They are asked for again at each layout,
    // and one of the two save rights is enough to show the Save button.
    const bool sale = IsSale();
    const bool canImport = m_context.CheckRight(sale ? u"0305" : u"0405");
    const bool canSave = m_context.CheckRight(sale ? u"0301" : u"0401") ||
                         m_context.CheckRight(sale ? u"0306" : u"0406");
    const bool canPrint = m_context.CheckRight(sale ? u"0303" : u"0403");
    m_btnImport->setVisible(canImport);
    m_btnSave->setVisible(canSave);
    m_btnPrint->setVisible(canPrint);
    m_btnPreview->setVisible(canPrint);
    // Save ends ten pixels left of Print when printing is allowed; otherwise it moves right and
    // ends at W - 95, where Preview would have ended.
    if (canPrint) {
        Place(m_btnSave, W - 300, H - 25, W - 205, H);
    } else {
        Place(m_btnSave, W - 190, H - 25, W - 95, H);
    }
    Place(m_btnPrint, W - 195, H - 25, W - 135, H);
    Place(m_btnPreview, W - 135, H - 25, W - 95, H);
    Place(m_btnClear, W - 85, H - 25, W - 10, H);

    SetColumnWidths();
    m_pGridLines->show();
    m_pGridTotal->show();
    update();
}

void CBillEditDlg::SetColumnWidths() {
    // Starts with zeros, so columns not named below, such as the product id, the base count and
    // the purchase price, get the share 0.
    double shares[kColumnCount] = {};
    shares[m_nColRowNo] = 0.05;
    shares[m_nColCode] = m_context.m_bProdCode ? 0.12 : 0;
    // A marker instead of a share. The other shares add up to 0.78 with the code column and to
    // 0.66 without it.
    shares[m_nColName] = -1;
    shares[m_nColNameBtn] = 0.03;
    shares[m_nColShowUnit] = 0.06;
    shares[m_nColUnitBtn] = 0.03;
    shares[m_nColShowCount] = 0.11;
    shares[m_nColShowPrice] = 0.13;
    shares[m_nColAmount] = 0.12;
    shares[m_nColRemark] = 0.13;
    // 16 pixels are the line grid's vertical bar; the footer keeps the same columns.
    for (CSpreadGrid* grid : {m_pGridLines, m_pGridTotal}) {
        CUtil::ApplyColWidthRatios(grid, m_nGridWidth - 16, kColumnCount, shares, kColumnCount);
    }
    m_pGridLines->SetActiveCell(m_context.m_bProdCode ? m_nColCode : m_nColName, 1);
}

void CBillEditDlg::HighlightRow() {
    const int row = m_pGridLines->GetActiveRow();
    // Without an active line the previous highlight stays as it is.
    if (row <= 0) {
        return;
    }
    CSpreadGrid* grid = m_pGridLines;
    auto paintRow = [&](int target, COLORREF back) {
        // The remembered line may be 0 at the start or lie beyond the last row.
        if (target < 1 || target > grid->GetMaxRows()) {
            return;
        }
        const QColor text = grid->GetForeColor(1, target);
        for (int col = 0; col <= kLastColoredCol; ++col) {
            // A price warning keeps its colour through the highlight.
            grid->SetColor(col, target, Colour(back), col == m_nColShowPrice ? QColor() : text);
        }
    };
    // Old line first, then the new one: if both are the same line, the highlight colour is painted
    // last and stays.
    paintRow(m_nHighlightRow, m_crRowBack);
    paintRow(row, m_crHighlightBack);

    QFont buttonFont(QStringLiteral("楷体_GB2312"));
    buttonFont.setPixelSize(16);
    buttonFont.setWeight(QFont::Light);
    for (int col : {m_nColNameBtn, m_nColUnitBtn}) {
        grid->SetCellFont(col, CSpreadGrid::AllRows, buttonFont);
        // Empties both button columns in every line before the active one gets its ellipsis, so
        // that one line shows it. Nothing worth keeping may be stored in these columns.
        grid->ClearRange(col, 1, col, grid->GetMaxRows());
        grid->SetText(col, row, CString(kEllipsis));
        grid->SetColor(col, row, m_crHighlightBack, kButtonText);
    }
    // The active line's name and unit look like one cell with their button parts.
    if (m_nHighlightRow >= 1 && m_nHighlightRow <= grid->GetMaxRows()) {
        for (int col : {m_nColName, m_nColShowUnit}) {
            // The border spans col and col + 1, which relies on each button column standing
            // directly right of its field. The old line's border goes first, so an unchanged line
            // gets its own back below.
            grid->SetCellBorder(col, m_nHighlightRow, col + 1, m_nHighlightRow,
                                CSpreadGrid::BorderBottom, CSpreadGrid::BorderStyleNone, kLine);
        }
    }
    for (int col : {m_nColName, m_nColShowUnit}) {
        grid->SetCellBorder(col, row, col + 1, row, CSpreadGrid::BorderBottom,
                            CSpreadGrid::BorderStyleSolid, kLine);
    }
    // Set last, because the steps above still need the previous line. CheckLinePrice also reads it
    // to choose a cell's background.
    m_nHighlightRow = row;
}

void CBillEditDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    if (!m_bmpTitle.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_bmpTitle, QRect(0, 0, width(), kTitleHeight), kKey,
                                          255, 4);
    }
    dc.setPen(Colour(kLine));
    dc.drawLine(0, m_nGridTop - 1, m_nGridWidth, m_nGridTop - 1);
    // Runs between the entry fields, which end at H - 40, and the button row, which starts at H -
    // 25.
    dc.drawLine(0, height() - 35, width(), height() - 35);
    dc.setPen(Colour(0x3C3C3C));
    const QFont font = SkinFontNormal();
    m_context.PaintControlText(&dc, this, m_stcBillCode, &font);
}

// The clicked cell is not used or passed on; the command carries nothing but its id.
void CBillEditDlg::OnRowMenu(int /*col*/, int /*row*/, const QPoint& globalPos) {
    QMenu menu(this);
    const std::pair<UINT, const char*> items[] = {
        {ID_ROW_INSERT, " 插入空白行   "},
        {ID_ROW_COPY, " 复制当前行   "},
        {ID_ROW_DELETE, " 删除当前行   "},
        {ID_ROW_CLEAR, " 清空当前行   "},
    };
    for (const auto& [command, text] : items) {
        // Puts a separator before each entry but the first, so the insert command has to stay at
        // the head of the list.
        if (command != ID_ROW_INSERT) {
            menu.addSeparator();
        }
        menu.addAction(QString::fromUtf8(text))->setData(command);
    }
    CSkinMenuManager* skin = CSkinMenuManager::GetInstance();
    // Enabled and disabled as a pair around exec(), which blocks until the menu closes. The menu
    // lives on the stack, so the skin has to let go of it before this method returns.
    skin->Enable(TRUE, &menu, this);
    QAction* chosen = menu.exec(globalPos);
    skin->Enable(FALSE, &menu, this);
    // Null when the menu was closed without a choice.
    if (chosen != nullptr) {
        SendMessage(this, WM_COMMAND, chosen->data().toUInt(), 0);
    }
}
