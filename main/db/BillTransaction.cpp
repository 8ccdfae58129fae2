#include "BillTransaction.h"

#include "LogLine.h"

const CBillTransaction::Statements CBillTransaction::kForm = {
    u" begin transaction; ", u" Commit transaction; ", u" rollback transaction; "};
const CBillTransaction::Statements CBillTransaction::kList = {
    u"begin transaction;", u"commit transaction;", u"rollback transaction;"};

CBillTransaction::~CBillTransaction() {
    Rollback();
}

void CBillTransaction::Begin() {
    m_db.execDML(m_statements.begin);
    m_open = true;
}

void CBillTransaction::Commit() {
    m_db.execDML(m_statements.commit);
    m_open = false;
}

bool CBillTransaction::Rollback() {
    if (!m_open) {
        return false;
    }
    m_open = false;
    if (!m_db.isInTransaction()) {
        return false;
    }
    try {
        m_db.execDML(m_statements.rollback);
        return true;
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(u"CBillTransaction::Rollback() " + e.errorMessage());
        return false;
    }
}
