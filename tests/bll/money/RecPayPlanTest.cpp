// One partner's opening debt and ledger find the partner's bills, receipts and payments
// through its indexes by name and date, and give what the older statements gave, which read
// every table whole (their date tests written "+BillDate").

#include "RecPayBillsFixture.h"

#include "QueryPlans.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

// Every row of the statement, its fields joined by "|", in the statement's order.
std::vector<std::string> AllRows(CppSQLite3DB& db, const std::string& sql) {
    std::vector<std::string> rows;
    for (CppSQLite3Query query = db.execQuery(CString(sql)); !query.eof(); query.nextRow()) {
        std::string row;
        for (int i = 0; i < query.numFields(); ++i) {
            row += CString(query.getStringField(i, u"<null>")).ToUtf8() + "|";
        }
        rows.push_back(row);
    }
    return rows;
}

// The statement as it was before the partner's indexes: its date tests kept off every index.
std::string OlderForm(const std::string& sql) {
    static const std::regex dateTest(R"(([^+\w.])(BillDate|AccountDate)(<|>=|<=))");
    return std::regex_replace(sql, dateTest, "$1+$2$3");
}

class RecPayPlanTest : public RecPayBillsFixture {
protected:
    void SetUp() override {
        RecPayBillsFixture::SetUp();
        Partner(u"张三", u"C01", 1, u"12.5");
        Partner(u"李四", u"C02", 1);
        // A second partner under the code of 张三 and a customer that also supplies.
        Partner(u"张三分店", u"C01", 1);
        Partner(u"供货商", u"S01", 2, u"40");
        const char16_t* const dates[] = {u"2023-12-31", u"2024-01-01", u"2024-01-31",
                                         u"2024-02-01", u"2024-02-29", u"2024-03-01"};
        int n = 0;
        for (const char16_t* date : dates) {
            const CString code = [&] {
                CString text;
                text.Format(u"%d", ++n);
                return text;
            }();
            SaleOf(u"XS" + code, u"张三", date, 100 + n, n);
            SaleOf(u"XT" + code, u"张三", date, -(5 + n), 0, u"2");
            SaleOf(u"XF" + code, u"张三分店", date, 30, 10);
            SaleOf(u"XL" + code, u"李四", date, 20, 20);
            PurchaseOf(u"JH" + code, u"张三", date, 8, 0);
            PurchaseOf(u"JG" + code, u"供货商", date, 60 + n, 5);
            PurchaseOf(u"JT" + code, u"供货商", date, -7, 0, u"2");
            SaleOf(u"XG" + code, u"供货商", date, 9, 0, u"1", u"抵货款");
            Receipt(u"张三", date, u"SK" + code, 3.5);
            Receipt(u"张三分店", date, u"SF" + code, 2);
            Payment(u"供货商", date, u"FK" + code, 11);
        }
        // Entered late: dated back before every other bill of the partner.
        SaleOf(u"XB1", u"张三", u"2023-11-30", 44, 4);
        Receipt(u"张三", u"2023-11-30", u"SB1", 1.25);
        PurchaseOf(u"JB1", u"供货商", u"2023-12-01", 15, 0);
        Payment(u"供货商", u"2023-11-15", u"FB1", 6);
    }

    // The statements a read runs, recorded.
    std::vector<std::string> Recorded(const std::function<void()>& read) {
        StatementRecorder recorder(m_db);
        read();
        return recorder.statements();
    }
    // The movement statements among them (the names' look-up reads only the partners).
    static std::vector<std::string> Movements(const std::vector<std::string>& statements) {
        std::vector<std::string> found;
        for (const std::string& sql : statements) {
            if (sql.find("from (") != std::string::npos) {
                found.push_back(sql);
            }
        }
        return found;
    }

    void ReadOpening(bool receivable, const CString& date, const CString& code,
                     const CString& name) {
        CString error;
        CppSQLite3Query query = receivable
                                    ? m_recPay.GetRecItemHeader(m_db, date, code, name, error)
                                    : m_recPay.GetPayItemHeader(m_db, date, code, name, error);
        EXPECT_FALSE(query.isNull()) << error.ToUtf8();
    }
    void ReadLedger(bool receivable, const CString& from, const CString& to, const CString& code,
                    const CString& name) {
        CString error;
        long count = -1;
        CppSQLite3Query query = receivable
                                    ? m_recPay.GetRecItem(m_db, from, to, code, name, count, error)
                                    : m_recPay.GetPayItem(m_db, from, to, code, name, count, error);
        EXPECT_FALSE(query.isNull()) << error.ToUtf8();
    }
};

struct PartnerCase {
    bool receivable;
    const char16_t* code;
    const char16_t* name;
};

const PartnerCase kPartners[] = {
    {true, u"C01", u""},   // by code: 张三 and 张三分店
    {true, u"", u"张三"},  // by name
    {true, u"", u"李四"},  // paid in full
    {false, u"S01", u""},  // the supplier, with a sale set against its debt
    {false, u"", u"张三"}, // a customer as supplier
    {true, u"", u"无此人"},
};

TEST_F(RecPayPlanTest, OpeningAndLedgerGiveTheOlderStatementsRowsAtTheEdges) {
    const char16_t* const dates[] = {u"2023-11-15", u"2023-11-30", u"2023-12-01", u"2023-12-31",
                                     u"2024-01-01", u"2024-01-31", u"2024-02-01", u"2024-02-29",
                                     u"2024-03-01", u"2024-03-02"};
    int nonEmpty = 0;
    for (const PartnerCase& partner : kPartners) {
        for (const char16_t* from : dates) {
            for (const char16_t* to : {u"2024-01-31", u"2024-02-29", u"2024-12-31"}) {
                SCOPED_TRACE(CString(partner.code).ToUtf8() + CString(partner.name).ToUtf8() + " " +
                             CString(from).ToUtf8() + " " + CString(to).ToUtf8());
                std::vector<std::string> statements = Movements(Recorded([&] {
                    ReadOpening(partner.receivable, from, partner.code, partner.name);
                    ReadLedger(partner.receivable, from, to, partner.code, partner.name);
                }));
                ASSERT_EQ(2u, statements.size());
                for (const std::string& sql : statements) {
                    ASSERT_NE(OlderForm(sql), sql);
                    const std::vector<std::string> rows = AllRows(m_db, sql);
                    EXPECT_EQ(AllRows(m_db, OlderForm(sql)), rows) << sql;
                    nonEmpty += rows.size() > 1 || (rows.size() == 1 && rows[0] != "0|");
                }
            }
        }
    }
    // Many cases hold movements: the comparison is not one of empty reads.
    EXPECT_GT(nonEmpty, 120);
}

TEST_F(RecPayPlanTest, OpeningAndLedgerSeekThePartnersRows) {
    for (const PartnerCase& partner : kPartners) {
        SCOPED_TRACE(CString(partner.code).ToUtf8() + CString(partner.name).ToUtf8());
        const std::vector<std::string> statements = Recorded([&] {
            ReadOpening(partner.receivable, u"2024-02-01", partner.code, partner.name);
            ReadLedger(partner.receivable, u"2024-02-01", u"2024-02-29", partner.code,
                       partner.name);
        });
        // Each with its look-up of the names; the opening also asks whether the sums are kept.
        ASSERT_EQ(5u, statements.size());
        std::string plans;
        for (const std::string& sql : statements) {
            for (const std::string& scan : FullScans(m_db, sql)) {
                ADD_FAILURE() << scan << "\n  in: " << sql;
            }
            for (const std::string& line : PlanOf(m_db, sql)) {
                plans += line + "\n";
            }
        }
        // The partner's names by its code or name through their indexes, not every partner.
        for (const std::string& sql : statements) {
            if (sql.find("from Companies where") == std::string::npos) {
                continue;
            }
            std::string plan;
            for (const std::string& line : PlanOf(m_db, sql)) {
                plan += line + "\n";
            }
            EXPECT_EQ(plan.find("SCAN Companies"), std::string::npos) << plan;
            EXPECT_NE(plan.find("Companies USING INDEX Companies_INDEX (CompanyName=?)"),
                      std::string::npos)
                << plan;
            if (*partner.code != 0) {
                EXPECT_NE(plan.find("Companies USING INDEX companies_index_code (CompanyCode=?)"),
                          std::string::npos)
                    << plan;
            }
        }
        if (CString(partner.name) == u"无此人") {
            continue; // no name to seek
        }
        for (const char* index :
             {"salebills_index_company (CompanyName=? AND BillDate>?)",
              "purbills_index_company (CompanyName=? AND BillDate>?)",
              "account_index_company (CompanyName=? AND AccountDate>?)",
              "salebills_index_company (CompanyName=? AND BillDate>? AND BillDate<?)",
              "purbills_index_company (CompanyName=? AND BillDate>? AND BillDate<?)",
              "account_index_company (CompanyName=? AND AccountDate>? AND AccountDate<?)"}) {
            EXPECT_NE(plans.find(std::string("INDEX ") + index), std::string::npos)
                << index << " not used:\n"
                << plans;
        }
    }
}

} // namespace
