/*
 * Turns query results from the business classes into picker rows. Each public method runs one
 * query on the shared connection and hands the result to ReadRows, which steps through it and
 * builds a row from each record with the method's own lambda. Errors raised while stepping end
 * there, so the caller gets a list, perhaps short or empty, and not an exception.
 */
#include "MainPickerData.h"

#include "CppSQLite3.h"
#include "LogLine.h"

namespace {

// Reads every row of the query; a failure while stepping keeps the rows read so far.
template <typename MakeRow>
std::vector<PickRow> ReadRows(CppSQLite3Query query, const char16_t* where, MakeRow makeRow) {
    std::vector<PickRow> rows;
    try {
        // An empty result is at its end at once and gives an empty list. If the step to the fourth
        // record throws, the three rows already built are still returned.
        for (; !query.eof(); query.nextRow()) {
            rows.push_back(makeRow(query));
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s %s", where, e.errorMessage());
    }
    return rows;
}

} // namespace

std::vector<PickRow> CMainPickerData::ProductTypes() {
    // Declared outside the try block so that it can be handed on to ReadRows after the query
    // succeeded.
    CppSQLite3Query query;
    try {
        query = m_productsBll.GetCustProductType(m_db, u"");
    } catch (const CppSQLite3Exception& e) {
        // The query itself does not catch; the picker then holds only its "all" row.
        WriteLogFormat(u"CMainPickerData::ProductTypes() %s", e.errorMessage());
        return {};
    }
    return ReadRows(std::move(query), u"CMainPickerData::ProductTypes()",
                    [](const CppSQLite3Query& row) {
                        // The type has no separate key, so its name fills both of the first two
                        // fields.
                        const CString name = CString(row.getStringField(u"TypeName"));
                        return PickRow{name, name, CString(), CString()};
                    });
}

std::vector<PickRow> CMainPickerData::Accounts(const CString& text, bool filtered) {
    // The text filled in here is not looked at; only the returned query decides the rows.
    CString error;
    CppSQLite3Query query = filtered ? m_accInfoBll.GetAccDateForList(m_db, text, error)
                                     : m_accInfoBll.GetBaseData(m_db, error);
    return ReadRows(std::move(query), u"CMainPickerData::Accounts()",
                    [](const CppSQLite3Query& row) {
                        const CString name = CString(row.getStringField(u"SettleAcctName"));
                        return PickRow{name, name, CString(row.getStringField(u"BankName")),
                                       CString(row.getStringField(u"BankNo"))};
                    });
}

std::vector<PickRow> CMainPickerData::Partners(const CString& filter, int kind, bool includeSystem,
                                               bool forBill) {
    CString error;
    CppSQLite3Query query =
        forBill ? m_customerBll.QueryCompForBillSelect(m_db, filter, includeSystem, kind, error)
                : m_customerBll.QueryCompForSelect(m_db, filter, includeSystem, kind, error);
    return ReadRows(std::move(query), u"CMainPickerData::Partners()",
                    [](const CppSQLite3Query& row) {
                        // Fields are read by position, so both partner queries must keep the same
                        // first two columns in the same order.
                        return PickRow{CString(row.getStringField(0)),
                                       CString(row.getStringField(1)), CString(), CString()};
                    });
}
