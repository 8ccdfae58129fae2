// The bill pages' transaction guard on a real SQLite file: what it keeps, what it undoes,
// and a transaction that SQLite already ended by itself.

#include "BillTransaction.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

class BillTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_db.open(CString(m_folder.file("bills.db")));
        m_db.execDML(u"create table Bills (Code text)");
    }
    int Rows() { return m_db.execScalar(u"select count(*) from Bills"); }

    TempFolder m_folder;
    CppSQLite3DB m_db;
};

} // namespace

TEST_F(BillTransactionTest, OnlyACommittedPostingStays) {
    struct Case {
        const char* name;
        const CBillTransaction::Statements* statements;
        bool commit;
        int rows;
    };
    const Case cases[] = {
        {"form, committed", &CBillTransaction::kForm, true, 1},
        {"form, left open", &CBillTransaction::kForm, false, 0},
        {"list, committed", &CBillTransaction::kList, true, 1},
        {"list, left open", &CBillTransaction::kList, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.execDML(u"delete from Bills");
        {
            CBillTransaction transaction(m_db, *c.statements);
            transaction.Begin();
            EXPECT_TRUE(m_db.isInTransaction());
            m_db.execDML(u"insert into Bills values ('XSD2012050001')");
            if (c.commit) {
                transaction.Commit();
                EXPECT_FALSE(transaction.Rollback()); // nothing left to undo
            }
        }
        EXPECT_FALSE(m_db.isInTransaction());
        EXPECT_EQ(c.rows, Rows());
    }
}

TEST_F(BillTransactionTest, ATransactionSQLiteEndedItselfIsNotRolledBackTwice) {
    CBillTransaction transaction(m_db, CBillTransaction::kForm);
    transaction.Begin();
    m_db.execDML(u"insert into Bills values ('XSD2012050001')");
    // As after a full disk: the connection holds no transaction any more.
    m_db.execDML(u"rollback");
    EXPECT_FALSE(transaction.Rollback());
    EXPECT_EQ(0, Rows());
    // A later transaction on the same connection is not disturbed by the guard.
    m_db.execDML(u"begin");
    m_db.execDML(u"insert into Bills values ('XSD2012050002')");
    EXPECT_FALSE(transaction.Rollback());
    m_db.execDML(u"commit");
    EXPECT_EQ(1, Rows());
}
