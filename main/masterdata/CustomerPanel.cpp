// CCustomerDlg: the edit panel, for a new customer or a change of one. The user types the
// current receivable; a change of it is stored as the same change of the opening debt,
// which the business logic carries into CurAmount.

#include "CustomerDlg.h"

#include "ControlId.h"
#include "CustomerBLL.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SpreadGrid.h"
#include "SysBLL.h"
#include "Util.h"

namespace {

const char16_t* const kCaption = u"客户";
const char16_t* const kDuplicate = u"请输入与客户或供应商不重复的名称！";
const char16_t* const kEmptyAmount = u"0.00";
constexpr int kIntegerDigits = 12;

// Amounts handed to the business logic, as every stored amount is written.
CString AmountText(double value) {
    CString text;
    text.Format(u"%.08lf", value);
    return text;
}

} // namespace

void CCustomerDlg::CreatePanelControls() {
    auto label = [this](int id, const char16_t* text) {
        auto* control = new CSkinLabel(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto edit = [this](int id) {
        auto* control = new CSkinEdit(this);
        SetDlgCtrlID(control, id);
        return control;
    };
    auto button = [this](int id, const char16_t* text) {
        auto* control = new CSkinBitmapButton(QStringOf(CString(text)), this);
        SetDlgCtrlID(control, id);
        control->setAutoDefault(false);
        return control;
    };
    m_lblName = label(2138, u"客户名称(必填)：");
    m_editName = edit(2139);
    m_lblCurAmount = label(2140, u"当前应收款：");
    m_editCurAmount = edit(2141);
    m_lblInitAmountCaption = label(2142, u"初始应收款：");
    m_lblInitAmount = label(2143, u"");
    m_lblContact = label(2144, u"联系人：");
    m_editContact = edit(2145);
    m_lblTel = label(2146, u"联系电话：");
    m_editTel = edit(2147);
    m_lblFax = label(2148, u"传真：");
    m_editFax = edit(2149);
    m_lblQQ = label(2150, u"QQ号码：");
    m_editQQ = edit(2151);
    m_lblEmail = label(2152, u"电子邮箱：");
    m_editEmail = edit(2153);
    m_lblAddress = label(2154, u"送货地址：");
    m_editAddress = edit(2155);
    m_lblPostCode = label(2156, u"邮政编码：");
    m_editPostCode = edit(2157);
    m_lblRemark = label(2134, u"备注：");
    m_editRemark = edit(2159);
    m_btnSave = button(2080, u"保存(&O)");
    m_btnCancel = button(1890, u"取消(&C)");
}

void CCustomerDlg::InitPanelEdits() {
    const QFont& font = SkinFontNormal();
    for (CSkinEdit* field : {m_editName, m_editCurAmount, m_editContact, m_editTel, m_editFax,
                             m_editQQ, m_editEmail, m_editAddress, m_editPostCode, m_editRemark}) {
        field->setFont(font);
    }
    m_lblInitAmount->setFont(font);
    m_editName->SetMaxLength(50);
    // A receivable may be negative (the customer paid ahead); at most 12 integer digits, a
    // sign and the point.
    const int decimals = m_context.m_nMoneyDecimal;
    m_editCurAmount->SetNumeric(TRUE, decimals).SetMaxLength(kIntegerDigits + decimals + 2);
    m_editFax->SetMaxLength(20);
    m_editAddress->SetMaxLength(100);
    m_editRemark->SetMaxLength(100);
}

void CCustomerDlg::ShowPanelControls(bool show) {
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_lblName,       m_editName,   m_lblCurAmount, m_editCurAmount, m_lblInitAmountCaption,
             m_lblInitAmount, m_lblContact, m_editContact,  m_lblTel,        m_editTel,
             m_lblFax,        m_editFax,    m_lblQQ,        m_editQQ,        m_lblEmail,
             m_editEmail,     m_lblAddress, m_editAddress,  m_lblPostCode,   m_editPostCode,
             m_lblRemark,     m_editRemark, m_btnSave,      m_btnCancel}) {
        widget->setVisible(show);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_btnTitle, m_btnNew, m_btnImport, m_btnExport, m_editSearch, m_btnSearch,
             m_btnZeroDebt, m_lblSearch, m_btnRecReportIcon, m_btnRecReport, m_btnStatementIcon,
             m_btnStatement, m_btnPrint, m_btnPreview, m_btnDrop, m_pGrid}) {
        widget->show();
    }
    ApplyRights();
}

void CCustomerDlg::SetToolButtonsEnabled(bool enabled) {
    for (QWidget* button : std::initializer_list<QWidget*>{m_btnExport, m_btnImport, m_btnPrint,
                                                           m_btnPreview, m_btnZeroDebt}) {
        button->setEnabled(enabled);
    }
}

void CCustomerDlg::EmptyPanelFields() {
    for (CSkinEdit* field : {m_editName, m_editContact, m_editEmail, m_editAddress, m_editTel,
                             m_editCurAmount, m_editPostCode, m_editQQ, m_editFax, m_editRemark}) {
        field->clear();
    }
    m_lblInitAmount->clear();
}

void CCustomerDlg::ReadPanelFields() {
    m_strCustName = m_editName->GetWindowText();
    m_strContact = m_editContact->GetWindowText();
    m_strEmail = m_editEmail->GetWindowText();
    m_strAddress = m_editAddress->GetWindowText();
    m_strTel = m_editTel->GetWindowText();
    m_strCurAmount = m_editCurAmount->GetWindowText();
    m_strPostCode = m_editPostCode->GetWindowText();
    m_strQQ = m_editQQ->GetWindowText();
    m_strInitAmount = CStringOf(m_lblInitAmount->text());
    m_strFax = m_editFax->GetWindowText();
    m_strRemark = m_editRemark->GetWindowText();
    m_strCurAmount.Trim();
    m_strInitAmount.Trim();
    if (m_strInitAmount.IsEmpty()) {
        m_strInitAmount = kEmptyAmount;
    }
    if (m_strCurAmount.IsEmpty()) {
        m_strCurAmount = kEmptyAmount;
    }
}

void CCustomerDlg::OnNewCustomer() {
    if (m_bPanelDisplayed) {
        m_editName->selectAll();
        m_editName->setFocus();
        return;
    }
    m_bNewMode = true;
    m_bPanelWanted = true;
    m_nCompanyID = 0;
    for (CString* value : {&m_strCustName, &m_strContact, &m_strEmail, &m_strAddress, &m_strTel,
                           &m_strPostCode, &m_strQQ, &m_strFax, &m_strRemark}) {
        value->Empty();
    }
    // A new customer draws a code of its own; the one of a customer changed before stays
    // with that customer.
    m_strCustCode.Empty();
    m_strCurAmount = m_strInitAmount = CUtil::FormatDecimal(0.0, m_context.m_nMoneyDecimal);
    m_strOldCurAmount = m_strCurAmount;
    ShowEditPanel();
}

void CCustomerDlg::EditCustomer() {
    CString id;
    if (!GetSelectedCustomerID(id)) {
        return;
    }
    m_nCompanyID = _wtoi(id);
    LoadCustomer(m_nCompanyID);
    m_bNewMode = false;
    m_bPanelWanted = true;
    ShowEditPanel();
    m_editName->selectAll();
}

void CCustomerDlg::LoadCustomer(int companyID) {
    CString error;
    try {
        CppSQLite3Query query = CCustomerBLL().QueryCompanyByID(m_context.m_db, companyID, error);
        if (query.isNull()) {
            ShowError(error);
            return;
        }
        if (query.eof()) {
            return;
        }
        m_strCustName = query.getStringField(u"CompanyName");
        m_strCustCode = query.getStringField(u"CompanyCode");
        m_strContact = query.getStringField(u"Contact");
        m_strTel = query.getStringField(u"Tel");
        m_strFax = query.getStringField(u"Fax");
        m_strQQ = query.getStringField(u"QQ");
        m_strEmail = query.getStringField(u"Email");
        m_strAddress = query.getStringField(u"Address");
        m_strPostCode = query.getStringField(u"PostCode");
        m_strRemark = query.getStringField(u"Remark");
        m_strCurAmount.Format(m_context.m_strMoneyFmt, query.getFloatField(u"CurAmount", 0.0));
        m_strInitAmount.Format(m_context.m_strMoneyFmt, query.getFloatField(u"InitAmount", 0.0));
        m_strOldCurAmount = m_strCurAmount;
    } catch (const CppSQLite3Exception& e) {
        ShowError(e.errorMessage());
    }
}

void CCustomerDlg::ShowEditPanel() {
    SetToolButtonsEnabled(false);
    m_editName->setText(QStringOf(m_strCustName));
    m_editContact->setText(QStringOf(m_strContact));
    m_editEmail->setText(QStringOf(m_strEmail));
    m_editAddress->setText(QStringOf(m_strAddress));
    m_editTel->setText(QStringOf(m_strTel));
    m_editCurAmount->SetNumberText(m_strCurAmount);
    m_editPostCode->setText(QStringOf(m_strPostCode));
    m_editQQ->setText(QStringOf(m_strQQ));
    m_editFax->setText(QStringOf(m_strFax));
    m_editRemark->setText(QStringOf(m_strRemark));
    m_lblInitAmount->setText(QStringOf(m_strInitAmount));
    m_context.PostRedrawControl(this, m_lblInitAmount);
    if (!m_bPanelDisplayed) {
        RecalcLayout(m_bPanelWanted);
    }
    m_editName->setFocus();
}

bool CCustomerDlg::ReviveCustomer(int companyID) {
    CCustomerBLL customers;
    CString error;
    try {
        CString code;
        double opening = 0.0;
        {
            CppSQLite3Query query = customers.QueryCompanyByID(m_context.m_db, companyID, error);
            if (query.isNull() || query.eof()) {
                ShowError(error);
                return false;
            }
            code = query.getStringField(u"CompanyCode");
            opening = query.getFloatField(u"InitAmount", 0.0);
        }
        // The record keeps its code and its own opening debt, so no receivable moves; the
        // rest of what was typed is written onto it.
        CSQLiteTransaction transaction(m_context.m_db);
        const int updated = customers.UpdateCompany(
            m_context.m_db, companyID, m_strCustName, m_strCustName, code, m_strContact, m_strTel,
            m_strFax, m_strEmail, m_strQQ, m_strAddress, m_strPostCode, AmountText(opening),
            m_strRemark, 0, error);
        if (updated == 2) {
            ShowBalloonAtName(kDuplicate);
            m_editName->selectAll();
            return false;
        }
        if (updated < 0 || customers.SetEnableByID(m_context.m_db, companyID, 0, error) < 0) {
            ShowError(error);
            return false;
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CCustomerDlg: 启用客户失败 %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
        return false;
    }
    m_nCompanyID = companyID;
    return true;
}

bool CCustomerDlg::SaveCustomer() {
    ReadPanelFields();
    m_strOldCurAmount = m_strCurAmount;
    CSysBLL::GetSafeString(m_strCustName);
    if (m_strCustName.IsEmpty()) {
        ShowBalloonAtName(u"客户名称不能为空！");
        m_editName->setFocus();
        return false;
    }
    CCustomerBLL customers;
    CString error;
    if (m_nCompanyID < 1) {
        m_nCompanyID = 0;
        m_strInitAmount = m_strCurAmount;
        int disabledID = 0;
        bool enabledFound = false;
        try {
            CppSQLite3Query query =
                customers.QueryCompanyByName(m_context.m_db, m_strCustName, error);
            if (query.isNull()) {
                ShowError(error);
                return false;
            }
            // Any enabled namesake refuses the name; else a disabled one may be revived.
            for (; !query.eof(); query.nextRow()) {
                if (query.getIntField(u"IsDisable", 0) != 0) {
                    if (disabledID == 0) {
                        disabledID = query.getIntField(u"CompanyID", 0);
                    }
                } else {
                    enabledFound = true;
                }
            }
        } catch (const CppSQLite3Exception& e) {
            ShowError(e.errorMessage());
            return false;
        }
        if (enabledFound) {
            ShowBalloonAtName(kDuplicate);
            m_editName->selectAll();
            return false;
        }
        if (disabledID > 0) {
            if (ShowMsgBox(kCaption,
                           u"名称在客户或供应商资料中已经存在，但已经停用，是否立即启用？",
                           MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this) != MSGBOX_RESULT_OK) {
                return false;
            }
            return ReviveCustomer(disabledID);
        }
        // A new customer always goes with an empty code: the business logic draws one.
        const int result = customers.InsertCompany(m_context.m_db, m_strCustName, m_strCustName,
                                                   CString(), m_strContact, m_strTel, m_strFax,
                                                   m_strEmail, m_strQQ, m_strAddress, m_strPostCode,
                                                   m_strInitAmount, m_strRemark, 0, 1, error);
        if (result < 0) {
            ShowError(error);
            return false;
        }
        m_nCompanyID = result;
        return true;
    }

    CString code;
    double storedInit = 0.0;
    double storedCur = 0.0;
    try {
        CppSQLite3Query query = customers.QueryCompanyByID(m_context.m_db, m_nCompanyID, error);
        if (query.isNull()) {
            ShowError(error);
            return false;
        }
        if (query.eof()) {
            ShowBalloonAtName(u"该客户可能已被删除，不能保存请取消！");
            m_editName->setFocus();
            return false;
        }
        code = query.getStringField(u"CompanyCode");
        storedInit = query.getFloatField(u"InitAmount", 0.0);
        storedCur = query.getFloatField(u"CurAmount", 0.0);
    } catch (const CppSQLite3Exception& e) {
        ShowError(e.errorMessage());
        return false;
    }
    // The change of the receivable against the stored one, not against the panel's copy:
    // a refused save before, or a bill posted meanwhile, must not shift the result.
    double entered = 0.0;
    CString amount = m_strCurAmount;
    CUtil::ParseMoneyText(amount, &entered);
    const CString opening = AmountText(storedInit + (entered - storedCur));
    const int result = customers.UpdateCompany(
        m_context.m_db, m_nCompanyID, m_strCustName, m_strCustName, code, m_strContact, m_strTel,
        m_strFax, m_strEmail, m_strQQ, m_strAddress, m_strPostCode, opening, m_strRemark, 0, error);
    if (result == 2) {
        ShowBalloonAtName(kDuplicate);
        m_editName->selectAll();
        return false;
    }
    if (result < 0) {
        ShowError(error);
        return false;
    }
    m_strInitAmount = opening;
    return true;
}

void CCustomerDlg::OnSave() {
    if (!SaveCustomer()) {
        return;
    }
    if (m_bNewMode) {
        OnNewCustomer();
    } else {
        m_bPanelDisplayed = false;
        m_bPanelWanted = false;
        RecalcLayout(false);
        SetToolButtonsEnabled(true);
    }
    EmptyPanelFields();
    m_nCompanyID = 0;
    m_strCustCode.Empty();
    RefreshList();
}

void CCustomerDlg::OnCancelPanel() {
    SetToolButtonsEnabled(true);
    m_bPanelWanted = false;
    m_bPanelDisplayed = false;
    // The layout reads the list again.
    RecalcLayout(false);
}
