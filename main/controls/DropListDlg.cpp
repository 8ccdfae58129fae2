/*
 * Fills a two-column list from the caller's records, drops it under an anchor widget and hands the
 * chosen row's text back. SetItems only stores the records and the index; ShowBelow copies them
 * into the table and sets the row count and the anchor, so it has to run, even with show false,
 * before MoveSelection or ReturnSelection can do anything. Clicks, Enter and stepping with deliver
 * set all end in DeliverResult.
 */
#include "DropListDlg.h"

#include "QtText.h"
#include "MessageIds.h"
#include "PickerList.h"

#include <QHeaderView>
#include <QPainter>

CDropListDlg::CDropListDlg(QWidget* parent)
    : CDropDownPopup(parent), m_list(new CPickerList(2, RowHeight, this)) {
    // Column 0 carries the record number and stays hidden; column 1 is the text that is shown and
    // delivered.
    m_list->setColumnHidden(0, true);
    m_list->setColumnWidth(1, 132);
    LoadFramePictures();
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        // Stored before the delivery, so that GetSelected already gives the clicked row while the
        // parent handles the message.
        m_nSelected = row;
        DeliverResult(RowText(row));
    });
    resize(187, 98);
}

CDropListDlg::~CDropListDlg() = default;

void CDropListDlg::SetItems(std::vector<CPickItem*> items, int selected) {
    m_items = std::move(items);
    m_nSelected = selected;
}

CString CDropListDlg::RowText(int row) const {
    return CStringOf(m_list->CellText(row, 1));
}

int CDropListDlg::NameColumnWidth() const {
    return m_list->columnWidth(1);
}

void CDropListDlg::MarkSelected() {
    m_list->MarkRow(m_nSelected);
}

void CDropListDlg::FillList() {
    m_list->clearContents();
    m_nRowCount = static_cast<int>(m_items.size());
    m_list->setRowCount(m_nRowCount);
    for (int row = 0; row < m_nRowCount; ++row) {
        const CPickItem* item = m_items[static_cast<size_t>(row)];
        // A null record keeps its row, with -1 and an empty text, so row numbers go on matching
        // the indexes of m_items.
        m_list->SetCellText(row, 0, QString::number(item != nullptr ? item->m_nID : -1));
        m_list->SetCellText(row, 1, item != nullptr ? QStringOf(item->m_strText) : QString());
    }
    MarkSelected();
}

BOOL CDropListDlg::ShowBelow(QWidget* anchor, bool show) {
    const BOOL wasVisible = isVisible();
    WatchAnchor(anchor);
    FillList();
    if (anchor == nullptr) {
        return wasVisible;
    }
    const QRect anchorRect = ScreenRectOf(anchor);
    // An empty list keeps the height of one row.
    int height = qMax(m_nRowCount, 1) * RowHeight + 10;
    // Six rows need 6 * 24 + 10 = 154 and fit; seven need 178, are cut to 160 and scroll, so the
    // column is made 17 pixels narrower than otherwise.
    if (height >= MaxHeight) {
        height = MaxHeight;
        m_list->setColumnWidth(1, anchorRect.width() - 7);
    } else {
        m_list->setColumnWidth(1, anchorRect.width() + 10);
    }
    const QRect place =
        PlaceRect(anchorRect, anchorRect.width() + 18, height, height, ScreenOf(anchorRect));
    setGeometry(place);
    if (show) {
        ShowUnder(anchor, anchorRect, place.width(), height, height);
    } else {
        hide();
    }
    return wasVisible;
}

void CDropListDlg::MoveSelection(BOOL down, BOOL deliver) {
    const int count = m_nRowCount;
    if (count < 1) {
        return;
    }
    m_nSelected = CPickerList::StepRow(m_nSelected, count, down != FALSE);
    MarkSelected();
    if (deliver) {
        DeliverResult(RowText(m_nSelected));
    }
}

void CDropListDlg::ReturnSelection() {
    // An index outside the rows, such as the initial -1, delivers nothing and leaves the list
    // open.
    if (m_nSelected >= 0 && m_nSelected < m_nRowCount) {
        DeliverResult(RowText(m_nSelected));
    }
}

void CDropListDlg::DeliverResult(const CString& text) {
    QWidget* anchor = AnchorWidget();
    if (anchor == nullptr) {
        return; // ShowBelow has not run: nothing to deliver to.
    }
    // The text is set before the message goes out, so the parent finds the new choice in the
    // anchor.
    SetAnchorText(anchor, text);
    SendMessage(parentWidget(), WM_DROPLIST_CHOSEN, reinterpret_cast<WPARAM>(anchor), 0);
    hide();
}

bool CDropListDlg::OnAnchorKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnSelection();
        return true;
    case Qt::Key_Down:
        // Arrow keys only move the mark; the anchor's text changes when Enter delivers.
        MoveSelection(TRUE, FALSE);
        return true;
    case Qt::Key_Up:
        MoveSelection(FALSE, FALSE);
        return true;
    default:
        return CDropDownPopup::OnAnchorKey(key);
    }
}

QAbstractScrollArea* CDropListDlg::ScrollArea() const {
    return m_list;
}

void CDropListDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    PaintFrame(dc, palette().color(QPalette::Base));
}

void CDropListDlg::resizeEvent(QResizeEvent* event) {
    CDropDownPopup::resizeEvent(event);
    // The 2 pixel margin keeps the list off the painted frame.
    m_list->setGeometry(rect().adjusted(2, 2, -2, -2));
}
