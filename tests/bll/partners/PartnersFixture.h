/*
 * Gives tests a way to prove that a failed write changed nothing: take a dump, inject a failure,
 * run the write, and compare a second dump with the first. The row builders put bills and their
 * lines straight into the tables by SQL, so test data does not depend on the code under test. A
 * bill goes in first, because its returned id ties the lines to it. All of it works on the one
 * connection m_db.
 */
#pragma once

// The account-set fixture with a dump of every table's rows and failure injection by
// triggers, for the all-or-nothing checks of the multi-table writes.

#include "../base/AccountSetFixture.h"

#include <string>
#include <vector>

class PartnersFixture : public AccountSetFixture {
protected:
    // Every row of every table, in table and rowid order.
    std::string Dump() {
        std::string dump;
        // Only tables are listed, so a trigger installed between two dumps makes no difference to
        // the comparison.
        for (const CString& table :
             Column(u"select name from sqlite_master where type='table' order by name")) {
            dump += table.ToUtf8() + "\n";
            CppSQLite3Query query = m_db.execQuery(u"select * from \"" + table + u"\"");
            for (; !query.eof(); query.nextRow()) {
                for (int i = 0; i < query.numFields(); ++i) {
                    const char16_t* value = query.fieldValue(i);
                    // Null gets its own mark, so a column that changes from null to empty text
                    // still counts as a difference.
                    dump += value ? CString(value).ToUtf8() : std::string("<null>");
                    dump += "|";
                }
                dump += "\n";
            }
        }
        return dump;
    }
    // A trigger that makes every statement of that kind on the table fail.
    void FailOn(const char16_t* event, const char16_t* table) {
        // The abort undoes the failing statement but leaves an open transaction open, so rolling
        // back the earlier statements is up to the code under test. The trigger fires per row: an
        // update or delete that matches no row still succeeds. The name is fixed, so call
        // StopFailing before injecting a second failure.
        m_db.execDML(CString(u"create trigger fail_injected before ") + event + u" on " + table +
                     u" begin select raise(abort, 'injected'); end;");
    }
    void StopFailing() { m_db.execDML(u"drop trigger if exists fail_injected"); }

    // A bill header of PurBills or SaleBills: its PurID or SaleID.
    struct Bill {
        CString code;
        int companyID = 0;
        CString companyName;
        CString date;
        double amount = 0;
        double getAmount = 0;
        double rate = 1.0;
        // Stores null as the discount rate and overrides rate.
        bool nullRate = false;
        CString remark;
        int isSystem = 0;
        int isDelete = 0;
    };
    static Bill MakeBill(const CString& code, int companyID, const CString& companyName,
                         const CString& date, double amount = 0, double getAmount = 0,
                         double rate = 1.0) {
        Bill bill;
        bill.code = code;
        bill.companyID = companyID;
        bill.companyName = companyName;
        bill.date = date;
        bill.amount = amount;
        bill.getAmount = getAmount;
        bill.rate = rate;
        return bill;
    }
    // The owed amount is derived: an amount of 100 with 30 paid stores 70. DiscountAmount takes
    // the full amount whatever the rate is, so a test that needs a discounted total must set it
    // itself.
    int AddBill(const CString& table, const Bill& b) {
        CppSQLite3Statement statement = m_db.compileStatement(
            u"insert into " + table +
            u" (BillCode, BillType, CompanyID, CompanyName, BillAmount, DiscountAmount, "
            u"DiscountRate, GetAmount, OweAmount, SettleAcctName, BillDate, IsDelete, IsSystem, "
            u"Remark) values (?, 0, ?, ?, ?, ?, ?, ?, ?, '现金', ?, ?, ?, ?)");
        // The values follow the column list, where IsDelete comes before IsSystem, the reverse of
        // their order in Bill.
        statement.bindAll(b.code, b.companyID, b.companyName, b.amount, b.amount, b.rate,
                          b.getAmount, b.amount - b.getAmount, b.date, b.isDelete, b.isSystem,
                          b.remark);
        if (b.nullRate) {
            // The rate is the sixth placeholder, as the literal bill type takes no number. This
            // must follow bindAll, which has just bound the rate there, and precede the execution.
            statement.bindNull(6);
        }
        statement.execDML();
        return static_cast<int>(m_db.lastRowId());
    }
    // A line of PurBillItems (key PurID) or SaleBillItems (key SaleID): its id.
    int AddLine(const CString& table, const CString& key, int billID, const CString& code,
                int productID, const CString& name, double count, double price,
                const CString& searchCode = u"", const CString& remark = u"") {
        // The key must suit the table, and the code should repeat that of the bill. The product
        // code is the name with 01 appended, and the amount is count times price: 3 at 2.5 gives
        // 7.5. The bill header is not touched, so its amount does not follow the lines.
        m_db.execDML(u"insert into " + table + u" (" + key +
                         u", BillCode, ProductID, ProductCode, ProductName, SearchCode, "
                         u"ItemCount, UnitName, ShowUnitName, ShowItemCount, ShowPrice, Price, "
                         u"Amount, Remark) values (?, ?, ?, ?, ?, ?, ?, '个', '个', ?, ?, ?, ?, ?)",
                     billID, code, productID, name + u"01", name, searchCode, count, count, price,
                     price, count * price, remark);
        return static_cast<int>(m_db.lastRowId());
    }
    // The staging rows as "EntryNo|name|value|type" ("RecordNo|EntryNo|..." with the record),
    // in insert order.
    std::vector<std::string> PrintRows(bool withRecordNo = false) {
        std::vector<std::string> rows;
        for (CppSQLite3Query query = m_db.execQuery(u"select RecordNo, EntryNo, KeyWordName, "
                                                    u"KeyWordValue, KeyWordType from "
                                                    u"SysPrintData order by rowid");
             !query.eof(); query.nextRow()) {
            // Column 0 is RecordNo, so starting at 1 drops it: a row of record 1, entry 2 prints
            // as "2|RowNo|2|varchar", or as "1|2|RowNo|2|varchar" with the record.
            const int first = withRecordNo ? 0 : 1;
            std::string row;
            for (int i = first; i < 5; ++i) {
                row += (i == first ? "" : "|") + CString(query.getStringField(i)).ToUtf8();
            }
            rows.push_back(row);
        }
        return rows;
    }
};
