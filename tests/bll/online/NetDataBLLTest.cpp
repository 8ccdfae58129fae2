// The web-shop mirror on a real account set: what each store keeps and replaces, the
// product found or made for a shop item, and that a failing store changes nothing.

#include "MirrorRows.h"
#include "ShopFixture.h"

#include "NetDataBLL.h"
#include "SQLiteTransaction.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Each test calls the mirror through m_net on the fixture's database and then reads the tables
// with plain SQL. Where nothing may change, two Dump() texts are compared, one taken before the
// call and one after.
class NetDataBLLTest : public ShopFixture {
protected:
    // A stored order with one line per title.
    void StoreOrder(const CString& tid, const CString& buyer, const std::vector<CString>& titles) {
        OrderHeaderRow header;
        MakeHeader(header, tid, buyer);
        // One element more than needed, so an order without titles still has a row to point to;
        // the count passed on is the true number of lines.
        std::unique_ptr<OrderLineRow[]> lines(new OrderLineRow[titles.size() + 1]);
        for (std::size_t i = 0; i < titles.size(); ++i) {
            // The line id joins order and title, as in "T1-红茶", so lines of different orders do
            // not share one.
            MakeLine(lines[i], tid, tid + CString(u"-") + titles[i], titles[i]);
        }
        CString error;
        // A stored order is reported as 1, whereas several other stores here return 0 for success.
        ASSERT_EQ(1, m_net.SaveOrderBill(m_db, header, lines.get(), static_cast<int>(titles.size()),
                                         error))
            << error;
    }

    CNetDataBLL m_net;
};

TEST_F(NetDataBLLTest, ShopRecordIsReplacedWholeAndKeepsTheSenderAddress) {
    CString error;
    ShopInfoRow empty;
    // All cells but the shop id are filled, so the refusal can only be due to the empty id.
    MakeShop(empty, u"");
    const std::string before = Dump();
    EXPECT_EQ(-1, m_net.UpdateTBShopInfoData(m_db, empty, error));
    EXPECT_EQ(CString(u"数据内容为空！"), error);
    EXPECT_EQ(before, Dump());

    ShopInfoRow first;
    MakeShop(first, u"1001");
    ASSERT_EQ(0, m_net.UpdateTBShopInfoData(m_db, first, error)) << error;
    EXPECT_TRUE(error.IsEmpty());
    // The first record gives the sender address from the shop's address.
    EXPECT_EQ(CString(u"shop7|shop8|shop9|shop10|shop11"),
              Text(u"select sender_state||'|'||sender_city||'|'||sender_district||'|'||"
                   u"sender_address||'|'||sender_zip from net_tbaddress"));

    // Simulates a sender address edited by hand after the first download.
    m_net.UpdateSenderAddr(m_db, u"张三", u"139", u"100000", u"北京", u"北京市", u"海淀区",
                           u"中关村1号");
    ShopInfoRow second;
    MakeShop(second, u"1002");
    // Cell 10 is the one that filled sender_address above, so a second record that overwrote the
    // edited address would be noticed.
    second[10] = u"别处";
    ASSERT_EQ(0, m_net.UpdateTBShopInfoData(m_db, second, error)) << error;
    EXPECT_EQ(1, Int(u"select count(*) from net_tbshop"));
    EXPECT_EQ(CString(u"1002"), Text(u"select sid from net_tbshop"));
    EXPECT_EQ(CString(u"张三|中关村1号"),
              Text(u"select sender_name||'|'||sender_address from net_tbaddress"));
    EXPECT_EQ(1, Int(u"select count(*) from net_tbaddress"));

    // Despite a name that differs by one letter, this method writes the shop's name and address to
    // SystemInfo and not to the mirror table.
    ASSERT_EQ(0, m_net.UpdataTBShopInfoData(m_db, u"小店", u"长安街"));
    EXPECT_EQ(CString(u"小店|长安街"),
              Text(u"select CompanyName||'|'||StoreAddress from SystemInfo"));
}

TEST_F(NetDataBLLTest, PendingOrdersAreListedClearedAndConvertedOnesStay) {
    // The character 张 is placed in the buyer of T1, a title of T2 and the buyer of T4, so that one
    // search key has to match in different ways.
    StoreOrder(u"T1", u"张小明", {u"红茶", u"绿茶"});
    StoreOrder(u"T2", u"李四", {u"张记瓜子", u"花生"});
    StoreOrder(u"T3", u"王五", {u"咖啡"});
    StoreOrder(u"T4", u"张空单", {});
    // A line already sent is not pending.
    m_db.execDML(u"update net_tbbillitem set status='TRADE_FINISHED' where title='花生'");
    // T3 has become a sales bill.
    m_db.execDML(u"update net_tbbillmain set local_status='1' where tid='T3'");

    // A new order starts with local status 0, meaning not yet converted.
    EXPECT_EQ(CString(u"0"), Text(u"select local_status from net_tbbillmain where tid='T1'"));
    EXPECT_EQ(0, Int(u"select count(*) from net_tbbillitem where tid='T4'"));

    struct Case {
        const char* name;
        CString key;
        std::vector<CString> titles;
    };
    // The key 张 returns both lines of T1 through the buyer, but only the matching line of T2,
    // where the title is what matches. T4 matches by buyer and still adds nothing, as it has no
    // lines.
    const std::vector<Case> cases = {
        {"all pending lines", u"", {u"红茶", u"绿茶", u"张记瓜子"}},
        {"buyer nick or title", u"张", {u"红茶", u"绿茶", u"张记瓜子"}},
        {"title only", u"绿", {u"绿茶"}},
        {"converted order hidden", u"咖啡", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long total = -1;
        CString error;
        CppSQLite3Query query =
            m_net.GetOrderBillsData(m_db, u"卖家", c.key, u"", u"", total, error);
        ASSERT_FALSE(query.isNull()) << error;
        std::vector<CString> titles = Column(query, u"ProdName");
        // Both sides are sorted, so the test does not depend on the order in which the query
        // returns the lines.
        std::sort(titles.begin(), titles.end());
        std::vector<CString> expected = c.titles;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, titles);
        EXPECT_EQ(static_cast<long>(expected.size()), total);
    }
    long total = -1;
    CString error;
    // The orders are stored for the seller 卖家, so another seller's name finds none of them.
    EXPECT_EQ(0, Rows(m_net.GetOrderBillsData(m_db, u"别人", u"", u"", u"", total, error)));

    // Once converted, an order can no longer be fetched by its id either.
    EXPECT_EQ(0, Rows(m_net.GetOrderBillByID(m_db, u"T3", error)));
    EXPECT_EQ(1, Rows(m_net.GetOrderBillByID(m_db, u"T1", error)));
    long count = -1;
    // T2 has two lines, but the finished one is left out of the rows and the count.
    EXPECT_EQ(1, Rows(m_net.GetOrderBillItemByID(m_db, u"T2", count, error)));
    EXPECT_EQ(1, count);

    EXPECT_EQ(1,
              m_net.UpdateReceiverAddr(m_db, u"收货人", u"138", u"200000", u"上海", u"上海市",
                                       u"浦东", u"路1号", u"SF", u"顺丰", u"OUT1", u"T1", error));
    EXPECT_EQ(CString(u"收货人|SF|顺丰|OUT1"),
              Text(u"select receiver_name||'|'||companycode||'|'||companyname||'|'||outerid "
                   u"from net_tbbillmain where tid='T1'"));
    EXPECT_FALSE(m_net.GetLastDT(m_db).eof());

    // Clearing removes only orders that are not converted, along with their lines; T3 stays with
    // its single line.
    ASSERT_EQ(0, m_net.DeleteOrderBill(m_db));
    EXPECT_EQ(std::vector<CString>{u"T3"}, Column(u"select tid from net_tbbillmain"));
    EXPECT_EQ(std::vector<CString>{u"T3"}, Column(u"select tid from net_tbbillitem"));
}

TEST_F(NetDataBLLTest, ItemRowsAreReplacedPerSkuOrWholeItem) {
    struct Step {
        const char* name;
        CStringArray row;
        int result;
        std::vector<CString> titles; // of item 500, by rowid
    };
    // The steps build on each other: each one works on the table the previous step left behind.
    std::vector<Step> steps;
    steps.push_back({"sku a", MakeItem(u"500", u"a", u"A1"), 1, {u"A1"}});
    steps.push_back({"sku b", MakeItem(u"500", u"b", u"B1"), 1, {u"A1", u"B1"}});
    // The old row is deleted and a new one inserted, so the replaced SKU moves behind B1 in rowid
    // order.
    steps.push_back({"sku a again", MakeItem(u"500", u"a", u"A2"), 1, {u"B1", u"A2"}});
    // An empty SKU stands for the item as a whole and removes the rows of all its SKUs.
    steps.push_back({"no sku replaces all", MakeItem(u"500", u"", u"N"), 1, {u"N"}});
    // Three kinds of unusable input follow. A missing item id and a row with too few cells are
    // errors, while a completely empty array is skipped with 0; none of them changes the table.
    steps.push_back({"empty num_iid", MakeItem(u"", u"a", u"X"), -1, {u"N"}});
    steps.push_back({"empty array", CStringArray(), 0, {u"N"}});
    steps.push_back({"short array", MakeTexts(5, u"s"), -1, {u"N"}});
    for (Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.result, m_net.UpdateTBProdData(m_db, step.row, u""));
        EXPECT_EQ(step.titles, Column(u"select title from net_tbprod where num_iid='500' order "
                                      u"by rowid"));
    }
    // Only the row titled N is left by now. Its cell 18 is the last of the 19, so this also shows
    // that the row was stored to its end.
    EXPECT_EQ(CString(u"item18"), Text(u"select sku_val from net_tbprod"));
    EXPECT_FALSE(Text(u"select last_update from net_tbprod").IsEmpty());
}

TEST_F(NetDataBLLTest, LocalProductIsFoundByLinkByCodeOrMadeNew) {
    Product tea;
    tea.name = u"红茶";
    tea.code = u"HC01";
    const int teaID = AddProduct(tea);
    Product old;
    old.name = u"旧货";
    old.code = u"JH01";
    old.isDisable = 1;
    const int oldID = AddProduct(old);
    CString error;

    // Nothing linked yet: the product with the same code, as a mere suggestion.
    {
        CppSQLite3Query query = m_net.GetTPProdToQTV(m_db, u"900", u"", u"HC01");
        ASSERT_FALSE(query.eof());
        // Status 0 marks a match found by product code only, and 1 marks a stored link. A
        // suggestion has no SKU, hence the empty SkuID.
        EXPECT_EQ(teaID, query.getIntField(u"ProductID", 0));
        EXPECT_EQ(0, query.getIntField(u"Status", -1));
        EXPECT_EQ(CString(), CString(query.getStringField(u"SkuID")));
    }
    EXPECT_TRUE(m_net.GetTPProdToQTV(m_db, u"", u"", u"HC01").isNull());

    // A new name makes a product of the default type with its opening stock row.
    ASSERT_EQ(0, m_net.UpdateTBProdQTV(m_db, u"900", u"s1", u"", u"XP01", u"新品", error)) << error;
    const int newID = Int(u"select ProductID from Products where ProductName='新品'");
    EXPECT_EQ(CString(u"XP01|2|其他类别"),
              Text(u"select ProductCode||'|'||TypeID||'|'||TypeName from Products where "
                   u"ProductName='新品'"));
    // Adding 0 makes SQLite compare the value as a number, so the check holds however the zero is
    // written in the column.
    EXPECT_EQ(1, m_db.execScalar(u"select count(*) from Stocks where ProductID=? and "
                                 u"BillType='期初' and IsSystem=1 and LastCount+0=0",
                                 newID));
    // An existing disabled product of the name is enabled again and keeps its code.
    ASSERT_EQ(0, m_net.UpdateTBProdQTV(m_db, u"900", u"s2", u"", u"OTHER", u"旧货", error))
        << error;
    EXPECT_EQ(CString(u"JH01|0"), Text(u"select ProductCode||'|'||IsDisable from Products "
                                       u"where ProductName='旧货'"));
    // Linking a SKU again replaces only that SKU's link.
    ASSERT_EQ(0, m_net.UpdateTBProdQTV(m_db, u"900", u"s1", u"", u"", u"红茶", error)) << error;

    struct Case {
        const char* name;
        CString sku;
        CString code;
        std::vector<CString> products; // ProductID|SkuID|Status
    };
    // Turns a result row into one text, so rows can be sorted and compared as a set.
    auto row = [](int id, const char16_t* sku, int status) {
        CString text;
        text.Format(u"%d|%s|%d", id, sku, status);
        return text;
    };
    // A stored link wins over the code: s1 comes with XP01, the code of the new product, and still
    // returns 红茶. The code is used only where no link fits, as for s9, and without a code nothing
    // is found.
    const std::vector<Case> cases = {
        {"by link of a sku", u"s1", u"XP01", {row(teaID, u"s1", 1)}},
        {"by link of another sku", u"s2", u"", {row(oldID, u"s2", 1)}},
        {"every link of the item", u"", u"", {row(teaID, u"s1", 1), row(oldID, u"s2", 1)}},
        {"unknown sku falls back to the code", u"s9", u"XP01", {row(newID, u"", 0)}},
        {"unknown sku without code", u"s9", u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CString> products;
        for (CppSQLite3Query query = m_net.GetTPProdToQTV(m_db, u"900", c.sku, c.code);
             !query.eof(); query.nextRow()) {
            products.push_back(row(query.getIntField(u"ProductID", 0),
                                   query.getStringField(u"SkuID"),
                                   query.getIntField(u"Status", -1)));
        }
        std::sort(products.begin(), products.end());
        std::vector<CString> expected = c.products;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, products);
    }
    // A link of the whole item replaces every SKU link.
    ASSERT_EQ(0, m_net.UpdateTBProdQTV(m_db, u"900", u"", u"", u"", u"新品", error)) << error;
    // A single row with an empty SKU remains of the two SKU links.
    EXPECT_EQ(std::vector<CString>{CString(u"")}, Column(u"select sku_id from net_tbprodqtv"));
    EXPECT_EQ(-1, m_net.UpdateTBProdQTV(m_db, u"", u"", u"", u"", u"新品", error));
}

TEST_F(NetDataBLLTest, RefundIsReplacedUntilItBecomesAReturn) {
    CStringArray first = MakeRefund(u"R1", u"10");
    ASSERT_EQ(1, m_net.UpdateTBRefund(m_db, first, u""));
    CStringArray second = MakeRefund(u"R1", u"20");
    ASSERT_EQ(1, m_net.UpdateTBRefund(m_db, second, u""));
    // Cell 26, the last one, lands in outer_id. The local product must be an empty text and not
    // NULL, because joining with NULL would make the whole result NULL.
    EXPECT_EQ(CString(u"20|refund26|"),
              Text(u"select refund_fee||'|'||outer_id||'|'||local_prodid from net_tbrefund"));
    EXPECT_EQ(1, Rows(m_net.GetRefundByID(m_db, u"R1")));

    // Local status 1 marks the refund as converted. From then on a download is skipped with 0,
    // which is not an error, and not even the fee is updated.
    m_db.execDML(u"update net_tbrefund set local_status='1'");
    const std::string before = Dump();
    CStringArray third = MakeRefund(u"R1", u"30");
    EXPECT_EQ(0, m_net.UpdateTBRefund(m_db, third, u""));
    EXPECT_EQ(before, Dump());
}

TEST_F(NetDataBLLTest, LogisticsCompaniesAreExtendedOrReplaced) {
    // Each row holds code, id and name, in this order.
    const LogisticsCompanyRow rows[] = {{u"SF", u"1", u"顺丰"}, {u"YT", u"2", u"圆通"}};
    CString error;
    ASSERT_EQ(0, m_net.InsertCompany(m_db, rows, 2, error)) << error;
    const LogisticsCompanyRow more[] = {{u"SF2", u"1", u"顺丰新"}, {u"ST", u"3", u"申通"}};
    // The id 1 is already stored, so SF2 is passed over and 顺丰 keeps its name; only 申通 with the
    // new id 3 is added.
    ASSERT_EQ(0, m_net.InsertCompany(m_db, more, 2, error)) << error;
    EXPECT_EQ((std::vector<CString>{u"顺丰", u"圆通", u"申通"}),
              Column(u"select name from net_tblogst order by indexid"));
    EXPECT_EQ(1, Rows(m_net.GetDeliveryComInfo(m_db, u"圆通", error)));

    // Unlike the insert, this replaces the whole list: the company with id 1 is now SF2, and 圆通 is
    // gone.
    ASSERT_EQ(0, m_net.UpdateCompany(m_db, more, 2, error)) << error;
    EXPECT_EQ((std::vector<CString>{u"SF2", u"ST"}),
              Column(m_net.GetCompanyInfo(m_db, error), u"code"));
    // A count of 0 is valid and empties the table, whatever rows the pointer leads to.
    ASSERT_EQ(0, m_net.UpdateCompany(m_db, rows, 0, error)) << error;
    EXPECT_EQ(0, Int(u"select count(*) from net_tblogst"));
}

TEST_F(NetDataBLLTest, RegionsAreFoundByNameAndChain) {
    // Two districts share the name 朝阳区: 1102 below the city 北京市, and 1201 directly below the
    // province 浙江. Only the names above them in the chain can tell them apart.
    m_db.execDML(u"insert into net_tbcity (id, name, parent_id, type) values "
                 u"('1', '中国', '0', '1'), ('11', '北京', '1', '2'), ('12', '浙江', '1', '2'), "
                 u"('110', '北京市', '11', '3'), ('1101', '海淀区', '110', '4'), "
                 u"('1102', '朝阳区', '110', '4'), ('1201', '朝阳区', '12', '4')");
    struct ChildCase {
        const char* name;
        CString region;
        std::vector<CString> ids;
    };
    const std::vector<ChildCase> children = {
        {"named region", u"北京市", {u"1101", u"1102"}},
        {"unknown name gives the top", u"火星", {u"11", u"12"}},
    };
    CString error;
    for (const ChildCase& c : children) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ids, Column(m_net.GetCityInfo(m_db, c.region, error), u"id"));
    }
    struct ChainCase {
        const char* name;
        CString province, city, district;
        std::vector<CString> ids;
    };
    // An unknown city is skipped and the district is sought directly below the province. An
    // unknown district has no such fallback and gives no rows.
    const std::vector<ChainCase> chains = {
        {"full chain", u"北京", u"北京市", u"朝阳区", {u"1102"}},
        {"city unknown: below the province", u"浙江", u"杭州", u"朝阳区", {u"1201"}},
        {"district unknown", u"北京", u"北京市", u"西城区", {}},
    };
    for (const ChainCase& c : chains) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            c.ids,
            Column(m_net.GetCityInfoByName(m_db, c.province, c.city, c.district, error), u"id"));
    }
}

// Every store on top of earlier data, with a failure injected into one of its statements:
// the store reports it and every table is left byte for byte as it was.
TEST_F(NetDataBLLTest, FailingStoreLeavesEverythingAsItWas) {
    ShopInfoRow shop;
    MakeShop(shop, u"1001");
    CString error;
    ASSERT_EQ(0, m_net.UpdateTBShopInfoData(m_db, shop, error)) << error;
    // Each store needs earlier rows to replace, so that a failing insert comes after a delete
    // which has to be undone as well.
    StoreOrder(u"T1", u"张三", {u"红茶", u"绿茶"});
    StoreOrder(u"T2", u"李四", {u"咖啡"});
    CStringArray item = MakeItem(u"500", u"a", u"A1");
    ASSERT_EQ(1, m_net.UpdateTBProdData(m_db, item, u""));
    ASSERT_EQ(0, m_net.UpdateTBProdQTV(m_db, u"500", u"a", u"", u"C1", u"旧链接", error));
    CStringArray refund = MakeRefund(u"R1", u"10");
    ASSERT_EQ(1, m_net.UpdateTBRefund(m_db, refund, u""));
    const LogisticsCompanyRow companies[] = {{u"SF", u"1", u"顺丰"}};
    ASSERT_EQ(0, m_net.InsertCompany(m_db, companies, 1, error)) << error;

    struct Case {
        const char* name;
        const char16_t* event;
        const char16_t* table;
        // Kept as a function so that the store runs only after the failure has been switched on.
        std::function<int()> store;
    };
    const LogisticsCompanyRow newCompanies[] = {{u"YT", u"2", u"圆通"}, {u"ST", u"3", u"申通"}};
    // The two product cases make the same call but fail in different tables, so both the link and
    // the opening stock are shown to take back the new product.
    const std::vector<Case> cases = {
        {"shop record", u"insert", u"net_tbshop",
         [&] { return m_net.UpdateTBShopInfoData(m_db, shop, error); }},
        {"order lines", u"insert", u"net_tbbillitem",
         [&] {
             // T9 is a new order, so a header left behind after its lines failed would show up in
             // the dump.
             OrderHeaderRow header;
             MakeHeader(header, u"T9", u"王五");
             OrderLineRow lines[2];
             MakeLine(lines[0], u"T9", u"o1", u"x");
             MakeLine(lines[1], u"T9", u"o2", u"y");
             return m_net.SaveOrderBill(m_db, header, lines, 2, error);
         }},
        {"clearing orders", u"delete", u"net_tbbillmain",
         [&] { return m_net.DeleteOrderBill(m_db); }},
        {"item row", u"insert", u"net_tbprod",
         [&] {
             CStringArray again = MakeItem(u"500", u"a", u"A2");
             return m_net.UpdateTBProdData(m_db, again, u"");
         }},
        {"link of a new product", u"insert", u"net_tbprodqtv",
         [&] { return m_net.UpdateTBProdQTV(m_db, u"500", u"a", u"", u"N1", u"新品", error); }},
        {"opening stock of a new product", u"insert", u"Stocks",
         [&] { return m_net.UpdateTBProdQTV(m_db, u"500", u"a", u"", u"N1", u"新品", error); }},
        {"refund", u"insert", u"net_tbrefund",
         [&] {
             CStringArray again = MakeRefund(u"R1", u"99");
             return m_net.UpdateTBRefund(m_db, again, u"");
         }},
        {"company list replaced", u"insert", u"net_tblogst",
         [&] { return m_net.UpdateCompany(m_db, newCompanies, 2, error); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both dumps are taken while no failure is switched on, so only the work of the store can
        // make them differ.
        const std::string before = Dump();
        FailOn(c.event, c.table);
        EXPECT_EQ(-1, c.store());
        StopFailing();
        EXPECT_EQ(before, Dump());
    }

    // Companies added one by one: the second failing keeps out the first as well.
    const std::string before = Dump();
    // Fires only for id 3, the second company, so the first has already been inserted when the
    // error comes.
    m_db.execDML(u"create trigger fail_injected before insert on net_tblogst when new.id='3' "
                 u"begin select raise(abort, 'injected'); end;");
    EXPECT_EQ(-1, m_net.InsertCompany(m_db, newCompanies, 2, error));
    // Find() returns -1 if the text is absent, so this demands that the message names the failing
    // method.
    EXPECT_NE(-1, error.Find(u"InsertCompany() ERR:\r\n "));
    StopFailing();
    EXPECT_EQ(before, Dump());
}

// The link store refuses to tie an item to no product.
TEST_F(NetDataBLLTest, EmptyProductIdIsRefused) {
    CString error;
    // Gives the item a link first; the refused call has to leave that link in place.
    ASSERT_EQ(0, m_net.UpdateTBProdQTV(m_db, u"500", u"", u"", u"", u"红茶", error)) << error;
    Product gone;
    gone.name = u"无影";
    // The product must start disabled, because the trigger below fires on the update that enables
    // it.
    gone.isDisable = 1;
    AddProduct(gone);
    // The product vanishes as it is enabled again: no product id comes back to link.
    m_db.execDML(u"create trigger fail_injected after update on Products when new.IsDisable=0 "
                 u"begin delete from Products where ProductID=new.ProductID; end;");
    const std::string before = Dump();
    EXPECT_EQ(-1, m_net.UpdateTBProdQTV(m_db, u"500", u"", u"", u"", u"无影", error));
    EXPECT_EQ(CString(u"商品ID为空！"), error);
    StopFailing();
    EXPECT_EQ(before, Dump());
}

// Inside a caller's transaction a failed store undoes only its own work.
TEST_F(NetDataBLLTest, FailingStoreInsideCallersTransactionKeepsTheCallersWork) {
    // The store now runs inside a transaction it did not open, so it may take back its own header
    // but not end the transaction.
    m_db.execDML(u"begin transaction;");
    m_db.execDML(u"insert into net_tblogst (id, code, name) values ('7', 'EMS', '邮政')");
    FailOn(u"insert", u"net_tbbillitem");
    OrderHeaderRow header;
    MakeHeader(header, u"T5", u"王五");
    OrderLineRow line;
    MakeLine(line, u"T5", u"o1", u"x");
    CString error;
    EXPECT_EQ(-1, m_net.SaveOrderBill(m_db, header, &line, 1, error));
    EXPECT_NE(-1, error.Find(u"SaveOrderBill(),"));
    StopFailing();
    // This commit works only if the caller's transaction is still open after the failure. The row
    // inserted before the failed store then remains, and the header of T5 does not.
    m_db.execDML(u"commit transaction;");
    EXPECT_EQ(0, Int(u"select count(*) from net_tbbillmain"));
    EXPECT_EQ(1, Int(u"select count(*) from net_tblogst"));
}
