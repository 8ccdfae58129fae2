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

// Amounts handed to the business logic, as every stored amount is written.
CString AmountText(double value) {
    CString text;
    text.Format(u"%.08lf", value);
    return text;
}

} // namespace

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
            m_context.m_db, companyID, m_strPartnerName, m_strPartnerName, code, m_strContact,
            m_strTel, m_strFax, m_strEmail, m_strQQ, m_strAddress, m_strPostCode,
            AmountText(opening), m_strRemark, 0, error);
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
    CSysBLL::GetSafeString(m_strPartnerName);
    if (m_strPartnerName.IsEmpty()) {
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
                customers.QueryCompanyByName(m_context.m_db, m_strPartnerName, error);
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
        const int result = customers.InsertCompany(
            m_context.m_db, m_strPartnerName, m_strPartnerName, CString(), m_strContact, m_strTel,
            m_strFax, m_strEmail, m_strQQ, m_strAddress, m_strPostCode, m_strInitAmount,
            m_strRemark, 0, 1, error);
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
    const int result =
        customers.UpdateCompany(m_context.m_db, m_nCompanyID, m_strPartnerName, m_strPartnerName,
                                code, m_strContact, m_strTel, m_strFax, m_strEmail, m_strQQ,
                                m_strAddress, m_strPostCode, opening, m_strRemark, 0, error);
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
        OnNewPartner();
    } else {
        m_bPanelDisplayed = false;
        m_bPanelWanted = false;
        RecalcLayout(false);
        SetToolButtonsEnabled(true);
    }
    EmptyPanelFields();
    m_nCompanyID = 0;
    m_strPartnerCode.Empty();
    RefreshList();
}
