#pragma once

// One shop for the tests of the services: a fresh account set (schema and seed rows) in a
// temporary program folder, open on m_db, with readers, a dump of every table, failure
// injection by triggers, the message boxes recorded, and the builders of ShopBuilders.h
// bound to m_db.

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "CppSQLite3.h"
#include "MessageBox.h"
#include "ProgramFolderFixture.h"
#include "ShopBuilders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Records the texts of the message boxes shown while it lives; the hook before it comes back
// when it goes, even when a test's own TearDown skips the fixture's.
class ScopedMessageBoxes {
public:
    explicit ScopedMessageBoxes(std::vector<CString>& texts);
    ~ScopedMessageBoxes();
    ScopedMessageBoxes(const ScopedMessageBoxes&) = delete;
    ScopedMessageBoxes& operator=(const ScopedMessageBoxes&) = delete;

private:
    MessageBoxHook m_previous;
};

class ShopFixture : public ProgramFolderTest {
protected:
    using Product = ShopProduct;
    using Bill = BillHeader;

    void SetUp() override;

    // Readers.
    int Int(const CString& sql) { return m_db.execScalar(sql); }
    CString Text(const CString& sql) { return m_db.execScalarStr(sql); }
    double Number(const CString& sql);
    // The first column of every row.
    std::vector<CString> Column(const CString& sql);
    static std::vector<CString> Column(CppSQLite3Query query, const char16_t* field);
    static int Rows(CppSQLite3Query query);
    // The first row, its fields joined by "|", NULL as "<null>".
    std::string Row(const CString& sql);
    // Every row of the query, the fields joined by "|"; numbers as "%g".
    static std::vector<std::string> FieldRows(CppSQLite3Query query,
                                              const std::vector<const char16_t*>& fields);
    // The staging rows as "EntryNo|name|value|type" ("RecordNo|EntryNo|..." with the record),
    // in insert order.
    std::vector<std::string> PrintRows(bool withRecordNo = false);
    double CurAmount(const CString& table, const CString& key, const CString& name);
    // InAmount|OutAmount|Balance of the account's row of the month ("YYYY-MM").
    std::string Month(const CString& account, const CString& month);

    // Every row of every table, in table and rowid order.
    std::string Dump() { return DumpTables(m_db); }
    // The lines of one dump missing from the other, "-" before and "+" after; empty when equal.
    static std::string Diff(const std::string& before, const std::string& after) {
        return DumpDiff(before, after);
    }
    // The dump without the id counters and with the clock times of change stamps masked:
    // a move and its reversal may fall into different seconds.
    static std::string WithoutIds(const std::string& dump) { return DumpWithoutIds(dump); }
    // A trigger that makes every statement of that kind on the table fail (only for the rows
    // that meet the condition, when one is given).
    void FailOn(const char16_t* event, const char16_t* table, const char16_t* when = nullptr) {
        FailStatements(m_db, event, table, when);
    }
    void StopFailing() { StopFailingStatements(m_db); }

    // The builders on this shop (ShopBuilders.h).
    int AddProduct(const Product& product) { return ::AddProduct(m_db, product); }
    int NewProduct(const CString& name, const CString& code, double count, double price,
                   const CString& typeName = u"其他类别") {
        return ::NewProduct(m_db, name, code, count, price, typeName);
    }
    int AddAccount(const CString& name, const CString& amount) {
        return ::AddAccount(m_db, name, amount);
    }
    int AddBill(const CString& table, const Bill& bill) { return ::AddBill(m_db, table, bill); }
    int AddLine(const CString& table, const CString& key, int billID, const CString& code,
                int productID, const CString& name, double count, double price,
                const CString& searchCode = u"", const CString& remark = u"") {
        return ::AddLine(m_db, table, key, billID, code, productID, name, count, price, searchCode,
                         remark);
    }
    static std::unique_ptr<BillItemRow[]> Rows(const std::vector<BillLine>& lines) {
        return BillRows(lines);
    }
    template <typename Call> int AsBillForm(Call call, CString& error) {
        return ::AsBillForm(m_db, call, error);
    }
    int PostSale(const BillInput& bill, CString& error) { return ::PostSale(m_db, bill, error); }
    int PostPurchase(const BillInput& bill, CString& error) {
        return ::PostPurchase(m_db, bill, error);
    }
    int Sale(const BillInput& bill) { return ::Sale(m_db, bill); }
    int Purchase(const BillInput& bill) { return ::Purchase(m_db, bill); }
    int DeleteSale(int id, CString& error) { return ::DeleteSale(m_db, id, error); }
    int DeletePurchase(int id, CString& error) { return ::DeletePurchase(m_db, id, error); }

    CppSQLite3DB m_db;
    CppSQLite3DB m_dbWeb;
    CAccInfoBLL m_accounts;
    CAccountBLL m_journal;
    std::vector<CString> m_boxes;

private:
    ScopedMessageBoxes m_boxHook{m_boxes};
};
