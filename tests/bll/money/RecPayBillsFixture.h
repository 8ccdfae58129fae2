#pragma once

// The bills fixture with partners made the way the partner page makes them, one-line bills
// posted as the bill forms post them, and receipts and payments posted as the money-bill
// form posts them.

#include "ShopFixture.h"

#include "CustomerBLL.h"
#include "RecPayBLL.h"

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

class RecPayBillsFixture : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        m_bank = AddAccount(u"农行", u"0");
    }

    // A customer (type 1) or supplier (type 2) with its code and opening debt: its id.
    int Partner(const CString& name, const CString& code, int type, const CString& opening = u"0") {
        return AddPartner(m_db, name, name, code, type, opening);
    }
    // A bill of one line that charges amount (negative for a return, kind "2") of which paid
    // is paid now: its id.
    static BillInput OneLine(const CString& code, const CString& partner, const CString& date,
                             double amount, double paid, const CString& kind,
                             const CString& remark) {
        BillInput bill;
        bill.code = code;
        bill.kind = kind;
        bill.account = u"农行";
        bill.date = date;
        bill.partner = partner;
        bill.paid = AmountText(paid);
        bill.remark = remark;
        const double count = amount < 0 ? -1 : 1;
        bill.lines.push_back({u"HP01", u"货品", u"个", amount * count, count, u""});
        return bill;
    }
    int SaleOf(const CString& code, const CString& partner, const CString& date, double amount,
               double paid, const CString& kind = u"1", const CString& remark = u"") {
        return Sale(OneLine(code, partner, date, amount, paid, kind, remark));
    }
    int PurchaseOf(const CString& code, const CString& partner, const CString& date, double amount,
                   double paid, const CString& kind = u"1", const CString& remark = u"") {
        return Purchase(OneLine(code, partner, date, amount, paid, kind, remark));
    }
    // A receipt from (payment to) the partner on the settlement account, inside a
    // transaction as the money-bill form posts it.
    void Receipt(const CString& partner, const CString& date, const CString& code, double amount,
                 const CString& account = u"农行") {
        Settle(true, partner, date, code, amount, account);
    }
    void Payment(const CString& partner, const CString& date, const CString& code, double amount,
                 const CString& account = u"农行") {
        Settle(false, partner, date, code, amount, account);
    }

    // The rows of a query, the fields joined by "|"; numbers as "%g".
    static Lines Table(CppSQLite3Query query, const std::vector<const char16_t*>& fields) {
        return FieldRows(query, fields);
    }

    CRecPayBLL m_recPay;
    int m_bank = 0;

private:
    void Settle(bool receipt, const CString& partner, const CString& date, const CString& code,
                double amount, const CString& account) {
        const int id =
            Int(u"select SettleAcctID from SettleAcct where SettleAcctName='" + account + u"'");
        CString error;
        const int result = AsBillForm(
            [&](CString& e) {
                return receipt ? m_journal.InsertAccountByRec(m_db, account, id, partner, date,
                                                              code, u"收款", amount, e)
                               : m_journal.InsertAccountByPay(m_db, account, id, partner, date,
                                                              code, u"付款", amount, e);
            },
            error);
        ASSERT_GE(result, 0) << error.ToUtf8();
    }
};
