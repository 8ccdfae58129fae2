// CProductsBLL's finders and paged lists on a fresh account set.

#include "ProductsBLL.h"

#include "ShopFixture.h"

#include <algorithm>
#include <set>

namespace {

// Pads the number to two digits, so 1 gives P01 and 10 gives P10. The key cases rely on this: "P1"
// is found in P10 to P19 but not in P01.
CString Numbered(const char16_t* prefix, int number) {
    CString text;
    text.Format(u"%s%02d", prefix, number);
    return text;
}

} // namespace

// Holds the product object under test; the m_db it works on comes from ShopFixture. GoogleTest
// builds a new fixture object for each test, so product IDs such as 1 and 3 below count from the
// first product that the test itself adds.
class ProductsBLLFindTest : public ShopFixture {
protected:
    // 21 enabled local products that share one search code, a disabled local one and two
    // catalogue products.
    void AddPagedProducts() {
        // 21 is one more than two pages of 10, so page 3 holds a single row.
        for (int i = 1; i <= 21; ++i) {
            Product product;
            product.name = Numbered(u"P", i);
            product.code = Numbered(u"C", i);
            product.searchCode = u"SP";
            AddProduct(product);
        }
        // Lifts the total from 21 to 22 when disabled products are asked for, and must not show
        // otherwise.
        Product disabled;
        disabled.name = u"停用品";
        disabled.searchCode = u"TYP";
        disabled.isDisable = 1;
        AddProduct(disabled);
        // With catalogue products let in, the total becomes 21 + 2 = 23.
        for (int i = 1; i <= 2; ++i) {
            Product catalogue;
            catalogue.name = Numbered(u"目录", i);
            catalogue.searchCode = u"ML";
            catalogue.isLocal = 0;
            AddProduct(catalogue);
        }
    }

    // Root 1, default type 2, A (3) under the root, C (5) under A.
    void AddTypeTree() {
        // The IDs are fixed because products point at a type by number: tests pass 3 for A and 5
        // for C.
        m_db.execDML(u"insert into AdvancedBaseData (ID, BaseName, BaseType, ParentID, Level) "
                     u"values (3, 'A', 1, 1, 1), (5, 'C', 1, 3, 2)");
    }

    // Uses the name as search code too. The caller must keep typeName and typeID in step, as
    // nothing here ties them together. The purchase price is fixed at 3.5, the value expected
    // later in InPriceEx.
    Product Typed(const CString& name, const CString& typeName, int typeID, double stock) {
        Product product;
        product.name = name;
        product.searchCode = name;
        product.typeName = typeName;
        product.typeID = typeID;
        product.curStock = stock;
        product.inPrice = 3.5;
        return product;
    }

    CProductsBLL m_products;
};

TEST_F(ProductsBLLFindTest, PagingEdges) {
    AddPagedProducts();
    // page is the number asked for, expectedPage the one written back after it is brought into
    // range. total counts the matches over all pages, rows those on the returned page.
    struct Case {
        const char* label;
        const char16_t* key;
        long pageSize;
        long page;
        bool localOnly;
        bool includeDisabled;
        long total;
        long expectedPage;
        long pageCount;
        int rows;
    };
    // Pages are rounded up: 21 by 10 gives 3. Page 5 falls back to 3, while 0 and -4 become 1. A
    // page size of 0 or -3 acts as 1, giving 21 pages of one row. No match still reports page 1 of
    // 1. "C2" finds C20 and C21 but not C02.
    const std::vector<Case> cases = {
        {"no match, page 3 asked", u"无此", 10, 3, true, false, 0, 1, 1, 0},
        {"last page of 21 by 10", u"", 10, 3, true, false, 21, 3, 3, 1},
        {"page past the end", u"", 10, 5, true, false, 21, 3, 3, 1},
        {"page 0", u"", 10, 0, true, false, 21, 1, 3, 10},
        {"negative page", u"", 10, -4, true, false, 21, 1, 3, 10},
        {"page size 0", u"", 0, 2, true, false, 21, 2, 21, 1},
        {"negative page size", u"", -3, 1, true, false, 21, 1, 21, 1},
        {"disabled included", u"", 10, 1, true, true, 22, 1, 3, 10},
        {"catalogue included", u"", 10, 3, false, false, 23, 3, 3, 3},
        {"key", u"P1", 10, 1, true, false, 10, 1, 1, 10},
        {"key by code", u"C2", 10, 1, true, false, 2, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        long total = -1;
        // A copy, because the call overwrites the page with the one it really shows. The -1 in
        // total and pageCount proves that both are set even when nothing matches.
        long page = c.page;
        long pageCount = -1;
        CppSQLite3Query query = m_products.GetProductByPage(
            m_db, c.key, c.pageSize, total, page, pageCount, c.localOnly, c.includeDisabled);
        EXPECT_EQ(Rows(query), c.rows);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(page, c.expectedPage);
        EXPECT_EQ(pageCount, c.pageCount);
    }
}

// 23 products by 4 make five full pages and one of 3 rows. An unstable order between calls would
// repeat a product on one page and lose another.
TEST_F(ProductsBLLFindTest, PagesShowEveryProductOnce) {
    AddPagedProducts();
    // The multiset keeps repeats. If one product came twice and another were missing, its size
    // would still be 23, but the set built from it would have 22 entries.
    std::multiset<CString> seen;
    std::vector<CString> localFlags;
    for (long page = 1; page <= 6; ++page) {
        long total = 0;
        long current = page;
        long pageCount = 0;
        CppSQLite3Query query =
            m_products.GetProductByPage(m_db, u"", 4, total, current, pageCount, false, false);
        EXPECT_EQ(pageCount, 6);
        for (; !query.eof(); query.nextRow()) {
            seen.insert(CString(query.getStringField(u"ProductName")));
            localFlags.push_back(CString(query.getStringField(u"IsLocal")));
        }
    }
    EXPECT_EQ(seen.size(), 23u);
    EXPECT_EQ(std::set<CString>(seen.begin(), seen.end()).size(), 23u);
    // Local products first.
    EXPECT_EQ(localFlags.front(), u"1");
    // The flags were collected page by page, so this is the last row of page 6 and the front is
    // the first row of page 1.
    EXPECT_EQ(localFlags.back(), u"0");
}

TEST_F(ProductsBLLFindTest, ProductsOfATypeAndItsDescendants) {
    AddTypeTree();
    AddProduct(Typed(u"a1", u"A", 3, 5));
    AddProduct(Typed(u"c1", u"C", 5, 0));
    AddProduct(Typed(u"o1", u"其他类别", 2, 1));
    Product disabled = Typed(u"a2", u"A", 3, 1);
    disabled.isDisable = 1;
    AddProduct(disabled);
    // Neither this catalogue product nor the disabled a2 appears in the expected lists, though
    // both have type A.
    Product catalogue = Typed(u"a3", u"A", 3, 1);
    catalogue.isLocal = 0;
    AddProduct(catalogue);

    struct Case {
        const char16_t* type;
        const char16_t* key;
        bool nonZeroStock;
        std::vector<CString> names;
    };
    // A covers its own ID 3 and its child C, hence a1 and c1. Asking for non-zero stock drops c1,
    // whose stock is 0. Key "1" over all types with stock leaves a1 and o1. An unknown type gives
    // no rows and a count of 0, not all products.
    const std::vector<Case> cases = {
        {u"全部类别", u"", false, {u"a1", u"c1", u"o1"}},
        {u"A", u"", false, {u"a1", u"c1"}},
        {u"C", u"", false, {u"c1"}},
        {u"A", u"", true, {u"a1"}},
        {u"全部类别", u"1", true, {u"a1", u"o1"}},
        {u"无此类别", u"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.type).ToUtf8());
        long count = -1;
        EXPECT_EQ(
            Column(m_products.GetProductsByTypeID(m_db, c.type, c.key, c.nonZeroStock, count, 0, 0),
                   u"ProductName"),
            c.names);
        EXPECT_EQ(count, static_cast<long>(c.names.size()));
    }

    // With limits: a product with two warehouse rows comes twice.
    m_db.execDML(
        u"insert into ProductStock (ProductID, ProductName, WarehouseID, "
        u"WarehouseName, UnitID, UnitName, HighLimit, LowLimit) values "
        u"(1, 'a1', 1, '默认仓库', 6, '个', 10, 2), (1, 'a1', 2, '二号仓', 6, '个', 8, 1)");
    // The warehouse rows above name product 1, which is a1, the first product added. c1 has none.
    long count = 0;
    CppSQLite3Query query = m_products.GetProductsByTypeID(m_db, u"A", u"", false, count, 1, 1);
    std::vector<CString> rows;
    for (; !query.eof(); query.nextRow()) {
        // The second argument of getStringField stands in for NULL, so c1, without a warehouse
        // row, shows "-" as its limit and is still listed.
        rows.push_back(CString(query.getStringField(u"ProductName")) + u"|" +
                       query.getStringField(u"InPriceEx") + u"|" +
                       query.getStringField(u"HighLimit", u"-"));
    }
    // Sorting makes the check independent of the order of a1's two rows. It compares text, so
    // "a1|3.5|10" comes before "a1|3.5|8".
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<CString>{u"a1|3.5|10", u"a1|3.5|8", u"c1|3.5|-"}));
    // The count follows the joined rows, not the products: a1 twice and c1 once.
    EXPECT_EQ(count, 3);
    // With the last argument 0 the row still comes, but its InPriceEx is empty instead of 3.5.
    query = m_products.GetProductsByTypeID(m_db, u"C", u"", false, count, 1, 0);
    EXPECT_EQ(CString(query.getStringField(u"InPriceEx")), u"");
}

TEST_F(ProductsBLLFindTest, NameAndCodeFinders) {
    Product local;
    local.name = u"铅笔";
    local.code = u"Q1";
    AddProduct(local);
    // Shares the name with the first product and the code with the third, so name and code matches
    // overlap on this row.
    Product catalogue = local;
    catalogue.code = u"Q2";
    catalogue.isLocal = 0;
    AddProduct(catalogue);
    Product other;
    other.name = u"橡皮";
    other.code = u"Q2";
    AddProduct(other);

    // An empty code leaves the name to decide alone, and both pencils match. With a code given,
    // name and code must both fit.
    EXPECT_EQ(Rows(m_products.GetProductByNameCode(m_db, u"铅笔", u"")), 2);
    EXPECT_EQ(Rows(m_products.GetProductByNameCode(m_db, u"铅笔", u"Q2")), 1);
    // Both texts are cleaned; name or code, by code.
    EXPECT_EQ(Rows(m_products.GetProductByNameOrCode(m_db, u" 铅笔", u"Q2 ")), 3);
    // The name matches Q1 and Q2, the code matches the catalogue pencil and the eraser. The row
    // that fits both comes once, so there are 3 rows and not 4.
    EXPECT_EQ(Column(m_products.GetProductByNameOrCode(m_db, u"铅笔", u"Q2"), u"ProductCode"),
              (std::vector<CString>{u"Q1", u"Q2", u"Q2"}));
    EXPECT_EQ(Rows(m_products.GetProductByNameOrCode(m_db, u"铅笔", u"")), 2);
    EXPECT_EQ(Rows(m_products.GetProductByName(m_db, u"橡皮")), 1);
    EXPECT_EQ(Rows(m_products.GetProductByCode(m_db, u"Q2")), 2);
    EXPECT_EQ(Column(m_products.GetProductsByID(m_db, 3), u"ProductName"),
              (std::vector<CString>{u"橡皮"}));
    EXPECT_EQ(Rows(m_products.GetProductsByID(m_db, 99)), 0);
}

TEST_F(ProductsBLLFindTest, KeyFinders) {
    Product quoted;
    quoted.name = u"it*s"; // stored cleaned
    quoted.searchCode = u"ITS";
    AddProduct(quoted);
    Product disabled;
    disabled.name = u"旧货";
    disabled.isDisable = 1;
    AddProduct(disabled);
    m_db.execDML(u"insert into Products (ProductName, IsLocal, IsDisable, IsDelete) "
                 u"values ('已删', 1, 0, 1)");
    // 60 is above the 50 rows at which the pop-up finders stop, so the cap shows.
    for (int i = 1; i <= 60; ++i) {
        Product catalogue;
        catalogue.name = Numbered(u"目录品", i);
        catalogue.searchCode = u"MLP";
        catalogue.typeName = u"A";
        catalogue.isLocal = 0;
        AddProduct(catalogue);
    }

    // The key goes through the same cleaning as the stored name: it's becomes it*s and matches.
    EXPECT_EQ(Column(m_products.GetProductByInfo(m_db, u"it's", 0), u"ProductName"),
              (std::vector<CString>{u"it*s"}));
    // With 0 the disabled product is left out, with 1 it is added. Neither the deleted row nor the
    // catalogue is counted.
    EXPECT_EQ(Rows(m_products.GetProductByInfo(m_db, u"", 0)), 1);
    EXPECT_EQ(Rows(m_products.GetProductByInfo(m_db, u"", 1)), 2);

    EXPECT_EQ(Rows(m_products.GetProductByPop(m_db, u"", u"", u"", false)), 1);
    // One local and 60 catalogue products match, but 50 rows come back. The local one has to sort
    // first or the cap could cut it off.
    std::vector<CString> pop =
        Column(m_products.GetProductByPop(m_db, u"", u"", u"", true), u"IsLocal");
    EXPECT_EQ(pop.size(), 50u);
    EXPECT_EQ(pop.front(), u"1");

    // The type "-1" selects catalogue products alone; the set below shrinks the 50 flags to a
    // single "0".
    std::vector<CString> forPop =
        Column(m_products.GetProductForPop(m_db, u"", true, u"-1"), u"IsLocal");
    EXPECT_EQ(forPop.size(), 50u);
    EXPECT_EQ(std::set<CString>(forPop.begin(), forPop.end()), std::set<CString>{u"0"});
    EXPECT_EQ(Rows(m_products.GetProductForPop(m_db, u"", false, u"全部类别")), 2);
    // A named type lists local products only.
    EXPECT_EQ(Rows(m_products.GetProductForPop(m_db, u"", true, u"A")), 0);

    CStringArray names;
    // The finder must empty the list first, or the size below would be 4.
    names.Add(u"stale");
    m_products.GetProductBySch(m_db, u"", names);
    // An assertion that stops the test, as the indexes below are valid only with three entries.
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], u"it*s");
    // This list leaves out the catalogue but keeps the row marked as deleted.
    EXPECT_EQ(names[2], u"已删");

    EXPECT_EQ(Rows(m_products.GetAllProductsID(m_db)), 1);
    // The name is it*s, so "its" can match only through the search code ITS, whatever the case.
    EXPECT_EQ(Rows(m_products.GetProductsID(m_db, u"its", u"")), 1);
    EXPECT_EQ(Rows(m_products.GetProductsID(m_db, u"", u"其他")), 1);
    EXPECT_EQ(Rows(m_products.GetProductsByType(m_db, u"其他类别", true)), 2);
    EXPECT_EQ(Rows(m_products.GetProductsByType(m_db, u"", false)), 1);
    EXPECT_EQ(Rows(m_products.GetCustProductType(m_db, u"ignored")), 3); // NULL counts too
}

TEST_F(ProductsBLLFindTest, LargestAndSmallestProductID) {
    int largest = -1;
    int smallest = -1;
    // On an empty table both results are set to 0 instead of keeping their -1.
    m_products.GetMaxMinProductID(m_db, largest, smallest, u"全部类别", u"");
    EXPECT_EQ(largest, 0);
    EXPECT_EQ(smallest, 0);

    AddTypeTree();
    // The IDs are kept for the expected values. Type A has the first and third product, so its
    // range encloses o1.
    const int a1 = AddProduct(Typed(u"a1", u"A", 3, 0));
    const int o1 = AddProduct(Typed(u"o1", u"其他类别", 2, 0));
    const int a2 = AddProduct(Typed(u"a2", u"A", 3, 0));
    // Added last and so with the highest ID: if catalogue products counted, the largest would no
    // longer be a2.
    Product catalogue = Typed(u"a9", u"A", 3, 0);
    catalogue.isLocal = 0;
    AddProduct(catalogue);
    struct Case {
        const char16_t* type;
        const char16_t* key;
        int largest;
        int smallest;
    };
    // One match makes both ends equal, as with key a1. Part of a type name is enough: 其他 finds
    // 其他类别. The unknown type B must write 0 over the numbers left by the case before it.
    const std::vector<Case> cases = {
        {u"全部类别", u"", a2, a1}, {u"A", u"", a2, a1}, {u"其他", u"", o1, o1},
        {u"A", u"a1", a1, a1},      {u"B", u"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.type).ToUtf8() + "/" + CString(c.key).ToUtf8());
        m_products.GetMaxMinProductID(m_db, largest, smallest, c.type, c.key);
        EXPECT_EQ(largest, c.largest);
        EXPECT_EQ(smallest, c.smallest);
    }
}
