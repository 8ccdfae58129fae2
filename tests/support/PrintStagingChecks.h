#pragma once

// Checks of the transaction of a print staging: a job that fails part-way leaves none of its
// rows in SysPrintData, and inside a caller's open transaction it undoes only its own work.

#include "CppSQLite3.h"

#include <gtest/gtest.h>

// Makes every insert into SysPrintData fail once `rows` rows are in the table.
inline void FailStagingAfter(CppSQLite3DB& db, int rows) {
    CString sql;
    sql.Format(u"create trigger fail_staging before insert on SysPrintData when (select "
               u"count(*) from SysPrintData)>=%d begin select raise(abort, 'injected'); end;",
               rows);
    db.execDML(sql);
}

inline void StopFailingStaging(CppSQLite3DB& db) {
    db.execDML(u"drop trigger if exists fail_staging");
}

inline int StagedRowCount(CppSQLite3DB& db) {
    return db.execScalar(u"select count(*) from SysPrintData");
}

// Opens a caller's transaction with a write of its own, runs failingStaging (which checks its
// own result) inside it, then expects the caller's write, the staging rows that were there
// before, and the caller's transaction itself still in place; the caller then commits.
template <typename Staging>
void ExpectFailedStagingKeepsCallersWork(CppSQLite3DB& db, Staging failingStaging) {
    const int stagedBefore = StagedRowCount(db);
    db.execDML(u"begin transaction;");
    db.execDML(u"create table CallerWork (Note text)");
    db.execDML(u"insert into CallerWork values ('caller')");
    failingStaging();
    EXPECT_TRUE(db.isInTransaction());
    EXPECT_EQ(1, db.execScalar(u"select count(*) from CallerWork"));
    EXPECT_EQ(stagedBefore, StagedRowCount(db));
    db.execDML(u"commit transaction;");
    EXPECT_EQ(1, db.execScalar(u"select count(*) from CallerWork"));
    db.execDML(u"drop table CallerWork");
}
