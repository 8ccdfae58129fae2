// CPartnerDlg: the list of the kind's partners for the keyword and the zero choice.

#include "PartnerDlg.h"

#include "CustomerBLL.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SpreadGrid.h"

#include <QApplication>

#include <algorithm>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kText = 0x3C3C3C;
constexpr COLORREF kHighlight = 0xFFEBE1;
constexpr COLORREF kLinkText = 0x6F5033;

CSpreadCellType LinkCell(const char16_t* caption) {
    const QColor white = CSpreadGrid::ColorFromRef(kWhite);
    CSpreadCellType type = CSpreadCellType::Button(QStringOf(CString(caption)));
    type.SetButtonColors(CSpreadGrid::ColorFromRef(kLinkText), white, white, white, white);
    return type;
}

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void CPartnerDlg::RefreshList() {
    WaitCursor wait;
    if (m_traits.listHidesBalloon) {
        m_tooltip->HideHint();
    }
    CSpreadGrid* grid = m_pGrid;
    grid->SetRedraw(false);
    if (grid->GetMaxRows() >= 1) {
        grid->ClearRange(1, 1, kLastCol, grid->GetMaxRows());
    }
    grid->SetMaxRows(m_nRowCount);
    // Filler rows carry no links.
    grid->SetCellType(ColDelete, CSpreadGrid::AllRows, ColLink, CSpreadGrid::AllRows,
                      CSpreadCellType::StaticText());
    const CString keyword = ListKeyword();
    m_strError.Empty();
    bool failed = false;
    int row = 0;
    try {
        CppSQLite3Query query = CCustomerBLL().QueryListByKeyword(m_context.m_db, m_traits.kind,
                                                                  keyword, m_bShowZero, m_strError);
        if (query.isNull()) {
            failed = true;
        } else {
            const CString& moneyFmt = m_context.m_strMoneyFmt;
            // The columns by position, looked up once for the whole list.
            const std::pair<int, int> texts[] = {
                {ColCode, query.fieldIndex(u"CompanyCode")},
                {ColName, query.fieldIndex(u"CompanyName")},
                {ColContact, query.fieldIndex(u"Contact")},
                {ColTel, query.fieldIndex(u"Tel")},
                {ColFax, query.fieldIndex(u"Fax")},
                {ColDisabled, query.fieldIndex(u"IsDisable")},
                {ColID, query.fieldIndex(u"CompanyID")},
            };
            const int amountField = query.fieldIndex(u"CurAmount");
            const QString linkTexts[] = {QStringLiteral("删除"), QStringLiteral("修改"),
                                         QString::fromUtf16(m_traits.linkText)};
            for (; !query.eof(); query.nextRow()) {
                ++row;
                if (row > grid->GetMaxRows()) {
                    // Rows are added in growing blocks, not one at a time; the count is
                    // trimmed to the rows listed below.
                    grid->SetMaxRows(std::max(row, 2 * grid->GetMaxRows()));
                }
                for (const auto& [col, field] : texts) {
                    grid->SetText(col, row, query.getStringField(field));
                }
                CString amount;
                amount.Format(moneyFmt, query.getFloatField(amountField, 0.0));
                grid->SetText(ColAmount, row, amount);
                if (m_traits.linkTextsInCells) {
                    grid->SetText(ColDelete, row, linkTexts[0]);
                    grid->SetText(ColEdit, row, linkTexts[1]);
                    grid->SetText(ColLink, row, linkTexts[2]);
                }
            }
        }
    } catch (const CppSQLite3Exception& e) {
        m_strError = e.errorMessage();
        WriteLogFormat(u"%s::RefreshList %s", CString(m_traits.logName), m_strError);
        failed = true;
    }
    // The rows listed, never fewer than the rows the page shows.
    m_nRowCount = std::max(m_nRowCount, row);
    grid->SetMaxRows(m_nRowCount);
    if (row > 0) {
        grid->SetCellType(ColDelete, 1, ColDelete, row, LinkCell(u"删除"));
        grid->SetCellType(ColEdit, 1, ColEdit, row, LinkCell(u"修改"));
        grid->SetCellType(ColLink, 1, ColLink, row, LinkCell(m_traits.linkText));
    }
    if (m_traits.listRepaintsRows) {
        grid->SetColorRange(1, 1, kLastCol, grid->GetMaxRows(), kWhite, kText);
        m_nHighlightRow = 0;
    }
    OnGridActiveCellChanged();
    grid->SetRedraw(true);
    const bool fits = row <= m_nVisibleRows;
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        // The pictures stand in for a bar only while every row fits; else the grid's own
        // bar scrolls the rows.
        piece->setVisible(m_bInitialised && fits);
        piece->raise();
    }
    UpdateTotal();
    if (failed) {
        if (m_traits.listFailureAsHint) {
            ShowMsgBox(m_traits.caption, m_strError.IsEmpty() ? CString(u"操作失败!") : m_strError,
                       MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, this);
        } else {
            ShowError(m_strError);
        }
        m_strError.Empty();
    }
}

void CPartnerDlg::PaintRows() {
    CSpreadGrid* grid = m_pGrid;
    const int rows = grid->GetMaxRows();
    if (m_traits.paintAllRows) {
        grid->SetColorRange(1, 1, kLastCol, rows, kWhite, kText);
    } else if (m_nHighlightRow >= 1 && m_nHighlightRow <= rows) {
        // Only the row highlighted before gets its colours back; the others keep theirs.
        grid->SetColorRange(1, m_nHighlightRow, kLastCol, m_nHighlightRow, kWhite, kText);
    }
    const int active = grid->GetActiveRow();
    if (active >= 1 && active <= rows) {
        grid->SetColorRange(1, active, kLastCol, active, kHighlight, kText);
    }
    m_nHighlightRow = active;
}

void CPartnerDlg::OnGridActiveCellChanged() {
    PaintRows();
    ApplyRights();
    if (m_pGrid->GetActiveCol() == ColAmount) {
        m_pGrid->SetActiveCell(ColRowNo, m_pGrid->GetActiveRow());
    }
}

void CPartnerDlg::OnSearch() {
    ClosePicker();
    m_strSearchText = SearchBoxText();
    m_strQueryKeyword = m_strSearchText;
    RefreshList();
}
