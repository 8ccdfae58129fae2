// CRecPayBLL: the receivables and payables lists per partner and the rows of a money bill.

#include "RecPayBLL.h"
#include "ServiceSupport.h"

namespace {

// Parameters of the list statement: ?1 from, ?2 to, ?3 code key, ?4 name key, ?5 journal kind.
// A partner matches the keys when its code or name contains them or its pinyin initials
// contain the name key (case-insensitive; instr keeps "%" and "_" literal).
const char16_t* const kKeys =
    u" where instr(upper(ifnull(P.CompanyCode,'')), upper(?3))>0 or "
    u"instr(upper(P.CompanyName), upper(?4))>0 or instr(upper(ifnull(P.SearchCode,'')), "
    u"upper(?4))>0";

struct Side {
    const char16_t* own;     // bills that raise the balance
    const char16_t* cross;   // bills of the other kind made out to the partner
    const char16_t* type;    // CompanyType of the partners listed
    const char16_t* settled; // journal amount column of a receipt or payment
};

const Side kReceivable{u"SaleBills", u"PurBills", u"1", u"InAmount"};
const Side kPayable{u"PurBills", u"SaleBills", u"2", u"OutAmount"};

// Bills and journal rows name their partner by CompanyName only reliably (journal rows carry
// no partner code), so every row is put under the partner of that name and type: the
// first one when the name is used twice.
CString ListSql(const Side& side) {
    const CString own = CString(u" from ") + side.own + u" where OweAmount<>0 and BillDate";
    const CString journal = CString(u" from Account where AccountType=?5 and ProjectType=2 and ") +
                            side.settled + u"<>0 and AccountDate";
    const CString rows =
        u"select CompanyName, OweAmount as InitAmount, 0 as AddAmount, 0 as GetAmount" + own +
        u"<?1 union all select CompanyName, -" + side.settled + u", 0, 0" + journal +
        u"<?1 union all select CompanyName, 0, OweAmount, 0" + own +
        u">=?1 and BillDate<=?2 union all select CompanyName, 0, -OweAmount, 0 from " + side.cross +
        u" where OweAmount<>0 and BillDate>=?1 and BillDate<=?2 and CompanyName in (select "
        u"CompanyName from " +
        side.own + u") union all select CompanyName, 0, 0, " + side.settled + journal +
        u">=?1 and AccountDate<=?2";
    return u"select P.CompanyID, P.CompanyCode, P.CompanyName, sum(R.InitAmount) as InitAmount, "
           u"sum(R.AddAmount) as AddAmount, sum(R.GetAmount) as GetAmount from (" +
           rows +
           u") R join Companies P on P.CompanyID=(select min(CompanyID) from Companies where "
           u"CompanyName=R.CompanyName and CompanyType=" +
           side.type + u")" + kKeys +
           u" group by P.CompanyID, P.CompanyCode, P.CompanyName having abs(sum(R.InitAmount))+"
           u"abs(sum(R.AddAmount))+abs(sum(R.GetAmount))<>0 order by P.CompanyCode, "
           u"P.CompanyName";
}

CppSQLite3Query PartnerList(CppSQLite3DB& db, const Side& side, const CString& kind,
                            const CString& from, const CString& to, const CString& codeKey,
                            const CString& nameKey, long& count, CString& error) {
    const CString sql = ListSql(side);
    try {
        count =
            db.execScalar(u"select count(*) from (" + sql + u")", from, to, codeKey, nameKey, kind);
        return db.execQuery(sql, from, to, codeKey, nameKey, kind);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogLine(error);
    }
    return CppSQLite3Query();
}

} // namespace

CppSQLite3Query CRecPayBLL::GetRecLists(CppSQLite3DB& db, CString strFrom, CString strTo,
                                        CString strCodeKey, CString strNameKey, long& lCount,
                                        CString& strError) {
    return PartnerList(db, kReceivable, u"收入", strFrom, strTo, strCodeKey, strNameKey, lCount,
                       strError);
}

CppSQLite3Query CRecPayBLL::GetPayLists(CppSQLite3DB& db, CString strFrom, CString strTo,
                                        CString strCodeKey, CString strNameKey, long& lCount,
                                        CString& strError) {
    return PartnerList(db, kPayable, u"支出", strFrom, strTo, strCodeKey, strNameKey, lCount,
                       strError);
}

CppSQLite3Query CRecPayBLL::GetRecPayLists(CppSQLite3DB& db, CString strCompanyName,
                                           CString strAccountCode) {
    try {
        return db.execQuery(u"select * from Account where CompanyName=? and AccountCode=?",
                            strCompanyName, strAccountCode);
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
    }
    return CppSQLite3Query();
}
