#include "SupplierDlg.h"

#include "ControlId.h"
#include "CustomerBLL.h"
#include "FunctionEntry.h"
#include "ListPickerDlg.h"
#include "LogLine.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "PickerList.h"
#include "PopupHost.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"
#include "WindowTimer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

constexpr double kAmountLimit = 1e15;
const char16_t* const kCaption = u"供应商";
const char16_t* const kSettingKey = u"HideSuppZeroMoney";
const char16_t* const kPaymentPage = u"付款单";

QString ZeroButtonText(bool showAll) {
    return showAll ? QStringLiteral("隐藏零欠款(&S)") : QStringLiteral("显示全部(&S)");
}

} // namespace

// Enter in the search box, seen before the application's other filters.
class CSupplierDlg::CSearchEnterFilter : public QObject {
public:
    explicit CSearchEnterFilter(CSupplierDlg* page) : m_page(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_page->m_editSearch || event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        event->accept();
        m_page->OnSearch();
        return true;
    }

private:
    CSupplierDlg* m_page; // Not owned: the page owns the filter.
};

CSupplierDlg::CSupplierDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CPartnerDlg(context, kSupplierPageTraits, name, parent) {
    m_strHint = kHint;
    CreateControls();
    CreatePanelControls();
}

CSupplierDlg::~CSupplierDlg() {
    if (m_pSearchEnter) {
        qApp->removeEventFilter(m_pSearchEnter.get());
    }
    // The picker hangs under the search box; it goes first.
    delete m_pListPicker;
}

BOOL CSupplierDlg::OnInitDialog() {
    InitSkin();
    // The choice of the last session: 1 or more hides the suppliers owed nothing.
    const int hide = m_context.m_sysBll.GetSysSettingForint(m_context.m_db, kSettingKey, 0);
    m_bShowAll = hide < 1;
    m_btnZeroPayable->setText(ZeroButtonText(m_bShowAll));
    InitPanelEdits();
    InitGrids();
    m_editSearch->SetHintText(m_strHint);
    m_editSearch->SetMaxLength(50);
    m_tooltip->SetAutoHideTime(3000);
    ConnectControls();
    WatchChildren();
    m_bInitialised = true;
    ShowPanelControls(false);
    // The first search is the layout's own fill of the list.
    m_strSearchText = SearchBoxText();
    m_strQueryKeyword = m_strSearchText;
    LayOutOnceSized();
    // Bills, receipts and payments move the debts the list shows.
    WatchFigures(m_context, CPageContext::FiguresPartners);
    return TRUE;
}

void CSupplierDlg::RefreshFigures() {
    RefreshList();
}

void CSupplierDlg::InitGrids() {
    const CSpreadCellType number =
        CSpreadCellType::Number(m_context.m_nMoneyDecimal, -kAmountLimit, kAmountLimit, true);
    const char16_t* const headers[] = {u"行号",      u"供应商编号", u"供应商名称", u"联系人",
                                       u"联系电话",  u"传真号码",   u"应付款",     u"停用",
                                       u"CompanyID", u"操作",       u"操作",       u"操作"};
    CUtil::InitGridStyle(m_pGrid, TRUE, FALSE);
    CUtil::InitGridStyle(m_pGridTotal, FALSE, FALSE);
    m_pGrid->SetColHeaderRows(1);
    m_pGridTotal->SetColHeaderRows(0);
    for (CSpreadGrid* grid : {m_pGrid, m_pGridTotal}) {
        grid->SetMaxCols(kLastCol);
        grid->SetHeaderAutoMerge(false);
        for (int col = 0; col <= kLastCol; ++col) {
            grid->SetText(col, 0, CString(headers[col]));
        }
        grid->AddCellSpan(ColDelete, 0, 3, 1);
        grid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                          CSpreadCellType::StaticText());
        grid->SetCellType(ColAmount, CSpreadGrid::AllRows, number);
    }
    m_pGrid->SetMaxRows(m_nRowCount);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_pGrid->SetUserColAction(CSpreadGrid::UserColActionSort);

    m_pGridTotal->SetMaxRows(1);
    m_pGridTotal->SetRowHeight(CSpreadGrid::AllRows, kHeaderHeight);
    m_pGridTotal->SetOperationMode(CSpreadGrid::OperationReadOnly);
    m_pGridTotal->SetRowHeaderAutoNumbers(false);
    m_pGridTotal->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    m_pGridTotal->SetText(ColRowNo, 1, CString(u"合计"));
    m_pGridTotal->show();
}

void CSupplierDlg::UpdateTotal() {
    // Every supplier row counts, also one without a code.
    double total = 0.0;
    for (int row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        double value = 0.0;
        if (!CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty() &&
            m_pGrid->GetFloat(ColAmount, row, &value)) {
            total += value;
        }
    }
    CString text;
    text.Format(u"%.02f", total);
    m_pGridTotal->SetText(ColAmount, 1, text);
}

void CSupplierDlg::ShowPicker(const CString& keyword) {
    if (m_pListPicker == nullptr) {
        m_pListPicker = new CListPickerDlg(this);
    }
    m_pListPicker->ShowPartners(keyword, 2, m_editSearch, CPopupHost::MainWindow(), FALSE, FALSE,
                                FALSE);
    // The picker watches the whole application while it shows; the page takes Enter in the
    // box before it does, so that Enter searches what was typed.
    if (!m_pSearchEnter) {
        m_pSearchEnter = std::make_unique<CSearchEnterFilter>(this);
    }
    qApp->installEventFilter(m_pSearchEnter.get());
    m_editSearch->setFocus();
}

void CSupplierDlg::ClosePicker() {
    if (m_pSearchEnter) {
        qApp->removeEventFilter(m_pSearchEnter.get());
    }
    if (m_pListPicker != nullptr) {
        CListPickerDlg* picker = m_pListPicker;
        m_pListPicker = nullptr;
        picker->hide();
        // It may be the sender of what brought us here.
        picker->deleteLater();
    }
}

void CSupplierDlg::OnSearchTextChanged() {
    m_strQueryKeyword = m_editSearch->GetWindowText();
    ShowPicker(ListKeyword());
}

void CSupplierDlg::OnSearchDropDown() {
    ShowPicker(CString());
}

void CSupplierDlg::OnToggleZero() {
    m_bShowAll = !m_bShowAll;
    m_btnZeroPayable->setText(ZeroButtonText(m_bShowAll));
    if (m_context.m_sysBll.UpdateSysSetting(m_context.m_db, kSettingKey, m_bShowAll ? u"0" : u"1") <
        0) {
        WriteLogFormat(u"CSupplierDlg: %s 未能保存", CString(kSettingKey));
    }
    RefreshList();
}

void CSupplierDlg::OnGridCellClick(int col, int row) {
    if (col <= 0 || row <= 0) {
        return;
    }
    if (CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        return;
    }
    switch (col) {
    case ColAmount:
        m_pGrid->SetActiveCell(ColRowNo, row);
        return;
    case ColDelete:
        if (m_context.CheckRight(u"1303")) {
            DeleteSupplier();
        }
        return;
    case ColEdit:
        if (m_context.CheckRight(u"1302")) {
            EditPartner();
        }
        break;
    case ColPayment:
        m_strLinkName = CUtil::GetCellText(m_pGrid, ColName, row);
        m_strLinkAmount = CUtil::GetCellText(m_pGrid, ColAmount, row);
        OpenPayment();
        break;
    default:
        return;
    }
    if (row <= m_pGrid->GetMaxRows()) {
        m_pGrid->SetActiveCell(ColRowNo, row);
        PaintRows();
    }
}

void CSupplierDlg::OnGridDblClick(int col, int row) {
    if (row >= 1) {
        m_pGrid->SetActiveCell(ColCode, row);
        PaintRows();
    }
    if (col > 0 && row > 0) {
        if (!CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
            if (m_context.CheckRight(u"1302")) {
                EditPartner();
            }
        } else if (m_context.CheckRight(u"1301")) {
            OnNewPartner();
        }
    }
    SetTimer(this, kRepaintTimer, 1);
}

void CSupplierDlg::DeleteSupplier() {
    CString id;
    if (!GetSelectedPartnerID(id)) {
        return;
    }
    const int row = m_pGrid->GetActiveRow();
    const int companyID = _wtoi(id);
    CCustomerBLL suppliers;
    m_strError.Empty();
    int business = -1;
    try {
        business = suppliers.IsHasBills(m_context.m_db, companyID, m_strError);
    } catch (const CppSQLite3Exception& e) {
        m_strError = e.errorMessage();
    }
    if (business < 0) {
        // Unknown whether it has business: nothing is deleted.
        ShowSaveFailure(m_strError);
        return;
    }
    if (business >= 1) {
        ShowMsgBox(kCaption, u"供应商已经发生业务，无法直接删除！", MSGBOX_ICON_HINT,
                   MSGBOX_BUTTONS_OK, this);
        return;
    }
    if (ShowMsgBox(kCaption, u"您确认删除当前选中的供应商吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL, this) != MSGBOX_RESULT_OK) {
        return;
    }
    int result = -1;
    try {
        result = suppliers.DeleteCompany(m_context.m_db, companyID, m_strError);
    } catch (const CppSQLite3Exception& e) {
        m_strError = e.errorMessage();
    }
    if (result < 0) {
        ShowSaveFailure(m_strError);
        return;
    }
    if (row > 1) {
        m_pGrid->SetActiveCell(ColRowNo, row - 1);
    }
    m_pGrid->setFocus();
    // A panel open on the deleted supplier saves it anew; one on another keeps its own.
    if (m_nCompanyID == companyID) {
        m_nCompanyID = 0;
    }
    RefreshList();
}

void CSupplierDlg::OpenPayment() {
    m_context.OpenFunction(4, kPaymentPage, 0);
    // Without the right there is no tab, and nothing to hand over.
    if (QWidget* payment = m_context.FindTabWindow(kPaymentPage)) {
        m_context.ActivateTab(kPaymentPage);
        SendMessage(payment, WM_RECPAY_LOAD, 1, 0);
    }
    if (QWidget* top = window()) {
        top->update();
    }
    RefreshList();
}

bool CSupplierDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (PreTranslateKey(watched, static_cast<QKeyEvent*>(event))) {
            return true;
        }
        break;
    case QEvent::Wheel:
        if (m_pListPicker != nullptr && m_pListPicker->isVisible()) {
            m_pListPicker->List()->setFocus();
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_editSearch && m_pListPicker != nullptr) {
            // The picker goes unless the focus went into it (its window coming up included).
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            QWidget* to = QApplication::focusWidget();
            QWidget* active = QApplication::activeWindow();
            const auto inPicker = [this](QWidget* widget) {
                return widget != nullptr &&
                       (widget == m_pListPicker || m_pListPicker->isAncestorOf(widget));
            };
            const bool kept = to != nullptr ? inPicker(to) : inPicker(active);
            if (reason != Qt::PopupFocusReason && !kept) {
                ClosePicker();
            }
        }
        break;
    default:
        break;
    }
    return CFunctionPage::eventFilter(watched, event);
}

QWidget* CreateSupplierPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent) {
    auto* page = new CSupplierDlg(context, entry.name, parent);
    page->OnInitDialog();
    return page;
}
