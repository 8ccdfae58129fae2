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
            m_context.m_db, companyID, m_strPartnerName, m_strPartnerName, code, m_strContact,
            m_strTel, m_strFax, m_strEmail, m_strQQ, m_strAddress, m_strPostCode,
            AmountText(opening), m_strRemark, 0, error);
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
    CSysBLL::GetSafeString(m_strPartnerName);
    if (m_strPartnerName.IsEmpty()) {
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
                suppliers.QueryCompanyByName(m_context.m_db, m_strPartnerName, error);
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
            result = suppliers.InsertCompany(m_context.m_db, m_strPartnerName, m_strPartnerName,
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
        result = suppliers.UpdateCompany(m_context.m_db, m_nCompanyID, m_strPartnerName,
                                         m_strPartnerName, code, m_strContact, m_strTel, m_strFax,
                                         m_strEmail, m_strQQ, m_strAddress, m_strPostCode, opening,
                                         m_strRemark, 0, error);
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
