// The sync of the item grid's rows on a real account set: what is linked, counted, named and
// reported, on a clock that does not wait.

#include "TBItemSync.h"
#include "ShopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers a wait at once with the cancel state of that moment, so a set cancel is still noticed
// while the tests spend no time waiting.
class NoWaitClock : public ITBClock {
public:
    bool WaitForCancel(const CTBCancelEvent& cancel, int /*ms*/) override {
        ++checkpoints;
        return cancel.IsSet();
    }
    void Pause(const CTBCancelEvent& /*cancel*/, int /*ms*/) override {}
    int checkpoints = 0;
};

struct ItemRow {
    const char16_t* numIid;
    const char16_t* state;
    const char16_t* outerId;
    const char16_t* title;
    const char16_t* code;
    const char16_t* name;
    const char16_t* sync;
    const char16_t* skuId;
};

class TBItemSyncTest : public ShopFixture {
protected:
    void Fill(const std::vector<ItemRow>& rows, int emptyRows = 0) {
        // Grid rows count from 1 while the list counts from 0; the extra rows at the end get no
        // text and stand for the blank rows under the items.
        m_rows.SetRowCount(static_cast<int>(rows.size()) + emptyRows);
        for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
            const ItemRow& item = rows[static_cast<std::size_t>(row - 1)];
            m_rows.SetText(TBColNumIid, row, item.numIid);
            m_rows.SetText(TBColState, row, item.state);
            m_rows.SetText(TBColOuterId, row, item.outerId);
            m_rows.SetText(TBColTitle, row, item.title);
            m_rows.SetText(TBColCode, row, item.code);
            m_rows.SetText(TBColName, row, item.name);
            m_rows.SetText(TBColSync, row, item.sync);
            m_rows.SetText(TBColSkuID, row, item.skuId);
        }
    }

    TBSyncCounts Run() {
        CTBItemSync sync(m_db, m_rows, m_cancel, m_clock);
        // Every report is kept, repeats included, so a test can check the order in which rows were
        // touched.
        sync.onRowChanged = [this](int row) { m_changed.push_back(row); };
        return sync.Run();
    }

    // code|name|state of a row.
    std::string Row(int row) const {
        return m_rows.Text(TBColCode, row).ToUtf8() + "|" + m_rows.Text(TBColName, row).ToUtf8() +
               "|" + m_rows.Text(TBColSync, row).ToUtf8();
    }
    // num_iid|sku_id|ProductName|ProductCode of every link.
    std::vector<std::string> Links() {
        std::vector<std::string> links;
        // The left join keeps a link whose product does not exist, with empty name and code: the
        // link to prodid 999 reads as "9|||".
        for (CppSQLite3Query query =
                 m_db.execQuery(u"select q.num_iid, q.sku_id, p.ProductName, p.ProductCode from "
                                u"net_tbprodqtv q left join Products p on p.ProductID=q.prodid "
                                u"order by q.num_iid, q.sku_id");
             !query.eof(); query.nextRow()) {
            std::string link;
            for (int field = 0; field < 4; ++field) {
                link += (field > 0 ? "|" : "") + CString(query.getStringField(field)).ToUtf8();
            }
            links.push_back(link);
        }
        return links;
    }

    CTBGridRows m_rows;
    CTBCancelEvent m_cancel;
    NoWaitClock m_clock;
    std::vector<int> m_changed;
};

TEST_F(TBItemSyncTest, LinksCountsAndNamesTheRows) {
    NewProduct(u"苹果", u"A001", 0, 1);
    // A link made before the sync, to a ProductID that no product here has. A sync that linked row
    // 5 anew would show up in Links(), which must still give "9|||" for it.
    m_db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values ('9', 999, '')");
    Fill(
        {
            {u"1", u"销售中", u"X-1", u"T a 1", u"", u"", u"未关联", u"s1"},
            {u"1", u"销售中", u"X-2", u"T b 1", u"A001", u"苹果", u"未关联", u"s2"},
            {u"2", u"仓库中", u"Y", u"U 2", u"Z1", u"自制品", u"未关联", u""},
            {u"3", u"仓库中", u"W", u"V 3", u"Z2", u"自制品", u"", u""},
            {u"9", u"销售中", u"K", u"Old 9", u"K", u"旧品", u"已关联", u""},
        },
        2);
    const TBSyncCounts counts = Run();
    EXPECT_FALSE(counts.cancelled);
    // Item 1 has two SKU rows and counts once.
    EXPECT_EQ(counts.onSale, 2);
    // Items 2 and 3 are in stock, items 1 and 9 on sale. These two count items, while linked below
    // counts rows, so the five filled rows give 5, the already linked row 5 among them.
    EXPECT_EQ(counts.inStock, 2);
    EXPECT_EQ(counts.linked, 5);
    EXPECT_EQ(counts.failed, 0);
    // An empty name takes the shop's title and code, written back into the row.
    EXPECT_EQ(Row(1), "X-1|T a 1|已关联");
    EXPECT_EQ(Row(2), "A001|苹果|已关联");
    // Rows of one name get the first row's code and one product.
    EXPECT_EQ(Row(3), "Z1|自制品|已关联");
    EXPECT_EQ(Row(4), "Z1|自制品|已关联");
    // A linked row is counted and left alone.
    EXPECT_EQ(Row(5), "K|旧品|已关联");
    EXPECT_EQ(Row(6), "||");
    EXPECT_EQ(Links(), (std::vector<std::string>{"1|s1|T a 1|X-1", "1|s2|苹果|A001", "2||自制品|Z1",
                                                 "3||自制品|Z1", "9|||"}));
    // Rows 3 and 4 share one new product, and the product that was there before is used again and
    // not doubled.
    EXPECT_EQ(Int(u"select count(*) from Products where ProductName='自制品'"), 1);
    EXPECT_EQ(Int(u"select count(*) from Products where ProductName='苹果'"), 1);
    // Row 4 takes row 3's code before row 3 is linked.
    EXPECT_EQ(m_changed, (std::vector<int>{1, 2, 4, 3, 4}));
}

TEST_F(TBItemSyncTest, AFailedLinkIsMarkedAndNamedInTheSummary) {
    Fill({
        {u"1", u"销售中", u"X", u"T 1", u"", u"", u"", u""},
        {u"2", u"销售中", u"Y", u"U 2", u"", u"", u"", u""},
    });
    // The failure is tied to item 2's link, so item 1 still goes through in the same run.
    FailOn(u"insert", u"net_tbprodqtv", u"new.num_iid='2'");
    const TBSyncCounts counts = Run();
    EXPECT_EQ(counts.failed, 1);
    EXPECT_EQ(counts.linked, 1);
    EXPECT_EQ(Row(1), "X|T 1|已关联");
    // The shop's title and code stay written in the row although the link failed; only the state
    // tells the failure.
    EXPECT_EQ(Row(2), "Y|U 2|同步失败");
    // The failed row left no product behind.
    EXPECT_EQ(Int(u"select count(*) from Products where ProductName='U 2'"), 0);
    // The total of 2 is onSale plus inStock, so the failed item is in it and is named again in the
    // second sentence.
    EXPECT_EQ(TBSyncSummary(counts).ToUtf8(),
              "同步成功！本次您共同步了2条淘宝商品信息到数据库中,其中销售中的2条，仓库中的0条。"
              "其中1条商品信息同步失败，请稍后重新同步。");
}

TEST_F(TBItemSyncTest, ACancelledSyncStopsBeforeTheNextRow) {
    Fill({
        {u"1", u"销售中", u"X", u"T 1", u"", u"", u"", u""},
        {u"2", u"销售中", u"Y", u"U 2", u"", u"", u"", u""},
    });
    // Built by hand instead of with Run(), which sets no onRowStart.
    CTBItemSync sync(m_db, m_rows, m_cancel, m_clock);
    sync.onRowStart = [this](int row) {
        if (row == 1) {
            // The cancel comes when row 1 has started but is not yet linked, so not even that row
            // may leave a link.
            m_cancel.Set();
        }
    };
    const TBSyncCounts counts = sync.Run();
    EXPECT_TRUE(counts.cancelled);
    EXPECT_EQ(counts.linked, 0);
    EXPECT_EQ(Links(), std::vector<std::string>{});
}

TEST_F(TBItemSyncTest, SummaryOfACleanSync) {
    TBSyncCounts counts;
    counts.onSale = 3;
    counts.inStock = 1;
    // 3 + 1 gives the 4 of the total, and with failed at 0 the sentence about failures is left
    // out.
    EXPECT_EQ(TBSyncSummary(counts).ToUtf8(),
              "同步成功！本次您共同步了4条淘宝商品信息到数据库中,其中销售中的3条，仓库中的1条。");
}

} // namespace
