/*
 * Checks that adding, changing and deleting products, pricing them for customers and posting stock
 * either complete in all the tables concerned or change nothing. The tests call the business
 * classes on the fixture's m_db and then read the tables back with SQL, so that return codes and
 * stored rows are checked together. For refusals and injected failures, a Dump() taken before the
 * call is compared with one taken after it. An injected failure stays active until StopFailing,
 * which has to run before the next step that should succeed.
 */
#include "ShopFixture.h"

#include "CustomerBLL.h"
#include "LogWatch.h"
#include "ProductsBLL.h"
#include "PurBLL.h"
#include "StocksBLL.h"

namespace {

class ProductsBLLProductsTest : public ShopFixture {
protected:
    // Fixes the unit and the prices 2, 3 and 4, so a test varies just name, code and opening
    // quantity. exists is written by the call and tells whether an enabled product was already
    // there.
    CppSQLite3Query Add(const CString& name, const CString& code, const CString& count,
                        bool& exists) {
        return m_products.AddProducts(m_db, name, code, u"", u"个", count, u"2", u"3", u"4", u"",
                                      u"", false, u"", exists);
    }
    CProductsBLL m_products;
};

TEST_F(ProductsBLLProductsTest, AddProductsPaths) {
    // The three products prepared here send AddProducts down different paths; the first case needs
    // a name that is not in the table at all.
    Product catalogue;
    catalogue.name = u"目录货";
    catalogue.code = u"ML01";
    catalogue.isLocal = 0;
    catalogue.unitName = u"台";
    AddProduct(catalogue);
    Product disabled;
    disabled.name = u"停用货";
    disabled.code = u"TY01";
    disabled.isDisable = 1;
    AddProduct(disabled);
    Product enabled;
    enabled.name = u"在用货";
    enabled.code = u"ZY01";
    AddProduct(enabled);
    struct Case {
        const char* trace;
        const char16_t* name;
        const char16_t* code;
        bool exists;
        int localRows;           // local rows of the name afterwards
        const char16_t* opening; // LastCount of its opening row, nullptr for none made
    };
    // The adopted catalogue product gets an opening row of 0 although 5 is passed. Enabling a
    // disabled product counts as an addition, so exists stays false for it; it is true just for
    // the product already in use.
    const Case cases[] = {
        {"new", u"新货", u"XH01", false, 1, u"5.00000000"},
        {"catalogue adopted", u"目录货", u"", false, 1, u"0.00000000"},
        {"disabled enabled", u"停用货", u"TY01", false, 1, nullptr},
        {"enabled exists", u"在用货", u"ZY01", true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        bool exists = false;
        // The caller gets the product's row in all four cases, also when it already existed.
        EXPECT_EQ(1, Rows(Add(c.name, c.code, u"5", exists)));
        EXPECT_EQ(c.exists, exists);
        // The catalogue and the disabled product would count 0 here before their call, so a 1
        // shows that they have become local and enabled.
        EXPECT_EQ(c.localRows, m_db.execScalar(u"select count(*) from Products where "
                                               u"ProductName=? and IsLocal=1 and IsDisable=0",
                                               CString(c.name)));
        if (c.opening) {
            // Both texts are compared as numbers, so the count of decimals in the ledger does not
            // matter.
            EXPECT_DOUBLE_EQ(_tstof(c.opening),
                             _tstof(m_db.execScalarStr(u"select LastCount from Stocks where "
                                                       u"ProductName=? and BillType='期初'",
                                                       CString(c.name))));
        }
    }
    // Adoption was called with an empty code, which must not wipe out the one the catalogue
    // product had.
    EXPECT_EQ(CString(u"ML01"),
              Text(u"select ProductCode from Products where ProductName='目录货'"));
    // Of the four calls one leaves an entry with flag 5, a flag that belongs to the changes of the
    // catalogue list.
    EXPECT_EQ(1, Int(u"select count(*) from ProdCache where Flag=5"));
}

// Changing the opening quantity from 5 to 8 has to reach three places: the product's opening and
// current stock and its opening ledger row. Nothing else has moved the stock, so all show 8, and
// the amount is 8 × 2 = 16.
TEST_F(ProductsBLLProductsTest, OpeningQuantityChangeMovesLedgerAndStock) {
    bool exists = false;
    Add(u"货A", u"A1", u"5", exists);
    const int id = Int(u"select ProductID from Products where ProductName='货A'");
    ASSERT_EQ(1, m_products.UpdateProducts(m_db, id, u"货A", u"A1", u"", u"个", u"8", u"2", u"3",
                                           u"4", u"", u"", u""));
    EXPECT_DOUBLE_EQ(8, Number(u"select InitStock from Products where ProductName='货A'"));
    EXPECT_DOUBLE_EQ(8, Number(u"select CurStock from Products where ProductName='货A'"));
    EXPECT_DOUBLE_EQ(8, Number(u"select LastCount from Stocks where BillType='期初'"));
    EXPECT_DOUBLE_EQ(16, Number(u"select LastAmount from Stocks where BillType='期初'"));
}

TEST_F(ProductsBLLProductsTest, DuplicateUpdateAndDeleteRefusals) {
    bool exists = false;
    Add(u"货A", u"A1", u"0", exists);
    Add(u"货B", u"B1", u"0", exists);
    // A catalogue twin of 货A with the same name and code, so two rows stand in the way when 货B is
    // renamed to them.
    Product catalogue;
    catalogue.name = u"货A";
    catalogue.code = u"A1";
    catalogue.isLocal = 0;
    AddProduct(catalogue);
    const int idB = Int(u"select ProductID from Products where ProductName='货B'");
    const std::string before = Dump();
    // 2 means that another product already has this name and code; the equal dumps prove that
    // nothing was written before the refusal.
    EXPECT_EQ(2, m_products.UpdateProducts(m_db, idB, u"货A", u"A1", u"", u"", u"0", u"0", u"0",
                                           u"0", u"", u"", u""));
    EXPECT_EQ(before, Dump());
    // One purchase line that uses the product is enough for the delete to be refused with 0. Once
    // the line is gone, the same call succeeds.
    m_db.execDML(u"insert into PurBillItems (PurID, ProductID) values (1, ?)", idB);
    EXPECT_EQ(0, m_products.DeleteProducts(m_db, idB));
    m_db.execDML(u"delete from PurBillItems");
    EXPECT_EQ(1, m_products.DeleteProducts(m_db, idB));
    EXPECT_EQ(0, Int(u"select count(*) from Stocks where ProductName='货B'"));
}

TEST_F(ProductsBLLProductsTest, FailedInnerStepLeavesNothing) {
    struct Case {
        const char16_t* event;
        const char16_t* table;
    };
    // One AddProducts call inserts into all four tables; BaseData is among them because 新单位 is not
    // a known unit. Whichever insert fails, the others must be undone as well.
    const Case cases[] = {{u"insert", u"Stocks"},
                          {u"insert", u"ProdCache"},
                          {u"insert", u"BaseData"},
                          {u"insert", u"Products"}};
    // The same product name serves in each round, which works only because the failed round before
    // it left no row.
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.table).ToUtf8());
        const std::string before = Dump();
        FailOn(c.event, c.table);
        bool exists = false;
        EXPECT_ANY_THROW(m_products.AddProducts(m_db, u"新货", u"X", u"", u"新单位", u"1", u"1",
                                                u"1", u"1", u"", u"", false, u"", exists));
        // Without this the failure would still be active in the next round and in the plain Add
        // after the loop.
        StopFailing();
        EXPECT_EQ(before, Dump());
    }
    bool exists = false;
    Add(u"货A", u"A1", u"5", exists);
    const int id = Int(u"select ProductID from Products where ProductName='货A'");
    // The product needs a customer price, or the rename would have no CompPrice row to update and
    // the injected failure would not be reached.
    m_db.execDML(
        u"insert into CompPrice (ProductID, ProductName, UnitName) values (?, '货A', '个')", id);
    for (const char16_t* table : {u"Stocks", u"CompPrice", u"ProdCache"}) {
        SCOPED_TRACE(CString(table).ToUtf8());
        const std::string before = Dump();
        // The change log receives a new row while the other two tables are updated in place. The
        // name is wrapped in CString because comparing two char16_t pointers would compare
        // addresses, not text.
        FailOn(CString(table) == u"ProdCache" ? u"insert" : u"update", table);
        // Changes name, code and quantity in one call, so that the ledger, the customer price and
        // the change log are all written.
        EXPECT_ANY_THROW(m_products.UpdateProducts(m_db, id, u"货C", u"C1", u"", u"个", u"8", u"2",
                                                   u"3", u"4", u"", u"", u""));
        StopFailing();
        EXPECT_EQ(before, Dump());
    }
}

TEST_F(ProductsBLLProductsTest, CustomerPricesDefaultPartnerAndRefusals) {
    bool exists = false;
    Add(u"货A", u"A1", u"0", exists);
    CString error;
    CCustomerBLL customer;
    // The partner must exist before a price is set for it: an unknown name gives -1 below.
    ASSERT_GT(customer.InsertCompany(m_db, u"老王", 1, error), 0);
    // A price of 0 is not taken and returns 0, against 1 for the 9.5 that follows.
    EXPECT_EQ(0, m_products.UpdateCompPrice(m_db, 0, u"老王", u"货A", u"个", u"0", error, false));
    EXPECT_EQ(1, m_products.UpdateCompPrice(m_db, 0, u"老王", u"货A", u"个", u"9.5", error, false));
    EXPECT_EQ(1,
              m_products.UpdateCompPrice(m_db, 0, u"零售客户", u"货A", u"个", u"7", error, false));
    EXPECT_EQ(-1,
              m_products.UpdateCompPrice(m_db, 0, u"无此人", u"货A", u"个", u"7", error, false));
    struct Case {
        const char16_t* partner;
        const char16_t* price;
    };
    // The call for 零售客户 returned 1 for a price of 7, yet its price reads 0 here, as does that of
    // 批发客户.
    for (const Case& c :
         {Case{u"老王", u"9.5"}, Case{u"零售客户", u"0"}, Case{u"批发客户", u"0"}}) {
        SCOPED_TRACE(CString(c.partner).ToUtf8());
        CppSQLite3Query query = m_products.GetCustProductByProdName(m_db, u"货A", c.partner, false);
        ASSERT_FALSE(query.eof());
        // The -1 replaces NULL, so a missing price would fail the check instead of passing as 0.
        EXPECT_DOUBLE_EQ(_tstof(c.price), query.getFloatField(u"CompPrice", -1));
    }
    const std::string before = Dump();
    // Two rows for a product that exists, then one for 无货, which does not. The failure comes last,
    // so there is earlier work to undo.
    CString rows[3][7] = {{u"A1", u"货A", u"个", u"", u"", u"1", u""},
                          {u"A1", u"货A", u"个", u"", u"", u"2", u""},
                          {u"", u"无货", u"个", u"", u"", u"3", u""}};
    int failed = -1;
    EXPECT_EQ(-1, m_products.InsertCustPriceByCust(m_db, rows, 3, u"老王", error, failed));
    // The failing row is reported by its index from 0, so 2 is the third row.
    EXPECT_EQ(2, failed);
    EXPECT_EQ(before, Dump());
}

TEST_F(ProductsBLLProductsTest, WarningModes) {
    struct Row {
        double cur, high, low;
    };
    // 20 is above its high limit of 10. 1 is below its low limit of 2, and -1 is below 0 even
    // without limits. Both rows with a stock of 5 are fine: one has no limits, the other lies
    // between 2 and 10.
    const Row rows[] = {{5, 0, 0}, {-1, 0, 0}, {20, 10, 2}, {1, 10, 2}, {5, 10, 2}};
    for (const Row& r : rows) {
        m_db.execDML(u"insert into ProductStock (ProductID, ProductName, WarehouseID, "
                     u"WarehouseName, UnitID, UnitName, CurStock, HighLimit, LowLimit) values "
                     u"(1, 'p', 1, 'w', 1, 'u', ?, ?, ?)",
                     r.cur, r.high, r.low);
    }
    struct Case {
        int mode;
        int rows;
    };
    // Mode 1 gives the row above its limit, mode 2 the two below, and mode 0 all three.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{0, 3}}) {
        SCOPED_TRACE(c.mode);
        CString error;
        EXPECT_EQ(c.rows, Rows(m_products.GetCustProductForWaring(m_db, error, c.mode)));
    }
    EXPECT_EQ(3, m_products.GetCustProductForWaringCount(m_db));

    // A stock table that cannot be read counts nothing and is logged, never thrown.
    m_db.execDML(u"alter table ProductStock rename to ProductStockGone");
    LogWatch log;
    // Starts at -1 so that the 0 checked below must come from the call.
    int count = -1;
    EXPECT_NO_THROW(count = m_products.GetCustProductForWaringCount(m_db));
    EXPECT_EQ(0, count);
    EXPECT_TRUE(log.Logged(u"no such table: ProductStock"));
}

TEST_F(ProductsBLLProductsTest, StockInIsAllOrNothingAndRenamesKeepFlags) {
    // The discount rate of 0.9 turns the line's price 10 into 9 and its amount 20 into 18 in the
    // ledger.
    m_db.execDML(u"insert into PurBills (BillCode, CompanyID, CompanyName, DiscountRate, BillDate) "
                 u"values ('JHD1', 4, 'S', 0.9, '2024-01-02')");
    for (int i = 0; i < 2; ++i) {
        m_db.execDML(u"insert into PurBillItems (PurID, BillCode, ProductID, ItemCount, Price, "
                     u"Amount) values (1, 'JHD1', 1, 2, 10, 20)");
    }
    CStocksBLL stocks;
    const std::string before = Dump();
    // Fires only when Stocks already has a row: the first bill line is inserted, the second
    // aborts. That leaves a half-posted bill for AddStockIn to roll back before it returns -1.
    m_db.execDML(u"create trigger fail_injected before insert on Stocks when "
                 u"(select count(*) from Stocks)>0 begin select raise(abort, 'x'); end;");
    EXPECT_EQ(-1, stocks.AddStockIn(m_db, u"JHD1"));
    StopFailing();
    EXPECT_EQ(before, Dump());
    EXPECT_EQ(1, stocks.AddStockIn(m_db, u"JHD1"));
    EXPECT_EQ(2, Int(u"select count(*) from Stocks where BillType='进货' and InPrice=9 and "
                     u"InAmount=18 and IsCale=0"));
    CString error;
    // Returns the number of ledger rows renamed, here the two from the bill.
    EXPECT_EQ(2, stocks.UpdateBillComName(m_db, 4, u"T", u"T1", error));
    EXPECT_EQ(1, stocks.DeleteStockIn(m_db, u"JHD1"));
    EXPECT_EQ(0, Int(u"select count(*) from Stocks"));
    // The date passed is not the one stored: the row is dated 1970-01-01. The amount is 5 × 2.5 =
    // 12.5. Both reads below name no product, which works because the ledger was just emptied.
    EXPECT_EQ(1, stocks.AddStockVirtual(m_db, u"2030-01-01", 1, u"货", u"H", u"其他类别", u"个",
                                        u"5", u"2.5"));
    EXPECT_EQ(CString(u"1970-01-01"), Text(u"select BillDate from Stocks"));
    EXPECT_DOUBLE_EQ(12.5, Number(u"select LastAmount from Stocks"));
}

} // namespace
