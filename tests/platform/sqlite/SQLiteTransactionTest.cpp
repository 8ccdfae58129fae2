/*
 * Checks a scope guard for SQLite transactions against a real database file. A guard begins a
 * transaction, or opens a savepoint when the connection is already in one, and leaving its scope
 * without a commit undoes its work. Tests write through the fixture's connection and look from two
 * sides: that connection also sees its uncommitted rows, a second one sees committed rows only.
 * Guards nest as C++ scopes, so an inner one ends before the one around it. Expected errors are
 * caught and compared by code.
 */
#include "SQLiteTransaction.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the code of the exception that the operation throws. Without one it records a failure and
// returns 0, so the test goes on; exceptions of other types pass through.
template <typename Operation> int catchErrorCode(Operation&& operation) {
    try {
        operation();
    } catch (const CppSQLite3Exception& e) {
        return e.errorCode();
    }
    ADD_FAILURE() << "no CppSQLite3Exception was thrown";
    return 0;
}

class SQLiteTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.open(CString(m_folder.file("data.lmr")));
        // The primary key makes a repeated code fail, which tests use to throw in the middle of a
        // guard's scope.
        m_db.execDML(u"create table Items(Code text primary key);");
    }

    void add(const char16_t* code) {
        // The statement lives for this call only, also when execDML throws, so it is gone before a
        // guard around the call commits or rolls back.
        CppSQLite3Statement insert = m_db.compileStatement(u"insert into Items values(?);");
        insert.bind(1, code);
        insert.execDML();
    }

    // Codes in order, as one text, read by another connection so only committed rows count.
    CString committed() {
        // A new connection for each call: no reader stays open between checks to hold a lock
        // against a later commit.
        CppSQLite3DB reader;
        reader.open(CString(m_folder.file("data.lmr")));
        // group_concat over no rows is NULL, which ifnull turns into an empty text so that an
        // empty table compares equal to CString(). The ordered subquery feeds the codes in sorted
        // order: b and a come out as "a,b".
        return reader.execScalarStr(u"select ifnull(group_concat(Code, ','), '') from "
                                    u"(select Code from Items order by Code);");
    }
    // Read through the writing connection, so it would also show rows that a missing rollback had
    // left uncommitted.
    CString visible() {
        return m_db.execScalarStr(u"select ifnull(group_concat(Code, ','), '') from "
                                  u"(select Code from Items order by Code);");
    }

    TempFolder m_folder;
    CppSQLite3DB m_db;
};

TEST_F(SQLiteTransactionTest, CommitKeepsTheWork) {
    CSQLiteTransaction transaction(m_db);
    EXPECT_TRUE(m_db.isInTransaction());
    // No transaction was open, so the guard had to begin a real one.
    EXPECT_FALSE(transaction.isSavepoint());
    add(u"a");
    EXPECT_EQ(committed(), CString());
    transaction.commit();
    EXPECT_FALSE(transaction.isActive());
    EXPECT_FALSE(m_db.isInTransaction());
    EXPECT_EQ(committed(), CString(u"a"));
    // A guard commits once; a second commit throws instead of passing unnoticed.
    EXPECT_EQ(catchErrorCode([&] { transaction.commit(); }), CPPSQLITE_ERROR);
}

TEST_F(SQLiteTransactionTest, LeavingTheScopeWithoutCommitRollsBack) {
    // Outside any transaction the insert commits by itself, so it survives the rollbacks below.
    add(u"before");
    {
        CSQLiteTransaction transaction(m_db);
        add(u"a");
    }
    EXPECT_FALSE(m_db.isInTransaction());
    try {
        CSQLiteTransaction transaction(m_db);
        // Undone together with the failed insert: the exception destroys the guard before the
        // catch block runs.
        add(u"b");
        add(u"before"); // duplicate key: throws past the commit
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        // The extended code is expected, not the plain SQLITE_CONSTRAINT. If nothing were thrown,
        // the check of the visible rows would fail, because b would have been committed.
        EXPECT_EQ(e.errorCode(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
    EXPECT_FALSE(m_db.isInTransaction());
    EXPECT_EQ(visible(), CString(u"before"));
}

TEST_F(SQLiteTransactionTest, NestedGuardRollsBackOnlyItsOwnWork) {
    CSQLiteTransaction outer(m_db);
    add(u"outer1");
    {
        CSQLiteTransaction inner(m_db);
        EXPECT_TRUE(inner.isSavepoint());
        add(u"inner-dropped");
    }
    // The end of the inner guard must leave the outer transaction open.
    EXPECT_TRUE(m_db.isInTransaction());
    {
        CSQLiteTransaction inner(m_db);
        add(u"inner-kept");
        {
            CSQLiteTransaction innermost(m_db);
            add(u"innermost-dropped");
            // An explicit rollback ends the guard at once, so nothing is left for its destructor
            // to undo.
            innermost.rollback();
            EXPECT_FALSE(innermost.isActive());
        }
        // Commits into the outer transaction only: another connection still sees nothing until the
        // outer commit.
        inner.commit();
    }
    EXPECT_TRUE(m_db.isInTransaction());
    add(u"outer2");
    EXPECT_EQ(committed(), CString());
    outer.commit();
    // Sorted by code, not by time of insertion: inner-kept comes before outer1 although it was
    // added later.
    EXPECT_EQ(committed(), CString(u"inner-kept,outer1,outer2"));
}

TEST_F(SQLiteTransactionTest, InsideTheCallersOwnTransactionUsesASavepoint) {
    // Begun by plain SQL, without a guard: the new guard has to learn of it from the connection,
    // not from other guards.
    m_db.execDML(u"begin transaction;");
    add(u"caller");
    {
        CSQLiteTransaction transaction(m_db);
        EXPECT_TRUE(transaction.isSavepoint());
        add(u"service-dropped");
    }
    {
        CSQLiteTransaction transaction(m_db);
        add(u"service-kept");
        transaction.commit();
    }
    // Releasing the savepoint did not commit the caller's transaction.
    EXPECT_TRUE(m_db.isInTransaction());
    EXPECT_EQ(committed(), CString());
    m_db.execDML(u"commit transaction;");
    EXPECT_EQ(committed(), CString(u"caller,service-kept"));

    // The caller's rollback also undoes a committed savepoint.
    m_db.execDML(u"begin transaction;");
    {
        CSQLiteTransaction transaction(m_db);
        add(u"service-undone");
        transaction.commit();
    }
    m_db.execDML(u"rollback transaction;");
    EXPECT_EQ(visible(), CString(u"caller,service-kept"));
}

// A guard at one place of a loop opens its savepoint under the same name each time (its
// statements then come from the cache); each still keeps or drops only its own work, also
// beside a guard nested in it and after a failed step.
TEST_F(SQLiteTransactionTest, AGuardRepeatedAtOnePlaceKeepsOrDropsEachRoundsWork) {
    struct Round {
        const char16_t* code;
        bool nested;     // a nested guard adds code + "-n" and commits
        bool duplicate;  // the round then adds an existing code: the insert fails
        bool commit;
    };
    const Round rounds[] = {
        {u"r1", false, false, true}, {u"r2", false, false, false}, {u"r3", true, false, true},
        {u"r4", true, false, false}, {u"r5", false, true, true},   {u"r6", true, true, true},
        {u"r7", false, false, true},
    };
    // Added before the loop, so it is the existing code that a round with duplicate set runs into.
    add(u"r0");
    m_db.execDML(u"begin transaction;");
    for (const Round& round : rounds) {
        try {
            CSQLiteTransaction transaction(m_db);
            ASSERT_TRUE(transaction.isSavepoint());
            add(round.code);
            if (round.nested) {
                CSQLiteTransaction nested(m_db);
                // The joined CString is a temporary that lasts until the call to add ends, so its
                // pointer stays valid there.
                add((CString(round.code) + u"-n").GetString());
                // Merges into the round's savepoint and shares its fate: r3 commits, so r3-n
                // stays; r4 does not, so r4-n goes with it.
                nested.commit();
            }
            if (round.duplicate) {
                // Throws past the commit below, so r5 and r6 are dropped although their commit
                // flag is set, and r6-n with them.
                add(u"r0");
            }
            if (round.commit) {
                transaction.commit();
            }
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), SQLITE_CONSTRAINT_PRIMARYKEY) << CString(round.code).ToUtf8();
        }
        // Neither a dropped savepoint nor a failed insert may end the caller's transaction, or the
        // next guard would begin a real one.
        EXPECT_TRUE(m_db.isInTransaction());
    }
    m_db.execDML(u"commit transaction;");
    EXPECT_EQ(committed(), CString(u"r0,r1,r3,r3-n,r7"));
}

// A savepoint that changes more than the journal kept in memory (many MiB of pages) still
// rolls back exactly, and the caller's transaction goes on.
TEST_F(SQLiteTransactionTest, ASavepointLargerThanTheMemoryJournalRollsBackExactly) {
    m_db.execDML(u"create table Big(ID integer primary key, Body text);");
    m_db.execDML(u"begin transaction;");
    CppSQLite3Statement insert = m_db.compileStatement(u"insert into Big values(?, ?);");
    const CString body(std::string(1000, 'x'));
    for (int id = 1; id <= 20000; ++id) {
        insert.bindAll(id, body).execDML();
    }
    m_db.execDML(u"commit transaction;");
    // Total length and row count in one text: 20000 rows of 1000 characters give "20000000/20000".
    const CString before = m_db.execScalarStr(u"select sum(length(Body)) || '/' || count(*) from Big;");

    m_db.execDML(u"begin transaction;");
    add(u"caller");
    {
        CSQLiteTransaction transaction(m_db);
        // Doubles each body from 1000 to 2000 characters, so the savepoint rewrites about 40 MB.
        m_db.execDML(u"update Big set Body=replace(Body, 'x', 'yy');");
        add(u"dropped");
        // Shows that the change took place before it is undone; otherwise the later checks could
        // pass with no work done.
        EXPECT_EQ(m_db.execScalar(u"select count(*) from Big where Body like 'yy%';"), 20000);
    }
    {
        CSQLiteTransaction transaction(m_db);
        // Touches the 10000 even IDs and is kept, to show that a second savepoint works after the
        // large rollback.
        m_db.execDML(u"update Big set Body='z' where ID % 2 = 0;");
        transaction.commit();
    }
    m_db.execDML(u"commit transaction;");
    EXPECT_EQ(before, CString(u"20000000/20000"));
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Big where Body like 'y%';"), 0);
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Big where Body='z';"), 10000);
    // The 10000 odd rows are back at 1000 characters; had the first update survived, they would
    // have 2000.
    EXPECT_EQ(m_db.execScalar(u"select count(*) from Big where length(Body)=1000;"), 10000);
    EXPECT_EQ(committed(), CString(u"caller"));
}

TEST_F(SQLiteTransactionTest, GuardWhoseTransactionWasAlreadyEndedStaysQuiet) {
    ::testing::internal::CaptureStderr();
    {
        CSQLiteTransaction transaction(m_db);
        add(u"a");
        // Code inside the guard ended the transaction itself.
        m_db.execDML(u"rollback transaction;");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string());
    EXPECT_FALSE(m_db.isInTransaction());
    EXPECT_EQ(visible(), CString());
}

TEST_F(SQLiteTransactionTest, RollbackFailureInTheDestructorIsReported) {
    // With a transaction already open, the guard below is a savepoint.
    m_db.execDML(u"begin transaction;");
    ::testing::internal::CaptureStderr();
    {
        CSQLiteTransaction transaction(m_db);
        // The savepoint disappears under the guard.
        m_db.execDML(u"rollback transaction; begin transaction;");
    }
    const std::string output = ::testing::internal::GetCapturedStderr();
    // The text stops at the colon because the savepoint's name follows. The failure is printed,
    // not thrown, as it happens in a destructor.
    EXPECT_NE(output.find("CSQLiteTransaction: rollback failed: no such savepoint:"),
              std::string::npos)
        << output;
    m_db.execDML(u"rollback transaction;");
}

TEST_F(SQLiteTransactionTest, FailedCommitStaysActiveAndRollsBackAtScopeExit) {
    add(u"existing");
    CppSQLite3DB reader;
    reader.open(CString(m_folder.file("data.lmr")));
    // Makes the blocked commit fail at once instead of waiting for the reader.
    m_db.setBusyTimeout(0);
    {
        CSQLiteTransaction transaction(m_db);
        add(u"a");
        // An open result set of another connection keeps the commit from taking its lock.
        CppSQLite3Query reading = reader.execQuery(u"select Code from Items;");
        // With a row at hand the select is still in progress and keeps its read lock.
        ASSERT_FALSE(reading.eof());
        EXPECT_EQ(catchErrorCode([&] { transaction.commit(); }), SQLITE_BUSY);
        // A busy commit leaves SQLite's transaction open, so the guard must stay active to undo
        // it. The result set is declared after the guard and therefore destroyed before it.
        EXPECT_TRUE(transaction.isActive());
        EXPECT_TRUE(m_db.isInTransaction());
    }
    EXPECT_FALSE(m_db.isInTransaction());
    EXPECT_EQ(committed(), CString(u"existing"));
}

TEST(SQLiteTransactionOpenTest, GuardOverClosedConnectionThrows) {
    CppSQLite3DB closed;
    // The constructor itself throws, so no guard exists and no destructor runs.
    EXPECT_EQ(catchErrorCode([&] { CSQLiteTransaction transaction(closed); }), CPPSQLITE_ERROR);
}

} // namespace
