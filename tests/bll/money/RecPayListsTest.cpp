// Receivables and payables per partner over a real account set, and the rows of a money bill.

#include "RecPayFixture.h"

#include "RecPayBLL.h"

namespace {

using Lines = std::vector<std::string>;

// Checks the receivables and payables lists with their search keys, and the rows of one receipt
// read by partner and code. SetUp posts bills before, in and after February 2012; List reads that
// month for either side and returns the rows as text. Each row holds opening, increase and settled
// amount, so a bill added to SetUp changes the rows expected by the tests that read its partner.
class RecPayListsTest : public RecPayFixture {
protected:
    void SetUp() override {
        RecPayFixture::SetUp();
        AddPartner(u"张三", u"C01", u"ZS", 1);
        AddPartner(u"李四", u"C02", u"LS", 1);
        AddPartner(u"王五", u"C03", u"WW", 1);
        AddPartner(u"张三丰", u"C04", u"ZSF", 1);
        AddPartner(u"供货商", u"S01", u"GHS", 2);
        // 张三: 100 owed and 30 received before February, 50 more owed and 20 received in it.
        PostBill(u"SaleBills", u"XS1", u"张三", u"2012-01-05", 100, 0, u"农行");
        Receipt(u"农行", u"张三", u"2012-01-10", u"SK1", 30);
        PostBill(u"SaleBills", u"XS2", u"张三", u"2012-02-05", 80, 30, u"农行");
        Receipt(u"农行", u"张三", u"2012-02-10", u"SK2", 20);
        // February 2012 has 29 days, so this receipt falls one day after the month that List
        // reads, and its 5 must not join the 20 settled.
        Receipt(u"农行", u"张三", u"2012-03-01", u"SK3", 5);
        // 李四 also supplies: a purchase in the period lowers the increase, one before it the
        // opening balance.
        PostBill(u"SaleBills", u"XS3", u"李四", u"2012-02-07", 10, 10, u"农行");
        PostBill(u"PurBills", u"JH1", u"李四", u"2012-02-06", 40, 0, u"农行");
        PostBill(u"PurBills", u"JH2", u"李四", u"2012-01-06", 15, 0, u"农行");
        // 王五 paid in full: not listed; 张三丰 returned goods.
        PostBill(u"SaleBills", u"XS4", u"王五", u"2012-02-03", 50, 50, u"农行");
        PostBill(u"SaleBills", u"XS5", u"张三丰", u"2012-02-08", -20, 0, u"农行");
        // The supplier: 150 owed before February, a sale to it and a payment in it.
        PostBill(u"PurBills", u"JH3", u"供货商", u"2012-01-20", 200, 50, u"农行");
        PostBill(u"SaleBills", u"XS6", u"供货商", u"2012-02-16", 25, 0, u"农行");
        // A payment fills the settled column while the sale lowers the increase, so the supplier's
        // row reads 150, -25 and 60.
        Payment(u"农行", u"供货商", u"2012-02-15", u"FK1", 60);
    }
    Lines List(bool receivable, const CString& code, const CString& name, long& count) {
        CString error;
        CppSQLite3Query query =
            receivable
                ? m_recPay.GetRecLists(m_db, u"2012-02-01", u"2012-02-29", code, name, count, error)
                : m_recPay.GetPayLists(m_db, u"2012-02-01", u"2012-02-29", code, name, count,
                                       error);
        EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
        return Rows(query,
                    {u"CompanyCode", u"CompanyName", u"InitAmount", u"AddAmount", u"GetAmount"});
    }
    CRecPayBLL m_recPay;
};

TEST_F(RecPayListsTest, ListsPerPartnerWithOpeningIncreaseAndSettled) {
    struct Case {
        const char* label;
        bool receivable;
        const char16_t* code;
        const char16_t* name;
        Lines rows;
    };
    // A key may match a part of the code, the name or the pinyin initials. 张三 is contained in two
    // names, while zsf fits ZSF but not the shorter ZS. As LIKE wildcards, % and _ would match
    // every partner, so the empty result shows that they are taken as plain characters.
    const std::vector<Case> cases = {
        {"every customer",
         true,
         u"",
         u"",
         {"C01|张三|70|50|20", "C02|李四|-15|-40|0", "C04|张三丰|0|-20|0"}},
        {"name contains", true, u"张三", u"张三", {"C01|张三|70|50|20", "C04|张三丰|0|-20|0"}},
        {"code contains", true, u"C02", u"C02", {"C02|李四|-15|-40|0"}},
        {"pinyin initials, any case", true, u"zsf", u"zsf", {"C04|张三丰|0|-20|0"}},
        {"wildcards are literal", true, u"%", u"_", {}},
        {"no match", true, u"X9", u"X9", {}},
        {"every supplier", false, u"", u"", {"S01|供货商|150|-25|60"}},
        {"supplier by pinyin", false, u"GH", u"GH", {"S01|供货商|150|-25|60"}},
        {"customer is no supplier", false, u"张三", u"张三", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        long count = -1;
        EXPECT_EQ(c.rows, List(c.receivable, c.code, c.name, count));
        EXPECT_EQ(static_cast<long>(c.rows.size()), count);
    }
}

// Sales on the first and on the last day both count, 100 + 50 = 150. The opening is 0 because the
// sale on the start date is not before it, and of the receipts only the 30 of January 10 falls in
// the period.
TEST_F(RecPayListsTest, PeriodBoundsIncludeBothEnds) {
    CString error;
    long count = 0;
    const Lines rows =
        Rows(m_recPay.GetRecLists(m_db, u"2012-01-05", u"2012-02-05", u"C01", u"C01", count, error),
             {u"CompanyName", u"InitAmount", u"AddAmount", u"GetAmount"});
    EXPECT_EQ(Lines{"张三|0|150|30"}, rows);
    EXPECT_EQ(1, count);
}

TEST_F(RecPayListsTest, DatabaseErrorGivesNullQueryAndKeepsCount) {
    m_db.execDML(u"drop table Companies");
    for (const bool receivable : {true, false}) {
        SCOPED_TRACE(receivable ? "receivable" : "payable");
        CString error;
        long count = 7;
        CppSQLite3Query query =
            receivable
                ? m_recPay.GetRecLists(m_db, u"2012-02-01", u"2012-02-29", u"", u"", count, error)
                : m_recPay.GetPayLists(m_db, u"2012-02-01", u"2012-02-29", u"", u"", count, error);
        EXPECT_TRUE(query.isNull());
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(7, count);
    }
}

TEST_F(RecPayListsTest, MoneyBillRowsByPartnerAndCode) {
    Receipt(u"现金", u"张三", u"2012-02-20", u"SK9", 12);
    Receipt(u"农行", u"张三", u"2012-02-20", u"SK9", 8);
    // The name 张三丰 contains 张三 and the code is the same, so this row would turn up below if the
    // partner were matched by a part of the name, as the lists do.
    Receipt(u"农行", u"张三丰", u"2012-02-20", u"SK9", 3);
    // The receipt keeps one row for each account, 12 and 8; the amounts are not added up.
    EXPECT_EQ((Lines{"现金|12", "农行|8"}), Rows(m_recPay.GetRecPayLists(m_db, u"张三", u"SK9"),
                                                 {u"SettleAcctName", u"InAmount"}));
    EXPECT_EQ(Lines{}, Rows(m_recPay.GetRecPayLists(m_db, u"张三", u"SK8"), {u"AccountID"}));
    m_db.execDML(u"drop table Account");
    // GetRecPayLists takes no error text, so the null query is what tells the caller of the
    // failure.
    EXPECT_TRUE(m_recPay.GetRecPayLists(m_db, u"张三", u"SK9").isNull());
}

} // namespace
