// The industry catalogue: rebuilt whole at every start, and kept when a rebuild fails.

#include "AccountSetTestSupport.h"

#include <sqlite3.h>

namespace {

// An expected row looked up by ID; its text is compared whole with what kRowSql returns, so one
// mismatch in four columns fails the check.
struct CatalogueRow {
    int id;
    const char16_t* row; // TypeName|SearchCode|ParentID|Code
};

std::vector<CString> Texts(std::initializer_list<const char16_t*> texts) {
    return std::vector<CString>(texts.begin(), texts.end());
}

// Has no WHERE clause, so a caller appends one that starts with a space. In SQLite || with a null
// operand gives null, so a null column also fails the comparison.
const CString kRowSql = u"select TypeName || '|' || SearchCode || '|' || ParentID || '|' || "
                        u"Code from SystemProdType";

// SQLite calls this while it compiles a statement, and SQLITE_DENY makes the compilation fail. For
// SQLITE_INSERT the first text argument is the table name. Deletes and writes to other tables
// still pass, so a rebuild can get as far as its first insert.
int RefuseCatalogueInserts(void*, int action, const char* table, const char*, const char*,
                           const char*) {
    return action == SQLITE_INSERT && table != nullptr && std::string(table) == "SystemProdType"
               ? SQLITE_DENY
               : SQLITE_OK;
}

} // namespace

class CatalogueTest : public AccountSetTest {
protected:
    // Reads through fresh connections, so it sees committed rows. The 111 rows are 12 industries
    // with IDs 1 to 12 and 99 product types after them.
    void ExpectFullCatalogue() {
        EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemProdType"), 111);
        EXPECT_EQ(Scalar(DataPath(), u"select max(ID) from SystemProdType"), 111);
        EXPECT_EQ(Column(DataPath(), u"select Code || TypeName from SystemProdType where "
                                     u"ParentID=0 order by ID"),
                  Texts({u"07食品饮料", u"02服装鞋帽", u"04家居装饰", u"03美容配饰", u"06文体用品",
                         u"01数码电器", u"09工业材料", u"08医药器械", u"05母婴用品", u"10安防电子",
                         u"11包装印刷", u"12精细化工"}));
        EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemProdType where ParentID=0 and "
                                     u"ID between 1 and 12 and length(Code)=2"),
                  12);
        // Each product type carries its industry's code in front of its own number.
        EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemProdType t join SystemProdType "
                                     u"i on i.ID=t.ParentID where t.ParentID<>0 and t.ID>12 and "
                                     u"length(t.Code)=4 and substr(t.Code, 1, 2)=i.Code"),
                  99);
        // The date is a fixed text, so a rebuild on another day gives the same rows.
        EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemProdType where "
                                     u"CreateDate='1970-01-01'"),
                  111);
        EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemProdType where TypeName='其它'"),
                  12);
        // Pairs of industry ID and number of product types; the counts add up to the 99 checked
        // above.
        const std::vector<std::pair<int, int>> typesPerIndustry = {
            {1, 7},  {2, 10}, {3, 8}, {4, 9},  {5, 11}, {6, 13},
            {7, 10}, {8, 4},  {9, 7}, {10, 5}, {11, 5}, {12, 10}};
        for (const auto& [industry, count] : typesPerIndustry) {
            SCOPED_TRACE(industry);
            EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemProdType where ParentID=" +
                                             CString(std::to_string(industry))),
                      count);
        }

        // Samples from the ends and the middle. Industry 1 has seven types, so they take IDs 13 to
        // 19. The code is not always the position: 111 is the tenth type of industry 12 but has
        // the code 1212.
        const std::vector<CatalogueRow> rows = {
            {1, u"食品饮料|SPYL|0|07"},
            {13, u"零食/糖果/坚果/特产|LS/TG/JG/TC|1|0701"},
            {19, u"其它|QT|1|0707"},
            {39, u"彩妆/香水/美发|HFYP1|4|0302"},
            {45, u"zippo/瑞士军刀/烟具|zippo/RSJD/YJ|4|0308"},
            {58, u"手机|SJ|6|0101"},
            {65, u"MP3/U盘/移动存储/耳机|MP3/UP/YDCC/EJ|6|0108"},
            {110, u"农药化肥|NYHF|12|1209"},
            {111, u"其它|QT|12|1212"},
        };
        for (const CatalogueRow& row : rows) {
            SCOPED_TRACE(row.id);
            EXPECT_EQ(
                ScalarText(DataPath(), kRowSql + u" where ID=" + CString(std::to_string(row.id))),
                CString(row.row));
        }
    }
};

TEST_F(CatalogueTest, EveryStartRebuildsTheWholeCatalogue) {
    ASSERT_TRUE(Open());
    ExpectFullCatalogue();
    {
        CppSQLite3DB db;
        db.open(CString(DataPath()));
        // One row more and one less leaves the count at 111, so the count alone would not show the
        // change. The sample with ID 58 and the search for the added name do.
        db.execDML(u"insert into SystemProdType (TypeName, ParentID) values ('外来', 0); "
                   u"delete from SystemProdType where ID=58;");
    }
    ASSERT_TRUE(Open());
    ExpectFullCatalogue();
    EXPECT_EQ(Scalar(DataPath(), u"select count(*) from SystemProdType where TypeName='外来'"), 0);
}

TEST_F(CatalogueTest, FailedRebuildKeepsThePreviousCatalogue) {
    ASSERT_TRUE(Open());
    CppSQLite3DB db;
    CppSQLite3DB dbWeb;
    db.open(CString(DataPath()));
    dbWeb.open(CString(WebPath()));
    // A marker row that a successful rebuild would remove: 111 rows become 112.
    db.execDML(u"insert into SystemProdType (TypeName, ParentID) values ('旧的', 0)");

    CAccountSetDB accountSet(db, dbWeb, AppDir());
    sqlite3_set_authorizer(db.handle(), RefuseCatalogueInserts, nullptr);
    CString error;
    EXPECT_FALSE(accountSet.CreatProdTypeTable(error));
    // The hook must go before the rebuild further down, which needs its inserts accepted.
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    EXPECT_EQ(error.Find(u"CreatProdTypeTable Err:\r\n"), 0) << error;
    // The failed rebuild must end its own transaction, or the connection could not start the next
    // one.
    EXPECT_FALSE(db.isInTransaction());
    // Still 111 rows and the marker, so nothing the failed rebuild did to the old rows remains.
    EXPECT_EQ(db.execScalar(u"select count(*) from SystemProdType"), 112);

    // The same object and connection work again after the failure, with no reopening.
    EXPECT_TRUE(accountSet.CreatProdTypeTable(error)) << error;
    ExpectFullCatalogue();
}

TEST_F(CatalogueTest, MissingCatalogueIsBuiltAgain) {
    ASSERT_TRUE(Open());
    {
        CppSQLite3DB db;
        db.open(CString(DataPath()));
        db.execDML(u"drop table SystemProdType");
    }
    ASSERT_TRUE(Open());
    ExpectFullCatalogue();
}
