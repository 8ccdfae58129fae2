// CCustomerBLL: adding, changing, enabling and deleting partners, and their debts.

#include "CustomerBLL.h"

#include "AccountBLL.h"
#include "BillSupport.h"
#include "FailWith.h"
#include "NumberInput.h"
#include "PurBLL.h"
#include "SQLiteTransaction.h"
#include "SaleBLL.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"
#include "SysBLL.h"

#include <cmath>

namespace {

// Only types 1 and 2 get an opening-debt bill and take part in the lookup by name; any other type
// is stored as a bare row.
constexpr int kCustomer = 1;
constexpr int kSupplier = 2;

// "<what>\r\n<message>\r\nsql:<statement>", logged.
void SetStatementError(CString& strError, const CString& what, const CString& message,
                       const CString& sql) {
    strError.Format(u"%s\r\n%s\r\nsql:%s", what, message, sql);
    WriteLogLine(strError);
}

// "1:<what>\r\n2:<message>\r\n3:sql=<statement>", logged.
void SetNumberedError(CString& strError, const CString& what, const CString& message,
                      const CString& sql) {
    strError.Format(u"1:%s\r\n2:%s\r\n3:sql=%s", what, message, sql);
    WriteLogLine(strError);
}

} // namespace

// Passes no cache, so each call reads the last customer code afresh, tests each candidate code
// with a query of its own, and leaves the opening-debt bill to the sales or purchase service.
int CCustomerBLL::InsertCompany(CppSQLite3DB& db, CString strName, CString strFullName,
                                CString strCode, CString strContact, CString strTel, CString strFax,
                                CString strEmail, CString strQQ, CString strAddress,
                                CString strPostCode, CString strInitAmount, CString strRemark,
                                int iIsBoth, int iCompanyType, CString& strError) {
    return AddCompany(db, strName, strFullName, strCode, strContact, strTel, strFax, strEmail,
                      strQQ, strAddress, strPostCode, strInitAmount, strRemark, iIsBoth,
                      iCompanyType, strError, nullptr);
}

// Hands the caller's cache on by address. That switches AddCompany to the run mode, where the
// codes held are looked up in memory and the debt is written with the partner row.
int CCustomerBLL::InsertCompany(CppSQLite3DB& db, CString strName, CString strFullName,
                                CString strCode, CString strContact, CString strTel, CString strFax,
                                CString strEmail, CString strQQ, CString strAddress,
                                CString strPostCode, CString strInitAmount, CString strRemark,
                                int iIsBoth, int iCompanyType, CString& strError,
                                CCompanyInsertCache& cache) {
    return AddCompany(db, strName, strFullName, strCode, strContact, strTel, strFax, strEmail,
                      strQQ, strAddress, strPostCode, strInitAmount, strRemark, iIsBoth,
                      iCompanyType, strError, &cache);
}

// Both long overloads end here. Either an existing customer or supplier of the name is updated
// through UpdateCompany, or a new row and its opening-debt bill are written. Everything happens
// under one transaction object, so a return before commit leaves nothing stored.
int CCustomerBLL::AddCompany(CppSQLite3DB& db, CString strName, CString strFullName,
                             CString strCode, CString strContact, CString strTel, CString strFax,
                             CString strEmail, CString strQQ, CString strAddress,
                             CString strPostCode, CString strInitAmount, CString strRemark,
                             int iIsBoth, int iCompanyType, CString& strError,
                             CCompanyInsertCache* cache) {
    // The opening debt as given: cleaning would turn "1,5" into another number.
    double opening = 0;
    CString strReason;
    // Runs before the transaction opens, so an amount that is no number is refused with nothing
    // written. An empty text counts as 0.
    if (!ReadNumberInput(strInitAmount, u"期初欠款", opening, strReason, EmptyNumber::Zero)) {
        return FailWith(strReason, strError);
    }
    CString* texts[] = {&strName,    &strFullName, &strCode,       &strContact,
                        &strTel,     &strFax,      &strEmail,      &strQQ,
                        &strAddress, &strPostCode, &strInitAmount, &strRemark};
    // The array holds pointers, so the cleaning changes the parameters themselves, and every later
    // use, the lookup by name included, sees the cleaned text.
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
    // Tested after the cleaning, because a name can become empty only there.
    if (strName.IsEmpty()) {
        return FailWith(u"往来单位名称不能为空！", strError);
    }
    const CString strWhat = u"新增客户[" + strName + u"]失败!";
    // Declared outside the try block because the handlers below quote it; it is reassigned before
    // the insert so that the message shows the statement that was running.
    CString sql = u"select CompanyID, CompanyCode from Companies where CompanyName=? and "
                  u"CompanyType in (1,2) order by CompanyID limit 1";
    try {
        CSQLiteTransaction transaction(db);
        // The 0 excludes no partner. The match covers customers and suppliers together, so adding
        // a supplier under a customer's name updates that customer and returns its id.
        if (IsExisted(db, strName, 0, strError)) {
            int iCompanyID = 0;
            CString strStoredCode;
            {
                // The inner block closes this query before UpdateCompany starts to write to the
                // same row.
                CppSQLite3Query query = db.execQuery(sql, strName);
                if (!query.eof()) {
                    iCompanyID = query.getIntField(0, 0);
                    strStoredCode = query.getStringField(1);
                }
            }
            strError.Empty();
            // The partner keeps its code and type whatever was asked for.
            if (UpdateCompany(db, iCompanyID, strName, strName, strStoredCode, strContact, strTel,
                              strFax, strEmail, strQQ, strAddress, strPostCode, strInitAmount,
                              strRemark, 0, strError) < 0) {
                return -1;
            }
            strError.Empty();
            if (SetEnableByID(db, iCompanyID, 0, strError) < 0) {
                return -1;
            }
            // UpdateCompany has already committed a savepoint of its own by now; its changes
            // become lasting only with this outer commit.
            transaction.commit();
            return iCompanyID;
        }

        CSysBLL sysBLL;
        // Taken into the caller's cache only once this partner is stored.
        CCompanyInsertCache read = cache != nullptr ? *cache : CCompanyInsertCache();
        // Remembered here because strCode is filled in just below, and the cache update at the end
        // must still know whether the code was given or drawn.
        const bool drawn = strCode.IsEmpty();
        if (drawn) {
            // New partners without a code continue the customer series, each with a code
            // of its own.
            if (!read.lastCodeRead) {
                read.lastCodeRead = ReadLastCode(db, kCustomer, read.lastCustomerCode, strError);
            }
            // Without a caller's cache a null pointer is passed, although the local copy exists:
            // loading every code held would not pay for a single partner.
            strCode = NextFreeCode(db, read.lastCustomerCode, cache != nullptr ? &read : nullptr);
        }
        CString strSearchCode;
        sysBLL.GetFirstPY(strName, strSearchCode);
        // The bill functions take the amount as text, so an empty one is spelled out as 0 for
        // them.
        if (strInitAmount.IsEmpty()) {
            strInitAmount = u"0";
        }
        // Every type except the supplier gets the customer group, plain contacts included. The
        // group is stored as its name, which is what the address book joins on.
        const CString strGroup = iCompanyType == kSupplier ? u"供应商" : u"客户";
        const CString strNow = sysBLL.GetTimeNowLong();
        // A run of new partners stores the debt of the opening-debt bill with the row, as the
        // bill's own update of the debt would; a single one has the bill update it.
        const bool hasBill = iCompanyType == kCustomer || iCompanyType == kSupplier;
        // Needs both a cache and a type that has a bill. In all other cases billOpening stays 0
        // and the row starts with a CurAmount of 0.
        const bool debtWithRow = cache != nullptr && hasBill;
        double billOpening = 0;
        // Reads the amount again, this time from the cleaned text, because that same text goes to
        // InsertOpeningBill and the debt in the row has to agree with the bill.
        if (debtWithRow && !ReadNumberInput(strInitAmount, u"期初欠款", billOpening, strReason,
                                            EmptyNumber::Zero)) {
            return FailWith(strReason, strError);
        }
        // Going through AmountText and back gives the debt the precision of its stored text, so an
        // amount that this text turns into zero also counts as zero in the insert.
        const double debt = _tstof(AmountText(billOpening));
        // The 22 columns take 20 bound values, as UserID and UserName are literals. QQ comes
        // before Email here, unlike in the parameter list, and strTel is bound twice, for Tel and
        // for Mobile.
        sql = u"insert into Companies (CompanyName, CompanyCode, SearchCode, FullName, "
              u"CompanyType, Contact, Tel, Fax, QQ, Email, Address, PostCode, CurAmount, "
              u"InitAmount, IsBoth, UserID, UserName, CreateDate, LastUpdateDate, Remark, "
              u"ContactGroup, Mobile) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
              u"'Admin', ?, ?, ?, ?, ?)";
        // A zero debt stays the integer 0 of a row whose debt never moved.
        db.execDML(sql, strName, strCode, strSearchCode, strFullName, iCompanyType, strContact,
                   strTel, strFax, strQQ, strEmail, strAddress, strPostCode,
                   debt != 0.0 ? AmountText(debt) : CString(u"0"), AmountText(opening), iIsBoth,
                   strNow, strNow, strRemark, strGroup, strTel);
        // The connection's last row id, as "select last_insert_rowid()" reads it.
        const int iCompanyID = static_cast<int>(db.lastRowId());
        // The id has to be taken before the bill is inserted, since any further insert on this
        // connection would move the last row id.
        if (iCompanyID < 1) {
            return -1;
        }
        strError.Empty();
        const bool customer = iCompanyType == kCustomer;
        // Starts as a success so that a type without an opening-debt bill, for which no branch
        // below runs, passes the check for a negative result.
        int iBill = 1;
        // The bill-number pointers aim at the local copy, not at the caller's cache. Whatever
        // InsertOpeningBill stores there reaches the caller only after the commit.
        if (debtWithRow) {
            // The opening-debt bill of the partner as stored above (its debt included).
            const OpeningBillPartner partner{strName, strCode,
                                             customer ? &read.saleBillCode : &read.purBillCode};
            iBill = InsertOpeningBill(db, customer ? kSaleOpeningBill : kPurOpeningBill,
                                      strInitAmount, iCompanyID, strError, &partner);
        } else if (customer) {
            iBill = CSaleBLL().InsertVirtualBill(db, strInitAmount, iCompanyID, strError);
        } else if (iCompanyType == kSupplier) {
            iBill = CPurBLL().InsertVirtualBill(db, strInitAmount, iCompanyID, strError);
        }
        if (iBill < 0) {
            return -1;
        }
        transaction.commit();
        if (cache != nullptr) {
            // A customer's code moves the series on even when it was given, since the next read
            // would find that customer as the last one. A supplier's or contact's code does so
            // only if it was drawn from the series.
            if (customer || drawn) {
                read.lastCustomerCode = strCode;
                read.lastCodeRead = true;
            }
            // The copies share one set, so this insert is visible to the caller at once. It
            // therefore has to wait for the commit; otherwise a partner that failed would leave
            // its code marked as taken.
            if (read.takenCodes && !strCode.IsEmpty()) {
                read.takenCodes->insert(strCode.str());
            }
            *cache = read;
        }
        return iCompanyID;
    } catch (const CppSQLite3Exception& e) {
        SetStatementError(strError, strWhat, e.errorMessage(), sql);
    } catch (const std::exception&) {
        strError.Format(u"%s\r\nsql:%s", strWhat, sql);
        WriteLogLine(strError);
    }
    return -1;
}

// Steps through the series until a code is free. If the last customer has C17 and a supplier
// already holds C18, C18 is tried and rejected and C19 is returned.
CString CCustomerBLL::NextFreeCode(CppSQLite3DB& db, const CString& strLast,
                                   CCompanyInsertCache* cache) {
    if (cache != nullptr && !cache->takenCodes) {
        // Filled as a local and attached to the cache only when complete, so a database error
        // halfway leaves takenCodes null and the next call reads again instead of trusting a
        // partial set.
        auto taken = std::make_shared<std::unordered_set<std::u16string>>();
        CppSQLite3Query query = db.execQuery(u"select CompanyCode from Companies");
        for (; !query.eof(); query.nextRow()) {
            taken->insert(CString(query.getStringField(0)).str());
        }
        cache->takenCodes = taken;
    }
    // Looks in the set when there is a cache, else asks the table once per candidate. Both ways
    // cover partners of every type, because a code must not repeat across types.
    const auto isTaken = [&](const CString& code) {
        if (cache != nullptr) {
            return cache->takenCodes->count(code.str()) > 0;
        }
        return db.execScalar(u"select count(*) from Companies where CompanyCode=?", code) > 0;
    };
    // Codes only grow along a series, and the partners hold finitely many.
    const CSysBLL sysBLL;
    CString strCode = sysBLL.GetNewCode(strLast);
    while (!strCode.IsEmpty() && isTaken(strCode)) {
        strCode = sysBLL.GetNewCode(strCode);
    }
    return strCode;
}

// Uses the name as full name too, with blank details and an opening debt of 0. For a name already
// held these values go through the update as well, so blank details and a zero opening debt
// replace the stored ones.
int CCustomerBLL::InsertCompany(CppSQLite3DB& db, CString strName, int iCompanyType,
                                CString& strError) {
    return InsertCompany(db, strName, strName, u"", u"", u"", u"", u"", u"", u"", u"", u"0", u"", 0,
                         iCompanyType, strError);
}

// Keeps the copies of a partner's name and code in step: the row, its bills, stock ledger, journal
// and customer prices change together or not at all. AddCompany also calls it, inside its own
// transaction, to re-use a partner.
int CCustomerBLL::UpdateCompany(CppSQLite3DB& db, int iCompanyID, CString strName,
                                CString strFullName, CString strCode, CString strContact,
                                CString strTel, CString strFax, CString strEmail, CString strQQ,
                                CString strAddress, CString strPostCode, CString strInitAmount,
                                CString strRemark, int iIsBoth, CString& strError) {
    double opening = 0;
    CString strReason;
    if (!ReadNumberInput(strInitAmount, u"期初欠款", opening, strReason, EmptyNumber::Zero)) {
        return FailWith(strReason, strError);
    }
    // Fax and remark are stored as typed.
    CString* texts[] = {&strName,  &strFullName, &strCode,    &strContact,  &strTel,
                        &strEmail, &strQQ,       &strAddress, &strPostCode, &strInitAmount};
    for (CString* text : texts) {
        CSysBLL::GetSafeString(*text);
    }
    // The partner's own id is excluded, so saving it under its unchanged name is not taken for a
    // duplicate.
    if (IsExisted(db, strName, iCompanyID, strError)) {
        strError = u"您输入的客户名称已经在客户资料或供应商资料中存在，不允许重复添加！\r\n"
                   u"提示:如果该客户资料未出现在列表中，请选择“显示全部”。";
        // This refusal is positive, as success is, so callers must compare with 1 or 2; a test for
        // a negative result does not notice it.
        return 2;
    }
    CString sql = u"select InitAmount, CompanyType from Companies where CompanyID=? and "
                  u"CompanyType in (1,2)";
    try {
        CSQLiteTransaction transaction(db);
        double storedInit = 0.0;
        int iStoredType = 0;
        {
            CppSQLite3Query query = db.execQuery(sql, iCompanyID);
            // A plain contact ends here as well as an unknown id, because the select admits types
            // 1 and 2 only.
            if (query.eof()) {
                CString text;
                text.Format(u"查找不到客户/供应商的资料数据，名称=%s", strName);
                return FailWith(text, strError);
            }
            storedInit = _tstof(query.getStringField(0));
            iStoredType = query.getIntField(1, 0);
        }
        // The number for the row is already in opening; the text is tidied because
        // UpdateVirtualBill receives it as text.
        strInitAmount.Trim();
        if (strInitAmount.IsEmpty()) {
            strInitAmount = u"0";
        }
        // Only the change is added to the running debt, so later business stays counted. With a
        // stored opening debt of 100, a new one of 150 and a CurAmount of 80, the difference of 50
        // gives 130.
        const double difference = opening - storedInit;
        if (std::fabs(difference) > 0) {
            if (AddCurrentAmount(db, iCompanyID, difference, strError) < 0) {
                return -1;
            }
        }
        CString strSearchCode;
        CSysBLL().GetFirstPY(strName, strSearchCode);
        // CurAmount and CompanyType are left out on purpose of the column list: the debt was moved
        // just above, and the type never changes here. IsDisable=0 means that saving a disabled
        // partner enables it again.
        sql = u"update Companies set CompanyName=?, CompanyCode=?, FullName=?, Contact=?, Tel=?, "
              u"Fax=?, QQ=?, Email=?, Address=?, PostCode=?, InitAmount=?, IsBoth=?, "
              u"SearchCode=?, Remark=?, IsDisable=0 where CompanyID=?";
        db.execDML(sql, strName, strCode, strFullName, strContact, strTel, strFax, strQQ, strEmail,
                   strAddress, strPostCode, AmountText(opening), iIsBoth, strSearchCode, strRemark,
                   iCompanyID);
        sql = u"update CompPrice set CompanyName=?, CompanyCode=? where CompanyID=?";
        db.execDML(sql, strName, strCode, iCompanyID);

        strError.Empty();
        // The select above let only customers and suppliers through, so anything that is not a
        // customer is a supplier here.
        const int iBill =
            iStoredType == kCustomer
                ? CSaleBLL().UpdateVirtualBill(db, strInitAmount, iCompanyID, strError)
                : CPurBLL().UpdateVirtualBill(db, strInitAmount, iCompanyID, strError);
        if (iBill < 0) {
            return -1;
        }
        // The chain stops at the first service that fails, so strError keeps that service's text,
        // and the return without commit undoes the ones that had succeeded.
        if (CSaleBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) < 0 ||
            CPurBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) < 0 ||
            CStocksBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) < 0 ||
            CAccountBLL().UpdateBillComName(db, iCompanyID, strName, strCode, strError) < 0) {
            return -1;
        }
        // Brings the search code into the customer prices too, so that it matches the new name
        // there.
        sql = u"update CompPrice set CompanyCode=?, CompanyName=?, CompSearchCode=? where "
              u"CompanyID=?";
        db.execDML(sql, strCode, strName, strSearchCode, iCompanyID);
        transaction.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        SetStatementError(strError, u"失败!", e.errorMessage(), sql);
    } catch (const std::exception&) {
        strError = u"更新客户资料执行错误！";
    }
    return -1;
}

// The value is written unchanged: 0 enables the partner, as AddCompany does for one it re-uses.
int CCustomerBLL::SetEnableByID(CppSQLite3DB& db, int iCompanyID, int iDisable, CString& strError) {
    const CString sql = u"update Companies set IsDisable=? where CompanyID=?";
    try {
        db.execDML(sql, iDisable, iCompanyID);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        SetStatementError(strError, u"失败!", e.errorMessage(), sql);
        return -1;
    }
}

// Reads the debt, adds in memory and writes the sum back, in two statements without a savepoint of
// its own; a caller that needs both to hold with other writes must open one, as UpdateCompany
// does. For an unknown id the update matches no row and the result is still 1.
int CCustomerBLL::MoveCurrentAmount(CppSQLite3DB& db, int iCompanyID, double amount,
                                    const char16_t* errorText, CString& strError) {
    CString sql = u"select CurAmount from Companies where CompanyID=?";
    try {
        double current = 0.0;
        {
            CppSQLite3Query query = db.execQuery(sql, iCompanyID);
            if (!query.eof()) {
                current = _tstof(query.getStringField(0));
            }
        }
        // The sum is stored as text with eight decimals: 100.5 plus 0.125 is written as
        // 100.62500000.
        CString strAmount;
        // At the precision of the bills behind it, so that 3 to 6 money decimals add up.
        strAmount.Format(u"%.08lf", current + amount);
        sql = u"update Companies set CurAmount=? where CompanyID=?";
        db.execDML(sql, strAmount, iCompanyID);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        SetNumberedError(strError, errorText, e.errorMessage(), sql);
        return -1;
    }
}

int CCustomerBLL::AddCurrentAmount(CppSQLite3DB& db, int iCompanyID, double amount,
                                   CString& strError) {
    return MoveCurrentAmount(db, iCompanyID, amount, u"更新客户当前欠款数据失败!", strError);
}

int CCustomerBLL::DecCurrentAmount(CppSQLite3DB& db, int iCompanyID, double amount,
                                   CString& strError) {
    // Negates the amount and shares the addition. There is no floor at zero: taking 30 off a debt
    // of 20 leaves -10.
    return MoveCurrentAmount(db, iCompanyID, -amount, u"失败!", strError);
}

// Checks first and deletes second. A failed check also refuses, so a partner is never removed
// while its bills could not be counted.
int CCustomerBLL::DeleteCompany(CppSQLite3DB& db, int iCompanyID, CString& strError) {
    const int iBills = IsHasBills(db, iCompanyID, strError);
    if (iBills < 0) {
        return -1;
    }
    const CString sql = u"delete from SaleBills where CompanyID=?";
    try {
        if (iBills > 0) {
            CppSQLite3Query query =
                db.execQuery(u"select CompanyType from Companies where CompanyID=?", iCompanyID);
            // The type only selects the wording of the refusal; a missing row gives 0 and with it
            // the general message.
            const int iType = query.eof() ? 0 : query.getIntField(0, 0);
            strError = iType == kCustomer ? u"该客户关联有销售单据，不允许删除数据!"
                       : iType == kSupplier ? u"该供应商关联有采购单据，不允许删除数据!"
                                            : u"不允许删除该数据!";
            return -1;
        }
        // After the check only the opening-debt bills remain to go with the partner.
        CSQLiteTransaction transaction(db);
        // Each statement has exactly one placeholder, the partner's id, so a table added to this
        // list must follow the same form. An error in any of them brings back the rows deleted
        // before it.
        for (const char16_t* statement :
             {u"delete from SaleBills where CompanyID=?", u"delete from PurBills where CompanyID=?",
              u"delete from Account where CompanyID=?", u"delete from Companies where CompanyID=?",
              u"delete from CompPrice where CompanyID=?"}) {
            db.execDML(statement, iCompanyID);
        }
        transaction.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        SetNumberedError(strError, u"删除客户资料执行失败!", e.errorMessage(), sql);
    } catch (const std::exception&) {
        strError.Format(u"1:%s\r\n2:\r\n3:sql=%s", CString(u"删除客户资料执行失败!"), sql);
        WriteLogLine(strError);
    }
    return -1;
}

int CCustomerBLL::IsHasBills(CppSQLite3DB& db, int iCompanyID, CString& strError) {
    // Opening-debt bills are left out by IsSystem=0, while every journal row counts. The union
    // merges equal ids from different tables: sale bill 5 and purchase bill 5 count as 1. Only
    // zero or above zero has a meaning, not the number itself.
    const CString sql =
        u"select count(*) from (select SaleID as ID from SaleBills where CompanyID=? and "
        u"IsSystem=0 union select PurID from PurBills where CompanyID=? and IsSystem=0 union "
        u"select AccountID from Account where CompanyID=?)";
    try {
        // The same id is bound three times, once for each part of the union.
        return db.execScalar(sql, iCompanyID, iCompanyID, iCompanyID);
    } catch (const CppSQLite3Exception& e) {
        SetNumberedError(strError, u"SQL执行失败!", e.errorMessage(), sql);
    } catch (const std::exception&) {
        strError = u"读取客户关联单据数据错误!";
    }
    return -1;
}
