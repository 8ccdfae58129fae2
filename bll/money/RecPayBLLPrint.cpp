// CRecPayBLL: staging of the receivables and payables lists and of one partner's ledger.

#include "RecPayBLL.h"

#include "DebtTotals.h"

#include "PrintData.h"
#include "ServiceSupport.h"
#include "SysBLL.h"

#include <vector>

namespace {

constexpr const char16_t* kText = CPrintData::kVarchar;
constexpr const char16_t* kMoney = CPrintData::kMoney;
constexpr long kHead = CPrintData::kHeadEntry;

// One print job in SysPrintData. After the first failure nothing more is written and that
// failure's text stays in error, so a half-staged job is never taken for a whole one.
class PrintJob {
public:
    // Empties the staging table: it holds one job at a time.
    PrintJob(CppSQLite3DB& db, const CString& printType, CString& error)
        : m_db(db), m_printType(printType), m_error(error) {
        m_error.Empty();
        if (CSysBLL().ExecDML(db, u" DELETE FROM SysPrintData;", m_error) == 0) {
            WriteLogLine(m_error);
            m_ok = false;
        }
    }
    bool Ok() const { return m_ok; }
    // Reads the job's data; a query that gives no result has set and logged the error text.
    template <typename Reading> void Read(Reading reading) {
        if (!m_ok) {
            return;
        }
        try {
            m_ok = reading();
        } catch (const CppSQLite3Exception& e) {
            m_error = e.errorMessage();
            WriteLogLine(m_error);
            m_ok = false;
        }
    }

    void Row(long record, long entry, const char16_t* name, const CString& value,
             const char16_t* type) {
        Write(name, [&] {
            CPrintData::InsertRow(m_db, entry, name, value, m_printType, type,
                                  static_cast<int>(record));
        });
    }
    // The "RowNo" row carries no record number.
    void RowNo(long entry) {
        Write(u"RowNo", [&] { CPrintData::InsertRowNo(m_db, entry, m_printType); });
    }
    void Store(long record) {
        Write(u"StoreName", [&] {
            CPrintData::InsertStoreRows(m_db, kHead, m_printType, static_cast<int>(record));
        });
    }
    // 0 with count := entries, or -1 with count := 0.
    int Finish(long entries, long& count) const {
        count = m_ok ? entries : 0;
        return m_ok ? 0 : -1;
    }

private:
    template <typename Statement> void Write(const char16_t* keyword, Statement statement) {
        if (!m_ok) {
            return;
        }
        try {
            statement();
        } catch (const CppSQLite3Exception& e) {
            const CString sql =
                CString(u"insert into SysPrintData (KeyWordName) values ('") + keyword + u"')";
            m_error.Format(u"执行SQL时出错,sql:\r\n%s\r\nerr:\r\b%s", sql, e.errorMessage());
            WriteLogLine(m_error);
            m_ok = false;
        }
    }

    CppSQLite3DB& m_db;
    CString m_printType;
    CString& m_error;
    bool m_ok = true;
};

// An amount of a query as staged: the text as returned, and its value for the sums.
struct Amount {
    Amount(const CppSQLite3Query& query, const char16_t* field)
        : text(query.getStringField(field)), value(query.getFloatField(field)) {}
    CString text;
    double value;
};

struct ListRow {
    CString name;
    Amount init, add, get;
};

struct LedgerLine {
    CString date, code, note;
    Amount owe, settled;
};

// Runs a job in one transaction (a savepoint inside the caller's), so a failed job leaves
// SysPrintData as it was. A transaction that cannot begin or commit fails the job like a
// failing query: its text in error (logged), count := 0.
template <typename Job> int RunPrintJob(CppSQLite3DB& db, long& count, CString& error, Job job) {
    try {
        return CPrintData::StageInTransaction(db, job);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        WriteLogLine(error);
        count = 0;
        return -1;
    }
}

} // namespace

int CRecPayBLL::StageList(CppSQLite3DB& db, Side side, const CString& codeKey,
                          const CString& nameKey, const CString& from, const CString& to,
                          long recordCount, const CString& printType, long& count, CString& error) {
    return RunPrintJob(db, count, error, [&] {
        PrintJob job(db, printType, error);
        std::vector<ListRow> rows;
        job.Read([&] {
            long listed = 0;
            CppSQLite3Query list = Run(db, side, ListSql(side, debt_totals::Kept(db)), from, to,
                                       codeKey, nameKey, &listed, error);
            for (; !list.isNull() && !list.eof(); list.nextRow()) {
                rows.push_back({list.getStringField(u"CompanyName"), Amount(list, u"InitAmount"),
                                Amount(list, u"AddAmount"), Amount(list, u"GetAmount")});
            }
            return !list.isNull();
        });
        long entry = 0;
        for (long record = 1; record <= recordCount && job.Ok(); ++record) {
            double sumInit = 0;
            double sumAdd = 0;
            double sumGet = 0;
            for (const ListRow& row : rows) {
                ++entry;
                job.Row(record, entry, u"CompanyName", row.name, kText);
                job.Row(record, entry, u"InitAmount", row.init.text, kMoney);
                job.Row(record, entry, u"AddAmount", row.add.text, kMoney);
                job.Row(record, entry, u"GetAmount", row.get.text, kMoney);
                job.Row(record, entry, u"Balance",
                        AmountText(row.init.value + row.add.value - row.get.value), kMoney);
                job.RowNo(entry);
                sumInit += row.init.value;
                sumAdd += row.add.value;
                sumGet += row.get.value;
            }
            job.Store(record);
            job.Row(record, kHead, u"BillSdt", from, kText);
            job.Row(record, kHead, u"BillEdt", to, kText);
            job.Row(record, kHead, u"SumInitAmount", AmountText(sumInit), kMoney);
            job.Row(record, kHead, u"SumAddAmount", AmountText(sumAdd), kMoney);
            job.Row(record, kHead, u"SumGetAmount", AmountText(sumGet), kMoney);
            job.Row(record, kHead, u"SumBalance", AmountText(sumInit + sumAdd - sumGet), kMoney);
        }
        return job.Finish(entry, count);
    });
}

int CRecPayBLL::StageLedger(CppSQLite3DB& db, Side side, const CString& code, const CString& name,
                            const CString& from, const CString& to, long recordCount,
                            const CString& printType, long& count, CString& error) {
    return RunPrintJob(db, count, error, [&] {
        PrintJob job(db, printType, error);
        CString opening;
        std::vector<LedgerLine> lines;
        job.Read([&] {
            CppSQLite3Query header =
                Run(db, side, HeaderSql(side, debt_totals::Kept(db)), from, from, code, name, nullptr, error);
            if (header.isNull()) {
                return false;
            }
            opening = header.getStringField(u"InitAmount");
            header.finalize();
            long rows = 0;
            CppSQLite3Query query =
                Run(db, side, LedgerSql(side), from, to, code, name, &rows, error, true);
            for (; !query.isNull() && !query.eof(); query.nextRow()) {
                lines.push_back({query.getStringField(u"BillDate"),
                                 query.getStringField(u"BillCode"), query.getStringField(u"Note"),
                                 Amount(query, u"OweAmount"), Amount(query, u"InAmount")});
            }
            return !query.isNull();
        });
        long entry = 0;
        for (long record = 1; record <= recordCount && job.Ok(); ++record) {
            ++entry;
            job.Row(record, entry, u"BillDate", from, kText);
            job.Row(record, entry, u"BillCode", u"", kText);
            job.Row(record, entry, u"Note", u"期初结存", kText);
            job.Row(record, entry, u"OweAmount", u"", kMoney);
            job.Row(record, entry, u"InAmount", u"", kMoney);
            job.Row(record, entry, u"Amount", opening, kMoney);
            job.RowNo(entry);
            CString balance = opening;
            CSysBLL::GetSafeString(balance);
            if (balance.IsEmpty()) {
                balance = u"0";
            }
            double sumOwe = 0;
            double sumSettled = 0;
            for (const LedgerLine& line : lines) {
                ++entry;
                balance = AmountText(_tstof(balance) + line.owe.value - line.settled.value);
                sumOwe += line.owe.value;
                sumSettled += line.settled.value;
                job.Row(record, entry, u"BillDate", line.date, kText);
                job.Row(record, entry, u"BillCode", line.code, kText);
                job.Row(record, entry, u"Note", line.note, kText);
                job.Row(record, entry, u"OweAmount", line.owe.text, kMoney);
                job.Row(record, entry, u"InAmount", line.settled.text, kMoney);
                job.Row(record, entry, u"Amount", balance, kMoney);
                job.RowNo(entry);
            }
            job.Store(record);
            job.Row(record, kHead, u"CompanyName", name, kText);
            job.Row(record, kHead, u"BillSdt", from, kText);
            job.Row(record, kHead, u"BillEdt", to, kText);
            job.Row(record, kHead, u"SumOweAmount", AmountText(sumOwe), kMoney);
            job.Row(record, kHead, u"SumInAmount", AmountText(sumSettled), kMoney);
            job.Row(record, kHead, u"SumAmount", balance, kMoney);
        }
        return job.Finish(entry, count);
    });
}

int CRecPayBLL::InsertRecPrintData(CppSQLite3DB& db, CString strCompanyCode, CString strCompanyName,
                                   CString strFrom, CString strTo, long lRecordCount,
                                   CString strPrintType, long& lCount, CString& strError) {
    return StageList(db, Side::Receivable, strCompanyCode, strCompanyName, strFrom, strTo,
                     lRecordCount, strPrintType, lCount, strError);
}

int CRecPayBLL::InsertPayPrintData(CppSQLite3DB& db, CString strCompanyCode, CString strCompanyName,
                                   CString strFrom, CString strTo, long lRecordCount,
                                   CString strPrintType, long& lCount, CString& strError) {
    return StageList(db, Side::Payable, strCompanyCode, strCompanyName, strFrom, strTo,
                     lRecordCount, strPrintType, lCount, strError);
}

int CRecPayBLL::InsertRecItemPrintData(CppSQLite3DB& db, CString strCompanyCode,
                                       CString strCompanyName, CString strFrom, CString strTo,
                                       long lRecordCount, CString strPrintType, long& lCount,
                                       CString& strError) {
    return StageLedger(db, Side::Receivable, strCompanyCode, strCompanyName, strFrom, strTo,
                       lRecordCount, strPrintType, lCount, strError);
}

int CRecPayBLL::InsertPayItemPrintData(CppSQLite3DB& db, CString strCompanyCode,
                                       CString strCompanyName, CString strFrom, CString strTo,
                                       long lRecordCount, CString strPrintType, long& lCount,
                                       CString& strError) {
    return StageLedger(db, Side::Payable, strCompanyCode, strCompanyName, strFrom, strTo,
                       lRecordCount, strPrintType, lCount, strError);
}
