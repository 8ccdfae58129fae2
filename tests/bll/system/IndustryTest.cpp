/*
 * Drives CSysBLL's industry settings against the fixture's database and checks the rows left in
 * SystemInfo, UserSelProdType and Products. SaveIndustryInfo stores the shop's profile,
 * SaveSysProdInfo the product types chosen for an industry, and later calls move a type's date and
 * its loaded mark or delete library products. Each test runs its steps in order on one database,
 * so an expectation often rests on rows that earlier steps left. Catalogue types and search codes
 * are mostly read from SystemProdType at run time and then compared with what the calls return.
 */
#include "ShopFixture.h"

#include "Profile.h"
#include "SysBLL.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class IndustryTest : public ShopFixture {
protected:
    // A product type of the catalogue below the industry, with its search code.
    CString CatalogueType(const CString& industry) {
        // An industry is itself a row of SystemProdType, and its types point to it through
        // ParentID. Ordering by ID makes the pick repeatable, so two calls for one industry give
        // the same type.
        return m_db.execScalarStr(u"select c.TypeName from SystemProdType c join SystemProdType "
                                  u"p on c.ParentID=p.ID where p.TypeName=? order by c.ID limit 1",
                                  industry);
    }
    CString Industry() { return Text(u"select Industry from SystemInfo"); }
    void SetHost(const CString& host) {
        // Folder and file name are joined with nothing between them, so the path relies on
        // GetCurrentDirectoryW giving a folder that ends in a separator.
        CString folder;
        m_sys.GetCurrentDirectoryW(folder);
        WritePrivateProfileString(u"WEBSERVICE", u"IndustryLibraryHost", host,
                                  folder + u"AWMain.ini");
    }
    // The name doubles as the code, so each call in a test needs a name of its own. An isLocal of
    // 0 stands for a library product, 1 for one of the shop's own.
    void AddLibraryProduct(const CString& name, const CString& type, int isLocal) {
        Product p;
        p.name = name;
        p.code = name;
        p.typeName = type;
        p.isLocal = isLocal;
        AddProduct(p);
    }
    int Products(const CString& type) {
        return m_db.execScalar(u"select count(*) from Products where TypeName=?", type);
    }

    CSysBLL m_sys;
};

TEST_F(IndustryTest, ChoiceAndProfile) {
    // The updates below have no where clause and the reads expect a single value, so the test
    // needs exactly one system row to start from.
    ASSERT_EQ(1, Int(u"select count(*) from SystemInfo"));
    m_db.execDML(u"update SystemInfo set Industry=''");
    EXPECT_FALSE(m_sys.IsSelectIndustry(m_db));
    // A filled Industry is not enough: a name that is no known industry still counts as not
    // chosen.
    m_db.execDML(u"update SystemInfo set Industry='不存在的行业'");
    EXPECT_FALSE(m_sys.IsSelectIndustry(m_db));

    EXPECT_EQ(1, m_sys.SaveIndustryInfo(m_db, u"食品饮料", u"x", u"零售", u"小店", u"1",
                                        u"南京路1号", u"张三"));
    EXPECT_TRUE(m_sys.IsSelectIndustry(m_db));
    const CString typeA = CatalogueType(u"食品饮料");
    ASSERT_FALSE(typeA.IsEmpty());
    EXPECT_EQ(1, m_sys.SaveSysProdInfo(m_db, u"食品饮料", typeA));
    // Saving the same pair again returns 0 and adds no row, so the count below stays 1.
    EXPECT_EQ(0, m_sys.SaveSysProdInfo(m_db, u"食品饮料", typeA));
    EXPECT_EQ(1, Int(u"select count(*) from UserSelProdType"));
    // A newly chosen type starts with this early date until a price date is stored for it.
    EXPECT_EQ(CString(u"2000-01-01"), Text(u"select LastUpdateDate from UserSelProdType"));

    // Changing the industry keeps the chosen types.
    EXPECT_EQ(1, m_sys.SaveIndustryInfo(m_db, u"服装鞋帽", u"", u"批发", u"大店", u"0", u"路2号",
                                        u"李四"));
    // The row was saved under 食品饮料, so SaveIndustryInfo has rewritten the industry of the types
    // already chosen as well as the profile.
    EXPECT_EQ(CString(u"服装鞋帽"), Text(u"select Industry from UserSelProdType"));
    // In SQLite a null operand makes the whole joined text null, so this also fails if one of the
    // six columns was left unset.
    EXPECT_EQ(CString(u"服装鞋帽|批发|大店|0|路2号|李四"),
              Text(u"select Industry||'|'||OperMode||'|'||CompanyName||'|'||Field1||'|'||"
                   u"StoreAddress||'|'||Contact from SystemInfo"));
    EXPECT_EQ(1, Rows(m_sys.GetSysIndustry(m_db)));

    // Without a system record the profile is inserted.
    m_db.execDML(u"delete from SystemInfo");
    // With no system row the flag reads as 0.
    EXPECT_EQ(0, m_sys.GetIsIncludeNetProd(m_db));
    EXPECT_EQ(1,
              m_sys.SaveIndustryInfo(m_db, u"食品饮料", u"", u"零售", u"店", u"1", u"址", u"人"));
    EXPECT_EQ(CString(u"1.0.0.1"), Text(u"select Version from SystemInfo"));
    EXPECT_EQ(Text(u"select CreateDate from SystemInfo"),
              Text(u"select LastUpdateDate from SystemInfo"));
    EXPECT_EQ(1, m_sys.UpdateIsIncludeNetProd(m_db, 1));
    EXPECT_EQ(1, m_sys.GetIsIncludeNetProd(m_db));
    // The flag shares the Field1 column with the profile: SaveIndustryInfo stored 1 there a few
    // steps earlier, and this call overwrites it.
    EXPECT_EQ(1, m_sys.UpdateSysDownLaodFlag(m_db, u"done"));
    EXPECT_EQ(CString(u"done"), Text(u"select Field1 from SystemInfo"));
}

TEST_F(IndustryTest, ChosenTypesDatesAndLists) {
    m_sys.SaveIndustryInfo(m_db, u"食品饮料", u"", u"", u"", u"", u"", u"");
    const CString typeA = CatalogueType(u"食品饮料");
    const CString code =
        m_db.execScalarStr(u"select SearchCode from SystemProdType where TypeName=?", typeA);
    m_sys.SaveSysProdInfo(m_db, u"食品饮料", typeA);
    m_sys.SaveSysProdInfo(m_db, u"食品饮料", u"自定类别"); // not in the catalogue
    m_sys.SaveSysProdInfo(m_db, u"服装鞋帽", u"外套");     // another industry

    EXPECT_EQ(1, m_sys.UpdateSysProdNetPriceDate(m_db, u"食品饮料", typeA, u"2013-05-01"));
    // The update matches industry and type together. typeA is stored under 食品饮料 only, so the same
    // type under 服装鞋帽 changes no row.
    EXPECT_EQ(0, m_sys.UpdateSysProdNetPriceDate(m_db, u"服装鞋帽", typeA, u"2013-05-01"));

    CStringArray entries;
    // Three types are chosen but one is listed: 自定类别 has no catalogue row to give a search code,
    // and 外套 belongs to another industry.
    ASSERT_EQ(1, m_sys.GetUserSelProdTypeInfo(m_db, entries));
    EXPECT_EQ(u"食品饮料;" + typeA + u";" + code + u";2013-05-01", entries[0]);

    CStringArray pending;
    m_sys.GetIndustryInfo(m_db, pending);
    // The types of the current industry that are not yet loaded, here typeA and 自定类别.
    EXPECT_EQ(2, pending.GetSize());
    EXPECT_EQ(2, Rows(m_sys.GetSysProdTypeInfo(m_db)));

    // An empty date marks the type loaded and keeps its date; a date keeps the mark.
    EXPECT_EQ(1, m_sys.UpDateSysProdTypeFlag(m_db, typeA, u""));
    EXPECT_EQ(CString(u"1|2013-05-01"),
              m_db.execScalarStr(u"select IsImport||'|'||LastUpdateDate from UserSelProdType "
                                 u"where TypeName=?",
                                 typeA));
    EXPECT_EQ(1, m_sys.UpDateSysProdTypeFlag(m_db, typeA, u"2013-06-01"));
    EXPECT_EQ(CString(u"1|2013-06-01"),
              m_db.execScalarStr(u"select IsImport||'|'||LastUpdateDate from UserSelProdType "
                                 u"where TypeName=?",
                                 typeA));
    // The array still holds the two earlier entries. A size of 1 shows that the call replaces the
    // contents; appending would give 3.
    m_sys.GetIndustryInfo(m_db, pending);
    ASSERT_EQ(1, pending.GetSize());
    EXPECT_EQ(CString(u"自定类别"), pending[0]);
}

TEST_F(IndustryTest, LibraryAddress) {
    const CString typeA = CatalogueType(u"食品饮料");
    const CString code =
        m_db.execScalarStr(u"select SearchCode from SystemProdType where TypeName=?", typeA);
    ASSERT_FALSE(code.IsEmpty());
    EXPECT_EQ(code, m_sys.GetSearchCodeByName(m_db, typeA));
    // A name the catalogue lacks serves as its own search code, which is why the last address
    // below ends in the type's name.
    EXPECT_EQ(CString(u"自定类别"), m_sys.GetSearchCodeByName(m_db, u"自定类别"));

    // This has to run before SetHost, which writes the host that later calls find.
    EXPECT_TRUE(m_sys.GetIndustryURL(m_db, typeA).IsEmpty()); // no host set
    SetHost(u"lib.example.test:8080");
    EXPECT_EQ(u"http://lib.example.test:8080/qtv/" + code + u".rar",
              m_sys.GetIndustryURL(m_db, typeA));
    EXPECT_EQ(CString(u"http://lib.example.test:8080/qtv/自定类别.rar"),
              m_sys.GetIndustryURL(m_db, u"自定类别"));
}

TEST_F(IndustryTest, RemovingLibraryProducts) {
    m_sys.SaveIndustryInfo(m_db, u"食品饮料", u"", u"", u"", u"", u"", u"");
    m_sys.SaveSysProdInfo(m_db, u"食品饮料", u"饼干");
    m_sys.SaveSysProdInfo(m_db, u"食品饮料", u"糖果");
    m_sys.SaveSysProdInfo(m_db, u"食品饮料", u"饮料");
    // Marking 饮料 as loaded is what keeps its product out of DeleteImportData below.
    m_sys.UpDateSysProdTypeFlag(m_db, u"饮料", u"");
    AddLibraryProduct(u"饼干1", u"饼干", 0);
    AddLibraryProduct(u"饼干2", u"饼干", 0);
    AddLibraryProduct(u"饼干3", u"饼干", 1);
    AddLibraryProduct(u"糖果1", u"糖果", 0);
    AddLibraryProduct(u"饮料1", u"饮料", 0);

    // The count of the last type's delete.
    EXPECT_EQ(1, m_sys.DeleteImportData(m_db, u"食品饮料"));
    // The call removed two 饼干 rows and one 糖果 row, yet returned 1 and not 3. The remaining 饼干 row
    // is the local one.
    EXPECT_EQ(1, Products(u"饼干"));
    EXPECT_EQ(0, Products(u"糖果"));
    EXPECT_EQ(1, Products(u"饮料")); // loaded: kept
    // No type is chosen under this industry, so there is nothing to delete.
    EXPECT_EQ(0, m_sys.DeleteImportData(m_db, u"服装鞋帽"));

    // This reaches further than DeleteImportData: it clears the industry, drops the chosen types
    // and removes library products even of loaded types such as 饮料.
    EXPECT_EQ(1, m_sys.DeleteIndustryType(m_db));
    EXPECT_TRUE(Industry().IsEmpty());
    EXPECT_EQ(0, Int(u"select count(*) from UserSelProdType"));
    EXPECT_EQ(0, Int(u"select count(*) from Products where IsLocal=0"));
    EXPECT_EQ(1, Products(u"饼干")); // the shop's own product stays

    // The call above emptied UserSelProdType, so a row is put back for the failing delete to act
    // on.
    m_sys.SaveSysProdInfo(m_db, u"食品饮料", u"饼干");
    FailOn(u"delete", u"UserSelProdType");
    EXPECT_EQ(-1, m_sys.DeleteIndustryType(m_db));
}

} // namespace
