// Opening-debt bills and name copies shared by the bill services.

#include "BillSupport.h"

#include "CustomerBLL.h"
#include "FailWith.h"
#include "NumberInput.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

// Creates and updates the system bill that carries a partner's opening debt, and copies changed
// names and codes into existing rows. An OpeningBillKind supplies the table, the code kind and the
// error texts, so sales and purchases share one insert path. The insert runs in its own
// transaction object and commits only at the end, after the partner's debt has been moved where
// that applies. Results below zero are failures with the reason in strError.
const OpeningBillKind kSaleOpeningBill = {u"SaleBills", u"XSD", u"查询客户资料数据时错误!",
                                          u"查询客户资料数据时错误!", true};
const OpeningBillKind kPurOpeningBill = {u"PurBills", u"JHD", u"查询供应商资料数据时错误!",
                                         u"新增虚拟单据失败！", false};

// Without partner data the name and code are read from Companies and the partner's debt is raised
// as well. With partner data the lookup and the debt change are both left out, and its billCode
// pointer must be valid, as it is read and later written.
int InsertOpeningBill(CppSQLite3DB& db, const OpeningBillKind& kind, const CString& strAmount,
                      int iCompanyID, CString& strError, const OpeningBillPartner* partner) {
    double opening = 0;
    CString strReason;
    // An empty amount is accepted and counts as 0.
    if (!ReadNumberInput(strAmount, u"期初欠款", opening, strReason, EmptyNumber::Zero)) {
        return FailWith(strReason, strError);
    }
    CSysBLL sysBLL;
    CString sql = u"select CompanyName, CompanyCode from Companies where CompanyID=?";
    // Holds the text for a failure that isn't a database error. It changes together with sql as
    // the work moves from lookup to insert, so the handlers below report the step that was
    // reached.
    const char16_t* failure = kind.partnerError;
    try {
        CSQLiteTransaction transaction(db);
        CString strCode;
        if (partner != nullptr && !partner->billCode->IsEmpty()) {
            strCode = *partner->billCode;
        } else {
            strCode = sysBLL.GetBillCode(db, kind.codeKind, sysBLL.GetSysStartDate());
        }
        if (strCode.IsEmpty()) {
            // GetBillCode has reported its failure; a bill without a number is none.
            strError = kind.insertError;
            return -1;
        }
        CString strName;
        CString strCompanyCode;
        if (partner != nullptr) {
            strName = partner->name;
            strCompanyCode = partner->code;
        } else {
            CppSQLite3Query query = db.execQuery(sql, iCompanyID);
            if (!query.eof()) {
                strName = query.getStringField(0);
                strCompanyCode = query.getStringField(1);
            }
        }
        // The number is read back from the stored text, so that the debt moves by exactly the
        // amount the bill shows, whatever rounding AmountText applies.
        const CString strStored = AmountText(opening);
        const double amount = _tstof(strStored);

        failure = kind.insertError;
        // IsSystem 1 keeps this bill out of the bill lists, which ask for 0. The amount is stored
        // as bill, discounted and owed amount with nothing paid, so all of it is open.
        sql = CString(u"insert into ") + kind.table +
              u" (BillCode, BillType, CompanyID, CompanyCode, CompanyName, BillAmount, "
              u"DiscountAmount, OweAmount, GetAmount, IsSystem, BillDate, UserID, UserName, "
              u"CreateDate, LastUpdateDate, Remark) values (?, 0, ?, ?, ?, ?, ?, ?, '0.00', 1, "
              u"?, 0, 'Admin', ?, ?, '虚拟单据')";
        // Dated by the local clock, as every other stamp (the database's date() is UTC).
        const CString today = sysBLL.GetTimeNowShort();
        db.execDML(sql, strCode, iCompanyID, strCompanyCode, strName, strStored, strStored,
                   strStored, sysBLL.GetSysStartDate(), today, today);
        if (amount != 0.0 && partner == nullptr) {
            CCustomerBLL customerBLL;
            // Returning here skips the commit, so the bill isn't kept without its debt.
            if (customerBLL.AddCurrentAmount(db, iCompanyID, amount, strError) < 1) {
                return -1;
            }
        }
        transaction.commit();
        // The number is handed back only after the commit, so a failed call leaves the caller's
        // text alone.
        if (partner != nullptr) {
            *partner->billCode = strCode;
        }
        return 1;
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        if (kind.logDatabaseError) {
            WriteLogFormat(u"执行失败:%s", sql);
        }
        return -1;
    } catch (const std::exception&) {
        strError = failure;
        return -1;
    }
}

int UpdateOpeningBill(CppSQLite3DB& db, const char16_t* table, CString strAmount, int iCompanyID,
                      CString& strError) {
    strAmount.Trim();
    double opening = 0;
    CString strReason;
    if (!ReadNumberInput(strAmount, u"期初欠款", opening, strReason, EmptyNumber::Zero)) {
        return FailWith(strReason, strError);
    }
    try {
        const CString strStored = AmountText(opening);
        // Affects only the partner's system bill, not its ordinary ones. The result 1 means that
        // the statement ran; the number of changed rows isn't looked at.
        db.execDML(CString(u"update ") + table +
                       u" set BillAmount=?, OweAmount=?, DiscountAmount=?, GetAmount=0 where "
                       u"CompanyID=? and IsSystem=1",
                   strStored, strStored, strStored, iCompanyID);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
        return -1;
    } catch (const std::exception&) {
        strError = u"更新虚拟单据数据失败!";
        return -1;
    }
}

// The statement must take name, code and id in this order. The result is the number of changed
// rows, so 0 is a success without matching rows.
int CopyNameIntoRows(CppSQLite3DB& db, const char16_t* sql, int iID, CString strName,
                     CString strCode, const char16_t* failure, bool clean, bool log,
                     CString& strError) {
    if (clean) {
        CSysBLL::GetSafeString(strName);
        CSysBLL::GetSafeString(strCode);
    }
    try {
        return db.execDML(sql, strName, strCode, iID);
    } catch (const CppSQLite3Exception& e) {
        // The failure text brings a line break and the format adds another, which leaves a blank
        // line before the database message.
        strError.Format(u"%s\r\n%s", CString(failure) + u"\r\n", e.errorMessage());
    } catch (const std::exception&) {
        strError = failure;
    }
    if (log) {
        WriteLogLine(strError);
    }
    return -1;
}
