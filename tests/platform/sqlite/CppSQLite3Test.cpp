/*
 * Checks a C++ wrapper over SQLite by running real SQL against database files in temporary folders
 * and comparing rows, change counts, error codes and messages. Tests on opening and moving
 * connections build their own connection, while the rest use a fixture that opens a new file and
 * creates one Items table before each test. Expected failures go through one helper that turns a
 * thrown exception into a value, so code and text can be compared like other results. Much of the
 * code pins down lifetimes: which object holds a running result set, when a statement is rewound
 * and when a lock is let go. The last test also routes failure lines into a global list, which it
 * clears before each case.
 */
#include "CppSQLite3.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Returns a copy of the caught exception, so the result outlives the statements and queries that
// the operation created. If nothing is thrown, the test is marked failed but goes on, and the
// caller gets code 0 with an empty text. Exceptions of other types pass through to GoogleTest.
template <typename Operation> CppSQLite3Exception catchError(Operation&& operation) {
    try {
        operation();
    } catch (const CppSQLite3Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no CppSQLite3Exception was thrown";
    return CppSQLite3Exception(0, u"");
}

// GoogleTest builds a new fixture object for each test, so rows and transactions of one test never
// reach another.
class CppSQLite3Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.open(path());
        // The columns are chosen for the cases below: Code can break both a unique and a not-null
        // rule, while Name, Qty and Price may stay NULL. ID is an integer primary key and thus
        // SQLite's rowid, so inserts that leave it out are numbered from 1.
        m_db.execDML(u"create table Items(ID integer primary key, Code text not null unique, "
                     u"Name text, Qty integer, Price real);");
    }

    // Gives the same file on each call, which lets a test open a second connection to the database
    // that m_db already uses.
    CString path() const { return CString(m_folder.file("data.lmr")); }

    // Declared before m_db on purpose: members are destroyed in reverse order, so the connection
    // ends before the folder object does.
    TempFolder m_folder;
    CppSQLite3DB m_db;
};

TEST(CppSQLite3OpenTest, CreatesMissingFileAndReopensIt) {
    TempFolder folder;
    // A name outside ASCII shows that the path survives the conversion to CString and on to
    // SQLite: the file system must then find the file under the very same name.
    const std::string file = folder.file("新账套.lmr");
    CppSQLite3DB db;
    EXPECT_FALSE(db.isOpen());
    db.open(CString(file));
    EXPECT_TRUE(db.isOpen());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(db.tableExists(u"Items"));
    db.execDML(u"create table Items(ID integer);");
    db.execDML(u"insert into Items values(5);");
    db.close();
    EXPECT_FALSE(db.isOpen());

    // The same object is opened again after close(). The table and its row were committed by their
    // own statements, so they must be read back from disk.
    db.open(CString(file));
    EXPECT_TRUE(db.tableExists(u"Items"));
    // Table names are matched without regard to case, as SQLite itself does.
    EXPECT_TRUE(db.tableExists(u"ITEMS"));
    // The name has to be compared as a value. Pasted between quotes into the lookup, its '1'='1'
    // part would make the condition true for a table that does not exist.
    EXPECT_FALSE(db.tableExists(u"Items' or '1'='1"));
    EXPECT_EQ(db.execScalar(u"select ID from Items;"), 5);
}

TEST(CppSQLite3OpenTest, FailuresCarrySqliteCodeAndMessage) {
    TempFolder folder;
    // 4096 bytes of 'x' lack the header of a SQLite file. SQLite does not read the header when it
    // merely opens a file, so getting SQLITE_NOTADB out of open() means the wrapper touches the
    // content before it returns.
    folder.write("notes.txt", std::string(4096, 'x'));
    struct Case {
        const char* name;
        std::string path;
        int primaryCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"folder", folder.path().string(), SQLITE_CANTOPEN, "unable to open database file"},
        {"missing folder", folder.file("missing/data.lmr"), SQLITE_CANTOPEN,
         "unable to open database file"},
        {"not a database", folder.file("notes.txt"), SQLITE_NOTADB, "file is not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CppSQLite3DB db;
        const CppSQLite3Exception e = catchError([&] { db.open(CString(c.path)); });
        // The low byte is the primary code; the higher bits of an extended code tell the variant.
        // SQLITE_CANTOPEN_ISDIR, for example, is 526, and 526 & 0xff is 14, SQLITE_CANTOPEN.
        EXPECT_EQ(e.errorCode() & 0xff, c.primaryCode);
        EXPECT_EQ(e.errorMessage(), CString(c.message));
        EXPECT_STREQ(e.what(), c.message);
        // A failed open leaves the object closed, so isOpen() can be relied on after the
        // exception.
        EXPECT_FALSE(db.isOpen());
    }
}

// Running SQL without a connection throws the wrapper's own code, not one from SQLite. Asking for
// the transaction state does not throw and answers false.
TEST(CppSQLite3OpenTest, OperationsOnClosedConnectionThrow) {
    CppSQLite3DB db;
    EXPECT_EQ(catchError([&] { db.execDML(u"select 1;"); }).errorCode(), CPPSQLITE_ERROR);
    EXPECT_EQ(catchError([&] { db.execQuery(u"select 1;"); }).errorCode(), CPPSQLITE_ERROR);
    EXPECT_FALSE(db.isInTransaction());
}

TEST(CppSQLite3OpenTest, MovedConnectionKeepsWorking) {
    TempFolder folder;
    CppSQLite3DB first;
    first.open(CString(folder.file("a.db")));
    // The connection changes owner: the source reports itself closed, and it can take a connection
    // again by assignment, as the move back into first shows.
    CppSQLite3DB second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(second.execScalar(u"select 41 + 1;"), 42);
    first = std::move(second);
    EXPECT_EQ(first.execScalar(u"select 7;"), 7);
}

// In the script of three statements each insert changes one row and the update changes two (Qty 2
// and 3), so the result is 2 and not the sum 4. The spaces after the last semicolon must not count
// as a further statement that sets the result to 0.
TEST_F(CppSQLite3Test, ExecDMLReturnsRowsChangedByLastStatement) {
    EXPECT_EQ(m_db.execDML(u"insert into Items(Code, Qty) values('a', 1);"), 1);
    // Several statements, as the update scripts run them: the count of the last.
    EXPECT_EQ(m_db.execDML(u"insert into Items(Code, Qty) values('b', 2);\n"
                           u"insert into Items(Code, Qty) values('c', 3);"
                           u"update Items set Qty = Qty + 10 where Qty >= 2;  "),
              2);
    EXPECT_EQ(m_db.execDML(u"delete from Items where Code = 'none';"), 0);
    // A statement that changes no rows does not repeat the count of an earlier one.
    EXPECT_EQ(m_db.execDML(u"update Items set Qty = 0; create table T2(x);"), 0);
    // A select is accepted here, but rows read are not rows changed.
    EXPECT_EQ(m_db.execDML(u"select * from Items;"), 0);
    // Text that holds no statement is no error; it yields 0.
    EXPECT_EQ(m_db.execDML(u"   -- only a comment\n"), 0);
    EXPECT_EQ(m_db.execDML(u"delete from Items;"), 3);
}

// A script is not atomic. Outside a transaction each statement commits by itself, so the first 'a'
// stays, the second breaks the unique rule and 'b' is never tried. Callers who need all or nothing
// have to begin a transaction first.
TEST_F(CppSQLite3Test, FailingStatementOfScriptStopsItAfterEarlierOnesRan) {
    const CppSQLite3Exception e = catchError([&] {
        m_db.execDML(u"insert into Items(Code) values('a');"
                     u"insert into Items(Code) values('a');"
                     u"insert into Items(Code) values('b');");
    });
    EXPECT_EQ(e.errorCode(), SQLITE_CONSTRAINT_UNIQUE);
    // If the script had gone on after the error, this would read "a,b".
    EXPECT_EQ(m_db.execScalarStr(u"select group_concat(Code) from Items;"), CString(u"a"));
}

TEST_F(CppSQLite3Test, ScalarQueries) {
    m_db.execDML(u"insert into Items(Code, Name, Qty) values('a', '甲', 4), ('b', null, 9);");
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Items;"), 2);
    EXPECT_EQ(m_db.execScalar(u"select max(Qty) from Items;"), 9);
    // SQLite converts the text to an integer by cutting off the fraction, so 12.5 gives 12.
    EXPECT_EQ(m_db.execScalar(u"select '12.5';"), 12);
    // NULL, as the maximum of nothing: 0 and an empty text.
    EXPECT_EQ(m_db.execScalar(u"select max(Qty) from Items where Qty > 100;"), 0);
    EXPECT_EQ(m_db.execScalarStr(u"select Name from Items where Code = 'b';"), CString());
    EXPECT_EQ(m_db.execScalarStr(u"select Name from Items where Code = 'a';"), CString(u"甲"));

    // A missing row differs from a NULL value: NULL gives 0 or an empty text above, while a result
    // without rows is an error in both scalar methods.
    for (const char16_t* sql :
         {u"select Qty from Items where Code = 'x';", u"select Name from Items where 0;"}) {
        SCOPED_TRACE(CString(sql).ToUtf8());
        const CppSQLite3Exception e = catchError([&] { m_db.execScalar(sql); });
        EXPECT_EQ(e.errorCode(), CPPSQLITE_ERROR);
        EXPECT_EQ(e.errorMessage(), CString(u"Invalid scalar query"));
        EXPECT_EQ(catchError([&] { m_db.execScalarStr(sql); }).errorMessage(),
                  CString(u"Invalid scalar query"));
    }
}

TEST_F(CppSQLite3Test, ChineseTextRoundTripsThroughBindAndSql) {
    // Includes a character outside the BMP (a surrogate pair in UTF-16).
    const CString name(u"进货单 甲乙丙 \U00020000 ok");
    CppSQLite3Statement insert =
        m_db.compileStatement(u"insert into Items(Code, Name) values(?, ?);");
    // Parameters count from 1, whereas the field indexes used below count from 0.
    insert.bind(1, CString(u"编码1"));
    insert.bind(2, name);
    EXPECT_EQ(insert.execDML(), 1);

    // The stored Code arrived through bind, while the one searched for stands in the SQL text. The
    // row is found only if both ways encode the characters alike.
    CppSQLite3Query q = m_db.execQuery(u"select Name, length(Name) as Len, Code from Items "
                                       u"where Code = '编码1';");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(CString(q.fieldValue(0)), name);
    EXPECT_EQ(CString(q.fieldValue(u"Name")), name);
    EXPECT_EQ(CString(q.getStringField(u"Code")), CString(u"编码1"));
    // SQLite counts characters of the stored UTF-8 text: the surrogate pair (two code
    // units of the CString) arrived as one character.
    EXPECT_EQ(name.GetLength(), 13);
    // Counted by parts: 3 + 1 + 3 + 1 + 1 + 1 + 2 = 12, where the character outside the BMP counts
    // once. In UTF-16 it takes two units, hence 13 above.
    EXPECT_EQ(q.getIntField(u"Len"), 12);
    EXPECT_EQ(CString(q.fieldName(1)), CString(u"Len"));
}

TEST_F(CppSQLite3Test, NullFieldsGiveTheirDefaults) {
    m_db.execDML(u"insert into Items(Code) values('a');");
    CppSQLite3Query q = m_db.execQuery(u"select Name, Qty, Price, Code from Items;");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.numFields(), 4);
    // A null pointer stands for SQL NULL, so fieldValue can tell it from an empty text. The typed
    // getters return a default instead: 0, 0.0 or an empty text unless the caller passes another.
    EXPECT_EQ(q.fieldValue(0), nullptr);
    EXPECT_EQ(q.fieldValue(u"Qty"), nullptr);
    EXPECT_TRUE(q.fieldIsNull(0));
    EXPECT_TRUE(q.fieldIsNull(u"Price"));
    EXPECT_FALSE(q.fieldIsNull(u"Code"));
    EXPECT_EQ(q.fieldDataType(0), SQLITE_NULL);
    EXPECT_EQ(q.fieldDataType(3), SQLITE_TEXT);
    EXPECT_EQ(CString(q.getStringField(u"Name")), CString());
    EXPECT_EQ(CString(q.getStringField(u"Name", u"无")), CString(u"无"));
    EXPECT_EQ(q.getIntField(u"Qty"), 0);
    EXPECT_EQ(q.getIntField(u"Qty", -1), -1);
    EXPECT_EQ(q.getInt64Field(1, 77), 77);
    EXPECT_EQ(q.getFloatField(u"Price", 2.5), 2.5);
    EXPECT_EQ(q.getFloatField(2), 0.0);
}

TEST_F(CppSQLite3Test, FieldConversionsFollowSqlite) {
    struct Case {
        const char16_t* expression;
        int asInt;
        double asDouble;
        const char16_t* asText;
        int type;
    };
    // Texts are read as numbers up to the first character that does not fit: '12abc' gives 12,
    // 'abc' gives 0. Fractions are cut toward zero, so -2.75 becomes -2. An integer too large for
    // int keeps its low 32 bits: 5000000000 - 4294967296 = 705032704.
    const std::vector<Case> cases = {
        {u"'12.5'", 12, 12.5, u"12.5", SQLITE_TEXT},
        {u"'3.5'", 3, 3.5, u"3.5", SQLITE_TEXT},
        {u"'123.45000000'", 123, 123.45, u"123.45000000", SQLITE_TEXT},
        {u"'-8'", -8, -8.0, u"-8", SQLITE_TEXT},
        {u"'12abc'", 12, 12.0, u"12abc", SQLITE_TEXT},
        {u"'abc'", 0, 0.0, u"abc", SQLITE_TEXT},
        {u"''", 0, 0.0, u"", SQLITE_TEXT},
        {u"7", 7, 7.0, u"7", SQLITE_INTEGER},
        {u"2.75", 2, 2.75, u"2.75", SQLITE_FLOAT},
        {u"-2.75", -2, -2.75, u"-2.75", SQLITE_FLOAT},
        {u"5000000000", 705032704, 5e9, u"5000000000", SQLITE_INTEGER},
    };
    for (const Case& c : cases) {
        const CString sql = CString(u"select ") + c.expression + u" as V;";
        SCOPED_TRACE(sql.ToUtf8());
        CppSQLite3Query q = m_db.execQuery(sql);
        ASSERT_FALSE(q.eof());
        // The type first: reading as another type must not change what it reports.
        EXPECT_EQ(q.fieldDataType(0), c.type);
        EXPECT_EQ(q.getIntField(0), c.asInt);
        EXPECT_EQ(q.getFloatField(u"V"), c.asDouble);
        EXPECT_EQ(CString(q.fieldValue(0)), CString(c.asText));
        // Asked once more after the text read, because SQLite may convert a column value in place.
        // Neither the number nor the reported type may depend on which getter ran first.
        EXPECT_EQ(q.getIntField(u"V"), c.asInt);
        EXPECT_EQ(q.fieldDataType(0), c.type);
    }
    // The 64-bit getter returns the value that getIntField cuts down.
    EXPECT_EQ(m_db.execQuery(u"select 5000000000;").getInt64Field(0), 5000000000LL);
}

TEST_F(CppSQLite3Test, FieldNamesAndIndexes) {
    CppSQLite3Query q = m_db.execQuery(u"select Code, Name as 名称 from Items;");
    // With no rows the query is at its end from the start, yet its columns can still be counted
    // and looked up by name.
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.numFields(), 2);
    EXPECT_EQ(q.fieldIndex(u"名称"), 1);
    // The lookup of field names ignores case: "code" finds Code.
    EXPECT_EQ(q.fieldIndex(u"code"), 0);

    const CppSQLite3Exception unknown = catchError([&] { q.getStringField(u"Nme"); });
    EXPECT_EQ(unknown.errorCode(), CPPSQLITE_ERROR);
    EXPECT_EQ(unknown.errorMessage(), CString(u"Invalid field name requested: Nme"));
    // Two columns make 0 and 1 valid; -1 and 2 are the nearest values outside that range on either
    // side.
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(catchError([&] { q.fieldValue(index); }).errorMessage(),
                  CString(u"Invalid field index requested"));
    }
}

TEST_F(CppSQLite3Test, QueryWalksRowsAndStaysAtTheEnd) {
    m_db.execDML(u"insert into Items(Code, Qty) values('a', 1), ('b', 2), ('c', 3);");
    CppSQLite3Query q = m_db.execQuery(u"select Code, Qty from Items order by Qty;");
    std::vector<CString> codes;
    // execQuery already stands on the first row, so the loop tests eof() before it calls
    // nextRow(). Calling nextRow() first would skip a row.
    for (; !q.eof(); q.nextRow()) {
        // The text pointer of a field stays valid while other fields are read.
        const char16_t* code = q.fieldValue(0);
        EXPECT_GT(q.getFloatField(1), 0.0);
        EXPECT_STREQ(CString(code).ToUtf8().c_str(), CString(q.fieldValue(0)).ToUtf8().c_str());
        codes.emplace_back(code);
    }
    EXPECT_EQ(codes, (std::vector<CString>{u"a", u"b", u"c"}));
    // Another step past the end must not start the query over.
    q.nextRow();
    // sqlite3_step on a finished statement may begin a new run, so nextRow() has to remember the
    // end by itself.
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.fieldIsNull(0));
    // isNull() tells whether the object still holds a result set, not whether rows are left. Only
    // finalize() changes it here; from then on eof() and numFields() still answer, while reading a
    // field or stepping throws.
    EXPECT_FALSE(q.isNull());
    q.finalize();
    EXPECT_TRUE(q.isNull());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.numFields(), 0);
    EXPECT_EQ(catchError([&] { q.fieldValue(0); }).errorCode(), CPPSQLITE_ERROR);
    EXPECT_EQ(catchError([&] { q.nextRow(); }).errorCode(), CPPSQLITE_ERROR);
}

TEST_F(CppSQLite3Test, EachRowGivesItsOwnTextWhateverTheRowBefore) {
    // Longer, shorter, empty and null texts after one another in the same columns.
    const std::vector<std::pair<const char16_t*, const char16_t*>> rows = {
        {u"货品名称比较长的一行文字", u"a"},
        {u"b", nullptr},
        {u"", u"长一点的备注文字"},
        {u"中", u""},
        {u"第五行的名称", u"五"},
        {u"z", u"zz"},
    };
    CppSQLite3Statement insert =
        m_db.compileStatement(u"insert into Items(Code, Name, Qty) values(?, ?, ?);");
    // Qty stores the loop index, which gives the select below its order and ties each row read to
    // its entry in rows.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        insert.bind(1, CString(u"c") + CString(std::to_string(i).c_str()));
        // NULL and empty text must stay apart: entry 1 is bound as NULL, entry 3 as a text of
        // length 0.
        if (rows[i].second == nullptr) {
            insert.bindNull(2);
        } else {
            insert.bind(2, CString(rows[i].second));
        }
        insert.bind(3, static_cast<int>(i));
        insert.execDML();
        // An explicit reset after execDML is allowed but not required;
        // StatementIsReboundAndRunAgain binds new values without it.
        insert.reset();
    }
    // Joining with || gives NULL if either side is NULL, so the second column is NULL exactly
    // where Name is. For entry 0 it reads "c0a", for entry 3 just "c3".
    CppSQLite3Query q = m_db.execQuery(u"select Name, Code || Name, Qty from Items order by Qty;");
    std::size_t i = 0;
    for (; !q.eof(); q.nextRow(), ++i) {
        SCOPED_TRACE(i);
        // Stops the test before rows is indexed past its end, should the query return too many
        // rows. The check after the loop catches too few.
        ASSERT_LT(i, rows.size());
        const CString code = CString(u"c") + CString(std::to_string(i).c_str());
        const char16_t* name = q.getStringField(0, u"(null)");
        EXPECT_EQ(CString(name), CString(rows[i].second ? rows[i].second : u"(null)"));
        EXPECT_EQ(q.fieldIsNull(1), rows[i].second == nullptr);
        const CString joined = q.getStringField(1);
        // The first field's pointer still holds its text after another field was read.
        EXPECT_EQ(CString(name), CString(rows[i].second ? rows[i].second : u"(null)"));
        EXPECT_EQ(joined, rows[i].second ? code + CString(rows[i].second) : CString());
    }
    EXPECT_EQ(i, rows.size());
}

// Returns a query by value that already stands on its second row, so callers can check that the
// position travels with the object.
CppSQLite3Query firstRowSkipped(CppSQLite3DB& db) {
    CppSQLite3Query q = db.execQuery(u"select Code from Items order by Code;");
    q.nextRow();
    return q;
}

TEST_F(CppSQLite3Test, CopiedQueryTakesOverTheResultSet) {
    m_db.execDML(u"insert into Items(Code) values('a'), ('b'), ('c');");

    CppSQLite3Query returned = firstRowSkipped(m_db);
    ASSERT_FALSE(returned.eof());
    EXPECT_EQ(CString(returned.fieldValue(0)), CString(u"b"));

    // Copying hands over the result set instead of sharing it: the copy goes on at row 'b' and the
    // source becomes null. Code that copies a query must not go on reading from the source.
    CppSQLite3Query copy(returned);
    EXPECT_TRUE(returned.isNull());
    EXPECT_TRUE(returned.eof());
    EXPECT_EQ(CString(copy.fieldValue(0)), CString(u"b"));

    CppSQLite3Query assigned;
    EXPECT_TRUE(assigned.isNull());
    // Assignment hands over in the same way, and the next step continues at 'c' rather than at the
    // start.
    assigned = copy;
    EXPECT_TRUE(copy.isNull());
    assigned.nextRow();
    EXPECT_EQ(CString(assigned.fieldValue(0)), CString(u"c"));

    // Assigning a returned query over one that holds a result set releases the old one.
    assigned = firstRowSkipped(m_db);
    EXPECT_EQ(CString(assigned.fieldValue(0)), CString(u"b"));
    // Even a copy made through a const reference empties its source, so const gives no protection
    // against losing the result set.
    const CppSQLite3Query& constSource = assigned;
    CppSQLite3Query fromConst(constSource);
    EXPECT_TRUE(assigned.isNull());
    EXPECT_EQ(CString(fromConst.fieldValue(0)), CString(u"b"));
}

TEST_F(CppSQLite3Test, LastHolderOfQueryReleasesTheReadLock) {
    m_db.execDML(u"insert into Items(Code) values('a'), ('b');");
    CppSQLite3DB writer;
    writer.open(path());
    // With no waiting time the blocked write fails at once instead of delaying the test.
    writer.setBusyTimeout(0);
    {
        CppSQLite3Query q = m_db.execQuery(u"select Code from Items;");
        ASSERT_FALSE(q.eof());
        // The holder takes the result set over from q and keeps the lock. It is destroyed at the
        // closing brace, after which the same insert by the other connection succeeds.
        CppSQLite3Query holder = q;
        // The open result set holds a shared lock: the other connection cannot write.
        EXPECT_EQ(catchError([&] {
                      writer.execDML(u"insert into Items(Code) values('w');");
                  }).errorCode(),
                  SQLITE_BUSY);
    }
    EXPECT_EQ(writer.execDML(u"insert into Items(Code) values('w');"), 1);
}

TEST_F(CppSQLite3Test, ErrorsCarrySqliteCodeAndMessage) {
    m_db.execDML(u"insert into Items(Code) values('a');");
    struct Case {
        const char* name;
        // Kept as a callable so that the operation runs later, inside catchError, and not while
        // the table of cases is being built.
        std::function<void()> operation;
        int code;
        const char* message;
    };
    // Constraint cases expect the extended code: SQLITE_CONSTRAINT_UNIQUE is 2067, which is 19 + 8
    // * 256. The last case compiles without error and fails in its first step, since the smallest
    // 64-bit integer has no positive counterpart. That the error comes out of execQuery shows that
    // execQuery makes this step itself.
    const std::vector<Case> cases = {
        {"syntax error in execDML", [&] { m_db.execDML(u"insert intoo Items values(1);"); },
         SQLITE_ERROR, "near \"intoo\": syntax error"},
        {"syntax error in execQuery", [&] { m_db.execQuery(u"selec * from Items;"); }, SQLITE_ERROR,
         "near \"selec\": syntax error"},
        {"missing table", [&] { m_db.execScalar(u"select count(*) from Missing;"); }, SQLITE_ERROR,
         "no such table: Missing"},
        {"missing column in statement",
         [&] { m_db.compileStatement(u"update Items set Nam = ?;"); }, SQLITE_ERROR,
         "no such column: Nam"},
        {"unique constraint", [&] { m_db.execDML(u"insert into Items(Code) values('a');"); },
         SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: Items.Code"},
        {"not null constraint",
         [&] {
             // Compiling and binding succeed; the not-null rule is tested when the statement runs,
             // so the exception comes from execDML.
             CppSQLite3Statement s = m_db.compileStatement(u"insert into Items(Code) values(?);");
             s.bindNull(1);
             s.execDML();
         },
         SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: Items.Code"},
        {"parameter out of range", [&] { m_db.compileStatement(u"select ?;").bind(2, 1); },
         SQLITE_RANGE, "column index out of range"},
        {"error while stepping a query",
         [&] { m_db.execQuery(u"select abs(-9223372036854775807 - 1);"); }, SQLITE_ERROR,
         "integer overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CppSQLite3Exception e = catchError(c.operation);
        EXPECT_EQ(e.errorCode(), c.code);
        EXPECT_EQ(e.errorMessage(), CString(c.message));
    }
    // The connection goes on working after each failure.
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Items;"), 1);
    // A statement that failed on its own must not leave a transaction open.
    EXPECT_FALSE(m_db.isInTransaction());
}

TEST_F(CppSQLite3Test, StatementIsReboundAndRunAgain) {
    CppSQLite3Statement insert =
        m_db.compileStatement(u"insert into Items(Code, Name, Qty, Price) values(?, ?, ?, ?);");
    const std::vector<CString> codes = {u"a", u"b", u"c"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        insert.bind(1, codes[i]);
        // A null text pointer is bound as SQL NULL; the select below reads row 'b' back with the
        // default "-".
        insert.bind(2, i == 1 ? nullptr : u"名");
        insert.bind(3, static_cast<int>(i));
        insert.bind(4, 1.5 * static_cast<double>(i));
        EXPECT_EQ(insert.execDML(), 1);
        // ID is left to SQLite in a new table, so the first insert gets 1, the second 2 and so on.
        EXPECT_EQ(m_db.lastRowId(), static_cast<long long>(i + 1));
    }
    // Bound values stay bound: a run without rebinding repeats the last row's values.
    EXPECT_EQ(catchError([&] { insert.execDML(); }).errorCode(), SQLITE_CONSTRAINT_UNIQUE);
    // The statement can be used again after its failed run. Just Code is bound anew, so 'd' takes
    // Name, Qty 2 and Price 3.0 from 'c', and two rows now have Qty 2.
    insert.bind(1, u"d");
    EXPECT_EQ(insert.execDML(), 1);

    CppSQLite3Statement select =
        m_db.compileStatement(u"select Code, Name from Items where Qty = ? order by Code;");
    for (int qty : {1, 2}) {
        SCOPED_TRACE(qty);
        select.bind(1, qty);
        CppSQLite3Query q = select.execQuery();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(CString(q.fieldValue(0)), codes[static_cast<std::size_t>(qty)]);
        EXPECT_EQ(CString(q.getStringField(1, u"-")), CString(qty == 1 ? u"-" : u"名"));
        // Leaving the query open mid-way: its end rewinds the statement for the next bind.
    }
    // The scalar methods rewind the statement when they finish, even after finding no row, so the
    // next bind needs no reset().
    select.bind(1, 2);
    EXPECT_EQ(select.execScalarStr(), CString(u"c"));
    select.bind(1, 99);
    EXPECT_EQ(catchError([&] { select.execScalar(); }).errorMessage(),
              CString(u"Invalid scalar query"));

    CppSQLite3Statement count =
        m_db.compileStatement(u"select count(*) from Items where Qty >= ?;");
    count.bind(1, 0);
    // Rows a, b, c and d have Qty 0, 1, 2 and 2: four are at least 0 and two are at least 2.
    EXPECT_EQ(count.execScalar(), 4);
    count.reset();
    count.bind(1, 2);
    EXPECT_EQ(count.execScalar(), 2);

    // After finalize() the object has no statement left, and both running and binding throw the
    // wrapper's own code.
    count.finalize();
    EXPECT_EQ(catchError([&] { count.execScalar(); }).errorCode(), CPPSQLITE_ERROR);
    EXPECT_EQ(catchError([&] { count.bind(1, 1); }).errorCode(), CPPSQLITE_ERROR);
}

TEST_F(CppSQLite3Test, NewRunOfStatementEndsItsEarlierQuery) {
    m_db.execDML(u"insert into Items(Code, Qty) values('a', 1), ('b', 2), ('c', 2);");
    CppSQLite3Statement select =
        m_db.compileStatement(u"select Code from Items where Qty = ? order by Code;");
    select.bind(1, 1);
    CppSQLite3Query q = select.execQuery();
    ASSERT_FALSE(q.eof());
    // A statement in the middle of a run takes no new values.
    EXPECT_EQ(catchError([&] { select.bind(1, 2); }).errorCode(), SQLITE_MISUSE);
    // Ending the query rewinds the statement, which makes it ready for new values.
    q.finalize();
    select.bind(1, 2);
    CppSQLite3Query earlier = select.execQuery();
    // The new run is made before the old query is released: that release must not rewind it.
    q = select.execQuery();
    // The older query is cut off rather than left to show rows of the new run: it reports its end,
    // and reading a field throws.
    EXPECT_TRUE(earlier.eof());
    EXPECT_EQ(catchError([&] { earlier.fieldValue(0); }).errorCode(), CPPSQLITE_ERROR);
    earlier.finalize();
    ASSERT_FALSE(q.eof());
    // Had releasing the older query rewound the shared statement, the walk from 'b' to 'c' would
    // break here.
    EXPECT_EQ(CString(q.fieldValue(0)), CString(u"b"));
    q.nextRow();
    EXPECT_EQ(CString(q.fieldValue(0)), CString(u"c"));
}

TEST_F(CppSQLite3Test, QueryOutlivesItsStatement) {
    m_db.execDML(u"insert into Items(Code) values('a'), ('b');");
    CppSQLite3Query q;
    {
        CppSQLite3Statement select = m_db.compileStatement(u"select Code from Items order by 1;");
        // The statement object is destroyed at the brace while the query is still on its first
        // row, so the query itself has to keep the underlying SQLite statement alive.
        q = select.execQuery();
    }
    ASSERT_FALSE(q.eof());
    q.nextRow();
    EXPECT_EQ(CString(q.fieldValue(0)), CString(u"b"));
}

TEST_F(CppSQLite3Test, IntegersAndDoublesRoundTripExactly) {
    m_db.execDML(u"create table N(I integer, R real, T text);");
    CppSQLite3Statement insert = m_db.compileStatement(u"insert into N values(?, ?, ?);");
    // The values include fractions without an exact binary form and both ends of the double range,
    // down to the smallest subnormal 4.9e-324. They are compared for equality, so passing through
    // a shortened decimal text would be noticed.
    const std::vector<double> doubles = {
        0.1,    1.0 / 3.0, 2.675,   123456789.12345678, -0.005,
        1e-300, DBL_MAX,   DBL_MIN, 4.9e-324,           -1234.5678901234567};
    // 2147483648 is one more than a 32-bit int can hold; the last two are the limits of 64 bits.
    const std::vector<long long> integers = {0, -1, 2147483648LL, INT64_MAX, INT64_MIN};
    for (double value : doubles) {
        // Bound values persist between runs, so both loops set all three parameters on every pass.
        insert.bind(1, 0);
        insert.bind(2, value);
        insert.bindNull(3);
        insert.execDML();
    }
    for (long long value : integers) {
        insert.bind(1, value);
        insert.bind(2, 0.0);
        insert.bind(3, static_cast<std::int64_t>(value)); // std::int64_t is long here
        insert.execDML();
    }
    // Rows come back in insertion order, first the doubles and then the integers, as the two loops
    // below expect.
    CppSQLite3Query q = m_db.execQuery(u"select I, R, T from N order by rowid;");
    for (double value : doubles) {
        SCOPED_TRACE(value);
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.getFloatField(1), value);
        q.nextRow();
    }
    for (long long value : integers) {
        SCOPED_TRACE(value);
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.getInt64Field(0), value);
        // Column T has text affinity, so SQLite stored the integer as its digits. Reading it back
        // must convert the whole 64-bit range without going through a double.
        EXPECT_EQ(q.getInt64Field(u"T"), value);
        q.nextRow();
    }
    EXPECT_TRUE(q.eof());
}

TEST_F(CppSQLite3Test, TableHoldsAllRows) {
    // The text '3.5' goes into a real column and is stored as the number 3.5.
    m_db.execDML(u"insert into Items(Code, Name, Qty, Price) values('a', '甲', 1, 1.25), "
                 u"('b', null, null, '3.5');");
    CppSQLite3Table table =
        m_db.getTable(u"select Code, Name, Qty, Price from Items order by Code;");
    // A new table object stands on row 0, so fields can be read before setRow() is called. Reading
    // is always from the current row.
    ASSERT_EQ(table.numRows(), 2);
    ASSERT_EQ(table.numFields(), 4);
    EXPECT_EQ(CString(table.fieldName(3)), CString(u"Price"));
    EXPECT_EQ(CString(table.fieldValue(u"Name")), CString(u"甲"));
    EXPECT_EQ(table.getIntField(u"Qty"), 1);
    EXPECT_EQ(table.getFloatField(3), 1.25);
    table.setRow(1);
    EXPECT_EQ(CString(table.getStringField(0)), CString(u"b"));
    EXPECT_EQ(table.fieldValue(1), nullptr);
    EXPECT_TRUE(table.fieldIsNull(u"Qty"));
    EXPECT_EQ(table.getIntField(u"Qty", -1), -1);
    EXPECT_EQ(CString(table.getStringField(u"Name", u"无")), CString(u"无"));
    EXPECT_EQ(table.getFloatField(u"price"), 3.5);
    // Two rows make 0 and 1 valid, so 2 is the first index refused.
    EXPECT_EQ(catchError([&] { table.setRow(2); }).errorCode(), CPPSQLITE_ERROR);
    EXPECT_EQ(catchError([&] { table.fieldValue(u"Nope"); }).errorCode(), CPPSQLITE_ERROR);

    CppSQLite3Table empty = m_db.getTable(u"select Code from Items where 0;");
    EXPECT_EQ(empty.numRows(), 0);
    // An empty table has no current row, and reading a field from it throws.
    EXPECT_EQ(catchError([&] { empty.fieldValue(0); }).errorCode(), CPPSQLITE_ERROR);
}

// The transaction is begun and ended by plain SQL, so the reported state must follow the
// statements that ran.
TEST_F(CppSQLite3Test, TransactionStateIsReported) {
    EXPECT_FALSE(m_db.isInTransaction());
    m_db.execDML(u"begin transaction;");
    EXPECT_TRUE(m_db.isInTransaction());
    m_db.execDML(u"insert into Items(Code) values('a');");
    m_db.execDML(u"rollback transaction;");
    EXPECT_FALSE(m_db.isInTransaction());
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Items;"), 0);
}

TEST_F(CppSQLite3Test, SecondConnectionWaitsForTheWriterWithinItsBusyTimeout) {
    CppSQLite3DB other;
    other.open(path());

    // Immediate takes the write lock at once, whereas a plain begin would wait until the first
    // write.
    m_db.execDML(u"begin immediate transaction;");
    m_db.execDML(u"insert into Items(Code) values('first');");

    other.setBusyTimeout(0);
    const CppSQLite3Exception busy =
        catchError([&] { other.execDML(u"insert into Items(Code) values('second');"); });
    EXPECT_EQ(busy.errorCode(), SQLITE_BUSY);
    EXPECT_EQ(busy.errorMessage(), CString(u"database is locked"));

    // With a busy timeout the second writer waits until the first one commits.
    other.setBusyTimeout(30000);
    CString commitError;
    // An exception that left the thread function would end the whole program, so its text is
    // stored and checked after the join. While the thread runs, the main thread uses only the
    // other connection.
    std::thread committer([this, &commitError] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        try {
            m_db.execDML(u"commit transaction;");
        } catch (const CppSQLite3Exception& e) {
            commitError = e.errorMessage();
        }
    });
    EXPECT_EQ(other.execDML(u"insert into Items(Code) values('second');"), 1);
    // Must come before commitError and m_db are used again, since the thread writes the one and
    // works on the other.
    committer.join();
    EXPECT_EQ(commitError, CString());
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Items;"), 2);
}

} // namespace

TEST_F(CppSQLite3Test, ValuesBoundInOrderNeverBecomeSql) {
    // Placed in a quoted SQL literal, this text would close the literal and add a drop table
    // statement. As a bound value it has to come back unchanged.
    const CString hostile(u"x'); drop table Items; --");
    EXPECT_EQ(1, m_db.execDML(u"insert into Items(Code, Name, Qty, Price) values (?, ?, ?, ?)",
                              CString(u"A1"), hostile, 3, 2.5));
    EXPECT_TRUE(m_db.tableExists(u"Items"));
    EXPECT_EQ(1, m_db.execScalar(u"select count(*) from Items where Name=?", hostile));
    EXPECT_EQ(CString(u"A1"), m_db.execScalarStr(u"select Code from Items where Qty=? and "
                                                 u"Price=?",
                                                 3, 2.5));
    CppSQLite3Query query = m_db.execQuery(u"select Name from Items where Code=?", u"A1");
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(hostile, CString(query.getStringField(0, u"")));
    // The question marks are numbered through the whole statement, across both halves of the
    // union: B1, 1, B2, 2. Two rows are inserted.
    EXPECT_EQ(2, m_db.execDML(u"insert into Items(Code, Qty) select ?, ? union select ?, ?",
                              CString(u"B1"), 1, CString(u"B2"), 2));
}

namespace {

// Lines the wrapper hands to its failure log.
std::vector<CString> g_failureLines;
// A plain function has no state of its own, so the lines go into a global list that the test
// clears before each case and then counts.
void RecordFailure(const CString& text) {
    g_failureLines.push_back(text);
}

// Setting max_page_count to the current page_count forbids new pages. A Name of 9000 characters
// does not fit into one of SQLite's default 4096-byte pages, so both inserts must grow the file
// and fail.
TEST_F(CppSQLite3Test, AFullDiskShowsItsOwnTextAndLogsSqlitesOnce) {
    g_failureLines.clear();
    SetDatabaseFailureLog(&RecordFailure);
    // A file that may not grow stands in for a full disk.
    m_db.execDML(u"pragma max_page_count = " +
                 CString::FromUtf8(std::to_string(m_db.execScalar(u"pragma page_count"))));
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    // The same failure is caused by SQL text run directly and by a compiled statement with bound
    // values, since both ways must report and log it alike.
    const Case cases[] = {
        {"a statement",
         [this] {
             m_db.execDML(u"insert into Items (Code, Name) values ('a', printf('%09000d', 1))");
         }},
        {"a bound statement",
         [this] {
             CppSQLite3Statement insert =
                 m_db.compileStatement(u"insert into Items (Code, Name) values (?, ?)");
             insert.bind(1, u"b");
             insert.bind(2, CString(std::u16string(9000, u'x')));
             insert.execDML();
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        g_failureLines.clear();
        const CppSQLite3Exception e = catchError(row.write);
        EXPECT_EQ(e.errorCode() & 0xff, SQLITE_FULL);
        // For a full disk the wrapper puts its own text into errorMessage() and, as UTF-8, into
        // what(). SQLite's wording stays available through databaseMessage().
        EXPECT_EQ(e.errorMessage(), CString(u"磁盘空间不足，单据未保存。"));
        EXPECT_EQ(CString::FromUtf8(e.what()), CString(u"磁盘空间不足，单据未保存。"));
        EXPECT_EQ(e.databaseMessage(), CString(u"database or disk is full"));
        // Ends the test on a wrong count, because the next line reads element 0. Exactly one line
        // means that the error is not logged again on its way to the caller.
        ASSERT_EQ(g_failureLines.size(), 1u);
        EXPECT_GE(g_failureLines[0].Find(u"database or disk is full"), 0);
    }
    // Other failures keep SQLite's text and log nothing here.
    g_failureLines.clear();
    const CppSQLite3Exception other =
        catchError([this] { m_db.execDML(u"select * from Missing"); });
    EXPECT_EQ(other.errorMessage(), CString(u"no such table: Missing"));
    EXPECT_EQ(other.databaseMessage(), other.errorMessage());
    EXPECT_TRUE(g_failureLines.empty());
    // The log function was set by a free function, not on m_db, so it is removed here to keep
    // later tests from writing into the list.
    SetDatabaseFailureLog(nullptr);
}

} // namespace
