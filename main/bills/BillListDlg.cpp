/*
 * Runs a page that lists the sales or purchase bills matching a date range and a keyword.
 * OnInitDialog needs m_strKind to be set beforehand; it prepares grids and skin, connects the
 * signals and runs the first query. Each query turns the controls into filter texts, asks the
 * database for count and totals, and sizes the grid to the count. Rows are fetched in blocks of
 * 100 as they are shown, and m_pagesRead records which blocks have been asked for. The date
 * pickers and the two time members are kept in step by UpdateData, whose flag silences the
 * pickers' own signals.
 */
#include "BillListDlg.h"

#include "BillEditDlg.h"
#include "CommonTool.h"
#include "ControlId.h"
#include "DatePeriodDlg.h"
#include "ListPickerDlg.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PopupHost.h"
#include "ProgramFolder.h"
#include "PurBLL.h"
#include "QtText.h"
#include "SaleBLL.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The same grey as the border in the date pickers' style sheet; change both together.
constexpr COLORREF kLine = 0xB2B2B2;
constexpr COLORREF kKey = 0xFF00FF;
constexpr int kTitleHeight = 33;
constexpr int kKeywordLimit = 100;

// Texts of the search edit that stand for "every partner".
bool MeansAll(const CString& text) {
    // The whole text has to match, so a longer keyword that merely starts with one of these words
    // is still searched for.
    return text == u"全部供应商" || text == u"全部客户" || text == u"全部往来单位" ||
           text == u"全部";
}

QDate DateOf(CTime time) {
    return QDate(time.GetYear(), time.GetMonth(), time.GetDay());
}

// Midnight of the day, so comparing two results in OnDateChange compares whole days.
CTime TimeOf(const QDate& date) {
    return CTime(date.year(), date.month(), date.day(), 0, 0, 0);
}

// Year first and zero-padded, so the texts sort in date order: 2024-03-05 comes before 2024-10-01.
CString DayText(const QDate& date) {
    CString text;
    text.Format(u"%04d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

} // namespace

CBillListDlg::CBillListDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context) {
    // Qt does not erase the background with this attribute set, so paintEvent has to cover the
    // whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    CreateControls();
}

CBillListDlg::~CBillListDlg() = default;

// Each control has the page as its parent and is deleted with it by Qt, which is why the
// destructor frees nothing. The order of creation also gives Qt's default tab order, so moving a
// line here can change how Tab travels.
void CBillListDlg::CreateControls() {
    auto label = [this](int id, const char16_t* text) {
        auto* control = new CSkinLabel(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto skinButton = [this](int id) {
        auto* control = new CSkinBtn(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    m_btnPreview = button(2193, u"预览");
    m_btnBarUp = skinButton(2194);
    m_btnBar = skinButton(1530);
    m_btnBarDown = skinButton(1587);
    // These three only show pictures: disabled and without focus, they take no clicks or keys.
    for (CSkinBtn* bar : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setEnabled(false);
    }
    m_btnTitle = skinButton(2183);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_editKeyword = new CSkinEdit(this);
    SetDlgCtrlID(m_editKeyword, 2107);
    m_lblFrom = label(2112, u"从");
    m_lblTo = label(2114, u"至");
    m_lblDate = label(2109, u"日期");
    m_lblPartner = label(2106, u"往来:");
    m_dtpFrom = new QDateEdit(this);
    SetDlgCtrlID(m_dtpFrom, 2113);
    m_dtpTo = new QDateEdit(this);
    SetDlgCtrlID(m_dtpTo, 2115);
    for (QDateEdit* picker : {m_dtpFrom, m_dtpTo}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Wider than the range the list keeps, so that the page's own bounds decide.
        picker->setDateRange(QDate(1970, 1, 1), QDate(2199, 12, 31));
        // A narrow arrow: the whole date fits the 90 pixels of the layout.
        picker->setStyleSheet(QStringLiteral("QDateEdit { padding: 0px; border: 1px solid "
                                             "#B2B2B2; background: #FFFFFF; } "
                                             "QDateEdit::drop-down { width: 12px; border: none; }"
                                             "QDateEdit::down-arrow { width: 7px; height: 7px; }"));
    }
    m_editPeriod = new CSkinEdit(this);
    SetDlgCtrlID(m_editPeriod, 2110);
    // Read-only still accepts focus, and eventFilter relies on that to open the period picker when
    // the edit is entered.
    m_editPeriod->setReadOnly(true);
    m_btnBack = button(2117, u"返回(&R)");
    m_btnQuery = button(2116, u"查询(&Q)");
    m_btnPrint = button(1193, u"打印(&P)");
    m_btnExport = button(1194, u"导出(&E)");
    m_btnPeriod = skinButton(2111);
    m_btnPartner = skinButton(2108);
    m_pGridBills = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridBills, 2118);
    m_pGridTotal = new CSpreadGrid(this);
    SetDlgCtrlID(m_pGridTotal, 2119);
    m_tooltip = new CPPToolTip(this);
}

void CBillListDlg::InitSkin() {
    m_hbmTitleBand = CCommonTool::LoadImageAsBitmap(ResolveProgramPath(u"\\Skin2\\childtitle.bmp"));
    const QFont& font = SkinFontNormal();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_editKeyword, m_editPeriod, m_dtpFrom,
                                                           m_dtpTo, m_lblDate, m_lblTo}) {
        widget->setFont(font);
    }
    m_btnTitle->SetFontStyle(800, FALSE);
    m_btnTitle->SetTextLeftAlign(TRUE);
    m_btnTitle->SetTextColors(0x3C3C3C, 0x3C3C3C);
    m_btnTitle->SetBtnCursor(nullptr);
    for (CSkinBtn* arrow : {m_btnPeriod, m_btnPartner}) {
        arrow->SetBitmaps(u"\\Skin2\\droparrow_normal.bmp", u"\\Skin2\\droparrow_on.bmp",
                          u"\\Skin2\\droparrow_press.bmp", u"\\Skin2\\droparrow_disable.bmp");
    }
    const std::pair<CSkinBtn*, const char16_t*> bars[] = {
        {m_btnBarUp, u"\\Skin2\\verbar\\verbar_up.bmp"},
        {m_btnBar, u"\\Skin2\\verbar\\verbar.bmp"},
        {m_btnBarDown, u"\\Skin2\\verbar\\verbar_down.bmp"},
    };
    // One picture for all four states, because the bars stay disabled and must look no different
    // for it.
    for (const auto& [bar, picture] : bars) {
        bar->SetBitmaps(picture, picture, picture, picture);
    }
    m_btnPrint->UsePrintSplitBitmaps(FALSE);
    m_btnPreview->UsePrintSplitBitmaps(TRUE);
}

// The order matters: the grids must be ready before QueryBills fills them, and the dates must be
// in the pickers before it reads the filter from there. The kind is tested here for title and
// hint, so setting m_strKind later would leave both blank.
bool CBillListDlg::OnInitDialog() {
    InitGrids();
    InitSkin();
    m_editPeriod->setText(QStringLiteral("本月"));
    const CString today = m_context.m_sysBll.GetTimeNowShort();
    // The form's conversion: no 2038 limit on the range.
    m_timeTo = CBillEditDlg::BillDateFromText(today);
    // The first eight characters keep year and month with their dashes: 2024-05-17 gives 2024-05-
    // and, with 01 added, 2024-05-01. The range thus runs from the first of the month to today, as
    // the period text says.
    m_timeFrom = CBillEditDlg::BillDateFromText(today.Left(8) + u"01");
    UpdateData(FALSE);
    if (IsSale()) {
        m_strKeywordHint = u"请输入单据号或客户名或品名规格或备注或说明";
        m_btnTitle->setText(QStringLiteral("销售单列表"));
    } else if (IsPurchase()) {
        m_strKeywordHint = u"请输入单据号或供应商名或品名规格或备注或说明";
        m_btnTitle->setText(QStringLiteral("进货单列表"));
    }
    // ReadFilter and OnKeywordChange compare the edit's text with this same member, so the hint is
    // never taken for a keyword.
    m_editKeyword->SetHintText(m_strKeywordHint);
    m_editKeyword->SetMaxLength(kKeywordLimit);

    connect(m_btnQuery, &QPushButton::clicked, this, [this]() { OnQuery(); });
    connect(m_btnBack, &QPushButton::clicked, this, [this]() { OnBack(); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this]() { PrintList(2); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this]() { PrintList(4); });
    connect(m_btnExport, &QPushButton::clicked, this, [this]() { OnExport(); });
    connect(m_btnPeriod, &QPushButton::clicked, this, [this]() { OnPeriodButton(); });
    connect(m_btnPartner, &QPushButton::clicked, this, [this]() { OnPartnerButton(); });
    // Typed text only: the picker's own writing of a chosen name must not reopen it.
    connect(m_editKeyword, &QLineEdit::textEdited, this,
            [this](const QString&) { OnKeywordChange(); });
    connect(m_dtpFrom, &QDateEdit::dateChanged, this, [this](const QDate&) { OnFromDateChange(); });
    connect(m_dtpTo, &QDateEdit::dateChanged, this, [this](const QDate&) { OnToDateChange(); });
    // eventFilter tells these four apart by pointer; a control that needs its focus or Enter
    // handling has to be added in both places.
    for (QWidget* watched :
         std::initializer_list<QWidget*>{m_editKeyword, m_editPeriod, m_btnPeriod, m_btnQuery}) {
        watched->installEventFilter(this);
    }

    QueryBills();
    m_tooltip->SetAutoHideTime(3000);
    return true;
}

void CBillListDlg::UpdateData(BOOL saveToMembers) {
    if (saveToMembers) {
        m_timeFrom = TimeOf(m_dtpFrom->date());
        m_timeTo = TimeOf(m_dtpTo->date());
        return;
    }
    // setDate emits dateChanged at once. Without the flag, the first call would run OnDateChange
    // while the second picker still shows its old date, and that old date would be read back over
    // m_timeTo.
    m_bSettingDates = true;
    m_dtpFrom->setDate(DateOf(m_timeFrom));
    m_dtpTo->setDate(DateOf(m_timeTo));
    m_bSettingDates = false;
}

void CBillListDlg::ReadFilter() {
    UpdateData(TRUE);
    m_strKeyword = m_editKeyword->GetWindowText();
    CSysBLL::GetSafeString(m_strKeyword);
    // The hint and the words for all partners are handed on as an empty keyword.
    if (m_strKeyword == m_strKeywordHint || MeansAll(m_strKeyword)) {
        m_strKeyword.Empty();
    }
    // Kept apart from m_timeFrom and m_timeTo: moving a picker alters only those times, so blocks
    // fetched later by scrolling still use the dates of the last ReadFilter.
    m_strFromDate = DayText(m_dtpFrom->date());
    m_strToDate = DayText(m_dtpTo->date());
}

void CBillListDlg::QueryBills() {
    ++m_nQueries;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReadFilter();
    // Only the pages read hold texts and buttons; filler rows carry none.
    CSpreadGrid* bills = m_pGridBills;
    // Uses the block flags of the previous list, so it must run before they are cleared below.
    // Block 1 stands for rows 101 to 200, cut off at the grid's last row. Resetting the cell type
    // removes the delete and edit buttons along with the texts.
    for (int page = 0; page < static_cast<int>(m_pagesRead.size()); ++page) {
        const int first = page * kPageRows + 1;
        const int last = std::min(bills->GetMaxRows(), first + kPageRows - 1);
        if (m_pagesRead[page] && first <= last) {
            bills->ClearRange(1, first, bills->GetMaxCols(), last);
            bills->SetCellType(kColDelete, first, kColEdit, last, CSpreadCellType::StaticText());
        }
    }
    // On the first query no block has been recorded yet, so the whole grid is put into its empty
    // state once.
    if (m_nQueries == 1) {
        bills->ClearRange(1, 1, bills->GetMaxCols(), bills->GetMaxRows());
        bills->SetCellType(kColDelete, CSpreadGrid::AllRows, kColEdit, CSpreadGrid::AllRows,
                           CSpreadCellType::StaticText());
    }
    m_pGridTotal->ClearRange(1, 1, m_pGridTotal->GetMaxCols(), m_pGridTotal->GetMaxRows());
    // Zeroed before the database is asked: if that fails, FillShownRows finds no bills and returns
    // at once.
    m_nListedBills = 0;
    m_nReadRows = 0;
    m_pagesRead.clear();
    CString error;
    BillListTotals totals;
    // Stays false when the query fails and also when the kind is neither sale nor purchase; the
    // cleared grids are then left empty.
    bool read = false;
    if (IsSale()) {
        read = CSaleBLL().QuryBillListTotals(m_context.m_db, m_strFromDate, m_strToDate,
                                             m_strKeyword, totals, error);
    } else if (IsPurchase()) {
        read = CPurBLL().QuryBillListTotals(m_context.m_db, m_strFromDate, m_strToDate,
                                            m_strKeyword, totals, error);
    }
    if (read) {
        FillGrids(totals);
        LayoutControls();
    }
    QApplication::restoreOverrideCursor();
    // Comes after FillGrids, which switches the output buttons by the number of bills alone,
    // without regard to rights.
    ApplyRights();
}

void CBillListDlg::FillGrids(const BillListTotals& totals) {
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    const int rows = totals.bills;
    CSpreadGrid* grid = m_pGridBills;
    grid->SetRedraw(false);
    m_nListedBills = rows;
    // Rounds up to whole blocks: 250 bills give (250 + 99) / 100 = 3, 300 bills also give 3, and
    // none gives 0.
    m_pagesRead.assign((rows + kPageRows - 1) / kPageRows, false);
    // At least a page of rows, filler rows after the bills, no more than needed.
    grid->SetMaxRows(std::max(rows, m_nVisibleRows));
    const bool any = rows > 0;
    for (QWidget* button : std::initializer_list<QWidget*>{m_btnPrint, m_btnPreview, m_btnExport}) {
        button->setEnabled(any);
    }
    // Needs the bill count, the block flags and the grid's row count set above, since it works out
    // from them which blocks to fetch.
    FillShownRows();
    grid->SetRedraw(true);
    // Totals come from the database and not from the grid, which at this point holds only the
    // blocks in view.
    m_pGridTotal->SetText(4, 1, CUtil::FormatDecimal(totals.billAmount, moneyDecimals));
    m_pGridTotal->SetText(5, 1, CUtil::FormatDecimal(totals.discountAmount, moneyDecimals));
    m_pGridTotal->SetText(6, 1, CUtil::FormatDecimal(totals.paidAmount, moneyDecimals));
}

void CBillListDlg::FillShownRows() {
    if (m_nListedBills <= 0) {
        return;
    }
    const int top = std::max(1, m_pGridBills->GetTopRow());
    // The row half in view under the last whole one too.
    const int last = std::min(m_nListedBills, top + m_nVisibleRows + 1);
    // Rows count from 1 and blocks from 0, hence the minus one. With top row 95 and 13 visible
    // rows, last is 109, so blocks 0 and 1 are both needed; a block already read costs nothing, as
    // FillPage returns at once.
    for (int page = (top - 1) / kPageRows; page <= (last - 1) / kPageRows; ++page) {
        FillPage(page);
    }
}

void CBillListDlg::FillPage(int page) {
    const int pages = static_cast<int>(m_pagesRead.size());
    if (page < 0 || page >= pages || m_pagesRead[page]) {
        return;
    }
    // Set before the read, so a block whose query fails is not tried again on every scroll but
    // waits for the next QueryBills.
    m_pagesRead[page] = true;
    // first counts the bills ahead of the block, last is the row of its final bill. Block 2 of 250
    // bills has first 200 and last 250, so the limit is 50 and the rows are 201 to 250.
    const int first = page * kPageRows;
    const int last = std::min(m_nListedBills, first + kPageRows);
    // From the nearest edge known: a bill of a page read before, the top or the end of the
    // list; the bills in between are passed over.
    BillListAnchor anchor;
    bool anchored = false;
    bool fromEnd = false;
    // The number of bills the best start so far has to pass over; starting from the top passes
    // over all those ahead of the block.
    int distance = first;
    auto anchorAt = [&](int row, bool before, int skip) {
        // The first candidate may tie with the top and still win; a second one has to be strictly
        // nearer than the first.
        if (anchored ? skip >= anchor.skip : skip > distance) {
            return;
        }
        // The texts as read, untrimmed.
        BillListAnchor bill;
        bill.date = m_pGridBills->GetData(1, row);
        bill.code = m_pGridBills->GetData(2, row);
        bill.id = _wtoi(m_pGridBills->GetData(kColID, row));
        bill.before = before;
        bill.skip = skip;
        // A bill without a code is not told from its neighbours by its texts.
        if (!bill.code.IsEmpty() && bill.id > 0) {
            anchor = bill;
            anchored = true;
            distance = skip;
        }
    };
    // The closest block read earlier in the list offers its last row. For block 4 with block 1
    // read, that is row 200, with 400 - 200 = 200 bills to pass over.
    for (int below = page - 1; below >= 0; --below) {
        if (m_pagesRead[below]) {
            anchorAt((below + 1) * kPageRows, false, first - (below + 1) * kPageRows);
            break;
        }
    }
    // The closest block read further down offers its first row, to be read backwards from. For
    // block 4 with block 6 read, that is row 601 with 600 - 500 = 100 to pass over, which beats
    // the 200 from block 1.
    for (int above = page + 1; above < pages; ++above) {
        if (m_pagesRead[above]) {
            anchorAt(above * kPageRows + 1, true, above * kPageRows - last);
            break;
        }
    }
    // The end wins only when strictly nearer, and anchored is dropped because the choice of
    // statement below tests it first. For block 8 of 1000 bills with nothing else read, the end is
    // 1000 - 900 = 100 bills away against 800 from the top.
    if (m_nListedBills - last < distance) {
        anchored = false;
        fromEnd = true;
        distance = m_nListedBills - last;
    }
    CString error;
    CppSQLite3Query query;
    const int limit = last - first;
    if (IsSale()) {
        CSaleBLL sale;
        query = anchored  ? sale.QuryBillListRowsFrom(m_context.m_db, m_strFromDate, m_strToDate,
                                                      m_strKeyword, anchor, limit, error)
                : fromEnd ? sale.QuryBillListRowsFromEnd(m_context.m_db, m_strFromDate, m_strToDate,
                                                         m_strKeyword, distance, limit, error)
                          : sale.QuryBillListRows(m_context.m_db, m_strFromDate, m_strToDate,
                                                  m_strKeyword, first, limit, error);
    } else if (IsPurchase()) {
        CPurBLL purchase;
        query = anchored ? purchase.QuryBillListRowsFrom(m_context.m_db, m_strFromDate, m_strToDate,
                                                         m_strKeyword, anchor, limit, error)
                : fromEnd
                    ? purchase.QuryBillListRowsFromEnd(m_context.m_db, m_strFromDate, m_strToDate,
                                                       m_strKeyword, distance, limit, error)
                    : purchase.QuryBillListRows(m_context.m_db, m_strFromDate, m_strToDate,
                                                m_strKeyword, first, limit, error);
    }
    // Nothing was read, so the rows keep no code or ID, and anchorAt will not accept them as a
    // start for other blocks.
    if (query.isNull()) {
        return;
    }
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    CSpreadGrid* grid = m_pGridBills;
    // Rows read before the anchor or from the end come nearest first: from the page's last
    // row up.
    const bool upwards = fromEnd || (anchored && anchor.before);
    int read = 0;
    // The columns by position, in the order of the statement; amounts formatted from their
    // stored numbers.
    for (; !query.eof() && read < limit; query.nextRow()) {
        // For rows 201 to 250, reading upwards puts the first record in row 250 and the next in
        // 249; reading downwards starts at 201.
        const int row = upwards ? last - read : first + read + 1;
        ++read;
        // Columns 1, 2 and kColID are read back by anchorAt to find a place in the list, so store
        // them exactly as the statement returns them.
        grid->SetText(1, row, CString(query.getStringField(0)));
        grid->SetText(2, row, CString(query.getStringField(1)));
        grid->SetText(3, row, CString(query.getStringField(2)));
        grid->SetText(4, row, CUtil::FormatDecimal(query.getFloatField(3), moneyDecimals));
        grid->SetText(5, row, CUtil::FormatDecimal(query.getFloatField(4), moneyDecimals));
        grid->SetText(6, row, CUtil::FormatDecimal(query.getFloatField(5), moneyDecimals));
        grid->SetText(7, row, CString(query.getStringField(6)));
        grid->SetText(8, row, CString(query.getStringField(7)));
        grid->SetText(9, row, CString(query.getStringField(8)));
        grid->SetText(kColID, row, CString(query.getStringField(9)));
    }
    m_nReadRows += read;
    query.finalize();
    // Only rows really filled get buttons, even if fewer came than asked for. With last 250 and 50
    // read upwards, these are 250 - 50 + 1 = 201 to 250.
    if (read > 0) {
        MarkBillRows(upwards ? last - read + 1 : first + 1, upwards ? last : first + read);
    }
}

// ---- Filter controls ----

void CBillListDlg::OnQuery() {
    HidePartnerPicker();
    QueryBills();
    // Column comes first, then row: the first row is made active before the highlight is drawn for
    // the new list.
    m_pGridBills->SetActiveCell(0, 1);
    HighlightActiveRow();
}

// Both pickers are hidden before the parent is told to switch, so neither stays open over the next
// view.
void CBillListDlg::OnBack() {
    HidePartnerPicker();
    if (m_pPeriodPicker != nullptr) {
        m_pPeriodPicker->hide();
    }
    SendMessage(parentWidget(), WM_BILL_SWITCHVIEW, 2, -1);
}

void CBillListDlg::OnPeriodButton() {
    if (m_pPeriodPicker == nullptr) {
        m_pPeriodPicker = new CDatePeriodDlg(this);
    }
    m_pPeriodPicker->ShowBelow(m_editPeriod, m_dtpFrom, m_dtpTo, CPopupHost::MainWindow(),
                               CDatePeriodDlg::TypePeriod);
}

// An empty filter offers the partners without any typed text. Focus goes to the keyword edit so
// that typing narrows the picker and leaving the edit closes it through OnKeywordKillFocus.
void CBillListDlg::OnPartnerButton() {
    ShowPartnerPicker(CString());
    m_editKeyword->setFocus();
}

void CBillListDlg::OnKeywordChange() {
    m_strKeyword = m_editKeyword->GetWindowText();
    CSysBLL::GetSafeString(m_strKeyword);
    if (m_strKeyword == m_strKeywordHint) {
        m_strKeyword.Empty();
    }
    if (!m_strKeyword.IsEmpty()) {
        ShowPartnerPicker(m_strKeyword);
    }
}

void CBillListDlg::ShowPartnerPicker(const CString& filter) {
    if (m_pPartnerPicker == nullptr) {
        m_pPartnerPicker = new CListPickerDlg(this);
    }
    // A purchase list asks for partner kind 2, and any other kind of list for 1.
    m_pPartnerPicker->ShowPartners(filter, IsPurchase() ? 2 : 1, m_editKeyword,
                                   CPopupHost::MainWindow(), FALSE, TRUE, TRUE);
}

void CBillListDlg::HidePartnerPicker() {
    if (m_pPartnerPicker != nullptr && m_pPartnerPicker->isVisible()) {
        m_pPartnerPicker->hide();
    }
}

void CBillListDlg::OnKeywordKillFocus() {
    if (m_pPartnerPicker == nullptr || !m_pPartnerPicker->isVisible()) {
        return;
    }
    // Clicking in the picker takes the focus from the edit; hiding it at that moment would remove
    // it before the choice is made.
    if (m_pPartnerPicker->isActiveWindow() || QApplication::focusWidget() == m_editKeyword) {
        return;
    }
    m_pPartnerPicker->hide();
}

// ---- Dates ----

CTime CBillListDlg::BoundDate(CTime date) {
    // Through the form's conversion: 2099-12-31 must not become a 2038 date.
    if (!date.IsValid() || date.GetYear() < 2000) {
        // An invalid time also ends up at the lower bound; validity is tested first, so the year
        // is only asked of a valid time.
        return CBillEditDlg::BillDateFromText(u"2000-01-01 00:00:00");
    }
    if (date.GetYear() > 2100) {
        return CBillEditDlg::BillDateFromText(u"2099-12-31 0:00:00");
    }
    return date;
}

void CBillListDlg::OnDateChange(bool from) {
    // Ignores the signals raised while UpdateData writes the pickers, which also keeps the
    // write-back below from calling this again.
    if (m_bSettingDates) {
        return;
    }
    UpdateData(TRUE);
    // References, so the corrections below land in the members themselves and UpdateData can write
    // them to the pickers.
    CTime& changed = from ? m_timeFrom : m_timeTo;
    CTime& other = from ? m_timeTo : m_timeFrom;
    changed = BoundDate(changed);
    // The date just picked wins. With a range of 05-01 to 05-17, moving the start to 06-10 makes
    // the end 06-10 too, leaving a range of one day.
    if (m_timeFrom > m_timeTo) {
        other = changed;
    }
    UpdateData(FALSE);
    // The range no longer comes from a named period, so the text changes to the word for a custom
    // one.
    m_editPeriod->setText(QStringLiteral("自定义"));
}

void CBillListDlg::OnFromDateChange() {
    OnDateChange(true);
}

void CBillListDlg::OnToDateChange() {
    OnDateChange(false);
}

// ---- Keys, mouse, painting ----

bool CBillListDlg::eventFilter(QObject* watched, QEvent* event) {
    // Focus events go on to the base class after this, so the control still handles them; Enter
    // and Esc end here.
    if (event->type() == QEvent::FocusIn && watched == m_editPeriod) {
        OnPeriodButton();
    } else if (event->type() == QEvent::FocusOut && watched == m_editKeyword) {
        OnKeywordKillFocus();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_editKeyword) {
                // A highlighted suggestion was taken by the picker itself before this.
                if (m_pPartnerPicker != nullptr) {
                    // Enter in the keyword edit closes the picker and moves to the query button,
                    // so a second Enter runs the query. Hiding comes first, so the focus loss that
                    // follows finds nothing left to close.
                    HidePartnerPicker();
                    m_btnQuery->setFocus();
                }
            } else if (watched == m_btnPeriod || watched == m_editPeriod) {
                OnPeriodButton();
            } else if (watched == m_btnQuery) {
                OnQuery();
            }
            // Consumed for each watched control, so the edit or button does not act on the same
            // Enter a second time.
            return true;
        }
        if (key == Qt::Key_Escape) {
            return true;
        }
    }
    return CMessageWindow<QWidget>::eventFilter(watched, event);
}

void CBillListDlg::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc never reach a dialog default: the page does not close.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Accepting stops Qt from passing the key on to the parent widget.
        event->accept();
        return;
    }
    CMessageWindow<QWidget>::keyPressEvent(event);
}

// A click that reaches the page itself, such as one on its bare area, closes the partner picker.
void CBillListDlg::mouseReleaseEvent(QMouseEvent* event) {
    HidePartnerPicker();
    CMessageWindow<QWidget>::mouseReleaseEvent(event);
}

void CBillListDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QWidget>::resizeEvent(event);
    // May run before OnInitDialog, which is why the constructor creates the controls first.
    LayoutControls();
    // The title band's key-coloured corners are cut out of the page, as on the bill form.
    CCommonTool::CutTitleBandCorners(this, m_hbmTitleBand, kTitleHeight, kKey);
}

void CBillListDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    // Without the picture, the title strip stays the plain white painted above.
    if (!m_hbmTitleBand.isNull()) {
        CCommonTool::DrawBitmapHorz3Alpha(dc, m_hbmTitleBand, QRect(0, 0, width(), kTitleHeight),
                                          kKey, 255, 4);
    }
    dc.setPen(CSpreadGrid::ColorFromRef(kLine));
    // One pixel above the grid's top, across the full width: at the default top of 73 the line
    // lies at 72.
    dc.drawLine(0, m_nGridTop - 1, width(), m_nGridTop - 1);
}
