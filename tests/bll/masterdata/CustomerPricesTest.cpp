#include "ShopFixture.h"

#include "CustomerBLL.h"
#include "ProductsBLL.h"

#include <algorithm>

namespace {

class CustomerPricesTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        Product tea;
        tea.name = u"茶";
        tea.code = u"CHA";
        tea.searchCode = u"C";
        tea.secUnitName = u"箱";
        tea.secUnitID = 9;
        tea.wholesalePrice = 4;
        m_tea = AddProduct(tea);
        Product coffee;
        coffee.name = u"咖啡";
        coffee.code = u"KF";
        coffee.searchCode = u"KF";
        coffee.wholesalePrice = 7;
        m_coffee = AddProduct(coffee);
        m_a = Partner(u"甲客户", u"A1", u"JKH", 1);
        m_b = Partner(u"乙客户", u"B1", u"YKH", 1);
    }
    int Partner(const CString& name, const CString& code, const CString& search, int type,
                int disabled = 0) {
        m_db.execDML(u"insert into Companies (CompanyName, CompanyCode, SearchCode, CompanyType, "
                     u"IsDisable, IsSystem) values (?, ?, ?, ?, ?, 0)",
                     name, code, search, type, disabled);
        return static_cast<int>(m_db.lastRowId());
    }
    int Store(const CString& partner, const CString& product, const CString& unit,
              const CString& price) {
        CString error;
        return m_products.UpdateCompPrice(m_db, 0, partner, product, unit, price, error, false);
    }
    double Price(const CString& partner, const CString& unit) {
        CppSQLite3Query query = m_db.execQuery(u"select Price from CompPrice where CompanyName=? "
                                               u"and ProductName='茶' and UnitName=?",
                                               partner, unit);
        return query.eof() ? -1 : query.getFloatField(0, -1);
    }
    CProductsBLL m_products;
    int m_tea = 0;
    int m_coffee = 0;
    int m_a = 0;
    int m_b = 0;
};

TEST_F(CustomerPricesTest, PricesBelowTheToleranceAreRefusedUnlessZeroIsAllowed) {
    struct Case {
        const char16_t* price;
        bool allowZero;
        int result;
    };
    const Case cases[] = {{u"0", false, 0},          {u"0.000000009", false, 0}, {u"-5", false, 0},
                          {u"0.00000001", false, 1}, {u"0.00000002", false, 1},  {u"0", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.price).ToUtf8() + (c.allowZero ? " allow zero" : ""));
        m_db.execDML(u"delete from CompPrice");
        CString error;
        EXPECT_EQ(c.result, m_products.UpdateCompPrice(m_db, 0, u"甲客户", u"茶", u"个", c.price,
                                                       error, c.allowZero));
        EXPECT_EQ(c.result, Int(u"select count(*) from CompPrice"));
    }
}

TEST_F(CustomerPricesTest, UnitIdRuleAndPartnerFields) {
    ASSERT_EQ(1, Store(u"甲客户", u"茶", u"个", u"5"));
    ASSERT_EQ(1, Store(u"甲客户", u"茶", u"箱", u"50"));
    CppSQLite3Query query = m_db.execQuery(
        u"select UnitName, UnitID, CompanyID, CompanyCode, CompSearchCode, ProdSearchCode, "
        u"ProductCode, ProductID from CompPrice order by CompPriceID");
    for (const auto& [unit, id] : {std::pair<CString, int>{u"个", 6}, {u"箱", 9}}) {
        SCOPED_TRACE(unit.ToUtf8());
        ASSERT_FALSE(query.eof());
        EXPECT_EQ(unit, CString(query.getStringField(0)));
        EXPECT_EQ(id, query.getIntField(1, 0));
        EXPECT_EQ(m_a, query.getIntField(2, 0));
        EXPECT_EQ(CString(u"A1"), CString(query.getStringField(3)));
        EXPECT_EQ(CString(u"JKH"), CString(query.getStringField(4)));
        EXPECT_EQ(CString(u"C"), CString(query.getStringField(5)));
        EXPECT_EQ(CString(u"CHA"), CString(query.getStringField(6)));
        EXPECT_EQ(m_tea, query.getIntField(7, 0));
        query.nextRow();
    }
}

TEST_F(CustomerPricesTest, OnePriceForEveryEnabledCustomer) {
    Partner(u"供应商丙", u"S1", u"GYS", 2);
    Partner(u"停用客户", u"D1", u"TY", 1, 1);
    ASSERT_EQ(1, Store(u"甲客户", u"茶", u"个", u"3"));
    CString error;
    ASSERT_EQ(0, m_products.UpdateAllCompPrice(m_db, u"茶", u"个", u"8", error)) << error;
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ((std::vector<CString>{u"甲客户", u"乙客户"}),
              Column(u"select CompanyName from CompPrice order by CompPriceID"));
    EXPECT_DOUBLE_EQ(8, Price(u"甲客户", u"个"));
    EXPECT_DOUBLE_EQ(8, Price(u"乙客户", u"个"));
    // Zero is a price here.
    ASSERT_EQ(0, m_products.UpdateAllCompPrice(m_db, u"茶", u"个", u"0", error)) << error;
    EXPECT_EQ(0, Int(u"select count(*) from CompPrice where Price<>0"));
    EXPECT_EQ(2, Int(u"select count(*) from CompPrice"));

    // A failing row, new or updated, leaves every price as it was.
    Partner(u"丁客户", u"D2", u"DKH", 1);
    for (const char16_t* event : {u"insert", u"update"}) {
        SCOPED_TRACE(CString(event).ToUtf8());
        const std::string before = Dump();
        FailOn(event, u"CompPrice");
        EXPECT_EQ(-1, m_products.UpdateAllCompPrice(m_db, u"茶", u"个", u"9", error));
        EXPECT_FALSE(error.IsEmpty());
        StopFailing();
        EXPECT_EQ(before, Dump());
    }
}

TEST_F(CustomerPricesTest, BulkLoadByProduct) {
    ASSERT_EQ(1, Store(u"甲客户", u"茶", u"箱", u"3"));
    CString error;
    int failed = -1;
    {
        CString rows[2][4] = {{u"A1", u"甲客户", u"50", u""}, {u"X9", u"乙客户", u"60", u""}};
        EXPECT_EQ(1, m_products.InsertCustPriceByProd(m_db, rows, 2, u"茶", u"箱", error, failed));
    }
    EXPECT_EQ(-1, failed);
    EXPECT_DOUBLE_EQ(50, Price(u"甲客户", u"箱"));
    EXPECT_DOUBLE_EQ(60, Price(u"乙客户", u"箱"));
    EXPECT_EQ(2, Int(u"select count(*) from CompPrice"));
    CppSQLite3Query row = m_db.execQuery(u"select UnitID, CompanyID, CompanyCode, CompSearchCode, "
                                         u"ProdSearchCode, ProductID from CompPrice where "
                                         u"CompanyName='乙客户'");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(9, row.getIntField(0, 0));
    EXPECT_EQ(m_b, row.getIntField(1, 0));
    EXPECT_EQ(CString(u"X9"), CString(row.getStringField(2)));
    EXPECT_EQ(CString(u"YKH"), CString(row.getStringField(3)));
    EXPECT_EQ(CString(u"C"), CString(row.getStringField(4)));
    EXPECT_EQ(m_tea, row.getIntField(5, 0));
    row.finalize();

    Partner(u"丙客户", u"C1", u"BKH", 1);
    struct Case {
        const char* trace;
        const char16_t* product;
        const char16_t* secondPartner;
        const char16_t* failing; // trigger event on CompPrice, nullptr for none
        int failedRow;
        const char16_t* error; // start of the error text
    };
    const Case cases[] = {
        {"missing partner", u"茶", u"无此人", nullptr, 1, u"[无此人]客户不存在！"},
        {"missing product", u"无货", u"丙客户", nullptr, -1, u"[无货]货品不存在！"},
        {"failing insert", u"茶", u"丙客户", u"insert", 1, u"新增客户价失败，"},
        {"failing update", u"茶", u"丙客户", u"update", 0, u"新增客户价失败，"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        const std::string before = Dump();
        if (c.failing) {
            FailOn(c.failing, u"CompPrice");
        }
        CString rows[2][4] = {{u"A1", u"甲客户", u"70", u""}, {u"C1", c.secondPartner, u"80", u""}};
        failed = -1;
        error.Empty();
        EXPECT_EQ(-1,
                  m_products.InsertCustPriceByProd(m_db, rows, 2, c.product, u"箱", error, failed));
        EXPECT_EQ(c.failedRow, failed);
        EXPECT_EQ(0, error.Find(c.error)) << error.ToUtf8();
        StopFailing();
        EXPECT_EQ(before, Dump());
    }
}

TEST_F(CustomerPricesTest, Lookups) {
    ASSERT_EQ(1, Store(u"甲客户", u"茶", u"个", u"5"));
    ASSERT_EQ(1, Store(u"甲客户", u"茶", u"箱", u"50"));
    ASSERT_EQ(1, Store(u"乙客户", u"茶", u"个", u"6"));
    ASSERT_EQ(1, Store(u"甲客户", u"咖啡", u"个", u"7.5"));
    const int priceID = Int(u"select CompPriceID from CompPrice where CompanyName='乙客户'");
    auto sorted = [](CppSQLite3Query query, const char16_t* column) {
        std::vector<CString> values = Column(query, column);
        std::sort(values.begin(), values.end(),
                  [](const CString& a, const CString& b) { return _tstof(a) < _tstof(b); });
        return values;
    };
    const std::vector<CString> all = {u"5", u"6", u"7.5", u"50"};
    std::vector<CString> none;
    EXPECT_EQ(all, sorted(m_products.GetCustPriceList(m_db, u"", u""), u"Price"));
    EXPECT_EQ((std::vector<CString>{u"5", u"50"}),
              sorted(m_products.GetCustPriceList(m_db, u"JKH", u"C"), u"Price"));
    EXPECT_EQ((std::vector<CString>{u"6"}),
              sorted(m_products.GetCustPriceList(m_db, u"乙", u"CHA"), u"Price"));
    EXPECT_EQ((std::vector<CString>{u"7.5"}),
              sorted(m_products.GetCustPriceList(m_db, u"甲", u"咖"), u"Price"));
    // Ordered by product first.
    EXPECT_EQ((std::vector<CString>{u"茶", u"茶", u"茶", u"咖啡"}),
              Column(m_products.GetCustPriceList(m_db, u"", u""), u"ProductName"));
    EXPECT_EQ((std::vector<CString>{u"5", u"50"}),
              sorted(m_products.GetCompPrice(m_db, u"CH", u"甲客户"), u"Price"));
    EXPECT_EQ(none, sorted(m_products.GetCompPrice(m_db, u"茶", u"甲"), u"Price"));
    EXPECT_EQ((std::vector<CString>{u"50"}),
              sorted(m_products.GetCompPriceByUnit(m_db, u"茶", u"甲客户", u"箱"), u"Price"));
    EXPECT_EQ((std::vector<CString>{u"5", u"50"}),
              sorted(m_products.GetCompPriceByName(m_db, u"茶", u"甲客户"), u"Price"));
    EXPECT_EQ(none, sorted(m_products.GetCompPriceByName(m_db, u"茶叶", u"甲客户"), u"Price"));
    EXPECT_EQ((std::vector<CString>{u"6"}),
              sorted(m_products.GetCompPriceByID(m_db, priceID), u"Price"));
    EXPECT_EQ((std::vector<CString>{u"6"}),
              sorted(m_products.GetCompPriceByCompProd(m_db, u"茶", u"乙客户"), u"CompPrice"));
    EXPECT_EQ((std::vector<CString>{u"4"}),
              sorted(m_products.GetCompPriceByCompProd(m_db, u"茶", u"无价客户"), u"CompPrice"));

    // The sale bill's proposal by customer and product.
    EXPECT_TRUE(m_products.GetCustPriceByCustAndProd(m_db, u"甲客户", u" ").isNull());
    for (const char16_t* partner : {u"", u"无价客户"}) {
        SCOPED_TRACE(CString(partner).ToUtf8());
        CppSQLite3Query query = m_products.GetCustPriceByCustAndProd(m_db, partner, u"茶");
        ASSERT_FALSE(query.eof());
        EXPECT_EQ(0, query.getIntField(u"CompPriceID", -1));
        EXPECT_EQ(m_tea, query.getIntField(u"ProductID", 0));
        EXPECT_EQ(CString(u"个"), CString(query.getStringField(u"UnitName")));
        query.nextRow();
        EXPECT_TRUE(query.eof());
    }
    EXPECT_EQ((std::vector<CString>{u"5", u"50"}),
              sorted(m_products.GetCustPriceByCustAndProd(m_db, u"甲客户", u"茶"), u"Price"));

    // By unit: the second unit falls back to 0, the base unit to the wholesale price.
    struct UnitCase {
        const char16_t* partner;
        const char16_t* unit;
        std::vector<CString> prices;
    };
    const UnitCase unitCases[] = {
        {u"甲客户", u"箱", {u"50"}},  {u"甲客户", u"个", {u"5"}},   {u"无价客户", u"箱", {u"0"}},
        {u"无价客户", u"个", {u"4"}}, {u"零售客户", u"箱", {u"0"}}, {u"批发客户", u"个", {u"0"}},
        {u"甲客户", u"件", {}},
    };
    for (const UnitCase& c : unitCases) {
        SCOPED_TRACE(CString(c.partner).ToUtf8() + CString(c.unit).ToUtf8());
        EXPECT_EQ(c.prices,
                  sorted(m_products.GetCustProductByProdUnit(m_db, u"茶", c.partner, c.unit),
                         u"CompPrice"));
    }
    CppSQLite3Query second = m_products.GetCustProductByProdUnit(m_db, u"茶", u"甲客户", u"箱");
    ASSERT_FALSE(second.eof());
    EXPECT_EQ(9, second.getIntField(u"UnitID", 0));
    EXPECT_DOUBLE_EQ(4, second.getFloatField(u"ACompPrice", -1));
    EXPECT_DOUBLE_EQ(0, second.getFloatField(u"InPrice", -1));
    second.finalize();

    // By code: catalogue products only when asked for.
    Product catalogue;
    catalogue.name = u"茶砖";
    catalogue.code = u"CHA";
    catalogue.isLocal = 0;
    catalogue.wholesalePrice = 3;
    AddProduct(catalogue);
    EXPECT_EQ(
        (std::vector<CString>{u"6"}),
        sorted(m_products.GetCustProductByProdCode(m_db, u"CHA", u"乙客户", false), u"CompPrice"));
    EXPECT_EQ(
        (std::vector<CString>{u"3", u"6"}),
        sorted(m_products.GetCustProductByProdCode(m_db, u"CHA", u"乙客户", true), u"CompPrice"));
    EXPECT_EQ((std::vector<CString>{u"4"}),
              sorted(m_products.GetCustProductByProdCode(m_db, u"CHA", u"无价客户", false),
                     u"CompPrice"));
}

} // namespace
