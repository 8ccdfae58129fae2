/*
 * Fills a list with unit names and hands the one chosen back to the widget it was opened for.
 * ShowAllUnitsBelow and FillByProduct record that widget in m_hTarget and the kind of delivery in
 * m_bGridMode, then fill the list and show it if there is something to choose. A click and the
 * Enter key both end in ReturnUnit, which reads these two members and clears the target, so one
 * opening delivers at most one choice. HighlightFirst keeps the row count and selection in step
 * with the list after a fill.
 */
#include "UnitSelectDlg.h"

#include "BaseBLL.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "PickerList.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SpreadGrid.h"
#include "SuperLog.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr int kUnitType = 2;

} // namespace

CUnitSelectDlg::CUnitSelectDlg(CPageContext& context, QWidget* parent, int mode)
    : CDropDownPopup(parent), m_context(context), m_list(new CPickerList(2, RowHeight, this)),
      m_nMode(mode) {
    // Column 0 is hidden and holds the same name as column 1, the one shown and read back by
    // RowText.
    m_list->setColumnWidth(0, 0);
    m_list->setColumnHidden(0, true);
    m_list->setColumnWidth(1, 246);
    m_list->setFont(SkinFontNormal());
    LoadFramePictures();
    // The clicked row becomes the current one before the unit is handed on, so GetCurSel already
    // agrees with the choice while the receiver handles it.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0) {
            m_nCurSel = row;
            ReturnUnit(RowText(row));
        }
    });
    resize(187, 98);
}

CUnitSelectDlg::~CUnitSelectDlg() = default;

CString CUnitSelectDlg::RowText(int row) const {
    return CStringOf(m_list->CellText(row, 1));
}

void CUnitSelectDlg::AddRow(const CString& name) {
    const int row = m_list->rowCount();
    m_list->setRowCount(row + 1);
    m_list->SetCellText(row, 0, QStringOf(name));
    m_list->SetCellText(row, 1, QStringOf(name));
}

// Has to follow a refill, because MoveSelection and ReturnCurrent trust m_nCount and m_nCurSel and
// do not ask the list. An empty list gives a selection of -1.
void CUnitSelectDlg::HighlightFirst() {
    m_nCount = m_list->rowCount();
    m_nCurSel = m_nCount > 0 ? 0 : -1;
    m_list->MarkRow(m_nCurSel);
}

// The result tells whether the list has rows, not whether a unit matched: with withAll the extra
// first row alone makes it TRUE.
BOOL CUnitSelectDlg::FillAllUnits(CString keyword, BOOL withAll) {
    CBaseBLL bll;
    CString error;
    CppSQLite3Query query = bll.GetBaseDataByType(m_context.m_db, keyword, kUnitType, error);
    if (!error.IsEmpty()) {
        return FALSE; // logged by the service; the list stays as it was
    }
    m_list->setRowCount(0);
    if (withAll) {
        AddRow(u"全部单位");
    }
    try {
        while (!query.eof()) {
            AddRow(query.getStringField(u"BaseName"));
            query.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        // The service logs only the errors of its query; one while stepping is logged here.
        // The rows read so far stay.
        CString line = e.errorMessage();
        CSuperLog::WriteLog(line, enLogLevelInfo, true);
    }
    query.finalize();
    HighlightFirst();
    return m_nCount > 0 ? TRUE : FALSE;
}

// Hidden first, so that a null anchor, a failed query or an empty result leaves no earlier list on
// screen.
void CUnitSelectDlg::ShowAllUnitsBelow(QWidget* anchor, CString keyword, BOOL withAll) {
    m_bGridMode = FALSE;
    m_hTarget = anchor;
    hide();
    if (anchor == nullptr || !FillAllUnits(keyword, withAll)) {
        return;
    }
    const QRect anchorRect = ScreenRectOf(anchor);
    const int width = anchorRect.width();
    // The unit column is 8 narrower than the anchor: under an edit 200 wide it gets 192.
    m_list->setColumnWidth(1, width - 8);
    ShowUnder(anchor, anchorRect, width + 18, width, width);
}

// With a null grid or an empty product it returns before touching anything, so an earlier target
// and list stay as they were.
int CUnitSelectDlg::FillByProduct(CString product, CSpreadGrid* grid, int column) {
    if (grid == nullptr || product.IsEmpty()) {
        return 0;
    }
    m_nCurSel = -1;
    m_hTarget = grid;
    m_bGridMode = TRUE;
    CBaseBLL bll;
    CString error;
    CppSQLite3Query query = bll.GetBaseDataByProd(m_context.m_db, product, error);
    m_list->setRowCount(0);
    try {
        while (!query.eof()) {
            AddRow(query.getStringField(u"BaseName"));
            query.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        CString line = e.errorMessage();
        CSuperLog::WriteLog(line, enLogLevelInfo, true);
        // Unlike FillAllUnits, an error while stepping drops the rows already read. The count is
        // then 0 and the drop-down hides below, so no partial choice is offered.
        m_list->setRowCount(0);
    }
    query.finalize();
    HighlightFirst();
    if (m_nCount <= 1) {
        hide(); // a single unit offers no choice
        return 0;
    }
    const int row = grid->GetActiveRow();
    const QRect cell = grid->GetCellScreenRect(column, row);
    m_list->setColumnWidth(1, cell.width());
    ShowUnder(grid, cell, cell.width() + 25, GridHeight, GridHeight);
    // Makes the cell the list was opened for the active one, in the row read before showing.
    grid->SetActiveCell(column, row);
    return 0;
}

void CUnitSelectDlg::MoveSelection(BOOL down) {
    if (m_nCount < 1) {
        return;
    }
    // StepRow is reached only with at least one row, thanks to the check above.
    m_nCurSel = CPickerList::StepRow(m_nCurSel, m_nCount, down != FALSE);
    m_list->MarkRow(m_nCurSel);
}

void CUnitSelectDlg::ReturnCurrent() {
    // The range check covers the -1 of an empty list, so Enter then delivers nothing.
    if (m_nCurSel >= 0 && m_nCurSel < m_nCount) {
        ReturnUnit(RowText(m_nCurSel));
    }
}

// The unit is taken by value because its address travels in the message. The pointer refers to
// this call's own copy, so a receiver must copy the text before it returns.
void CUnitSelectDlg::ReturnUnit(CString unit) {
    // The target goes first: a choice made again after this one only hides.
    QPointer<QWidget> target = m_hTarget;
    m_hTarget = nullptr;
    if (!target.isNull()) {
        if (m_bGridMode) {
            // Sent, so the owner has taken the unit before the drop-down hides.
            SendMessage(target->parentWidget(), WM_UNIT_CHOSEN, 0, reinterpret_cast<LPARAM>(&unit));
        } else {
            SetAnchorText(target.data(), unit);
            target->setFocus(Qt::OtherFocusReason);
            // Selecting the text lets the next typed character replace the unit. A target that is
            // not a QLineEdit just gets the text and the focus.
            if (auto* edit = qobject_cast<QLineEdit*>(target.data())) {
                edit->selectAll();
            }
        }
    }
    if (isVisible()) {
        hide();
    }
}

// True marks the key as used up here; keys other than Enter, Up and Down are left to the base
// class.
bool CUnitSelectDlg::OnAnchorKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnCurrent();
        return true;
    case Qt::Key_Down:
        MoveSelection(TRUE);
        return true;
    case Qt::Key_Up:
        MoveSelection(FALSE);
        return true;
    default:
        return CDropDownPopup::OnAnchorKey(key);
    }
}

void CUnitSelectDlg::OnAnchorFocusOut() {
    // Under a grid the focus moves between the grid's editors while the list shows.
    if (m_nMode != 0 || !m_bGridMode) {
        hide();
    }
}

QAbstractScrollArea* CUnitSelectDlg::ScrollArea() const {
    return m_list;
}

void CUnitSelectDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    PaintFrame(dc, palette().color(QPalette::Base));
}

void CUnitSelectDlg::resizeEvent(QResizeEvent* event) {
    CDropDownPopup::resizeEvent(event);
    // The margin of 2 on each side keeps the list off the frame that paintEvent draws.
    m_list->setGeometry(rect().adjusted(2, 2, -2, -2));
}
