// CTBRefundDlg: the refund grid, its blocks of four rows and its editing rules.

#include "TBRefundDlg.h"

#include "PPToolTip.h"
#include "QtText.h"
#include "SpreadGrid.h"
#include "TBRefundReader.h"
#include "Util.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kBlue = 0xA50000;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kItemBack = 0xF0F0F0;
constexpr COLORREF kHighlight = 0xFFEBE1;
constexpr int kTextLength = 100;
constexpr double kMoneyRange = 999999999999.0;

// A text too long for its cell (a buyer's explanation, a title) shows where it is cut.
CSpreadCellType TextCell() {
    return CSpreadCellType::Edit(kTextLength).SetEllipsis(true);
}

// An empty caption: the button shows its cell's text, "退货" and later an error.
CSpreadCellType ButtonCell() {
    return CSpreadCellType::Button();
}

} // namespace

void CTBRefundDlg::InitGridHeader() {
    CUtil::InitGridStyle(m_grid, FALSE, FALSE);
    m_grid->SetMaxCols(kLastCol);
    m_grid->SetMaxRows(kInitialRows);
    const char16_t* titles[] = {u"行号", u"商品ID",   u"商品名称", u"单价",      u"数量",
                                u"金额", u"实退金额", u"操作",     u"交易单号ID"};
    for (int col = 0; col <= kLastCol; ++col) {
        m_grid->SetText(col, CSpreadGrid::HeaderRow(1), QStringOf(titles[col]));
    }
    m_grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_grid->SetRowHeight(CSpreadGrid::HeaderRow(1), kHeaderHeight);
}

void CTBRefundDlg::InitGridCellTypes() {
    m_grid->SetCellType(CSpreadGrid::AllCols, CSpreadGrid::AllRows, TextCell());
    m_grid->SetCellType(ColQuantity, CSpreadGrid::AllRows, CSpreadCellType::Number(0, 0, 9999999));
    const CSpreadCellType money = CSpreadCellType::Currency(2, -kMoneyRange, kMoneyRange, true);
    for (int col : {ColPrice, ColAmount, ColRefunded}) {
        m_grid->SetCellType(col, CSpreadGrid::AllRows, money);
    }
    // Only the quantity of a listed refund takes input (unlocked per block) and the 退货
    // buttons; a hidden or text cell never does.
    m_grid->SetLock(CSpreadGrid::AllCols, CSpreadGrid::AllRows, true);
}

void CTBRefundDlg::SetColumnWidths() {
    // Shares of the width inside the grid's frame, less the scroll bar.
    CUtil::SetColWidthsByRatio(m_grid, m_grid->width() - 2 * GridFrame(), kLastCol + 1, 0.05, 0, -1,
                               0.1, 0.1, 0.1, 0.1, 0.1, 0);
}

void CTBRefundDlg::ClearGrid() {
    // The rows stay; what the last reading wrote goes, its buttons and spans with it.
    const int rows = m_grid->GetMaxRows();
    m_grid->SetRedraw(false);
    for (int block = 1; block < m_nBlockIndex; ++block) {
        m_grid->RemoveCellSpan(ColNumber, 4 * block - 3);
        for (int row = 4 * block - 3; row < 4 * block; ++row) {
            m_grid->RemoveCellSpan(ColNumIid, row);
        }
    }
    m_grid->ClearRange(CSpreadGrid::AllCols, CSpreadGrid::AllRows, kLastCol, rows);
    for (int row = 1; row <= rows; ++row) {
        m_grid->SetText(ColNumber, row, QString());
    }
    InitGridCellTypes();
    m_grid->SetColorRange(1, 1, kLastCol, rows, kWhite, kText);
    m_grid->SetRedraw(true);
    m_nBlockIndex = 1;
    m_nHighlightRow = 1;
}

void CTBRefundDlg::AddRefundToGrid(int block, const QStringList& record) {
    if (block < 1 || record.size() < kTBRefundTexts) {
        return;
    }
    auto text = [&](int index) { return CStringOf(record.at(index)); };
    const int r1 = 4 * block - 3;
    const int r4 = 4 * block;
    if (m_grid->GetMaxRows() < r4) {
        const int before = m_grid->GetMaxRows();
        m_grid->SetMaxRows(r4);
        for (int row = before + 1; row <= r4; ++row) {
            m_grid->SetRowHeight(row, kRowHeight);
        }
    }
    m_grid->SetRedraw(false);
    CUtil::SetRowFontColor(m_grid, r1, kWhite, kBlue);
    CString number;
    number.Format(u"%d", block);
    m_grid->SetText(ColNumber, r1, number);
    m_grid->AddCellSpan(ColNumber, r1, 1, 4);
    CString head;
    head.Format(u"买家昵称：%s, 退款单号：%s, 订单号：%s, 物流公司：%s，物流单号：%s",
                text(TBRefundBuyer), text(TBRefundID), text(TBRefundTid), text(TBRefundCompany),
                text(1));
    m_grid->SetText(ColNumIid, r1, head);
    m_grid->AddCellSpan(ColNumIid, r1, 6, 1);
    m_grid->SetCellType(ColAction, r1, ButtonCell());
    m_grid->SetLock(ColAction, r1, false);
    m_grid->SetText(ColAction, r1, QStringLiteral("退货"));
    m_grid->SetText(ColRefundID, r1, QString());

    const CString lines[2] = {CString(u"退款原因：") + text(6) + u" ",
                              CString(u"退款说明：") + text(3) + u" "};
    for (int i = 0; i < 2; ++i) {
        const int row = r1 + 1 + i;
        CUtil::SetRowFontColor(m_grid, row, kWhite, kBlack);
        m_grid->SetText(ColNumIid, row, lines[i]);
        m_grid->AddCellSpan(ColNumIid, row, 6, 1);
        m_grid->SetText(ColAction, row, QString());
        m_grid->SetText(ColRefundID, row, QString());
    }

    CUtil::SetRowFontColor(m_grid, r4, kItemBack, kBlue);
    m_grid->SetText(ColNumIid, r4, text(17));
    m_grid->SetText(ColTitle, r4, text(TBRefundTitle));
    m_grid->SetText(ColPrice, r4, text(TBRefundPrice));
    m_grid->SetText(ColQuantity, r4, text(TBRefundNum));
    double price = 0;
    double quantity = 0;
    m_grid->GetFloat(ColPrice, r4, &price);
    m_grid->GetFloat(ColQuantity, r4, &quantity);
    CString amount;
    amount.Format(u"%0.2f", price * quantity);
    m_grid->SetText(ColAmount, r4, amount);
    m_grid->SetText(ColRefunded, r4, text(TBRefundFee));
    m_grid->SetText(ColAction, r4, QString());
    m_grid->SetText(ColRefundID, r4, text(TBRefundID));
    m_grid->SetLock(ColQuantity, r4, false);
    m_grid->SetRedraw(true);
    m_nBlockIndex = block + 1;
}

void CTBRefundDlg::PaintRowColours(int row) {
    if (row < 1 || row > m_grid->GetMaxRows()) {
        return;
    }
    COLORREF back = kWhite;
    COLORREF fore = kText;
    if (row < 4 * m_nBlockIndex - 3) {
        switch (row % 4) {
        case 1:
            fore = kBlue;
            break;
        case 0:
            back = kItemBack;
            fore = kBlue;
            break;
        default:
            fore = kBlack;
            break;
        }
    }
    m_grid->SetColorRange(1, row, kLastCol, row, back, fore);
}

void CTBRefundDlg::HighlightActiveRow() {
    int col = 0;
    int row = 0;
    m_grid->GetActiveCell(&col, &row);
    const CString refundID = CUtil::GetCellText(m_grid, ColRefundID, row);
    if (col > 0 && row > 0) {
        // The block colours of the other rows stay.
        if (m_nHighlightRow != row) {
            PaintRowColours(m_nHighlightRow);
        }
        m_nHighlightRow = row;
        m_grid->SetColorRange(1, row, kLastCol, row, kHighlight, kText);
    }
    if (row < 1) {
        return;
    }
    if (col == ColQuantity && !refundID.IsEmpty()) {
        m_grid->SetActiveCell(ColQuantity, row);
    } else {
        m_grid->SetActiveCell(ColRefundID, row);
    }
}

void CTBRefundDlg::ParkActiveCell() {
    const int row = m_grid->GetActiveRow();
    if (row > 0) {
        m_grid->SetActiveCell(ColRefundID, row);
    }
}

void CTBRefundDlg::OnGridLeaveCell(int col, int row, bool* stay) {
    if (col != ColQuantity || row < 1 || CUtil::GetCellText(m_grid, ColRefundID, row).IsEmpty()) {
        return;
    }
    double quantity = 0;
    if (!m_grid->GetFloat(ColQuantity, row, &quantity)) {
        quantity = 0;
    }
    if (quantity >= 0.1) {
        double price = 0;
        m_grid->GetFloat(ColPrice, row, &price);
        CString amount;
        amount.Format(u"%0.2f", price * quantity);
        m_grid->SetText(ColAmount, row, amount);
        return;
    }
    *stay = true;
    ShowBalloon(u"请输入大于0的整数！", CellPoint(ColQuantity, row, 5, -5));
}

QPoint CTBRefundDlg::CellPoint(int col, int row, int dx, int dy) const {
    const QRect cell = m_grid->GetCellRect(col, row);
    return m_grid->mapToGlobal(QPoint(cell.left() + dx, cell.bottom() + dy));
}

void CTBRefundDlg::MarkConverted(int itemRow) {
    const int head = itemRow - 3;
    if (head >= 1) {
        m_grid->SetCellType(ColAction, head, TextCell());
        m_grid->SetLock(ColAction, head, true);
        m_grid->SetText(ColAction, head, QStringLiteral("OK"));
    }
    m_grid->SetText(ColRefundID, itemRow, QString());
    // A converted refund takes no more input.
    m_grid->SetLock(ColQuantity, itemRow, true);
}
