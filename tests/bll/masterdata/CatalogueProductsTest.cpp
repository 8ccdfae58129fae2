#include "ShopFixture.h"

#include "ProductsBLL.h"

#include <string>
#include <vector>

namespace {

class CatalogueProductsTest : public ShopFixture {
protected:
    // A catalogue product as the download stores it: its ProductID.
    int AddNet(const CString& name, const CString& code = u"", const CString& type = u"水果",
               const CString& count = u"5", const CString& inPrice = u"2") {
        m_bll.AddSysNetProducts(m_db, name, code, type, u"斤", count, inPrice, u"3.5", false);
        return static_cast<int>(m_db.lastRowId());
    }
    int AddLocal(const CString& name, const CString& code) {
        Product p;
        p.name = name;
        p.code = code;
        return AddProduct(p);
    }
    CString Field(const char16_t* column, int id) {
        return m_db.execScalarStr(
            u"select " + CString(column) + u" from Products where ProductID=?", id);
    }
    double Num(const char16_t* column, int id) {
        CppSQLite3Query query =
            m_db.execQuery(u"select " + CString(column) + u" from Products where ProductID=?", id);
        return query.eof() ? -1.0 : query.getFloatField(0, -1.0);
    }
    int OpeningRows(int id) {
        return m_db.execScalar(u"select count(*) from Stocks where ProductID=? and "
                               u"BillType='期初' and IsSystem=1",
                               id);
    }
    std::vector<CString> ChangeLog() {
        return Column(u"select Flag||':'||UpdateValue||':'||ifnull(OldValue,'') from ProdCache "
                      u"order by rowid");
    }
    CProductsBLL m_bll;
};

TEST_F(CatalogueProductsTest, DownloadedProductsAreCatalogueRows) {
    const int id = AddNet(u" 苹果 ", u"PG01");
    CppSQLite3Query row = m_db.execQuery(
        u"select ProductName, SearchCode, IsLocal, Price, NetPrice, InitStock, CurStock, "
        u"InitAmount, UnitName, TypeName, UnitID, TypeID from Products where ProductID=?",
        id);
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(CString(row.getStringField(0)), CString(u"苹果")); // cleaned
    EXPECT_EQ(CString(row.getStringField(1)), CString(u"PG"));
    EXPECT_EQ(row.getIntField(2, -1), 0);
    EXPECT_EQ(row.getFloatField(3), 0.0);
    EXPECT_EQ(row.getFloatField(4), 3.5);
    EXPECT_EQ(row.getFloatField(5), 5.0);
    EXPECT_EQ(row.getFloatField(6), 5.0);
    EXPECT_EQ(row.getFloatField(7), 10.0);
    EXPECT_EQ(CString(row.getStringField(8)), CString(u"斤"));
    EXPECT_EQ(CString(row.getStringField(9)), CString(u"水果"));
    EXPECT_EQ(row.getIntField(10, -1), 0);
    EXPECT_EQ(row.getIntField(11, -1), 0);
    row.finalize();

    struct Case {
        const char16_t* name;
        const char16_t* code;
        bool skip;
        int rows; // products afterwards
    };
    const int base = Int(u"select count(*) from Products");
    const std::vector<Case> cases = {
        {u"苹果", u"", true, base},         // the name exists
        {u"香蕉", u"PG01", true, base},     // the code exists
        {u"苹果", u"", false, base + 1},    // a second row of the name
        {u"香蕉", u"XJ01", true, base + 2}, // new
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + (c.skip ? " skip" : ""));
        m_bll.AddSysNetProducts(m_db, c.name, c.code, u"水果", u"斤", u"1", u"1", u"1", c.skip);
        EXPECT_EQ(Int(u"select count(*) from Products"), c.rows);
    }
}

TEST_F(CatalogueProductsTest, RefreshTouchesCatalogueRowsOnly) {
    const int id = AddNet(u"苹果", u"X1", u"其他类别", u"5");
    m_db.execDML(u"update Products set CurStock=3, IsDisable=1 where ProductID=?", id);
    EXPECT_EQ(m_bll.UpdateSysNetProducts(m_db, id, u"红苹果", u"不读", u"其他类别", u"箱", u"10",
                                         u"2.5", u"4"),
              1);
    EXPECT_EQ(Field(u"ProductName", id), CString(u"红苹果"));
    EXPECT_EQ(Field(u"ProductCode", id), CString(u"HPG"));
    EXPECT_EQ(Field(u"SearchCode", id), CString(u"HPG"));
    EXPECT_EQ(Num(u"InitStock", id), 12.0); // 10 + 5 - 3
    EXPECT_EQ(Num(u"CurStock", id), 10.0);
    EXPECT_EQ(Num(u"InPrice", id), 2.5);
    EXPECT_EQ(Num(u"Price", id), 4.0);
    EXPECT_EQ(Field(u"UnitName", id), CString(u"箱"));
    EXPECT_EQ(Field(u"TypeID", id), CString(u"2")); // the type exists
    EXPECT_EQ(Field(u"IsDisable", id), CString(u"0"));
    EXPECT_EQ(Int(u"select count(*) from BaseData where BaseName='箱' and BaseType=2"), 1);

    const int local = AddLocal(u"梨", u"L1");
    const std::string before = Dump();
    EXPECT_EQ(m_bll.UpdateSysNetProducts(m_db, local, u"雪梨", u"", u"其他类别", u"新单位", u"1",
                                         u"1", u"1"),
              1);
    EXPECT_EQ(Dump(), before); // not even the unit is added
}

TEST_F(CatalogueProductsTest, ImportAdoptsOrDropsTheCatalogueRow) {
    AddLocal(u"梨", u"L1");
    struct Case {
        const char16_t* name;
        const char16_t* code;
        bool writeLog;
        std::vector<CString> log;
    };
    // A local product of the name (or, with a code, of the code) stands for the catalogue one.
    const std::vector<Case> cases = {
        {u"梨", u"", true, {u"5:L|梨|:"}},
        {u"梨", u"Z9", false, {}},
        {u"雪梨", u"L1", true, {u"5:XL|雪梨|:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + CString(c.code).ToUtf8());
        m_db.execDML(u"delete from ProdCache");
        const int id = AddNet(u"网络货品");
        bool duplicate = false;
        EXPECT_EQ(m_bll.AddProductsNetFromImport(m_db, id, c.name, c.code, u"", u"个", u"1", u"1",
                                                 u"2", duplicate, c.writeLog),
                  0);
        EXPECT_TRUE(duplicate);
        EXPECT_EQ(Int(u"select count(*) from Products where ProductName='网络货品'"), 0);
        EXPECT_EQ(ChangeLog(), c.log);
    }
    // Given a local product's own id, the duplicate test never deletes the shop's product.
    const int pear = Int(u"select ProductID from Products where ProductName='梨'");
    bool duplicate = false;
    EXPECT_EQ(m_bll.AddProductsNetFromImport(m_db, pear, u"梨", u"", u"", u"个", u"", u"", u"",
                                             duplicate, false),
              0);
    EXPECT_EQ(Int(u"select count(*) from Products where ProductID=" +
                  CString(std::to_string(pear).c_str())),
              1);
}

TEST_F(CatalogueProductsTest, AdoptionKeepsTheRowAndWritesOpeningStockAndLog) {
    struct Case {
        const char16_t* what;
        bool import;
        const char16_t* code;
        const char16_t* type;
        const char16_t* expectCode;
        const char16_t* expectType;
    };
    const std::vector<Case> cases = {
        {u"import, empty type keeps the row's", true, u"", u"", u"", u"水果"},
        {u"import, new type", true, u"C1", u"干果", u"C1", u"干果"},
        {u"picker, empty code takes the row's", false, u"", u"", u"NET1", u"水果"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_db.execDML(u"delete from ProdCache");
        m_db.execDML(u"delete from Products where IsLocal=0");
        const int id = AddNet(u"核桃", u"NET1");
        bool flag = true;
        const int result = c.import
                               ? m_bll.AddProductsNetFromImport(m_db, id, u"核桃", c.code, c.type,
                                                                u"袋", u"", u"3", u"5", flag, true)
                               : m_bll.AddProductsNet(m_db, id, u"核桃", c.code, c.type, u"袋", u"",
                                                      u"3", u"5", flag);
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(flag);
        EXPECT_EQ(Field(u"IsLocal", id), CString(u"1"));
        EXPECT_EQ(Field(u"ProductCode", id), CString(c.expectCode));
        EXPECT_EQ(Field(u"TypeName", id), CString(c.expectType));
        EXPECT_EQ(Num(u"CurStock", id), 0.0);
        EXPECT_EQ(Num(u"InPrice", id), 3.0);
        EXPECT_EQ(Num(u"Price", id), 5.0);
        EXPECT_EQ(Field(u"UnitName", id), CString(u"袋"));
        EXPECT_GT(Field(u"TypeID", id).GetLength(), 0);
        EXPECT_NE(Field(u"UnitID", id), CString(u"0"));
        EXPECT_EQ(OpeningRows(id), 1);
        const CString entry = u"HT|核桃|" + CString(c.expectType) + u":";
        EXPECT_EQ(ChangeLog(), (std::vector<CString>{u"5:" + entry, u"1:" + entry}));
        m_db.execDML(u"delete from Stocks where ProductID=?", id);
        m_db.execDML(u"delete from Products where ProductID=?", id);
    }
}

TEST_F(CatalogueProductsTest, PickerRefusesAnExistingLocalProduct) {
    AddLocal(u"核桃", u"NET1");
    const int id = AddNet(u"核桃", u"NET1");
    const std::string before = Dump();
    bool exists = false;
    EXPECT_EQ(m_bll.AddProductsNet(m_db, id, u"核桃", u"", u"", u"袋", u"1", u"3", u"5", exists),
              0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(Dump(), before); // the catalogue row stays
}

TEST_F(CatalogueProductsTest, AdoptionIsAllOrNothing) {
    const int id = AddNet(u"核桃", u"NET1");
    struct Step {
        const char16_t* event;
        const char16_t* table;
    };
    const std::vector<Step> steps = {{u"insert", u"BaseData"},
                                     {u"insert", u"AdvancedBaseData"},
                                     {u"update", u"Products"},
                                     {u"insert", u"Stocks"},
                                     {u"insert", u"ProdCache"}};
    const std::string before = Dump();
    for (const Step& step : steps) {
        for (bool import : {true, false}) {
            SCOPED_TRACE(CString(step.table).ToUtf8() + (import ? " import" : " picker"));
            FailOn(step.event, step.table);
            bool flag = false;
            EXPECT_THROW(import
                             ? m_bll.AddProductsNetFromImport(m_db, id, u"核桃", u"", u"新类",
                                                              u"新袋", u"1", u"3", u"5", flag, true)
                             : m_bll.AddProductsNet(m_db, id, u"核桃", u"", u"新类", u"新袋", u"1",
                                                    u"3", u"5", flag),
                         CppSQLite3Exception);
            StopFailing();
            EXPECT_EQ(Dump(), before);
        }
    }
    // An id that is no catalogue row is not adopted.
    bool flag = false;
    EXPECT_THROW(m_bll.AddProductsNet(m_db, 9999, u"无", u"W", u"", u"袋", u"1", u"1", u"1", flag),
                 CppSQLite3Exception);
    EXPECT_EQ(Dump(), before);
}

TEST_F(CatalogueProductsTest, RefreshAndDropAreAllOrNothing) {
    AddLocal(u"梨", u"L1");
    const int id = AddNet(u"核桃", u"NET1");
    const std::string before = Dump();
    FailOn(u"update", u"Products");
    EXPECT_THROW(
        m_bll.UpdateSysNetProducts(m_db, id, u"核桃", u"", u"其他类别", u"新袋", u"1", u"1", u"1"),
        CppSQLite3Exception);
    StopFailing();
    EXPECT_EQ(Dump(), before); // the new unit went too
    FailOn(u"insert", u"ProdCache");
    bool duplicate = false;
    EXPECT_THROW(m_bll.AddProductsNetFromImport(m_db, id, u"梨", u"", u"", u"个", u"1", u"1", u"1",
                                                duplicate, true),
                 CppSQLite3Exception);
    StopFailing();
    EXPECT_EQ(Dump(), before); // the catalogue row stays
}

TEST_F(CatalogueProductsTest, LocalFlagAndReferencePrices) {
    const int a = AddNet(u"苹果");
    const int b = AddNet(u"苹果");
    const int c = AddNet(u"梨");
    EXPECT_EQ(m_bll.SetNetProductsLocal(m_db, a, 1), 1);
    EXPECT_EQ(m_bll.SetNetProductsLocal(m_db, 9999, 1), 0);
    EXPECT_EQ(Field(u"IsLocal", a), CString(u"1"));
    m_bll.UpdateNetPrice(m_db, u"苹果", u"6.25");
    EXPECT_EQ(Num(u"NetPrice", a), 6.25);
    EXPECT_EQ(Num(u"NetPrice", b), 6.25);
    EXPECT_EQ(Num(u"NetPrice", c), 3.5);
}

TEST_F(CatalogueProductsTest, CatalogueProductsOfATypeAndItsChildren) {
    m_db.execDML(u"insert into SystemProdType (ID, TypeName, ParentID) values (90001, '测大类', "
                 u"0), (90002, '测小类', 90001), (90003, '测孙类', 90002), (90004, '测别类', 0)");
    AddNet(u"甲", u"", u"测大类");
    AddNet(u"乙", u"", u"测小类");
    AddNet(u"丙", u"", u"测孙类");
    AddNet(u"丁", u"", u"测别类");
    AddLocal(u"戊", u"");
    m_db.execDML(u"update Products set TypeName='测小类' where ProductName='戊'");
    struct Case {
        const char16_t* type;
        std::vector<CString> names;
    };
    const std::vector<Case> cases = {
        {u"测大类", {u"甲", u"乙"}}, // the type and its children, catalogue rows only
        {u"测小类", {u"乙", u"丙"}},
        {u"测孙类", {u"丙"}},
        {u"没有的类", {}}, // not the products of every top-level type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.type).ToUtf8());
        long count = -1;
        EXPECT_EQ(Column(m_bll.GetNetProducts(m_db, c.type, u"", count), u"ProductName"), c.names);
        EXPECT_EQ(count, static_cast<long>(c.names.size()));
    }
}

TEST_F(CatalogueProductsTest, WhatDataTheAccountSetHolds) {
    struct Case {
        const char16_t* field1;
        std::vector<int> imports; // IsImport of the chosen types
        bool localProduct;
        bool imported;
        bool net;
        bool local;
    };
    const std::vector<Case> cases = {
        {u"1", {}, false, true, false, false},   {u"1", {0}, false, false, false, false},
        {u"1", {0, 1}, true, false, true, true}, {u"1", {1}, false, true, true, false},
        {u"0", {0}, false, true, false, false},
    };
    if (Int(u"select count(*) from SystemInfo") == 0) {
        m_db.execDML(u"insert into SystemInfo (Field1) values ('1')");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.field1).ToUtf8() + " " + std::to_string(c.imports.size()));
        m_db.execDML(u"update SystemInfo set Field1=?", CString(c.field1));
        m_db.execDML(u"delete from UserSelProdType");
        for (int import : c.imports) {
            m_db.execDML(u"insert into UserSelProdType (TypeName, Industry, IsImport) values "
                         u"('水果', '食品饮料', ?)",
                         import);
        }
        m_db.execDML(u"delete from Products");
        if (c.localProduct) {
            AddLocal(u"梨", u"L1");
        }
        AddNet(u"网络");
        EXPECT_EQ(m_bll.IsImportedNetProducts(m_db), c.imported);
        EXPECT_EQ(m_bll.HaveNetData(m_db), c.net);
        EXPECT_EQ(m_bll.HaveLocalData(m_db), c.local);
    }
    // Disabled or deleted local products are no local data.
    m_db.execDML(u"delete from Products");
    const int id = AddLocal(u"梨", u"L1");
    for (const char16_t* flag : {u"IsDisable", u"IsDelete"}) {
        m_db.execDML(u"update Products set IsDisable=0, IsDelete=0");
        m_db.execDML(u"update Products set " + CString(flag) + u"=1 where ProductID=?", id);
        EXPECT_FALSE(m_bll.HaveLocalData(m_db)) << CString(flag).ToUtf8();
    }
}

} // namespace
