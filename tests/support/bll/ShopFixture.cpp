/*
 * Prepares a fresh account set for each test and turns query results into plain values that a test
 * can compare in one line. SetUp builds the program folder first and then opens both connections
 * in it; the readers that take SQL run on m_db, while the static ones consume a query the caller
 * already holds. Message boxes are answered by a hook that stores their text, so no test waits for
 * a user.
 */
#include "ShopFixture.h"

#include "AccountSetDB.h"

// The hook keeps a reference to the vector, which therefore has to outlive this object.
// ShopFixture declares m_boxes before m_boxHook for that reason: members are destroyed in reverse
// order.
ScopedMessageBoxes::ScopedMessageBoxes(std::vector<CString>& texts) {
    m_previous = SetMessageBoxHook([&texts](const CString& text, const CString&, UINT) {
        texts.push_back(text);
        return IDOK;
    });
}

ScopedMessageBoxes::~ScopedMessageBoxes() {
    SetMessageBoxHook(m_previous);
}

void ShopFixture::SetUp() {
    ProgramFolderTest::SetUp();
    CAccountSetDB accountSet(m_db, m_dbWeb, CString(m_folder.str()));
    CString error;
    ASSERT_TRUE(accountSet.OpenDataBase(error)) << error;
}

double ShopFixture::Number(const CString& sql) {
    CppSQLite3Query query = m_db.execQuery(sql);
    // No row and a NULL in the first column both read as 0.0, so a test cannot tell them apart
    // here; Row can.
    return query.eof() ? 0.0 : query.getFloatField(0, 0.0);
}

std::vector<CString> ShopFixture::Column(const CString& sql) {
    std::vector<CString> values;
    for (CppSQLite3Query query = m_db.execQuery(sql); !query.eof(); query.nextRow()) {
        values.push_back(CString(query.getStringField(0)));
    }
    return values;
}

std::vector<CString> ShopFixture::Column(CppSQLite3Query query, const char16_t* field) {
    std::vector<CString> values;
    for (; !query.eof(); query.nextRow()) {
        values.push_back(CString(query.getStringField(field)));
    }
    return values;
}

int ShopFixture::Rows(CppSQLite3Query query) {
    int rows = 0;
    for (; !query.eof(); query.nextRow()) {
        ++rows;
    }
    return rows;
}

std::string ShopFixture::Row(const CString& sql) {
    CppSQLite3Query query = m_db.execQuery(sql);
    std::string row;
    for (int i = 0; !query.eof() && i < query.numFields(); ++i) {
        const char16_t* value = query.fieldValue(i);
        // A null pointer stands for SQL NULL and keeps it distinct from empty text: the fields 3
        // and NULL give "3|<null>".
        row += (i ? "|" : "") + (value ? CString(value).ToUtf8() : std::string("<null>"));
    }
    return row;
}

std::vector<std::string> ShopFixture::FieldRows(CppSQLite3Query query,
                                                const std::vector<const char16_t*>& fields) {
    std::vector<std::string> rows;
    // EXPECT does not leave the function, so the loop tests isNull again before it touches the
    // query.
    EXPECT_FALSE(query.isNull());
    for (; !query.isNull() && !query.eof(); query.nextRow()) {
        std::string row;
        for (size_t i = 0; i < fields.size(); ++i) {
            const int field = query.fieldIndex(fields[i]);
            CString value = query.getStringField(field);
            // Only values stored as REAL are reformatted: 3.0 becomes "3" and 12.5 stays "12.5".
            // Integers and text keep the form SQLite returns.
            if (query.fieldDataType(field) == SQLITE_FLOAT) {
                value.Format(u"%g", query.getFloatField(field));
            }
            row += (i ? "|" : "") + value.ToUtf8();
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> ShopFixture::PrintRows(bool withRecordNo) {
    std::vector<std::string> rows;
    for (CppSQLite3Query query = m_db.execQuery(u"select RecordNo, EntryNo, KeyWordName, "
                                                u"KeyWordValue, KeyWordType from "
                                                u"SysPrintData order by rowid");
         !query.eof(); query.nextRow()) {
        const int first = withRecordNo ? 0 : 1;
        std::string row;
        for (int i = first; i < 5; ++i) {
            row += (i == first ? "" : "|") + CString(query.getStringField(i)).ToUtf8();
        }
        rows.push_back(row);
    }
    return rows;
}

double ShopFixture::CurAmount(const CString& table, const CString& key, const CString& name) {
    return Number(u"select CurAmount from " + table + u" where " + key + u"='" + name + u"'");
}

std::string ShopFixture::Month(const CString& account, const CString& month) {
    CppSQLite3Query query = m_db.execQuery(
        u"select InAmount, OutAmount, Balance from AccountMonth where SettleAcctName='" + account +
        u"' and substr(Month, 1, 7)='" + month + u"'");
    // A month without a row gives "none", which differs from a row of zeros, "0|0|0".
    if (query.eof()) {
        return "none";
    }
    CString text;
    text.Format(u"%g|%g|%g", query.getFloatField(0), query.getFloatField(1),
                query.getFloatField(2));
    return text.ToUtf8();
}
