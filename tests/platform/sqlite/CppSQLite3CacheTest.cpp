// The connection's cache of prepared statements: reuse must never change what a statement
// does, which rows a query sees, or which error a caller gets.

#include "CppSQLite3.h"
#include "SQLiteTransaction.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hands back a copy of the exception, so a test can check code and message after the operation's
// own objects are gone. If nothing is thrown the test is marked failed but goes on with an
// exception of code 0 and no text. Exceptions of other types pass through.
template <typename Operation> CppSQLite3Exception catchError(Operation&& operation) {
    try {
        operation();
    } catch (const CppSQLite3Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no CppSQLite3Exception was thrown";
    return CppSQLite3Exception(0, u"");
}

// The connection's prepared statements of one text, cached or in use.
std::vector<sqlite3_stmt*> statementsOf(const CppSQLite3DB& db, const CString& sql) {
    // sqlite3_sql returns UTF-8, so the text is converted once before comparing.
    const std::string text = sql.ToUtf8();
    std::vector<sqlite3_stmt*> found;
    // Asks SQLite itself, starting from nullptr for the connection's first statement. What counts
    // is therefore what has not been finalized, not what the wrapper believes it holds.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(db.handle(), s)) {
        if (text == sqlite3_sql(s)) {
            found.push_back(s);
        }
    }
    return found;
}

// Counts statements idle in the cache and those held by a caller alike, until they are finalized.
int statementCount(const CppSQLite3DB& db) {
    int count = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(db.handle(), s)) {
        ++count;
    }
    return count;
}

// SQLite calls a statement busy once it has been stepped and has neither run to its end nor been
// reset. False after a query was dropped halfway therefore shows that it was reset when given
// back.
bool anyStatementBusy(const CppSQLite3DB& db) {
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s != nullptr;
         s = sqlite3_next_stmt(db.handle(), s)) {
        if (sqlite3_stmt_busy(s)) {
            return true;
        }
    }
    return false;
}

// Runs of the one statement of the text: 2 after two uses proves it was reused.
int runsOf(const CppSQLite3DB& db, const CString& sql) {
    const std::vector<sqlite3_stmt*> statements = statementsOf(db, sql);
    if (statements.size() != 1) {
        ADD_FAILURE() << statements.size() << " statements of " << sql.ToUtf8();
        // No expected count is -1, so the caller's comparison fails too.
        return -1;
    }
    // The last argument 0 leaves the counter as it is, so calling this again goes on reading the
    // running total.
    return sqlite3_stmt_status(statements.front(), SQLITE_STMTSTATUS_RUN, 0);
}

// Joins the first column of all rows without a separator: rows a, b, c give "abc", no rows give
// "". Taking the query by value means a temporary passed in is released by the end of the calling
// expression, which frees its statement for the next use.
CString codesOf(CppSQLite3Query query) {
    CString codes;
    // execQuery already stands on the first row, so the field is read before nextRow; starting
    // with nextRow would skip a row.
    for (; !query.eof(); query.nextRow()) {
        codes += query.getStringField(0);
    }
    return codes;
}

// Gives each test a database file of its own with three rows, a/1, b/2 and c/3, whose Name and
// Price are null. The expected strings and counts in the tests rest on these rows.
class CppSQLite3CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.open(path());
        m_db.execDML(u"create table Items(ID integer primary key, Code text not null unique, "
                     u"Name text, Qty integer, Price real);"
                     u"insert into Items(Code, Qty) values('a', 1), ('b', 2), ('c', 3);");
    }

    // Also used to open a second connection on the same file.
    CString path() const { return CString(m_folder.file("data.lmr")); }

    // Declared before the connection, so it is destroyed after it: the database is closed before
    // its folder goes.
    TempFolder m_folder;
    CppSQLite3DB m_db;
};

// Runs each way of using a statement twice with another value and expects another result, so
// values or rows left from the first round would show. The counters afterwards prove that one
// prepared statement did both rounds.
TEST_F(CppSQLite3CacheTest, SameTextTwiceGivesTheSameResultsFromOneStatement) {
    struct Case {
        const char* name;
        const char16_t* sql;
        std::function<void(CppSQLite3DB&, const char16_t*, int)> use;
    };
    const std::vector<Case> cases = {
        {"bound execDML", u"update Items set Price = ? where Qty = ?",
         [](CppSQLite3DB& db, const char16_t* sql, int round) {
             EXPECT_EQ(db.execDML(sql, 1.5 * round, round), 1);
             // Round 1 sets 1.5 at Qty 1, round 2 sets 1.5 * 2 = 3.0 at Qty 2; the rows still null
             // print as "-".
             EXPECT_EQ(db.execScalarStr(u"select group_concat(ifnull(Price, '-')) from Items"),
                       CString(round == 1 ? u"1.5,-,-" : u"1.5,3.0,-"));
         }},
        {"bound execQuery", u"select Code from Items where Qty >= ? order by Code",
         [](CppSQLite3DB& db, const char16_t* sql, int round) {
             EXPECT_EQ(codesOf(db.execQuery(sql, round)), CString(round == 1 ? u"abc" : u"bc"));
         }},
        {"bound execScalar", u"select count(*) from Items where Qty > ?",
         [](CppSQLite3DB& db, const char16_t* sql, int round) {
             // Qty above 1 leaves two rows, above 2 leaves one: 3 - round.
             EXPECT_EQ(db.execScalar(sql, round), 3 - round);
         }},
        {"bound execScalarStr", u"select Code from Items where Qty = ?",
         [](CppSQLite3DB& db, const char16_t* sql, int round) {
             EXPECT_EQ(db.execScalarStr(sql, round), CString(round == 1 ? u"a" : u"b"));
         }},
        {"compileStatement", u"select Code from Items where Code > ? order by Code",
         [](CppSQLite3DB& db, const char16_t* sql, int round) {
             CppSQLite3Statement statement = db.compileStatement(sql);
             statement.bind(1, round == 1 ? u"a" : u"b");
             EXPECT_EQ(codesOf(statement.execQuery()), CString(round == 1 ? u"bc" : u"c"));
         }},
        {"query left before its end", u"select Code from Items where Qty < ? order by Qty",
         [](CppSQLite3DB& db, const char16_t* sql, int round) {
             CppSQLite3Query query = db.execQuery(sql, 9);
             // Round 1 takes no step and reads "a", round 2 takes one and reads "b". Both leave
             // rows unread, so the query's end, not the end of the rows, has to reset the
             // statement.
             for (int row = 1; row < round; ++row) {
                 query.nextRow();
             }
             EXPECT_EQ(CString(query.getStringField(0)), CString(round == 1 ? u"a" : u"b"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.use(m_db, c.sql, 1);
        c.use(m_db, c.sql, 2);
        EXPECT_EQ(runsOf(m_db, c.sql), 2);
        EXPECT_FALSE(anyStatementBusy(m_db));
        // A statement left open or a transaction begun behind the caller's back would still be
        // going here.
        EXPECT_FALSE(m_db.isInTransaction());
    }
}

// A keyword search runs again with other keys from its cached statement as it was prepared:
// a bound LIKE pattern does not make SQLite prepare it again.
TEST_F(CppSQLite3CacheTest, NewLikePatternsReuseThePreparedStatement) {
    m_db.execDML(u"update Items set Name = case Code when 'a' then 'Apple' when 'b' then "
                 u"'Banana' else 'Cherry' end; create index Items_Name on Items(Name);");
    const char16_t* const sql =
        u"select Code from Items where Name like ? or Code like ? order by Code";
    struct Case {
        const char16_t* key;
        const char16_t* codes;
    };
    // The key is bound to both placeholders, and LIKE ignores the case of ASCII letters: "%E%"
    // finds Apple and Cherry, giving "ac", while "_" fits no name but each one-letter code, giving
    // "abc".
    const Case cases[] = {{u"%an%", u"b"}, {u"a%", u"a"}, {u"%E%", u"ac"},
                          {u"_", u"abc"},  {u"%", u"abc"}, {u"Z%", u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.key).ToUtf8());
        EXPECT_EQ(codesOf(m_db.execQuery(sql, c.key, c.key)), CString(c.codes));
    }
    const std::vector<sqlite3_stmt*> statements = statementsOf(m_db, sql);
    ASSERT_EQ(statements.size(), 1u);
    // Six keys, six runs of the one statement; the next line shows that SQLite did not prepare it
    // again in between.
    EXPECT_EQ(sqlite3_stmt_status(statements.front(), SQLITE_STMTSTATUS_RUN, 0), 6);
    EXPECT_EQ(sqlite3_stmt_status(statements.front(), SQLITE_STMTSTATUS_REPREPARE, 0), 0);
}

// A statement in mid-step cannot be bound and run again without losing its caller's place, so the
// same text used inside the loop needs a second one. That second one is then reused by later inner
// uses instead of adding a third.
TEST_F(CppSQLite3CacheTest, NestedUseOfTheTextWhileSteppingGetsAFreshStatement) {
    const CString sql(u"select Code from Items where Qty >= ? order by Code");
    CString outer;
    CString inner;
    for (CppSQLite3Query query = m_db.execQuery(sql, 1); !query.eof(); query.nextRow()) {
        outer += query.getStringField(0);
        // For each outer row this adds "c" (Qty from 3) and the next line "b" (first code with Qty
        // from 2), so three rows make "cbcbcb".
        inner += codesOf(m_db.execQuery(sql, 3));
        inner += m_db.execScalarStr(sql, 2);
        // The outer statement still steps; the inner one waits idle for the next use.
        EXPECT_EQ(statementsOf(m_db, sql).size(), 2u);
    }
    EXPECT_EQ(outer, CString(u"abc"));
    EXPECT_EQ(inner, CString(u"cbcbcb"));
    // One of the two is kept, reset.
    EXPECT_EQ(statementsOf(m_db, sql).size(), 1u);
    EXPECT_FALSE(anyStatementBusy(m_db));
}

// Here the outer query stays put while others run and finish around it, and must then go on from
// its own row with its own bound value.
TEST_F(CppSQLite3CacheTest, QueryKeptOpenWhileTheTextRunsAgain) {
    const CString sql(u"select Code from Items where Qty >= ? order by Code");
    CppSQLite3Query kept = m_db.execQuery(sql, 1);
    ASSERT_FALSE(kept.eof());
    EXPECT_EQ(CString(kept.getStringField(0)), CString(u"a"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(m_db.execScalarStr(sql, 3), CString(u"c"));
        // Writes to the table the open query reads, but only to Name, so the codes and their order
        // stay as they were.
        EXPECT_EQ(m_db.execDML(u"update Items set Name = ? where Code = ?", u"名", u"b"), 1);
    }
    kept.nextRow();
    EXPECT_EQ(CString(kept.getStringField(0)), CString(u"b"));
    kept.nextRow();
    EXPECT_EQ(CString(kept.getStringField(0)), CString(u"c"));
    kept.nextRow();
    EXPECT_TRUE(kept.eof());
    kept.finalize();
    // After the kept query is given back, the text must take the new value 2 and not the 1 bound
    // for that query.
    EXPECT_EQ(m_db.execScalarStr(sql, 2), CString(u"b"));
    EXPECT_FALSE(anyStatementBusy(m_db));
}

// SQLite reads an unbound placeholder as null, which ifnull turns into "none". A value left over
// from an earlier use would therefore appear in the result.
TEST_F(CppSQLite3CacheTest, ValuesAreClearedBeforeTheNextUse) {
    const CString sql(u"select ifnull(?, 'none') || '/' || ifnull(?, 'none')");
    EXPECT_EQ(m_db.execScalarStr(sql, u"a", u"b"), CString(u"a/b"));
    CppSQLite3Statement statement = m_db.compileStatement(sql);
    // The statement comes from the cache, where it last ran with a and b; nothing is bound here,
    // so both have to be gone.
    EXPECT_EQ(statement.execScalarStr(), CString(u"none/none"));
    statement.bind(1, u"c");
    EXPECT_EQ(statement.execScalarStr(), CString(u"c/none"));
    // A statement kept by its caller keeps its values across runs.
    EXPECT_EQ(statement.execScalarStr(), CString(u"c/none"));
    // Goes back with "c" still bound to the first placeholder, which the next user must not see.
    statement.finalize();
    CppSQLite3Statement again = m_db.compileStatement(sql);
    again.bind(2, u"d");
    EXPECT_EQ(again.execScalarStr(), CString(u"none/d"));
    // One run for "a/b", one for "none/none", two for "c/none" and one for "none/d", all on the
    // same statement.
    EXPECT_EQ(runsOf(m_db, sql), 5);
}

// Each text first succeeds, so that it is cached, then fails twice, then succeeds again. The
// second failure checks that the first left nothing behind that changes the error, and the last
// success that the statement is still usable.
TEST_F(CppSQLite3CacheTest, ErrorInAStatementDoesNotPoisonTheCache) {
    struct Case {
        const char* name;
        const char16_t* sql;
        std::function<void(CppSQLite3DB&, const char16_t*)> fail;
        int code;
        const char* message;
        std::function<void(CppSQLite3DB&, const char16_t*)> succeed;
    };
    const std::vector<Case> cases = {
        {"constraint", u"insert into Items(Code) values(?)",
         [](CppSQLite3DB& db, const char16_t* sql) { db.execDML(sql, u"a"); },
         SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: Items.Code",
         [](CppSQLite3DB& db, const char16_t* sql) { EXPECT_EQ(db.execDML(sql, u"d"), 1); }},
        {"value out of range", u"select ?",
         [](CppSQLite3DB& db, const char16_t* sql) { db.execScalar(sql, 1, 2); }, SQLITE_RANGE,
         "column index out of range",
         [](CppSQLite3DB& db, const char16_t* sql) { EXPECT_EQ(db.execScalar(sql, 5), 5); }},
        {"error while stepping", u"select abs(?)",
         [](CppSQLite3DB& db, const char16_t* sql) { db.execQuery(sql, LLONG_MIN); }, SQLITE_ERROR,
         "integer overflow",
         [](CppSQLite3DB& db, const char16_t* sql) { EXPECT_EQ(db.execScalar(sql, -3), 3); }},
        {"error in the middle of the rows",
         u"select abs(iif(Qty > 1, ?, Qty)) from Items order by Qty",
         [](CppSQLite3DB& db, const char16_t* sql) {
             // abs of LLONG_MIN has no 64-bit result, so SQLite reports an overflow for the rows
             // with Qty above 1, where the bound value takes the place of Qty.
             CppSQLite3Query query = db.execQuery(sql, LLONG_MIN);
             EXPECT_EQ(query.getIntField(0), 1);
             query.nextRow();
         },
         SQLITE_ERROR, "integer overflow",
         [](CppSQLite3DB& db, const char16_t* sql) {
             // Qty 1 stays as it is, 2 and 3 are replaced by -5: the values 1, 5, 5 make "155".
             EXPECT_EQ(codesOf(db.execQuery(sql, -5)), CString(u"155"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.succeed(m_db, c.sql);
        ASSERT_EQ(statementsOf(m_db, c.sql).size(), 1u);
        // Kept to recognise the statement later by its address; it is compared, not run.
        sqlite3_stmt* const first = statementsOf(m_db, c.sql).front();
        const int runs = runsOf(m_db, c.sql);
        for (int round = 0; round < 2; ++round) {
            const CppSQLite3Exception e = catchError([&] { c.fail(m_db, c.sql); });
            EXPECT_EQ(e.errorCode(), c.code);
            EXPECT_EQ(e.errorMessage(), CString(c.message));
        }
        // The constraint case has inserted "d" by now, and inserting it again would break the
        // unique rule. The row its last success leaves behind is removed here in the next case's
        // turn, before the last case lists the table.
        m_db.execDML(u"delete from Items where Code = 'd';");
        c.succeed(m_db, c.sql);
        // Still the first statement: one prepared again would have run only once.
        EXPECT_EQ(statementsOf(m_db, c.sql), std::vector<sqlite3_stmt*>{first});
        // Only asks for more runs than before, as the failed attempts may add to the counter as
        // well.
        EXPECT_GT(runsOf(m_db, c.sql), runs);
        EXPECT_FALSE(anyStatementBusy(m_db));
    }
    // A text that does not compile is never kept, and fails the same way each time.
    for (int round = 0; round < 2; ++round) {
        const CppSQLite3Exception e = catchError([&] { m_db.execScalar(u"selec ?", 1); });
        EXPECT_EQ(e.errorMessage(), CString(u"near \"selec\": syntax error"));
    }
    EXPECT_EQ(statementsOf(m_db, u"selec ?").size(), 0u);
}

// Follows one text through a wider table, a dropped one and a new one of the same name. Each time
// the result has to be what a statement compiled at that moment would give.
TEST_F(CppSQLite3CacheTest, SchemaChangesOnTheSameConnection) {
    const CString select(u"select * from Items where Qty = ?");
    // The five columns of SetUp; running this also puts the text into the cache before the table
    // changes.
    EXPECT_EQ(m_db.execQuery(select, 1).numFields(), 5);

    m_db.execDML(u"alter table Items add column Note text;");
    CppSQLite3Query widened = m_db.execQuery(select, 1);
    EXPECT_EQ(widened.numFields(), 6);
    // Indexes start at 0 and an added column comes last, so the sixth is 5.
    EXPECT_EQ(widened.fieldIndex(u"Note"), 5);
    // The query still stands on a row, and SQLite refuses to drop a table while a statement of the
    // same connection is reading.
    widened.finalize();

    // A cached statement neither blocks the drop nor outlives it: the text fails where and
    // as a first compile of it fails.
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Items where Qty > ?", 0), 3);
    m_db.execDML(u"drop table Items;");
    for (const char16_t* sql :
         {u"select * from Items where Qty = ?", u"select count(*) from Items where Qty > ?"}) {
        SCOPED_TRACE(CString(sql).ToUtf8());
        // Compiling is enough to get the error: a cached statement handed out here would put it
        // off until the first run.
        const CppSQLite3Exception e = catchError([&] { m_db.compileStatement(sql); });
        EXPECT_EQ(e.errorCode(), SQLITE_ERROR);
        EXPECT_EQ(e.errorMessage(), CString(u"no such table: Items"));
    }

    // Same name but other columns in another order, so field names and counts kept from the first
    // table would be wrong.
    m_db.execDML(u"create table Items(Qty integer, Code text);"
                 u"insert into Items values(1, 'new');");
    CppSQLite3Query recreated = m_db.execQuery(select, 1);
    EXPECT_EQ(recreated.numFields(), 2);
    EXPECT_EQ(CString(recreated.getStringField(u"Code")), CString(u"new"));
}

// The table exists only inside the transaction, so a statement prepared on it must not be handed
// out once the rollback has taken the table away.
TEST_F(CppSQLite3CacheTest, DdlThroughCompileStatementAndRollbackDropCachedStatements) {
    const CString insert(u"insert into Extra(X) values(?)");
    {
        CSQLiteTransaction transaction(m_db);
        // Declared after the transaction, so it is released first, before the rollback at the end
        // of the block.
        CppSQLite3Statement create = m_db.compileStatement(u"create table Extra(X integer)");
        create.execDML();
        EXPECT_EQ(m_db.execDML(insert, 1), 1);
        EXPECT_EQ(statementsOf(m_db, insert).size(), 1u);
    } // rolled back: Extra is gone again
    EXPECT_FALSE(m_db.tableExists(u"Extra"));
    // Compares with the message of a first compile, which fails on the missing table.
    EXPECT_EQ(catchError([&] { m_db.compileStatement(insert); }).errorMessage(),
              CString(u"no such table: Extra"));
    // DDL itself is never kept.
    EXPECT_EQ(statementsOf(m_db, u"create table Extra(X integer)").size(), 0u);
}

// This connection is not told of the other one's changes; they come to light when a cached
// statement is used next.
TEST_F(CppSQLite3CacheTest, SchemaChangesByAnotherConnection) {
    const CString select(u"select * from Items where Qty = ?");
    const CString count(u"select count(*) from Items where Qty > ?");
    EXPECT_EQ(m_db.execQuery(select, 1).numFields(), 5);
    EXPECT_EQ(m_db.execScalar(count, 0), 3);

    CppSQLite3DB other;
    other.open(path());
    // The default fills the existing rows too, so the new column can be checked by its value and
    // not just by the count.
    other.execDML(u"alter table Items add column Note text default '备注';");
    // The cached statement is prepared again by SQLite; the query sees the new column.
    CppSQLite3Query widened = m_db.execQuery(select, 2);
    EXPECT_EQ(widened.numFields(), 6);
    EXPECT_EQ(CString(widened.getStringField(u"Note")), CString(u"备注"));
    // Ends the read, so that the other connection can get the lock it needs for the drop below.
    widened.finalize();
    sqlite3_stmt* const cached = statementsOf(m_db, select).front();
    // One repreparation inside SQLite, with the handle staying the same, so the wrapper had no
    // need to replace it.
    EXPECT_EQ(sqlite3_stmt_status(cached, SQLITE_STMTSTATUS_REPREPARE, 0), 1);
    CppSQLite3Table table = m_db.getTable(u"select * from Items where Qty = 3");
    EXPECT_EQ(table.numFields(), 6);

    other.execDML(u"drop table Items;");
    const CppSQLite3Exception e = catchError([&] { m_db.execScalar(count, 0); });
    EXPECT_EQ(e.errorCode(), SQLITE_ERROR);
    EXPECT_EQ(e.errorMessage(), CString(u"no such table: Items"));
}

// Checks both sides: an unfinished query does keep a second connection from writing, while idle
// cached statements do not, neither after plain reads nor after a committed transaction.
TEST_F(CppSQLite3CacheTest, CachedStatementsHoldNoLock) {
    CppSQLite3DB writer;
    writer.open(path());
    // Without waiting, a lock shows at once as SQLITE_BUSY.
    writer.setBusyTimeout(0);
    {
        CppSQLite3Query unfinished =
            m_db.execQuery(u"select Code from Items where Qty >= ? order by Code", 1);
        ASSERT_FALSE(unfinished.eof());
        // This one finishes and is given back while the other query stays open, so the lock below
        // is still there.
        EXPECT_EQ(m_db.execScalarStr(u"select Code from Items where Qty = ?", 2), CString(u"b"));
        EXPECT_EQ(catchError([&] {
                      writer.execDML(u"insert into Items(Code) values('w');");
                  }).errorCode(),
                  SQLITE_BUSY);
    }
    // Makes sure the cache is not empty; otherwise the write that follows would prove nothing.
    EXPECT_GT(statementCount(m_db), 0);
    EXPECT_FALSE(anyStatementBusy(m_db));
    EXPECT_EQ(writer.execDML(u"insert into Items(Code) values('w');"), 1);

    {
        CSQLiteTransaction transaction(m_db);
        EXPECT_EQ(m_db.execDML(u"update Items set Qty = ? where Code = ?", 9, u"w"), 1);
        transaction.commit();
    }
    EXPECT_FALSE(m_db.isInTransaction());
    // Finding the row with Qty 9 shows that the writer sees the committed update.
    EXPECT_EQ(writer.execDML(u"delete from Items where Qty = 9;"), 1);
    EXPECT_EQ(writer.execDML(u"drop table Items;"), 0);
}

// Runs ten texts more than fit and uses text 0 again after each, so text 0 stays recent while the
// others age in order.
TEST_F(CppSQLite3CacheTest, KeepsAtMostItsSizeAndDropsTheLeastRecentlyUsed) {
    // Each number makes a text of its own: "select ? + 7" with 1 bound gives 8.
    const auto text = [](std::size_t i) {
        return CString(u"select ? + ") + CString(std::to_string(i));
    };
    const std::size_t texts = CppSQLite3DB::StatementCacheSize + 10;
    for (std::size_t i = 0; i < texts; ++i) {
        EXPECT_EQ(m_db.execScalar(text(i), 1), static_cast<int>(i) + 1);
        EXPECT_EQ(m_db.execScalar(text(0), 2), 2);
    }
    EXPECT_EQ(statementCount(m_db), static_cast<int>(CppSQLite3DB::StatementCacheSize));
    EXPECT_EQ(statementsOf(m_db, text(0)).size(), 1u);
    // Text 1 was used once and early, so it is among the first to go, although it came after text
    // 0.
    EXPECT_EQ(statementsOf(m_db, text(1)).size(), 0u);
    EXPECT_EQ(statementsOf(m_db, text(texts - 1)).size(), 1u);
    // Text 0 runs once as the first text and once more in each turn, texts + 1 in all. Had it been
    // dropped and prepared again, its counter would have started anew and read less.
    EXPECT_EQ(runsOf(m_db, text(0)), static_cast<int>(texts) + 1);
}

// A statement still out when its text's slot is dropped (more texts than the cache holds
// ran meanwhile) is finalized when let go; the text's next use, before and after, runs a
// statement of its own, and only one of the text stays.
TEST_F(CppSQLite3CacheTest, StatementOutWhenItsSlotIsDroppedIsFinalizedWhenLetGo) {
    const CString sql(u"select Code from Items where Qty >= ? order by Code");
    CppSQLite3Query kept = m_db.execQuery(sql, 1);
    ASSERT_FALSE(kept.eof());
    // The <= runs one text more than the cache holds, enough to push out the slot of the query's
    // text.
    for (std::size_t i = 0; i <= CppSQLite3DB::StatementCacheSize; ++i) {
        EXPECT_EQ(m_db.execScalar(CString(u"select ? + ") + CString(std::to_string(i)), 1),
                  static_cast<int>(i) + 1);
    }
    // The first query is still open and its slot is gone, so this use prepares a second statement,
    // and that one is cached.
    EXPECT_EQ(m_db.execScalarStr(sql, 2), CString(u"b"));
    EXPECT_EQ(statementsOf(m_db, sql).size(), 2u);
    kept.nextRow();
    EXPECT_EQ(CString(kept.getStringField(0)), CString(u"b"));
    kept.finalize();
    EXPECT_EQ(statementsOf(m_db, sql).size(), 1u);
    EXPECT_EQ(m_db.execScalarStr(sql, 3), CString(u"c"));
    // Both runs, with 2 and with 3, belong to the newer statement; the kept query's run went with
    // its own.
    EXPECT_EQ(runsOf(m_db, sql), 2);
    EXPECT_LE(statementCount(m_db), static_cast<int>(CppSQLite3DB::StatementCacheSize));
    EXPECT_FALSE(anyStatementBusy(m_db));
}

// A text given as a literal, as a CString and as a std::u16string is one text to the cache.
TEST_F(CppSQLite3CacheTest, TheTextIsOneWhateverFormItIsGivenIn) {
    const char16_t* const literal = u"select count(*) from Items where Qty > ?";
    EXPECT_EQ(m_db.execScalar(literal, 0), 3);
    EXPECT_EQ(m_db.execScalar(CString(literal), 1), 2);
    EXPECT_EQ(m_db.execScalar(std::u16string(literal), 2), 1);
    // The compiled statement is a temporary and is given back at the end of this line, before the
    // count below.
    EXPECT_EQ(m_db.compileStatement(literal).bindAll(3).execScalar(), 0);
    // The bound values 0 to 3 gave 3, 2, 1 and 0 rows; four runs on one statement show that the
    // three forms share it.
    EXPECT_EQ(runsOf(m_db, literal), 4);
}

// Closes the connection while a query and a statement are still held, then opens the same object
// again. The holders belong to the old connection and have to be kept apart from the new one.
TEST_F(CppSQLite3CacheTest, CloseAndReopen) {
    const CString sql(u"select Code from Items where Qty >= ? order by Code");
    EXPECT_EQ(m_db.execScalarStr(sql, 2), CString(u"b"));
    CppSQLite3Query outliving = m_db.execQuery(sql, 1);
    CppSQLite3Statement kept = m_db.compileStatement(u"select count(*) from Items");
    m_db.close();
    EXPECT_FALSE(m_db.isOpen());
    // The wrapper's own error code, not one of SQLite's: using a closed connection is reported as
    // an exception.
    EXPECT_EQ(catchError([&] { m_db.execScalar(sql, 1); }).errorCode(), CPPSQLITE_ERROR);

    m_db.open(path());
    EXPECT_EQ(statementCount(m_db), 0);
    // What the closed connection's holders give back must not land in the new cache.
    outliving.finalize();
    kept.finalize();
    EXPECT_EQ(statementCount(m_db), 0);
    EXPECT_EQ(m_db.execScalarStr(sql, 3), CString(u"c"));
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Items where Qty > ?", 0), 3);
    // The text also ran before the close, so a count of 1 shows that the statement was prepared
    // for the new connection.
    EXPECT_EQ(runsOf(m_db, sql), 1);
}

// The query and the statement are declared outside the block, so both outlive the connection
// object they came from.
TEST(CppSQLite3CacheLifetimeTest, ConnectionGoneBeforeItsQueriesAndStatements) {
    TempFolder folder;
    const CString path(folder.file("data.lmr"));
    CppSQLite3Query query;
    CppSQLite3Statement statement;
    {
        CppSQLite3DB db;
        db.open(path);
        db.execDML(u"create table T(X integer); insert into T values(1), (2);");
        query = db.execQuery(u"select X from T where X >= ? order by X", 1);
        statement = db.compileStatement(u"select count(*) from T where X > ?");
        ASSERT_FALSE(query.eof());
    }
    // Releasing them after the connection object is gone must touch nothing of it.
    query.finalize();
    statement.finalize();
    // Finalizing leaves an empty query, even with its connection gone.
    EXPECT_TRUE(query.isNull());
}

// An open query has to find its way back to whichever object now owns the connection, not to the
// address it was handed out from.
TEST(CppSQLite3CacheLifetimeTest, MovedConnectionTakesItsStatementsBack) {
    TempFolder folder;
    const CString sql(u"select X from T where X >= ? order by X");
    // On the heap so that the moved-from object can be destroyed while the query is still open; a
    // pointer to it kept by the query would then be left dangling.
    auto first = std::make_unique<CppSQLite3DB>();
    first->open(CString(folder.file("data.lmr")));
    first->execDML(u"create table T(X integer); insert into T values(1), (2);");
    CppSQLite3Query query = first->execQuery(sql, 2);
    CppSQLite3DB second(std::move(*first));
    first.reset();
    ASSERT_FALSE(query.eof());
    EXPECT_EQ(query.getIntField(0), 2);
    // Goes back to second's cache, which is why the next run of the text is the second on the same
    // statement.
    query.finalize();
    EXPECT_EQ(second.execScalar(sql, 1), 1);
    EXPECT_EQ(runsOf(second, sql), 2);

    CppSQLite3DB third;
    // The same for move assignment: the cache goes along to third, and the count continues at 3
    // instead of starting again.
    third = std::move(second);
    EXPECT_EQ(third.execScalar(sql, 2), 2);
    EXPECT_EQ(runsOf(third, sql), 3);
}

} // namespace
