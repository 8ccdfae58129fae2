#pragma once

// Helpers shared by the report queries and their print stagings: a statement assembled from
// fixed texts with its values bound in order, the fields of a staged list line, and the
// guard of one staging job.

#include "CString.h"
#include "CppSQLite3.h"
#include "PrintData.h"
#include "ServiceSupport.h"

#include <exception>
#include <initializer_list>
#include <variant>
#include <vector>

// A query text with the values of its "?" placeholders. Filters choose which fixed texts are
// added; a value never becomes part of the text.
struct CBoundSql {
    using Value = std::variant<CString, double, int>;

    CBoundSql() = default;
    explicit CBoundSql(const char16_t* text) : sql(text) {}

    // Appends the text and the values of the placeholders it holds, in order.
    template <typename... Values> CBoundSql& Add(const char16_t* text, const Values&... values) {
        sql += text;
        (this->values.emplace_back(values), ...);
        return *this;
    }

    // Adds the value of the next placeholder.
    template <typename T> CBoundSql& Bind(const T& value) {
        values.emplace_back(value);
        return *this;
    }

    // " and (c1 like ? or c2 like ? ...)" with "%key%" for each column.
    CBoundSql& Contains(const CString& key, std::initializer_list<const char16_t*> columns) {
        sql += u" and (";
        bool first = true;
        for (const char16_t* column : columns) {
            sql += first ? u"" : u" or ";
            sql += column;
            sql += u" like ?";
            Bind(u"%" + key + u"%");
            first = false;
        }
        sql += u")";
        return *this;
    }

    // Appends another part with its values.
    CBoundSql& Add(const CBoundSql& part) {
        sql += part.sql;
        values.insert(values.end(), part.values.begin(), part.values.end());
        return *this;
    }

    const CString& Sql() const { return sql; }

    CppSQLite3Query Query(CppSQLite3DB& db) const { return Compile(db, sql).execQuery(); }
    // The rows the query gives, by a count over it.
    long Count(CppSQLite3DB& db) const {
        CppSQLite3Statement statement = Compile(db, u"select count(*) from (" + sql + u")");
        return ScalarInt(statement);
    }
    // The query, whose select list ends with kRowTotal, and the number of its rows read from
    // that column: one pass instead of the query and a count over it.
    CppSQLite3Query QueryCounted(CppSQLite3DB& db, long& lTotal) const {
        CppSQLite3Query query = Query(db);
        lTotal = query.eof() ? 0 : query.getIntField(kRowTotalName, 0);
        return query;
    }
    static constexpr const char16_t* kRowTotal = u", count(*) over () as RowTotal";
    static constexpr const char16_t* kRowTotalName = u"RowTotal";

    // The column of kRowTotal for a long list of lines: lTotal := the rows of counted (from,
    // joins and where of the same rows; no grouping), counted first without reading a column
    // or sorting; then ", ? as RowTotal" with that number and the row source rows are
    // appended. The window would hold every row back until the last is read. counted may
    // leave out a left join on a unique key that no condition reads: it adds no rows.
    CBoundSql& AddCountedRows(CppSQLite3DB& db, const CBoundSql& counted, const CBoundSql& rows,
                              long& lTotal) {
        CppSQLite3Statement count = counted.Compile(db, u"select count(*)" + counted.sql);
        lTotal = ScalarInt(count);
        Add(u", ? as RowTotal", static_cast<int>(lTotal));
        return Add(rows);
    }
    CBoundSql& AddCountedRows(CppSQLite3DB& db, const CBoundSql& rows, long& lTotal) {
        return AddCountedRows(db, rows, rows, lTotal);
    }

    CppSQLite3Statement Compile(CppSQLite3DB& db, const CString& text) const {
        CppSQLite3Statement statement = db.compileStatement(text);
        int param = 1;
        for (const Value& value : values) {
            std::visit([&](const auto& v) { statement.bind(param++, v); }, value);
        }
        return statement;
    }

    CString sql;
    std::vector<Value> values;
};

// The text of a "contains" value for LIKE.
inline CString LikeContains(const CString& text) {
    return u"%" + text + u"%";
}

// A field of a staged list line: keyword, source column, template type, and how the value
// is written: the column's text as read, or its number as "%.08lf" (negated for discounts,
// from 0.0 so that no discount prints as 0, not -0).
struct StagedField {
    enum Form { Text, Amount, NegatedAmount };
    const char16_t* keyword;
    const char16_t* column;
    const char16_t* type;
    Form form = Text;
};

template <typename Fields>
void InsertFieldRows(CppSQLite3DB& db, const CppSQLite3Query& query, const Fields& fields,
                     long lEntryNo, const CString& strNoteType, int iRecordNo = 0) {
    for (const StagedField& field : fields) {
        CString value = query.getStringField(field.column);
        if (field.form != StagedField::Text) {
            const double number = query.getFloatField(field.column, 0.0);
            value = AmountText(field.form == StagedField::Amount ? number : 0.0 - number);
        }
        CPrintData::InsertRow(db, lEntryNo, field.keyword, value, strNoteType, field.type,
                              iRecordNo);
    }
}

// Runs one staging job. A failure ends it (the job's own transaction rolls back as the
// exception leaves it): lCount := 0, the failure's message in strError unless an earlier one
// is there, the line logFormat (code, message) in the log, and the result -1; else 0.
template <typename Job>
int RunStagingJob(const char16_t* logFormat, long& lCount, CString& strError, Job job) {
    int code = 0;
    CString message;
    try {
        job();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        code = e.errorCode();
        message = e.errorMessage();
    } catch (const std::exception& e) {
        message = CString(e.what());
    }
    lCount = 0;
    if (strError.IsEmpty()) {
        strError = message;
    }
    WriteLogFormat(logFormat, code, message);
    return -1;
}
