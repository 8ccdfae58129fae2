// CRecPayItemDlg: controls, the fill, the partner steps, print and export.

#include "RecItemDlg.h"

#include "ControlId.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "ReportFrame.h"
#include "ReportPeriod.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "Util.h"

#include <QDateEdit>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Positions in the id array of m_traits, not control ids themselves. CreateControls looks up
// ids[IdGrid], ids[IdPrev] and so on, so the order here has to match the order of that array in
// both the customer and the supplier traits; a new entry put in the middle shifts every control
// after it. Controls with the same id in both ledgers are given as plain numbers instead.
enum Id {
    IdGrid,
    IdPeriod,
    IdPeriodDrop,
    IdFrom,
    IdToPicker,
    IdTo,
    IdName,
    IdPrev,
    IdNext,
    IdReturn,
    IdPrint
};

// A column's text as the grid takes it; a whole number without SQLite's own conversion.
QString WholeNumberText(const CppSQLite3Query& rows, int field) {
    if (rows.fieldDataType(field) == SQLITE_INTEGER) {
        return QString::number(rows.getInt64Field(field));
    }
    return QStringOf(CString(rows.getStringField(field)));
}

} // namespace

// Only the controls are created here. Skin, grid, period and signals wait for OnInitDialog, and
// m_pPeriod stays null until then, which is what resizeEvent tests before it lays anything out.
CRecPayItemDlg::CRecPayItemDlg(CPageContext& context, const RecItemTraits& traits, QWidget* parent)
    : CReportLedgerPage(context, parent), m_traits(traits) {
    CreateControls();
}

CRecPayItemDlg::~CRecPayItemDlg() = default;

void CRecPayItemDlg::CreateControls() {
    const int* ids = m_traits.ids;
    m_btnTitle = Control<CSkinBtn>(this, 1587);
    m_btnTitle->setFocusPolicy(Qt::NoFocus);
    m_editPeriod = Control<CSkinEdit>(this, ids[IdPeriod]);
    m_editPeriod->setReadOnly(true);
    m_btnPeriod = Control<CSkinBtn>(this, ids[IdPeriodDrop]);
    m_dtpFrom = Control<QDateEdit>(this, ids[IdFrom]);
    m_lblTo = Control<CSkinLabel>(this, ids[IdTo]);
    m_lblTo->setText(QStringLiteral("至"));
    m_dtpTo = Control<QDateEdit>(this, ids[IdToPicker]);
    m_btnStat = Button(this, 1530, u"统计(&S)");
    m_btnPrev = Button(this, ids[IdPrev], m_traits.previous);
    m_btnNext = Button(this, ids[IdNext], m_traits.next);
    m_btnReturn = Button(this, ids[IdReturn], u"返回(&T)");
    m_btnExport = Button(this, 1909, u"导出(&E)");
    m_btnPrint = Button(this, ids[IdPrint], u"打印(&P)");
    m_btnPreview = Button(this, 1192, u"预览");
    m_pGrid = Control<CSpreadGrid>(this, ids[IdGrid]);
    m_btnBarUp = Control<CSkinBtn>(this, 2189);
    m_btnBar = Control<CSkinBtn>(this, 2190);
    m_btnBarDown = Control<CSkinBtn>(this, 2191);
    m_lblName = Control<CSkinLabel>(this, ids[IdName]);
    // The label serves as storage for the partner's name: LoadLedger writes it and PartnerName
    // reads it back for reloading and printing. ApplyRights leaves it out of the widgets it shows,
    // so it stays hidden.
    m_lblName->hide();
}

// The order matters: the grid must have its columns and rows, and m_pPeriod must exist, before
// LayoutControls runs at the end, as that sizes the grid, moves the active cell and reads the
// selection. No ledger is loaded here; the page that opens this one does that.
bool CRecPayItemDlg::OnInitDialog() {
    InitSkin();
    InitGrid();
    m_btnTitle->setText(QStringOf(CString(m_traits.initialTitle)));
    m_pPeriod = new CReportPeriod(this, ReportDateRule::Common(), m_editPeriod, m_dtpFrom, m_dtpTo);
    m_pPeriod->InitThisMonth(m_context.m_sysBll.GetTimeNowShort());
    m_strOpening = u"0.0";
    m_strPeriod = u"本月";
    // Both stay disabled until LoadLedger has read an opening balance.
    m_btnPrint->setEnabled(false);
    m_btnPreview->setEnabled(false);

    connect(m_btnStat, &QAbstractButton::clicked, this, [this] { OnStatistics(); });
    connect(m_btnPrev, &QAbstractButton::clicked, this, [this] { OnPrevPartner(); });
    connect(m_btnNext, &QAbstractButton::clicked, this, [this] { OnNextPartner(); });
    connect(m_btnReturn, &QAbstractButton::clicked, this, [this] { OnButtonReturn(); });
    connect(m_btnPrint, &QAbstractButton::clicked, this, [this] { PrintLedger(2); });
    connect(m_btnPreview, &QAbstractButton::clicked, this, [this] { PrintLedger(4); });
    connect(m_btnExport, &QAbstractButton::clicked, this, [this] { OnExport(); });
    connect(m_btnPeriod, &QAbstractButton::clicked, this, [this] { m_pPeriod->ShowPopup(); });
    connect(m_pGrid, &CSpreadGrid::clicked, this, [this](int, int) { UpdateSelection(); });
    connect(m_pGrid, &CSpreadGrid::doubleClicked, this,
            [this](int, int) { m_pGrid->SetActiveCell(1, m_nActiveRow); });
    connect(m_pGrid, &CSpreadGrid::topLeftChanged, this, [this](int, int) { HideBalloons(); });
    MoveRowsByArrows(m_pGrid, [this](int step) { MoveActiveRow(step); });
    // The filter turns focus on the read-only period field into opening the period popup, see
    // eventFilter.
    m_editPeriod->installEventFilter(this);
    RelayToBalloons();
    LayoutControls();
    return true;
}

// The format comes from the page context and must take exactly one double. The same text serves
// the cells, the totals and the test for zero in LoadLedger, so they all round alike.
CString CRecPayItemDlg::Money(double value) const {
    CString text;
    text.Format(m_context.m_strMoneyFmt.GetString(), value);
    return text;
}

CString CRecPayItemDlg::PartnerName() const {
    return CStringOf(m_lblName->text());
}

// Enables both buttons when there are at least two partners, whatever the position. LoadLedger
// then only disables the one that has nowhere to go, so this has to be called before it: with
// three partners and index 0, both come on here and the load turns the previous button off.
void CRecPayItemDlg::UpdateNavButtons() {
    const bool several = m_arrCompanyID.size() > 1;
    m_btnPrev->setEnabled(several);
    m_btnNext->setEnabled(several);
}

void CRecPayItemDlg::LoadLedger() {
    LoadLedger(ReportTimeText(m_pPeriod->m_tmFrom), ReportTimeText(m_pPeriod->m_tmTo),
               PartnerName(), PartnerName(), m_strOpening);
}

// Works in two queries: the header gives the opening balance for row 2, the movements give rows 3
// onwards, and row 1 takes the totals once the lines are in. The two are independent, so movements
// are still listed when the opening fails, only without a running balance in column 6.
void CRecPayItemDlg::LoadLedger(CString from, CString to, CString code, CString name,
                                CString /*opening*/) {
    // With no partners last is -1, so index 0 meets both tests and both buttons go off. Nothing is
    // enabled here; UpdateNavButtons or StepTo does that.
    const int last = static_cast<int>(m_arrCompanyID.size()) - 1;
    if (m_nCurIndex <= 0) {
        m_btnPrev->setEnabled(false);
    }
    if (m_nCurIndex >= last) {
        m_btnNext->setEnabled(false);
    }
    // Clears up to the present row count, before that count changes, so no text of the previous
    // partner is left below a shorter ledger. Only text goes; cell types, locks and the span of
    // the totals row stay as InitGrid set them.
    m_pGrid->ClearRange(1, 1, kLastCol, m_pGrid->GetMaxRows(), CSpreadGrid::ClearText);
    m_strPartnerName = name;
    CString title;
    title.Format(m_traits.titleFormat, name.GetString());
    m_btnTitle->setText(QStringOf(title));
    m_lblName->setText(QStringOf(name));
    m_pPeriod->WritePeriod(m_strPeriod, ReportTimeFromText(from), ReportTimeFromText(to));

    // The opening balance comes from its query only: a ledger whose opening cannot be read
    // shows why and has no running balance, and nothing of it is printed.
    m_strError.Empty();
    CString balance;
    double running = 0;
    // Reset before the query, so a failure cannot leave the previous partner's flag in force. The
    // flag decides the running balance, the closing total and whether PrintLedger does anything.
    m_bHasOpening = false;
    const bool headerRan = RunReportCall(this, [&] {
        CppSQLite3Query header =
            (m_recPay.*m_traits.header)(m_context.m_db, from, code, name, m_strError);
        if (header.isNull() || header.eof()) {
            return;
        }
        running = header.getFloatField(u"InitAmount", 0.0);
        balance = Money(running);
        m_bHasOpening = true;
    });
    if (headerRan && !m_bHasOpening) {
        ShowMsgBox(CString(m_traits.boxCaption).GetString(), m_strError.GetString(), 48, 0, this);
    }
    m_btnPrint->setEnabled(m_bHasOpening);
    m_btnPreview->setEnabled(m_bHasOpening);
    if (m_bHasOpening) {
        m_pGrid->SetText(1, 2, from);
        m_pGrid->SetText(3, 2, CString(u"期初结存"));
        m_pGrid->SetText(6, 2, balance);
        // The opening row is no bill, so it carries -1 as its ID and UpdateSelection reports it as
        // no selection.
        m_pGrid->SetText(7, 2, CString(u"-1"));
    }

    long count = 0;
    double sumOwe = 0;
    double sumIn = 0;
    // Formatted once and compared with each amount's text, so an amount that rounds to zero leaves
    // its cell blank. With two decimals 0.004 gives "0.00" and is not written, while 0.005 or more
    // may be.
    const CString zero = Money(0.0);
    m_strError.Empty();
    const bool movementsRan = RunReportCall(this, [&] {
        CppSQLite3Query rows =
            (m_recPay.*m_traits.movements)(m_context.m_db, from, to, code, name, m_strError);
        if (rows.isNull()) {
            return;
        }
        // The lines are read first, so that the grid takes its size once; a read that fails
        // half way still shows the lines read before it.
        struct Line {
            double owe = 0;
            double in = 0;
            CString texts[3]; // columns 1 to 3
            QString id;       // columns 7 and 8
            QString kind;
        };
        std::vector<Line> lines;
        const auto show = [&] {
            // The count is set here and not after the loop, so it is right for a partial read too:
            // the row numbering and m_nLastRow after the call depend on it.
            count = static_cast<long>(lines.size());
            // Two rows more than the lines, for the totals and the opening: 30 lines need 32 rows,
            // and 5 lines still fill the visible rows.
            m_pGrid->SetMaxRows(std::max(m_nVisibleRows, static_cast<int>(count) + 2));
            // No notice per cell: the grid is refreshed once the lines are in.
            m_pGrid->SetRedraw(false);
            // A plain zero reads as the zero text without being formatted.
            const auto shown = [&](double amount, int col, int row) {
                // Negative zero equals 0 but has its sign bit set, so it is not skipped here and
                // its formatted text decides.
                if (amount == 0 && !std::signbit(amount)) {
                    return;
                }
                const CString text = Money(amount);
                if (text != zero) {
                    m_pGrid->SetText(col, row, text);
                }
            };
            // Rows 1 and 2 hold the totals and the opening balance, so the first line goes to row
            // 3.
            int row = 3;
            for (const Line& line : lines) {
                for (int i = 0; i < 3; ++i) {
                    m_pGrid->SetText(i + 1, row, line.texts[i]);
                }
                m_pGrid->SetText(7, row, line.id);
                m_pGrid->SetText(8, row, line.kind);
                sumOwe += line.owe;
                sumIn += line.in;
                shown(line.owe, 4, row);
                shown(line.in, 5, row);
                if (m_bHasOpening) {
                    // The running balance adds the amounts as stored; only what is shown is
                    // rounded, so the closing is the report's and the statement's figure.
                    running += line.owe - line.in;
                    balance = Money(running);
                    m_pGrid->SetText(6, row, balance);
                }
                ++row;
            }
            m_pGrid->SetRedraw(true);
        };
        try {
            // The columns are looked up once, in the order the rows read them.
            const char16_t* const names[7] = {u"OweAmount", u"InAmount", u"BillDate",   u"BillCode",
                                              u"Note",      u"ID",       u"ProjectType"};
            int field[7] = {};
            if (!rows.eof()) {
                for (int i = 0; i < 7; ++i) {
                    // Names are resolved to positions once, which saves a lookup for each cell of
                    // each row. The positions matter below: 0 and 1 are amounts, 2 to 4 the texts
                    // of columns 1 to 3, 5 and 6 the ID and the kind.
                    field[i] = rows.fieldIndex(names[i]);
                }
            }
            for (; !rows.eof(); rows.nextRow()) {
                Line line;
                line.owe = rows.getFloatField(field[0], 0.0);
                line.in = rows.getFloatField(field[1], 0.0);
                for (int i = 0; i < 3; ++i) {
                    line.texts[i] = rows.getStringField(field[i + 2]);
                }
                line.id = WholeNumberText(rows, field[5]);
                line.kind = WholeNumberText(rows, field[6]);
                lines.push_back(std::move(line));
            }
        } catch (...) {
            show();
            // Passed on after the lines are shown, so that RunReportCall still learns of the
            // failure.
            throw;
        }
        show();
    });
    if (movementsRan && !m_strError.IsEmpty()) {
        ShowMsgBox(CString(m_traits.boxCaption).GetString(), m_strError.GetString(), 48, 0, this);
    }
    // The last row in use: 2 for a ledger without movements, 32 for 30 lines. LayoutControls needs
    // it on a later resize so as not to cut rows off.
    m_nLastRow = static_cast<int>(count) + 2;
    // Also settles the row count when the movements query returned nothing and the grid was never
    // resized above, so a long earlier ledger does not leave its rows behind.
    NumberRows(std::max(m_nVisibleRows, m_nLastRow));
    m_pGrid->SetText(4, 1, Money(sumOwe));
    m_pGrid->SetText(5, 1, Money(sumIn));
    if (m_bHasOpening) {
        // The closing balance is the last running value, or the opening itself when there are no
        // lines.
        m_pGrid->SetText(6, 1, balance);
        m_strOpening = balance;
    }
    // The drawn bar pieces stand in for a scroll bar when all rows are in view. When there are
    // more rows they are hidden, so that they do not cover the grid's own bar.
    const bool fits = m_nVisibleRows >= m_pGrid->GetMaxRows();
    for (CSkinBtn* piece : {m_btnBarUp, m_btnBar, m_btnBarDown}) {
        piece->setVisible(fits);
    }
    // StepTo, the reload and PrintLedger take their dates from m_tmFrom and m_tmTo, so these are
    // brought into line with the pickers here.
    m_pPeriod->ReadPickers();
    m_pGrid->setFocus();
    UpdateSelection();
}

// Copies the active cell into the m_nActive and m_nSelected fields, with the ID and the kind read
// from columns 7 and 8. A blank row gives ID -1 and kind 0. It must run after whatever moves the
// active cell or refills the grid, as the fields do not follow by themselves.
void CRecPayItemDlg::UpdateSelection() {
    m_nActiveCol = m_pGrid->GetActiveCol();
    m_nActiveRow = m_pGrid->GetActiveRow();
    if (m_nActiveCol < 1 || m_nActiveRow < 1) {
        m_nSelectedID = -1;
        return;
    }
    const CString id = CUtil::GetCellText(m_pGrid, 7, m_nActiveRow);
    const CString kind = CUtil::GetCellText(m_pGrid, 8, m_nActiveRow);
    m_nSelectedID = id.IsEmpty() ? -1 : _wtoi(id);
    m_nSelectedKind = kind.IsEmpty() ? 0 : _wtoi(kind);
}

void CRecPayItemDlg::OnPrevPartner() {
    // StepTo needs at least one partner: with none its upper bound would be -1, below the lower
    // bound of 0, which std::clamp does not allow.
    if (m_arrCompanyID.empty()) {
        return;
    }
    StepTo(m_nCurIndex - 1);
}

void CRecPayItemDlg::OnNextPartner() {
    if (m_arrCompanyID.empty()) {
        return;
    }
    StepTo(m_nCurIndex + 1);
}

// Reads the partner by ID and moves only if it is found. The index is clamped, so a step beyond
// either end reloads the partner at that end. The list must not be empty.
void CRecPayItemDlg::StepTo(int index) {
    const int last = static_cast<int>(m_arrCompanyID.size()) - 1;
    index = std::clamp(index, 0, last);
    CString error;
    CString name;
    CString current;
    bool found = false;
    const bool ran = RunReportCall(this, [&] {
        CppSQLite3Query company =
            m_customers.QueryCompanyByID(m_context.m_db, m_arrCompanyID[index], error);
        if (!company.isNull() && !company.eof()) {
            name = company.getStringField(u"CompanyName");
            current = company.getStringField(u"CurAmount");
            found = true;
        }
    });
    if (found) {
        // Set before the load, because LoadLedger judges the ends of the list by it.
        m_nCurIndex = index;
        m_strOpening = current;
        LoadLedger(ReportTimeText(m_pPeriod->m_tmFrom), ReportTimeText(m_pPeriod->m_tmTo), name,
                   name, m_strOpening);
    } else if (ran) {
        // The partner shown stays, and so does the position.
        const CString text = error.IsEmpty() ? CString(u"找不到该往来单位！") : error;
        ShowMsgBox(CString(m_traits.boxCaption).GetString(), text.GetString(), 48, 0, this);
    }
    // Set in full after the load, which only ever disables. Going from index 0 to 1 of three
    // partners has to bring the previous button back; after a failed step the same lines fit the
    // position that was kept.
    m_btnPrev->setEnabled(m_nCurIndex > 0);
    m_btnNext->setEnabled(m_nCurIndex < last);
}

// The pickers are read first, since the dates passed to LoadLedger come from m_pPeriod and would
// otherwise be those of the last load.
void CRecPayItemDlg::OnStatistics() {
    m_pPeriod->ReadPickers();
    m_pGrid->setFocus();
    const CString name = PartnerName();
    LoadLedger(ReportTimeText(m_pPeriod->m_tmFrom), ReportTimeText(m_pPeriod->m_tmTo), name, name,
               m_strOpening);
}

// The action is passed through to the print job: the print button sends 2, the preview button 4.
// Without an opening balance it does nothing, which also covers calls that do not come from the
// disabled buttons. The job's rows are staged by a query over the partner and period, not taken
// from the grid.
void CRecPayItemDlg::PrintLedger(int action) {
    if (!m_bHasOpening) {
        return;
    }
    const CString name = PartnerName();
    const CString from = ReportTimeText(m_pPeriod->m_tmFrom);
    const CString to = ReportTimeText(m_pPeriod->m_tmTo);
    ReportPrintJob job;
    job.noteFile = m_traits.noteFile;
    job.noteType = m_traits.noteType;
    job.caption = m_traits.printCaption;
    job.action = action;
    RunDebtPrint(m_context, this, m_traits.boxCaption, job, [&](long& count, CString& error) {
        // The staging call is a member pointer from the traits, so one routine prints both
        // ledgers. It reports its row count and error through the two references.
        return (m_recPay.*m_traits.staging)(m_context.m_db, name, name, from, to, 1,
                                            m_traits.noteType, count, error);
    });
}

void CRecPayItemDlg::OnExport() {
    CString title;
    // Uses the name stored by the last LoadLedger, so the title matches the grid being exported.
    title.Format(m_traits.exportFormat, m_strPartnerName.GetString());
    ExportReportGrid(m_pGrid, title);
}
