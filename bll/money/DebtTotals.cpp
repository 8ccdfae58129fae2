/*
 * Generates the SQL that fills a table of running sums per partner name and keeps it current. Each
 * entry of kSources says how a row's amount and its right to count are written, and both the
 * triggers and the first fill are built from those entries, so the two agree on what a row adds.
 * The trigger texts are built once and shared by the creation steps and by the checks, which
 * kept_tables carries out.
 */
#include "DebtTotals.h"

#include "KeptTables.h"

namespace debt_totals {

const char16_t* const kTable = u"CompanyDebts";

CString Units(const CString& amount) {
    // The cast cuts off the fraction, so round comes first: a product just under a whole number
    // would otherwise lose a unit. 12.5 becomes 1250000000 and NULL becomes 0. The amount is
    // pasted in without parentheses, so pass a single term: with "a-b" just b would be scaled.
    return u"ifnull(cast(round(" + amount + u"*100000000) as integer), 0)";
}

namespace {

// One table's movements: the column of the sums each row adds to, the amount of the row
// (row stands for "new" or "old"), and whether the row counts.
struct Source {
    const char16_t* table;
    const char16_t* key;
    // Must name CompanyName and every column that amount and counts read: the update trigger fires
    // on these alone, so a change to a column left out would not reach the sums.
    const char16_t* updatedColumns;
    const char16_t* sums[2];
    CString (*amount)(const CString& row, int sum);
    CString (*counts)(const CString& row);
};

CString BillAmount(const CString& row, int) {
    return Units(row + u".OweAmount");
}
CString BillCounts(const CString& row) {
    return row + u".CompanyName IS NOT NULL AND " + row + u".BillDate IS NOT NULL";
}
// The receipts (in InAmount) and payments (in OutAmount) of the journal.
CString MoneyAmount(const CString& row, int sum) {
    // Sum 0 is RecAmount and sum 1 PayAmount, in the order of the sums in kSources. A receipt of 3
    // gives 300000000 for the first and 0 for the second, so one statement serves both kinds of
    // row.
    return sum == 0 ? u"CASE WHEN " + row + u".AccountType='收入' THEN " +
                          Units(row + u".InAmount") + u" ELSE 0 END"
                    : u"CASE WHEN " + row + u".AccountType='支出' THEN " +
                          Units(row + u".OutAmount") + u" ELSE 0 END";
}
CString MoneyCounts(const CString& row) {
    return row + u".CompanyName IS NOT NULL AND " + row + u".AccountDate IS NOT NULL AND " + row +
           u".ProjectType=2 AND " + row + u".AccountType IN ('收入', '支出')";
}

const Source kSources[] = {
    {u"SaleBills",
     u"salebills",
     u"CompanyName, BillDate, OweAmount",
     {u"SaleOwe", nullptr},
     BillAmount,
     BillCounts},
    {u"PurBills",
     u"purbills",
     u"CompanyName, BillDate, OweAmount",
     {u"PurOwe", nullptr},
     BillAmount,
     BillCounts},
    {u"Account",
     u"account",
     u"CompanyName, AccountDate, ProjectType, AccountType, InAmount, OutAmount",
     {u"RecAmount", u"PayAmount"},
     MoneyAmount,
     MoneyCounts},
};

int SumCount(const Source& source) {
    return source.sums[1] != nullptr ? 2 : 1;
}

// Adds the row "new" to its name's sums, making the name's row when it has none.
CString AddNew(const Source& source) {
    // The sums that are not this source's are left out of the insert and start at their column
    // default of 0. For a name already there, "excluded" holds the values that were to be
    // inserted: a bill of 2.5 after one of 12.5 takes SaleOwe from 1250000000 to 1500000000.
    CString columns, values, updates;
    for (int i = 0; i < SumCount(source); ++i) {
        const CString sum = source.sums[i];
        columns += u", " + sum;
        values += u", " + source.amount(u"new", i);
        updates += (i == 0 ? u"" : u", ") + sum + u"=" + sum + u"+excluded." + sum;
    }
    return u"INSERT INTO CompanyDebts (CompanyName" + columns + u") SELECT new.CompanyName" +
           values + u" WHERE " + source.counts(u"new") +
           u" ON CONFLICT (CompanyName) DO UPDATE SET " + updates + u";";
}

// Takes the row "old" off its name's sums.
CString TakeOld(const Source& source) {
    CString updates;
    for (int i = 0; i < SumCount(source); ++i) {
        const CString sum = source.sums[i];
        updates += (i == 0 ? u"" : u", ") + sum + u"=" + sum + u"-" + source.amount(u"old", i);
    }
    // The name's row stays even when its sums come down to 0. The counts test mirrors the one in
    // AddNew, so a row that was never added is not taken off.
    return u"UPDATE CompanyDebts SET " + updates + u" WHERE CompanyName=old.CompanyName AND " +
           source.counts(u"old") + u";";
}

std::vector<std::pair<CString, CString>> BuildTriggers() {
    std::vector<std::pair<CString, CString>> triggers;
    for (const Source& source : kSources) {
        const CString prefix = u"companydebts_" + CString(source.key);
        const CString table = source.table;
        triggers.emplace_back(prefix + u"_insert", u"CREATE TRIGGER " + prefix +
                                                       u"_insert AFTER INSERT ON " + table +
                                                       u" BEGIN " + AddNew(source) + u" END");
        triggers.emplace_back(prefix + u"_delete", u"CREATE TRIGGER " + prefix +
                                                       u"_delete AFTER DELETE ON " + table +
                                                       u" BEGIN " + TakeOld(source) + u" END");
        // Old and new row are tested separately, so a bill moved from one name to another leaves
        // the first sum and joins the second, and one that gains its date is just added.
        triggers.emplace_back(prefix + u"_update",
                              u"CREATE TRIGGER " + prefix + u"_update AFTER UPDATE OF " +
                                  source.updatedColumns + u" ON " + table + u" BEGIN " +
                                  TakeOld(source) + u" " + AddNew(source) + u" END");
    }
    return triggers;
}

// Every row's sums, as the triggers add them.
CString FillSql() {
    CString parts;
    for (const Source& source : kSources) {
        CString columns;
        for (const char16_t* sum : {u"SaleOwe", u"PurOwe", u"RecAmount", u"PayAmount"}) {
            CString value = u"0";
            for (int i = 0; i < SumCount(source); ++i) {
                // Wrapped in CString to compare the text; two plain pointers would compare
                // addresses. A sum the source lacks stays "0", which gives every SELECT of the
                // union the same columns.
                if (CString(source.sums[i]) == sum) {
                    value = source.amount(source.table, i);
                }
            }
            columns += u", " + value + u" AS " + sum;
        }
        // UNION ALL keeps equal rows apart; a plain UNION would merge two bills of the same name
        // and amount into one.
        parts += (parts.IsEmpty() ? u"" : u" UNION ALL ") + CString(u"SELECT CompanyName") +
                 columns + u" FROM " + source.table + u" WHERE " + source.counts(source.table);
    }
    return u"INSERT INTO CompanyDebts (CompanyName, SaleOwe, PurOwe, RecAmount, PayAmount) "
           u"SELECT CompanyName, sum(SaleOwe), sum(PurOwe), sum(RecAmount), sum(PayAmount) "
           u"FROM (" +
           parts + u") GROUP BY CompanyName";
}

} // namespace

CString CreateTableSql() {
    // The ON CONFLICT (CompanyName) of the insert triggers needs this primary key.
    return u"CREATE TABLE CompanyDebts ("
           u"CompanyName VARCHAR(100) NOT NULL PRIMARY KEY, "
           u"SaleOwe INTEGER NOT NULL DEFAULT 0, "
           u"PurOwe INTEGER NOT NULL DEFAULT 0, "
           u"RecAmount INTEGER NOT NULL DEFAULT 0, "
           u"PayAmount INTEGER NOT NULL DEFAULT 0)";
}

const std::vector<std::pair<CString, CString>>& Triggers() {
    static const std::vector<std::pair<CString, CString>> triggers = BuildTriggers();
    return triggers;
}

std::vector<CString> AfterCreateSql() {
    return kept_tables::CreateSteps(FillSql(), Triggers());
}

namespace {

kept_tables::KeptTable Table() {
    return {kTable, u"companydebts^_%", Triggers()};
}

} // namespace

bool Kept(CppSQLite3DB& db) {
    return kept_tables::Kept(db, Table());
}

void DropWhenBroken(CppSQLite3DB& db) {
    kept_tables::DropWhenBroken(db, Table());
}

} // namespace debt_totals
