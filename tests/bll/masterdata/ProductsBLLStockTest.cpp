// CProductsBLL's stock figures, price memory and product-list change log on a fresh account
// set.

#include "ProductsBLL.h"

#include "ShopFixture.h"

#include <algorithm>
#include <vector>

// Adds two helpers that write and read ProductStock with plain SQL, so the expected rows do not
// depend on the methods under test.
class ProductsBLLStockTest : public ShopFixture {
protected:
    // Inserts without looking for an existing row, so calling it twice with the same product and
    // warehouse would give two rows. WarehouseCode is not set and stays at the column's default.
    void AddWarehouseRow(int productID, const CString& name, int warehouseID, double stock,
                         double high, double low) {
        CppSQLite3Statement statement = m_db.compileStatement(
            u"insert into ProductStock (ProductID, ProductName, WarehouseID, WarehouseName, "
            u"UnitID, UnitName, CurStock, HighLimit, LowLimit) values (?, ?, ?, "
            u"'仓库', 6, '个', ?, ?, ?)");
        statement.bind(1, productID);
        statement.bind(2, name);
        statement.bind(3, warehouseID);
        statement.bind(4, stock);
        statement.bind(5, high);
        statement.bind(6, low);
        statement.execDML();
    }

    CString WarehouseRow(int productID, int warehouseID) {
        // Joins the rows with ";", so a duplicate for the same product and warehouse would
        // lengthen the text and fail the comparison. ifnull is needed because || with a NULL gives
        // NULL, and group_concat would then skip the whole row.
        CppSQLite3Statement statement = m_db.compileStatement(
            u"select group_concat(ProductName || '|' || WarehouseID || '|' || "
            u"ifnull(WarehouseCode, '') || '|' || UnitID || '|' || UnitName || '|' || "
            u"CurStock || '|' || HighLimit || '|' || LowLimit, ';') from ProductStock where "
            u"ProductID=? and WarehouseID=?");
        statement.bind(1, productID);
        statement.bind(2, warehouseID);
        return statement.execScalarStr();
    }

    CProductsBLL m_products;
};

TEST_F(ProductsBLLStockTest, PriceMemory) {
    // The first three numbers are the prices before the call, the last three those expected after
    // it. result is 0 when the new price is ignored as empty or practically zero.
    struct Case {
        const char* label;
        double price;
        double wholesale;
        double inPrice;
        int priceKind;
        int billKind;
        const char16_t* newPrice;
        int result;
        double expectedPrice;
        double expectedWholesale;
        double expectedInPrice;
    };
    // Bill kind 1 fills a price only while it is 0: 10 stays 10 when 12 is offered. Price kinds 1
    // and 2 concern the retail price, 3 and 5 the wholesale price. Bill kind 2 always replaces the
    // purchase price, 5 by 7.5. Kind 3 changes none but still returns 1. 0.000000001 counts as
    // zero while 0.00000002 is stored, so the limit lies between them.
    const std::vector<Case> cases = {
        {"empty price", 0, 0, 0, 1, 1, u"", 0, 0, 0, 0},
        {"one billionth", 0, 0, 0, 1, 1, u"0.000000001", 0, 0, 0, 0},
        {"sale keeps a retail price", 10, 0, 0, 1, 1, u"12", 1, 10, 0, 0},
        {"sale fills a zero retail price", 0, 0, 0, 2, 1, u"12", 1, 12, 0, 0},
        {"sale to a wholesale partner", 0, 0, 0, 3, 1, u"12", 1, 0, 12, 0},
        {"sale keeps a wholesale price", 0, 8, 0, 5, 1, u"12", 1, 0, 8, 0},
        {"purchase: last price wins", 0, 0, 5, 1, 2, u"7.5", 1, 0, 0, 7.5},
        {"purchase of a tiny price", 0, 0, 5, 1, 2, u"0.00000002", 1, 0, 0, 0.00000002},
        {"other bill kind", 0, 0, 5, 1, 3, u"9", 1, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Product product;
        product.name = c.label;
        product.price = c.price;
        product.wholesalePrice = c.wholesale;
        product.inPrice = c.inPrice;
        // Rows of earlier cases stay in the table, so the reads below must select by this ID.
        const int id = AddProduct(product);
        EXPECT_EQ(m_products.UpdateProductPrice(m_db, id, c.priceKind, c.billKind, c.newPrice),
                  c.result);
        CString where;
        where.Format(u" from Products where ProductID=%d", id);
        // All three prices are checked in each case, so a price written to the wrong column is
        // noticed too.
        EXPECT_DOUBLE_EQ(Number(u"select Price" + where), c.expectedPrice);
        EXPECT_DOUBLE_EQ(Number(u"select WholesalePrice" + where), c.expectedWholesale);
        EXPECT_DOUBLE_EQ(Number(u"select InPrice" + where), c.expectedInPrice);
    }
}

TEST_F(ProductsBLLStockTest, ProductStockAndOpeningPrice) {
    Product product;
    product.name = u"水杯";
    product.curStock = 3;
    const int id = AddProduct(product);
    // An opening ledger row of 4 pieces without a price, with both flags set to 1. It belongs to
    // product 1, the only one in this test.
    m_db.execDML(u"insert into Stocks (ProductID, BillType, IsSystem, LastCount, LastPrice, "
                 u"LastAmount, IsCale, IsCale2) values (1, '期初', 1, 4, 0, 0, 1, 1)");

    // A price of 0 adds the quantity, 3 + 2.5 = 5.5, but leaves the opening row unpriced and its
    // flags alone.
    EXPECT_EQ(m_products.AddProductsStock(m_db, id, u"2.5", u"0"), 1);
    EXPECT_DOUBLE_EQ(Number(u"select CurStock from Products"), 5.5);
    EXPECT_EQ(Text(u"select LastPrice || '|' || IsCale from Stocks"), u"0|1");

    // The first purchase price prices the opening stock.
    EXPECT_EQ(m_products.AddProductsStock(m_db, id, u"1", u"1.5"), 1);
    // The amount is the opening quantity times the new price, 4 × 1.5 = 6, not the quantity just
    // bought. Both flags drop to 0, which the joined text shows as 00.
    EXPECT_EQ(Text(u"select LastPrice || '|' || LastAmount || '|' || IsCale || IsCale2 "
                   u"from Stocks"),
              u"1.5|6|00");
    // The opening row now has a price, so 9 does not replace 1.5. The stock still grows: 5.5 + 1 +
    // 1 = 7.5.
    EXPECT_EQ(m_products.AddProductsStock(m_db, id, u"1", u"9"), 1);
    EXPECT_EQ(Text(u"select LastPrice from Stocks"), u"1.5");
    EXPECT_DOUBLE_EQ(Number(u"select CurStock from Products"), 7.5);

    // Takes the quantity off, 7.5 - 1.25 = 6.25.
    EXPECT_EQ(m_products.DecProductsStock(m_db, id, u"1.25", u"99"), 1);
    EXPECT_DOUBLE_EQ(Number(u"select CurStock from Products"), 6.25);
    EXPECT_EQ(m_products.GetCurStockByID(m_db, id), u"6.25000000");
    // An unknown product reads as zero with eight decimals, the same form as a real figure.
    EXPECT_EQ(m_products.GetCurStockByID(m_db, 99), u"0.00000000");
    // SQLite accepts an empty text in a number column. Such a value gives "0.00", with two
    // decimals instead of eight.
    m_db.execDML(u"update Products set CurStock=''");
    EXPECT_EQ(m_products.GetCurStockByID(m_db, id), u"0.00");

    m_db.execDML(u"drop table Stocks");
    // The missing ledger table is reported as -1 and does not throw.
    EXPECT_EQ(m_products.AddProductsStock(m_db, id, u"1", u"2"), -1);
}

TEST_F(ProductsBLLStockTest, BillPostingsMoveTheDefaultWarehouseRow) {
    // "个" must be found by its exact name, not by a unit that ends with it.
    m_db.execDML(u"delete from BaseData where BaseName='个'");
    // 一个 goes in before 个, so a search by ending that took the first hit would pick the wrong
    // unit.
    m_db.execDML(u"insert into BaseData (BaseName, SearchCode, BaseType) values "
                 u"('一个', 'YG', 2), ('个', 'G', 2)");
    // The unit was deleted and added again, so its ID has to be read back instead of assumed.
    const int unit = Int(u"select ID from BaseData where BaseName='个'");
    Product product;
    product.name = u"毛巾";
    product.code = u"MJ01";
    product.searchCode = u"MJ";
    const int id = AddProduct(product);

    // A sale without a warehouse row creates one with minus the quantity and no limits.
    ASSERT_TRUE(m_products.AddStockProductsFromBill(m_db, u"毛巾", u"默认仓库", u"个", u"0", u"3"));
    CString expected;
    // The row starts from nothing, so selling 3 gives 0 - 3 = -3. Negative stock is allowed here.
    expected.Format(u"毛巾|1|W001|%d|个|-3|0|0", unit);
    EXPECT_EQ(WarehouseRow(id, 1), expected);

    // A second line keeps the limits.
    m_db.execDML(u"update ProductStock set HighLimit=10, LowLimit=1");
    // The quantity is subtracted from the row that is there, -3 - 2 = -5, and the limits 10 and 1
    // set by hand must survive.
    ASSERT_TRUE(m_products.AddStockProductsFromBill(m_db, u"毛巾", u"默认仓库", u"个", u"0", u"2"));
    expected.Format(u"毛巾|1|W001|%d|个|-5|10|1", unit);
    EXPECT_EQ(WarehouseRow(id, 1), expected);
    // A purchase passes the quantity negated.
    ASSERT_TRUE(
        m_products.AddStockProductsFromBill(m_db, u"毛巾", u"默认仓库", u"个", u"0.0", u"-8"));
    // Taking away -8 adds 8: -5 + 8 = 3.
    EXPECT_DOUBLE_EQ(Number(u"select CurStock from ProductStock"), 3);
    // Three postings for the same product and warehouse share one row; a second one would split
    // the stock.
    EXPECT_EQ(Int(u"select count(*) from ProductStock"), 1);
}

TEST_F(ProductsBLLStockTest, ReversalTouchesOnlyTheRowThePostingMoved) {
    Product product;
    product.name = u"台灯";
    const int id = AddProduct(product);
    m_db.execDML(u"insert into Warehouse (WarehouseName, WarehouseCode, WarehouseType) values "
                 u"('二号仓', 'W002', 2)");
    // The row of the second warehouse is inserted first, so taking the product's first row without
    // looking at the warehouse would change the wrong one.
    AddWarehouseRow(id, u"台灯", 2, 4, 0, 0);
    AddWarehouseRow(id, u"台灯", 1, 10, 0, 0);

    // Takes 3 from the default warehouse, 10 - 3 = 7, and leaves the other at 4.
    EXPECT_EQ(m_products.DecStockProductsFromBill(m_db, id, u"3"), 1);
    EXPECT_DOUBLE_EQ(Number(u"select CurStock from ProductStock where WarehouseID=1"), 7);
    EXPECT_DOUBLE_EQ(Number(u"select CurStock from ProductStock where WarehouseID=2"), 4);
    // A sale reversal passes the quantity negated.
    EXPECT_EQ(m_products.DecStockProductsFromBill(m_db, id, u"-2"), 1);
    // 7 - (-2) = 9.
    EXPECT_DOUBLE_EQ(Number(u"select CurStock from ProductStock where WarehouseID=1"), 9);
    // A product without a row in the default warehouse changes nothing.
    EXPECT_EQ(m_products.DecStockProductsFromBill(m_db, 99, u"1"), 1);
    // Unlike a posting, a reversal does not create a missing row, so the two rows from the start
    // are all there is.
    EXPECT_EQ(Int(u"select count(*) from ProductStock"), 2);
}

TEST_F(ProductsBLLStockTest, AddStockProductsUpdatesOrInserts) {
    Product product;
    product.name = u"it*s";
    const int id = AddProduct(product);
    // Gives the product an opening stock that differs from the 5 passed below, so the check can
    // tell that the new warehouse row takes it from the product.
    m_db.execDML(u"update Products set InitStock=2");
    // Texts are cleaned, empty quantities count as zero.
    ASSERT_TRUE(m_products.AddStockProducts(m_db, u"it's", u"默认仓库", u"", u"", u"5", u"", u""));
    // The empty unit is stored as ID 0 with an empty name, and the empty limits as 0.
    EXPECT_EQ(WarehouseRow(id, 1), u"it*s|1|W001|0||5|0|0");
    EXPECT_DOUBLE_EQ(Number(u"select InitStock from ProductStock"), 2);
    // The second call finds the row and sets its stock to 6; it does not add up to 11. The unit 个
    // is now resolved to ID 6.
    ASSERT_TRUE(
        m_products.AddStockProducts(m_db, u"it's", u"默认仓库", u"个", u"", u"6", u"9", u"1"));
    EXPECT_EQ(WarehouseRow(id, 1), u"it*s|1|W001|6|个|6|9|1");
    EXPECT_EQ(Int(u"select count(*) from ProductStock"), 1);
    // Without the Warehouse table the call answers false instead of throwing.
    m_db.execDML(u"drop table Warehouse");
    EXPECT_FALSE(m_products.AddStockProducts(m_db, u"it's", u"", u"", u"", u"1", u"", u""));
}

TEST_F(ProductsBLLStockTest, UnitQuestions) {
    Product product;
    product.name = u"啤酒";
    product.searchCode = u"PJ";
    product.code = u"B1";
    product.secUnitName = u"箱";
    product.secUnitID = 3; // "本" in the seed
    product.coefficient = 12;
    const int beer = AddProduct(product);
    // The same object is changed and added again, so the juice keeps the second unit of the beer.
    // Just its factor of 0 differs.
    product.name = u"果汁";
    product.searchCode = u"GZ";
    product.code = u"J1";
    product.coefficient = 0;
    AddProduct(product);
    Product single;
    single.name = u"桶装水";
    single.searchCode = u"TZS";
    single.code = u"W1";
    // Has no unit ID but does have a unit name, to see where the list below takes its text from.
    single.unitID = 0;
    single.unitName = u"桶";
    const int water = AddProduct(single);

    // One 箱 is 12 basic units. A stored factor of 0 and a unit the product does not have, such as
    // 瓶, both give 1, so multiplying by the result leaves a quantity unchanged.
    EXPECT_DOUBLE_EQ(m_products.GetCoffByName(m_db, u"啤酒", u"箱"), 12);
    EXPECT_DOUBLE_EQ(m_products.GetCoffByName(m_db, u"果汁", u"箱"), 1);
    EXPECT_DOUBLE_EQ(m_products.GetCoffByName(m_db, u"啤酒", u"瓶"), 1);
    EXPECT_TRUE(m_products.GetMultUnit(m_db, beer));
    EXPECT_FALSE(m_products.GetMultUnit(m_db, water));

    CStringArray list;
    list.Add(u"stale");
    m_products.GetProdListWithUnit(m_db, list, 0);
    std::vector<CString> entries;
    for (int i = 0; i < list.GetSize(); ++i) {
        entries.push_back(list[i]);
    }
    std::sort(entries.begin(), entries.end());
    // A product with two units has one entry for each. The second unit's text follows its ID, so 本
    // appears and not the 箱 kept in the product. The water has unit ID 0, and its own unit name 桶
    // is used.
    EXPECT_EQ(entries, (std::vector<CString>{u"B1|啤酒|个|PJ", u"B1|啤酒|本|PJ", u"J1|果汁|个|GZ",
                                             u"J1|果汁|本|GZ", u"W1|桶装水|桶|TZS"}));

    m_db.execDML(u"insert into Warehouse (WarehouseName, WarehouseType) values ('二号仓', 2)");
    EXPECT_EQ(Rows(m_products.GetWarehouseInfo(m_db, 1)), 1);
    EXPECT_EQ(Rows(m_products.GetWarehouseInfo(m_db, 2)), 1);
    AddWarehouseRow(beer, u"啤酒", 1, 1, 0, 0);
    EXPECT_EQ(Rows(m_products.GetStockProducts(m_db, beer)), 1);
}

TEST_F(ProductsBLLStockTest, ReloadClearsOnlyTheReloadedListsChanges) {
    // 60 products are more than the 50 that mode 9 reads. The padded numbers make BD00 sort first.
    for (int i = 0; i < 60; ++i) {
        Product product;
        product.name.Format(u"本地%02d", i);
        product.searchCode.Format(u"BD%02d", i);
        AddProduct(product);
    }
    Product catalogue;
    catalogue.name = u"目录品";
    catalogue.searchCode = u"MLP";
    catalogue.isLocal = 0;
    AddProduct(catalogue);
    // Must not be counted among the 60 local entries.
    Product disabled;
    disabled.name = u"停用";
    disabled.isDisable = 1;
    AddProduct(disabled);

    struct Case {
        int mode;
        int localEntries; // -1: the stale list stays
        int catalogueEntries;
        const char16_t* flagsLeft;
    };
    // Mode 0 reads both lists and clears all flags. Mode 1 reads the local list and clears 1 to 3;
    // mode 2 reads the catalogue and clears 4 and 5. Mode 9 acts as 1 but stops at 50 entries.
    // Mode 7 is unknown, so it reads nothing and clears nothing.
    const std::vector<Case> cases = {
        {0, 60, 1, u""},     {1, 60, -1, u"4,5"},       {2, -1, 1, u"1,2,3"},
        {9, 50, -1, u"4,5"}, {7, -1, -1, u"1,2,3,4,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case starts from the same five entries, whatever the one before it cleared.
        m_db.execDML(u"delete from ProdCache");
        m_db.execDML(u"insert into ProdCache (Flag, UpdateValue, OldValue) values "
                     u"(1, 'n|新|A', ''), (2, 'n|新|A', 'o|旧|A'), (3, 'd|删|A', ''), "
                     u"(4, 'c|目|A', ''), (5, 'x|目删|A', '')");
        CStringArray local;
        CStringArray net;
        // A list that is reloaded must lose this entry; one that the mode does not concern must
        // keep it, which gives the size of 1 expected for -1.
        local.Add(u"stale");
        net.Add(u"stale");
        m_products.GetProdListCache(m_db, local, net, c.mode);
        EXPECT_EQ(local.GetSize(), c.localEntries < 0 ? 1 : c.localEntries);
        EXPECT_EQ(net.GetSize(), c.catalogueEntries < 0 ? 1 : c.catalogueEntries);
        // The inner query sorts the flags first, so that the joined text can be compared with a
        // fixed one.
        EXPECT_EQ(Text(u"select ifnull(group_concat(Flag, ','), '') from (select Flag from "
                       u"ProdCache order by Flag)"),
                  CString(c.flagsLeft));
        if (c.localEntries > 0) {
            EXPECT_EQ(local[0], u"BD00|本地00|其他类别");
        }
    }

    // The log comes back in the order it was written; a clear empties it.
    EXPECT_EQ(Column(m_products.GetProdListCachUpdate(m_db), u"Flag"),
              (std::vector<CString>{u"1", u"2", u"3", u"4", u"5"}));
    // The five entries checked just above are those left by the last case. Its mode 7 clears
    // nothing, so it has to stay last.
    m_products.ClearProdListCache(m_db);
    EXPECT_EQ(Int(u"select count(*) from ProdCache"), 0);

    // A failed read keeps the log for the next try.
    m_db.execDML(u"insert into ProdCache (Flag, UpdateValue) values (1, 'n|新|A')");
    m_db.execDML(u"alter table Products rename to ProductsGone");
    CStringArray local;
    CStringArray net;
    m_products.GetProdListCache(m_db, local, net, 0);
    // The read error does not leave the call, and the entry is still there. Clearing before the
    // read would lose a change that the list never received.
    EXPECT_EQ(Int(u"select count(*) from ProdCache"), 1);
}

TEST_F(ProductsBLLStockTest, BothCacheReadsGiveTheSameLinesForOddTexts) {
    // Null and empty parts, a "|" and a "%" inside, long texts after short ones and back.
    m_db.execDML(u"delete from Products");
    m_db.execDML(u"insert into Products (SearchCode, ProductName, ProductCode, TypeName, IsLocal, "
                 u"IsDisable) values "
                 u"('A1', '苹果', 'p1', '水果', 1, 0), "
                 u"('A2', '一个名字很长很长的货品名称', 'p2', null, 1, 0), "
                 u"('A3', 'x', 'p3', '', 0, 0), "
                 u"(null, '无码', 'p4', '干货类别的长名字', 1, 0), "
                 u"('A5', 'a|b', 'p5', '10%', 0, 0), "
                 u"('A6', '', 'p6', '杂', 1, 0), "
                 u"('A7', '停用', 'p7', '杂', 1, 1)");
    // A NULL search code sorts first and gives an empty first part, and a NULL type gives an empty
    // last one. A6 has an empty name and keeps both separators. The disabled A7 is missing.
    const std::vector<CString> local = {u"|无码|干货类别的长名字", u"A1|苹果|水果",
                                        u"A2|一个名字很长很长的货品名称|", u"A6||杂"};
    // A "|" inside a name is not escaped: A5 yields four parts instead of three when split. The
    // "%" must come through as plain text and not act as a format sign.
    const std::vector<CString> net = {u"A3|x|", u"A5|a|b|10%"};
    auto lines = [](const CStringArray& list) {
        return std::vector<CString>(list.begin(), list.end());
    };
    CStringArray ownLines;
    CStringArray netLines;
    m_products.GetProdListCache(m_db, ownLines, netLines, 0);
    EXPECT_EQ(lines(ownLines), local);
    EXPECT_EQ(lines(netLines), net);
    // Reads the same data through the second method, with new lists in each round, as its lines
    // have to match those of GetProdListCache exactly.
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        CStringArray readOwn;
        CStringArray readNet;
        // Starts at -1 to show that the call sets it. The reload above has emptied the change log,
        // and the mark is then 0 in all three modes.
        long long mark = -1;
        m_products.ReadProdListCache(m_db, readOwn, readNet, mode, mark);
        // Mode 2 leaves the local list empty and mode 1 the catalogue list; mode 0 fills both.
        EXPECT_EQ(lines(readOwn), mode == 2 ? std::vector<CString>() : local);
        EXPECT_EQ(lines(readNet), mode == 1 ? std::vector<CString>() : net);
        EXPECT_EQ(mark, 0);
    }
}

TEST_F(ProductsBLLStockTest, AReloadWithoutItsOwnChangesLeavesTheOtherListsLog) {
    struct Case {
        int mode;
        std::vector<int> flags;
        const char16_t* flagsLeft;
    };
    // In the first three cases the log holds just changes of the list that is not reloaded, so
    // there is nothing to clear and all must stay. The last one reloads both lists with an empty
    // log.
    const std::vector<Case> cases = {
        {1, {4, 5}, u"4,5"}, {9, {5}, u"5"}, {2, {1, 2, 3}, u"1,2,3"}, {0, {}, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_db.execDML(u"delete from ProdCache");
        for (const int flag : c.flags) {
            m_db.execDML(u"insert into ProdCache (Flag, UpdateValue) values (?, 'a|b|c')", flag);
        }
        CStringArray local;
        CStringArray net;
        m_products.GetProdListCache(m_db, local, net, c.mode);
        EXPECT_EQ(Text(u"select ifnull(group_concat(Flag, ','), '') from (select Flag from "
                       u"ProdCache order by Flag)"),
                  CString(c.flagsLeft));
        // A reload that finds nothing to clear must still end any transaction it began, or the
        // deletes and inserts of the next case would run inside it.
        EXPECT_FALSE(m_db.isInTransaction());
    }
}
