#include "CustomerDlg.h"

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
#include <QKeyEvent>

#include <algorithm>

namespace {

constexpr double kAmountLimit = 1e15;
const char16_t* const kCaption = u"客户";
const char16_t* const kSettingKey = u"HideCustZeroMoney";

} // namespace

CCustomerDlg::CCustomerDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CPartnerDlg(context, kCustomerPageTraits, name, parent) {
    m_strHint = kHint;
    CreateControls();
    CreatePanelControls();
}

CCustomerDlg::~CCustomerDlg() {
    // The picker hangs under the search box; it goes first.
    delete m_pListPicker;
}

BOOL CCustomerDlg::OnInitDialog() {
    InitSkin();
    // The choice of the last session: above 0 hides the customers who owe nothing.
    const int hide = m_context.m_sysBll.GetSysSettingForint(m_context.m_db, kSettingKey, 0);
    m_bShowZeroDebt = hide <= 0;
    m_btnZeroDebt->setText(m_bShowZeroDebt ? QStringLiteral("隐藏零欠款(&S)")
                                           : QStringLiteral("显示全部(&S)"));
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
    ClosePicker();
    m_strSearchText = SearchBoxText();
    m_strQueryKeyword = m_strSearchText;
    LayOutOnceSized();
    // Bills, receipts and payments move the debts the list shows.
    WatchFigures(m_context, CPageContext::FiguresPartners);
    return TRUE;
}

void CCustomerDlg::RefreshFigures() {
    RefreshList();
}

void CCustomerDlg::InitGrids() {
    const int moneyDecimals = m_context.m_nMoneyDecimal;
    const CSpreadCellType number =
        CSpreadCellType::Number(moneyDecimals, -kAmountLimit, kAmountLimit, true);
    const char16_t* const headers[] = {u"行号",      u"客户代码", u"客户名称", u"联系人",
                                       u"联系电话",  u"传真号码", u"应收款",   u"停用",
                                       u"CompanyID", u"操作",     u"操作",     u"操作"};
    CUtil::InitGridStyle(m_pGrid, FALSE, FALSE);
    CUtil::InitGridStyle(m_pGridTotal, TRUE, FALSE);
    m_pGrid->SetColHeaderRows(1);
    m_pGridTotal->SetColHeaderRows(0);
    for (CSpreadGrid* grid : {m_pGrid, m_pGridTotal}) {
        grid->SetMaxCols(kLastCol);
        grid->SetHeaderAutoMerge(false);
        for (int col = 0; col <= kLastCol; ++col) {
            grid->SetText(col, 0, CString(headers[col]));
        }
        grid->SetCellType(1, CSpreadGrid::AllRows, kLastCol, CSpreadGrid::AllRows,
                          CSpreadCellType::StaticText());
        grid->SetCellType(ColAmount, CSpreadGrid::AllRows, number);
    }
    m_pGrid->AddCellSpan(ColDelete, 0, 3, 1);
    m_pGrid->SetMaxRows(m_nRowCount);
    m_pGrid->SetRowHeight(0, kHeaderHeight);
    m_pGrid->SetRowHeight(CSpreadGrid::AllRows, kRowHeight);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorDefault, Qt::ArrowCursor);
    m_pGrid->SetCursorShape(CSpreadGrid::CursorButton, Qt::PointingHandCursor);
    m_pGrid->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded);
    m_pGrid->SetUserColAction(CSpreadGrid::UserColActionSort);
    m_pGrid->SetColUserSortIndicator(ColCode, CSpreadGrid::SortIndicatorAscending);

    m_pGridTotal->SetMaxRows(1);
    m_pGridTotal->SetRowHeight(CSpreadGrid::AllRows, kHeaderHeight);
    m_pGridTotal->SetOperationMode(CSpreadGrid::OperationReadOnly);
    m_pGridTotal->SetRowHeaderAutoNumbers(false);
    m_pGridTotal->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    m_pGridTotal->SetText(ColRowNo, 1, CString(u"合计"));
    m_pGridTotal->show();
}

void CCustomerDlg::UpdateTotal() {
    // Every customer row counts, also one without a code.
    double total = 0.0;
    for (int row = 1; row <= m_pGrid->GetMaxRows(); ++row) {
        double value = 0.0;
        if (!CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty() &&
            m_pGrid->GetFloat(ColAmount, row, &value)) {
            total += value;
        }
    }
    m_pGridTotal->SetText(ColAmount, 1, CUtil::FormatDecimal(total, m_context.m_nMoneyDecimal));
}

void CCustomerDlg::ShowPicker(const CString& keyword) {
    if (m_pListPicker == nullptr) {
        m_pListPicker = new CListPickerDlg(this);
    }
    m_pListPicker->ShowPartners(keyword, 1, m_editSearch, CPopupHost::MainWindow(), FALSE, FALSE,
                                FALSE);
    m_editSearch->setFocus();
}

void CCustomerDlg::ClosePicker() {
    if (m_pListPicker != nullptr && m_pListPicker->isVisible()) {
        m_pListPicker->hide();
    }
}

void CCustomerDlg::OnSearchTextChanged() {
    m_strQueryKeyword = m_editSearch->GetWindowText();
    ShowPicker(ListKeyword());
}

void CCustomerDlg::OnSearchDropDown() {
    ShowPicker(CString());
}

void CCustomerDlg::OnToggleZero() {
    m_bShowZeroDebt = !m_bShowZeroDebt;
    m_btnZeroDebt->setText(m_bShowZeroDebt ? QStringLiteral("隐藏零欠款(&S)")
                                           : QStringLiteral("显示全部(&S)"));
    if (m_context.m_sysBll.UpdateSysSetting(m_context.m_db, kSettingKey,
                                            m_bShowZeroDebt ? u"0" : u"1") < 0) {
        WriteLogFormat(u"CCustomerDlg: %s 未能保存", CString(kSettingKey));
    }
    // The box gets back the text of the last search; the keyword stays as typed.
    const CString keyword = m_strQueryKeyword;
    if (m_strSearchText.IsEmpty()) {
        m_editSearch->clear();
        m_editSearch->SetHintText(m_strHint);
    } else {
        m_editSearch->setText(QStringOf(m_strSearchText));
    }
    m_strQueryKeyword = keyword;
    RefreshList();
}

void CCustomerDlg::OnGridCellClick(int col, int row) {
    if (col <= 0 || row <= 0 || CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
        return;
    }
    switch (col) {
    case ColAmount:
        m_pGrid->SetActiveCell(ColRowNo, row);
        return;
    case ColDelete:
        if (m_context.CheckRight(u"1103")) {
            DeleteCustomer(row);
        }
        break;
    case ColEdit:
        if (m_context.CheckRight(u"1102")) {
            EditPartner();
        }
        break;
    case ColReceipt:
        m_strLinkName = CUtil::GetCellText(m_pGrid, ColName, row);
        m_strLinkAmount = CUtil::GetCellText(m_pGrid, ColAmount, row);
        OpenReceipt(m_strLinkName);
        break;
    default:
        return;
    }
    m_pGrid->SetActiveCell(ColRowNo, row);
    PaintRows();
}

void CCustomerDlg::OnGridDblClick(int col, int row) {
    if (row >= 1) {
        m_pGrid->SetActiveCell(ColCode, row);
        PaintRows();
    }
    if (col > 0 && row > 0) {
        if (!CUtil::GetCellText(m_pGrid, ColID, row).IsEmpty()) {
            if (m_context.CheckRight(u"1102")) {
                EditPartner();
            }
        } else if (m_context.CheckRight(u"1101")) {
            OnNewPartner();
        }
    }
    SetTimer(this, kRepaintTimer, 1);
}

void CCustomerDlg::DeleteCustomer(int /*row*/) {
    CString id;
    if (!GetSelectedPartnerID(id)) {
        return;
    }
    const int companyID = _wtoi(id);
    CCustomerBLL customers;
    m_strError.Empty();
    const int business = customers.IsHasBills(m_context.m_db, companyID, m_strError);
    if (business < 0) {
        // Unknown whether it has business: nothing is deleted.
        ShowError(m_strError);
        m_strError.Empty();
        return;
    }
    if (business >= 1) {
        ShowMsgBox(kCaption, u"客户已经发生业务，无法直接删除！", MSGBOX_ICON_HINT,
                   MSGBOX_BUTTONS_OK, this);
        return;
    }
    if (ShowMsgBox(kCaption, u"您确认删除当前选中的客户吗？", MSGBOX_ICON_QUESTION,
                   MSGBOX_BUTTONS_OKCANCEL, this) != MSGBOX_RESULT_OK) {
        return;
    }
    if (customers.DeleteCompany(m_context.m_db, companyID, m_strError) < 0) {
        ShowError(m_strError);
        m_strError.Empty();
        return;
    }
    m_pGrid->setFocus();
    // A panel still open on this customer saves it anew; one on another keeps its customer.
    if (m_nCompanyID == companyID) {
        m_nCompanyID = 0;
    }
    RefreshList();
}

void CCustomerDlg::OpenReceipt(const CString& /*name*/) {
    m_context.OpenFunction(4, u"收款单", 0);
    // Without the right there is no tab, and nothing to hand over.
    if (QWidget* receipt = m_context.FindTabWindow(u"收款单")) {
        SendMessage(receipt, WM_RECPAY_LOAD, 0, 0);
        m_context.ActivateTab(u"收款单");
    }
    RefreshList();
}

bool CCustomerDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        PreTranslateKey(watched, static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (event->type() == QEvent::Wheel && m_pListPicker != nullptr && m_pListPicker->isVisible()) {
        m_pListPicker->List()->setFocus();
        return true;
    }
    return CFunctionPage::eventFilter(watched, event);
}

QWidget* CreateCustomerPage(CPageContext& context, const FunctionEntry& entry, QWidget* parent) {
    auto* page = new CCustomerDlg(context, entry.name, parent);
    page->OnInitDialog();
    return page;
}
