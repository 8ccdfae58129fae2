// CSupplierDlg: the edit panel, for a new supplier or a change of one. The user types the
// current payable; a change of it is stored as the same change of the opening payable,
// which the business logic carries into CurAmount.

#include "SupplierDlg.h"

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

const char16_t* const kCaption = u"供应商";
const char16_t* const kNameTaken = u"名称在客户或供应商资料中已经存在，请确认！";
const char16_t* const kEmptyAmount = u"0.00";
constexpr int kSupplierType = 2;

// Amounts handed to the business logic, as every stored amount is written.
CString AmountText(double value) {
    CString text;
    text.Format(u"%.08lf", value);
    return text;
}

double AmountOf(const CString& text) {
    CString copy = text;
    double value = 0.0;
    CUtil::ParseMoneyText(copy, &value);
    return value;
}

} // namespace

void CSupplierDlg::CreatePanelControls() {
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
    m_lblName = label(2158, u"供应商名称：");
    m_editName = edit(2159);
    m_lblCurAmount = label(2160, u"当前应付款：");
    m_editCurAmount = edit(2161);
    m_lblInitAmountCaption = label(2162, u"初始应付款：");
    m_lblInitAmount = label(2163, u"");
    m_lblContact = label(2164, u"联系人：");
    m_editContact = edit(2165);
    m_lblTel = label(2166, u"联系电话：");
    m_editTel = edit(2167);
    m_lblFax = label(2168, u"传真号码：");
    m_editFax = edit(2169);
    m_lblQQ = label(2170, u"QQ号码：");
    m_editQQ = edit(2171);
    m_lblEmail = label(2172, u"电子邮箱：");
    m_editEmail = edit(2173);
    m_lblAddress = label(2174, u"联系地址：");
    m_editAddress = edit(2175);
    m_lblPostCode = label(2176, u"邮政编码：");
    m_editPostCode = edit(2177);
    m_lblRemark = label(2178, u"备注：");
    m_editRemark = edit(2179);
    m_btnSave = button(1530, u"保存(&O)");
    m_btnCancel = button(2181, u"取消(&C)");
}

void CSupplierDlg::InitPanelEdits() {
    const QFont& font = SkinFontNormal();
    for (CSkinEdit* field : {m_editName, m_editCurAmount, m_editContact, m_editTel, m_editFax,
                             m_editQQ, m_editEmail, m_editAddress, m_editPostCode, m_editRemark}) {
        field->setFont(font);
    }
    m_lblInitAmount->setFont(font);
    m_editName->SetMaxLength(50);
    // The sign and the integer digits beyond twelve are refused as they are typed
    // (RefusePayableKey); the length leaves room for the point.
    const int decimals = m_context.m_nMoneyDecimal;
    m_editCurAmount->SetNumeric(TRUE, decimals).SetMaxLength(kIntegerDigits + decimals + 1);
    m_editFax->SetMaxLength(20);
    m_editAddress->SetMaxLength(100);
    m_editRemark->SetMaxLength(100);
}

void CSupplierDlg::ShowPanelControls(bool show) {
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
             m_btnZeroPayable, m_lblSearch, m_btnPayReportIcon, m_btnPayReport, m_btnStatementIcon,
             m_btnStatement, m_btnPrint, m_btnPreview, m_btnDrop, m_pGrid}) {
        widget->show();
    }
    ApplyRights();
}

void CSupplierDlg::SetToolButtonsEnabled(bool enabled) {
    for (QWidget* button : std::initializer_list<QWidget*>{m_btnExport, m_btnImport, m_btnPrint,
                                                           m_btnPreview, m_btnZeroPayable}) {
        button->setEnabled(enabled);
    }
}

void CSupplierDlg::EmptyPanelFields() {
    for (CSkinEdit* field : {m_editName, m_editContact, m_editEmail, m_editAddress, m_editTel,
                             m_editCurAmount, m_editPostCode, m_editQQ, m_editFax, m_editRemark}) {
        field->clear();
    }
    m_lblInitAmount->clear();
}

void CSupplierDlg::ReadPanelFields() {
    m_strSuppName = m_editName->GetWindowText();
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
    m_context.PostRedrawControl(this, m_lblInitAmount);
    m_strCurAmount.Trim();
    m_strInitAmount.Trim();
    if (m_strInitAmount.IsEmpty()) {
        m_strInitAmount = kEmptyAmount;
    }
    if (m_strCurAmount.IsEmpty()) {
        m_strCurAmount = kEmptyAmount;
    }
}

void CSupplierDlg::OnNewSupplier() {
    if (m_bPanelDisplayed) {
        m_editName->selectAll();
        m_editName->setFocus();
        return;
    }
    m_bNewMode = true;
    m_bPanelWanted = true;
    m_nCompanyID = 0;
    for (CString* value : {&m_strSuppName, &m_strContact, &m_strEmail, &m_strAddress, &m_strTel,
                           &m_strPostCode, &m_strQQ, &m_strFax, &m_strRemark}) {
        value->Empty();
    }
    m_strCurAmount = m_strInitAmount = CUtil::FormatDecimal(0.0, m_context.m_nMoneyDecimal);
    ShowEditPanel();
}

void CSupplierDlg::EditSupplier() {
    CString id;
    if (!GetSelectedSupplierID(id)) {
        return;
    }
    m_nCompanyID = _wtoi(id);
    LoadSupplier(m_nCompanyID);
    m_bPanelWanted = true;
    m_bNewMode = false;
    ShowEditPanel();
    m_editName->selectAll();
}

void CSupplierDlg::LoadSupplier(int companyID) {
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
        m_strSuppName = query.getStringField(u"CompanyName");
        m_strSuppCode = query.getStringField(u"CompanyCode");
        m_strContact = query.getStringField(u"Contact");
        m_strEmail = query.getStringField(u"Email");
        m_strAddress = query.getStringField(u"Address");
        m_strTel = query.getStringField(u"Tel");
        m_strCurAmount.Format(m_context.m_strMoneyFmt, query.getFloatField(u"CurAmount", 0.0));
        m_strPostCode = query.getStringField(u"PostCode");
        m_strQQ = query.getStringField(u"QQ");
        m_strInitAmount.Format(m_context.m_strMoneyFmt, query.getFloatField(u"InitAmount", 0.0));
        m_strFax = query.getStringField(u"Fax");
        m_strRemark = query.getStringField(u"Remark");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSupplierDlg::LoadSupplier %s", CString(e.errorMessage()));
        ShowError(e.errorMessage());
    }
}

void CSupplierDlg::ShowEditPanel() {
    SetToolButtonsEnabled(false);
    m_editName->setText(QStringOf(m_strSuppName));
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

bool CSupplierDlg::ReviveSupplier(int companyID) {
    CCustomerBLL suppliers;
    CString error;
    try {
        CString code;
        double opening = 0.0;
        {
            CppSQLite3Query query = suppliers.QueryCompanyByID(m_context.m_db, companyID, error);
            if (query.isNull() || query.eof()) {
                ShowSaveFailure(error);
                return false;
            }
            code = query.getStringField(u"CompanyCode");
            opening = query.getFloatField(u"InitAmount", 0.0);
        }
        // The record keeps its code and its own opening payable, so no payable moves; the
        // rest of what was typed is written onto it.
        CSQLiteTransaction transaction(m_context.m_db);
        const int updated = suppliers.UpdateCompany(
            m_context.m_db, companyID, m_strSuppName, m_strSuppName, code, m_strContact, m_strTel,
            m_strFax, m_strEmail, m_strQQ, m_strAddress, m_strPostCode, AmountText(opening),
            m_strRemark, 0, error);
        if (updated == 2) {
            ShowBalloonAtName(kNameTaken);
            m_editName->selectAll();
            return false;
        }
        if (updated < 0 || suppliers.SetEnableByID(m_context.m_db, companyID, 0, error) < 0) {
            ShowSaveFailure(error);
            return false;
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSupplierDlg: 启用供应商失败 %s", CString(e.errorMessage()));
        ShowSaveFailure(e.errorMessage());
        return false;
    }
    m_nCompanyID = companyID;
    return true;
}

bool CSupplierDlg::SaveSupplier() {
    ReadPanelFields();
    CSysBLL::GetSafeString(m_strSuppName);
    if (m_strSuppName.IsEmpty()) {
        ShowBalloonAtName(u"供应商名称不能为空！");
        m_editName->setFocus();
        return false;
    }
    CCustomerBLL suppliers;
    CString error;
    if (m_nCompanyID < 1) {
        m_nCompanyID = 0;
        m_strInitAmount = m_strCurAmount;
        int disabledID = 0;
        bool taken = false;
        try {
            CppSQLite3Query query =
                suppliers.QueryCompanyByName(m_context.m_db, m_strSuppName, error);
            if (query.isNull()) {
                ShowSaveFailure(error);
                return false;
            }
            // Only a disabled supplier may come back; a customer of the name, enabled or
            // not, and an enabled supplier keep it.
            for (; !query.eof(); query.nextRow()) {
                const bool supplier = query.getIntField(u"CompanyType", 0) == kSupplierType;
                if (supplier && query.getIntField(u"IsDisable", 0) != 0) {
                    if (disabledID == 0) {
                        disabledID = query.getIntField(u"CompanyID", 0);
                    }
                } else {
                    taken = true;
                }
            }
        } catch (const CppSQLite3Exception& e) {
            ShowSaveFailure(e.errorMessage());
            return false;
        }
        if (taken) {
            ShowBalloonAtName(kNameTaken);
            m_editName->selectAll();
            return false;
        }
        if (disabledID > 0) {
            if (ShowMsgBox(kCaption,
                           u"名称在客户或供应商资料中已经存在，但已经停用，是否立即启用？",
                           MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this) != MSGBOX_RESULT_OK) {
                return false;
            }
            return ReviveSupplier(disabledID);
        }
        // A new supplier always goes with an empty code, so that the business logic draws
        // one; the code of a supplier changed before stays with that supplier.
        int result = -1;
        try {
            result = suppliers.InsertCompany(m_context.m_db, m_strSuppName, m_strSuppName,
                                             CString(), m_strContact, m_strTel, m_strFax,
                                             m_strEmail, m_strQQ, m_strAddress, m_strPostCode,
                                             m_strInitAmount, m_strRemark, 0, kSupplierType, error);
        } catch (const CppSQLite3Exception& e) {
            error = e.errorMessage();
        }
        if (result < 1) {
            ShowSaveFailure(error);
            return false;
        }
        m_nCompanyID = result;
        return true;
    }

    CString code;
    double storedInit = 0.0;
    double storedCur = 0.0;
    try {
        CppSQLite3Query query = suppliers.QueryCompanyByID(m_context.m_db, m_nCompanyID, error);
        if (query.isNull()) {
            ShowSaveFailure(error);
            return false;
        }
        if (query.eof()) {
            ShowBalloonAtName(u"该供应商可能已被删除，不能保存请取消！");
            m_editName->setFocus();
            return false;
        }
        code = query.getStringField(u"CompanyCode");
        storedInit = query.getFloatField(u"InitAmount", 0.0);
        storedCur = query.getFloatField(u"CurAmount", 0.0);
    } catch (const CppSQLite3Exception& e) {
        ShowSaveFailure(e.errorMessage());
        return false;
    }
    // The change of the payable against the stored one: a bill posted while the panel was
    // open must not shift the result.
    const CString opening = AmountText(storedInit + (AmountOf(m_strCurAmount) - storedCur));
    int result = -1;
    try {
        result =
            suppliers.UpdateCompany(m_context.m_db, m_nCompanyID, m_strSuppName, m_strSuppName,
                                    code, m_strContact, m_strTel, m_strFax, m_strEmail, m_strQQ,
                                    m_strAddress, m_strPostCode, opening, m_strRemark, 0, error);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
    }
    if (result == 2) {
        ShowBalloonAtName(kNameTaken);
        m_editName->selectAll();
        return false;
    }
    if (result < 0) {
        ShowSaveFailure(error);
        return false;
    }
    m_strInitAmount = opening;
    return true;
}

void CSupplierDlg::OnSave() {
    if (!SaveSupplier()) {
        return;
    }
    if (!m_bNewMode) {
        m_bPanelDisplayed = false;
        m_bPanelWanted = false;
        RecalcLayout(false);
        SetToolButtonsEnabled(true);
    }
    EmptyPanelFields();
    m_nCompanyID = 0;
    if (m_bNewMode) {
        m_editName->setFocus();
    }
    RefreshList();
}

void CSupplierDlg::OnCancelPanel() {
    SetToolButtonsEnabled(true);
    m_bPanelWanted = false;
    m_bPanelDisplayed = false;
    // The layout reads the list again.
    RecalcLayout(false);
}
