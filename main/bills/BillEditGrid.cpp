// CBillEditDlg: the line grid and the footer of totals.

#include "BillEditDlg.h"

#include "PageContext.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "Util.h"

namespace {

// Bounds a line's quantities, prices and coefficient alike. Amounts and the footer totals take the
// wider limit below, because a sum outgrows this one: two lines of 600000 already make 1200000.
constexpr double kCountLimit = 999999.999999;
constexpr double kAmountLimit = 1e15;
constexpr int kTextLimit = 100;
constexpr int kUnitLimit = 5;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kButtonEdge = 0xBEBEBE;
// COLORREF keeps red in its low byte, so this is red 0xE1, green 0xEB and blue 0xFF, a pale blue.
// Read as RRGGBB it would turn into a pale orange.
constexpr COLORREF kFooterBack = 0xFFEBE1;
constexpr COLORREF kText = 0x3C3C3C;

} // namespace

void CBillEditDlg::InitGrids() {
    int next = 0;
    // The place in this list is the column number, from 0 for m_nColRowNo to 21 for m_nColInPrice,
    // so the loop must run before anything uses a column member. The order matters to the spans
    // below: each button column has to follow the cell it belongs to, and m_nColCode to
    // m_nColCustom5 must stay one block.
    for (int* index :
         {&m_nColRowNo,     &m_nColCode,      &m_nColName,     &m_nColNameBtn, &m_nColUnit,
          &m_nColCustom1,   &m_nColCustom2,   &m_nColCustom3,  &m_nColCustom4, &m_nColCustom5,
          &m_nColCount,     &m_nColPrice,     &m_nColShowUnit, &m_nColUnitBtn, &m_nColCoeff,
          &m_nColShowCount, &m_nColShowPrice, &m_nColAmount,   &m_nColRemark,  &m_nColID,
          &m_nColCurStock,  &m_nColInPrice}) {
        *index = next++;
    }
    // Both grids get the same columns, so one member such as m_nColAmount finds a line's amount
    // here and its total in row 1 of the footer grid. The last index given out above is 21, and
    // kColumnCount has to agree with that.
    const int lastCol = kColumnCount - 1;
    for (CSpreadGrid* grid : {m_pGridLines, m_pGridTotal}) {
        CUtil::InitGridStyle(grid, FALSE, FALSE);
        grid->SetMaxCols(lastCol);
        grid->SetHeaderAutoMerge(false);
    }
    // The line grid always shows its own vertical bar, in the bar pictures' colours; the
    // column widths of both grids leave its 16 pixels free.
    m_pGridLines->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn);
    m_pGridTotal->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    const int countDecimals = m_context.m_nCountDecimal;
    const int priceDecimals = m_context.m_nPriceDecimal;
    const int moneyDecimals = m_context.m_nMoneyDecimal;

    CSpreadGrid* lines = m_pGridLines;
    lines->SetColHeaderRows(1);
    // Only the starting number of rows: OnGridEnter calls GrowGrid when Enter is pressed on the
    // last one.
    lines->SetMaxRows(m_nMinRows);
    lines->SetRowHeight(0, kHeaderHeight);
    lines->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    lines->SetEditModePermanent(true);
    const std::pair<int, const char16_t*> headers[] = {
        {m_nColRowNo, u"行号"},        {m_nColCode, u"货品代码"},   {m_nColName, u"品名规格"},
        {m_nColUnit, u"单位"},         {m_nColCustom1, u"自定义1"}, {m_nColCustom2, u"自定义2"},
        {m_nColCustom3, u"自定义3"},   {m_nColCustom4, u"自定义4"}, {m_nColCustom5, u"自定义5"},
        {m_nColCount, u"数量"},        {m_nColPrice, u"单价"},      {m_nColShowUnit, u"单位"},
        {m_nColCoeff, u"换算率"},      {m_nColShowCount, u"数量"},  {m_nColShowPrice, u"单价"},
        {m_nColAmount, u"金额"},       {m_nColRemark, u"备注"},     {m_nColID, u"ID"},
        {m_nColCurStock, u"CurStock"}, {m_nColInPrice, u"InPrice"},
    };
    // Row 0 holds the headings. The two button columns have no entry because the spans below
    // stretch the heading of the cell at their left over them.
    for (const auto& [col, text] : headers) {
        lines->SetText(col, 0, CString(text));
    }
    lines->AddCellSpan(m_nColName, 0, 2, 1);
    lines->AddCellSpan(m_nColShowUnit, 0, 2, 1);

    // Every cell free text of 100 characters unless it is one of these.
    lines->SetCellType(1, CSpreadGrid::AllRows, lastCol, CSpreadGrid::AllRows,
                       CSpreadCellType::Edit(kTextLimit));
    // This and the types that follow must come after the blanket type above, which would overwrite
    // them. Nothing can be typed into a button column; OnGridClick opens its picker instead.
    for (int col : {m_nColNameBtn, m_nColUnitBtn}) {
        lines->SetCellType(col, CSpreadGrid::AllRows, CSpreadCellType::StaticText());
    }
    for (int col : {m_nColUnit, m_nColShowUnit}) {
        lines->SetCellType(col, CSpreadGrid::AllRows, CSpreadCellType::Edit(kUnitLimit));
    }
    // Quantities may go below zero because the lines of a return are negative. Prices start at 0,
    // so a line carries its sign in the quantities and the amount.
    for (int col : {m_nColCount, m_nColShowCount}) {
        lines->SetCellType(col, CSpreadGrid::AllRows,
                           CSpreadCellType::Number(countDecimals, -kCountLimit, kCountLimit));
    }
    for (int col : {m_nColPrice, m_nColShowPrice}) {
        lines->SetCellType(col, CSpreadGrid::AllRows,
                           CSpreadCellType::Currency(priceDecimals, 0, kCountLimit));
    }
    // The coefficient keeps six decimals whatever the settings say for quantities and prices.
    lines->SetCellType(m_nColCoeff, CSpreadGrid::AllRows,
                       CSpreadCellType::Number(6, 0, kCountLimit));
    lines->SetCellType(m_nColAmount, CSpreadGrid::AllRows,
                       CSpreadCellType::Currency(moneyDecimals, -kAmountLimit, kAmountLimit));
    // Name and unit look like one cell each with a button part at its right.
    for (int col : {m_nColName, m_nColShowUnit}) {
        lines->SetCellBorder(col, CSpreadGrid::AllRows, col, CSpreadGrid::AllRows,
                             CSpreadGrid::BorderRight, CSpreadGrid::BorderStyleSolid, kWhite);
    }
    for (int col : {m_nColNameBtn, m_nColUnitBtn}) {
        lines->SetCellBorder(col, CSpreadGrid::AllRows, col, CSpreadGrid::AllRows,
                             CSpreadGrid::BorderBottom, CSpreadGrid::BorderStyleSolid, kButtonEdge);
    }

    CSpreadGrid* total = m_pGridTotal;
    total->SetColHeaderRows(0);
    total->SetMaxRows(1);
    total->SetRowHeight(CSpreadGrid::AllRows, kFooterHeight);
    total->SetOperationMode(CSpreadGrid::OperationReadOnly);
    total->SetRowHeaderAutoNumbers(false);
    total->SetCellType(1, 1, lastCol, 1, CSpreadCellType::StaticText());
    total->SetText(m_nColRowNo, 1, CString(u"合计"));
    // One cell over columns 1 to 9 (9 - 1 + 1 = 9), which ends just before m_nColCount, the first
    // column with a total.
    total->AddCellSpan(m_nColCode, 1, m_nColCustom5 - m_nColCode + 1, 1);
    total->AddCellSpan(m_nColShowUnit, 1, 2, 1);
    for (int col : {m_nColCount, m_nColShowCount}) {
        total->SetCellType(col, 1,
                           CSpreadCellType::Number(countDecimals, -kAmountLimit, kAmountLimit));
    }
    total->SetCellType(m_nColAmount, 1,
                       CSpreadCellType::Currency(moneyDecimals, -kAmountLimit, kAmountLimit));
    for (int col : {m_nColCount, m_nColShowCount, m_nColAmount}) {
        total->SetLock(col, 1, true);
    }
    total->SetCellFont(-1, 1, SkinFont(13, 700));
    CUtil::SetRowFontColor(total, 1, kFooterBack, kText);
    total->SetColor(m_nColRowNo, 1, kFooterBack, kText);
}

void CBillEditDlg::ConnectGrids() {
    CSpreadGrid* lines = m_pGridLines;
    // The last argument is not passed on, so OnLeaveCell learns of the move but cannot answer the
    // grid through it.
    connect(lines, &CSpreadGrid::leaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool*) {
                OnLeaveCell(col, row, newCol, newRow);
            });
    // The end of every cell edit finishes the line it changed, also when the focus goes to
    // a button instead of another cell.
    connect(lines, &CSpreadGrid::editModeChanged, this,
            [this](int col, int /*row*/, bool editing, bool changed) {
                // Opening an editor, or closing it with the text unchanged, recalculates nothing.
                // The flag is set before CalcLine runs, so the line already counts as edited
                // there.
                if (!editing && changed &&
                    (col == m_nColShowCount || col == m_nColShowPrice || col == m_nColAmount)) {
                    m_bLineEdited = TRUE;
                    CalcLine();
                }
            });
    connect(lines, &CSpreadGrid::activeCellChanged, this, [this](int, int) { HighlightRow(); });
    connect(lines, &CSpreadGrid::rightClicked, this,
            [this](int col, int row, const QPoint& at) { OnRowMenu(col, row, at); });
    // Scrolling and a change of focus both end in OnGridCommand, which hides the pop-ups that no
    // longer belong to what the user is doing.
    connect(lines, &CSpreadGrid::topLeftChanged, this, [this](int, int) { OnGridCommand(); });
    connect(lines, &CSpreadGrid::focusChanged, this, [this](bool) { OnGridCommand(); });
}
