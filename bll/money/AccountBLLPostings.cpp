// CAccountBLL: journal postings, monthly totals and their reversal.

#include "AccountBLL.h"

#include "AccInfoBLL.h"
#include "BaseBLL.h"
#include "CustomerBLL.h"
#include "FailWith.h"
#include "NumberInput.h"
#include "SQLiteTransaction.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

#include <vector>

namespace {

// Books money movements as rows of the journal table Account and adds their amounts to the
// account's row in AccountMonth. Daily sales and purchases pass through DailyTotal, receipts and
// payments through RecPay, manual entries through the shorter InsertAccount; new rows come from
// the longer InsertAccount, and UpdateAccountMonth follows. An edit deletes the old entry, undoing
// each row through UpdateSettleAcctByDelete, and then posts the new values. The methods share
// nothing but the database. Savepoints nest, so an outer step that fails also takes back inner
// steps that had already committed.
const char16_t* const kIncome = u"收入";

// The texts of one direction of the daily totals and of the receipts and payments.
struct Direction {
    // Stored in Account.AccountType. InsertAccount and UpdateAccountMonth compare it with kIncome
    // to choose the amount column, so it has to agree with amountColumn below.
    const char16_t* accountType;
    const char16_t* dailyDesp;
    const char16_t* dailyPartner;
    // Name of the Project row that a new daily row is joined to; InsertAccount creates the item
    // when no enabled one of this name and type exists.
    const char16_t* dailyItem;
    // Concatenated into the SQL of DailyTotal, since a column name cannot be bound as a parameter.
    // It must therefore stay a fixed column name and never carry input.
    const char16_t* amountColumn;
    const char16_t* recPayItem;
    // Partner type handed to InsertCompany: 1 for the income side, 2 for the expense side, the
    // same choice InsertAccount makes when it creates a partner.
    int companyType;
};

// Filled by position, so the order of the values must follow the order of the fields in Direction.
const Direction kSale = {
    kIncome, u"销售货品", u"零售客户", u"销售收入", u"InAmount", u"收订金/欠款", 1};
const Direction kPurchase = {
    u"支出", u"购进货品", u"零散供应商", u"进货支出", u"OutAmount", u"付订金/欠款", 2};

// Runs the steps in one savepoint, kept only when their result is not negative.
template <typename Steps> int AllOrNothing(CppSQLite3DB& db, CString& strError, Steps steps) {
    // Only commit keeps the work: a negative result returns with the transaction object
    // uncommitted, and its destruction undoes the steps. A result of 0 counts as success and is
    // committed, so steps that regard 0 as a failure must turn it into a negative number
    // themselves. Exceptions other than CppSQLite3Exception pass through to the caller.
    try {
        CSQLiteTransaction transaction(db);
        const int result = steps();
        if (result >= 0) {
            transaction.commit();
        }
        return result;
    } catch (const CppSQLite3Exception& e) {
        return FailWith(e, strError);
    }
}

// Keeps one journal row per day and direction: the first bill of the day inserts it, later ones
// add to it. Sales of 100 and then 50 on one day leave a single row with InAmount 150. The month's
// total is raised by each amount separately, under the settlement account of that bill.
int DailyTotal(CAccountBLL& service, CppSQLite3DB& db, const Direction& kind,
               const CString& strSettleAcctName, int iSettleAcctID, const CString& strBillDate,
               const CString& strAmount, CString& strError) {
    double amount = 0;
    CString strReason;
    if (!ReadNumberInput(strAmount, u"金额", amount, strReason)) {
        return FailWith(strReason, strError);
    }
    try {
        CSQLiteTransaction transaction(db);
        // The half-open range also catches dates stored with a time: for 2024-03-05 it accepts
        // texts from "2024-03-05" up to but not including "2024-03-06". ProjectType 1 marks the
        // daily rows, so manual entries and receipts of the same day are not added to.
        CppSQLite3Statement find = db.compileStatement(
            u"select FID from Account where ProjectType=1 and AccountType=?1 and "
            u"AccountDate>=date(?2) and AccountDate<date(?2, '+1 day') order by FID limit 1");
        find.bindAll(CString(kind.accountType), strBillDate);
        const int iFID = ScalarInt(find);
        if (iFID > 0) {
            // ifnull is needed because NULL plus a number is NULL in SQL, which would lose the
            // amount.
            db.execDML(CString(u"update Account set ") + kind.amountColumn + u"=ifnull(" +
                           kind.amountColumn + u", 0)+? where FID=?",
                       AmountText(amount), iFID);
        } else if (service.InsertAccount(db, u"", -1, 1, u"", kind.accountType, strBillDate,
                                         kind.dailyDesp, kind.dailyPartner, kind.dailyItem, 1,
                                         amount, strError) <= 0) {
            // InsertAccount logged what it caught; the text is only passed on.
            return -1;
        }
        // Returning before the commit also takes back the daily row changed above, so the journal
        // and the month do not drift apart.
        if (service.UpdateAccountMonth(db, strBillDate, kind.accountType, strSettleAcctName,
                                       iSettleAcctID, amount, strError) < 0) {
            return -1;
        }
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        return FailWith(e, strError);
    }
}

// Posts a receipt or payment in three steps that stand or fall together: the journal row
// (ProjectType 2), the partner's debt, the month's total. A receipt of 300 gives a row with
// InAmount 300, lowers the partner's debt by 300 and adds 300 to the month's income and balance.
int RecPay(CAccountBLL& service, CppSQLite3DB& db, const Direction& kind,
           const CString& strSettleAcctName, int iSettleAcctID, const CString& strCompanyName,
           const CString& strDate, const CString& strAccountCode, const CString& strAccountDesp,
           double amount, CString& strError) {
    CString strReason;
    if (!CheckNumberInput(amount, u"金额", strReason)) {
        return FailWith(strReason, strError);
    }
    return AllOrNothing(db, strError, [&]() {
        // InsertAccount answers 0 when the item cannot be joined. That must stop the posting too,
        // or the debt would fall without a journal row to show for it.
        if (service.InsertAccount(db, strSettleAcctName, iSettleAcctID, 2, strAccountCode,
                                  kind.accountType, strDate, strAccountDesp, strCompanyName,
                                  kind.recPayItem, 1, amount, strError) <= 0) {
            WriteLogLine(strError);
            return -1;
        }
        CCustomerBLL customers;
        // The journal row holds the partner's ID, but InsertAccount returns only a row count, so
        // the ID is looked up again by name. For a non-empty name the partner exists by now, as
        // InsertAccount creates a missing one before it writes the row.
        CppSQLite3Statement find =
            db.compileStatement(u"select CompanyID from Companies where CompanyName=? limit 1");
        find.bindAll(strCompanyName);
        int iCompanyID = ScalarInt(find);
        if (iCompanyID <= 0) {
            iCompanyID = customers.InsertCompany(db, strCompanyName, kind.companyType, strError);
            if (iCompanyID <= 0) {
                WriteLogLine(strError);
                return -1;
            }
        }
        if (customers.DecCurrentAmount(db, iCompanyID, amount, strError) < 0) {
            WriteLogLine(strError);
            return -1;
        }
        const int result = service.UpdateAccountMonth(
            db, strDate, kind.accountType, strSettleAcctName, iSettleAcctID, amount, strError);
        return result < 0 ? -1 : result;
    });
}

// Replaces an entry by undoing it and posting it anew. DeleteAccount and RecPay each commit a
// savepoint of their own, but both lie inside this one: if the new posting fails, the old entry
// and its effects on totals, debt and balance come back.
int UpdateRecPay(CAccountBLL& service, CppSQLite3DB& db, const Direction& kind, int iAccountID,
                 const CString& strCompanyName, const CString& strDate,
                 const CString& strAccountCode, const CString& strAccountDesp, double amount,
                 CString& strError, const CString& strSettleAcctName, int iSettleAcctID) {
    CString strReason;
    // Checked before anything is touched, so a bad amount is refused without first deleting and
    // restoring the old entry.
    if (!CheckNumberInput(amount, u"金额", strReason)) {
        return FailWith(strReason, strError);
    }
    return AllOrNothing(db, strError, [&]() {
        if (service.DeleteAccount(db, iAccountID, strError, 1) < 0) {
            return -1;
        }
        const int result =
            RecPay(service, db, kind, strSettleAcctName, iSettleAcctID, strCompanyName, strDate,
                   strAccountCode, strAccountDesp, amount, strError);
        return result < 0 ? -1 : result;
    });
}

} // namespace

// Chooses the AccountID that groups the rows of one entry. A non-empty code already in the journal
// returns that entry's number, which lets a second row join the first; otherwise a new number is
// derived. The partner name has no influence.
int CAccountBLL::GetAccoutIDByRecPay(CppSQLite3DB& db, CString /*strCompanyName*/,
                                     CString strAccountCode) {
    int iAccountID = 0;
    try {
        if (!strAccountCode.IsEmpty()) {
            CppSQLite3Statement same = db.compileStatement(
                u"select AccountID from Account where AccountCode=? order by FID limit 1");
            same.bindAll(strAccountCode);
            CppSQLite3Query query = same.execQuery();
            if (!query.eof()) {
                return query.getIntField(0, 0);
            }
        }
        // sqlite_sequence keeps the largest automatic key handed out for the table even after rows
        // are deleted, so numbers of removed entries are normally not given out again. With seq at
        // 41 the new entry becomes 42.
        CppSQLite3Statement sequence =
            db.compileStatement(u"select seq from sqlite_sequence where name='Account'");
        iAccountID = ScalarInt(sequence) + 1;
        // AccountID is written by this code and not by SQLite, so it can run ahead of the
        // automatic key. If 42 is already taken and the largest AccountID is 50, the entry gets
        // 51.
        CppSQLite3Statement taken =
            db.compileStatement(u"select count(*) from Account where AccountID=?");
        taken.bindAll(iAccountID);
        if (ScalarInt(taken) > 0) {
            CppSQLite3Statement largest =
                db.compileStatement(u"select ifnull(max(AccountID), 0) from Account");
            iAccountID = ScalarInt(largest) + 1;
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
    }
    // Entry numbers start at 1; 0 serves as "no entry" here.
    return iAccountID == 0 ? 1 : iAccountID;
}

// The core insert behind the other postings. It first makes sure that the item and the partner
// exist, then writes the row by selecting from their tables. It opens no savepoint of its own, so
// the callers in this file wrap it in one: an item or partner created on the way is then undone
// together with a failed posting.
int CAccountBLL::InsertAccount(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                               int iProjectType, CString strAccountCode, CString strAccountType,
                               CString strAccountDate, CString strAccountDesp,
                               CString strCompanyName, CString strProjectName, int iIsSystem,
                               double amount, CString& strError) {
    CString strReason;
    if (!CheckNumberInput(amount, u"金额", strReason)) {
        return FailWith(strReason, strError);
    }
    try {
        CSysBLL sysBLL;
        const CString now = sysBLL.GetTimeNowLong();
        // Any type other than kIncome is treated as expense. One of the two amount columns gets
        // the amount and the other zero: an expense of 80 is stored as InAmount 0 and OutAmount
        // 80.
        const bool income = strAccountType == kIncome;
        const CString inAmount = AmountText(income ? amount : 0.0);
        const CString outAmount = AmountText(income ? 0.0 : amount);
        // An empty item name skips the creation, but the insert below still joins on it, so
        // without a Project row of empty name the result is 0 rows.
        if (!strProjectName.IsEmpty()) {
            CppSQLite3Statement enabled = db.compileStatement(
                u"select count(*) from Project where ProjectName=? and AccountType=? and "
                u"IsDisable=0");
            // Counts only enabled items of this very type, so a disabled item, or one of the same
            // name under the other type, also leads to InsertProject.
            enabled.bindAll(strProjectName, strAccountType);
            if (ScalarInt(enabled) == 0) {
                CBaseBLL baseBLL;
                int iOutcome = 0;
                CString strItemError;
                // The outcome decides how to go on: 1 refuses the name with -3, 2 enables the
                // existing item again through DisableProject with false, and 0 goes on unless an
                // error text came back.
                baseBLL.InsertProject(db, strProjectName, strAccountType, iOutcome, strItemError);
                if (iOutcome == 1) {
                    strError = CString(u"收支项目名称为“") + strProjectName + u"”已经存在，请确认!";
                    return -3;
                }
                if (iOutcome == 2 &&
                    baseBLL.DisableProject(db, strProjectName, false, strItemError) != 0) {
                    strError = strItemError;
                    return -1;
                }
                if (iOutcome == 0 && !strItemError.IsEmpty()) {
                    strError = strItemError;
                    return -1;
                }
            }
        }
        if (!strCompanyName.IsEmpty()) {
            CppSQLite3Statement partner =
                db.compileStatement(u"select count(*) from Companies where CompanyName=?");
            partner.bindAll(strCompanyName);
            if (ScalarInt(partner) == 0) {
                CCustomerBLL customers;
                CString strPartnerError;
                // A partner that turns up first in the journal is created with the type that fits
                // the direction: 1 for income, 2 for expense.
                if (customers.InsertCompany(db, strCompanyName, income ? 1 : 2, strPartnerError) <=
                    0) {
                    strError = CString(u"新增往来单位名称为“") + strCompanyName + u"”失败!";
                    return -2;
                }
            }
        }
        // Has to run before the insert: the lookup by code must see only the rows that are already
        // there.
        const int iAccountID = GetAccoutIDByRecPay(db, strCompanyName, strAccountCode);
        // The item (and the partner) are joined in: without them no row is written.
        const CString columns =
            u"insert into Account (AccountID, AccountDate, AccountCode, CompanyID, CompanyCode, "
            u"CompanyName, SettleAcctID, SettleAcctName, ProjectID, ProjectName, ProjectType, "
            u"AccountType, InAmount, OutAmount, AccountDesp, IsSystem, IsDelete, SyncState, "
            u"UserID, UserName, CreateDate, LastUpdateDate, Remark) ";
        // The order by puts the item of the same type first, since P.AccountType<>? is 0 for a
        // match and 1 otherwise; an item of the other type is used only when no better one exists.
        // limit 1 keeps duplicate names from writing several rows. Without a partner, Companies is
        // left out of the join and its ID and code are stored as empty texts.
        const CString sql =
            strCompanyName.IsEmpty()
                ? columns + u"select ?, ?, ?, '', '', ?, ?, ?, P.ProjectID, ?, ?, ?, ?, ?, ?, ?, "
                            u"0, 0, '', '', ?, ?, '' from Project P where P.ProjectName=? "
                            u"order by P.AccountType<>?, P.ProjectID limit 1"
                : columns + u"select ?, ?, ?, C.CompanyID, C.CompanyCode, ?, ?, ?, P.ProjectID, "
                            u"?, ?, ?, ?, ?, ?, ?, 0, 0, '', '', ?, ?, '' from Project P, "
                            u"Companies C where P.ProjectName=? and C.CompanyName=? "
                            u"order by P.AccountType<>?, P.ProjectID, C.CompanyID limit 1";
        CppSQLite3Statement insert = db.compileStatement(sql);
        // These 16 values fill the select list and the item name in the where clause, in the order
        // of the question marks. Any change to the column list has to be repeated in both variants
        // of the statement and here.
        insert.bindAll(iAccountID, strAccountDate, strAccountCode, strCompanyName, iSettleAcctID,
                       strSettleAcctName, strProjectName, iProjectType, strAccountType, inAmount,
                       outAmount, strAccountDesp, iIsSystem, now, now, strProjectName);
        // The remaining places depend on the variant: without a partner the type is parameter 17;
        // with one, the partner name is 17 and the type 18.
        int param = 16;
        if (!strCompanyName.IsEmpty()) {
            insert.bind(++param, strCompanyName);
        }
        insert.bind(++param, strAccountType);
        return insert.execDML();
    } catch (const CppSQLite3Exception& e) {
        return FailWith(e, strError);
    }
}

// Manual entry: the core insert with IsSystem 0, followed by the monthly total. The two overloads
// differ in argument order, with iProjectType last here but fourth after the connection's account
// name and ID in the core, so calls need care.
int CAccountBLL::InsertAccount(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                               CString strAccountType, CString strAccountDate,
                               CString strAccountCode, CString strAccountDesp,
                               CString strCompanyName, CString strProjectName, double amount,
                               CString& strError, int iProjectType) {
    CString strReason;
    if (!CheckNumberInput(amount, u"金额", strReason)) {
        return FailWith(strReason, strError);
    }
    try {
        return AllOrNothing(db, strError, [&]() {
            const int inserted =
                InsertAccount(db, strSettleAcctName, iSettleAcctID, iProjectType, strAccountCode,
                              strAccountType, strAccountDate, strAccountDesp, strCompanyName,
                              strProjectName, 0, amount, strError);
            if (inserted < 0) {
                WriteLogLine(strError);
                // Passed on unchanged, so the caller can still tell a refused item name (-3) from
                // a failed partner creation (-2).
                return inserted;
            }
            if (inserted == 0) {
                // No item: no entry, so no monthly total either.
                return 0;
            }
            const int result =
                UpdateAccountMonth(db, strAccountDate, strAccountType, strSettleAcctName,
                                   iSettleAcctID, amount, strError);
            return result < 0 ? -1 : result;
        });
    } catch (const std::exception& e) {
        WriteLogFormat(u"%s\r\n%s", strError, CString::FromUtf8(e.what()));
        return -1;
    }
}

// The old entry is removed first, so its code no longer finds a row of its own and
// GetAccoutIDByRecPay derives a new number, unless another entry carries the same code. Callers
// must not go on using iAccountID afterwards.
int CAccountBLL::UpdateAccount(CppSQLite3DB& db, int iAccountID, CString strAccountType,
                               CString strAccountDate, CString strAccountCode,
                               CString strAccountDesp, CString strCompanyName,
                               CString strProjectName, double amount, CString& strError,
                               CString strSettleAcctName, int iSettleAcctID, int iProjectType) {
    CString strReason;
    if (!CheckNumberInput(amount, u"金额", strReason)) {
        return FailWith(strReason, strError);
    }
    try {
        return AllOrNothing(db, strError, [&]() {
            // An unknown iAccountID is no error: DeleteAccount finds no rows, answers 0, and the
            // new values are posted as a fresh entry.
            if (DeleteAccount(db, iAccountID, strError, 1) < 0) {
                return -1;
            }
            // An entry whose item cannot be found keeps the old one.
            const int result =
                InsertAccount(db, strSettleAcctName, iSettleAcctID, strAccountType, strAccountDate,
                              strAccountCode, strAccountDesp, strCompanyName, strProjectName,
                              amount, strError, iProjectType);
            // AllOrNothing would commit a 0, and the old entry would be gone with nothing in its
            // place. Turning it into -1 undoes the deletion.
            return result == 0 ? -1 : result;
        });
    } catch (const std::exception& e) {
        strError.Empty();
        WriteLogLine(CString::FromUtf8(e.what()));
        return -1;
    }
}

// Adds a signed amount to one account's month. Reversals call it with a negative amount: posting
// 500 and later -500 as income brings InAmount and Balance back to where they were.
int CAccountBLL::UpdateAccountMonth(CppSQLite3DB& db, CString strDate, CString strAccountType,
                                    CString strSettleAcctName, int iSettleAcctID, double amount,
                                    CString& strError) {
    CString strReason;
    if (!CheckNumberInput(amount, u"金额", strReason)) {
        return FailWith(strReason, strError);
    }
    try {
        CSysBLL::GetSafeString(strSettleAcctName);
        CSysBLL::GetSafeString(strAccountType);
        // The month's row by a range of its date text, which the index on (SettleAcctName,
        // Month) finds.
        const CString sameMonth = u" where SettleAcctName=?2 and Month>=date(?3, 'start of "
                                  u"month') and Month<date(?3, 'start of month', '+1 month')";
        CppSQLite3Statement exists =
            db.compileStatement(u"select count(*) from AccountMonth" + sameMonth);
        // The shared clause uses ?2 and ?3 because the updates below need ?1 for the amount. The
        // count has no use for ?1, so an empty text fills that place.
        exists.bindAll(CString(), strSettleAcctName, strDate);
        if (ScalarInt(exists) == 0) {
            // The row starts at zero and the update below adds the amount, so a new and an
            // existing month take the same path.
            db.execDML(u"insert into AccountMonth (Month, SettleAcctName, SettleAcctID, "
                       u"InAmount, OutAmount, Balance) values (?, ?, ?, ?, ?, ?)",
                       strDate, strSettleAcctName, iSettleAcctID, AmountText(0.0), AmountText(0.0),
                       AmountText(0.0));
        }
        // Balance moves with the amount columns and is the net of this month alone, not a running
        // balance. Income of 500 and expense of 200 give InAmount 500, OutAmount 200 and Balance
        // 300.
        const CString sql = strAccountType == kIncome
                                ? u"update AccountMonth set InAmount=ifnull(InAmount, 0)+?1, "
                                  u"Balance=ifnull(Balance, 0)+?1" +
                                      sameMonth
                                : u"update AccountMonth set OutAmount=ifnull(OutAmount, 0)+?1, "
                                  u"Balance=ifnull(Balance, 0)-?1" +
                                      sameMonth;
        return db.execDML(sql, AmountText(amount), strSettleAcctName, strDate);
    } catch (const CppSQLite3Exception& e) {
        return FailWith(e, strError);
    }
}

int CAccountBLL::UpdateAccountBySale(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                                     CString strBillDate, CString strAmount, CString& strError) {
    return DailyTotal(*this, db, kSale, strSettleAcctName, iSettleAcctID, strBillDate, strAmount,
                      strError);
}

int CAccountBLL::UpdateAccountByPur(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                                    CString strBillDate, CString strAmount, CString& strError) {
    return DailyTotal(*this, db, kPurchase, strSettleAcctName, iSettleAcctID, strBillDate,
                      strAmount, strError);
}

int CAccountBLL::InsertAccountByRec(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                                    CString strCompanyName, CString strDate, CString strAccountCode,
                                    CString strAccountDesp, double amount, CString& strError) {
    // Receipts share kSale with the daily sales: both are income, but a receipt uses recPayItem
    // and the caller's partner in place of the daily texts.
    return RecPay(*this, db, kSale, strSettleAcctName, iSettleAcctID, strCompanyName, strDate,
                  strAccountCode, strAccountDesp, amount, strError);
}

int CAccountBLL::InsertAccountByPay(CppSQLite3DB& db, CString strSettleAcctName, int iSettleAcctID,
                                    CString strCompanyName, CString strDate, CString strAccountCode,
                                    CString strAccountDesp, double amount, CString& strError) {
    return RecPay(*this, db, kPurchase, strSettleAcctName, iSettleAcctID, strCompanyName, strDate,
                  strAccountCode, strAccountDesp, amount, strError);
}

int CAccountBLL::UpdateAccountByRec(CppSQLite3DB& db, int iAccountID, CString strCompanyName,
                                    CString strDate, CString strAccountCode, CString strAccountDesp,
                                    double amount, CString& strError, CString strSettleAcctName,
                                    int iSettleAcctID) {
    return UpdateRecPay(*this, db, kSale, iAccountID, strCompanyName, strDate, strAccountCode,
                        strAccountDesp, amount, strError, strSettleAcctName, iSettleAcctID);
}

int CAccountBLL::UpdateAccountByPay(CppSQLite3DB& db, int iAccountID, CString strCompanyName,
                                    CString strDate, CString strAccountCode, CString strAccountDesp,
                                    double amount, CString& strError, CString strSettleAcctName,
                                    int iSettleAcctID) {
    return UpdateRecPay(*this, db, kPurchase, iAccountID, strCompanyName, strDate, strAccountCode,
                        strAccountDesp, amount, strError, strSettleAcctName, iSettleAcctID);
}

// An entry may consist of several rows, such as the income and expense rows of a transfer, and all
// of them are undone before any is deleted. An entry without rows gives 0. With iReverse 0 the
// rows vanish while totals, debt and balance stay as they are.
int CAccountBLL::DeleteAccount(CppSQLite3DB& db, int iAccountID, CString& strError, int iReverse) {
    try {
        CSQLiteTransaction transaction(db);
        if (iReverse != 0) {
            struct Row {
                int companyID, projectType, settleAcctID;
                CString accountType, settleAcctName, date, inAmount, outAmount;
            };
            // The rows are collected first, so that the read query is finished before the reversal
            // starts writing to the database.
            std::vector<Row> rows;
            CppSQLite3Statement read = db.compileStatement(
                u"select CompanyID, ProjectType, SettleAcctID, AccountType, SettleAcctName, "
                u"AccountDate, InAmount, OutAmount from Account where AccountID=? order by FID");
            read.bindAll(iAccountID);
            for (CppSQLite3Query query = read.execQuery(); !query.eof(); query.nextRow()) {
                rows.push_back({query.getIntField(0, 0), query.getIntField(1, 0),
                                query.getIntField(2, 0), query.getStringField(3),
                                query.getStringField(4), query.getStringField(5),
                                query.getStringField(6), query.getStringField(7)});
            }
            for (const Row& row : rows) {
                // Leaving here without a commit also takes back the rows of this entry that were
                // already reversed.
                if (UpdateSettleAcctByDelete(db, iAccountID, row.companyID, row.projectType,
                                             row.accountType, row.settleAcctName, row.settleAcctID,
                                             row.date, row.inAmount, row.outAmount, strError,
                                             iReverse) < 0) {
                    // An entry that cannot be undone stays as it is.
                    return -1;
                }
            }
        }
        db.execDML(u"delete from Account where AccountID=?", iAccountID);
        transaction.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        return FailWith(e, strError);
    }
}

int CAccountBLL::DeleteAccount(CppSQLite3DB& db, CString strSettleAcctName, CString& strError) {
    CSysBLL::GetSafeString(strSettleAcctName);
    int iAccountID = 0;
    {
        CppSQLite3Query query = GetACIDBySetAccName(db, strSettleAcctName, strError);
        if (query.isNull() || query.eof()) {
            return -1;
        }
        iAccountID = query.getIntField(0, 0);
    }
    return DeleteAccount(db, iAccountID, strError, 1);
}

// Undoes one row in up to three places: monthly total, partner's debt, account balance. It leaves
// the journal row itself alone, which DeleteAccount removes afterwards, and opens no savepoint, so
// a failure halfway relies on the caller's.
int CAccountBLL::UpdateSettleAcctByDelete(CppSQLite3DB& db, int iAccountID, int iCompanyID,
                                          int iProjectType, CString strAccountType,
                                          CString strSettleAcctName, int iSettleAcctID,
                                          CString strAccountDate, CString strInAmount,
                                          CString strOutAmount, CString& strError, int iReverse) {
    const bool income = strAccountType == kIncome;
    // Only the column that belongs to the row's type is read; its text is turned back into a
    // number.
    const double amount = _tstof(income ? strInAmount : strOutAmount);
    // Without a date there is no month to take the amount from, so the row cannot be undone.
    if (strAccountDate.IsEmpty()) {
        strError.Format(u"ID号为%d的收支单不存在或者其日期为空!", iAccountID);
        return -1;
    }
    if (iReverse == 0) {
        return -1;
    }
    if (UpdateAccountMonth(db, strAccountDate, strAccountType, strSettleAcctName, iSettleAcctID,
                           -amount, strError) < 0) {
        WriteLogLine(strError);
        return -1;
    }
    // RecPay lowered the debt by the amount, so the negated amount raises it again: undoing a
    // receipt of 300 puts 300 back on the partner's debt. Rows of ProjectType 3, of types below 1
    // or without a partner ID skip this step.
    if (iProjectType > 0 && iProjectType != 3 && iCompanyID > 0) {
        CCustomerBLL customers;
        if (customers.DecCurrentAmount(db, iCompanyID, -amount, strError) < 0) {
            WriteLogLine(strError);
            return -1;
        }
    }
    if (!strSettleAcctName.IsEmpty() && amount != 0.0) {
        CAccInfoBLL accounts;
        // UpdateBaseAccount subtracts what it is given, hence the signs: undoing an income of 500
        // passes 500 and CurAmount falls by 500, undoing an expense of 200 passes -200 and it
        // rises by 200. An account that no longer exists yields 0, which does not stop the
        // reversal.
        if (accounts.UpdateBaseAccount(db, strSettleAcctName, income ? amount : -amount, strError,
                                       iReverse) < 0) {
            return -1;
        }
    }
    return 1;
}

CppSQLite3Query CAccountBLL::GetACIDBySetAccName(CppSQLite3DB& db, CString strSettleAcctName,
                                                 CString& strError) {
    try {
        // ProjectType 4 marks opening entries. The oldest row comes first, and DeleteAccount by
        // name relies on that order.
        CppSQLite3Statement statement = db.compileStatement(
            u"select AccountID, AccountDate from Account where SettleAcctName=? and "
            u"ProjectType=4 order by FID");
        statement.bindAll(strSettleAcctName);
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

CppSQLite3Query CAccountBLL::GetSetAccNameByACID(CppSQLite3DB& db, int iAccountID,
                                                 CString& strError) {
    try {
        CppSQLite3Statement statement = db.compileStatement(
            u"select SettleAcctName from Account where AccountID=? order by FID");
        statement.bindAll(iAccountID);
        return statement.execQuery();
    } catch (const CppSQLite3Exception& e) {
        FailWith(e, strError);
        return CppSQLite3Query();
    }
}

// A database error is logged and answered like a missing entry, so false alone does not prove that
// the number is free.
bool CAccountBLL::IsExist(CppSQLite3DB& db, int iAccountID) {
    try {
        CppSQLite3Statement statement =
            db.compileStatement(u"select count(*) from Account where AccountID=?");
        statement.bindAll(iAccountID);
        return ScalarInt(statement) > 0;
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
        return false;
    }
}

// Tells the two sides of a transfer apart by type. For 300 moved from bank to cash, the expense
// row names the bank as source and the income row the cash box as target; both carry 300, so it
// does not matter which row sets strAmount last. An output without a matching row keeps the
// caller's value, and an unknown number still gives 1.
int CAccountBLL::GetZJZKInfo(CppSQLite3DB& db, int iAccountID, CString& strAmount,
                             CString& strTargetAccount, CString& strSourceAccount,
                             CString& strError) {
    const CString sql = u"select AccountType, SettleAcctName, InAmount, OutAmount from Account "
                        u"where AccountID=? order by AccountID";
    try {
        CppSQLite3Statement statement = db.compileStatement(sql);
        statement.bindAll(iAccountID);
        for (CppSQLite3Query query = statement.execQuery(); !query.eof(); query.nextRow()) {
            if (CString(query.getStringField(0)) == kIncome) {
                strTargetAccount = query.getStringField(1);
                strAmount = query.getStringField(2);
            } else {
                strSourceAccount = query.getStringField(1);
                strAmount = query.getStringField(3);
            }
        }
        return 1;
    } catch (const CppSQLite3Exception& e) {
        return FailWith(e, strError);
    } catch (const std::exception&) {
        // For failures other than database errors the statement text serves as the error message.
        strError = sql;
        WriteLogLine(strError);
        return -1;
    }
}
