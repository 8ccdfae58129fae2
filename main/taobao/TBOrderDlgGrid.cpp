// CTBOrderDlg: the list of stored pending orders, the highlighted row and "发货".

#include "TBOrderDlg.h"

#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "SpreadGrid.h"
#include "TBOrderDelivery.h"
#include "Util.h"

#include <QLabel>

#include <algorithm>

namespace {

// Fills the order grid from the stored bills and reacts to clicks in it. FillOrderGrid clears the
// grid, has InitGrid set the columns up again, then walks one query of order lines and breaks it
// into blocks: an order row, its line rows, a subtotal row. m_rowKinds takes the kind of each
// written row, and ApplyHighlight later hands it to PaintRow to restore the row's look, so its
// indexes must match the grid's rows. A click moves m_nHighlightRow; the button of an order row
// starts the delivery and, on success, the grid is filled anew.
constexpr COLORREF kNormalBack = 0xFFFFFF;
constexpr COLORREF kNormalText = 0x3C3C3C;
constexpr COLORREF kHighlightBack = 0xFFEBE1;
constexpr COLORREF kHighlightText = 0x3C3C3C;
constexpr COLORREF kOrderBack = 0xFFFFFF;
// COLORREF is laid out as 0xBBGGRR, so this is blue, not red, and the subtotal's 0xA50000 is a
// darker blue.
constexpr COLORREF kOrderText = 0xFF0000;
constexpr COLORREF kSubtotalBack = 0xF0F0F0;
constexpr COLORREF kSubtotalText = 0xA50000;
constexpr double kPriceLimit = 999999999999.0;
constexpr double kCountLimit = 9999999999.999999;

// The sums of one order while its lines are written.
struct OrderSums {
    // Grid row of the order row; closeOrder starts the merged number cell there.
    int orderRow = 0;
    double amount = 0.0;
    double payment = 0.0;
    double count = 0.0;
    // Belongs to the whole order, so it is kept apart from the payment sum and joined to it only
    // in the subtotal's text.
    double postFee = 0.0;
};

} // namespace

// Runs again at every fill, after the rows were cleared. It never lowers the row count;
// FillOrderGrid sets the final one.
void CTBOrderDlg::InitGrid() {
    CUtil::InitGridStyle(m_grid, FALSE, FALSE);
    m_grid->SetColHeaderRows(1);
    m_grid->SetMaxCols(kLastCol);
    m_grid->SetMaxRows(std::max(kMinRows, m_grid->GetMaxRows()));
    m_grid->SetHeaderAutoMerge(false);
    m_grid->SetRowHeaderAutoNumbers(false);
    m_grid->SetRowHeight(0, kHeaderHeight);
    m_grid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    const char16_t* const headers[] = {u"行号",     u"商品ID",     u"商品名称", u"SKU值",
                                       u"单价",     u"数量",       u"金额",     u"实收金额",
                                       u"买家备注", u"交易单号ID", u"操作"};
    // The header texts are indexed by Column, so a new column needs its text at the same position
    // and kLastCol moved along.
    for (int col = 0; col <= kLastCol; ++col) {
        m_grid->SetText(col, 0, CString(headers[col]));
    }
    const int all = CSpreadGrid::AllRows;
    m_grid->SetCellType(ColNumIid, all, ColSku, all, CSpreadCellType::StaticText());
    m_grid->SetCellType(ColPrice, all, CSpreadCellType::Number(2, -kPriceLimit, kPriceLimit));
    m_grid->SetCellType(
        ColCount, all,
        CSpreadCellType::Number(m_context.m_nCountDecimal, -kCountLimit, kCountLimit));
    m_grid->SetCellType(ColAmount, all, ColPayment, all,
                        CSpreadCellType::Number(2, -kPriceLimit, kPriceLimit, true));
    m_grid->SetCellType(ColMessage, all, kLastCol, all, CSpreadCellType::StaticText());
    // A buyer's note longer than its narrow column shows where it is cut.
    m_grid->SetCellType(ColMessage, all, CSpreadCellType::StaticText().SetEllipsis(true));
    // Everything is locked here; FillOrderGrid unlocks just the button cell of each order row.
    m_grid->SetLock(-1, -1, true);
    m_boldFont = m_grid->GetDefaultFont();
    m_boldFont.setBold(true);
    m_grid->SetOperationMode(CSpreadGrid::OperationRow);
    m_grid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_grid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    m_grid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
}

void CTBOrderDlg::FillOrderGrid() {
    CString strKey = m_editSearch->GetWindowText();
    // The hint can stand in the box as ordinary text; without this check it would be searched for
    // as a name.
    if (strKey == kSearchHint) {
        strKey.Empty();
    }
    CSysBLL::GetSafeString(strKey);

    m_grid->SetRedraw(false);
    m_grid->hide();
    m_grid->ClearRange(0, 1, kLastCol, m_grid->GetMaxRows(), CSpreadGrid::ClearAll);
    InitGrid();

    long lLines = 0;
    CString error;
    CppSQLite3Query query = m_netBll.GetOrderBillsData(m_context.m_db, m_strSellerNick, strKey,
                                                       CString(), CString(), lLines, error);
    // The worst case is one line per order, which takes three rows: order, line, subtotal. 10
    // lines give 31 rows; 4 lines would give 13 and are raised to kMinRows, 15.
    const int nRows = std::max<int>(3 * lLines + 1, kMinRows);
    m_grid->SetMaxRows(nRows);
    // One element more than there are rows, because index 0 stands for the header row.
    m_rowKinds.assign(nRows + 1, RowKind::Empty);

    const int priceDec = m_context.m_nPriceDecimal;
    const int countDec = m_context.m_nCountDecimal;
    const int moneyDec = m_context.m_nMoneyDecimal;
    int row = 1;
    int nOrders = 0;
    CString strTid;
    OrderSums sums;
    bool bOpen = false;

    // The count comes from a statement of its own: never write past the rows made.
    auto reserveRow = [&]() {
        if (row >= static_cast<int>(m_rowKinds.size())) {
            m_grid->SetMaxRows(row);
            m_rowKinds.resize(row + 1, RowKind::Empty);
        }
    };
    // Writes the subtotal at the current row, merges the number column over the block and resets
    // the sums for the next order. An order in row 1 with two lines has its subtotal in row 4, so
    // the merged cell covers 4 rows.
    auto closeOrder = [&]() {
        reserveRow();
        CString text;
        // The text includes the postage while the payment column does not: lines paid with 30 and
        // 20 plus postage 8 show 58 in the text and 50 in the column.
        text.Format(u"小计           本单实收金额%s （其中含运费:%s ）",
                    CUtil::FormatDecimal(sums.payment + sums.postFee, moneyDec),
                    CUtil::FormatDecimal(sums.postFee, moneyDec));
        m_grid->SetCellType(ColNumIid, row, CSpreadCellType::StaticText());
        m_grid->SetText(ColNumIid, row, text);
        m_grid->AddCellSpan(ColNumIid, row, ColPrice - ColNumIid + 1, 1);
        m_grid->SetText(ColCount, row, CUtil::FormatDecimal(sums.count, countDec));
        m_grid->SetText(ColAmount, row, CUtil::FormatDecimal(sums.amount, moneyDec));
        m_grid->SetText(ColPayment, row, CUtil::FormatDecimal(sums.payment, moneyDec));
        m_rowKinds[row] = RowKind::Subtotal;
        PaintRow(row, RowKind::Subtotal);
        m_grid->AddCellSpan(ColOrderNo, sums.orderRow, 1, row - sums.orderRow + 1);
        ++row;
        sums = OrderSums();
        bOpen = false;
    };

    // A failing read keeps what is listed so far.
    try {
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            const CString tid = query.getStringField(u"tid");
            // A block ends when the tid changes, so the query must deliver the lines of one order
            // next to each other; a tid that came back later would open a second block. bOpen
            // decides for the first record, when strTid holds nothing yet.
            if (!bOpen || tid != strTid) {
                if (bOpen) {
                    closeOrder();
                }
                ++nOrders;
                strTid = tid;
                CString text;
                text.Format(
                    u"订单号：%s，买家昵称：%s，联系电话：%s，联系地址：%s%s%s%s", tid,
                    query.getStringField(u"buyer_nick"), query.getStringField(u"receiver_mobile"),
                    query.getStringField(u"receiver_state"), query.getStringField(u"receiver_city"),
                    query.getStringField(u"receiver_district"),
                    query.getStringField(u"receiver_address"));
                reserveRow();
                CString number;
                number.Format(u"%d", nOrders);
                m_grid->SetText(ColOrderNo, row, number);
                m_grid->SetCellType(ColNumIid, row, CSpreadCellType::StaticText());
                m_grid->SetText(ColNumIid, row, text);
                // The address text takes columns 1 to 8 and leaves ColTid and ColAction as cells
                // of their own.
                m_grid->AddCellSpan(ColNumIid, row, ColMessage - ColNumIid + 1, 1);
                // Written in the order row only. OnGridButton reads it back from the clicked row
                // to know which order to deliver.
                m_grid->SetText(ColTid, row, tid);
                m_grid->SetCellType(ColAction, row,
                                    CSpreadCellType::Button(QStringLiteral("发货")));
                m_grid->SetText(ColAction, row, u"发货");
                m_grid->SetLock(ColAction, row, false);
                m_rowKinds[row] = RowKind::Order;
                // Painting during the fill is needed even though ApplyHighlight follows: that one
                // passes over the highlighted row, so an order row that is highlighted gets its
                // bold font only here.
                PaintRow(row, RowKind::Order);
                sums.orderRow = row;
                bOpen = true;
                ++row;
            }
            reserveRow();
            const double price = _wtof(query.getStringField(u"ProdPrice"));
            const double count = _wtof(query.getStringField(u"ProdCount"));
            const double payment = _wtof(query.getStringField(u"ProdPayment"));
            m_grid->SetText(ColNumIid, row, CString(query.getStringField(u"num_iid")));
            m_grid->SetText(ColName, row, CString(query.getStringField(u"ProdName")));
            m_grid->SetText(ColSku, row, CString(query.getStringField(u"sku_properties_name")));
            m_grid->SetText(ColPrice, row, CUtil::FormatDecimal(price, priceDec));
            m_grid->SetText(ColCount, row, CUtil::FormatDecimal(count, countDec));
            m_grid->SetText(ColAmount, row, CUtil::FormatDecimal(count * price, moneyDec));
            m_grid->SetText(ColPayment, row, CUtil::FormatDecimal(payment, moneyDec));
            m_grid->SetText(ColMessage, row, CString(query.getStringField(u"buyer_message")));
            m_rowKinds[row] = RowKind::Line;
            // The exact quantities are added, as the amounts are.
            sums.amount += count * price;
            sums.payment += payment;
            sums.count += count;
            // Assigned, not added: the fee is a value of the order and comes again with each of
            // its lines.
            sums.postFee = _wtof(query.getStringField(u"post_fee"));
            ++row;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CTBOrderDlg::FillOrderGrid() %s", e.errorMessage());
    }
    // The loop closes an order only when the next one begins, so the last one is closed here, also
    // after a read that broke off.
    if (bOpen) {
        closeOrder();
    }
    CString text;
    text.Format(u"共读取 %d 条“买家已付款，待发货”订单！", nOrders);
    m_labelCount->setText(QStringOf(text));
    m_labelCount->show();

    // row is the first free row by now. Two orders of seven lines fill 18 rows, so row is 19 and
    // the grid ends with one blank row. A shorter list keeps its spare rows, and those get their
    // row number in the first column.
    if (row > kMinRows) {
        m_grid->SetMaxRows(row);
        m_rowKinds.resize(row + 1, RowKind::Empty);
    } else {
        for (int free = row; free <= m_grid->GetMaxRows(); ++free) {
            CString number;
            number.Format(u"%d", free);
            m_grid->SetText(ColOrderNo, free, number);
        }
    }
    m_grid->show();
    m_grid->SetRedraw(true);
    ApplyHighlight();
}

// Sets the look of one row from its kind alone. Lines and empty rows share the default branch,
// which starts at ColNumIid and so leaves the number column as it is.
void CTBOrderDlg::PaintRow(int row, RowKind kind) {
    // Order and subtotal rows are bold in their own colours.
    switch (kind) {
    case RowKind::Order:
        CUtil::SetRowFontColor(m_grid, row, kOrderBack, kOrderText);
        m_grid->SetCellFont(ColOrderNo, row, kLastCol, row, m_boldFont);
        break;
    case RowKind::Subtotal:
        CUtil::SetRowFontColor(m_grid, row, kSubtotalBack, kSubtotalText);
        m_grid->SetCellFont(ColOrderNo, row, kLastCol, row, m_boldFont);
        break;
    default:
        m_grid->SetColorRange(ColNumIid, row, kLastCol, row, kNormalBack, kNormalText);
        break;
    }
}

// Goes through all rows because the previously highlighted row is not remembered; repainting each
// by its kind is what takes the old highlight away.
void CTBOrderDlg::ApplyHighlight() {
    // Every other row keeps its own look (order, line, subtotal); only the highlighted one
    // takes the highlight colours.
    const int rows = m_grid->GetMaxRows();
    for (int row = 1; row <= rows; ++row) {
        if (row != m_nHighlightRow) {
            PaintRow(row,
                     row < static_cast<int>(m_rowKinds.size()) ? m_rowKinds[row] : RowKind::Empty);
        }
    }
    // The highlight row outlives a refill and can lie beyond a list that became shorter; then no
    // row is highlighted.
    if (m_nHighlightRow >= 1 && m_nHighlightRow <= rows) {
        m_grid->SetColorRange(ColNumIid, m_nHighlightRow, kLastCol, m_nHighlightRow, kHighlightBack,
                              kHighlightText);
    }
}

void CTBOrderDlg::OnGridClick(int col, int row) {
    // A click in the number column leaves the highlight where it is, since that cell is merged
    // over a whole order, but it still moves the active cell below.
    if (row > 0 && col > 0) {
        m_nHighlightRow = row;
        ApplyHighlight();
    }
    if (row > 0) {
        m_grid->SetActiveCell(ColNumIid, row);
    }
}

void CTBOrderDlg::OnGridButton(int col, int row) {
    if (col == ColAction && row > 0) {
        // The tid is copied out before the delivery runs, as the refill clears the cell it came
        // from. Rows other than order rows have no tid and do nothing.
        const CString tid = m_grid->GetData(ColTid, row);
        if (!tid.IsEmpty() && RunOrderDelivery(m_hub, this, tid)) {
            FillOrderGrid();
            // FillOrderGrid has just shown the count of read orders; after a delivery it is hidden
            // again.
            m_labelCount->hide();
        }
    }
    if (row > 0) {
        m_grid->SetActiveCell(ColOrderNo, row);
    }
}
