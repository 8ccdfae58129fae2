/*
 * Fills a two-column list from a project query, shows it under an edit and hands the picked name
 * back to that edit. ShowBelow remembers the anchor, lets FillList load the rows and opens the
 * pop-up only if there are some. Keys forwarded from the anchor and clicks on the list then meet
 * in ReturnSelection, which writes the text, tells the anchor's parent and hides the pop-up.
 * m_nRowCount and m_nCurrentRow are kept beside the list and must follow it, since the key
 * handling relies on them.
 */
#include "ProjectSelectDlg.h"

#include "BaseBLL.h"
#include "ControlId.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "PickerList.h"
#include "QtText.h"
#include "SkinEdit.h"
#include "SkinFonts.h"

#include <QHeaderView>
#include <QPainter>

namespace {

enum Column { ColID, ColName, ColCount };
constexpr int kRowHeight = 24;
constexpr int kInset = 2;

} // namespace

CProjectSelectDlg::CProjectSelectDlg(QWidget* parent, CPageContext& context, BOOL closeOnFocusLoss)
    : CDropDownPopup(parent), m_context(context),
      m_list(new CPickerList(ColCount, kRowHeight, this)), m_bCloseOnFocusLoss(closeOnFocusLoss) {
    LoadFramePictures();
    m_list->setHorizontalHeaderLabels({QStringLiteral("项目ID"), QStringLiteral("项目名称")});
    m_list->setColumnHidden(ColID, true);
    // The names reach the pop-up's edge.
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setEnabled(false);
    m_list->setFont(SkinFontNormal());
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { OnRowClicked(row); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnRowClicked(row); });
    resize(180, 160);
}

CProjectSelectDlg::~CProjectSelectDlg() = default;

CString CProjectSelectDlg::RowName(int row) const {
    return CStringOf(m_list->CellText(row, ColName));
}

void CProjectSelectDlg::FillList(const CString& keyword, const CString& type, int projectType,
                                 BOOL withAllRow) {
    CString error;
    int inserted = 0;
    try {
        CppSQLite3Query query =
            CBaseBLL().GetProjectByKey(m_context.m_db, keyword, type, projectType, 0, error);
        // With a null query the old rows stay in the list, but the row count still becomes 0, so
        // ShowBelow hides the pop-up and the keys find nothing to pick.
        if (!query.isNull()) {
            m_list->clearContents();
            m_list->setRowCount(0);
            auto addRow = [this, &inserted](const CString& id, const CString& name) {
                m_list->setRowCount(inserted + 1);
                m_list->SetCellText(inserted, ColID, QStringOf(id));
                m_list->SetCellText(inserted, ColName, QStringOf(name));
                ++inserted;
            };
            // This row counts like the others, so with it the pop-up opens even when no project
            // matches.
            if (withAllRow) {
                addRow(kAllRow, kAllRow);
            }
            for (; !query.eof(); query.nextRow()) {
                addRow(query.getStringField(u"ProjectID"), query.getStringField(u"ProjectName"));
            }
        }
    } catch (const CppSQLite3Exception&) {
        // A walk that fails half-way shows no rows rather than some.
        inserted = 0;
        m_list->setRowCount(0);
    }
    m_nRowCount = inserted;
    m_nCurrentRow = 0;
    m_list->MarkRow(m_nRowCount > 0 ? 0 : -1);
}

void CProjectSelectDlg::ShowBelow(CSkinEdit* anchor, const CString& keyword, const CString& type,
                                  int projectType, BOOL withAllRow) {
    m_anchor = anchor;
    FillList(keyword, type, projectType, withAllRow);
    if (anchor == nullptr || m_nRowCount <= 0) {
        hide();
        return;
    }
    const QRect anchorRect = ScreenRectOf(anchor);
    m_list->setColumnWidth(ColName, anchorRect.width() - 8);
    const int width = anchorRect.width() + 18;
    const int height = anchorRect.width();
    ShowUnder(anchor, anchorRect, width, height, height);
    m_list->MarkRow(0);
}

void CProjectSelectDlg::ReturnSelection(CString name) {
    if (name == kAllRow) {
        name.Empty();
    }
    // SendMessage runs the parent's handler before it returns. The text is set first so that the
    // handler can read it, and the local pointer keeps the following lines on the same edit even
    // if the handler changes m_anchor. Hiding comes last and so also closes a picker reopened on
    // the way.
    CSkinEdit* anchor = m_anchor;
    if (anchor != nullptr) {
        anchor->SetNumberText(name);
        SendMessage(anchor->parentWidget(), WM_PICKER_CHOSEN, 0, GetDlgCtrlID(anchor));
        anchor->selectAll();
        anchor->setFocus();
    }
    hide();
}

void CProjectSelectDlg::MoveSelection(BOOL down) {
    if (m_nRowCount <= 0) {
        return;
    }
    m_nCurrentRow = CPickerList::StepRow(m_nCurrentRow, m_nRowCount, down != FALSE);
    m_list->MarkRow(m_nCurrentRow);
}

void CProjectSelectDlg::OnRowClicked(int row) {
    if (row < 0) {
        return;
    }
    m_nCurrentRow = row;
    ReturnSelection(RowName(row));
}

// True means the key was used here. Enter returns false when there is no row to take: with an
// empty list m_nCurrentRow is 0 and m_nRowCount is 0, so the range test fails.
bool CProjectSelectDlg::OnAnchorKey(int key) {
    switch (key) {
    case Qt::Key_Down:
        MoveSelection(TRUE);
        return true;
    case Qt::Key_Up:
        MoveSelection(FALSE);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_nCurrentRow >= 0 && m_nCurrentRow < m_nRowCount) {
            ReturnSelection(RowName(m_nCurrentRow));
            return true;
        }
        return false;
    default:
        return CDropDownPopup::OnAnchorKey(key);
    }
}

QAbstractScrollArea* CProjectSelectDlg::ScrollArea() const {
    return m_list;
}

void CProjectSelectDlg::OnAnchorFocusOut() {
    if (m_bCloseOnFocusLoss) {
        hide();
    }
}

void CProjectSelectDlg::resizeEvent(QResizeEvent* event) {
    CDropDownPopup::resizeEvent(event);
    // The 2 px inset leaves the border free for the frame drawn in paintEvent: at 180 x 160 the
    // list gets 176 x 156.
    m_list->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
}

void CProjectSelectDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    PaintFrame(dc, QColor(0xFF, 0xFF, 0xFF));
}
