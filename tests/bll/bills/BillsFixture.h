#pragma once

// The accounts fixture with bills posted the way the bill forms post them: inside a
// transaction that is rolled back after a negative result or an exception.

#include "../accounts/AccountsFixture.h"

#include "BillItemRow.h"
#include "ProductsBLL.h"
#include "PurBLL.h"
#include "SaleBLL.h"
#include "ServiceSupport.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// One bill line: the base unit is also the shown unit unless showUnit is given.
struct BillLine {
    CString code;
    CString name;
    CString unit;
    double price = 0;
    double count = 0;
    CString showUnit;
};

// A bill as the bill form hands it over; the amounts are texts as typed.
struct BillInput {
    CString code;
    CString kind = u"1";
    CString account;
    CString date = u"2024-03-05";
    CString partner;
    CString total; // empty: the sum of the lines
    CString due;   // empty: total times rate
    CString rate = u"100";
    CString paid = u"0";
    CString remark;
    std::vector<BillLine> lines;
};

class BillsFixture : public AccountsFixture {
protected:
    static std::unique_ptr<BillItemRow[]> Rows(const std::vector<BillLine>& lines) {
        auto rows = std::make_unique<BillItemRow[]>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const BillLine& l = lines[i];
            BillItemRow& r = rows[i];
            r[BillItemRow::ProductCode] = l.code;
            r[BillItemRow::ProductName] = l.name;
            r[BillItemRow::UnitName] = l.unit;
            r[BillItemRow::Price] = AmountText(l.price);
            r[BillItemRow::Count] = AmountText(l.count);
            r[BillItemRow::Amount] = AmountText(l.price * l.count);
            r[BillItemRow::ShowUnitName] = l.showUnit.IsEmpty() ? l.unit : l.showUnit;
            r[BillItemRow::Coefficient] = u"1";
            r[BillItemRow::ShowItemCount] = AmountText(l.count);
            r[BillItemRow::ShowPrice] = AmountText(l.price);
        }
        return rows;
    }

    // Total and amount after discount filled in from the lines when left empty.
    static BillInput Completed(BillInput bill) {
        double total = 0;
        for (const BillLine& l : bill.lines) {
            total += l.price * l.count;
        }
        if (bill.total.IsEmpty()) {
            bill.total = AmountText(total);
        }
        if (bill.due.IsEmpty()) {
            bill.due = AmountText(_tstof(bill.total) * _tstof(bill.rate) * 0.01);
        }
        return bill;
    }

    // A product made by the product service with its opening stock row: its id.
    int NewProduct(const CString& name, const CString& code, double count, double price,
                   const CString& typeName = u"其他类别") {
        bool exists = false;
        CProductsBLL().AddProducts(m_db, name, code, typeName, u"个", AmountText(count),
                                   AmountText(price), u"0", u"0", u"", u"1", false, u"", exists);
        EXPECT_FALSE(exists) << name.ToUtf8();
        return m_db.execScalar(u"select ProductID from Products where ProductName=?", name);
    }

    template <typename Call> int AsBillForm(Call call, CString& error) {
        m_db.execDML(u"begin transaction;");
        int result = -100;
        try {
            result = call(error);
        } catch (const CppSQLite3Exception& e) {
            error = e.errorMessage();
        }
        m_db.execDML(result < 0 ? u"rollback transaction;" : u"commit transaction;");
        return result;
    }

    // The new SaleID, or the posting's negative result with its text in error.
    int PostSale(BillInput bill, CString& error) {
        bill = Completed(bill);
        return AsBillForm(
            [&](CString& e) {
                return CSaleBLL().InsertBill(
                    m_db, bill.code, bill.account, bill.date, bill.partner, bill.total, bill.due,
                    bill.rate, bill.paid, bill.remark, Rows(bill.lines),
                    static_cast<int>(bill.lines.size()), u"操作员", e, bill.kind);
            },
            error);
    }
    // The new PurID, or the posting's negative result with its text in error.
    int PostPurchase(BillInput bill, CString& error) {
        bill = Completed(bill);
        return AsBillForm(
            [&](CString& e) {
                return CPurBLL().InsertBill(m_db, bill.code, bill.kind, bill.account, bill.date,
                                            bill.partner, bill.total, bill.due, bill.rate,
                                            bill.paid, bill.remark, Rows(bill.lines),
                                            static_cast<int>(bill.lines.size()), u"操作员", e);
            },
            error);
    }
    // Posts and expects success: the new id.
    int Sale(const BillInput& bill) {
        CString error;
        const int id = PostSale(bill, error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }
    int Purchase(const BillInput& bill) {
        CString error;
        const int id = PostPurchase(bill, error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }
    int DeleteSale(int id, CString& error) {
        return AsBillForm([&](CString& e) { return CSaleBLL().DeleteBillByID(m_db, id, e); },
                          error);
    }
    int DeletePurchase(int id, CString& error) {
        return AsBillForm([&](CString& e) { return CPurBLL().DeleteBillByID(m_db, id, e); }, error);
    }
    std::string Row(const CString& sql) {
        CppSQLite3Query query = m_db.execQuery(sql);
        std::string row;
        for (int i = 0; !query.eof() && i < query.numFields(); ++i) {
            const char16_t* value = query.fieldValue(i);
            row += (i ? "|" : "") + (value ? CString(value).ToUtf8() : std::string("<null>"));
        }
        return row;
    }
    // The lines of one dump missing from the other, "-" before and "+" after; empty when equal.
    static std::string Diff(const std::string& before, const std::string& after) {
        auto lines = [](const std::string& text) {
            std::vector<std::string> out;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                out.push_back(line);
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        const std::vector<std::string> a = lines(before);
        const std::vector<std::string> b = lines(after);
        std::vector<std::string> gone;
        std::vector<std::string> added;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
        std::string diff;
        for (const std::string& line : gone) {
            diff += "-" + line + "\n";
        }
        for (const std::string& line : added) {
            diff += "+" + line + "\n";
        }
        return diff;
    }
    // The dump without the id counters and with the clock times of change stamps masked:
    // a move and its reversal may fall into different seconds.
    static std::string WithoutIds(const std::string& dump) {
        const size_t start = dump.find("\nsqlite_sequence\n");
        const std::string rows = start == std::string::npos ? dump : dump.substr(0, start);
        static const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
        return std::regex_replace(rows, stamp, "<time>");
    }

    // The statements of a posting that fail one at a time: "insert"/"update"/"delete" (or
    // "update of Column") on a table.
    struct FailingStep {
        const char16_t* event;
        const char16_t* table;
    };
    // The inner steps of a goods-bill posting on the bill's two tables.
    static std::vector<FailingStep> PostingSteps(const char16_t* header, const char16_t* lines) {
        return {{u"insert", header},
                {u"insert", lines},
                {u"insert", u"Products"},
                {u"update", u"Products"},
                {u"insert", u"ProductStock"},
                {u"update of CurAmount", u"SettleAcct"},
                {u"insert", u"SettleAcct"},
                {u"insert", u"Account"},
                {u"insert", u"AccountMonth"},
                {u"insert", u"Stocks"},
                {u"update of CurAmount", u"Companies"}};
    }
    // The inner steps of a goods-bill deletion.
    static std::vector<FailingStep> ReversalSteps(const char16_t* header, const char16_t* lines) {
        return {{u"update", u"Products"},  {u"update", u"ProductStock"},
                {u"update", u"Account"},   {u"update of CurAmount", u"SettleAcct"},
                {u"update", u"Companies"}, {u"delete", u"Stocks"},
                {u"delete", lines},        {u"delete", header}};
    }
    // Each step made to fail in turn: the call (run like the bill form, with its rollback)
    // reports -1 with a text and leaves every table as it was.
    template <typename Call>
    void ExpectEachFailureRollsBack(const std::vector<FailingStep>& steps, Call call) {
        for (const FailingStep& step : steps) {
            SCOPED_TRACE(CString(step.event).ToUtf8() + " " + CString(step.table).ToUtf8());
            const std::string before = Dump();
            FailOn(step.event, step.table);
            CString error;
            EXPECT_EQ(-1, call(error));
            EXPECT_FALSE(error.IsEmpty());
            StopFailing();
            EXPECT_EQ("", Diff(before, Dump()));
        }
    }
    // The posting steps made to fail in turn with a new account (failing at its creation)
    // and with an existing one (reaching the balance step, never inserted).
    template <typename Post>
    void ExpectEachPostingFailureRollsBack(const char16_t* header, const char16_t* lines,
                                           const CString& existingAccount, Post post) {
        for (const CString& account : {CString(u"新账户"), existingAccount}) {
            SCOPED_TRACE(account.ToUtf8());
            std::vector<FailingStep> steps = PostingSteps(header, lines);
            if (account == existingAccount) {
                steps.erase(std::remove_if(steps.begin(), steps.end(),
                                           [](const FailingStep& s) {
                                               return CString(s.table) == u"SettleAcct" &&
                                                      CString(s.event) == u"insert";
                                           }),
                            steps.end());
            }
            ExpectEachFailureRollsBack(steps, [&](CString& error) { return post(account, error); });
        }
    }
};
