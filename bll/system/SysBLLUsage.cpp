// CSysBLL: the usage log and the daily shop summary of the usage store web.info.

#include "SysBLL.h"

#include "ProductsBLL.h"
#include "ServiceSupport.h"

#include "CTimeSpan.h"

namespace {

// The month of use, "yyyy/mm", of a "yyyy-mm-dd" date.
CString UseMonth(CString strDate) {
    // The slice relies on zero-padded months: four digits, a slash and two digits make the seven
    // characters kept.
    strDate.Replace(u"-", u"/");
    return strDate.Left(7);
}

} // namespace

// Counts one use of a function in the current month by reading the stored count first and then
// updating or inserting. Database errors go to the caller.
int CSysBLL::AddOperateInfo(CppSQLite3DB& db, CString strFunNo) {
    const CString strMonth = UseMonth(GetTimeNowShort());
    CppSQLite3Statement read =
        db.compileStatement(u"select UseTimes from OperateInfo where UseDate=? and FunNo=?");
    read.bindAll(strMonth, strFunNo);
    const int iTimes = ScalarInt(read);
    // A count of 0 is taken as no row for this month yet, so the first use inserts 1, while a
    // stored 4 becomes 5.
    if (iTimes != 0) {
        return db.execDML(u"update OperateInfo set UseTimes=? where UseDate=? and FunNo=?",
                          iTimes + 1, strMonth, strFunNo);
    }
    return db.execDML(u"insert into OperateInfo (UseDate, FunNo, UseTimes) values (?, ?, 1)",
                      strMonth, strFunNo);
}

// An empty month lifts the filter. Otherwise the text must have the "yyyy/mm" form that
// AddOperateInfo stores, or no row matches.
CppSQLite3Query CSysBLL::QueryOperateInfo(CppSQLite3DB& db, CString strMonth) {
    if (strMonth.IsEmpty()) {
        return db.execQuery(u"select * from OperateInfo");
    }
    return db.execQuery(u"select * from OperateInfo where UseDate=?", strMonth);
}

// An empty month deletes the log of all months, so a caller must not pass an unset month by
// accident.
int CSysBLL::ClearOperateInfo(CppSQLite3DB& db, CString strMonth) {
    if (strMonth.IsEmpty()) {
        return db.execDML(u"delete from OperateInfo");
    }
    return db.execDML(u"delete from OperateInfo where UseDate=?", strMonth);
}

void CSysBLL::GetOperateInfoDateList(CppSQLite3DB& db, CStringArray& arrMonths) {
    arrMonths.RemoveAll();
    CppSQLite3Query query = db.execQuery(u"SELECT DISTINCT UseDate FROM OperateInfo;");
    for (; !query.eof(); query.nextRow()) {
        arrMonths.Add(CString(query.getStringField(0)));
    }
}

// strDate is the day after the one reported: the bookings run from strDay inclusive to strDate
// exclusive.
CString CSysBLL::GetStoreMgrInfo(CppSQLite3DB& db, CString strDate) {
    try {
        // Back from midnight by half a day rather than by 24 hours, so that a day of a
        // daylight-saving change still gives the calendar day before.
        const CString strDay = CTime2CString(CString2CTime(strDate) - CTimeSpan(0, 12, 0, 0));

        // A type without bookings yields no group row, so these zeros are what the text then
        // shows.
        double dIncome = 0;
        double dExpense = 0;
        CppSQLite3Query account = db.execQuery(
            u"select AccountType, sum(ifnull(InAmount, 0)), sum(ifnull(OutAmount, 0)) "
            u"from Account where ProjectType in (1, 2, 3) and AccountDate>=? and AccountDate<? "
            u"group by AccountType",
            strDay, strDate);
        for (; !account.eof(); account.nextRow()) {
            const CString strType(account.getStringField(0));
            if (strType == u"收入") {
                dIncome = account.getFloatField(1, 0.0);
            } else if (strType == u"支出") {
                dExpense = account.getFloatField(2, 0.0);
            }
        }

        // These sums have no date condition: they show the balances at the time of the call, even
        // for an older strDate.
        double dReceivable = 0;
        double dPayable = 0;
        CppSQLite3Query companies =
            db.execQuery(u"select Companytype, sum(ifnull(CurAmount, 0)) from Companies "
                         u"group by Companytype");
        for (; !companies.eof(); companies.nextRow()) {
            const int iType = companies.getIntField(0, 0);
            if (iType == 1) {
                dReceivable = companies.getFloatField(1, 0.0);
            } else if (iType == 2) {
                dPayable = companies.getFloatField(1, 0.0);
            }
        }

        const int iWarnings = CProductsBLL().GetCustProductForWaringCount(db);
        CString strText;
        strText.Format(
            u"%s日店铺收入%.02f元，支出%.02f元，应收款%.02f元，应付款%.02f元,有%d种货品预警。",
            strDay.GetString(), dIncome, dExpense, dReceivable, dPayable, iWarnings);
        return strText;
    } catch (const CppSQLite3Exception& e) {
        // The empty text returned here makes AddStoreMgrInfo store nothing when it is passed on.
        WriteLogFormat(u"GetStoreMgrInfo Err:%s", e.errorMessage());
        return CString();
    }
}

// Returns 1 when the date already has a summary, which then replaces strText and iSend, so the
// first text stored for a date stays. Returns 0 when there was none.
int CSysBLL::AddStoreMgrInfo(CppSQLite3DB& db, CString strDate, CString& strText, int& iSend) {
    bool bFound = false;
    try {
        CppSQLite3Query query =
            db.execQuery(u"select StoreInfo, IsSend from StoreMgrInfo where UpdateTime=?", strDate);
        if (!query.eof()) {
            // Set before the fields are read, so a failure while reading them still reports an
            // existing row.
            bFound = true;
            strText = query.getStringField(0);
            iSend = query.getIntField(1, 0);
            return 1;
        }
        // With an empty text nothing is inserted and iSend keeps the caller's value, so the caller
        // should set it beforehand.
        if (!strText.IsEmpty()) {
            db.execDML(u"insert into StoreMgrInfo (UpdateTime, StoreInfo) values (?, ?)", strDate,
                       strText);
            iSend = 0;
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"AddStoreMgrInfo Err:%s", e.errorMessage());
        return bFound ? 1 : 0;
    }
}

// A date without a row changes nothing and gives no sign of it; a database error is only logged.
void CSysBLL::UpdateSendStatus(CppSQLite3DB& db, CString strDate, int iSend) {
    try {
        db.execDML(u"update StoreMgrInfo set IsSend=? where UpdateTime=?", iSend, strDate);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdateSendStatus Err:%s", e.errorMessage());
    }
}
