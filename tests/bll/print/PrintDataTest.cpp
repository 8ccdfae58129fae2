/*
 * Checks the rows that CPrintData and CProductsBLL stage in SysPrintData, where a print job is a
 * set of keyword rows sharing one BillType. Rows with EntryNo -1 belong to the job as a whole,
 * such as store and partner data, while 1 and up number the list lines. The tests call a staging
 * method and compare the table's content as "entry|keyword|value|type" strings. They share the
 * database m_db, so a test that stages repeatedly empties SysPrintData between calls. Staging that
 * fails part way must leave no rows of its own and keep what the caller did before.
 */
#include "ShopFixture.h"

#include "PrintData.h"
#include "PrintStagingChecks.h"
#include "ProductsBLL.h"

namespace {

class PrintDataTest : public ShopFixture {
protected:
    // The inserts need Companies and SystemInfo to exist, so the base SetUp runs first. Each
    // contact field gets a different value, so two swapped columns would show in the staged rows.
    void SetUp() override {
        ShopFixture::SetUp();
        m_db.execDML(u"insert into Companies (CompanyName, CompanyType, IsDisable, Contact, Tel, "
                     u"Fax, Remark, Email, QQ, Address, PostCode, InitAmount, CurAmount) values "
                     u"('甲供应商', 2, 0, '王五', '010', '011', '老客', 'a@b.cn', '123', '北街', "
                     u"'100000', 10.5, 20.25)");
        // Has the same type as the enabled supplier, so a lookup that ignored IsDisable would find
        // it.
        m_db.execDML(u"insert into Companies (CompanyName, CompanyType, IsDisable) values "
                     u"('停用供应商', 2, 1)");
        m_db.execDML(
            u"update SystemInfo set CompanyName='小店', StoreAddress='路1号', Contact='138'");
    }
    CPrintData m_print;
    CProductsBLL m_products;
};

TEST_F(PrintDataTest, PartnerRowsOnlyForTheEnabledPartnerOfThatTypeAndName) {
    struct Case {
        int type;
        const char16_t* name;
        int rows;
    };
    // A match stages 10 rows, one per partner field, even where a field is empty. The name must
    // match whole: "甲供应" is the start of an existing name and still gives 0. The last case uses a
    // type 1 partner that the base fixture supplies.
    const Case cases[] = {
        {2, u"甲供应商", 10}, {1, u"甲供应商", 0}, {2, u"停用供应商", 0},
        {2, u"甲供应", 0},    {2, u"无此人", 0},   {1, u"批发客户", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + std::to_string(c.type));
        m_db.execDML(u"delete from SysPrintData");
        EXPECT_EQ(0, m_print.InsertCompanyInfo(m_db, c.type, c.name, u"进货单"));
        EXPECT_EQ(c.rows, Int(u"select count(*) from SysPrintData where EntryNo=-1 and "
                              u"BillType='进货单'"));
        // Counting again without conditions shows that no row went in under another entry number
        // or bill type.
        EXPECT_EQ(c.rows, Int(u"select count(*) from SysPrintData"));
    }
    m_db.execDML(u"delete from SysPrintData");
    m_print.InsertCompanyInfo(m_db, 2, u"甲供应商", u"进货单");
    // Text fields are copied as they are, while the two balances get eight decimals: 10.5 is
    // staged as 10.50000000.
    EXPECT_EQ((std::vector<std::string>{"-1|Contact|王五|varchar", "-1|Tel|010|varchar",
                                        "-1|Fax|011|varchar", "-1|ProviderRemark|老客|varchar",
                                        "-1|Email|a@b.cn|varchar", "-1|QQ|123|varchar",
                                        "-1|Address|北街|varchar", "-1|PostCode|100000|varchar",
                                        "-1|InitAmount|10.50000000|varMoneyfloat",
                                        "-1|CurAmount|20.25000000|varMoneyfloat"}),
              PrintRows());
}

TEST_F(PrintDataTest, FailedStoreOrPartnerRowsLeaveNoneAndKeepTheCallersWork) {
    // The limit of 2 is below the three store rows and the ten partner rows, so both calls break
    // after some rows are written.
    FailStagingAfter(m_db, 2);
    // Kept as a lambda because it runs twice: once on its own, and once inside the check that the
    // caller's earlier work survives.
    auto stageBoth = [&] {
        EXPECT_THROW(m_print.InsertStoreInfo(m_db, u"单"), CppSQLite3Exception);
        EXPECT_THROW(m_print.InsertCompanyInfo(m_db, 2, u"甲供应商", u"进货单"),
                     CppSQLite3Exception);
    };
    stageBoth();
    EXPECT_EQ(0, StagedRowCount(m_db));
    ExpectFailedStagingKeepsCallersWork(m_db, stageBoth);
    StopFailingStaging(m_db);
}

// Hiding touches only the named keywords of that job; when it cannot finish, the job's rows
// go (nothing half hidden stays to be printed) and other jobs' rows stay.
TEST_F(PrintDataTest, HiddenKeywordsReadStarsAndAFailedHidingDropsTheJob) {
    // Stages three rows per job: two keywords for entry 1 and one for entry 2.
    auto stage = [&](const char16_t* job) {
        CPrintData::InsertRow(m_db, 1, u"CostAmount", u"12.50000000", job, CPrintData::kMoney);
        CPrintData::InsertRow(m_db, 1, u"SaleAmount", u"20.00000000", job, CPrintData::kMoney);
        CPrintData::InsertRow(m_db, 2, u"CostAmount", u"3.00000000", job, CPrintData::kMoney);
    };
    stage(u"货品利润报告");
    stage(u"客户利润报告");
    // The result counts changed rows, not keywords: CostAmount occurs in entries 1 and 2, and
    // Profit has no row and adds nothing, so it is 2.
    EXPECT_EQ(2, CPrintData::HideKeywords(m_db, u"货品利润报告", {u"CostAmount", u"Profit"}));
    // Hiding also turns the type from varMoneyfloat to varchar, since "***" is no amount.
    // SaleAmount was not named and keeps both value and type.
    EXPECT_EQ((std::vector<std::string>{"1|CostAmount|***|varchar",
                                        "1|SaleAmount|20.00000000|varMoneyfloat",
                                        "2|CostAmount|***|varchar"}),
              FieldRows(m_db.execQuery(u"select EntryNo, KeyWordName, KeyWordValue, KeyWordType "
                                       u"from SysPrintData where BillType='货品利润报告' "
                                       u"order by EntryNo, KeyWordName"),
                        {u"EntryNo", u"KeyWordName", u"KeyWordValue", u"KeyWordType"}));
    EXPECT_EQ(2, Int(u"select count(*) from SysPrintData where BillType='客户利润报告' and "
                     u"KeyWordName='CostAmount' and KeyWordValue<>'***'"));

    // The trigger refuses updates but not deletes, so the hiding fails while the job's rows can
    // still be removed.
    m_db.execDML(u"create trigger refuse before update on SysPrintData begin "
                 u"select raise(abort, 'refused'); end;");
    EXPECT_THROW(CPrintData::HideKeywords(m_db, u"客户利润报告", {u"CostAmount"}),
                 CppSQLite3Exception);
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData where BillType='客户利润报告'"));
    // The job hidden earlier keeps its three rows, so the clean-up is limited to one BillType.
    EXPECT_EQ(3, Int(u"select count(*) from SysPrintData where BillType='货品利润报告'"));
}

TEST_F(PrintDataTest, StoreRowsNeedTheSystemRecord) {
    EXPECT_EQ(0, m_print.InsertStoreInfo(m_db, u"单"));
    EXPECT_EQ((std::vector<std::string>{"-1|StoreName|小店|varchar", "-1|StoreAddr|路1号|varchar",
                                        "-1|StoreLink|138|varchar"}),
              PrintRows());
    m_db.execDML(u"delete from SysPrintData");
    m_db.execDML(u"delete from SystemInfo");
    // A missing SystemInfo record is no error: the call still returns 0 and just writes nothing.
    EXPECT_EQ(0, m_print.InsertStoreInfo(m_db, u"单"));
    EXPECT_EQ(0, Int(u"select count(*) from SysPrintData"));
}

// The products are added in the reverse of their expected order: JH sorts before YH. The disabled
// one has search code AA and would come first if it were listed.
TEST_F(PrintDataTest, ProductListRows) {
    Product b;
    b.name = u"乙货";
    b.code = u"B1";
    b.searchCode = u"YH";
    b.curStock = 5;
    b.inPrice = 2.5;
    b.price = 3;
    b.wholesalePrice = 2.8;
    AddProduct(b);
    Product a;
    a.name = u"甲货";
    a.code = u"A1";
    a.searchCode = u"JH";
    AddProduct(a);
    Product disabled;
    disabled.name = u"停用货";
    disabled.searchCode = u"AA";
    disabled.isDisable = 1;
    AddProduct(disabled);

    const std::vector<std::string> store = {
        "-1|StoreName|小店|varchar", "-1|StoreAddr|路1号|varchar", "-1|StoreLink|138|varchar"};
    struct Case {
        const char* trace;
        const char16_t* key;
        bool nonZeroStock;
        bool withSystemInfo;
        long count;
        std::vector<CString> names; // ProdName rows in entry order
    };
    // The case without a system record must stay last, because its delete is not undone and later
    // cases would lose their store rows.
    const Case cases[] = {
        {"all, by search code", u"", false, true, 2, {u"甲货", u"乙货"}},
        {"non-zero stock", u"", true, true, 1, {u"乙货"}},
        {"key", u"B1", false, true, 1, {u"乙货"}},
        {"empty list", u"无此货", false, true, 0, {}},
        {"no system record", u"", false, false, 2, {u"甲货", u"乙货"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        m_db.execDML(u"delete from SysPrintData");
        if (!c.withSystemInfo) {
            m_db.execDML(u"delete from SystemInfo");
        }
        // Starting at -1 shows that the call sets the count itself, also when the list is empty
        // and the result is 0.
        long count = -1;
        m_products.InsertPrintProdData(m_db, c.key, u"全部类别", c.nonZeroStock, u"货品列表", 0,
                                       count);
        EXPECT_EQ(c.count, count);
        const std::vector<std::string> rows = PrintRows();
        const std::size_t head = c.withSystemInfo ? 3 : 0;
        // Each product takes nine rows: two products with store data give 3 + 9 * 2 = 21. This is
        // an ASSERT because the slice below would run past the end of a shorter vector.
        ASSERT_EQ(head + 9 * static_cast<std::size_t>(c.count), rows.size());
        EXPECT_EQ(std::vector<std::string>(store.begin(), store.begin() + head),
                  std::vector<std::string>(rows.begin(), rows.begin() + head));
        EXPECT_EQ(c.names, Column(u"select KeyWordValue from SysPrintData where "
                                  u"KeyWordName='ProdName' order by EntryNo"));
        // RowNo repeats the entry number, so the numbering starts at 1 and has one RowNo per
        // product.
        EXPECT_EQ(c.count, Int(u"select count(*) from SysPrintData where KeyWordName='RowNo' and "
                               u"KeyWordValue=EntryNo and EntryNo>0"));
        EXPECT_EQ(0, Int(u"select count(*) from SysPrintData where BillType<>'货品列表'"));
    }
    m_db.execDML(u"delete from SysPrintData");
    long count = -1;
    // SystemInfo is gone by now, so the product's nine rows stand alone. Stock and prices are
    // staged without padding, 2.5 and not 2.50000000.
    m_products.InsertPrintProdData(m_db, u"B1", u"全部类别", false, u"货品列表", 0, count);
    EXPECT_EQ(
        (std::vector<std::string>{"1|ProdName|乙货|varchar", "1|ProdCode|B1|varchar",
                                  "1|ProdTypeName|其他类别|varchar", "1|ProdUnit|个|varchar",
                                  "1|ProdStock|5|varCountfloat", "1|ProdInprice|2.5|varPricefloat",
                                  "1|ProdOutPrice|3|varPricefloat",
                                  "1|ProdWholePrice|2.8|varPricefloat", "1|RowNo|1|varchar"}),
        PrintRows());
}

} // namespace
