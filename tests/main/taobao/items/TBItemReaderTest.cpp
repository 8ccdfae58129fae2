// The item download against the fake bridge on 127.0.0.1 on a real account set: the rows
// and mirror records it makes, paging, the retries of a page and the skip to the next,
// refusals, cancelling, and log lines without the bridge account.

#include "TBItemReader.h"
#include "CommonTool.h"
#include "FakeBridgeItems.h"
#include "LogWatch.h"
#include "ShopFixture.h"
#include "TBItemRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fake_items;

// Records every pause; sets the cancel event at the checkpoint numbered cancelAt (from 1).
class RecordingClock : public ITBClock {
public:
    bool WaitForCancel(const CTBCancelEvent& cancel, int /*ms*/) override {
        if (++checkpoints == cancelAt && event != nullptr) {
            event->Set();
        }
        return cancel.IsSet();
    }
    void Pause(const CTBCancelEvent& /*cancel*/, int ms) override { pauses.push_back(ms); }

    int checkpoints = 0;
    int cancelAt = 0;
    CTBCancelEvent* event = nullptr;
    std::vector<int> pauses;
};

class RecordingSink : public ITBItemReaderSink {
public:
    void OnStatus(const CString& text) override { statuses.push_back(text.ToUtf8()); }
    void OnMessage(const CString& /*caption*/, const CString& text, int /*icon*/) override {
        messages.push_back(text.ToUtf8());
    }
    void OnRow(int row, const CTBGridRows::Row& cells) override {
        std::string text = std::to_string(row);
        for (int col = TBColNumIid; col < TBItemColCount; ++col) {
            text += "|" + cells[static_cast<std::size_t>(col)].ToUtf8();
        }
        rows.push_back(text);
    }
    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    std::vector<std::string> rows;
};

class TBItemReaderTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        ASSERT_TRUE(m_bridge.Start());
        m_bridge.PointSettingsAtMe();
        m_bridge.SetReply(kOnSalePath, NoItems());
        m_bridge.SetReply(kInStockPath, NoItems());
        m_clock.event = &m_cancel;
    }

    TBReadCounts Read(const CString& start = CString()) {
        CTBItemReader reader(
            m_db, m_cancel, m_clock, m_sink,
            [start](const CString& status, int page, bool forLog) {
                return TBItemPageUrl(u"acct&9", status, page, CTBItemReader::kPageSize, start,
                                     forLog);
            },
            [](const CString& url) { return CCommonTool::HttpPostAndRespone(url, FALSE); });
        return reader.Read();
    }

    FakeTaobaoBridge m_bridge;
    CTBCancelEvent m_cancel;
    RecordingClock m_clock;
    RecordingSink m_sink;
};

TEST_F(TBItemReaderTest, RowsAndRecordsOfTheItems) {
    const int localID = NewProduct(u"本地货品", u"Y", 0, 1);
    m_bridge.SetReply(
        kOnSalePath,
        Page(3, {Item("1", "T", "X",
                      {{"s1", "颜色:红"}, {"s2", "颜色:绿", "delete"}, {"s3", "颜色:蓝"}},
                      "\"price\":\"9.50\",\"has_invoice\":\"true\""),
                 Item("2", "U", "Y", {}), Item("3", "V", "", {})}));
    const TBReadCounts counts = Read();
    EXPECT_EQ(counts.onSale, 3);
    EXPECT_EQ(counts.inStock, 0);
    EXPECT_EQ(counts.rows, 4);
    // The item without a code and without a link adds to the unlinked count; the two SKU
    // rows find no product of the code X either.
    EXPECT_EQ(counts.unlinked, 3);
    const std::string id = std::to_string(localID);
    EXPECT_EQ(m_sink.rows,
              (std::vector<std::string>{"1|1|销售中|X-1|T 颜色:红 1||||||s1|",
                                        "2|1|销售中|X-3|T 颜色:蓝 1||||||s3|",
                                        "3|2|销售中|Y|U 2|Y|本地货品||未关联|" + id + "||Y本地货品",
                                        "4|3|销售中||V 3|||||||"}));
    EXPECT_EQ(Column(u"select num_iid || '|' || outer_id || '|' || sku_id || '|' || sku_outer_id "
                     u"|| '|' || sku_val || '|' || price || '|' || has_invoice || '|' || "
                     u"has_warranty from net_tbprod order by rowid"),
              (std::vector<CString>{u"1|X-1|s1|X|颜色:红|9.50|true|false",
                                    u"1|X-3|s3|X|颜色:蓝|9.50|true|false", u"2|Y||Y||0|false|false",
                                    u"3|||||0|false|false"}));
    EXPECT_EQ(m_sink.statuses.back(), "完成读取！其中销售中的3条，仓库中0条。");
    // Both statuses were asked for with the account, the page and the range.
    const auto requests = m_bridge.RequestsTo(kOnSalePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "axaccount=acct%269&format=json&page_no=1&page_size=4"
                                 "&caller=qtv&start_modified=&end_modified=&needsku=1");
    EXPECT_EQ(m_bridge.RequestsTo(kInStockPath).size(), 1u);
}

TEST_F(TBItemReaderTest, ALinkedItemShowsItsProductAsLinked) {
    const int localID = NewProduct(u"已有货品", u"L1", 0, 1);
    m_db.execDML(u"insert into net_tbprodqtv (num_iid, prodid, sku_id) values ('7', ?, 's7')",
                 localID);
    m_bridge.SetReply(kInStockPath, Page(1, {Item("7", "W", "X", {{"s7", "p"}})}));
    const TBReadCounts counts = Read();
    EXPECT_EQ(counts.inStock, 1);
    EXPECT_EQ(counts.unlinked, 0);
    ASSERT_EQ(m_sink.rows.size(), 1u);
    EXPECT_EQ(m_sink.rows[0], "1|7|仓库中|X-1|W p 7|L1|已有货品||已关联|" +
                                  std::to_string(localID) + "|s7|L1已有货品");
}

// A product found by the item's outer id is proposed for a SKU row only when it bears that
// row's own name; another variant's product leaves the row unlinked.
TEST_F(TBItemReaderTest, ASkuRowIsOfferedOnlyAProductOfItsOwnName) {
    const int red = NewProduct(u"紫砂壶 泥料:朱泥 8", u"HU", 0, 1);
    const int plain = NewProduct(u"茶盘", u"TP", 0, 1);
    m_bridge.SetReply(
        kOnSalePath, Page(2, {Item("8", "紫砂壶", "HU", {{"s1", "泥料:朱泥"}, {"s2", "泥料:段泥"}}),
                              Item("9", "茶盘", "TP", {})}));
    const TBReadCounts counts = Read();
    EXPECT_EQ(counts.unlinked, 1);
    EXPECT_EQ(m_sink.rows,
              (std::vector<std::string>{
                  "1|8|销售中|HU-1|紫砂壶 泥料:朱泥 8|HU|紫砂壶 泥料:朱泥 8||未关联|" +
                      std::to_string(red) + "|s1|HU紫砂壶 泥料:朱泥 8",
                  "2|8|销售中|HU-2|紫砂壶 泥料:段泥 8||||||s2|",
                  // An item without SKUs keeps the product of its outer id.
                  "3|9|销售中|TP|茶盘 9|TP|茶盘||未关联|" + std::to_string(plain) + "||TP茶盘"}));
}

// Replies nested too deep or too large are no JSON: nothing is read or stored, and the
// reader neither throws nor ends the program.
TEST_F(TBItemReaderTest, HostileRepliesStoreNothing) {
    auto nested = [](int depth) {
        return "{\"item_get_response\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    const struct {
        const char* name;
        std::string reply;
    } cases[] = {
        {"1,001 levels", nested(1001)},
        {"100,000 levels", nested(100000)},
        {"65 levels", nested(64)},
        {"an unclosed million", std::string(1000000, '[')},
        {"17 MB", "{\"item_get_response\":\"" + std::string(17u << 20, 'x') + "\"}"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string before = Dump();
        m_bridge.SetReply(kOnSalePath, row.reply);
        m_bridge.SetReply(kInStockPath, row.reply);
        m_sink = RecordingSink();
        TBReadCounts counts;
        EXPECT_NO_THROW(counts = Read());
        EXPECT_EQ(counts.rows, 0);
        EXPECT_TRUE(m_sink.rows.empty());
        EXPECT_EQ("", Diff(before, Dump()));
    }
}

struct PagingCase {
    const char* name;
    std::vector<std::string> onSale; // replies in the order they are asked for
    std::vector<int> pagesAsked;
    std::vector<int> pauses;
    int items;
};

TEST_F(TBItemReaderTest, PagesAndRetries) {
    const std::string p1 = NumberedPage("A", 9, 1);
    const std::string p2 = NumberedPage("A", 9, 2);
    const std::string p3 = NumberedPage("A", 9, 3);
    const PagingCase cases[] = {
        {"a total of 9 gives pages 1 to 3", {p1, p2, p3}, {1, 2, 3}, {100, 100}, 9},
        {"one failed answer is retried",
         {p1, kUnusable, p2, p3},
         {1, 2, 2, 3},
         {100, 1500, 100},
         9},
        {"four failed answers for page 2 of 3 lead to page 3",
         {p1, kUnusable, kBroken, kUnusable, kUnusable, p3},
         {1, 2, 2, 2, 2, 3},
         {100, 1500, 1500, 1500, 1000},
         5},
        {"four failed answers for the last page end the status",
         {p1, p2, kUnusable, kUnusable, kUnusable, kUnusable},
         {1, 2, 3, 3, 3, 3},
         {100, 100, 1500, 1500, 1500},
         8},
        {"a page 1 that is never usable ends the status after the third retry",
         {kUnusable},
         {1, 1, 1, 1},
         {1500, 1500, 1500},
         0},
        {"a shop without items", {NoItems()}, {1}, {}, 0},
    };
    for (const PagingCase& row : cases) {
        SCOPED_TRACE(row.name);
        m_bridge.ClearRequests();
        m_bridge.QueueReplies(kOnSalePath, row.onSale);
        m_clock.pauses.clear();
        m_sink = RecordingSink();
        const TBReadCounts counts = Read();
        EXPECT_EQ(PagesAsked(m_bridge, kOnSalePath), row.pagesAsked);
        EXPECT_EQ(m_clock.pauses, row.pauses);
        EXPECT_EQ(counts.onSale, row.items);
        // The warehouse is read after the items on sale, whatever became of them.
        EXPECT_EQ(PagesAsked(m_bridge, kInStockPath), std::vector<int>{1});
    }
}

TEST_F(TBItemReaderTest, ASecondReadHasItsOwnRetries) {
    m_bridge.QueueReplies(kOnSalePath, {kUnusable, kUnusable, NumberedPage("A", 1, 1)});
    Read();
    EXPECT_EQ(PagesAsked(m_bridge, kOnSalePath), (std::vector<int>{1, 1, 1}));
    m_bridge.ClearRequests();
    m_bridge.QueueReplies(kOnSalePath, {kUnusable, kUnusable, kUnusable, NumberedPage("A", 1, 1)});
    const TBReadCounts counts = Read();
    EXPECT_EQ(PagesAsked(m_bridge, kOnSalePath), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(counts.onSale, 1);
}

TEST_F(TBItemReaderTest, ALapsedLoginIsToldOncePerStatus) {
    m_bridge.SetReply(kOnSalePath, BridgeError("-1", "session"));
    m_bridge.SetReply(kInStockPath, BridgeError("-1", "session"));
    const TBReadCounts counts = Read();
    EXPECT_EQ(m_sink.messages, (std::vector<std::string>(
                                   2, "淘宝网账户登录信息失效，请重启程序后重新登录淘宝网！")));
    EXPECT_EQ(PagesAsked(m_bridge, kOnSalePath), std::vector<int>{1});
    EXPECT_EQ(PagesAsked(m_bridge, kInStockPath), std::vector<int>{1});
    EXPECT_FALSE(counts.cancelled);
    EXPECT_EQ(m_sink.statuses.back(), "完成读取！其中销售中的0条，仓库中0条。");
}

TEST_F(TBItemReaderTest, BadRepliesAreToldAndEndTheStatus) {
    const struct {
        const char* name;
        std::string reply;
        std::vector<std::string> messages;
    } cases[] = {
        {"another refusal shows the bridge's text",
         BridgeError("27", "店铺已关闭"),
         {"店铺已关闭"}},
        {"no response member",
         "{\"other\":{}}",
         {"程序无法读取到有效的淘宝数据，请检查网络是否畅通!"}},
        {"no total",
         "{\"item_get_response\":{\"items\":[]}}",
         {"程序无法读取到有效的淘宝数据，请检查网络是否畅通!"}},
        {"no items member", "{\"item_get_response\":{\"totalResult\":\"3\"}}", {}},
        {"an item without its number",
         Page(2, {"{\"title\":\"T\",\"skus\":[]}"}),
         {"程序无法读取到有效的淘宝数据，请检查网络是否畅通!"}},
        {"an item without its SKU list",
         Page(2, {"{\"num_iid\":\"1\",\"title\":\"T\"}"}),
         {"程序无法读取到有效的淘宝数据，请检查网络是否畅通!"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_bridge.ClearRequests();
        m_bridge.SetReply(kOnSalePath, row.reply);
        m_sink = RecordingSink();
        const TBReadCounts counts = Read();
        EXPECT_EQ(m_sink.messages, row.messages);
        EXPECT_EQ(counts.onSale, 0);
        EXPECT_EQ(PagesAsked(m_bridge, kOnSalePath), std::vector<int>{1});
        EXPECT_EQ(PagesAsked(m_bridge, kInStockPath), std::vector<int>{1});
    }
}

TEST_F(TBItemReaderTest, CancellingKeepsWhatWasReadAndSkipsTheWarehouse) {
    m_bridge.SetReply(kOnSalePath, Page(2, {Item("1", "T", "X", {{"s1", "a"}, {"s2", "b"}}),
                                            Item("2", "U", "", {})}));
    // Checkpoints: before the first status, then one per SKU: the second SKU stops it.
    m_clock.cancelAt = 3;
    const TBReadCounts counts = Read();
    EXPECT_TRUE(counts.cancelled);
    EXPECT_EQ(m_sink.rows.size(), 1u);
    EXPECT_EQ(Int(u"select count(*) from net_tbprod"), 1);
    EXPECT_EQ(m_sink.statuses.back(), "部分信息已读取！其中销售中的0条，仓库中0条。");
    EXPECT_TRUE(m_bridge.RequestsTo(kInStockPath).empty());
}

TEST_F(TBItemReaderTest, LogLinesLeaveTheAccountOut) {
    LogWatch log;
    m_bridge.QueueReplies(kOnSalePath, {kUnusable, kUnusable, kUnusable, kUnusable});
    m_bridge.SetReply(kInStockPath, BridgeError("5", "refused"));
    Read(u"2026-01-02 03:04:05");
    EXPECT_TRUE(log.Logged(u"第1重试读取"));
    EXPECT_TRUE(log.Logged(u"Root IS NULL"));
    EXPECT_TRUE(log.Logged(u"axaccount=&format=json&page_no=1&page_size=4&caller=qtv"
                           u"&start_modified=2026"));
    EXPECT_FALSE(log.Logged(u"acct"));
}

TEST_F(TBItemReaderTest, ThePageSizeSettingIsWrittenWhenMissing) {
    EXPECT_EQ(TBReadPageSizeSetting(), 5);
    EXPECT_EQ(GetPrivateProfileInt(u"SYSCONFIG", u"TBPageSize", 0, u"\\AWMain.ini"), 5u);
    WritePrivateProfileString(u"SYSCONFIG", u"TBPageSize", u"20", u"\\AWMain.ini");
    EXPECT_EQ(TBReadPageSizeSetting(), 20);
    // The requests ask for four items whatever the setting says.
    Read();
    EXPECT_NE(m_bridge.RequestsTo(kOnSalePath).at(0).query.find("page_size=4&"), std::string::npos);
}

} // namespace
