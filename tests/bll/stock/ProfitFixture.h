#pragma once

// The bills fixture with partners, typed products, short bill makers and readers that turn
// report rows into texts, for the profit and statistics reports.

#include "LogWatch.h"
#include "ShopFixture.h"

#include "BaseBLL.h"
#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "ProgramFolder.h"
#include "SaleBLL.h"
#include "StocksBLL.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The period most cases report on.
inline const CString kFrom = u"2024-03-01";
inline const CString kTo = u"2024-03-31";

class ProfitFixture : public ShopFixture {
protected:
    static BillLine Item(const CString& code, const CString& name, double price, double count,
                         const CString& unit = u"个", const CString& showUnit = u"") {
        return BillLine{code, name, unit, price, count, showUnit};
    }
    // A customer (1) or supplier (2) as the partner page makes it, with its search code.
    int Partner(const CString& name, int type) { return AddPartner(m_db, name, u"", u"", type); }
    // A product type under a parent (0: top level).
    int ProductType(const CString& name, int parentID) {
        CString error;
        EXPECT_EQ(0, CBaseBLL().InsertADBaseData(m_db, name, 1, parentID, error)) << error.ToUtf8();
        return CBaseBLL().GetADBaseDataID(m_db, name, 1, error);
    }
    // A product of that type as the product page makes it, without opening stock.
    void TypedProduct(const CString& name, const CString& code, const CString& type,
                      const CString& unit = u"个") {
        bool exists = false;
        CProductsBLL().AddProducts(m_db, name, code, type, unit, u"0", u"0", u"0", u"0", u"", u"",
                                   false, u"", exists);
    }

    // A bill of one partner and date, at full price and paid nothing.
    static BillInput Bill(const CString& date, const CString& partner, std::vector<BillLine> lines,
                          const CString& kind = u"1") {
        BillInput bill;
        bill.account = u"现金";
        bill.date = date;
        bill.partner = partner;
        bill.kind = kind;
        bill.lines = std::move(lines);
        return bill;
    }
    // A sale whose lines are shown in a larger unit: each shown unit holds per base units.
    int SaleInShownUnits(BillInput bill, double per) {
        bill = Completed(bill);
        CString error;
        const int id = AsBillForm(
            [&](CString& e) {
                std::unique_ptr<BillItemRow[]> rows = Rows(bill.lines);
                for (size_t i = 0; i < bill.lines.size(); ++i) {
                    const BillLine& l = bill.lines[i];
                    rows[i][BillItemRow::Coefficient] = AmountText(per);
                    rows[i][BillItemRow::ShowItemCount] = AmountText(l.count / per);
                    rows[i][BillItemRow::ShowPrice] = AmountText(l.price * per);
                }
                return CSaleBLL().InsertBill(
                    m_db, bill.code, bill.account, bill.date, bill.partner, bill.total, bill.due,
                    bill.rate, bill.paid, bill.remark, std::move(rows),
                    static_cast<int>(bill.lines.size()), u"操作员", e, bill.kind);
            },
            error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }
    void Cost() { ASSERT_EQ(1, CStocksBLL().CaculateCost(m_db)); }

    // A field as text: numbers with ten significant digits, so that 120 and 120.004 differ
    // and 33.3333333333 shows it is not rounded; NULL as "<null>".
    static std::string Cell(const CppSQLite3Query& query, const char16_t* column) {
        const int field = query.fieldIndex(column);
        const int type = query.fieldDataType(field);
        if (type == SQLITE_NULL) {
            return "<null>";
        }
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            CString text;
            text.Format(u"%.10g", query.getFloatField(field));
            return text.ToUtf8();
        }
        return CString(query.getStringField(field)).ToUtf8();
    }
    // Every row as its columns joined by "|".
    static std::vector<std::string> Table(CppSQLite3Query query,
                                          const std::vector<const char16_t*>& columns) {
        std::vector<std::string> rows;
        for (; !query.isNull() && !query.eof(); query.nextRow()) {
            std::string row;
            for (const char16_t* column : columns) {
                row += (row.empty() ? "" : "|") + Cell(query, column);
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The staging rows as "RecordNo|EntryNo|name|value|type", in insert order.
    std::vector<std::string> Staged() {
        std::vector<std::string> rows;
        CppSQLite3Query query = m_db.execQuery(u"select RecordNo, EntryNo, KeyWordName, "
                                               u"KeyWordValue, KeyWordType from SysPrintData "
                                               u"order by rowid");
        for (; !query.eof(); query.nextRow()) {
            std::string row;
            for (int i = 0; i < 5; ++i) {
                row += (i ? "|" : "") + CString(query.getStringField(i)).ToUtf8();
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Distinct print types of the staging table.
    std::vector<CString> StagedTypes() {
        return Column(u"select distinct BillType from SysPrintData order by BillType");
    }

    // Whether the program's logger wrote the text since the test began.
    bool Logged(const CString& text) const { return m_log.Logged(text); }

    LogWatch m_log;

    CStocksBLL m_stocks;
};
