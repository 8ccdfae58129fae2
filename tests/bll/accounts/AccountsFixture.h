/*
 * Lets tests of the account services run without a user and compare stored amounts as short texts.
 * SetUp puts a hook in place of the message boxes, which notes each text in m_boxes and answers at
 * once; TearDown puts the former hook back. The readers turn rows into "|"-joined strings, so one
 * comparison covers several fields.
 */
#pragma once

// The partners fixture with the message boxes recorded and small readers of the journal.

#include "../partners/PartnersFixture.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "MessageBox.h"
#include "SysBLL.h"

#include <string>
#include <vector>

class AccountsFixture : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        // The hook captures this, so it must not outlive the fixture: TearDown restores the former
        // one. IDOK lets the calling code go on as if the user had confirmed.
        m_previousHook = SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override {
        SetMessageBoxHook(m_previousHook);
        PartnersFixture::TearDown();
    }

    // A bank account made the way the settlement-account page makes it: its id.
    int AddAccount(const CString& name, const CString& amount) {
        CString error;
        EXPECT_EQ(0, m_accounts.InsertLIstData(m_db, 1, name, u"工行", u"6222", amount, error))
            << error;
        // The id is read back by name, so a test should give each account a name of its own.
        return Int(u"select SettleAcctID from SettleAcct where SettleAcctName='" + name + u"'");
    }
    double CurAmount(const CString& table, const CString& key, const CString& name) {
        return Number(u"select CurAmount from " + table + u" where " + key + u"='" + name + u"'");
    }
    // InAmount|OutAmount|Balance of the account's row of the month ("YYYY-MM").
    std::string Month(const CString& account, const CString& month) {
        CppSQLite3Query query = m_db.execQuery(
            u"select InAmount, OutAmount, Balance from AccountMonth where SettleAcctName='" +
            account + u"' and substr(Month, 1, 7)='" + month + u"'");
        if (query.eof()) {
            // Tells a missing row from a row of zeros, which reads "0|0|0".
            return "none";
        }
        CString text;
        text.Format(u"%g|%g|%g", query.getFloatField(0), query.getFloatField(1),
                    query.getFloatField(2));
        return text.ToUtf8();
    }

    // Every row of the query, the fields joined by "|"; numbers as "%g".
    static std::vector<std::string> FieldRows(CppSQLite3Query query,
                                              const std::vector<const char16_t*>& fields) {
        std::vector<std::string> rows;
        EXPECT_FALSE(query.isNull());
        // The failed expectation above does not stop the test, so a null query is checked again
        // here and gives no rows.
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i) {
                const int field = query.fieldIndex(fields[i]);
                CString value = query.getStringField(field);
                // SQLite types each value, not the column, so this is asked per row: a real 12.50
                // becomes "12.5", while text and integers stay as read.
                if (query.fieldDataType(field) == SQLITE_FLOAT) {
                    value.Format(u"%g", query.getFloatField(field));
                }
                row += (i ? "|" : "") + value.ToUtf8();
            }
            rows.push_back(row);
        }
        return rows;
    }

    CAccInfoBLL m_accounts;
    CAccountBLL m_journal;
    std::vector<CString> m_boxes;
    MessageBoxHook m_previousHook;
};
