// The profit detail's search over a shop whose ledger holds what a long-used shop holds:
// lines that tie on every sort key, a product renamed after some of its sales, a line whose
// names are empty and one whose names are missing. The search matches by "contains" in the
// name or the search code; a search text and an empty one reach the rows by different
// counting, so both must give the same rows, order and total.

#include "ProfitFixture.h"

namespace {

// March 2024, bought from 甲供应商 on the 1st, then sold:
//   03-05 甲客户  苹果 100 and 苹果 110 on one bill (a tie on every key), 青苹果 80
//   03-05 乙客户  苹果 90 (a tie with 甲客户 on product and date)
//   03-06 乙客户  梨 50, whose ledger row then takes the name 沙果 (the rename), search code XL
//   03-08 a line written into the ledger directly with empty names, sale 10, cost 4
//   03-08 a line written directly without any names, sale 20, cost 8
// 乙客户's partner search code is ZZQ.
class ProfitDetailSearchTest : public ProfitFixture {
protected:
    void SetUp() override {
        ProfitFixture::SetUp();
        Partner(u"甲供应商", 2);
        Partner(u"甲客户", 1);
        Partner(u"乙客户", 1);
        m_db.execDML(u"update Companies set SearchCode='ZZQ' where CompanyName='乙客户'");
        ProductType(u"水果", 0);
        TypedProduct(u"苹果", u"A01", u"水果");
        TypedProduct(u"青苹果", u"A02", u"水果");
        TypedProduct(u"梨", u"B01", u"水果");
        Purchase(Bill(u"2024-03-01", u"甲供应商",
                      {Item(u"A01", u"苹果", 60, 4), Item(u"A02", u"青苹果", 50, 1),
                       Item(u"B01", u"梨", 30, 1)}));
        Sale(Bill(u"2024-03-05", u"甲客户",
                  {Item(u"A01", u"苹果", 100, 1), Item(u"A01", u"苹果", 110, 1),
                   Item(u"A02", u"青苹果", 80, 1)}));
        Sale(Bill(u"2024-03-05", u"乙客户", {Item(u"A01", u"苹果", 90, 1)}));
        Sale(Bill(u"2024-03-06", u"乙客户", {Item(u"B01", u"梨", 50, 1)}));
        Cost();
        m_db.execDML(u"update Stocks set ProductName='沙果', SearchCode='XL' where "
                     u"ProductName='梨'");
        m_db.execDML(u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductName, "
                     u"SearchCode, CompanyName, TypeName, OutCount, SaleAmount, OutAmount) values "
                     u"('出货', '2024-03-08', 'XS-E', 0, '', '', '', '', 1, 10, 4)");
        m_db.execDML(u"insert into Stocks (BillType, BillDate, BillCode, BillItemID, ProductName, "
                     u"SearchCode, CompanyName, TypeName, OutCount, SaleAmount, OutAmount) values "
                     u"('出货', '2024-03-08', 'XS-N', 0, null, null, null, '', 1, 20, 8)");
    }
};

TEST_F(ProfitDetailSearchTest, SearchFindsTheSameLinesInTheSameOrderWithTheirCount) {
    struct Case {
        const char* name;
        int mode;
        CString keyword;
        CString type;
        std::vector<std::string> rows; // BillDate|ProductName|CompanyName|SaleAmount|Profit
    };
    const std::vector<Case> cases = {
        {"every named line by product; ties in posting order; the empty name first",
         2,
         u"",
         u"",
         {"2024-03-08|||10|6", "2024-03-06|沙果|乙客户|50|20", "2024-03-05|苹果|甲客户|100|40",
          "2024-03-05|苹果|甲客户|110|50", "2024-03-05|苹果|乙客户|90|30",
          "2024-03-05|青苹果|甲客户|80|30"}},
        {"a name contained in another product's name finds both",
         2,
         u"苹果",
         u"",
         {"2024-03-05|苹果|甲客户|100|40", "2024-03-05|苹果|甲客户|110|50",
          "2024-03-05|苹果|乙客户|90|30", "2024-03-05|青苹果|甲客户|80|30"}},
        {"a renamed line by its new name", 2, u"沙果", u"", {"2024-03-06|沙果|乙客户|50|20"}},
        {"the old name no longer finds it", 2, u"梨", u"", {}},
        {"by the search code only, in any case", 2, u"xl", u"", {"2024-03-06|沙果|乙客户|50|20"}},
        {"a type asks for the bill line: the direct lines go",
         2,
         u"",
         u"水果",
         {"2024-03-06|沙果|乙客户|50|20", "2024-03-05|苹果|甲客户|100|40",
          "2024-03-05|苹果|甲客户|110|50", "2024-03-05|苹果|乙客户|90|30",
          "2024-03-05|青苹果|甲客户|80|30"}},
        {"a search text with a type", 2, u"青", u"水果", {"2024-03-05|青苹果|甲客户|80|30"}},
        {"nothing contains it", 2, u"无此货", u"", {}},
        {"every named line by customer; ties in posting order; the empty name first",
         1,
         u"",
         u"",
         {"2024-03-08|||10|6", "2024-03-05|苹果|乙客户|90|30", "2024-03-06|沙果|乙客户|50|20",
          "2024-03-05|苹果|甲客户|100|40", "2024-03-05|苹果|甲客户|110|50",
          "2024-03-05|青苹果|甲客户|80|30"}},
        {"a customer by a part of its name",
         1,
         u"甲",
         u"",
         {"2024-03-05|苹果|甲客户|100|40", "2024-03-05|苹果|甲客户|110|50",
          "2024-03-05|青苹果|甲客户|80|30"}},
        {"a customer by its partner search code only",
         1,
         u"zzq",
         u"",
         {"2024-03-05|苹果|乙客户|90|30", "2024-03-06|沙果|乙客户|50|20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long total = -1;
        EXPECT_EQ(c.rows,
                  Table(m_stocks.GetProfitDetailByCustProd(m_db, c.mode, c.keyword, c.type, kFrom,
                                                           kTo, total),
                        {u"BillDate", u"ProductName", u"CompanyName", u"SaleAmount", u"Profit"}));
        EXPECT_EQ(static_cast<long>(c.rows.size()), total);
    }
    EXPECT_TRUE(m_boxes.empty());
}

// With a search text the query counts its own lines: its failure still shows the database's
// message and answers an empty result with a count of 0.
TEST_F(ProfitDetailSearchTest, AFailedSearchIsShownAndAnswersNothing) {
    m_db.execDML(u"alter table SaleBills rename to SaleBillsAway");
    for (const CString& keyword : {CString(u"苹果"), CString(u"")}) {
        SCOPED_TRACE(keyword.ToUtf8());
        m_boxes.clear();
        long total = 7;
        EXPECT_TRUE(
            m_stocks.GetProfitDetailByCustProd(m_db, 2, keyword, u"", kFrom, kTo, total).isNull());
        EXPECT_EQ(0, total);
        ASSERT_EQ(1u, m_boxes.size());
        EXPECT_NE(std::string::npos, m_boxes[0].ToUtf8().find("SaleBills"));
    }
}

} // namespace
