#include "CustPriceListDlg.h"

#include "ControlId.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "ProductsBLL.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kHighlight = 0xFFEBE1;
constexpr COLORREF kLinkText = 0x800000;
constexpr COLORREF kLine = 0xB2B2B2;
constexpr double kPriceLimit = 1e15;
constexpr int kGridTop = 1;
constexpr int kBarCap = 18;
const char16_t* const kCaption = u"客户价格";

CSpreadCellType LinkCell(const char16_t* caption) {
    const QColor white = CSpreadGrid::ColorFromRef(kWhite);
    CSpreadCellType type = CSpreadCellType::Button(QStringOf(CString(caption)));
    type.SetButtonColors(CSpreadGrid::ColorFromRef(kLinkText), white, white, white, white);
    return type;
}

void SetBar(CSkinBtn* button, const char16_t* picture) {
    const CString path = ResolveProgramPath(picture);
    button->SetBitmaps(path, path, path, path);
    button->SetBtnCursor(nullptr);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

CCustPriceListDlg::CCustPriceListDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context) {
    m_pGrid = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGrid, 1569);
    m_btnBarUp = new CSkinBtn(this);
    m_btnBar = new CSkinBtn(this);
    m_btnBarDown = new CSkinBtn(this);
    SetDlgCtrlID(m_btnBarUp, 1587);
    SetDlgCtrlID(m_btnBar, 1588);
    SetDlgCtrlID(m_btnBarDown, 1589);
    SetBar(m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp");
    SetBar(m_btnBar, u"\\Skin2\\verbar\\verbar.bmp");
    SetBar(m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp");
    InitGrid();
    connect(m_pGrid, &CSpreadGrid::clicked, this, &CCustPriceListDlg::OnCellClick);
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this, &CCustPriceListDlg::OnCellDblClick);
    connect(m_pGrid, &CSpreadGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers, bool* handled) { OnKey(key, handled); });
}

CCustPriceListDlg::~CCustPriceListDlg() = default;

void CCustPriceListDlg::InitGrid() {
    const char16_t* const headers[] = {u"行号", u"往来单位名称", u"品名规格",
                                       u"单位", u"大客户批发价", u"更新日期",
                                       u"ID",   u"操作",         u"操作"};
    CUtil::InitGridStyle(m_pGrid, TRUE, FALSE);
    m_pGrid->SetColHeaderRows(1);
    m_pGrid->SetMaxCols(kLastCol);
    m_pGrid->SetHeaderAutoMerge(false);
    for (int col = 0; col <= kLastCol; ++col) {
        m_pGrid->SetText(col, 0, CString(headers[col]));
    }
    m_pGrid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                         CSpreadCellType::StaticText());
    m_pGrid->SetCellType(
        ColPrice, CSpreadGrid::AllRows,
        CSpreadCellType::Number(m_context.m_nPriceDecimal, -kPriceLimit, kPriceLimit, false));
    m_pGrid->SetMaxRows(kMinRows);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
}

void CCustPriceListDlg::ApplyColumnWidths() {
    const double deleteShare = m_context.CheckRight(u"1203") ? 0.05 : 0;
    const double editShare = m_context.CheckRight(u"1202") ? 0.05 : 0;
    CUtil::SetColWidthsByRatio(m_pGrid, width(), kLastCol + 1, 0.05, -1, 0.35, 0.05, 0.15, 0, 0,
                               deleteShare, editShare);
}

void CCustPriceListDlg::Query(const CString& partner, const CString& product) {
    m_strPartner = partner;
    m_strProduct = product;
    CSpreadGrid* grid = m_pGrid;
    grid->SetRedraw(false);
    if (grid->GetMaxRows() >= 1) {
        grid->ClearRange(1, 1, kLastCol, grid->GetMaxRows());
    }
    grid->SetMaxRows(m_nVisibleRows);
    // Filler rows carry no links.
    grid->SetCellType(ColDelete, CSpreadGrid::AllRows, ColEdit, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    const bool canDelete = m_context.CheckRight(u"1203");
    const bool canEdit = m_context.CheckRight(u"1202");
    CString error;
    int row = 0;
    try {
        CppSQLite3Query query = CProductsBLL().GetCustPriceList(m_context.m_db, partner, product);
        const int partnerField = query.fieldIndex(u"CompanyName");
        const int productField = query.fieldIndex(u"ProductName");
        const int unitField = query.fieldIndex(u"UnitName");
        const int priceField = query.fieldIndex(u"Price");
        const int dateField = query.fieldIndex(u"LastUpdateDate");
        const int idField = query.fieldIndex(u"CompPriceID");
        for (; !query.eof(); query.nextRow()) {
            ++row;
            if (row >= grid->GetMaxRows()) {
                grid->SetMaxRows(row + 1);
            }
            grid->SetText(ColPartner, row, CString(query.getStringField(partnerField)));
            grid->SetText(ColProduct, row, CString(query.getStringField(productField)));
            grid->SetText(ColUnit, row, CString(query.getStringField(unitField)));
            grid->SetText(ColPrice, row,
                          CUtil::FormatDecimal(query.getFloatField(priceField, 0.0),
                                               m_context.m_nPriceDecimal));
            grid->SetText(ColDate, row, CString(query.getStringField(dateField)));
            grid->SetText(ColID, row, CString(query.getStringField(idField)));
            if (canDelete) {
                grid->SetText(ColDelete, row, CString(u"删除"));
            }
            if (canEdit) {
                grid->SetText(ColEdit, row, CString(u"修改"));
            }
        }
        query.finalize();
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogFormat(u"CCustPriceListDlg::Query %s", error);
        // Half a list would look complete: show none.
        if (grid->GetMaxRows() >= 1) {
            grid->ClearRange(1, 1, kLastCol, grid->GetMaxRows());
        }
        row = 0;
        grid->SetMaxRows(m_nVisibleRows);
    }
    if (row > 0 && canDelete) {
        grid->SetCellType(ColDelete, 1, ColDelete, row, LinkCell(u"删除"));
    }
    if (row > 0 && canEdit) {
        grid->SetCellType(ColEdit, 1, ColEdit, row, LinkCell(u"修改"));
    }
    grid->SetColorRange(1, 1, kLastCol, grid->GetMaxRows(), kWhite, kText);
    m_nDataRows = row;
    m_nHighlightRow = 1;
    ApplyColumnWidths();
    grid->SetRedraw(true);
    // The pictures stand in for a bar only while every row fits.
    const bool fits = grid->GetMaxRows() <= m_nVisibleRows;
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits);
        piece->raise();
    }
    if (!error.IsEmpty()) {
        ShowMsgBox(kCaption, error, MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
    }
}

void CCustPriceListDlg::HighlightActiveRow() {
    const int rows = m_pGrid->GetMaxRows();
    if (m_nHighlightRow >= 1 && m_nHighlightRow <= rows) {
        m_pGrid->SetColorRange(1, m_nHighlightRow, kLastCol, m_nHighlightRow, kWhite, kText);
    }
    const int active = m_pGrid->GetActiveRow();
    if (active >= 1 && active <= rows) {
        m_pGrid->SetColorRange(1, active, kLastCol, active, kHighlight, kText);
    }
    m_nHighlightRow = active;
}

int CCustPriceListDlg::GetSelectedPriceID() const {
    const int row = m_pGrid->GetActiveRow();
    if (row < 1 || row > m_pGrid->GetMaxRows()) {
        return 0;
    }
    CString id = CUtil::GetCellText(m_pGrid, ColID, row);
    id.Trim();
    return id.IsEmpty() ? 0 : _wtoi(id);
}

void CCustPriceListDlg::DeleteSelected() {
    const int id = GetSelectedPriceID();
    if (id == 0) {
        ShowMsgBox(kCaption, u"请选择一条货品!", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
        return;
    }
    if (ShowMsgBox(kCaption, u"您确认删除当前选中的客户价格资料吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL, this) != MSGBOX_RESULT_OK) {
        return;
    }
    int result = -1;
    try {
        result = CProductsBLL().DeleteCompPriceByID(m_context.m_db, id);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CCustPriceListDlg::DeleteSelected %s", CString(e.errorMessage()));
    }
    if (result < 0) {
        // Nothing was deleted: the list stays as it was.
        return;
    }
    int row = m_pGrid->GetActiveRow();
    Query(m_strPartner, m_strProduct);
    if (row > 1 && CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        --row;
    }
    m_pGrid->SetActiveCell(ColRowNo, row);
    HighlightActiveRow();
}

void CCustPriceListDlg::EditRow(int row) {
    CString text;
    text.Format(u"%s~%s~%s", CUtil::GetCellText(m_pGrid, ColPartner, row),
                CUtil::GetCellText(m_pGrid, ColProduct, row),
                CUtil::GetCellText(m_pGrid, ColUnit, row));
    SendMessage(parentWidget(), WM_CUSTPRICE_SHOWVIEW, reinterpret_cast<WPARAM>(&text), 2);
}

void CCustPriceListDlg::OnCellClick(int col, int row) {
    if (row < 1) {
        return;
    }
    m_pGrid->SetActiveCell(ColRowNo, row);
    HighlightActiveRow();
    if (CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        return;
    }
    // The links exist only with their rights.
    if (col == ColDelete && m_context.CheckRight(u"1203")) {
        DeleteSelected();
    } else if (col == ColEdit && m_context.CheckRight(u"1202")) {
        EditRow(row);
    }
}

void CCustPriceListDlg::OnCellDblClick(int col, int row) {
    if (col < 1 || row < 1 || CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        return;
    }
    if (m_context.CheckRight(u"1202")) {
        EditRow(row);
    }
}

void CCustPriceListDlg::OnKey(int key, bool* handled) {
    const int rows = m_pGrid->GetMaxRows();
    int row = m_pGrid->GetActiveRow();
    switch (key) {
    case Qt::Key_Up:
        row = row <= 1 ? rows : row - 1;
        break;
    case Qt::Key_Down:
        // The last grid row is always empty: Down wraps before it.
        row = row >= rows - 1 ? 1 : row + 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        *handled = true;
        return;
    default:
        if (m_pGrid->GetActiveCol() == ColPrice) {
            m_pGrid->SetActiveCell(ColRowNo, row);
        }
        return;
    }
    *handled = true;
    m_pGrid->SetActiveCell(ColRowNo, row);
    m_pGrid->ShowCell(ColRowNo, row);
    HighlightActiveRow();
}

void CCustPriceListDlg::LayoutGrid() {
    const int W = width();
    const int fit = (height() - kBarWidth - kGridTop - kHeaderHeight) / kRowHeight;
    m_nVisibleRows = std::max(fit, kMinRows);
    m_pGrid->SetMaxRows(std::max(m_nVisibleRows, m_nDataRows + 1));
    const int bottom = kGridTop + kHeaderHeight + kRowHeight * m_nVisibleRows;
    m_pGrid->setGeometry(0, kGridTop, W, bottom - kGridTop);
    const int left = W - kBarWidth;
    m_btnBarUp->setGeometry(left, kGridTop, kBarWidth, kBarCap);
    m_btnBar->setGeometry(left, kGridTop + kBarCap, kBarWidth,
                          std::max(0, bottom - kGridTop - 2 * kBarCap));
    m_btnBarDown->setGeometry(left, bottom - kBarCap, kBarWidth, kBarCap);
    const bool fits = m_pGrid->GetMaxRows() <= m_nVisibleRows;
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits);
        piece->raise();
    }
    ApplyColumnWidths();
    update();
}

void CCustPriceListDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutGrid();
}

void CCustPriceListDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    const int y = m_pGrid->geometry().bottom() + 1;
    dc.drawLine(0, y, width(), y);
}
