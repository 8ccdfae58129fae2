/*
 * Shows product types, accounts or partners in one pop-up list and sends the picked rows to the
 * parent of the anchor. Each Show call sets the layout flags, loads rows from CPopupHost's data
 * source through Fill, marks a row and places the window at a field or a grid cell. When a click,
 * OK or Enter leads to DeliverResult, the values are read back from the table, not from the
 * source. m_bGridLayout steers the height, the child positions, the click handling and whether the
 * anchor's text is written.
 */
#include "ListPickerDlg.h"

#include "ControlId.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SpreadGrid.h"

#include <QHeaderView>
#include <QPainter>

namespace {

enum Column { ColCode, ColName, ColBankName, ColBankNo, ColCount };

constexpr int kRowHeight = 24;
constexpr int kGridWidth = 271;
// The most a picker grows to; more rows scroll.
constexpr int kTallHeight = 200;
constexpr int kShortHeight = 100;
// Around the list: its 2-pixel inset on each side, and in the grid layout the OK row.
constexpr int kListInset = 4;
// Layout's corner values rest on this: in the grid layout the list is height - 4 - 44 high, so
// both have to change together.
constexpr int kGridFooter = 44;

} // namespace

CListPickerDlg::CListPickerDlg(QWidget* parent, int titleSelector)
    : CDropDownPopup(parent), m_list(new CPickerList(ColCount, kRowHeight, this)),
      m_btnOK(new CSkinBtn(this)), m_btnCancel(new CSkinBtn(this)),
      m_hint(new CSkinLabel(QStringLiteral("按Ctrl或Shift键可多选账户"), this)),
      m_strNameTitle(titleSelector > 0 ? u"项目名称" : u"单位名称") {
    LoadFramePictures();
    const CString folder = CSkinPaint::GetAppPath();
    m_btnOK->setText(QStringLiteral("确定"));
    m_btnOK->SetBitmaps(folder + u"\\Skin2\\dialog\\btn_h_normal.bmp",
                        folder + u"\\Skin2\\dialog\\btn_h_on.bmp",
                        folder + u"\\Skin2\\dialog\\btn_h_press.bmp",
                        folder + u"\\Skin2\\dialog\\btn_h_disable.bmp");
    m_btnCancel->setText(QStringLiteral("取消"));
    m_btnCancel->SetBitmaps(folder + u"\\Skin2\\btns_normal.bmp", folder + u"\\Skin2\\btns_on.bmp",
                            folder + u"\\Skin2\\btns_press.bmp",
                            folder + u"\\Skin2\\btns_disable.bmp");
    m_btnCancel->SetTextOffset(13, 5);
    // The buttons must not take the keyboard focus from the field or grid that the pop-up serves.
    m_btnOK->setFocusPolicy(Qt::NoFocus);
    m_btnCancel->setFocusPolicy(Qt::NoFocus);
    m_btnCancel->hide();
    // Ctrl and Shift can add rows; ReturnSelection joins all of them into one result.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringOf(m_strNameTitle),
                                       QStringLiteral("银行名称"), QStringLiteral("银行帐号")});
    m_list->setColumnWidth(ColName, 246);
    // The last shown column reaches the pop-up's edge.
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Hidden, yet filled: ReturnSelection reads the code and the bank values back from these
    // columns.
    for (int column : {ColCode, ColBankName, ColBankNo}) {
        m_list->setColumnHidden(column, true);
    }
    connect(m_list, &QTableWidget::cellClicked, this,
            [this](int row, int) { OnRowClicked(row, false); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnRowClicked(row, true); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { ReturnSelection(TRUE); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { hide(); });
    resize(210, 145);
}

CListPickerDlg::~CListPickerDlg() = default;

CString CListPickerDlg::RowName(int row) const {
    return CStringOf(m_list->CellText(row, ColName));
}

void CListPickerDlg::Fill(QWidget* anchor, const std::vector<PickRow>& rows,
                          const CString& allText) {
    WatchAnchor(anchor);
    // Back to no row, so that the MoveSelection(1) of the grid layouts does not go on from the row
    // of the last use.
    m_nHighlighted = -1;
    m_list->clearContents();
    m_list->setRowCount(0);
    std::vector<PickRow> shown;
    if (!allText.IsEmpty()) {
        // The text serves as the code too, because DeliverResult rejects an empty code.
        shown.push_back(PickRow{allText, allText, CString(), CString()});
    }
    shown.insert(shown.end(), rows.begin(), rows.end());
    m_nRowCount = static_cast<int>(shown.size());
    m_list->setRowCount(m_nRowCount);
    for (int row = 0; row < m_nRowCount; ++row) {
        const PickRow& values = shown[static_cast<size_t>(row)];
        m_list->SetCellText(row, ColCode, QStringOf(values.code));
        m_list->SetCellText(row, ColName, QStringOf(values.name));
        m_list->SetCellText(row, ColBankName, QStringOf(values.bankName));
        m_list->SetCellText(row, ColBankNo, QStringOf(values.bankNo));
    }
}

int CListPickerDlg::ShowProductTypes(QWidget* anchor) {
    CPickerDataSource* source = CPopupHost::DataSource();
    m_nDeliveryKind = KindProductTypes;
    m_bGridLayout = FALSE;
    m_bFullRowResult = FALSE;
    Fill(anchor, source != nullptr ? source->ProductTypes() : std::vector<PickRow>(),
         CString(u"全部类别"));
    m_nHighlighted = 0;
    m_list->MarkRow(m_nHighlighted);
    ShowInEditLayout(kShortHeight, false);
    if (anchor != nullptr) {
        anchor->setFocus();
    }
    return m_nRowCount;
}

int CListPickerDlg::ShowAccounts(const CString& text, int source, QWidget* anchor, BOOL gridLayout,
                                 int gridColumn, BOOL keepAnchorFocus, BOOL withAllRow) {
    // Other values stop here, before any member is changed, so the pop-up keeps its former
    // content.
    if (source != 0 && source != 1) {
        ShowMsgBox(nullptr, u"错误 40001001AAA ", 0, MSGBOX_BUTTONS_OK);
        return 0;
    }
    m_nDeliveryKind = KindAccounts;
    // Holds for a click on a row; OK and Enter overwrite it with TRUE through ReturnSelection.
    m_bKeepAnchorFocus = keepAnchorFocus;
    m_bGridLayout = gridLayout;
    // Decides whether ReturnSelection gives name, bank and number of each row, as for a grid, or
    // the names alone.
    m_bFullRowResult = gridLayout;
    CPickerDataSource* data = CPopupHost::DataSource();
    Fill(anchor, data != nullptr ? data->Accounts(text, source == 1) : std::vector<PickRow>(),
         withAllRow ? CString(u"全部账户") : CString());
    if (m_bGridLayout) {
        MoveSelection(1);
    } else {
        // With the "全部账户" row the first account is highlighted.
        m_nHighlighted = (withAllRow && m_nRowCount > 1) ? 1 : 0;
        m_list->MarkRow(m_nHighlighted);
    }
    if (m_bGridLayout) {
        ShowInGridLayout(qobject_cast<CSpreadGrid*>(anchor), gridColumn);
    } else {
        ShowInEditLayout(kTallHeight, true);
        if (anchor != nullptr && m_nRowCount > 0) {
            anchor->setFocus();
        }
    }
    return m_nRowCount;
}

int CListPickerDlg::ShowPartners(const CString& filter, int kind, QWidget* anchor, QWidget* owner,
                                 BOOL withAllRow, BOOL includeSystem, BOOL forBill) {
    if (anchor == nullptr || owner == nullptr) {
        return 0;
    }
    m_bGridLayout = FALSE;
    m_bFullRowResult = FALSE;
    m_nDeliveryKind = KindPartners;
    FillPartners(anchor, filter, kind, withAllRow, includeSystem, forBill);
    m_nHighlighted = 0;
    if (!filter.IsEmpty()) {
        // The first name that contains the filter wins, the "all" row included; with no match row
        // 0 stays marked. For the rows 全部客户, 甲厂, 乙厂 and the filter 乙 this gives row 2.
        for (int row = 0; row < m_nRowCount; ++row) {
            if (RowName(row).Find(filter) >= 0) {
                m_nHighlighted = row;
                break;
            }
        }
    }
    m_list->MarkRow(m_nRowCount > 0 ? m_nHighlighted : -1);
    ShowInEditLayout(kTallHeight, true);
    if (m_nRowCount > 0) {
        anchor->setFocus();
    }
    return m_nRowCount;
}

int CListPickerDlg::ShowPartnersEx(const CString& filter, CSpreadGrid* grid, int gridColumn,
                                   int kind, BOOL withAllRow, BOOL includeSystem, BOOL forBill) {
    if (grid == nullptr) {
        return 0;
    }
    // Set before the pop-up is placed, because FittedHeight and Layout choose their sizes by
    // m_bGridLayout.
    m_bGridLayout = TRUE;
    m_bFullRowResult = TRUE;
    FillPartners(grid, filter, kind, withAllRow, includeSystem, forBill);
    MoveSelection(1);
    ShowInGridLayout(grid, gridColumn);
    return 0;
}

void CListPickerDlg::FillPartners(QWidget* anchor, const CString& filter, int kind, BOOL withAllRow,
                                  BOOL includeSystem, BOOL forBill) {
    static const char16_t* const allTexts[] = {u"全部往来单位", u"全部客户", u"全部供应商"};
    CPickerDataSource* data = CPopupHost::DataSource();
    // kind reaches the data source as it is; only the text falls back, so a kind of 5 would take
    // "全部往来单位".
    Fill(anchor,
         data != nullptr ? data->Partners(filter, kind, includeSystem, forBill)
                         : std::vector<PickRow>(),
         withAllRow ? CString(allTexts[kind >= 0 && kind <= 2 ? kind : 0]) : CString());
}

void CListPickerDlg::ShowInEditLayout(int heightBelow, bool widenName) {
    QWidget* anchor = AnchorWidget();
    // With no rows nothing is shown, and a pop-up still open from before is closed.
    if (m_nRowCount == 0 || anchor == nullptr) {
        hide();
        return;
    }
    const QRect anchorRect = ScreenRectOf(anchor);
    if (widenName) {
        m_list->setColumnWidth(ColName, anchorRect.width() - 8);
    }
    // Drops the OK row of an earlier grid layout before the window appears; the second call fits
    // the list to the size it was given.
    Layout();
    // As high as its rows, up to 200 above the field, up to heightBelow below it.
    ShowUnder(anchor, anchorRect, anchorRect.width() + 18, FittedHeight(heightBelow),
              FittedHeight(kTallHeight));
    Layout();
}

int CListPickerDlg::FittedHeight(int maxHeight) const {
    const int around = kListInset + (m_bGridLayout ? kGridFooter : 0);
    // Three rows take 3 * 24 + 4 = 76 under a field and 120 with the grid's OK row; nine rows
    // under a field make 220 and are cut to maxHeight.
    return qMin(maxHeight, m_nRowCount * kRowHeight + around);
}

void CListPickerDlg::ShowInGridLayout(CSpreadGrid* grid, int gridColumn) {
    if (m_nRowCount == 0 || grid == nullptr) {
        hide();
        return;
    }
    // The cell first: leaving the old one may hide the pop-up, which must then show.
    const int row = grid->GetActiveRow();
    grid->SetActiveCell(gridColumn, row);
    const QRect gridRect = ScreenRectOf(grid);
    const QRect cell = grid->GetCellScreenRect(gridColumn, row);
    const int height = FittedHeight(kTallHeight);
    const QRect place = PlaceRect(cell, kGridWidth, height, height, ScreenOf(cell), gridRect.top());
    // Set again after the cell change, so that the grid is the anchor whatever that change did.
    WatchAnchor(grid);
    setGeometry(place);
    Layout();
    show();
    raise();
}

int CListPickerDlg::MoveSelection(int direction) {
    // Drops a multiple selection before the next row is marked.
    m_list->clearSelection();
    if (m_nRowCount == 0) {
        return 1;
    }
    m_nHighlighted = CPickerList::StepRow(m_nHighlighted, m_nRowCount, direction > 0);
    m_list->MarkRow(m_nHighlighted);
    return 1;
}

int CListPickerDlg::ReturnSelection(BOOL keepAnchorFocus) {
    m_bKeepAnchorFocus = keepAnchorFocus;
    CString fullText;
    CString names;
    CString lastCode;
    CString lastName;
    bool any = false;
    for (int row = 0; row < m_nRowCount; ++row) {
        // Tests the cell in the visible column; the rows come out in table order, not in the order
        // they were clicked.
        const QTableWidgetItem* cell = m_list->item(row, ColName);
        if (cell == nullptr || !cell->isSelected()) {
            continue;
        }
        any = true;
        lastCode = CStringOf(m_list->CellText(row, ColCode));
        lastName = RowName(row);
        // Rows A (bank X, number 1) and B (bank Y, number 2) build "A,X,1~B,Y,2~" here and "A~B~"
        // in names; the final ~ is cut off on delivery.
        fullText.AppendFormat(u"%s,%s,%s~", lastName, CStringOf(m_list->CellText(row, ColBankName)),
                              CStringOf(m_list->CellText(row, ColBankNo)));
        names.AppendFormat(u"%s~", lastName);
    }
    // Nothing selected: the pop-up stays open and no message goes out.
    if (!any) {
        return 0;
    }
    if (m_bFullRowResult) {
        if (!fullText.IsEmpty()) {
            DeliverResult(lastCode, fullText.Left(fullText.GetLength() - 1));
        }
    } else if (!lastName.IsEmpty()) {
        DeliverResult(lastCode, names.Left(names.GetLength() - 1));
    }
    return 0;
}

void CListPickerDlg::DeliverResult(const CString& code, const CString& name) {
    // The code is only tested here, not sent; an empty code or name closes the list without a
    // result.
    if (code.IsEmpty() || name.IsEmpty() || CPopupHost::MainWindow() == nullptr) {
        hide();
        return;
    }
    QWidget* anchor = AnchorWidget();
    if (anchor != nullptr) {
        // A grid's own text is not touched; its parent learns the result from the message.
        if (!m_bGridLayout) {
            SetAnchorText(anchor, name);
            anchor->setFocus();
            // Focus returns to the field in either case; the flag adds selecting its text, for a
            // QLineEdit.
            if (m_bKeepAnchorFocus) {
                if (auto* edit = qobject_cast<QLineEdit*>(anchor)) {
                    edit->selectAll();
                }
            }
        }
        QWidget* target = anchor->parentWidget();
        // The two messages carry different pointers: a CString object for accounts, the bare
        // characters for the rest. A handler has to cast to the matching type and copy the text if
        // it keeps it.
        if (m_nDeliveryKind == KindAccounts) {
            const CString result = name; // Valid during the call only.
            SendMessage(target, WM_LISTPICKER_ACCOUNTS, 0, reinterpret_cast<LPARAM>(&result));
        } else {
            SendMessage(target, WM_LISTPICKER_TEXT, 0, reinterpret_cast<LPARAM>(name.GetString()));
        }
    }
    hide();
    // Last, because the steps above need the anchor.
    WatchAnchor(nullptr);
}

void CListPickerDlg::OnRowClicked(int row, bool doubleClick) {
    // In the grid layout a single click only selects, which leaves room for Ctrl and Shift picks;
    // it takes a double click to deliver. Under a field the first click delivers.
    if (row < 0 || (!doubleClick && m_bGridLayout)) {
        return;
    }
    m_nHighlighted = row;
    DeliverResult(CStringOf(m_list->CellText(row, ColCode)), RowName(row));
}

bool CListPickerDlg::OnAnchorKey(int key) {
    switch (key) {
    case Qt::Key_Down:
        MoveSelection(1);
        return true;
    case Qt::Key_Up:
        MoveSelection(0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no row highlighted false is returned, so the key is reported as not handled.
        if (m_nHighlighted >= 0) {
            ReturnSelection(TRUE);
            return true;
        }
        return false;
    default:
        return CDropDownPopup::OnAnchorKey(key);
    }
}

QAbstractScrollArea* CListPickerDlg::ScrollArea() const {
    return m_list;
}

void CListPickerDlg::Layout() {
    const int w = width();
    const int h = height();
    if (!m_bGridLayout) {
        // The second point is the last pixel inside: at width 210 the list covers 2 to 207, which
        // leaves 2 pixels of frame on each side.
        m_list->setGeometry(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)));
        m_btnOK->hide();
        m_hint->hide();
    } else {
        m_list->setGeometry(QRect(QPoint(2, 2), QPoint(w - 3, h - 47)));
        m_btnOK->setGeometry(QRect(QPoint(w - 60, h - 35), QPoint(w - 11, h - 11)));
        m_btnOK->show();
        m_hint->setGeometry(QRect(QPoint(5, h - 35), QPoint(184, h - 11)));
        m_hint->show();
    }
    m_btnCancel->hide();
}

void CListPickerDlg::resizeEvent(QResizeEvent* event) {
    CDropDownPopup::resizeEvent(event);
    Layout();
}

void CListPickerDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    PaintFrame(dc, QColor(0xFA, 0xFA, 0xFA));
    dc.setPen(QColor(0xB2, 0xB2, 0xB2));
    // One pixel below the list of the grid layout, whose last row of pixels is height() - 47;
    // under a field the list covers the line except at its ends.
    dc.drawLine(1, height() - 46, width() - 2, height() - 46);
}
