/*
 * Adds partner rows by plain SQL and books supplier payments through the journal service, both on
 * the database and accounts that JournalFixture's SetUp has prepared.
 */
#pragma once

// The journal fixture with partners made directly and payments to suppliers.

#include "JournalFixture.h"

class RecPayFixture : public JournalFixture {
protected:
    void AddPartner(const CString& name, const CString& code, const CString& search, int type,
                    const CString& contact = u"", const CString& tel = u"") {
        // No partner service runs here, and the columns not named keep their table defaults.
        m_db.execDML(u"insert into Companies (CompanyName, CompanyCode, SearchCode, CompanyType, "
                     u"Contact, Tel) values (?, ?, ?, ?, ?, ?)",
                     name, code, search, type, contact, tel);
    }
    void Payment(const CString& account, const CString& company, const CString& date,
                 const CString& code, double amount) {
        CString error;
        const int id =
            Int(u"select SettleAcctID from SettleAcct where SettleAcctName='" + account + u"'");
        // A failed ASSERT_EQ leaves only this helper; the calling test runs on.
        ASSERT_EQ(1, m_journal.InsertAccountByPay(m_db, account, id, company, date, code, u"付款",
                                                  amount, error))
            << error.ToUtf8();
    }
};
