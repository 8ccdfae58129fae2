#pragma once

// Bills posted the way the bill forms post them, over products made by the product service
// with their opening stock, and readers of the stock reports' rows.

#include "ShopFixture.h"

#include "AccountSetDB.h"
#include "BaseBLL.h"
#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "StocksBLL.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// One period of a report and the rows it must give, as "|"-joined text.
struct PeriodRowsCase {
    const char* name;
    const char16_t* from;
    const char16_t* to;
    std::vector<std::string> rows;
};

class StockReportsFixture : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        CString error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, kSupplier, 2, error), 0) << error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, kCustomer, 1, error), 0) << error;
        AddAccount(kAccount, u"100000");
    }

    static constexpr const char16_t* kSupplier = u"甲供应商";
    static constexpr const char16_t* kCustomer = u"乙客户";
    static constexpr const char16_t* kAccount = u"农行";

    // A line of the product of that name and code.
    static BillLine Line(const CString& code, const CString& name, double count, double price) {
        BillLine line;
        line.code = code;
        line.name = name;
        line.unit = u"个";
        line.count = count;
        line.price = price;
        return line;
    }
    BillInput Bill(const CString& prefix, const CString& date, const CString& partner,
                   const std::vector<BillLine>& lines, const CString& kind) {
        BillInput bill;
        bill.code.Format(u"%s%05d", prefix, ++m_bills);
        bill.kind = kind;
        bill.account = kAccount;
        bill.date = date;
        bill.partner = partner;
        bill.lines = lines;
        return bill;
    }
    // Purchases and sales of kind "1"; returns are kind "2" with negative quantities.
    int Buy(const CString& date, const std::vector<BillLine>& lines, const CString& kind = u"1") {
        return Purchase(Bill(u"JH", date, kSupplier, lines, kind));
    }
    int Sell(const CString& date, const std::vector<BillLine>& lines, const CString& kind = u"1") {
        return Sale(Bill(u"XS", date, kCustomer, lines, kind));
    }
    void CostAll() { ASSERT_EQ(1, CStocksBLL().CaculateCost(m_db)); }
    // The pen: opening 10 at 5.00; purchase 10 at 7.00 on 03-01; sale 15 on 03-10 (costed
    // at 6.00, leaving 5 worth 30). Its ProductID.
    int PostPenExample() {
        const int pen = NewProduct(u"钢笔", u"GB01", 10, 5);
        Buy(u"2024-03-01", {Line(u"GB01", u"钢笔", 10, 7)});
        Sell(u"2024-03-10", {Line(u"GB01", u"钢笔", 15, 9)});
        return pen;
    }
    // Types 文具 { 笔类 { 钢笔类 }, 纸类 } with one product each below 文具 (钢笔 1 at 5.00,
    // 铅笔 1 at 1.00, 稿纸 1 at 2.00) and 水杯 (1 at 8.00) of the default type.
    void MakeStationery() {
        AddType(u"文具", u"");
        AddType(u"笔类", u"文具");
        AddType(u"纸类", u"文具");
        AddType(u"钢笔类", u"笔类");
        NewProduct(u"钢笔", u"GB01", 1, 5, u"钢笔类");
        NewProduct(u"铅笔", u"QB01", 1, 1, u"笔类");
        NewProduct(u"稿纸", u"GZ01", 1, 2, u"纸类");
        NewProduct(u"水杯", u"SB01", 1, 8);
    }
    // A product type under the root or under the parent of that name.
    void AddType(const CString& name, const CString& parent) {
        CBaseBLL base;
        CString error;
        const int parentID = parent.IsEmpty() ? 1 : base.GetADBaseDataID(m_db, parent, 1, error);
        ASSERT_EQ(0, base.InsertADBaseData(m_db, name, 1, parentID, error)) << error.ToUtf8();
    }

    // The fields of the current row joined by "|": numbers as "%.10g", NULL as "-".
    static std::string Fields(CppSQLite3Query& query, const std::vector<const char16_t*>& names) {
        std::string text;
        for (const char16_t* name : names) {
            if (!text.empty()) {
                text += "|";
            }
            const int field = query.fieldIndex(name);
            const int type = query.fieldDataType(field);
            if (type == SQLITE_NULL) {
                text += "-";
            } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                CString number;
                number.Format(u"%.10g", query.getFloatField(field));
                text += number.ToUtf8();
            } else {
                text += CString(query.getStringField(field)).ToUtf8();
            }
        }
        return text;
    }
    static std::vector<std::string> AllRows(CppSQLite3Query query,
                                            const std::vector<const char16_t*>& names) {
        std::vector<std::string> rows;
        for (; !query.eof(); query.nextRow()) {
            rows.push_back(Fields(query, names));
        }
        return rows;
    }

    // The rows of a report that counts its rows, checked against its count.
    static std::vector<std::string> Listed(const std::function<CppSQLite3Query(long&)>& report,
                                           const std::vector<const char16_t*>& names) {
        long count = -1;
        std::vector<std::string> rows = AllRows(report(count), names);
        EXPECT_EQ(static_cast<long>(rows.size()), count);
        return rows;
    }
    // The first n chart pairs as "label|value".
    static std::vector<std::string> Pairs(const CString (*pairs)[2], int n) {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            texts.push_back(pairs[i][0].ToUtf8() + "|" + pairs[i][1].ToUtf8());
        }
        return texts;
    }

    // Periods on month and year edges around the bills of the comparison tests, and one over
    // all of them.
    static const std::vector<std::pair<const char16_t*, const char16_t*>>& EdgePeriods() {
        static const std::vector<std::pair<const char16_t*, const char16_t*>> periods = {
            {u"2023-12-31", u"2023-12-31"}, {u"2024-01-01", u"2024-01-31"},
            {u"2024-02-01", u"2024-02-29"}, {u"2024-03-01", u"2024-03-31"},
            {u"2024-04-01", u"2024-12-31"}, {u"2025-01-01", u"2025-01-31"},
            {u"2023-12-01", u"2999-12-31"},
        };
        return periods;
    }

    // The summary columns of GetStocks and the rankings.
    static std::vector<const char16_t*> SummaryColumns() {
        return {u"ProductName", u"PreCount",  u"PreAmount", u"InCount",   u"InAmount",
                u"OutCount",    u"OutAmount", u"LastCount", u"LastAmount"};
    }

    // The staging rows as "RecordNo|EntryNo|name|value|type", in insert order.
    std::vector<std::string> StagedRows() { return PrintRows(true); }
    // The value of one staged keyword of an entry, "none" when it is missing.
    std::string Staged(long entry, const CString& name) {
        CppSQLite3Query query = m_db.execQuery(
            u"select KeyWordValue from SysPrintData where EntryNo=? and KeyWordName=?", entry,
            name);
        return query.eof() ? std::string("none") : CString(query.getStringField(0)).ToUtf8();
    }

    // Runs the statements, then opens the account set as the program does at its start;
    // keptBefore is what kept tells before the opening. After it the table that triggers keep
    // is there with each of its triggers in its own text.
    void ReopenAfter(const std::vector<const char16_t*>& statements, bool keptBefore,
                     bool (*kept)(CppSQLite3DB&),
                     const std::vector<std::pair<CString, CString>>& triggers) {
        for (const char16_t* sql : statements) {
            m_db.execDML(sql);
        }
        EXPECT_EQ(keptBefore, kept(m_db));
        CAccountSetDB accountSet(m_db, m_dbWeb, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        EXPECT_TRUE(kept(m_db));
        for (const auto& trigger : triggers) {
            EXPECT_EQ(trigger.second,
                      Text(u"select sql from sqlite_master where name='" + trigger.first + u"'"));
        }
    }

    int m_bills = 0;
};
