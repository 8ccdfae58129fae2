#pragma once

// The shop fixture with a bank account and small posting and reading helpers for the
// journal queries and their prints.

#include "ShopFixture.h"

#include <string>
#include <vector>

class JournalFixture : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        m_bank = AddAccount(u"农行", u"100");
        m_cash = Int(u"select SettleAcctID from SettleAcct where SettleAcctName='现金'");
        DateOpening(u"农行", u"2011-12-01");
    }
    // Moves the account's opening entry to that date.
    void DateOpening(const CString& account, const CString& date) {
        m_db.execDML(u"update Account set AccountDate=? where ProjectType=4 and "
                     u"SettleAcctName=?",
                     date, account);
    }
    // A manual income ("收入") or expense entry of kind 3 (or 7 for a transfer leg).
    void Manual(const CString& account, const CString& kind, const CString& date,
                const CString& code, const CString& item, double amount, int projectType = 3) {
        CString error;
        const int id =
            Int(u"select SettleAcctID from SettleAcct where SettleAcctName='" + account + u"'");
        ASSERT_EQ(1, m_journal.InsertAccount(m_db, account, id, kind, date, code, u"", u"", item,
                                             amount, error, projectType))
            << error.ToUtf8();
    }
    void Receipt(const CString& account, const CString& company, const CString& date,
                 const CString& code, double amount) {
        CString error;
        const int id =
            Int(u"select SettleAcctID from SettleAcct where SettleAcctName='" + account + u"'");
        ASSERT_EQ(1, m_journal.InsertAccountByRec(m_db, account, id, company, date, code, u"收款",
                                                  amount, error))
            << error.ToUtf8();
    }
    // A sale (or purchase) bill on the account with its daily total, as the bill posting
    // leaves them: its id.
    int PostBill(const CString& table, const CString& code, const CString& company,
                 const CString& date, double amount, double paid, const CString& account) {
        Bill bill = MakeBill(code, 3, company, date, amount, paid);
        const int id = AddBill(table, bill);
        m_db.execDML(u"update " + table + u" set SettleAcctName=?, CreateDate=? where BillCode=?",
                     account, date, code);
        CString error;
        const int acct =
            Int(u"select SettleAcctID from SettleAcct where SettleAcctName='" + account + u"'");
        CString text;
        text.Format(u"%g", paid);
        const int result =
            table == u"SaleBills"
                ? m_journal.UpdateAccountBySale(m_db, account, acct, date, text, error)
                : m_journal.UpdateAccountByPur(m_db, account, acct, date, text, error);
        EXPECT_EQ(0, result) << error.ToUtf8();
        return id;
    }
    // Every row of the query, fields joined by "|".
    static std::vector<std::string> Rows(CppSQLite3Query query,
                                         const std::vector<const char16_t*>& fields) {
        return FieldRows(query, fields);
    }
    double Opening(const CString& date, const CString& account) {
        CString error;
        CppSQLite3Query query = m_journal.GetAccountHeader(m_db, date, error, account);
        EXPECT_FALSE(query.isNull()) << error.ToUtf8();
        return query.isNull() ? -1e9 : query.getFloatField(u"Balance");
    }

    int m_bank = 0;
    int m_cash = 0;
};
