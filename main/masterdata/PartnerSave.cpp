// CPartnerDlg: saving the edit panel, for a new partner or a change of one, and the page's
// messages. The user types the current amount; a change of it is stored as the same change
// of the opening amount, which the business logic carries into CurAmount.

#include "PartnerDlg.h"

#include "CustomerBLL.h"
#include "LogLine.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "SQLiteTransaction.h"
#include "SkinEdit.h"
#include "SysBLL.h"
#include "Util.h"

namespace {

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

bool CPartnerDlg::RevivePartner(int companyID) {
    CCustomerBLL partners;
    CString error;
    try {
        CString code;
        double opening = 0.0;
        {
            CppSQLite3Query query = partners.QueryCompanyByID(m_context.m_db, companyID, error);
            if (query.isNull() || query.eof()) {
                ShowSaveFailure(error);
                return false;
            }
            code = query.getStringField(u"CompanyCode");
            opening = query.getFloatField(u"InitAmount", 0.0);
        }
        // The record keeps its code and its own opening amount, so no amount moves; the rest
        // of what was typed is written onto it.
        CSQLiteTransaction transaction(m_context.m_db);
        const int updated = partners.UpdateCompany(
            m_context.m_db, companyID, m_strPartnerName, m_strPartnerName, code, m_strContact,
            m_strTel, m_strFax, m_strEmail, m_strQQ, m_strAddress, m_strPostCode,
            AmountText(opening), m_strRemark, 0, error);
        if (updated == 2) {
            ShowBalloonAtName(m_traits.nameTaken);
            m_editName->selectAll();
            return false;
        }
        if (updated < 0 || partners.SetEnableByID(m_context.m_db, companyID, 0, error) < 0) {
            ShowSaveFailure(error);
            return false;
        }
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(m_traits.reviveFailureLog, CString(e.errorMessage()));
        ShowSaveFailure(e.errorMessage());
        return false;
    }
    m_nCompanyID = companyID;
    return true;
}

bool CPartnerDlg::SavePartner() {
    ReadPanelFields();
    m_strOldCurAmount = m_strCurAmount;
    CSysBLL::GetSafeString(m_strPartnerName);
    if (m_strPartnerName.IsEmpty()) {
        ShowBalloonAtName(m_traits.nameEmpty);
        m_editName->setFocus();
        return false;
    }
    CCustomerBLL partners;
    CString error;
    if (m_nCompanyID < 1) {
        m_nCompanyID = 0;
        m_strInitAmount = m_strCurAmount;
        int disabledID = 0;
        bool taken = false;
        try {
            CppSQLite3Query query =
                partners.QueryCompanyByName(m_context.m_db, m_strPartnerName, error);
            if (query.isNull()) {
                ShowSaveFailure(error);
                return false;
            }
            // A disabled namesake may come back (of this kind only, where the kind says so);
            // any other keeps the name.
            for (; !query.eof(); query.nextRow()) {
                const bool sameKind = query.getIntField(u"CompanyType", 0) == m_traits.kind;
                if ((sameKind || !m_traits.reviveOwnKindOnly) &&
                    query.getIntField(u"IsDisable", 0) != 0) {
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
            ShowBalloonAtName(m_traits.nameTaken);
            m_editName->selectAll();
            return false;
        }
        if (disabledID > 0) {
            if (ShowMsgBox(m_traits.caption,
                           u"名称在客户或供应商资料中已经存在，但已经停用，是否立即启用？",
                           MSGBOX_ICON_QUESTION, MSGBOX_BUTTONS_YESNO, this) != MSGBOX_RESULT_OK) {
                return false;
            }
            return RevivePartner(disabledID);
        }
        // A new partner always goes with an empty code, so that the business logic draws
        // one; the code of a partner changed before stays with that partner.
        int result = -1;
        try {
            result = partners.InsertCompany(m_context.m_db, m_strPartnerName, m_strPartnerName,
                                            CString(), m_strContact, m_strTel, m_strFax, m_strEmail,
                                            m_strQQ, m_strAddress, m_strPostCode, m_strInitAmount,
                                            m_strRemark, 0, m_traits.kind, error);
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
        CppSQLite3Query query = partners.QueryCompanyByID(m_context.m_db, m_nCompanyID, error);
        if (query.isNull()) {
            ShowSaveFailure(error);
            return false;
        }
        if (query.eof()) {
            ShowBalloonAtName(m_traits.partnerGone);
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
    // The change of the amount against the stored one, not against the panel's copy: a
    // refused save before, or a bill posted meanwhile, must not shift the result.
    const CString opening = AmountText(storedInit + (AmountOf(m_strCurAmount) - storedCur));
    int result = -1;
    try {
        result =
            partners.UpdateCompany(m_context.m_db, m_nCompanyID, m_strPartnerName, m_strPartnerName,
                                   code, m_strContact, m_strTel, m_strFax, m_strEmail, m_strQQ,
                                   m_strAddress, m_strPostCode, opening, m_strRemark, 0, error);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
    }
    if (result == 2) {
        ShowBalloonAtName(m_traits.nameTaken);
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

void CPartnerDlg::OnSave() {
    if (!SavePartner()) {
        return;
    }
    if (!m_bNewMode) {
        m_bPanelDisplayed = false;
        m_bPanelWanted = false;
        RecalcLayout(false);
        SetToolButtonsEnabled(true);
    } else if (m_traits.newAfterSave) {
        OnNewPartner();
    }
    EmptyPanelFields();
    m_nCompanyID = 0;
    m_strPartnerCode.Empty();
    if (m_bNewMode && !m_traits.newAfterSave) {
        m_editName->setFocus();
    }
    RefreshList();
}

void CPartnerDlg::ShowError(const CString& text) {
    ShowMsgBox(m_traits.caption, text.IsEmpty() ? CString(u"操作失败!") : text, MSGBOX_ICON_WARNING,
               MSGBOX_BUTTONS_OK, this);
}

void CPartnerDlg::ShowSaveFailure(const CString& error) {
    if (!m_traits.saveFailurePrefixed) {
        ShowError(error);
        return;
    }
    CString text;
    text.Format(u"操作失败!\r\n%s", error);
    ShowError(text);
    m_strError.Empty();
}

void CPartnerDlg::ShowBalloonAtName(const CString& text) {
    const QPoint at = m_editName->mapToGlobal(QPoint(20, m_editName->height() - 10));
    if (m_traits.nameTipId != nullptr) {
        m_tooltip->ShowTip(m_traits.nameTipId, text, at);
    } else {
        m_tooltip->ShowHelpTooltip(text, at);
    }
}
