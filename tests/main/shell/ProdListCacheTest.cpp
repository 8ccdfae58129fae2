// The product quick-search cache on a real account set: search with case and category,
// the ordering of matches, the replay of the change log and the reference-price import.

#include "ProdListCache.h"
#include "AccountSetDB.h"
#include "BaseBLL.h"
#include "ProgramFolderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks the product quick-search cache and the price import on a real SQLite account set. The
// tests write rows to Products, AdvancedBaseData or the change log ProdCache, have the cache load
// or replay them, and compare its lists with literal lines. A cached line reads code|name|type,
// and a search result has "|1" after it. The cache keeps its own copy of the rows, so a change in
// the tables shows only after a reload or a replay. The import tests build on the same fixture and
// compare the NetPrice column instead.
std::vector<CString> Lines(const CStringArray& list) {
    return std::vector<CString>(list.begin(), list.end());
}

// Each line is followed by ";", the last one too, so no lines give an empty text and two lines
// give "a;b;". The expected texts below end the same way.
std::string Joined(const CStringArray& list) {
    std::string text;
    for (const CString& line : list) {
        text += line.ToUtf8() + ";";
    }
    return text;
}

} // namespace

// Gives each test an opened account set with no products, no categories and an empty change log,
// plus a cache that has loaded nothing yet.
class ProdListCacheTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The opener is needed only here: it opens the fixture's two connections, and the tests go
        // on using m_db after it has gone out of scope.
        CAccountSetDB accountSet(m_db, m_web, CString(m_folder.str()));
        CString error;
        ASSERT_TRUE(accountSet.OpenDataBase(error)) << error.ToUtf8();
        // The expected lists are complete lists, so rows that come with the account set would
        // break them, and old log rows would be applied by the first replay.
        m_db.execDML(u"delete from Products");
        m_db.execDML(u"delete from AdvancedBaseData");
        m_db.execDML(u"delete from ProdCache");
    }

    void TearDown() override {
        m_db.close();
        m_web.close();
    }

    // The code is bound twice, as SearchCode and as ProductCode. The defaults make an own product
    // in use; isLocal 0 puts it in the catalogue list, and isDisable 1 keeps it out of the lists.
    void AddProduct(const CString& code, const CString& name, const CString& type, int isLocal = 1,
                    int isDisable = 0) {
        m_db.execDML(u"insert into Products (SearchCode, ProductName, ProductCode, TypeName, "
                     u"IsLocal, IsDisable) values (?, ?, ?, ?, ?, ?)",
                     code, name, code, type, isLocal, isDisable);
    }

    // A category of BaseType 1 under the parent (0 for the top level): its ID.
    int AddCategory(const CString& name, int parentID) {
        CString error;
        EXPECT_EQ(0, CBaseBLL().InsertADBaseData(m_db, name, 1, parentID, error)) << error.ToUtf8();
        // Takes the highest ID of that name, which is the row just added even if the name was
        // there before.
        return m_db.execScalar(u"select max(ID) from AdvancedBaseData where BaseName=?", name);
    }

    // Every call checks that the busy flag is down again, since a search that left it set would
    // hold up the next user of the cache.
    CStringArray Search(const CString& text, const CString& category, int limit = 1000) {
        CStringArray result;
        m_cache.SearchProdListCache(m_db, text, limit, result, category);
        EXPECT_FALSE(m_busy.load()) << "the search leaves the busy flag as it found it";
        return result;
    }

    CppSQLite3DB m_db;
    CppSQLite3DB m_web;
    std::atomic<bool> m_busy{false};
    // Takes m_busy by reference, so the flag must be declared before it: members are built in this
    // order and destroyed in reverse.
    CProdListCache m_cache{m_busy};
};

TEST_F(ProdListCacheTest, LetterCaseIsIgnoredBothWays) {
    AddProduct(u"ABC", u"苹果", u"水果");
    AddProduct(u"xyz", u"Banana", u"水果");
    AddProduct(u"q1", u"梨", u"Fruit");
    m_cache.ReloadProdListCache(m_db, 0);
    struct Case {
        const char16_t* text;
        const char16_t* found;
    };
    // The letters stand in the code, the name and the type in turn, with the stored text upper,
    // lower or mixed. The found line keeps its stored case: "fRUIT" gives "q1|梨|Fruit|1".
    const Case cases[] = {
        {u"abc", u"ABC|苹果|水果|1"},   {u"ABC", u"ABC|苹果|水果|1"},
        {u"XYZ", u"xyz|Banana|水果|1"}, {u"bAnAnA", u"xyz|Banana|水果|1"},
        {u"fRUIT", u"q1|梨|Fruit|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        EXPECT_EQ(Lines(Search(c.text, u"全部类别")), std::vector<CString>{c.found});
    }
}

TEST_F(ProdListCacheTest, CategoriesCoverTheirChildrenAndAnUnknownOneTheTopLevel) {
    const int food = AddCategory(u"食品", 0);
    AddCategory(u"水果", food);
    AddCategory(u"饮料", food);
    AddCategory(u"文具", 0);
    // In SearchCode order; "果" is only a part of the category name "水果".
    AddProduct(u"pa", u"苹果", u"水果");
    AddProduct(u"pb", u"面包", u"食品");
    AddProduct(u"pc", u"铅笔", u"文具");
    AddProduct(u"pd", u"杂果", u"果");
    AddProduct(u"pe", u"可乐", u"饮料");
    AddProduct(u"pf", u"无类", u"");
    AddProduct(u"pg", u"目录货", u"食品", 0); // catalogue lines are not searched
    m_cache.ReloadProdListCache(m_db, 0);

    struct Case {
        const char16_t* category;
        const char16_t* text;
        const char* expected;
    };
    // "全部类别", "-1" and an empty category all mean no filter, and only then does "pf" with its
    // empty type appear. With "食品" and "p", the type "果" passes as part of "水果", but the empty
    // type does not. For the unknown category the top level is 食品 and 文具 without their children,
    // so "pa" of 水果 and "pe" of 饮料 are missing.
    const Case cases[] = {
        {u"全部类别", u"",
         "pa|苹果|水果|1;pb|面包|食品|1;pc|铅笔|文具|1;pd|杂果|果|1;"
         "pe|可乐|饮料|1;pf|无类||1;"},
        {u"-1", u"p",
         "pa|苹果|水果|1;pb|面包|食品|1;pc|铅笔|文具|1;pd|杂果|果|1;"
         "pe|可乐|饮料|1;pf|无类||1;"},
        {u"", u"可乐", "pe|可乐|饮料|1;"},
        // Empty text: the type must equal the category or one of its children.
        {u"食品", u"", "pa|苹果|水果|1;pb|面包|食品|1;pe|可乐|饮料|1;"},
        // With text: a type that is part of one of those names passes as well.
        {u"食品", u"p", "pa|苹果|水果|1;pb|面包|食品|1;pd|杂果|果|1;pe|可乐|饮料|1;"},
        {u"水果", u"", "pa|苹果|水果|1;"},
        {u"文具", u"P", "pc|铅笔|文具|1;"},
        // No such category: the top-level categories stand in.
        {u"不存在", u"", "pb|面包|食品|1;pc|铅笔|文具|1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.category).ToUtf8() + " / " + CString(c.text).ToUtf8());
        EXPECT_EQ(Joined(Search(c.text, c.category)), c.expected);
    }
}

TEST_F(ProdListCacheTest, TheLimitStopsTheWalk) {
    for (int i = 0; i < 5; ++i) {
        AddProduct(CString(u"k") + CString(std::to_string(i)), u"货", u"类");
    }
    m_cache.ReloadProdListCache(m_db, 0);
    // A limit of 0 gives no lines rather than all of them, and 9 gives the 5 there are. The limit
    // is tried both with an empty text and with "K", which matches every code k0 to k4.
    for (int limit : {0, 1, 3, 5, 9}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(Search(u"", u"-1", limit).GetSize(), std::min(limit, 5));
        EXPECT_EQ(Search(u"K", u"-1", limit).GetSize(), std::min(limit, 5));
    }
}

TEST_F(ProdListCacheTest, ASearchThatFindsTheCacheEmptyLoadsIt) {
    AddProduct(u"a1", u"苹果", u"水果");
    AddProduct(u"n1", u"目录梨", u"水果", 0);
    AddProduct(u"d1", u"停用", u"水果", 1, 1);
    // A full load reads Products as it stands, so the pending log row is dropped, not applied:
    // "x|y|z" must show up in neither list.
    m_db.execDML(u"insert into ProdCache (Flag, UpdateValue, OldValue) values (1, 'x|y|z', '')");
    // There is no reload before this search; it has to fill the cache itself. The disabled "d1" is
    // left out, and the catalogue line goes to the net list only.
    EXPECT_EQ(Lines(Search(u"", u"-1")), std::vector<CString>{u"a1|苹果|水果|1"});
    EXPECT_EQ(Lines(m_cache.NetList()), std::vector<CString>{u"n1|目录梨|水果"});
    EXPECT_EQ(0, m_db.execScalar(u"select count(*) from ProdCache")) << "a full load";
}

TEST_F(ProdListCacheTest, MatchesAreOrderedByPositionAndTheRestFollowInListOrder) {
    struct Case {
        const char* name;
        std::vector<CString> candidates;
        const char16_t* text;
        std::vector<CString> expected;
    };
    // For "AB" the positions in the lines are 1, 0, 2 and 0, so both lines at 0 come first in
    // their list order. For Chinese text the name decides: in the last case "c" has it at 0 and
    // "b" at 1, while "a" has it only in the type and the last line only in the code. Those two
    // follow in list order, although the code match stands at the very start of its line.
    const std::vector<Case> cases = {
        {"whole line, equal positions keep list order",
         {u"xab|一|T|1", u"ab|二|T|1", u"zzab|三|T|1", u"ab2|四|T|1"},
         u"AB",
         {u"ab|二|T|1", u"ab2|四|T|1", u"xab|一|T|1", u"zzab|三|T|1"}},
        {"Chinese text: the position in the name",
         {u"a|红苹果|水果|1", u"b|苹果汁|饮料|1", u"c|大红苹果|水果|1"},
         u"苹果",
         {u"b|苹果汁|饮料|1", u"a|红苹果|水果|1", u"c|大红苹果|水果|1"}},
        {"Chinese text found outside the name: after the name matches, none lost",
         {u"a|香蕉|苹果类|1", u"b|红苹果|水果|1", u"苹果|梨|水果|1", u"c|苹果|水果|1"},
         u"苹果",
         {u"c|苹果|水果|1", u"b|红苹果|水果|1", u"a|香蕉|苹果类|1", u"苹果|梨|水果|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringArray candidates;
        for (const CString& line : c.candidates) {
            candidates.Add(line);
        }
        CStringArray result;
        // An entry from an earlier search must be gone afterwards: the ordering replaces the
        // result and does not append to it.
        result.Add(u"stale");
        CProdListCache::OrderProdMatches(candidates, result, c.text);
        EXPECT_EQ(Lines(result), c.expected);
    }
}

TEST_F(ProdListCacheTest, TheReplayChangesOnlyEqualLinesInWriteOrder) {
    struct Row {
        int flag;
        const char16_t* value;
        const char16_t* oldValue;
    };
    struct Case {
        const char* name;
        std::vector<Row> log;
        std::vector<CString> own;
        std::vector<CString> catalogue;
    };
    // Loaded, in SearchCode order: own "a|苹果|水果", "ab|梨|水果", "b|梨|水果"; catalogue
    // "an|目录|水果", "n|目录|水果". "ab|梨|水果" contains "b|梨|水果" and comes first.
    const std::vector<CString> own = {u"a|苹果|水果", u"ab|梨|水果", u"b|梨|水果"};
    const std::vector<CString> catalogue = {u"an|目录|水果", u"n|目录|水果"};
    // Log values are whole lines without the "|1" of a search result. The last two cases depend on
    // the order of the rows: the delete and the change look for "c|桃|水果", which is in the list
    // only because the add before them has been applied. Run backwards, the delete would find
    // nothing and the added line would stay.
    const std::vector<Case> cases = {
        {"flag 1 appends",
         {{1, u"c|桃|水果", u""}},
         {u"a|苹果|水果", u"ab|梨|水果", u"b|梨|水果", u"c|桃|水果"},
         catalogue},
        {"flag 2 changes the equal line",
         {{2, u"b|雪梨|水果", u"b|梨|水果"}},
         {u"a|苹果|水果", u"ab|梨|水果", u"b|雪梨|水果"},
         catalogue},
        {"flag 2 with an unknown old line changes nothing",
         {{2, u"q|新|水果", u"q|旧|水果"}},
         own,
         catalogue},
        {"flag 3 removes the equal line, not one containing it",
         {{3, u"b|梨|水果", u""}},
         {u"a|苹果|水果", u"ab|梨|水果"},
         catalogue},
        {"flag 5 removes the equal catalogue line",
         {{5, u"n|目录|水果", u""}},
         own,
         {u"an|目录|水果"}},
        {"an add then a delete leaves no line",
         {{1, u"c|桃|水果", u""}, {3, u"c|桃|水果", u""}},
         own,
         catalogue},
        {"an add then a change ends with the new line",
         {{1, u"c|桃|水果", u""}, {2, u"c|蟠桃|水果", u"c|桃|水果"}},
         {u"a|苹果|水果", u"ab|梨|水果", u"b|梨|水果", u"c|蟠桃|水果"},
         catalogue},
    };
    AddProduct(u"a", u"苹果", u"水果");
    AddProduct(u"ab", u"梨", u"水果");
    AddProduct(u"b", u"梨", u"水果");
    AddProduct(u"an", u"目录", u"水果", 0);
    AddProduct(u"n", u"目录", u"水果", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log rows never touch Products, so a full reload brings both lists back to the same
        // start for each case.
        m_cache.ReloadProdListCache(m_db, 0);
        for (const Row& row : c.log) {
            m_db.execDML(u"insert into ProdCache (Flag, UpdateValue, OldValue) values (?, ?, ?)",
                         row.flag, CString(row.value), CString(row.oldValue));
        }
        // The replay also has to empty the log, as the count below checks; rows left there would
        // be applied again by the next one.
        m_cache.UpdateProdListCache(m_db);
        EXPECT_EQ(Lines(m_cache.LocalList()), c.own);
        EXPECT_EQ(Lines(m_cache.NetList()), c.catalogue);
        EXPECT_EQ(0, m_db.execScalar(u"select count(*) from ProdCache"));
        EXPECT_FALSE(m_busy.load());
    }
}

// The lower-case lines a search reads follow every change of the log: a changed line is
// found by its new text in any case and no longer by its old one, a removed one not at all.
TEST_F(ProdListCacheTest, SearchesAfterAReplayFindTheChangedLinesInAnyCase) {
    AddProduct(u"APPLE", u"苹果", u"水果");
    AddProduct(u"Pear", u"梨", u"水果");
    AddProduct(u"plum", u"李子", u"水果");
    m_cache.ReloadProdListCache(m_db, 0);
    const struct {
        int flag;
        const char16_t* value;
        const char16_t* oldValue;
    } log[] = {{1, u"Peach|桃|水果", u""},
               {2, u"PEAR2|雪梨|水果", u"Pear|梨|水果"},
               {3, u"plum|李子|水果", u""}};
    for (const auto& row : log) {
        m_db.execDML(u"insert into ProdCache (Flag, UpdateValue, OldValue) values (?, ?, ?)",
                     row.flag, CString(row.value), CString(row.oldValue));
    }
    m_cache.UpdateProdListCache(m_db);
    // "Pear" still finds a line, but through the new text: "pear" is part of "pear2". That the old
    // line is gone shows in the result, which holds the changed line alone.
    const struct {
        const char16_t* text;
        std::vector<CString> found;
    } cases[] = {
        {u"apple", {u"APPLE|苹果|水果|1"}},
        {u"PEACH", {u"Peach|桃|水果|1"}},
        {u"pear2", {u"PEAR2|雪梨|水果|1"}},
        {u"Pear", {u"PEAR2|雪梨|水果|1"}},
        {u"雪梨", {u"PEAR2|雪梨|水果|1"}},
        {u"plum", {}},
        {u"李子", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        CStringArray result;
        m_cache.SearchProdListCache(m_db, c.text, 1000, result, u"");
        EXPECT_EQ(Lines(result), c.found);
    }
}

TEST_F(ProdListCacheTest, AReplayWithoutALogChangesNothingAndReleasesTheFlag) {
    AddProduct(u"a", u"苹果", u"水果");
    m_cache.ReloadProdListCache(m_db, 0);
    // Reading the log now fails inside the replay. The error must not reach the caller, the list
    // must stay as loaded and the busy flag must come down, or later searches would wait for it.
    m_db.execDML(u"drop table ProdCache");
    m_cache.UpdateProdListCache(m_db);
    EXPECT_EQ(Lines(m_cache.LocalList()), std::vector<CString>{u"a|苹果|水果"});
    EXPECT_FALSE(m_busy.load());
}

TEST_F(ProdListCacheTest, ReloadModeOneRefillsOnlyTheOwnList) {
    AddProduct(u"a", u"苹果", u"水果");
    AddProduct(u"n", u"目录", u"水果", 0);
    m_cache.ReloadProdListCache(m_db, 0);
    AddProduct(u"b", u"梨", u"水果");
    m_db.execDML(u"delete from Products where IsLocal=0");
    // Mode 1 reads only the own products. "b" therefore appears, while "n" stays in the net list
    // although its row has just been deleted.
    m_cache.ReloadProdListCache(m_db, 1);
    EXPECT_EQ(Lines(m_cache.LocalList()), (std::vector<CString>{u"a|苹果|水果", u"b|梨|水果"}));
    EXPECT_EQ(Lines(m_cache.NetList()), std::vector<CString>{u"n|目录|水果"});
}

// ---- Reference-price import ----

class NetPriceImportTest : public ProdListCacheTest {
protected:
    // 苹果 exists as an own and as a catalogue product, so an import that matches by name has two
    // rows to change. Every price starts at 1, which makes an untouched row easy to tell.
    void SetUp() override {
        ProdListCacheTest::SetUp();
        AddProduct(u"pg", u"苹果", u"水果", 1);
        AddProduct(u"pg", u"苹果", u"水果", 0);
        AddProduct(u"l", u"梨", u"水果", 1);
        m_db.execDML(u"update Products set NetPrice=1");
        m_pricePath = CString(m_folder.file("price.db"));
    }

    // SQLite creates the file on opening. It is closed before returning, so the import finds it
    // complete and not held by another connection.
    void WritePriceFile(const CString& createSql, const std::vector<CString>& rows) {
        CppSQLite3DB file;
        file.open(m_pricePath);
        file.execDML(createSql);
        for (const CString& row : rows) {
            file.execDML(row);
        }
        file.close();
    }

    // The inner select puts the rows in ProductID order, the order SetUp added them, which gives
    // "苹果=1,苹果=1,梨=1" before an import.
    CString Prices() {
        return m_db.execScalarStr(u"select group_concat(ProductName || '=' || NetPrice, ',') "
                                  u"from (select * from Products order by ProductID)");
    }

    CString m_pricePath;
};

TEST_F(NetPriceImportTest, TheLaterPriceWinsForOwnAndCatalogueProducts) {
    WritePriceFile(u"create table Products (ProductName text, OutPrice text)",
                   {u"insert into Products values ('苹果', '5.5')",
                    u"insert into Products values ('梨', '3')",
                    u"insert into Products values ('苹果', '6.25')",
                    u"insert into Products values ('无此货', '9')"});
    CString message;
    EXPECT_TRUE(CProdListCache::ImportNetProducts(m_db, m_pricePath, message));
    EXPECT_EQ(Prices(), u"苹果=6.25,苹果=6.25,梨=3");
    // The count is of the rows in the file: the repeated 苹果 and the name that no product has are
    // included. Only the start is compared because the elapsed time follows.
    EXPECT_EQ(message.Find(u"本次共导入 4 个货品，执行时间："), 0) << message.ToUtf8();
    EXPECT_FALSE(m_db.isInTransaction());
}

TEST_F(NetPriceImportTest, FailuresReportFalseAndChangeNoPrice) {
    struct Case {
        const char* name;
        std::vector<CString> sql; // empty: no file at all
        const char16_t* messageStart;
    };
    // The list is empty for "no file" and also for "not a database", whose text file the loop
    // writes itself when it meets that name.
    const std::vector<Case> cases = {
        {"no file", {}, u"不能打开"},
        {"no Products table", {u"create table Other (x)"}, u"Error:no such table"},
        {"not a database", {}, u"Error:"},
        {"no OutPrice column",
         {u"create table Products (ProductName text)", u"insert into Products values ('梨')"},
         u"Error:"},
        // The second row fails after the first was written: the first is rolled back.
        {"a failing row",
         {u"create table Products (ProductName text, OutPrice text)",
          u"insert into Products values ('苹果', '7')", u"insert into Products values ('梨', '8')"},
         u"Error:梨 is locked"},
    };
    // The trigger stays for all cases but fires only when the price of 梨 is written. In the last
    // case 苹果 has already become 7 by then, so the expected 1 proves the rollback.
    m_db.execDML(u"create trigger LockPear before update of NetPrice on Products "
                 u"when new.ProductName='梨' begin select raise(abort, '梨 is locked'); end");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, whose table would make the next "create table"
        // fail. Removing a file that is not there is no error.
        std::filesystem::remove(m_pricePath.ToUtf8());
        if (std::string(c.name) == "not a database") {
            FILE* file = std::fopen(m_pricePath.ToUtf8().c_str(), "w");
            ASSERT_NE(nullptr, file);
            std::fputs("this is no database file at all, just some text", file);
            std::fclose(file);
        } else if (!c.sql.empty()) {
            WritePriceFile(c.sql.front(), std::vector<CString>(c.sql.begin() + 1, c.sql.end()));
        }
        CString message;
        EXPECT_FALSE(CProdListCache::ImportNetProducts(m_db, m_pricePath, message));
        EXPECT_EQ(message.Find(c.messageStart), 0) << message.ToUtf8();
        EXPECT_EQ(Prices(), u"苹果=1,苹果=1,梨=1");
        EXPECT_FALSE(m_db.isInTransaction());
    }
    CString message;
    std::filesystem::remove(m_pricePath.ToUtf8());
    CProdListCache::ImportNetProducts(m_db, m_pricePath, message);
    // The loop compares only the start of each message; this compares the whole text for a missing
    // file, with the path in it.
    CString expected;
    expected.Format(u"不能打开%s，请确认指定的文件是否存在？", m_pricePath);
    EXPECT_EQ(message, expected);
}
