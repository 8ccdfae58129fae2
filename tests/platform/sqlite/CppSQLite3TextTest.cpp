// How UTF-16 texts reach SQLite and come back: every text goes in as UTF-8 made by one rule
// (a lone surrogate becomes U+FFFD and nothing after it is lost; U+FEFF is kept).

#include "CppSQLite3.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CppSQLite3TextTest : public ::testing::Test {
protected:
    // Runs before each test on a fixture object of its own, so every test starts with an empty
    // Items table and its own database file.
    void SetUp() override {
        m_db.open(CString(m_folder.file("data.lmr")));
        m_db.execDML(u"create table Items(ID integer primary key, Code text, Name text);");
    }

    // Members are destroyed in reverse order, so the connection goes before the folder that holds
    // its file. Keep the folder first.
    TempFolder m_folder;
    CppSQLite3DB m_db;
};

// For example x, a lone D800 and y must be stored as 78, EFBFBD, 79 and read back as x, U+FFFD, y.
struct TextCase {
    const char* name;
    std::u16string text;
    // hex() of the stored UTF-8 bytes.
    const char* storedHex;
    // What reading the stored text gives back.
    std::u16string readBack;
};

const std::vector<TextCase>& textCases() {
    static const std::vector<TextCase> cases = {
        {"lone high surrogate keeps the next character", u"x\xD800y", "78EFBFBD79", u"x\xFFFDy"},
        {"lone low surrogate", u"a\xDC00z", "61EFBFBD7A", u"a\xFFFDz"},
        {"high surrogate at the end", u"ab\xD800", "6162EFBFBD", u"ab\xFFFD"},
        {"pair in the wrong order", u"\xDC00\xD800q", "EFBFBDEFBFBD71", u"\xFFFD\xFFFDq"},
        {"byte-order mark at the start is kept", u"\uFEFFabc", "EFBBBF616263", u"\uFEFFabc"},
        {"embedded byte-order mark", u"a\uFEFFb", "61EFBBBF62", u"a\uFEFFb"},
        {"valid surrogate pair", u"\U00020000z", "F0A080807A", u"\U00020000z"},
        {"Chinese", u"进货单", "E8BF9BE8B4A7E58D95", u"进货单"},
        {"empty", u"", "", u""},
    };
    return cases;
}

// Every way a text gets into a row: the bound forms and the SQL text itself.
struct Writer {
    const char* name;
    // Must insert exactly one row with the text in Name: the test reads one row and then expects
    // the end of the result.
    std::function<void(CppSQLite3DB&, const std::u16string&)> write;
};

// Doubles no apostrophe, so it fits only texts without one; an apostrophe inside would end the SQL
// literal early.
std::u16string quoted(const std::u16string& text) {
    return u"'" + text + u"'";
}

const std::vector<Writer>& writers() {
    static const std::vector<Writer> list = {
        {"bind(CString)",
         [](CppSQLite3DB& db, const std::u16string& text) {
             CppSQLite3Statement s = db.compileStatement(u"insert into Items(Name) values(?);");
             s.bind(1, CString(text));
             s.execDML();
         }},
        {"bind(const char16_t*)",
         [](CppSQLite3DB& db, const std::u16string& text) {
             CppSQLite3Statement s = db.compileStatement(u"insert into Items(Name) values(?);");
             // A bare pointer carries no length, so the text ends at its first zero unit. None of
             // the cases contains one.
             s.bind(1, text.c_str());
             s.execDML();
         }},
        {"bound execDML",
         [](CppSQLite3DB& db, const std::u16string& text) {
             db.execDML(u"insert into Items(Name) values(?);", CString(text));
         }},
        {"execDML text",
         [](CppSQLite3DB& db, const std::u16string& text) {
             // Here the text is converted as part of the whole statement. If the character after a
             // lone surrogate were lost, the text "ab" plus D800 would swallow its closing quote
             // and the SQL would not parse.
             db.execDML(CString(u"insert into Items(Name) values(" + quoted(text) + u");"));
         }},
        {"compileStatement text",
         [](CppSQLite3DB& db, const std::u16string& text) {
             const CString sql(u"insert into Items(Name) values(" + quoted(text) + u");");
             // The temporary statement lives until the end of the full expression, so it still
             // exists while execDML runs.
             db.compileStatement(sql).execDML();
         }},
    };
    return list;
}

TEST_F(CppSQLite3TextTest, StoredBytesFollowOneRuleAndReadBackUnchanged) {
    for (const Writer& writer : writers()) {
        for (const TextCase& c : textCases()) {
            SCOPED_TRACE(std::string(writer.name) + ": " + c.name);
            // Clears the row of the previous round, so the queries below see just the one written
            // now.
            m_db.execDML(u"delete from Items;");
            writer.write(m_db, c.text);

            CppSQLite3Query q = m_db.execQuery(u"select hex(Name), typeof(Name), Name, "
                                               u"length(Name) from Items;");
            ASSERT_FALSE(q.eof());
            EXPECT_EQ(CString(q.getStringField(0)), CString(c.storedHex));
            // hex() gives an empty string for NULL as well as for an empty text, so only the type
            // tells that the empty case was stored as text.
            EXPECT_EQ(CString(q.getStringField(1)), CString(u"text"));
            EXPECT_EQ(std::u16string(q.getStringField(2)), c.readBack);
            q.nextRow();
            EXPECT_TRUE(q.eof());

            // The same value is read again through the scalar and the table calls, which must
            // agree with the query above.
            EXPECT_EQ(m_db.execScalarStr(u"select Name from Items;").str(), c.readBack);
            CppSQLite3Table table = m_db.getTable(u"select Name from Items;");
            ASSERT_EQ(table.numRows(), 1);
            EXPECT_EQ(std::u16string(table.getStringField(0)), c.readBack);
        }
    }
}

TEST_F(CppSQLite3TextTest, BoundTextsAndQueryTextsMeetByTheSameRule) {
    for (const TextCase& c : textCases()) {
        SCOPED_TRACE(c.name);
        // No table is involved: this shows the bytes of the bound value itself.
        EXPECT_EQ(m_db.execScalarStr(u"select hex(?);", CString(c.text)), CString(c.storedHex));
        m_db.execDML(u"delete from Items;");
        m_db.execDML(u"insert into Items(Code, Name) values(?, 'row');", CString(c.text));
        // The text as a literal in the query finds what the bound value stored, and the
        // bound value finds it again.
        const CString literal(u"select count(*) from Items where Code = " + quoted(c.text) + u";");
        // The empty case counts too: had it been stored as NULL, the comparison would not be true
        // and the count would be 0.
        EXPECT_EQ(m_db.execScalar(literal), 1);
        EXPECT_EQ(m_db.execScalar(u"select count(*) from Items where Code = ?;", CString(c.text)),
                  1);
        // The repaired text is an ordinary text with the same bytes, so searching for x, U+FFFD, y
        // finds the row written from x, D800, y.
        EXPECT_EQ(
            m_db.execScalar(u"select count(*) from Items where Code = ?;", c.readBack.c_str()), 1);
    }
}

TEST_F(CppSQLite3TextTest, NullPointerStillBindsNull) {
    // The cast gives the null pointer the type of a UTF-16 text, which a plain nullptr does not
    // have.
    m_db.execDML(u"insert into Items(Code, Name) values('a', ?);",
                 static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(m_db.execScalarStr(u"select typeof(Name) from Items;"), CString(u"null"));
}

TEST_F(CppSQLite3TextTest, EmbeddedNulOfCStringIsStored) {
    // The length 3 is needed: without it the string would be built up to the first zero and hold
    // just "a".
    const std::u16string text(u"a\0b", 3);
    CppSQLite3Statement s = m_db.compileStatement(u"insert into Items(Name) values(?);");
    s.bind(1, CString(text));
    s.execDML();
    // hex() shows all three bytes, 61 00 62, where a zero-terminated read would stop after the
    // first.
    EXPECT_EQ(m_db.execScalarStr(u"select hex(Name) from Items;"), CString(u"610062"));
}

} // namespace
