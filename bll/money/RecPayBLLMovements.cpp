// CRecPayBLL: the movements of a side and the statements built from them, shared by the
// lists, the ledgers and the ranking so that they add up the same rows.

#include "RecPayBLL.h"

#include "DebtTotals.h"
#include "ServiceSupport.h"

#include <vector>

namespace {

// own: the bills that raise the balance; cross: the bills of the other kind made out to the
// partner; settled: the journal column of a receipt or payment, journal its AccountType;
// the notes of a bill without remark, for BillType 1 and for the other kinds.
struct SideText {
    const char16_t* own;
    const char16_t* ownKey;
    const char16_t* cross;
    const char16_t* crossKey;
    const char16_t* settled;
    int partnerType;
    const char16_t* journal;
    const char16_t* ownNotes[2];
    const char16_t* crossNotes[2];
    // The balance of a name in CompanyDebts.
    const char16_t* balance;
};

const SideText kReceivable{u"SaleBills",
                           u"SaleID",
                           u"PurBills",
                           u"PurID",
                           u"InAmount",
                           1,
                           u"收入",
                           {u"销售出货", u"销售退货"},
                           {u"采购进货", u"采购退货"},
                           u"SaleOwe-PurOwe-RecAmount"};
const SideText kPayable{u"PurBills",
                        u"PurID",
                        u"SaleBills",
                        u"SaleID",
                        u"OutAmount",
                        2,
                        u"支出",
                        {u"采购进货", u"采购退货"},
                        {u"销售出货", u"销售退货"},
                        u"PurOwe-SaleOwe-PayAmount"};

const SideText& Text(bool payable) {
    return payable ? kPayable : kReceivable;
}

// Date conditions; "@D" stands for the date column of a source. Over every partner the
// unary "+" keeps the planner off the date index: the movements up to the period's end are
// most of a table, and fetching them through the index is several times slower than reading
// it once. One partner's come through its index by name and date.
const char16_t* const kUpToPeriodEnd = u"(+@D<?1 or +@D<=?2)";
// From the period's start on, through the date indexes: with the kept sums these are the
// rows a list reads, usually a small part of the history.
const char16_t* const kFromPeriodStart = u"@D>=?1";
const char16_t* const kBeforeDate = u"@D<?1";
const char16_t* const kInPeriod = u"@D>=?1 and @D<=?2";

// The customer (supplier) named by the ledger arguments: its code when not empty, or its
// name. Its movements are those under its name, as in the list. Run reads the names first
// and puts their placeholders for "@P": a row is then tested against bound values, not
// looked up in the subquery's list, and the test leads the conditions since it turns away
// nearly every row.
const char16_t* const kOnePartner = u"CompanyName in (@P) and ";
const char16_t* const kPartnerNames =
    u"select distinct CompanyName from Companies where CompanyType=? and ((?<>'' and "
    u"CompanyCode=?) or CompanyName=?) and CompanyName is not null";
// The first placeholder of the names, after those Run binds by number.
const int kFirstName = 11;

CString Dated(const CString& condition, const char16_t* column) {
    CString text(condition);
    text.Replace(u"@D", column);
    return text;
}

// One ledger line per bill: ?7/?8 (own) or ?9/?10 (counter) are the notes of a bill without
// remark.
CString BillLines(const char16_t* table, const char16_t* key, int projectType, const char16_t* sign,
                  const char16_t* notes, const CString& where) {
    CString kind;
    kind.Format(u"%d", projectType);
    return u"select CompanyName, " + kind + u" as ProjectType, " + key +
           u" as ID, BillType, BillDate, BillCode, case when ifnull(Remark,'')<>'' then Remark "
           u"when BillType=1 then " +
           notes + u" end as Note, " + sign +
           u"OweAmount as OweAmount, 0 as InAmount, CreateDate from " + table + where;
}

// The movements of a side: own bills raise the balance (OweAmount), counter bills lower it
// (OweAmount negated), receipts or payments settle it (InAmount). The sums shape has only
// CompanyName, BillDate, OweAmount, InAmount, and with units Units, the change of the
// balance in whole 0.00000001 as CompanyDebts adds it; the lines shape has the ledger's
// columns, one line per bill and per money bill (ProjectType, ID, BillType, BillCode, Note,
// CreateDate besides).
CString Movements(const SideText& side, const char16_t* dates, const char16_t* partner, bool lines,
                  bool units = false) {
    const CString bills =
        u" where " + CString(partner) + u"OweAmount<>0 and " + Dated(dates, u"BillDate");
    const CString settled = side.settled;
    // One partner's money bills by its index by name and date: the "+" keeps the planner off
    // the index of every partner's money bills by kind and date.
    const CString kind = *partner != 0 ? u"+ProjectType=2" : u"ProjectType=2";
    const CString journal = u" from Account where " + CString(partner) + u"AccountType=?6 and " +
                            kind + u" and " + settled + u"<>0 and " + Dated(dates, u"AccountDate");
    if (!lines) {
        const auto unit = [&](const char16_t* sign, const CString& amount) {
            return units ? u", " + CString(sign) + debt_totals::Units(amount) + u" as Units"
                         : CString();
        };
        return u"select CompanyName, BillDate, OweAmount, 0 as InAmount" + unit(u"", u"OweAmount") +
               u" from " + side.own + bills +
               u" union all select CompanyName, BillDate, -OweAmount, 0" +
               unit(u"-", u"OweAmount") + u" from " + side.cross + bills +
               u" union all select CompanyName, AccountDate, 0, " + settled + unit(u"-", settled) +
               journal;
    }
    return BillLines(side.own, side.ownKey, 1, u"", u"?7 else ?8", bills) + u" union all " +
           BillLines(side.cross, side.crossKey, 3, u"-", u"?9 else ?10", bills) +
           u" union all select CompanyName, 2, AccountID, 0, AccountDate, AccountCode, "
           u"min(AccountDesp), 0, sum(" +
           settled + u"), min(CreateDate)" + journal +
           u" group by AccountID, AccountCode, AccountDate, CompanyName having sum(" + settled +
           u")<>0";
}

} // namespace

CString CRecPayBLL::ListSql(Side side, bool fromSums) {
    const SideText& text = Text(side == Side::Payable);
    // Per name first, then one row per partner: the partner lookup runs once per name.
    // From the kept sums the opening is a name's balance less its movements from the
    // period's start, in whole 0.00000001 (a whole amount as an integer, as the sum of
    // whole amounts is); else every movement up to the period's end.
    const CString perName =
        fromSums
            ? u"select CompanyName, case when sum(Units)%100000000=0 then sum(Units)/100000000 "
              u"else "
              u"sum(Units)/100000000.0 end as InitAmount, sum(AddAmount) as "
              u"AddAmount, sum(GetAmount) as GetAmount from (select CompanyName, " +
                  CString(text.balance) +
                  u" as Units, 0 as AddAmount, 0 as GetAmount from CompanyDebts union all "
                  u"select CompanyName, -Units, case when BillDate<=?2 then OweAmount else 0 "
                  u"end, case when BillDate<=?2 then InAmount else 0 end from (" +
                  Movements(text, kFromPeriodStart, u"", false, true) + u")) group by CompanyName"
            : u"select CompanyName, sum(case when BillDate<?1 then OweAmount-InAmount else 0 "
              u"end) as InitAmount, sum(case when BillDate<?1 then 0 else OweAmount end) as "
              u"AddAmount, sum(case when BillDate<?1 then 0 else InAmount end) as GetAmount "
              u"from (" +
                  Movements(text, kUpToPeriodEnd, u"", false) + u") group by CompanyName";
    return u"select P.CompanyID, P.CompanyCode, P.CompanyName, sum(M.InitAmount) as InitAmount, "
           u"sum(M.AddAmount) as AddAmount, sum(M.GetAmount) as GetAmount from (" +
           perName +
           u") M join Companies P on P.CompanyID=(select min(CompanyID) from Companies where "
           u"CompanyName=M.CompanyName and CompanyType=?5) where "
           u"instr(upper(ifnull(P.CompanyCode,'')), upper(?3))>0 or "
           u"instr(upper(P.CompanyName), upper(?4))>0 or "
           u"instr(upper(ifnull(P.SearchCode,'')), upper(?4))>0 "
           u"group by P.CompanyID, P.CompanyCode, P.CompanyName having abs(sum(M.InitAmount))+"
           u"abs(sum(M.AddAmount))+abs(sum(M.GetAmount))<>0 order by P.CompanyCode, "
           u"P.CompanyName";
}

CString CRecPayBLL::RankingSql(Side side, bool fromSums) {
    return u"select * from (" + ListSql(side, fromSums) +
           u") where InitAmount+AddAmount-GetAmount>0 order by InitAmount+AddAmount-GetAmount "
           u"desc";
}

// The one-partner statements are the same on every call: each is put together once.
// From the kept sums the opening is the names' balance less their movements from the date
// on, in whole 0.00000001 as the list takes it; else every movement before the date.
const CString& CRecPayBLL::HeaderSql(Side side, bool fromSums) {
    static const auto make = [](bool payable, bool sums) {
        const SideText& text = Text(payable);
        if (!sums) {
            return u"select ifnull(sum(OweAmount-InAmount), 0) as InitAmount from (" +
                   Movements(text, kBeforeDate, kOnePartner, false) + u")";
        }
        return u"select ifnull(case when sum(Units)%100000000=0 then sum(Units)/100000000 else "
               u"sum(Units)/100000000.0 end, 0) as InitAmount from (select " +
               CString(text.balance) +
               u" as Units from CompanyDebts where CompanyName in (@P) union all select -Units "
               u"from (" +
               Movements(text, kFromPeriodStart, kOnePartner, false, true) + u"))";
    };
    static const CString statements[2][2] = {{make(false, false), make(false, true)},
                                             {make(true, false), make(true, true)}};
    return statements[side == Side::Payable ? 1 : 0][fromSums ? 1 : 0];
}

const CString& CRecPayBLL::LedgerSql(Side side) {
    static const auto make = [](bool payable) {
        return u"select ID, BillType, ProjectType, BillDate, BillCode, Note, OweAmount, "
               u"InAmount, CreateDate, BillDate from (" +
               Movements(Text(payable), kInPeriod, kOnePartner, true) +
               u") order by BillDate, BillCode, CreateDate";
    };
    static const CString receivable = make(false);
    static const CString payable = make(true);
    return side == Side::Payable ? payable : receivable;
}

CppSQLite3Query CRecPayBLL::Run(CppSQLite3DB& db, Side side, const CString& sql,
                                const CString& from, const CString& to, const CString& code,
                                const CString& name, long* count, CString& error, bool notes) {
    const SideText& text = Text(side == Side::Payable);
    const CString journal = text.journal;
    const int partnerType = text.partnerType;
    const CString texts[4] = {text.ownNotes[0], text.ownNotes[1], text.crossNotes[0],
                              text.crossNotes[1]};
    const auto bind = [&](CppSQLite3Statement& statement) {
        statement.bindAll(from, to, code, name, text.partnerType, journal);
        for (int i = 0; notes && i < 4; ++i) {
            statement.bind(7 + i, texts[i]);
        }
    };
    try {
        // The list and the ledger select "<columns> from (<movements>) ...": with a count the
        // row total joins the columns, so the statement runs once.
        CString text = sql;
        std::vector<CString> names;
        if (text.Find(u"@P") >= 0) {
            CppSQLite3Query found = db.execQuery(kPartnerNames, partnerType, code, code, name);
            CString list;
            for (; !found.eof(); found.nextRow()) {
                CString placeholder;
                placeholder.Format(u"?%d", kFirstName + static_cast<int>(names.size()));
                list += list.IsEmpty() ? placeholder : u", " + placeholder;
                names.push_back(found.getStringField(0));
            }
            if (names.empty()) {
                // Left unbound: NULL, which no name equals, found at once in the name index.
                list.Format(u"?%d", kFirstName);
            }
            text.Replace(u"@P", list);
        }
        const int from = text.Find(u" from (");
        if (count != nullptr && from > 0) {
            text = text.Left(from) + u", count(*) over () as RowTotal" + text.Mid(from);
        }
        CppSQLite3Statement statement = db.compileStatement(text);
        bind(statement);
        for (size_t i = 0; i < names.size(); ++i) {
            statement.bind(kFirstName + static_cast<int>(i), names[i]);
        }
        CppSQLite3Query query = statement.execQuery();
        if (count != nullptr) {
            *count = query.eof() ? 0 : query.getIntField(u"RowTotal", 0);
        }
        return query;
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogLine(error);
    }
    return CppSQLite3Query();
}
