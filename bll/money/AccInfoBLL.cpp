// CAccInfoBLL: settlement accounts, their balances and opening entries.

#include "AccInfoBLL.h"

#include "AccountBLL.h"
#include "FailWith.h"
#include "MessageBox.h"
#include "NumberInput.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

namespace {

// The opening entry and the monthly figures are both posted under this direction; they have to use
// the same text.
const char16_t* const kIncome = u"收入";
const char16_t* const kOpeningItem = u"账户操作";
// Only UpdateAccountData compares against this name, to let the cash account do without an
// existing opening entry.
const char16_t* const kCash = u"现金";
// System accounts come first, then the rest by search code. The leading space is needed because
// the text is appended directly to the preceding SQL.
const char16_t* const kOrder = u" order by IsSystem desc, SearchCode asc";

// The opening entry of an account: the core insert's result.
int InsertOpeningEntry(CppSQLite3DB& db, const CString& strName, int iSettleAcctID,
                       const CString& strDate, double amount, CString& strError) {
    // The description is the account name followed by a fixed word. The result of InsertAccount is
    // passed on unchanged, and both callers accept only 1 as success.
    CString strDesp;
    strDesp.Format(u"%s操作", strName);
    CAccountBLL journal;
    return journal.InsertAccount(db, strName, iSettleAcctID, 4, u"", kIncome, strDate, strDesp, u"",
                                 kOpeningItem, 0, amount, strError);
}

// Runs an account lookup with one bound value, text or number. The condition must begin with a
// space and hold exactly one placeholder. After an error the query returned is a null one, so
// callers test isNull for failure before they test eof for no match.
template <typename Value>
CppSQLite3Query AccountQuery(CppSQLite3DB& db, const CString& where, const Value& value,
                             CString& strError) {
    try {
        CppSQLite3Statement statement =
            db.compileStatement(u"select * from SettleAcct" + where + kOrder);
        statement.bindAll(value);
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

} // namespace

// The same name under another account type does not count. A result of 0 also follows a database
// error, and then only strError shows the difference.
int CAccInfoBLL::IsAccExist(CppSQLite3DB& db, CString strName, int iType, CString& strError) {
    try {
        return db.execScalar(u"select count(*) from SettleAcct where SettleAcctName=? and "
                             u"SettleAcctType=?",
                             strName, iType) > 0
                   ? 1
                   : 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 0;
    }
}

// Looks at the name across all account types and, unlike IsAccExist, reports a database error with
// a value of its own, -1.
int CAccInfoBLL::IsExistByAcNAme(CppSQLite3DB& db, CString strName, CString& strError) {
    try {
        return db.execScalar(u"select count(*) from SettleAcct where SettleAcctName=?", strName) > 0
                   ? 1
                   : 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return -1;
    }
}

// Read the result with care: 0 stands for a system account and 1 for an ordinary or unknown one.
// An error also gives 0, so DeleteBaseData refuses an account whose flag it could not read.
int CAccInfoBLL::ISSysItem(CppSQLite3DB& db, int iSettleAcctID) {
    try {
        return db.execScalarStr(u"select IsSystem from SettleAcct where SettleAcctID=?",
                                iSettleAcctID) == u"1"
                   ? 0
                   : 1;
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        return 0;
    }
}

// Returns 1 when the account is free and 0 when a sale bill, a purchase bill or a journal entry
// names it. Journal entries of ProjectType 4 are left out of the count. The search ends at the
// first hit, and an error counts as in use.
int CAccInfoBLL::CheckAccUse(CppSQLite3DB& db, CString strName) {
    try {
        for (const char16_t* sql :
             {u"select count(*) from SaleBills where SettleAcctName=?",
              u"select count(*) from PurBills where SettleAcctName=?",
              u"select count(*) from Account where SettleAcctName=? and ProjectType<>4"}) {
            if (db.execScalar(sql, strName) > 0) {
                return 0;
            }
        }
        return 1;
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        return 0;
    }
}

// Returns 0 when done, 1 on failure and 2 for a system account. An ID text that is not a number
// becomes 0 and is then looked up like any other ID.
int CAccInfoBLL::DeleteBaseData(CppSQLite3DB& db, CString strID, CString& strError) {
    const int iSettleAcctID = _ttoi(strID);
    if (ISSysItem(db, iSettleAcctID) == 0) {
        return 2;
    }
    try {
        CSQLiteTransaction transaction(db);
        // The opening amount, date and name must be read before the row is deleted, since the
        // monthly update below still needs them.
        double initAmount = 0.0;
        CString strCreateDate;
        CString strName;
        {
            CppSQLite3Query query = GetBaseDataByAccID(db, iSettleAcctID, strError);
            if (query.isNull()) {
                return 1;
            }
            if (!query.eof()) {
                initAmount = _tstof(query.getStringField(u"InitAmount"));
                strCreateDate = query.getStringField(u"CreateDate");
                strName = query.getStringField(u"SettleAcctName");
            }
        }
        // If no row was deleted there is no month to correct, and the method still commits and
        // returns 0. When the monthly update fails, it returns before the commit.
        if (db.execDML(u"delete from SettleAcct where SettleAcctID=?", iSettleAcctID) > 0) {
            CAccountBLL journal;
            if (journal.UpdateAccountMonth(db, strCreateDate, kIncome, strName, iSettleAcctID,
                                           initAmount, strError) < 0) {
                return 1;
            }
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// Creates an account of type 1 together with its opening journal entry and monthly figure. It
// returns 0 when done, 1 for rejected input or a failed step, 2 if the new row cannot be found
// again, and -1 if the opening entry fails.
int CAccInfoBLL::InsertLIstData(CppSQLite3DB& db, int /*iType*/, CString strName,
                                CString strBankName, CString strBankNo, CString strAmount,
                                CString& strError) {
    if (strName.IsEmpty()) {
        return 1;
    }
    // The check uses type 1 because the insert below always stores that type.
    if (IsAccExist(db, strName, 1, strError) != 0) {
        strError = u"已经存在,请确认!";
        return 1;
    }
    double amount = 0;
    CString strReason;
    if (!ReadNumberInput(strAmount, u"期初余额", amount, strReason, EmptyNumber::Zero)) {
        FailWith(strReason, strError);
        return 1;
    }
    CSysBLL sysBLL;
    CSysBLL::GetSafeString(strName);
    CSysBLL::GetSafeString(strBankName);
    CString strSearchCode;
    sysBLL.GetFirstPY(strName, strSearchCode);
    try {
        CSQLiteTransaction transaction(db);
        const CString now = sysBLL.GetTimeNowLong();
        // With no movements yet, the current balance equals the opening one, so the amount is
        // written twice. UpdateBaseData later relies on the difference between these two columns.
        const int stored = db.execDML(
            u"insert into SettleAcct (SettleAcctName, SearchCode, BankName, BankNo, "
            u"SettleAcctType, InitAmount, CurAmount, IsDisable, IsDelete, IsSystem, UserID, "
            u"CreateDate, LastUpdateDate) values (?, ?, ?, ?, 1, ?, ?, 0, 0, 0, 0, ?, ?)",
            strName, strSearchCode, strBankName, strBankNo, AmountText(amount), AmountText(amount),
            now, now);
        if (stored > 0) {
            int iSettleAcctID = 0;
            {
                // The journal entry needs the ID that the insert has just assigned, so the row is
                // read back by name. The inner block closes the query before anything more is
                // written.
                CppSQLite3Query query = GetBaseDataByName(db, strName, strError);
                if (query.isNull()) {
                    return 1;
                }
                if (query.eof()) {
                    return 2;
                }
                iSettleAcctID = query.getIntField(u"SettleAcctID", 0);
            }
            const CString strDate = sysBLL.GetTimeNowShort();
            CString strEntryError;
            // The detailed reason goes to the log, while the user sees only a code. Returning here
            // skips the commit.
            if (InsertOpeningEntry(db, strName, iSettleAcctID, strDate, amount, strEntryError) !=
                1) {
                WriteLogLine(strEntryError);
                AfxMessageBox(u"SQLERROR 004004004701", MB_OK);
                return -1;
            }
            CAccountBLL journal;
            if (journal.UpdateAccountMonth(db, strDate, kIncome, strName, iSettleAcctID, 0.0,
                                           strError) < 0) {
                return 1;
            }
        }
        // Commits only after the account, its opening entry and the monthly figure have all been
        // written; each failure above leaves before this point.
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

// Subtracts the amount from the current balance: 100 with an amount of 30 becomes 70, and with -30
// it becomes 130. It returns the number of rows changed, so 0 means an unknown name or no write
// requested, and -1 an error.
int CAccInfoBLL::UpdateBaseAccount(CppSQLite3DB& db, CString strName, double amount,
                                   CString& strError, int iWrite) {
    CSysBLL::GetSafeString(strName);
    try {
        const CString now = CSysBLL().GetTimeNowLong();
        double current = 0.0;
        {
            CppSQLite3Statement read = db.compileStatement(
                u"select CurAmount from SettleAcct where SettleAcctName=? limit 1");
            read.bindAll(strName);
            CppSQLite3Query query = read.execQuery();
            if (!query.eof()) {
                current = query.getFloatField(0, 0.0);
            }
        }
        // With iWrite at 0 the balance is read but not changed, so the call only shows whether the
        // read works.
        if (iWrite == 0) {
            return 0;
        }
        return db.execDML(
            u"update SettleAcct set CurAmount=?, LastUpdateDate=? where SettleAcctName=?",
            AmountText(current - amount), now, strName);
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return -1;
    }
}

// A non-negative ID selects the account by ID and may rename it; a negative one selects it by name
// and sets the opening and the current balance to the same amount. With iCascade at 1, the new
// name and opening figure are carried into the dependent tables.
int CAccInfoBLL::UpdateBaseData(CppSQLite3DB& db, int iSettleAcctID, CString strType,
                                CString strName, CString strBankName, CString strBankNo,
                                CString strAmount, CString& strError, int iCascade) {
    double amount = 0;
    CString strReason;
    if (!ReadNumberInput(strAmount, u"账户余额", amount, strReason, EmptyNumber::Zero)) {
        FailWith(strReason, strError);
        return 1;
    }
    for (CString* text : {&strName, &strBankName, &strBankNo, &strType}) {
        CSysBLL::GetSafeString(*text);
    }
    try {
        CSQLiteTransaction transaction(db);
        const CString now = CSysBLL().GetTimeNowLong();
        double newInit = amount;
        int changed = 0;
        if (iSettleAcctID >= 0) {
            // The entered amount is the new current balance, and the opening balance moves by the
            // same step. With an opening of 100 and a current balance of 150, entering 180 gives
            // an opening of 180+100-150=130, and the movements still come to 50.
            double oldCur = 0.0;
            double oldInit = 0.0;
            {
                CppSQLite3Query query = GetBaseDataByAccID(db, iSettleAcctID, strError);
                if (query.isNull()) {
                    return 1;
                }
                if (!query.eof()) {
                    oldCur = _tstof(query.getStringField(u"CurAmount"));
                    oldInit = _tstof(query.getStringField(u"InitAmount"));
                }
            }
            strError.Empty();
            // The movements since opening stay as they are.
            newInit = amount + oldInit - oldCur;
            changed = db.execDML(u"update SettleAcct set SettleAcctType=?, SettleAcctName=?, "
                                 u"BankName=?, BankNo=?, CurAmount=?, InitAmount=?, "
                                 u"LastUpdateDate=? where SettleAcctID=?",
                                 _ttoi(strType), strName, strBankName, strBankNo,
                                 AmountText(amount), AmountText(newInit), now, iSettleAcctID);
        } else {
            changed = db.execDML(u"update SettleAcct set SettleAcctType=?, BankName=?, "
                                 u"BankNo=?, CurAmount=?, InitAmount=?, LastUpdateDate=? "
                                 u"where SettleAcctName=?",
                                 _ttoi(strType), strBankName, strBankNo, AmountText(amount),
                                 AmountText(amount), now, strName);
        }
        // The order matters: the tables take the new name first, because UpdateAccountData then
        // finds the account and its opening entry by that name. An update that matched no account
        // skips the cascade.
        if (changed > 0 && iCascade == 1) {
            for (const char16_t* table : {u"Account", u"AccountMonth", u"PurBills", u"SaleBills"}) {
                db.execDML(CString(u"update ") + table +
                               u" set SettleAcctName=? where SettleAcctID=?",
                           strName, iSettleAcctID);
            }
            CString strEntryError;
            const bool replaced = UpdateAccountData(db, strName, newInit, strEntryError, 0) == 1;
            if (!replaced || iSettleAcctID < 0) {
                AfxMessageBox(u"SQLERROR 004004004702", MB_OK);
            }
            if (!replaced) {
                // A balance whose opening entry disagrees is not kept (logged where it failed).
                strError = strEntryError;
                return -1;
            }
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return 1;
    }
}

int CAccInfoBLL::UpdateBaseData(CppSQLite3DB& /*db*/, int /*iSettleAcctID*/, CString /*strName*/,
                                CString /*strType*/, CString& /*strError*/) {
    return 0;
}

// Replaces the opening entry by deleting the old one and inserting one with the new amount under
// the old date. It returns 1 when done, 2 if no account has that name and -1 on failure.
// UpdateBaseData calls it while its own transaction is still open.
int CAccInfoBLL::UpdateAccountData(CppSQLite3DB& db, CString strName, double amount,
                                   CString& strError, int iReverse) {
    // Collects messages from the lookups, so the caller's strError changes only when the method
    // really fails.
    CString strLocal;
    try {
        CSQLiteTransaction transaction(db);
        int iSettleAcctID = 0;
        {
            CppSQLite3Query query = GetBaseDataByName(db, strName, strLocal);
            if (query.isNull()) {
                strError = strLocal;
                return -1;
            }
            if (query.eof()) {
                return 2;
            }
            iSettleAcctID = query.getIntField(u"SettleAcctID", 0);
        }
        CAccountBLL journal;
        int iAccountID = 0;
        CString strDate;
        bool found = false;
        {
            CppSQLite3Query entry = journal.GetACIDBySetAccName(db, strName, strLocal);
            if (entry.isNull()) {
                strError = strLocal;
                return -1;
            }
            if (!entry.eof()) {
                found = true;
                iAccountID = entry.getIntField(0, 0);
                strDate = entry.getStringField(1);
            }
        }
        const bool cash = strName == kCash;
        // An ordinary account without an opening entry is an error; for the cash account the
        // method goes on and creates one.
        if (!found && !cash) {
            strError = strLocal;
            WriteLogLine(strError);
            return -1;
        }
        // A failed delete stops the replacement, except for cash. Inserting after an ignored
        // failure on another account would leave two opening entries.
        if (found && journal.DeleteAccount(db, iAccountID, strLocal, iReverse) < 0 && !cash) {
            strError = strLocal;
            WriteLogLine(strError);
            return -1;
        }
        if (strDate.IsEmpty()) {
            // The seeded cash account has no opening entry to take the date from.
            strDate = CSysBLL().GetTimeNowShort();
        }
        // Runs only after the old entry is gone, and takes the ID from the account row, so the
        // entry is linked by ID as well as by name.
        const int result =
            InsertOpeningEntry(db, strName, iSettleAcctID, strDate, amount, strLocal);
        if (result != 1) {
            strError = strLocal;
            WriteLogLine(strError);
            return -1;
        }
        transaction.commit();
        return result;
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return -1;
    }
}

// Returns accounts of every type, including those marked IsDisable or IsDelete; a caller that
// wants to hide them must filter the rows.
CppSQLite3Query CAccInfoBLL::GetBaseData(CppSQLite3DB& db, CString& strError) {
    try {
        return db.execQuery(CString(u"select * from SettleAcct") + kOrder);
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// Finds the key anywhere in the name or the search code. Because instr is used and not LIKE, "%"
// and "_" in the key are ordinary characters and upper and lower case differ. The key is bound
// twice, once for each column.
CppSQLite3Query CAccInfoBLL::GetAccDateForList(CppSQLite3DB& db, CString strKey,
                                               CString& strError) {
    try {
        CppSQLite3Statement statement = db.compileStatement(
            CString(u"select * from SettleAcct where instr(SettleAcctName, ?)>0 or "
                    u"instr(SearchCode, ?)>0") +
            kOrder);
        statement.bindAll(strKey, strKey);
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"执行查询往来单位资资料时SQL报错,sql:%s", e.errorMessage());
        WriteLogLine(strError);
        return CppSQLite3Query();
    }
}

// The name must match exactly. A null query means that the lookup failed, and one at eof that
// there is no such account.
CppSQLite3Query CAccInfoBLL::GetBaseDataByName(CppSQLite3DB& db, CString strName,
                                               CString& strError) {
    return AccountQuery(db, u" where SettleAcctName=?", strName, strError);
}

// Follows the same rule for failure and no match as the lookup by name; DeleteBaseData and
// UpdateBaseData depend on it.
CppSQLite3Query CAccInfoBLL::GetBaseDataByAccID(CppSQLite3DB& db, int iSettleAcctID,
                                                CString& strError) {
    return AccountQuery(db, u" where SettleAcctID=?", iSettleAcctID, strError);
}
